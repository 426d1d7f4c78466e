/*
 * Breeds groups of beetles, gnats and greenflies in their rooms, and feeds them or sends them out.
 * The base class's Manage drives the cycle through virtual steps: reserve a slot and spawn a
 * group, count who is at home, feed, then do the room's special work. A slot is reserved and
 * counted before its group exists, so a failed spawn has to give it back. Beetles and gnats draw
 * on the room's food store and leave when they starve too long; greenflies skip feeding and go out
 * to graze once they hold no honeydew. Presence is kept both in the list entry and in the group,
 * and the two must change together.
 */
#include "anthill/RoomOfPets.h"

#include <algorithm>
#include <cmath>

#include "anthill/Anthill.h"
#include "anthill/RoomTypes.h"
#include "anthill/TheAnthills.h"
#include "core/Globals.h"
#include "core/HeldNumber.h"
#include "core/Sender.h"
#include "insects/ElementGroupe.h"
#include "insects/GroundInsects.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "render/S3DEngine.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfFlying.h"
#include "world/GroupOfGnats.h"
#include "world/GroupOfPets.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

namespace {

const char* const BEETLES_MODEL = "mpk_coleoptereN";
const char* const GNATS_MODEL = "mpk_moucheron";
const char* const GREENFLIES_MODEL = "mpk_predateur_puceron";
// Where the spawned groups stand, as a part of the room's radius.
const float SPAWN_REACH = 0.8f;
// The third value of a leaving beetle group's move.
const uint8_t BEETLES_LEAVE_VALUE = 236;

C_AH_ROOM_TYPES* TypesOf(int32_t race) { return lpTheAnthills ? lpTheAnthills->GetRoomTypes(race) : nullptr; }

// The room's view of a group and the group's own flags say the same: the group reads
// them when it is hungry (whether to fly home) and when its move ends (whether to
// disappear there).
void SetPresent(S_AH_PET_GROUP& pet, bool present) {
  pet.bPresent = present ? 1 : 0;
  if (GroupOfPets* pets = pet.lpGroup ? pet.lpGroup->AsPets() : nullptr) pets->bInTheRoom = pet.bPresent;
}

// bLeft tells CountPresent not to welcome the group home while it is still crossing the room on
// its way out. AttachGroup clears it when the entry gets a new group.
void SetLeft(S_AH_PET_GROUP& pet) {
  SetPresent(pet, false);
  pet.bLeft = 1;
  if (auto* pets = dynamic_cast<GroupOfPets*>(pet.lpGroup)) pets->bSentOut = 1;
}

// A group back in its room shows its icon again; a beetle or gnat group also stops
// heading home.
void EnterHomeRoom(GroupeDravonel* group) {
  if (auto* beetles = dynamic_cast<GroupOfBeetles*>(group))
    beetles->OnEnterHomeRoom();
  else if (auto* gnats = dynamic_cast<GroupOfGnats*>(group))
    gnats->OnEnterHomeRoom();
  else
    group->ShowIcon();
}

int32_t LiveMembers(const GroupeDravonel* group) {
  int32_t n = 0;
  // Slots can be empty and dead members can still occupy one, so the highest slot is no measure of
  // how many mouths there are.
  for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
    if (const ElementGroupe* m = group->Members.Get(slot); m && m->status != STATE_DEAD) ++n;
  return n;
}

}  // namespace

// The generation room.

C_AH_ROOM_OF_GENERATION::~C_AH_ROOM_OF_GENERATION() { delete lpGroups; }

// The keys are pointers to members of the room types, so one body serves beetles and gnats with
// different tuning values. Without types for the race everything becomes 0, including the number
// of slots, and the room spawns nothing.
void C_AH_ROOM_OF_GENERATION::InitPetRoom(const S_PET_ROOM_KEYS& keys) {
  const C_AH_ROOM_TYPES* types = TypesOf(race);
  DtLeave = types ? types->*keys.dtLeave : 0;
  PenaltyPerUnsatisfiedLunch = types ? types->QueenPenaltyPerUnsatisfiedLunch : 0.0f;
  TimeStarvingBeforeLeaving = types ? types->*keys.starving : 0;
  fAvailableFood = types ? types->*keys.initialFood : 0.0f;
  fMaxFoodInRoom = types ? types->*keys.maxFood : 0.0f;
  InitGeneration(types ? types->*keys.heaps : 0);
}

