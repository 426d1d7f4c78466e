/*
 * Runs a game session of up to 16 programs over ENet, behind calls in the style of DirectPlay. A
 * service thread per object pumps ENet under Lock, and the game's calls take the same lock before
 * touching the host, members, players or inbox. A guest calls InitializeConnection, EnumSessions
 * until the session shows, Open and CreatePlayer; then SendEx fills a member's outbox and Receive
 * empties the inbox. The host alone admits members and numbers players, announcing both by
 * reliable control messages, while game data goes straight from member to member. When the host
 * goes, the session is lost or passes to the first member left.
 */
#include "platform/netplay/DirectPlay.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/ByteStream.h"
#include "platform/netplay/Datagram.h"
#include "platform/win/Threads.h"

using netplay::Control;
using netplay::ControlKind;

namespace {

// Control messages are told from game data by the channel alone, so HandleEvent needs no marker in
// the bytes. Both ends must open two channels.
constexpr enet_uint8 kControlChannel = 0;
constexpr enet_uint8 kDataChannel = 1;
constexpr enet_uint32 kConnectMagic = 0x53564B31;  // what every connection request carries
// More than the 16 members, so that connections not yet admitted or still waiting for their token
// find a slot.
constexpr size_t kMaxPeers = 32;
// Sent in a Refuse message. The guest treats all of them alike: the join has failed.
constexpr uint32_t kRefusedFull = 1, kRefusedClosed = 2, kRefusedUnknown = 3;

// ENet is set up once for the process however many DirectPlay objects are made, and taken down at
// exit only if the set-up worked.
void InitializeEnet() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (enet_initialize() == 0) std::atexit(enet_deinitialize);
  });
}

uint32_t EnetNowMs() { return enet_time_get(); }
// ENet's clock wraps round; times are compared by their difference.
bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

// The object whose host is being serviced on this thread: ENet's raw-datagram hook
// knows only the host.
thread_local DirectPlay* tServiced = nullptr;
// Set by Pump along with tServiced. ENet's hook is a plain function pointer that cannot capture an
// object, so it finds the object and the function through these two.
thread_local int (*tIntercept)(DirectPlay*, const uint8_t*, size_t, uint32_t, uint16_t) = nullptr;

// Compares all fields of the two GUIDs.
bool SameGuid(const GUID& a, const GUID& b) { return a == b; }

// "host[:port]"; an empty text is the broadcast address.
bool ParseTarget(const std::string& text, WORD defaultPort, ENetAddress& address) {
  std::string host = text;
  address.port = defaultPort;
  const size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    host = text.substr(0, colon);
    const std::string digits = text.substr(colon + 1);
    // The checks come before strtol because it would accept a sign or leading blanks and ignore
    // trailing text. Five digits cannot overflow; "70000" passes here and fails the range check
    // below.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const long port = std::strtol(digits.c_str(), nullptr, 10);
    if (port < 1 || port > 65535) return false;
    address.port = static_cast<enet_uint16>(port);
  }
  if (host.empty()) {
    // A port without a host, such as ":2300", is refused. Only a wholly empty text means
    // broadcast.
    if (colon != std::string::npos) return false;
    address.host = ENET_HOST_BROADCAST;
    return true;
  }
  // Takes a dotted address or a host name; a name is looked up here, so the call may take a while.
  return enet_address_set_host(&address, host.c_str()) == 0;
}

}  // namespace

// One object for the process, handed out by reference. Most settings are read when needed, so a
// change counts from the next use, but the faults are copied by the DirectPlay constructor and
// change later only through SetFaults.
NetplaySettings& Netplay_Settings() {
  static NetplaySettings settings;
  return settings;
}

// Packs the elements into the block InitializeConnection reads: a count, then for each element 16
// bytes of type, a 4-byte length and the data. A lone service provider element, whose data is a
// GUID, takes 4 + 16 + 4 + 16 = 40 bytes.
HRESULT CreateCompoundAddress(const DPCOMPOUNDADDRESSELEMENT* elements, DWORD count, void* buffer, DWORD* size) {
  if (!size || (count && !elements)) return DPERR_INVALIDPARAMS;
  ByteWriter out;
  out.U32(count);
  for (DWORD i = 0; i < count; ++i) {
    const DPCOMPOUNDADDRESSELEMENT& element = elements[i];
    if (element.dwDataSize > 4096 || (element.dwDataSize && !element.lpData)) return DPERR_INVALIDPARAMS;
    out.U32(element.guidDataType.Data1);
    out.U16(element.guidDataType.Data2);
    out.U16(element.guidDataType.Data3);
    out.Bytes(element.guidDataType.Data4, 8);
    out.U32(element.dwDataSize);
    out.Bytes(element.lpData, element.dwDataSize);
  }
  const DWORD needed = static_cast<DWORD>(out.Tell());
  // A call with no buffer, or one too small, writes nothing but the size needed; the caller
  // allocates that much and calls again.
  if (!buffer || *size < needed) {
    *size = needed;
    return DPERR_BUFFERTOOSMALL;
  }
  std::memcpy(buffer, out.Data().data(), needed);
  *size = needed;
  return DP_OK;
}

// FaultRandom takes its seed from Faults, so Faults must stay declared before it. The thread
// starts in the body, once the members exist, because ServiceLoop uses them at once.
DirectPlay::DirectPlay() : Faults(Netplay_Settings().faults), FaultRandom(Faults.seed) {
  InitializeEnet();
  Service = std::thread([this] { ServiceLoop(); });
}

// The lock must be free during the join, since ServiceLoop needs it to see Stopping and return.
// Close does nothing without a session, so a host made just for listing is destroyed here, after
// the thread has ended.
DirectPlay::~DirectPlay() {
  Close();
  {
    std::lock_guard<std::mutex> hold(Lock);
    Stopping = true;
    Changed.notify_all();
  }
  Service.join();
  std::lock_guard<std::mutex> hold(Lock);
  DestroyHost();
}

// Offers TCP/IP as the one connection; what the callback returns is not looked at.
HRESULT DirectPlay::EnumConnections(const GUID*, LPDPENUMCONNECTIONSCALLBACK callback, void* context, DWORD) {
  if (!callback) return DPERR_INVALIDPARAMS;
  callback(&DPSPGUID_TCPIP, context);
  return DP_OK;
}

