#include "world/GroupOfWorkers.h"

#include "anthill/Jobs.h"
#include "core/StubCalls.h"

void GroupOfWorkers::AbandonJob() { ::AbandonJob(*this); }
void GroupOfWorkers::UnregisterFree() { NoteStubCall("GroupOfWorkers::UnregisterFree", Id); }
