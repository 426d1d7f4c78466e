// The objectives about resource zones: the conquest of an enemy zone, the guerrilla in
// a zone the enemy harvests, and the guards of the own zones and anthill, on a
// scripted world where the test moves the groups along.
#include "ai/ZoneKinds.h"
#include "tests/ai/KindsFixture.h"

namespace {

class ZoneKindsTest : public KindsFixture {
 protected:
  // Ranks zones for a camp's observer, with the worker groups sent to each.
  void Rank(C_CAMP_CIVILIZED* c, std::vector<std::pair<int32_t, int32_t>> zonesAndSent) {
    C_AH_IA_OBSERVATOR* observer = c->IA_Observator;
    observer->iNbRankedZones = static_cast<int32_t>(zonesAndSent.size());
    for (size_t i = 0; i < zonesAndSent.size(); ++i)
      observer->RankedZones[i] = {zonesAndSent[i].first, 1.0f, zonesAndSent[i].second};
  }
  std::vector<int32_t> TargetsOf(int32_t kind) const {
    std::vector<int32_t> targets;
    for (const S_ARMY_OBJECTIVE* o : ObjectivesOf(kind)) targets.push_back(o->target);
    return targets;
  }
};

TEST_F(ZoneKindsTest, AConquestAimsAtTheThreeOpenEnemyZonesNearestOnTheXAxis) {
  // The own anthill is at x = 1000.
  zones.Add(2500.0f, 500.0f, 100.0f, 1, 10);            // 0: 1500 away
  zones.Add(1200.0f, 2900.0f, 100.0f, 1, 10);           // 1: 200 away
  zones.Add(900.0f, 2000.0f, 100.0f, 1, 10, COMPUTER);  // 2: the own camp holds it
  zones.Add(400.0f, 2000.0f, 100.0f, 1, 10);            // 3: 600 away
  zones.Add(1000.0f, 2500.0f, 100.0f, 1, 10);           // 4: not ranked by the own camp
  zones.Add(1100.0f, 2500.0f, 100.0f, 1, 10);           // 5: settled
  zones.Add(1900.0f, 2500.0f, 100.0f, 1, 10);           // 6: 900 away
  zones.Zones[5].settled = true;
  Rank(human, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
  Rank(camp, {{6, 0}, {5, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}});
  ProposeConquest(initiative);
  EXPECT_EQ(TargetsOf(1), (std::vector<int32_t>{1, 3, 6}));
  const S_ARMY_OBJECTIVE* first = ObjectivesOf(1)[0];
  EXPECT_EQ(first->x, 1200.0f);
  EXPECT_EQ(first->y, 2900.0f);
  EXPECT_EQ(first->targetCamp, HUMAN);
  // The next pass takes the one left.
  ProposeConquest(initiative);
  EXPECT_EQ(TargetsOf(1), (std::vector<int32_t>{1, 3, 6, 0}));
}

TEST_F(ZoneKindsTest, AConquestOfAZoneWhereTheOwnSideIsStrongerIsAbandonedAtLaunch) {
  manager->Modifiers[1] = 1000;  // dice that always launch
  S_ARMY_OBJECTIVE* conquest = Objective(1, S_ARMY_OBJECTIVE::PROPOSED);
  conquest->required = 0;
  LaunchConquest(initiative, conquest);
  EXPECT_EQ(conquest->state, S_ARMY_OBJECTIVE::ABANDONED);
}

TEST_F(ZoneKindsTest, AConquestGathersTwiceThenWalksIntoTheZoneReadyToFight) {
  S_ARMY_OBJECTIVE* conquest = Objective(1, S_ARMY_OBJECTIVE::RUNNING);
  conquest->target = 0;
  conquest->x = 2000.0f, conquest->y = 600.0f;
  GroupeCombattantesDravonel* a = Engaged(conquest, 1000.0f, 1400.0f);
  GroupeCombattantesDravonel* b = Engaged(conquest, 1100.0f, 1400.0f);
  ManageConquest(initiative, conquest);
  ASSERT_EQ(conquest->state, 4);
  EXPECT_NEAR(std::hypot(a->Actions[LEVEL_ARMY_AI].a - 1500.0f, a->Actions[LEVEL_ARMY_AI].b - 1000.0f), 400.0f, 1.0f);
  ArriveAll(conquest);
  ManageConquest(initiative, conquest);
  EXPECT_EQ(conquest->state, 3);
  ManageConquest(initiative, conquest);
  EXPECT_EQ(b->Actions[LEVEL_ARMY_AI].a, 2000.0f) << "the second gathering is at the zone";
  ArriveAll(conquest);
  ManageConquest(initiative, conquest);
  ASSERT_EQ(conquest->state, 8);
  for (GroupeCombattantesDravonel* g : {a, b}) {
    // The assault is a move to the zone's centre at full aggressivity, not an attack on
    // a world index.
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].a, 2000.0f);
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].b, 600.0f);
    EXPECT_EQ(g->Agressivite, 100.0f);
    EXPECT_EQ(g->params_army->value, kinds::ARMY_ATTACKING);
  }
  ManageConquest(initiative, conquest);
  EXPECT_EQ(conquest->state, 8) << "still on their way";
  ArriveAll(conquest);
  ManageConquest(initiative, conquest);
  EXPECT_EQ(conquest->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_EQ(conquest->score, 50);
  for (GroupeCombattantesDravonel* g : {a, b}) {
    EXPECT_TRUE(InPool(g));
    EXPECT_EQ(g->iObjectiveKind, -1);
  }

  // A group lost while gathering ends the conquest through its last state.
  S_ARMY_OBJECTIVE* lost = Objective(1, S_ARMY_OBJECTIVE::RUNNING);
  Engaged(lost, 1000.0f, 1400.0f);
  Kill(Engaged(lost, 1000.0f, 1500.0f));
  ManageConquest(initiative, lost);
  EXPECT_EQ(lost->state, 8);
}

