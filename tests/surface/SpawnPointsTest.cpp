// Network games' prey and predator spawn points, the prey budgets and the male timer
// on a stepped 50 ms clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Service.h"
#include "insects/ElementGroupe.h"
#include "platform/ByteStream.h"
#include "surface/NetworkModules.h"
#include "surface/SpawnPoints.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/world/GroupsFixture.h"
#include "world/Niveaux.h"

namespace {

struct MaleSetup : C_LEVEL_SETUP_SERVICES {
  struct Call {
    std::string model;
    int32_t camp, x, y, step;
  };
  int32_t CreateStartUnit(const char* model, int32_t camp, int32_t x, int32_t y) override {
    calls.push_back({model, camp, x, y, step});
    // The offset keeps a unit id from being mistaken for a camp number when GetMaleUnit is
    // checked.
    return 100 + camp;
  }
  std::vector<Call> calls;
  // The test's own loop counter: it is set before each Update, so a recorded call carries the step
  // in which it was made.
  int32_t step = 0;
};

// The random table is made before the stream and freed after it; keep that order when adding
// members that draw numbers.
class SpawnTest : public CampsFixture {
 protected:
  enum { CAMPS = 3 };
  void SetUp() override {
    CampsFixture::SetUp();
    CreateRandomTableFromSeed(1);
    random = std::make_unique<C_SELFRANDOM>();
  }
  void TearDown() override {
    random.reset();
    FreeRandomTable();
    CampsFixture::TearDown();
  }
  static void Steps(C_SPAWN_POINTS& module, int32_t n) {
    for (int32_t i = 0; i < n; ++i) module.Update(50);
  }
  // Packed points hold only the timer and the second field, so equal results say nothing about
  // positions or size classes.
  static std::vector<uint8_t> Points(const C_SPAWN_POINTS& module) {
    ByteWriter out;
    module.PackPoint(out);
    return out.Data();
  }
  // Each module's Update sends one counter here, which lets a test read what the player would see.
  cInstalled<cRecordingPlayerMessages> screen;
  std::unique_ptr<C_SELFRANDOM> random;
};

}  // namespace

// A point's timer starts at its period: it spawns at the first step, then once its
// timer passes the period again (2 minutes for prey, 50 for predators).
TEST_F(SpawnTest, EachKindSpawnsAtItsFirstStepThenOnceAPeriod) {
  C_SPAWN_POINTS_PREY prey(CAMPS, *random);
  C_SPAWN_POINTS_PREDATOR predators(CAMPS, 0, *random);
  prey.AddPoint(1, 1, 0);
  predators.AddPoint(2, 2, 2);
  const struct {
    C_SPAWN_POINTS* module;
    int32_t periodSteps;  // steps after which the timer passes the period again
  } cases[] = {{&prey, 120050 / 50}, {&predators, 3000050 / 50}};
  for (const auto& c : cases) {
    Steps(*c.module, 1);
    EXPECT_EQ(c.module->GetSpawnedCount(), 1);
    EXPECT_EQ(c.module->GetPoint(0).timer, 0);
    // The first spawn put the timer at 0. For prey, 2400 more steps bring it to exactly 120000,
    // which equals the period without passing it; step 2401 makes 120050 and spawns.
    Steps(*c.module, c.periodSteps - 1);
    EXPECT_EQ(c.module->GetSpawnedCount(), 1);
    Steps(*c.module, 1);
    EXPECT_EQ(c.module->GetSpawnedCount(), 2);
    Steps(*c.module, c.periodSteps);
    EXPECT_EQ(c.module->GetSpawnedCount(), 3);
  }
}

