// Shared by the lockstep tests: one network manager with a table filled by hand, a
// clock stepped at each pass of a network wait, a stand-in for the networked objects'
// inboxes and for the menus, and the messages a machine left pending for a player
// (what it sent, whether or not a transport took it).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/Globals.h"
#include "net/Lockstep.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/Time.h"
#include "world/NetworkedObject.h"

namespace lockstep_test {

// An object message handed to an inbox.
struct Posted {
  int from, sequence, turn, step, subType;
  std::vector<uint8_t> payload;
};

// Networked objects whose address starts with type 1 exist; the others do not.
struct RecordingInboxes : INetworkInboxes {
  cNetworkedObject object{NETWORKED_GROUP};
  std::vector<Posted> posted;
  cNetworkedObject* Find(const uint8_t* address) override { return address[0] == 1 ? &object : nullptr; }
  void Post(cNetworkedObject*, S_NETMESSAGE* message, int step) override {
    posted.push_back({message->iFrom, message->iSequence, message->iTurn, step, message->sSubType,
                      std::vector<uint8_t>(message->Data.begin() + NETWORK_ADDRESS_SIZE, message->Data.end())});
    delete message;
  }
};

struct RecordingMenus : INetworkMenus {
  bool exist = false, active = false;
  int launches = 0, resumes = 0, refreshes = 0;
  int slotIds[8] = {};
  bool MenusExist() override { return exist; }
  bool MenusActive() override { return active; }
  void RaiseLaunchFlag() override { ++launches; }
  void RaiseResumeFlag() override { ++resumes; }
  void RefreshLobby(const int*, const int* ids, const int*, const int*) override {
    ++refreshes;
    for (int i = 0; i < 8; ++i) slotIds[i] = ids[i];
  }
};

inline S_NETMESSAGE Message(int type, int param = 0, std::vector<uint8_t> data = {}) {
  S_NETMESSAGE message;
  message.sType = static_cast<int16_t>(type);
  message.iParam = param;
  message.Data = std::move(data);
  message.iLength = static_cast<int32_t>(message.Data.size());
  return message;
}

// An object message for the object that exists (or, with `exists` false, for none).
inline S_NETMESSAGE ObjectMessage(int turn, uint8_t payload, bool exists = true) {
  S_NETMESSAGE message =
      Message(NETMSG_OBJECT, 0, {static_cast<uint8_t>(exists ? 1 : 7), 0, 0, 0, 0, 0, 0, 0, payload});
  message.iTurn = turn;
  return message;
}

inline std::vector<uint8_t> Ints(const std::vector<int32_t>& values) {
  std::vector<uint8_t> bytes;
  for (int32_t v : values)
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
  return bytes;
}

// A manager that was never started still frees its records and queues when it goes.
struct FreeingReseau {
  void operator()(Reseau* reseau) const {
    reseau->FlushQueues();
    reseau->ClearPlayers();
    delete reseau;
  }
};

class LockstepTest : public ::testing::Test {
 protected:
  ManualClock clock;
  std::unique_ptr<Reseau, FreeingReseau> reseau{new Reseau};
  Reseau* savedReseau = lpReseau;
  RecordingInboxes inboxes;
  RecordingMenus menus;
  cScopedService<INetworkMenus> menusInstalled{NetworkMenus, &menus};
  // Each pass of a wait moves the clock on by this much, then runs `onPass`.
  DWORD passMs = 10;
  std::function<void()> onPass;
  int passes = 0;
  int32_t savedPage = iNextPage;

  static LockstepTest*& Current() {
    static LockstepTest* current = nullptr;
    return current;
  }
  static void Pass(bool) {
    LockstepTest* test = Current();
    ++test->passes;
    test->clock.Advance(test->passMs);
    if (test->onPass) test->onPass();
  }

  void SetUp() override {
    Current() = this;
    SetManualClock(&clock);
    clock.Advance(1000);
    lpReseau = reseau.get();
    SetNetworkInboxes(&inboxes);
    SetNetworkWaitPass(&Pass);
    Time.SetMotionStep(0);
    bEndOfGame = 0;
    TheResynchro.iWaitedMs = 0;
    TheResynchro.iCheckpointStep = 0;
    TheResynchro.bScreenCaptured = 0;
    for (int i = 0; i < 16; ++i) {
      TheResynchro.PlayerState[i] = 1;
      TheResynchro.PlayerCountdown[i] = CHECKPOINT_COUNTDOWN;
    }
    iGameOverPlayer = -1;
  }
  // A new manager in place of the last one.
  void Fresh() {
    reseau.reset(new Reseau);
    lpReseau = reseau.get();
  }
  void TearDown() override {
    reseau.reset();
    lpReseau = savedReseau;
    SetNetworkInboxes(nullptr);
    SetNetworkWaitPass(nullptr);
    SetNetworkWaitScale(1);
    SetManualClock(nullptr);
    bEndOfGame = 0;
    iNextPage = savedPage;
    Current() = nullptr;
  }

  // `players` players with ids 10, 11, ...; this machine is `local`, the host `host`.
  void Table(int players, int local, int host) {
    for (int i = 0; i < players; ++i) {
      reseau->Players[i].dwId = static_cast<DPID>(10 + i);
      reseau->Players[i].szName = "p" + std::to_string(i);
      reseau->Players[i].iMark = i;
    }
    reseau->NbPlayers = players;
    reseau->iLocalIndex = static_cast<int16_t>(local);
    reseau->iLocalIndexCopy = local;
    reseau->iHostIndex = static_cast<int16_t>(host);
    reseau->bHost = local == host;
    reseau->dwLocalPlayerId = static_cast<DPID>(10 + local);
  }
  // A message from `from` as the receive thread leaves it in queue A.
  void Receive(int from, S_NETMESSAGE message, int sequence, int sendCount = 1) {
    message.iFrom = from;
    message.iSequence = sequence;
    message.iSendCount = sendCount;
    reseau->AppendReceived(message.Copy());
  }
  // A message from `from` as the delivery leaves it in queue B.
  void Deliver(int from, S_NETMESSAGE message) {
    message.iFrom = from;
    reseau->AppendLocal(message.Copy());
  }
  // What this machine sent to `player` and has not seen acknowledged.
  std::vector<S_NETMESSAGE> Pending(int player) const {
    std::vector<S_NETMESSAGE> messages;
    for (S_PENDING* p = reseau->Players[player].lpPendingHead; p; p = p->lpNext) messages.push_back(*p->lpMessage);
    return messages;
  }
  std::vector<int> LocalTypes() const {
    std::vector<int> types;
    for (S_NETMESSAGE* m = reseau->lpLocalHead; m; m = m->lpNext) types.push_back(m->sType);
    return types;
  }
  std::vector<int> HistorySequences(int player) const {
    std::vector<int> sequences;
    for (S_HISTORY* h = reseau->Players[player].lpHistoryHead; h; h = h->lpNext) sequences.push_back(h->iSequence);
    return sequences;
  }
};

}  // namespace lockstep_test
