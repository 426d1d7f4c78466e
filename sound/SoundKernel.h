// The sound kernel (least form until sound is built).
#pragma once
#include "platform/win/Win.h"

// Per-frame update of the sound kernel, with the raw frame time.
void UpdateSoundKernel(int ms);

// The sound kernel's program-level start (with the main window) and close.
void InitPack_cSoundKernel(HWND hwnd);
void ClosePack_cSoundKernel();
