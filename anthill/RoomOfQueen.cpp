/*
 * Runs the queen's laying, meals and mood from one update, ManageLaying, which does nothing while
 * she is away. StartBatch picks a type, takes a heap in an eggs room and in a hatching room and
 * opens a lay cycle; the update then drops the batch's eggs one by one through LayEgg until the
 * count is reached. Missed lunches lower her happiness and lengthen the action time, and low
 * happiness pauses the batch without cancelling it. Workers find eggs through GetFirstFreeEgg, and
 * RemoveEgg undoes every link LayEgg made.
 */
#include "anthill/RoomOfQueen.h"

#include <algorithm>
#include <cmath>

#include "ai/EggsManager.h"
#include "anthill/Anthill.h"
#include "anthill/LayCycle.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/RoomTypes.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/HeldNumber.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "platform/win/CrtRandom.h"
#include "render/ObjetSarvek3D.h"
#include "world/CampCivilized.h"
#include "world/GroupOfQueen.h"
#include "world/GroupOfWorkers.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// HUNGRY or ROOM_WORN goes out once, when she becomes too unhappy to lay; UNHAPPY follows at every
// failed happiness test, and HAPPY_AGAIN once when she recovers.
enum {
  EVENT_QUEEN_HUNGRY = 0x40001,
  EVENT_QUEEN_ROOM_WORN = 0x40002,
  EVENT_QUEEN_UNHAPPY = 0x40003,
  EVENT_QUEEN_HAPPY_AGAIN = 0x40004,
  EVENT_NO_EGGS_ROOM = 0x4000e,
  EVENT_NO_HATCHING_ROOM = 0x4000f,
  EVENT_FLOOR_FULL = 0x40029,
};
// The queen's animations that nothing interrupts.
bool IsUninterrupted(int32_t animation) { return animation == 2 || animation == 3; }

}  // namespace

namespace {

// Null when the camp has no civilized entry or no planner, so the three functions below need no
// check of their own on the camp.
C_AH_IA_EggsManager* LayingPlanner(int32_t camp) {
  C_CAMP_CIVILIZED* civilized = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  return civilized ? civilized->IA_Eggs : nullptr;
}

}  // namespace

// StartBatch takes -1 as nothing to lay and gives up until its next try.
int32_t LayingPlannerChooseType(int32_t camp) {
  C_AH_IA_EggsManager* planner = LayingPlanner(camp);
  return planner ? planner->ChooseTypeToLay() : -1;
}
void LayingPlannerCountEgg(int32_t camp, int32_t) {
  if (C_AH_IA_EggsManager* planner = LayingPlanner(camp)) planner->CountLaid();
}
void LayingPlannerCountHatched(int32_t camp, int32_t type, int32_t n) {
  if (C_AH_IA_EggsManager* planner = LayingPlanner(camp)) planner->RemoveLaid(type, n);
}

// An egg record does not free its 3D object itself, so the objects go first, while the list can
// still be walked.
C_AH_ROOM_OF_QUEEN::~C_AH_ROOM_OF_QUEEN() {
  if (lpManageObjectEggs)
    for (int32_t s = lpManageObjectEggs->GetFirstSlot(); s != -1; s = lpManageObjectEggs->GetNextSlot(s))
      if (S_EGGS* egg = GetEgg(s)) delete egg->lpObject, egg->lpObject = nullptr;
  delete lpManageObjectEggs;
}

