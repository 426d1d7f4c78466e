// The save/load object (least form until save games are built).
#pragma once

class C_SAVELOAD {
 public:
  // True while the object reads a saved game, a memory state or a network state.
  bool IsLoading() const { return false; }
};

extern C_SAVELOAD* lpSaveLoad;

void InitPackSAVELOAD();
void ClosePackSAVELOAD();
