// Any bytes as the body of the world objects' chunk or of a group's way points, the
// first byte choosing which: a forged table must be refused without touching the
// world, or come back whole, each object at its index; a forged path must be refused
// or hold only points within their ranges.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "insects/InsectSave.h"
#include "insects/WayPoint.h"
#include "platform/win/File.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "tests/fuzz/FuzzAnthillWorld.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/support/FlatCameraWorld.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/WorldSave.h"

namespace {

FlatCameraWorld cameraWorld;

// Every object a load left is at its index; then the world is emptied for the next
// input.
void CheckAndEmptyWorld() {
  for (int32_t w = 0; w < NB_WORLD_IDS; ++w) {
    ObjetMonde* object = ObjetMondeTable[w];
    if (!object) continue;
    if (object->Id != w) std::abort();
    if (GroupeDravonel* group = object->lpGroup; group && group->GetMemberCount() > MAX_GROUP_MEMBERS) std::abort();
  }
  fuzz::EmptyAnthillWorld();
}

void CheckPath(const CWayPoint& path) {
  if (path.NbWayPoints < 0 || path.NbWayPoints > MAX_SAVED_WAYPOINTS ||
      path.NbWayPoints != static_cast<int32_t>(path.Entries.size()) || path.NextWayPoint < -1 ||
      path.NextWayPoint > path.NbWayPoints)
    std::abort();
  for (const WAYPOINT& p : path.Entries)
    if (p.AnthillNum < -1 || p.AnthillNum > 15 || p.PlaceNum < -1 || p.PlaceNum > 318 || p.JunctionNum < -1 ||
        p.JunctionNum > 2)
      std::abort();
}

int Run(uint8_t reader, C_FILE_CHUNKED* stream) {
  if (reader == 0) {
    C_ALL_ANIMALS__SaveLoad(stream, nullptr);
    RelinkInsectsAfterLoad();
    return 0;
  }
  CWayPoint path;
  CWayPoint__SaveLoad(stream, &path);
  CheckPath(path);
  return 0;
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  fuzz::EnterFolder("savegroups", {"INI"});
  bAutomaticSave = 0;
  fuzz::MakeAnthillWorld(cameraWorld);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The signature, chunk 1 holding the rest of the input, the end marker.
  std::vector<uint8_t> stream = {'C', 'H', 'U', 'N', 'K', 'E', 'D', 0, 'V', '1', '.', '0', 0, 0, 0, 0};
  Put32(stream, (1u << 16) | CHUNK_MAGIC);
  Put32(stream, static_cast<uint32_t>(size - 1));
  stream.insert(stream.end(), data + 1, data + size);
  Put32(stream, CHUNK_END_MARKER);
  struct Call {
    uint8_t reader;
  } call{static_cast<uint8_t>(data[0] % 2)};
  InitPackSAVELOAD();
  lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
  lpSaveLoad->ChunkCall(
      1, [](C_FILE_CHUNKED* s, void* c) { return Run(static_cast<Call*>(c)->reader, s); }, &call);
  lpSaveLoad->lpCurrentFile->ReadEndMarker();
  lpSaveLoad->Reset();
  ClosePackSAVELOAD();
  ClearMessageBoxRecords();
  if (call.reader == 0) CheckAndEmptyWorld();
  return 0;
}
