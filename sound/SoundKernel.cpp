#include "sound/SoundKernel.h"

#include "core/StubCalls.h"

void UpdateSoundKernel(int ms) { NoteStubCall("UpdateSoundKernel", ms); }

void InitPack_cSoundKernel(HWND) {}
void ClosePack_cSoundKernel() {}
