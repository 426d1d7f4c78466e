// The operations of a group over its member insects.
#include <algorithm>
#include <climits>

#include "core/GameState.h"
#include "insects/CombattanteDravonel.h"
#include "insects/ElementGroupe.h"
#include "insects/GroundInsects.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "insects/InsecteVolant.h"
#include "net/Reseau.h"
#include "render/CameraSarvekliere.h"
#include "render/ObjetSarvek3D.h"
#include "world/GroupOfBurst.h"
#include "world/GroupOfDoorkeepers.h"
#include "world/GroupOfPunchingBall.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

// One snapshot buffer serves every group: CollectMembers overwrites it from slot 0, so its content
// belongs to whichever group collected last. Entries at or past NbCollectedMembers are leftovers
// and must not be read.
ElementGroupe* CollectedMembers[MAX_GROUP_MEMBERS] = {};
int32_t NbCollectedMembers = 0;

namespace {

// Calls f(member) for every member; f may not remove members.
template <class F>
void ForEachMember(GroupMemberList& list, F f) {
  // Slots can have holes, so the walk goes up to the highest slot and skips the empty ones instead
  // of counting members. The upper bound is read again on each turn.
  for (int32_t slot = 0; slot <= list.GetHighestSlot(); ++slot)
    if (ElementGroupe* m = list.Get(slot)) f(m);
}

}  // namespace

// Takes the leader again on each turn until none is left. A member leaves the list before it is
// deleted, so the list never holds a dangling pointer.
void GroupeDravonel::DeleteMembers() {
  while (ElementGroupe* member = Members.Leader()) {
    Members.Remove(member);
    delete member;
  }
}

const C_INSECT_FEATURES* GroupeDravonel::LeaderFeatures() const {
  // The type table is tested before the leader, so without it the result is null even when the
  // group has members. An empty group answers with the features of its own class.
  if (!lpInsecteTypes) return nullptr;
  ElementGroupe* leader = LeaderInsect();
  return leader ? leader->GetFeatures() : lpInsecteTypes->GetFeatures(iClassIndex);
}

int32_t GroupeDravonel::AddMember(ElementGroupe* member) {
  const int32_t slot = Members.Add(member);
  // The back pointer is written only once a slot was granted. A refused member keeps its old
  // lpGroup and stays the caller's concern: CreateMembersOf deletes it, DoMerge hands it back to
  // the group it came from.
  if (slot != GroupMemberList::NO_SLOT) member->lpGroup = this;
  return slot;
}

void GroupeDravonel::ScatterMembersAtStart() {
  bool first = true;
  ForEachMember(Members, [&](ElementGroupe* m) {
    float x = vCurrentPos[0], y = vCurrentPos[1];
    // The first member stands exactly on the group's position; the others are shifted from it by
    // the same distance on both axes, so they land on its diagonals.
    if (!first) {
      // The four directions are the sign pairs of the shift: 0 is (+,+), 1 is (-,+), 2 is (+,-)
      // and 3 is (-,-). With direction 1 and d = 7 a member stands at x - 7, y + 7.
      const int32_t direction = RandomModulo(100) % 4;
      const float d = static_cast<float>(RandomModulo(20));
      x += direction == 0 || direction == 2 ? d : -d;
      y += direction == 0 || direction == 1 ? d : -d;
    }
    first = false;
    m->x = x;
    m->y = y;
    m->iLife = m->GetMaxLife();
  });
}

void GroupeDravonel::ComputeBarycentre() {
  const int32_t n = GetMemberCount();
  // Returning here avoids a division by zero and leaves the old barycentre and bAirborne as they
  // were.
  if (n <= 0) return;
  float sum[3] = {0.0f, 0.0f, 0.0f};
  bAirborne = 0;
  ForEachMember(Members, [&](ElementGroupe* m) {
    sum[0] += m->x;
    sum[1] += m->y;
    sum[2] += m->z;
    // One flying member is enough to make the whole group airborne.
    if (m->bFlying) bAirborne = 1;
  });
  for (int i = 0; i < 3; ++i) Position[i] = Barycentre[i] = sum[i] / static_cast<float>(n);
}

void GroupeDravonel::SnapPositions() {
  // An empty group has no barycentre: it stays where it was put.
  if (GetMemberCount() == 0) return;
  ComputeBarycentre();
  // The next position equals the present one, for the group here and for the members below, so the
  // smoothing finds no distance left to cover after a snap.
  for (int i = 0; i < 4; ++i) vCurrentPos[i] = NextPosition[i] = Barycentre[i];
  ForEachMember(Members, [](ElementGroupe* m) {
    m->NextPosition[0] = m->x;
    m->NextPosition[1] = m->y;
    m->NextPosition[2] = m->z;
  });
}

