/*
 * Keeps an army's list of group ids in step with each group's iArmyID, works out the centre and
 * slowest speeds from the members, and hands orders down to them. The Order methods run the
 * matching Do method at once outside a network game and send the order through the network army
 * manager in one. A Do method first lets BeginOrder record the status, then GiveOrderToGroups
 * passes the order on. Groups are held by world id and looked up at each use, so an id that no
 * longer names a group gives null and is skipped.
 */
#include "world/ArmeeDravonel.h"

#include "net/Reseau.h"
#include "world/ArmyNetwork.h"
#include "world/GroupeDravonel.h"
#include "world/PlayerIcons.h"
#include "world/PlayerSelection.h"

namespace {

void SetArmyMember(GroupeDravonel* group, bool member) {
  if (group->lpIcon) PlayerIcons->SetIconArmyMember(group->lpIcon, member);
}

// A group leaving its army: its icon shows again, and the orders the army and the
// player gave it as a member go.
void Release(GroupeDravonel* group) {
  SetArmyMember(group, false);
  group->iArmyID = WORLD_ID_NONE;
  group->ClearArmyAndPlayerOrders();
}

}  // namespace

ArmeeDravonel::ArmeeDravonel(const S_GROUP_CREATION* record) : ObjetMonde(record) {
  lpArmy = this;
  SetKindFlag(KIND_ARMY);
}

ArmeeDravonel::~ArmeeDravonel() {
  for (int32_t i = 0; i < NbGroup; ++i) {
    GroupeDravonel* group = GetGroup(i);
    // Release leaves the table alone, so the loop can run over it; RemoveGroup would move later
    // ids down under the index and groups would be passed over. A listed group that now names
    // another army is left as it is.
    if (group && group->iArmyID == Id) Release(group);
  }
  NbGroup = 0;
  TabGroupID.clear();
  PlayerSelection->ForgetGroundSelectObject(Id);
}

GroupeDravonel* ArmeeDravonel::GetGroup(int32_t i) const {
  // A count read from a save may stand before its table does.
  if (i < 0 || i >= NbGroup || static_cast<size_t>(i) >= TabGroupID.size()) return nullptr;
  return GetGroupFromWorldId(TabGroupID[static_cast<size_t>(i)]);
}

void ArmeeDravonel::AddGroup(GroupeDravonel* group) {
  if (group) AddGroup(group->Id);
}

void ArmeeDravonel::AddGroup(int32_t groupId) {
  GroupeDravonel* group = GetGroupFromWorldId(groupId);
  if (!group || group->iArmyID == Id) return;
  // The former army has to let go before iArmyID changes below, since its RemoveGroup does nothing
  // for a group that no longer names it.
  if (ArmeeDravonel* former = GetArmyFromWorldId(group->iArmyID)) former->RemoveGroup(groupId);
  // From an empty table the capacity goes to 8 with the first group and to 16 with the ninth.
  if (static_cast<size_t>(NbGroup) >= TabGroupID.size()) TabGroupID.resize(TabGroupID.size() + GROUP_IDS_STEP);
  TabGroupID[static_cast<size_t>(NbGroup++)] = groupId;
  // A numbered army's icon stands for its groups' icons.
  if (IsNumbered()) SetArmyMember(group, true);
  group->iArmyID = Id;
  group->ClearArmyAndPlayerOrders();
  UpdateCenter();
  UpdateSlowestSpeeds();
  Camp = group->Camp;
  if (lpIcon) PlayerIcons->SetIconArmyMember(lpIcon, false);
}

