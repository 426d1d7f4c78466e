// The world's 50 ms step: what each step of the motion clock moves on, and in a network
// game how that step's messages may stop the stepping (the lockstep's duties). Each
// step is told apart by what it changed: the perception batch, a civilized camp's clock,
// the groups' selection lights and the deletions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/Service.h"
#include "mission/MissionWorld.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "tests/world/WorldFixture.h"
#include "world/CampCivilized.h"
#include "world/Monde.h"
#include "world/NetworkedObject.h"
#include "world/PlayerInterface.h"
#include "world/TheCamps.h"

namespace {

// A root networked object that finds a late message at one chosen step.
class LateRoot : public cNetworkedObject {
 public:
  explicit LateRoot(int step) : lateStep(step) {}
  bool ProcessMessages() override { return Time.MotionStep != lateStep; }
  int lateStep;
};

// The player's screen as the groups' step meets it: the motion steps at which a group's
// selection lights, on for longer than they last, were asked to go out. Only a frame's
// last step closes the groups' turn and asks.
class LightsWatch : public cQuietPlayerSelection {
 public:
  void ExcludeGroupFromSelectionLights(GroupeDravonel*) override { steps.push_back(Time.MotionStep); }
  std::vector<int> steps;
};

class WorldStepTest : public WorldFixture {
 protected:
  void SetUp() override {
    Time = cChronos();
    TheResynchro = Resynchro();
    nbManage = 0;
    WorldFixture::SetUp();
    world = std::make_unique<cMissionWorld>(shell);
    // The world steps the fixture's world manager as its own.
    world->monde.reset(monde);
    // A group whose lights went on two seconds before the game's time began (a network
    // game's steps read their motion time, a game of one player its clock's, two
    // seconds on).
    TestGroup* lit = NewGroup();
    lit->bLightsOn = 1;
    lit->dwLightsTime = static_cast<uint32_t>(-2000);
    Time.dwCurrent = Time.dwBegin + 2000;
  }
  void TearDown() override {
    // The world was never started, so it closes nothing: the world manager it was
    // lent goes back to the fixture, which closes it with its groups, then the camps
    // and the network game.
    world->monde.release();
    world.reset();
    C_THE_CAMPS_ClosePack();
    WorldFixture::TearDown();
    TheResynchro = Resynchro();
    bEndOfGame = 0;
    bOpenMenusRequest = 0;
    nbManage = 0;
    Time = cChronos();
  }

  void StartNetworkGame() {
    InitPackReseau();
    lpReseau->bNetworkSession = 1;
    lpReseau->bGameStarted = 1;
    lpLevelSetup = new C_LEVEL_SETUP;
  }

  // A frame holding time for `steps` steps, stepped as the in-game frame steps it;
  // returns how many steps it ran.
  int Frame(int steps) {
    const int before = Time.MotionStep;
    for (int left = steps; left > 0;)
      if (!world->Step({--left > 0})) break;
    return Time.MotionStep - before;
  }
  // The steps of the frames run so far that closed the groups' turn.
  const std::vector<int>& LastSteps() const { return lights.steps; }

