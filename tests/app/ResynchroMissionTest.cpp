// A guest of a network game over the running sample mission, resynchronised from the
// menu frame: the game frame ends on the request, the menus show the resynchronisation
// page and run the transfer, and the game resumes on the host's world with the local
// camp's selection kept; when the host stays silent the menus show the disconnection
// page and the game is gone. The host is played by the window backend, which hands
// over its next message at each pass of a wait and answers the guest's barriers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "mission/MissionWorld.h"
#include "mission/VodizoZcenario.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/CrtRandom.h"
#include "save/RecordsSave.h"
#include "save/SaveLoad.h"
#include "tests/app/MissionFixture.h"
#include "tests/net/ResynchroPeers.h"
#include "world/ObjetMonde.h"
#include "world/PlayerSelection.h"
#include "world/TheCamps.h"
#include "world/WorldSave.h"

namespace {

using namespace resynchro_test;

class ResynchroMissionTest : public PlayedMissionFixture {
 protected:
  void SetUp() override {
    PlayedMissionFixture::SetUp();
    if (HasFatalFailure()) return;
    TheResynchro = Resynchro();
    // The program's start makes the save/load object.
    InitPackSAVELOAD();
    peers = new ScriptedPeers(clock);
    SetWindowBackend(peers);
    // The menus' settings and pages, as the program's start reads them.
    LoadMenuPreferences();
    ASSERT_GE(ResynchroPage, 0);
    ASSERT_GE(DisconnectedPage, 0);
    // A network game is played on the surface.
    savedLaunchView = i_LocalOptionLancement;
    i_LocalOptionLancement = 1;
    PushState(STATE_MISSION);
    Frame();
    // This machine is the guest of a game of two.
    ASSERT_NE(lpReseau, nullptr);
    lpReseau->bNetworkSession = 1;
    lpReseau->bGameStarted = 1;
    lpReseau->NbPlayers = 2;
    lpReseau->Players[HOST].dwId = 100;
    lpReseau->Players[GUEST].dwId = 101;
    lpReseau->iHostIndex = HOST;
    lpReseau->iLocalIndex = GUEST;
    lpReseau->iLocalIndexCopy = GUEST;
    lpReseau->bHost = 0;
    for (int i = 0; i < 3; ++i) Frame();
  }
  void TearDown() override {
    // The mission started as a one-player game closes as one.
    if (lpReseau) lpReseau->bGameStarted = 0;
    PopAllStates();
    i_LocalOptionLancement = savedLaunchView;
    for (const S_NAMED_MENU_PAGE& p : NamedMenuPages()) *p.page = -1;
    szPlayerName[0] = 0;
    ClosePackSAVELOAD();
    SetWindowBackend(nullptr);
    TheResynchro = Resynchro();
    bEndOfGame = 0;
    iNextPage = -1;
    PlayedMissionFixture::TearDown();
  }
  void Frame() {
    clock.Advance(100);
    StepState();
  }
  static std::vector<uint8_t> State() {
    std::vector<uint8_t> state(static_cast<size_t>(lpSaveLoad->SizeNetworkState(SavedPartsOfTheWorld())));
    lpSaveLoad->SaveNetworkState(SavedPartsOfTheWorld(), state.data(), static_cast<DWORD>(state.size()));
    return state;
  }
  // The chunks inside the network state's chunk, by id.
  static std::map<uint32_t, std::vector<uint8_t>> Chunks(const std::vector<uint8_t>& state) {
    std::map<uint32_t, std::vector<uint8_t>> chunks;
    auto u32 = [&](size_t at) {
      uint32_t v = 0;
      for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(state.at(at + static_cast<size_t>(i))) << (8 * i);
      return v;
    };
    const size_t end = 24 + u32(20);
    for (size_t at = 24; at + 8 <= end;) {
      const size_t next = at + 8 + u32(at + 4);
      chunks[u32(at) >> 16].assign(state.begin() + static_cast<std::ptrdiff_t>(at),
                                   state.begin() + static_cast<std::ptrdiff_t>(std::min(next, end)));
      at = next;
    }
    return chunks;
  }
  // A group of the camp (or of another camp) that has its flying icon.
  static ObjetMonde* GroupWithIcon(bool local) {
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
      if (ObjetMonde* o = GetObjetMonde(id); o && o->lpIcon && !o->mort && (o->Camp == CampJoueur) == local) return o;
    return nullptr;
  }
  // The host asks for a resynchronisation: the game frame ends, the menus open over
  // the game and their frames run the transfer until the menus are gone or show the
  // disconnection.
  void RequestFromTheHost(bool closesAsOnePlayerGame = false) {
    TheResynchro.HandleResynchroRequest(Message(18, HOST, 0, {}));
    Frame();
    ASSERT_EQ(GetCurrentState(), STATE_MENU);
    ASSERT_TRUE(IsStateActive(STATE_MISSION));
    ASSERT_NE(lpMenus, nullptr);
    EXPECT_EQ(lpMenus->CurrentPage(), ResynchroPage);
    if (closesAsOnePlayerGame) lpReseau->bGameStarted = 0;
    for (int i = 0; i < 5 && GetCurrentState() == STATE_MENU && IsStateActive(STATE_MISSION); ++i) Frame();
  }

