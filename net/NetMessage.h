// Messages between the machines of a network game: a 36-byte header, then the data.
// The header is read and written field by field; the link and the data pointer are
// 4-byte slots on the wire whose values mean nothing to the receiver, except that the
// data pointer is non-zero exactly when data follows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The message types.
enum {
  NETMSG_SESSION_LOST = 0,
  NETMSG_PLAYER_LEFT = 2,
  NETMSG_OBJECT = 5,
  NETMSG_REFRESH = 6,
  NETMSG_GO1 = 7,
  NETMSG_ARRIVED1 = 8,
  NETMSG_GO2 = 9,
  NETMSG_ROUND_ARRIVED = 10,
  NETMSG_ARRIVED2 = 11,
  NETMSG_ID_LIST = 12,
  NETMSG_LIST_RECEIVED = 13,
  NETMSG_LEVEL_NAME = 14,
  NETMSG_TEXT = 15,
  NETMSG_MENU_SIGNAL = 16,
  NETMSG_GAME_SETTINGS = 17,
  NETMSG_RESYNCHRO_REQUEST = 18,
  NETMSG_RESTART_STEP = 20,
  NETMSG_STATE_HEADER = 21,
  NETMSG_STATE_PIECE = 22,
  NETMSG_ZONE_STATE = 23,
  NETMSG_ACK = 26,
  NETMSG_CHECKPOINT = 27,
  NETMSG_DROP_PLAYER = 30,
};

// The data of an acknowledgement: three ints after the header.
enum { NETMSG_ACK_DATA = 12 };
// The data of the game settings: 8 slot states, 8 ids, 8 team keys, 9 options, then
// the mission name with its NUL (at most 15 characters).
enum { NETMSG_SETTINGS_FIXED = 132, NETMSG_SETTINGS_NAME_MAX = 15 };
// The host's checkpoint report carries the 16 player states.
enum { NETMSG_CHECKPOINT_DATA = 64 };
// The player-id list names at most 16 players.
enum { NETMSG_MAX_IDS = 16 };

struct S_NETMESSAGE {
  enum { HEADER_SIZE = 36 };

  int16_t sType = 0;
  int16_t sSubType = 0;
  int32_t iParam = 0;
  int32_t iFrom = 0;
  int32_t iSendCount = 0;
  int32_t iSequence = 0;
  int32_t iTurn = 0;
  S_NETMESSAGE* lpNext = nullptr;  // next in a queue
  int32_t iLength = 0;
  std::vector<uint8_t> Data;  // iLength bytes

  // A copy of the header and data, linked to nothing.
  S_NETMESSAGE* Copy() const;
};

// Whether the message is of a known type with the data that type carries: a peer's
// message of another size is dropped on arrival.
bool NetMessageSizeIsValid(const S_NETMESSAGE& message);

// The message, or false when the bytes are shorter than a header, their data is not
// exactly the length the header gives, the data pointer does not say whether data
// follows, or the type does not carry data of that size.
bool ReadNetMessage(const uint8_t* bytes, size_t size, S_NETMESSAGE& message);
std::vector<uint8_t> WriteNetMessage(const S_NETMESSAGE& message);