void C_AH_ROOM_OF_QUEEN::InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) {
  bIsQueenPresent = 0;
  C_AH_ROOM_WITH_HEAPS::InitRoom(index, roomCode, camp, bCreate);
  delete lpManageObjectEggs;
  // The floor holds as many eggs as the room's features give heaps; without features it holds none
  // and CanLay stays false.
  const int32_t slots = Features && Features->Heapnumber > 0 ? Features->Heapnumber : 0;
  lpManageObjectEggs = new C_SLOTLIST<S_EGGS>(slots);
  EggOrder.clear();
  const C_AH_ROOM_TYPES* values = RaceValues(race);
  DtLunch = values ? values->QueenDtLunch : 0;
  FoodForLunch = values ? values->QueenFoodForLunch : 0.0f;
  QueenStopsLayingThreshold = values ? values->QueenStopsLayingThreshold : 0;
  PenaltyPerUnsatisfiedLunch = values ? values->QueenPenaltyPerUnsatisfiedLunch : 0.0f;
  fAvailableFood = values ? values->QueenInitialFood : 0.0f;
  iNbOfUnsatisfiedLunches = 0;
  TimeSinceLastLunch = 0;
  // Starts far above the test period, so the first update with the queen present tests her
  // happiness at once.
  TimeSinceLastHappinessTest = 1000000;
  iCurrentLayCycleForQueen = iLastROE = iLastROH = -1;
  bRoomMissingToLay = bQueenReallyLaying = 0;
  iNbEggsToLayInGroup = 0;
  iNbEggsDoneInThisGroup = -1;
  DtBetweenTwoEggs = TimeSinceLastEgg = 0;
  InsecTypeToLay = -1;
  bLayingAsked = QueenTooUnhappyToLay = 0;
  C_AH_ANTHILL* anthill = GetAnthill();
  lpLayCycles = anthill ? anthill->LayCycles.get() : nullptr;
}

int32_t C_AH_ROOM_OF_QUEEN::ComputeActionTime() {
  if (!bIsQueenPresent) {
    // About eleven days in milliseconds, which in practice puts off the action while she is away.
    // The lay durations of the types keep their earlier values on this path.
    ActionTime = ABSENT_ACTION_TIME;
    return ActionTime;
  }
  const int32_t base = C_AH_ROOM::ComputeActionTime();
  // Each missed lunch adds its penalty in percent to the time: a base of 10000 with 3 missed
  // lunches at 5 gives 10000 * 115 * 0.01, about 11500.
  const float slowed =
      static_cast<float>(base) * (static_cast<float>(iNbOfUnsatisfiedLunches) * PenaltyPerUnsatisfiedLunch + 100.0f);
  ActionTime = HeldToInt(static_cast<double>(slowed) * 0.01);
  C_AH_ANTHILL* anthill = GetAnthill();
  if (anthill)
    for (int32_t type = anthill->FirstTypeOfRace; type <= anthill->LastTypeOfRace; ++type) {
      if (type < 0 || type >= C_AH_ANTHILL::NB_INSECT_TYPES) continue;
      const C_INSECT_FEATURES* features = lpInsecteTypes ? lpInsecteTypes->GetFeatures(type) : nullptr;
      const float factor = features ? features->LayTime_Multiplicator : 0.0f;
      // StartBatch reads these durations to space its eggs, so a change of pace reaches the laying
      // only through this loop.
      anthill->LayDurationOfType[type] = HeldToInt(static_cast<double>(factor * static_cast<float>(ActionTime)));
    }
  return ActionTime;
}

int32_t C_AH_ROOM_OF_QUEEN::GetFoodPercentage() {
  const C_AH_ROOM_TYPES* values = RaceValues(race);
  const float max = values ? values->QueenMaxFoodInRoom : 0.0f;
  // Written as a negation so that a NaN maximum is refused along with zero and negative ones,
  // before the division.
  if (!(max > 0.0f)) return 0;
  const float percent = std::round(fAvailableFood / max * 100.0f);  // halves away from zero
  return percent > 100.0f ? 100 : static_cast<int32_t>(percent);
}

int32_t C_AH_ROOM_OF_QUEEN::GetQueenHappiness() const {
  // Hunger and wear multiply: 2 missed lunches at 10 in a room of efficiency 80 give (100 - 20) *
  // 80 * 0.01 = 64. Many missed lunches would turn the product negative, hence the floor at 0.
  const float h = (100.0f - static_cast<float>(iNbOfUnsatisfiedLunches) * PenaltyPerUnsatisfiedLunch) *
                  static_cast<float>(Efficiency);
  const int32_t happiness = static_cast<int32_t>(static_cast<double>(h) * 0.01);
  return happiness > 0 ? happiness : 0;
}

V3E_VECTOR C_AH_ROOM_OF_QUEEN::GetQueenPosition() const {
  const C_AH_ANTHILL* anthill = GetAnthill();
  V3E_VECTOR local{QUEEN_X, QUEEN_Y, 0.0f, 0.0f};
  float height = 0.0f;
  // Without an anthill the point stays in the room's own coordinates.
  if (!anthill) return local;
  anthill->GetGroundPoint(INT_ID, QUEEN_X, QUEEN_Y, &local, &height);
  return anthill->LocalToWorld(local);
}

