// The host and the other machines of a resynchronisation, as one machine's tests
// meet them: the host's messages made from a state, handed to the handlers the local
// queue's dispatcher calls, one at each pass of a wait (each pass pumps the window
// backend, which also moves a hand-stepped clock on).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "core/FilePacked.h"
#include "net/NetMessage.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"

namespace resynchro_test {

enum { HOST = 0, GUEST = 1, OTHER_GUEST = 2 };

inline S_NETMESSAGE Message(int type, int from, int param, std::vector<uint8_t> data) {
  S_NETMESSAGE m;
  m.sType = static_cast<int16_t>(type);
  m.iFrom = from;
  m.iParam = param;
  m.iLength = static_cast<int32_t>(data.size());
  m.Data = std::move(data);
  return m;
}

inline std::vector<uint8_t> IntBytes(int32_t v) {
  std::vector<uint8_t> b(4);
  for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  return b;
}

// What the host sends for a compressed state: the header, then the 100 pieces.
inline std::vector<S_NETMESSAGE> HostStream(const std::vector<uint8_t>& packed, int32_t stateSize) {
  const int32_t c = static_cast<int32_t>(packed.size());
  std::vector<S_NETMESSAGE> stream{Message(21, HOST, 0, IntBytes(c))};
  for (int32_t k = 0; k < Resynchro::NB_PIECES; ++k)
    stream.push_back(Message(22, HOST, stateSize,
                             std::vector<uint8_t>(packed.begin() + GameStatePieceStart(k, c),
                                                  packed.begin() + GameStatePieceStart(k + 1, c))));
  return stream;
}

inline void Deliver(const S_NETMESSAGE& m) {
  switch (m.sType) {
    case 18: TheResynchro.HandleResynchroRequest(m); break;
    case 20: TheResynchro.HandleRestartStep(m); break;
    case 21: TheResynchro.HandleGameStateHeader(m); break;
    case 22: TheResynchro.HandleGameStatePiece(m); break;
    case 23: TheResynchro.HandleZoneState(m); break;
    default: break;
  }
}

inline std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out(bytes.size() * 12 / 10 + 1024);
  DWORD size = static_cast<DWORD>(out.size());
  EXPECT_TRUE(CompressBuffer(bytes.data(), static_cast<DWORD>(bytes.size()), out.data(), &size));
  out.resize(size);
  return out;
}

inline std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
  std::vector<uint8_t> b(n);
  for (uint8_t& x : b) {
    seed = seed * 1103515245u + 12345u;
    x = static_cast<uint8_t>(seed >> 16);
  }
  return b;
}

// The other machines, met once per pass of a wait while a resynchronisation runs:
// while this machine waits at the all-players barrier, a pass is the others' arrival
// there; while a guest waits at a loading step's barrier, a pass is the host's go,
// as the host sends it on hearing the guest's arrival; the host's next message comes
// at the passes of the other waits. Outside a resynchronisation the others answer
// the game's waits at once, leaving the clock alone: the connection check's barriers,
// the barrier of the game's first frame after the menus and the checkpoint reports.
class ScriptedPeers : public HeadlessBackend {
 public:
  explicit ScriptedPeers(ManualClock& c) : clock(c) {}
  void PumpEvents() override {
    if (!TheResynchro.bRunning) {
      AnswerTheGamesWaits();
      return;
    }
    clock.Advance(250);
    ++passes;
    if (ArriveAtTheRoundBarrier() || AnswerTheLoadingBarrier()) return;
    if (!queue.empty()) {
      Deliver(queue.front());
      queue.pop_front();
    }
  }
  void AnswerTheGamesWaits() {
    if (!lpReseau) return;
    ArriveAtTheRoundBarrier();
    AnswerTheLoadingBarrier();
    if (!lpReseau->bHost) lpReseau->bGo2 = 1;
    for (int i = 0; i < lpReseau->NbPlayers && i < 16; ++i)
      if (i != lpReseau->iLocalIndex && TheResynchro.PlayerState[i] == 0) TheResynchro.PlayerState[i] = 1;
  }
  // The players who have not arrived at the barrier this machine waits at arrive.
  bool ArriveAtTheRoundBarrier() {
    if (!lpReseau) return false;
    Reseau& r = *lpReseau;
    const uint16_t arrived = r.ArrivedMask[Reseau::BARRIER_ROUND];
    if (r.iLocalIndex < 0 || r.iLocalIndex >= 16 || !(arrived & (1u << r.iLocalIndex))) return false;
    bool counted = false;
    for (int i = 0; i < r.NbPlayers && i < 16; ++i) {
      if (i == r.iLocalIndex || !r.HoldsPlayer(i) || (arrived & (1u << i))) continue;
      r.CountArrival(Reseau::BARRIER_ROUND, i);
      counted = true;
    }
    return counted;
  }

  // The host hears what the guest sent it since the last pass: an arrival at a
  // loading step's barrier is answered with the go.
  bool AnswerTheLoadingBarrier() {
    if (!lpReseau || lpReseau->bHost) return false;
    Reseau& r = *lpReseau;
    if (r.iHostIndex < 0 || r.iHostIndex >= Reseau::MAX_PLAYERS) return false;
    bool answered = false;
    for (const S_PENDING* p = r.Players[r.iHostIndex].lpPendingHead; p; p = p->lpNext) {
      const S_NETMESSAGE& sent = *p->lpMessage;
      if (sent.iSequence <= heardFromGuest) continue;
      heardFromGuest = sent.iSequence;
      if (sent.sType == NETMSG_ARRIVED1) {
        r.bGo1 = 1;
        answered = true;
      }
    }
    return answered;
  }

  ManualClock& clock;
  std::deque<S_NETMESSAGE> queue;
  int passes = 0;
  int32_t heardFromGuest = -1;  // the sequence of the guest's last message the host heard
};

}  // namespace resynchro_test
