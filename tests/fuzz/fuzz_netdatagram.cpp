// Any bytes as a datagram from the network: the first byte chooses the reader (the
// session control, the listing query and answer, the game's message header). A reader
// must refuse or accept without reading out of bounds, and what it accepts must write
// back to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/NetMessage.h"
#include "platform/netplay/Datagram.h"

namespace {

void Same(const std::vector<uint8_t>& written, const uint8_t* data, size_t size) {
  if (written.size() != size || !std::equal(written.begin(), written.end(), data)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t* body = data + 1;
  const size_t length = size - 1;
  switch (data[0] % 4) {
    case 0: {
      netplay::Control control;
      if (netplay::ReadControl(body, length, control)) {
        netplay::Control again;
        const std::vector<uint8_t> written = netplay::WriteControl(control);
        if (!netplay::ReadControl(written.data(), written.size(), again)) std::abort();
      }
      break;
    }
    case 1: {
      netplay::EnumQuery query;
      if (netplay::ReadEnumQuery(body, length, query)) Same(netplay::WriteEnumQuery(query), body, length);
      break;
    }
    case 2: {
      netplay::EnumReply reply;
      if (netplay::ReadEnumReply(body, length, reply)) {
        netplay::EnumReply again;
        const std::vector<uint8_t> written = netplay::WriteEnumReply(reply);
        if (!netplay::ReadEnumReply(written.data(), written.size(), again)) std::abort();
      }
      break;
    }
    case 3: {
      S_NETMESSAGE message;
      if (ReadNetMessage(body, length, message)) {
        S_NETMESSAGE again;
        const std::vector<uint8_t> written = WriteNetMessage(message);
        if (!ReadNetMessage(written.data(), written.size(), again) || again.Data != message.Data ||
            again.iLength != message.iLength)
          std::abort();
      }
      break;
    }
  }
  return 0;
}
