// The save/load object (least form until save games are built).
#pragma once
#include <cstdint>

#include "core/Chronos.h"

class C_SAVELOAD {
 public:
  // True while the object reads a saved game, a memory state or a network state.
  bool IsLoading() const { return bLoading != 0; }

  uint8_t bLoading = 0;
  // Set while a saved game is being loaded at the start of a mission.
  uint8_t bLoadingSavedGame = 0;
};

extern C_SAVELOAD* lpSaveLoad;

void InitPackSAVELOAD();
void ClosePackSAVELOAD();

// True while a saved game is being loaded.
bool IsLoadingSavedGame();

// The clock's question: whether the save/load object is reading a state now.
class cSaveLoadState : public ISaveLoadState {
 public:
  bool IsLoading() const override;
};
