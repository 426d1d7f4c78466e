// The set-up of a network game: start points shuffled alike on every machine and by
// teams, the teams' alliances, the start-units files, the victory test, the packed
// state of the modules and the options every machine plays with.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "insects/CombatServices.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "platform/ByteStream.h"
#include "render/Lumiere.h"
#include "tests/support/TestSupport.h"
#include "tests/world/CampsFixture.h"
#include "world/GroupCreation.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/Niveaux.h"

namespace {

// A module whose packed form is `points` pairs of ints and one int per camp, and that
// keeps the per-camp counters and male units the victory test reads.
class FakeModule : public C_LEVEL_SETUP_MODULE {
 public:
  // Timers holds 16 ints at two a point, so `points` may be at most 8; the per-camp arrays
  // likewise limit the camps to 32.
  explicit FakeModule(int points = 0) : iPoints(points) {}
  void Update(int elapsed) override { iUpdated += elapsed; }
  // Has to equal what Pack writes: two ints a point and one a camp. With 2 points and 3 camps that
  // is 16 + 12 = 28 bytes.
  int PackedSize(int camps) const override { return 8 * iPoints + 4 * camps; }
  void Pack(ByteWriter& out, int camps) const override {
    for (int i = 0; i < 2 * iPoints; ++i) out.I32(Timers[i]);
    for (int c = 0; c < camps; ++c) out.I32(Counters[c]);
  }
  // Reads in the order Pack writes, the timers before the counters, and checks no length itself:
  // the set-up's refusal of wrong sizes stands in front of it.
  void Unpack(ByteReader& in, int camps) override {
    for (int i = 0; i < 2 * iPoints; ++i) Timers[i] = in.I32();
    for (int c = 0; c < camps; ++c) Counters[c] = in.I32();
  }
  // Hands out the live array rather than a copy, so that what AddToScore adds is what the victory
  // test and the checks read back.
  int32_t* CampCounters() override { return Counters; }
  // While this is false the unit ids mean nothing yet: a camp whose unit is -1 has not lost its
  // male.
  bool UnitsGiven() const override { return bGiven; }
  int32_t CampUnit(int32_t camp) const override { return Units[camp]; }

