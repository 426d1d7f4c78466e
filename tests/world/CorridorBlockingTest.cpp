// A door held shut by a guarding group: both sides of the link blocked and the routes
// out of date, the insects in the doorway three times as fast, and everything given
// back when the group steps aside.
#include <gtest/gtest.h>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/Routes.h"
#include "anthill/TheAnthills.h"
#include "insects/ElementGroupe.h"
#include "tests/world/GroupsFixture.h"
#include "world/CorridorBlocking.h"
#include "world/GroupOfDoorkeepers.h"

namespace {

// Camp 0's anthill with room 0, its first door and the corridor behind it; a
// doorkeeper group of two insects walking at 30 and 12, recorded at that door.
class CorridorBlockingTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
    anthill = lpTheAnthills->GetAnthill(0);
    if (!anthill) {
      ASSERT_EQ(lpTheAnthills->CreateAnthill(2, 2, 50000.0f, 60000.0f, 0), 0);
      anthill = lpTheAnthills->GetAnthill(0);
    }
    room = anthill->GetBuiltPlace(0) ? anthill->GetBuiltPlace(0) : anthill->CreateBuiltPlace(0, 1, 0, 1, 100.0f);
    ASSERT_NE(room, nullptr);
    door = room->GetJunction(0);
    ASSERT_NE(door, nullptr);
    corridor = anthill->GetBuiltPlace(door->Adjacent)
                   ? anthill->GetBuiltPlace(door->Adjacent)
                   : anthill->CreateBuiltPlace(door->Adjacent, ROOM_CODE_CORRIDOR, 0, 1, 100.0f);
    ASSERT_NE(corridor, nullptr);
    for (int32_t i = 0; i < NB_JUNCTIONS && !twin; ++i)
      if (C_AH_JUNCTION* j = corridor->GetJunction(i); j && j->Adjacent == 0) twin = j;
    ASSERT_NE(twin, nullptr);
    door->StateTemp = twin->StateTemp = C_AH_JUNCTION::STATE_BUILT;
    door->DoorX = 10.0f;
    door->DoorY = 20.0f;
    keepers = Group<GroupOfDoorkeepers>(0, anthill->OrigineAH[0], anthill->OrigineAH[1]);
    for (float speed : {30.0f, 12.0f}) {
      auto* m = new ElementGroupe("", keepers, nullptr);
      ASSERT_NE(keepers->AddMember(m), GroupMemberList::NO_SLOT);
      m->fSpeed = speed;
      members.push_back(m);
    }
    blocking = keepers->lpBlocking.get();
    blocking->SetAnthill(0);
    blocking->SetPlace(0);
    blocking->SetDoor(0);
  }
  void ExpectDoors(int32_t state, int32_t occupant) {
    for (C_AH_JUNCTION* j : {door, twin}) {
      EXPECT_EQ(j->StateTemp, state);
      EXPECT_EQ(j->GetDoorkeeperID(), occupant);
    }
  }
  void ExpectSpeeds(float factor) {
    EXPECT_FLOAT_EQ(members[0]->fSpeed, 30.0f * factor);
    EXPECT_FLOAT_EQ(members[1]->fSpeed, 12.0f * factor);
  }

  C_AH_ANTHILL* anthill = nullptr;
  C_AH_PLACE* room = nullptr;
  C_AH_PLACE* corridor = nullptr;
  C_AH_JUNCTION* door = nullptr;
  C_AH_JUNCTION* twin = nullptr;
  GroupOfDoorkeepers* keepers = nullptr;
  C_CORRIDOR_BLOCKING_MODE* blocking = nullptr;
  std::vector<ElementGroupe*> members;
};

TEST_F(CorridorBlockingTest, BlockingHoldsBothSidesAndReleasingGivesTheSpeedsBack) {
  EXPECT_EQ(blocking->GetTwinDoor(), twin);
  anthill->RouteTables->Entry(0, 0, 1).Predecessor = 5;  // a route already worked out
  blocking->BlockWithGroup();
  EXPECT_TRUE(blocking->IsActive());
  ExpectDoors(JUNCTION_STATE_BLOCKED, keepers->Id);
  EXPECT_EQ(anthill->RouteTables->Entry(0, 0, 1).Predecessor, -1);
  ExpectSpeeds(3.0f);
  for (ElementGroupe* m : members) {
    EXPECT_EQ(m->bCanMove, 0);
    EXPECT_EQ(m->bHoldsDoor, 1);
  }
  const cCodedAction& order = *keepers->GetCodedAction(LEVEL_PLAYER);
  EXPECT_EQ(order.code, 1);
  EXPECT_EQ(order.a, static_cast<float>(keepers->Id));
  EXPECT_EQ(order.b, 1.0f);

  // A door already blocked is left as it is: the speeds are not raised twice.
  blocking->BlockWithGroup();
  ExpectSpeeds(3.0f);

  anthill->RouteTables->Entry(0, 0, 1).Predecessor = 5;
  blocking->ReleaseGroup();
  EXPECT_FALSE(blocking->IsActive());
  ExpectDoors(C_AH_JUNCTION::STATE_BUILT, -1);
  EXPECT_EQ(anthill->RouteTables->Entry(0, 0, 1).Predecessor, -1);
  ExpectSpeeds(1.0f);
  for (ElementGroupe* m : members) {
    EXPECT_EQ(m->bCanMove, 1);
    EXPECT_EQ(m->bHoldsDoor, 0);
  }
  // Released again, or released after the door alone was opened: the speeds stay.
  blocking->ReleaseGroup();
  ExpectSpeeds(1.0f);
  blocking->BlockWithGroup();
  blocking->Unblock();
  blocking->ReleaseGroup();
  ExpectSpeeds(3.0f);
}