  cQuietMissionShell shell;
  // The world stepped, never started: it steps the fixture's world manager, and the
  // camps and the network game the test starts.
  std::unique_ptr<cMissionWorld> world;
  LightsWatch lights;
  cScopedService<IPlayerSelection> lightsInstalled{PlayerSelection, &lights};
};

// Perception on three steps out of four, the camps on every eighth step; the frame's
// last step closes the groups' turn.
TEST_F(WorldStepTest, PerceptionAndCampsByMotionStepAndTheFramesLastStepClosesTheTurn) {
  // Five objects: a perceiving step's 200 ms give each of them 200 ms of the second
  // a round takes, so every perceiving step moves the batch on by one.
  for (int i = 0; i < 4; ++i) NewGroup();
  ASSERT_EQ(monde->Registry.GetCount(), 5);
  ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(0);
  ASSERT_NE(camp, nullptr);

  for (int frame = 0; frame < 4; ++frame) {
    for (int left = 4; left > 0;) {
      const int32_t cursor = monde->iPerceptionCursor;
      const uint32_t starving = camp->dwTimeSinceLastStarvingDeath;
      ASSERT_TRUE(world->Step({--left > 0}));
      const int s = Time.MotionStep;
      SCOPED_TRACE(testing::Message() << "motion step " << s);
      EXPECT_EQ(monde->iPerceptionCursor, s % 4 != 0 ? (cursor + 1) % 5 : cursor);
      EXPECT_EQ(camp->dwTimeSinceLastStarvingDeath - starving, s % 8 == 0 ? 400u : 0u);
    }
  }
  EXPECT_EQ(LastSteps(), (std::vector<int>{4, 8, 12, 16}));
  ASSERT_EQ(Time.MotionStep, 16);
  EXPECT_EQ(Time.MotionTime, 16 * 50);
  EXPECT_EQ(nbManage, 16);
}

// The step that finds a late message still finishes, closing the groups' turn and
// deleting what it scheduled; no further step runs in the frame, and the count of
// steps since the request starts again with the late step itself.
TEST_F(WorldStepTest, ALateNetworkMessageRequestsResynchronisationAndStopsTheFrame) {
  StartNetworkGame();
  EXPECT_EQ(Frame(2), 2);
  ClosePackNetworkedObjects();
  const int late = Time.MotionStep + 2;
  lpNetworkedRoot = new LateRoot(late);
  // A group put on the deletion list in the late step.
  TestGroup* doomed = NewGroup();
  const int doomedId = doomed->Id;
  doomed->onCommit = [late, doomed](TestGroup*) {
    if (Time.MotionStep == late) monde->ScheduleDelete(doomed);
  };

  EXPECT_EQ(Frame(4), 2);
  EXPECT_EQ(Time.MotionStep, 4);
  EXPECT_EQ(TheResynchro.bRequested, 1);
  EXPECT_EQ(nbManage, 1);
  EXPECT_EQ(LastSteps(), (std::vector<int>{2, 4}));
  EXPECT_EQ(GetObjetMonde(doomedId), nullptr) << "the late step deleted what it scheduled";
  // The request ends the game for the resynchronisation's page, which the frame's end
  // opens (and so clears the flag).
  EXPECT_EQ(bEndOfGame, 1);
  bEndOfGame = 0;

  // While it is requested a late message asks for nothing more: the frame steps on
  // and the count goes on.
  static_cast<LateRoot*>(lpNetworkedRoot)->lateStep = Time.MotionStep + 1;
  EXPECT_EQ(Frame(2), 2);
  EXPECT_EQ(nbManage, 3);
  EXPECT_EQ(LastSteps(), (std::vector<int>{2, 4, 6}));
}

// Each machine's frames run on its own clock, which a network game's machines do not
// share: there a step's game time is its motion time, whatever the frames took; a game
// of one player keeps its clock's.
TEST_F(WorldStepTest, ANetworkGamesStepReadsItsMotionTimeAsGameTime) {
  for (const bool network : {true, false}) {
    SCOPED_TRACE(network ? "network game" : "one player");
    TearDown();
    SetUp();
    if (network) StartNetworkGame();
    Time.dwCurrent = Time.dwBegin + 12345;
    const DWORD reading = Time.dwCurrent;
    EXPECT_EQ(Frame(3), 3);
    EXPECT_EQ(Time.GetElapsed(), network ? Time.MotionTime : 12345);
    EXPECT_EQ(Time.dwCurrent, reading) << "the frame's reading stays";
  }
}

// A raised menu request ends a network game's stepping after the step under way, which
// is simulated whole; a game of one player steps on (its menu opens at the frame's end).
TEST_F(WorldStepTest, AMenuRequestStopsTheStepsOfANetworkGameOnly) {
  struct Row {
    const char* name;
    bool network;
    uint8_t* flag;
    int steps;
  };
  const Row rows[] = {{"network game, end of game", true, &bEndOfGame, 1},
                      {"network game, interface's request", true, &bOpenMenusRequest, 1},
                      {"one player, end of game", false, &bEndOfGame, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    lights.steps.clear();
    if (r.network) StartNetworkGame();
    Frame(2);
    *r.flag = 1;
    EXPECT_EQ(Frame(3), r.steps);
    EXPECT_EQ(Time.MotionStep, 2 + r.steps);
    EXPECT_EQ(nbManage, 2 + r.steps);
    EXPECT_EQ(LastSteps(), (std::vector<int>{2, 2 + r.steps})) << "the step that stopped closed the turn";
  }
}

// A world dropped without having been started closes none of the modules that stand:
// the network manager and the motion clock here are another's.
TEST(UnstartedWorldTest, ADroppedWorldThatNeverStartedClosesNothing) {
  InitPackReseau();
  const Reseau* const network = lpReseau;
  Time.SetMotionStep(12);
  {
    cQuietMissionShell shell;
    const cMissionWorld world(shell);
  }
  EXPECT_EQ(lpReseau, network);
  EXPECT_EQ(Time.MotionStep, 12);
  ClosePackReseau();
  Time = cChronos();
}

}  // namespace
