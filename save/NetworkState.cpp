// The network state: one chunk, in a memory buffer, sized by a counting pass first.
#include <string>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "insects/InsectSave.h"
#include "insects/Projectile.h"
#include "save/FileChunked.h"
#include "save/RecordsSave.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "surface/AllResources.h"
#include "surface/SurfaceSave.h"
#include "world/TheCamps.h"
#include "world/WorldSave.h"

namespace {

const int CHUNK__NETWORK = 0x4E20;
// The signature and the end marker, which the count leaves out.
const int NETWORK_STATE_MARGIN = 200;

// The body: the clock, seasons, weather, animals, camps, projectiles and fog of war;
// the world objects go with their insects, relinked at once.
int C_SAVELOAD__SaveLoad_ChunkNetwork(C_FILE_CHUNKED* stream, void* object) {
  if (!stream) return 0;
  C_SAVELOAD* s = object ? static_cast<C_SAVELOAD*>(object) : lpSaveLoad;
  int bytes = s->ChunkCall(CHUNK__TIME, cChronos__SaveLoad, &Time);
  bytes += s->ChunkCall(CHUNK__SEASONS, cSeasons__SaveLoad, nullptr);
  bytes += s->ChunkCall(CHUNK__METEO, cMeteo3D__SaveLoad, nullptr);
  bytes += s->ChunkCall(CHUNK__ANIMALS, C_ALL_ANIMALS__SaveLoad, nullptr);
  if (s->IsSaving() && lpAllResources) lpAllResources->ClearCarrierMarks();
  RelinkInsectsAfterLoad();
  bytes += s->ChunkCall(CHUNK__CAMPS, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);
  bytes += s->ChunkCall(CHUNK__PROJECTILES, Projectile::Projectile__SaveLoad, nullptr);
  bytes += s->ChunkCall(CHUNK__FOW, Niveau__SaveLoad, nullptr);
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

bool C_SAVELOAD::SaveNetworkState(BYTE* buffer, DWORD size) {
  // Without a buffer the stream would only count.
  if (!buffer) return false;
  Open(SAVELOAD_WRITE_NETWORK, nullptr, buffer, size);
  ChunkCall(CHUNK__NETWORK, C_SAVELOAD__SaveLoad_ChunkNetwork, this);
  lpCurrentFile->Close();
  const bool written = !lpCurrentFile->Failed();
  CloseCurrent();
  iMode = SAVELOAD_IDLE;
  return written;
}

bool C_SAVELOAD::LoadNetworkState(BYTE* buffer, DWORD size) {
  // A state that breaks off or does not fill its chunk exactly is refused whole: the
  // fields it reached are put back and the caller learns of it.
  std::string thrown;
  Kept.clear();
  try {
    Open(SAVELOAD_READ_NETWORK, nullptr, buffer, size);
    ChunkCall(CHUNK__NETWORK, C_SAVELOAD__SaveLoad_ChunkNetwork, this);
    lpCurrentFile->ReadEndMarker();
  } catch (const char* text) {
    thrown = text ? text : "LoadNetworkState";
  } catch (const std::exception& e) {
    thrown = e.what();
  }
  const S_SAVELOAD_OUTCOME outcome = EndLoad(nullptr, thrown, false);
  if (!outcome.Done()) WriteLog(("LoadNetworkState : " + outcome.szReason + "\n").c_str());
  return outcome.Done();
}

int C_SAVELOAD::SaveLoadNetworkToFile() {
  return RunOnCurrentAndClose(CHUNK__NETWORK, C_SAVELOAD__SaveLoad_ChunkNetwork);
}
