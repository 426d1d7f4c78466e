#include "net/Resynchro.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/FilePacked.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "insects/Projectile.h"
#include "mission/MissionNetwork.h"
#include "net/LevelSetup.h"
#include "net/Lockstep.h"
#include "net/NetMessage.h"
#include "net/NetworkScreen.h"
#include "net/Reseau.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "render/LoadingNetwork.h"
#include "render/LookAt.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "world/ArmeeManager.h"
#include "world/IconizedObject.h"
#include "world/Monde.h"
#include "world/NetworkedObject.h"
#include "world/ObjetMonde.h"
#include "world/PlayerSelection.h"
#include "world/TheCamps.h"

Resynchro TheResynchro;

namespace {

enum {
  MSG_RESYNCHRO_REQUEST = 18,
  MSG_RESTART_STEP = 20,
  MSG_STATE_HEADER = 21,
  MSG_STATE_PIECE = 22,
  MSG_ZONE_STATE = 23,
  MSG_OBJECT = 5
};
const char* const LOADING_PACK = ".\\GRK\\LOADING.GRK";
const int BAR_STEPS = Resynchro::NB_PIECES + 1;
// The frame time every machine takes after the restart.
const int RESTART_ELAPSED_MS = 50;

void Trace(const char* text) { WriteLog((std::string(text) + "\n").c_str()); }

S_NETMESSAGE MakeMessage(int type, int param, const uint8_t* data, size_t length) {
  S_NETMESSAGE m;
  m.sType = static_cast<int16_t>(type);
  m.iParam = param;
  m.iFrom = lpReseau ? lpReseau->iLocalIndex : 0;
  m.iLength = static_cast<int32_t>(length);
  if (length) m.Data.assign(data, data + length);
  return m;
}

S_NETMESSAGE IntMessage(int type, int32_t value) {
  uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  return MakeMessage(type, 0, bytes, 4);
}

// The int a 4-byte message carries; false for any other length.
bool ReadInt(const S_NETMESSAGE& m, int32_t& value) {
  if (m.iLength != 4 || m.Data.size() != 4) return false;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(m.Data[static_cast<size_t>(i)]) << (8 * i);
  value = static_cast<int32_t>(v);
  return true;
}

int PlayersWithId() {
  if (!lpReseau) return 0;
  int n = 0;
  for (int i = 0; i < lpReseau->NbPlayers && i < Reseau::MAX_PLAYERS; ++i)
    if (lpReseau->Players[i].dwId != 0) ++n;
  return n;
}

// One step of the bar: drawn when there is one, and in a network game a barrier
// followed by the received messages either way, so that every machine moves through
// the transfer's steps together.
void BarStep(bool bar) {
  if (bar) {
    NetworkScreen->StepTransferBar();
    return;
  }
  ILoadingNetwork& net = *LoadingNetwork;
  BYTE* synchronised = net.ChargementSynchronise();
  if (*synchronised && net.EnSession()) {
    if (!net.Barriere()) *synchronised = 0;
    net.TraiteMessages();
  }
}

// What the host's set-up packs now, and the size a zone state must have here.
std::vector<uint8_t> PackZones() {
  std::vector<uint8_t> zones;
  if (lpLevelSetup) lpLevelSetup->Pack(zones);
  return zones;
}
size_t ZoneStateSize() { return lpLevelSetup ? static_cast<size_t>(std::max(lpLevelSetup->PackedSize(), 0)) : 0; }

void SetLoadingSavedGame(uint8_t value) {
  if (lpSaveLoad) lpSaveLoad->bLoadingSavedGame = value;
}

}  // namespace

// ---------------------------------------------------------------------------------
// The object.

Resynchro::Resynchro() {
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    PlayerState[i] = 1;
    PlayerCountdown[i] = COUNTDOWN;
  }
}

Resynchro::~Resynchro() = default;
Resynchro::Resynchro(Resynchro&&) noexcept = default;
Resynchro& Resynchro::operator=(Resynchro&&) noexcept = default;

void Resynchro::ResetTransfer() {
  bRequested = 0;
  bStateArrived = 0;
  bRestartStep = 0;
  bZoneState = 0;
  std::vector<uint8_t>().swap(lpState);
  std::vector<uint8_t>().swap(lpZoneState);
  iStateSize = 0;
  iCompressedSize = 0;
  iReceived = 0;
  iZoneStateSize = 0;
  iPiecesReceived = 0;
  bStateRefused = 0;
}

void Resynchro::SetMessageLists(BYTE create) {
  for (auto& list : PlayerMessageLists) {
    if (!create)
      list.reset();
    else if (!list)
      list = std::make_unique<std::vector<uint8_t>>(MESSAGE_NODE_SIZE, 0);
  }
}

