#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/MainJeu.h"
#include "app/Mission.h"
#include "app/Services.h"
#include "app/StateTable.h"
#include "app/Views.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Options.h"
#include "core/Trace.h"
#include "frontend/Menus.h"
#include "insects/Projectile.h"
#include "mission/MissionModules.h"
#include "mission/MissionWorld.h"
#include "mission/VodizoZcenario.h"
#include "mission/ZoneEffets.h"
#include "net/Chat.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "render/CameraSarvek.h"
#include "render/LookAt.h"
#include "render/Lumiere.h"
#include "render/S3DEngine.h"
#include "surface/MapModifs.h"
#include "surface/Seasons.h"
#include "surface/Terrain.h"
#include "tests/support/TestSupport.h"
#include "ui/Help.h"
#include "ui/InterfaceJeu.h"
#include "ui/Messages.h"
#include "world/ArmeeManager.h"
#include "world/Monde.h"
#include "world/NetworkedObject.h"
#include "world/Niveaux.h"

namespace {

using Log = std::vector<std::string>;

// Every peek at the message queue first asks the backend for host events: one
// drain of the mouse moves is one such request while the queue is empty. The fakes
// write into the frame's trace, so that their moments show among the real updates.
class DrainCountingBackend : public HeadlessBackend {
 public:
  void PumpEvents() override { NoteTrace("drain"); }
};

void MenuEnter() { NoteTrace("menu entered"); }
void Nothing() {}

class MainJeuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallServices();
    SetManualClock(&clock);
    InitPackSynchro();
    Time = cChronos();
    ClearMessageQueue();
    SetWindowBackend(new DrainCountingBackend);

    ResetStateMachine();
    InitStateTable();
    GameStateTable[STATE_ANTHILL] = {nullptr, Nothing, Nothing};
    GameStateTable[STATE_SURFACE] = {nullptr, Nothing, Nothing};
    GameStateTable[STATE_MISSION] = {nullptr, Nothing, Nothing};
    GameStateTable[STATE_MENU] = {nullptr, MenuEnter, MainMenu_Close};
    PushState(STATE_MISSION);
    PushState(STATE_SURFACE);

    // The world the frame steps, its modules made by hand as the test needs them and
    // closed by the world's closes at the test's end.
    cMissionWorld& world = NewMissionWorld();
    lpGlobals = new cGlobals;
    InterfaceJeu = new cInterfaceJeu;
    InitPackMonde();
    world.monde.reset(monde);
    world.lpSeasons = std::make_unique<cSeasons>();
    lpSeasons = world.lpSeasons.get();
    lpNiveaux = new cNiveaux;
    world.lpArmeeManager.reset(lpArmeeManager = new ArmeeManager);
    lpS3DEngine = new S3DEngine;
    lpLumiereManager = new LumiereManager;
    InitPackMessages();
    world.lpProjectile.reset(lpProjectile = new Projectile);
    world.lpVodizoZcenarioList = std::make_unique<cVodizoZcenarioList>();
    lpVodizoZcenarioList = world.lpVodizoZcenarioList.get();
    world.The_Zone_Effets = std::make_unique<C_The_ZoneEffets>();
    CreateZoneEffets(*world.The_Zone_Effets);
    // The level grid's map edits, which the grid owns.
    lpMapModifs = &mapModifs;
    CreateChat();
    cAcidFireList = new cLookAtList;
    cRainListSplashOnGround = new cLookAtList;
    cRainListSplashOnWater = new cLookAtList;
    lpResourceSmoke = new cLookAtList;

