// Routes between the places of an anthill: requests on small lattices of built and
// unbuilt places, hop counts checked against a breadth-first search, the clearing of
// the rows, the nearest room of a kind with its hop limit, the build path, the
// junction between two places and the neighbours of an insect.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <random>
#include <set>
#include <vector>

#include "anthill/CollectAnthillNeighbours.h"
#include "anthill/Junction.h"
#include "anthill/RoomKinds.h"
#include "anthill/Routes.h"
#include "insects/Unit3D.h"
#include "tests/anthill/RoomsFixture.h"
#include "world/GroupPaths.h"

namespace {

// Room codes of the fixture's room types.
enum { GUARD = 13, STOCK = 6, CORRIDOR = 15 };

class RouteTest : public RoomsFixture {
 protected:
  // The corridor of the lattice between two rooms, -1 when they are not neighbours.
  static int32_t Between(int32_t a, int32_t b) {
    const C_AH_PATTERN_OF_PLACE* room = lpTheAnthills->GetLatticePlace(a);
    for (int32_t j = 0; j < NB_JUNCTIONS; ++j)
      if (room->GetJunction(j) && room->GetJunction(j)->OtherSide == b) return room->GetJunction(j)->Adjacent;
    return -1;
  }
  static std::vector<int32_t> LatticeNeighbours(int32_t room) {
    std::vector<int32_t> out;
    const C_AH_PATTERN_OF_PLACE* p = lpTheAnthills->GetLatticePlace(room);
    for (int32_t j = 0; j < NB_JUNCTIONS; ++j)
      if (p->GetJunction(j)) out.push_back(p->GetJunction(j)->OtherSide);
    return out;
  }
  void Room(int32_t index, int32_t code = GUARD) { ASSERT_NE(BuiltRoom(index, code), nullptr) << index; }
  void Corridor(int32_t index) { ASSERT_NE(anthill->CreateBuiltPlace(index, CORRIDOR, CAMP, 1, -1.0f), nullptr); }
  // Built rooms joined one after the other by built corridors.
  void Chain(const std::vector<int32_t>& rooms) {
    for (size_t i = 0; i < rooms.size(); ++i) {
      if (!anthill->GetBuiltPlace(rooms[i])) Room(rooms[i]);
      if (i > 0) Corridor(Between(rooms[i - 1], rooms[i]));
    }
  }
  bool Route(int32_t from, int32_t to, uint8_t side = 0) {
    S_AH_ROUTE_REQUEST request;
    request.Init(from, to, side, nullptr, -1, 0, 0, 0, 0);
    return anthill->FindRoute(request);
  }
  int32_t Hops(int32_t side, int32_t from, int32_t to) const {
    return anthill->RouteTables->Entry(side, from, to).Hops;
  }
  std::vector<int32_t> BuildPath(int32_t target) {
    std::vector<int32_t> path = {42};
    S_AH_ROUTE_REQUEST request;
    request.Init(target, -1, 0, &path, -1, 0, 0, 0, 0);
    EXPECT_TRUE(anthill->FindRoute(request));
    return path;
  }
  // The predecessors of a row from `to` back to `from`.
  std::vector<int32_t> Walk(int32_t side, int32_t from, int32_t to) const {
    std::vector<int32_t> rooms = {to};
    for (int32_t r = to; r != from && rooms.size() < 200;)
      rooms.push_back(r = anthill->RouteTables->Entry(side, from, r).Predecessor);
    std::reverse(rooms.begin(), rooms.end());
    return rooms;
  }
};

// Chain 0-1-4-11 with a fork of rooms 2 and 3 at room 0.
class ForkTest : public RouteTest {
 protected:
  void SetUp() override {
    RouteTest::SetUp();
    Chain({0, 1, 4, 11});
    Chain({0, 2});
    Chain({0, 3});
  }
};

TEST_F(ForkTest, RequestsGiveTheirRoomsDirectFlagAndHops) {
  const struct {
    int32_t from, to;
    bool result;
    int32_t fromRoom, toRoom;
    bool direct;
    int32_t hops;  // checked when the result is true
  } cases[] = {
      {0, 11, true, 0, 11, false, 3},
      {1, 0, true, 1, 0, false, 1},
      {2, 3, true, 2, 3, false, 2},
      {4, 4, false, 4, 4, true, 0},
      // A corridor to one of its own rooms, corridors sharing a room.
      {139, 4, false, 4, 4, true, 0},
      {139, 1, false, 1, 1, true, 0},
      {136, 139, false, 1, 1, true, 0},
      {136, 138, false, 0, 0, true, 0},
      // Candidate rooms: the nearer end of a corridor is taken.
      {137, 11, true, 0, 11, false, 3},
      {11, 138, true, 11, 0, false, 3},
      {139, 138, true, 1, 0, false, 1},
      {148, 137, true, 4, 0, false, 2},
      // Places that do not exist, and rooms no built corridor joins.
      {5, 0, false, -1, -1, false, 0},
      {0, 140, false, -1, -1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    EXPECT_EQ(Route(c.from, c.to), c.result);
    EXPECT_EQ(anthill->RouteFromRoom, c.fromRoom);
    EXPECT_EQ(anthill->RouteToRoom, c.toRoom);
    EXPECT_EQ(anthill->bDirectRoute != 0, c.direct);
    EXPECT_EQ(anthill->RouteFromCorridor, c.from >= NB_AH_ROOMS && c.fromRoom != -1 ? c.from : -1);
    if (c.result) {
      EXPECT_EQ(Hops(0, c.fromRoom, c.toRoom), c.hops);
    }
  }
  // The row holds the way back from its target.
  ASSERT_TRUE(Route(11, 3));
  EXPECT_EQ(Walk(0, 11, 3), (std::vector<int32_t>{11, 4, 1, 0, 3}));
}

TEST_F(ForkTest, RoomsBeyondTheTargetStayUnreachedUntilAskedFor) {
  ASSERT_TRUE(Route(4, 1));
  EXPECT_EQ(Hops(0, 4, 0), C_AH_ROUTE_TABLES::UNREACHED);
  EXPECT_EQ(anthill->RouteTables->Entry(0, 4, 0).Predecessor, -1);
  EXPECT_EQ(anthill->RouteTables->Entry(0, 4, 1).Target, 1);
  ASSERT_TRUE(Route(4, 2));
  EXPECT_EQ(Hops(0, 4, 2), 3);
  EXPECT_EQ(Hops(0, 4, 0), 2);
}

TEST_F(RouteTest, PlacesUnderConstructionAreReachedOnSideOneOnly) {
  Chain({0, 1});
  Corridor(140);
  ASSERT_NE(anthill->CreateBuildingPlace(5, GUARD, CAMP, 1), nullptr);
  ASSERT_NE(anthill->CreateBuildingPlace(139, CORRIDOR, CAMP, 1), nullptr);
  ASSERT_NE(anthill->CreateBuildingPlace(4, GUARD, CAMP, 1), nullptr);
  const struct {
    int32_t from, to;
    uint8_t side;
    bool result;
    int32_t fromRoom, toRoom;
    int32_t hops;
    bool fromBuilding, toBuilding;
  } cases[] = {
      // Side 0 does not see what is under construction: no result at all.
      {5, 0, 0, false, -1, -1, 0, false, false},
      {0, 5, 0, false, -1, -1, 0, false, false},
      // Side 1 walks into the room under construction through the built corridor.
      {0, 5, 1, true, 0, 5, 2, false, true},
      {5, 0, 1, true, 5, 0, 2, true, false},
      // A corridor under construction is never crossed.
      {0, 4, 1, false, 0, 4, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " side " << int(c.side));
    EXPECT_EQ(Route(c.from, c.to, c.side), c.result);
    EXPECT_EQ(anthill->RouteFromRoom, c.fromRoom);
    EXPECT_EQ(anthill->RouteToRoom, c.toRoom);
    EXPECT_EQ(anthill->bFromUnderConstruction != 0, c.fromBuilding);
    EXPECT_EQ(anthill->bToUnderConstruction != 0, c.toBuilding);
    EXPECT_EQ(anthill->bDirectRoute, 0);
    if (c.result) {
      EXPECT_EQ(Hops(c.side, c.fromRoom, c.toRoom), c.hops);
    }
  }
}

TEST_F(ForkTest, AJunctionInStateOneClosesTheWayOnSideZeroOnly) {
  // A doorkeeper holds room 1's way down to corridor 139.
  C_AH_PLACE* room = anthill->GetBuiltPlace(1);
  for (int32_t j = 0; j < NB_JUNCTIONS; ++j)
    if (room->GetJunction(j)->Adjacent == 139) room->GetJunction(j)->StateTemp = C_AH_JUNCTION::STATE_BUILDING;
  anthill->ClearRouteTableBuilt();
  EXPECT_FALSE(Route(0, 11, 0));
  EXPECT_TRUE(Route(0, 11, 1));
  EXPECT_EQ(Hops(1, 0, 11), 3);
}

TEST_F(ForkTest, CreatingAPlaceClearsEveryRow) {
  ASSERT_TRUE(Route(0, 11, 0));
  ASSERT_TRUE(Route(2, 4, 1));
  auto computed = [this](int32_t side, int32_t from, int32_t to) {
    return anthill->RouteTables->Entry(side, from, to).Predecessor != -1;
  };
  EXPECT_TRUE(computed(0, 0, 11));
  EXPECT_TRUE(computed(1, 2, 4));
  ASSERT_NE(anthill->CreateBuildingPlace(140, CORRIDOR, CAMP, 1), nullptr);
  EXPECT_FALSE(computed(0, 0, 11));
  EXPECT_FALSE(computed(1, 2, 4));
  ASSERT_TRUE(Route(0, 11, 0));
  Corridor(141);
  EXPECT_FALSE(computed(0, 0, 11));
  // The doorkeepers' clear touches side 0 only.
  ASSERT_TRUE(Route(0, 11, 0));
  ASSERT_TRUE(Route(2, 4, 1));
  anthill->ClearRouteTableBuilt();
  EXPECT_FALSE(computed(0, 0, 11));
  EXPECT_TRUE(computed(1, 2, 4));
}

// Random anthills: every room with a built route has the hop count of a
// breadth-first search over the built rooms and corridors, and only those have one.
TEST_F(RouteTest, HopsMatchABreadthFirstSearchOnRandomLattices) {
  std::mt19937 random(20261214);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    anthill->m_lpmclPlacesBuilt.Clear();
    anthill->ClearRouteTables();
    std::set<int32_t> rooms;
    for (int32_t r = 0; r < NB_AH_ROOMS; ++r)
      if (random() % 100 < 70) {
        Room(r);
        rooms.insert(r);
      }
    std::map<int32_t, std::vector<int32_t>> graph;
    for (int32_t r : rooms)
      for (int32_t n : LatticeNeighbours(r))
        if (n > r && rooms.count(n) && random() % 100 < 75) {
          Corridor(Between(r, n));
          graph[r].push_back(n);
          graph[n].push_back(r);
        }
    const std::vector<int32_t> list(rooms.begin(), rooms.end());
    for (int k = 0; k < 40; ++k) {
      const int32_t from = list[random() % list.size()];
      const int32_t to = list[random() % list.size()];
      if (from == to) continue;
      std::map<int32_t, int32_t> distance = {{from, 0}};
      std::queue<int32_t> open;
      open.push(from);
      while (!open.empty()) {
        const int32_t r = open.front();
        open.pop();
        for (int32_t n : graph[r])
          if (!distance.count(n)) distance[n] = distance[r] + 1, open.push(n);
      }
      SCOPED_TRACE(testing::Message() << from << " -> " << to);
      const bool found = Route(from, to);
      ASSERT_EQ(found, distance.count(to) == 1);
      if (!found) continue;
      EXPECT_EQ(Hops(0, from, to), distance[to]);
      // The walk back is a way of built corridors of that length.
      const std::vector<int32_t> walk = Walk(0, from, to);
      ASSERT_EQ(static_cast<int32_t>(walk.size()), distance[to] + 1);
      for (size_t i = 1; i < walk.size(); ++i)
        EXPECT_NE(anthill->GetBuiltPlace(Between(walk[i - 1], walk[i])), nullptr);
    }
  }
}

// A snake of rooms: the simple way of the lattice that a depth-first search finds
// from room 0, taking first the neighbour with the fewest onward choices.
std::vector<int32_t> Snake(size_t length, const std::function<std::vector<int32_t>(int32_t)>& neighbours) {
  std::vector<int32_t> path = {0};
  std::vector<bool> used(NB_AH_ROOMS, false);
  used[0] = true;
  int budget = 200000;
  std::function<bool()> extend = [&]() -> bool {
    if (path.size() >= length) return true;
    if (--budget < 0) return false;
    std::vector<std::pair<int, int32_t>> next;
    for (int32_t n : neighbours(path.back())) {
      if (used[static_cast<size_t>(n)]) continue;
      int onward = 0;
      for (int32_t m : neighbours(n)) onward += used[static_cast<size_t>(m)] ? 0 : 1;
      next.push_back({onward, n});
    }
    std::sort(next.begin(), next.end());
    for (const auto& [onward, n] : next) {
      used[static_cast<size_t>(n)] = true;
      path.push_back(n);
      if (extend()) return true;
      path.pop_back();
      used[static_cast<size_t>(n)] = false;
    }
    return false;
  };
  return extend() ? path : std::vector<int32_t>{};
}

TEST_F(RouteTest, TheNearestRoomOfAKindLiesFewerThanAHundredHopsAway) {
  const std::vector<int32_t> snake = Snake(101, LatticeNeighbours);
  ASSERT_EQ(snake.size(), 101u);
  // The stock room at the end, 100 hops from room 0, is too far.
  for (size_t i = 0; i + 1 < snake.size(); ++i) Room(snake[i]);
  Room(snake[100], STOCK);
  for (size_t i = 1; i < snake.size(); ++i) Corridor(Between(snake[i - 1], snake[i]));
  EXPECT_EQ(anthill->FindNearestRoomOfKind(0, MULTICLASS_ROOM_OF_STOCK, 0), -1);
  S_AH_ROUTE_REQUEST request;
  request.Init(0, -1, 0, nullptr, MULTICLASS_ROOM_OF_STOCK, 0, 0, 0, 0);
  EXPECT_FALSE(anthill->FindRoute(request));
  EXPECT_EQ(anthill->RouteToRoom, -1);
  // From one room further on, 99 hops, it is found, and the request routes to it.
  EXPECT_EQ(anthill->FindNearestRoomOfKind(snake[1], MULTICLASS_ROOM_OF_STOCK, 0), snake[100]);
  request.Init(snake[1], -1, 0, nullptr, MULTICLASS_ROOM_OF_STOCK, 0, 0, 0, 0);
  EXPECT_TRUE(anthill->FindRoute(request));
  EXPECT_EQ(anthill->RouteFromRoom, snake[1]);
  EXPECT_EQ(anthill->RouteToRoom, snake[100]);
  EXPECT_EQ(Hops(0, snake[1], snake[100]), 99);
}

TEST_F(ForkTest, TheKindRequestTakesTheNearestRoomOrADirectOne) {
  Room(10, STOCK);
  Corridor(147);  // 4 - 10: four hops from room 2
  Chain({3, 9});
  anthill->OrderBuildPlace(9, STOCK, CAMP);  // room 9 is rebuilt as a stock room: three hops
  ASSERT_NE(dynamic_cast<C_AH_ROOM_OF_STOCK*>(anthill->GetBuiltPlace(9)), nullptr);
  S_AH_ROUTE_REQUEST request;
  request.Init(2, -1, 0, nullptr, MULTICLASS_ROOM_OF_STOCK, 0, 0, 0, 0);
  EXPECT_TRUE(anthill->FindRoute(request));
  EXPECT_EQ(anthill->RouteToRoom, 9);
  EXPECT_EQ(Hops(0, 2, 9), 3);
  // From a corridor next to a stock room: the room of its first built junction.
  request.Init(146, -1, 0, nullptr, MULTICLASS_ROOM_OF_STOCK, 0, 0, 0, 0);
  Corridor(146);
  EXPECT_FALSE(anthill->FindRoute(request));
  EXPECT_EQ(anthill->RouteFromCorridor, 146);
  EXPECT_EQ(anthill->RouteFromRoom, 9);
  EXPECT_EQ(anthill->RouteToRoom, 9);
  EXPECT_EQ(anthill->bDirectRoute, 1);
}

TEST_F(RouteTest, TheBuildPathRunsFromTheNearestPlaceThroughUnbuiltPlaces) {
  // Nothing built: no way.
  EXPECT_EQ(BuildPath(11), std::vector<int32_t>{-1});
  Chain({0, 1});
  EXPECT_EQ(BuildPath(11), (std::vector<int32_t>{1, 139, 4, 148, 11, -1}));
  // From a corridor under construction, the way leaves by its side that has nothing.
  ASSERT_NE(anthill->CreateBuildingPlace(139, CORRIDOR, CAMP, 1), nullptr);
  EXPECT_EQ(BuildPath(10), (std::vector<int32_t>{139, 4, 147, 10, -1}));
  // A corridor under construction on the way, and the room after it, read -1: the
  // places after them are not created.
  ASSERT_NE(anthill->CreateBuildingPlace(158, CORRIDOR, CAMP, 1), nullptr);
  EXPECT_EQ(BuildPath(32), (std::vector<int32_t>{158, 11, -1, -1, 176, 32, -1}));
  // A corridor gets no path.
  EXPECT_EQ(BuildPath(140), std::vector<int32_t>{-1});
}

TEST_F(RouteTest, TheBuildPathIsSkippedWhenNearlyEveryRoomIsBuilt) {
  for (int32_t r = 0; r < NB_AH_ROOMS - 1; ++r) Room(r);
  EXPECT_EQ(BuildPath(NB_AH_ROOMS - 1), std::vector<int32_t>{-1});
}

TEST_F(RouteTest, TheNearestExistingPlaceIsTheStrictlyNearestInSlotOrder) {
  EXPECT_EQ(anthill->GetNearestBuiltPlace(4), -1);
  Room(0);
  EXPECT_EQ(anthill->GetNearestBuiltPlace(4), 0);
  ASSERT_NE(anthill->CreateBuildingPlace(136, CORRIDOR, CAMP, 1), nullptr);
  EXPECT_EQ(anthill->GetNearestBuiltPlace(4), 136);
  EXPECT_EQ(anthill->GetNearestBuiltPlace(0), 0);
  EXPECT_EQ(anthill->GetNearestBuiltPlace(-1), -1);
}

TEST_F(ForkTest, TheJunctionBetweenTwoPlacesGivesBothDoors) {
  float doorA[2], doorB[2];
  int32_t slotA = -1, slotB = -1;
  ASSERT_TRUE(anthill->GetJunctionBetween(1, 139, doorA, doorB, &slotA, &slotB));
  const C_AH_JUNCTION* room = anthill->GetBuiltPlace(1)->GetJunction(slotA);
  EXPECT_EQ(room->Adjacent, 139);
  EXPECT_EQ(anthill->GetBuiltPlace(139)->GetJunction(slotB)->OtherSide, 1);
  EXPECT_EQ(doorA[0], room->DoorX);
  EXPECT_EQ(doorA[1], room->DoorY);
  // A corridor meets its room at the room's door.
  EXPECT_EQ(doorB[0], doorA[0]);
  EXPECT_EQ(doorB[1], doorA[1]);
  // Room to room across a corridor: each room's door on that corridor.
  ASSERT_TRUE(anthill->GetJunctionBetween(1, 4, doorA, doorB, &slotA, &slotB));
  EXPECT_EQ(anthill->GetBuiltPlace(1)->GetJunction(slotA)->Adjacent, 139);
  EXPECT_EQ(anthill->GetBuiltPlace(4)->GetJunction(slotB)->Adjacent, 139);
  EXPECT_FALSE(anthill->GetJunctionBetween(1, 2, doorA, doorB, &slotA, &slotB));
  EXPECT_FALSE(anthill->GetJunctionBetween(1, 140, doorA, doorB, &slotA, &slotB));
}

TEST_F(ForkTest, AnInsectsNeighboursStandInItsPlaceAndTheJoinedOnes) {
  ASSERT_NE(anthill->CreateBuildingPlace(140, CORRIDOR, CAMP, 1), nullptr);
  std::vector<std::unique_ptr<Unit3D>> units;
  auto put = [&](int32_t place) {
    units.push_back(std::make_unique<Unit3D>(nullptr));
    Unit3D* unit = units.back().get();
    unit->bIsInsecte = 1;
    unit->iSituation = CAMP + 1;
    anthill->GetPlace(place)->AddLocatedObject(unit);
    return unit;
  };
  Unit3D* self = put(1);
  Unit3D* sameRoom = put(1);
  Unit3D* corridor = put(139);
  Unit3D* building = put(140);
  put(4);    // two places away
  put(137);  // not joined to room 1
  C_LOCATED_OBJECT notAnInsect;
  notAnInsect.iSituation = CAMP + 1;
  anthill->GetPlace(1)->AddLocatedObject(&notAnInsect);
  self->UnitVusCourant = 7;
  CollectAnthillNeighbours(self);
  std::set<Unit3D*> seen(self->Neighbours, self->Neighbours + self->UnitVusCourant);
  EXPECT_EQ(seen, (std::set<Unit3D*>{sameRoom, corridor, building}));
  // An object in no place collects nothing.
  Unit3D outside(nullptr);
  outside.bIsInsecte = 1;
  outside.iSituation = CAMP + 1;
  outside.UnitVusCourant = 3;
  CollectAnthillNeighbours(&outside);
  EXPECT_EQ(outside.UnitVusCourant, 3);
  for (auto& unit : units) anthill->GetPlace(unit->iSituation_Index)->RemoveLocatedObject(unit.get());
  anthill->GetPlace(1)->RemoveLocatedObject(&notAnInsect);
}

}  // namespace

