/*
 * Builds and tears down the state that all group kinds share, writes a group's id into its network
 * address, runs the order to follow another group, and derives strength and reaction levels from
 * the leader's features. Other groups and armies are reached by world id and looked up again at
 * each use, so one that has gone shows up as null.
 */
#include "world/GroupeDravonel.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/Chronos.h"
#include "core/Globals.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "world/ArmeeDravonel.h"
#include "world/CampCivilized.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/Monde.h"
#include "world/TheCamps.h"

GroupeDravonel* GetLiveGroup(int32_t id) {
  GroupeDravonel* group = GetGroupFromWorldId(id);
  // RemoveFromWorld sets mort and only schedules the deletion, so an id can still find a group
  // that has already left the world.
  return group && !group->mort ? group : nullptr;
}

GroupeDravonel::GroupeDravonel(const S_GROUP_CREATION* record) : cNetworkedObject(NETWORKED_GROUP), ObjetMonde(record) {
  lpGroup = this;
  for (cCodedAction& action : Actions) action.time = Time.MotionTime;
  LastActionDone.time = Time.MotionTime;
  lpFighterPart = nullptr;
  Init(record);
}

void GroupeDravonel::Init(const S_GROUP_CREATION* record) {
  SetKindFlag(KIND_GROUP);
  if (record) {
    if (record->lpModel) iClassIndex = record->lpModel->iClasse;
    Camp = record->camp;
  }
  // Without a record or model the class index keeps its default 0, which passes this test, so the
  // group takes the race and caste of class 0.
  if (lpGlobals && iClassIndex >= 0 && iClassIndex < NB_INSECT_CLASSES) {
    iRace = lpGlobals->ClassTable.Race[iClassIndex];
    iCaste = lpGlobals->ClassTable.Caste[iClassIndex];
  }
  // Made here because FindBestTarget walks the list without a null check.
  lpslTargetID = std::make_unique<C_SLOTLIST<int32_t>>(TARGET_LIST_SIZE);
  lpslOrderTargetID = std::make_unique<C_SLOTLIST<int32_t>>(TARGET_LIST_SIZE);
  for (cCodedAction& action : Actions) {
    action.code = ORDER_NONE;
    action.level = 0;
  }
  iLastHitStep = Time.MotionStep;
}

GroupeDravonel::~GroupeDravonel() {
  ForgetClosestCandidates();
  DeleteMembers();
  // RemoveFromWorld leaves the army only for fighter groups; this also covers a group deleted
  // without that call.
  if (ArmeeDravonel* army = GetArmy()) army->RemoveGroup(Id);
}

void GroupeDravonel::GetNetworkId(uint8_t address[NETWORK_ADDRESS_SIZE]) const {
  cNetworkedObject::GetNetworkId(address);
  const uint32_t id = static_cast<uint32_t>(Id);
  // Lowest byte first, into bytes 4 to 7: id 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) address[4 + i] = static_cast<uint8_t>(id >> (8 * i));
}

// ---------------------------------------------------------------------------------
// The base kind's member creation (none) and guard start.

void GroupeDravonel::CreateMembers(S_GROUP_CREATION*) {}
void GroupeDravonel::StartGuard(cCodedAction* action) { GuardAt(action->a, action->b); }

// ---------------------------------------------------------------------------------
// Following another group.

bool GroupeDravonel::SetFollowedGroup(int32_t id) {
  iFollowingGroupID = id;
  bFollowMe = 1;
  return true;
}

// The id travels in the order's float parameter, which holds every whole number exactly only up to
// 16777216.
void GroupeDravonel::StartFollowGroup(cCodedAction* action) { SetFollowedGroup(static_cast<int32_t>(action->a)); }

bool GroupeDravonel::StepFollowGroup(cCodedAction*) {
  // With no group to follow the order stays open, whereas losing the followed group finishes it.
  if (iFollowingGroupID == -1) return false;
  const GroupeDravonel* followed = GetLiveGroup(iFollowingGroupID);
  // The followed group is gone: the order ends.
  if (!followed) {
    iFollowingGroupID = -1;
    return true;
  }
  MoveTo(followed->Position[0], followed->Position[1], 1);
  const float dx = followed->Position[0] - Position[0];
  const float dy = followed->Position[1] - Position[1];
  // Compares squares to spare a root: 400 is a distance of 20. An offset of 12 and 16 gives
  // exactly 400 and does not count as following.
  bIsFollowing = dx * dx + dy * dy > 400.0f;
  // SetFollowedGroup raises bFollowMe. Once it is cleared, the order ends at the next step, after
  // one last MoveTo.
  if (bFollowMe) return false;
  iFollowingGroupID = -1;
  return true;
}

// ---------------------------------------------------------------------------------
// Features and accessors.

int32_t GroupeDravonel::GetStrength() const {
  const C_INSECT_FEATURES* f = LeaderFeatures();
  // Size enters as MaxUnitInGroup, not as the members left, so losses alone do not lower this
  // product; only an empty group drops to 0.
  if (!f || GetMemberCount() == 0) return 0;
  // Features come from INI files: a wild value saturates instead of overflowing.
  const int64_t strength = static_cast<int64_t>(f->GenericPower) * iHealth * MaxUnitInGroup;
  // Power 3000000, health 100 and size 10 make 3000000000, which is returned as 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(strength, INT32_MIN, INT32_MAX));
}
int32_t GroupeDravonel::GetPanicLevel() const {
  const C_INSECT_FEATURES* f = LeaderFeatures();
  return f ? f->StrPanicLevel : 0;
}
int32_t GroupeDravonel::GetAttackLevel() const {
  const C_INSECT_FEATURES* f = LeaderFeatures();
  return f ? f->AgrAttackLevel : 0;
}
int32_t GroupeDravonel::GetAttackRavenousLevel() const {
  const C_INSECT_FEATURES* f = LeaderFeatures();
  return f ? f->HgrAttackRavenousLevel : 0;
}

ArmeeDravonel* GroupeDravonel::GetArmy() const { return GetArmyFromWorldId(iArmyID); }

bool GroupeDravonel::IsReadyForPickUp(const GroupeDravonel* carrier) const {
  // Only the player's level is checked; a boarding order at another level does not prevent the
  // pick-up.
  return carrier && iSituation == carrier->iSituation && Actions[LEVEL_PLAYER].code != ORDER_BOARD;
}

// ---------------------------------------------------------------------------------
// The world manager's per-step calls.