void ArmeeDravonel::RemoveGroup(int32_t groupId) {
  GroupeDravonel* group = GetGroupFromWorldId(groupId);
  if (!group || group->iArmyID != Id) return;
  Release(group);
  const int32_t before = NbGroup;
  for (int32_t i = 0; i < NbGroup; ++i) {
    if (TabGroupID[static_cast<size_t>(i)] != groupId) continue;
    // Removing 7 from 4, 7, 9 leaves 4, 9 with NbGroup at 2. The order is kept because the first
    // entry is the group whose position the army takes in ArmeeManager::Update.
    for (int32_t j = i; j + 1 < NbGroup; ++j)
      TabGroupID[static_cast<size_t>(j)] = TabGroupID[static_cast<size_t>(j + 1)];
    --NbGroup;
    break;
  }
  UpdateSlowestSpeeds();
  UpdateCenter();
  // An army left without groups has nothing for its icon to stand for.
  if (before == 1 && NbGroup == 0 && lpIcon) PlayerIcons->SetIconArmyMember(lpIcon, true);
}

void ArmeeDravonel::UpdateCenter() {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  int32_t n = 0;
  for (int32_t i = NbGroup - 1; i >= 0; --i) {
    const GroupeDravonel* group = GetGroup(i);
    if (!group) continue;
    x += group->Position[0];
    y += group->Position[1];
    z += group->Position[2];
    ++n;
  }
  // The mean is over the groups found, not over NbGroup: x of 10 and 20 beside a stale id gives
  // 15. With none found the old centre stays, and nothing is divided by zero.
  if (n == 0) return;
  const float count = static_cast<float>(n);
  XCapitaine = x / count;
  YCapitaine = y / count;
  ZCapitaine = z / count;
  // A destination of 0 stands for one not set yet and is filled from the centre, each axis by
  // itself.
  if (XDestCapitaine == 0.0f) XDestCapitaine = XCapitaine;
  if (YDestCapitaine == 0.0f) YDestCapitaine = YCapitaine;
}

void ArmeeDravonel::UpdateSlowestSpeeds() {
  // 100 is both the start and the ceiling: walkers at 3 and 5 with a flyer at 8 give 3 and 8,
  // while an army without flyers keeps 100 for the air.
  VitesseDuGroupeLePlusLentSol = 100.0f;
  VitesseDuGroupeLePlusLentVol = 100.0f;
  for (int32_t i = NbGroup - 1; i >= 0; --i) {
    const GroupeDravonel* group = GetGroup(i);
    if (!group) continue;
    if (group->bAirborne) {
      if (group->fFlyingSpeed < VitesseDuGroupeLePlusLentVol) VitesseDuGroupeLePlusLentVol = group->fFlyingSpeed;
    } else if (group->fWalkingSpeed < VitesseDuGroupeLePlusLentSol) {
      VitesseDuGroupeLePlusLentSol = group->fWalkingSpeed;
    }
  }
}

void ArmeeDravonel::ClearTargets() {
  for (int32_t i = NbGroup - 1; i >= 0; --i)
    if (GroupeDravonel* group = GetGroup(i)) group->ClearTargets();
}

void ArmeeDravonel::ClearOrderTargets() {
  for (int32_t i = NbGroup - 1; i >= 0; --i)
    if (GroupeDravonel* group = GetGroup(i)) group->ClearOrderTargets();
}

void ArmeeDravonel::AddTarget(int32_t id) {
  for (int32_t i = NbGroup - 1; i >= 0; --i)
    if (GroupeDravonel* group = GetGroup(i)) group->AddTarget(id);
}

void ArmeeDravonel::AddOrderTarget(int32_t id) {
  for (int32_t i = NbGroup - 1; i >= 0; --i)
    if (GroupeDravonel* group = GetGroup(i)) group->AddOrderTarget(id);
}

void ArmeeDravonel::SetWanderRadius(float r) {
  for (int32_t i = NbGroup - 1; i >= 0; --i)
    if (GroupeDravonel* group = GetGroup(i)) group->fWanderRadius = r;
}

// ---------------------------------------------------------------------------------
// Orders

void ArmeeDravonel::OrderMove(float x, float y) {
  // In a network game without a manager the order is dropped; the local form does not step in.
  if (!IsNetworkGame())
    DoMove(x, y);
  else if (cNetworkArmyManager* manager = GetNetworkArmyManager())
    manager->SendArmyMove(this, x, y);
}

