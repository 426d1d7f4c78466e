/*
 * Moves a raw slot table and a multi-class object table to and from the current save stream. Both
 * routines work through the shared lpSaveLoad, whose mode decides the direction: saving returns
 * the bytes written, while loading returns 0 and reports trouble through the stream's failed
 * state. The multi-class routine hands each object to the routine registered for its Type, so
 * registration has to come before a save or load that meets that Type.
 */
#include "save/ContainerSave.h"

#include <cstring>

namespace {
constexpr int32_t kHeaderBytes = 7 * 4;

// The routines of the Types, installed by the classes of the Types.
CHUNK_ROUTINE KindSaveLoad[MULTICLASS_NB_KINDS] = {};

// Every class of the game installs its routine at start; a Type left without one (a
// program that links only some of the classes) moves nothing after its slot and Type.
int ObjectSaveLoad(int32_t type, C_FILE_CHUNKED* stream, void* object) {
  // The Type is used as an index unchecked here; the loading loop tests its range before calling.
  if (KindSaveLoad[type]) return KindSaveLoad[type](stream, object);
  return 0;
}
}  // namespace

int T_SLOTLIST__SaveLoad(C_FILE_CHUNKED* stream, T_SLOTLIST* list, int32_t pointerAt) {
  if (!stream || !list || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  if (s.IsSaving()) {
    ByteWriter out;
    SlotList_Write(out, list, pointerAt);
    std::vector<uint8_t> bytes = out.Take();
    return s.Scratch(bytes.data(), static_cast<int>(bytes.size()));
  }
  // The header first: only a table of the reader's own shape has a known length.
  std::vector<uint8_t> bytes(kHeaderBytes);
  // The 28 header bytes are enough to learn the capacity and slot size, which decide how many more
  // bytes may be asked of the stream.
  s.Scratch(bytes.data(), kHeaderBytes);
  if (stream->Failed()) return 0;
  ByteReader header(bytes.data(), bytes.size(), "slot list");
  const int32_t capacity = header.I32();
  header.Skip(4);
  const int32_t slotSize = header.I32();
  const int32_t fileSlot = SlotList_FileSlotSize(list, pointerAt);
  if (capacity != list->ListMaxSize || slotSize != fileSlot) {
    s.Refuse("Probleme: liste invalide: une table de " + std::to_string(capacity) + " cases de " +
             std::to_string(slotSize) + " octets pour " + std::to_string(list->ListMaxSize) + " de " +
             std::to_string(fileSlot) + "\n");
    return 0;
  }
  const size_t slots = static_cast<size_t>(capacity) * static_cast<size_t>(fileSlot);
  // Growing the buffer keeps the header at its front, so SlotList_Read can parse header and slots
  // as one block. A table of 100 slots of 12 bytes makes 28 + 1200 = 1228 bytes.
  bytes.resize(kHeaderBytes + slots);
  s.Scratch(bytes.data() + kHeaderBytes, static_cast<int>(slots));
  if (stream->Failed()) return 0;
  try {
    ByteReader in(bytes.data(), bytes.size(), "slot list");
    SlotList_Read(in, list, pointerAt);
  } catch (const ByteStreamError& e) {
    // A parsing exception ends here and becomes a refused load, so callers only have to look at
    // the stream.
    s.Refuse(std::string("Probleme: liste invalide: ") + e.what() + "\n");
  }
  return 0;
}

void C_MULTICLASSLIST_SetKindSaveLoad(int32_t type, CHUNK_ROUTINE routine) {
  if (type >= 0 && type < MULTICLASS_NB_KINDS) KindSaveLoad[type] = routine;
}

int C_MULTICLASSLIST__SaveLoad(C_FILE_CHUNKED* stream, C_MULTICLASSLIST* list, uint32_t allowedTypes) {
  if (!stream || !list || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  if (s.IsSaving()) {
    int32_t count = list->m_iNbSlotInserted;
    int bytes = s.Scratch(&count, 4);
    // The walk direction shows on disk as rising or falling slot indices, which the loader accepts
    // either way.
    const bool reverse = list->bReverseOrder != 0;
    for (int32_t slot = reverse ? list->GetLastSlot() : list->GetFirstSlot(); slot != -1;
         slot = reverse ? list->GetPrevSlot(slot) : list->GetNextSlot(slot)) {
      int32_t iSlot = slot, iType = list->GetType(slot);
      bytes += s.Scratch(&iSlot, 4);
      bytes += s.Scratch(&iType, 4);
      bytes += ObjectSaveLoad(iType, stream, list->GetObject(slot));
    }
    return bytes;
  }
  int32_t count = 0;
  s.Scratch(&count, 4);
  if (stream->Failed()) return 0;
  auto refuse = [&s](const std::string& bad) {
    s.Refuse("Probleme: liste d'objets invalide: " + bad + "\n");
    return 0;
  };
  // A table cannot hold more objects than slots, so a bad count is refused before the loop creates
  // anything.
  if (count < 0 || count > list->iCapacity) {
    return refuse(std::to_string(count) + " objets pour " + std::to_string(list->iCapacity) + " cases");
  }
  // The slots come in walk order, ascending or (reverse order) descending: the first
  // two set the direction; a slot read twice breaks it.
  int32_t previous = -1, direction = 0;
  for (int32_t i = 0; i < count && !stream->Failed(); ++i) {
    int32_t iSlot = -1, iType = -1;
    s.Scratch(&iSlot, 4);
    s.Scratch(&iType, 4);
    if (stream->Failed()) return 0;
    if (iSlot < 0 || iSlot >= list->iCapacity) return refuse("la case " + std::to_string(iSlot));
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined. The
    // shift binds tighter than the &: a mask of 5 admits Types 0 and 2.
    if (iType < 0 || iType >= MULTICLASS_NB_KINDS || !(allowedTypes >> iType & 1u))
      return refuse("le type " + std::to_string(iType) + " en case " + std::to_string(iSlot));
    if (i > 0) {
      // Slots 3, 5, 8 give the step 1 throughout; 3, 5, 4 is refused at 4, and 3, 3 gives 0 and is
      // refused at once.
      const int32_t step = iSlot > previous ? 1 : iSlot < previous ? -1 : 0;
      if (step == 0 || (direction != 0 && step != direction))
        return refuse("la case " + std::to_string(iSlot) + " apres la case " + std::to_string(previous));
      direction = step;
    }
    previous = iSlot;
    // An object already in the slot is kept and loaded over; the Type check that follows catches
    // one of another Type before the wrong routine gets it.
    if (!list->GetObject(iSlot) && list->CreateObject(iSlot, iType) == -1)
      return refuse("un objet de type " + std::to_string(iType) + " en case " + std::to_string(iSlot));
    if (list->GetType(iSlot) != iType) return refuse("la case " + std::to_string(iSlot) + " tient un autre type");
    ObjectSaveLoad(iType, stream, list->GetObject(iSlot));
  }
  return 0;
}