void C_AH_ROOM_OF_GENERATION::InitGeneration(int32_t groups) {
  iNbOfUnsatisfiedLunches = 0;
  TimeSinceLastLunch = 0;
  TimeSinceLastLeave = NEVER_LEFT;
  TimeSinceLastManageLunch = 0;
  MaxNbOfGroups = std::max(groups, 0);
  NbOfGroupsAttachedToRoom = 0;
  NbOfGroupsPresentInRoom = 0;
  delete lpGroups;
  // The list is made as long as MaxNbOfGroups, the same limit that ReserveSlot checks; a negative
  // count has already become 0.
  lpGroups = new C_SLOTLIST<S_AH_PET_GROUP>(MaxNbOfGroups);
}

int32_t C_AH_ROOM_OF_GENERATION::ComputeActionTime() {
  C_AH_ROOM::ComputeActionTime();
  const C_AH_ROOM_TYPES* types = TypesOf(race);
  const float penalty = types ? types->QueenPenaltyPerUnsatisfiedLunch : 0.0f;
  // Stretches the base's time by a percentage per missed lunch, so the base must run first. A time
  // of 1000 with 4 missed lunches and a penalty of 5 becomes 1000 * (20 + 100) * 0.01 = 1200.
  ActionTime = HeldToInt(static_cast<double>(static_cast<float>(ActionTime) *
                                             (static_cast<float>(iNbOfUnsatisfiedLunches) * penalty + 100.0f) * 0.01f));
  return ActionTime;
}

int32_t C_AH_ROOM_OF_GENERATION::GetFoodPercentage() {
  // A room that keeps no food (the greenflies') has no percentage to show.
  if (!(fMaxFoodInRoom > 0.0f)) return -1;
  // Rounded to the nearest percent and capped: 37.5 of 50 gives 75, and a store above its maximum
  // still shows 100.
  const float percent = std::round(fAvailableFood / fMaxFoodInRoom * 100.0f);
  return percent >= 100.0f ? 100 : static_cast<int32_t>(percent);
}

float C_AH_ROOM_OF_GENERATION::TakeFoodFromRoom(float value) {
  // The shortfall must be worked out before the store shrinks. Asking 30 of a store of 20 returns
  // 10 and leaves 0; in the other order it would return 30.
  const float shortfall = std::max(0.0f, value - fAvailableFood);
  fAvailableFood = std::max(0.0f, fAvailableFood - value);
  return shortfall;
}

void C_AH_ROOM_OF_GENERATION::Manage(C_AH_ANTHILL*, int32_t ms) {
  TimeSinceLastManageLunch += ms;
  if (ActionTimer >= ActionTime) {
    // The timer restarts even when the room is full, so the next attempt waits a whole action
    // time.
    ActionTimer = 0;
    const int32_t slot = ReserveGroupSlot();
    if (slot != -1) SpawnGroup(slot);
  }
  // The greenflies' room counts and feeds nobody.
  if (TimeSinceLastManageLunch >= FEEDING_DELAY) {
    // Counting comes before feeding because it refreshes both the number handed to FeedGroups and
    // the bPresent flags that decide who may eat.
    CountGroupsPresent();
    FeedGroups(ms, NbOfGroupsPresentInRoom);
  }
  UpdateSpecial();
}

