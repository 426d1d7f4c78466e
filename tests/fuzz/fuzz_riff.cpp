// Any bytes as a RIFF/WAVE image: the chunk walk stays inside the image and a buffer
// is made only of PCM it can play, whose length agrees with its data.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/win/MessageBox.h"
#include "sound/SoundKernel.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {
cSoundKernel* riffKernel = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fuzz::EnterFolder("riff", {});
  auto config = std::make_unique<S_SOUND_KERNEL_CONFIG>();
  std::memset(config.get(), 0, sizeof(S_SOUND_KERNEL_CONFIG));
  config->dwSize = sizeof(S_SOUND_KERNEL_CONFIG);
  config->dwFlags = 1;
  config->dwCooperativeLevel = 3;
  config->dwChannels = 2;
  config->dwSampleRate = 22050;
  config->dwBlockAlign = 4;
  config->dwBitsPerSample = 16;
  config->dwSlotCount = 1;
  riffKernel = new cSoundKernel(nullptr, *config);
  if (!riffKernel->bDirectSoundReady) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The image is copied so that a read past its end is caught.
  std::unique_ptr<uint8_t[]> image(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(image.get(), data, size);
  int length = -1;
  const uint8_t flags = size ? data[size - 1] : 0;
  IDirectSoundBuffer* buffer = riffKernel->CreateBuffer(image.get(), size, &length, flags & 1, flags & 2, flags & 4);
  if (buffer) {
    if (length < 0 || size < 44) std::abort();
    buffer->Play(0, 0, 0);
    DWORD status = 0;
    buffer->GetStatus(&status);
    buffer->Release();
  }
  ClearMessageBoxRecords();
  return 0;
}
