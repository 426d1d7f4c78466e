// The sound kernel (least form until sound is built).
#pragma once
#include "platform/win/Win.h"

class cSoundKernel {
 public:
  // Plays an unpositioned sound of the sound bank at a volume of 1 to 100, or 0 for
  // the sound's own.
  void PlaySound(int bankIndex, int volume);
  // Plays a positional sound of the sound bank; with a test flag of 0 it is refused
  // beyond 400 units of the listener.
  void PlaySound3D(int bankIndex, float x, float y, float z, int testFlag, void* positionCallback);
};

extern cSoundKernel* lpSoundKernel;

// Per-frame update of the sound kernel, with the raw frame time.
void UpdateSoundKernel(int ms);

// The sound kernel's program-level start (with the main window) and close.
void InitPack_cSoundKernel(HWND hwnd);
void ClosePack_cSoundKernel();