TEST_F(SpawnTest, TheCapsStopEachModule) {
  C_SPAWN_POINTS_PREY prey(CAMPS, *random);
  C_SPAWN_POINTS_PREDATOR predators(CAMPS, 0, *random);
  // Forty points exceed both the table and the caps. No names are loaded, so this also shows that
  // a spawn is counted even when its class has nothing to send out.
  for (int32_t i = 0; i < 40; ++i) {
    prey.AddPoint(i, 0, i % 3);
    predators.AddPoint(i, 1, i % 3);
  }
  EXPECT_EQ(prey.GetPointCount(), 32) << "the table holds 32 points";
  Steps(prey, 1);
  Steps(predators, 1);
  EXPECT_EQ(prey.GetSpawnedCount(), 30);
  // Predators stop at 10 while prey stop at 30, although both modules were given the same number
  // of points.
  EXPECT_EQ(predators.GetSpawnedCount(), 10);
  // The points past the cap keep their timers going, and never spawn.
  EXPECT_EQ(prey.GetPoint(31).timer, 120050);
  // Three more periods pass with the cap reached. Point 0 spawned at the first step and restarted
  // from 0, so it now reads 7200 x 50 = 360000: a timer goes back to 0 only when its point spawns.
  Steps(prey, 2400 * 3);
  EXPECT_EQ(prey.GetSpawnedCount(), 30);
  EXPECT_EQ(prey.GetPoint(0).timer, 50 * 2400 * 3);
}

TEST_F(SpawnTest, PointsOutsideTheTablesAreLeftOut) {
  C_SPAWN_POINTS_PREY prey(CAMPS, *random);
  // AddPoint returns the number of points held after the call, so a refused size class (-1 or 3)
  // shows as an unchanged 1.
  EXPECT_EQ(prey.AddPoint(3, 4, 0), 1);
  EXPECT_EQ(prey.AddPoint(3, 4, -1), 1);
  EXPECT_EQ(prey.AddPoint(3, 4, 3), 1);
  EXPECT_EQ(prey.AddPoint(3, 4, 2), 2);
  EXPECT_EQ(prey.GetPoint(1).x, 3);
  EXPECT_EQ(prey.GetPoint(1).y, 4);
  EXPECT_EQ(prey.GetPoint(1).sizeClass, 2);
  EXPECT_EQ(prey.GetPoint(1).second, 99999999);
}

// Every spawn of a class with names draws one number from the set-up's stream, on
// every machine, whether or not the class can be made here; an empty class draws
// nothing and spawns nothing.
TEST_F(SpawnTest, EachSpawnDrawsFromTheSetUpsStream) {
  folder->Write("NIVEAUX/MP/TEST/Proie_Predateur.ini", "[MOYEN_PROIE]\n1=mpk_a\n2=mpk_b\n3=mpk_c\n");
  // LoadIni takes no path: it finds the file through these two globals, so both must be set before
  // the call.
  std::snprintf(szLevelsFolder, sizeof szLevelsFolder, "%s", ".\\NIVEAUX\\MP\\");
  std::snprintf(szMissionName, sizeof szMissionName, "%s", "TEST");
  C_SPAWN_POINTS_PREY prey(CAMPS, *random);
  prey.LoadIni();
  ASSERT_EQ(prey.GetNames(1).size(), 3u);
  prey.AddPoint(1, 1, 1);
  prey.AddPoint(2, 2, 0);  // no names in this class
  const int32_t start = random->Self_RndIndex;
  Steps(prey, 1);
  EXPECT_EQ(prey.GetSpawnedCount(), 2);
  // Two points spawned but only the one in class 1 has names, hence one draw.
  EXPECT_EQ(random->Self_RndIndex, start + 1);
  // 2401 steps are 120050 ms, just past the prey period, so each point spawns once more and the
  // stream moves by one again.
  Steps(prey, 2401);
  EXPECT_EQ(random->Self_RndIndex, start + 2);
  // The folder is a global that outlives this test, so it is set back for the ones that follow.
  std::snprintf(szLevelsFolder, sizeof szLevelsFolder, "%s", ".\\NIVEAUX\\");
}

