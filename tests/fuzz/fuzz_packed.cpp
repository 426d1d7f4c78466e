// Any bytes as a save file read through the packed-file reader: a forged header or
// a broken stream must be refused, never read past or believed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/FilePacked.h"
#include "platform/win/MessageBox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so that any read past it is caught.
  std::vector<BYTE> bytes(data, data + size);
  S_FILE_OPEN d;
  d.dwFlags = S_FILE_OPEN::MEMORY_BUFFER;
  d.lpBuffer = bytes.empty() ? nullptr : bytes.data();
  d.dwBufferSize = static_cast<DWORD>(bytes.size());
  C_FILE_PACKED packed(d);
  if (packed.IsPacked()) {
    S_FILE_IO out{};
    if (packed.Unpack(out) && out.dwSize) {
      volatile BYTE sink = static_cast<BYTE*>(out.lpBuffer)[out.dwSize - 1];
      (void)sink;
    }
  }
  ClearMessageBoxRecords();
  return 0;
}
