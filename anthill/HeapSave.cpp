// The small records of the places in a saved game: heaps, eggs and mushrooms. Each
// moves field by field at its width; the display object is never saved (the view
// makes it again from the model index, position, scale and angles).
#include <cstdint>
#include <string>

#include "anthill/LayCycle.h"
#include "anthill/Mycelium.h"
#include "anthill/Room.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/SaveInternal.h"
#include "world/GroupOfWorkers.h"

namespace anthill_save {

C_AH_ANTHILL* lpCurrentAnthill = nullptr;
std::vector<std::pair<C_AH_JUNCTION*, int32_t>> ReadJunctionStates;

// Returns false so that a check can report and answer in one expression; in the functions that
// return a byte count it becomes 0.
bool Refuse(C_SAVELOAD& s, const std::string& what) {
  s.Refuse("Probleme: fourmiliere invalide: " + what + "\n");
  return false;
}

// An id that no longer names a group of workers becomes -1. It is applied on saving and again on
// loading, so a record never keeps a worker that cannot be found.
int32_t WorkerOrNone(int32_t id) { return GroupOrNone<GroupOfWorkers>(id) ? id : -1; }

}  // namespace anthill_save

namespace {
using anthill_save::Finite;
using anthill_save::Move;
using anthill_save::Refuse;

// The display fields that heaps, eggs and mushrooms share.
template <class R>
int MoveDisplay(C_SAVELOAD& s, R& r) {
  // The same calls write when saving and read when loading. A field added here changes the saved
  // layout of heaps, eggs and mushrooms together.
  return Move(s, r.dwFlags) + Move(s, r.iCamp) + Move(s, r.iIndexedFile) + Move(s, r.vPosition[0]) +
         Move(s, r.vPosition[1]) + Move(s, r.vPosition[2]) + Move(s, r.fScale) + Move(s, r.fAssiette) +
         Move(s, r.fInclinaison) + Move(s, r.fAngleZ);
}

// The display fields as read: a model of the manager's files (or none) and finite
// numbers.
template <class R>
bool DisplayValid(C_SAVELOAD& s, const R& r, const char* what) {
  // The model index later picks a file, so anything outside -1 to NB_MODEL_NAMES - 1 is refused; a
  // number that is not finite would spoil the placing of the display object.
  const bool ok = Within(r.iIndexedFile, -1, C_MANAGE_OBJECT_SETTING::NB_MODEL_NAMES - 1) && Finite(r.vPosition[0]) &&
                  Finite(r.vPosition[1]) && Finite(r.vPosition[2]) && Finite(r.fScale) && Finite(r.fAssiette) &&
                  Finite(r.fInclinaison) && Finite(r.fAngleZ);
  // Refuse runs only when a check failed, as the || stops at a true ok.
  return ok || Refuse(s, std::string(what) + ": modele ou position");
}

// A ceiling for counts read from a save, not the capacity of a heap: 100000 passes and 100001 is
// refused.
constexpr int32_t kMostInHeap = 100000;

// -1 is admitted beside the real cycle indices.
bool LayCycleValid(int32_t slot) { return Within(slot, -1, C_AH_THE_LAY_CYCLES::MAX_LAY_CYCLES - 1); }
}  // namespace

