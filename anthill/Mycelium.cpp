/*
 * Turns the mycelium value of each place into mushrooms on its floor. A mushroom room raises its
 * own value in Manage, then UpdateMycelium walks outward through built junctions and recomputes
 * the other places from their neighbours, with bIndicMycChanged marking how far the walk has come.
 * Mushrooms change only once the value has drifted a graphical step from
 * fMycValueWhenLastGraphicalUpdate, and that field carries over what could not be applied.
 * Harvesting lowers the same value, while the heaps of samples leave it alone. The tuning values
 * come from lpTheAnthills and read as 0 without it.
 */
#include "anthill/Mycelium.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "render/ObjetSarvek3D.h"
#include "sound/SoundKernel.h"

namespace {

// A change this large removes every mushroom of the place.
const float REMOVE_ALL = -1000000.0f;
// Half the size of REMOVE_ALL: a remainder above this can only be left from a full removal, not
// from an ordinary change.
const float FORGET_REST = 500000.0f;
// Mushrooms stand this far above the floor.
const float MUSHROOM_LIFT = 0.3f;
// A point of a room's floor takes a hollow at least this deep, away from the edge.
const float HOLLOW = -5.0f;
const float EDGE = 5.0f;
const int32_t CORRIDOR_HALF_WIDTH = 4;
const int32_t CORRIDOR_HALF_LENGTH = 65;
// Random floor points are drawn at most this many times: a place whose floor has no
// hollow gets no mushroom rather than an endless search.
const int32_t MAX_POINT_DRAWS = 64;

float MaxMyc() { return lpTheAnthills ? static_cast<float>(lpTheAnthills->MaxGraphicalSteps) : 0.0f; }
float StepUpdate() { return lpTheAnthills ? lpTheAnthills->StepValMycUpdate : 0.0f; }
float StepGraphical() { return lpTheAnthills ? lpTheAnthills->StepValMycGraphicalUpdate : 0.0f; }
float ReducSize() { return lpTheAnthills ? lpTheAnthills->ReducSize : 0.0f; }
float GrowthValue() { return lpTheAnthills ? lpTheAnthills->GrowthValue : 0.0f; }
float MaxGrowth() { return lpTheAnthills ? lpTheAnthills->MaxGrowth : 0.0f; }

// The used slots of a list, in its walk order.
std::vector<int32_t> UsedSlots(const C_MANAGE_OBJECT_SETTING* manager) {
  // The slots are copied so that callers can draw one by position and delete it without disturbing
  // a walk of the list.
  std::vector<int32_t> slots;
  if (!manager) return slots;
  for (int32_t s = manager->lpSlotlist.GetFirstSlot(); s != -1; s = manager->lpSlotlist.GetNextSlot(s))
    slots.push_back(s);
  return slots;
}

float Sign(bool negative) { return negative ? -1.0f : 1.0f; }

// The place-local floor point (lx, ly) as a world point: turned, moved to the place
// and the anthill's origin, at the floor's height.
V3E_VECTOR ToWorld(const C_AH_PLACE& place, const C_AH_ANTHILL& anthill, float lx, float ly, float h) {
  const float c = std::cos(place.fZRotation), s = std::sin(place.fZRotation);
  return {place.x + lx * c - ly * s + anthill.OrigineAH[0], place.y + lx * s + ly * c + anthill.OrigineAH[1],
          h + place.z + anthill.OrigineAH[2], 0.0f};
}

float FloorAt(C_AH_PLACE& place, float lx, float ly) {
  return place.Features ? place.Features->GetGroundHeight(lx, ly) : AH_NO_FLOOR;
}

// The missing-floor marker is excluded by name, so that it cannot pass for a very deep floor.
bool IsHollow(float h) { return h != AH_NO_FLOOR && h < HOLLOW; }

// A mushroom's scale, on its object too while it is shown.
void Rescale(C_AH_HEAP* mushroom, float scale) {
  mushroom->fScale = scale;
  if (mushroom->lpObject) mushroom->lpObject->SetScale(scale);
}

}  // namespace

// The place's mycelium.

void C_AH_PLACE::SetMyceliumValue(float value) { fMyceliumValue = std::clamp(value, 0.0f, std::max(MaxMyc(), 0.0f)); }

int32_t C_AH_PLACE::CountMushrooms() const {
  return lpManageObjectMush ? lpManageObjectMush->lpSlotlist.iNb_Slot_Inserted : 0;
}

