// The anthill defence of a computer camp: its reserve and guards, the queen's guards,
// the intruders and the danger of the places, and the hand-over to the army.
#include "ai/GeneraleIA.h"
#include "ai/Initiative.h"
#include "anthill/Junction.h"
#include "tests/ai/FightersFixture.h"

namespace {

class GeneraleIATest : public FightersFixture {
 protected:
  void SetUp() override {
    FightersFixture::SetUp();
    MakeCamps();
    defence = camp->IA_General_AH;
    ASSERT_NE(defence, nullptr);
    manager = camp->IA_Manager;
  }

  // A reserve group of that strength standing in a place of the anthill (-1: outside).
  GroupeCombattantesDravonel* Reserve(int32_t strength, int32_t place = -1) {
    GroupeCombattantesDravonel* g = Fighter(COMPUTER, 1000.0f, 1000.0f, strength);
    g->iSituation = place == -1 ? 0 : COMPUTER + 1;
    g->iSituation_Index = place;
    EXPECT_NE(defence->AddDefenceGroup(g), -1);
    return g;
  }
  // An enemy group standing in a place of the anthill, known as an intruder.
  GroupeCombattantesDravonel* Intruder(int32_t strength, int32_t place) {
    GroupeCombattantesDravonel* g = Fighter(HUMAN, 60000.0f, 50000.0f, strength);
    g->iSituation = COMPUTER + 1;
    g->iSituation_Index = place;
    defence->AddIntruder(g->Id);
    return g;
  }
  // A built place with its danger record and n of its junctions built.
  C_AH_PLACE* DefendedPlace(int32_t index, int32_t built) {
    C_AH_PLACE* place = Built(index, 2);
    for (int32_t k = 0; k < NB_JUNCTIONS; ++k) {
      if (!place->Junctions[k]) place->Junctions[k] = std::make_unique<C_AH_JUNCTION>();
      place->Junctions[k]->StateTemp = k < built ? C_AH_JUNCTION::STATE_BUILT : C_AH_JUNCTION::STATE_NOTHING;
    }
    defence->AddPlace(index);
    return place;
  }
  static int32_t Order(GroupeDravonel* g) {
    const cCodedAction* a = g->GetCodedAction(LEVEL_ANTHILL_AI);
    return a ? a->code : ORDER_NONE;
  }
  // The enemy outnumbers the camp: the defence keeps its groups.
  void Threatened() {
    manager->PowerEnnemi = 1000000;
    manager->iNbEnemyGroups = 100;
    manager->NbGroupeMax = 1000;
    anthill->TotalFoodStock = 500;
  }

