#include "save/SaveLoad.h"

C_SAVELOAD* lpSaveLoad = nullptr;

void InitPackSAVELOAD() {
  if (!lpSaveLoad) lpSaveLoad = new C_SAVELOAD;
}

void ClosePackSAVELOAD() {
  delete lpSaveLoad;
  lpSaveLoad = nullptr;
}

bool IsLoadingSavedGame() { return lpSaveLoad && lpSaveLoad->bLoadingSavedGame; }

bool cSaveLoadState::IsLoading() const { return lpSaveLoad && lpSaveLoad->IsLoading(); }
