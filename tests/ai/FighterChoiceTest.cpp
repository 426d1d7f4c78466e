// The fighter choice of a computer camp and its anthill alert: which groups staff an
// objective, the census at the anthill, the recall of the army, and the winter.
#include "ai/FighterChoice.h"
#include "ai/Initiative.h"
#include "surface/Seasons.h"
#include "tests/ai/FightersFixture.h"
#include "world/GroupOfQueen.h"

namespace {

// Runs the army manager of the computer camp on groups and objectives filed by hand. SetUp writes
// the army settings, builds the camps and keeps pointers to the manager and its initiative. A test
// then places fighters with Fighter, files them with InPool or Engaged, and reads the answer of
// Choose or, in the derived class, the state left by an alert pass. The lists, objectives and
// flags last for the whole test, so a loop over cases has to undo what each case adds.
class FighterChoiceTest : public FightersFixture {
 protected:
  void SetUp() override {
    FightersFixture::SetUp();
    // Written before MakeCamps, as the camp takes its settings while it is built. The 3 groups
    // kept for the defence enter the cap worked out in the first test.
    folder.Write("NIVEAUX/TEST/ARMY0.ini", "[Agressivite]\nNbGroupeDefense=3\nNbGroupeMax=20\n");
    MakeCamps();
    manager = camp->IA_Manager;
    ASSERT_NE(manager, nullptr);
    initiative = manager->lp_manager_initiative.get();
    initiative->iTargetCamp = HUMAN;
  }
  void TearDown() override {
    // Done here and not in the test, so that the global also goes when a failed ASSERT ends the
    // test early.
    if (lpSeasons) delete lpSeasons, lpSeasons = nullptr;
    FightersFixture::TearDown();
  }

  // This group does not enter `groups`, so the fixture does not delete it: the test that calls
  // this must do so.
  void GiveQueen() { anthill->lpQueenGroup = new GroupOfQueen(&queenRecord); }
  // An objective of a kind that holds `n` groups, for the count of engaged groups.
  void ObjectiveWithGroups(int32_t kind, int32_t n) {
    // Only the number is set and no group ids are filed: the cap needs the count alone.
    const int32_t slot = initiative->NewObjective(kind);
    initiative->GetObjective(kind, slot)->nbGroups = n;
  }
  // Returns the ids in the order chosen. An empty vector means that nobody was chosen. `required`
  // is a strength and `wanted` a number of groups; the cases set one and leave the other at 0.
  std::vector<int32_t> Choose(float required, int32_t wanted, int32_t x, int32_t y, int32_t kind, int32_t bySpeed,
                              float factor) {
    int32_t out[MAX_CHOSEN_FIGHTERS];
    const int32_t n = manager->ChooseFighters(out, required, wanted, x, y, kind, bySpeed, factor);
    return std::vector<int32_t>(out, out + n);
  }

