#include "app/Views.h"

#include "core/GameState.h"

void MainAnthill_Frame() { CallStateFrame(STATE_INGAME); }
void MainAnthill_Init() {}
void MainAnthill_Close() {}
void MainSurface_Frame() { CallStateFrame(STATE_INGAME); }
void MainSurface_Init() {}
void MainSurface_Close() {}