void ArmeeDravonel::OrderAttack(int32_t target, uint8_t flag) {
  if (!IsNetworkGame())
    DoAttack(target, flag);
  else if (cNetworkArmyManager* manager = GetNetworkArmyManager())
    manager->SendArmyAttack(this, target, flag);
}

void ArmeeDravonel::OrderPatrol(float x, float y) {
  if (!IsNetworkGame())
    // Outside network games the groups keep their own wander centre and radius.
    DoPatrol(x, y, 0.0f, 0.0f, 0.0f);
  else if (cNetworkArmyManager* manager = GetNetworkArmyManager())
    manager->SendArmyPatrol(this, x, y);
}

void ArmeeDravonel::Order7(float x, float y) {
  if (!IsNetworkGame())
    DoOrder7(x, y);
  else if (cNetworkArmyManager* manager = GetNetworkArmyManager())
    manager->SendArmyOrder7(this, x, y);
}

void ArmeeDravonel::OrderStop() {
  if (!IsNetworkGame())
    DoStop();
  else if (cNetworkArmyManager* manager = GetNetworkArmyManager())
    manager->SendArmyStop(this);
}

bool ArmeeDravonel::BeginOrder(int32_t status, uint8_t autoReact) {
  if (NbGroup < 1) return false;
  StatusCapitaine = status;
  // An attack's flag stays here until the next order; the other orders pass 0 and so clear it.
  bAutoReact = autoReact;
  return true;
}

void ArmeeDravonel::HideMemberIcons() {
  for (int32_t i = 0; i < NbGroup; ++i) {
    GroupeDravonel* group = GetGroup(i);
    if (!group || !group->lpIcon) continue;
    PlayerIcons->SetIconArmyMember(group->lpIcon, true);
    PlayerIcons->ForgetIcon(group->lpIcon);
  }
}

void ArmeeDravonel::GiveOrderToGroups(int32_t code, float a, float b, uint8_t c) {
  if (lpIcon) HideMemberIcons();
  // Stop forgets the order at once; any other is kept through the next step.
  if (code != ORDER_IDLE) bAvoidFirstIsActionGotoDone = 1;
  for (int32_t i = NbGroup - 1; i >= 0; --i)
    if (GroupeDravonel* group = GetGroup(i)) group->GiveOrder(code, LEVEL_ARMY, a, b, c);
}

void ArmeeDravonel::DoMove(float x, float y) {
  if (!BeginOrder(STATUS_MOVE, 0)) return;
  GiveOrderToGroups(ORDER_MOVE, x, y, 0);
}

void ArmeeDravonel::DoAttack(int32_t target, uint8_t flag) {
  if (!BeginOrder(STATUS_ATTACK, flag)) return;
  // The id travels in a float because GiveOrder takes its two values that way; whole numbers up to
  // 16777216 come through a float unchanged.
  GiveOrderToGroups(ORDER_ATTACK, static_cast<float>(target), 3.0f, flag);
}

void ArmeeDravonel::DoPatrol(float x, float y, float centreX, float centreY, float radius) {
  if (!BeginOrder(STATUS_PATROL, 0)) return;
  // The sender's wander centre and radius, the same on every machine.
  if (IsNetworkGame())
    for (int32_t i = 0; i < NbGroup; ++i)
      if (GroupeDravonel* group = GetGroup(i)) {
        group->WanderCentre[0] = centreX;
        group->WanderCentre[1] = centreY;
        group->fWanderRadius = radius;
      }
  GiveOrderToGroups(ORDER_PATROL, x, y, 0);
}

void ArmeeDravonel::DoOrder7(float x, float y) {
  if (!BeginOrder(STATUS_HOLD, 0)) return;
  GiveOrderToGroups(ORDER_HOLD, x, y, 0);
}

void ArmeeDravonel::DoStop() {
  // BeginOrder has already set STATUS_STOP here, so GiveOrderToGroups has no status to hold over
  // the next step.
  if (!BeginOrder(STATUS_STOP, 0)) return;
  GiveOrderToGroups(ORDER_IDLE, 0.0f, 0.0f, 0);
}