TEST_F(SpawnTest, TheClassListsOfTheLevel) {
  // The section names are in mixed case on purpose: they must be found whatever their case.
  std::string many = "[petit_proie]\n";
  for (int i = 1; i <= 22; ++i) many += std::to_string(i) + "=mpk_prey" + std::to_string(i) + "\n";
  many += "[Grand_Proie]\n1=" + std::string(100, 'x') + "\n2=mpk_big\n4=mpk_after_a_gap\n";
  many += "[MOYEN_PREDATEUR]\n1=mpk_spider\n";
  folder->Write("NIVEAUX/MP/TEST/Proie_Predateur.ini", many);
  // LoadIniFile looks from the INI folder, so the path first climbs out of it.
  const std::string path = "..\\NIVEAUX\\MP\\TEST\\Proie_Predateur.ini";
  C_SPAWN_POINTS_PREY prey(CAMPS, *random);
  prey.LoadIniFile(path.c_str());
  ASSERT_EQ(prey.GetNames(0).size(), 20u) << "names past the 20th are left out";
  EXPECT_EQ(prey.GetNames(0)[19], "mpk_prey20");
  EXPECT_TRUE(prey.GetNames(1).empty());
  ASSERT_EQ(prey.GetNames(2).size(), 2u) << "the keys stop at the first one missing";
  // A name keeps at most 79 characters; the 100 written here are cut, not refused, and the next
  // key is still read.
  EXPECT_EQ(prey.GetNames(2)[0], std::string(79, 'x'));
  EXPECT_EQ(prey.GetNames(2)[1], "mpk_big");
  C_SPAWN_POINTS_PREDATOR predators(CAMPS, 0, *random);
  predators.LoadIniFile(path.c_str());
  // Both modules read the same file, each taking only its own sections: the small prey names must
  // not appear among the predators.
  EXPECT_TRUE(predators.GetNames(0).empty());
  EXPECT_EQ(predators.GetNames(1), std::vector<std::string>{"mpk_spider"});
  // A missing file leaves every class empty.
  predators.LoadIniFile("..\\NIVEAUX\\MP\\NONE\\Proie_Predateur.ini");
  // The spider loaded just before is gone too, so a load replaces the old lists even when it finds
  // no file.
  EXPECT_TRUE(predators.GetNames(1).empty());
}

TEST_F(SpawnTest, TheHudShowsTheLocalPlayersEntry) {
  CampJoueur = 1;
  C_SPAWN_POINTS_PREY prey(CAMPS, *random);
  C_SPAWN_POINTS_PREDATOR predators(CAMPS, 5, *random);
  ASSERT_EQ(prey.ConsumeBudget(1, 300), 1);
  predators.AddToScore(1, 2);
  prey.Update(50);
  predators.Update(50);
  ASSERT_EQ(screen.counters.size(), 2u);
  // Asking for 300 took 150 from camp 1's 10000. Each module fills its own half of the counter and
  // passes -1 for the other.
  EXPECT_EQ(screen.counters[0].a, 9850);
  EXPECT_EQ(screen.counters[0].b, -1);
  EXPECT_EQ(screen.counters[1].a, -1);
  EXPECT_EQ(screen.counters[1].b, 2);
  EXPECT_EQ(predators.iGoal, 5);
}

TEST_F(SpawnTest, ThePreyBudgetGivesHalfOfWhatIsAsked) {
  const struct {
    const char* what;
    int32_t budget, player, n, result, left;
  } cases[] = {
      {"half is taken", 10000, 0, 300, 1, 9850},   {"an odd amount: its half rounds down", 10000, 0, 301, 1, 9850},
      {"the whole budget", 10000, 2, 20001, 1, 0}, {"below half: nothing, the budget kept", 10, 0, 22, 0, 10},
      {"exactly half", 10, 0, 21, 1, 0},           {"a player past the set-up's camps", 10000, CAMPS, 2, 0, 10000},
      {"no player", 10000, -1, 2, 0, 10000},
  };
  for (const auto& c : cases) {
    C_SPAWN_POINTS_PREY prey(CAMPS, *random);
    // A player out of range has no budget to read, so those cases watch player 0's, which must
    // stay whole.
    const int32_t player = c.player >= 0 && c.player < CAMPS ? c.player : 0;
    if (c.budget != 10000) {
      // Brings a fresh budget down to the case's value: for 10, asking 19980 takes 9990.
      ASSERT_EQ(prey.ConsumeBudget(player, 2 * (10000 - c.budget)), 1);
    }
    EXPECT_EQ(prey.ConsumeBudget(c.player, c.n), c.result) << c.what;
    EXPECT_EQ(prey.GetPlayerValue(player), c.left) << c.what;
  }
}