    iFrameCounter = 0;
    dwStepAccumulator = 0;
    nbManage = 0;
    bRestartClock = 1;
    bEndOfGame = 0;
    bOpenMenusRequest = 0;
    iNextPage = -1;
    bStraightToMission = 0;
    TheResynchro = Resynchro();
    lpTraceLog = &log;
  }

  void TearDown() override {
    lpTraceLog = nullptr;
    // The world was never started, so the mission's close closes nothing of it: the
    // modules the test made by hand go through the world's closes, last first, and the
    // in-game controller through its own; the program's own modules go through their
    // closes.
    if (lpMissionWorld) {
      cQuietMissionShell shell;
      const std::span<const cMissionWorld::S_MODULE> modules = MissionModules();
      for (auto module = modules.rbegin(); module != modules.rend(); ++module) module->Close(*lpMissionWorld, shell);
    }
    ClosePackInterface();
    CloseSarvekJeu();
    lpMapModifs = nullptr;
    ClosePackMessages();
    ClosePackHelp();
    ClosePackNiveaux();
    ClosePackS3DEngine();
    ClosePackReseau();
    TheResynchro = Resynchro();
    bEndOfGame = 0;
    bOpenMenusRequest = 0;
    bStraightToMission = 0;
    iFrameCounter = 0;
    dwStepAccumulator = 0;
    ResetStateMachine();
    InitStateTable();
    SetWindowBackend(nullptr);
    SetManualClock(nullptr);
    InitPackSynchro();
    Time = cChronos();
  }

  // One frame `ms` after the previous one; returns the traces of its real updates.
  Log Frame(DWORD ms) {
    clock.Advance(ms);
    log.clear();
    MainJeu_Frame();
    return log;
  }

  static int Count(const Log& l, const std::string& call) {
    return static_cast<int>(std::count(l.begin(), l.end(), call));
  }
  static bool Has(const Log& l, const std::string& call) { return Count(l, call) > 0; }
  // Whether a call whose name starts with `prefix` was made.
  static bool HasCallOf(const Log& l, const std::string& prefix) {
    return std::any_of(l.begin(), l.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
  }
  // Every step updates the world manager's timers once.
  static int Steps(const Log& l) { return Count(l, "Monde::UpdateTimers"); }

  void StartNetworkGame() {
    InitPackReseau();
    lpReseau->bNetworkSession = 1;
    lpReseau->bGameStarted = 1;
    lpLevelSetup = new C_LEVEL_SETUP;
  }

  ManualClock clock;
  cMapModifs mapModifs;
  Log log;
};

// The first frame of a mission counts 100 ms whatever the loading took: the frame's
// updates see the world as the previous frame left it, two 50 ms steps move it, the
// last of them closes the groups' turn, and only then is the picture shown.
TEST_F(MainJeuTest, FirstFrameUpdatesThenStepsThenPresents) {
  Log l = Frame(0);
  EXPECT_EQ(iFrameCounter, 1);
  EXPECT_EQ(lpGlobals->iElapsed, 100);
  EXPECT_EQ(lpGlobals->iRealElapsed, 100);
  EXPECT_EQ(Time.MotionStep, 2);
  EXPECT_EQ(Time.MotionTime, 100);
  EXPECT_EQ(dwStepAccumulator, 0u);
  EXPECT_EQ(nbManage, 2);
  // Where the first such call stands in the frame; the end of the log when none.
  const auto end = static_cast<std::ptrdiff_t>(l.size());
  const auto at = [&l](const std::string& call) { return std::find(l.begin(), l.end(), call) - l.begin(); };
  const auto firstStep = at("Monde::UpdateGroups"), lastStep = at("Monde::UpdateGroups last");
  ASSERT_LT(lastStep, end);
  // What the frame's time moves (seasons, resources, effects, camps, interface) sees the
  // world as the previous frame left it: none of it runs between or after the steps.
  for (const char* update : {"UpdateSeasons 100", "UpdateAllResources 100", "UpdateLookAtList cAcidFireList 100",
                             "UpdateCivilizedCamps 100", "UpdateInterfaceJeu 100", "UpdateIHM 100"})
    EXPECT_LT(at(update), firstStep) << update;
  // The engine and the impacts follow the stepped world, and the player is shown it
  // with the groups' turn closed: the picture, then the map edits drawn over it.
  std::ptrdiff_t previous = lastStep;
  for (const char* after : {"UpdateS3DEngine 100", "Screen::SwapScreen", "RenderS3DEngine", "cMapModifs::Draw"}) {
    EXPECT_LT(previous, at(after)) << after;
    EXPECT_LT(at(after), end) << after;
    previous = at(after);
  }
  EXPECT_LT(lastStep, at("UpdateImpacts 100"));
  EXPECT_LT(at("UpdateImpacts 100"), end);
  // Every effect list advances by the frame's time, once.
  for (const char* list : {"cAcidFireList", "cRainListSplashOnGround", "cRainListSplashOnWater", "lpResourceSmoke"})
    EXPECT_EQ(Count(l, std::string("UpdateLookAtList ") + list + " 100"), 1) << list;
  EXPECT_EQ(Count(l, "Screen::SwapScreen"), 1);
}