TEST_F(ZoneKindsTest, AGuerrillaWantsAGroupPerHundredUnitsOfItsZoneAndDaresLessAgainstMorePower) {
  struct Case {
    float width, height;
    int32_t enemyStrength;
    int32_t required;
    int32_t launchValue;
  };
  // 250 x 150 gives 3 x 2 places, capped at 5 groups; a power of 150 leaves 63,
  // one of 220 less than 50 (no guerrilla will launch).
  for (const Case& c :
       {Case{250.0f, 150.0f, 150, 5, 63}, Case{100.0f, 100.0f, 220, 4, 45}, Case{50.0f, 50.0f, 0, 1, 100}}) {
    // The first selected zone is never chosen: a quiet one comes first.
    zones.Zones.clear();
    zones.Add(500.0f, 2500.0f, 100.0f, 1, 10);
    zones.Zones[0].quantity = 10;
    zones.Add(2000.0f, 2500.0f, 10.0f, 1, 10);
    S_AI_RESOURCE_ZONE& zone = zones.Zones[1];
    zone.fXMin = 2000.0f - c.width * 0.5f, zone.fXMax = 2000.0f + c.width * 0.5f;
    zone.fYMin = 2500.0f - c.height * 0.5f, zone.fYMax = 2500.0f + c.height * 0.5f;
    zone.quantity = 10;
    // In the map cell of the zone's first grid point.
    const float cellX = static_cast<float>(kinds::MapCell(zone.fXMin)) * 100.0f;
    const float cellY = static_cast<float>(kinds::MapCell(zone.fYMin)) * 100.0f;
    if (c.enemyStrength > 0) StrongFighter(HUMAN, cellX, cellY, c.enemyStrength);
    Rank(human, {{0, 1}, {1, 1}});
    ProposeGuerrilla(initiative);
    const auto guerrillas = ObjectivesOf(2);
    ASSERT_EQ(guerrillas.size(), 1u) << c.width;
    EXPECT_EQ(guerrillas[0]->required, c.required) << c.width;
    EXPECT_EQ(guerrillas[0]->launchValue, c.launchValue) << c.width;
    EXPECT_EQ(guerrillas[0]->target, 1);
    EXPECT_EQ(guerrillas[0]->x, 2000.0f);
    initiative->DeleteObjective(2, initiative->Lists[2]->GetFirstSlot());
    ClearWorld();
  }
}