// Touches the interface for the player's camp alone, and only when a laying position is selected
// (-1 means none).
void C_AH_ROOM_OF_QUEEN::SetCurrentCartridgeAvailable(C_AH_ANTHILL* anthill, bool available) const {
  if (iCamp != CampJoueur || !anthill || !anthill->CThePreferencesOfLaying) return;
  const int32_t position = anthill->CThePreferencesOfLaying->CurrentLayingPosition;
  if (position != -1) SetCartridgeLayingAvailable(position, available);
}

void C_AH_ROOM_OF_QUEEN::QueenArrives(GroupOfQueen*) {
  bIsQueenPresent = 1;
  SetCurrentCartridgeAvailable(GetAnthill(), true);
}

void C_AH_ROOM_OF_QUEEN::QueenLeaves() {
  bIsQueenPresent = 0;
  SetCurrentCartridgeAvailable(GetAnthill(), false);
}

// Says whether the batch itself can go on. Presence and a missing room are left to the callers,
// which test them separately. The floor count comes from EggOrder, so that list must stay in step
// with the slots.
bool C_AH_ROOM_OF_QUEEN::CanLay() const {
  const int32_t floor = lpManageObjectEggs ? lpManageObjectEggs->iCapacity : 0;
  return GetNbEggs() < floor && !QueenTooUnhappyToLay && bLayingAsked && iCurrentLayCycleForQueen != -1;
}

int32_t C_AH_ROOM_OF_QUEEN::IsReadyToLay() const { return !bRoomMissingToLay && bIsQueenPresent && CanLay() ? 1 : 0; }

int32_t C_AH_ROOM_OF_QUEEN::LayEgg(int32_t type) {
  // The same draws on every peer; never on the queen's own spot.
  int32_t px, py;
  do {
    // Each coordinate ends between -34 and 34. The draws come before the test for a free slot, so
    // a full floor uses them up too; moving that test up would change the random sequence.
    px = win::rand() % 35;
    if (win::rand() % 2) px = -px;
    py = win::rand() % 35;
    if (win::rand() % 2) py = -py;
  } while (px >= -17 && px <= 10 && py >= 15);
  const C_AH_ANTHILL* anthill = GetAnthill();
  V3E_VECTOR local{static_cast<float>(px), static_cast<float>(py), 0.0f, 0.0f};
  float height = 0.0f;
  if (anthill) anthill->GetGroundPoint(INT_ID, local.x, local.y, &local, &height);
  const V3E_VECTOR world = anthill ? anthill->LocalToWorld(local) : local;
  // Centres the angle on 0: a draw of 0 gives -3.14, a draw of 314 gives 0.
  const float angle = static_cast<float>(GetRandomModulo(628) - 314) * 0.01f;

  const int32_t slot = lpManageObjectEggs ? lpManageObjectEggs->InsertElement() : -1;
  if (slot == -1) return -1;
  S_EGGS* egg = GetEgg(slot);
  egg->dwFlags = C_AH_HEAP::FLAG_USED | C_AH_HEAP::FLAG_SHOWN;
  egg->iCamp = iCamp;
  egg->iIndexedFile = 1;
  egg->vPosition[0] = world.x;
  egg->vPosition[1] = world.y;
  egg->vPosition[2] = world.z + 1.0f;
  egg->vPosition[3] = 0.0f;
  float tilt[3] = {0.0f, 0.0f, 0.0f};
  GetGroundTilt(world.x, world.y, tilt);
  egg->fAssiette = tilt[0];
  egg->fInclinaison = tilt[1];
  egg->fAngleZ = angle;
  egg->fScale = 2.0f;
  EggOrder.push_back(slot);
  egg->TypeHeapEggs = type;
  egg->WorkerID = -1;
  // Kept in the egg because the queen may be on another batch, or on none, by the time it is
  // removed.
  egg->iLayCycle = iCurrentLayCycleForQueen;
  egg->iSlotInROQEggsList = slot;
  if (anthill && anthill->IsShownInView()) MakeEggObject(egg);
  if (C_AH_LAY_CYCLE* cycle = lpLayCycles ? lpLayCycles->GetLayCycle(iCurrentLayCycleForQueen) : nullptr)
    cycle->EggsOfCycle.push_back(slot);
  return slot;
}

