// The sound kernel (least form until sound is built).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/win/Win.h"

class cSoundKernel {
 public:
  // Plays an unpositioned sound of the sound bank at a volume of 1 to 100, or 0 for
  // the sound's own.
  void PlaySound(int bankIndex, int volume);
  // Plays a positional sound of the sound bank; with a test flag of 0 it is refused
  // beyond 400 units of the listener.
  void PlaySound3D(int bankIndex, float x, float y, float z, int testFlag, void* positionCallback);
  // Plays a WAV file once or looped; the slot, or -1 when refused (no device, no free
  // slot, no such file). With the extend flag the slot stays busy 1000 ms longer.
  int PlayFile(const char* path, int volume, uint32_t playLimit, uint8_t volumeControl, uint8_t panControl,
               uint8_t loop, uint8_t hardware, uint8_t extend);
  // Remembers the slot of the voice being played.
  void SetVoiceSlot(int slot);
  // The length in ms of the sound in the slot (its extension included), 0 when none.
  int GetSoundLength(int slot) const;
};

// The voice file of a mission's page (in a tutorial, of its text page) written into
// `out`: 1, or -1 when there is none.
int GetVoiceFileName(int32_t mission, int32_t page, char* out, size_t size);

extern cSoundKernel* lpSoundKernel;

// Per-frame update of the sound kernel, with the raw frame time.
void UpdateSoundKernel(int ms);

// The sound kernel's program-level start (with the main window) and close.
void InitPack_cSoundKernel(HWND hwnd);
void ClosePack_cSoundKernel();