// Takes the address apart into local values and stores them only when everything has passed, so
// after a failure the object is still uninitialised and the call can be repeated with another
// address.
HRESULT DirectPlay::InitializeConnection(const void* address, DWORD size) {
  std::lock_guard<std::mutex> hold(Lock);
  if (Initialized) return DPERR_ALREADYINITIALIZED;
  bool tcpip = false;
  std::string inet;
  try {
    ByteReader in(address, size, "address");
    // The 20 is the size of an element without data: 16 bytes of type and 4 of length.
    const uint32_t count = in.Count(in.U32(), 20, 16);
    for (uint32_t i = 0; i < count; ++i) {
      GUID type;
      type.Data1 = in.U32();
      type.Data2 = in.U16();
      type.Data3 = in.U16();
      in.Bytes(type.Data4, 8);
      const uint32_t length = in.U32();
      // The length comes from the block itself and is checked before a view of that many bytes is
      // taken.
      if (length > in.Remaining()) return DPERR_INVALIDPARAMS;
      std::span<const uint8_t> data = in.View(length);
      if (SameGuid(type, DPAID_ServiceProvider) && length == 16) {
        ByteReader guid(data.data(), data.size());
        GUID provider;
        provider.Data1 = guid.U32();
        provider.Data2 = guid.U16();
        provider.Data3 = guid.U16();
        guid.Bytes(provider.Data4, 8);
        // With several provider elements the last one counts. Elements of other types are skipped.
        tcpip = SameGuid(provider, DPSPGUID_TCPIP);
      } else if (SameGuid(type, DPAID_INet)) {
        inet.assign(reinterpret_cast<const char*>(data.data()), data.size());
        // The text may carry its terminator or padding; it is cut at the first NUL so that
        // ParseTarget sees the characters alone.
        inet.resize(std::strlen(inet.c_str()));
      }
    }
  } catch (const ByteStreamError&) {
    return DPERR_INVALIDPARAMS;
  }
  if (!tcpip) return DPERR_UNAVAILABLE;
  ENetAddress target;
  if (!ParseTarget(inet, Netplay_Settings().port, target)) return DPERR_INVALIDPARAMS;
  Target = inet;
  TargetHost = target.host;
  TargetPort = target.port;
  // A new target has not answered yet, which lets EnumSessions report that it is still connecting.
  TargetAnswered = false;
  Initialized = true;
  return DP_OK;
}

// Replaces the ENet host. Port 0 lets the system choose, as listing and joining need no fixed
// port. The old host's peers die with it, so no member or JoinPeer may still point to them: Open
// calls ResetSession first.
bool DirectPlay::MakeHost(WORD port) {
  DestroyHost();
  ENetAddress address;
  address.host = ENET_HOST_ANY;
  address.port = port;
  Host = enet_host_create(&address, kMaxPeers, 2, 0, 0);
  if (!Host) return false;
  // A little above the largest game message; HandleData refuses whatever exceeds the exact limit.
  Host->maximumPacketSize = netplay::kMaxMessageSize + 64;
  // ENet shows each raw datagram to this hook before reading it as its own protocol. 0 lets it go
  // on, 1 tells it the datagram has been dealt with. Outside Pump tServiced is null and ENet
  // handles everything.
  Host->intercept = [](ENetHost* host, ENetEvent*) -> int {
    if (!tServiced || !tIntercept) return 0;
    return tIntercept(tServiced, host->receivedData, host->receivedDataLength, host->receivedAddress.host,
                      host->receivedAddress.port);
  };
  // Without this option the system refuses the listing query sent to the broadcast address.
  enet_socket_set_option(Host->socket, ENET_SOCKOPT_BROADCAST, 1);
  return true;
}

