// The construction planner of a computer camp: its file, the room it asks for, the
// place it chooses and the period of its steps.
#include "anthill/RoomOfStock.h"
#include "tests/ai/AIFixture.h"

namespace {

using AnthillIATest = AIFixture;

TEST_F(AnthillIATest, TheAIFileIsTheLevelsFileOfTheCampOrInASkirmishTheFileOfItsOwnChosenPlayer) {
  // One entry for each computer player, counted from camp 8: camp 8 takes entry 0 and so ARMY3,
  // camp 9 takes entry 1 and so ARMY6.
  iNombreIA[0] = 3;
  iNombreIA[1] = 6;
  struct Case {
    int skirmish;
    int32_t camp;
    const char* path;
  };
  // Outside a skirmish the file number is the camp less 8, so camp 10 reads ARMY2, whatever
  // iNombreIA holds.
  const Case cases[] = {{0, 8, "..\\Niveaux\\TEST\\ARMY0.ini"},
                        {0, 10, "..\\Niveaux\\TEST\\ARMY2.ini"},
                        {1, 8, "Niveaux\\SKIRMISH\\COMMON\\ARMY3.ini"},
                        {1, 9, "Niveaux\\SKIRMISH\\COMMON\\ARMY6.ini"}};
  for (const Case& c : cases) {
    bSkirmish = static_cast<BYTE>(c.skirmish);
    EXPECT_EQ(ArmyIniPath(c.camp), c.path) << c.skirmish << " " << c.camp;
  }
}

TEST_F(AnthillIATest, EverySectionNamedGeneralIsReadAndTheLastWins) {
  // The section name is matched by its beginning and without regard to case, so general2 counts as
  // a general section while OTHER and its value 1 are passed over. The file has to exist before
  // MakeCamps, which creates the planner that reads it.
  folder.Write("NIVEAUX/TEST/ARMY0.ini",
               "[General]\nDeltaTimeDeBase=700\nCoefTime=3\n[OTHER]\nDeltaTimeDeBase=1\n"
               "[general2]\nDeltaTimeDeBase=900\nNB_SAMPLE_OF_MATERIAL=8\n");
  MakeCamps();
  const C_AH_IA* ia = camp->IA_Anthill;
  EXPECT_EQ(ia->TimeToBuild, 900);
  // CoefTime=3 from the first section is not carried over: each matching section sets the values
  // afresh, with defaults for the keys it lacks.
  EXPECT_EQ(ia->CoefToBuild, 10000) << "the last section lacks it: its default";
  EXPECT_EQ(ia->iNbSampleOfMaterialForIA, 8);
}

TEST_F(AnthillIATest, AMissingFileLeavesTheDefaults) {
  MakeCamps();
  const C_AH_IA* ia = camp->IA_Anthill;
  EXPECT_EQ(ia->TimeToBuild, 2000);
  EXPECT_EQ(ia->CoefToBuild, 10000);
  EXPECT_EQ(ia->iNbSampleOfMaterialForIA, 5);
}

// The rules of the room to build, first that applies. Stock rooms hold 100 samples.
TEST_F(AnthillIATest, TheRoomToBuildFollowsTheFirstRuleThatApplies) {
  enum { NONE = -1, OEU1 = 0, ECL2 = 4, SOL1 = 5, ENT1 = 6, ENT2 = 7, GAR1 = 13, GAR2 = 14 };
  struct Room {
    int32_t code;
    bool building;
    // Against a capacity of 100, the number of samples is also the percentage the rule compares
    // with 90.
    int32_t samples;  // stock rooms
    bool full;
  };
  struct Case {
    const char* what;
    std::vector<Room> rooms;  // rooms 1, 2, ... in order; room 0 is the entrance
    int32_t entrance;         // code of a built entrance, -1 none
    int32_t expected;
  };
  // The rows go down the order of the rules, so each later row has to satisfy the earlier ones
  // first. Most therefore start with an ENT1 at 10 samples, which settles the stock rule, and then
  // an ECL2 that is not full, which settles the hatching rule. A room under construction already
  // counts as present, so it is not ordered twice.
  const Case cases[] = {
      {"a guard at the entrance", {{ENT1, false, 10, false}}, GAR2, ENT2},
      {"a guard 1 at the entrance", {{ENT1, false, 10, false}}, GAR1, ENT2},
      {"no stock room", {}, -1, ENT2},
      {"the stock room is 90 % full, even without egg rooms", {{ENT1, false, 90, false}}, -1, ENT2},
      {"every stock room full", {{ENT1, false, 95, false}, {ENT2, false, 99, false}}, -1, ENT2},
      {"one stock room below 90 %", {{ENT1, false, 95, false}, {ENT2, false, 89, false}}, -1, ECL2},
      {"a stock room being built", {{ENT1, true, 0, false}}, -1, ECL2},
      {"the hatching room is full", {{ENT1, false, 10, false}, {ECL2, false, 0, true}}, -1, ECL2},
      {"a hatching room being built, no egg room", {{ENT1, false, 10, false}, {ECL2, true, 0, false}}, -1, OEU1},
      {"eggs but no nursery", {{ENT1, false, 10, false}, {ECL2, false, 0, false}, {OEU1, true, 0, false}}, -1, SOL1},
      {"a nursery alone", {{ENT1, false, 10, false}, {ECL2, false, 0, false}, {SOL1, false, 0, true}}, -1, OEU1},
      {"both, one being built",
       {{ENT1, false, 10, false}, {ECL2, false, 0, false}, {OEU1, false, 0, true}, {SOL1, true, 0, false}},
       -1,
       NONE},
      {"both built, not all full",
       {{ENT1, false, 10, false}, {ECL2, false, 0, false}, {OEU1, false, 0, true}, {SOL1, false, 0, false}},
       -1,
       NONE},
      {"both built and full",
       {{ENT1, false, 10, false}, {ECL2, false, 0, false}, {OEU1, false, 0, true}, {SOL1, false, 0, true}},
       -1,
       SOL1},
  };
  MakeCamps();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one anthill, so both lists are emptied and the entrance is put back at room
    // 0 before each.
    anthill->m_lpmclPlacesBuilt.Clear();
    anthill->m_lpmclPlacesBuilding.Clear();
    anthill->InAndOutPlaceID = 0;
    if (c.entrance != -1) {
      ASSERT_NE(Built(0, c.entrance), nullptr);
    }
    // Room 0 is kept for the entrance, even in the cases that leave it unbuilt.
    int32_t index = 1;
    for (const Room& r : c.rooms) {
      C_AH_PLACE* place = r.building ? Building(index, r.code) : Built(index, r.code);
      ASSERT_NE(place, nullptr);
      ++index;
      // The fill state is set on finished rooms only.
      if (r.building) continue;
      // The class of a place depends on its code, so the casts pick what applies: samples for a
      // stock room, the full flag for a room. An entrance guard is not in this list.
      if (auto* stock = dynamic_cast<C_AH_ROOM_OF_STOCK*>(place)) stock->TotalNbSamples = r.samples;
      if (auto* room = dynamic_cast<C_AH_ROOM*>(place)) room->bFull = r.full ? 1 : 0;
    }
    EXPECT_EQ(camp->IA_Anthill->ChooseRoomType(), c.expected);
  }
}