  C_AH_IA_GENERALE* defence = nullptr;
  C_ARMY_MANAGER* manager = nullptr;
};

TEST_F(GeneraleIATest, TheReserveCountsItsGroupsAndRefusesAPrincess) {
  GroupeCombattantesDravonel* a = Reserve(10);
  GroupeCombattantesDravonel* b = Reserve(7);
  GroupOfPrincess* princess = Fighter<GroupOfPrincess>(COMPUTER, 0.0f, 0.0f, 5);
  EXPECT_EQ(defence->AddDefenceGroup(princess), -1);
  EXPECT_EQ(defence->iNbDefenceGroups, 2);
  EXPECT_EQ(defence->iDefencePower, 17);
  EXPECT_EQ(a->iObjectiveKind, 12);

  defence->GiveGroupToArmy(a->IdInFreeFightersListInAH);
  EXPECT_EQ(a->IdInFreeFightersListInAH, -1);
  EXPECT_NE(a->IdInFreeFightersListInExt, -1);
  EXPECT_EQ(a->iObjectiveKind, -1);
  EXPECT_EQ(defence->iDefencePower, 7);

  // The army gives it back, without the tag of its last objective.
  a->iObjectiveKind = 5;
  manager->ReturnToDefence(a->IdInFreeFightersListInExt);
  EXPECT_EQ(a->iObjectiveKind, -1);
  EXPECT_NE(a->IdInFreeFightersListInAH, -1);
  EXPECT_EQ(a->IdInFreeFightersListInExt, -1);
  EXPECT_EQ(defence->iNbDefenceGroups, 2);
  EXPECT_EQ(defence->iDefencePower, 17);

  defence->RemoveDefenceGroup(b->IdInFreeFightersListInAH);
  EXPECT_EQ(defence->iNbDefenceGroups, 1);
  EXPECT_EQ(defence->iDefencePower, 10);
  EXPECT_EQ(camp->lpFreeFightersListForAH->iNb_Slot_Inserted, 1);
}

// Strengths come from the classes file: their sums saturate at the int's bounds.
TEST_F(GeneraleIATest, TheSumsOfWildStrengthsSaturate) {
  GroupeCombattantesDravonel* a = Reserve(INT32_MAX);
  Reserve(INT32_MAX);
  EXPECT_EQ(defence->iDefencePower, INT32_MAX);
  defence->RemoveDefenceGroup(a->IdInFreeFightersListInAH);
  EXPECT_EQ(defence->iDefencePower, 0);
}

TEST_F(GeneraleIATest, TwoGuardsStayAtTheQueensRoomWhenTheRestGoesToTheArmy) {
  anthill->RoomOfQueenWhereQueenIs = 4;
  anthill->TotalFoodStock = 500;
  defence->Update();
  EXPECT_EQ(defence->GetQueenRoom(), 4);
  // New groups: the first two guard the queen, the third goes to the army.
  std::vector<GroupeCombattantesDravonel*> made;
  for (int32_t i = 0; i < 3; ++i) {
    made.push_back(Fighter(COMPUTER, 1000.0f, 1000.0f, 10));
    defence->TakeNewGroup(made.back());
  }
  EXPECT_TRUE(defence->HasQueenGuards());
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_NE(made[i]->IdInNotFreeFightersListInAH, -1);
    EXPECT_EQ(Order(made[i]), ORDER_GO_TO_PLACE);
    EXPECT_EQ(made[i]->GetCodedAction(LEVEL_ANTHILL_AI)->a, 4.0f);
  }
  EXPECT_NE(made[2]->IdInFreeFightersListInExt, -1);
  // Not threatened: a group back in the reserve goes to the army, the queen's guards stay.
  Reserve(10);
  defence->Update();
  EXPECT_EQ(camp->lpFreeFightersListForExt->iNb_Slot_Inserted, 2);
  EXPECT_EQ(camp->lpNotFreeFightersListForAH->iNb_Slot_Inserted, 2);
  EXPECT_EQ(defence->iNbDefenceGroups, 2);

  // A queen guard leaves its slot only when forced.
  const int32_t slot = defence->QueenGuards[0];
  EXPECT_FALSE(defence->ReleaseGuard(slot, false));
  EXPECT_TRUE(defence->IsQueenGuard(slot));
  // Its group is destroyed: the slot frees, the group leaves the defence.
  GroupeCombattantesDravonel* dying = *camp->lpNotFreeFightersListForAH->C_SLOTLIST_GetPointeurOnSlot(slot);
  defence->OnGroupDestroyed(dying);
  EXPECT_FALSE(defence->HasQueenGuards());
  EXPECT_EQ(dying->IdInNotFreeFightersListInAH, -1);
  EXPECT_EQ(dying->IdInFreeFightersListInAH, -1);
}

