// The sample level, headless, on the fixed 50 ms step and the fixed seed: over twenty
// game minutes every sample of camp 8 matches its anthill, the player's messages keep
// their gaps, and the computer camp builds, lays, harvests and makes war on the player
// the same way twice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ai/ArmyManager.h"
#include "ai/EggsManager.h"
#include "ai/Initiative.h"
#include "ai/KindTools.h"
#include "ai/Statistiques.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/GameState.h"
#include "core/Sender.h"
#include "insects/ElementGroupe.h"
#include "platform/win/Time.h"
#include "render/Font.h"
#include "tests/app/MissionFixture.h"
#include "ui/Messages.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupOfQueen.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

enum { COMPUTER = 8, HUMAN = 0, FRAME_MS = 400, NB_LATTICE_ROOMS = 136, TEN_MINUTES = 12000, TWENTY_MINUTES = 24000 };

// What a camp holds in the world, counted from the world's groups and the anthill.
struct S_HOLDINGS {
  int32_t workerGroups = 0;
  int32_t fighters = 0;
  int32_t rooms = 0;
};

S_HOLDINGS Holdings(int32_t campId) {
  S_HOLDINGS h;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    const GroupeDravonel* g = GetGroupFromWorldId(id);
    if (!g || g->Camp != campId || g->mort) continue;
    if (g->IsWorkerGroup()) ++h.workerGroups;
    if (g->IsFighterGroup()) h.fighters += g->GetMemberCount();
  }
  const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(campId) : nullptr;
  const C_AH_ANTHILL* anthill = camp ? camp->GetAnthill() : nullptr;
  for (int32_t i = 0; anthill && i < NB_LATTICE_ROOMS; ++i) h.rooms += anthill->GetBuiltPlace(i) != nullptr;
  return h;
}

class CampEightRunTest : public PlayedMissionFixture {
 protected:
  void Start() {
    PushState(STATE_MISSION);
    StepState();  // the mission pushes its first view
    // The first frame of the mission runs part of its time; then single steps up to
    // the camps' next 400 ms step: from there every frame of eight steps ends on the
    // step where the camps take their samples.
    clock.Advance(FRAME_MS);
    StepState();
    AlignOnSampleStep();
  }
  void AlignOnSampleStep() {
    for (int32_t k = 0; k < 8 && Time.MotionStep % 8 != 0; ++k) {
      clock.Advance(50);
      StepState();
    }
  }
  // One frame; the player leaves the winter's report as soon as it opens. The game's
  // clock starts again after the report with a short frame: the frames are brought
  // back onto the camps' sample steps in single steps, so the census below is taken on
  // the step of the sample and not on a later one, when a fight has moved on.
  void Frame() {
    clock.Advance(FRAME_MS);
    StepState();
    if (GetCurrentState() == STATE_MENU) PopState();
    AlignOnSampleStep();
  }
};

// What twenty game minutes of the sample showed.
struct S_RUN {
  bool started = false;  // the mission started with camp 8 and its samples
  int32_t samples = 0, mismatches = 0, roomsAtStart = 0, mostRooms = 0;
  int32_t endStep = 0;
  bool harvested = false, gathered = false, attacked = false, laidWorkers = false, laidFighters = false;
  std::map<int32_t, std::vector<int32_t>> shows;  // message -> the game times it showed
  std::vector<int32_t> minGaps;                   // each message's least gap
  std::vector<int32_t> diaryAges;                 // the diary's entries' ages, first to last
  // Camp 8's objectives whenever one of them changed: step, then kind, state, target
  // and group count of each.
  std::vector<std::string> objectives;
  // The step at which camp 8 first did each thing.
  std::map<std::string, int32_t> first;
  double seconds = 0.0;
};

// Whether camp 8 holds an objective against one of camp 0's groups, its zones or its
// anthill (the kinds before those of its own ground).
bool ProposesAgainstTheHuman(const C_CAMP_CIVILIZED* camp) {
  const C_ARMY_MANAGER_INITIATIVE* initiative =
      camp && camp->IA_Manager ? camp->IA_Manager->lp_manager_initiative.get() : nullptr;
  for (int32_t kind = 0; initiative && kind <= 8; ++kind) {
    const C_SLOTLIST<S_ARMY_OBJECTIVE>* list = initiative->Lists[kind];
    for (int32_t slot = list ? list->GetFirstSlot() : -1; slot != -1; slot = list->GetNextSlot(slot))
      if (list->C_SLOTLIST_GetPointeurOnSlot(slot)->targetCamp == HUMAN) return true;
  }
  return false;
}

