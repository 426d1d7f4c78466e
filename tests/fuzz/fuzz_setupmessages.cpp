// Any bytes as a message of a network game's start (types 12 player-id list, 13 list
// received, 14 level name, 15 text) from any sender, to a host or a guest, or as the
// packed state of the set-up's modules. Byte 0 chooses the kind, byte 1 the sender,
// byte 2 host (even) or guest (odd) and the camps of the set-up, bytes 3-6 the
// message's parameter; the rest is the data. A list taken names exactly the players
// of the table, a level name taken is one folder name of 15 characters at most, a
// text is shown cut to 256 characters, and a state taken packs back to its bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "net/Chat.h"
#include "net/LevelSetup.h"
#include "net/NetMessage.h"
#include "net/Reseau.h"
#include "platform/win/Path.h"

namespace {

Reseau* TheReseau() {
  static Reseau* reseau = new Reseau;
  return reseau;
}

void ResetTable(Reseau& r, bool host) {
  r.NbPlayers = 3;
  for (int i = 0; i < Reseau::MAX_PLAYERS; ++i) {
    r.Players[i].dwId = i < 3 ? static_cast<DPID>(100 + i) : 0;
    r.Players[i].szName = i < 3 ? "P" + std::to_string(i) : "";
    r.Players[i].bServerPlayer = i == 1 ? 1 : 0;
  }
  r.bNetworkSession = 1;
  r.bHost = host ? 1 : 0;
  r.iLocalIndex = host ? 1 : 0;
  r.dwLocalPlayerId = host ? 101 : 100;
  r.bIdListReceived = r.bLevelNameReceived = 0;
  r.NbIdListAcks = 0;
  r.IdListAckedBy = 0;
  r.lpIdList.clear();
  r.lpLevelName.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("setupmessages", {"NIVEAUX", "NIVEAUX/MP", "NIVEAUX/MP/TEST"});
  lpReseau = TheReseau();
  CreateChat();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7) return 0;
  Reseau& r = *lpReseau;
  const bool host = (data[2] & 1) == 0;
  ResetTable(r, host);
  S_NETMESSAGE m;
  m.sType = static_cast<int16_t>(12 + data[0] % 5);
  m.iFrom = static_cast<int8_t>(data[1]) % 20;
  std::memcpy(&m.iParam, data + 3, 4);
  m.Data.assign(data + 7, data + size);
  m.iLength = static_cast<int32_t>(m.Data.size());

  if (m.sType == 16) {
    // The packed state of a set-up of 1 to 8 camps with every module.
    C_LEVEL_SETUP setup(15, 1 + data[2] % 8, 0, 10, 1000, nullptr);
    if (setup.Unpack(m.Data.data(), m.Data.size())) {
      std::vector<uint8_t> again;
      setup.Pack(again);
      if (again != m.Data) std::abort();
    }
    return 0;
  }
  if (m.sType == 15) {
    HandleTextMessage(m);
    if (lpChat->NbHistory > cChat::NB_HISTORY) std::abort();
    for (int i = 0; i < lpChat->NbHistory; ++i)
      if (lpChat->History[i].size() > std::strlen("Unknown> ") + cChat::MAX_LINE) std::abort();
    return 0;
  }
  if (!HandleLevelSetupMessage(m)) std::abort();
  if (r.bIdListReceived) {
    if (host || r.lpIdList.size() != 3) std::abort();
    for (DPID id : {100u, 101u, 102u})
      if (std::count(r.lpIdList.begin(), r.lpIdList.end(), id) != 1) std::abort();
  }
  if (r.NbIdListAcks > 1) std::abort();  // one message, one guest at most
  if (r.bLevelNameReceived) {
    if (host || r.lpLevelName.empty() || r.lpLevelName.size() > 15) std::abort();
    if (SafePathComponent(r.lpLevelName) != r.lpLevelName) std::abort();
  }
  return 0;
}
