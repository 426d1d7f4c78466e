// Every room kind in a saved game: the place header and its re-registration, then
// one of three bases (the room's body, the rooms with heaps, the breeding rooms),
// then the kind's own fields. The order differs between kinds and is the format's.
#include <algorithm>
#include <cstdint>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/LayCycle.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/RoomKinds.h"
#include "anthill/SaveInternal.h"
#include "anthill/TheAnthills.h"
#include "insects/GroundInsects.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfGnats.h"
#include "world/GroupOfGourds.h"
#include "world/GroupOfPets.h"

namespace {
using anthill_save::Finite;
using anthill_save::MoveRaw;
using anthill_save::Refuse;

// The room of a kind's routine, whichever class of its chain the table handed over.
template <class R>
R* RoomOf(void* object) {
  // A void pointer carries no type, so the object must be handed over as its C_AH_PLACE part; the
  // dynamic cast then gives null for a room of another kind, which the routines treat as nothing
  // to do.
  return object ? dynamic_cast<R*>(static_cast<C_AH_PLACE*>(object)) : nullptr;
}

// The header; false when the load failed there.
bool Header(C_FILE_CHUNKED* stream, C_AH_ROOM* room, int& bytes) {
  // The bytes are added even when the header fails, so the caller can return its count as it
  // stands.
  bytes += C_AH_PLACE::SaveLoadHeader(stream, room);
  return !stream->Failed();
}

// Guards the checks on values: when saving they come from the live room, and after a failed read
// they mean nothing.
bool Loaded(C_SAVELOAD& s, C_FILE_CHUNKED* stream) { return s.IsLoading() && !stream->Failed(); }

std::string Name(const C_AH_ROOM& room) { return "la salle " + std::to_string(room.INT_ID); }

// The resource kinds a stock room lists.
bool IsFoodKind(int32_t kind) { return Within(kind, 12, 78) || kind == 81; }
// Honeydew, 79, passes neither this test nor the food one, because Store lists no kind for it.
bool IsMaterialKind(int32_t kind) { return Within(kind, 0, 11); }

// A list of slots of a room's heaps: each a used heap slot, once.
auto UsedHeapOnce(const C_AH_ROOM_WITH_HEAPS& room, const std::vector<int32_t>& list) {
  // Keeps references to the room and the list, so both must outlive the check. The count reads the
  // list as it stands when the check is called.
  return [&room, &list](int32_t slot) { return room.GetHeap(slot) && std::count(list.begin(), list.end(), slot) == 1; };
}
}  // namespace

int C_AH_ROOM_WITH_HEAPS::C_AH_ROOM_WITH_HEAPS__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* room = RoomOf<C_AH_ROOM_WITH_HEAPS>(object);
  // The current save is used through lpSaveLoad below, so without it, a stream or a room of this
  // kind nothing is moved.
  if (!stream || !room || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = C_AH_ROOM::C_AH_ROOM__SaveLoad(stream, static_cast<C_AH_ROOM*>(room));
  // The number of heaps goes through a copy: on loading it is only compared with the room's own
  // maximum, which the file never changes. A save with 12 heaps for a room of 10 is refused.
  int32_t heaps = room->iMaxNbHeaps;
  bytes += s.Scratch(&heaps, 4);
  if (Loaded(s, stream) && heaps != room->iMaxNbHeaps)
    return Refuse(s, Name(*room) + ": " + std::to_string(heaps) + " tas pour " + std::to_string(room->iMaxNbHeaps));
  // A room of PlaceType 2, or one without a heap manager, has no heap data in the file. The
  // condition must come out the same on loading as on saving, or the reads that follow start at
  // the wrong place.
  if (room->PlaceType != 2 && room->lpHeapManager)
    bytes += C_MANAGE_OBJECT_SETTING::C_MANAGE_OBJECT_SETTING__SaveLoad(stream, room->lpHeapManager, false);
  if (stream->Failed()) return bytes;
  // Lay cycles are kept as ids, from 0 to MAX_LAY_CYCLES - 1.
  bytes += anthill_save::SaveLoadIndices(
      stream, &room->LayCyclesOfRoom, C_AH_THE_LAY_CYCLES::MAX_LAY_CYCLES, "un cycle de ponte de salle",
      [](int32_t id) { return Within(id, 0, C_AH_THE_LAY_CYCLES::MAX_LAY_CYCLES - 1); });
  return bytes;
}

