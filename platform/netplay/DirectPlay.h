// The game's network library: sessions of programs over ENet (UDP).
//
// One ENet host per program, one ENet peer per other member of the session. The
// game's own messages travel unsequenced on channel 1 (the game keeps its own
// sequences, acknowledgements and resends); the session's control (joins, player
// ids, departures, the session description) travels reliably on channel 0. A
// message's sender is the member whose peer it came in on, admitted by the host with
// a session token; nothing in a datagram can claim another sender. ENet's time-outs
// and disconnections remove members: a silent member is gone after the silence time,
// and a lost host passes to the next member in join order (or ends the session when
// the session does not migrate). Sessions are listed by a query datagram sent on the
// same socket, broadcast when no host address is given.
//
// Only the TCP/IP kind of connection exists here; its address is "host[:port]".
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/netplay/DPlay.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

// Transport settings shared by every DirectPlay object. The defaults are the game's;
// tests shorten the times.
struct NetplayFaults {
  uint32_t seed = 1;
  double loss = 0;       // probability that a game message is not sent
  double duplicate = 0;  // probability that it is sent twice
  double reorder = 0;    // probability that it is held back behind later ones
  DWORD delayMs = 0;     // each message is held back up to this long
  bool stalled = false;  // game messages stay queued, unsent
};

struct NetplaySettings {
  WORD port = 29900;          // the host's port when none is given
  DWORD silenceMs = 10000;    // a member silent this long has left
  DWORD enumPassMs = 500;     // pause between two listings of the sessions
  DWORD enumLimitMs = 60000;  // how long a listing may stay "connecting"
  DWORD joinWaitMs = 5000;    // how long a join or a player's creation may take
  NetplayFaults faults;
};

// The settings read by the next object made, and by each call of the live ones.
NetplaySettings& Netplay_Settings();

typedef BOOL (*LPDPENUMSESSIONSCALLBACK2)(const DPSESSIONDESC2* session, DWORD* timeOut, DWORD flags, void* context);
typedef BOOL (*LPDPENUMPLAYERSCALLBACK2)(DPID id, DWORD playerType, const char* shortName, DWORD flags, void* context);
typedef BOOL (*LPDPENUMCONNECTIONSCALLBACK)(const GUID* serviceProvider, void* context);

// Builds a compound address from its elements: with a null or small buffer the
// answer is DPERR_BUFFERTOOSMALL and `*size` the size needed.
HRESULT CreateCompoundAddress(const DPCOMPOUNDADDRESSELEMENT* elements, DWORD count, void* buffer, DWORD* size);

class DirectPlay {
 public:
  DirectPlay();
  ~DirectPlay();
  DirectPlay(const DirectPlay&) = delete;
  DirectPlay& operator=(const DirectPlay&) = delete;

  // Lists the service providers present: TCP/IP only.
  static HRESULT EnumConnections(const GUID* application, LPDPENUMCONNECTIONSCALLBACK callback, void* context,
                                 DWORD flags);

  // Chooses the connection from a compound address; only TCP/IP is available.
  HRESULT InitializeConnection(const void* address, DWORD size);
  // Sends a listing query and reports the sessions that answered so far, then calls
  // the callback once more with DPESC_TIMEDOUT. DPERR_CONNECTING while a query sent
  // to a given host has had no answer.
  HRESULT EnumSessions(const DPSESSIONDESC2* wanted, DWORD timeOut, LPDPENUMSESSIONSCALLBACK2 callback, void* context,
                       DWORD flags);
  // DPOPEN_CREATE: host a new session; DPOPEN_JOIN: join a listed one by instance.
  HRESULT Open(const DPSESSIONDESC2* session, DWORD flags);
  HRESULT Close();
  HRESULT CreatePlayer(DPID* id, const char* shortName, HANDLE event, DWORD flags);
  HRESULT DestroyPlayer(DPID id);
  HRESULT EnumPlayers(LPDPENUMPLAYERSCALLBACK2 callback, void* context, DWORD flags);
  HRESULT GetSessionDesc(DPSESSIONDESC2* session, DWORD* size);
  HRESULT SetSessionDesc(const DPSESSIONDESC2* session);
  // Queues a game message for `to`; DPERR_PENDING with its id when DPSEND_ASYNC.
  HRESULT SendEx(DPID from, DPID to, DWORD flags, const void* data, DWORD size, DWORD priority, DWORD timeOut,
                 void* context, DWORD* messageId);
  // The oldest message received: DPERR_NOMESSAGES when none; DPERR_BUFFERTOOSMALL
  // (with the size needed) leaves it in place.
  HRESULT Receive(DPID* from, DPID* to, DWORD flags, void* data, DWORD* size);
  // Game messages from `from` to `to` not yet handed to the network.
  HRESULT GetMessageQueue(DPID from, DPID to, DWORD flags, DWORD* messages, DWORD* bytes);
  // Takes back a message not yet handed to the network.
  HRESULT CancelMessage(DWORD messageId, DWORD flags);