// The order matters: the worker, the laying order and the cycle are found through the egg's
// record, so the slot is freed last and the record must not be used after that.
void C_AH_ROOM_OF_QUEEN::RemoveEgg(int32_t slot) {
  S_EGGS* egg = GetEgg(slot);
  if (!egg) return;
  // The worker's job is cleared only if it still points at this slot; otherwise it could later act
  // on a new egg laid in the same place.
  if (auto* worker = dynamic_cast<GroupOfWorkers*>(GetGroupFromWorldId(egg->WorkerID)))
    if (worker->Job.iSlot == slot) worker->Job.iSlot = -1;
  EggOrder.erase(std::remove(EggOrder.begin(), EggOrder.end(), slot), EggOrder.end());
  if (C_AH_LAY_CYCLE* cycle = lpLayCycles ? lpLayCycles->GetLayCycle(egg->iLayCycle) : nullptr)
    cycle->EggsOfCycle.erase(std::remove(cycle->EggsOfCycle.begin(), cycle->EggsOfCycle.end(), slot),
                             cycle->EggsOfCycle.end());
  delete egg->lpObject;
  egg->lpObject = nullptr;
  egg->dwFlags &= ~static_cast<uint32_t>(C_AH_HEAP::FLAG_SHOWN);
  egg->iIndexedFile = -1;
  lpManageObjectEggs->DeleteElement(slot);
}

// Only looks, and reserves nothing: until the caller sets WorkerID, a second call returns the same
// slot.
int32_t C_AH_ROOM_OF_QUEEN::GetFirstFreeEgg() const {
  for (int32_t slot : EggOrder) {
    const S_EGGS* egg = GetEgg(slot);
    if (egg && egg->WorkerID == -1) return slot;
  }
  return -1;
}

// Drops the batch where it stands; eggs already on the floor stay there. The cycle number is
// needed for the erase, so it is reset last.
void C_AH_ROOM_OF_QUEEN::StopLaying(C_AH_ANTHILL* anthill) {
  bLayingAsked = 0;
  iNbEggsDoneInThisGroup = -1;
  if (!IsComputerCamp(iCamp) && anthill && anthill->CThePreferencesOfLaying)
    anthill->CThePreferencesOfLaying->SyncWithInterface(InsecTypeToLay);
  LayCyclesOfRoom.erase(std::remove(LayCyclesOfRoom.begin(), LayCyclesOfRoom.end(), iCurrentLayCycleForQueen),
                        LayCyclesOfRoom.end());
  iCurrentLayCycleForQueen = -1;
}

// A computer camp counts the egg in its planner, any other camp in its laying preferences.
void C_AH_ROOM_OF_QUEEN::CountEgg(int32_t type) {
  C_AH_ANTHILL* anthill = GetAnthill();
  if (IsComputerCamp(iCamp))
    LayingPlannerCountEgg(iCamp, type);
  else if (anthill && anthill->CThePreferencesOfLaying)
    anthill->CThePreferencesOfLaying->SelectLayPreference(type, 1);
}

void C_AH_ROOM_OF_QUEEN::Manage(C_AH_ANTHILL* anthill, int32_t ms) { ManageLaying(anthill, ms); }

