#include "world/GroupOfPrincess.h"

#include "core/StubCalls.h"

void GroupOfPrincess::UpdateMutation(int ms) { NoteStubCall("GroupOfPrincess::UpdateMutation", ms); }
