// The network session manager: the connection kind, the sessions (listed, created,
// joined, renamed, closed and left), the receive thread, the two message queues and
// their locks, and the player table.
//
// Threads: the receive thread only appends to queue A under lock A (reading the player
// table under lock A to name each sender) and the session-lost marker to queue B under
// lock B. Everything else runs on the main thread; code that changes the player table
// takes lock A, then lock B.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "net/NetMessage.h"
#include "platform/netplay/DirectPlay.h"
#include "platform/win/Threads.h"
#include "platform/win/Win.h"
#include "render/LoadingNetwork.h"

class cNetworkedObject;
class INetworkStateWorld;

// A message sent to a player and not yet acknowledged.
struct S_PENDING {
  S_NETMESSAGE* lpMessage = nullptr;  // owned
  DWORD dwLastSent = 0;
  DWORD dwCreated = 0;
  S_PENDING* lpNext = nullptr;
  std::vector<DWORD> MessageIds;  // the transport's ids of its sendings
};

// A message received from a player.
struct S_HISTORY {
  int32_t iTimesReceived = 0;
  int32_t iFirstStep = 0;
  int32_t iSendCount = 0;
  int32_t iSequence = 0;
  BYTE bInTime = 0;
  DWORD dwLastAck = 0;
  S_HISTORY* lpNext = nullptr;
};

// One record of the player table: during a game the index is the same on every
// machine and is that player's camp.
struct S_NETPLAYER {
  std::string szName;  // empty when the record is free
  DPID dwId = 0;       // 0: no player
  int32_t iMark = -1;
  BYTE bServerPlayer = 0;
  S_PENDING* lpPendingHead = nullptr;
  S_PENDING* lpPendingCursor = nullptr;
  S_HISTORY* lpHistoryHead = nullptr;
  S_HISTORY* lpHistoryCursor = nullptr;
  int32_t iHistoryCount = 0;
  int32_t iSendSequence = -1;
  int32_t iPurgedSequence = -1;
  int32_t iActionDelay = 0;
  int32_t iRetransmitDelay = 0;
  int32_t iLastStep = 0;

  // Frees the name and both lists; the history count and purged sequence start again.
  void FreeLists();
};

// One session of the last listing.
struct S_SESSIONENTRY {
  std::string szName;
  GUID guidInstance = {};
  int32_t dwMaxPlayers = 0;
  int32_t dwCurrentPlayers = 0;
};

// The game's sessions carry this application id, the same in every copy.
inline constexpr GUID SARVEK_APPLICATION_GUID = {
    0x5A7E0C13, 0x2B8D, 0x4E61, {0x9F, 0x02, 0x6C, 0xD4, 0x1B, 0x77, 0xA3, 0x58}};

class Reseau {
 public:
  enum { MAX_PLAYERS = 16, MAX_SESSIONS = 16, MAX_CONNECTIONS = 16 };
  static constexpr DWORD SESSION_FLAGS = DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE | DPSESSION_DIRECTPLAYPROTOCOL |
                                         DPSESSION_NOPRESERVEORDER | DPSESSION_OPTIMIZELATENCY;  // 0xE044
  static constexpr DWORD STARTED_FLAGS =
      DPSESSION_NEWPLAYERSDISABLED | DPSESSION_JOINDISABLED | DPSESSION_PRIVATE;  // 0x221

  Reseau();
  ~Reseau();
  Reseau(const Reseau&) = delete;
  Reseau& operator=(const Reseau&) = delete;

