// Messages from the network into one machine of a four-player game: each is read as
// the receive thread reads it, delivered, then dispatched. Nothing a member sends may
// read out of bounds, leak, or leave the player table or the queues inconsistent.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/Service.h"
#include "net/Lockstep.h"
#include "net/NetMessage.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/Time.h"
#include "world/NetworkedObject.h"
#include "world/Niveaux.h"

namespace fuzznet {

struct Inboxes : INetworkInboxes {
  cNetworkedObject object{NETWORKED_GROUP};
  cNetworkedObject* Find(const uint8_t* address) override { return address[0] == 1 ? &object : nullptr; }
  void Post(cNetworkedObject*, S_NETMESSAGE* message, int) override { delete message; }
};

struct Menus : INetworkMenus {
  bool MenusExist() override { return true; }
  bool MenusActive() override { return false; }
  void RaiseLaunchFlag() override {}
  void RaiseResumeFlag() override {}
  void RefreshLobby(const int*, const int* ids, const int*, const int*) override {
    for (int i = 0; i < 8; ++i) (void)ids[i];
  }
};

inline void Pass(bool) {}

// The first byte chooses this machine's index, whether it hosts and whether it is in
// the lobby; then come records of a sender byte, a 16-bit length and the message's
// bytes. With `type` not negative, every record's type is that one.
inline int Run(const uint8_t* data, size_t size, int type) {
  static Inboxes inboxes;
  static Menus menus;
  static ManualClock clock;
  NetworkMenus.Install(&menus);
  SetNetworkInboxes(&inboxes);
  SetNetworkWaitPass(&Pass);
  SetManualClock(&clock);
  if (size == 0) return 0;
  auto* reseau = new Reseau;
  lpReseau = reseau;
  for (int i = 0; i < 4; ++i) {
    reseau->Players[i].dwId = static_cast<DPID>(10 + i);
    reseau->Players[i].szName = "p";
    reseau->Players[i].iMark = i;
  }
  reseau->NbPlayers = 4;
  const int local = data[0] & 3;
  reseau->iLocalIndex = static_cast<int16_t>(local);
  reseau->iLocalIndexCopy = local;
  reseau->iHostIndex = static_cast<int16_t>((data[0] >> 2) & 3);
  reseau->bHost = reseau->iHostIndex == local;
  reseau->bInLobby = (data[0] >> 4) & 1;
  reseau->dwLocalPlayerId = static_cast<DPID>(10 + local);
  for (int i = 0; i < 16; ++i) {
    TheResynchro.PlayerState[i] = (data[0] >> 5) & 1;
    TheResynchro.PlayerCountdown[i] = 40;
  }
  TheResynchro.iCheckpointStep = 20;
  Time.SetMotionStep(25);
  bEndOfGame = 0;
  // Something pending to every other player, for acknowledgements to take.
  S_NETMESSAGE text;
  text.sType = NETMSG_TEXT;
  text.Data = {'a', 0};
  text.iLength = 2;
  for (int k = 0; k < 3; ++k) reseau->SendToAll(&text, 0);

  size_t at = 1;
  while (at + 3 <= size) {
    const int sender = data[at] & 3;
    const size_t length = std::min<size_t>(static_cast<size_t>(data[at + 1] | data[at + 2] << 8), size - at - 3);
    std::vector<uint8_t> bytes(data + at + 3, data + at + 3 + length);
    at += 3 + length;
    if (type >= 0 && bytes.size() >= 2) {
      bytes[0] = static_cast<uint8_t>(type);
      bytes[1] = 0;
    }
    auto* message = new S_NETMESSAGE;
    if (!ReadNetMessage(bytes.data(), bytes.size(), *message) || !reseau->HoldsPlayer(sender)) {
      delete message;
      continue;
    }
    message->iFrom = sender;
    reseau->AppendReceived(message);
    reseau->ProcessIncoming();
    TheResynchro.DispatchLocal();
    clock.Advance(7);
  }
  if (reseau->NbPlayers < 0 || reseau->NbPlayers > 16) std::abort();
  reseau->FlushQueues();
  reseau->ClearPlayers();
  lpReseau = nullptr;
  delete reseau;
  bEndOfGame = 0;
  szMissionName[0] = 0;
  return 0;
}

}  // namespace fuzznet