  int iPoints;
  int iUpdated = 0;
  int32_t Timers[16] = {};
  int32_t Counters[32] = {};
  bool bGiven = false;
  int32_t Units[32] = {};
};

// ---------------------------------------------------------------------------------
// Start points.

// The start points the set-up's own draws leave before the teams are grouped: those of
// a set-up whose camps all play apart, made with the same random cursor.
std::vector<int> DrawnOrder(int points, int camps) {
  // The reset comes before the set-up is constructed, and the tests do the same, so that both
  // set-ups start from one cursor and their draws can be compared.
  C_SELFRANDOM::ResetCounter();
  // Eight different keys leave no team-mates to bring together, so the result is the bare draw.
  int apart[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  C_LEVEL_SETUP setup(0, camps, 0, 0, 0, apart);
  // x is the point's index in the level and serves as its identity after the shuffle; y follows
  // from x, which shows whether the two moved together.
  for (int i = 0; i < points; ++i) setup.AddStartPoint(i, 100 + i);
  setup.ShuffleStartPoints();
  std::vector<int> order;
  for (int i = 0; i < points; ++i) order.push_back(setup.StartPoints[i].x);
  return order;
}

class StartPointsTest : public testing::Test {
 protected:
  // The draws need the table to exist first, and the fixed seed makes each run of the tests
  // shuffle alike.
  void SetUp() override { CreateRandomTableFromSeed(1); }
  void TearDown() override {
    FreeRandomTable();
    C_SELFRANDOM::ResetCounter();
  }
};

TEST_F(StartPointsTest, AtMostThirtyTwoAreKept) {
  C_LEVEL_SETUP setup;
  // The return value is the number of points held: i = 31 gives 32, and i = 39 still gives 32
  // because the eight points past the limit are dropped.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(setup.AddStartPoint(i, i), std::min(i + 1, 32));
  EXPECT_EQ(setup.NbStartPoints, 32);
  EXPECT_EQ(setup.StartPoints[31].x, 31);
  // A point belongs to no camp when it is added.
  EXPECT_EQ(setup.StartPoints[31].iCamp, -1);
}

// Team-mates take consecutive start points of the drawn order, every camp its own,
// and the level's start points are only exchanged among themselves: also with more
// start points than camps and more than the eight keys of the lobby.
TEST_F(StartPointsTest, TeamMatesTakeConsecutivePoints) {
  struct Case {
    const char* name;
    int points;
    // One key a camp, so the length of the list is also the number of camps.
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"two teams interleaved", 4, {1, 2, 1, 2}},         {"a pair split by another camp", 3, {1, 2, 1}},
      {"more start points than camps", 6, {1, 2, 1}},     {"more start points than keys", 12, {5, 5, 6}},
      {"one team of three and a loner", 8, {3, 4, 3, 3}}, {"everyone apart", 5, {0, 1, 2, 3, 4}},
      {"everyone together", 8, {7, 7, 7, 7, 7, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int camps = static_cast<int>(c.keys.size());
    const std::vector<int> drawn = DrawnOrder(c.points, camps);

    C_SELFRANDOM::ResetCounter();
    // A case may name fewer than eight keys, so they are copied into a full array whose remaining
    // positions are 0.
    int keys[8] = {};
    std::copy(c.keys.begin(), c.keys.end(), keys);
    C_LEVEL_SETUP setup(0, camps, 0, 0, 0, keys);
    for (int i = 0; i < c.points; ++i) setup.AddStartPoint(i, 100 + i);
    setup.ShuffleStartPoints();

    std::multiset<int> all;
    for (int i = 0; i < c.points; ++i) {
      all.insert(setup.StartPoints[i].x);
      EXPECT_EQ(setup.StartPoints[i].y, 100 + setup.StartPoints[i].x) << "a point moves whole";
    }
    EXPECT_EQ(all.size(), static_cast<size_t>(c.points));
    // A point written over another would leave fewer distinct x values than there are points.
    EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), static_cast<size_t>(c.points)) << "no point twice";

    // Where each camp's point stands in the drawn order: a team's camps hold a run.
    for (int key : std::set<int>(c.keys.begin(), c.keys.end())) {
      // Camp c starts at StartPoints[c]; its rank is that point's index in the drawn order.
      std::vector<int> ranks;
      for (int camp = 0; camp < camps; ++camp)
        if (c.keys[camp] == key) {
          const auto at = std::find(drawn.begin(), drawn.end(), setup.StartPoints[camp].x);
          // Without this check a point missing from the drawn order would pass on as a rank equal
          // to the number of points.
          ASSERT_NE(at, drawn.end());
          ranks.push_back(static_cast<int>(at - drawn.begin()));
        }
      // The ranks were collected by camp number, and the span below needs the lowest in front and
      // the highest at the back.
      std::sort(ranks.begin(), ranks.end());
      // A run without holes spans as many ranks as it has camps: ranks 0 and 1 give 1 - 0 + 1 = 2
      // for a pair, while 0 and 2 would give 3 and fail.
      EXPECT_EQ(ranks.back() - ranks.front() + 1, static_cast<int>(ranks.size())) << "team " << key;
      // With 6 points and 3 camps the ranks in use must be 0 to 2; the other three points stay
      // without a camp.
      EXPECT_LT(ranks.back(), camps) << "the camps take the first points of the drawn order";
    }
  }
}

TEST_F(StartPointsTest, EveryMachineDrawsTheSame) {
  // Each call stands for one machine: the same reset, the same earlier object, the same keys and
  // points.
  auto shuffled = [] {
    C_SELFRANDOM::ResetCounter();
    C_SELFRANDOM before;  // the objects made before the set-up are made alike everywhere
    int keys[8] = {1, 2, 1, 2};
    C_LEVEL_SETUP setup(0, 4, 0, 0, 0, keys);
    for (int i = 0; i < 9; ++i) setup.AddStartPoint(i, 0);
    setup.ShuffleStartPoints();
    std::vector<int> xs;
    for (int i = 0; i < 9; ++i) xs.push_back(setup.StartPoints[i].x);
    return xs;
  };
  const std::vector<int> first = shuffled();
  EXPECT_EQ(shuffled(), first);
  std::vector<int> level(9);
  for (int i = 0; i < 9; ++i) level[i] = i;
  // A shuffle that did nothing would also repeat itself, so the order is compared with the level's
  // own as well.
  EXPECT_NE(first, level) << "the draws moved the points";
}

// ---------------------------------------------------------------------------------
// Camps, teams and the end of the game.

class SetupCampsTest : public CampsFixture {
 protected:
  void SetUp() override {
    CampsFixture::SetUp();
    savedVictory = VictoryMultiPage;
    savedDefeat = DefeatMultiPage;
    savedDisconnected = DisconnectedPage;
    // Three different numbers, so that a test can tell from iNextPage which page was asked for.
    VictoryMultiPage = 41;
    DefeatMultiPage = 42;
    DisconnectedPage = 43;
  }
  // Some tests call this and SetUp again between their cases, so it must leave everything ready
  // for another SetUp. The groups and the set-up go before the base fixture takes the camps away.
  void TearDown() override {
    for (GroupeDravonel* group : groups) delete group;
    // Without the clearing, a second TearDown would delete the same groups again.
    groups.clear();
    DeleteLevelSetup();
    VictoryMultiPage = savedVictory;
    DefeatMultiPage = savedDefeat;
    DisconnectedPage = savedDisconnected;
    bChargementSynchronise = 0;
    CampsFixture::TearDown();
  }