int C_AH_ROOM_OF_EGGS::C_AH_ROOM_OF_EGGS__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* room = RoomOf<C_AH_ROOM_OF_EGGS>(object);
  if (!stream || !room || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = 0;
  if (!Header(stream, room, bytes)) return bytes;
  // The heaps must be loaded before the two lists below, whose slots are checked against the heaps
  // in use.
  bytes += C_AH_ROOM_WITH_HEAPS__SaveLoad(stream, room);
  for (int32_t& n : room->iHeapsInHole) bytes += MoveRaw(s, n);
  bytes += anthill_save::SaveLoadIndices(stream, &room->MatureHeaps, room->iMaxNbHeaps, "un tas mur",
                                         UsedHeapOnce(*room, room->MatureHeaps));
  bytes += anthill_save::SaveLoadIndices(stream, &room->HeapsAtThreshold, room->iMaxNbHeaps, "un tas en attente",
                                         UsedHeapOnce(*room, room->HeapsAtThreshold));
  // Checked last, once the stream is known to have held out to the end; a negative number of heaps
  // in a hole refuses the load.
  if (Loaded(s, stream))
    for (int32_t n : room->iHeapsInHole)
      if (n < 0) return Refuse(s, Name(*room) + ": un trou");
  return bytes;
}

int C_AH_ROOM_OF_QUEEN::C_AH_ROOM_OF_QUEEN__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* room = RoomOf<C_AH_ROOM_OF_QUEEN>(object);
  if (!stream || !room || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_AH_ROOM_OF_QUEEN& q = *room;
  int bytes = 0;
  if (!Header(stream, room, bytes)) return bytes;
  bytes += C_AH_ROOM_WITH_HEAPS__SaveLoad(stream, room);
  bytes += MoveRaw(s, q.QueenStopsLayingThreshold) + MoveRaw(s, q.fAvailableFood) +
           MoveRaw(s, q.iNbOfUnsatisfiedLunches) + MoveRaw(s, q.TimeSinceLastLunch) +
           MoveRaw(s, q.TimeSinceLastHappinessTest) + MoveRaw(s, q.iCurrentLayCycleForQueen) + MoveRaw(s, q.iLastROE) +
           MoveRaw(s, q.iLastROH) + MoveRaw(s, q.bRoomMissingToLay) + MoveRaw(s, q.bQueenReallyLaying) +
           MoveRaw(s, q.iNbEggsToLayInGroup) + MoveRaw(s, q.iNbEggsDoneInThisGroup) + MoveRaw(s, q.DtBetweenTwoEggs) +
           MoveRaw(s, q.TimeSinceLastEgg) + MoveRaw(s, q.InsecTypeToLay);
  if (stream->Failed()) return bytes;
  // The eggs come before EggOrder, which names them by slot and is checked against them. A queen
  // without an egg manager saves no eggs, and her order list may then hold nothing.
  if (q.lpManageObjectEggs)
    bytes += anthill_save::SaveLoadSlotList(
        stream, q.lpManageObjectEggs,
        [stream](C_SAVELOAD&, S_EGGS& egg, int32_t slot) { return S_EGGS::S_EGGS__SaveLoad(stream, &egg, slot); });
  if (stream->Failed()) return bytes;
  // Each entry must be a used egg slot, listed once. With the size check at the end, the list must
  // hold exactly the eggs present: for eggs in slots 0, 2 and 5, the order 5, 0, 2 passes while 0,
  // 2 does not.
  bytes += anthill_save::SaveLoadIndices(
      stream, &q.EggOrder, q.lpManageObjectEggs ? q.lpManageObjectEggs->iCapacity : 0, "un oeuf de la reine",
      [&q](int32_t slot) { return q.GetEgg(slot) && std::count(q.EggOrder.begin(), q.EggOrder.end(), slot) == 1; });
  bytes += MoveRaw(s, q.bIsQueenPresent) + MoveRaw(s, q.bLayingAsked) + MoveRaw(s, q.QueenTooUnhappyToLay);
  // Saving ends here; what follows rewires and checks a loaded room.
  if (!Loaded(s, stream)) return bytes;
  // A pointer is not a saved value: the queen is tied again to the lay cycles of the anthill being
  // loaded, or keeps those she has when there is none.
  q.lpLayCycles = anthill_save::lpCurrentAnthill ? anthill_save::lpCurrentAnthill->LayCycles.get() : q.lpLayCycles;
  // The cycle, the two rooms and the insect type may be -1 besides a valid index; the flags must
  // be 0 or 1.
  if (!Within(q.iCurrentLayCycleForQueen, -1, C_AH_THE_LAY_CYCLES::MAX_LAY_CYCLES - 1) ||
      !Within(q.iLastROE, -1, NB_AH_ROOMS - 1) || !Within(q.iLastROH, -1, NB_AH_ROOMS - 1) ||
      !Within(q.InsecTypeToLay, -1, C_AH_ANTHILL::NB_INSECT_TYPES - 1) || !Within(q.bRoomMissingToLay, 0, 1) ||
      !Within(q.bQueenReallyLaying, 0, 1) || !Within(q.bIsQueenPresent, 0, 1) || !Within(q.bLayingAsked, 0, 1) ||
      !Within(q.QueenTooUnhappyToLay, 0, 1) || q.iNbOfUnsatisfiedLunches < 0 || !Finite(q.fAvailableFood) ||
      static_cast<int32_t>(q.EggOrder.size()) != (q.lpManageObjectEggs ? q.lpManageObjectEggs->iNb_Slot_Inserted : 0))
    return Refuse(s, Name(q));
  return 0;
}

