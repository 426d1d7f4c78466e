#include "sound/SoundManage.h"

#include "core/StubCalls.h"

void UpdateSoundManage(int ms) { NoteStubCall("UpdateSoundManage", ms); }

void PlayAnthillMusic(const char* path) { NoteStubCall("PlayAnthillMusic", path ? 1 : 0); }

void InitPackSoundManage() {}
void ClosePackSoundManage() {}