// Camp 8's objectives as one line.
std::string Objectives(const C_CAMP_CIVILIZED* camp) {
  std::string line;
  const C_ARMY_MANAGER_INITIATIVE* initiative =
      camp && camp->IA_Manager ? camp->IA_Manager->lp_manager_initiative.get() : nullptr;
  for (int32_t kind = 0; initiative && kind < NB_ATTACK_KINDS; ++kind) {
    const C_SLOTLIST<S_ARMY_OBJECTIVE>* list = initiative->Lists[kind];
    for (int32_t slot = list ? list->GetFirstSlot() : -1; slot != -1; slot = list->GetNextSlot(slot)) {
      const S_ARMY_OBJECTIVE* o = list->C_SLOTLIST_GetPointeurOnSlot(slot);
      line += ' ';
      line += std::to_string(kind);
      for (const int32_t field : {o->state, o->target, o->nbGroups}) {
        line += '/';
        line += std::to_string(field);
      }
    }
  }
  return line;
}

// Runs the started mission for twenty game minutes in frames of 400 ms, watching camp 8's samples, its groups' orders
// and the player's messages.
S_RUN RunTwentyMinutes(const std::function<void()>& frame) {
  S_RUN run;
  const auto started = std::chrono::steady_clock::now();
  C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(COMPUTER);
  const S_HOLDINGS atStart = Holdings(COMPUTER);
  run.roomsAtStart = run.mostRooms = atStart.rooms;
  std::string objectives;
  std::vector<int32_t> lastShown(lpMessages->LastShown.begin(), lpMessages->LastShown.end());
  int32_t lastSampleStep = -1;
  // The camps' sample runs on every eighth step; it must match what the world holds.
  const auto checkSample = [&] {
    const int32_t step = Time.MotionStep;
    if (step < 8 || step / 8 == lastSampleStep / 8) return;
    lastSampleStep = step;
    const S_HOLDINGS now = Holdings(COMPUTER);
    const cStatistiques& stats = *camp->lpStatistiques;
    ++run.samples;
    if (stats.GetValue(E_STATS_GROWTH, 1) != now.workerGroups || stats.GetValue(E_STATS_GROWTH, 2) != now.fighters ||
        stats.GetValue(E_STATS_GROWTH, 4) != now.rooms) {
      if (run.mismatches++ < 5)
        ADD_FAILURE() << "step " << step << ": sampled " << stats.GetValue(E_STATS_GROWTH, 1) << "/"
                      << stats.GetValue(E_STATS_GROWTH, 2) << "/" << stats.GetValue(E_STATS_GROWTH, 4) << ", world "
                      << now.workerGroups << "/" << now.fighters << "/" << now.rooms;
    }
    run.mostRooms = std::max(run.mostRooms, now.rooms);
  };
  // The start ends on a step of the sample.
  checkSample();
  // Twenty game minutes are 24000 fixed steps, however the frames spread them.
  for (int32_t f = 0; Time.MotionStep < TWENTY_MINUTES && f < 4 * TWENTY_MINUTES; ++f) {
    frame();
    const int32_t step = Time.MotionStep;
    checkSample();
    for (int32_t i = 0; i < cMessages::NB_MESSAGES; ++i)
      if (lpMessages->LastShown[i] != lastShown[i]) {
        lastShown[i] = lpMessages->LastShown[i];
        run.shows[i].push_back(lastShown[i]);
      }
    // The queen lays what the planner chose: it counts the eggs laid and not hatched.
    if (const C_AH_IA_EggsManager* eggs = camp->IA_Eggs) {
      run.laidWorkers = run.laidWorkers || eggs->NbWorkerPondus > 0;
      for (int32_t n : eggs->NbFighterPondus) run.laidFighters = run.laidFighters || n > 0;
    }
    if (std::string now = Objectives(camp); now != objectives) {
      objectives = now;
      run.objectives.push_back(std::to_string(step) + ":" + now);
    }
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
      const GroupeDravonel* g = GetGroupFromWorldId(id);
      if (!g || g->Camp != COMPUTER || g->mort) continue;
      const cCodedAction& colony = g->Actions[LEVEL_COLONY];
      run.harvested = run.harvested || (!colony.IsEmpty() && colony.code == 13);
      const cCodedAction& army = g->Actions[LEVEL_ARMY_AI];
      if (army.IsEmpty()) continue;
      run.gathered = run.gathered || army.code == ORDER_MOVE;
      if (army.code == ORDER_ATTACK) {
        const GroupeDravonel* target = GetGroupFromWorldId(static_cast<int32_t>(army.a));
        run.attacked = run.attacked || (target && target->Camp == HUMAN);
      }
    }
    const auto note = [&run, step](const char* what, bool done) {
      if (done && !run.first.count(what)) run.first[what] = step;
    };
    note("builds", run.mostRooms > run.roomsAtStart);
    note("lays workers", run.laidWorkers);
    note("lays fighters", run.laidFighters);
    note("harvests", run.harvested);
    note("proposes", ProposesAgainstTheHuman(camp));
    note("attacks", run.attacked);
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  run.endStep = Time.MotionStep;
  run.minGaps.assign(lpMessages->MinGaps.begin(), lpMessages->MinGaps.end());
  for (const cMessages::S_DIARY_ENTRY& entry : lpMessages->Diary()) run.diaryAges.push_back(entry.age);
  return run;
}