  BYTE bStarted = 0;
  std::unique_ptr<DirectPlay> lpDirectPlay;
  HANDLE hReceiveEvent = nullptr;
  DPID dwLocalPlayerId = 0;
  BYTE bInLobby = 0;
  // The session's game has started: set while a network game runs.
  BYTE bGameStarted = 0;
  // The mission's world this manager serves, set by the world's start: a network state
  // is written from it and read back into it. None for modules started without a world.
  INetworkStateWorld* lpWorld = nullptr;
  std::vector<uint8_t> lpAddress;
  BYTE bHasProvider[4] = {0, 0, 0, 0};
  int32_t iConnectionType = 0;
  CRITICAL_SECTION csReceived;  // lock A
  CRITICAL_SECTION csLocal;     // lock B
  S_NETMESSAGE* lpLocalHead = nullptr;
  S_NETMESSAGE* lpLocalTail = nullptr;
  S_NETMESSAGE* lpReceivedHead = nullptr;
  S_NETMESSAGE* lpReceivedTail = nullptr;
  // A network session is in use (lobby or game): the rest of the program tests this
  // byte to know that a game is networked.
  BYTE bNetworkSession = 0;
  int32_t iTurnDelay = 100;
  int32_t NbMessagesProcessed[16] = {};
  char szIpAddress[256] = {};
  char szPhoneNumber[256] = {};
  int32_t iMaxCamps = 0;
  int32_t CampPlayerIds[8] = {};
  BYTE bLobbyConnected = 0;
  HANDLE hReceiveThread = nullptr;
  HANDLE hStopReceive = nullptr;
  HANDLE hLobbyThread = nullptr;
  HANDLE hStopLobby = nullptr;
  BYTE bLobbyFailed = 0;
  int32_t NbConnections = 0;
  int32_t NbSessions = 0;
  S_SESSIONENTRY Sessions[MAX_SESSIONS];
  int32_t NbPlayers = 0;
  int32_t iSessionMaxPlayers = 0;
  int16_t iHostIndex = 0;
  int16_t iLocalIndex = 0;
  S_NETPLAYER Players[MAX_PLAYERS];
  // The local player is the host.
  BYTE bHost = 0;
  BYTE bSessionChanged = 0;
  char szSessionName[64] = {};
  char szPlayerName[128] = {};
  BYTE bServerPlayerSeen = 0;
  int32_t iLocalIndexCopy = 0;
  BYTE bGo1 = 0;
  int32_t NbArrived1 = 0;
  BYTE bGo2 = 0;
  int32_t NbArrived2 = 0;
  int32_t NbRoundArrived = 0;
  // The set-up exchanges of the mission start: the host's list of player ids (a
  // guest), the guests that acknowledged it (the host: a bit per player index), the
  // level name (a guest).
  BYTE bIdListReceived = 0;
  int32_t NbIdListAcks = 0;
  uint32_t IdListAckedBy = 0;
  BYTE bLevelNameReceived = 0;
  std::vector<DPID> lpIdList;
  std::string lpLevelName;
  // Who a failed exchange of the start waited for, told to the player; empty when
  // none failed.
  std::string szStartFailure;
  // Per barrier (BARRIER_1, BARRIER_2, BARRIER_ROUND): the players counted in the one
  // under way, and those that already arrived at the next one.
  enum { BARRIER_1 = 0, BARRIER_2 = 1, BARRIER_ROUND = 2, NB_BARRIERS = 3 };
  uint16_t ArrivedMask[NB_BARRIERS] = {};
  uint16_t EarlyMask[NB_BARRIERS] = {};
  // The departures of a game as the world sees them, the same on every machine: the
  // camps whose groups were given up to blood lust, and the step at which a dropped
  // player's groups will be (-1: none due).
  BYTE bCampGivenUp[MAX_PLAYERS] = {};
  int32_t GiveUpStep[MAX_PLAYERS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  // The local player's index and the number of players of the network game.
  int32_t iLocalPlayer = 0;
  int32_t iNbPlayers = 1;

  void Start();
  void Close();
  void Clear();
  void StopThreads();
  void StopLobbyThread();
  BYTE HasConnectionType(int kind) const;
  bool InitConnection(int kind);
  HRESULT BuildAddress(int kind);
  bool EnumSessions();
  bool CreateSession(int maxPlayers);
  bool JoinSession(int session);
  bool SetSessionName();
  bool SetMaxPlayers(int n);
  void LeaveSession();
  // A machine that leaves a game serves the network a while longer, until the others
  // acknowledged what it sent last (the last checkpoint's report, its game over): lost
  // on the way, those would leave the others waiting for its silence to be counted
  // down. At most LAST_MESSAGES_MS, while the receive thread runs.
  static constexpr DWORD LAST_MESSAGES_MS = 1500;
  void DeliverLastMessages();
  bool StartGame(int ids[], int count);
  bool MarkGameStarted(BYTE flag);
  bool ConnectFromLobby();
  int ReadMaxCamps();
  int ReadMaxCampsOf(const char* mission);

  // The player table.
  BYTE RefreshPlayers();
  void CompactPlayers();
  void ClearPlayers();
  int FindPlayer(DPID id) const;
  // Why a player left a network game, as the others are told (`AnnounceDeparture`).
  enum { DEPARTURE_LEFT, DEPARTURE_DROPPED, DEPARTURE_BEATEN };
  void RemovePlayer(int index, int reason = DEPARTURE_LEFT);
  // A player dropped for its silence: it leaves the table at once, so that no wait
  // awaits it any more, and its groups are given up at `step` on every machine (at
  // once when that step has passed).
  void DropPlayer(int index, int32_t step);
  // The dropped players' groups whose step has come are given up.
  void GiveUpDueCamps();
  // The departures of the last game forgotten.
  void ClearDepartures();
  void PurgePlayerMessages(int index);
  void RenumberPlayerMessages(int oldIndex, int newIndex);

  // The receive thread's pass: every message the transport holds into queue A.
  void ReceiveAll();
  // Queue primitives: appends under the queue's lock; the head of A or B removed and
  // freed under its lock; every message of B, then of A, and every order awaiting its
  // object freed.
  void AppendReceived(S_NETMESSAGE* message);
  void AppendLocal(S_NETMESSAGE* message);
  void RemoveReceivedHead();
  void RemoveLocalHead();
  void FlushQueues();

  // Sending. The caller keeps the message it passes and frees it afterwards.
  bool SendTo(int player, const S_NETMESSAGE* message);
  int SendToAll(const S_NETMESSAGE* message, BYTE alsoLocal);
  bool SendToHost(const S_NETMESSAGE* message);
  void PostLocal(const S_NETMESSAGE* message);
  // A new object message (type 5) from the local player for `object`, due at the
  // current motion step + iTurnDelay.
  S_NETMESSAGE* NewMessage(int subType, const cNetworkedObject* object, const void* payload, int length);
  int Broadcast(const S_NETMESSAGE* message, BYTE alsoLocal);
  void DeliverLocal(const S_NETMESSAGE* message);
  bool SendAck(int player, const S_HISTORY* record);
  int SendRefreshSignal();
  void SendGameSettings(const int slotStates[8], const int slotIds[8], const int teamKeys[8], const int options[9]);
  int SendMenuSignal();
  // A text to every other player, or to the allied players only, shown locally too.
  void SendText(const char* text);
  void SendTextToAllies(const char* text);
  // Drops every message of a type from both queues and from every pending list.
  void PurgeMessagesOfType(int type);

  // The first connection check of a network game; with `restartClock` the game clock
  // restarts. False when it failed.
  BOOL CheckConnection(BYTE restartClock);
  // Processes the messages received since the last call.
  void ProcessIncoming();
  // Retransmission delays and the turn delay of the connection kind.
  void SetDelaysForGame();
  void ResetDelaysForGame();
  // An arrival at a barrier: counted once per player and barrier; a second one is
  // kept for the next barrier.
  void CountArrival(int barrier, int player);
  // The end of a barrier: arrivals beyond the count, empty records and early
  // arrivals carry over to the next one.
  void EndBarrier(int barrier);
  // Records without a player among the first NbPlayers.
  int EmptyRecords() const;
  // The player is in the table with an id.
  bool HoldsPlayer(int index) const {
    return index >= 0 && index < NbPlayers && index < MAX_PLAYERS && Players[index].dwId != 0;
  }

  // Transport callbacks.
  static BOOL OnEnumConnection(const GUID* serviceProvider, void* context);
  static BOOL OnEnumSession(const DPSESSIONDESC2* session, DWORD* timeOut, DWORD flags, void* context);
  static BOOL OnEnumPlayer(DPID id, DWORD playerType, const char* shortName, DWORD flags, void* context);

 private:
  bool ReadSessionDesc(DPSESSIONDESC2& session);
  // The delivery of received messages.
  void TakeAck(int from, const S_NETMESSAGE& ack);
  void TakeMessage(int from, S_NETMESSAGE* message, DWORD now);
  void Retransmit();
  void TrimHistories();
  bool SendBytes(int player, S_PENDING* record);
  // The transport's count of messages waiting to go to a player; false when unknown.
  bool WaitingFor(int player, DWORD* count);
  // The head of queue A taken out of it, or null.
  S_NETMESSAGE* TakeReceivedHead();
  bool CreateLocalPlayer(DWORD flags);
  void ResetRecord(int index);
  // The table's part of a departure: the record emptied, the host passed on, the
  // barriers no longer waiting for it. False when the record held no player.
  // The local player is told who left and why (the chat's line).
  bool LeaveTable(int index, int reason = DEPARTURE_LEFT);
  // The world's part: the camp's groups fight on their own, once a game.
  void GiveUpCamp(int index);

  // What the receive thread reuses between passes.
  std::vector<uint8_t> ReceiveBuffer;

  // Orders for an object this machine has not made yet: a sender that runs ahead gives
  // orders to a group made a few steps before. Each is posted as soon as its object
  // exists, and dropped when its turn comes without it.
  std::vector<std::unique_ptr<S_NETMESSAGE>> AwaitingObject;
  void PostAwaitingOrders();

 public:
  // Messages from players that the receive thread dropped as empty, short or malformed
  // (written under lock A).
  int32_t NbMessagesDropped = 0;
};

extern Reseau* lpReseau;

// True while a network game runs.
inline bool IsNetworkGame() { return lpReseau && lpReseau->bGameStarted; }
inline bool IsSoloGame() { return !IsNetworkGame(); }

// 1 while the loading steps of a network game must keep the players in step.
extern BYTE bChargementSynchronise;

// Read from "Network.ini" by `ReadNetworkIni`.
extern int32_t NetParMaxTabPlayerSize;
extern int32_t NetParMinTabPlayerSize;
extern int32_t NetParDefaultRetransmissionDelay;
extern int32_t NetParActionDefaultDelay;
extern int32_t NetParActionConst1;
extern int32_t NetParActionConst2;
extern int32_t NetParTabSize;
extern int32_t NetParInitDuration;
void ReadNetworkIni();

// The receive thread: drains the transport each time the receive event is set, until
// the stop event is.
DWORD NetReceiveThread(LPVOID reseau);

// The first barrier of a network game: true when every player arrived in time.
bool straightsynch1();
// The all-players barrier: true when every player arrived in time.
bool RoundSynch();

// The network steps of the mission start: the per-game variables are reset, the
// players numbered alike on every machine, the level name sent by the host. The two
// exchanges are false when a player did not answer in time.
void Reseau_InitVars();
bool DistributionNumero();
bool ExchangeLevelName();

void InitPackReseau();
void ClosePackReseau();

// What the loading bar asks of the network layer: the synchronised-loading flag, the
// session, the first barrier and the received messages.
class cLoadingNetwork : public ILoadingNetwork {
 public:
  BYTE* ChargementSynchronise() override;
  bool EnSession() override;
  bool Barriere() override;
  void TraiteMessages() override;
};
