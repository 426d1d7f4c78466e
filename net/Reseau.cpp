/*
 * Runs a network session on one machine: it sets up a transport, lists, creates or joins a
 * session, keeps the player table and fills two message queues. A receive thread sleeps on an
 * event, drains the transport and queues messages under the sender's table index, for the main
 * thread to take. The two threads share the table, the transport pointer and the queues through
 * csReceived and csLocal. The calls go in order: Start, InitConnection, CreateSession or
 * JoinSession, then StartGame or MarkGameStarted, and at the end Close.
 */
#include "net/Reseau.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Chronos.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "net/Chat.h"
#include "net/LevelSetup.h"
#include "net/PlayerNames.h"
#include "net/Resynchro.h"
#include "platform/ByteStream.h"
#include "platform/win/Path.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "render/LoadingNetwork.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/NetworkedObject.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

Reseau* lpReseau = nullptr;
BYTE bChargementSynchronise = 0;

// These values hold until ReadNetworkIni runs; its fallbacks for absent keys are the same numbers.
int32_t NetParMaxTabPlayerSize = 100;
int32_t NetParMinTabPlayerSize = 50;
int32_t NetParDefaultRetransmissionDelay = 100;
int32_t NetParActionDefaultDelay = 100;
int32_t NetParActionConst1 = 3;
int32_t NetParActionConst2 = 5;
int32_t NetParTabSize = 50;
int32_t NetParInitDuration = 2000;