// The twenty game minutes of a mission made afresh, in a new window. The tests below
// read one such run of the suite; the checks on its course only read what it saw.
class CampEightTwentyMinutesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sample = new S_RUN(RunTheSample()); }
  static void TearDownTestSuite() {
    delete sample;
    sample = nullptr;
  }

  static S_RUN RunTheSample() {
    struct Mission : CampEightRunTest {
      void TestBody() override {}
      using CampEightRunTest::Frame;
      using CampEightRunTest::SetUp;
      using CampEightRunTest::Start;
      using CampEightRunTest::TearDown;
    } mission;
    S_RUN run;
    mission.SetUp();
    if (!mission.HasFatalFailure()) {
      mission.Start();
      const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(COMPUTER) : nullptr;
      if (camp && camp->lpStatistiques) {
        run = RunTwentyMinutes([&mission] { mission.Frame(); });
        run.started = true;
      }
    }
    mission.TearDown();
    return run;
  }

  static const S_RUN* sample;
};

const S_RUN* CampEightTwentyMinutesTest::sample = nullptr;

// Every sample of camp 8 matches its anthill, and the player's messages keep their
// gaps: none shows again within its gap, and none over and over (the eggs floor of a
// queen whose eggs nobody carries is full on every step).
TEST_F(CampEightTwentyMinutesTest, EverySampleStaysTrueAndEveryMessageOutsideItsGap) {
  ASSERT_TRUE(sample->started) << "camp 8 and its samples";
  const S_RUN& run = *sample;
  std::printf("twenty game minutes in %.1f s\n", run.seconds);
  ASSERT_EQ(run.endStep, TWENTY_MINUTES);
  EXPECT_EQ(run.samples, TWENTY_MINUTES / 8);
  EXPECT_EQ(run.mismatches, 0);
  EXPECT_FALSE(run.shows.empty()) << "the player hears of his colony";
  for (const auto& [message, times] : run.shows)
    for (size_t k = 1; k < times.size(); ++k) {
      const int32_t passed = times[k] - times[k - 1];
      if (run.minGaps.at(static_cast<size_t>(message)) != cMessages::NO_GAP) {
        EXPECT_GE(passed, run.minGaps.at(static_cast<size_t>(message))) << "message " << message;
      }
      EXPECT_GE(passed, 10000) << "message " << message << " over and over";
    }
  // What the diary keeps is what showed, oldest first.
  ASSERT_FALSE(run.diaryAges.empty());
  for (size_t k = 1; k < run.diaryAges.size(); ++k) EXPECT_GE(run.diaryAges[k - 1], run.diaryAges[k]);
}

// The computer camp's whole course in the sample: it completes the rooms it orders, its
// queen lays workers and soldiers, its workers harvest, and its soldiers gather and
// attack the player's groups. The mission made afresh runs the same course again.
TEST_F(CampEightTwentyMinutesTest, TheComputerCampBuildsLaysGathersAndAttacksTheSameWayTwice) {
  ASSERT_TRUE(sample->started) << "camp 8 and its samples";
  const S_RUN& run = *sample;
  EXPECT_EQ(run.mismatches, 0);
  EXPECT_GT(run.mostRooms, run.roomsAtStart) << "builds";
  EXPECT_TRUE(run.laidWorkers) << "lays workers";
  EXPECT_TRUE(run.laidFighters) << "lays fighters";
  EXPECT_TRUE(run.harvested) << "sends workers to harvest";
  EXPECT_TRUE(run.gathered) << "gathers its fighters";
  EXPECT_TRUE(run.attacked) << "attacks camp 0";
  // Its colony's course is under way within ten minutes.
  for (const char* what : {"builds", "lays workers", "lays fighters", "harvests", "proposes"}) {
    ASSERT_TRUE(run.first.count(what)) << what;
    EXPECT_LE(run.first.at(what), TEN_MINUTES) << what;
  }
  ASSERT_FALSE(run.objectives.empty());

  const S_RUN again = RunTheSample();
  ASSERT_TRUE(again.started);
  EXPECT_EQ(again.objectives, run.objectives);
  EXPECT_EQ(again.mostRooms, run.mostRooms);
}

}  // namespace