// Frames in sequence: the accumulator carries what a frame did not simulate.
TEST_F(MainJeuTest, FixedStepsPerFrameAndGameSpeed) {
  struct Row {
    int speed;
    DWORD frameMs;
    int steps;
    uint32_t left;
    int scaled;  // what the game's updates and the world receive
  };
  const Row rows[] = {
      {1, 0, 2, 0, 100},                                           // the first frame of the mission counts 100 ms
      {1, 149, 2, 49, 149}, {1, 1, 1, 0, 1},  {3, 20, 1, 10, 60},  // three times the speed: the world gets 60 ms
      {3, 13, 0, 49, 39},   {2, 0, 0, 49, 0}, {2, 26, 2, 1, 52},
  };
  int totalSteps = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "frame of " << r.frameMs << " ms at speed " << r.speed);
    InterfaceJeu->iGameSpeed = r.speed;
    int raw = iFrameCounter == 0 ? 100 : static_cast<int>(r.frameMs);
    Log l = Frame(r.frameMs);
    totalSteps += r.steps;
    EXPECT_EQ(Steps(l), r.steps);
    EXPECT_EQ(dwStepAccumulator, r.left);
    EXPECT_EQ(lpGlobals->iElapsed, r.scaled);
    EXPECT_EQ(lpGlobals->iRealElapsed, raw);
    EXPECT_TRUE(Has(l, "UpdateInterfaceJeu " + std::to_string(r.scaled)));
    EXPECT_TRUE(Has(l, "UpdateS3DEngine " + std::to_string(r.scaled)));
    // The interface follows the real time.
    EXPECT_TRUE(Has(l, "UpdateIHM " + std::to_string(raw)));
    EXPECT_EQ(Time.MotionStep, totalSteps);
    EXPECT_EQ(Time.MotionTime, 50 * totalSteps);
    EXPECT_EQ(nbManage, totalSteps);
  }
}

TEST_F(MainJeuTest, FirstFrameRunsTwoStepsWhateverLoadingTook) {
  Time.SetMotionStep(321);
  dwStepAccumulator = 30;  // left from the previous mission
  clock.Advance(45000);    // the loading
  Log l = Frame(0);
  EXPECT_EQ(Steps(l), 2);
  EXPECT_EQ(dwStepAccumulator, 30u);
  EXPECT_EQ(Time.MotionStep, 2);
  EXPECT_EQ(Time.GetElapsed(), 0);
  Frame(50);
  EXPECT_EQ(Time.GetElapsed(), 50);
}

TEST_F(MainJeuTest, HelpModeUpdatesScriptAndInterfaceOnly) {
  Frame(0);
  InitPackHelp();
  lpHelp->bMode = 1;
  InterfaceJeu->iGameSpeed = 2;
  int step = Time.MotionStep;
  uint32_t left = dwStepAccumulator;
  const Log expected = {"cVodizoZcenarioList::Update 160", "UpdateIHM 160", "drain", "Screen::SwapScreen",
                        "RenderS3DEngine"};
  Log l = Frame(80);
  EXPECT_TRUE(CallsInOrder(l, expected));
  // Nothing else of the frame runs: no variable-rate update, no step.
  for (const char* other : {"UpdateSeasons", "UpdateAllResources", "LumiereManager::Update", "UpdateInterfaceJeu",
                            "UpdateS3DEngine", "UpdateImpacts", "Riviere::AnimateTexture", "Monde::"})
    EXPECT_FALSE(HasCallOf(l, other)) << other;
  EXPECT_EQ(Time.MotionStep, step);
  EXPECT_EQ(dwStepAccumulator, left);
  EXPECT_EQ(iFrameCounter, 2);
}

