// Script kinds on groups and camps: the orders they store, alliances both ways, waves
// of groups over time, and the tests of defeat, of the player's queen and of a won
// skirmish over camps made for the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/RoomFeatures.h"
#include "core/Chronos.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "mission/ScenarioGroups.h"
#include "mission/VodizoZcenario.h"
#include "platform/ByteStream.h"
#include "platform/win/MessageBox.h"
#include "tests/world/GroupsFixture.h"
#include "tools/lib/SceText.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupOfQueen.h"
#include "world/GroupeCombattantesDravonel.h"

namespace scenario_groups_test {

enum { PLAYER = 0, ENEMY = 8 };

class ScenarioGroups : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    lpVodizoZcenarioList = &list;
    ClearMessageBoxRecords();
  }
  void TearDown() override {
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    for (const int32_t camp : {PLAYER, ENEMY})
      if (lpTheAnthills->GetAnthill(camp)) SetQueen(camp, false);
    Time.dwBegin = Time.dwCurrent = 0;
    ClearMessageBoxRecords();
    GroupsFixture::TearDown();
  }
  // The player's colony and a computer colony, each with its anthill.
  void TwoColonies() {
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 10, 10, -1, 0), PLAYER);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 40, 40, -1, 0), ENEMY);
    ASSERT_NE(lpTheAnthills->GetAnthill(PLAYER), nullptr);
    ASSERT_NE(lpTheAnthills->GetAnthill(ENEMY), nullptr);
  }
  void SetQueen(int32_t camp, bool queen) {
    C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp);
    delete anthill->lpQueenGroup;
    anthill->lpQueenGroup = nullptr;
    if (queen) {
      S_GROUP_CREATION record;
      record.camp = camp;
      anthill->lpQueenGroup = new GroupOfQueen(&record);
    }
  }
  // "G" in the text stands for the group's world id.
  void Load(std::string text, const GroupeDravonel* group = nullptr) {
    for (size_t at; group && (at = text.find('G')) != std::string::npos;)
      text.replace(at, 1, std::to_string(group->GetId()));
    ASSERT_EQ(list.LoadBytes(SceFromText(text), "GROUPS.SCE"), 0);
  }
  uint32_t State(int slot = 0) const { return list.lpScenariolist[slot]->m_dwEventState; }
  // Fires the one element, then runs its first test.
  uint32_t FireAndTest(const std::string& line) {
    list.Clear();
    Load(line + "\n");
    list.Update(50);
    list.Update(50);
    return State();
  }
  static void Gone(GroupeDravonel* g) {
    g->RemoveFromWorld();
    monde->DeleteScheduledObjects();
  }

  cVodizoZcenarioList list;
};

constexpr uint32_t WAITING = SCENARIO_ACTIVATED;
constexpr uint32_t DONE = SCENARIO_ACTIVATED | SCENARIO_DONE;

struct LostCase {
  const char* name;
  bool queen;
  int workers;
  int princesses;  // members of a princess group
  bool lost;
};

TEST_F(ScenarioGroups, ThePlayerHasLostWithoutWorkersOrWithoutQueenAndPrincesses) {
  TwoColonies();
  const LostCase cases[] = {
      {"queen and workers", true, 1, 0, false},
      {"queen, no worker", true, 0, 0, true},
      {"no queen, no princess", false, 1, 0, true},
      {"no queen, a princess", false, 1, 2, false},
      {"no queen, a princess, no worker", false, 0, 2, true},
  };
  const C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(PLAYER);
  for (const LostCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetQueen(PLAYER, c.queen);
    std::vector<GroupeDravonel*> groups;
    for (int i = 0; i < c.workers; ++i) groups.push_back(MovingGroup(GROUP_WORKERS, nullptr, 5, 2, 100, 100, 1.0f));
    if (c.princesses) groups.push_back(MovingGroup(GROUP_PRINCESS, nullptr, 5, c.princesses, 200, 100, 1.0f));
    ASSERT_EQ(WorldIdList_count(camp->lpWorkersList), c.workers);
    EXPECT_EQ(FireAndTest("99 -1 -1 0 0"), c.lost ? DONE : WAITING);
    for (GroupeDravonel* g : groups) Gone(g);
  }
}