// The search starts at the friend room, an egg room at room 0. With room 0's first
// neighbour a built (a stock room), a's rooms below are one level deeper and one step
// further than room 0's other neighbour b.
TEST_F(AnthillIATest, ThePlaceCostsWeighDepthAgainstDistanceAndTiesGoToTheFirstFound) {
  enum { ELC1 = 9, ELP1 = 10, ELM1 = 11, GAR2 = 14 };
  MakeCamps();
  const C_AH_PATTERN_OF_PLACE* room0 = lpTheAnthills->GetLatticePlace(0);
  // Both a and b are read from junctions of room 0, so the lattice must give it at least two.
  ASSERT_GE(room0->GetNbJunctions(), 2);
  // Junction order decides ties, so the neighbour behind junction 0 is the one expected when costs
  // are equal.
  const int32_t a = room0->GetJunction(0)->OtherSide;
  const int32_t b = room0->GetJunction(1)->OtherSide;
  const C_AH_PATTERN_OF_PLACE* below = lpTheAnthills->GetLatticePlace(a);
  int32_t c = -1;
  for (int32_t j = 0; j < NB_JUNCTIONS && c == -1; ++j)
    if (const C_AH_JUNCTION* junction = below->GetJunction(j); junction && junction->Kind == C_AH_JUNCTION::KIND_DOWN)
      c = junction->OtherSide;
  // The expected choices below depend on these levels, so the shape of the lattice is checked
  // before the planner is asked.
  ASSERT_EQ(lpTheAnthills->GetLevelOfPlace(a), 1);
  ASSERT_EQ(lpTheAnthills->GetLevelOfPlace(c), 2);
  C_AH_IA* ia = camp->IA_Anthill;

  ASSERT_NE(Built(0, 0), nullptr);
  EXPECT_EQ(ia->ChoosePlace(ELP1), a) << "every neighbour of room 0 costs the same: the first";
  // Once built, a can no longer be chosen, but the search passes through it to c. If one level
  // down lowers the level cost by 1, c against b gains 3 and loses 1 for ELC1, so c wins; for ELP1
  // it gains 1 and loses 2, so b wins.
  ASSERT_NE(Built(a, 6), nullptr);
  EXPECT_EQ(ia->ChoosePlace(ELC1), c) << "3 x level cost + depth: deeper wins";
  EXPECT_EQ(ia->ChoosePlace(ELP1), b) << "level cost + 2 x depth: nearer wins";
  EXPECT_EQ(ia->ChoosePlace(ELM1), -1) << "levels outside the lattice";
  EXPECT_EQ(ia->ChoosePlace(GAR2), anthill->InAndOutPlaceID) << "no friend, no altitude: the entrance";
  EXPECT_EQ(ia->ChoosePlace(12), -1) << "a code the race lacks";

  // No friend room and no built room on the levels searched: the first room of the
  // shallowest level allowed.
  anthill->m_lpmclPlacesBuilt.Clear();
  // ELC1 has MinLevel 1, hence the first room of level 1.
  EXPECT_EQ(ia->ChoosePlace(ELC1), lpTheAnthills->FirstRoomOfLevel[1]);
}

