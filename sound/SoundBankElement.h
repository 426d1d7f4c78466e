// One sound of the bank, or the sound of one WAV file: its static buffer and the
// rules it is played by.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/sound/DSound.h"

class cSoundKernel;

class cSoundBankElement {
 public:
  // Makes the buffer from the RIFF/WAVE image (copied; the caller keeps it). Without
  // an image, or when no buffer can be made, the element has none.
  cSoundBankElement(cSoundKernel* kernel, const BYTE* image, size_t size, int volume, uint32_t playLimit,
                    uint8_t volumeControl, uint8_t panControl, uint8_t loop, uint8_t hardware);
  // Takes a buffer already made (a duplicate of another element's) and its length.
  cSoundBankElement(IDirectSoundBuffer* buffer, int lengthMs, int volume, uint32_t playLimit, uint8_t volumeControl,
                    uint8_t panControl, uint8_t loop, uint8_t hardware);
  virtual ~cSoundBankElement();
  cSoundBankElement(const cSoundBankElement&) = delete;
  cSoundBankElement& operator=(const cSoundBankElement&) = delete;

  IDirectSoundBuffer* lpBuffer = nullptr;
  int iVolume = 0;  // hundredths of a decibel
  int iLength = 0;  // ms
  uint32_t dwPlayLimit = 0;
  uint8_t bPanControl = 0;
  uint8_t bVolumeControl = 0;
  uint8_t bLoop = 0;
  uint8_t bHardware = 0;
};

// The buffer volume of a bank or caller volume of 0..100 (clamped): 100 is full,
// 0 is -30 dB.
int SoundVolumeFromPercent(int volume);