TEST_F(ScenarioGroups, ThePlayersQueenIsKilledWhenItsAnthillHasNone) {
  EXPECT_EQ(FireAndTest("103 -1 -1 0 0"), WAITING) << "no anthill: waits for ever";
  TwoColonies();
  SetQueen(PLAYER, true);
  EXPECT_EQ(FireAndTest("103 -1 -1 0 0"), WAITING);
  SetQueen(PLAYER, false);
  EXPECT_EQ(FireAndTest("103 -1 -1 0 0"), DONE);
}

struct SkirmishCase {
  const char* name;
  bool queen, fighters, allied;
  bool won;
};

TEST_F(ScenarioGroups, ASkirmishIsWonWhenEveryEnemyColonyHasNeitherQueenNorFighters) {
  TwoColonies();
  const SkirmishCase cases[] = {
      {"queen", true, false, false, false},
      {"fighters", false, true, false, false},
      {"beaten", false, false, false, true},
      {"an ally is not an enemy", true, true, true, true},
  };
  for (const SkirmishCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetQueen(ENEMY, c.queen);
    GroupeDravonel* fighters = c.fighters ? Group<GroupeCombattantesDravonel>(ENEMY) : nullptr;
    if (c.fighters) {
      ASSERT_EQ(WorldIdList_count(lpTheCamps->GetCivilizedCamp(ENEMY)->lpFightersList), 1);
    }
    if (c.allied) lpTheCamps->MakeAllies(ENEMY, PLAYER);
    EXPECT_EQ(FireAndTest("106 -1 -1 0 0 0"), c.won ? DONE : WAITING);
    if (c.allied) lpTheCamps->BreakAlliance(ENEMY, PLAYER);
    if (fighters) Gone(fighters);
  }
}

struct AllianceCase {
  const char* line;
  int32_t a, b;
  bool allied;
};

TEST_F(ScenarioGroups, AlliancesAreMadeAndBrokenBothWaysBetweenExistingCamps) {
  TwoColonies();
  const AllianceCase cases[] = {
      {"111 -1 -1 0 0 0 8", PLAYER, ENEMY, true},
      {"112 -1 -1 0 0 8 0", PLAYER, ENEMY, false},
      {"111 -1 -1 0 0 8 0", PLAYER, ENEMY, true},
      {"112 -1 -1 0 0 0 8", PLAYER, ENEMY, false},
      // A camp that does not exist is left alone.
      {"111 -1 -1 0 0 0 20", PLAYER, 20, false},
      {"111 -1 -1 0 0 20 0", PLAYER, 20, false},
      {"111 -1 -1 0 0 0 0", PLAYER, PLAYER, true},
  };
  for (const AllianceCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(FireAndTest(c.line), DONE);
    EXPECT_EQ(lpTheCamps->AreAllied(c.a, c.b), c.allied);
    EXPECT_EQ(lpTheCamps->AreAllied(c.b, c.a), c.allied);
  }
}

struct OrderCase {
  const char* line;  // "T" stands for the target's world id
  int32_t level, code;
  float a, b;
  bool waits;  // finishes only once the scenario level is empty
};

TEST_F(ScenarioGroups, OrdersAreStoredAtTheirLevelsAndWaitedFor) {
  const OrderCase cases[] = {
      {"113 -1 -1 0 0 G 120.5 -40.0", LEVEL_SCENARIO, ORDER_MOVE_REACT, 120.5f, -40.0f, true},
      {"114 -1 -1 0 0 G T 9000", LEVEL_SCENARIO, ORDER_JOIN_TIMED, -1.0f, 9000.0f, true},
      {"102 -1 -1 0 0 30.0 40.0 75.0 G", LEVEL_IDLE, ORDER_PATROL, 30.0f, 40.0f, false},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.line);
    GroupeDravonel* group = Group();
    GroupeDravonel* target = Group();
    std::string line = c.line;
    if (const size_t at = line.find(" T "); at != std::string::npos)
      line.replace(at + 1, 1, std::to_string(target->GetId()));
    list.Clear();
    Load(line + "\n", group);
    list.Update(50);
    const cCodedAction& order = *group->GetCodedAction(c.level);
    EXPECT_EQ(order.code, c.code);
    EXPECT_FLOAT_EQ(order.a, c.a < 0.0f ? static_cast<float>(target->GetId()) : c.a);
    EXPECT_FLOAT_EQ(order.b, c.b);
    if (c.code == ORDER_PATROL) {
      EXPECT_FLOAT_EQ(group->fWanderRadius, 75.0f);
    }
    list.Update(50);
    EXPECT_EQ(State(), c.waits ? WAITING : DONE);
    group->ClearLevel(LEVEL_SCENARIO);
    list.Update(50);
    EXPECT_EQ(State(), DONE);
    Gone(group);
    Gone(target);
  }
  // Without the group they are done at once.
  for (const char* line : {"113 -1 -1 0 0 999 1.0 1.0", "114 -1 -1 0 0 999 1 1", "102 -1 -1 0 0 1.0 1.0 1.0 999"}) {
    SCOPED_TRACE(line);
    list.Clear();
    Load(std::string(line) + "\n");
    list.Update(50);
    EXPECT_EQ(State(), DONE);
  }
}

