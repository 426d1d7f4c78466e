// The lay cycles of an anthill in a saved game. A cycle names rooms by place index
// and heaps and eggs by slot: every one is checked against the places already read,
// which come before the cycles.
#include <algorithm>
#include <cstdint>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/LayCycle.h"
#include "anthill/Place.h"
#include "anthill/Room.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/SaveInternal.h"

namespace {
using anthill_save::Move;
using anthill_save::Refuse;

// A room of the cycle: none, or a built room of the anthill whose kind is one of
// `kinds` (heap rooms); a heap slot: none, or a slot of that room's heap list.
bool RoomAndHeapValid(C_AH_ANTHILL* anthill, int32_t room, int32_t heap, std::initializer_list<int32_t> kinds) {
  // Without a room there is no heap list to measure the slot against, so only a slot below -1 is
  // refused.
  if (room == -1) return heap == -1 || heap >= 0;
  // A named room cannot be checked without an anthill, so it is refused then.
  if (!Within(room, 0, NB_AH_ROOMS - 1) || !anthill) return false;
  const int32_t kind = anthill->m_lpmclPlacesBuilt.GetType(room);
  if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) return false;
  // The cast is null for a place that keeps no heaps, which passes only while no heap is named;
  // the queen's room is checked that way, with heap -1.
  const auto* withHeaps = dynamic_cast<const C_AH_ROOM_WITH_HEAPS*>(anthill->GetBuiltPlace(room));
  return heap == -1 || (withHeaps && Within(heap, 0, withHeaps->iMaxNbHeaps - 1));
}
}  // namespace

// Returns the bytes moved when saving or after a stream failure, and 0 for a loaded cycle that
// passed the checks.
int C_AH_LAY_CYCLE::C_AH_LAY_CYCLE__SaveLoad(C_FILE_CHUNKED* stream, C_AH_LAY_CYCLE* cycle, int32_t slot) {
  if (!stream || !cycle || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_AH_LAY_CYCLE& c = *cycle;
  // Two words of the record have no field in the cycle: a save writes 0 for them and a load drops
  // what it read.
  int32_t reserved = 0, reserved48 = 0;
  int bytes = Move(s, reserved) + Move(s, c.iType) + Move(s, c.iNbEggs) + Move(s, c.iRoomOfQueen) +
              Move(s, c.iRoomOfEggs) + Move(s, c.iRoomOfHatching) + Move(s, c.iEggsHeap) + Move(s, c.iHatchingHeap) +
              Move(s, c.iId) + Move(s, c.iCamp) + Move(s, c.iState);
  bytes += Move(s, reserved48) + Move(s, c.dwStartTime) + Move(s, c.dwEndTime);
  C_AH_ANTHILL* anthill = anthill_save::lpCurrentAnthill;
  // Looked up after the moves above because a load takes iRoomOfQueen from them. If the place is
  // null or of another class, the test below accepts no egg.
  const auto* queenRoom =
      s.IsLoading() && anthill ? dynamic_cast<C_AH_ROOM_OF_QUEEN*>(anthill->GetBuiltPlace(c.iRoomOfQueen)) : nullptr;
  bytes += anthill_save::SaveLoadIndices(
      stream, &c.EggsOfCycle, C_AH_THE_LAY_CYCLES::MAX_LAY_CYCLES, "un oeuf de cycle de ponte",
      [queenRoom](int32_t egg) { return queenRoom && queenRoom->GetEgg(egg) != nullptr; });
  // The checks below judge loaded values only; after a failure the fields may hold part of a
  // record.
  if (s.IsSaving() || stream->Failed()) return bytes;
  const std::string what = "le cycle de ponte de la case " + std::to_string(slot);
  if (slot != -1 && c.iId != slot) return Refuse(s, what + " se dit en case " + std::to_string(c.iId));
  if (!Within(c.iState, C_AH_LAY_CYCLE::STATE_CREATED, C_AH_LAY_CYCLE::STATE_HATCHING_FULL) ||
      !Within(c.iType, -1, C_AH_ANTHILL::NB_INSECT_TYPES - 1) || !Within(c.iNbEggs, 0, 1000000))
    return Refuse(s, what);
  if (anthill && c.iCamp != anthill->iCamp) return Refuse(s, what + ": camp " + std::to_string(c.iCamp));
  if (!RoomAndHeapValid(anthill, c.iRoomOfQueen, -1, {MULTICLASS_ROOM_OF_QUEEN}) ||
      !RoomAndHeapValid(anthill, c.iRoomOfEggs, c.iEggsHeap, {MULTICLASS_ROOM_OF_EGGS}) ||
      !RoomAndHeapValid(anthill, c.iRoomOfHatching, c.iHatchingHeap, {MULTICLASS_ROOM_OF_HATCHING}))
    return Refuse(s, what + ": salle ou tas");
  return 0;
}

// The order is moved before the cycles it names, so it can be checked only once the slot list has
// been through.
int C_AH_THE_LAY_CYCLES::C_AH_THE_LAY_CYCLES__SaveLoad(C_FILE_CHUNKED* stream, C_AH_THE_LAY_CYCLES* cycles) {
  if (!stream || !cycles || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = CT_SAVELOAD__STL_VECTOR__SaveLoad(stream, &cycles->Order, MAX_LAY_CYCLES);
  bytes += Move(s, cycles->iCamp);
  bytes += anthill_save::SaveLoadSlotList(
      stream, &cycles->Cycles, [stream, cycles](C_SAVELOAD& io, C_AH_LAY_CYCLE& c, int32_t slot) {
        const int moved = C_AH_LAY_CYCLE::C_AH_LAY_CYCLE__SaveLoad(stream, &c, slot);
        // The owner pointer is not moved with the record, so a loaded cycle is tied to its list
        // here.
        if (io.IsLoading()) c.lpOwner = cycles;
        return moved;
      });
  if (s.IsSaving() || stream->Failed()) return bytes;
  C_AH_ANTHILL* anthill = anthill_save::lpCurrentAnthill;
  if (anthill && cycles->iCamp != anthill->iCamp)
    return Refuse(s, "les cycles de ponte du camp " + std::to_string(cycles->iCamp));
  // The order lists every cycle once.
  std::vector<int32_t> seen;
  for (int32_t id : cycles->Order) {
    if (!cycles->GetLayCycle(id) || std::find(seen.begin(), seen.end(), id) != seen.end())
      return Refuse(s, "l'ordre des cycles de ponte: " + std::to_string(id));
    seen.push_back(id);
  }
  // The loop above has shown known ids without repeats, so equal counts prove that none is
  // missing: an order of 4, 1 with three cycles in the list passes the loop and stops here.
  if (static_cast<int32_t>(seen.size()) != cycles->Cycles.iNb_Slot_Inserted)
    return Refuse(s, "l'ordre des cycles de ponte ne les tient pas tous");
  return 0;
}
