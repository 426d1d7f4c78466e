// The waypoint list on its own: what is walked to next as points come and go.
#include <gtest/gtest.h>

#include "insects/WayPoint.h"

namespace {

TEST(WayPoint, AddingStartsTheWalkAtTheFirstPoint) {
  CWayPoint path;
  // The returns are -1 and then 0 while the new points sit at 0 and 1, so the result is not the
  // new point's index.
  EXPECT_EQ(path.AddPoint(10, 20), -1);
  EXPECT_EQ(path.NextWayPoint, 0);
  EXPECT_EQ(path.AddPoint(30, 40), 0);
  path.AddPlacePoint(50, 60, 2, 17, 4);
  EXPECT_EQ(path.NbWayPoints, 3);
  float x = -1, y = -1;
  EXPECT_TRUE(path.GetPoint(1, &x, &y));
  EXPECT_FLOAT_EQ(x, 30);
  EXPECT_FLOAT_EQ(y, 40);
  const WAYPOINT* surface = path.GetPointRecord(0);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->AnthillNum, -1);
  EXPECT_EQ(surface->PlaceNum, -1);
  EXPECT_EQ(surface->JunctionNum, -1);
  EXPECT_EQ(surface->bIsTunnelIO, 0);
  const WAYPOINT* place = path.GetPointRecord(2);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->AnthillNum, 2);
  EXPECT_EQ(place->PlaceNum, 17);
  EXPECT_EQ(place->JunctionNum, 4);
  // Out of range: false and zeros, null, not a mouth.
  EXPECT_FALSE(path.GetPoint(3, &x, &y));
  // x and y still held 30 and 40 from the call above, so the zeros prove that a failed GetPoint
  // writes its outputs.
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 0);
  EXPECT_EQ(path.GetPointRecord(-1), nullptr);
  EXPECT_FALSE(path.IsTunnelIO(7));
  path.SetLastTunnelIO();
  EXPECT_TRUE(path.IsTunnelIO(2));
  EXPECT_FALSE(path.IsTunnelIO(1));
}

TEST(WayPoint, ManyPointsKeepTheirOrder) {
  CWayPoint path;
  for (int i = 0; i < 100; ++i) path.AddPoint(static_cast<float>(i), static_cast<float>(-i));
  EXPECT_EQ(path.NbWayPoints, 100);
  // Storage grows in whole blocks, so the capacity is a multiple of BLOCK_ENTRIES whatever that
  // size is. The loop below shows that the points survive the growth.
  EXPECT_EQ(path.Entries.capacity() % CWayPoint::BLOCK_ENTRIES, 0u);
  for (int i = 0; i < 100; ++i) {
    float x = 0, y = 0;
    ASSERT_TRUE(path.GetPoint(i, &x, &y));
    EXPECT_FLOAT_EQ(x, static_cast<float>(i));
    EXPECT_FLOAT_EQ(y, static_cast<float>(-i));
  }
}

TEST(WayPoint, PoppingTheWalkedPointEmptiesTheList) {
  CWayPoint path;
  EXPECT_FALSE(path.PopLast());
  path.AddPoint(1, 1);
  path.AddPoint(2, 2);
  path.AddPoint(3, 3);
  // The last is not the one walked to: only it goes.
  EXPECT_TRUE(path.PopLast());
  EXPECT_EQ(path.NbWayPoints, 2);
  EXPECT_EQ(path.NextWayPoint, 0);
  // Two points are left, so Advance moves the walk from 0 to 1, which is now the last index.
  ASSERT_TRUE(path.Advance());
  EXPECT_EQ(path.NextWayPoint, 1);
  // Now it is: the whole list goes.
  EXPECT_TRUE(path.PopLast());
  EXPECT_EQ(path.NbWayPoints, 0);
  EXPECT_EQ(path.NextWayPoint, -1);
  // Starts at 5 so that the -1 read back must come from the failing call.
  int32_t next = 5;
  EXPECT_FALSE(path.GetNextWayPoint(&next));
  EXPECT_EQ(next, -1);
}

TEST(WayPoint, AdvancingPastTheLastPointClears) {
  CWayPoint path;
  path.AddPoint(1, 1);
  path.AddPoint(2, 2);
  EXPECT_TRUE(path.Advance());
  int32_t next = -1;
  EXPECT_TRUE(path.GetNextWayPoint(&next));
  EXPECT_EQ(next, 1);
  // The walk stands on the last index, 1, with nothing left to move to: false here means the list
  // was emptied, and an index held from before no longer names a point.
  EXPECT_FALSE(path.Advance());
  EXPECT_EQ(path.NbWayPoints, 0);
  EXPECT_EQ(path.NextWayPoint, -1);
}

TEST(WayPoint, KeepLastLeavesTheLastPointToWalkTo) {
  CWayPoint path;
  path.AddPoint(1, 1);
  path.KeepLast();  // one point: nothing to do
  EXPECT_EQ(path.NbWayPoints, 1);
  path.AddPoint(2, 2);
  path.AddPlacePoint(3, 4, 1, 2, 3);
  path.SetLastTunnelIO();
  ASSERT_TRUE(path.Advance());
  // Three points with the walk at 1: record 2 becomes record 0 and the walk restarts there. Its
  // place and mouth flag move with its coordinates.
  path.KeepLast();
  EXPECT_EQ(path.NbWayPoints, 1);
  EXPECT_EQ(path.NextWayPoint, 0);
  const WAYPOINT* last = path.GetPointRecord(0);
  ASSERT_NE(last, nullptr);
  EXPECT_FLOAT_EQ(last->x, 3);
  EXPECT_FLOAT_EQ(last->y, 4);
  EXPECT_EQ(last->PlaceNum, 2);
  EXPECT_EQ(last->bIsTunnelIO, 1);
}

}  // namespace
