// Any bytes as the sound bank: the header's count is held to the file, every sound's
// data to what is left of it, and each image is walked into a buffer or refused.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/win/MessageBox.h"
#include "sound/Sound.h"
#include "sound/SoundBankElement.h"
#include "sound/SoundKernel.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {
cSoundKernel* kernel = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fuzz::EnterFolder("soundbank", {"DTA"});
  auto config = std::make_unique<S_SOUND_KERNEL_CONFIG>();
  std::memset(config.get(), 0, sizeof(S_SOUND_KERNEL_CONFIG));
  config->dwSize = sizeof(S_SOUND_KERNEL_CONFIG);
  config->dwFlags = 1;
  config->dwCooperativeLevel = 3;
  config->dwChannels = 2;
  config->dwSampleRate = 22050;
  config->dwBlockAlign = 4;
  config->dwBitsPerSample = 16;
  config->dwSlotCount = 4;
  kernel = new cSoundKernel(nullptr, *config);
  if (!kernel->bDirectSoundReady) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("DTA/SOUNDS.DTA", data, size);
  if (kernel->LoadBank(".\\DTA\\SOUNDS.DTA")) {
    for (int i = 0; i < kernel->iBankCount; ++i) {
      const cSoundBankElement* e = kernel->GetBankElement(i);
      if (!e || e->iVolume < -3000 || e->iVolume > 0 || e->iLength < 0) std::abort();
    }
    // The first sounds are played through a slot and stopped again.
    for (int i = 0; i < kernel->iBankCount && i < 2; ++i) {
      kernel->lpSlots[i] = new cSound(kernel, i);
      kernel->lpSlots[i]->Play();
    }
    kernel->Update(50);
    kernel->StopAllSounds();
    for (int i = 0; i < kernel->iBankCount; ++i) delete kernel->lpBankElements[i];
    delete[] kernel->lpBankElements;
    delete[] kernel->lpBankTimers;
    kernel->lpBankElements = nullptr;
    kernel->lpBankTimers = nullptr;
    kernel->iBankCount = 0;
  } else if (kernel->iBankCount != 0) {
    std::abort();
  }
  ClearMessageBoxRecords();
  return 0;
}