C_AH_HEAP* C_AH_PLACE::GetMushroom(int32_t slot) const {
  return lpManageObjectMush ? lpManageObjectMush->GetHeap(slot) : nullptr;
}

void C_AH_PLACE::RemoveMushroom(int32_t slot) {
  C_AH_HEAP* mushroom = GetMushroom(slot);
  if (!mushroom) return;
  // The object is released through the record, so this comes before the slot is freed.
  lpManageObjectMush->ReleaseObject(mushroom);
  mushroom->iIndexedFile = -1;
  lpManageObjectMush->lpSlotlist.DeleteElement(slot);
}

void C_AH_PLACE::UpdateMycelium(C_AH_ANTHILL* anthill) {
  if (!anthill) return;
  // The flip marks this place as reached. From here on, a neighbour with an equal flag may feed
  // it, and one with a different flag is walked into at the end.
  bIndicMycChanged ^= 1;
  const bool mushroomRoom = IsMushroomRoom();
  if (!mushroomRoom) {
    // The value is replaced, not added to: neighbours at 40 and 20 with a factor of 0.5 give 30,
    // and no feeding neighbour gives 0. Mushroom rooms count whatever their flag.
    float sum = 0.0f;
    for (int32_t i = 0; i < NB_JUNCTIONS; ++i) {
      const C_AH_JUNCTION* junction = GetJunction(i);
      if (!junction || junction->StateTemp != C_AH_JUNCTION::STATE_BUILT) continue;
      const C_AH_PLACE* neighbour = anthill->GetBuiltPlace(junction->Adjacent);
      if (neighbour && (neighbour->IsMushroomRoom() || neighbour->bIndicMycChanged == bIndicMycChanged))
        sum += neighbour->fMyceliumValue;
    }
    const float pourcent = lpTheAnthills ? lpTheAnthills->PourcentPropagMyc : 0.0f;
    SetMyceliumValue(pourcent * sum);
  }
  float d = fMyceliumValue - fMycValueWhenLastGraphicalUpdate;
  if (d < 0.0f && !mushroomRoom) {
    // Outside the mushroom rooms decline shows faster than growth: a fall from 20 to 16 counts as
    // -6. Below five update steps the place is emptied at once.
    d *= 1.5f;
    if (fMyceliumValue < 5.0f * StepUpdate()) {
      fMyceliumValue = 0.0f;
      d = REMOVE_ALL;
    }
  }
  // A mushroom room holding more mushrooms than its value, such as 6 for a value of 5, loses them
  // all and starts again from 0.
  if (mushroomRoom && static_cast<float>(CountMushrooms()) > fMyceliumValue) {
    fMyceliumValue = 0.0f;
    d = REMOVE_ALL;
  }
  if (std::fabs(d) >= StepGraphical()) {
    // The unapplied part stays owed to the next update. With a graphical step of 1, going from 7.5
    // to 10 applies two units and stores 9.5, so the last half is counted again.
    fMycValueWhenLastGraphicalUpdate = fMyceliumValue - ApplyMyceliumChange(d);
    // A full removal that took 10 units to clear the floor returns -999990, which would be stored
    // as 999990 and distort the next difference.
    if (std::fabs(fMycValueWhenLastGraphicalUpdate) > FORGET_REST) fMycValueWhenLastGraphicalUpdate = 0.0f;
  }
  // A place this weak does not pass the walk on; places beyond it are recomputed only if another
  // path reaches them.
  if (!(fMyceliumValue > 5.0f * StepUpdate())) return;
  for (int32_t i = 0; i < NB_JUNCTIONS; ++i) {
    const C_AH_JUNCTION* junction = GetJunction(i);
    if (!junction || junction->StateTemp != C_AH_JUNCTION::STATE_BUILT) continue;
    C_AH_PLACE* neighbour = anthill->GetBuiltPlace(junction->Adjacent);
    // The neighbour's own flip gives it this walk's flag, so no place is entered twice and the
    // recursion ends even where junctions form a loop.
    if (neighbour && neighbour->bIndicMycChanged != bIndicMycChanged) neighbour->UpdateMycelium(anthill);
  }
}