void Resynchro::EndOnDisconnect() {
  ResetTransfer();
  bRunning = 0;
  iNextPage = DisconnectedPage;
  PopAllStates();
  PushState(STATE_MENU);
}

bool Resynchro::WaitFor(const BYTE& flag) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (flag) return true;
    if (bStateRefused || GetTickCount() - start > ScaledWaitMs(WAIT_MS)) return false;
    if (lpReseau) lpReseau->ProcessIncoming();
    DispatchLocal();
    // The program closes: the wait gives up and leaves the request to the loop.
    if (IsCloseRequestPending()) return false;
    DispatchMessagesButClose();
    // A pass gives the processor up for a millisecond, as every network wait does: on
    // a hand-stepped clock the wait would otherwise never run out.
    Sleep(1);
  }
}

// ---------------------------------------------------------------------------------
// Handlers of the local queue.

bool Resynchro::FromHostDuringRun(const S_NETMESSAGE& m) const {
  return bRunning && lpReseau && m.iFrom == lpReseau->iHostIndex;
}

void Resynchro::HandleResynchroRequest(const S_NETMESSAGE&) {
  // Only a running game can be resynchronised, and one under way already answers
  // every late request.
  if (!IsNetworkGame() || bRunning || bRequested) return;
  bRequested = 1;
  bEndOfGame = 1;
  iNextPage = ResynchroPage;
}

void Resynchro::HandleRestartStep(const S_NETMESSAGE& m) {
  if (!FromHostDuringRun(m)) return;
  int32_t step = 0;
  if (!ReadInt(m, step) || step < 0) {
    bStateRefused = 1;
    return;
  }
  iRestartStep = step;
  bRestartStep = 1;
}

