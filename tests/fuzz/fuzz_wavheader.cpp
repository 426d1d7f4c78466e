// Any bytes as the head of a CD track's file: the header walk stays inside the bytes
// and accepts only PCM it can time.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/sound/DSound.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the bytes given, so that a read past them is caught.
  std::unique_ptr<uint8_t[]> head(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(head.get(), data, size);
  WaveHeaderInfo info{};
  if (!ReadWaveHeader(head.get(), size, &info)) return 0;
  if ((info.Channels != 1 && info.Channels != 2) || (info.Bits != 8 && info.Bits != 16) || info.Rate < 1 ||
      info.Rate > 192000)
    std::abort();
  return 0;
}