float C_AH_PLACE::ApplyMyceliumChange(float delta) {
  const bool shrink = delta < 0.0f;
  float rest = std::fabs(delta);
  // The step is the threshold, but each pass spends one unit: a change of 10 with a step of 4
  // makes seven passes and returns 3, with the sign of the change.
  while (rest >= StepGraphical()) {
    bool changed;
    // Two draws in three try the number of mushrooms first, the third their size; the other way is
    // tried when the first changes nothing.
    if (GetRandomModulo(3) != 0)
      changed = AddOrRemoveMushroom(shrink) || GrowOrShrinkMushroom(shrink);
    else
      changed = GrowOrShrinkMushroom(shrink) || AddOrRemoveMushroom(shrink);
    // This ends a full removal as soon as no mushroom is left, long before the rest is used up.
    if (!changed) break;
    rest -= 1.0f;
  }
  return shrink ? -rest : rest;
}

bool C_AH_PLACE::AddOrRemoveMushroom(bool remove) {
  if (!lpManageObjectMush) return false;
  if (!remove) {
    const int32_t most = lpTheAnthills ? lpTheAnthills->NbMaxGraphicalMushrooms : 0;
    if (CountMushrooms() >= most) return false;
    // A floor without room for a mushroom changes nothing.
    return AddMushroom() != -1;
  }
  const std::vector<int32_t> slots = UsedSlots(lpManageObjectMush);
  if (slots.empty()) return false;
  const int32_t slot = slots[static_cast<size_t>(GetRandomModulo(static_cast<int32_t>(slots.size())))];
  C_AH_HEAP* mushroom = GetMushroom(slot);
  // Removal can take several units: with ReducSize 0.4 and GrowthValue 0.2, a mushroom at 0.7 goes
  // to 0.5, then 0.3, and disappears on the third.
  if (mushroom->fScale > ReducSize())
    Rescale(mushroom, mushroom->fScale - GrowthValue());
  else
    RemoveMushroom(slot);
  return true;
}

bool C_AH_PLACE::GrowOrShrinkMushroom(bool shrink) {
  const std::vector<int32_t> slots = UsedSlots(lpManageObjectMush);
  if (slots.empty()) return false;
  const size_t n = slots.size();
  // The walk starts at random and wraps, trying each mushroom once: with five slots and a start of
  // 3, the positions are 3, 4, 0, 1, 2.
  const size_t first = static_cast<size_t>(GetRandomModulo(static_cast<int32_t>(n)));
  for (size_t k = 0; k < n; ++k) {
    C_AH_HEAP* mushroom = GetMushroom(slots[(first + k) % n]);
    if (!shrink && mushroom->fScale < MaxGrowth()) {
      Rescale(mushroom, mushroom->fScale + GrowthValue());
      return true;
    }
    if (shrink && mushroom->fScale > MaxGrowth()) {
      Rescale(mushroom, mushroom->fScale - GrowthValue());
      return true;
    }
  }
  return false;
}

int32_t C_AH_PLACE::AddMushroom() {
  if (!lpManageObjectMush) return -1;
  V3E_VECTOR point{};
  if (!RandomMushroomPoint(&point)) return -1;
  // The slot is taken only after a point is found, so a failed search leaves no empty record
  // behind.
  const int32_t slot = lpManageObjectMush->lpSlotlist.InsertElement();
  if (slot == -1) return -1;
  C_AH_HEAP* mushroom = GetMushroom(slot);
  mushroom->iIndice_SlotList = slot;
  mushroom->iCamp = iCamp;
  mushroom->iIndexedFile = 0;
  mushroom->dwFlags = C_AH_HEAP::FLAG_USED | C_AH_HEAP::FLAG_SHOWN | C_AH_HEAP::FLAG_POSITION | C_AH_HEAP::FLAG_SCALE;
  mushroom->vPosition[0] = point.x;
  mushroom->vPosition[1] = point.y;
  mushroom->vPosition[2] = point.z + MUSHROOM_LIFT;
  mushroom->vPosition[3] = 0.0f;
  mushroom->fScale = ReducSize();
  // While the anthill is not in view the mushroom exists only as a record, whose position and
  // scale are already complete.
  if (const C_AH_ANTHILL* anthill = GetAnthill(); anthill && anthill->IsShownInView())
    lpManageObjectMush->MakeObject(mushroom);
  return slot;
}

