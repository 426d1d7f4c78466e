// Camp 8 of the running sample: its anthill files the groups its insects enter, and
// its defence answers a band that walks in.
#include <gtest/gtest.h>

#include <cstdint>

#include "ai/KindTools.h"
#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "insects/ElementGroupe.h"
#include "tests/sim/SampleWorld.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupOfQueen.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

enum { COMPUTER = 8, HUMAN = 0, FRAME_MS = 400, NB_LATTICE_ROOMS = 136 };

class CampEightRunTest : public PlayedSampleWorldFixture {
 protected:
  void Start() {
    ASSERT_FALSE(PlayedSampleWorldFixture::Start().bRefused);
    // The first frame, then single steps up to the camps' next 400 ms step: from there
    // every frame of eight steps ends on the step where the camps take their samples.
    Play(FRAME_MS);
    AlignOnSampleStep();
  }
  void AlignOnSampleStep() {
    for (int32_t k = 0; k < 8 && Time.MotionStep % 8 != 0; ++k) Play(cChronos::MOTION_STEP_MS);
  }
  void Frame() {
    Play(FRAME_MS);
    AlignOnSampleStep();
  }
};

// The group list of the place a group's insects stand in.
bool FiledIn(const C_AH_ANTHILL* anthill, int32_t place, const ObjetMonde* group) {
  const C_AH_PLACE* p = anthill ? anthill->GetPlace(place) : nullptr;
  const C_SLOTLIST<ObjetMonde*>* list = p ? p->lpInsectRegister : nullptr;
  for (int32_t slot = list ? list->GetFirstSlot() : -1; slot != -1; slot = list->GetNextSlot(slot))
    if (*list->C_SLOTLIST_GetPointeurOnSlot(slot) == group) return true;
  return false;
}

// The queens are laid out in their rooms at the mission start: each is filed in her
// room's group list, where the attack on the queen looks for her. When her insect walks
// into another place her group follows it there, and a group taken out of the world
// leaves its place.
TEST_F(CampEightRunTest, AGroupIsFiledInThePlaceItsInsectsEnterAndLeavesItWithTheWorld) {
  Start();
  for (int32_t c : {HUMAN, COMPUTER}) {
    SCOPED_TRACE(c);
    const C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(c);
    const C_AH_ANTHILL* anthill = camp ? camp->GetAnthill() : nullptr;
    ASSERT_NE(anthill, nullptr);
    ASSERT_NE(anthill->lpQueenGroup, nullptr);
    ASSERT_NE(anthill->RoomOfQueenWhereQueenIs, -1);
    EXPECT_TRUE(FiledIn(anthill, anthill->RoomOfQueenWhereQueenIs, anthill->lpQueenGroup));
    EXPECT_EQ(anthill->lpQueenGroup->iSituation_Index, anthill->RoomOfQueenWhereQueenIs);
    EXPECT_EQ(kinds::QueenInQueenRoom(c), anthill->lpQueenGroup->Id);
  }

  // The player's queen walks into another built place of her anthill.
  C_AH_ANTHILL* home = lpTheCamps->GetCivilizedCamp(HUMAN)->GetAnthill();
  GroupeDravonel* queen = home->lpQueenGroup;
  const int32_t room = home->RoomOfQueenWhereQueenIs;
  int32_t other = -1;
  for (int32_t i = 0; i < NB_LATTICE_ROOMS * 2 && other == -1; ++i)
    if (i != room && home->GetBuiltPlace(i) && lpTheAnthills->GetLatticePlace(i)) other = i;
  ASSERT_NE(other, -1);
  const C_AH_PATTERN_OF_PLACE* there = lpTheAnthills->GetLatticePlace(other);
  ElementGroupe* insect = queen->LeaderInsect();
  ASSERT_NE(insect, nullptr);
  insect->UpdatePlace(home->OrigineAH[0] + there->x, home->OrigineAH[1] + there->y);
  ASSERT_EQ(insect->iSituation_Index, other);
  EXPECT_TRUE(FiledIn(home, other, queen));
  EXPECT_FALSE(FiledIn(home, room, queen));
  EXPECT_EQ(queen->iSituation_Index, other);
  EXPECT_EQ(queen->Old_iSituation_Index, room);
  EXPECT_EQ(kinds::QueenInQueenRoom(HUMAN), -1) << "no queen in her room";

  // A band of the player's soldiers enters the anthill at its entrance place; taken out
  // of the world, it leaves the place.
  GroupeDravonel* soldiers = nullptr;
  for (int32_t id = 0; id < NB_WORLD_IDS && !soldiers; ++id)
    if (GroupeDravonel* g = GetGroupFromWorldId(id); g && g->Camp == HUMAN && g->IsFighterGroup() && g->iSituation == 0)
      soldiers = g;
  ASSERT_NE(soldiers, nullptr);
  soldiers->EnterAnthill(HUMAN, home->InAndOutPlaceID);
  EXPECT_EQ(soldiers->iSituation, HUMAN + 1);
  EXPECT_TRUE(FiledIn(home, home->InAndOutPlaceID, soldiers));
  soldiers->RemoveFromWorld();
  EXPECT_FALSE(FiledIn(home, home->InAndOutPlaceID, soldiers));
  EXPECT_EQ(soldiers->iSlotInPlaceGroupList, -1);
}

