// The world's 50 ms step: what each step of the motion clock runs, and in a network
// game how that step's messages may stop the stepping (the lockstep's duties).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/Trace.h"
#include "mission/MissionWorld.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "tests/support/TestSupport.h"
#include "world/Monde.h"
#include "world/NetworkedObject.h"

namespace {

using Log = std::vector<std::string>;

// A root networked object that finds a late message at one chosen step.
class LateRoot : public cNetworkedObject {
 public:
  explicit LateRoot(int step) : lateStep(step) {}
  bool ProcessMessages() override { return Time.MotionStep != lateStep; }
  int lateStep;
};

class WorldStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time = cChronos();
    TheResynchro = Resynchro();
    nbManage = 0;
    world = std::make_unique<cMissionWorld>(shell);
    InitPackMonde();
    lpTraceLog = &log;
  }
  void TearDown() override {
    lpTraceLog = nullptr;
    world.reset();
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
  // returns the traces of the steps run.
  Log Frame(int steps) {
    log.clear();
    for (int left = steps; left > 0;)
      if (!world->Step({--left > 0})) break;
    return log;
  }

  static int Count(const Log& l, const std::string& call) {
    return static_cast<int>(std::count(l.begin(), l.end(), call));
  }
  static bool Has(const Log& l, const std::string& call) { return Count(l, call) > 0; }
  // Every step updates the world manager's timers once.
  static int Steps(const Log& l) { return Count(l, "Monde::UpdateTimers"); }

  cQuietMissionShell shell;
  // The world stepped: its world manager, and the network game the test starts; the
  // world's close takes them down.
  std::unique_ptr<cMissionWorld> world;
  Log log;
};

// Perception on three steps out of four, the camps on every eighth step; the frame's
// last step closes the groups' turn.
TEST_F(WorldStepTest, PerceptionAndCampsByMotionStepAndTheFramesLastStepClosesTheTurn) {
  std::vector<Log> steps;
  for (int frame = 0; frame < 4; ++frame) {
    const Log l = Frame(4);
    EXPECT_EQ(Count(l, "Monde::UpdateGroups last"), 1);
    EXPECT_EQ(l.back(), "Monde::DeleteScheduledObjects");
    // Split the calls by step: a step runs from the river's texture to its deletions.
    for (const std::string& call : l) {
      if (call == "Riviere::AnimateTexture 50") steps.emplace_back();
      if (!steps.empty()) steps.back().push_back(call);
    }
    EXPECT_TRUE(Has(steps.back(), "Monde::UpdateGroups last")) << "the last step of frame " << frame;
  }
  ASSERT_EQ(Time.MotionStep, 16);
  EXPECT_EQ(Time.MotionTime, 16 * 50);
  EXPECT_EQ(nbManage, 16);
  ASSERT_EQ(steps.size(), 16u);
  for (int s = 1; s <= 16; ++s) {
    SCOPED_TRACE(testing::Message() << "motion step " << s);
    const Log& l = steps[s - 1];
    EXPECT_EQ(Has(l, "Monde::UpdateMonde 200"), s % 4 != 0);
    EXPECT_EQ(Has(l, "UpdateCamps 400"), s % 8 == 0);
    EXPECT_EQ(Has(l, "Monde::UpdateGroups last"), s % 4 == 0);
    EXPECT_TRUE(
        CallsInOrder(l, {"Riviere::AnimateTexture 50", "Monde::UpdateTimers", "Monde::DeleteScheduledObjects"}));
  }
}

// The step that finds a late message still finishes, closing the groups' turn; no
// further step runs in the frame, and the count of steps since the request starts
// again with the late step itself.
TEST_F(WorldStepTest, ALateNetworkMessageRequestsResynchronisationAndStopsTheFrame) {
  StartNetworkGame();
  Frame(2);
  ClosePackNetworkedObjects();
  lpNetworkedRoot = new LateRoot(Time.MotionStep + 2);
  Log l = Frame(4);
  EXPECT_EQ(Steps(l), 2);
  EXPECT_EQ(Time.MotionStep, 4);
  EXPECT_EQ(TheResynchro.bRequested, 1);
  EXPECT_EQ(nbManage, 1);
  EXPECT_EQ(Count(l, "Monde::UpdateGroups last"), 1);
  EXPECT_EQ(Count(l, "Monde::DeleteScheduledObjects"), 2);
  // The request ends the game for the resynchronisation's page, which the frame's end
  // opens (and so clears the flag).
  EXPECT_EQ(bEndOfGame, 1);
  bEndOfGame = 0;

  // While it is requested a late message asks for nothing more: the frame steps on
  // and the count goes on.
  static_cast<LateRoot*>(lpNetworkedRoot)->lateStep = Time.MotionStep + 1;
  l = Frame(2);
  EXPECT_EQ(Steps(l), 2);
  EXPECT_EQ(nbManage, 3);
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
    if (r.network) StartNetworkGame();
    Frame(2);
    *r.flag = 1;
    const Log l = Frame(3);
    EXPECT_EQ(Steps(l), r.steps);
    EXPECT_EQ(Time.MotionStep, 2 + r.steps);
    EXPECT_EQ(Count(l, "Monde::UpdateGroups last"), 1);
  }
}

}  // namespace