  S_GROUP_CREATION queenRecord = [] {
    S_GROUP_CREATION r;
    r.camp = COMPUTER;
    return r;
  }();
  C_ARMY_MANAGER* manager = nullptr;
  C_ARMY_MANAGER_INITIATIVE* initiative = nullptr;
};

// Own camp with a queen and 10 groups outside (O = 10), 4 enemy fighter groups
// (v = 6), 3 kept for the defence: the cap is v + (O - 3) / 2 - E.
TEST_F(FighterChoiceTest, TheCapKeepsGroupsBackForTheDefence) {
  struct Case {
    const char* name;
    bool queen;
    int32_t kind;
    int32_t engaged;  // groups already in objectives of kinds 0..8
    size_t chosen;
  };
  // First case: 6 + (10 - 3) / 2 - 5 = 6 + 3 - 5 = 4, the half rounded down. Second case: 6 + 3 -
  // 12 is negative, which gives no group and not an error.
  const Case cases[] = {
      {"4 left under the cap", true, 0, 5, 4},
      {"more engaged than v + O / 2", true, 0, 12, 0},
      {"kind 9 has no cap", true, 9, 12, 10},
      {"kind 10 without a queen chooses nothing", false, 10, 0, 0},
      {"without a queen the other kinds are not capped", false, 0, 12, 10},
  };
  for (int32_t i = 0; i < 4; ++i) Fighter(HUMAN, 300.0f, 300.0f, 10);
  // Ten groups of strength 10 make exactly the 100 required below, so the request can be met and
  // only the cap can shorten the answer.
  for (int32_t i = 0; i < 10; ++i) InPool(Fighter(COMPUTER, 1000.0f + 100.0f * i, 1000.0f, 10));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.queen) GiveQueen();
    // The engaged groups sit in an objective of another kind than the one asked for, 3 or 1. Both
    // lie within 0..8, so both count as E.
    ObjectiveWithGroups(c.kind == 0 ? 3 : 1, c.engaged);
    // Required 100 of the 100 there, doubled: the cap decides.
    EXPECT_EQ(Choose(100.0f, 0, 1500, 1500, c.kind, 0, 2.0f).size(), c.chosen);
    // Empties every kind so that the next case starts with E = 0. The first slot is asked for
    // again after each deletion, since the slot just freed cannot be used to step on.
    for (int32_t k = 0; k < NB_ATTACK_KINDS; ++k)
      for (int32_t s = initiative->Lists[k]->GetFirstSlot(); s != -1; s = initiative->Lists[k]->GetFirstSlot())
        initiative->DeleteObjective(k, s);
    // Back to null because the later cases need a camp without a queen; deleting null in those
    // cases does nothing.
    delete anthill->lpQueenGroup, anthill->lpQueenGroup = nullptr;
  }
}

