#include "app/Views.h"

#include "core/GameState.h"
#include "surface/Terrain.h"

void MainAnthill_Frame() { CallStateFrame(STATE_INGAME); }
void MainAnthill_Init() {}
void MainAnthill_Close() {}
void MainSurface_Frame() {
  UpdateTerrain();
  CallStateFrame(STATE_INGAME);
}
void MainSurface_Init() {
  if (lpTerrain) lpTerrain->UpdateLoadTerrain();
  UpdateTerrain();
}
void MainSurface_Close() {}