TEST_F(MainJeuTest, FrozenPictureOnlyFlips) {
  Frame(0);
  InitPackHelp();
  lpHelp->bFreeze = 1;
  const int step = Time.MotionStep;
  Log l = Frame(200);
  EXPECT_EQ(Count(l, "Screen::SwapScreen"), 1);
  for (const char* other : {"UpdateIHM", "cVodizoZcenarioList::Update", "RenderS3DEngine", "UpdateInterfaceJeu",
                            "UpdateLookAtList", "Monde::"})
    EXPECT_FALSE(HasCallOf(l, other)) << other;
  EXPECT_EQ(dwStepAccumulator, 0u);
  EXPECT_EQ(Time.MotionStep, step);
  EXPECT_EQ(iFrameCounter, 2);
}

TEST_F(MainJeuTest, MenuRequestOpensTheMenuOverTheView) {
  struct Row {
    const char* name;
    uint8_t* flag;
    uint8_t straight;
    bool opens;
  };
  const Row rows[] = {
      {"interface's request", &bOpenMenusRequest, 0, true},
      {"end of game", &bEndOfGame, 0, true},
      {"interface's request straight to the mission", &bOpenMenusRequest, 1, false},
      {"victory straight to the mission", &bEndOfGame, 1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    bStraightToMission = r.straight;
    Frame(0);
    Frame(70);
    *r.flag = 1;
    Log l = Frame(50);
    EXPECT_EQ(bOpenMenusRequest, 0);
    EXPECT_EQ(bEndOfGame, 0);
    EXPECT_EQ(Steps(l), 1);
    if (r.opens) {
      // The picture is flipped, the computer players' adaptation is written, then the
      // menu opens as the frame's last act.
      EXPECT_TRUE(CallsInOrder(l, {"Screen::SwapScreen", "WriteIASFile", "menu entered"}));
      EXPECT_EQ(l.back(), "menu entered");
      EXPECT_EQ(GetCurrentState(), STATE_MENU);
      EXPECT_EQ(Time.GetSavedElapsed(), 120);
    } else {
      EXPECT_EQ(l.back(), "drain");
      EXPECT_EQ(GetCurrentState(), STATE_SURFACE);
    }
  }
}

// Straight to the mission, a won or lost mission's end is one whole trace line.
std::vector<std::string> gEndLines;
void CollectEndLine(const char* text) {
  if (std::string(text).rfind("End of the mission", 0) == 0) gEndLines.emplace_back(text);
}

TEST_F(MainJeuTest, TheMissionsEndIsAWholeTraceLine) {
  const int savedVictory = VictoryPage, savedDefeat = DefeatPage;
  VictoryPage = 4;
  DefeatPage = 5;
  for (int page : {4, 5}) {
    TearDown();
    SetUp();
    bStraightToMission = 1;
    Frame(0);
    Frame(70);
    iNextPage = page;
    bEndOfGame = 1;
    gEndLines.clear();
    TRACE_HOOK previous = SetTraceHook(CollectEndLine);
    Frame(50);
    SetTraceHook(previous);
    EXPECT_EQ(gEndLines,
              std::vector<std::string>{page == 4 ? "End of the mission : won\n" : "End of the mission : lost\n"});
  }
  VictoryPage = savedVictory;
  DefeatPage = savedDefeat;
}

// The game resumes 200 ms after the moment the menu opened, whatever time the player
// spent in the menu, and every system gets a 100 ms frame.
TEST_F(MainJeuTest, LeavingTheMenuRebasesTheClock) {
  Frame(0);
  Frame(4000);
  bOpenMenusRequest = 1;
  Frame(1000);
  ASSERT_EQ(GetCurrentState(), STATE_MENU);
  EXPECT_EQ(Time.GetSavedElapsed(), 5000);
  clock.Advance(90000);
  // What was left of a step and of a checkpoint wait when the menu opened is not
  // carried over: every machine resuming a game runs the same steps.
  dwStepAccumulator = 30;
  TheResynchro.iWaitedMs = 400;
  const int32_t step = Time.MotionStep;
  PopState();  // the menu's leave operation
  Log l = Frame(0);
  EXPECT_EQ(l.front(), "drain");
  EXPECT_EQ(Time.GetElapsed(), 5200);
  EXPECT_EQ(lpGlobals->iElapsed, 100);
  EXPECT_EQ(lpGlobals->iRealElapsed, 100);
  EXPECT_EQ(Time.MotionStep, step + 2);
  EXPECT_EQ(dwStepAccumulator, 0u);
  EXPECT_EQ(Frame(30).front(), "drain");
  EXPECT_EQ(lpGlobals->iElapsed, 30);
  EXPECT_EQ(Time.GetElapsed(), 5230);
}

// While the window is inactive the game stands still; when the focus returns the
// fixed-step loop goes on from where it stopped.
TEST_F(MainJeuTest, PausedWindowDoesNotCatchUp) {
  Frame(0);
  Frame(60);
  int step = Time.MotionStep;
  int elapsed = Time.GetElapsed();
  PauseClock();
  clock.Advance(120000);
  ResumeClock();
  Log l = Frame(50);
  EXPECT_EQ(Steps(l), 1);
  EXPECT_EQ(Time.MotionStep, step + 1);
  EXPECT_EQ(Time.GetElapsed(), elapsed + 50);
}

TEST_F(MainJeuTest, WinterStartsOnceBeforeTheSeasonsAndResources) {
  for (int year : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "year " << year);
    TearDown();
    SetUp();
    Frame(0);
    lpSeasons->bWinterPending = 1;
    lpSeasons->iYearCount = year;
    Log l = Frame(40);
    EXPECT_TRUE(CallsInOrder(l, {"StartWinter 40", "UpdateSeasons 40", "UpdateAllResources winter 40"}));
    EXPECT_EQ(lpSeasons->bWinterPending, 0);
    l = Frame(40);
    EXPECT_FALSE(Has(l, "StartWinter 40"));
    EXPECT_TRUE(Has(l, "UpdateAllResources 40"));
  }
}

