#include "net/NetMessage.h"

#include "platform/ByteStream.h"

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
  in.Skip(4);  // data pointer
  message.iLength = in.I32();
  message.lpNext = nullptr;
  if (message.iLength < 0 || static_cast<size_t>(message.iLength) != in.Remaining()) return false;
  const auto data = in.View(in.Remaining());
  message.Data.assign(data.begin(), data.end());
  return true;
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
  out.I32(static_cast<int32_t>(message.Data.size()));
  out.Bytes(message.Data.data(), message.Data.size());
  return out.Take();
}