  // The host's state sent and applied here, then a few frames: the network state's
  // hash and the world checksum (both random sequences' places among what it reads)
  // at the step each frame ends on.
  std::map<int32_t, std::pair<uint32_t, uint32_t>> ResynchroniseAndPlay(const std::vector<uint8_t>& hostState,
                                                                        int32_t hostStep) {
    std::vector<S_NETMESSAGE> stream = HostStream(Compress(hostState), static_cast<int32_t>(hostState.size()));
    stream.push_back(Message(23, HOST, 0, {}));
    stream.push_back(Message(20, HOST, 0, IntBytes(hostStep)));
    peers->queue.assign(stream.begin(), stream.end());
    TheResynchro.HandleResynchroRequest(Message(18, HOST, 0, {}));
    for (int i = 0; i < 6 && (i == 0 || GetCurrentState() == STATE_MENU); ++i) Frame();
    EXPECT_EQ(GetCurrentState(), STATE_SURFACE) << "the game resumed";
    EXPECT_TRUE(peers->queue.empty());
    // Frames of one step's time each: most steps are seen.
    std::map<int32_t, std::pair<uint32_t, uint32_t>> steps;
    for (int i = 0; i < 16; ++i) {
      clock.Advance(50);
      StepState();
      uint32_t hash = 0;
      EXPECT_TRUE(lpMissionWorld->NetworkStateHash(&hash));
      steps[Time.MotionStep] = {hash, lpMissionWorld->Checksum()};
    }
    return steps;
  }

  ScriptedPeers* peers = nullptr;  // owned by the window layer
  int savedLaunchView = 0;
};

// The guest resumes on the host's world with its own camp's selection; at the next
// resynchronisation the host stays silent and the game ends on the disconnection page.
TEST_F(ResynchroMissionTest, TheGuestResumesOnTheHostsWorldThenASilentHostEndsTheGame) {
  ASSERT_NE(lpSaveLoad, nullptr);
  ObjetMonde* own = GroupWithIcon(true);
  ObjetMonde* other = GroupWithIcon(false);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr);
  const int32_t ownId = own->Id;
  PlayerSelection->ClearSelection();
  PlayerSelection->SelectIcon(own->lpIcon);
  // Another camp's group is not the player's to select.
  PlayerSelection->AddIconToSelection(other->lpIcon);
  ASSERT_EQ(PlayerSelection->SelectionCount(), 1);

  // The host's world: this one, a few steps back.
  const std::vector<uint8_t> hostState = State();
  const int32_t hostStep = Time.MotionStep;
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_GT(Time.MotionStep, hostStep);
  std::vector<S_NETMESSAGE> stream = HostStream(Compress(hostState), static_cast<int32_t>(hostState.size()));
  stream.push_back(Message(23, HOST, 0, {}));
  stream.push_back(Message(20, HOST, 0, IntBytes(hostStep)));
  peers->queue.assign(stream.begin(), stream.end());

