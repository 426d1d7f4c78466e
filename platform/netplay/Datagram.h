// What the transport's programs say to one another, besides the game's own messages:
// the session listing query and its answer (plain datagrams on the transport's
// socket) and the session's control messages (on the reliable channel). Each is
// written and read field by field; a reader refuses anything short, long or out of
// range by returning false.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/netplay/DPlay.h"

namespace netplay {

inline constexpr size_t kMaxNameLength = 127;
inline constexpr size_t kMaxMembers = 16;
// The largest game message the transport carries.
inline constexpr size_t kMaxMessageSize = 1u << 20;

struct EnumQuery {
  GUID application = {};
  uint32_t nonce = 0;
};

struct EnumReply {
  uint32_t nonce = 0;
  DPSESSIONDESC2 session;
};

enum class ControlKind : uint8_t {
  Join = 1,            // guest -> host: application and session instance
  Welcome = 2,         // host -> guest: its token, the session, the members and players
  Refuse = 3,          // host -> guest
  Hello = 4,           // member -> member: session instance and the sender's token
  MemberAdded = 5,     // host -> members
  MemberRemoved = 6,   // host -> members
  CreatePlayer = 7,    // guest -> host: flags and name
  PlayerAdded = 8,     // host -> members
  PlayerRemoved = 9,   // host -> members
  DestroyPlayer = 10,  // guest -> host: its own player
  Session = 11,        // host -> members: the session description
};

struct MemberEntry {
  uint64_t token = 0;
  uint32_t host = 0;  // IPv4 address as the transport library stores it
  uint16_t port = 0;
};

struct PlayerEntry {
  DPID id = 0;
  uint64_t member = 0;
  DWORD flags = 0;
  std::string name;
};

struct Control {
  ControlKind kind = ControlKind::Join;
  GUID application = {};
  GUID instance = {};
  uint64_t token = 0;                // Welcome (the guest's), Hello (the sender's)
  uint32_t reason = 0;               // Refuse
  DPSESSIONDESC2 session;            // Welcome, Session
  std::vector<MemberEntry> members;  // Welcome (the others), MemberAdded (one)
  std::vector<PlayerEntry> players;  // Welcome, PlayerAdded (one), CreatePlayer (one, id 0)
  DPID id = 0;                       // PlayerRemoved, DestroyPlayer
};

std::vector<uint8_t> WriteEnumQuery(const EnumQuery& query);
bool ReadEnumQuery(const uint8_t* data, size_t size, EnumQuery& query);
std::vector<uint8_t> WriteEnumReply(const EnumReply& reply);
bool ReadEnumReply(const uint8_t* data, size_t size, EnumReply& reply);

std::vector<uint8_t> WriteControl(const Control& control);
bool ReadControl(const uint8_t* data, size_t size, Control& control);

}  // namespace netplay