namespace {

// A name that came from another machine, up to its first zero and at most `limit`
// bytes, its control characters (escape sequences for a terminal, line breaks for a
// log) shown as '?': it is printed in the log and in the player's texts.
std::string PrintableName(const char* name, size_t limit) {
  // strnlen stops at the limit when the name has no zero. The unsigned cast below keeps bytes from
  // 0x80 up, such as 0xE9: as a signed char they would be negative and turn into '?'.
  std::string out = name ? std::string(name, strnlen(name, limit)) : std::string();
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// ZEDI.INI's modem and serial settings.
char szModemName[1025] = {};
int32_t iSerialPort = 3, iSerialDebit = 3, iSerialStopBits = 0, iSerialParity = 0, iSerialFlowControl = 4;

// Copies a text into a field, cut to the field and always terminated.
template <size_t N>
void CopyBounded(char (&destination)[N], const char* source) {
  const size_t length = source ? strnlen(source, N - 1) : 0;
  if (length) std::memcpy(destination, source, length);
  destination[length] = 0;
}

// The mission name travels in the four user words: 16 bytes, the last one NUL.
void PackUserWords(DPSESSIONDESC2& session, const char* name) {
  uint8_t bytes[16] = {};
  const size_t length = strnlen(name, 15);
  std::memcpy(bytes, name, length);
  DWORD* words[4] = {&session.dwUser1, &session.dwUser2, &session.dwUser3, &session.dwUser4};
  // The shifts fix the byte order whatever the machine: "CAMP" makes the first word 0x504D4143,
  // with 'C' in the lowest byte. UnpackUserWords undoes this: byte 6 comes from word 1 shifted
  // down by 16.
  for (int i = 0; i < 4; ++i)
    *words[i] = static_cast<DWORD>(bytes[4 * i]) | static_cast<DWORD>(bytes[4 * i + 1]) << 8 |
                static_cast<DWORD>(bytes[4 * i + 2]) << 16 | static_cast<DWORD>(bytes[4 * i + 3]) << 24;
}

std::string UnpackUserWords(const DPSESSIONDESC2& session) {
  char bytes[17] = {};
  const DWORD words[4] = {session.dwUser1, session.dwUser2, session.dwUser3, session.dwUser4};
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<char>(words[i / 4] >> (8 * (i % 4)));
  // The words come from another machine, which may have filled all 16 bytes; this cuts such a name
  // to 15 characters, the most PackUserWords sends.
  bytes[15] = 0;
  return bytes;
}

std::vector<uint8_t> GuidBytes(const GUID& guid) {
  // The fields make 4 + 2 + 2 + 8 = 16 bytes, the size BuildAddress states for the provider
  // element.
  ByteWriter out;
  out.U32(guid.Data1);
  out.U16(guid.Data2);
  out.U16(guid.Data3);
  out.Bytes(guid.Data4, 8);
  return out.Take();
}

// Where both locks are needed, csReceived is taken first: ReceiveAll holds it while AppendLocal
// takes csLocal, so the reverse order elsewhere could deadlock the two threads. A thread may enter
// a critical section it already holds, and AppendReceived relies on that when ReceiveAll calls it.
void Lock(CRITICAL_SECTION& section) { EnterCriticalSection(&section); }
void Unlock(CRITICAL_SECTION& section) { LeaveCriticalSection(&section); }

}  // namespace

// Empties the record's name and lists but leaves its id, mark and send sequence to ResetRecord. A
// pending entry owns its message, so both are deleted. The cursors point into the lists and must
// be cleared with them.
void S_NETPLAYER::FreeLists() {
  szName.clear();
  while (lpPendingHead) {
    S_PENDING* next = lpPendingHead->lpNext;
    delete lpPendingHead->lpMessage;
    delete lpPendingHead;
    lpPendingHead = next;
  }
  while (lpHistoryHead) {
    S_HISTORY* next = lpHistoryHead->lpNext;
    delete lpHistoryHead;
    lpHistoryHead = next;
  }
  lpPendingCursor = nullptr;
  lpHistoryCursor = nullptr;
  iHistoryCount = 0;
  iPurgedSequence = -1;
}

// ---------------------------------------------------------------------------------
// Configuration.

void ReadNetworkIni() {
  cIniFile ini("Network.ini", nullptr, 16);
  NetParMaxTabPlayerSize = ini.GetInt("network_parameters", "NetParMaxTabPlayerSize", 100);
  NetParMinTabPlayerSize = ini.GetInt("network_parameters", "NetParMinTabPlayerSize", 50);
  NetParDefaultRetransmissionDelay = ini.GetInt("network_parameters", "NetParDefaultRetransmissionDelay", 100);
  NetParActionDefaultDelay = ini.GetInt("network_parameters", "NetParActionDefaultDelay", 100);
  NetParActionConst1 = ini.GetInt("network_parameters", "NetParActionConst1", 3);
  NetParActionConst2 = ini.GetInt("network_parameters", "NetParActionConst2", 5);
  NetParTabSize = ini.GetInt("network_parameters", "NetParTabSize", 50);
  NetParInitDuration = ini.GetInt("network_parameters", "NetParInitDuration", 2000);
  // The port a host listens on and a guest asks when its address names none.
  const int port = ini.GetInt("network_parameters", "NetParPort", Netplay_Settings().port);
  // The port in use is the fallback for an absent key, and a value such as 0 or 70000 is ignored,
  // so a bad entry leaves the port as it was.
  if (port >= 1 && port <= 65535) Netplay_Settings().port = static_cast<WORD>(port);
}

static void ReadZediNetworkKeys() {
  cIniFile ini("ZEDI.INI", nullptr, 64);
  ini.GetString("MODEM", "WHATEVER", "", szModemName);
  iSerialPort = ini.GetInt("SERIAL", "PORT", 3);
  iSerialDebit = ini.GetInt("SERIAL", "DEBIT", 3);
  iSerialStopBits = ini.GetInt("SERIAL", "BITS_ARRET", 0);
  iSerialParity = ini.GetInt("SERIAL", "PARITE", 0);
  iSerialFlowControl = ini.GetInt("SERIAL", "CONTROLE_FLUX", 4);
}

// ---------------------------------------------------------------------------------
// Module functions.

void InitPackReseau() {
  // With a manager already there this only restarts it: the INI files are not read again and the
  // object types are not registered again.
  if (lpReseau) {
    lpReseau->Start();
    return;
  }
  // Must come before the manager is made: its constructor copies the delays read here into the
  // player records.
  ReadNetworkIni();
  ReadZediNetworkKeys();
  lpReseau = new Reseau;
  lpReseau->Start();
  RegisterNetworkedObjectTypes();
  InitPackNetworkedObjects();
}

void ClosePackReseau() {
  ClosePackNetworkedObjects();
  SetLevelsFolderSolo();
  DeleteLevelSetup();
  // The destructor runs Close, which can still process messages, so the pointer is cleared only
  // afterwards.
  delete lpReseau;
  lpReseau = nullptr;
  C_SELFRANDOM::ResetCounter();
}

BYTE* cLoadingNetwork::ChargementSynchronise() { return &bChargementSynchronise; }
bool cLoadingNetwork::EnSession() { return lpReseau && lpReseau->bNetworkSession; }
bool cLoadingNetwork::Barriere() { return straightsynch1(); }
void cLoadingNetwork::TraiteMessages() {
  if (lpReseau) lpReseau->ProcessIncoming();
}

// ---------------------------------------------------------------------------------
// The object and its transport.

Reseau::Reseau() {
  // Clear and ResetRecord leave these two delays alone, so they outlast a session; InitConnection
  // later sets the retransmit delay for the chosen transport.
  for (S_NETPLAYER& player : Players) {
    player.iActionDelay = NetParActionDefaultDelay;
    player.iRetransmitDelay = NetParDefaultRetransmissionDelay;
  }
  Clear();
}

Reseau::~Reseau() { Close(); }

// Puts the fields at their idle values but closes no handle and deletes no message: Close must
// have stopped the threads and emptied the queues first, or their pointers are lost. The player
// table and the transport are not touched here.
void Reseau::Clear() {
  bStarted = 0;
  hReceiveEvent = nullptr;
  dwLocalPlayerId = 0;
  bInLobby = bGameStarted = 0;
  lpAddress.clear();
  std::fill(std::begin(bHasProvider), std::end(bHasProvider), 0);
  iConnectionType = 0;
  lpLocalHead = lpLocalTail = lpReceivedHead = lpReceivedTail = nullptr;
  bNetworkSession = 0;
  iTurnDelay = 100;
  std::fill(std::begin(NbMessagesProcessed), std::end(NbMessagesProcessed), 0);
  iMaxCamps = 0;
  std::fill(std::begin(CampPlayerIds), std::end(CampPlayerIds), 0);
  bLobbyConnected = bLobbyFailed = 0;
  hReceiveThread = hStopReceive = hLobbyThread = hStopLobby = nullptr;
  NbConnections = 0;
  for (S_SESSIONENTRY& entry : Sessions) entry = S_SESSIONENTRY{};
  NbSessions = 0;
  iSessionMaxPlayers = 0;
  iHostIndex = iLocalIndex = 0;
  bHost = bSessionChanged = bServerPlayerSeen = 0;
  iLocalIndexCopy = 0;
  bGo1 = bGo2 = 0;
  NbArrived1 = NbArrived2 = NbRoundArrived = 0;
  std::fill(std::begin(ArrivedMask), std::end(ArrivedMask), 0);
  std::fill(std::begin(EarlyMask), std::end(EarlyMask), 0);
  ClearDepartures();
  NbMessagesDropped = 0;
  szStartFailure.clear();
}

void Reseau::Start() {
  // A second Start begins from a closed manager; otherwise the locks would be initialised twice
  // and the old thread left running.
  if (bStarted) Close();
  NbPlayers = 0;
  InitializeCriticalSection(&csReceived);
  InitializeCriticalSection(&csLocal);
  // The locks and events must exist before the thread, which copies both event handles as it
  // starts and enters the locks when it is woken.
  hReceiveEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  hStopReceive = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  if (!hReceiveEvent || !hStopReceive) return;
  hReceiveThread = CreateThread(nullptr, 0, NetReceiveThread, this, 0, nullptr);
  if (hReceiveThread) SetThreadPriority(hReceiveThread, THREAD_PRIORITY_LOWEST);
  if (hReceiveThread) lpDirectPlay = std::make_unique<DirectPlay>();
  if (!hReceiveThread || !lpDirectPlay) {
    // A start that failed leaves no thread behind.
    StopThreads();
    return;
  }
  DirectPlay::EnumConnections(&SARVEK_APPLICATION_GUID, OnEnumConnection, this, 0);
  bStarted = 1;
}

// Kinds 0 to 3 are IPX, TCP/IP, modem and serial, the same numbers InitConnection and BuildAddress
// use. A provider outside these four still counts towards the limit that ends the enumeration.
BOOL Reseau::OnEnumConnection(const GUID* serviceProvider, void* context) {
  auto* self = static_cast<Reseau*>(context);
  if (!serviceProvider) return TRUE;
  if (*serviceProvider == DPSPGUID_IPX) self->bHasProvider[0] = 1;
  if (*serviceProvider == DPSPGUID_TCPIP) self->bHasProvider[1] = 1;
  if (*serviceProvider == DPSPGUID_MODEM) self->bHasProvider[2] = 1;
  if (*serviceProvider == DPSPGUID_SERIAL) self->bHasProvider[3] = 1;
  ++self->NbConnections;
  return self->NbConnections < MAX_CONNECTIONS;
}

void Reseau::Close() {
  // Nothing was started, so the critical sections may not exist and must not be entered.
  if (!bStarted && !hReceiveThread && !hReceiveEvent && !lpDirectPlay) return;
  // Done while the receive thread still runs, since acknowledgements arrive through it.
  // LeaveSession below asks again, but with the thread gone that call returns at once.
  if (bGameStarted) DeliverLastMessages();
  lpAddress.clear();
  StopThreads();
  FlushQueues();
  LeaveSession();
  Lock(csReceived);
  lpDirectPlay.reset();
  Unlock(csReceived);
  // The last uses of the locks are above: the thread has ended, and ClearPlayers and Clear take
  // none.
  DeleteCriticalSection(&csReceived);
  DeleteCriticalSection(&csLocal);
  ClearPlayers();
  Clear();
}

void Reseau::StopThreads() {
  if (hReceiveThread) {
    SetEvent(hStopReceive);
    // The thread may be inside ReceiveAll, waiting for csReceived: calling this with that lock
    // held would hang here for good. The event handles are closed only after it has ended, as it
    // waits on them.
    WaitForSingleObject(hReceiveThread, INFINITE);
    CloseHandle(hReceiveThread);
    hReceiveThread = nullptr;
  }
  if (hStopReceive) CloseHandle(hStopReceive);
  hStopReceive = nullptr;
  StopLobbyThread();
  if (hReceiveEvent) CloseHandle(hReceiveEvent);
  hReceiveEvent = nullptr;
}

void Reseau::StopLobbyThread() {
  if (hLobbyThread) {
    // A thread that has already ended needs no signal, but its handle must still be closed.
    DWORD code = 0;
    if (GetExitCodeThread(hLobbyThread, &code) && code == STILL_ACTIVE) {
      SetEvent(hStopLobby);
      WaitForSingleObject(hLobbyThread, INFINITE);
    }
    CloseHandle(hLobbyThread);
    hLobbyThread = nullptr;
  }
  if (hStopLobby) CloseHandle(hStopLobby);
  hStopLobby = nullptr;
}

BYTE Reseau::HasConnectionType(int kind) const {
  if (kind < 0 || kind > 3) return 0;
  // A modem is offered only when ZEDI.INI names one, even with its provider present.
  if (kind == 2 && !szModemName[0]) return 0;
  return bHasProvider[kind];
}

HRESULT Reseau::BuildAddress(int kind) {
  const std::vector<uint8_t> provider = GuidBytes(kind == 0   ? DPSPGUID_IPX
                                                  : kind == 1 ? DPSPGUID_TCPIP
                                                  : kind == 2 ? DPSPGUID_MODEM
                                                              : DPSPGUID_SERIAL);
  DPCOMPOUNDADDRESSELEMENT elements[3];
  DWORD count = 0;
  // Declared outside the switch because an address element only points at its bytes, which must
  // live until the last CreateCompoundAddress call.
  ByteWriter comPort;
  switch (kind) {
    case 0: elements[count++] = {DPAID_ServiceProvider, 16, provider.data()}; break;
    case 1:
      elements[count++] = {DPAID_ServiceProvider, 16, provider.data()};
      elements[count++] = {DPAID_INet, static_cast<DWORD>(strnlen(szIpAddress, sizeof szIpAddress - 1) + 1),
                           szIpAddress};
      break;
    case 2:
      elements[count++] = {DPAID_ServiceProvider, 16, provider.data()};
      if (szModemName[0])
        elements[count++] = {DPAID_Modem, static_cast<DWORD>(std::strlen(szModemName) + 1), szModemName};
      elements[count++] = {DPAID_Phone, static_cast<DWORD>(strnlen(szPhoneNumber, sizeof szPhoneNumber - 1) + 1),
                           szPhoneNumber};
      break;
    case 3: {
      static const DWORD rates[4] = {56000, 57600, 128000, 256000};
      // A rate outside the table's four takes the fastest, the default.
      const DWORD rate = iSerialDebit >= 0 && iSerialDebit <= 3 ? rates[iSerialDebit] : rates[3];
      // The setting counts ports from 0, so 3 is sent as 4. The five 32-bit values make the 20
      // bytes stated below.
      comPort.U32(static_cast<DWORD>(iSerialPort + 1));
      comPort.U32(rate);
      comPort.U32(static_cast<DWORD>(iSerialStopBits));
      comPort.U32(static_cast<DWORD>(iSerialParity));
      comPort.U32(static_cast<DWORD>(iSerialFlowControl));
      elements[count++] = {DPAID_ServiceProvider, 16, provider.data()};
      elements[count++] = {DPAID_ComPort, 20, comPort.Data().data()};
      break;
    }
    default: return DP_OK;
  }
  DWORD size = 0;
  // The first call has no buffer and is expected to fail, giving the size needed; the second fills
  // a buffer of that size.
  HRESULT result = CreateCompoundAddress(elements, count, nullptr, &size);
  if (result != DPERR_BUFFERTOOSMALL) return result;
  lpAddress.assign(size, 0);
  result = CreateCompoundAddress(elements, count, lpAddress.data(), &size);
  if (FAILED(result)) lpAddress.clear();
  return result;
}

bool Reseau::InitConnection(int kind) {
  // Only a kind whose provider is present (a modem also needs its name).
  if (kind < 0 || kind > 3 || !HasConnectionType(kind)) return false;
  // ReceiveAll tests and uses lpDirectPlay under this lock, so the transport is not deleted in the
  // middle of a Receive. The pointer stays null until the new transport is installed, and for good
  // when InitializeConnection fails.
  Lock(csReceived);
  lpDirectPlay.reset();
  Unlock(csReceived);
  BuildAddress(kind);
  auto created = std::make_unique<DirectPlay>();
  if (FAILED(created->InitializeConnection(lpAddress.data(), static_cast<DWORD>(lpAddress.size())))) return false;
  Lock(csReceived);
  lpDirectPlay = std::move(created);
  Unlock(csReceived);
  iConnectionType = kind;
  for (S_NETPLAYER& player : Players) player.iRetransmitDelay = kind == 0 ? 100 : 200;
  iTurnDelay = kind == 0 ? 20 : 40;
  // For modem and serial, true means only that the connection was set up: no sessions were listed.
  if (kind >= 2) return true;
  return EnumSessions();
}

bool Reseau::EnumSessions() {
  DPSESSIONDESC2 wanted;
  wanted.guidApplication = SARVEK_APPLICATION_GUID;
  // The unsigned subtraction at the loop's end survives the wrap of the tick count: from
  // 0xFFFFFFF0 to 0x10 is 32 ms.
  const DWORD first = GetTickCount();
  const NetplaySettings& settings = Netplay_Settings();
  HRESULT result;
  do {
    // Each pass lists what the transport knows now; the last pass's list stays.
    for (int i = 0; i < NbSessions; ++i) Sessions[i] = S_SESSIONENTRY{};
    NbSessions = 0;
    if (!lpDirectPlay) return false;
    result = lpDirectPlay->EnumSessions(&wanted, 0, OnEnumSession, this,
                                        DPENUMSESSIONS_AVAILABLE | DPENUMSESSIONS_ASYNC | DPENUMSESSIONS_RETURNSTATUS);
    DispatchMessagesButClose();
    if (result != DPERR_CONNECTING || IsCloseRequestPending()) break;
    Sleep(settings.enumPassMs);
  } while (GetTickCount() - first <= settings.enumLimitMs);
  // Still connecting when the time is up is a failure, not a list.
  return result == DP_OK;
}

// Fills the next free entry, whose index JoinSession later takes. Full or closed sessions are
// passed over without ending the list; a time-out or a full table returns FALSE and ends it.
BOOL Reseau::OnEnumSession(const DPSESSIONDESC2* session, DWORD*, DWORD flags, void* context) {
  auto* self = static_cast<Reseau*>(context);
  if (flags & DPESC_TIMEDOUT) return FALSE;
  if (!session) return self->NbSessions < MAX_SESSIONS;
  if (session->dwCurrentPlayers >= session->dwMaxPlayers || (session->dwFlags & DPSESSION_JOINDISABLED))
    return self->NbSessions < MAX_SESSIONS;
  if (self->NbSessions >= MAX_SESSIONS) return FALSE;
  S_SESSIONENTRY& entry = self->Sessions[self->NbSessions++];
  entry.szName = PrintableName(session->szSessionName, sizeof session->szSessionName - 1);
  entry.guidInstance = session->guidInstance;
  entry.dwMaxPlayers = static_cast<int32_t>(session->dwMaxPlayers);
  entry.dwCurrentPlayers = static_cast<int32_t>(session->dwCurrentPlayers);
  return self->NbSessions < MAX_SESSIONS;
}

bool Reseau::CreateLocalPlayer(DWORD flags) {
  DPID id = 0;
  if (FAILED(lpDirectPlay->CreatePlayer(&id, szPlayerName, hReceiveEvent, flags))) return false;
  // The receive thread compares a message's addressee with this id under the same lock.
  Lock(csReceived);
  dwLocalPlayerId = id;
  Unlock(csReceived);
  return true;
}

bool Reseau::CreateSession(int maxPlayers) {
  // A level names between one and eight camps.
  if (!lpDirectPlay || maxPlayers < 1 || maxPlayers > 8) return false;
  DPSESSIONDESC2 session;
  session.dwFlags = SESSION_FLAGS;
  session.guidApplication = SARVEK_APPLICATION_GUID;
  session.dwMaxPlayers = static_cast<DWORD>(maxPlayers);
  CopyBounded(session.szSessionName, szSessionName);
  PackUserWords(session, szMissionName);
  HRESULT result;
  do result = lpDirectPlay->Open(&session, DPOPEN_CREATE | DPOPEN_RETURNSTATUS);
  while (result == DPERR_CONNECTING);
  if (FAILED(result)) {
    lpDirectPlay->Close();
    return false;
  }
  if (!CreateLocalPlayer(DPPLAYER_SERVERPLAYER)) {
    // The opened session is closed again when the player cannot be made; the flags below are set
    // only once both exist.
    lpDirectPlay->Close();
    return false;
  }
  bHost = 1;
  bInLobby = 1;
  return true;
}

// False without a transport, so the callers that go on to SetSessionDesc need no test of their
// own.
bool Reseau::ReadSessionDesc(DPSESSIONDESC2& session) {
  if (!lpDirectPlay) return false;
  DWORD size = sizeof session;
  HRESULT result = lpDirectPlay->GetSessionDesc(&session, &size);
  if (result == DPERR_BUFFERTOOSMALL) result = lpDirectPlay->GetSessionDesc(&session, &size);
  return SUCCEEDED(result);
}

bool Reseau::JoinSession(int index) {
  // The index refers to the list of the latest EnumSessions call, which rebuilds it from the
  // start.
  if (!lpDirectPlay || index < 0 || index >= NbSessions) return false;
  iSessionMaxPlayers = Sessions[index].dwMaxPlayers;
  DPSESSIONDESC2 wanted;
  wanted.guidInstance = Sessions[index].guidInstance;
  if (FAILED(lpDirectPlay->Open(&wanted, DPOPEN_JOIN))) return false;
  DPSESSIONDESC2 session;
  if (!ReadSessionDesc(session)) {
    lpDirectPlay->Close();
    return false;
  }
  // The level name comes from the host: it must be one plain folder name.
  const std::string mission = UnpackUserWords(session);
  // ReadMaxCamps builds a file path from this name, so a name SafePathComponent would change ends
  // the join instead of being corrected. An empty name passes.
  if (!mission.empty() && SafePathComponent(mission) != mission) {
    lpDirectPlay->Close();
    return false;
  }
  CopyBounded(szMissionName, mission.c_str());
  if (!CreateLocalPlayer(0)) {
    lpDirectPlay->Close();
    return false;
  }
  bHost = 0;
  bInLobby = 1;
  return true;
}

// Publishes the mission name, packed in the user words; the session's own name stays as it was.
// Reading the description first keeps its other fields.
bool Reseau::SetSessionName() {
  DPSESSIONDESC2 session;
  if (!ReadSessionDesc(session)) return false;
  PackUserWords(session, szMissionName);
  return SUCCEEDED(lpDirectPlay->SetSessionDesc(&session));
}

bool Reseau::SetMaxPlayers(int n) {
  DPSESSIONDESC2 session;
  if (!ReadSessionDesc(session) || n < 0) return false;
  session.dwMaxPlayers = static_cast<DWORD>(n);
  return SUCCEEDED(lpDirectPlay->SetSessionDesc(&session));
}

// The session is marked as started first, and if that fails nothing else changes. Then the table
// is refreshed and a player whose id is not in ids is destroyed, so a null ids destroys them all.
// Last, the session's size is cut to the players taking part: ids 5, 0, 7, -1 give 2.
bool Reseau::StartGame(int ids[], int count) {
  DPSESSIONDESC2 session;
  if (!ReadSessionDesc(session)) return false;
  session.dwFlags |= STARTED_FLAGS;
  if (FAILED(lpDirectPlay->SetSessionDesc(&session))) return false;
  bInLobby = 0;
  bGameStarted = 1;
  bNetworkSession = 1;
  RefreshPlayers();
  for (int i = 0; i < NbPlayers; ++i) {
    bool taking = false;
    for (int k = 0; k < count && ids; ++k) taking = taking || static_cast<DPID>(ids[k]) == Players[i].dwId;
    if (!taking) lpDirectPlay->DestroyPlayer(Players[i].dwId);
  }
  // Empty lobby slots hold 0 or -1; neither is a player.
  int players = 0;
  for (int k = 0; k < count && ids; ++k)
    if (ids[k] != 0 && ids[k] != -1) ++players;
  session.dwMaxPlayers = static_cast<DWORD>(players);
  session.dwFlags |= STARTED_FLAGS;
  return SUCCEEDED(lpDirectPlay->SetSessionDesc(&session));
}

bool Reseau::MarkGameStarted(BYTE flag) {
  if (flag == 1) {
    bInLobby = 0;
    bGameStarted = 1;
    bSessionChanged = 1;
  }
  return true;
}

// Only a lobby program could launch this one, and there is none here: the answer is
// always "not lobbied".
bool Reseau::ConnectFromLobby() { return false; }

// Keeps processing messages until no player still in the table has one pending, or
// LAST_MESSAGES_MS has passed, so a silent machine cannot hold the exit up for good. Without the
// receive thread no acknowledgement could arrive, so there is nothing to wait for.
void Reseau::DeliverLastMessages() {
  if (!lpDirectPlay || !hReceiveThread) return;
  const DWORD start = GetTickCount();
  for (;;) {
    ProcessIncoming();
    bool pending = false;
    for (int i = 0; i < NbPlayers && i < MAX_PLAYERS; ++i)
      pending = pending || (Players[i].dwId && Players[i].lpPendingHead);
    if (!pending || GetTickCount() - start > LAST_MESSAGES_MS) return;
    Sleep(5);
  }
}

void Reseau::LeaveSession() {
  if (!bInLobby && !bGameStarted) return;
  if (bGameStarted) DeliverLastMessages();
  bInLobby = bGameStarted = bHost = bNetworkSession = bSessionChanged = 0;
  if (lpDirectPlay) {
    if (dwLocalPlayerId) {
      lpDirectPlay->DestroyPlayer(dwLocalPlayerId);
      Lock(csReceived);
      dwLocalPlayerId = 0;
      Unlock(csReceived);
    }
    lpDirectPlay->Close();
  }
  // A session left from the lobby still has its receive thread, so the table is cleared under both
  // locks. The queues are emptied afterwards: with no players, ReceiveAll finds no sender and adds
  // nothing more to the received queue.
  Lock(csReceived);
  Lock(csLocal);
  ClearPlayers();
  Unlock(csLocal);
  Unlock(csReceived);
  FlushQueues();
}

int Reseau::ReadMaxCamps() {
  char path[512];
  std::snprintf(path, sizeof path, ".%s%s\\MISSTP.INI", szLevelsFolder, szMissionName);
  cIniFile ini(path, nullptr, 64);
  // A missing key and a value outside 1 to 8 both end as -1, so callers have one failure value to
  // test.
  iMaxCamps = ini.GetInt("UNITS", "MAXCAMPS", -1);
  // A level has one to eight camps; anything else is no answer.
  if (iMaxCamps < 1 || iMaxCamps > 8) iMaxCamps = -1;
  return iMaxCamps;
}

int Reseau::ReadMaxCampsOf(const char* mission) {
  // ReadMaxCamps works on szMissionName, so the field is swapped for the call and then put back
  // whole.
  char saved[sizeof szMissionName];
  std::memcpy(saved, szMissionName, sizeof saved);
  CopyBounded(szMissionName, mission);
  const int result = ReadMaxCamps();
  std::memcpy(szMissionName, saved, sizeof saved);
  return result;
}

// ---------------------------------------------------------------------------------
// The player table.

void Reseau::ResetRecord(int index) {
  S_NETPLAYER& record = Players[index];
  record.FreeLists();
  record.dwId = 0;
  record.iMark = -1;
  record.bServerPlayer = 0;
  record.iSendSequence = -1;
  record.iLastStep = 0;
}

// Takes no lock: LeaveSession holds both when it calls this, and Close calls it after the receive
// thread has ended.
void Reseau::ClearPlayers() {
  for (int i = 0; i < MAX_PLAYERS; ++i) ResetRecord(i);
  NbPlayers = 0;
}

int Reseau::FindPlayer(DPID id) const {
  for (int i = 0; i < NbPlayers && i < MAX_PLAYERS; ++i)
    if (Players[i].dwId == id) return i;
  return -1;
}

std::string ShownPlayerName(const Reseau& r, int index) {
  if (index < 0 || index >= Reseau::MAX_PLAYERS) return std::string();
  const std::string& name = r.Players[index].szName;
  // Only earlier records count, so the first holder keeps the plain name: Red, Blue, Red shows as
  // Red, Blue, Red (3). The number is the place in the table, not a count of duplicates.
  for (int i = 0; i < index; ++i)
    if (r.Players[i].dwId && r.Players[i].szName == name) return name + " (" + std::to_string(index + 1) + ")";
  return name;
}

// Marks the records as absent, lets the enumeration mark those the transport still knows and add
// new ones, then has CompactPlayers remove the rest. Both locks are held throughout, because
// records move and queued messages are renumbered with them. The result tells whether a server
// player was among those listed.
BYTE Reseau::RefreshPlayers() {
  Lock(csReceived);
  Lock(csLocal);
  bServerPlayerSeen = 0;
  for (S_NETPLAYER& record : Players) record.iMark = -1;
  if (lpDirectPlay) lpDirectPlay->EnumPlayers(OnEnumPlayer, this, 0);
  CompactPlayers();
  Unlock(csLocal);
  Unlock(csReceived);
  return bServerPlayerSeen;
}

BOOL Reseau::OnEnumPlayer(DPID id, DWORD, const char* shortName, DWORD flags, void* context) {
  auto* self = static_cast<Reseau*>(context);
  const BYTE server = (flags & DPENUMPLAYERS_SERVERPLAYER) ? 1 : 0;
  const int index = self->FindPlayer(id);
  if (index >= 0) {
    self->Players[index].bServerPlayer = server;
    self->Players[index].iMark = 1;
  } else if (self->NbPlayers < MAX_PLAYERS) {
    S_NETPLAYER& record = self->Players[self->NbPlayers];
    record.bServerPlayer = server;
    record.szName = PrintableName(shortName, 127);
    record.dwId = id;
    record.iMark = self->NbPlayers;
    ++self->NbPlayers;
  }
  if (server) self->bServerPlayerSeen = 1;
  return self->NbPlayers < MAX_PLAYERS;
}

// Fills each gap with the last present record, so the order may change: with A, B, C, D and B
// gone, D moves to index 1 and the table reads A, D, C. A player's index is therefore good only
// until the next refresh. A record is present when its mark is not -1; at the end the marks equal
// the indices.
void Reseau::CompactPlayers() {
  for (int i = 0; i < NbPlayers; ++i) {
    if (Players[i].iMark != -1) continue;
    Players[i].FreeLists();
    // Must come before the move: afterwards the moved player's messages carry this index and would
    // be deleted too.
    PurgePlayerMessages(i);
    int j = NbPlayers - 1;
    while (j > i && Players[j].iMark == -1) --j;
    if (j <= i) break;
    // ResetRecord does not set these delays, so the emptied record takes over those of the record
    // it replaces and keeps usable values.
    const int32_t retransmit = Players[i].iRetransmitDelay, action = Players[i].iActionDelay;
    Players[i] = Players[j];
    RenumberPlayerMessages(j, i);
    // Record j's lists now belong to record i.
    S_NETPLAYER& moved = Players[j];
    // The assignment copied the pointers. Left here, they would make FreeLists delete the lists a
    // second time when the loop reaches record j.
    moved.lpPendingHead = moved.lpPendingCursor = nullptr;
    moved.lpHistoryHead = moved.lpHistoryCursor = nullptr;
    moved.szName.clear();
    moved.iMark = -1;
    moved.dwId = 0;
    moved.iHistoryCount = 0;
    moved.iPurgedSequence = -1;
    moved.iSendSequence = -1;
    moved.iRetransmitDelay = retransmit;
    moved.iActionDelay = action;
  }
  int count = 0;
  while (count < MAX_PLAYERS && Players[count].iMark != -1) {
    Players[count].iMark = count;
    ++count;
  }
  // Records past the players hold nothing.
  for (int i = count; i < NbPlayers; ++i)
    if (Players[i].dwId) ResetRecord(i);
  NbPlayers = count;
}

// Gives up the camp at once, where DropPlayer waits for an agreed step.
void Reseau::RemovePlayer(int index, int reason) {
  if (index < 0 || index >= MAX_PLAYERS) return;
  LeaveTable(index, reason);
  GiveUpCamp(index);
}

// A negative step is stored as 0, because -1 in GiveUpStep means nothing is scheduled. When the
// same drop is reported again, the step stored first stays. The call at the end handles a step
// this machine has already reached.
void Reseau::DropPlayer(int index, int32_t step) {
  if (index < 0 || index >= MAX_PLAYERS) return;
  LeaveTable(index, DEPARTURE_DROPPED);
  // The table changes when this machine hears of the drop, which differs from machine
  // to machine; the world changes at the step the dropping machine chose.
  if (!bCampGivenUp[index] && GiveUpStep[index] < 0) GiveUpStep[index] = std::max(step, 0);
  GiveUpDueCamps();
}

// A camp scheduled for step 120 is given up on the first call with MotionStep at 120 or later.
// GiveUpCamp then sets the entry back to -1, so it is not due again.
void Reseau::GiveUpDueCamps() {
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (GiveUpStep[i] >= 0 && GiveUpStep[i] <= Time.MotionStep) GiveUpCamp(i);
}

void Reseau::ClearDepartures() {
  std::fill(std::begin(bCampGivenUp), std::end(bCampGivenUp), 0);
  std::fill(std::begin(GiveUpStep), std::end(GiveUpStep), -1);
}

// Empties the record in place and does not lower NbPlayers, so the other players keep their
// indices until the next refresh. The result tells whether the record still held a player, which
// keeps a second report from raising the barrier counts again.
bool Reseau::LeaveTable(int index, int reason) {
  // The name as the players see it, taken while the record still holds it.
  const std::string shown = ShownPlayerName(*this, index);
  Lock(csReceived);
  Lock(csLocal);
  const bool held = Players[index].dwId != 0;
  PurgePlayerMessages(index);
  Players[index].FreeLists();
  Players[index].dwId = 0;
  TheResynchro.SetPlayerLeft(index);
  // The host passes to the next index that still holds a player (after the last,
  // back to the first), not merely to the next index: that record may be empty
  // already, and a host nobody holds would be awaited for good.
  if (held && index == iHostIndex) {
    for (int step = 1; step <= NbPlayers; ++step) {
      // With four records, host 3 gone and record 0 already empty, step 1 tries (3 + 1) % 4 = 0
      // and step 2 finds 1. If no record holds a player, the host index stays.
      const int next = (index + step) % std::max(NbPlayers, 1);
      if (Players[next].dwId) {
        iHostIndex = static_cast<int16_t>(next);
        break;
      }
    }
    if (iHostIndex == iLocalIndexCopy) bHost = 1;
  }
  Unlock(csLocal);
  Unlock(csReceived);
  // A player leaves the barriers once, however many paths report its departure.
  if (held) {
    ++NbArrived1;
    ++NbArrived2;
    ++NbRoundArrived;
    if (index != iLocalIndexCopy) AnnounceDeparture(shown, reason);
  }
  return held;
}

void Reseau::GiveUpCamp(int index) {
  GiveUpStep[index] = -1;
  // RemovePlayer and DropPlayer may both report the same player; the flag lets the rest run once.
  if (bCampGivenUp[index]) return;
  bCampGivenUp[index] = 1;
  if (monde)
    monde->ForEachRegistered([index](ObjetMonde* object) {
      if (object && object->lpGroup && object->lpGroup->Camp == index) object->lpGroup->DoStartBloodLust();
    });
  // The camps the departed machine ran (its own, the wild ones whose id named it) take
  // orders only from the machine that runs them: they pass to the next player still
  // playing, the same one on every machine, as every machine gives up a camp at the
  // same step.
  if (!lpTheCamps || iNbPlayers < 1) return;
  // The search goes by iNbPlayers, not by the table's NbPlayers. With 4 players, 2 leaving and 3
  // already given up, the candidates are 3, then 0, and 0 takes over. If nobody else is left, next
  // stays index and the camps keep their manager.
  int32_t next = index;
  for (int step = 1; step < iNbPlayers; ++step) {
    const int candidate = (index + step) % iNbPlayers;
    if (candidate < MAX_PLAYERS && !bCampGivenUp[candidate]) {
      next = candidate;
      break;
    }
  }
  for (int32_t id = lpTheCamps->GetFirstCampId(); id != -1; id = lpTheCamps->GetNextCampId(id))
    if (C_CAMP* camp = lpTheCamps->GetCamp(id); camp && camp->iManagingPlayer == index) camp->iManagingPlayer = next;
}

// Takes no lock itself; LeaveTable and RefreshPlayers hold both around it. When the tail is
// deleted it moves back to the previous kept message, or to null in an emptied queue, so the next
// append does not link to freed memory.
void Reseau::PurgePlayerMessages(int index) {
  auto purge = [index](S_NETMESSAGE*& head, S_NETMESSAGE*& tail) {
    S_NETMESSAGE* previous = nullptr;
    for (S_NETMESSAGE* message = head; message;) {
      S_NETMESSAGE* next = message->lpNext;
      if (message->iFrom == index) {
        (previous ? previous->lpNext : head) = next;
        if (tail == message) tail = previous;
        delete message;
      } else {
        previous = message;
      }
      message = next;
    }
  };
  purge(lpReceivedHead, lpReceivedTail);
  purge(lpLocalHead, lpLocalTail);
}

// Queued messages name their sender by table index, so they must follow a record that moves. The
// caller holds both locks.
void Reseau::RenumberPlayerMessages(int oldIndex, int newIndex) {
  for (S_NETMESSAGE* message = lpReceivedHead; message; message = message->lpNext)
    if (message->iFrom == oldIndex) message->iFrom = newIndex;
  for (S_NETMESSAGE* message = lpLocalHead; message; message = message->lpNext)
    if (message->iFrom == oldIndex) message->iFrom = newIndex;
}

// ---------------------------------------------------------------------------------
// Queues and the receive thread.

void Reseau::AppendReceived(S_NETMESSAGE* message) {
  message->lpNext = nullptr;
  Lock(csReceived);
  (lpReceivedTail ? lpReceivedTail->lpNext : lpReceivedHead) = message;
  lpReceivedTail = message;
  Unlock(csReceived);
}

void Reseau::AppendLocal(S_NETMESSAGE* message) {
  message->lpNext = nullptr;
  Lock(csLocal);
  (lpLocalTail ? lpLocalTail->lpNext : lpLocalHead) = message;
  lpLocalTail = message;
  Unlock(csLocal);
}

// Unlinks under the lock and deletes outside it. When the last message goes the tail must become
// null too, or AppendReceived would link to a deleted message. An empty queue is left as it is.
void Reseau::RemoveReceivedHead() {
  Lock(csReceived);
  S_NETMESSAGE* head = lpReceivedHead;
  if (head) {
    lpReceivedHead = head->lpNext;
    if (!lpReceivedHead) lpReceivedTail = nullptr;
  }
  Unlock(csReceived);
  delete head;
}

void Reseau::RemoveLocalHead() {
  Lock(csLocal);
  S_NETMESSAGE* head = lpLocalHead;
  if (head) {
    lpLocalHead = head->lpNext;
    if (!lpLocalHead) lpLocalTail = nullptr;
  }
  Unlock(csLocal);
  delete head;
}

void Reseau::FlushQueues() {
  // The receive thread may be appending meanwhile (a session left from the lobby):
  // each head is read under its queue's lock.
  auto empty = [](CRITICAL_SECTION& lock, S_NETMESSAGE* const& head) {
    Lock(lock);
    const bool none = head == nullptr;
    Unlock(lock);
    return none;
  };
  while (!empty(csLocal, lpLocalHead)) RemoveLocalHead();
  while (!empty(csReceived, lpReceivedHead)) RemoveReceivedHead();
  AwaitingObject.clear();
}

// Drains the transport until it has nothing more or fails: the wake-up event is auto-reset, so
// several arrivals may have woken the thread only once. The lock is taken anew for each message,
// which lets the main thread in between. It also keeps the transport and the table in place from
// the Receive to the append.
void Reseau::ReceiveAll() {
  // Room for a header from the start: an empty message then fits like any other.
  if (ReceiveBuffer.size() < S_NETMESSAGE::HEADER_SIZE) ReceiveBuffer.resize(S_NETMESSAGE::HEADER_SIZE);
  for (;;) {
    Lock(csReceived);
    if (!lpDirectPlay) {
      Unlock(csReceived);
      break;
    }
    DPID from = 0, to = 0;
    DWORD size = static_cast<DWORD>(ReceiveBuffer.size());
    HRESULT result = lpDirectPlay->Receive(&from, &to, DPRECEIVE_ALL, ReceiveBuffer.data(), &size);
    if (result == DPERR_BUFFERTOOSMALL) {
      Unlock(csReceived);
      // A transport that asks for no more room than it had would be asked again for
      // ever: the pass ends, and the next one starts with a buffer of its own.
      if (size <= ReceiveBuffer.size()) break;
      ReceiveBuffer.resize(size);
      continue;
    }
    if (FAILED(result)) {
      Unlock(csReceived);
      break;
    }
    // A system message starts with a 4-byte type, which Load32 reads below, so anything shorter is
    // dropped first.
    if (size <= 3) {
      ++NbMessagesDropped;
      Unlock(csReceived);
      continue;
    }
    if (from == DPID_SYSMSG) {
      const DWORD type = ByteReader::Load32(ReceiveBuffer.data());
      if (type == DPSYS_SESSIONLOST) AppendLocal(new S_NETMESSAGE);  // type 0, every field zero
      Unlock(csReceived);
      continue;
    }
    // A message for another id, or from a sender not in the table, is passed over without counting
    // as dropped.
    const int index = to == dwLocalPlayerId ? FindPlayer(from) : -1;
    if (index >= 0) {
      auto message = std::make_unique<S_NETMESSAGE>();
      if (ReadNetMessage(ReceiveBuffer.data(), size, *message)) {
        // The iFrom sent in the header is replaced by the index found from the transport's sender
        // id, which is what purging and renumbering go by.
        message->iFrom = index;
        AppendReceived(message.release());
      } else {
        ++NbMessagesDropped;
      }
    }
    Unlock(csReceived);
  }
  // Gives back the memory a large message needed; the next pass starts again from a header's size.
  ReceiveBuffer.clear();
  ReceiveBuffer.shrink_to_fit();
}

// Waits without using the processor until messages arrive or StopThreads signals the end. When
// both events are set the lower index wins, so the arrivals are taken first; the stop event stays
// set and ends the next wait. A failed wait also ends the thread, with code 1.
DWORD NetReceiveThread(LPVOID parameter) {
  auto* reseau = static_cast<Reseau*>(parameter);
  const HANDLE events[2] = {reseau->hReceiveEvent, reseau->hStopReceive};
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0)
      reseau->ReceiveAll();
    else
      return woken == WAIT_OBJECT_0 + 1 ? 0 : 1;
  }
}
