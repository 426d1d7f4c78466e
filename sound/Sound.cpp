#include "sound/Sound.h"

#include "sound/SoundBankElement.h"
#include "sound/SoundKernel.h"

cSound::cSound(cSoundKernel* kernel, int bankIndex) : lpKernel(kernel) {
  lpElement = kernel ? kernel->GetBankElement(bankIndex) : nullptr;
  if (lpElement && lpElement->lpBuffer) lpBuffer = kernel->DuplicateBuffer(lpElement->lpBuffer);
  if (lpElement && lpElement->bVolumeControl && lpElement->iVolume != 0 && lpBuffer)
    lpBuffer->SetVolume(lpElement->iVolume);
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
  if (lpKernel && lpElement->dwPlayLimit < static_cast<uint32_t>(lpKernel->iActiveCount)) return 1;
  iPosition = 0;
  lpBuffer->Play(0, 0, lpElement->bLoop ? DSBPLAY_LOOPING : 0);
  Update(0);
  return 0;
}

int cSound::Update(int ms) {
  iPosition += ms;
  const int length = lpElement ? lpElement->iLength : 0;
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
