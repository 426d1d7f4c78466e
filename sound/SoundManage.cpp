#include "sound/SoundManage.h"

#include "core/StubCalls.h"

void UpdateSoundManage(int ms) { NoteStubCall("UpdateSoundManage", ms); }

void InitPackSoundManage() {}
void ClosePackSoundManage() {}
