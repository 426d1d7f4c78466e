// Any bytes as a BMP picture: the loader gives a picture of the size it read or
// nothing, and never reads past the file.
#include <cstdint>
#include <cstdlib>

#include "platform/win/Bitmap.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("bmp", {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("fuzz.bmp", data, size);
  HBITMAP bitmap = LoadImage(nullptr, "fuzz.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  if (!bitmap) return 0;
  const Bitmap* bmp = GetBitmapData(bitmap);
  if (bmp->width <= 0 || bmp->height <= 0 ||
      bmp->pixels.size() != static_cast<size_t>(bmp->width) * static_cast<size_t>(bmp->height))
    std::abort();
  DeleteObject(bitmap);
  return 0;
}