int C_AH_ROOM_OF_HATCHING::C_AH_ROOM_OF_HATCHING__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* room = RoomOf<C_AH_ROOM_OF_HATCHING>(object);
  if (!stream || !room || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_AH_ROOM_OF_HATCHING& h = *room;
  int bytes = 0;
  if (!Header(stream, room, bytes)) return bytes;
  bytes += MoveRaw(s, h.LastRoomOfGourds) + MoveRaw(s, h.iHeapInDrain1) + MoveRaw(s, h.iHeapInDrain2) +
           MoveRaw(s, h.iHeapInDrain3) + MoveRaw(s, h.iHeapInDrain4) + MoveRaw(s, h.iHeapInDrain5);
  // This list is read before the heaps it names, so at this point only its length can be limited;
  // its slots are checked once the base has loaded the heaps.
  bytes += CT_SAVELOAD__STL_VECTOR__SaveLoad(stream, &h.HeapsToTend, h.iMaxNbHeaps);
  bytes += C_AH_ROOM_WITH_HEAPS__SaveLoad(stream, room);
  if (!Loaded(s, stream)) return bytes;
  // The heaps come after the list that names them.
  const auto valid = UsedHeapOnce(h, h.HeapsToTend);
  // A slot that names no heap in use, or stands in the list twice, refuses the load.
  for (int32_t slot : h.HeapsToTend)
    if (!valid(slot)) return Refuse(s, Name(h) + ": le tas a soigner " + std::to_string(slot));
  if (!Within(h.LastRoomOfGourds, -1, NB_AH_ROOMS - 1)) return Refuse(s, Name(h));
  return 0;
}