// The world torn down while the camp's groups live, again and again as the fuzzing of
// the units files does it: each new group joins the defence before its members exist,
// so with no strength, and its deletion takes nothing away either. Counting the full
// strength out would run the power past the smallest int by the second round (the
// sanitizers stop there).
TEST_F(GeneraleIATest, TearingDownTheWorldEmptiesTheDefenceAndLeavesItsPower) {
  anthill->RoomOfQueenWhereQueenIs = 4;
  defence->Update();
  ASSERT_EQ(defence->GetQueenRoom(), 4);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    manager->PowerEnnemi = 0;
    manager->iNbEnemyGroups = 0;
    // Made as the group code makes them: the defence takes each group, then its
    // members come, here a quarter of the int range each.
    std::vector<GroupeCombattantesDravonel*> made;
    for (int i = 0; i < 4; ++i) {
      if (i == 2) Threatened();  // the first two guard the queen, the others stay
      S_GROUP_CREATION record;
      record.camp = COMPUTER;
      made.push_back(new GroupeCombattantesDravonel(&record));
      GroupeCombattantesDravonel* g = made.back();
      g->Members.Add(nullptr, 0);
      g->iClassIndex = CLASS;
      g->MaxUnitInGroup = 1;
      g->iHealth = 1 << 29;
      g->iSituation = 0;
    }
    ASSERT_TRUE(defence->HasQueenGuards());
    ASSERT_NE(made[3]->IdInFreeFightersListInAH, -1);
    // One reserve group goes for an intruder.
    GroupeCombattantesDravonel* enemy = Intruder(20, 3);
    ASSERT_NE(defence->SendAgainstIntruder(made[2]->IdInFreeFightersListInAH, enemy->Id), -1);
    EXPECT_EQ(defence->iNbDefenceGroups, 4);
    const int32_t power = defence->iDefencePower;

    for (GroupeCombattantesDravonel* g : made) delete g;
    EXPECT_EQ(defence->iNbDefenceGroups, 0);
    EXPECT_EQ(defence->iDefencePower, power);
    EXPECT_EQ(camp->lpFreeFightersListForAH->iNb_Slot_Inserted, 0);
    EXPECT_EQ(camp->lpNotFreeFightersListForAH->iNb_Slot_Inserted, 0);
    EXPECT_EQ(defence->QueenGuards[0], -1);
    EXPECT_EQ(defence->QueenGuards[1], -1);
    const auto* record = defence->lp_slotlist_of_id_of_opponant_group->C_SLOTLIST_GetPointeurOnSlot(
        defence->lp_slotlist_of_id_of_opponant_group->GetFirstSlot());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->sender, -1) << "the intruder is nobody's again";
    defence->RemoveIntruder(enemy->Id);
  }
}

TEST_F(GeneraleIATest, TheNearestReserveGroupStandsInThePlaceElseTheFirstOfTheReserve) {
  EXPECT_EQ(defence->NearestReserveGroup(3), -1) << "an empty reserve";
  GroupeCombattantesDravonel* outside = Reserve(5);
  GroupeCombattantesDravonel* elsewhere = Reserve(5, 7);
  GroupeCombattantesDravonel* there = Reserve(5, 3);
  EXPECT_EQ(defence->NearestReserveGroup(3), there->IdInFreeFightersListInAH);
  // No route anywhere: the first of the reserve, even one that cannot get there.
  const int32_t first = camp->lpFreeFightersListForAH->GetFirstSlot();
  EXPECT_EQ(defence->NearestReserveGroup(9), first);
  (void)outside;
  (void)elsewhere;
}

TEST_F(GeneraleIATest, AnIntruderRaisesItsPlacesDangerAndGetsTheNearestReserveGroup) {
  Threatened();
  DefendedPlace(3, 1);
  GroupeCombattantesDravonel* guard = Reserve(50, 3);
  GroupeCombattantesDravonel* enemy = Intruder(20, 3);
  EXPECT_EQ(defence->DangerOf(3)->danger, 20);
  EXPECT_EQ(defence->iIntrudersPower, 20);
  EXPECT_EQ(defence->bEngage, 1);
  defence->Update();
  EXPECT_NE(guard->IdInNotFreeFightersListInAH, -1);
  EXPECT_EQ(Order(guard), ORDER_ATTACK);
  EXPECT_EQ(guard->GetCodedAction(LEVEL_ANTHILL_AI)->a, static_cast<float>(enemy->Id));
  const S_id_opponent_and_his_situation_index* record =
      defence->lp_slotlist_of_id_of_opponant_group->C_SLOTLIST_GetPointeurOnSlot(
          defence->lp_slotlist_of_id_of_opponant_group->GetFirstSlot());
  EXPECT_EQ(record->sender, guard->Id);
  defence->ForgetIntruder(enemy->Id);
  EXPECT_EQ(record->sender, -1);

  // The intruder moves on: its danger follows it; then it leaves.
  DefendedPlace(5, 1);
  enemy->iSituation_Index = 5;
  defence->Update();
  EXPECT_EQ(defence->DangerOf(3)->danger, 0);
  EXPECT_EQ(defence->DangerOf(5)->danger, 20);
  defence->RemoveIntruder(enemy->Id);
  EXPECT_EQ(defence->DangerOf(5)->danger, 0);
  EXPECT_EQ(defence->iNbIntruders, 0);
  EXPECT_EQ(defence->lp_slotlist_of_id_of_opponant_group->iNb_Slot_Inserted, 0);
}