// Says goodbye to the connected peers, so that the other side need not wait for its time-out, and
// then frees the host. Each ENetPeer pointer of this host is dead afterwards. With no host it does
// nothing.
void DirectPlay::DestroyHost() {
  if (!Host) return;
  for (size_t i = 0; i < Host->peerCount; ++i)
    if (Host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(&Host->peers[i], 0);
  enet_host_flush(Host);
  enet_host_destroy(Host);
  Host = nullptr;
}

// The port guests must use, or 0 when this program is not hosting a session.
WORD DirectPlay::LocalPort() {
  std::lock_guard<std::mutex> hold(Lock);
  return Host && InSession && IsHost ? Host->address.port : 0;
}

void DirectPlay::SetFaults(const NetplayFaults& faults) {
  std::lock_guard<std::mutex> hold(Lock);
  // The generator restarts only for a new seed. Changing a rate in the middle of a run goes on
  // with the same sequence.
  const bool reseed = faults.seed != Faults.seed;
  Faults = faults;
  if (reseed) FaultRandom.seed(faults.seed);
  Changed.notify_all();
}

// Holds the lock except while waiting. Arriving datagrams do not signal Changed, hence the wait of
// at most 2 ms; a call that queues something signals it and is served without that delay.
void DirectPlay::ServiceLoop() {
  std::unique_lock<std::mutex> hold(Lock);
  while (!Stopping) {
    Pump();
    Changed.wait_for(hold, std::chrono::milliseconds(2));
  }
}

// Under the lock: everything ENet has received, then what waits to go out.
void DirectPlay::Pump() {
  if (!Host) return;
  tServiced = this;
  // The lambda captures nothing, so it converts to the plain function pointer, and being written
  // inside a member function it may call Intercept.
  tIntercept = [](DirectPlay* self, const uint8_t* data, size_t size, uint32_t host, uint16_t port) {
    return self->Intercept(data, size, host, port);
  };
  ENetEvent event;
  while (Host && enet_host_service(Host, &event, 0) > 0) HandleEvent(event);
  // Cleared before anything else so that the hook does not find an object outside the servicing
  // loop.
  tServiced = nullptr;
  if (!Host) return;
  // After the events, so that a member whose connection was completed in this pass gets its
  // waiting messages now.
  FlushOutboxes();
  const uint32_t now = EnetNowMs();
  for (size_t i = 0; i < DelayedSends.size();) {
    // Works across the wrap of the clock: with now = 0xFFFFFFF0 and due = 4 the difference is -20,
    // so the message waits 20 ms more.
    if (Before(now, DelayedSends[i].due)) {
      ++i;
      continue;
    }
    Delayed due = std::move(DelayedSends[i]);
    // The index stays, as the next entry moves into this place.
    DelayedSends.erase(DelayedSends.begin() + static_cast<std::ptrdiff_t>(i));
    // A delayed message names its member by token, not by pointer, because the member may have
    // left or moved in the list since. If it is gone the message is dropped.
    Member* member = FindMember(due.member);
    if (member && member->peer && member->peer->state == ENET_PEER_STATE_CONNECTED) {
      ENetPacket* packet = enet_packet_create(due.bytes.data(), due.bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED);
      // ENet owns the packet once the send succeeds; on failure it is still ours to free.
      if (packet && enet_peer_send(member->peer, kDataChannel, packet) < 0) enet_packet_destroy(packet);
    }
  }
  enet_host_flush(Host);
}

// Handles the listing datagrams, which reach the socket outside any connection. Returns 1 for a
// well-formed query or answer, even one it ignores, so that ENet does not look at it; 0 leaves the
// datagram to ENet.
int DirectPlay::Intercept(const uint8_t* data, size_t size, uint32_t host, uint16_t port) {
  netplay::EnumQuery query;
  if (netplay::ReadEnumQuery(data, size, query)) {
    // Only a host answers, and only for its own game. Other programs on the network stay silent.
    if (InSession && IsHost && SameGuid(query.application, Session.guidApplication)) {
      netplay::EnumReply reply;
      reply.nonce = query.nonce;
      reply.session = CurrentSession();
      const std::vector<uint8_t> bytes = netplay::WriteEnumReply(reply);
      ENetAddress to{host, port};
      ENetBuffer buffer{const_cast<uint8_t*>(bytes.data()), bytes.size()};
      // Sent from the session's own socket: the guest takes the sender's address and port as the
      // place to connect to.
      enet_socket_send(Host->socket, &to, &buffer, 1);
    }
    return 1;
  }
  netplay::EnumReply reply;
  if (netplay::ReadEnumReply(data, size, reply)) {
    // The nonce ties the answer to a query of this object, so answers meant for others are
    // ignored. Inside a session the list is left alone.
    if (reply.nonce == QueryNonce && !InSession) {
      if (host == TargetHost) TargetAnswered = true;
      BroadcastAnswered = true;
      // The instance GUID identifies a session, so a repeated answer refreshes its entry instead
      // of adding another.
      auto same = std::find_if(SessionsSeen.begin(), SessionsSeen.end(), [&](const Listed& listed) {
        return SameGuid(listed.session.guidInstance, reply.session.guidInstance);
      });
      if (same == SessionsSeen.end()) {
        // The list stops at 64 sessions; known ones are still refreshed.
        if (SessionsSeen.size() >= 64) return 1;
        same = SessionsSeen.insert(SessionsSeen.end(), Listed{});
      }
      same->session = reply.session;
      same->host = host;
      same->port = port;
      same->seen = EnetNowMs();
    }
    return 1;
  }
  return 0;
}

// Does not wait for answers. It sends one query, takes in what has already arrived and lists the
// sessions heard lately, so the caller repeats it and sees the list grow. Open can join only what
// a listing has found.
HRESULT DirectPlay::EnumSessions(const DPSESSIONDESC2* wanted, DWORD, LPDPENUMSESSIONSCALLBACK2 callback, void* context,
                                 DWORD flags) {
  if (!wanted || !callback) return DPERR_INVALIDPARAMS;
  std::vector<DPSESSIONDESC2> found;
  bool connecting;
  {
    std::lock_guard<std::mutex> hold(Lock);
    if (!Initialized) return DPERR_UNINITIALIZED;
    if (InSession) return DPERR_ALREADYINITIALIZED;
    if (!Host && !MakeHost(0)) return DPERR_NOCONNECTION;
    // Drawn once and kept, so that late answers to earlier queries still count. The lowest bit is
    // set because 0 means not drawn yet.
    if (QueryNonce == 0) QueryNonce = static_cast<uint32_t>(std::random_device{}()) | 1u;
    netplay::EnumQuery query;
    query.application = wanted->guidApplication;
    query.nonce = QueryNonce;
    const std::vector<uint8_t> bytes = netplay::WriteEnumQuery(query);
    ENetAddress to{TargetHost, TargetPort};
    ENetBuffer buffer{const_cast<uint8_t*>(bytes.data()), bytes.size()};
    enet_socket_send(Host->socket, &to, &buffer, 1);
    Pump();
    // Read after Pump: an entry seen later than `now` would make the unsigned difference below
    // huge and be thrown out as stale.
    const uint32_t now = EnetNowMs();
    const uint32_t keep = Netplay_Settings().silenceMs;
    std::erase_if(SessionsSeen, [&](const Listed& listed) { return now - listed.seen > keep; });
    for (const Listed& listed : SessionsSeen) {
      if (!SameGuid(listed.session.guidApplication, wanted->guidApplication)) continue;
      // With this flag, closed and full sessions are left out; without it they are listed too.
      if ((flags & DPENUMSESSIONS_AVAILABLE) &&
          ((listed.session.dwFlags & (DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED)) ||
           listed.session.dwCurrentPlayers >= listed.session.dwMaxPlayers))
        continue;
      found.push_back(listed.session);
    }
    connecting = TargetHost != ENET_HOST_BROADCAST && !TargetAnswered;
    if (TargetHost == ENET_HOST_BROADCAST) {
      const NetplaySettings& settings = Netplay_Settings();
      // A first listing, or one after a pause longer than enumLimitMs, starts a new round and
      // forgets that anybody answered.
      if (LastListingMs == 0 || now - LastListingMs > settings.enumLimitMs) {
        BroadcastRoundMs = now;
        BroadcastAnswered = false;
      }
      LastListingMs = now;
      // How long a silent broadcast round counts as still searching. With enumLimitMs 5000 and
      // enumPassMs 300 it is min(2500, max(1000, 600)) = 1000 ms.
      const uint32_t wait =
          std::min<uint32_t>(settings.enumLimitMs / 2, std::max<uint32_t>(1000, 2 * settings.enumPassMs));
      connecting = !BroadcastAnswered && now - BroadcastRoundMs < wait;
    }
  }
  // The lock is free from here on, so the callback may call this object; it works on copies of the
  // sessions. If it returns false the listing ends at once, without the closing DPESC_TIMEDOUT
  // call.
  DWORD timeOut = 0;
  for (const DPSESSIONDESC2& session : found)
    if (!callback(&session, &timeOut, 0, context)) return DP_OK;
  callback(nullptr, &timeOut, DPESC_TIMEDOUT, context);
  return connecting && (flags & DPENUMSESSIONS_RETURNSTATUS) ? DPERR_CONNECTING : DP_OK;
}

// Draws until the token is neither 0, which means none, nor that of a present member. Needs the
// lock, as it searches Members.
uint64_t DirectPlay::NewToken() {
  static thread_local std::mt19937_64 draw(std::random_device{}());
  uint64_t token = 0;
  while (token == 0 || FindMember(token)) token = draw();
  return token;
}

// The player count is taken from Players at the moment of asking; the count stored in Session is
// not kept up to date.
DPSESSIONDESC2 DirectPlay::CurrentSession() const {
  DPSESSIONDESC2 session = Session;
  session.dwCurrentPlayers = static_cast<DWORD>(Players.size());
  return session;
}

// Gives up the lock while waiting, which is what lets the service thread receive the awaited
// answer. Members and Players may change meanwhile, so pointers into them must not be used
// afterwards. Returns whether `done` came true in time.
bool DirectPlay::WaitFor(std::unique_lock<std::mutex>& hold, DWORD ms, const std::function<bool()>& done) {
  return Changed.wait_for(hold, std::chrono::milliseconds(ms), done);
}

HRESULT DirectPlay::Open(const DPSESSIONDESC2* session, DWORD flags) {
  if (!session) return DPERR_INVALIDPARAMS;
  std::unique_lock<std::mutex> hold(Lock);
  if (!Initialized) return DPERR_UNINITIALIZED;
  if (InSession) return DPERR_ALREADYINITIALIZED;
  // Clears what a lost or failed session left, and must come before MakeHost, since the members
  // still point to peers of the old host.
  ResetSession();
  if (flags & DPOPEN_CREATE) {
    if (!MakeHost(Netplay_Settings().port)) return DPERR_NOCONNECTION;
    // The caller's description is copied, its name ended by force and its size cut to what the
    // messages can carry.
    Session = *session;
    Session.szSessionName[sizeof Session.szSessionName - 1] = 0;
    if (Session.dwMaxPlayers > netplay::kMaxMembers) Session.dwMaxPlayers = netplay::kMaxMembers;
    std::random_device random;
    // A new instance for each session created, so that guests tell it from an earlier one of the
    // same name.
    Session.guidInstance = {random(), static_cast<uint16_t>(random()), static_cast<uint16_t>(random()), {}};
    for (uint8_t& byte : Session.guidInstance.Data4) byte = static_cast<uint8_t>(random());
    SelfToken = HostToken = NewToken();
    // The host is first in its own list. A guest takes the first member of the Welcome as the
    // host, so this order must hold. Its own entry has no peer.
    Members.push_back(Member{SelfToken, 0, Host->address.port, nullptr, {}});
    InSession = IsHost = true;
    return DP_OK;
  }
  if (!(flags & DPOPEN_JOIN)) return DPERR_INVALIDFLAGS;
  auto listed = std::find_if(SessionsSeen.begin(), SessionsSeen.end(), [&](const Listed& entry) {
    return SameGuid(entry.session.guidInstance, session->guidInstance);
  });
  // The address to join comes from the listing, so a session not heard by EnumSessions cannot be
  // opened.
  if (listed == SessionsSeen.end()) return DPERR_NOSESSIONS;
  if (!Host && !MakeHost(0)) return DPERR_NOCONNECTION;
  // Set before connecting: the connect event takes the application and instance of its Join
  // message from here.
  Session = listed->session;
  ENetAddress address{listed->host, listed->port};
  JoinPeer = enet_host_connect(Host, &address, 2, kConnectMagic);
  if (!JoinPeer) return DPERR_NOCONNECTION;
  JoinAnswer = 0;
  Changed.notify_all();
  // HandleControl sets the answer to 1 on Welcome and -1 on Refuse, and HandleDisconnect to -1
  // when the connection fails. If it is still 0 the wait ran out.
  WaitFor(hold, Netplay_Settings().joinWaitMs, [&] { return JoinAnswer != 0; });
  if (JoinAnswer != 1) {
    // JoinPeer is already null if the connection ended by itself; otherwise the attempt is dropped
    // here, so that a late Welcome finds no join to answer.
    if (JoinPeer) enet_peer_reset(JoinPeer);
    JoinPeer = nullptr;
    ResetSession();
    return DPERR_NOSESSIONS;
  }
  return DP_OK;
}

// Returns to the state before a session but keeps the ENet host, the target and the list of
// sessions, which Open still needs. Members are told that we leave; connections that never got a
// token are simply dropped.
void DirectPlay::ResetSession() {
  for (const Member& member : Members)
    if (member.peer) enet_peer_disconnect_now(member.peer, 0);
  for (auto& [peer, token] : UnboundHellos) enet_peer_reset(peer);
  UnboundHellos.clear();
  Members.clear();
  Players.clear();
  DelayedSends.clear();
  Inbox.clear();
  InSession = IsHost = Lost = false;
  SelfToken = HostToken = 0;
  JoinPeer = nullptr;
  LocalEvent = nullptr;
  LocalId = 0;
  // Numbering starts above 0, the id that stands for system messages and for all players.
  NextId = 0x10;
  Session = DPSESSIONDESC2{};
  if (Host) enet_host_flush(Host);
}

HRESULT DirectPlay::Close() {
  std::lock_guard<std::mutex> hold(Lock);
  // Without a session the listing host and the sessions found are kept. Closing a session drops
  // both, so the next join needs a new listing.
  if (!InSession) return DP_OK;
  ResetSession();
  DestroyHost();
  SessionsSeen.clear();
  return DP_OK;
}

// The host numbers its player and announces it. A guest asks the host and waits until PlayerAdded
// comes back with the id, a loss of the session or joinWaitMs.
HRESULT DirectPlay::CreatePlayer(DPID* id, const char* shortName, HANDLE event, DWORD flags) {
  if (!id) return DPERR_INVALIDPARAMS;
  std::unique_lock<std::mutex> hold(Lock);
  if (!InSession || Lost) return DPERR_NOCONNECTION;
  if (LocalId) return DPERR_CANTCREATEPLAYER;
  Player player;
  player.member = SelfToken;
  player.flags = flags & DPPLAYER_SERVERPLAYER;
  // Cut at kMaxNameLength; strnlen reads no further than that. A null name becomes an empty one.
  player.name = shortName ? std::string(shortName, strnlen(shortName, netplay::kMaxNameLength)) : std::string();
  // Stored before the id is known, because messages may arrive as soon as LocalId is set.
  LocalEvent = event;
  if (IsHost) {
    if (Players.size() >= netplay::kMaxMembers) return DPERR_CANTCREATEPLAYER;
    player.id = NextId++;
    LocalId = player.id;
    AddPlayer(player);
    Control added;
    added.kind = ControlKind::PlayerAdded;
    added.players.push_back({player.id, player.member, player.flags, player.name});
    BroadcastControl(netplay::WriteControl(added));
  } else {
    Member* host = FindMember(HostToken);
    if (!host || !host->peer) return DPERR_NOCONNECTION;
    Control create;
    create.kind = ControlKind::CreatePlayer;
    // Id 0, as only the host gives out numbers.
    create.players.push_back({0, SelfToken, player.flags, player.name});
    SendControl(host->peer, netplay::WriteControl(create));
    // `host` is not used after this wait, since the member list may have changed.
    WaitFor(hold, Netplay_Settings().joinWaitMs, [&] { return LocalId != 0 || Lost || !InSession; });
    if (!LocalId) return DPERR_CANTCREATEPLAYER;
  }
  *id = LocalId;
  return DP_OK;
}

// The host may remove any player, a guest just its own. Removing the local player ends the session
// for this program: RemovePlayer queues DPSYS_SESSIONLOST and sets Lost.
HRESULT DirectPlay::DestroyPlayer(DPID id) {
  std::lock_guard<std::mutex> hold(Lock);
  if (!InSession) return DPERR_NOCONNECTION;
  Player* player = FindPlayer(id);
  if (!player) return DPERR_INVALIDPLAYER;
  if (IsHost) {
    // Copied first, because RemovePlayer erases the entry `player` points to.
    const uint64_t owner = player->member;
    RemovePlayer(id);
    Control removed;
    removed.kind = ControlKind::PlayerRemoved;
    removed.id = id;
    BroadcastControl(netplay::WriteControl(removed));
    // A member whose player the host takes away leaves the session.
    if (owner != SelfToken) {
      Member* member = FindMember(owner);
      // The later form of the disconnect lets the PlayerRemoved message already queued get through
      // first.
      if (member && member->peer) enet_peer_disconnect_later(member->peer, 0);
    }
    return DP_OK;
  }
  if (id != LocalId) return DPERR_ACCESSDENIED;
  Member* host = FindMember(HostToken);
  if (host && host->peer) {
    Control destroy;
    destroy.kind = ControlKind::DestroyPlayer;
    destroy.id = id;
    SendControl(host->peer, netplay::WriteControl(destroy));
  }
  // Removed without waiting for the host. Its PlayerRemoved finds no such player later and does
  // nothing.
  RemovePlayer(id);
  return DP_OK;
}

// Works on a copy taken under the lock, so the callback may call this object, and players who come
// or go meanwhile do not disturb the walk.
HRESULT DirectPlay::EnumPlayers(LPDPENUMPLAYERSCALLBACK2 callback, void* context, DWORD) {
  if (!callback) return DPERR_INVALIDPARAMS;
  std::vector<Player> players;
  {
    std::lock_guard<std::mutex> hold(Lock);
    if (!InSession) return DPERR_NOCONNECTION;
    players = Players;
  }
  for (const Player& player : players) {
    const DWORD flags = player.flags & DPPLAYER_SERVERPLAYER ? DPENUMPLAYERS_SERVERPLAYER : 0;
    if (!callback(player.id, DPPLAYERTYPE_PLAYER, player.name.c_str(), flags, context)) break;
  }
  return DP_OK;
}

HRESULT DirectPlay::GetSessionDesc(DPSESSIONDESC2* session, DWORD* size) {
  if (!size) return DPERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> hold(Lock);
  if (!InSession) return DPERR_NOCONNECTION;
  if (!session || *size < sizeof(DPSESSIONDESC2)) {
    *size = sizeof(DPSESSIONDESC2);
    return DPERR_BUFFERTOOSMALL;
  }
  *session = CurrentSession();
  *size = sizeof(DPSESSIONDESC2);
  return DP_OK;
}

// Only the host may change the description. Instance and application keep their values whatever
// the caller gives, because guests recognise the session by them.
HRESULT DirectPlay::SetSessionDesc(const DPSESSIONDESC2* session) {
  if (!session) return DPERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> hold(Lock);
  if (!InSession) return DPERR_NOCONNECTION;
  if (!IsHost) return DPERR_ACCESSDENIED;
  const GUID instance = Session.guidInstance, application = Session.guidApplication;
  Session = *session;
  Session.guidInstance = instance;
  Session.guidApplication = application;
  Session.szSessionName[sizeof Session.szSessionName - 1] = 0;
  if (Session.dwMaxPlayers > netplay::kMaxMembers) Session.dwMaxPlayers = netplay::kMaxMembers;
  Control update;
  update.kind = ControlKind::Session;
  update.session = CurrentSession();
  BroadcastControl(netplay::WriteControl(update));
  return DP_OK;
}

// Queues a copy of the message for the member owning `to`, so the caller may reuse its buffer.
// Each message has one receiver: id 0 finds no player, as AddPlayer refuses it.
HRESULT DirectPlay::SendEx(DPID from, DPID to, DWORD flags, const void* data, DWORD size, DWORD, DWORD, void*,
                           DWORD* messageId) {
  if ((size && !data) || size > netplay::kMaxMessageSize) return DPERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> hold(Lock);
  if (!InSession || Lost) return DPERR_NOCONNECTION;
  if (!LocalId || from != LocalId) return DPERR_INVALIDPLAYER;
  Player* player = FindPlayer(to);
  if (!player) return DPERR_INVALIDPLAYER;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // A message to oneself goes straight into the inbox. It gets no message id and none of the
  // simulated faults.
  if (player->member == SelfToken) {
    Push({from, to, std::vector<uint8_t>(bytes, bytes + size)});
    return DP_OK;
  }
  Member* member = FindMember(player->member);
  if (!member) return DPERR_INVALIDPLAYER;
  const DWORD id = NextMessageId++;
  // Id 0 is left out when the counter wraps round.
  if (NextMessageId == 0) NextMessageId = 1;
  member->outbox.push_back(Outgoing{id, std::vector<uint8_t>(bytes, bytes + size)});
  if (messageId) *messageId = id;
  Changed.notify_all();
  return flags & DPSEND_ASYNC ? DPERR_PENDING : DP_OK;
}

// Takes the oldest message. There is no check for a session, so what was queued before a loss, the
// loss message included, can still be read. A buffer too small leaves the message in place and
// reports its size.
HRESULT DirectPlay::Receive(DPID* from, DPID* to, DWORD, void* data, DWORD* size) {
  if (!size) return DPERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> hold(Lock);
  if (Inbox.empty()) return DPERR_NOMESSAGES;
  const Incoming& head = Inbox.front();
  // An empty message fits any buffer, even none: it must leave the inbox like the others.
  if (*size < head.bytes.size() || (!data && !head.bytes.empty())) {
    *size = static_cast<DWORD>(head.bytes.size());
    return DPERR_BUFFERTOOSMALL;
  }
  if (!head.bytes.empty()) std::memcpy(data, head.bytes.data(), head.bytes.size());
  *size = static_cast<DWORD>(head.bytes.size());
  if (from) *from = head.from;
  if (to) *to = head.to;
  Inbox.pop_front();
  return DP_OK;
}

// Counts the messages still in the outbox. Those already handed to ENet or held back as delayed
// are not included.
HRESULT DirectPlay::GetMessageQueue(DPID from, DPID to, DWORD flags, DWORD* messages, DWORD* bytes) {
  std::lock_guard<std::mutex> hold(Lock);
  if (!InSession) return DPERR_NOCONNECTION;
  if (!(flags & DPMESSAGEQUEUE_SEND) || from != LocalId) return DPERR_INVALIDPARAMS;
  Player* player = FindPlayer(to);
  if (!player) return DPERR_INVALIDPLAYER;
  Member* member = FindMember(player->member);
  DWORD count = 0, total = 0;
  if (member)
    for (const Outgoing& outgoing : member->outbox) {
      ++count;
      total += static_cast<DWORD>(outgoing.bytes.size());
    }
  if (messages) *messages = count;
  if (bytes) *bytes = total;
  return DP_OK;
}

// Only a message still in an outbox can be withdrawn; once FlushOutboxes has taken it, the id is
// unknown.
HRESULT DirectPlay::CancelMessage(DWORD messageId, DWORD) {
  std::lock_guard<std::mutex> hold(Lock);
  for (Member& member : Members) {
    auto found = std::find_if(member.outbox.begin(), member.outbox.end(),
                              [&](const Outgoing& outgoing) { return outgoing.id == messageId; });
    if (found != member.outbox.end()) {
      member.outbox.erase(found);
      return DP_OK;
    }
  }
  return DPERR_UNKNOWNMESSAGE;
}

// Under the lock: game messages go out to every connected member, unless stalled.
void DirectPlay::FlushOutboxes() {
  // A stall keeps the messages in their outboxes, where GetMessageQueue shows them growing.
  // Delayed sends from before still go out.
  if (Faults.stalled) return;
  const uint32_t now = EnetNowMs();
  for (Member& member : Members) {
    // Messages for a member not yet connected wait here until it is. The own entry has no peer and
    // is skipped.
    if (!member.peer || member.peer->state != ENET_PEER_STATE_CONNECTED) continue;
    while (!member.outbox.empty()) {
      SendData(member, member.outbox.front().bytes, now);
      member.outbox.pop_front();
    }
  }
}

// Sends one game message, with the faults asked for. A lost message loses its duplicate too, and a
// fault that is off draws no random number.
void DirectPlay::SendData(Member& member, const std::vector<uint8_t>& bytes, uint32_t now) {
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  if (Faults.loss > 0 && chance(FaultRandom) < Faults.loss) return;
  const int copies = Faults.duplicate > 0 && chance(FaultRandom) < Faults.duplicate ? 2 : 1;
  for (int copy = 0; copy < copies; ++copy) {
    uint32_t hold = 0;
    // Each copy draws its own delay, so duplicates can arrive apart. The extra 20 ms lets later
    // messages overtake this one: a draw of 30 with reordering gives 50 ms.
    if (Faults.delayMs) hold = std::uniform_int_distribution<uint32_t>(0, Faults.delayMs)(FaultRandom);
    if (Faults.reorder > 0 && chance(FaultRandom) < Faults.reorder) hold += 20;
    if (hold) {
      DelayedSends.push_back(Delayed{now + hold, member.token, bytes});
      continue;
    }
    // Unsequenced means neither resent nor put in order, which is why loss and reordering are the
    // game's own affair.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(member.peer, kDataChannel, packet) < 0) enet_packet_destroy(packet);
  }
}

void DirectPlay::SendControl(ENetPeer* peer, const std::vector<uint8_t>& bytes) {
  // Members without a connection, the own entry among them, come here with a null peer and are
  // passed over.
  if (!peer) return;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet && enet_peer_send(peer, kControlChannel, packet) < 0) enet_packet_destroy(packet);
}

