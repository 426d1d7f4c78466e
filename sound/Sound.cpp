/*
 * Plays a single sound and places positioned sounds around the listener. A sound gets its buffer
 * once, in its constructor, either as a duplicate of a bank element's buffer or from an element of
 * its own. Play starts it, and Update adds the elapsed ms to iPosition until the sound is over. A
 * positioned sound runs its callback before that step; the default one asks GetSoundListener where
 * the ear is and turns the offset into pan and volume.
 */
#include "sound/Sound.h"

#include <cmath>

#include "core/File.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "sound/SoundBankElement.h"
#include "sound/SoundKernel.h"

cSound::cSound(cSoundKernel* kernel, int bankIndex) : lpKernel(kernel) {
  lpElement = kernel ? kernel->GetBankElement(bankIndex) : nullptr;
  // A duplicate shares the bank's samples but keeps its own play position, so the same bank sound
  // can overlap itself in several slots.
  if (lpElement && lpElement->lpBuffer) lpBuffer = kernel->DuplicateBuffer(lpElement->lpBuffer);
  if (lpElement && lpElement->bVolumeControl && lpElement->iVolume != 0 && lpBuffer)
    lpBuffer->SetVolume(lpElement->iVolume);
}

cSound::cSound(cSoundKernel* kernel, const char* path, int volume, uint32_t playLimit, uint8_t volumeControl,
               uint8_t panControl, uint8_t loop, uint8_t hardware)
    : bOwnsElement(1), lpKernel(kernel) {
  if (kernel) {
    lpElement = kernel->MakeFileElement(path, volume, playLimit, volumeControl, panControl, loop, hardware);
  } else {
    cFile file(path);
    if (!file.lpBuffer) return;
    lpElement = new cSoundBankElement(nullptr, file.lpBuffer, file.dwSize, volume, playLimit, volumeControl, panControl,
                                      loop, hardware);
  }
  // The buffer is only borrowed from the element, whose destructor releases it, so the destructor
  // here deletes the element and does not release the buffer a second time.
  if (lpElement) lpBuffer = lpElement->lpBuffer;
}

cSound::~cSound() {
  if (bOwnsElement) {
    delete lpElement;
  } else if (lpBuffer) {
    lpBuffer->Release();
  }
}

int cSound::Play() {
  if (!lpBuffer || !lpElement) return 1;
  // The count is the one from the kernel's last Update, and the test is strict: a limit of 4 still
  // starts with 4 active and refuses at 5.
  if (lpKernel && lpElement->dwPlayLimit < static_cast<uint32_t>(lpKernel->iActiveCount)) return 1;
  iPosition = 0;
  lpBuffer->Play(0, 0, lpElement->bLoop ? DSBPLAY_LOOPING : 0);
  // A step of 0 ms makes a positioned sound run its callback at once instead of waiting for the
  // next tick.
  Update(0);
  return 0;
}

int cSound::Update(int ms) {
  iPosition += ms;
  const int length = lpElement ? lpElement->iLength : 0;
  // The 200 ms are a margin past the reckoned end: a 1000 ms sound is not asked for its status
  // before 1200.
  if (iPosition < length + 200) return 0;
  if (lpElement && lpElement->bLoop) {
    iPosition = 0;
    ++iLoopCount;
    return 0;
  }
  DWORD status = 0;
  if (lpBuffer) lpBuffer->GetStatus(&status);
  return (status & DSBSTATUS_PLAYING) ? 0 : 1;
}

void cSound::Stop() {
  if (lpBuffer) lpBuffer->Stop();
  iPosition = -1;
}

void cSound::SetVolume(int volume) {
  if (lpBuffer) lpBuffer->SetVolume(volume);
}

void cSound::SetPan(int pan) {
  if (lpBuffer) lpBuffer->SetPan(pan);
}

cSound3D::cSound3D(cSoundKernel* kernel, int bankIndex, float px, float py, float pz, SOUND3D_CALLBACK callback)
    : cSound(kernel, bankIndex), x(px), y(py), z(pz), lpCallback(callback) {}

int cSound3D::Update(int ms) {
  if (lpCallback && lpElement) lpCallback(this, lpElement->bVolumeControl, lpElement->bPanControl);
  return cSound::Update(ms);
}

bool GetSoundListener(float* x, float* y, float* axisX, float* axisY) {
  const bool network = lpReseau && lpReseau->bNetworkSession;
  if (!network && lpCameraSarvekliere && lpCameraSarvekliere->bActive) {
    V3E_VECTOR axis{};
    lpCameraSarvekliere->GetViewAxis(&axis);
    *x = lpCameraSarvekliere->Position.x;
    *y = lpCameraSarvekliere->Position.y;
    *axisX = axis.x;
    *axisY = axis.y;
    return true;
  }
  if (lpCameraSarvek && lpCameraSarvek->bActive) {
    *x = lpCameraSarvek->BaseEye.x;
    *y = lpCameraSarvek->BaseEye.y;
    *axisX = lpCameraSarvek->Target.x - lpCameraSarvek->BaseEye.x;
    *axisY = lpCameraSarvek->Target.y - lpCameraSarvek->BaseEye.y;
    return true;
  }
  return false;
}

int ComputeSoundPan(float ax, float ay, float dx, float dy) {
  const double d = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
  const double a = std::hypot(static_cast<double>(ax), static_cast<double>(ay));
  // Divided by both lengths this is the sine. Axis (0, 1) and source (1, 0) give 1, so the pan is
  // 10000, fully right.
  const double cross = static_cast<double>(dx) * ay - static_cast<double>(dy) * ax;
  if (!(d > 0.0) || !(a > 0.0) || !std::isfinite(d) || !std::isfinite(a) || !std::isfinite(cross)) return 0;
  const double pan = std::trunc(10000.0 * cross / (d * a));
  return static_cast<int>(std::fmax(-10000.0, std::fmin(10000.0, pan)));
}

int ComputeSoundDistanceVolume(float distance) {
  // Beyond 1000 units the floor is reached: no whole distance that large is converted.
  if (!(distance < 1000.0f)) return DSBVOLUME_MIN;
  // The cast drops the fraction: 250.7 units give -2500.
  const int volume = -10 * static_cast<int>(distance);
  return volume < DSBVOLUME_MIN ? DSBVOLUME_MIN : volume;
}

int Sound3D_DefaultCallback(cSound3D* sound, int volumeFlag, int panFlag) {
  float lx = 0.0f, ly = 0.0f, ax = 0.0f, ay = 0.0f;
  if (!sound || !GetSoundListener(&lx, &ly, &ax, &ay)) return 1;
  const float dx = sound->x - lx;
  const float dy = sound->y - ly;
  const float distance = static_cast<float>(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
  // A source at no finite place is silent and in the middle.
  const bool placed = std::isfinite(distance);
  if (panFlag) sound->SetPan(placed ? ComputeSoundPan(ax, ay, dx, dy) : 0);
  if (volumeFlag) sound->SetVolume(placed ? ComputeSoundDistanceVolume(distance) : DSBVOLUME_MIN);
  return 1;
}
