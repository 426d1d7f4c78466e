#include "world/GroupOfGourdNurse.h"

#include "core/StubCalls.h"

void GroupOfGourdNurse::UpdateNurse() { NoteStubCall("GroupOfGourdNurse::UpdateNurse", Id); }