void DirectPlay::BroadcastControl(const std::vector<uint8_t>& bytes) {
  for (const Member& member : Members) SendControl(member.peer, bytes);
}

// The pointer is good only until Members changes; copy the token before adding or removing anyone.
DirectPlay::Member* DirectPlay::FindMember(uint64_t token) {
  for (Member& member : Members)
    if (member.token == token) return &member;
  return nullptr;
}

// Must be given a live peer: null would match the own entry or any member not connected.
DirectPlay::Member* DirectPlay::MemberOfPeer(ENetPeer* peer) {
  for (Member& member : Members)
    if (member.peer == peer) return &member;
  return nullptr;
}

DirectPlay::Player* DirectPlay::FindPlayer(DPID id) {
  for (Player& player : Players)
    if (player.id == id) return &player;
  return nullptr;
}

void DirectPlay::Push(Incoming incoming) {
  // Without a local player there is nobody to receive. Players already present at the join
  // therefore cause no message; the game finds them through EnumPlayers.
  if (!LocalId) return;
  Inbox.push_back(std::move(incoming));
  if (LocalEvent) SetEvent(LocalEvent);
}

void DirectPlay::PushSystem(DWORD type, DPID id) {
  ByteWriter out;
  out.U32(type);
  // Lost and host messages are the 4-byte type alone; the others add the player's id, 8 bytes in
  // all.
  if (type != DPSYS_SESSIONLOST && type != DPSYS_HOST) out.U32(id);
  Push({DPID_SYSMSG, LocalId, out.Take()});
}

