// One playing sound of a kernel slot: a duplicate of a bank sound's buffer, or the
// buffer of an element of its own.
#pragma once
#include <cstdint>

#include "platform/sound/DSound.h"

class cSoundKernel;
class cSoundBankElement;

class cSound {
 public:
  // A sound of the kernel's bank (a duplicate of the element's buffer, at the
  // element's volume when it has volume control).
  cSound(cSoundKernel* kernel, int bankIndex);
  virtual ~cSound();
  cSound(const cSound&) = delete;
  cSound& operator=(const cSound&) = delete;

  // Starts from the beginning: 0, or 1 when refused (no buffer, or more sounds
  // playing than the element's play limit allows).
  int Play();
  // Advances by the elapsed ms: 1 when finished, else 0.
  virtual int Update(int ms);
  void Stop();
  void SetVolume(int volume);
  void SetPan(int pan);
  bool IsPlaying() const { return iPosition != -1; }

  IDirectSoundBuffer* lpBuffer = nullptr;
  cSoundBankElement* lpElement = nullptr;
  int iPosition = -1;
  int iLoopCount = 0;
  uint8_t bOwnsElement = 0;

 protected:
  cSoundKernel* lpKernel = nullptr;
};