TEST_F(ScenarioGroups, GoingToARoomOrMutatingAPrincessDoesNothingWithoutTheAnthill) {
  GroupeDravonel* group = Group();
  GroupeDravonel* princess = MovingGroup(GROUP_PRINCESS, nullptr, 5, 1, 0, 0, 1.0f);
  ASSERT_EQ(lpTheAnthills->GetAnthill(0), nullptr);
  Load("93 -1 -1 0 0 G 5 10 10\n", group);
  list.Update(50);
  EXPECT_TRUE(group->GetScenarioAction()->IsEmpty());
  list.Update(50);
  EXPECT_EQ(State(0), DONE);
  list.Clear();
  Load("116 -1 -1 0 0 G\n", princess);
  list.Update(50);
  EXPECT_EQ(princess->GetColonyOrder(), nullptr);
  list.Update(50);
  EXPECT_EQ(State(0), DONE);
}

// With the player's anthill: 93 sends the group to the room's ground point moved by
// the anthill's origin, and waits for that order; 116 sends a princess to the first
// queen room that does not hold the queen, or to the last one when all do.
TEST_F(ScenarioGroups, GoingToARoomAndMutatingAPrincessInThePlayersAnthill) {
  TwoColonies();
  C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(PLAYER);
  enum { CODE_QUEEN = 2 };
  for (const int32_t room : {0, 1}) ASSERT_NE(anthill->CreateBuiltPlace(room, CODE_QUEEN, PLAYER, 1, -1.0f), nullptr);
  // Room 1 has a flat floor at 3.
  C_AH_ROOM_FEATURES floor;
  const std::vector<float> heights(128 * 128, 3.0f);
  ASSERT_TRUE(floor.SetGrid(-64.0f, -64.0f, 128, 128, 128, 128, heights.data()));
  C_AH_PLACE* room = anthill->GetBuiltPlace(1);
  ASSERT_NE(room, nullptr);
  room->Features = &floor;
  struct Unfloored {
    C_AH_PLACE* place;
    ~Unfloored() { place->Features = nullptr; }
  } unfloored{room};
  V3E_VECTOR point{};
  float height = 0.0f;
  ASSERT_TRUE(anthill->GetGroundPoint(1, 10.0f, -20.0f, &point, &height));

  GroupeDravonel* group = Group();
  Load("93 -1 -1 0 0 G 1 10 -20\n", group);
  list.Update(50);
  const cCodedAction& move = *group->GetScenarioAction();
  EXPECT_EQ(move.code, ORDER_MOVE);
  EXPECT_FLOAT_EQ(move.a, point.x + anthill->OrigineAH[0]);
  EXPECT_FLOAT_EQ(move.b, point.y + anthill->OrigineAH[1]);
  list.Update(50);
  EXPECT_EQ(State(), WAITING) << "until the order is carried out";
  group->ClearLevel(LEVEL_SCENARIO);
  list.Update(50);
  EXPECT_EQ(State(), DONE);

  GroupeDravonel* princess = MovingGroup(GROUP_PRINCESS, nullptr, 5, 1, 0, 0, 1.0f);
  const struct {
    int32_t queenIn;
    float room;
  } cases[] = {{0, 1.0f}, {1, 0.0f}, {-1, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.queenIn);
    anthill->RoomOfQueenWhereQueenIs = c.queenIn;
    princess->ClearLevel(LEVEL_COLONY);
    list.Clear();
    Load("116 -1 -1 0 0 G\n", princess);
    list.Update(50);
    const cCodedAction* order = princess->GetColonyOrder();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->code, ORDER_PRINCESS_TO_QUEEN);
    EXPECT_FLOAT_EQ(order->a, c.room);
  }
  anthill->RoomOfQueenWhereQueenIs = -1;
}