void DirectPlay::AddPlayer(const Player& player) {
  // A player already known, or one with id 0, is ignored, so a repeated announcement does no harm.
  if (FindPlayer(player.id) || player.id == 0) return;
  Players.push_back(player);
  // Guests follow the numbering too: after player 0x12 the next is 0x13. Whichever of them becomes
  // host goes on from there without using an id twice.
  if (player.id >= NextId) NextId = player.id + 1;
  if (player.member != SelfToken) PushSystem(DPSYS_CREATEPLAYERORGROUP, player.id);
}

void DirectPlay::RemovePlayer(DPID id) {
  auto found = std::find_if(Players.begin(), Players.end(), [&](const Player& player) { return player.id == id; });
  if (found == Players.end()) return;
  Players.erase(found);
  if (id == LocalId) {
    // The local player was taken away: nothing more comes to it.
    PushSystem(DPSYS_SESSIONLOST, 0);
    // These follow the push above, which would drop the loss message if LocalId were already 0.
    Lost = true;
    LocalId = 0;
    LocalEvent = nullptr;
    return;
  }
  PushSystem(DPSYS_DESTROYPLAYERORGROUP, id);
}

// Takes the member's players away first, each with its own message, then its delayed sends, and at
// last the entry. The player loop does not step on after a removal, since the next one moves into
// the place.
void DirectPlay::RemoveMember(uint64_t token) {
  for (size_t i = 0; i < Players.size();)
    if (Players[i].member == token)
      RemovePlayer(Players[i].id);
    else
      ++i;
  auto found =
      std::find_if(Members.begin(), Members.end(), [&](const Member& member) { return member.token == token; });
  if (found == Members.end()) return;
  std::erase_if(DelayedSends, [&](const Delayed& delayed) { return delayed.member == token; });
  // A caller whose peer is already gone clears the pointer beforehand, so that nothing is asked of
  // a dead connection.
  if (found->peer) enet_peer_disconnect_later(found->peer, 0);
  Members.erase(found);
}