// The network's player table may list more players than the game's camps: the
// budgets go by the camps.
TEST_F(SpawnTest, PackedBudgetsAndPointsRoundTripAndRefuseNegatives) {
  StartNetworkGame(0, 5);
  C_SPAWN_POINTS_PREY prey(CAMPS, *random);
  prey.AddPoint(1, 1, 0);
  prey.AddPoint(2, 2, 1);
  // The first step spawns and sets the timers to 0; the other 29 add 50 each, giving the 1450 read
  // below.
  Steps(prey, 30);
  prey.ConsumeBudget(2, 1000);
  ByteWriter out;
  prey.PackPoint(out);
  prey.PackBudget(out);
  ASSERT_EQ(out.Data().size(), static_cast<size_t>(prey.PackedPointSize() + prey.PackedBudgetSize()));
  // Two 4-byte fields for each of the two points, then one 4-byte budget for each of the three
  // camps: 28 bytes, whatever the five network players.
  ASSERT_EQ(out.Data().size(), 2u * 8u + CAMPS * 4u);
  ByteReader fields(out.Data().data(), out.Data().size());
  EXPECT_EQ(fields.I32(), 1450);
  EXPECT_EQ(fields.I32(), 99999999);
  fields.Skip(8);
  EXPECT_EQ(fields.I32(), 10000);
  EXPECT_EQ(fields.I32(), 10000);
  EXPECT_EQ(fields.I32(), 9500);

  // Positions and classes are not in the bytes, so the receiving module must already have the same
  // points in the same order.
  C_SPAWN_POINTS_PREY other(CAMPS, *random);
  other.AddPoint(1, 1, 0);
  other.AddPoint(2, 2, 1);
  ByteReader in(out.Data().data(), out.Data().size());
  other.UnpackPoint(in);
  other.UnpackBudget(in);
  EXPECT_TRUE(in.AtEnd());
  ByteWriter again;
  other.PackPoint(again);
  other.PackBudget(again);
  EXPECT_EQ(again.Data(), out.Data());

  const struct {
    const char* what;
    size_t at;
    // Offset 8 is the second point's timer; the budgets start at 16, so 16 + 4 is the second
    // camp's.
    bool points;
  } cases[] = {{"a negative timer", 8, true}, {"a negative budget", 16 + 4, false}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bad = out.Data();
    // Integers are stored low byte first, so the fourth byte holds the sign: 1450 (0x5AA) becomes
    // 0x800005AA, a negative number.
    bad[c.at + 3] = 0x80;
    ByteReader badIn(bad.data(), bad.size());
    if (c.points) {
      EXPECT_THROW(other.UnpackPoint(badIn), ByteStreamError) << c.what;
    } else {
      badIn.Skip(16);
      EXPECT_THROW(other.UnpackBudget(badIn), ByteStreamError) << c.what;
    }
    ByteWriter now;
    other.PackPoint(now);
    other.PackBudget(now);
    EXPECT_EQ(now.Data(), out.Data()) << c.what << ": nothing changed";
  }
  // Twelve bytes hold the first point and only the timer of the second, four short of the 16
  // needed.
  ByteReader shortInput(out.Data().data(), 12);
  EXPECT_THROW(other.UnpackPoint(shortInput), ByteStreamError);
  EXPECT_EQ(Points(other), Points(prey));
}

TEST_F(SpawnTest, EveryCampGetsOneMaleAboutASecondAfterTheDelay) {
  // Time is gathered until it passes 1000 ms, which takes 21 steps (1050 ms), and only then added
  // to the total compared with the delay. So 1049 is passed at step 21, but 1050 is merely
  // equalled there and waits for step 42; 5000 needs five rounds, 5250 ms at step 105.
  const struct { int32_t delay, step; } cases[] = {{5000, 105}, {0, 21}, {1049, 21}, {1050, 42}, {2100, 63}};
  for (const auto& c : cases) {
    StartNetworkGame(0, 5);
    MaleSetup setup;
    C_MALE_TIMER males(c.delay, CAMPS, setup);
    // The loop runs 100 seconds, far beyond the latest case, so a second male for a camp would
    // show in the call count.
    for (setup.step = 1; setup.step <= 2000; ++setup.step) males.Update(50);
    ASSERT_EQ(setup.calls.size(), static_cast<size_t>(CAMPS)) << c.delay;
    for (int32_t camp = 0; camp < CAMPS; ++camp) {
      EXPECT_EQ(setup.calls[static_cast<size_t>(camp)].model, "mpk_rousse_male");
      EXPECT_EQ(setup.calls[static_cast<size_t>(camp)].camp, camp);
      EXPECT_EQ(setup.calls[static_cast<size_t>(camp)].x, 0);
      EXPECT_EQ(setup.calls[static_cast<size_t>(camp)].step, c.step) << c.delay;
      EXPECT_EQ(males.GetMaleUnit(camp), 100 + camp);
    }
    EXPECT_EQ(males.GetMaleUnit(CAMPS), -1);
    EXPECT_TRUE(males.IsDone());
    ClosePackReseau();
  }
}

