// Messages between the machines of a network game: a 36-byte header, then the data.
// The header is read and written field by field; the link and the data pointer are
// 4-byte slots on the wire whose values mean nothing to the receiver.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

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
};

// The message, or false when the bytes are shorter than a header or their data is not
// exactly the length the header gives.
bool ReadNetMessage(const uint8_t* bytes, size_t size, S_NETMESSAGE& message);
std::vector<uint8_t> WriteNetMessage(const S_NETMESSAGE& message);