// Default steps for rooms that have no use for them. Greenflies keep the empty leave, count and
// feed steps, while beetles and gnats keep the empty UpdateSpecial.
void C_AH_ROOM_OF_GENERATION::SpawnGroup(int32_t) {}
void C_AH_ROOM_OF_GENERATION::MakeGroupLeave(int32_t) {}
int32_t C_AH_ROOM_OF_GENERATION::ReserveGroupSlot() { return 0; }
void C_AH_ROOM_OF_GENERATION::CountGroupsPresent() {}
void C_AH_ROOM_OF_GENERATION::FeedGroups(int32_t, int32_t) {}
void C_AH_ROOM_OF_GENERATION::UpdateSpecial() {}

int32_t C_AH_ROOM_OF_GENERATION::ReserveSlot() {
  if (!lpGroups || CountGroups() >= MaxNbOfGroups) return -1;
  const int32_t slot = lpGroups->InsertElement();
  if (slot == -1) return -1;
  // Both counts rise before there is a group, since it will be born inside the room. GiveSlotBack
  // takes them down again if the spawn fails.
  ++NbOfGroupsAttachedToRoom;
  ++NbOfGroupsPresentInRoom;
  return slot;
}

namespace {

// The milkers of the camp that reserved a greenfly of the group in this room's slot
// forget it: the slot's next group is none of theirs.
void ForgetMilkersOfSlot(const C_AH_ROOM_OF_GENERATION& room, int32_t slot) {
  if (!dynamic_cast<const C_AH_ROOM_OF_GREENFLIES*>(&room) || !lpTheCamps) return;
  const C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(room.iCamp);
  const T_SLOTLIST* list = camp ? camp->lpWorkersList : nullptr;
  // Job, room and slot must match together, because slot numbers repeat from room to room. A null
  // list starts at -1 and skips the loop.
  for (int32_t s = list ? list->FirstSlot : -1; s != -1; s = SlotList_next(list, s))
    if (auto* milker = dynamic_cast<GroupOfWorkers*>(GetGroupFromWorldId(WorldIdList_get(list, s)));
        milker && milker->Job.iJobCode == 17 && milker->Job.iRoomA == room.INT_ID && milker->Job.iGreenflySlot == slot)
      milker->Job.iGreenflySlot = milker->Job.iGreenflyMember = -1;
}

}  // namespace

void C_AH_ROOM_OF_GENERATION::RemoveGroup(int32_t slot) {
  const S_AH_PET_GROUP* pet = GetPetGroup(slot);
  if (!pet) return;
  // A group that dies at home is no longer present there either: the greenflies' room
  // never counts its groups again, so its count must not keep the dead one.
  const bool present = pet->bPresent != 0;
  // The entry is gone after this, which is why bPresent was read beforehand; pet must not be used
  // below.
  lpGroups->DeleteElement(slot);
  ForgetMilkersOfSlot(*this, slot);
  // Every death counts, the last group's too; never below none.
  if (NbOfGroupsAttachedToRoom > 0) --NbOfGroupsAttachedToRoom;
  if (present && NbOfGroupsPresentInRoom > 0) --NbOfGroupsPresentInRoom;
}

void C_AH_ROOM_OF_GENERATION::AttachGroup(int32_t slot, GroupeDravonel* group) {
  S_AH_PET_GROUP* pet = GetPetGroup(slot);
  if (!pet) return;
  pet->lpGroup = group;
  pet->bLeft = 0;
  pet->StarvingTimer = 0;
  // A reused slot must not hand the former group's greenflies to the new one.
  pet->Greenflies.clear();
  // The group learns its home and its place in the list: it flies home from there when
  // hungry, and leaves the list when it dies.
  if (auto* pets = dynamic_cast<GroupOfPets*>(group)) {
    pets->iRoomPlace = INT_ID;
    pets->iRoomSlot = slot;
    pets->bSentOut = 0;
  }
  // Has to follow the assignment of lpGroup, through which SetPresent reaches the group's own
  // flag.
  SetPresent(*pet, true);
}