void Resynchro::HandleGameStateHeader(const S_NETMESSAGE& m) {
  if (!FromHostDuringRun(m) || bStateRefused) return;
  int32_t size = 0;
  if (iCompressedSize != 0 || !ReadInt(m, size) || size < 1 || size > MAX_COMPRESSED_SIZE) {
    bStateRefused = 1;
    return;
  }
  try {
    lpState.assign(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    bStateRefused = 1;
    return;
  }
  iCompressedSize = size;
  iReceived = 0;
  iPiecesReceived = 0;
  bStateArrived = 1;
}

void Resynchro::HandleGameStatePiece(const S_NETMESSAGE& m) {
  if (!FromHostDuringRun(m) || bStateRefused) return;
  const int32_t length = m.iLength;
  const bool sizeKnown = iPiecesReceived > 0;
  if (iCompressedSize == 0 || iPiecesReceived >= NB_PIECES || length < 0 ||
      static_cast<size_t>(length) != m.Data.size() || length > iCompressedSize - iReceived || m.iParam < 1 ||
      m.iParam > MAX_STATE_SIZE || (sizeKnown && m.iParam != iStateSize)) {
    bStateRefused = 1;
    return;
  }
  if (length) std::memcpy(lpState.data() + iReceived, m.Data.data(), static_cast<size_t>(length));
  iReceived += length;
  iStateSize = m.iParam;
  ++iPiecesReceived;
  // The last piece must end the announced state.
  if (iPiecesReceived == NB_PIECES && iReceived != iCompressedSize) {
    bStateRefused = 1;
    return;
  }
  bStateArrived = 1;
}

void Resynchro::HandleZoneState(const S_NETMESSAGE& m) {
  if (!FromHostDuringRun(m) || bStateRefused) return;
  if (bZoneState || static_cast<size_t>(m.iLength) != m.Data.size() || m.Data.size() != ZoneStateSize()) {
    bStateRefused = 1;
    return;
  }
  lpZoneState = m.Data;
  iZoneStateSize = m.iLength;
  bZoneState = 1;
}

// ---------------------------------------------------------------------------------
// The transfer.

namespace {
// What of its own the world the network manager serves holds in the state; none for
// modules started without a world.
S_SAVED_PARTS WorldOfTheState() {
  return lpReseau && lpReseau->lpWorld ? lpReseau->lpWorld->SavedParts() : S_SAVED_PARTS{};
}
}  // namespace

int32_t GameStatePieceStart(int32_t k, int32_t c) {
  const int64_t start = static_cast<int64_t>(k) * (c / Resynchro::NB_PIECES + 1);
  return static_cast<int32_t>(std::min<int64_t>(start, c));
}

void Resynchro::SendGameState(bool bar) {
  const S_SAVED_PARTS world = WorldOfTheState();
  const int32_t n = lpSaveLoad ? lpSaveLoad->SizeNetworkState(world) : 0;
  std::vector<uint8_t> state(static_cast<size_t>(std::max(n, 0)));
  const bool written = n > 0 && lpSaveLoad->SaveNetworkState(world, state.data(), static_cast<DWORD>(n));
  std::vector<uint8_t> packed(static_cast<size_t>(static_cast<int64_t>(n) * 12 / 10 + 1024));
  DWORD c = static_cast<DWORD>(packed.size());
  if (!written || n > MAX_STATE_SIZE || !CompressBuffer(state.data(), static_cast<DWORD>(n), packed.data(), &c)) {
    // Nothing a guest would take: the transfer fails on the host.
    bChargementSynchronise = 0;
    return;
  }
  packed.resize(c);
  const int32_t size = static_cast<int32_t>(c);
  const S_NETMESSAGE header = IntMessage(MSG_STATE_HEADER, size);
  lpReseau->SendToAll(&header, 0);
  BarStep(bar);
  for (int32_t k = 0; k < NB_PIECES; ++k) {
    const int32_t from = GameStatePieceStart(k, size), to = GameStatePieceStart(k + 1, size);
    const S_NETMESSAGE piece = MakeMessage(MSG_STATE_PIECE, n, packed.data() + from, static_cast<size_t>(to - from));
    lpReseau->SendToAll(&piece, 0);
    BarStep(bar);
  }
  lpState = std::move(packed);
  iCompressedSize = size;
  iStateSize = n;
}

bool Resynchro::ReceiveGameState(bool bar) {
  for (int i = 0; i <= NB_PIECES; ++i) {
    if (!WaitFor(bStateArrived)) return false;
    bStateArrived = 0;
    BarStep(bar);
  }
  return !bStateRefused && iPiecesReceived == NB_PIECES && iReceived == iCompressedSize;
}

bool Resynchro::ApplyGameState() {
  // The selection by world index, before its objects go.
  std::vector<bool> kept(NB_WORLD_IDS, false);
  for (int32_t id : PlayerSelection->SelectedObjectIds())
    if (id >= 0 && id < NB_WORLD_IDS) kept[static_cast<size_t>(id)] = true;

  // The state is checked whole before the world goes: a state that does not inflate
  // to its announced size leaves the world as it was.
  std::vector<uint8_t> state;
  bool inflated = iStateSize > 0 && iStateSize <= MAX_STATE_SIZE && iCompressedSize > 0 &&
                  static_cast<size_t>(iCompressedSize) <= lpState.size();
  if (inflated) {
    state.assign(static_cast<size_t>(iStateSize), 0);
    inflated = UncompressBuffer(lpState.data(), static_cast<DWORD>(iCompressedSize), state.data(),
                                static_cast<DWORD>(iStateSize));
  }
  std::vector<uint8_t>().swap(lpState);
  if (!inflated || !lpSaveLoad) return false;

  // A manager that cannot be made anew fails the resynchronisation like a broken
  // state: the game does not resume over a world half made.
  try {
    TearDownWorld();
    if (!lpSaveLoad->LoadNetworkState(WorldOfTheState(), state.data(), static_cast<DWORD>(iStateSize))) return false;
  } catch (const char* text) {
    LogException(text);
    return false;
  }
  // The game time the menu gives back when it closes is the host's, which the state
  // carries, on every machine: growth and timed orders compare it with dates read
  // from that state, not with the time this machine had reached.
  Time.SetSavedElapsed(Time.dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad);

  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    if (!kept[static_cast<size_t>(id)]) continue;
    ObjetMonde* object = GetObjetMonde(id);
    if (object && object->Camp == CampJoueur && object->lpIcon) PlayerSelection->AddIconToSelection(object->lpIcon);
  }
  return true;
}

bool Resynchro::PrepareResynchRestart() {
  Trace("ResynchRestart debut");
  const bool ok = RoundSynch();
  if (ok) ResetTransfer();
  Trace("reseau : end ResynchRestart");
  Trace(ok ? "Resynchro tout bien" : "Resynchro pas bien");
  return ok;
}

// ---------------------------------------------------------------------------------
// The whole resynchronisation.

void RequestResynchro() {
  if (lpReseau) {
    const S_NETMESSAGE request = MakeMessage(MSG_RESYNCHRO_REQUEST, 0, nullptr, 0);
    lpReseau->SendToAll(&request, 0);
  }
  bEndOfGame = 1;
  iNextPage = ResynchroPage;
}