void C_AH_ROOM_OF_QUEEN::StartBatch(C_AH_ANTHILL* anthill) {
  // Cleared before any test, so a start that fails is not tried again until the timer is set anew.
  ActionTimer = 0;
  if (!lpLayCycles || lpLayCycles->GetNbLayCycles() >= C_AH_THE_LAY_CYCLES::MAX_LAY_CYCLES) return;
  const int32_t type = IsComputerCamp(iCamp)              ? LayingPlannerChooseType(iCamp)
                       : anthill->CThePreferencesOfLaying ? anthill->CThePreferencesOfLaying->GetTypeToLay()
                                                          : -1;
  if (type < 0 || type >= C_AH_ANTHILL::NB_INSECT_TYPES) return;
  // A type whose groups hold nobody has no eggs to lay.
  const int32_t size = GroupSizeOfType(type);
  if (size < 1) return;

  const C_AH_THE_WORK_PREFERENCES* work = anthill->m_cWorkThePreferences;
  const int32_t eggsRoom = work ? work->FindNextRoomWithFreeHeap(iLastROE, MULTICLASS_ROOM_OF_EGGS) : -1;
  // The hatching room is looked for only once an eggs room is found, so when both are missing the
  // event names the eggs room.
  const int32_t hatchingRoom = eggsRoom == -1 ? -1
                               : work         ? work->FindNextRoomWithFreeHeap(iLastROH, MULTICLASS_ROOM_OF_HATCHING)
                                              : -1;
  if (eggsRoom == -1 || hatchingRoom == -1) {
    // Holds back laying until a later start finds both rooms. Returning here leaves the egg counts
    // and the last rooms used as they were.
    bRoomMissingToLay = 1;
    SetCurrentCartridgeAvailable(anthill, false);
    SendCampEvent(eggsRoom == -1 ? EVENT_NO_EGGS_ROOM : EVENT_NO_HATCHING_ROOM, iCamp);
    return;
  }
  auto* eggs = static_cast<C_AH_ROOM_WITH_HEAPS*>(anthill->GetBuiltRoom(eggsRoom));
  auto* hatching = static_cast<C_AH_ROOM_WITH_HEAPS*>(anthill->GetBuiltRoom(hatchingRoom));
  if (bRoomMissingToLay) {
    bRoomMissingToLay = 0;
    SetCurrentCartridgeAvailable(anthill, true);
  }
  // Counts the first egg in advance; the update counts one more after each egg but the last. A
  // batch of 3 is counted here, after egg 1 and after egg 2, so 3 in all.
  CountEgg(type);
  iLastROH = hatchingRoom;
  iLastROE = eggsRoom;
  V3E_VECTOR point{};
  eggs->GetDropPoint(&point);
  const float eggsAt[4] = {point.x, point.y, point.z, point.w};
  // Both heaps are taken for the whole batch before the first egg is laid.
  const int32_t eggsHeap = eggs->AddHeap(C_AH_HEAP::TYPE_EGGS, type, size, 2, 0.0f, eggsAt);
  point = V3E_VECTOR{};
  hatching->GetDropPoint(&point);
  const float hatchingAt[4] = {point.x, point.y, point.z, point.w};
  const int32_t hatchingHeap = hatching->AddHeap(C_AH_HEAP::TYPE_EGGS, type, size, 2, 0.0f, hatchingAt);

  iCurrentLayCycleForQueen = lpLayCycles->AddLayCycle(type, INT_ID, eggsRoom, hatchingRoom, eggsHeap, hatchingHeap);
  // Must run before the duration is read below, so that the spacing reflects the lunches missed so
  // far.
  ComputeActionTime();
  bLayingAsked = 1;
  InsecTypeToLay = type;
  iNbEggsToLayInGroup = size;
  iNbEggsDoneInThisGroup = 0;
  // Spreads the type's duration over the batch: 10000 for 4 eggs gives one every 2500. The early
  // return on a size below 1 keeps this from dividing by zero.
  DtBetweenTwoEggs = anthill->LayDurationOfType[type] / size;
  TimeSinceLastEgg = 0;
}

