// Any bytes as the body of one save routine's chunk, its first byte choosing the
// routine: a shared container's or a game-wide record's. A forged body must fail its
// load cleanly and leave the container whole: a list either empty or with an element
// in every used slot, a queue linking used slots only, nothing past a capacity.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/MultiClassList.h"
#include "core/Random.h"
#include "core/SlotList.h"
#include "core/StatCollection.h"
#include "platform/win/MessageBox.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "save/ContainerSave.h"
#include "save/RecordsSave.h"
#include "save/SaveLoad.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/support/FlatCameraWorld.h"
#include "world/ObjetMonde.h"

namespace {

constexpr int32_t kCapacity = 8;

using IntList = C_SLOTLIST<int32_t>;
using IntFifo = C_FIFO<int32_t>;
using GroupList = C_SLOTLIST<ObjetMonde*>;

// What the load of a list left: no element, or one in every used slot and as many as
// the count says.
template <class T>
void CheckList(const C_SLOTLIST<T>& list) {
  int32_t used = 0;
  for (int32_t slot = list.GetFirstSlot(); slot != -1; slot = list.GetNextSlot(slot)) {
    if (++used > kCapacity || !list.C_SLOTLIST_GetPointeurOnSlot(slot)) std::abort();
  }
  if (used != list.iNb_Slot_Inserted || used != list.m_lpslotlist->NbInsertedSlots) std::abort();
}

struct Thing {
  int32_t value = 0;
};
void* MakeThing() { return new Thing; }
void DeleteThing(void* thing) { delete static_cast<Thing*>(thing); }
int SaveLoadThing(C_FILE_CHUNKED* stream, void* thing) {
  if (!stream) return 0;
  return lpSaveLoad->Scratch(&static_cast<Thing*>(thing)->value, 4);
}

int Run(uint8_t reader, C_FILE_CHUNKED* stream) {
  switch (reader) {
    case 0: {
      IntList list(kCapacity);
      C_SLOTLIST__SaveLoad(stream, &list);
      CheckList(list);
      return 0;
    }
    case 1: {
      GroupList list(kCapacity);
      C_SLOTLIST__SaveLoadGroupsPointers(stream, &list);
      CheckList(list);
      return 0;
    }
    case 2: {
      IntFifo fifo(kCapacity);
      C_FIFO__SaveLoad(stream, &fifo);
      CheckList(fifo);
      int32_t links = 0;
      for (auto* link = fifo.lpFirst; link; link = link->next)
        if (++links > fifo.iNb_Slot_Inserted || !fifo.C_SLOTLIST_GetPointeurOnSlot(link->i_Indice)) std::abort();
      return 0;
    }
    case 3: {
      std::vector<std::pair<int32_t, int32_t>> values;
      CT_SAVELOAD__STL_VECTOR__SaveLoad(stream, &values, kCapacity);
      if (values.size() > size_t(kCapacity)) std::abort();
      return 0;
    }
    case 4: {
      cStatCollection<uint32_t> stats(kCapacity);
      cStatCollection__SaveLoad(stream, &stats);
      if (stats.iCurrentNbElements > kCapacity || stats.iPosition >= kCapacity) std::abort();
      stats.AddValue(1);
      return static_cast<int>(stats.GetMean() & 0);
    }
    case 5: {
      C_MULTICLASSLIST list;
      list.Init(kCapacity);
      C_MULTICLASSLIST__SaveLoad(stream, &list, 1u << MULTICLASS_ROOM_OF_EGGS | 1u << MULTICLASS_PLACE);
      if (list.m_iNbSlotInserted > kCapacity) std::abort();
      return 0;
    }
    case 6: {
      cGlobals globals;
      return cGlobals__SaveLoad(stream, &globals);
    }
    case 7: {
      cChronos clock;
      return cChronos__SaveLoad(stream, &clock);
    }
    case 8: {
      C_SELFRANDOM self;
      return C_SELFRANDOM__SaveLoad(stream, &self);
    }
    case 9: {
      CameraSarvek camera{CameraSarvek::S_RECORD_ONLY{}};
      return CameraSarvek__SaveLoad(stream, &camera);
    }
    case 10: {
      CameraSarvekliere camera;
      return CameraSarvekliere__SaveLoad(stream, &camera);
    }
    case 11: return AHPosFromCamp__SaveLoad(stream, nullptr);
    default: return C_Selection__SaveLoad(stream, nullptr);
  }
}

constexpr uint8_t kReaders = 13;
FlatCameraWorld cameraWorld;

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  fuzz::EnterFolder("saveroutines", {});
  bAutomaticSave = 0;
  InitPackObjetMonde();
  CameraWorld.Install(&cameraWorld);
  for (int32_t kind : {int32_t(MULTICLASS_ROOM_OF_EGGS), int32_t(MULTICLASS_PLACE)}) {
    C_MULTICLASSLIST::SetKind(kind, MakeThing, DeleteThing);
    C_MULTICLASSLIST_SetKindSaveLoad(kind, SaveLoadThing);
  }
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
  const uint8_t reader = static_cast<uint8_t>(data[0] % kReaders);
  struct Call {
    uint8_t reader;
  } call{reader};
  // A save/load object of its own for each input: what a load remembers to put back
  // is the input's alone.
  InitPackSAVELOAD();
  lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
  lpSaveLoad->ChunkCall(
      1, [](C_FILE_CHUNKED* s, void* c) { return Run(static_cast<Call*>(c)->reader, s); }, &call);
  lpSaveLoad->lpCurrentFile->ReadEndMarker();
  lpSaveLoad->Reset();
  ClosePackSAVELOAD();
  ClearMessageBoxRecords();
  return 0;
}