  // `camps` human camps, a network game of as many players, the local one `local`.
  void Players(int camps, int local) {
    // Camp numbers and player indices must agree, as the tests use one number for both. A failed
    // assertion here only leaves this helper; the calling test goes on.
    for (int c = 0; c < camps; ++c) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, c, c, -1, 0), c);
    StartNetworkGame(local, camps);
    for (int c = 0; c < camps; ++c) {
      // The ids start at 100 because an id of 0 is how the tests recognise a removed player.
      lpReseau->Players[c].dwId = static_cast<DPID>(100 + c);
      lpReseau->Players[c].szName = "P" + std::to_string(c);
    }
    lpReseau->NbPlayers = camps;
    lpReseau->iLocalIndex = static_cast<int16_t>(local);
    lpReseau->iLocalIndexCopy = local;
    lpReseau->dwLocalPlayerId = static_cast<DPID>(100 + local);
  }

  GroupeCombattantesDravonel* Fighters(int camp) {
    S_GROUP_CREATION record;
    record.camp = camp;
    auto* group = new GroupeCombattantesDravonel(&record);
    // The entry has no unit behind it, but it is enough for the camp to count as standing in the
    // victory test.
    group->Members.Add(nullptr, 0);
    // The fixture owns the group from here on and deletes it in TearDown; callers only borrow the
    // pointer.
    groups.push_back(group);
    return group;
  }

  // MakeAllies is called once in each direction, so that the alliance holds whichever of the two
  // camps is asked.
  void Allies(int a, int b) {
    lpTheCamps->MakeAllies(a, b);
    lpTheCamps->MakeAllies(b, a);
  }

  std::vector<GroupeDravonel*> groups;
  int savedVictory = -1, savedDefeat = -1, savedDisconnected = -1;
};

TEST_F(SetupCampsTest, CampsWithOneTeamKeyBecomeAlliesBothWays) {
  Players(4, 0);
  int keys[8] = {1, 2, 1, 3};
  C_LEVEL_SETUP setup(0, 4, 0, 0, 0, keys);
  setup.MakeTeamAlliances();
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      if (a == b) continue;
      const bool mates = keys[a] == keys[b];
      // Both orders of each pair are visited: only 0 with 2 and 2 with 0 share a key, and the
      // other ten ordered pairs must stay apart.
      EXPECT_EQ(lpTheCamps->AreAllied(a, b), mates) << a << " and " << b;
    }
}