void DirectPlay::LoseSession() {
  // The game is told of the loss once. LocalId stays, so the message reaches the inbox.
  if (Lost) return;
  PushSystem(DPSYS_SESSIONLOST, 0);
  Lost = true;
}

void DirectPlay::HandleEvent(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      // At least 100, so that the interval and time-outs below do not become 0, which ENet takes
      // as its default. With silenceMs 5000 a ping goes every 500 ms and the time-out is 2500 ms.
      const DWORD silence = std::max<DWORD>(Netplay_Settings().silenceMs, 100);
      enet_peer_ping_interval(event.peer, silence / 10);
      // The library notices a time-out only when it resends, at doubling intervals:
      // half the silence time makes sure a silent member is gone within it.
      enet_peer_timeout(event.peer, 1024, silence / 2, silence / 2);
      // A datagram that is not guaranteed may be lost on the way, never dropped by the
      // sender: the library would drop them at random whenever the round trip grows
      // (a busy machine), which no network did. The game resends what it must.
      enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                   ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
      // The two kinds of connection we began are tested first. What remains was begun by others;
      // it must carry the magic and find a session, and then stays unnamed until its Join or Hello
      // arrives.
      if (event.peer == JoinPeer) {
        Control join;
        join.kind = ControlKind::Join;
        join.application = Session.guidApplication;
        join.instance = Session.guidInstance;
        SendControl(event.peer, netplay::WriteControl(join));
      } else if (Member* member = MemberOfPeer(event.peer)) {
        // A member we connected to: tell it who we are.
        Control hello;
        hello.kind = ControlKind::Hello;
        hello.instance = Session.guidInstance;
        hello.token = SelfToken;
        SendControl(member->peer, netplay::WriteControl(hello));
      } else if (event.data != kConnectMagic || !InSession) {
        enet_peer_reset(event.peer);
      }
      break;
    }
    case ENET_EVENT_TYPE_RECEIVE:
      if (event.channelID == kControlChannel)
        HandleControl(event.peer, event.packet->data, event.packet->dataLength);
      else
        HandleData(event.peer, event.packet->data, event.packet->dataLength);
      // A received packet belongs to us, and its bytes end here, so the handlers copy what they
      // keep.
      enet_packet_destroy(event.packet);
      break;
    case ENET_EVENT_TYPE_DISCONNECT: HandleDisconnect(event.peer); break;
    case ENET_EVENT_TYPE_NONE: break;
  }
}

