// What a saved game holds: chunk 0, whose body begins with the game header, and the
// game-wide values that header carries.
#pragma once
#include <cstdint>

#include "core/GameSettings.h"
#include "platform/win/Win.h"
#include "save/FileChunked.h"
#include "world/Niveaux.h"

enum : uint32_t {
  CHUNK__MISSION_NAME = 0x0200,
  CHUNK__B_SKIRMISH = 0x4446,
  CHUNK__SKIRMISH_AI_NUMBER = 0x444B,
  CHUNK__SKIRMISH_AIS = 0x444C,
  CHUNK__DIFFICULTY = 0xFD04,
  CHUNK__SAVE105 = 0xFB1F,
  CHUNK__CONTEXT = 0x0C02,
  CHUNK__CURRENT_AH = 0x4444,
  CHUNK__PLAYER_CAMP = 0x0CA2,
  CHUNK__CAMPS = 0xFAFA,
  CHUNK__SCENARII = 0xFD02,
  CHUNK__MESSAGES = 0xFD03
};

// The surface world's chunks.
enum : uint32_t {
  CHUNK__SEASONS = 0xFC00,
  CHUNK__METEO = 0xFC01,
  CHUNK__RESOURCES_LIST = 0xFD01,
  CHUNK__ALL_RESOURCES = 0xFD00,
  CHUNK__PROJECTILES = 0xBBBC,
  CHUNK__FOW = 0xF00A
};

// 1 when the save holds the newer layout of the anthill work preferences.
extern BYTE Save105;
// The camp whose anthill the anthill camera shows, -1 for none.
extern int32_t iCurrentFocusedAH;

// The game header: the mission's name, the skirmish set-up, the difficulty, the
// layout marker, the view to open, the player's camp and the level list's place.
// When loading, every value is checked against its bounds and the level name must
// be one folder of the levels folder; a bad one fails the load.
int C_SAVELOAD__SaveLoad_OthersGlobals(C_FILE_CHUNKED* stream, void* object);

// Set by the mission start around the full load of the save it was set up for: the
// header must then hold what the set-up used (the level, its kind, the skirmish's
// computer players, the difficulty and the player's camp), or the load is refused.
extern BYTE bHeaderMustMatchSetUp;

class C_SAVELOAD;
// Checks the header values read so far (the preview's six, or the whole header):
// each within its bounds, the level name one folder of the save's levels folder. A
// bad one fails the load.
void CheckSavedHeader(C_SAVELOAD& saveLoad, bool preview);

// The levels folder of a save's kind: ".\NIVEAUX\", or "NIVEAUX\SKIRMISH\".
const char* SavedLevelsFolder(BYTE skirmish);

// Forgets that the first new year after a start is to be ignored: a loaded game
// continues its year, so its next new year is a real one.
void ClearSeasonsStartMarker();