// An intruder takes off its strength as it leaves; one killed inside leaves with none.
// Once the last intruder is gone, none of their power or danger stays behind, and the
// next intruder is engaged as the first was.
TEST_F(GeneraleIATest, IntrudersBeatenInsideLeaveNoPowerNorDangerBehind) {
  Threatened();
  DefendedPlace(3, 1);
  DefendedPlace(5, 1);
  Reserve(50, 3);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    GroupeCombattantesDravonel* killed = Intruder(40, 3);
    GroupeCombattantesDravonel* weakened = Intruder(30, 5);
    EXPECT_EQ(defence->iIntrudersPower, 70);
    EXPECT_EQ(defence->bEngage, 0) << "70 against 50";
    killed->iHealth = 0;
    weakened->iHealth /= 3;
    defence->RemoveIntruder(killed->Id);
    EXPECT_EQ(defence->iIntrudersPower, 70) << "one is still inside";
    defence->RemoveIntruder(weakened->Id);
    EXPECT_EQ(defence->iIntrudersPower, 0);
    EXPECT_EQ(defence->DangerOf(3)->danger, 0);
    EXPECT_EQ(defence->DangerOf(5)->danger, 0);
    GroupeCombattantesDravonel* next = Intruder(20, 3);
    EXPECT_EQ(defence->iIntrudersPower, 20);
    EXPECT_EQ(defence->DangerOf(3)->danger, 20);
    EXPECT_EQ(defence->bEngage, 1);
    defence->RemoveIntruder(next->Id);
  }
}

TEST_F(GeneraleIATest, WithAnEmptyReserveNobodyIsSent) {
  Threatened();
  DefendedPlace(3, 2);
  Intruder(20, 3);
  defence->Update();
  EXPECT_EQ(camp->lpNotFreeFightersListForAH->iNb_Slot_Inserted, 0);
  EXPECT_EQ(defence->iNbIntruders, 1);
}

// The postings of a place after the first sendings: n built junctions, R > I or not,
// each step chosen by the strength s posted so far; the place is done once s > I.
TEST_F(GeneraleIATest, ThePostingTableByJunctionsAndBalance) {
  struct Case {
    const char* name;
    int32_t junctions;
    int32_t groups;    // in the reserve, standing in the place
    int32_t strength;  // of each
    int32_t placeGuards, queenGuards;
  };
  // Two intruders of 20 and 15 (I = 35) each get a group first.
  const Case cases[] = {
      {"n 0: the place is left alone", 0, 6, 5, 0, 0},
      {"n 1: attacks only", 1, 6, 5, 0, 0},
      {"n 2, R > I: an attack first, and nobody is left to attack", 2, 4, 30, 0, 0},
      {"n 2, R <= I: guard, queen guard, until the reserve is empty", 2, 6, 5, 2, 2},
      {"n 2, R <= I: both queen slots taken count the last posting again", 2, 7, 5, 3, 2},
      {"n 3, R <= I: an attack first", 3, 7, 5, 0, 0},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    Threatened();
    anthill->RoomOfQueenWhereQueenIs = 4;
    DefendedPlace(3, c.junctions);
    for (int32_t i = 0; i < c.groups; ++i) Reserve(c.strength, 3);
    Intruder(20, 3);
    Intruder(15, 3);
    defence->Update();
    int32_t attacks = 0, placeGuards = 0;
    for (int32_t s = camp->lpNotFreeFightersListForAH->GetFirstSlot(); s != -1;
         s = camp->lpNotFreeFightersListForAH->GetNextSlot(s)) {
      GroupeCombattantesDravonel* g = *camp->lpNotFreeFightersListForAH->C_SLOTLIST_GetPointeurOnSlot(s);
      attacks += Order(g) == ORDER_ATTACK;
      placeGuards += Order(g) == ORDER_GO_TO_PLACE && g->GetCodedAction(LEVEL_ANTHILL_AI)->a == 3.0f;
    }
    EXPECT_EQ(attacks, 2);
    EXPECT_EQ(placeGuards, c.placeGuards);
    EXPECT_EQ((defence->QueenGuards[0] != -1) + (defence->QueenGuards[1] != -1), c.queenGuards);
  }
}