// Both sides of the routes cross the door: the one over built places and the one that
// also reaches rooms under construction. A row worked out before the door changed would
// still cross a door now held, or go round one now free, where a game loaded from a
// save works its rows out afresh: every change of the door puts both out of date.
TEST_F(CorridorBlockingTest, EveryChangeOfTheDoorPutsTheRoutesOfBothSidesOutOfDate) {
  struct Case {
    const char* name;
    void (C_CORRIDOR_BLOCKING_MODE::*change)();
  } cases[] = {{"blocked with the group", &C_CORRIDOR_BLOCKING_MODE::BlockWithGroup},
               {"released by the group", &C_CORRIDOR_BLOCKING_MODE::ReleaseGroup},
               {"blocked alone", &C_CORRIDOR_BLOCKING_MODE::Block},
               {"opened alone", &C_CORRIDOR_BLOCKING_MODE::Unblock}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t side : {0, 1}) anthill->RouteTables->Entry(side, 0, 1).Predecessor = 5;
    (blocking->*c.change)();
    for (int32_t side : {0, 1}) EXPECT_EQ(anthill->RouteTables->Entry(side, 0, 1).Predecessor, -1) << side;
  }
}

TEST_F(CorridorBlockingTest, BlockAndUnblockSetTheDoorsAloneAndMissingLinksDoNothing) {
  blocking->Block();
  EXPECT_TRUE(blocking->IsActive());
  ExpectDoors(JUNCTION_STATE_BLOCKED, keepers->Id);
  ExpectSpeeds(1.0f);
  EXPECT_TRUE(keepers->GetCodedAction(LEVEL_PLAYER)->IsEmpty());
  blocking->Unblock();
  EXPECT_FALSE(blocking->IsActive());
  ExpectDoors(C_AH_JUNCTION::STATE_BUILT, -1);
  ExpectSpeeds(1.0f);

  // No such door, no such place, no such anthill: nothing happens.
  struct Case {
    int32_t anthill, place, door;
  } cases[] = {{0, 0, 7}, {0, 300, 0}, {5, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    blocking->SetAnthill(c.anthill);
    blocking->SetPlace(c.place);
    blocking->SetDoor(c.door);
    EXPECT_EQ(blocking->GetDoor(), nullptr);
    EXPECT_EQ(blocking->GetTwinDoor(), nullptr);
    blocking->BlockWithGroup();
    blocking->Block();
    EXPECT_FALSE(blocking->IsActive());
    blocking->Activate();
    blocking->ReleaseGroup();
    EXPECT_TRUE(blocking->IsActive());
    blocking->Deactivate();
    ExpectDoors(C_AH_JUNCTION::STATE_BUILT, -1);
    ExpectSpeeds(1.0f);
  }
}

// The group lets its door go however it ends holding it: a keeper that dies opens it
// and the keepers left walk again; a group merged away or taken out of the world opens
// it behind it. A group that holds no door opens none, even the one it last chose that
// another group holds now.
TEST_F(CorridorBlockingTest, TheDoorAGroupHoldsOpensWhenAKeeperDiesOrTheGroupLeavesTheWorld) {
  struct Case {
    const char* name;
    void (*end)(GroupOfDoorkeepers*);
  } cases[] = {
      {"a keeper dies", [](GroupOfDoorkeepers* g) { g->ReleaseDoor(); }},
      {"the group leaves the world", [](GroupOfDoorkeepers* g) { g->RemoveFromWorld(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    blocking->BlockWithGroup();
    ASSERT_TRUE(blocking->IsActive());
    c.end(keepers);
    EXPECT_FALSE(blocking->IsActive());
    ExpectDoors(C_AH_JUNCTION::STATE_BUILT, -1);
    ExpectSpeeds(1.0f);
    for (ElementGroupe* m : members) {
      EXPECT_EQ(m->bCanMove, 1);
      EXPECT_EQ(m->bHoldsDoor, 0);
    }
  }

  // Another group holds the door this one last chose.
  GroupOfDoorkeepers* others = Group<GroupOfDoorkeepers>(0, anthill->OrigineAH[0], anthill->OrigineAH[1]);
  C_CORRIDOR_BLOCKING_MODE* theirs = others->lpBlocking.get();
  theirs->SetAnthill(0);
  theirs->SetPlace(0);
  theirs->SetDoor(0);
  theirs->Block();
  keepers->ReleaseDoor();
  ExpectDoors(JUNCTION_STATE_BLOCKED, others->Id);
  theirs->Unblock();
}

TEST_F(CorridorBlockingTest, WithoutTheOtherSideOnlyTheDoorIsBlocked) {
  twin->Adjacent = 99;  // the corridor leads elsewhere
  EXPECT_EQ(blocking->GetTwinDoor(), nullptr);
  blocking->Block();
  EXPECT_EQ(door->StateTemp, JUNCTION_STATE_BLOCKED);
  EXPECT_EQ(twin->StateTemp, C_AH_JUNCTION::STATE_BUILT);
  twin->Adjacent = 0;
}

}  // namespace
