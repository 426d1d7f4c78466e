#include "sound/SoundKernel.h"

#include "core/StubCalls.h"

cSoundKernel* lpSoundKernel = nullptr;

void UpdateSoundKernel(int ms) { NoteStubCall("UpdateSoundKernel", ms); }

void InitPack_cSoundKernel(HWND) {}
void ClosePack_cSoundKernel() {}

void cSoundKernel::PlaySound3D(int bankIndex, float, float, float, int, void*) {
  NoteStubCall("cSoundKernel::PlaySound3D", bankIndex);
}

void cSoundKernel::PlaySound(int bankIndex, int) { NoteStubCall("cSoundKernel::PlaySound", bankIndex); }
