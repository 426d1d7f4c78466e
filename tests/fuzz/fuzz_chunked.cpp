// Any bytes as a saved game, read plain and wrapped in a packed file: a broken stream
// must fail its load without reading past its chunks or leaving a value half read.
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/FilePacked.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "tests/fuzz/FuzzFolder.h"
#include "world/Niveaux.h"

namespace {

void WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The same bytes as the contents of a packed file.
std::vector<uint8_t> Packed(const uint8_t* data, size_t size) {
  uLongf packedSize = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> out(C_FILE_PACKED::HEADER_SIZE + packedSize, 0);
  if (compress2(out.data() + C_FILE_PACKED::HEADER_SIZE, &packedSize, data, size, 1) != Z_OK) std::abort();
  out.resize(C_FILE_PACKED::HEADER_SIZE + packedSize);
  std::memcpy(out.data(), "PACKED", 6);
  std::memcpy(out.data() + 16, "V1.0", 4);
  for (int i = 0; i < 4; ++i) {
    out[32 + i] = static_cast<uint8_t>(packedSize >> (8 * i));
    out[36 + i] = static_cast<uint8_t>(size >> (8 * i));
  }
  return out;
}

void LoadBoth(const char* name) {
  lpSaveLoad->LoadParts(name);
  lpSaveLoad->Load({}, name);
  if (lpSaveLoad->lpCurrentFile || lpSaveLoad->GetMode() != SAVELOAD_IDLE) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  // A folder of its own, holding the one level the sample saves name.
  fuzz::EnterFolder("chunked", {"NIVEAUX", "NIVEAUX/TEST"});
  InitPackSAVELOAD();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFile("plain.sav", std::vector<uint8_t>(data, data + size));
  LoadBoth("plain.sav");
  WriteFile("packed.sav", Packed(data, size));
  LoadBoth("packed.sav");
  ClearMessageBoxRecords();
  return 0;
}