TEST_F(ZoneKindsTest, AGuerrillaIsProposedInAHarvestedZoneAmongTheWeakSelectionButNeverTheFirst) {
  // Harvested zones in rank order. The first five are selected; zone 5, weaker than the
  // strongest selected, takes the place of every selected zone stronger than itself
  // (1, 2 and 3). Zone 6 is emptied and no candidate. The first selected is never
  // chosen; of the others the nearest to the own anthill (1000, 1000) is.
  const float xs[] = {1000.0f, 2800.0f, 1200.0f, 1400.0f, 2400.0f, 2000.0f, 1100.0f};
  const int32_t strengths[] = {0, 300, 30000, 500, 0, 100, 0};
  for (size_t i = 0; i < 7; ++i) {
    zones.Add(xs[i], 2500.0f, 100.0f, 1, 10);
    zones.Zones[i].quantity = i == 6 ? 0 : 5;
    // The zone's one grid point searches the cell at (x, 2500).
    if (strengths[i] > 0) StrongFighter(HUMAN, xs[i] + 20.0f, 2510.0f, strengths[i]);
  }
  Rank(human, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 1}, {6, 1}});
  for (int32_t zone : {1, 3, 5}) ASSERT_EQ(initiative->ZonePower(zone), strengths[zone]) << zone;
  ProposeGuerrilla(initiative);
  EXPECT_EQ(TargetsOf(2), (std::vector<int32_t>{5}));

  // Zones no worker was sent to are not candidates.
  ObjectivesOf(2)[0]->target = 99;
  Rank(human, {{0, 1}, {1, 0}, {3, 0}, {4, 0}});
  ProposeGuerrilla(initiative);
  EXPECT_EQ(TargetsOf(2), (std::vector<int32_t>{99})) << "only zone 0, which is never chosen";
}

class GuerrillaTest : public ZoneKindsTest {
 protected:
  void SetUp() override {
    ZoneKindsTest::SetUp();
    zones.Add(2000.0f, 2500.0f, 200.0f, 1, 10);
    guerrilla = Objective(2, S_ARMY_OBJECTIVE::RUNNING);
    guerrilla->target = 0;
    guerrilla->x = 2000.0f, guerrilla->y = 2500.0f;
    a = Engaged(guerrilla, 2000.0f, 2500.0f);
    b = Engaged(guerrilla, 2010.0f, 2500.0f);
  }
  // The guerrilla is holding its zone since `at`.
  void Hold(uint32_t at) {
    SetClock(at);
    guerrilla->pass = 1;
    guerrilla->state = 4;
    ManageGuerrilla(initiative, guerrilla);
    ASSERT_EQ(guerrilla->state, 6);
    ASSERT_EQ(guerrilla->score, 30);
  }
  S_ARMY_OBJECTIVE* guerrilla = nullptr;
  GroupeCombattantesDravonel* a = nullptr;
  GroupeCombattantesDravonel* b = nullptr;
};

TEST_F(GuerrillaTest, GatheringTwiceTakesPositionAtFullAggressivity) {
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(guerrilla->state, 4);
  EXPECT_EQ(guerrilla->score, 10);
  Arrive(a);
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(a->params_army->value, kinds::ARMY_IN_POSITION);
  EXPECT_EQ(a->Agressivite, 100.0f);
  EXPECT_EQ(b->params_army->value, kinds::ARMY_GATHERING);
  EXPECT_EQ(guerrilla->state, 4);
  Arrive(b);
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(guerrilla->state, 3);
  EXPECT_EQ(guerrilla->pass, 1);
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(a->Actions[LEVEL_ARMY_AI].a, 2000.0f);
  EXPECT_EQ(a->Actions[LEVEL_ARMY_AI].b, 2500.0f);
}