// A band of the player's soldiers that walks into the computer camp's anthill is an
// intruder: the alert calls the camp's fighters home to its defence, which sends one
// of them against the band with an order of the anthill's defence.
TEST_F(CampEightRunTest, APlayerBandInsideTheComputersAnthillIsAttackedByItsDefence) {
  Start();
  C_AH_ANTHILL* theirs = lpTheCamps->GetCivilizedCamp(COMPUTER)->GetAnthill();
  ASSERT_NE(theirs, nullptr);
  GroupeDravonel* soldiers = nullptr;
  for (int32_t id = 0; id < NB_WORLD_IDS && !soldiers; ++id)
    if (GroupeDravonel* g = GetGroupFromWorldId(id); g && g->Camp == HUMAN && g->IsFighterGroup() && g->iSituation == 0)
      soldiers = g;
  ASSERT_NE(soldiers, nullptr);
  const int32_t intruder = soldiers->Id;
  soldiers->EnterAnthill(COMPUTER, theirs->InAndOutPlaceID);
  ASSERT_EQ(soldiers->iSituation, COMPUTER + 1);
  bool attacked = false;
  // At most a game minute.
  for (int32_t f = 0; f < 60000 / FRAME_MS && !attacked; ++f) {
    Frame();
    for (int32_t id = 0; id < NB_WORLD_IDS && !attacked; ++id) {
      const GroupeDravonel* g = GetGroupFromWorldId(id);
      if (!g || g->Camp != COMPUTER || g->mort) continue;
      const cCodedAction& defence = g->Actions[LEVEL_ANTHILL_AI];
      attacked = !defence.IsEmpty() && defence.code == ORDER_ATTACK && static_cast<int32_t>(defence.a) == intruder;
    }
  }
  EXPECT_TRUE(attacked);
}

// A band of the player's soldiers taken out of the world inside the computer camp's
// anthill leaves it as if it walked out: the camp's observer stops counting an enemy
// inside, and the anthill no longer holds a player group for the player's map.
TEST_F(CampEightRunTest, ABandTakenOutOfTheWorldInsideAnEnemyAnthillIsNoLongerCountedThere) {
  Start();
  C_CAMP_CIVILIZED* computer = lpTheCamps->GetCivilizedCamp(COMPUTER);
  C_AH_ANTHILL* theirs = computer->GetAnthill();
  ASSERT_NE(theirs, nullptr);
  ASSERT_NE(computer->IA_Observator, nullptr);
  GroupeDravonel* soldiers = nullptr;
  for (int32_t id = 0; id < NB_WORLD_IDS && !soldiers; ++id)
    if (GroupeDravonel* g = GetGroupFromWorldId(id); g && g->Camp == HUMAN && g->IsFighterGroup() && g->iSituation == 0)
      soldiers = g;
  ASSERT_NE(soldiers, nullptr);
  const int32_t enemies = computer->IA_Observator->GetNbEnemiesInAnthill();
  const int32_t players = theirs->GetNbPlayerGroupsInside();
  soldiers->EnterAnthill(COMPUTER, theirs->InAndOutPlaceID);
  ASSERT_EQ(soldiers->iSituation, COMPUTER + 1);
  EXPECT_EQ(computer->IA_Observator->GetNbEnemiesInAnthill(), enemies + 1);
  EXPECT_EQ(theirs->GetNbPlayerGroupsInside(), players + 1);
  soldiers->RemoveFromWorld();
  EXPECT_EQ(computer->IA_Observator->GetNbEnemiesInAnthill(), enemies);
  EXPECT_EQ(theirs->GetNbPlayerGroupsInside(), players);
}

}  // namespace
