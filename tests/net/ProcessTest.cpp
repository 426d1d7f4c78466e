// Two programs: this test program hosts, and runs itself again as a guest that echoes
// every message back through its faults. Then the guest is killed.
//
// The host gathers the echoes until the guest says that it sent them all: the guest
// answers the host's last message only once its held echoes have gone out, so a busy
// machine that delays the echoes never cuts the gathering short.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "net/NetTestSupport.h"
#include "platform/netplay/DirectPlay.h"
#include "platform/win/Threads.h"

namespace {

using nettest::WaitUntil;

constexpr GUID kEchoApplication = {0x44444444, 0x5555, 0x6666, {8, 7, 6, 5, 4, 3, 2, 1}};
constexpr const char* kPeerVariable = "SARVEK_NET_TEST_PEER";

struct FaultMode {
  const char* name;
  NetplayFaults faults;
};

std::vector<FaultMode> Modes() {
  std::vector<FaultMode> modes(5);
  modes[0].name = "none";
  modes[1].name = "loss";
  modes[1].faults.loss = 0.3;
  modes[2].name = "duplication";
  modes[2].faults.duplicate = 0.3;
  modes[3].name = "reordering";
  modes[3].faults.reorder = 0.3;
  modes[4].name = "delay";
  modes[4].faults.delayMs = 40;
  for (FaultMode& mode : modes) mode.faults.seed = 17;
  return modes;
}

// A member silent this long has left: long enough that a busy machine's stalls never
// remove the living guest, short enough that the killed one goes soon.
constexpr DWORD kSilenceMs = 4000;

// The host's last message, the guest's answer that clears the way, and its answer
// that all its echoes went out before: shorter than any echo.
const std::vector<uint8_t> kLast = {'L'}, kClearing = {'C'}, kAllSent = {'A'};

// Message i: its number, then bytes that depend on it.
std::vector<uint8_t> Payload(int i) {
  std::vector<uint8_t> bytes(48);
  bytes[0] = static_cast<uint8_t>(i);
  for (size_t k = 1; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(i * 31 + k * 7);
  return bytes;
}

// The guest: joins, then sends back every message it receives until its session ends.
TEST(NetPeer, Guest) {
  const char* arguments = std::getenv(kPeerVariable);
  if (!arguments) GTEST_SKIP() << "run by NetProcess only";
  int port = 0, mode = 0;
  ASSERT_EQ(std::sscanf(arguments, "%d %d", &port, &mode), 2);
  nettest::ShortTimes times(static_cast<WORD>(port));
  Netplay_Settings().silenceMs = kSilenceMs;
  const NetplayFaults faults = Modes().at(static_cast<size_t>(mode)).faults;
  Netplay_Settings().faults = faults;
  DirectPlay play;
  const std::vector<uint8_t> address = nettest::TcpAddress("127.0.0.1:" + std::to_string(port));
  ASSERT_EQ(play.InitializeConnection(address.data(), static_cast<DWORD>(address.size())), DP_OK);
  DPSESSIONDESC2 wanted, found;
  wanted.guidApplication = kEchoApplication;
  bool listed = false;
  ASSERT_TRUE(WaitUntil(
      [&] {
        play.EnumSessions(
            &wanted, 0,
            [](const DPSESSIONDESC2* session, DWORD*, DWORD flags, void* context) -> BOOL {
              if (!(flags & DPESC_TIMEDOUT)) *static_cast<DPSESSIONDESC2*>(context) = *session;
              return TRUE;
            },
            &found, DPENUMSESSIONS_AVAILABLE | DPENUMSESSIONS_ASYNC);
        listed = found.dwMaxPlayers != 0;
        return listed;
      },
      nettest::kLoadedMachineMs));
  ASSERT_EQ(play.Open(&found, DPOPEN_JOIN), DP_OK);
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  DPID self = 0;
  ASSERT_EQ(play.CreatePlayer(&self, "echo", event, 0), DP_OK);
  // Whatever waits to go out to `to`, held back by the faults or not, has gone.
  auto sendAndFlush = [&](DPID to, const std::vector<uint8_t>& bytes) {
    DWORD id = 0;
    play.SendEx(self, to, DPSEND_ASYNC, bytes.data(), static_cast<DWORD>(bytes.size()), 0, 0, nullptr, &id);
    return WaitUntil(
        [&] {
          DWORD waiting = 0;
          return play.GetMessageQueue(self, to, DPMESSAGEQUEUE_SEND, &waiting, nullptr) == DP_OK && waiting == 0;
        },
        nettest::kLoadedMachineMs);
  };
  // The host ends the session (or kills this guest) when it is done; the limit only
  // keeps a guest whose host went away without a word from living on.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nettest::kLoadedMachineMs * 3);
  std::vector<uint8_t> buffer(1 << 16);
  while (std::chrono::steady_clock::now() < end) {
    WaitForSingleObject(event, 50);
    for (;;) {
      DPID from = 0, to = 0;
      DWORD size = static_cast<DWORD>(buffer.size());
      if (play.Receive(&from, &to, DPRECEIVE_ALL, buffer.data(), &size) != DP_OK) break;
      if (from == DPID_SYSMSG) {
        if (size >= 4 && buffer[0] == DPSYS_SESSIONLOST) return;
        continue;
      }
      if (std::vector<uint8_t>(buffer.begin(), buffer.begin() + size) == kLast) {
        // Every echo has left the queue; the ones the faults hold back go out once
        // their time is up, at the latest at the first pass after it. The faults then
        // end, so that the answers are neither lost nor held: the pass that sends the
        // first answer sends every held echo, and the second answer follows them all.
        ASSERT_TRUE(WaitUntil(
            [&] {
              DWORD waiting = 0;
              return play.GetMessageQueue(self, from, DPMESSAGEQUEUE_SEND, &waiting, nullptr) == DP_OK && waiting == 0;
            },
            nettest::kLoadedMachineMs));
        const DWORD longestHold = faults.delayMs + (faults.reorder > 0 ? 20 : 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(longestHold + 2));
        play.SetFaults(NetplayFaults{});
        ASSERT_TRUE(sendAndFlush(from, kClearing));
        ASSERT_TRUE(sendAndFlush(from, kAllSent));
        continue;
      }
      DWORD id = 0;
      play.SendEx(self, from, DPSEND_ASYNC, buffer.data(), size, 0, 0, nullptr, &id);
    }
  }
  CloseHandle(event);
}

struct Guest {
  pid_t pid = -1;
  std::string log;
  Guest(int port, int mode) : log("/tmp/sarvek_echo_" + std::to_string(getpid()) + "_" + std::to_string(mode)) {
    pid = nettest::SpawnSelf("NetPeer.Guest",
                             std::string(kPeerVariable) + "=" + std::to_string(port) + " " + std::to_string(mode), log);
  }
  ~Guest() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::remove(log.c_str());
  }
  // What the guest printed so far, for a failure's message.
  std::string Output() const { return "the guest's output:\n" + nettest::FileText(log); }
};

int PlayerCount(DirectPlay& play) {
  int count = 0;
  play.EnumPlayers(
      [](DPID, DWORD, const char*, DWORD, void* context) -> BOOL {
        ++*static_cast<int*>(context);
        return TRUE;
      },
      &count, 0);
  return count;
}

TEST(NetProcess, EchoesArriveUnalteredOrNotAtAllAndAKilledGuestIsNoticed) {
  const WORD port = nettest::TestPort(7);
  const std::vector<FaultMode> modes = Modes();
  for (size_t mode = 0; mode < modes.size(); ++mode) {
    SCOPED_TRACE(modes[mode].name);
    nettest::ShortTimes times(port);
    Netplay_Settings().silenceMs = kSilenceMs;
    DirectPlay host;
    const std::vector<uint8_t> address = nettest::TcpAddress("");
    ASSERT_EQ(host.InitializeConnection(address.data(), static_cast<DWORD>(address.size())), DP_OK);
    DPSESSIONDESC2 session;
    session.dwFlags = DPSESSION_MIGRATEHOST;
    session.guidApplication = kEchoApplication;
    session.dwMaxPlayers = 2;
    ASSERT_EQ(host.Open(&session, DPOPEN_CREATE), DP_OK);
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    DPID self = 0;
    ASSERT_EQ(host.CreatePlayer(&self, "host", event, DPPLAYER_SERVERPLAYER), DP_OK);

    Guest guest(port, static_cast<int>(mode));
    ASSERT_TRUE(WaitUntil([&] { return PlayerCount(host) == 2; }, nettest::kLoadedMachineMs))
        << "the guest did not join in time, even for a loaded machine\n"
        << guest.Output();
    DPID other = 0;
    host.EnumPlayers(
        [](DPID id, DWORD, const char*, DWORD flags, void* context) -> BOOL {
          if (!(flags & DPENUMPLAYERS_SERVERPLAYER)) *static_cast<DPID*>(context) = id;
          return TRUE;
        },
        &other, 0);

    constexpr int kMessages = 60;
    for (int i = 0; i < kMessages; ++i) {
      const std::vector<uint8_t> bytes = Payload(i);
      DWORD id = 0;
      host.SendEx(self, other, DPSEND_ASYNC, bytes.data(), static_cast<DWORD>(bytes.size()), 0, 0, nullptr, &id);
    }
    {
      DWORD id = 0;
      host.SendEx(self, other, DPSEND_ASYNC, kLast.data(), static_cast<DWORD>(kLast.size()), 0, 0, nullptr, &id);
    }
    std::map<int, int> received;
    std::vector<uint8_t> buffer(1 << 16);
    bool allSent = false;
    EXPECT_TRUE(WaitUntil(
        [&] {
          for (;;) {
            DPID from = 0, to = 0;
            DWORD size = static_cast<DWORD>(buffer.size());
            if (host.Receive(&from, &to, DPRECEIVE_ALL, buffer.data(), &size) != DP_OK) break;
            if (from != other) continue;
            const std::vector<uint8_t> bytes(buffer.begin(), buffer.begin() + size);
            if (bytes == kAllSent) allSent = true;
            if (bytes == kClearing || bytes == kAllSent) continue;
            EXPECT_FALSE(allSent) << "an echo came after the guest's last answer";
            EXPECT_EQ(bytes, Payload(bytes.empty() ? 0 : bytes[0])) << "a message arrives whole or not at all";
            ++received[bytes.empty() ? -1 : bytes[0]];
          }
          return allSent;
        },
        nettest::kLoadedMachineMs))
        << "the guest's last answer did not come in time, even for a loaded machine\n"
        << guest.Output();
    EXPECT_FALSE(received.empty());
    if (mode == 0) {
      EXPECT_EQ(received.size(), static_cast<size_t>(kMessages));
      for (const auto& [number, times_seen] : received) EXPECT_EQ(times_seen, 1) << number;
    }
    if (mode == 1) {
      EXPECT_LT(received.size(), static_cast<size_t>(kMessages)) << "some were lost";
    }
    if (mode == 2) {
      int twice = 0;
      for (const auto& [number, times_seen] : received) twice += times_seen > 1;
      EXPECT_GT(twice, 0) << "some came twice";
    }

    if (mode == 0) {
      // A killed guest says nothing: its silence removes it.
      kill(guest.pid, SIGKILL);
      const auto killed = std::chrono::steady_clock::now();
      ASSERT_TRUE(WaitUntil([&] { return PlayerCount(host) == 1; }, kSilenceMs + nettest::kLoadedMachineMs))
          << "the killed guest was not removed in time, even for a loaded machine\n"
          << guest.Output();
      EXPECT_GE(std::chrono::steady_clock::now() - killed, std::chrono::milliseconds(kSilenceMs / 2))
          << "removed for its silence, not for anything sooner";
    }
    host.Close();
    CloseHandle(event);
  }
}

}  // namespace