TEST_F(ScenarioGroups, MembersAreKilledAndHiddenOrGivenALifeAndOrdersAreWaitedForByCode) {
  // 119 sets the life, 0 included, and kills nobody.
  GroupeDravonel* group = MovingGroup(GROUP_FIGHTERS, nullptr, 5, 3, 100, 100, 1.0f);
  for (ElementGroupe* m : MembersOf(group)) m->iLife = 40;
  EXPECT_EQ(FireAndTest("119 -1 -1 0 0 " + std::to_string(group->GetId()) + " 0"), DONE);
  for (ElementGroupe* m : MembersOf(group)) {
    EXPECT_EQ(m->iLife, 0);
    EXPECT_NE(m->status, STATE_DEAD);
  }
  // 96 waits for the code of the last order the group finished.
  list.Clear();
  Load("96 -1 -1 0 0 G 3\n", group);
  group->iLastCodeDone = ORDER_ATTACK;
  list.Update(50);
  list.Update(50);
  EXPECT_EQ(State(), WAITING);
  group->iLastCodeDone = ORDER_MOVE;
  list.Update(50);
  EXPECT_EQ(State(), DONE);
  // 92 takes every member to the corner, kills it with the group's cause.
  group->iDeathCause = DEATH_BY_SCENARIO;
  const std::vector<ElementGroupe*> members = MembersOf(group);
  list.Clear();
  Load("92 -1 -1 0 0 G\n", group);
  list.Update(50);
  for (const ElementGroupe* m : members) {
    EXPECT_EQ(m->status, STATE_DEAD);
    EXPECT_EQ(m->x, 0.0f);
    EXPECT_EQ(m->iDeathCause, DEATH_BY_SCENARIO);
  }
  list.Update(50);
  EXPECT_EQ(State(), DONE);
  // Without a group 92 is done at once and ends the pass.
  list.Clear();
  Load("92 -1 -1 0 0 999\n8 -1 -1 0 1\n");
  list.Update(50);
  EXPECT_EQ(State(0), DONE);
  EXPECT_EQ(State(1), 0u);
}

// The random table's cursor after `draws` draws from a fresh table of the seed.
int32_t NextDrawAfter(unsigned int seed, int draws) {
  CreateRandomTableFromSeed(seed);
  for (int i = 0; i < draws; ++i) GetRandom();
  return GetRandom();
}

struct WaveStep {
  int32_t time;
  int draws;  // offsets drawn in the update at that time
  bool done;
};

TEST_F(ScenarioGroups, WavesComeEachPeriodUntilTheDurationWithOneOffsetDrawnPerSection) {
  // Three sections the units file does not hold, two offsets, no anchor: each wave
  // draws one offset per section and creates nothing.
  const char* line = "115 -1 -1 0 0 3 \"A\" \"B\" \"C\" 2 10.0 10.0 -10.0 -10.0 0 10000 30000 0";
  const std::vector<std::vector<WaveStep>> runs = {
      {{0, 0, false},
       {9950, 0, false},
       {10000, 3, false},
       {15000, 0, false},
       {20000, 3, false},
       {29950, 0, false},
       {30000, 3, true}},
      // One wave per update at most, even after a long pause.
      {{1000, 0, false}, {45000, 3, true}},
  };
  for (const std::vector<WaveStep>& run : runs) {
    list.Clear();
    Load(std::string(line) + "\n");
    int draws = 0;
    for (const WaveStep& step : run) {
      SCOPED_TRACE(step.time);
      CreateRandomTableFromSeed(11);
      for (int i = 0; i < draws; ++i) GetRandom();
      Time.dwBegin = 0;
      Time.dwCurrent = static_cast<uint32_t>(step.time);
      list.Update(50);
      draws += step.draws;
      const int32_t next = GetRandom();
      EXPECT_EQ(next, NextDrawAfter(11, draws));
      EXPECT_EQ(State(), step.done ? DONE : WAITING);
    }
  }
  auto* wave = dynamic_cast<cVodizoZcenarioBigCreateGroup*>(list.lpScenariolist[0]);
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->m_iTimeOfTheStart, 1000);
  EXPECT_EQ(wave->m_iTimeOfTheLastCreation, 11000) << "one period past the last wave's mark";
}