TEST_F(GeneraleIATest, OfTwoPlacesWithTheSameDangerOnlyTheFirstIsDefended) {
  Threatened();
  anthill->RoomOfQueenWhereQueenIs = 4;
  DefendedPlace(3, 2);
  DefendedPlace(5, 2);
  for (int32_t i = 0; i < 10; ++i) Reserve(5, 9);
  // A weak defence (R <= I): guards and queen guards until s > I = 40.
  defence->iDefencePower = 1;
  Intruder(20, 3);
  Intruder(20, 5);
  defence->Update();
  int32_t at3 = 0, at5 = 0;
  for (int32_t s = camp->lpNotFreeFightersListForAH->GetFirstSlot(); s != -1;
       s = camp->lpNotFreeFightersListForAH->GetNextSlot(s)) {
    const cCodedAction* a =
        (*camp->lpNotFreeFightersListForAH->C_SLOTLIST_GetPointeurOnSlot(s))->GetCodedAction(LEVEL_ANTHILL_AI);
    at3 += a->code == ORDER_GO_TO_PLACE && a->a == 3.0f;
    at5 += a->code == ORDER_GO_TO_PLACE && a->a == 5.0f;
  }
  EXPECT_EQ(at3 + at5, 5);
  EXPECT_TRUE(at3 == 0 || at5 == 0);
  EXPECT_EQ(camp->lpFreeFightersListForAH->iNb_Slot_Inserted, 1) << "one group is left for the other place";
}

TEST_F(GeneraleIATest, TheAlertPostsOneReserveGroupPerFourteenAtTheEntrance) {
  Threatened();
  const int32_t entrance = anthill->InAndOutPlaceID;
  C_AH_PLACE* door = Built(entrance, 2);
  for (int32_t k = 0; k < NB_JUNCTIONS; ++k) {
    if (!door->Junctions[k]) door->Junctions[k] = std::make_unique<C_AH_JUNCTION>();
    door->Junctions[k]->StateTemp = C_AH_JUNCTION::STATE_BUILT;
    door->Junctions[k]->Adjacent = 20 + k;
  }
  manager->ALERT_DEFENSE_ANTHILL = 1;
  anthill->RoomOfQueenWhereQueenIs = -1;
  for (int32_t d : {13, 14, 28}) {
    SCOPED_TRACE(d);
    while (defence->iNbDefenceGroups < d) Reserve(5, 9);
    // Every guard back in the reserve.
    for (int32_t s = camp->lpNotFreeFightersListForAH->GetFirstSlot(); s != -1;
         s = camp->lpNotFreeFightersListForAH->GetFirstSlot())
      defence->ReleaseGuard(s, true);
    defence->QueenGuards[0] = defence->QueenGuards[1] = -1;
    defence->Update();
    int32_t atEntrance = 0;
    for (int32_t s = camp->lpNotFreeFightersListForAH->GetFirstSlot(); s != -1;
         s = camp->lpNotFreeFightersListForAH->GetNextSlot(s)) {
      const float to =
          (*camp->lpNotFreeFightersListForAH->C_SLOTLIST_GetPointeurOnSlot(s))->GetCodedAction(LEVEL_ANTHILL_AI)->a;
      atEntrance += to >= 20.0f && to <= 22.0f;
    }
    EXPECT_EQ(atEntrance, d / 7 / 2);
  }
}

}  // namespace