TEST_F(GuerrillaTest, AHoldWithAnAttackEndsTenSecondsAfterTheLastOneAndScoresFull) {
  Hold(1000);
  EXPECT_EQ(guerrilla->timeMark, 21000u);
  SetClock(5000);
  a->SetCodedAction(ORDER_ATTACK, LEVEL_ARMY_AI, 77.0f, 3.0f, 0);
  Follow(a, LEVEL_ARMY_AI);
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(guerrilla->score, 70);
  EXPECT_EQ(guerrilla->timeMark, 15000u);
  a->ClearLevel(LEVEL_ARMY_AI);
  // A group that strayed is called back to the zone; one within 50 units stays.
  b->SetPosition(2051.0f, 2500.0f);
  SetClock(14999);
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(guerrilla->state, 6);
  EXPECT_EQ(b->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
  EXPECT_EQ(a->Actions[LEVEL_ARMY_AI].code, ORDER_NONE);
  SetClock(15000);
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(guerrilla->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_EQ(guerrilla->score, 100);
  for (GroupeCombattantesDravonel* g : {a, b}) {
    // The last move goes to the zone, wherever the groups stood.
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].a, 2000.0f);
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].b, 2500.0f);
    EXPECT_TRUE(InPool(g));
    EXPECT_EQ(g->iObjectiveKind, -1);
  }
}

