// Any bytes as the body of one chunk of what a saved game keeps of the interface, its
// first byte choosing the routine: the minimap's explored grid and zooms, the outdoor
// camera, the anthill camera, the message diary. A forged body must fail its load
// cleanly and leave each object one the interface can show: the map at zooms its
// picture can be built at, its grid whole, a diary within its capacity.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Chronos.h"
#include "platform/win/MessageBox.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "save/RecordsSave.h"
#include "save/SaveLoad.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/support/FlatCameraWorld.h"
#include "ui/Messages.h"
#include "ui/Minimap.h"
#include "world/ObjetMonde.h"

namespace {

FlatCameraWorld interfaceCameraWorld;
std::unique_ptr<Minimap> lpFuzzedMap;
std::unique_ptr<cMessages> lpFuzzedDiary;

int RunInterfaceReader(uint8_t reader, C_FILE_CHUNKED* stream) {
  switch (reader) {
    case 0: {
      Minimap& map = *lpFuzzedMap;
      const size_t cells = map.IsDiscovered.size();
      Minimap::MiniMap__SaveLoad(stream, &map);
      if (map.ZoomDest < Minimap::LEAST_ZOOM || map.ZoomDest > Minimap::FIRST_ZOOM ||
          map.ZoomDestAH < Minimap::LEAST_AH_ZOOM || map.ZoomDestAH > Minimap::MOST_AH_ZOOM ||
          map.IsDiscovered.size() != cells)
        std::abort();
      return 0;
    }
    case 1: {
      CameraSarvek camera{CameraSarvek::S_RECORD_ONLY{}};
      return CameraSarvek__SaveLoad(stream, &camera);
    }
    case 2: {
      CameraSarvekliere camera;
      return CameraSarvekliere__SaveLoad(stream, &camera);
    }
    default: {
      cMessages::cMessages__SaveLoad(stream, lpFuzzedDiary.get());
      if (lpFuzzedDiary->Entries.size() > static_cast<size_t>(lpFuzzedDiary->DiaryCapacity())) std::abort();
      return 0;
    }
  }
}

constexpr uint8_t kInterfaceReaders = 4;

void PutWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  fuzz::EnterFolder("saveinterface", {"INI"});
  bAutomaticSave = 0;
  InitPackObjetMonde();
  CameraWorld.Install(&interfaceCameraWorld);
  lpFuzzedMap = std::make_unique<Minimap>();
  lpFuzzedDiary = std::make_unique<cMessages>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The signature, chunk 1 holding the rest of the input, the end marker.
  std::vector<uint8_t> stream = {'C', 'H', 'U', 'N', 'K', 'E', 'D', 0, 'V', '1', '.', '0', 0, 0, 0, 0};
  PutWord(stream, (1u << 16) | CHUNK_MAGIC);
  PutWord(stream, static_cast<uint32_t>(size - 1));
  stream.insert(stream.end(), data + 1, data + size);
  PutWord(stream, CHUNK_END_MARKER);
  struct Call {
    uint8_t reader;
  } call{static_cast<uint8_t>(data[0] % kInterfaceReaders)};
  // A save/load object of its own for each input: what a load remembers to put back
  // is the input's alone.
  InitPackSAVELOAD();
  lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
  lpSaveLoad->ChunkCall(
      1, [](C_FILE_CHUNKED* s, void* c) { return RunInterfaceReader(static_cast<Call*>(c)->reader, s); }, &call);
  lpSaveLoad->lpCurrentFile->ReadEndMarker();
  lpSaveLoad->Reset();
  ClosePackSAVELOAD();
  ClearMessageBoxRecords();
  return 0;
}
