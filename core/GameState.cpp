/*
 * Keeps the stack of running states and calls the operations that GameStateTable gives for them.
 * PushState and PopState keep g_current equal to the top of g_stack, or -1 when it is empty, and
 * StepState runs the frame of that state alone. A null operation in the table is skipped.
 */
#include "core/GameState.h"

GameStateRow GameStateTable[NB_GAME_STATES];
int i_LocalOptionLancement = 2;

namespace {
int g_active[NB_GAME_STATES];
int g_stack[MAX_STATE_DEPTH];
int g_depth = 0;
int g_current = -1;
int g_lastView = -1;
}  // namespace

void PushState(int state) {
  // A push onto a full stack or of an unknown state is dropped without notice.
  if (g_depth >= MAX_STATE_DEPTH || state < 0 || state >= NB_GAME_STATES) return;
  g_stack[g_depth++] = state;
  g_current = state;
  if (state == STATE_ANTHILL || state == STATE_SURFACE) g_lastView = state;
  if (!g_active[state] && GameStateTable[state].enter) {
    // Marked before the call, and with the stack already updated, because enter may itself push
    // states.
    g_active[state] = 1;
    GameStateTable[state].enter();
  }
}

void PopState() {
  if (g_depth == 0) {
    g_current = -1;
    return;
  }
  if (g_current >= 0 && GameStateTable[g_current].leave) {
    g_active[g_current] = 0;
    GameStateTable[g_current].leave();
  }
  // A leave operation may itself have changed the stack; pop what is on top now.
  if (g_depth > 0) --g_depth;
  // The state below becomes current again without a new enter call.
  g_current = g_depth > 0 ? g_stack[g_depth - 1] : -1;
}

void PopAllStates() {
  while (g_depth > 0) PopState();
  g_depth = 0;
  g_current = -1;
  // A single PopState keeps the last view; only emptying the whole stack forgets it.
  g_lastView = -1;
}

void StepState() {
  if (g_current >= 0 && GameStateTable[g_current].frame) GameStateTable[g_current].frame();
}

void CallStateFrame(int state) {
  if (state >= 0 && state < NB_GAME_STATES && GameStateTable[state].frame) GameStateTable[state].frame();
}

int GetCurrentState() { return g_current; }
int GetStateDepth() { return g_depth; }
int GetTopStateIndex() { return g_depth - 1; }
int GetStackedState(int i) { return i >= 0 && i < g_depth ? g_stack[i] : -1; }
int GetLastViewState() { return g_lastView; }
bool IsStateActive(int state) { return state >= 0 && state < NB_GAME_STATES && g_active[state] != 0; }

void ResetStateMachine() {
  for (int& a : g_active) a = 0;
  g_depth = 0;
  g_current = -1;
  g_lastView = -1;
}
