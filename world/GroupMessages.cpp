#include "core/StubCalls.h"
#include "world/GroupeDravonel.h"

void GroupeDravonel::SendOrderMessage(int32_t, int32_t, float, float, uint8_t) {
  NoteStubCall("GroupeDravonel::SendOrderMessage", Id);
}

void GroupeDravonel::SendMergeMessage(int32_t) { NoteStubCall("GroupeDravonel::SendMergeMessage", Id); }
