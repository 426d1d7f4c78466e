#include "world/GroupOfWorkers.h"

#include "core/StubCalls.h"

void GroupOfWorkers::AbandonJob() { NoteStubCall("GroupOfWorkers::AbandonJob", Id); }
void GroupOfWorkers::UnregisterFree() { NoteStubCall("GroupOfWorkers::UnregisterFree", Id); }
