// Three programs on loopback, the transport's faults on: this test program runs
// itself three times as the players of one game, which meet at barriers and
// checkpoints; then a guest and later the host are killed and dropped.
//
// The players' clocks run 40 times faster than real time while they are killed, so
// that the 40-second countdowns pass in about a second. Only the killed players are
// counted down: a living one that a busy machine slows is never dropped for it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "net/LockstepSupport.h"
#include "net/NetTestSupport.h"

namespace lockstep_test {
namespace {

constexpr const char* kPeerVariable = "SARVEK_LOCKSTEP_PEER";
enum Scenario { kMeet = 0, kKills = 1 };

// Every player's clock follows real time, times `peerScale`, so that the players keep
// their pace to one another whatever each one's passes cost. The kills run 40 times
// faster than real time, so that the 40-second countdowns pass in about a second.
int peerScale = 1;
ManualClock peerClock;
auto peerReal = std::chrono::steady_clock::now();
// Each player's files: its result, and markers that the harness and the others read
// (".ready" once the host's session is open, ".dead" just before a player is killed,
// ".done" once a player has played its part and leaves).
std::string peerFiles;

std::string PlayerFile(int role, const char* suffix) { return peerFiles + "_" + std::to_string(role) + suffix; }

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

void Mark(const std::string& path) { std::ofstream(path) << "1\n"; }

// A pass moves the clock by at most this much, less than a second of countdown: a
// player that a loaded machine stalls for seconds in one pass would otherwise count a
// living player down by all of them at once, past what the pass's refill below gives
// back, and drop it.
constexpr DWORD kLongestPassMs = 900;

void SyncPeerClock() {
  const auto now = std::chrono::steady_clock::now();
  const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(now - peerReal);
  if (real.count() <= 0) return;
  peerReal += real;
  peerClock.Advance(std::min<DWORD>(static_cast<DWORD>(real.count() * peerScale), kLongestPassMs));
}

// Each player's countdown of the others runs only once they are dead or gone: a
// player that is alive is slow at worst, and the scenario drops only the killed ones.
// One that has played its part and left is counted down like a dead one, so that the
// others drop it, as the game does.
void KeepTheLivingCounted() {
  if (!lpReseau || peerScale == 1) return;
  // The players are in the order of their ids: each one's role is in its name.
  for (int i = 0; i < lpReseau->NbPlayers && i < 16; ++i) {
    int role = -1;
    if (std::sscanf(lpReseau->Players[i].szName.c_str(), "p%d", &role) != 1) continue;
    if (!Exists(PlayerFile(role, ".dead")) && !Exists(PlayerFile(role, ".done")))
      TheResynchro.PlayerCountdown[i] = CHECKPOINT_COUNTDOWN;
  }
}

void PeerPass(bool) {
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  SyncPeerClock();
  KeepTheLivingCounted();
}

void Die(int role) {
  Mark(PlayerFile(role, ".dead"));
  raise(SIGKILL);
}

// Puts the players in the order of their ids, the same on every machine.
void NumberPlayers(Reseau& reseau) {
  std::sort(reseau.Players, reseau.Players + reseau.NbPlayers,
            [](const S_NETPLAYER& a, const S_NETPLAYER& b) { return a.dwId < b.dwId; });
  for (int i = 0; i < reseau.NbPlayers; ++i) {
    reseau.Players[i].iMark = i;
    if (reseau.Players[i].bServerPlayer) reseau.iHostIndex = static_cast<int16_t>(i);
  }
  reseau.iLocalIndex = static_cast<int16_t>(reseau.FindPlayer(reseau.dwLocalPlayerId));
  reseau.iLocalIndexCopy = reseau.iLocalIndex;
  reseau.bHost = reseau.iLocalIndex == reseau.iHostIndex;
  reseau.MarkGameStarted(1);
  reseau.bNetworkSession = 1;
}

int Holding(const Reseau& reseau) {
  int count = 0;
  for (int i = 0; i < reseau.NbPlayers; ++i) count += reseau.HoldsPlayer(i);
  return count;
}

bool Unacknowledged(const Reseau& reseau) {
  for (int i = 0; i < reseau.NbPlayers; ++i)
    if (reseau.Players[i].lpPendingHead) return true;
  return false;
}

// One player: meets the others, then plays its scenario. Its result goes to a file.
TEST(LockstepPeer, Player) {
  const char* arguments = std::getenv(kPeerVariable);
  if (!arguments) GTEST_SKIP() << "run by LockstepPrograms only";
  int port = 0, role = 0, players = 0, scenario = 0;
  char files[512] = {};
  ASSERT_EQ(std::sscanf(arguments, "%d %d %d %d %511s", &port, &role, &players, &scenario, files), 5);
  peerFiles = files;
  const std::string outPath = PlayerFile(role, "");
  nettest::ShortTimes times(static_cast<WORD>(port));
  // A member silent this long has left: far longer than a busy machine stalls a living
  // one, so that the killed ones are dropped by the game's countdowns.
  Netplay_Settings().silenceMs = 15000;
  RecordingInboxes inboxes;
  RecordingMenus menus;
  cScopedService<INetworkMenus> menusInstalled(NetworkMenus, &menus);
  SetNetworkInboxes(&inboxes);

  auto* reseau = new Reseau;
  lpReseau = reseau;
  reseau->Start();
  std::snprintf(reseau->szPlayerName, sizeof reseau->szPlayerName, "p%d", role);
  if (role == 0) {
    std::strcpy(reseau->szSessionName, "nest");
    ASSERT_TRUE(reseau->InitConnection(1));
    ASSERT_TRUE(reseau->CreateSession(players));
    Mark(PlayerFile(role, ".ready"));
  } else {
    std::snprintf(reseau->szIpAddress, sizeof reseau->szIpAddress, "127.0.0.1:%d", port);
    ASSERT_TRUE(nettest::WaitUntil([&] { return reseau->InitConnection(1) && reseau->NbSessions == 1; },
                                   nettest::kLoadedMachineMs))
        << "the host's session was not listed in time, even for a loaded machine";
    ASSERT_TRUE(reseau->JoinSession(0));
  }
  ASSERT_TRUE(nettest::WaitUntil([&] { return reseau->RefreshPlayers(), reseau->NbPlayers == players; },
                                 nettest::kLoadedMachineMs))
      << "the players did not all join in time, even for a loaded machine";
  NumberPlayers(*reseau);
  NetplayFaults faults;
  faults.seed = static_cast<uint32_t>(11 + role);
  faults.loss = 0.15;
  faults.duplicate = 0.15;
  faults.reorder = 0.15;
  reseau->lpDirectPlay->SetFaults(faults);
  reseau->SetDelaysForGame();
  TheResynchro.ResetWaitStates();
  TheResynchro.iCheckpointStep = 0;
  Time.SetMotionStep(0);
  SyncPeerClock();
  SetManualClock(&peerClock);
  SetNetworkWaitPass(&PeerPass);

  std::ofstream out(outPath);
  ASSERT_TRUE(straightsynch1()) << "everyone starts together";
  if (scenario == kKills) peerScale = 40;
  const int me = reseau->iLocalIndex;
  bool killedGuestGone = false;
  int stepsAlone = 0, afterDrop = 0;
  for (int step = 1; step <= 400; ++step) {
    Time.NextMotionStep();
    reseau->ProcessIncoming();
    TheResynchro.DispatchLocal();
    if (step % 10 == 0) TheResynchro.WaitPlayers();
    ASSERT_FALSE(bEndOfGame) << "dropped at step " << step;
    // Everyone gives an order every tenth step, for its turn.
    if (scenario == kMeet && step % 10 == 5 && step < 60) {
      const uint8_t payload[2] = {static_cast<uint8_t>(me), static_cast<uint8_t>(step)};
      S_NETMESSAGE* order = reseau->NewMessage(3, &inboxes.object, payload, 2);
      reseau->Broadcast(order, 1);
      delete order;
    }
    if (scenario == kMeet && step % 25 == 0) {
      ASSERT_TRUE(straightsynch1()) << "barrier at step " << step;
    }
    if (scenario == kMeet && step == 100) break;
    if (scenario == kKills) {
      if (role == 2 && step == 30) Die(role);
      if (role == 0 && Holding(*reseau) == 2) killedGuestGone = true;
      if (role == 0 && killedGuestGone && ++afterDrop == 30) Die(role);
      if (role == 1 && Holding(*reseau) == 1 && ++stepsAlone == 30) break;
    }
    PeerPass(false);
  }
  if (scenario == kMeet) {
    ASSERT_TRUE(RoundSynch());
    // The last orders and acknowledgements: a machine leaves only once what it sent is
    // acknowledged (a barrier message lost on its way is sent again meanwhile), or
    // after two seconds, for an acknowledgement lost to a machine gone already.
    for (int pass = 0; pass < 2000 && (pass < 200 || Unacknowledged(*reseau)); ++pass) {
      reseau->ProcessIncoming();
      TheResynchro.DispatchLocal();
      PeerPass(false);
    }
    std::vector<std::string> lines;
    for (const Posted& p : inboxes.posted)
      lines.push_back(std::to_string(p.turn) + " " + std::to_string(p.from) + " " + std::to_string(p.payload.at(1)));
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) out << line << "\n";
    for (int i = 0; i < players; ++i) EXPECT_NE(reseau->Players[i].dwId, 0u) << "nobody was dropped";
  } else {
    EXPECT_EQ(role, 1) << "only the first guest lives to the end";
    EXPECT_EQ(Holding(*reseau), 1);
    EXPECT_EQ(reseau->iHostIndex, me);
    EXPECT_EQ(reseau->bHost, 1);
    out << "host\n";
  }
  out.close();
  Mark(PlayerFile(role, ".done"));
  SetManualClock(nullptr);
  SetNetworkWaitPass(nullptr);
  SetNetworkInboxes(nullptr);
  lpReseau = nullptr;
  delete reseau;
}

struct Peer {
  pid_t pid = 0;
  std::string out, log;
  int status = 0;
};

void RemoveMarkers(const std::string& files, int players) {
  for (int role = 0; role < players; ++role)
    for (const char* suffix : {".ready", ".dead", ".done"})
      std::remove((files + "_" + std::to_string(role) + suffix).c_str());
}

std::vector<Peer> RunPeers(int players, int scenario, WORD port) {
  std::vector<Peer> peers(static_cast<size_t>(players));
  const std::string files = "/tmp/sarvek_lockstep_" + std::to_string(getpid()) + "_" + std::to_string(scenario);
  RemoveMarkers(files, players);
  for (int role = 0; role < players; ++role) {
    Peer& peer = peers[static_cast<size_t>(role)];
    peer.out = files + "_" + std::to_string(role);
    std::remove(peer.out.c_str());
    const std::string variable = std::string(kPeerVariable) + "=" + std::to_string(port) + " " + std::to_string(role) +
                                 " " + std::to_string(players) + " " + std::to_string(scenario) + " " + files;
    peer.log = peer.out + ".log";
    peer.pid = nettest::SpawnSelf("LockstepPeer.Player", variable, peer.log);
    // The guests look for the host's session once it is open.
    if (role == 0) {
      EXPECT_TRUE(nettest::WaitUntil(
          [&] {
            siginfo_t ended{};
            const bool gone = waitid(P_PID, static_cast<id_t>(peer.pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                              ended.si_pid != 0;
            return gone || Exists(files + "_0.ready");
          },
          nettest::kLoadedMachineMs))
          << "the host did not open its session in time, even for a loaded machine";
    }
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nettest::kLoadedMachineMs * 3);
  for (Peer& peer : peers) {
    while (waitpid(peer.pid, &peer.status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        kill(peer.pid, SIGKILL);
        waitpid(peer.pid, &peer.status, 0);
        ADD_FAILURE() << "a player did not finish in " << nettest::kLoadedMachineMs * 3
                      << " ms, a limit generous for a loaded machine: it waits for good";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // A player that failed, or ended with no result and was not killed by its scenario,
  // says why.
  for (size_t role = 0; role < peers.size(); ++role) {
    const Peer& peer = peers[role];
    const bool killedByItsScenario = Exists(files + "_" + std::to_string(role) + ".dead");
    if (WIFEXITED(peer.status) ? WEXITSTATUS(peer.status) != 0 : !killedByItsScenario)
      std::printf("the output of the player that ended with status %d:\n%s\n", peer.status,
                  nettest::FileText(peer.log).c_str());
    std::remove(peer.log.c_str());
  }
  RemoveMarkers(files, players);
  return peers;
}

// A player's result, read once: the file goes.
std::string Contents(const std::string& path) {
  const std::string text = nettest::FileText(path);
  std::remove(path.c_str());
  return text;
}

TEST(LockstepPrograms, ThreePlayersMeetAtBarriersAndCheckpoints) {
  std::vector<Peer> peers = RunPeers(3, kMeet, nettest::TestPort(3));
  std::vector<std::string> orders;
  for (Peer& peer : peers) {
    EXPECT_TRUE(WIFEXITED(peer.status) && WEXITSTATUS(peer.status) == 0) << peer.status;
    orders.push_back(Contents(peer.out));
  }
  // 3 players, 6 orders each, every one handed to every machine's inbox once.
  EXPECT_EQ(std::count(orders[0].begin(), orders[0].end(), '\n'), 18);
  EXPECT_EQ(orders[1], orders[0]);
  EXPECT_EQ(orders[2], orders[0]);
}

TEST(LockstepPrograms, AKilledGuestThenTheKilledHostAreDropped) {
  std::vector<Peer> peers = RunPeers(3, kKills, nettest::TestPort(4));
  EXPECT_TRUE(WIFSIGNALED(peers[2].status) && WTERMSIG(peers[2].status) == SIGKILL);
  EXPECT_TRUE(WIFSIGNALED(peers[0].status) && WTERMSIG(peers[0].status) == SIGKILL)
      << "the host lived on after dropping the guest";
  EXPECT_TRUE(WIFEXITED(peers[1].status) && WEXITSTATUS(peers[1].status) == 0) << peers[1].status;
  EXPECT_EQ(Contents(peers[1].out), "host\n");
  Contents(peers[0].out);
  Contents(peers[2].out);
}

}  // namespace
}  // namespace lockstep_test
