// The game-state machine: the program's only loop is the idle processing, which
// runs the frame of the state on top of a stack of at most three states.
#pragma once

typedef void (*StateOperation)();

struct GameStateRow {
  StateOperation frame;
  StateOperation enter;
  StateOperation leave;
};

enum {
  STATE_ANTHILL = 0,
  STATE_SURFACE = 1,
  STATE_MISSION = 2,
  STATE_INGAME = 3,
  STATE_MENU = 4,
  STATE_INTRO_VIDEOS = 5,
  STATE_CREDITS_VIDEO = 6,
  STATE_MISSION_VIDEO = 7,
  NB_GAME_STATES = 8,
  MAX_STATE_DEPTH = 3
};

extern GameStateRow GameStateTable[NB_GAME_STATES];
// Which view the mission state pushes first: 0 anthill, 1 surface, 2 none chosen yet
// (counts as surface).
extern int i_LocalOptionLancement;

void PushState(int state);
void PopState();
void PopAllStates();
void StepState();
void CallStateFrame(int state);
int GetCurrentState();
inline bool InAnthillView() { return GetCurrentState() == STATE_ANTHILL; }
inline bool InSurfaceView() { return GetCurrentState() == STATE_SURFACE; }
int GetStateDepth();
int GetTopStateIndex();
int GetStackedState(int i);
bool IsStateActive(int state);
// The view (STATE_ANTHILL or STATE_SURFACE) pushed last, -1 before any: once the views
// have left (a mission closing), the one the player last watched.
int GetLastViewState();

// Empties the stack and the active flags without calling any operation (tests, and a
// program start after a failed one).
void ResetStateMachine();
