// Building places: an order's way of places under construction queued in one build
// list, the limits of the lists, rebuilding a room, and the end of a construction.
#include <gtest/gtest.h>

#include <vector>

#include "anthill/Corridor.h"
#include "anthill/RoomKinds.h"
#include "tests/anthill/RoomsFixture.h"

namespace {

class BuildTest : public RoomsFixture {
 protected:
  // The entries of a build list, head first.
  std::vector<int32_t> Entries(int32_t list) const {
    std::vector<int32_t> entries;
    const C_FIFO<int32_t>* queue = anthill->ListIndiceOfPlaceToBuild[list].get();
    for (auto* link = queue ? queue->lpFirst : nullptr; link; link = link->next)
      entries.push_back(*queue->C_SLOTLIST_GetPointeurOnSlot(link->i_Indice));
    return entries;
  }
  int32_t UnderConstruction() const { return anthill->m_lpmclPlacesBuilding.m_iNbSlotInserted; }
};

TEST_F(BuildTest, AnOrderTwoHopsAwayBuildsTheWholeWayInOneList) {
  BuiltRoom(0, 2);
  // The way from room 0 to room 4: corridor 136, room 1, corridor 139.
  const int32_t path[] = {0, 136, 1, 139, 4, -1};
  ASSERT_TRUE(anthill->QueueBuildPath(4, 6, CAMP, path));
  EXPECT_EQ(Entries(0), (std::vector<int32_t>{136, 1, 139, 4}));
  const struct { int32_t index, code; } expected[] = {{136, 15}, {1, 13}, {139, 15}, {4, 6}};
  for (const auto& e : expected) {
    const C_AH_PLACE* place = anthill->GetBuildingPlace(e.index);
    ASSERT_NE(place, nullptr) << e.index;
    EXPECT_EQ(place->PlaceType, e.code) << e.index;
    EXPECT_NE(place->BuildMarker, nullptr);
  }
  EXPECT_NE(dynamic_cast<C_AH_ROOM_OF_GUARD*>(anthill->GetBuildingPlace(1)), nullptr);
  EXPECT_NE(dynamic_cast<C_AH_ROOM_OF_STOCK*>(anthill->GetBuildingPlace(4)), nullptr);
  EXPECT_EQ(anthill->NbBuildingRooms, 2);
  // The junctions tell what stands across them.
  const C_AH_PLACE* corridor = anthill->GetBuildingPlace(136);
  EXPECT_EQ(corridor->GetJunction(0)->StateTemp, C_AH_JUNCTION::STATE_BUILT);     // room 0
  EXPECT_EQ(corridor->GetJunction(1)->StateTemp, C_AH_JUNCTION::STATE_BUILDING);  // room 1
  const C_AH_PLACE* queen = anthill->GetBuiltPlace(0);
  EXPECT_EQ(queen->GetJunction(0)->StateTemp, C_AH_JUNCTION::STATE_BUILDING);
  // Room 0's door towards corridor 136 is its radius (54) out towards room 1.
  EXPECT_FLOAT_EQ(queen->GetJunction(0)->DoorX, 0.0f);
  EXPECT_FLOAT_EQ(queen->GetJunction(0)->DoorY, 54.0f * 123.5f / 247.0f);
}

TEST_F(BuildTest, TheWalkStopsAtACorridorAlreadyUnderConstruction) {
  BuiltRoom(0, 2);
  ASSERT_NE(anthill->CreateBuildingPlace(139, 15, CAMP, 1), nullptr);
  // The route lists the corridor under construction, and the room after it, as -1.
  const int32_t path[] = {0, 136, 1, -1, -1, -1};
  ASSERT_TRUE(anthill->QueueBuildPath(4, 6, CAMP, path));
  EXPECT_EQ(Entries(0), (std::vector<int32_t>{136, 1, 4}));
  EXPECT_EQ(UnderConstruction(), 4);
}

TEST_F(BuildTest, OrdersWithoutAWayBuildOnlyThePlaceOrdered) {
  anthill->OrderBuildPlace(5, 0, CAMP);     // no place to come from
  anthill->OrderBuildPlace(140, 15, CAMP);  // a corridor is never routed
  EXPECT_EQ(UnderConstruction(), 2);
  EXPECT_EQ(Entries(0), std::vector<int32_t>{5});
  EXPECT_EQ(Entries(1), std::vector<int32_t>{140});
  EXPECT_EQ(anthill->GetBuildingPlace(140)->PlaceType, 15);
  EXPECT_EQ(anthill->GetBuildingPlace(5)->PlaceType, 0);
}

TEST_F(BuildTest, AnOrderThatAListCannotHoldCreatesNothing) {
  // Twenty places on the way and the ordered one: 21 entries.
  std::vector<int32_t> path = {0};
  for (int32_t corridor = 150; corridor < 170; ++corridor) path.push_back(corridor);
  path.push_back(-1);
  EXPECT_FALSE(anthill->QueueBuildPath(5, 0, CAMP, path.data()));
  EXPECT_EQ(UnderConstruction(), 0);
  EXPECT_EQ(anthill->ListIndiceOfPlaceToBuild[0], nullptr);
  // Nineteen and the ordered one fit.
  path.erase(path.end() - 2);
  EXPECT_TRUE(anthill->QueueBuildPath(5, 0, CAMP, path.data()));
  EXPECT_EQ(Entries(0).size(), 20u);

  // With all 30 lists busy with other places a new order goes to list 0, full here.
  const int32_t none[] = {-1};
  for (int32_t room = 10; room < 39; ++room) ASSERT_TRUE(anthill->QueueBuildPath(room, 0, CAMP, none)) << room;
  EXPECT_FALSE(anthill->QueueBuildPath(60, 0, CAMP, none));
  EXPECT_EQ(anthill->GetPlace(60), nullptr);
}

TEST_F(BuildTest, WithEveryListBusyAnOrderQueuesBehindTheFirstList) {
  const int32_t none[] = {-1};
  for (int32_t room = 10; room < 40; ++room) ASSERT_TRUE(anthill->QueueBuildPath(room, 0, CAMP, none)) << room;
  ASSERT_TRUE(anthill->QueueBuildPath(60, 0, CAMP, none));
  EXPECT_NE(anthill->GetBuildingPlace(60), nullptr);
  EXPECT_EQ(Entries(0), (std::vector<int32_t>{10, 60}));
  EXPECT_EQ(Entries(29), std::vector<int32_t>{39});
}

TEST_F(BuildTest, ARebuiltRoomKeepsItsRegistersAndStartsAtNoHealth) {
  C_AH_ROOM* old = BuiltRoom(0, 0);
  ASSERT_NE(old, nullptr);
  auto* objects = old->lpObjectRegister;
  auto* insects = old->lpInsectRegister;
  anthill->OrderBuildPlace(0, 6, CAMP);
  C_AH_ROOM* room = anthill->GetBuiltRoom(0);
  ASSERT_NE(dynamic_cast<C_AH_ROOM_OF_STOCK*>(room), nullptr);
  EXPECT_EQ(room->lpObjectRegister, objects);
  EXPECT_EQ(room->lpInsectRegister, insects);
  EXPECT_EQ(room->BMustDeleteMyC_SlotLists, 1);
  EXPECT_FLOAT_EQ(room->fHealth, 0.0f);
  EXPECT_EQ(room->Efficiency, 0);
  EXPECT_EQ(UnderConstruction(), 0);
}

TEST_F(BuildTest, ACompletedPlaceIsBuiltWithItsHealthAndRegistersAndLeavesItsList) {
  BuiltRoom(0, 2);
  const int32_t path[] = {0, 136, 1, -1};
  ASSERT_TRUE(anthill->QueueBuildPath(1, 6, CAMP, path));
  ASSERT_NE(anthill->CompleteConstruction(136), nullptr);
  EXPECT_EQ(Entries(0), std::vector<int32_t>{1});
  C_AH_PLACE* site = anthill->GetBuildingPlace(1);
  site->SetHealth(30.0f);
  auto* insects = site->lpInsectRegister;
  C_AH_PLACE* built = anthill->CompleteConstruction(1);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(anthill->GetBuildingPlace(1), nullptr);
  EXPECT_EQ(anthill->GetBuiltPlace(1), built);
  EXPECT_FLOAT_EQ(built->fHealth, 30.0f);
  EXPECT_EQ(built->lpInsectRegister, insects);
  // The list emptied is gone and the next order may use its slot.
  EXPECT_EQ(anthill->ListIndiceOfPlaceToBuild[0], nullptr);
  EXPECT_EQ(anthill->NbBuiltRooms, 2);
  EXPECT_EQ(anthill->lpStatCollectionBuildRoomTime->iCurrentNbElements, 1);
  // Both ends built: the corridor's junctions say so.
  EXPECT_EQ(anthill->GetBuiltPlace(136)->GetJunction(1)->StateTemp, C_AH_JUNCTION::STATE_BUILT);
}

}  // namespace
