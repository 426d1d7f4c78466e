// Two network managers of one process in a session over loopback: the host and one
// guest, each knowing the other's index.
#pragma once
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "net/LockstepSupport.h"
#include "net/NetTestSupport.h"

namespace lockstep_test {

struct LoopbackPair {
  // The transport's short times on the pair's port, for as long as the pair lives.
  std::unique_ptr<nettest::ShortTimes> times;
  std::unique_ptr<Reseau, FreeingReseau> host{new Reseau}, guest{new Reseau};
  int hostIndex = -1, guestIndex = -1;  // each one's index of the other

  bool Meet(WORD port) {
    if (!times) times = std::make_unique<nettest::ShortTimes>(port);
    host->Start();
    guest->Start();
    std::strcpy(host->szSessionName, "nest");
    std::strcpy(host->szPlayerName, "queen");
    std::strcpy(guest->szPlayerName, "worker");
    if (!host->InitConnection(1) || !host->CreateSession(2)) return false;
    std::snprintf(guest->szIpAddress, sizeof guest->szIpAddress, "127.0.0.1:%u", static_cast<unsigned>(port));
    if (!guest->InitConnection(1)) return false;
    nettest::WaitUntil([&] { return guest->EnumSessions() && guest->NbSessions == 1; });
    if (guest->NbSessions != 1 || !guest->JoinSession(0)) return false;
    if (!nettest::WaitUntil([&] {
          return host->RefreshPlayers() && host->NbPlayers == 2 && guest->RefreshPlayers() && guest->NbPlayers == 2;
        }))
      return false;
    for (Reseau* r : {host.get(), guest.get()}) {
      r->iLocalIndex = static_cast<int16_t>(r->FindPlayer(r->dwLocalPlayerId));
      r->iLocalIndexCopy = r->iLocalIndex;
    }
    guestIndex = 1 - host->iLocalIndex;
    hostIndex = 1 - guest->iLocalIndex;
    return true;
  }
  void SetFaults(const NetplayFaults& faults) {
    host->lpDirectPlay->SetFaults(faults);
    guest->lpDirectPlay->SetFaults(faults);
  }
  // Services both; what reached each queue B, by first payload byte.
  void Service(std::map<int, int>& atHost, std::map<int, int>& atGuest) {
    for (auto [reseau, seen] : {std::pair{host.get(), &atHost}, std::pair{guest.get(), &atGuest}}) {
      reseau->ProcessIncoming();
      while (S_NETMESSAGE* m = reseau->lpLocalHead) {
        ++(*seen)[m->Data.empty() ? -1 : m->Data[0]];
        reseau->RemoveLocalHead();
      }
    }
  }
  static bool NothingPending(const Reseau& r) {
    for (const S_NETPLAYER& p : r.Players)
      if (p.lpPendingHead) return false;
    return true;
  }
};

}  // namespace lockstep_test
