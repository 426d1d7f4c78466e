// The sound kernel (least form until sound is built).
#pragma once
#include "platform/win/Win.h"

class cSoundKernel {
 public:
  // Plays a positional sound of the sound bank; with a test flag of 0 it is refused
  // beyond 400 units of the listener.
  void PlaySound3D(int bankIndex, float x, float y, float z, int testFlag, void* positionCallback);
  // Plays a sound of the bank at a volume (0 is full).
  void PlaySound(int bankIndex, int volume);
};

extern cSoundKernel* lpSoundKernel;

// Per-frame update of the sound kernel, with the raw frame time.
void UpdateSoundKernel(int ms);

// The sound kernel's program-level start (with the main window) and close.
void InitPack_cSoundKernel(HWND hwnd);
void ClosePack_cSoundKernel();