// Undoes ReserveSlot for a slot that never got its group. Unlike RemoveGroup it lowers the present
// count without asking bPresent, since the reservation had raised it.
void C_AH_ROOM_OF_GENERATION::GiveSlotBack(int32_t slot) {
  if (!GetPetGroup(slot)) return;
  lpGroups->DeleteElement(slot);
  ForgetMilkersOfSlot(*this, slot);
  if (NbOfGroupsAttachedToRoom > 0) --NbOfGroupsAttachedToRoom;
  if (NbOfGroupsPresentInRoom > 0) --NbOfGroupsPresentInRoom;
}

GroupeDravonel* C_AH_ROOM_OF_GENERATION::MakeGroup(int32_t groupCode, const char* model, bool wholeGroup) {
  C_AH_ANTHILL* anthill = GetAnthill();
  DefObjet3D* def = nullptr;
  if (!anthill || !lpS3DEngine || !lpS3DEngine->FindDefObjet3D(model, &def) || !def) return nullptr;
  // The pack gives each model its class.
  const int32_t type = def->iClasse;
  // The type comes from the model's data and goes on to index class features, so a value outside
  // the table ends the attempt here.
  if (type < 0 || type >= NB_INSECT_CLASSES) return nullptr;
  V3E_VECTOR point{};
  float height = 0.0f;
  anthill->GetRandomAHPos(INT_ID, &point, 0.0f, 0.0f, SPAWN_REACH, &height);
  S_GROUP_CREATION record;
  record.camp = iCamp;
  // The random point is relative to the anthill; adding the origin gives the world position that
  // the record holds.
  record.x = point.x + anthill->OrigineAH[0];
  record.y = point.y + anthill->OrigineAH[1];
  record.place = INT_ID;
  record.lpModel = def;
  record.count = 1;
  if (wholeGroup && lpInsecteTypes)
    if (const C_INSECT_FEATURES* f = lpInsecteTypes->GetFeatures(type)) record.count = std::max(f->MaxUnit, 1);
  return CreateGroup(groupCode, type, &record);
}

bool C_AH_ROOM_OF_GENERATION::IsAtHome(const GroupeDravonel* group) const {
  // Both halves must match: for camp 2 the situation has to be 3 and the index this room's own. A
  // null group is not at home.
  return group && group->iSituation == iCamp + 1 && group->iSituation_Index == INT_ID;
}

void C_AH_ROOM_OF_GENERATION::CountPresent() {
  int32_t count = 0;
  for (int32_t s = lpGroups ? lpGroups->GetFirstSlot() : -1; s != -1; s = lpGroups->GetNextSlot(s)) {
    S_AH_PET_GROUP* pet = GetPetGroup(s);
    if (!pet->lpGroup) continue;
    if (IsAtHome(pet->lpGroup)) {
      // Tests the old flag, so it must run before SetPresent. This way a returning group is
      // welcomed once, not at each count.
      if (!pet->bPresent && !pet->bLeft) EnterHomeRoom(pet->lpGroup);
      SetPresent(*pet, true);
      ++count;
    } else {
      SetPresent(*pet, false);
      --count;
    }
  }
  NbOfGroupsPresentInRoom = std::max(0, count);
}

bool C_AH_ROOM_OF_GENERATION::FeedGroup(S_AH_PET_GROUP& pet) {
  const float perHunger = lpTheAnthills ? lpTheAnthills->FoodPointsPerHungerPointForPets : 0.0f;
  const float pointsPerHunger = lpTheAnthills ? lpTheAnthills->FoodPointsPerHungerPoint : 0.0f;
  // Truncated twice, so part points are not charged. Hunger 2.5 with 3 living members gives 7.5,
  // cut to 7; at 4 food points per hunger point the need is 28. If the store holds 20, the group
  // eats 20 and the shortfall is 8.
  const float need =
      std::trunc(std::trunc(pet.lpGroup->fHunger * static_cast<float>(LiveMembers(pet.lpGroup))) * perHunger);
  const float shortfall = TakeFoodFromRoom(need);
  const float eaten = need - shortfall;
  if (eaten > 0.0f && pointsPerHunger > 0.0f) pet.lpGroup->FeedMembers(eaten / pointsPerHunger);
  // Less than one whole food point does not count as a meal, so the group goes on starving even if
  // it got a crumb.
  return !(eaten < 1.0f);
}

