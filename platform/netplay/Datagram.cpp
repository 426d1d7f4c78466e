/*
 * Turns the session listing query, its answer and the control messages into bytes and back, field
 * by field. Each Write function builds its bytes in a ByteWriter and hands over the buffer; the
 * matching Read function takes the fields in the same order inside ReadAll, which turns a failed
 * check, a short datagram or left-over bytes into false. The format has no version field, so a
 * field added, moved or resized on one side needs the same change on the other. The readers fill
 * the caller's object as they go, so after false it may be half filled and must not be used.
 */
#include "platform/netplay/Datagram.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteStream.h"

namespace netplay {

namespace {

// The two values differ so that the query and the answer can share a socket: a receiver tries both
// readers on a datagram, and the wrong one stops at the first field.
constexpr uint32_t kQueryMagic = 0x514B5653;  // "SVKQ"
constexpr uint32_t kReplyMagic = 0x524B5653;  // "SVKR"

void WriteGuid(ByteWriter& out, const GUID& guid) {
  out.U32(guid.Data1);
  out.U16(guid.Data2);
  out.U16(guid.Data3);
  out.Bytes(guid.Data4, 8);
}

GUID ReadGuid(ByteReader& in) {
  GUID guid;
  guid.Data1 = in.U32();
  guid.Data2 = in.U16();
  guid.Data3 = in.U16();
  in.Bytes(guid.Data4, 8);
  return guid;
}

// A length byte, then the bytes without a terminator. The length stops at the first NUL, because
// ReadName refuses a name holding one, and is cut at `limit`: with a limit of 63, a name of 70
// bytes goes out as 63 and its first 63 bytes. The limits used, 63 and 127, fit the single length
// byte.
void WriteName(ByteWriter& out, const std::string& name, size_t limit) {
  const size_t length = std::min(std::strlen(name.c_str()), limit);
  out.U8(static_cast<uint8_t>(length));
  out.Bytes(name.data(), length);
}

// A name of at most `limit` bytes with no NUL inside.
std::string ReadName(ByteReader& in, size_t limit) {
  const size_t length = in.U8();
  if (length > limit) throw ByteStreamError("name too long");
  std::string name = in.FixedString(length);
  if (name.size() != length) throw ByteStreamError("name holds a NUL");
  return name;
}

// dwSize is not sent; the reader keeps the default of its own structure. The name must end in a
// NUL within its array, since it becomes a std::string on the way to WriteName.
void WriteSession(ByteWriter& out, const DPSESSIONDESC2& session) {
  out.U32(session.dwFlags);
  WriteGuid(out, session.guidInstance);
  WriteGuid(out, session.guidApplication);
  out.U32(session.dwMaxPlayers);
  out.U32(session.dwCurrentPlayers);
  out.U32(session.dwUser1);
  out.U32(session.dwUser2);
  out.U32(session.dwUser3);
  out.U32(session.dwUser4);
  WriteName(out, session.szSessionName, sizeof session.szSessionName - 1);
}

DPSESSIONDESC2 ReadSession(ByteReader& in) {
  DPSESSIONDESC2 session;
  session.dwFlags = in.U32();
  session.guidInstance = ReadGuid(in);
  session.guidApplication = ReadGuid(in);
  session.dwMaxPlayers = in.U32();
  session.dwCurrentPlayers = in.U32();
  // Each count is held to kMaxMembers by itself; the two are not compared with one another.
  if (session.dwMaxPlayers > kMaxMembers || session.dwCurrentPlayers > kMaxMembers)
    throw ByteStreamError("player count");
  session.dwUser1 = in.U32();
  session.dwUser2 = in.U32();
  session.dwUser3 = in.U32();
  session.dwUser4 = in.U32();
  const std::string name = ReadName(in, sizeof session.szSessionName - 1);
  // The extra byte is the NUL. ReadName allows 63 bytes at most, so the copy fills no more than
  // the 64 of the array.
  std::memcpy(session.szSessionName, name.c_str(), name.size() + 1);
  return session;
}

void WriteMember(ByteWriter& out, const MemberEntry& member) {
  out.U64(member.token);
  out.U32(member.host);
  out.U16(member.port);
}

MemberEntry ReadMember(ByteReader& in) {
  MemberEntry member;
  member.token = in.U64();
  member.host = in.U32();
  member.port = in.U16();
  // Token 0 stands for no member and port 0 cannot be connected to. Address 0 is let through on
  // purpose: a session's creator lists itself with it, and the guest uses the address it reached
  // the host at.
  if (member.token == 0 || member.port == 0) throw ByteStreamError("member");
  return member;
}

void WritePlayer(ByteWriter& out, const PlayerEntry& player) {
  out.U32(player.id);
  out.U64(player.member);
  out.U32(player.flags);
  WriteName(out, player.name, kMaxNameLength);
}

// Id 0 is accepted here because CreatePlayer carries it: the host has yet to give the number.
PlayerEntry ReadPlayer(ByteReader& in) {
  PlayerEntry player;
  player.id = in.U32();
  player.member = in.U64();
  player.flags = in.U32();
  player.name = ReadName(in, kMaxNameLength);
  return player;
}

// Runs `body` over the datagram and asks that it use up every byte. The bodies report a bad value
// by throwing ByteStreamError, which ends here and does not reach the caller.
template <typename Body>
bool ReadAll(const uint8_t* data, size_t size, Body body) {
  try {
    ByteReader in(data, size, "datagram");
    body(in);
    return in.AtEnd();
  } catch (const ByteStreamError&) {
    return false;
  }
}

}  // namespace

std::vector<uint8_t> WriteEnumQuery(const EnumQuery& query) {
  ByteWriter out;
  out.U32(kQueryMagic);
  WriteGuid(out, query.application);
  out.U32(query.nonce);
  return out.Take();
}

bool ReadEnumQuery(const uint8_t* data, size_t size, EnumQuery& query) {
  return ReadAll(data, size, [&](ByteReader& in) {
    if (in.U32() != kQueryMagic) throw ByteStreamError("magic");
    query.application = ReadGuid(in);
    query.nonce = in.U32();
  });
}

std::vector<uint8_t> WriteEnumReply(const EnumReply& reply) {
  ByteWriter out;
  out.U32(kReplyMagic);
  out.U32(reply.nonce);
  WriteSession(out, reply.session);
  return out.Take();
}

bool ReadEnumReply(const uint8_t* data, size_t size, EnumReply& reply) {
  return ReadAll(data, size, [&](ByteReader& in) {
    if (in.U32() != kReplyMagic) throw ByteStreamError("magic");
    reply.nonce = in.U32();
    reply.session = ReadSession(in);
  });
}

// Writes the kind and then just the fields that kind uses. The kinds that carry one member or
// player take entry 0 with at(), so an empty list throws instead of sending a broken message.
std::vector<uint8_t> WriteControl(const Control& control) {
  ByteWriter out;
  out.U8(static_cast<uint8_t>(control.kind));
  switch (control.kind) {
    case ControlKind::Join:
      WriteGuid(out, control.application);
      WriteGuid(out, control.instance);
      break;
    case ControlKind::Welcome:
      out.U64(control.token);
      WriteSession(out, control.session);
      out.U8(static_cast<uint8_t>(control.members.size()));
      for (const MemberEntry& member : control.members) WriteMember(out, member);
      out.U8(static_cast<uint8_t>(control.players.size()));
      for (const PlayerEntry& player : control.players) WritePlayer(out, player);
      break;
    case ControlKind::Refuse: out.U32(control.reason); break;
    case ControlKind::Hello:
      WriteGuid(out, control.instance);
      out.U64(control.token);
      break;
    case ControlKind::MemberAdded: WriteMember(out, control.members.at(0)); break;
    case ControlKind::MemberRemoved: out.U64(control.token); break;
    case ControlKind::CreatePlayer:
    case ControlKind::PlayerAdded: WritePlayer(out, control.players.at(0)); break;
    case ControlKind::PlayerRemoved:
    case ControlKind::DestroyPlayer: out.U32(control.id); break;
    case ControlKind::Session: WriteSession(out, control.session); break;
  }
  return out.Take();
}

bool ReadControl(const uint8_t* data, size_t size, Control& control) {
  // A fresh object first, so that lists from an earlier message do not stay when the caller reuses
  // one.
  control = Control{};
  return ReadAll(data, size, [&](ByteReader& in) {
    const uint8_t kind = in.U8();
    // Checked before the cast, as the switch has no default: an unknown kind with nothing after it
    // would otherwise pass as a complete message. A new ControlKind needs the upper bound raised
    // too.
    if (kind < 1 || kind > 11) throw ByteStreamError("kind");
    control.kind = static_cast<ControlKind>(kind);
    switch (control.kind) {
      case ControlKind::Join:
        control.application = ReadGuid(in);
        control.instance = ReadGuid(in);
        break;
      case ControlKind::Welcome: {
        control.token = in.U64();
        control.session = ReadSession(in);
        const size_t members = in.U8();
        // The list leaves out the guest being welcomed, so of 16 members at most 15 are others.
        // The player list below may hold all 16.
        if (members >= kMaxMembers) throw ByteStreamError("members");
        for (size_t i = 0; i < members; ++i) control.members.push_back(ReadMember(in));
        const size_t players = in.U8();
        if (players > kMaxMembers) throw ByteStreamError("players");
        for (size_t i = 0; i < players; ++i) control.players.push_back(ReadPlayer(in));
        break;
      }
      case ControlKind::Refuse: control.reason = in.U32(); break;
      case ControlKind::Hello:
        control.instance = ReadGuid(in);
        control.token = in.U64();
        break;
      case ControlKind::MemberAdded: control.members.push_back(ReadMember(in)); break;
      case ControlKind::MemberRemoved: control.token = in.U64(); break;
      case ControlKind::CreatePlayer:
      case ControlKind::PlayerAdded: control.players.push_back(ReadPlayer(in)); break;
      case ControlKind::PlayerRemoved:
      case ControlKind::DestroyPlayer: control.id = in.U32(); break;
      case ControlKind::Session: control.session = ReadSession(in); break;
    }
  });
}

}  // namespace netplay