// From (1000, 1000) the distances are near 100, mid 500, far 1000, and the strengths 20, 10, 30
// add up to 60.
TEST_F(FighterChoiceTest, TheGroupsAreTakenByDistanceOrSpeedUntilTheStrengthOrCountIsReached) {
  GroupeCombattantesDravonel* far = Fighter(COMPUTER, 2000.0f, 1000.0f, 30);
  GroupeCombattantesDravonel* near = Fighter(COMPUTER, 1100.0f, 1000.0f, 20);
  GroupeCombattantesDravonel* mid = Fighter(COMPUTER, 1500.0f, 1000.0f, 10);
  // Filed in an order that is not the order by distance, so the expected ids cannot come from the
  // list order alone.
  for (GroupeCombattantesDravonel* g : {far, near, mid}) InPool(g);
  far->fWalkingSpeed = 1.0f, near->fWalkingSpeed = 3.0f, mid->fWalkingSpeed = 2.0f;
  near->GiveOrder(ORDER_PATROL, LEVEL_ARMY_AI, 0.0f, 0.0f, 0);

  struct Case {
    const char* name;
    float required;
    int32_t wanted;
    int32_t bySpeed;
    float factor;
    std::vector<int32_t> ids;
  };
  // The plain request decides whether it can be met, the request times the factor when to stop. 20
  // x 1.2 = 24: near gives 20, mid brings 30. 20 x 1.0 is met by near's 20 exactly. Count 1 x 3.5
  // asks for more than the three there are and takes them all, whereas a plain count of 4 or
  // strength of 61 gets nobody.
  const Case cases[] = {
      {"strength 20 x 1.2: the nearest two", 20.0f, 0, 0, 1.2f, {near->Id, mid->Id}},
      {"strength 20 x 1.0: the nearest alone", 20.0f, 0, 0, 1.0f, {near->Id}},
      {"by speed, slowest first", 20.0f, 0, 1, 1.0f, {far->Id}},
      {"count 1 x 2.0", 0.0f, 1, 0, 2.0f, {near->Id, mid->Id}},
      {"count 1 x 3.5", 0.0f, 1, 0, 3.5f, {near->Id, mid->Id, far->Id}},
      {"count 4 with three candidates", 0.0f, 4, 0, 1.0f, {}},
      {"more strength than there is", 61.0f, 0, 0, 1.0f, {}},
      {"a negative strength", -1.0f, 0, 0, 1.0f, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Choose(c.required, c.wanted, 1000, 1000, 0, c.bySpeed, c.factor), c.ids) << c.name;
  EXPECT_EQ(near->GetCodedAction(LEVEL_ARMY_AI)->code, ORDER_NONE) << "a chosen group stops patrolling";
}

TEST_F(FighterChoiceTest, APointAtAnAnthillStandsForItsEntranceAndAnUnreachablePointGetsNobody) {
  // The camp's anthill entrance is the cell (10, 10); its origin is far off the map.
  GroupeCombattantesDravonel* atEntrance = Fighter(COMPUTER, 1000.0f, 1100.0f, 10);
  // Only 2000 units from the first point asked for, so it would win if the distance were taken
  // from that point. Measured from the entrance, the other group is 100 units away and wins.
  GroupeCombattantesDravonel* atOrigin = Fighter(COMPUTER, 60000.0f, 50000.0f, 10);
  InPool(atOrigin);
  InPool(atEntrance);
  EXPECT_EQ(Choose(0.0f, 1, 62000, 50000, 0, 0, 1.0f), std::vector<int32_t>{atEntrance->Id})
      << "2000 units from the origin: measured from the entrance";
  EXPECT_EQ(Choose(0.0f, 1, 62800, 50000, 0, 0, 1.0f), std::vector<int32_t>{})
      << "2800 units away: a point off the map that no path reaches";
}

TEST_F(FighterChoiceTest, TheCandidatesComeFromThePoolAndByTagFromTheEngagedGroupsEachOnce) {
  GroupeCombattantesDravonel* pool = Fighter(COMPUTER, 1000.0f, 1000.0f, 10);
  GroupeCombattantesDravonel* guard = Fighter(COMPUTER, 1010.0f, 1000.0f, 10);
  GroupeCombattantesDravonel* zone = Fighter(COMPUTER, 1020.0f, 1000.0f, 10);
  GroupeCombattantesDravonel* attack = Fighter(COMPUTER, 1030.0f, 1000.0f, 10);
  GroupeCombattantesDravonel* repel = Fighter(COMPUTER, 1040.0f, 1000.0f, 10);
  GroupOfPrincess* princess = Fighter<GroupOfPrincess>(COMPUTER, 990.0f, 1000.0f, 10);
  // In the pool and only 10 units from the point, yet she is in none of the expected answers.
  princess->iState = 15;
  InPool(pool);
  InPool(princess);
  Engaged(guard, 10);
  Engaged(zone, 1);
  Engaged(attack, 0);
  Engaged(repel, 9);
  struct Case {
    const char* name;
    int32_t kind;
    bool generalAttack;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      {"kind 0: pool and guards", 0, false, {pool->Id, guard->Id}},
      {"kind 6: also zone groups", 6, false, {pool->Id, guard->Id, zone->Id}},
      {"general attack: every engaged group once", 0, true, {pool->Id, guard->Id, zone->Id, attack->Id, repel->Id}},
  };
  // Count 1 x 10.0 exceeds the number of groups, so each answer shows the whole candidate list,
  // nearest first.
  for (const Case& c : cases) {
    initiative->bGeneralAttack = c.generalAttack;
    EXPECT_EQ(Choose(0.0f, 1, 1000, 1000, c.kind, 0, 10.0f), c.ids) << c.name;
  }
  // Cleared so that the kind 9 case below is not widened by the general attack.
  initiative->bGeneralAttack = 0;
  // Kind 9 with an empty pool falls back on the engaged groups not repelling or hiding.
  camp->lpFreeFightersListForExt->DeleteElement(pool->IdInFreeFightersListInExt);
  // The princess is still filed in the pool, and the fallback is expected all the same. Of the
  // engaged groups left, the one tagged 9 is passed over.
  camp->lpNotFreeFightersListForExt->DeleteElement(guard->IdInNotFreeFightersListInExt);
  EXPECT_EQ(Choose(0.0f, 1, 1000, 1000, 9, 0, 10.0f), (std::vector<int32_t>{zone->Id, attack->Id}));
}

class AnthillAlertTest : public FighterChoiceTest {
 protected:
  // One unit of time more than the period, so each call makes a full pass.
  void Tick() { manager->ManageAlert(manager->DtManageAlert + 1); }
};

TEST_F(AnthillAlertTest, TheCensusCountsEnemiesNearTheEntranceOnBothAxesOrInsideTheAnthill) {
  struct Case {
    const char* name;
    float x, y;
    int32_t situation;
    bool counts;
  };
  // The entrance is at (1000, 1000) and a cell is 100 units wide. (1100, 900) is one cell off on
  // both axes and counts; (1000, 2500) matches on x but is 15 cells off on y. Inside an anthill
  // the situation decides, not the position.
  const Case cases[] = {
      {"a cell off on each axis", 1100.0f, 900.0f, 0, true},
      {"two cells off on x", 1200.0f, 1000.0f, 0, false},
      {"on the column, far on the other axis", 1000.0f, 2500.0f, 0, false},
      {"inside this anthill", 60000.0f, 50000.0f, COMPUTER + 1, true},
      {"inside another anthill", 50000.0f, 50000.0f, HUMAN + 1, false},
  };
  anthill->TotalFoodStock = 0;
  for (const Case& c : cases) {
    GroupeCombattantesDravonel* enemy = Fighter(HUMAN, c.x, c.y, 7);
    enemy->iSituation = c.situation;
    Tick();
    EXPECT_EQ(manager->iNbEnemyGroups, c.counts ? 1 : 0) << c.name;
    EXPECT_EQ(manager->PowerEnnemi, c.counts ? 7 : 0) << c.name;
    // Taken out of `groups` before the delete, or TearDown would delete it a second time. It must
    // also be gone before the next case, whose census expects one enemy at most.
    groups.pop_back();
    delete enemy;
  }
}

TEST_F(AnthillAlertTest, AThreatRecallsTheArmyAndKeepsTheWorkersInUntilItPasses) {
  anthill->TotalFoodStock = 1000;
  GroupeCombattantesDravonel* pool = Fighter(COMPUTER, 3000.0f, 1000.0f, 5);
  GroupeCombattantesDravonel* engaged = Fighter(COMPUTER, 3000.0f, 1000.0f, 5);
  GroupeCombattantesDravonel* blitz = Fighter(COMPUTER, 3000.0f, 1000.0f, 5);
  InPool(pool);
  Engaged(engaged, 0);
  // Tag 4 is the one exempt from the recall; the group tagged 0 above is called back.
  Engaged(blitz, 4);
  engaged->GiveOrder(ORDER_MOVE, LEVEL_ARMY_AI, 100.0f, 100.0f, 0);
  std::vector<GroupeCombattantesDravonel*> enemies;
  for (int32_t i = 0; i < 4; ++i) enemies.push_back(Fighter(HUMAN, 1000.0f, 1000.0f, 10));

  Tick();
  EXPECT_EQ(manager->ALERT_DEFENSE_ANTHILL, 1);
  EXPECT_TRUE(anthill->AreWorkersKeptInside());
  // The camp's groups stand 20 cells from the entrance, so their strength of 5 each is not counted
  // in this pass, even though two of them are recalled by it.
  EXPECT_EQ(manager->OurPower, 0);
  EXPECT_NE(pool->IdInFreeFightersListInAH, -1);
  EXPECT_NE(engaged->IdInFreeFightersListInAH, -1);
  EXPECT_EQ(engaged->IdInNotFreeFightersListInExt, -1);
  EXPECT_EQ(engaged->GetCodedAction(LEVEL_ARMY_AI)->code, ORDER_NONE);
  EXPECT_NE(blitz->IdInNotFreeFightersListInExt, -1) << "a blitz on the queen goes on";

  // 40 cells from the entrance on both axes, out of reach of the census.
  for (GroupeCombattantesDravonel* e : enemies) Place(e, 5000.0f, 5000.0f);
  manager->ManageAlert(manager->DtManageAlert);
  EXPECT_EQ(manager->ALERT_DEFENSE_ANTHILL, 1) << "the period must be exceeded";
  Tick();
  EXPECT_EQ(manager->ALERT_DEFENSE_ANTHILL, 0);
  EXPECT_FALSE(anthill->AreWorkersKeptInside());
}

TEST_F(AnthillAlertTest, FoodIsShortBelowAHundredPerOutsideGroup) {
  for (int32_t i = 0; i < 3; ++i) InPool(Fighter(COMPUTER, 3000.0f, 1000.0f, 5));
  struct Case {
    int32_t food;
    uint8_t before;
    uint8_t after;
  };
  // Three groups outside put the limit at 300: 299 is short, 300 is not, and a negative stock
  // counts as short.
  const Case cases[] = {{0, 0, 1}, {299, 0, 1}, {300, 1, 0}, {-5, 0, 1}};
  for (const Case& c : cases) {
    anthill->TotalFoodStock = c.food;
    // Set to the opposite of the expected value, so the pass itself has to change the flag in each
    // case.
    initiative->bFoodShortage = c.before;
    Tick();
    EXPECT_EQ(initiative->bFoodShortage, c.after) << c.food;
  }
}

TEST_F(AnthillAlertTest, TheYearsEndPutsTheArmyOnGuardThenBringsItHome) {
  lpSeasons = new cSeasons;
  ASSERT_NE(lpSeasons, nullptr);
  anthill->TotalFoodStock = 100000;
  GroupeCombattantesDravonel* moving = Fighter(COMPUTER, 3000.0f, 1000.0f, 5);
  GroupeCombattantesDravonel* fighting = Fighter(COMPUTER, 3000.0f, 1000.0f, 5);
  GroupeCombattantesDravonel* pool = Fighter(COMPUTER, 3000.0f, 1000.0f, 5);
  Engaged(moving, 0);
  Engaged(fighting, 0);
  InPool(pool);
  // Its current order: an attack.
  fighting->Actions[LEVEL_ARMY_AI].code = ORDER_ATTACK;
  fighting->Actions[LEVEL_ARMY_AI].level = LEVEL_ARMY_AI;
  fighting->iCurrentAction = LEVEL_ARMY_AI;
  const int32_t w = manager->iWinterThreshold;
  // The times below rest on this value: W / 4 is 150000, and 120000 lies under it.
  ASSERT_EQ(w, 600000);

  // Exactly W is not yet the year's end; the time left has to fall below it.
  lpSeasons->iYearTimeLeft = w;
  Tick();
  EXPECT_EQ(manager->iWinterState, C_ARMY_MANAGER::WINTER_NONE);

  // Exactly W / 4 still means preparing; the withdrawal starts below it.
  lpSeasons->iYearTimeLeft = w / 4;
  Tick();
  EXPECT_EQ(manager->iWinterState, C_ARMY_MANAGER::WINTER_PREPARING);
  EXPECT_EQ(moving->iObjectiveKind, 10);
  EXPECT_EQ(fighting->iObjectiveKind, 0) << "a group that attacks goes on";
  ASSERT_EQ(initiative->Lists[10]->iNb_Slot_Inserted, 1);
  const S_ARMY_OBJECTIVE* guard = initiative->GetObjective(10, initiative->Lists[10]->GetFirstSlot());
  EXPECT_EQ(guard->target, -1);
  EXPECT_EQ(guard->state, S_ARMY_OBJECTIVE::LAUNCHED);
  EXPECT_EQ(guard->groups[0], moving->Id);
  // Slot 0 is the one it got as the first group filed in the pool, so it has not been moved.
  EXPECT_EQ(pool->IdInFreeFightersListInExt, 0) << "the pool stays out while preparing";

  lpSeasons->iYearTimeLeft = 120000;  // two minutes: below W / 4
  Tick();
  EXPECT_EQ(manager->iWinterState, C_ARMY_MANAGER::WINTER_WITHDRAWN);
  EXPECT_EQ(camp->lpNotFreeFightersListForExt->iNb_Slot_Inserted, 0);
  EXPECT_EQ(camp->lpFreeFightersListForExt->iNb_Slot_Inserted, 0);
  // All three groups are home, including the one that was attacking: its order spared it the guard
  // but not the withdrawal.
  EXPECT_EQ(camp->lpFreeFightersListForAH->iNb_Slot_Inserted, 3);
  EXPECT_TRUE(anthill->AreWorkersKeptInside());

  // With the time left back at W, one pass goes straight from withdrawn to none and lets the
  // workers out.
  lpSeasons->iYearTimeLeft = w;
  Tick();
  EXPECT_EQ(manager->iWinterState, C_ARMY_MANAGER::WINTER_NONE);
  EXPECT_FALSE(anthill->AreWorkersKeptInside());
}

}  // namespace