  // The faults of this object (tests and the test peer program).
  void SetFaults(const NetplayFaults& faults);
  // The port the session's host listens on (0 when none): what a guest joins.
  WORD LocalPort();

 private:
  struct Outgoing {
    DWORD id = 0;
    std::vector<uint8_t> bytes;
  };
  struct Member {
    uint64_t token = 0;
    uint32_t host = 0;
    uint16_t port = 0;
    _ENetPeer* peer = nullptr;  // null for the local program, or while not connected
    std::deque<Outgoing> outbox;
  };
  struct Player {
    DPID id = 0;
    uint64_t member = 0;
    DWORD flags = 0;
    std::string name;
  };
  struct Delayed {
    uint32_t due = 0;
    uint64_t member = 0;
    std::vector<uint8_t> bytes;
  };
  struct Incoming {
    DPID from = 0;
    DPID to = 0;
    std::vector<uint8_t> bytes;
  };
  struct Listed {
    DPSESSIONDESC2 session;
    uint32_t host = 0;
    uint16_t port = 0;
    uint32_t seen = 0;
  };

  void ServiceLoop();
  void Pump();
  bool MakeHost(WORD port);
  void DestroyHost();
  void HandleEvent(const _ENetEvent& event);
  void HandleControl(_ENetPeer* peer, const uint8_t* data, size_t size);
  void HandleData(_ENetPeer* peer, const uint8_t* data, size_t size);
  void HandleDisconnect(_ENetPeer* peer);
  int Intercept(const uint8_t* data, size_t size, uint32_t host, uint16_t port);
  void SendControl(_ENetPeer* peer, const std::vector<uint8_t>& bytes);
  void BroadcastControl(const std::vector<uint8_t>& bytes);
  void FlushOutboxes();
  void SendData(Member& member, const std::vector<uint8_t>& bytes, uint32_t now);
  Member* FindMember(uint64_t token);
  Member* MemberOfPeer(_ENetPeer* peer);
  Player* FindPlayer(DPID id);
  void AddPlayer(const Player& player);
  void RemovePlayer(DPID id);
  void RemoveMember(uint64_t token);
  void PushSystem(DWORD type, DPID id);
  void Push(Incoming incoming);
  void LoseSession();
  void BindHello(_ENetPeer* peer, uint64_t token);
  uint64_t NewToken();
  DPSESSIONDESC2 CurrentSession() const;
  bool WaitFor(std::unique_lock<std::mutex>& hold, DWORD ms, const std::function<bool()>& done);
  void ResetSession();

  std::mutex Lock;
  std::condition_variable Changed;
  std::thread Service;
  bool Stopping = false;

  _ENetHost* Host = nullptr;
  bool Initialized = false;
  std::string Target;  // "host[:port]" or empty for broadcast
  uint32_t TargetHost = 0;
  uint16_t TargetPort = 0;
  bool TargetAnswered = false;
  // A broadcast listing waits a moment for the answers of its round (games on this
  // machine or the network): its first pass would otherwise list nothing yet.
  uint32_t BroadcastRoundMs = 0, LastListingMs = 0;
  bool BroadcastAnswered = false;
  uint32_t QueryNonce = 0;
  std::vector<Listed> SessionsSeen;

  // The session.
  bool InSession = false;
  bool IsHost = false;
  bool Lost = false;
  DPSESSIONDESC2 Session;
  uint64_t SelfToken = 0;
  uint64_t HostToken = 0;
  _ENetPeer* JoinPeer = nullptr;
  int JoinAnswer = 0;           // 0 waiting, 1 welcomed, -1 refused or lost
  std::vector<Member> Members;  // in join order, the host first
  std::vector<Player> Players;
  std::vector<std::pair<_ENetPeer*, uint64_t>> UnboundHellos;
  DPID NextId = 0x10;
  HANDLE LocalEvent = nullptr;
  DPID LocalId = 0;

  std::deque<Incoming> Inbox;
  DWORD NextMessageId = 1;
  NetplayFaults Faults;
  std::mt19937 FaultRandom;
  std::vector<Delayed> DelayedSends;
};