bool C_AH_PLACE::RandomMushroomPoint(V3E_VECTOR* point) {
  const C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill || !point) return false;
  const bool room = IsRoom();
  const int32_t r = static_cast<int32_t>(GetRadius());
  const int32_t reach = r - static_cast<int32_t>(EDGE);
  if (room && reach <= 0) return false;
  // The signs are drawn once, so all the draws of one call search the same quarter of the place.
  const float sx = Sign(GetRandomModulo(2) == 0), sy = Sign(GetRandomModulo(2) == 0);
  for (int32_t draw = 0; draw < MAX_POINT_DRAWS; ++draw) {
    float lx, ly;
    if (room) {
      lx = sx * static_cast<float>(GetRandomModulo(reach));
      ly = sy * static_cast<float>(GetRandomModulo(reach));
      // The draws cover a square, so its corners are rejected: with a reach of 20, (12, 16) lies
      // on the circle and passes, (16, 16) does not.
      if (lx * lx + ly * ly > static_cast<float>(reach * reach)) continue;
    } else {
      lx = sx * static_cast<float>(GetRandomModulo(CORRIDOR_HALF_WIDTH));
      ly = sy * static_cast<float>(GetRandomModulo(CORRIDOR_HALF_LENGTH));
    }
    const float h = FloorAt(*this, lx, ly);
    // A room needs a hollow, while a corridor takes any point that has a floor.
    if (room ? !IsHollow(h) : h == AH_NO_FLOOR) continue;
    *point = ToWorld(*this, *anthill, lx, ly, h);
    return true;
  }
  return false;
}

// The mushroom room.

void C_AH_ROOM_OF_MYCELIUM::InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) {
  C_AH_ROOM::InitRoom(index, roomCode, camp, bCreate);
  // The room types refuse a mushroom room without heaps; one heap at least here.
  const int32_t heaps = std::max(iMaxNbHeaps, 1);
  // With 100 graphical steps and 4 heaps, a heap holds 25 + 10 = 35 samples.
  iNbMaxOfSamplesInAHeap = (lpTheAnthills ? lpTheAnthills->MaxGraphicalSteps : 0) / heaps + 10;
  // A heap that starts at ReducSize would reach scale 1 with its last sample. HarvestMushroom
  // shrinks mushrooms by the same step.
  fStepOfScaleGrowth = (1.0f - ReducSize()) / static_cast<float>(iNbMaxOfSamplesInAHeap);
  fValMycWhenLastUpdateAllPlaces = 0.0f;
}

void C_AH_ROOM_OF_MYCELIUM::Manage(C_AH_ANTHILL* anthill, int32_t) {
  if (ActionTimer < ActionTime) return;
  ActionTimer = 0;
  const int32_t frequency = lpTheAnthills ? lpTheAnthills->FreqPicMyc : 0;
  // On average one action in FreqPicMyc is a peak; either way the new value is spread below.
  if (GetRandomModulo(frequency) != 0) {
    SetMyceliumValue(fMyceliumValue + 1.0f);
  } else {
    SetMyceliumValue(fMyceliumValue + static_cast<float>(lpTheAnthills ? lpTheAnthills->CoefPicMyc : 0));
    if (lpSender) {
      S_EVENEMENTSENT event{EVENT_MYCELIUM_PEAK, iCamp, 0};
      lpSender->Send(&event);
    }
    if (lpSoundKernel) lpSoundKernel->PlaySound(PEAK_SOUND, 0);
  }
  UpdateMycelium(anthill);
}

int32_t C_AH_ROOM_OF_MYCELIUM::ReserveMushroom(V3E_VECTOR* point, int32_t worker) {
  for (int32_t slot : UsedSlots(lpManageObjectMush)) {
    S_MUSHROOM* mushroom = GetMushroom(slot);
    if (mushroom->WorkerID != -1) continue;
    // The reservation lasts until HarvestMushroom frees or removes the mushroom, and keeps other
    // workers off it.
    mushroom->WorkerID = worker;
    if (point) *point = {mushroom->vPosition[0], mushroom->vPosition[1], mushroom->vPosition[2], 0.0f};
    return slot;
  }
  return -1;
}

void C_AH_ROOM_OF_MYCELIUM::HarvestMushroom(int32_t slot) {
  S_MUSHROOM* mushroom = GetMushroom(slot);
  // A falling value can remove a mushroom that is still reserved; an empty slot costs the room
  // nothing.
  if (!mushroom) return;
  if (mushroom->fScale <= ReducSize()) {
    RemoveMushroom(slot);
  } else {
    SetHeapScale(mushroom, mushroom->fScale - fStepOfScaleGrowth);
    mushroom->WorkerID = -1;
  }
  SetMyceliumValue(fMyceliumValue - 1.0f);
  // The reference follows the value, otherwise the next update would see the lost unit as a
  // decline and shrink another mushroom for it. Growth still owed is dropped too.
  fMycValueWhenLastGraphicalUpdate = fMyceliumValue;
}