// A type-115 record (its common words, then its payload), written field by field.
void WaveBody(ByteWriter& out, uint32_t n, uint32_t nameLength, uint32_t m, uint32_t k, int32_t period) {
  out.I32(115), out.I32(-1), out.I32(-1), out.I32(0), out.I32(0), out.I32(0);
  out.U32(n);
  for (uint32_t i = 0; i < n; ++i) {
    out.U32(nameLength);
    for (uint32_t c = 0; c < nameLength; ++c) out.U8('A');
  }
  out.U32(m);
  for (uint32_t i = 0; i < 2 * m; ++i) out.F32(1.0f);
  out.U32(k);
  for (uint32_t i = 0; i < k; ++i) out.I32(5);
  out.I32(period), out.I32(1000), out.I32(0);
}

// A script of one type-115 record.
std::vector<uint8_t> WaveRecord(uint32_t n, uint32_t nameLength, uint32_t m, uint32_t k, int32_t period) {
  ByteWriter out;
  out.I32(0), out.U32(1), out.I32(0), out.I32(0);
  WaveBody(out, n, nameLength, m, k, period);
  return out.Take();
}

// A wave the reader cannot take is refused alone: its place holds an element that is
// done as soon as it fires, the wave after it is read whole, and one box names the
// script, the element and why.
TEST_F(ScenarioGroups, AWaveBeyondTheReadersLimitsOrWithoutPeriodIsRefusedAlone) {
  using Wave = cVodizoZcenarioBigCreateGroup;
  ASSERT_EQ(
      list.LoadBytes(WaveRecord(Wave::MAX_SECTIONS, Wave::MAX_SECTION_NAME, Wave::MAX_OFFSETS, Wave::MAX_ANCHORS, 1),
                     "WAVE.SCE"),
      0);
  EXPECT_TRUE(GetMessageBoxRecords().empty());
  struct Case {
    const char* name;
    uint32_t n, nameLength, m, k;
    int32_t period;
    const char* why;
  };
  const Case cases[] = {
      {"sections", Wave::MAX_SECTIONS + 1, 1, 0, 0, 100, "65 sections"},
      {"name", 1, Wave::MAX_SECTION_NAME + 1, 0, 0, 100, "256 octets"},
      {"offsets", 1, 1, Wave::MAX_OFFSETS + 1, 0, 100, "257 positions"},
      {"anchors", 1, 1, 0, Wave::MAX_ANCHORS + 1, 100, "257 groupes"},
      {"period 0", 1, 1, 1, 0, 0, "periode 0"},
      {"negative period", 1, 1, 1, 0, -50, "periode -50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessageBoxRecords();
    ByteWriter out;
    out.I32(0), out.U32(2), out.I32(0), out.I32(0);
    WaveBody(out, c.n, c.nameLength, c.m, c.k, c.period);
    WaveBody(out, 2, 3, 1, 1, 700);
    ASSERT_EQ(list.LoadBytes(out.Take(), "WAVE.SCE"), 0);
    ASSERT_EQ(list.iNbScenarii, 2);
    EXPECT_EQ(dynamic_cast<Wave*>(list.lpScenariolist[0]), nullptr);
    EXPECT_EQ(list.lpScenariolist[0]->m_iEventType, 115);
    const auto* kept = dynamic_cast<Wave*>(list.lpScenariolist[1]);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->m_Sections, (std::vector<std::string>{"AAA", "AAA"}));
    EXPECT_EQ(kept->m_Anchors, std::vector<int32_t>{5});
    EXPECT_EQ(kept->m_iPeriod, 700);
    ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
    const std::string text = GetMessageBoxRecords()[0].text;
    for (const char* part : {"WAVE.SCE", "element 0", "cVodizoZcenarioBigCreateGroup", c.why})
      EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    EXPECT_EQ(text.find("element 1"), std::string::npos) << text;
    list.Update(50);
    list.Update(50);
    EXPECT_TRUE(list.lpScenariolist[0]->IsDone()) << "done the update after it fired";
  }
  // A record cut short still refuses the whole script.
  std::vector<uint8_t> cut = WaveRecord(1, 1, 1, 0, 100);
  cut.resize(cut.size() - 4);
  ClearMessageBoxRecords();
  EXPECT_EQ(list.LoadBytes(cut, "WAVE.SCE"), -1);
  EXPECT_EQ(list.iNbScenarii, 0);
}

}  // namespace scenario_groups_test