TEST_F(SpawnTest, TheMaleTimersPackedState) {
  MaleSetup setup;
  C_MALE_TIMER males(60000, CAMPS, setup);
  for (int i = 0; i < 50; ++i) males.Update(50);
  ByteWriter out;
  males.Pack(out);
  ASSERT_EQ(out.Data().size(), 12u);
  ByteReader fields(out.Data().data(), 12);
  // Fifty steps are two full rounds of 21, 2100 ms moved to the total, and 8 steps of 50 still
  // gathering.
  EXPECT_EQ(fields.I32(), 400);   // accumulator
  EXPECT_EQ(fields.I32(), 2100);  // total
  EXPECT_EQ(fields.I32(), 60000);

  // The delay of 1 differs from the packed 60000, so equal bytes afterwards prove that Unpack
  // replaces the delay as well.
  C_MALE_TIMER other(1, CAMPS, setup);
  ByteReader in(out.Data().data(), 12);
  other.Unpack(in);
  ByteWriter again;
  other.Pack(again);
  EXPECT_EQ(again.Data(), out.Data());
  for (size_t field = 0; field < 3; ++field) {
    std::vector<uint8_t> bad = out.Data();
    // Turns the top byte of each field in turn to 0xff, making it negative; any of the three must
    // be refused with the timer left as it was.
    bad[4 * field + 3] = 0xff;
    ByteReader badIn(bad.data(), bad.size());
    EXPECT_THROW(other.Unpack(badIn), ByteStreamError) << field;
    ByteWriter now;
    other.Pack(now);
    EXPECT_EQ(now.Data(), out.Data()) << field;
  }
}

namespace {

// A group of two hungry members of camp 1.
class PreyMealTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);
    // The ids must come out as 0 and 1, because the group's camp number is also the index of its
    // budget.
    for (int32_t c = 0; c < 2; ++c) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), c);
    S_GROUP_CREATION record;
    record.camp = 1;
    record.count = 2;
    group = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
    ASSERT_NE(group, nullptr);
    for (ElementGroupe* m : MembersOf(group)) m->fHunger = 40.0f;
    group->fHunger = 40.0f;
  }
  void TearDown() override {
    FreeRandomTable();
    GroupsFixture::TearDown();
  }
  GroupeDravonel* group = nullptr;
};

}  // namespace

TEST_F(PreyMealTest, AHungryGroupEatsFromItsCampsPreyBudget) {
  C_SELFRANDOM random;
  const struct {
    const char* what;
    bool module;
    int32_t budget;
    bool fed;
    int32_t budgetAfter;
    float hungerAfter;
  } cases[] = {
      {"the budget grants half the hunger: 20 taken, 40 shared out", true, 10000, true, 9980, 20.0f},
      {"exactly enough", true, 20, true, 0, 20.0f},
      {"too little: nothing taken, not fed", true, 19, false, 19, 40.0f},
      {"the hunger option off: counts as fed", false, 0, true, 0, 40.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A meal lowers the hunger of the group and its members, so each case starts them again from
    // 40.
    for (ElementGroupe* m : MembersOf(group)) m->fHunger = 40.0f;
    group->fHunger = 40.0f;
    C_SPAWN_POINTS_PREY prey(2, random);
    // With 20 wanted, asking 19960 takes 9980. For a full budget this asks 0, which is granted and
    // takes nothing.
    ASSERT_EQ(prey.ConsumeBudget(1, 2 * (10000 - c.budget)), 1);
    // The group asks for its hunger of 40, which costs 20; the 40 granted is split between two
    // members, 20 each. With 19 left the cost cannot be met, so hunger and budget both stay.
    EXPECT_EQ(FeedFromPreyBudget(c.module ? &prey : nullptr, *group), c.fed);
    if (c.module) {
      EXPECT_EQ(prey.GetPlayerValue(1), c.budgetAfter);
    }
    EXPECT_FLOAT_EQ(group->fHunger, c.hungerAfter);
    EXPECT_EQ(prey.GetPlayerValue(0), 10000) << "another camp's budget";
  }
}