// Fills the snapshot that the movement code walks in place of the live list. It must run again
// after members are added or removed, or those loops see the old set.
void GroupeDravonel::CollectMembers() {
  NbCollectedMembers = 0;
  ForEachMember(Members, [](ElementGroupe* m) { CollectedMembers[NbCollectedMembers++] = m; });
}

void GroupeDravonel::KillAllMembers() { KillAndHideAllMembers(false); }

void GroupeDravonel::KillAndHideAllMembers(bool toOrigin) {
  // A dying member may take itself out of the list: kill a copy of it.
  CollectMembers();
  const int32_t n = NbCollectedMembers;
  // The second, local copy keeps this loop independent of the shared buffer, should anything run
  // by Die collect members again.
  ElementGroupe* members[MAX_GROUP_MEMBERS];
  for (int32_t i = 0; i < n; ++i) members[i] = CollectedMembers[i];
  for (int32_t i = 0; i < n; ++i) {
    if (toOrigin) members[i]->x = members[i]->y = 0.0f;
    // The group's cause of death is handed down before Die, so that it is already in place while
    // the member dies.
    members[i]->iDeathCause = iDeathCause;
    members[i]->Die();
    if (toOrigin && members[i]->lpModel) members[i]->lpModel->Hide(1);
  }
}

void GroupeDravonel::ForgetTargetInsect(const Insecte* insect) {
  ForEachMember(Members, [insect](ElementGroupe* m) {
    // The null test matters: without it a null insect would match every member that has no target
    // and stop it.
    if (!insect || m->dwInsectCible != insect) return;
    m->dwInsectCible = nullptr;
    // Both the destination and the steer target become the member's own position, so it does not
    // go on walking toward the forgotten insect.
    m->Destination[0] = m->SteerTarget[0] = m->x;
    m->Destination[1] = m->SteerTarget[1] = m->y;
  });
}

void GroupeDravonel::MetamorphoseMembers() {
  ForEachMember(Members, [](ElementGroupe* m) { m->Metamorphose(); });
}

void GroupeDravonel::ReloadMembersFeatures() {
  ForEachMember(Members, [](ElementGroupe* m) { m->ReloadFeatures(); });
}

bool GroupeDravonel::CanMergeWith(int32_t id) const {
  const GroupeDravonel* other = GetLiveGroup(id);
  if (!other || other == this || other->iSituation != iSituation || other->iSituation_Index != iSituation_Index)
    return false;
  const ElementGroupe* leader = LeaderInsect();
  const ElementGroupe* otherLeader = other->LeaderInsect();
  if (!leader || !otherLeader || otherLeader->iClassIndex != leader->iClassIndex) return false;
  if (bIsInBloodLust || other->bIsInBloodLust) return false;
  // Room for a single insect is enough, because DoMerge moves as many as fit and leaves the rest
  // in the other group.
  return GetMemberCount() != MaxUnitInGroup;
}

// The result means different things: in a network game true says that the request was sent,
// otherwise that at least one insect changed group.
bool GroupeDravonel::MergeWith(int32_t id) {
  if (IsNetworkGame()) {
    // Every machine merges at the message's turn; here only whether one was sent.
    if (id == Id || !GetGroupFromWorldId(id)) return false;
    SendMergeMessage(id);
    return true;
  }
  return DoMerge(id);
}

