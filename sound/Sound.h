// One playing sound of a kernel slot: a duplicate of a bank sound's buffer, or the
// buffer of an element of its own (a WAV file); and the positioned sound, whose pan
// and volume follow the listener through its position callback.
#pragma once
#include <cstdint>

#include "platform/sound/DSound.h"

class cSoundKernel;
class cSoundBankElement;
class cSound3D;

// Sets a positioned sound's volume and pan from where the listener stands; the flags
// say whether the buffer has volume and pan control.
typedef int (*SOUND3D_CALLBACK)(cSound3D* sound, int volumeFlag, int panFlag);

class cSound {
 public:
  // A sound of the kernel's bank (a duplicate of the element's buffer, at the
  // element's volume when it has volume control).
  cSound(cSoundKernel* kernel, int bankIndex);
  // A WAV file read whole into an element of its own; a file that cannot be read gives
  // no element and no buffer. The volume is only kept in the element.
  cSound(cSoundKernel* kernel, const char* path, int volume, uint32_t playLimit, uint8_t volumeControl,
         uint8_t panControl, uint8_t loop, uint8_t hardware);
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
  // The kernel's number of the start that put it in its slot.
  uint32_t dwNumber = 0;

 protected:
  cSoundKernel* lpKernel = nullptr;
};

class cSound3D : public cSound {
 public:
  // A bank sound heard from (x, y, z), which it keeps: it does not follow its source.
  cSound3D(cSoundKernel* kernel, int bankIndex, float px, float py, float pz, SOUND3D_CALLBACK callback);
  int Update(int ms) override;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  SOUND3D_CALLBACK lpCallback = nullptr;
};

// Pan and volume from the active camera: the sine of the angle between its axis and
// the direction to the source, and -10 per unit of distance down to silence. Nothing
// without a camera. Returns 1.
int Sound3D_DefaultCallback(cSound3D* sound, int volumeFlag, int panFlag);

// The pan (-10000..10000) of a source in direction (dx, dy) heard along the axis
// (ax, ay): 10000 times the sine of the angle between them, positive to the right; 0
// when either is of no length or not finite.
int ComputeSoundPan(float ax, float ay, float dx, float dy);
// The volume of a source at that distance: -10 per whole unit, not below -10000
// (also for a distance that is not finite).
int ComputeSoundDistanceVolume(float distance);

// Where the sound is heard from: the anthill camera's position and view axis when it
// is active outside a network game, else the surface camera's base eye point and the
// axis from it to the target. False with neither.
bool GetSoundListener(float* x, float* y, float* axisX, float* axisY);