void C_AH_ROOM_OF_GENERATION::StarveOrLeave(int32_t slot, S_AH_PET_GROUP& pet, int32_t ms) {
  pet.StarvingTimer += ms;
  // Two conditions: this group has starved long enough, and more than DtLeave has passed since the
  // room's last departure. That second timer is shared and reset below, so several starving groups
  // go out one at a time.
  if (pet.StarvingTimer >= TimeStarvingBeforeLeaving && DtLeave < TimeSinceLastLeave) {
    MakeGroupLeave(slot);
    pet.StarvingTimer = 0;
    TimeSinceLastLeave = 0;
  }
}

void C_AH_ROOM_OF_GENERATION::LeaveRoom(int32_t slot, uint8_t moveValue) {
  S_AH_PET_GROUP* pet = GetPetGroup(slot);
  C_AH_ANTHILL* anthill = GetAnthill();
  if (CountGroups() == 0 || !pet || !pet->lpGroup || !anthill) return;
  GroupeDravonel* group = pet->lpGroup;
  group->HideIcon();
  // The old actions are cleared before the move is given, so that nothing queued earlier competes
  // with leaving.
  group->ClearAllCodedActions();
  V3E_VECTOR door{};
  float height = 0.0f;
  anthill->GetGroundPoint(anthill->InAndOutPlaceID, 0.0f, 0.0f, &door, &height);
  const V3E_VECTOR world = anthill->LocalToWorld(door);
  group->GiveOrder(ORDER_MOVE, LEVEL_COLONY, world.x, world.y, moveValue);
  // The group keeps its entry and stays attached; it is marked as gone, not removed, so its slot
  // is not free for a new spawn.
  SetLeft(*pet);
  if (lpSender) {
    S_EVENEMENTSENT event{EVENT_PETS_LEAVE, iCamp, 0};
    lpSender->Send(&event);
  }
}

void C_AH_ROOM_OF_GENERATION::SpawnPets(int32_t slot, int32_t groupCode, const char* model, bool wholeGroup) {
  GroupeDravonel* group = MakeGroup(groupCode, model, wholeGroup);
  // No model, no group: the place is free again for the next action time.
  if (!group) {
    GiveSlotBack(slot);
    return;
  }
  AttachGroup(slot, group);
  // Beetles and gnats are born on foot, their members spread round the group.
  if (auto* flying = dynamic_cast<GroupOfFlyingPets*>(group)) flying->Scatter();
}

// Beetles.

void C_AH_ROOM_OF_BEETLES::InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) {
  C_AH_ROOM::InitRoom(index, roomCode, camp, bCreate);
  // The keys are filled by position, so two of the same type in swapped order would still compile
  // and quietly exchange their meaning.
  InitPetRoom({&C_AH_ROOM_TYPES::BeetlesDtLeave, &C_AH_ROOM_TYPES::BeetlesTimeStarvingBeforeLeaving,
               &C_AH_ROOM_TYPES::BeetlesInitialFood, &C_AH_ROOM_TYPES::BeetlesMaxFoodInRoom,
               &C_AH_ROOM_TYPES::BeetlesHeapnumber});
}

void C_AH_ROOM_OF_BEETLES::SpawnGroup(int32_t slot) { SpawnPets(slot, GROUP_BEETLES, BEETLES_MODEL, false); }
void C_AH_ROOM_OF_BEETLES::MakeGroupLeave(int32_t slot) { LeaveRoom(slot, BEETLES_LEAVE_VALUE); }
int32_t C_AH_ROOM_OF_BEETLES::ReserveGroupSlot() { return ReserveSlot(); }
void C_AH_ROOM_OF_BEETLES::CountGroupsPresent() { CountPresent(); }