// Tests the conditions again on its own, since in a network game the groups may have changed
// between the sending of the message and its turn.
bool GroupeDravonel::DoMerge(int32_t id) {
  GroupeDravonel* other = GetLiveGroup(id);
  if (!other || other == this || other->GetMemberCount() == 0) return false;
  if (other->iSituation != iSituation || other->iSituation_Index != iSituation_Index) return false;
  const ElementGroupe* leader = LeaderInsect();
  const ElementGroupe* otherLeader = other->LeaderInsect();
  if (!leader || !otherLeader || otherLeader->iClassIndex != leader->iClassIndex) return false;
  // Keepers leave their door when groups of them become one, as a walk would make them:
  // the door opens and every insect walks again at its own speed, so that none is held
  // in a doorway its new group no longer keeps, nor slowed by a release it never took.
  for (GroupeDravonel* group : {other, static_cast<GroupeDravonel*>(this)})
    if (auto* keepers = group->HasKindFlag(KIND_DOORKEEPERS) ? dynamic_cast<GroupOfDoorkeepers*>(group) : nullptr;
        keepers && keepers->lpBlocking->IsActive())
      keepers->ReleaseDoor();
  bool merged = false;
  // Moves the other group's leader over, one at a time, until this group is full or the other is
  // empty. With a maximum of 10, 7 members here and 5 there, three move and two stay behind.
  while (GetMemberCount() < MaxUnitInGroup && other->GetMemberCount() > 0) {
    ElementGroupe* m = other->LeaderInsect();
    other->Members.Remove(m);
    if (AddMember(m) == GroupMemberList::NO_SLOT) {
      // A refused insect goes back where it came from, so none is left without a group.
      other->AddMember(m);
      break;
    }
    merged = true;
  }
  if (other->GetMemberCount() == 0) other->RemoveFromWorld();
  if (!merged) return false;
  // The old path is dropped and the current order given again, so that it is planned anew for the
  // enlarged group.
  WayPoint.Clear(false);
  const cCodedAction current = *CurrentCodedAction();
  GiveOrder(current.code, current.level, current.a, current.b, current.c);
  return true;
}

void GroupeCombattantesDravonel::CreateMembers(S_GROUP_CREATION* record) {
  CreateMembersOf<CombattanteDravonel>(record);
}

template <class T>
void GroupeDravonel::CreateMembersOf(S_GROUP_CREATION* record) {
  // A null record counts as zero insects, and the function then returns at the test of last
  // without touching speed or life.
  const int32_t n = record ? record->count : 0;
  DefObjet3D* model = record ? const_cast<DefObjet3D*>(record->lpModel) : nullptr;
  // Situation 0 is outdoors; anthills are numbered from 1 in iSituation but from 0 for
  // IsAnthillWatched.
  const bool inViewedAnthill =
      GetCurrentState() == STATE_ANTHILL && iSituation >= 1 && IsAnthillWatched(iSituation - 1);
  float sumX = 0.0f, sumY = 0.0f;
  int32_t created = 0;
  T* last = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    T* insect = new T(record->className, this, model);
    // A full member list refuses the insect: at most 33 members whatever is asked.
    if (AddMember(insect) == GroupMemberList::NO_SLOT) {
      delete insect;
      break;
    }
    if (inViewedAnthill)
      insect->ShowInAnthill();
    else
      insect->SetAnimation(ANIM_WALK, 1, ANIM_NONE);
    sumX += insect->x;
    sumY += insect->y;
    last = insect;
    ++created;
  }
  if (!last) return;
  fWalkingSpeed = last->fBaseSpeed;
  const C_INSECT_FEATURES* f = last->GetFeatures();
  // Features come from INI files: a wild value saturates instead of overflowing.
  const int64_t life = f ? static_cast<int64_t>(f->vie) * MaxUnitInGroup : 0;
  iFullLife = static_cast<int32_t>(std::clamp<int64_t>(life, INT32_MIN, INT32_MAX));
  // The count passed is that of the insects really added, which matches the sums even when the
  // list refused some.
  PlaceAtStart(sumX, sumY, created);
}

// The template's body is in this source file, so the classes used from other files need an
// explicit instantiation here or they fail to link. Burst insects, doorkeepers and punching balls
// are instantiated by their calls below.
template void GroupeDravonel::CreateMembersOf<CombattanteDravonel>(S_GROUP_CREATION* record);
template void GroupeDravonel::CreateMembersOf<cGourdNurse>(S_GROUP_CREATION* record);
template void GroupeDravonel::CreateMembersOf<cWorker>(S_GROUP_CREATION* record);
template void GroupeDravonel::CreateMembersOf<cGreenfly>(S_GROUP_CREATION* record);
template void GroupeDravonel::CreateMembersOf<cFlyingFighter>(S_GROUP_CREATION* record);
template void GroupeDravonel::CreateMembersOf<cPredator>(S_GROUP_CREATION* record);
template void GroupeDravonel::CreateMembersOf<cPrey>(S_GROUP_CREATION* record);

void GroupOfBurst::CreateMembers(S_GROUP_CREATION* record) { CreateMembersOf<cBurst>(record); }
void GroupOfDoorkeepers::CreateMembers(S_GROUP_CREATION* record) { CreateMembersOf<cDoorkeeper>(record); }
void GroupOfPunchingBall::CreateMembers(S_GROUP_CREATION* record) { CreateMembersOf<cPunchingBall>(record); }
