#include "world/GroupOfBurst.h"

#include "core/StubCalls.h"

void GroupOfBurst::UpdateBurst() { NoteStubCall("GroupOfBurst::UpdateBurst", Id); }
