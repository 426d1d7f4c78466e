#include "world/GroupeDravonel.h"

#include "core/StubCalls.h"
#include "world/Monde.h"

GroupeDravonel::GroupeDravonel(const S_GROUP_CREATION* record) : ObjetMonde(record) {
  lpGroup = this;
  SetKindFlag(KIND_GROUP);
  if (record) Camp = record->camp;
}

void GroupeDravonel::UpdatePosition() {
  if (monde) monde->UpdateObjectCell(this);
}

void GroupeDravonel::CountFriend(GroupeDravonel*) { ++iFriendsSeen; }

void GroupeDravonel::CountEnemy(GroupeDravonel* other) {
  ++iEnemiesSeen;
  const float dx = other->vCurrentPos[0] - vCurrentPos[0];
  const float dy = other->vCurrentPos[1] - vCurrentPos[1];
  const float d2 = dx * dx + dy * dy;
  EnemyCentre[0] += other->vCurrentPos[0];
  EnemyCentre[1] += other->vCurrentPos[1];
  if (d2 < fClosestEnemyDist2) {
    fClosestEnemyDist2 = d2;
    iClosestEnemy = other->Id;
  }
}

void GroupeDravonel::EndPerception() { NoteStubCall("GroupeDravonel::EndPerception", Id); }
void GroupeDravonel::UpdateHungerState() { NoteStubCall("GroupeDravonel::UpdateHungerState", Id); }
void GroupeDravonel::UpdateBloodLust(int ms) { dwBloodLustTimer += static_cast<uint32_t>(ms); }
void GroupeDravonel::KillAllMembers() { mort = 1; }
void GroupeDravonel::CollectMembers() { NoteStubCall("GroupeDravonel::CollectMembers", Id); }
void GroupeDravonel::Update(int) { NoteStubCall("GroupeDravonel::Update", Id); }
void GroupeDravonel::MoveMembers(int) { NoteStubCall("GroupeDravonel::MoveMembers", Id); }
void GroupeDravonel::StepMembers(int) { NoteStubCall("GroupeDravonel::StepMembers", Id); }
void GroupeDravonel::ComputeBarycentre() { NoteStubCall("GroupeDravonel::ComputeBarycentre", Id); }
void GroupeDravonel::RecoverFromBlocking() { NoteStubCall("GroupeDravonel::RecoverFromBlocking", Id); }
void GroupeDravonel::SmoothMembers() { NoteStubCall("GroupeDravonel::SmoothMembers", Id); }
void GroupeDravonel::SmoothGroup() { NoteStubCall("GroupeDravonel::SmoothGroup", Id); }
void GroupeDravonel::MetamorphoseMembers() { NoteStubCall("GroupeDravonel::MetamorphoseMembers", Id); }
void GroupeDravonel::UpdateMorale(const bool*) { NoteStubCall("GroupeDravonel::UpdateMorale", Id); }