int32_t C_AH_ROOM_OF_MYCELIUM::GetHeapToFill(V3E_VECTOR* point, bool onlyWithRoom) {
  const std::vector<int32_t> slots = UsedSlots(lpHeapManager);
  if (slots.empty()) return -1;
  const size_t n = slots.size();
  // With onlyWithRoom the search runs forward from the draw and does not wrap, so -1 means only
  // that the heaps from there to the end are full.
  size_t chosen = static_cast<size_t>(GetRandomModulo(static_cast<int32_t>(n)));
  if (onlyWithRoom) {
    while (chosen < n && GetHeap(slots[chosen])->GetCount() >= iNbMaxOfSamplesInAHeap) ++chosen;
    if (chosen == n) return -1;
  }
  const C_AH_HEAP* heap = GetHeap(slots[chosen]);
  if (point) *point = {heap->vPosition[0], heap->vPosition[1], heap->vPosition[2], 0.0f};
  return slots[chosen];
}

void C_AH_ROOM_OF_MYCELIUM::AddSampleToHeap(int32_t slot) {
  C_AH_HEAP* heap = GetHeap(slot);
  if (!heap || heap->GetCount() >= iNbMaxOfSamplesInAHeap) return;
  FillHeap(slot);
  // The sample is counted even when the heap has reached its largest scale; only the growth stops.
  if (heap->fScale < MaxGrowth()) SetHeapScale(heap, heap->fScale + fStepOfScaleGrowth);
}

void C_AH_ROOM_OF_MYCELIUM::TakeSampleFromHeap(int32_t slot) {
  C_AH_HEAP* heap = GetHeap(slot);
  if (!heap) return;
  TakeFromHeap(slot);
  if (heap->fScale > ReducSize()) SetHeapScale(heap, heap->fScale - fStepOfScaleGrowth);
  if (heap->GetCount() > 0) return;
  // An emptied heap gives up its object and then its slot, so the caller must not use the slot
  // number afterwards.
  lpHeapManager->ReleaseObject(heap);
  heap->iIndexedFile = -1;
  lpHeapManager->lpSlotlist.DeleteElement(slot);
}

bool C_AH_ROOM_OF_MYCELIUM::RandomPointInRoom(V3E_VECTOR* point) {
  const C_AH_ANTHILL* anthill = GetAnthill();
  const int32_t r = static_cast<int32_t>(GetRadius());
  if (!anthill || !point || r <= 0) return false;
  const float sx = Sign(GetRandomModulo(2) == 0), sy = Sign(GetRandomModulo(2) == 0);
  // This keeps points just inside the wall: a radius of 20 gives about 19.75, and a radius of 3 or
  // less gives 0, the centre.
  const float limit = std::sqrt(std::max(static_cast<float>(r * r) - 10.0f, 0.0f));
  for (int32_t draw = 0; draw < MAX_POINT_DRAWS; ++draw) {
    float lx = sx * static_cast<float>(GetRandomModulo(r));
    float ly = sy * static_cast<float>(GetRandomModulo(r));
    const float distance = std::sqrt(lx * lx + ly * ly);
    // Points too far out are pulled in along their direction instead of redrawn: at radius 20,
    // (16, 16) becomes about (13.96, 13.96). The distance is above 0 here, so the division holds.
    if (distance > limit) {
      lx *= limit / distance;
      ly *= limit / distance;
    }
    const float h = FloorAt(*this, lx, ly);
    if (!IsHollow(h)) continue;
    *point = ToWorld(*this, *anthill, lx, ly, h);
    return true;
  }
  return false;
}

int32_t C_AH_ROOM_OF_MYCELIUM::AddSampleHeap(const V3E_VECTOR& point) {
  const float position[4] = {point.x, point.y, point.z, 0.0f};
  // The heap starts at ReducSize, the scale at which TakeSampleFromHeap stops shrinking it.
  return AddHeap(C_AH_HEAP::TYPE_SAMPLES, -1, iNbMaxOfSamplesInAHeap, SAMPLE_HEAP_MODEL, ReducSize(), position);
}