void C_AH_ROOM_OF_BEETLES::FeedGroups(int32_t ms, int32_t present) {
  // Runs before the early return, so the wait between departures goes on while nobody is home.
  TimeSinceLastLeave += ms;
  if (present <= 0) return;
  const int32_t hungry = lpTheAnthills ? lpTheAnthills->HungerForLunch : 1;
  for (int32_t s = lpGroups->GetFirstSlot(); s != -1;) {
    const int32_t next = lpGroups->GetNextSlot(s);
    S_AH_PET_GROUP* pet = GetPetGroup(s);
    // A group that is away or not yet hungry is passed over and its StarvingTimer stands still.
    // The timer grows only on a pass where a hungry group at home gets no meal.
    if (pet->lpGroup && pet->bPresent && pet->lpGroup->fHunger >= static_cast<float>(hungry)) {
      if (FeedGroup(*pet))
        pet->StarvingTimer = 0;
      else
        StarveOrLeave(s, *pet, ms);
    }
    s = next;
  }
}

// Gnats.

void C_AH_ROOM_OF_GNATS::InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) {
  C_AH_ROOM::InitRoom(index, roomCode, camp, bCreate);
  InitPetRoom({&C_AH_ROOM_TYPES::GnatsDtLeave, &C_AH_ROOM_TYPES::GnatsTimeStarvingBeforeLeaving,
               &C_AH_ROOM_TYPES::GnatsInitialFood, &C_AH_ROOM_TYPES::GnatsMaxFoodInRoom,
               &C_AH_ROOM_TYPES::GnatsHeapnumber});
}

void C_AH_ROOM_OF_GNATS::SpawnGroup(int32_t slot) { SpawnPets(slot, GROUP_GNATS, GNATS_MODEL, false); }
void C_AH_ROOM_OF_GNATS::MakeGroupLeave(int32_t slot) { LeaveRoom(slot, 0); }
int32_t C_AH_ROOM_OF_GNATS::ReserveGroupSlot() { return ReserveSlot(); }
void C_AH_ROOM_OF_GNATS::CountGroupsPresent() { CountPresent(); }

void C_AH_ROOM_OF_GNATS::FeedGroups(int32_t ms, int32_t present) {
  TimeSinceLastLeave += ms;
  if (present <= 0) return;
  const int32_t hungry = lpTheAnthills ? lpTheAnthills->HungerForLunch : 1;
  for (int32_t s = lpGroups->GetFirstSlot(); s != -1;) {
    const int32_t next = lpGroups->GetNextSlot(s);
    S_AH_PET_GROUP* pet = GetPetGroup(s);
    // Gnats starve away from home too.
    if (pet->lpGroup && pet->lpGroup->fHunger >= static_cast<float>(hungry)) {
      // bPresent is tested first, so a group that is away takes nothing from the store.
      if (pet->bPresent && FeedGroup(*pet)) pet->StarvingTimer = 0;
      StarveOrLeave(s, *pet, ms);
    }
    s = next;
  }
}

// Greenflies.

void C_AH_ROOM_OF_GREENFLIES::InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) {
  C_AH_ROOM::InitRoom(index, roomCode, camp, bCreate);
  const C_AH_ROOM_TYPES* types = TypesOf(race);
  DtLeave = 0;
  PenaltyPerUnsatisfiedLunch = 0.0f;
  TimeStarvingBeforeLeaving = 0;
  fAvailableFood = 100.0f;
  // A maximum of 0 makes GetFoodPercentage answer -1. The leave times above can stay 0 because
  // this room neither feeds nor sends groups away through StarveOrLeave.
  fMaxFoodInRoom = 0.0f;
  InitGeneration(types ? types->GreenfliesHeapnumber : 0);
}