TEST_F(GuerrillaTest, AHoldWithoutAttackEndsTwentySecondsLaterAndScoresHalf) {
  Hold(1000);
  SetClock(20999);
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(guerrilla->state, 6);
  SetClock(21000);
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(guerrilla->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_EQ(guerrilla->score, 50);
  EXPECT_EQ(a->Actions[LEVEL_ARMY_AI].a, 2000.0f) << "never the point (0, 0)";
}

TEST_F(GuerrillaTest, AGuerrillaHidesWhileTheEnemyIsStrongInItsZone) {
  a->SetCodedAction(ORDER_MOVE, LEVEL_ARMY_AI, 1900.0f, 2400.0f, 0);
  Follow(a, LEVEL_ARMY_AI);
  guerrilla->state = 4;
  GroupeCombattantesDravonel* enemy = StrongFighter(HUMAN, 2000.0f, 2500.0f, 25000);
  ManageGuerrilla(initiative, guerrilla);
  ASSERT_EQ(guerrilla->state, 7);
  EXPECT_EQ(a->Actions[LEVEL_ARMY_AI].code, ORDER_IDLE);
  EXPECT_EQ(a->Actions[LEVEL_ARMY_AI].a, 1900.0f);
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(guerrilla->state, 7) << "25000 is not below 25000";
  enemy->iHealth = 24999;
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(guerrilla->state, 4);
  EXPECT_EQ(a->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
  EXPECT_EQ(a->Actions[LEVEL_ARMY_AI].a, 1900.0f);
  EXPECT_EQ(a->Actions[LEVEL_ARMY_AI].b, 2400.0f);

  // Hidden groups that all left the guerrilla end the hiding into the hold.
  enemy->iHealth = 30000;
  ManageGuerrilla(initiative, guerrilla);
  ASSERT_EQ(guerrilla->state, 7);
  a->iObjectiveKind = b->iObjectiveKind = -1;
  ManageGuerrilla(initiative, guerrilla);
  EXPECT_EQ(guerrilla->state, 6);
}

TEST_F(ZoneKindsTest, GuardsGoToTheOwnHarvestedZonesThenToTheAnthill) {
  zones.Add(1500.0f, 1500.0f, 100.0f, 1, 10, COMPUTER);  // 0: own, harvested
  zones.Add(2500.0f, 1500.0f, 100.0f, 1, 10, COMPUTER);  // 1: own, nobody sent
  zones.Add(2500.0f, 2500.0f, 100.0f, 1, 10, HUMAN);     // 2: not own
  Rank(camp, {{0, 2}, {1, 0}, {2, 3}});
  ProposeGuards(initiative);
  EXPECT_EQ(TargetsOf(10), (std::vector<int32_t>{0}));
  EXPECT_EQ(ObjectivesOf(10)[0]->x, 1500.0f);
  ProposeGuards(initiative);
  EXPECT_EQ(TargetsOf(10), (std::vector<int32_t>{0, -1}));
  EXPECT_EQ(ObjectivesOf(10)[1]->x, 1000.0f) << "the own anthill";
  ProposeGuards(initiative);
  EXPECT_EQ(TargetsOf(10).size(), 2u) << "one anthill guard";

  manager->iWinterState = C_ARMY_MANAGER::WINTER_PREPARING;
  for (S_ARMY_OBJECTIVE* o : ObjectivesOf(10)) o->target = 50;
  ProposeGuards(initiative);
  EXPECT_EQ(TargetsOf(10).size(), 2u) << "no new guard in winter";
}

TEST_F(ZoneKindsTest, AZoneGuardPatrolsUntilNoWorkerIsSentThereAnyMore) {
  zones.Add(1500.0f, 1500.0f, 100.0f, 1, 10, COMPUTER);
  Rank(camp, {{0, 1}});
  S_ARMY_OBJECTIVE* guard = Objective(10, S_ARMY_OBJECTIVE::RUNNING);
  guard->target = 0;
  guard->x = guard->y = 1500.0f;
  GroupeCombattantesDravonel* g = Engaged(guard, 1000.0f, 1000.0f);
  ManageGuard(initiative, guard);
  ASSERT_EQ(guard->state, 4);
  EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
  Follow(g, LEVEL_ARMY_AI);
  ManageGuard(initiative, guard);
  EXPECT_EQ(guard->state, 4) << "on its way";
  Arrive(g);
  ManageGuard(initiative, guard);
  ASSERT_EQ(guard->state, 9);
  EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_PATROL);
  EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].a, 1500.0f);
  EXPECT_EQ(g->fWanderRadius, 10.0f);
  EXPECT_EQ(g->params_army->value, kinds::ARMY_ATTACKING);
  ManageGuard(initiative, guard);
  EXPECT_EQ(guard->state, 9);
  // Neither an alert nor the withdrawn winter lets the guard end.
  Rank(camp, {{0, 0}});
  manager->ALERT_DEFENSE_ANTHILL = 1;
  ManageGuard(initiative, guard);
  EXPECT_EQ(guard->state, 9);
  manager->ALERT_DEFENSE_ANTHILL = 0;
  ManageGuard(initiative, guard);
  EXPECT_EQ(guard->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_EQ(guard->score, 50);
  EXPECT_TRUE(InPool(g));
}

TEST_F(ZoneKindsTest, TheWinterPutsAGroupUnderAnAnthillGuardThatEndsWhenItsOrderIsTakenOver) {
  GroupeCombattantesDravonel* g = Fighter(COMPUTER, 1200.0f, 1200.0f);
  kinds::EngageForObjective(manager, g, 0);
  ASSERT_TRUE(NewAnthillGuard(initiative, g->Id));
  S_ARMY_OBJECTIVE* guard = ObjectivesOf(10)[0];
  EXPECT_EQ(guard->state, S_ARMY_OBJECTIVE::LAUNCHED);
  EXPECT_EQ(guard->target, -1);
  EXPECT_EQ(g->iObjectiveKind, 10);
  guard->state = S_ARMY_OBJECTIVE::RUNNING;
  ManageGuard(initiative, guard);
  EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].a, 1000.0f) << "the own anthill";
  Arrive(g);
  ManageGuard(initiative, guard);
  ASSERT_EQ(guard->state, 9);
  Follow(g, LEVEL_ARMY_AI);
  ManageGuard(initiative, guard);
  EXPECT_EQ(guard->state, 9);
  g->SetCodedAction(ORDER_MOVE, LEVEL_PLAYER, 0.0f, 0.0f, 0);
  Follow(g, LEVEL_PLAYER);
  ManageGuard(initiative, guard);
  EXPECT_EQ(guard->state, S_ARMY_OBJECTIVE::FINISHED);

  for (int32_t i = 1; i < C_ARMY_MANAGER_INITIATIVE::LIST_CAPACITY; ++i) initiative->NewObjective(10);
  EXPECT_FALSE(NewAnthillGuard(initiative, g->Id));
}