// The bytes carry no sender: it is the player of the member at the other end of the connection.
// Data from a connection without a member, or from a member without a player, is dropped.
void DirectPlay::HandleData(ENetPeer* peer, const uint8_t* data, size_t size) {
  if (Lost || size > netplay::kMaxMessageSize) return;
  Member* member = MemberOfPeer(peer);
  if (!member) return;
  for (const Player& player : Players)
    if (player.member == member->token) {
      Push({player.id, LocalId, std::vector<uint8_t>(data, data + size)});
      return;
    }
}

void DirectPlay::BindHello(ENetPeer* peer, uint64_t token) {
  Member* member = FindMember(token);
  // An unknown token, our own, or one whose member is already connected is ignored, so a second
  // connection cannot replace the first.
  if (!member || member->token == SelfToken || member->peer) return;
  member->peer = peer;
  // This changes UnboundHellos, so a caller must not be walking through the list itself.
  std::erase_if(UnboundHellos, [&](const auto& entry) { return entry.first == peer; });
}

void DirectPlay::HandleControl(ENetPeer* peer, const uint8_t* data, size_t size) {
  Control control;
  if (!netplay::ReadControl(data, size, control)) return;
  Member* member = MemberOfPeer(peer);
  // True only on a guest and only for its present host. News of members, players and the session
  // counts from nobody else.
  const bool fromHost = member && member->token == HostToken && !IsHost;

  switch (control.kind) {
    case ControlKind::Join: {
      // Only a host admits, and a connection that is already a member cannot join twice.
      if (!IsHost || member || Lost) return;
      // The first reason that applies is sent. The limit counts programs, not players: with
      // dwMaxPlayers 4 the host and three guests fit.
      uint32_t refusal = 0;
      if (!SameGuid(control.application, Session.guidApplication) || !SameGuid(control.instance, Session.guidInstance))
        refusal = kRefusedUnknown;
      else if (Session.dwFlags & (DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED))
        refusal = kRefusedClosed;
      else if (Members.size() >= Session.dwMaxPlayers || Members.size() >= netplay::kMaxMembers)
        refusal = kRefusedFull;
      if (refusal) {
        Control refuse;
        refuse.kind = ControlKind::Refuse;
        refuse.reason = refusal;
        SendControl(peer, netplay::WriteControl(refuse));
        enet_peer_disconnect_later(peer, 0);
        return;
      }
      // Address and port as the host sees them, which is what later guests are given to connect
      // to.
      Member joined{NewToken(), peer->address.host, peer->address.port, peer, {}};
      Control welcome;
      welcome.kind = ControlKind::Welcome;
      welcome.token = joined.token;
      welcome.session = CurrentSession();
      // Taken before the newcomer is added, so its own entry is not in the list, and the host
      // comes first.
      for (const Member& other : Members) welcome.members.push_back({other.token, other.host, other.port});
      for (const Player& player : Players)
        welcome.players.push_back({player.id, player.member, player.flags, player.name});
      Control added;
      added.kind = ControlKind::MemberAdded;
      added.members.push_back({joined.token, joined.host, joined.port});
      // Also before the newcomer is added: the older members learn its token and can match its
      // Hello, while it gets the Welcome instead.
      BroadcastControl(netplay::WriteControl(added));
      Members.push_back(joined);
      SendControl(peer, netplay::WriteControl(welcome));
      return;
    }
    case ControlKind::Welcome: {
      // Only the first Welcome of the join under way counts. It must name at least the host.
      if (peer != JoinPeer || JoinAnswer != 0 || control.members.empty()) return;
      // The host first, then the others in their join order.
      SelfToken = control.token;
      HostToken = control.members.front().token;
      // The host lists itself with address 0, so the address of the connection is used.
      Members.push_back(Member{HostToken, peer->address.host, peer->address.port, peer, {}});
      for (size_t i = 1; i < control.members.size(); ++i) {
        const netplay::MemberEntry& entry = control.members[i];
        if (FindMember(entry.token) || entry.token == SelfToken) continue;
        Member other{entry.token, entry.host, entry.port, nullptr, {}};
        ENetAddress address{entry.host, entry.port};
        // The newcomer connects to the older members and they wait for its Hello, so each pair has
        // a single connection.
        other.peer = enet_host_connect(Host, &address, 2, kConnectMagic);
        Members.push_back(other);
      }
      // Last, as the latest to join. All members thus keep the same order, by which the next host
      // is chosen.
      Members.push_back(Member{SelfToken, 0, Host->address.port, nullptr, {}});
      Session = control.session;
      // Comes after the members are filled in, since a player whose member is unknown is not
      // taken.
      for (const netplay::PlayerEntry& entry : control.players)
        if (Players.size() < netplay::kMaxMembers && FindMember(entry.member) && entry.member != SelfToken)
          AddPlayer(Player{entry.id, entry.member, entry.flags, entry.name});
      InSession = true;
      JoinAnswer = 1;
      Changed.notify_all();
      return;
    }
    case ControlKind::Refuse:
      if (peer == JoinPeer && JoinAnswer == 0) {
        JoinAnswer = -1;
        Changed.notify_all();
      }
      return;
    case ControlKind::Hello:
      // A connection that already has a member needs no Hello, and one for another session is
      // ignored.
      if (member || !InSession || !SameGuid(control.instance, Session.guidInstance)) return;
      if (FindMember(control.token)) {
        BindHello(peer, control.token);
      } else if (UnboundHellos.size() < kMaxPeers) {
        // Its admission by the host may still be on its way.
        UnboundHellos.emplace_back(peer, control.token);
      }
      return;
    case ControlKind::MemberAdded: {
      if (!fromHost) return;
      const netplay::MemberEntry& entry = control.members.at(0);
      if (FindMember(entry.token) || Members.size() >= netplay::kMaxMembers) return;
      // No peer yet: the newcomer connects to us, and its Hello fills it in.
      Members.push_back(Member{entry.token, entry.host, entry.port, nullptr, {}});
      // Walks through a copy, because BindHello erases from the list.
      for (const auto& [waiting, token] : std::vector(UnboundHellos))
        if (token == entry.token) BindHello(waiting, token);
      return;
    }
    case ControlKind::MemberRemoved:
      // A message about ourselves or the host is ignored here; the loss of the host is noticed by
      // its connection ending.
      if (fromHost && control.token != SelfToken && control.token != HostToken) RemoveMember(control.token);
      return;
    case ControlKind::CreatePlayer: {
      if (!IsHost || !member || Lost) return;
      for (const Player& player : Players)
        if (player.member == member->token) return;  // one player for each program
      if (Players.size() >= netplay::kMaxMembers) return;
      // The id comes from the host's counter, whatever the request says, and of the flags only the
      // server one is kept.
      Player player{NextId++, member->token, control.players.at(0).flags & DPPLAYER_SERVERPLAYER,
                    control.players.at(0).name};
      AddPlayer(player);
      Control added;
      added.kind = ControlKind::PlayerAdded;
      added.players.push_back({player.id, player.member, player.flags, player.name});
      // The asking guest gets this too, and learns its id from it.
      BroadcastControl(netplay::WriteControl(added));
      return;
    }
    case ControlKind::PlayerAdded: {
      if (!fromHost) return;
      const netplay::PlayerEntry& entry = control.players.at(0);
      // The member must be known before its player. The host's reliable messages arrive in order,
      // so MemberAdded has come first.
      if (Players.size() >= netplay::kMaxMembers || FindPlayer(entry.id) || !FindMember(entry.member)) return;
      Player player{entry.id, entry.member, entry.flags, entry.name};
      // The first player given to our own member is the answer CreatePlayer waits for; the notify
      // below wakes it.
      if (player.member == SelfToken && !LocalId) LocalId = player.id;
      AddPlayer(player);
      Changed.notify_all();
      return;
    }
    case ControlKind::PlayerRemoved:
      if (fromHost) RemovePlayer(control.id);
      return;
    case ControlKind::DestroyPlayer: {
      if (!IsHost || !member) return;
      Player* player = FindPlayer(control.id);
      // A guest may destroy only its own player.
      if (!player || player->member != member->token) return;
      RemovePlayer(control.id);
      Control removed;
      removed.kind = ControlKind::PlayerRemoved;
      removed.id = control.id;
      BroadcastControl(netplay::WriteControl(removed));
      return;
    }
    case ControlKind::Session:
      // Taken over only for the session we are in; the application stays as it was.
      if (fromHost && SameGuid(control.session.guidInstance, Session.guidInstance)) {
        const GUID application = Session.guidApplication;
        Session = control.session;
        Session.guidApplication = application;
      }
      return;
  }
}