void C_AH_ROOM_OF_QUEEN::ManageLaying(C_AH_ANTHILL* anthill, int32_t ms) {
  // With the queen away the timers stop too: no lunch is taken and no happiness test is made.
  if (!bIsQueenPresent || !anthill) return;
  const int32_t floor = lpManageObjectEggs ? lpManageObjectEggs->iCapacity : 0;

  if (ElementGroupe* queen = anthill->lpQueenGroup ? anthill->lpQueenGroup->LeaderInsect() : nullptr) {
    const int32_t animation = queen->GetAnimation();
    if (!bRoomMissingToLay && CanLay()) {
      if (animation != ANIM_LAYING && !IsUninterrupted(animation)) queen->SetAnimation(ANIM_LAYING, 1, ANIM_NONE);
    } else if (!IsUninterrupted(animation) && animation != ANIM_NONE) {
      queen->ClearAnimation();
    }
  }

  if (ActionTimer != 0 && !QueenTooUnhappyToLay && !bLayingAsked) StartBatch(anthill);

  TimeSinceLastEgg += ms;
  // Looked up after StartBatch, so a batch opened in this update is seen at once.
  C_AH_LAY_CYCLE* cycle = lpLayCycles ? lpLayCycles->GetLayCycle(iCurrentLayCycleForQueen) : nullptr;
  if (TimeSinceLastEgg >= DtBetweenTwoEggs && !bRoomMissingToLay && CanLay() && cycle) {
    // Reset to 0 rather than reduced by the delay, so at most one egg falls per update and the
    // excess is lost: with a delay of 2500 and updates of 1000, an egg comes every 3000.
    TimeSinceLastEgg = 0;
    LayEgg(InsecTypeToLay);
    ++iNbEggsDoneInThisGroup;
    // Raised once more than half is laid: at the third egg for a batch of 4 or of 5, at the first
    // for a batch of 1.
    if (iNbEggsToLayInGroup / 2 < iNbEggsDoneInThisGroup) cycle->RaiseState(C_AH_LAY_CYCLE::STATE_HALF_LAID);
    if (iNbEggsDoneInThisGroup < iNbEggsToLayInGroup) {
      CountEgg(InsecTypeToLay);
    } else {
      // The batch is complete, and with bLayingAsked cleared the next one can start once
      // ActionTimer is set.
      bLayingAsked = 0;
      iNbEggsDoneInThisGroup = -1;
      if (!IsComputerCamp(iCamp) && anthill->CThePreferencesOfLaying)
        anthill->CThePreferencesOfLaying->SyncWithInterface(InsecTypeToLay);
      LayCyclesOfRoom.erase(std::remove(LayCyclesOfRoom.begin(), LayCyclesOfRoom.end(), iCurrentLayCycleForQueen),
                            LayCyclesOfRoom.end());
      iCurrentLayCycleForQueen = -1;
    }
  } else if (GetNbEggs() >= floor && bLayingAsked && iCurrentLayCycleForQueen != -1) {
    // The batch waits here without being dropped. TimeSinceLastEgg goes on growing, so the next
    // egg can fall as soon as a place is free.
    SendCampEvent(EVENT_FLOOR_FULL, iCamp);
  }

  TimeSinceLastLunch += ms;
  if (TimeSinceLastLunch > DtLunch) {
    TimeSinceLastLunch = 0;
    fAvailableFood = std::max(0.0f, fAvailableFood - FoodForLunch);
    // A lunch satisfies her only if food is left after it: with 8 in store and lunches of 5, the
    // first leaves 3 and clears the count, the second empties the store and counts as missed.
    if (fAvailableFood == 0.0f)
      ++iNbOfUnsatisfiedLunches;
    else
      iNbOfUnsatisfiedLunches = 0;
  }

  TimeSinceLastHappinessTest += ms;
  if (TimeSinceLastHappinessTest > HAPPINESS_TEST_PERIOD) {
    TimeSinceLastHappinessTest = 0;
    const int32_t happiness = GetQueenHappiness();
    if (happiness < QueenStopsLayingThreshold) {
      if (!QueenTooUnhappyToLay) {
        // Makes CanLay false and so pauses the batch; its cycle and egg count are kept and laying
        // resumes from there.
        QueenTooUnhappyToLay = 1;
        // A worn room, rather than hunger, when its state alone keeps her under.
        const bool worn = static_cast<float>(Efficiency) < 1.1f * static_cast<float>(QueenStopsLayingThreshold);
        SendCampEvent(worn ? EVENT_QUEEN_ROOM_WORN : EVENT_QUEEN_HUNGRY, iCamp);
        SetCurrentCartridgeAvailable(anthill, false);
      }
      SendCampEvent(EVENT_QUEEN_UNHAPPY, iCamp);
    } else if (QueenTooUnhappyToLay) {
      QueenTooUnhappyToLay = 0;
      SendCampEvent(EVENT_QUEEN_HAPPY_AGAIN, iCamp);
      // The cartridge comes back only if a batch is pending with space on the floor and no room
      // missing.
      if (IsReadyToLay()) SetCurrentCartridgeAvailable(anthill, true);
    }
  }
}