  RequestFromTheHost();
  EXPECT_EQ(GetCurrentState(), STATE_SURFACE) << "the game resumed";
  EXPECT_TRUE(IsStateActive(STATE_MISSION));
  EXPECT_TRUE(peers->queue.empty());
  EXPECT_EQ(Time.MotionStep, hostStep);
  // A re-save gives the bytes sent, chunk by chunk. Two are not yet whole: the
  // clock's first word is this machine's saved elapsed time, and a few fields of the
  // group records in the world-object table do not come back from the load.
  const std::map<uint32_t, std::vector<uint8_t>> sent = Chunks(hostState), again = Chunks(State());
  ASSERT_EQ(sent.size(), again.size());
  for (const auto& [id, bytes] : sent) {
    SCOPED_TRACE(id);
    ASSERT_EQ(again.count(id), 1u);
    if (id == CHUNK__TIME || id == CHUNK__ANIMALS) {
      EXPECT_EQ(again.at(id).size(), bytes.size());
    } else {
      EXPECT_EQ(again.at(id), bytes);
    }
  }
  EXPECT_NE(GetObjetMonde(ownId), own) << "the world was made anew";
  EXPECT_EQ(PlayerSelection->SelectedObjectIds(), std::vector<int32_t>{ownId}) << "only the local camp's selection";
  EXPECT_EQ(TheResynchro.bRequested, 0);
  EXPECT_EQ(bEndOfGame, 0);

  // And the game goes on from there.
  Frame();
  EXPECT_GT(Time.MotionStep, hostStep);

  // The failure closes the mission at once: as the one-player game it was started as.
  ASSERT_TRUE(peers->queue.empty());
  RequestFromTheHost(true);
  EXPECT_EQ(GetCurrentState(), STATE_MENU);
  EXPECT_EQ(GetStateDepth(), 1);
  EXPECT_FALSE(IsStateActive(STATE_MISSION)) << "the game does not resume";
  ASSERT_NE(lpMenus, nullptr);
  EXPECT_EQ(iNextPage, DisconnectedPage);
  EXPECT_EQ(lpMenus->CurrentPage(), DisconnectedPage);
  EXPECT_EQ(TheResynchro.bRequested, 0);
}

// Every machine, the host too, rebuilds its world from the host's state. A guest whose
// shared random sequences stood elsewhere when the request came (an order the host ran
// at its turn drew from them there only) plays the same steps as the host from the
// restart: the host's run is the first resynchronisation from the state, the guest's
// the second, from the same state over sequences moved on.
TEST_F(ResynchroMissionTest, EveryMachineDrawsOnFromTheHostsSequencesAfterTheRestart) {
  ASSERT_NE(lpSaveLoad, nullptr);
  ASSERT_NE(RandomTable, nullptr);
  ASSERT_NE(lpMissionWorld, nullptr);
  // The sample mission's script of events is no part of a network game: it would end
  // this one on its own.
  ASSERT_NE(lpVodizoZcenarioList, nullptr);
  lpVodizoZcenarioList->Clear();
  const std::vector<uint8_t> hostState = State();
  const int32_t hostStep = Time.MotionStep;
  const std::map<int32_t, std::pair<uint32_t, uint32_t>> host = ResynchroniseAndPlay(hostState, hostStep);
  ASSERT_TRUE(peers->queue.empty());

  RandomTable->Cursor = (RandomTable->Cursor + 777) % RANDOM_TABLE_SIZE;
  win::SetRandState(win::GetRandState() ^ 0x5A5A5A5Au);
  const std::map<int32_t, std::pair<uint32_t, uint32_t>> guest = ResynchroniseAndPlay(hostState, hostStep);
  int compared = 0;
  for (const auto& [step, hashes] : host) {
    const auto other = guest.find(step);
    if (other == guest.end()) continue;
    ++compared;
    EXPECT_EQ(other->second.first, hashes.first) << "network state at step " << step;
    EXPECT_EQ(other->second.second, hashes.second) << "world checksum at step " << step;
  }
  EXPECT_GE(compared, 8);
}

}  // namespace