bool ManageResynchRestart() {
  Trace("ManageResynchRestart debut");
  Resynchro& r = TheResynchro;
  bool ok = true;
  if (lpReseau && lpReseau->bHost) {
    const S_NETMESSAGE step = IntMessage(MSG_RESTART_STEP, Time.MotionStep);
    lpReseau->SendToAll(&step, 0);
  } else {
    ok = r.WaitFor(r.bRestartStep);
    if (ok) Time.SetMotionStep(r.iRestartStep);
  }
  if (monde) monde->ResetTimers();
  if (lpGlobals) lpGlobals->iElapsed = RESTART_ELAPSED_MS;
  Time.SyncToMotionTime();
  Trace(ok ? "reseau : end ManageResynchRestart Ok" : "reseau : end ManageResynchRestart ERROR");
  return ok;
}

bool ManageResynchMPZones() {
  Trace("ManageResynchMPZones debut");
  Resynchro& r = TheResynchro;
  if (lpReseau && lpReseau->bHost) {
    const std::vector<uint8_t> zones = PackZones();
    const S_NETMESSAGE message = MakeMessage(MSG_ZONE_STATE, 0, zones.data(), zones.size());
    lpReseau->SendToAll(&message, 1);
  }
  bool ok = r.WaitFor(r.bZoneState);
  // A state the set-up will not take fails like one that never came. A set-up
  // without modules packs nothing: its empty state is whole too.
  static const uint8_t nothing = 0;
  const uint8_t* zones = r.lpZoneState.empty() ? &nothing : r.lpZoneState.data();
  if (ok && lpLevelSetup) ok = lpLevelSetup->Unpack(zones, r.lpZoneState.size());
  std::vector<uint8_t>().swap(r.lpZoneState);
  r.iZoneStateSize = 0;
  Trace(ok ? "reseau : end ManageResynchMPZones Ok" : "reseau : end ManageResynchMPZones ERROR");
  return ok;
}

bool ResynchRestart() {
  Trace("ResynchRestart debut");
  Resynchro& r = TheResynchro;
  r.bRequested = 0;
  r.bRunning = 1;
  bool ok = true;
  if (PlayersWithId() > 1) {
    ok = RoundSynch();
    if (ok) {
      // The bar over what the screen shows now; none without a screen.
      bool bar = false;
      try {
        bar = NetworkScreen->StartTransferBar(LOADING_PACK, BAR_STEPS);
      } catch (const char* text) {
        LogException(text);
        ok = false;
      }
      if (ok) {
        SetLoadingSavedGame(1);
        if (lpReseau->bHost) {
          r.SendGameState(bar);
          ok = bChargementSynchronise != 0;
        } else {
          ok = r.ReceiveGameState(bar);
        }
        if (bar) NetworkScreen->EndTransferBar();
        if (ok) {
          ok = r.ApplyGameState();
          SetLoadingSavedGame(0);
          ok = ok && ManageResynchMPZones() && ManageResynchRestart();
          if (ok) r.iLastRestartStep = Time.MotionStep;
          if (ok) {
            if (cNetworkedObject* root = GetNetworkedRoot()) root->ClearAllInboxes();
            lpReseau->PurgeMessagesOfType(MSG_OBJECT);
            ok = RoundSynch();
          }
        }
      }
    }
  }
  SetLoadingSavedGame(0);
  r.ResetTransfer();
  r.bRunning = 0;
  Trace("reseau : end ResynchRestart");
  Trace(ok ? "Resynchro tout bien" : "Resynchro pas bien");
  return ok;
}

// ---------------------------------------------------------------------------------
// The world torn down for a state to be read back into it: what holds objects goes
// first, then the managers are made anew in the order a mission starts them, by the
// world the network manager serves; modules started without a world (the network
// tests' own) through their packs. The world-object table has no close of its own
// here: DeleteObjetsMonde empties it, and Objet_Monde__InitPack starts its ids again.

void TearDownWorld() {
  if (lpReseau && lpReseau->lpWorld) {
    lpReseau->lpWorld->RemakeForNetworkState();
    return;
  }
  CloseImpact();
  if (lpS3DEngine) lpS3DEngine->UpdateCorpses();
  if (monde) monde->DeleteScheduledObjects();
  ClosePackProjectiles();
  ClosePackArmee();
  if (monde) monde->DeleteObjetsMonde();
  ClosePackMonde();
  C_THE_CAMPS_ClosePack();
  InitPackMonde();
  C_THE_CAMPS_InitPack();
  Objet_Monde__InitPack();
  InitPackObjetSarvek3D();
  InitPackArmee();
  InitPackProjectiles();
}
