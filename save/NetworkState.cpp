// The network state: one chunk, in a memory buffer, sized by a counting pass first.
#include <string>

#include "core/Erreur.h"
#include "core/StubCalls.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "world/TheCamps.h"

namespace {

const int CHUNK__NETWORK = 0x4E20;
// The signature and the end marker, which the count leaves out.
const int NETWORK_STATE_MARGIN = 200;

// The body: the clock, seasons, weather, animals, camps, projectiles and fog of war
// (least body for the parts that do not save themselves yet).
int C_SAVELOAD__SaveLoad_ChunkNetwork(C_FILE_CHUNKED* stream, void* object) {
  if (!stream) return 0;
  C_SAVELOAD* s = object ? static_cast<C_SAVELOAD*>(object) : lpSaveLoad;
  NoteStubCall("C_SAVELOAD__SaveLoad_ChunkNetwork");
  int bytes = 0;
  bytes += s->ChunkCall(CHUNK__CAMPS, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);
  return bytes;
}

}  // namespace

int C_SAVELOAD::SizeNetworkState() {
  Open(SAVELOAD_COUNT_NETWORK, nullptr);
  const int bytes = ChunkCall(CHUNK__NETWORK, C_SAVELOAD__SaveLoad_ChunkNetwork, this);
  CloseCurrent();
  iMode = SAVELOAD_IDLE;
  return bytes + NETWORK_STATE_MARGIN;
}

void C_SAVELOAD::SaveNetworkState(BYTE* buffer, DWORD size) {
  Open(SAVELOAD_WRITE_NETWORK, nullptr, buffer, size);
  ChunkCall(CHUNK__NETWORK, C_SAVELOAD__SaveLoad_ChunkNetwork, this);
  if (lpCurrentFile) lpCurrentFile->Close();
  CloseCurrent();
  iMode = SAVELOAD_IDLE;
}

void C_SAVELOAD::LoadNetworkState(BYTE* buffer, DWORD size) {
  try {
    Open(SAVELOAD_READ_NETWORK, nullptr, buffer, size);
  } catch (const char* text) {
    // A buffer that cannot be opened loads nothing.
    WriteLog((std::string(text) + "\n").c_str());
    CloseCurrent();
    iMode = SAVELOAD_IDLE;
    return;
  }
  ChunkCall(CHUNK__NETWORK, C_SAVELOAD__SaveLoad_ChunkNetwork, this);
  if (lpCurrentFile) lpCurrentFile->Close();
  CloseCurrent();
  iMode = SAVELOAD_IDLE;
}