void DirectPlay::HandleDisconnect(ENetPeer* peer) {
  std::erase_if(UnboundHellos, [&](const auto& entry) { return entry.first == peer; });
  // The connection ended before an answer, so the join has failed. JoinPeer is cleared because the
  // peer is no longer ours to reset.
  if (peer == JoinPeer && JoinAnswer == 0) {
    JoinAnswer = -1;
    JoinPeer = nullptr;
    Changed.notify_all();
    return;
  }
  Member* member = MemberOfPeer(peer);
  if (!member) return;
  // Cleared before RemoveMember, which would otherwise disconnect a peer that is already gone. The
  // token is copied because the entry is about to be erased.
  member->peer = nullptr;
  const uint64_t token = member->token;
  if (IsHost) {
    RemoveMember(token);
    Control removed;
    removed.kind = ControlKind::MemberRemoved;
    removed.token = token;
    BroadcastControl(netplay::WriteControl(removed));
    return;
  }
  // On a guest the entry stays, without a connection, until the host sends MemberRemoved.
  if (token != HostToken) return;  // the host decides about the others
  // The host is gone.
  RemoveMember(token);
  Changed.notify_all();
  // Without DPSESSION_MIGRATEHOST the session ends with its host.
  if (!(Session.dwFlags & DPSESSION_MIGRATEHOST) || Members.empty()) {
    LoseSession();
    return;
  }
  // Nobody votes: every member has the same join order and takes the first one left. If A hosted
  // and B and C remain, B finds its own token and becomes host, while C now heeds B.
  HostToken = Members.front().token;
  if (HostToken == SelfToken) {
    IsHost = true;
    PushSystem(DPSYS_HOST, 0);
    // The new host tells the others of members it has lost meanwhile.
    for (size_t i = 0; i < Members.size();) {
      // As a guest it kept members whose connection had ended; now the decision is its own. The
      // index stays after a removal, as the next entry moves up.
      if (Members[i].token != SelfToken && !Members[i].peer) {
        const uint64_t gone = Members[i].token;
        RemoveMember(gone);
        Control removed;
        removed.kind = ControlKind::MemberRemoved;
        removed.token = gone;
        BroadcastControl(netplay::WriteControl(removed));
      } else {
        ++i;
      }
    }
  }
}