TEST_F(ZoneKindsTest, AGuerrillaLaunchesWithHalfTheGroupsItWants) {
  manager->Modifiers[2] = 1000;  // dice that always launch
  struct Case {
    int32_t required;
    int32_t free;
    int32_t launchValue;
    bool launches;
  };
  // Fewer free groups than wanted make no choice at all; a launch value of 50 does not
  // dare.
  for (const Case& c : {Case{2, 3, 63, true}, Case{3, 1, 63, false}, Case{1, 3, 50, false}}) {
    S_ARMY_OBJECTIVE* guerrilla = Objective(2, S_ARMY_OBJECTIVE::PROPOSED);
    guerrilla->required = c.required;
    guerrilla->launchValue = c.launchValue;
    guerrilla->x = guerrilla->y = 1500.0f;
    for (int32_t i = 0; i < c.free; ++i) Fighter(COMPUTER, 1200.0f, 1200.0f + 10.0f * i);
    LaunchGuerrilla(initiative, guerrilla);
    EXPECT_EQ(guerrilla->state, c.launches ? S_ARMY_OBJECTIVE::LAUNCHED : S_ARMY_OBJECTIVE::ABANDONED) << c.required;
    if (c.launches) {
      EXPECT_EQ(guerrilla->score, 0);
      EXPECT_EQ(guerrilla->nbGroups, c.required);
      for (int32_t i = 0; i < guerrilla->nbGroups; ++i)
        EXPECT_EQ(kinds::LiveFighter(guerrilla->groups[i])->iObjectiveKind, 2);
    }
    ClearWorld();
  }
}

TEST_F(ZoneKindsTest, AConquestLaunchesOnlyWithTheStrengthTheZoneAsksFor) {
  manager->Modifiers[1] = 1000;
  S_ARMY_OBJECTIVE* conquest = Objective(1, S_ARMY_OBJECTIVE::PROPOSED);
  conquest->required = 500;
  conquest->x = conquest->y = 1500.0f;
  GroupeCombattantesDravonel* a = ToPool(StrongFighter(COMPUTER, 1200.0f, 1200.0f, 300));
  GroupeCombattantesDravonel* b = ToPool(StrongFighter(COMPUTER, 1300.0f, 1200.0f, 300));
  LaunchConquest(initiative, conquest);
  ASSERT_EQ(conquest->state, S_ARMY_OBJECTIVE::LAUNCHED);
  EXPECT_EQ(conquest->nbGroups, 2);
  ASSERT_NE(conquest->army, nullptr);
  EXPECT_EQ(a->iObjectiveKind, 1);
  EXPECT_TRUE(IsEngaged(b));

  S_ARMY_OBJECTIVE* tooStrong = Objective(1, S_ARMY_OBJECTIVE::PROPOSED);
  tooStrong->required = 700;
  ToPool(StrongFighter(COMPUTER, 1200.0f, 1300.0f, 300));
  LaunchConquest(initiative, tooStrong);
  EXPECT_EQ(tooStrong->state, S_ARMY_OBJECTIVE::ABANDONED);
}

}  // namespace