TEST_F(AnthillIATest, APlanningStepWaitsAWholePeriodAndOrdersTheRoomItChose) {
  folder.Write("NIVEAUX/TEST/ARMY0.ini", "[General]\nDeltaTimeDeBase=1000\n");
  MakeCamps();
  C_AH_IA* ia = camp->IA_Anthill;
  // An egg room at the surface and no stock room: a stock room is ordered.
  anthill->m_lpmclPlacesBuilt.Clear();
  ASSERT_NE(Built(0, 0), nullptr);
  // Time adds up over calls: 999 is one short, and the next call with 1 brings it to exactly 1000,
  // which is enough for a step.
  ia->Update(999);
  EXPECT_TRUE(LoggedWith("C_AH_IA::OrderBuildPlace").empty()) << "the period is not over";
  ia->Update(1);
  const std::vector<std::string> orders = LoggedWith("C_AH_IA::OrderBuildPlace");
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(ia->iTimeSinceLastStep, 0);
  EXPECT_GT(anthill->NbBuildingRooms, 0) << "the anthill took the order";
  // The count restarted from 0 at the order, so another 999 stays below the period and the log
  // still holds one order.
  ia->Update(999);
  EXPECT_EQ(LoggedWith("C_AH_IA::OrderBuildPlace").size(), 1u);
}

TEST_F(AnthillIATest, AnAnthillOf136BuiltRoomsNeverOrdersARoom) {
  MakeCamps();
  // Filling the lattice with egg rooms leaves no free place and no stock room, so the wish for a
  // stock room remains.
  for (int32_t r = 0; r < NB_AH_ROOMS; ++r) ASSERT_NE(Built(r, 0), nullptr);
  ASSERT_EQ(anthill->NbBuiltRooms, 136);
  C_AH_IA* ia = camp->IA_Anthill;
  // Shows that the missing order comes from the full anthill and not from a planner that has
  // nothing to ask for.
  ASSERT_NE(ia->ChooseRoomType(), -1) << "it still wants a stock room";
  for (int i = 0; i < 5; ++i) {
    // Each pass gives one whole period, so the planner takes a step every time and would have had
    // five chances to order.
    ia->Update(ia->TimeToBuild);
    EXPECT_EQ(ia->iTimeSinceLastStep, 0) << "a step that orders nothing waits a whole period again";
  }
  EXPECT_TRUE(LoggedWith("C_AH_IA::OrderBuildPlace").empty());
  EXPECT_EQ(anthill->NbBuildingRooms, 0);
}

}  // namespace