TEST_F(MainJeuTest, TutorialAndAnthillViewSkipTheirUpdates) {
  Frame(0);
  lpNiveaux->iTutorial = 2;
  Log l = Frame(50);
  EXPECT_FALSE(Has(l, "UpdateSeasons 50"));
  EXPECT_FALSE(Has(l, "MinimapSlot::Animate 50"));
  EXPECT_TRUE(Has(l, "UpdateAllResources 50"));
  EXPECT_TRUE(Has(l, "LumiereManager::Update 50"));

  PopState();
  PushState(STATE_ANTHILL);
  l = Frame(50);
  EXPECT_FALSE(Has(l, "LumiereManager::Update 50"));
  EXPECT_FALSE(Has(l, "MiniMapIdleStep"));
  EXPECT_TRUE(Has(l, "UpdateCivilizedCamps 50"));
}

TEST_F(MainJeuTest, NetworkGameStepDuties) {
  StartNetworkGame();
  lpMissionWorld->sol = std::make_unique<Terrain>();
  sol = lpMissionWorld->sol.get();
  Log l = Frame(0);
  EXPECT_EQ(iFrameCounter, 1);
  EXPECT_EQ(Steps(l), 2);
  // A network game leaves the seasons, resources and camps' frame to the network set-up.
  EXPECT_FALSE(Has(l, "UpdateSeasons 100"));
  EXPECT_FALSE(Has(l, "UpdateAllResources 100"));
  EXPECT_FALSE(Has(l, "UpdateCivilizedCamps 100"));
  l = Frame(400);
  EXPECT_EQ(Time.MotionStep, 10);
  EXPECT_EQ(Steps(l), 8);

  // The time spent waiting is not caught up.
  TheResynchro.iWaitedMs = 120;
  l = Frame(200);
  EXPECT_EQ(Steps(l), 1);
  EXPECT_EQ(dwStepAccumulator, 30u);
  TheResynchro.iWaitedMs = 5000;
  l = Frame(100);
  EXPECT_EQ(Steps(l), 0);
  EXPECT_EQ(dwStepAccumulator, 0u);
  EXPECT_EQ(TheResynchro.iWaitedMs, 0);

  // While the terrain is still streaming the picture is not flipped; the frame's work
  // goes on.
  sol->bStreamingComplete = 0;
  l = Frame(10);
  EXPECT_FALSE(Has(l, "Screen::SwapScreen"));
  EXPECT_FALSE(Has(l, "RenderS3DEngine"));
  EXPECT_TRUE(Has(l, "UpdateS3DEngine 10"));
  EXPECT_TRUE(Has(l, "cMapModifs::Draw"));
}