void C_AH_ROOM_OF_GREENFLIES::SpawnGroup(int32_t slot) {
  SpawnPets(slot, GROUP_GREENFLIES, GREENFLIES_MODEL, true);
  // Fetched again after SpawnPets, which may have given the slot back.
  S_AH_PET_GROUP* pet = GetPetGroup(slot);
  if (!pet || !pet->lpGroup) return;
  // Numbers run from 1 without gaps even if member slots have some: members in slots 0 and 2
  // become 1 and 2. GetGreenfly relies on number n standing at index n - 1.
  int32_t number = 0;
  for (int32_t m = 0; m <= pet->lpGroup->Members.GetHighestSlot(); ++m)
    if (pet->lpGroup->Members.Get(m)) pet->Greenflies.push_back(S_AH_GREENFLY{++number, 0.0f, 0});
}

int32_t C_AH_ROOM_OF_GREENFLIES::ReserveGroupSlot() { return ReserveSlot(); }

void C_AH_ROOM_OF_GREENFLIES::UpdateSpecial() {
  if (CountGroups() == 0 || NbOfGroupsPresentInRoom == 0) return;
  for (int32_t s = lpGroups->GetFirstSlot(); s != -1; s = lpGroups->GetNextSlot(s)) {
    S_AH_PET_GROUP* pet = GetPetGroup(s);
    if (!pet->lpGroup || !pet->bPresent) continue;
    // New greenflies start with no honeydew, so a group spawned in this Manage call is sent to
    // graze in the same call.
    const bool holds = std::any_of(pet->Greenflies.begin(), pet->Greenflies.end(),
                                   [](const S_AH_GREENFLY& g) { return g.fHoneydew > 0.0f; });
    if (holds) continue;
    // All milked: the greenflies go out empty and come back full only from a meal.
    for (int32_t m = 0; m <= pet->lpGroup->Members.GetHighestSlot(); ++m)
      if (auto* greenfly = dynamic_cast<cGreenfly*>(pet->lpGroup->Members.Get(m))) greenfly->iIsGreenflyIsFull = 0;
    pet->lpGroup->GiveOrder(ORDER_GRAZE, LEVEL_COLONY, 0.0f, 0.0f, 0);
    // No step of this room recounts its groups, so the number must be lowered by hand along with
    // the flag. SetPresent is used instead of SetLeft, so the group is not marked as sent away for
    // good.
    if (NbOfGroupsPresentInRoom > 0) --NbOfGroupsPresentInRoom;
    SetPresent(*pet, false);
  }
}

int32_t C_AH_ROOM_OF_GREENFLIES::CountFullGreenflies() const {
  if (CountGroups() == 0 || NbOfGroupsPresentInRoom == 0) return 0;
  int32_t full = 0;
  for (int32_t s = lpGroups->GetFirstSlot(); s != -1; s = lpGroups->GetNextSlot(s))
    if (const S_AH_PET_GROUP* pet = GetPetGroup(s); pet->bPresent)
      for (const S_AH_GREENFLY& g : pet->Greenflies) full += g.fHoneydew > 0.0f;
  return full;
}

int32_t C_AH_ROOM_OF_GREENFLIES::FindFullGreenfly(int32_t* number) const {
  if (number) *number = -1;
  for (int32_t s = lpGroups ? lpGroups->GetFirstSlot() : -1; s != -1; s = lpGroups->GetNextSlot(s)) {
    const S_AH_PET_GROUP* pet = GetPetGroup(s);
    if (!pet->bPresent) continue;
    for (const S_AH_GREENFLY& g : pet->Greenflies)
      if (g.fHoneydew > 0.0f && !g.bReserved) {
        if (number) *number = g.iNumber;
        return s;
      }
  }
  return -1;
}

// Numbers start at 1, so n = 3 reads index 2, and 0 or a number past the end gives null. The
// pointer goes into the vector and must not be kept once the slot is attached to a new group.
S_AH_GREENFLY* C_AH_ROOM_OF_GREENFLIES::GetGreenfly(int32_t slot, int32_t n) const {
  S_AH_PET_GROUP* pet = GetPetGroup(slot);
  if (!pet || n < 1 || n > static_cast<int32_t>(pet->Greenflies.size())) return nullptr;
  return &pet->Greenflies[static_cast<size_t>(n - 1)];
}
