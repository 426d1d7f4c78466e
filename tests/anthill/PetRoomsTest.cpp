// The rooms that breed beetles, gnats and greenflies: one group per action time up to
// the room's number, which groups count as present, the departures of starving groups
// one per DtLeave, the greenflies' outings, and what the rooms show of their food.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anthill/RoomKinds.h"
#include "anthill/RoomOfPets.h"
#include "core/Sender.h"
#include "tests/anthill/ColonyRoomsFixture.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfFlying.h"
#include "world/GroupOfGnats.h"
#include "world/GroupOfPets.h"

namespace {

enum { BEETLE_ROOM = 1, GNAT_ROOM = 2, GREENFLY_ROOM = 3, ACTION_TIME = 1000 };

std::vector<S_EVENEMENTSENT> leaves;

class PetRoomsTest : public ColonyRoomsFixture {
 protected:
  void SetUp() override {
    ColonyRoomsFixture::SetUp();
    InitSender();
    leaves.clear();
    S_RECEIVER receiver = {[](S_EVENEMENTSENT* e, S_RECEIVER*) { leaves.push_back(*e); }, nullptr, nullptr, nullptr};
    lpSender->Subscribe(lpSender->AddReceiver(receiver), EVENT_PETS_LEAVE);
  }
  void TearDown() override {
    groups.clear();
    CloseSender();
    ColonyRoomsFixture::TearDown();
  }

  // A group of the kind, at home in the room or elsewhere, as hungry as asked.
  template <class Group>
  Group* NewGroup(const C_AH_PLACE* room, bool home, float hunger = 0.0f) {
    S_GROUP_CREATION record;
    record.camp = CAMP;
    auto group = std::make_unique<Group>(&record);
    group->iSituation = home ? CAMP + 1 : 0;
    group->iSituation_Index = home ? room->INT_ID : -1;
    group->fHunger = hunger;
    Group* made = group.get();
    groups.push_back(std::move(group));
    return made;
  }
  // The room takes a group in a new place of its list.
  template <class Group>
  Group* Attach(C_AH_ROOM_OF_GENERATION* room, bool home, float hunger = 0.0f) {
    const int32_t slot = room->ReserveGroupSlot();
    EXPECT_NE(slot, -1);
    Group* group = NewGroup<Group>(room, home, hunger);
    room->AttachGroup(slot, group);
    return group;
  }
  int32_t SlotOf(const C_AH_ROOM_OF_GENERATION* room, const GroupeDravonel* group) const {
    for (int32_t s = room->lpGroups->GetFirstSlot(); s != -1; s = room->lpGroups->GetNextSlot(s))
      if (room->GetPetGroup(s)->lpGroup == group) return s;
    return -1;
  }

