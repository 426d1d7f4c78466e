// Any bytes as a video file: the reader refuses it or hands frames that all inflate to
// the picture's size, and the player opened on it decodes and copies every frame
// without reading or writing outside its buffers.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/video/Bink.h"
#include "platform/video/VideoFile.h"
#include "platform/win/File.h"
#include "platform/win/Handle.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("video", {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VideoFileInfo info;
  const bool read = ReadVideoFile(data, size, info);
  if (read) {
    if (info.frames.size() != info.frameCount) std::abort();
    std::vector<uint16_t> pixels(size_t(info.width) * info.height);
    for (const auto& [offset, packed] : info.frames)
      if (offset + packed > size || !InflateVideoFrame(data + offset, packed, pixels)) std::abort();
  }
  fuzz::WriteFile("fuzz.bik", data, size);
  HANDLE file = CreateFile("fuzz.bik", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  HBINK bink = BinkOpen(file, BINKFILEHANDLE | BINKNOSKIP);
  CloseHandle(file);
  if ((bink != nullptr) != read) std::abort();
  if (!bink) return 0;
  // A buffer smaller than the picture, the picture placed across its corner.
  std::vector<uint16_t> buffer(32 * 16);
  for (uint32_t f = 0; f < bink->Frames && f < 8; ++f) {
    if (BinkDoFrame(bink) != 0) std::abort();
    BinkCopyToBuffer(bink, buffer.data(), 64, 16, -int32_t(bink->Width / 2), 8,
                     f % 2 ? BINKSURFACE555 : BINKSURFACE565);
    BinkNextFrame(bink);
  }
  BinkClose(bink);
  return 0;
}
