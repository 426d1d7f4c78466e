// The network state: one chunk, in a memory buffer, sized by a counting pass first.
#include <string>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/Random.h"
#include "insects/InsectSave.h"
#include "insects/Projectile.h"
#include "platform/win/CrtRandom.h"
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

const int CHUNK__SHARED_RANDOM = 0x4E21;

// The places of both shared random sequences: the table's cursor and the C run-time's
// state. Every machine rebuilt from the host's state draws on from where the host
// stood, as the objects' own cursors in the state do.
int SaveLoad_SharedRandom(C_FILE_CHUNKED* stream, void* object) {
  if (!stream) return 0;
  C_SAVELOAD& s = *static_cast<C_SAVELOAD*>(object);
  int32_t cursor = RandomTable ? RandomTable->Cursor : 0;
  uint32_t crt = win::GetRandState();
  const int bytes = s.Scratch(&cursor, 4) + s.Scratch(&crt, 4);
  if (!s.IsLoading() || stream->Failed()) return bytes;
  if (cursor < 0 || cursor >= RANDOM_TABLE_SIZE) {
    s.Refuse("Probleme: curseur aleatoire invalide: " + std::to_string(cursor) + "\n");
    return bytes;
  }
  if (RandomTable) {
    s.Remember(&RandomTable->Cursor, 4);
    RandomTable->Cursor = cursor;
  }
  win::SetRandState(crt);
  return bytes;
}

// The body: the clock, the world's seasons, weather, animals, camps, projectiles, fog of
// war and the shared random sequences; the world objects go with their insects,
// relinked at once.
int C_SAVELOAD__SaveLoad_ChunkNetwork(C_FILE_CHUNKED* stream, void* object) {
  if (!stream) return 0;
  C_SAVELOAD* s = object ? static_cast<C_SAVELOAD*>(object) : lpSaveLoad;
  const S_SAVED_PARTS world = s->lpWorld ? *s->lpWorld : S_SAVED_PARTS{};
  int bytes = s->ChunkCall(CHUNK__TIME, cChronos__SaveLoad, &Time);
  bytes += s->ChunkCall(CHUNK__SEASONS, cSeasons__SaveLoad, world.lpSeasons);
  bytes += s->ChunkCall(CHUNK__METEO, cMeteo3D__SaveLoad, nullptr);
  bytes += s->ChunkCall(CHUNK__ANIMALS, C_ALL_ANIMALS__SaveLoad, nullptr);
  if (s->IsSaving() && lpAllResources) lpAllResources->ClearCarrierMarks();
  RelinkInsectsAfterLoad();
  bytes += s->ChunkCall(CHUNK__CAMPS, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);
  bytes += s->ChunkCall(CHUNK__PROJECTILES, Projectile::Projectile__SaveLoad, nullptr);
  bytes += s->ChunkCall(CHUNK__FOW, Niveau__SaveLoad, nullptr);
  // Last: making the objects read back may draw, and the sequences go on from here.
  bytes += s->ChunkCall(CHUNK__SHARED_RANDOM, SaveLoad_SharedRandom, s);
  return bytes;
}

}  // namespace

int C_SAVELOAD::SizeNetworkState(const S_SAVED_PARTS& world) {
  const cStreamWorld named(*this, world);
  Open(SAVELOAD_COUNT_NETWORK, nullptr);
  const int bytes = ChunkCall(CHUNK__NETWORK, C_SAVELOAD__SaveLoad_ChunkNetwork, this);
  CloseCurrent();
  iMode = SAVELOAD_IDLE;
  return bytes + NETWORK_STATE_MARGIN;
}

bool C_SAVELOAD::SaveNetworkState(const S_SAVED_PARTS& world, BYTE* buffer, DWORD size) {
  // Without a buffer the stream would only count.
  if (!buffer) return false;
  const cStreamWorld named(*this, world);
  Open(SAVELOAD_WRITE_NETWORK, nullptr, buffer, size);
  ChunkCall(CHUNK__NETWORK, C_SAVELOAD__SaveLoad_ChunkNetwork, this);
  lpCurrentFile->Close();
  const bool written = !lpCurrentFile->Failed();
  CloseCurrent();
  iMode = SAVELOAD_IDLE;
  return written;
}

bool C_SAVELOAD::LoadNetworkState(const S_SAVED_PARTS& world, BYTE* buffer, DWORD size) {
  // A state that breaks off or does not fill its chunk exactly is refused whole: the
  // fields it reached are put back and the caller learns of it.
  const cStreamWorld named(*this, world);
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

int C_SAVELOAD::SaveLoadNetworkToFile(const S_SAVED_PARTS& world) {
  const cStreamWorld named(*this, world);
  return RunOnCurrentAndClose(CHUNK__NETWORK, C_SAVELOAD__SaveLoad_ChunkNetwork);
}