int C_AH_ROOM_OF_STOCK::C_AH_ROOM_OF_STOCK__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* room = RoomOf<C_AH_ROOM_OF_STOCK>(object);
  if (!stream || !room || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_AH_ROOM_OF_STOCK& r = *room;
  int bytes = 0;
  if (!Header(stream, room, bytes)) return bytes;
  bytes += C_AH_ROOM::C_AH_ROOM__SaveLoad(stream, room);
  // One count for each resource type, in order of type, so E_MAX_RESOURCES is part of the format:
  // another value would shift everything read after it.
  for (int32_t& n : r.NbSamples) bytes += MoveRaw(s, n);
  bytes += MoveRaw(s, r.TotalNbSamples) + MoveRaw(s, r.StockMiellat) + MoveRaw(s, r.StockFood) +
           MoveRaw(s, r.StockMaterials);
  // The residue is shared by the stock rooms, and each of them writes it. A copy is read here and
  // put in place only after the checks, so a refused room leaves the shared value as it was.
  int32_t residue = FoodValueResidueToDestroy;
  bytes += s.Scratch(&residue, 4);
  // Builds the check for one list. The kind test runs first, which keeps k within NbSamples, and
  // the counts must already be loaded. Kind 20 passes in the food list if the room holds at least
  // one sample of it and lists it once.
  const auto present = [&r](const std::vector<int32_t>& list, bool (*kind)(int32_t)) {
    return [&r, &list, kind](int32_t k) {
      return kind(k) && r.NbSamples[k] > 0 && std::count(list.begin(), list.end(), k) == 1;
    };
  };
  bytes += anthill_save::SaveLoadIndices(stream, &r.FoodKinds, E_MAX_RESOURCES, "une nourriture",
                                         present(r.FoodKinds, IsFoodKind));
  bytes += anthill_save::SaveLoadIndices(stream, &r.MaterialKinds, E_MAX_RESOURCES, "un materiau",
                                         present(r.MaterialKinds, IsMaterialKind));
  bytes += MoveRaw(s, r.TimeSinceLastEfficiencyTest) + MoveRaw(s, r.ScaleActu) + MoveRaw(s, r.ScaleToGo);
  if (!Loaded(s, stream)) return bytes;
  // Counts the room can hold: each, and the total, within the room's capacity.
  const int32_t capacity = r.Features ? r.Features->Heapnumber : 0;
  for (int32_t n : r.NbSamples)
    if (!Within(n, 0, capacity)) return Refuse(s, Name(r) + ": " + std::to_string(n) + " echantillons d'un type");
  // The heights must be finite before they are clamped below, since a clamp lets a NaN through.
  if (!Within(r.TotalNbSamples, 0, capacity) || r.StockMiellat < 0 || r.StockFood < 0 || r.StockMaterials < 0 ||
      residue < 0 || !Finite(r.ScaleActu) || !Finite(r.ScaleToGo))
    return Refuse(s, Name(r) + ": " + std::to_string(r.TotalNbSamples) + " echantillons");
  // Older saves of a room shown then held its pile's heights from the model's base: the
  // heights come back below the base, where the room keeps them.
  r.ScaleActu = std::clamp(r.ScaleActu, -20.0f, 0.0f);
  // The range is the one UpdatePileTarget gives: -20 for an empty room, 0 from a total of 2000 up.
  // A stored height of 7.5 becomes 0.
  r.ScaleToGo = std::clamp(r.ScaleToGo, -20.0f, 0.0f);
  FoodValueResidueToDestroy = residue;
  return 0;
}

int C_AH_ROOM_OF_MYCELIUM::C_AH_ROOM_OF_MYCELIUM__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* room = RoomOf<C_AH_ROOM_OF_MYCELIUM>(object);
  if (!stream || !room || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = 0;
  if (!Header(stream, room, bytes)) return bytes;
  // This room's own fields stand before its heaps, unlike those of the egg and queen rooms, and
  // are checked before the heaps are read, so a refusal stops there.
  bytes += MoveRaw(s, room->iNbMaxOfSamplesInAHeap) + MoveRaw(s, room->fStepOfScaleGrowth) +
           MoveRaw(s, room->fValMycWhenLastUpdateAllPlaces);
  if (Loaded(s, stream) && (room->iNbMaxOfSamplesInAHeap < 0 || !Finite(room->fStepOfScaleGrowth) ||
                            !Finite(room->fValMycWhenLastUpdateAllPlaces)))
    return Refuse(s, Name(*room));
  return bytes + C_AH_ROOM_WITH_HEAPS__SaveLoad(stream, room);
}