// Saves or loads one heap, the direction coming from lpSaveLoad. Saving returns the bytes moved; a
// completed load returns 0 whether the record was accepted or not, so a refusal is known through
// the save object and not through this result.
int C_AH_HEAP::C_AH_HEAP__SaveLoad(C_FILE_CHUNKED* stream, C_AH_HEAP* heap, int32_t slot) {
  if (!stream || !heap || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_AH_HEAP& h = *heap;
  // The worker goes through a local copy, so saving does not alter the heap; on loading the copy
  // is filled by the Move below and checked before it is stored.
  int32_t worker = s.IsSaving() ? anthill_save::WorkerOrNone(h.WorkerID) : -1;
  int bytes = Move(s, h.iIndice_SlotList) + Move(s, h.iHeapsType) + Move(s, h.iNumberElements) +
              Move(s, h.iNumberElementsToBeFull) + Move(s, h.iFutureType) + Move(s, h.fMaturity) +
              Move(s, h.bEggHeapOnIntermediaryThreshold) + Move(s, worker) + Move(s, h.bIsMaturedByAWorker);
  bytes += MoveDisplay(s, h);
  bytes += Move(s, h.iLayCycle) + Move(s, h.VectAhPos[0]) + Move(s, h.VectAhPos[1]) + Move(s, h.VectAhPos[2]);
  // After a failed read the fields may be only partly filled, so they are neither checked nor
  // completed.
  if (s.IsSaving() || stream->Failed()) return bytes;
  h.WorkerID = anthill_save::WorkerOrNone(worker);
  // No display object comes with the record, so the pointer must not keep an earlier value.
  h.lpObject = nullptr;
  // The heap carries its own slot number, which must match the one it is read into: a heap that
  // says 4 in slot 5 is refused. A slot of -1 skips the comparison.
  if (slot != -1 && h.iIndice_SlotList != slot)
    return Refuse(
        s, "le tas de la case " + std::to_string(slot) + " se dit en case " + std::to_string(h.iIndice_SlotList));
  // A batch that lost eggs may hold a heap above its lowered capacity: both are only
  // held to a count a heap can reach.
  if (!Within(h.iNumberElementsToBeFull, 0, kMostInHeap) || !Within(h.iNumberElements, 0, kMostInHeap) ||
      !LayCycleValid(h.iLayCycle) || !Within(h.bEggHeapOnIntermediaryThreshold, 0, 1) ||
      !Within(h.bIsMaturedByAWorker, 0, 1) || !Finite(h.fMaturity) || !Finite(h.VectAhPos[0]) ||
      !Finite(h.VectAhPos[1]) || !Finite(h.VectAhPos[2]))
    return Refuse(s, "le tas de la case " + std::to_string(slot));
  // The result can be dropped, since DisplayValid has already reported any refusal.
  DisplayValid(s, h, "un tas");
  return 0;
}

// A mushroom uses the heap's type but saves only the display fields and the worker; the heap's
// other fields are neither written nor set by a load.
int C_AH_HEAP::S_MUSHROOM__SaveLoad(C_FILE_CHUNKED* stream, C_AH_HEAP* mushroom, int32_t) {
  if (!stream || !mushroom || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int32_t worker = s.IsSaving() ? anthill_save::WorkerOrNone(mushroom->WorkerID) : -1;
  const int bytes = MoveDisplay(s, *mushroom) + Move(s, worker);
  if (s.IsSaving() || stream->Failed()) return bytes;
  mushroom->WorkerID = anthill_save::WorkerOrNone(worker);
  mushroom->lpObject = nullptr;
  DisplayValid(s, *mushroom, "un champignon");
  return 0;
}

// Follows the heap's pattern: worker through a copy, early return on saving or failure, then the
// checks on what was read.
int S_EGGS::S_EGGS__SaveLoad(C_FILE_CHUNKED* stream, S_EGGS* egg, int32_t slot) {
  if (!stream || !egg || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  S_EGGS& e = *egg;
  int32_t worker = s.IsSaving() ? anthill_save::WorkerOrNone(e.WorkerID) : -1;
  const int bytes = MoveDisplay(s, e) + Move(s, e.iLayCycle) + Move(s, e.iSlotInROQEggsList) + Move(s, e.TypeHeapEggs) +
                    Move(s, worker);
  if (s.IsSaving() || stream->Failed()) return bytes;
  e.WorkerID = anthill_save::WorkerOrNone(worker);
  e.lpObject = nullptr;
  // The egg's number is its place in the queen's egg list, so a mismatch would leave the two
  // pointing at different eggs.
  if (slot != -1 && e.iSlotInROQEggsList != slot)
    return Refuse(
        s, "l'oeuf de la case " + std::to_string(slot) + " se dit en case " + std::to_string(e.iSlotInROQEggsList));
  if (!LayCycleValid(e.iLayCycle)) return Refuse(s, "l'oeuf de la case " + std::to_string(slot));
  DisplayValid(s, e, "un oeuf");
  return 0;
}

int C_MANAGE_OBJECT_SETTING::C_MANAGE_OBJECT_SETTING__SaveLoad(C_FILE_CHUNKED* stream, C_MANAGE_OBJECT_SETTING* manager,
                                                               bool mushrooms) {
  if (!stream || !manager) return 0;
  // Both kinds lie in the same type of list, so nothing in the list tells them apart: the flag
  // must be the same on loading as it was on saving, or the records are read with the wrong
  // layout.
  if (mushrooms)
    return anthill_save::SaveLoadSlotList(stream, &manager->lpSlotlist,
                                          [stream](C_SAVELOAD&, C_AH_HEAP& m, int32_t slot) {
                                            return S_MUSHROOM::S_MUSHROOM__SaveLoad(stream, &m, slot);
                                          });
  return anthill_save::SaveLoadSlotList(
      stream, &manager->lpSlotlist,
      [stream](C_SAVELOAD&, C_AH_HEAP& h, int32_t slot) { return C_AH_HEAP::C_AH_HEAP__SaveLoad(stream, &h, slot); });
}
