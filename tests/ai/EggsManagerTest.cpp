// The laying planner: the phase from the colony's size, the worker test against the
// fighters alive and pending, the shares of the fighter types.
#include "tests/ai/AIFixture.h"

namespace {

using EggsManagerTest = AIFixture;

constexpr int32_t WORKER = 31;  // race 5

TEST_F(EggsManagerTest, ThePhaseRatioDecidesBetweenAWorkerAndAFighter) {
  folder.Write("NIVEAUX/TEST/ARMY0.ini",
               "[Ponte]\nNbWorkerForOneFighterBegin=1\nNbWorkerForOneFighterNormal=6\nNbWorkerForOneFighterEnd=0.5\n"
               "NbTypeOfFighters=2\nFighter1=100\nFighter2=100\n");
  MakeCamps();
  C_AH_IA_EggsManager* eggs = camp->IA_Eggs;
  EXPECT_FLOAT_EQ(eggs->NbWorkerForOneFighter[3], 2.0f) << "the food shortage doubles the begin ratio";
  struct Case {
    int32_t workers;  // entries of the camp's workers list
    int32_t phase;
    int32_t expected;
  };
  // Ten fighters pending: F = 10.
  const Case cases[] = {{0, 0, WORKER},  {9, 0, WORKER}, {10, 0, 27}, {51, 1, WORKER},
                        {59, 1, WORKER}, {60, 1, 27},    {71, 2, 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.workers);
    SlotList_clear(camp->lpWorkersList);
    for (int32_t i = 0; i < c.workers; ++i) ASSERT_NE(WorldIdList_add(camp->lpWorkersList, 1000 + i), -1);
    for (int32_t& n : eggs->NbFighterPondus) n = 0;
    eggs->NbFighterPondus[1] = 10;
    eggs->NbWorkerPondus = 0;
    EXPECT_EQ(eggs->ChooseTypeToLay(), c.expected);
    EXPECT_EQ(eggs->iPhase, c.phase);
    EXPECT_EQ(eggs->LastTypeFightersPondus, c.expected == WORKER ? -1 : 0);
  }
}

TEST_F(EggsManagerTest, PendingEggsCountAsBornAndWithNoFighterTheFirstTypeAtZeroIsChosen) {
  folder.Write("NIVEAUX/TEST/ARMY0.ini", "[Ponte]\nNbTypeOfFighters=3\nFighter1=0\nFighter2=10\nFighter3=10\n");
  MakeCamps();
  C_AH_IA_EggsManager* eggs = camp->IA_Eggs;
  // F = 0: no count is below 0 workers; the first type whose living count is 0 goes,
  // whatever its share.
  EXPECT_EQ(eggs->ChooseTypeToLay(), 27);
  EXPECT_EQ(eggs->NbTypeOfFighters, 11) << "the race's table replaces the file's count";

  struct Case {
    int32_t pendingWorkers;
    int32_t pending[11];
    int32_t expected;
  };
  const Case cases[] = {
      {0, {1, 2}, WORKER},                          // F = 3 and no worker
      {2, {1, 2}, WORKER},                          // 2 workers for F = 3
      {3, {1, 2}, 25},                              // type 27 above its 0 %, 22 above 10 % of 3, 25 at 0
      {19, {1, 5, 5, 1, 1, 1, 1, 1, 1, 1, 1}, -1},  // every type above its share
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pendingWorkers);
    eggs->NbWorkerPondus = c.pendingWorkers;
    for (int32_t i = 0; i < 11; ++i) eggs->NbFighterPondus[i] = c.pending[i];
    EXPECT_EQ(eggs->ChooseTypeToLay(), c.expected);
  }
}

TEST_F(EggsManagerTest, LaidEggsCountUntilTheyHatch) {
  MakeCamps();
  C_AH_IA_EggsManager* eggs = camp->IA_Eggs;
  ASSERT_EQ(eggs->ChooseTypeToLay(), 27);
  eggs->CountLaid();
  eggs->CountLaid();
  EXPECT_EQ(eggs->NbFighterPondus[0], 2);
  eggs->LastTypeFightersPondus = -1;
  eggs->CountLaid();
  EXPECT_EQ(eggs->NbWorkerPondus, 1);
  eggs->RemoveLaid(27, 1);
  eggs->RemoveLaid(WORKER, 3);
  eggs->RemoveLaid(22, 1);
  EXPECT_EQ(eggs->NbFighterPondus[0], 1);
  EXPECT_EQ(eggs->NbWorkerPondus, -2) << "eggs the planner did not count may hatch";
  EXPECT_EQ(eggs->NbFighterPondus[1], -1);
}

TEST_F(EggsManagerTest, AtMostFifteenSharesAreRead) {
  std::string ponte = "[Ponte]\nNbTypeOfFighters=40\n";
  for (int i = 1; i <= 40; ++i) ponte += "Fighter" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  folder.Write("NIVEAUX/TEST/ARMY0.ini", ponte);
  MakeCamps();
  const C_AH_IA_EggsManager* eggs = camp->IA_Eggs;
  EXPECT_FLOAT_EQ(eggs->Fighter[0], 1.0f);
  EXPECT_FLOAT_EQ(eggs->Fighter[14], 15.0f);
}

}  // namespace