namespace {

TEST_F(RouteTest, AnOrderedRoomIsBuiltAlongTheBuildPath) {
  Room(0);
  anthill->OrderBuildPlace(4, STOCK, CAMP);
  std::vector<int32_t> queued;
  const C_FIFO<int32_t>* queue = anthill->ListIndiceOfPlaceToBuild[0].get();
  ASSERT_NE(queue, nullptr);
  for (auto* link = queue->lpFirst; link; link = link->next)
    queued.push_back(*queue->C_SLOTLIST_GetPointeurOnSlot(link->i_Indice));
  EXPECT_EQ(queued, (std::vector<int32_t>{136, 1, 139, 4}));
  EXPECT_EQ(anthill->GetBuildingPlace(1)->PlaceType, GUARD);
}

}  // namespace

namespace {

TEST_F(ForkTest, AGroupsRouteListsTheRoomsAndTheirDoorsFromStartToGoal) {
  S_ANTHILL_ROUTE route;
  ASSERT_TRUE(FindAnthillRoute(anthill, 137, 11, false, &route));
  std::vector<int32_t> rooms;
  for (int32_t i = route.iStart; i != -1; i = route.Places[static_cast<size_t>(i)].next)
    rooms.push_back(route.Places[static_cast<size_t>(i)].place);
  EXPECT_EQ(rooms, (std::vector<int32_t>{0, 1, 4, 11}));
  // It starts at the corridor's door into room 0.
  const C_AH_PLACE* corridor = anthill->GetBuiltPlace(137);
  ASSERT_NE(route.iStartJunction, -1);
  EXPECT_EQ(corridor->GetJunction(route.iStartJunction)->OtherSide, 0);
  EXPECT_EQ(route.StartJunctionPoint[0], corridor->GetJunction(route.iStartJunction)->DoorX);
  EXPECT_EQ(route.iEndJunction, -1);
  // Each room is left by its door on the next corridor and entered by the one on the
  // corridor before.
  const S_ANTHILL_ROUTE_PLACE& first = route.Places[0];
  const C_AH_JUNCTION* out = anthill->GetBuiltPlace(0)->GetJunction(first.junction);
  EXPECT_EQ(out->Adjacent, 136);
  EXPECT_EQ(first.exit[0], out->DoorX);
  EXPECT_EQ(first.exit[1], out->DoorY);
  const S_ANTHILL_ROUTE_PLACE& second = route.Places[1];
  float door[2], back[2];
  int32_t slot, slotBack;
  ASSERT_TRUE(anthill->GetJunctionBetween(1, 136, door, back, &slot, &slotBack));
  EXPECT_EQ(second.entry[0], door[0]);
  EXPECT_EQ(second.entry[1], door[1]);
  EXPECT_EQ(route.Places[3].next, -1);

  // Corridors that meet at a room: only their doors.
  ASSERT_FALSE(FindAnthillRoute(anthill, 136, 139, true, &route));
  EXPECT_TRUE(route.bDirect);
  EXPECT_TRUE(route.Places.empty());
  EXPECT_NE(route.iStartJunction, -1);
  EXPECT_NE(route.iEndJunction, -1);
  // No way: nothing.
  ASSERT_FALSE(FindAnthillRoute(anthill, 0, 5, false, &route));
  EXPECT_FALSE(route.bDirect);
  EXPECT_EQ(route.iStartJunction, -1);
}

}  // namespace