// A wait for the other players ends the frame it happened in; the next frame's time
// holds the whole wait. The chat leaves the wait out of the lines' age, as the steps do:
// the line added at the wait's end (who was dropped) stays its 20 s.
TEST_F(MainJeuTest, AChatLineAddedAtTheEndOfAWaitOutlivesTheWait) {
  StartNetworkGame();
  Frame(0);
  lpChat->AddLine("Guest", "has left the game: no answer, dropped");
  TheResynchro.iWaitedMs = 30000;
  Frame(30050);
  ASSERT_EQ(lpChat->NbHistory, 1);
  EXPECT_EQ(lpChat->HistoryAge[0], 50);
  Frame(19900);
  EXPECT_EQ(lpChat->NbHistory, 1);
  // A frame without a wait ages the lines by its whole time.
  Frame(100);
  EXPECT_EQ(lpChat->NbHistory, 0);
}

// In a network game a raised menu request ends the stepping after the step under
// way: that step is simulated whole, its time leaves the accumulator and no other
// step follows.
TEST_F(MainJeuTest, NetworkStepStopsOnTheMenuRequest) {
  StartNetworkGame();
  Frame(0);
  bEndOfGame = 1;
  Log l = Frame(120);
  EXPECT_EQ(Time.MotionStep, 3);
  EXPECT_EQ(Steps(l), 1);
  EXPECT_EQ(dwStepAccumulator, 70u);
  EXPECT_EQ(GetCurrentState(), STATE_MENU);
}

// The surface view's frame reaches the common frame through the state machine.
TEST_F(MainJeuTest, SurfaceViewRunsTheCommonFrame) {
  GameStateTable[STATE_SURFACE] = {MainSurface_Frame, nullptr, nullptr};
  StepState();
  EXPECT_EQ(iFrameCounter, 1);
  EXPECT_EQ(Steps(log), 2);
  clock.Advance(75);
  StepState();
  EXPECT_EQ(iFrameCounter, 2);
  EXPECT_EQ(Time.MotionStep, 3);
}

// A saved game holds the camera as the frame it was saved in had moved it, before that
// frame's steps: the first frame of the loaded game moves it no further (a camera that
// follows a group would otherwise run one move ahead of the saved game's), the next
// ones move it as ever.
TEST_F(MainJeuTest, TheFirstFrameOfALoadedGameLeavesTheCameraAsSaved) {
  GameStateTable[STATE_SURFACE] = {MainSurface_Frame, nullptr, nullptr};
  InitPackCamera();
  ASSERT_NE(lpCameraSarvek, nullptr);
  lpCameraSarvek->fZoom = -0.5f;
  lpCameraSarvek->fZoomSpeed = 0.001f;
  // The saved frame's time, which the load reads back with the game's record.
  lpGlobals->iElapsed = 50;
  bMissionOnSave = 1;
  StepState();
  EXPECT_EQ(lpCameraSarvek->fZoom, -0.5f);
  EXPECT_EQ(bMissionOnSave, 0);
  clock.Advance(50);
  StepState();
  EXPECT_NE(lpCameraSarvek->fZoom, -0.5f) << "the frames after the first move the camera";
  ClosePackCamera();
}

}  // namespace
