/*
 * Holds a sound buffer with its playing rules and releases that buffer when the element goes.
 */
#include "sound/SoundBankElement.h"

#include <algorithm>

#include "sound/SoundKernel.h"

// Each percent is worth 30 hundredths of a decibel: 50 gives -1500, and 150 is clamped to 100 and
// gives 0.
int SoundVolumeFromPercent(int volume) { return std::clamp(volume, 0, 100) * 30 - 3000; }

cSoundBankElement::cSoundBankElement(cSoundKernel* kernel, const BYTE* image, size_t size, int volume,
                                     uint32_t playLimit, uint8_t volumeControl, uint8_t panControl, uint8_t loop,
                                     uint8_t hardware)
    : iVolume(volume),
      dwPlayLimit(playLimit),
      bPanControl(panControl),
      bVolumeControl(volumeControl),
      bLoop(loop),
      bHardware(hardware) {
  // CreateBuffer fills iLength through the pointer; a refused image leaves it 0.
  if (kernel && image) lpBuffer = kernel->CreateBuffer(image, size, &iLength, volumeControl, panControl, hardware);
}

// The element takes over the caller's reference, which its destructor releases.
cSoundBankElement::cSoundBankElement(IDirectSoundBuffer* buffer, int lengthMs, int volume, uint32_t playLimit,
                                     uint8_t volumeControl, uint8_t panControl, uint8_t loop, uint8_t hardware)
    : lpBuffer(buffer),
      iVolume(volume),
      iLength(lengthMs),
      dwPlayLimit(playLimit),
      bPanControl(panControl),
      bVolumeControl(volumeControl),
      bLoop(loop),
      bHardware(hardware) {}

cSoundBankElement::~cSoundBankElement() {
  if (lpBuffer) lpBuffer->Release();
}
