/*
 * Converts a message to and from the bytes sent between machines, and holds the table of which
 * data size goes with which type. Reading checks the length fields first and the type's size last,
 * so true means both are right; after false, the output message may be partly filled. Writing
 * checks nothing.
 */
#include "net/NetMessage.h"

#include "platform/ByteStream.h"

// The member-wise copy also takes lpNext, which would tie the copy into the original's queue, so
// it is cleared. The caller owns the result.
S_NETMESSAGE* S_NETMESSAGE::Copy() const {
  auto* copy = new S_NETMESSAGE(*this);
  copy->lpNext = nullptr;
  return copy;
}

namespace {

// A text with its NUL as the last byte, of `least` to `most` bytes in all.
bool IsTerminatedText(const std::vector<uint8_t>& data, size_t least, size_t most) {
  // The lower limit is at least 1 in the calls below, so back() is not reached on empty data.
  return data.size() >= least && data.size() <= most && data.back() == 0;
}

}  // namespace

bool NetMessageSizeIsValid(const S_NETMESSAGE& message) {
  const size_t size = message.Data.size();
  if (message.iLength < 0 || static_cast<size_t>(message.iLength) != size) return false;
  switch (message.sType) {
    case NETMSG_SESSION_LOST:
    case NETMSG_PLAYER_LEFT:
    case NETMSG_REFRESH:
    case NETMSG_GO1:
    case NETMSG_ARRIVED1:
    case NETMSG_GO2:
    case NETMSG_ROUND_ARRIVED:
    case NETMSG_ARRIVED2:
    case NETMSG_LIST_RECEIVED:
    case NETMSG_MENU_SIGNAL:
    case NETMSG_RESYNCHRO_REQUEST:
    case NETMSG_DROP_PLAYER: return size == 0;
    case NETMSG_OBJECT: return size >= 8;
    // The range of iParam is tested before it is multiplied: 3 ids need 12 bytes, and 17 ids are
    // refused whatever the size.
    case NETMSG_ID_LIST: return message.iParam >= 0 && message.iParam <= NETMSG_MAX_IDS && size == 4u * message.iParam;
    case NETMSG_LEVEL_NAME: return IsTerminatedText(message.Data, 1, NETMSG_SETTINGS_NAME_MAX + 1);
    case NETMSG_TEXT: return IsTerminatedText(message.Data, 1, size);
    case NETMSG_GAME_SETTINGS:
      // 132 fixed bytes, then a name of 0 to 15 characters and its NUL: 133 to 148 bytes.
      return IsTerminatedText(message.Data, NETMSG_SETTINGS_FIXED + 1,
                              NETMSG_SETTINGS_FIXED + NETMSG_SETTINGS_NAME_MAX + 1);
    case NETMSG_RESTART_STEP:
    case NETMSG_STATE_HEADER: return size == 4;
    case NETMSG_STATE_PIECE:
    case NETMSG_ZONE_STATE: return true;
    case NETMSG_ACK: return size == NETMSG_ACK_DATA;
    case NETMSG_CHECKPOINT: return size == 0 || size == NETMSG_CHECKPOINT_DATA;
    default: return false;
  }
}

bool ReadNetMessage(const uint8_t* bytes, size_t size, S_NETMESSAGE& message) {
  if (!bytes || size < S_NETMESSAGE::HEADER_SIZE) return false;
  ByteReader in(bytes, size, "network message");
  message.sType = in.I16();
  message.sSubType = in.I16();
  message.iParam = in.I32();
  message.iFrom = in.I32();
  message.iSendCount = in.I32();
  message.iSequence = in.I32();
  message.iTurn = in.I32();
  in.Skip(4);  // link
  const uint32_t dataPointer = in.U32();
  message.iLength = in.I32();
  message.lpNext = nullptr;
  if (message.iLength < 0 || static_cast<size_t>(message.iLength) != in.Remaining()) return false;
  if ((dataPointer != 0) != (message.iLength > 0)) return false;
  const auto data = in.View(in.Remaining());
  message.Data.assign(data.begin(), data.end());
  return NetMessageSizeIsValid(message);
}

std::vector<uint8_t> WriteNetMessage(const S_NETMESSAGE& message) {
  ByteWriter out;
  out.I16(message.sType);
  out.I16(message.sSubType);
  out.I32(message.iParam);
  out.I32(message.iFrom);
  out.I32(message.iSendCount);
  out.I32(message.iSequence);
  out.I32(message.iTurn);
  out.U32(0);
  out.U32(message.Data.empty() ? 0 : 1);
  // Taken from Data, not from iLength, so the header agrees with the bytes that follow even when
  // iLength was not set.
  out.I32(static_cast<int32_t>(message.Data.size()));
  out.Bytes(message.Data.data(), message.Data.size());
  return out.Take();
}