int C_AH_ROOM_OF_GENERATION::C_AH_ROOM_OF_GENERATION__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* room = RoomOf<C_AH_ROOM_OF_GENERATION>(object);
  if (!stream || !room || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_AH_ROOM_OF_GENERATION& g = *room;
  // No header is moved here: BreedingRoom has already done it for the kinds built on this one.
  int bytes = C_AH_ROOM::C_AH_ROOM__SaveLoad(stream, room);
  // The greatest number of groups is only compared with the room's own, never loaded into it. The
  // two group counts are then held between 0 and that number.
  int32_t most = g.MaxNbOfGroups;
  bytes += MoveRaw(s, g.DtLeave) + MoveRaw(s, g.PenaltyPerUnsatisfiedLunch) + MoveRaw(s, g.TimeStarvingBeforeLeaving) +
           MoveRaw(s, g.fAvailableFood) + MoveRaw(s, g.fMaxFoodInRoom) + MoveRaw(s, g.iNbOfUnsatisfiedLunches) +
           MoveRaw(s, g.TimeSinceLastLunch) + MoveRaw(s, g.TimeSinceLastLeave) +
           MoveRaw(s, g.TimeSinceLastManageLunch) + s.Scratch(&most, 4) + MoveRaw(s, g.NbOfGroupsAttachedToRoom) +
           MoveRaw(s, g.NbOfGroupsPresentInRoom);
  if (!Loaded(s, stream)) return bytes;
  if (most != g.MaxNbOfGroups || !Within(g.NbOfGroupsAttachedToRoom, 0, most) ||
      !Within(g.NbOfGroupsPresentInRoom, 0, most) || g.iNbOfUnsatisfiedLunches < 0 ||
      !Finite(g.PenaltyPerUnsatisfiedLunch) || !Finite(g.fAvailableFood) || !Finite(g.fMaxFoodInRoom))
    return Refuse(s, Name(g) + ": " + std::to_string(most) + " groupes");
  return 0;
}