  std::vector<std::unique_ptr<GroupeDravonel>> groups;
};

// A beetle room whose spawned groups are made here: the sample has no beetle model.
class BreedingBeetles : public C_AH_ROOM_OF_BEETLES {
 public:
  void SpawnGroup(int32_t slot) override {
    S_GROUP_CREATION record;
    record.camp = iCamp;
    made.push_back(std::make_unique<GroupOfBeetles>(&record));
    AttachGroup(slot, made.back().get());
  }
  std::vector<std::unique_ptr<GroupeDravonel>> made;
};

TEST_F(PetRoomsTest, ARoomBreedsOneGroupPerActionTimeUpToItsNumberAndAgainAfterADeath) {
  BreedingBeetles room;
  room.InitRoom(BEETLE_ROOM, BEETLES, CAMP, 1);
  ASSERT_EQ(room.MaxNbOfGroups, 3);
  ASSERT_EQ(room.ActionTime, ACTION_TIME);
  const struct { int32_t ms, groups; } steps[] = {{999, 0}, {1, 1}, {1000, 2}, {1000, 3}, {1000, 3}, {1000, 3}};
  for (const auto& s : steps) {
    room.Update(s.ms, anthill);
    EXPECT_EQ(room.CountGroups(), s.groups);
    EXPECT_EQ(room.NbOfGroupsAttachedToRoom, s.groups);
  }
  room.RemoveGroup(room.lpGroups->GetFirstSlot());
  EXPECT_EQ(room.NbOfGroupsAttachedToRoom, 2);
  room.Update(1000, anthill);
  EXPECT_EQ(room.CountGroups(), 3);
  EXPECT_EQ(room.made.size(), 4u);
}

TEST_F(PetRoomsTest, AGroupThatCannotBeMadeGivesItsPlaceBack) {
  auto* beetles = Built<C_AH_ROOM_OF_BEETLES>(BEETLE_ROOM, BEETLES);
  ASSERT_NE(beetles, nullptr);
  beetles->Update(ACTION_TIME, anthill);
  EXPECT_EQ(beetles->CountGroups(), 0);
  EXPECT_EQ(beetles->NbOfGroupsAttachedToRoom, 0);
  EXPECT_EQ(beetles->NbOfGroupsPresentInRoom, 0);
}

TEST_F(PetRoomsTest, EveryDeathLowersTheAttachedCountButNeverBelowZero) {
  auto* beetles = Built<C_AH_ROOM_OF_BEETLES>(BEETLE_ROOM, BEETLES);
  Attach<GroupOfBeetles>(beetles, true);
  Attach<GroupOfBeetles>(beetles, true);
  const int32_t first = beetles->lpGroups->GetFirstSlot();
  const int32_t second = beetles->lpGroups->GetNextSlot(first);
  beetles->RemoveGroup(first);
  EXPECT_EQ(beetles->NbOfGroupsAttachedToRoom, 1);
  beetles->RemoveGroup(second);  // the last one too
  EXPECT_EQ(beetles->NbOfGroupsAttachedToRoom, 0);
  beetles->RemoveGroup(second);  // a place already free
  beetles->NbOfGroupsAttachedToRoom = 0;
  beetles->RemoveGroup(-1);
  EXPECT_EQ(beetles->NbOfGroupsAttachedToRoom, 0);
  EXPECT_EQ(beetles->CountGroups(), 0);
}

TEST_F(PetRoomsTest, GroupsAwayCountAgainstThoseAtHome) {
  const struct { int32_t home, away, present; } cases[] = {{2, 3, 0}, {3, 0, 3}, {3, 1, 2}, {0, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.home << " home, " << c.away << " away");
    anthill->m_lpmclPlacesBuilt.Delete(BEETLE_ROOM);
    auto* beetles = Built<C_AH_ROOM_OF_BEETLES>(BEETLE_ROOM, BEETLES);
    beetles->MaxNbOfGroups = 8;
    delete beetles->lpGroups;
    beetles->lpGroups = new C_SLOTLIST<S_AH_PET_GROUP>(8);
    const float food = beetles->fAvailableFood;
    for (int i = 0; i < c.home + c.away; ++i) Attach<GroupOfBeetles>(beetles, i < c.home, 50.0f);
    beetles->TimeSinceLastManageLunch = C_AH_ROOM_OF_GENERATION::FEEDING_DELAY;
    beetles->Manage(anthill, 10);
    EXPECT_EQ(beetles->NbOfGroupsPresentInRoom, c.present);
    if (c.present == 0) {
      // Nobody present: nobody eats, nobody starves.
      EXPECT_EQ(beetles->fAvailableFood, food);
      for (int32_t s = beetles->lpGroups->GetFirstSlot(); s != -1; s = beetles->lpGroups->GetNextSlot(s))
        EXPECT_EQ(beetles->GetPetGroup(s)->StarvingTimer, 0);
    }
  }
}

TEST_F(PetRoomsTest, AGroupBackHomeShowsItsIconAgainUnlessItHadLeft) {
  auto* beetles = Built<C_AH_ROOM_OF_BEETLES>(BEETLE_ROOM, BEETLES);
  GroupOfBeetles* back = Attach<GroupOfBeetles>(beetles, true);
  GroupOfBeetles* gone = Attach<GroupOfBeetles>(beetles, true);
  for (GroupOfBeetles* g : {back, gone}) {
    beetles->GetPetGroup(SlotOf(beetles, g))->bPresent = 0;
    g->bIsUnderControl = 0;
  }
  beetles->GetPetGroup(SlotOf(beetles, gone))->bLeft = 1;
  beetles->CountGroupsPresent();
  EXPECT_EQ(back->IsIconShown(), 1);
  EXPECT_EQ(gone->IsIconShown(), 0);
  EXPECT_EQ(beetles->NbOfGroupsPresentInRoom, 2);
}

TEST_F(PetRoomsTest, StarvingBeetlesLeaveForTheEntranceAtLeastDtLeaveApart) {
  auto* beetles = Built<C_AH_ROOM_OF_BEETLES>(BEETLE_ROOM, BEETLES);
  beetles->fAvailableFood = 0.0f;
  GroupOfBeetles* a = Attach<GroupOfBeetles>(beetles, true, 50.0f);
  GroupOfBeetles* b = Attach<GroupOfBeetles>(beetles, true, 50.0f);
  beetles->TimeSinceLastManageLunch = C_AH_ROOM_OF_GENERATION::FEEDING_DELAY;
  beetles->ActionTime = 1000000;  // no new group meanwhile
  std::vector<int32_t> leftAt;
  for (int32_t t = 100; t <= 12000; t += 100) {
    const size_t before = leaves.size();
    beetles->Manage(anthill, 100);
    if (leaves.size() > before) leftAt.push_back(t);
  }
  // Starving 2000 ms before the first departure, then one per 5000 ms.
  ASSERT_GE(leftAt.size(), 2u);
  EXPECT_EQ(leftAt[0], 2000);
  for (size_t i = 1; i < leftAt.size(); ++i) EXPECT_GT(leftAt[i] - leftAt[i - 1], 5000) << i;
  for (const S_EVENEMENTSENT& e : leaves) EXPECT_EQ(e.a, CAMP);
  // The first to leave goes to the entrance's floor with 236 as its third value.
  const GroupOfBeetles* first = beetles->GetPetGroup(SlotOf(beetles, a))->bLeft ? a : b;
  const cCodedAction& move = first->Actions[LEVEL_COLONY];
  EXPECT_EQ(move.code, ORDER_MOVE);
  EXPECT_EQ(move.c, 236);
  V3E_VECTOR door{};
  float h = 0.0f;
  anthill->GetGroundPoint(anthill->InAndOutPlaceID, 0.0f, 0.0f, &door, &h);
  EXPECT_FLOAT_EQ(move.a, door.x + anthill->Origin[0]);
  EXPECT_FLOAT_EQ(move.b, door.y + anthill->Origin[1]);
}

TEST_F(PetRoomsTest, HungryGnatsAwayStillStarveAndCanBeToldToLeave) {
  auto* gnats = Built<C_AH_ROOM_OF_GNATS>(GNAT_ROOM, GNATS);
  ASSERT_NE(gnats, nullptr);
  Attach<GroupOfGnats>(gnats, true);  // fed, at home
  GroupOfGnats* away = Attach<GroupOfGnats>(gnats, false, 50.0f);
  GroupOfGnats* homeAway = Attach<GroupOfGnats>(gnats, true);
  homeAway->iSituation = 0;  // also out
  gnats->TimeSinceLastManageLunch = C_AH_ROOM_OF_GENERATION::FEEDING_DELAY;
  gnats->ActionTime = 1000000;
  // One at home and two away count -1: nobody is looked after.
  gnats->Manage(anthill, 100);
  EXPECT_EQ(gnats->NbOfGroupsPresentInRoom, 0);
  EXPECT_EQ(gnats->GetPetGroup(SlotOf(gnats, away))->StarvingTimer, 0);
  // With two at home and one away, the one away starves and leaves from where it is.
  homeAway->iSituation = CAMP + 1;
  for (int i = 0; i < 10; ++i) gnats->Manage(anthill, 100);
  EXPECT_EQ(gnats->NbOfGroupsPresentInRoom, 1);
  EXPECT_EQ(gnats->GetPetGroup(SlotOf(gnats, away))->bLeft, 1);
  EXPECT_EQ(away->Actions[LEVEL_COLONY].code, ORDER_MOVE);
  EXPECT_EQ(away->Actions[LEVEL_COLONY].c, 0);
}

TEST_F(PetRoomsTest, AGreenflyGroupGoesGrazingOnceNoneOfItsGreenfliesHoldsHoneydew) {
  auto* greenflies = Built<C_AH_ROOM_OF_GREENFLIES>(GREENFLY_ROOM, GREENFLIES);
  ASSERT_NE(greenflies, nullptr);
  GroupOfGreenflies* milked = Attach<GroupOfGreenflies>(greenflies, true);
  GroupOfGreenflies* full = Attach<GroupOfGreenflies>(greenflies, true);
  for (GroupOfGreenflies* g : {milked, full}) {
    S_AH_PET_GROUP* pet = greenflies->GetPetGroup(SlotOf(greenflies, g));
    pet->Greenflies = {{1, 0.0f, 0}, {2, 0.0f, 0}, {3, 0.0f, 0}};
  }
  const int32_t fullSlot = SlotOf(greenflies, full);
  greenflies->GetGreenfly(fullSlot, 2)->fHoneydew = 5.0f;
  greenflies->GetGreenfly(fullSlot, 3)->fHoneydew = 5.0f;
  greenflies->GetGreenfly(fullSlot, 2)->bReserved = 1;
  EXPECT_EQ(greenflies->CountFullGreenflies(), 2);
  int32_t number = 0;
  EXPECT_EQ(greenflies->FindFullGreenfly(&number), fullSlot);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(greenflies->GetGreenfly(fullSlot, 4), nullptr);
  EXPECT_EQ(greenflies->GetGreenfly(fullSlot, 0), nullptr);

  greenflies->UpdateSpecial();
  EXPECT_EQ(milked->Actions[LEVEL_COLONY].code, C_AH_ROOM_OF_GREENFLIES::ORDER_GRAZE);
  EXPECT_TRUE(full->Actions[LEVEL_COLONY].IsEmpty());
  EXPECT_EQ(greenflies->NbOfGroupsPresentInRoom, 1);
  EXPECT_EQ(greenflies->CountGroups(), 2);  // both keep their places

  // Back from grazing, the group is home and available again.
  milked->iRoomPlace = GREENFLY_ROOM;
  milked->iRoomSlot = SlotOf(greenflies, milked);
  milked->iTripState = GroupOfPets::TRIP_BACK;
  EXPECT_TRUE(milked->StepGraze(nullptr));
  EXPECT_EQ(greenflies->NbOfGroupsPresentInRoom, 2);
  EXPECT_EQ(greenflies->GetPetGroup(milked->iRoomSlot)->bPresent, 1);

  greenflies->GetGreenfly(fullSlot, 3)->fHoneydew = 0.0f;
  EXPECT_EQ(greenflies->FindFullGreenfly(&number), -1);
  EXPECT_EQ(number, -1);
}

TEST_F(PetRoomsTest, TheFoodPercentageAndTheActionTimeOfTheBreedingRooms) {
  auto* beetles = Built<C_AH_ROOM_OF_BEETLES>(BEETLE_ROOM, BEETLES);
  auto* gnats = Built<C_AH_ROOM_OF_GNATS>(GNAT_ROOM, GNATS);
  auto* greenflies = Built<C_AH_ROOM_OF_GREENFLIES>(GREENFLY_ROOM, GREENFLIES);
  EXPECT_EQ(beetles->GetFoodPercentage(), 25);  // 100 of 400
  EXPECT_EQ(gnats->GetFoodPercentage(), 0);
  EXPECT_EQ(greenflies->fAvailableFood, 100.0f);
  EXPECT_EQ(greenflies->GetFoodPercentage(), -1);  // keeps no food
  beetles->fAvailableFood = 401.0f;
  EXPECT_EQ(beetles->GetFoodPercentage(), 100);
  beetles->fAvailableFood = 2.0f;  // 0.5 %
  EXPECT_EQ(beetles->GetFoodPercentage(), 1);
  EXPECT_EQ(beetles->TakeFoodFromRoom(5.0f), 3.0f);
  EXPECT_EQ(beetles->fAvailableFood, 0.0f);

  beetles->iNbOfUnsatisfiedLunches = 2;  // 2 x 50 % more
  EXPECT_EQ(beetles->ComputeActionTime(), 2 * ACTION_TIME);
}

}  // namespace