// The players hold the lobby's positions in camp order; empty positions (-1) are
// skipped, so that a gap in the lobby gives no camp another camp's team.
TEST_F(SetupCampsTest, EachCampTakesTheKeyOfItsLobbyPosition) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::vector<int> expected;  // camps 0, 1, 2
  };
  // In the second case positions 1, 2 and 4 are the first three that are not -1, so camps 0, 1 and
  // 2 take the keys 2, 3 and 3.
  const Case cases[] = {
      {"no gap", {4, 5, 4, 0, 0, 0, 0, 0}, {4, 5, 4}},
      {"the first position empty", {-1, 2, 3, -1, 3, 0, 0, 0}, {2, 3, 3}},
      {"gaps everywhere", {-1, -1, 1, -1, 6, -1, 1, -1}, {1, 6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    C_LEVEL_SETUP setup(0, 3, 0, 0, 0, c.keys.data());
    for (int camp = 0; camp < 3; ++camp) EXPECT_EQ(setup.TeamKeyOfCamp(camp), c.expected[camp]) << camp;
  }
  // Camps past the players have no team, not even together.
  const int empty[8] = {-1, -1, -1, -1, -1, -1, -1, 3};
  C_LEVEL_SETUP setup(0, 3, 0, 0, 0, empty);
  // Only position 7 is taken, so the first camp gets its key however far back it stands.
  EXPECT_EQ(setup.TeamKeyOfCamp(0), 3);
  EXPECT_NE(setup.TeamKeyOfCamp(1), setup.TeamKeyOfCamp(2));
}

// The Part's victory and defeat cases, local camp 0 unless said.
TEST_F(SetupCampsTest, VictoryAndDefeatCases) {
  enum { NONE, VICTORY, DEFEAT };
  struct Case {
    const char* name;
    int camps;
    int local;
    std::vector<std::pair<int, int>> allies;
    // The camps given a fighter group; a camp left out counts as beaten.
    std::vector<int> standing;
    int expected;
    // The camps whose player must have lost its place in the table after the update.
    std::vector<int> removed;
    int goal = 0;
    // When empty, no predator module is made and the goal plays no part.
    std::vector<int> scores = {};
    int males = -1;  // -1 no male timer; else a mask of the camps whose male lives
    // False stands for the time before the males are handed out, when no dead male may decide the
    // game.
    bool given = true;
  };
  // Bit c of the male mask is camp c: 0b101 with three camps leaves camp 1 without its male, so
  // its player is removed, while camp 2 keeps the game going. A camp whose bit is set must also be
  // in `standing`, because its group supplies the unit id.
  const Case cases[] = {
      {"an enemy stands: play on", 2, 0, {}, {0, 1}, NONE, {}},
      {"no enemy at all: victory at once", 2, 0, {{0, 1}}, {0, 1}, VICTORY, {}},
      {"the enemy is beaten: victory, its player removed", 2, 0, {}, {0}, VICTORY, {1}},
      {"from camp 1: camp 0 beaten", 2, 1, {}, {1}, VICTORY, {0}},
      {"the local camp is beaten: defeat", 2, 0, {}, {1}, DEFEAT, {}},
      {"both beaten: defeat's page is kept", 2, 0, {}, {}, DEFEAT, {1}},
      {"a beaten ally is removed, the enemy still stands", 3, 0, {{0, 1}}, {0, 2}, NONE, {1}},
      {"the local camp reaches the predator goal", 2, 0, {}, {0, 1}, VICTORY, {}, 100, {100, 0}},
      {"an ally reaches the predator goal", 3, 0, {{0, 1}}, {0, 1, 2}, VICTORY, {}, 100, {0, 150, 0}},
      {"an enemy reaches the predator goal", 2, 0, {}, {0, 1}, DEFEAT, {}, 100, {0, 100}},
      {"scores below the goal", 2, 0, {}, {0, 1}, NONE, {}, 100, {99, 99}},
      {"every enemy male is dead", 2, 0, {}, {0, 1}, VICTORY, {1}, 0, {}, 0b01},
      {"the local side's males are dead", 3, 0, {{0, 1}}, {0, 1, 2}, DEFEAT, {0, 1}, 0, {}, 0b100},
      {"one enemy male of two lives", 3, 0, {}, {0, 1, 2}, NONE, {1}, 0, {}, 0b101},
      {"the males are not given yet", 2, 0, {}, {0, 1}, NONE, {}, 0, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so each case first undoes the previous one. One
    // SetUp is left open at the end, for the framework's own TearDown.
    TearDown();
    SetUp();
    Players(c.camps, c.local);
    for (auto [a, b] : c.allies) Allies(a, b);
    // Camps that do not stand keep a null entry, so only those in `standing` may be looked up.
    std::vector<GroupeCombattantesDravonel*> fighters(static_cast<size_t>(c.camps), nullptr);
    for (int camp : c.standing) fighters[static_cast<size_t>(camp)] = Fighters(camp);
    int modules = 0;
    // The flags tell the set-up which modules take part and must match the module objects
    // installed below.
    if (!c.scores.empty()) modules |= SETUP_PREDATOR_SPAWN;
    if (c.males >= 0) modules |= SETUP_MALE_TIMER;
    lpLevelSetup = new C_LEVEL_SETUP(modules, c.camps, 0, c.goal, 0, nullptr);
    if (!c.scores.empty()) {
      // The module goes in before the scores, since they are kept in its counters and AddToScore
      // has nowhere to put them otherwise.
      lpLevelSetup->lpPredatorSpawn = std::make_unique<FakeModule>();
      // The kills of predators count on the camps' predator scores.
      for (int camp = 0; camp < c.camps; ++camp) AddToScore(camp, 10, c.scores[static_cast<size_t>(camp)]);
    }
    if (c.males >= 0) {
      auto timer = std::make_unique<FakeModule>();
      timer->bGiven = c.given;
      for (int camp = 0; camp < c.camps; ++camp) {
        // -1 stands for a male that is dead.
        timer->Units[camp] = -1;
        if (c.males & (1 << camp)) timer->Units[camp] = fighters[static_cast<size_t>(camp)]->GetId();
      }
      // The ids are filled in beforehand, as the local pointer is empty once the set-up owns the
      // module.
      lpLevelSetup->lpMaleTimer = std::move(timer);
    }

    // One update is enough: the victory test runs within it.
    lpLevelSetup->Update(50);
    // Any page but these two reads as NONE; the check of bEndOfGame after it would then show a
    // game that ended some other way.
    const int page = iNextPage == VictoryMultiPage ? VICTORY : iNextPage == DefeatMultiPage ? DEFEAT : NONE;
    EXPECT_EQ(page, c.expected);
    EXPECT_EQ(bEndOfGame, c.expected != NONE ? 1 : 0);
    for (int camp = 0; camp < c.camps; ++camp) {
      const bool removed = std::count(c.removed.begin(), c.removed.end(), camp) > 0;
      EXPECT_EQ(lpReseau->Players[camp].dwId == 0, removed) << "player " << camp;
    }
    // A removed player is removed once: later tests leave the table as it is.
    const int arrivals = lpReseau->NbArrived1;
    // Each removal shows in this counter, so a second removal of the same player would be noticed
    // even though its id is already 0.
    EXPECT_EQ(arrivals, static_cast<int>(c.removed.size()));
    lpLevelSetup->TestVictory();
    EXPECT_EQ(lpReseau->NbArrived1, arrivals);
    // A camp whose male is dead fights on its own.
    if (c.males >= 0 && c.given) {
      // Only standing camps have a group that can be asked.
      for (int camp : c.standing) {
        const bool alive = (c.males & (1 << camp)) != 0;
        EXPECT_EQ(fighters[static_cast<size_t>(camp)]->bIsInBloodLust != 0, !alive) << "camp " << camp;
      }
    }
  }
}

TEST_F(SetupCampsTest, OneCampRunsNoVictoryTest) {
  Players(1, 0);
  // Neither camp nor goal could decide anything here: the single camp has no fighter and would
  // count as beaten if the test ran.
  lpLevelSetup = new C_LEVEL_SETUP(0, 1, 0, 0, 0, nullptr);
  lpLevelSetup->Update(50);
  EXPECT_EQ(bEndOfGame, 0) << "alone without a fighter is no defeat";
  EXPECT_EQ(iNextPage, -1);
}

TEST_F(SetupCampsTest, TheModulesStepWithTheSetUp) {
  Players(2, 0);
  // Both camps stand, so that neither update finds the game decided.
  Fighters(0);
  Fighters(1);
  lpLevelSetup = new C_LEVEL_SETUP(0, 2, 0, 0, 0, nullptr);
  // Pointers to the set-up's own slots, so that one loop can fill all four.
  std::unique_ptr<C_LEVEL_SETUP_MODULE>* slots[4] = {&lpLevelSetup->lpReinforcements, &lpLevelSetup->lpPreySpawn,
                                                     &lpLevelSetup->lpPredatorSpawn, &lpLevelSetup->lpMaleTimer};
  std::vector<FakeModule*> modules;
  for (auto* slot : slots) {
    auto module = std::make_unique<FakeModule>();
    // The plain pointer is taken before the move empties `module`; it stays valid as long as the
    // set-up keeps the object.
    modules.push_back(module.get());
    *slot = std::move(module);
  }
  lpLevelSetup->Update(50);
  lpLevelSetup->Update(50);
  // 50 + 50 = 100: each module is stepped once an update, with the full elapsed time.
  for (const FakeModule* module : modules) EXPECT_EQ(module->iUpdated, 100);
}

// A set-up that does not fit the level or the players ends the start on the
// disconnection page, before any camp is made.
TEST_F(SetupCampsTest, UnfitSetUpsEndOnTheDisconnectionPage) {
  struct Case {
    const char* name;
    int camps;
    int players;
    int points;
  };
  // Each case breaks one condition where it can: nine camps have nine players and twelve points,
  // so only the number of camps is wrong.
  const Case cases[] = {
      {"fewer start points than camps", 3, 3, 2},
      {"no camp", 0, 0, 4},
      {"nine camps", 9, 9, 12},
      {"camps unlike the players", 2, 3, 4},
  };
  // One random table serves all the cases and is freed at the end of the test.
  CreateRandomTableFromSeed(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Unlike Players, this adds no camps, so that any camp found afterwards would have been made
    // by the start itself.
    StartNetworkGame(0, c.players);
    lpReseau->NbPlayers = c.players;
    // Set beforehand so that the check below sees the failed start clear it.
    bChargementSynchronise = 1;
    lpLevelSetup = new C_LEVEL_SETUP(0, c.camps, 0, 0, 0, nullptr);
    for (int i = 0; i < c.points; ++i) lpLevelSetup->AddStartPoint(i, i);
    // CheckCamps answers with a text saying what does not fit, and with an empty one when all is
    // well.
    EXPECT_FALSE(lpLevelSetup->CheckCamps().empty());
    StarGameRezo();
    EXPECT_EQ(iNextPage, DisconnectedPage);
    EXPECT_EQ(bEndOfGame, 1);
    EXPECT_EQ(bChargementSynchronise, 0);
    EXPECT_EQ(lpTheCamps->GetCivilizedCamp(0), nullptr) << "no camp was made";
  }
  // Three camps for three players on three start points fit.
  TearDown();
  SetUp();
  StartNetworkGame(0, 3);
  lpReseau->NbPlayers = 3;
  lpLevelSetup = new C_LEVEL_SETUP(0, 3, 0, 0, 0, nullptr);
  for (int i = 0; i < 3; ++i) lpLevelSetup->AddStartPoint(i, i);
  EXPECT_EQ(lpLevelSetup->CheckCamps(), "");
  FreeRandomTable();
}

TEST_F(SetupCampsTest, AnUnknownModelMakesNoUnit) {
  lpLevelSetup = new C_LEVEL_SETUP(0, 1, 0, 0, 0, nullptr);
  // The start point exists, so that the model's name is the only reason for the refusal.
  lpLevelSetup->AddStartPoint(1, 1);
  EXPECT_EQ(lpLevelSetup->CreateStartUnit("mNoSuchModel", 0, 0, 0), -1);
  EXPECT_EQ(lpLevelSetup->CreateStartUnit(nullptr, 0, 0, 0), -1);
}

// ---------------------------------------------------------------------------------
// Start-units files.

class StartUnitsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The folder and the mission name together make the path the set-up looks in, .\NIVEAUX\MP\T\;
    // both are put back so that later tests do not search there.
    SetLevelsFolderMP();
    std::strcpy(szMissionName, "T");
  }
  void TearDown() override {
    SetLevelsFolderSolo();
    szMissionName[0] = 0;
  }
  TempDataFolder folder;
};

