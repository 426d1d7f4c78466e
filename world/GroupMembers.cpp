// The operations of a group over its member insects.
#include "core/StubCalls.h"
#include "net/Reseau.h"
#include "world/GroupeDravonel.h"

// Least bodies until the member insects exist: each notes its call.
void GroupeDravonel::ScatterMembersAtStart() { NoteStubCall("GroupeDravonel::ScatterMembersAtStart", Id); }
void GroupeDravonel::SnapPositions() { NoteStubCall("GroupeDravonel::SnapPositions", Id); }
void GroupeDravonel::KillAllMembers() { mort = 1; }
void GroupeDravonel::KillAndHideAllMembers(bool) { mort = 1; }
void GroupeDravonel::MetamorphoseMembers() { NoteStubCall("GroupeDravonel::MetamorphoseMembers", Id); }

bool GroupeDravonel::MergeWith(int32_t id) {
  if (IsNetworkGame()) {
    NoteStubCall("GroupeDravonel::SendMergeMessage", Id);
    return false;
  }
  return DoMerge(id);
}

bool GroupeDravonel::DoMerge(int32_t) {
  NoteStubCall("GroupeDravonel::DoMerge", Id);
  return false;
}
