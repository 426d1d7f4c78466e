// The rooms that breed beetles, gnats and greenflies: one group per action time up to
// the room's number, which groups count as present, the departures of starving groups
// one per DtLeave, the greenflies' outings, and what the rooms show of their food; and
// the groups' side of it: presence follows the place their insects walk into, a group
// sent out vanishes and frees its place, greenflies bring their honeydew home.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anthill/JobsCarry.h"
#include "anthill/RoomKinds.h"
#include "anthill/RoomOfPets.h"
#include "core/Sender.h"
#include "insects/ElementGroupe.h"
#include "insects/GroundInsects.h"
#include "surface/ZRList.h"
#include "tests/anthill/ColonyRoomsFixture.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfFlying.h"
#include "world/GroupOfGnats.h"
#include "world/GroupOfPets.h"
#include "world/GroupOfWorkers.h"

namespace {

enum { BEETLE_ROOM = 1, GNAT_ROOM = 2, GREENFLY_ROOM = 3, ACTION_TIME = 1000 };

std::vector<S_EVENEMENTSENT> leaves;

class PetRoomsTest : public ColonyRoomsFixture {
 protected:
  void SetUp() override {
    ColonyRoomsFixture::SetUp();
    // A level without a zone to graze in.
    ASSERT_EQ(lpZRList, nullptr);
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

// A group that dies at home is no longer present there; one that dies away had left the
// present ones already. The greenflies' room never counts its groups again: three
// groups killed at home one after the other in its two places leave none present (a
// count above the places would make the saved game unloadable).
TEST_F(PetRoomsTest, AGroupThatDiesAtHomeIsNoLongerPresent) {
  auto* greenflies = Built<C_AH_ROOM_OF_GREENFLIES>(GREENFLY_ROOM, GREENFLIES);
  ASSERT_NE(greenflies, nullptr);
  ASSERT_EQ(greenflies->MaxNbOfGroups, 2);
  for (int kill = 0; kill < 3; ++kill) {
    GroupOfGreenflies* group = Attach<GroupOfGreenflies>(greenflies, true);
    EXPECT_EQ(greenflies->NbOfGroupsPresentInRoom, 1);
    group->RemoveFromWorld();
    EXPECT_EQ(greenflies->NbOfGroupsPresentInRoom, 0) << "after death " << kill + 1;
    EXPECT_EQ(greenflies->CountGroups(), 0);
  }

  // One group holds honeydew and stays; the other, milked, goes grazing.
  const struct {
    const char* dies;
    bool home;
    int32_t present;
  } cases[] = {{"the group away", false, 1}, {"the group at home", true, 0}};
  GroupOfGreenflies* home = Attach<GroupOfGreenflies>(greenflies, true);
  GroupOfGreenflies* away = Attach<GroupOfGreenflies>(greenflies, true);
  greenflies->GetPetGroup(SlotOf(greenflies, home))->Greenflies = {{1, 5.0f, 0}};
  greenflies->GetPetGroup(SlotOf(greenflies, away))->Greenflies = {{1, 0.0f, 0}};
  greenflies->UpdateSpecial();
  ASSERT_EQ(greenflies->NbOfGroupsPresentInRoom, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dies);
    (c.home ? home : away)->RemoveFromWorld();
    EXPECT_EQ(greenflies->NbOfGroupsPresentInRoom, c.present);
  }
  EXPECT_EQ(greenflies->CountGroups(), 0);
  EXPECT_EQ(greenflies->NbOfGroupsAttachedToRoom, 0);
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
  EXPECT_FLOAT_EQ(move.a, door.x + anthill->OrigineAH[0]);
  EXPECT_FLOAT_EQ(move.b, door.y + anthill->OrigineAH[1]);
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

// The greenfly a milker reserved goes back to the room however the milking ends:
// given up (the honeydew work stopped, a new order, no way there) or finished early.
// A group whose order was already replaced is given up under the new order's code,
// which finishing alone does not know as milking. A group that dies or is merged away
// gives its job up as it leaves the world.
TEST_F(PetRoomsTest, AMilkersReservedGreenflyIsReleasedHoweverItsJobEnds) {
  constexpr int32_t STOCK_ROOM = 4;
  auto* greenflies = Built<C_AH_ROOM_OF_GREENFLIES>(GREENFLY_ROOM, GREENFLIES);
  ASSERT_NE(greenflies, nullptr);
  ASSERT_NE(Built(STOCK_ROOM, STOCK), nullptr);
  GroupOfGreenflies* pets = Attach<GroupOfGreenflies>(greenflies, true);
  const int32_t slot = SlotOf(greenflies, pets);
  greenflies->GetPetGroup(slot)->Greenflies = {{1, 1.0f, 0}};
  const struct {
    const char* name;
    void (*end)(GroupOfWorkers&);
  } ends[] = {{"abandoned", [](GroupOfWorkers& g) { g.AbandonJob(); }},
              {"finished", [](GroupOfWorkers& g) { g.FinishJob(); }},
              {"abandoned after a move replaced its order",
               [](GroupOfWorkers& g) {
                 g.GiveOrder(ORDER_MOVE, LEVEL_COLONY, 100.0f, 100.0f, 0);
                 g.AbandonJob();
               }},
              {"abandoned with its order cleared",
               [](GroupOfWorkers& g) {
                 g.ClearLevel(LEVEL_COLONY);
                 g.AbandonJob();
               }},
              {"its group gone from the world", [](GroupOfWorkers& g) { g.RemoveFromWorld(); }}};
  for (const auto& e : ends) {
    SCOPED_TRACE(e.name);
    greenflies->GetGreenfly(slot, 1)->bReserved = 0;  // whatever the case before did
    auto* milker = NewGroup<GroupOfWorkers>(greenflies, true);
    milker->GiveOrder(17, LEVEL_COLONY, static_cast<float>(GREENFLY_ROOM), static_cast<float>(STOCK_ROOM), 0);
    milker->SetJob(17);
    milker->Job.iRoomA = GREENFLY_ROOM;
    milker->Job.iRoomB = STOCK_ROOM;
    V3E_VECTOR at{};
    ASSERT_TRUE(FindGreenflyToMilk(CAMP, GREENFLY_ROOM, *milker, &at));
    ASSERT_EQ(greenflies->GetGreenfly(slot, 1)->bReserved, 1);
    int32_t number = 0;
    EXPECT_EQ(greenflies->FindFullGreenfly(&number), -1) << "held by the milker";
    e.end(*milker);
    EXPECT_EQ(greenflies->GetGreenfly(slot, 1)->bReserved, 0);
    EXPECT_EQ(greenflies->FindFullGreenfly(&number), slot);
    EXPECT_EQ(milker->Job.iGreenflySlot, -1);
  }
}

// A greenfly group that leaves its room takes its greenflies' reservations with it: a
// group that comes into the same place of the room later is not milked, nor freed,
// under a reservation made for the one before.
TEST_F(PetRoomsTest, AMilkersReservationGoesWithTheGreenflyGroupThatLeaves) {
  constexpr int32_t STOCK_ROOM = 4;
  auto* greenflies = Built<C_AH_ROOM_OF_GREENFLIES>(GREENFLY_ROOM, GREENFLIES);
  ASSERT_NE(greenflies, nullptr);
  ASSERT_NE(Built(STOCK_ROOM, STOCK), nullptr);
  auto milker = [&] {
    auto* group = NewGroup<GroupOfWorkers>(greenflies, true);
    group->GiveOrder(17, LEVEL_COLONY, static_cast<float>(GREENFLY_ROOM), static_cast<float>(STOCK_ROOM), 0);
    group->SetJob(17);
    group->Job.iRoomA = GREENFLY_ROOM;
    group->Job.iRoomB = STOCK_ROOM;
    return group;
  };
  GroupOfGreenflies* leaving = Attach<GroupOfGreenflies>(greenflies, true);
  const int32_t slot = SlotOf(greenflies, leaving);
  greenflies->GetPetGroup(slot)->Greenflies = {{1, 1.0f, 0}};
  GroupOfWorkers* first = milker();
  V3E_VECTOR at{};
  ASSERT_TRUE(FindGreenflyToMilk(CAMP, GREENFLY_ROOM, *first, &at));
  ASSERT_EQ(first->Job.iGreenflySlot, slot);

  leaving->LeaveHomeRoom();
  EXPECT_EQ(first->Job.iGreenflySlot, -1);

  // A new group in the same place, its greenfly reserved by another milker.
  GroupOfGreenflies* coming = Attach<GroupOfGreenflies>(greenflies, true);
  ASSERT_EQ(SlotOf(greenflies, coming), slot);
  greenflies->GetPetGroup(slot)->Greenflies = {{1, 1.0f, 0}};
  GroupOfWorkers* second = milker();
  ASSERT_TRUE(FindGreenflyToMilk(CAMP, GREENFLY_ROOM, *second, &at));
  EXPECT_FALSE(TakeGreenflyHoneydew(*first)) << "the first milker's greenfly went";
  first->AbandonJob();
  EXPECT_EQ(greenflies->GetGreenfly(slot, 1)->bReserved, 1) << "still the second milker's";
  EXPECT_EQ(greenflies->GetGreenfly(slot, 1)->fHoneydew, 1.0f);
  EXPECT_TRUE(TakeGreenflyHoneydew(*second));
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
  // A time from the file at the int's bound stays there, however slowed.
  C_AH_ROOM_FEATURES slow;
  slow.DtActionEff0 = 2147483647.0f;
  C_AH_ROOM_FEATURES* features = beetles->Features;
  beetles->Features = &slow;
  EXPECT_EQ(beetles->ComputeActionTime(), INT32_MAX);
  beetles->Features = features;
}

// A group whose insect stands at the centre of a lattice place of the anthill: the
// insect is filed there, and its group with it.
void WalkInto(C_AH_ANTHILL* anthill, int32_t camp, GroupeDravonel* group, int32_t place) {
  const C_AH_PATTERN_OF_PLACE* there = lpTheAnthills->GetLatticePlace(place);
  ElementGroupe* insect = group->LeaderInsect();
  ASSERT_NE(there, nullptr);
  ASSERT_NE(insect, nullptr);
  insect->iSituation = camp + 1;
  insect->UpdatePlace(anthill->OrigineAH[0] + there->x, anthill->OrigineAH[1] + there->y);
  ASSERT_EQ(group->iSituation_Index, place);
}

TEST_F(PetRoomsTest, PresenceFollowsThePlaceTheGroupsInsectsWalkIntoAndAPetWalkingBackCountsAgain) {
  constexpr int32_t ELSEWHERE = 0;
  ASSERT_NE(Built(ELSEWHERE, EGGS), nullptr);
  const struct { int32_t home, away, present; } cases[] = {{2, 3, 0}, {3, 0, 3}, {3, 1, 2}, {1, 1, 0}, {0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.home << " home, " << c.away << " away");
    anthill->m_lpmclPlacesBuilt.Delete(GNAT_ROOM);
    auto* gnats = Built<C_AH_ROOM_OF_GNATS>(GNAT_ROOM, GNATS);
    gnats->MaxNbOfGroups = 8;
    delete gnats->lpGroups;
    gnats->lpGroups = new C_SLOTLIST<S_AH_PET_GROUP>(8);
    gnats->ActionTime = 1000000;  // no group of its own meanwhile
    std::vector<GroupOfGnats*> pets;
    for (int i = 0; i < c.home + c.away; ++i) {
      S_GROUP_CREATION record;
      record.camp = CAMP;
      record.count = 1;
      auto group = std::make_unique<GroupOfGnats>(&record);
      group->CreateMembers(&record);
      group->iSituation = CAMP + 1;
      GroupOfGnats* pet = group.get();
      groups.push_back(std::move(group));
      gnats->AttachGroup(gnats->ReserveGroupSlot(), pet);
      WalkInto(anthill, CAMP, pet, i < c.home ? int32_t{GNAT_ROOM} : ELSEWHERE);
      pets.push_back(pet);
    }
    gnats->TimeSinceLastManageLunch = C_AH_ROOM_OF_GENERATION::FEEDING_DELAY;
    gnats->Manage(anthill, 10);
    EXPECT_EQ(gnats->NbOfGroupsPresentInRoom, c.present);
    for (size_t i = 0; i < pets.size(); ++i) {
      const bool home = static_cast<int32_t>(i) < c.home;
      // The group reads the same flag when it is hungry: only a group away flies home.
      EXPECT_EQ(pets[i]->bInTheRoom, home ? 1 : 0) << i;
      EXPECT_EQ(gnats->GetPetGroup(SlotOf(gnats, pets[i]))->bPresent, home ? 1 : 0) << i;
    }
    if (c.away == 0) continue;

    // The last one walks back: it counts +1 instead of -1, shows its icon and stops
    // heading home.
    GroupOfGnats* back = pets.back();
    back->bGoBackToEat = 1;
    back->bIsUnderControl = 0;
    WalkInto(anthill, CAMP, back, GNAT_ROOM);
    gnats->Manage(anthill, 10);
    EXPECT_EQ(gnats->NbOfGroupsPresentInRoom, std::max(0, c.home + 1 - (c.away - 1)));
    EXPECT_EQ(back->bInTheRoom, 1);
    EXPECT_EQ(back->bGoBackToEat, 0);
    EXPECT_EQ(back->IsIconShown(), 1);
  }
}

TEST_F(PetRoomsTest, AGroupSentOutKeepsItsPlaceUntilItLeavesTheWorldAndThenFreesIt) {
  auto* beetles = Built<C_AH_ROOM_OF_BEETLES>(BEETLE_ROOM, BEETLES);
  GroupOfBeetles* gone = Attach<GroupOfBeetles>(beetles, true);
  GroupOfBeetles* stays = Attach<GroupOfBeetles>(beetles, true);
  const int32_t goneSlot = SlotOf(beetles, gone);
  // Each group knows its room and its place in the list.
  EXPECT_EQ(gone->iRoomPlace, BEETLE_ROOM);
  EXPECT_EQ(gone->iRoomSlot, goneSlot);
  EXPECT_EQ(stays->iRoomSlot, SlotOf(beetles, stays));
  EXPECT_EQ(gone->bInTheRoom, 1);

  beetles->MakeGroupLeave(goneSlot);
  // Sent out: its move's end is where it vanishes; until then it keeps its place.
  EXPECT_EQ(gone->bSentOut, 1);
  EXPECT_EQ(gone->bInTheRoom, 0);
  EXPECT_EQ(beetles->CountGroups(), 2);

  gone->RemoveFromWorld();
  EXPECT_EQ(beetles->GetPetGroup(goneSlot), nullptr);
  EXPECT_EQ(beetles->CountGroups(), 1);
  EXPECT_EQ(beetles->NbOfGroupsAttachedToRoom, 1);
  EXPECT_EQ(gone->iRoomPlace, -1);
  EXPECT_EQ(SlotOf(beetles, stays), stays->iRoomSlot);

  // A group whose slot another group holds now frees nothing.
  GroupOfBeetles* newcomer = Attach<GroupOfBeetles>(beetles, true);
  ASSERT_EQ(SlotOf(beetles, newcomer), goneSlot);
  S_GROUP_CREATION record;
  record.camp = CAMP;
  GroupOfBeetles stale(&record);
  stale.iRoomPlace = BEETLE_ROOM;
  stale.iRoomSlot = goneSlot;
  stale.RemoveFromWorld();
  EXPECT_EQ(beetles->GetPetGroup(goneSlot)->lpGroup, newcomer);
  EXPECT_EQ(beetles->CountGroups(), 2);
}

TEST_F(PetRoomsTest, GreenfliesAreBornInTheirRoomAndBringTheirHoneydewHomeForTheMilkers) {
  auto* greenflies = Built<C_AH_ROOM_OF_GREENFLIES>(GREENFLY_ROOM, GREENFLIES);
  ASSERT_NE(greenflies, nullptr);
  S_GROUP_CREATION record;
  record.camp = CAMP;
  record.count = 3;
  record.x = anthill->OrigineAH[0] + greenflies->x;
  record.y = anthill->OrigineAH[1] + greenflies->y;
  auto made = std::make_unique<GroupOfGreenflies>(&record);
  GroupOfGreenflies* group = made.get();
  groups.push_back(std::move(made));
  // Born at the record's point, not at the world's origin.
  EXPECT_FLOAT_EQ(group->Position[0], record.x);
  EXPECT_FLOAT_EQ(group->Position[1], record.y);
  group->CreateMembers(&record);
  ASSERT_EQ(group->GetMemberCount(), 3);
  EXPECT_NEAR(group->LeaderInsect()->x, record.x, 20.0f);

  const int32_t slot = greenflies->ReserveGroupSlot();
  greenflies->AttachGroup(slot, group);
  greenflies->GetPetGroup(slot)->Greenflies = {{1, 0.0f, 0}, {2, 0.0f, 0}, {3, 0.0f, 0}};
  std::vector<cGreenfly*> members;
  for (int32_t m = 0; m <= group->Members.GetHighestSlot(); ++m)
    if (auto* g = dynamic_cast<cGreenfly*>(group->Members.Get(m))) members.push_back(g);
  ASSERT_EQ(members.size(), 3u);
  members[1]->iIsGreenflyIsFull = 1;  // from an earlier meal, milked since

  // All milked: out it goes, empty.
  greenflies->UpdateSpecial();
  EXPECT_EQ(group->Actions[LEVEL_COLONY].code, C_AH_ROOM_OF_GREENFLIES::ORDER_GRAZE);
  EXPECT_EQ(greenflies->NbOfGroupsPresentInRoom, 0);
  for (const cGreenfly* g : members) EXPECT_EQ(g->iIsGreenflyIsFull, 0);

  // Back from a meal with the first and the third full.
  members[0]->iIsGreenflyIsFull = members[2]->iIsGreenflyIsFull = 1;
  group->ClearAllCodedActions();
  group->iTripState = GroupOfPets::TRIP_BACK;
  EXPECT_TRUE(group->StepGraze(nullptr));
  EXPECT_EQ(greenflies->NbOfGroupsPresentInRoom, 1);
  EXPECT_EQ(greenflies->CountFullGreenflies(), 2);
  int32_t number = 0;
  EXPECT_EQ(greenflies->FindFullGreenfly(&number), slot);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(greenflies->GetGreenfly(slot, 2)->fHoneydew, 0.0f);
  // It stays home while the milkers have honeydew to take.
  greenflies->UpdateSpecial();
  EXPECT_TRUE(group->Actions[LEVEL_COLONY].IsEmpty());
  EXPECT_EQ(greenflies->NbOfGroupsPresentInRoom, 1);
}

}  // namespace