TEST_F(StartUnitsTest, ThePointsOwnFileOrTheLevelsAndTheSetsCounts) {
  // The number after `begin` is the set: set 0 reads begin0 and set 1 reads begin1. A section
  // without the key of the chosen set gives no entry, which is why mEmpty appears in the second
  // set alone.
  folder.Write("NIVEAUX/MP/T/units_begin.ini",
               Crlf("[mSoldateRousse]\nbegin0=2\nbegin1=5\n[mpk_rousse_princess]\nbegin0=1\n"
                    "[mOuvriereRousse]\nbegin0=3\n[mEmpty]\nbegin1=4\n"));
  // This name carries the x and y of a start point, here (3, 4), and takes precedence over the
  // level's file for that point.
  folder.Write("NIVEAUX/MP/T/units_for_3_4.ini", "[mReineRousse]\nbegin0=1\n");
  struct Case {
    const char* name;
    int x, y;
    int modules;
    int set;
    const char* file;
    std::vector<std::pair<std::string, int>> units;
  };
  // The units are expected in the order of the file's sections. The princess is left out unless
  // the reinforcements module takes part.
  const Case cases[] = {
      {"the level's file, no branches", 9, 9, 0, 0, "units_begin.ini", {{"mSoldateRousse", 2}, {"mOuvriereRousse", 3}}},
      {"with branches the princess too",
       9,
       9,
       SETUP_REINFORCEMENTS,
       0,
       "units_begin.ini",
       {{"mSoldateRousse", 2}, {"mpk_rousse_princess", 1}, {"mOuvriereRousse", 3}}},
      {"the second set", 9, 9, 0, 1, "units_begin.ini", {{"mSoldateRousse", 5}, {"mEmpty", 4}}},
      {"a set no section names", 9, 9, 0, 7, "units_begin.ini", {}},
      {"the start point's own file", 3, 4, 0, 0, "units_for_3_4.ini", {{"mReineRousse", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    C_LEVEL_SETUP setup(c.modules, 1, c.set, 0, 0, nullptr);
    // Point (9, 9) has no file of its own and falls back on units_begin.ini.
    setup.AddStartPoint(c.x, c.y);
    const std::string file = setup.StartUnitsFile(0);
    EXPECT_EQ(file, std::string(".\\NIVEAUX\\MP\\T\\") + c.file);
    std::vector<std::pair<std::string, int>> units;
    for (const S_START_UNITS& u : setup.StartUnitsIn(file)) units.emplace_back(u.szModel, u.iCount);
    EXPECT_EQ(units, c.units);
  }
}

TEST_F(StartUnitsTest, BrokenFilesGiveNoUnits) {
  // One count is below zero and the other far too large: both sections are skipped, not cut down
  // to a limit.
  folder.Write("NIVEAUX/MP/T/units_begin.ini", "[mSoldateRousse]\nbegin0=-3\n[mOuvriereRousse]\nbegin0=100000\n");
  C_LEVEL_SETUP setup;
  setup.AddStartPoint(1, 1);
  EXPECT_TRUE(setup.StartUnitsIn(setup.StartUnitsFile(0)).empty());
  // Replaces the file written above, so the same path is now read without any section.
  folder.Write("NIVEAUX/MP/T/units_begin.ini", "no section at all\n");
  EXPECT_TRUE(setup.StartUnitsIn(setup.StartUnitsFile(0)).empty());
  EXPECT_TRUE(setup.StartUnitsIn(".\\NIVEAUX\\MP\\T\\missing.ini").empty());
}

// ---------------------------------------------------------------------------------
// Packed state and options.

TEST(LevelSetupPack, SizeFollowsTheCampsAndOnlyThatSizeUnpacks) {
  C_LEVEL_SETUP setup(0, 3, 0, 0, 0, nullptr);
  setup.lpReinforcements = std::make_unique<FakeModule>(2);
  setup.lpPreySpawn = std::make_unique<FakeModule>(1);
  auto* prey = static_cast<FakeModule*>(setup.lpPreySpawn.get());
  // A different value for each camp, so that counters unpacked into the wrong place would show.
  for (int c = 0; c < 3; ++c) prey->Counters[c] = 10000 + c;
  prey->Timers[0] = 7;
  // The reinforcements take 2 points and 3 camps, 28 bytes; the prey take 1 point and 3 camps, 20
  // bytes. The two modules that were not made add nothing.
  EXPECT_EQ(setup.PackedSize(), (16 + 12) + (8 + 12));
  std::vector<uint8_t> state;
  setup.Pack(state);
  ASSERT_EQ(state.size(), 48u);

  // The 28 + 20 bytes leave no room for a mark of which module they belong to, so the receiving
  // set-up needs the same modules, points and camps.
  C_LEVEL_SETUP other(0, 3, 0, 0, 0, nullptr);
  other.lpReinforcements = std::make_unique<FakeModule>(2);
  other.lpPreySpawn = std::make_unique<FakeModule>(1);
  auto* copy = static_cast<FakeModule*>(other.lpPreySpawn.get());
  // Nothing, one byte short, one byte over and twice the right size.
  for (size_t size : {size_t{0}, size_t{47}, size_t{49}, size_t{96}}) {
    // Four such bytes read as -1, so a module unpacked before the refusal would no longer hold 0.
    std::vector<uint8_t> wrong(size, 0xFF);
    EXPECT_FALSE(other.Unpack(wrong.data(), wrong.size())) << size;
    EXPECT_EQ(copy->Counters[0], 0) << "a refused state changes nothing";
  }
  // The right size does not help without any data.
  EXPECT_FALSE(other.Unpack(nullptr, 48));
  EXPECT_TRUE(other.Unpack(state.data(), state.size()));
  EXPECT_EQ(copy->Counters[2], 10002);
  EXPECT_EQ(copy->Timers[0], 7);

  // The table shrinks when a player leaves; the packed size stays the camps'.
  InitPackReseau();
  // Two players are left against the three camps given to the constructor; a size that followed
  // the table would be 8 bytes smaller, one counter in each module.
  lpReseau->NbPlayers = 2;
  EXPECT_EQ(setup.PackedSize(), 48);
  ClosePackReseau();
}

TEST(LevelSetupFlags, EveryMachinePlaysWithTheLobbysFogAndPlainDisplay) {
  // The options are globals shared with other tests, so the player's values are kept and put back
  // at the end.
  const uint8_t fog = FogOfWarOption, night = bNightEffects;
  const int lowDetail = LOWDETAILGROUND;
  // Only 1 switches the fog on; 2 is treated like 0.
  for (int shared : {0, 1, 2}) {
    SCOPED_TRACE(shared);
    FogOfWarOption = 1;
    bNightEffects = 1;
    LOWDETAILGROUND = 1;
    // The set-up keeps hold of this variable's address and writes the old value back when it is
    // deleted, so the variable must outlive the set-up.
    int deactivatePlants = 1;
    lpLevelSetup = new C_LEVEL_SETUP;
    EXPECT_EQ(lpLevelSetup->SaveGameFlags(shared, &deactivatePlants), shared == 1 ? 1 : 0);
    EXPECT_EQ(FogOfWarOption, shared == 1 ? 1 : 0);
    EXPECT_EQ(bNightEffects, 0);
    EXPECT_EQ(LOWDETAILGROUND, 0);
    EXPECT_EQ(deactivatePlants, 0);
    // Deleting the set-up is what restores the player's own options; each of them must be 1 again
    // below.
    DeleteLevelSetup();
    EXPECT_EQ(lpLevelSetup, nullptr);
    EXPECT_EQ(FogOfWarOption, 1);
    EXPECT_EQ(bNightEffects, 1);
    EXPECT_EQ(LOWDETAILGROUND, 1);
    EXPECT_EQ(deactivatePlants, 1);
  }
  FogOfWarOption = fog;
  bNightEffects = night;
  LOWDETAILGROUND = lowDetail;
}

TEST(LevelSetupScores, ModuleFlagsAndScoresReachTheModules) {
  EXPECT_EQ(GetMultiplayerModuleFlags(), 0) << "no set-up";
  AddToScore(0, 9, 5);  // nothing to count on
  lpLevelSetup = new C_LEVEL_SETUP(SETUP_PREY_SPAWN | SETUP_PREDATOR_SPAWN, 2, 0, 0, 0, nullptr);
  // The flags come from the constructor's argument: the modules themselves are installed only
  // afterwards.
  EXPECT_EQ(GetMultiplayerModuleFlags(), 6);
  lpLevelSetup->lpPreySpawn = std::make_unique<FakeModule>();
  lpLevelSetup->lpPredatorSpawn = std::make_unique<FakeModule>();
  // Kind 9 counts on the prey module and kind 10 on the predator module, each on the counter of
  // the camp given.
  AddToScore(1, 9, 30);
  AddToScore(1, 10, 4);
  AddToScore(0, 10, 2);
  // Camps -1 and 32 lie just outside the 32 counters, and kind 11 belongs to neither module. None
  // of the three may count: camp 0 must still show the 2 from the line before.
  AddToScore(-1, 10, 2);
  AddToScore(32, 10, 2);
  AddToScore(0, 11, 2);
  EXPECT_EQ(lpLevelSetup->lpPreySpawn->CampCounters()[1], 30);
  EXPECT_EQ(lpLevelSetup->lpPredatorSpawn->CampCounters()[1], 4);
  EXPECT_EQ(lpLevelSetup->lpPredatorSpawn->CampCounters()[0], 2);
  DeleteLevelSetup();
}

}  // namespace
