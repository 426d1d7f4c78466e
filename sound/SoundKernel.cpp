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

int cSoundKernel::PlayFile(const char* path, int, uint32_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) {
  (void)path;
  NoteStubCall("cSoundKernel::PlayFile");
  return -1;
}

void cSoundKernel::SetVoiceSlot(int slot) { NoteStubCall("cSoundKernel::SetVoiceSlot", slot); }

int cSoundKernel::GetSoundLength(int slot) const {
  NoteStubCall("cSoundKernel::GetSoundLength", slot);
  return 0;
}

int GetVoiceFileName(int32_t mission, int32_t page, char* out, size_t size) {
  NoteStubCall("GetVoiceFileName", static_cast<long long>(mission) * 1000 + page);
  if (out && size) out[0] = 0;
  return -1;
}