namespace {
// Each group's record in the list's walk order: at home, sent out, its starving time,
// then its greenflies (number, honeydew, reserved by a milker). The room's decisions
// read all of it, and none of it lives in the group.
int PetRecords(C_FILE_CHUNKED* stream, void* object) {
  auto* room = static_cast<C_AH_ROOM_OF_GENERATION*>(object);
  if (!stream || !room || !room->lpGroups || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_SLOTLIST<S_AH_PET_GROUP>& list = *room->lpGroups;
  // The records carry no slot numbers: they match the groups only by walk order, so the list must
  // already be loaded with its groups and the number of records must equal theirs.
  int32_t count = list.iNb_Slot_Inserted;
  int bytes = s.Scratch(&count, 4);
  if (Loaded(s, stream) && count != list.iNb_Slot_Inserted)
    return Refuse(s, Name(*room) + ": " + std::to_string(count) + " fiches de groupes");
  for (int32_t slot = list.GetFirstSlot(); slot != -1 && !stream->Failed(); slot = list.GetNextSlot(slot)) {
    S_AH_PET_GROUP& pet = *list.C_SLOTLIST_GetPointeurOnSlot(slot);
    int32_t greenflies = static_cast<int32_t>(pet.Greenflies.size());
    bytes += anthill_save::Move(s, pet.bPresent) + anthill_save::Move(s, pet.bLeft) +
             anthill_save::Move(s, pet.StarvingTimer) + s.Scratch(&greenflies, 4);
    // The number of greenflies is checked before it sizes the list below, so a bad one cannot ask
    // for a huge or negative size.
    if (Loaded(s, stream) &&
        (pet.bPresent > 1 || pet.bLeft > 1 || pet.StarvingTimer < 0 || !Within(greenflies, 0, MAX_GROUP_MEMBERS)))
      return Refuse(s, Name(*room) + ": la fiche du groupe " + std::to_string(slot));
    // On loading, the list is first made as long as the number read, so that one loop serves both
    // ways: it writes the greenflies there are, or fills the blank ones.
    if (s.IsLoading()) pet.Greenflies.assign(static_cast<size_t>(greenflies), S_AH_GREENFLY{});
    for (S_AH_GREENFLY& g : pet.Greenflies) {
      bytes +=
          anthill_save::Move(s, g.iNumber) + anthill_save::Move(s, g.fHoneydew) + anthill_save::Move(s, g.bReserved);
      // Greenflies are numbered from 1, as RebuildPetRecords does; 0 is refused.
      if (Loaded(s, stream) && (!Within(g.iNumber, 1, MAX_GROUP_MEMBERS) || !Finite(g.fHoneydew) || g.bReserved > 1))
        return Refuse(s, Name(*room) + ": un puceron du groupe " + std::to_string(slot));
    }
  }
  return bytes;
}

// A save without the records: each group at home or sent out as its own flags say, and
// a greenfly room's greenflies one per member, full as each member says.
void RebuildPetRecords(C_AH_ROOM_OF_GENERATION& room) {
  // Reads the groups through the list, so it can run only after their pointers are loaded. A slot
  // without a group, or whose group is not one of pets, counts as neither present nor left.
  C_SLOTLIST<S_AH_PET_GROUP>& list = *room.lpGroups;
  const bool greenflies = dynamic_cast<C_AH_ROOM_OF_GREENFLIES*>(&room) != nullptr;
  for (int32_t slot = list.GetFirstSlot(); slot != -1; slot = list.GetNextSlot(slot)) {
    S_AH_PET_GROUP& pet = *list.C_SLOTLIST_GetPointeurOnSlot(slot);
    const GroupOfPets* pets = pet.lpGroup ? pet.lpGroup->AsPets() : nullptr;
    pet.bPresent = pets ? pets->bInTheRoom : 0;
    pet.bLeft = pets ? pets->bSentOut : 0;
    // The groups do not supply a starving time here, so it starts again from zero.
    pet.StarvingTimer = 0;
    pet.Greenflies.clear();
    if (!greenflies || !pet.lpGroup) continue;
    int32_t number = 0;
    // The walk includes the highest slot and skips empty ones, and the number grows only for a
    // member found: members in slots 0, 2 and 3 become greenflies 1, 2 and 3. Each is either full,
    // 1.0, or empty, 0.0, and none is reserved.
    for (int32_t m = 0; m <= pet.lpGroup->Members.GetHighestSlot(); ++m)
      if (const ElementGroupe* member = pet.lpGroup->Members.Get(m)) {
        const auto* greenfly = dynamic_cast<const cGreenfly*>(member);
        pet.Greenflies.push_back(S_AH_GREENFLY{++number, greenfly && greenfly->iIsGreenflyIsFull ? 1.0f : 0.0f, 0});
      }
  }
}

// Whether the chunk at the position, if any, is of that id; the position stays.
bool NextChunkIs(C_FILE_CHUNKED* stream, uint32_t id) {
  // With less than a header left in the enclosing chunk there is no further chunk, and reading on
  // would run past its end.
  if (stream->BytesLeftInChunk() < CHUNK_HEADER_SIZE) return false;
  const int at = stream->Tell();
  uint32_t header = 0;
  stream->ReadBytes(&header, 4);
  stream->Seek(at, 0);
  // The first four bytes of a header hold the id in the upper half, joined with CHUNK_MAGIC: an id
  // of 0x0012 is looked for as 0x00120000 combined with the magic.
  return header == ((id << 16) | CHUNK_MAGIC);
}

// A breeding room of kind R whose groups are of class G.
template <class R, class G>
int BreedingRoom(C_FILE_CHUNKED* stream, void* object) {
  // The order is the header, the room's body, the group pointers, then the records, which need the
  // groups in place.
  auto* room = RoomOf<R>(object);
  if (!stream || !room || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = 0;
  if (!Header(stream, room, bytes)) return bytes;
  bytes += C_AH_ROOM_OF_GENERATION::C_AH_ROOM_OF_GENERATION__SaveLoad(stream, room);
  if (stream->Failed() || !room->lpGroups) return bytes;
  // The list holds records, not bare pointers, so the lambda shows where each record keeps its
  // group.
  bytes += C_SLOTLIST__SaveLoadGroupsPointers<G>(
      stream, room->lpGroups, [](S_AH_PET_GROUP & pet) -> auto& { return pet.lpGroup; });
  // Saving always adds the records as a chunk of their own. That chunk lets loading tell whether
  // they are there, and rebuild them from the groups when they are not.
  if (s.IsSaving()) return bytes + s.ChunkCall(CHUNK__AH_PET_RECORDS, PetRecords, room);
  if (stream->Failed()) return bytes;
  if (NextChunkIs(stream, CHUNK__AH_PET_RECORDS))
    s.ChunkCall(CHUNK__AH_PET_RECORDS, PetRecords, room);
  else
    RebuildPetRecords(*room);
  return bytes;
}
}  // namespace

// The breeding rooms share one routine and differ only in the class of room expected and the class
// of group their pointers lead to.
int C_AH_ROOM_OF_BEETLES::C_AH_ROOM_OF_BEETLES__SaveLoad(C_FILE_CHUNKED* stream, void* room) {
  return BreedingRoom<C_AH_ROOM_OF_BEETLES, GroupOfBeetles>(stream, room);
}
int C_AH_ROOM_OF_GREENFLIES::C_AH_ROOM_OF_GREENFLIES__SaveLoad(C_FILE_CHUNKED* stream, void* room) {
  return BreedingRoom<C_AH_ROOM_OF_GREENFLIES, GroupOfGreenflies>(stream, room);
}
int C_AH_ROOM_OF_GNATS::C_AH_ROOM_OF_GNATS__SaveLoad(C_FILE_CHUNKED* stream, void* room) {
  return BreedingRoom<C_AH_ROOM_OF_GNATS, GroupOfGnats>(stream, room);
}

int C_AH_ROOM_OF_GOURDS::C_AH_ROOM_OF_GOURDS__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* room = RoomOf<C_AH_ROOM_OF_GOURDS>(object);
  if (!stream || !room || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = 0;
  if (!Header(stream, room, bytes)) return bytes;
  bytes += C_AH_ROOM::C_AH_ROOM__SaveLoad(stream, room);
  // Read into a copy and put in place at the end, as in the stock room, so a refused room does not
  // change it.
  int32_t residue = FoodValueResidueToDestroy;
  bytes += MoveRaw(s, room->iStockMiellat) + s.Scratch(&residue, 4);
  if (stream->Failed()) return bytes;
  // The gourds by spot, as a list of group pointers of one slot per spot.
  const int32_t spots = static_cast<int32_t>(room->Gourds.size());
  C_SLOTLIST<GroupOfGourds*> list(spots);
  if (s.IsSaving()) {
    // Every spot is first given a slot, so that slot i stands for spot i, and the empty ones are
    // freed only afterwards. Freeing them during the first pass could let a later gourd take an
    // earlier slot. With gourds in spots 0 and 2 only, slot 1 ends up unused.
    for (int32_t i = 0; i < spots; ++i) *list.C_SLOTLIST_GetPointeurOnSlot(list.InsertElement()) = room->Gourds[i];
    for (int32_t i = 0; i < spots; ++i)
      if (!room->Gourds[i]) list.DeleteElement(i);
  }
  bytes += C_SLOTLIST__SaveLoadGroupsPointers(stream, &list);
  if (!Loaded(s, stream)) return bytes;
  // Checked before the spots and the residue are changed.
  if (room->iStockMiellat < 0 || residue < 0) return Refuse(s, Name(*room));
  // An unused slot empties its spot, so each spot is written whether a gourd was saved for it or
  // not.
  for (int32_t i = 0; i < spots; ++i) {
    GroupOfGourds** cell = list.C_SLOTLIST_GetPointeurOnSlot(i);
    room->Gourds[i] = cell ? *cell : nullptr;
  }
  FoodValueResidueToDestroy = residue;
  return 0;
}

// A guard room has no fields of its own to save: the header and the common body are all of it.
int C_AH_ROOM_OF_GUARD::C_AH_ROOM_OF_GUARD__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* room = RoomOf<C_AH_ROOM_OF_GUARD>(object);
  if (!stream || !room) return 0;
  int bytes = 0;
  if (!Header(stream, room, bytes)) return bytes;
  return bytes + C_AH_ROOM::C_AH_ROOM__SaveLoad(stream, room);
}
