// The tables of places and of anthills: each kind made as its own class, seen
// through the getter of its kind, and deleted through its own destructor.
#include <gtest/gtest.h>

#include "anthill/Anthill.h"
#include "anthill/Corridor.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/MultiClassList.h"

namespace {

TEST(PlaceTable, EachKindIsMadeAndSeenAsItsClass) {
  InstallAnthillKinds();
  C_MULTICLASSLIST table;
  table.Init(C_AH_ANTHILL::NB_PLACES);
  ASSERT_EQ(table.CreateObject(200, MULTICLASS_CORRIDOR), 200);
  ASSERT_EQ(table.CreateObject(7, MULTICLASS_PLACE), 7);
  ASSERT_EQ(table.CreateObject(9, MULTICLASS_ANTHILL), 9);

  C_AH_PLACE* corridorAsPlace = table.GetObjectAsPlace(200);
  ASSERT_NE(corridorAsPlace, nullptr);
  EXPECT_EQ(table.GetObjectAsCorridor(200), dynamic_cast<C_AH_CORRIDOR*>(corridorAsPlace));
  EXPECT_EQ(dynamic_cast<C_AH_CORRIDOR*>(table.GetObjectAsPlace(7)), nullptr);
  EXPECT_NE(table.GetObjectAsAnthill(9), nullptr);
  EXPECT_EQ(table.GetObjectAsPlace(8), nullptr);  // a free slot
  EXPECT_EQ(table.GetObjectAsCorridor(-1), nullptr);

  // A place of the anthill's kind table reaches its own corridor code.
  C_AH_CORRIDOR* corridor = table.GetObjectAsCorridor(200);
  corridor->Init(200, 3);
  EXPECT_EQ(corridor->PlaceType, ROOM_CODE_CORRIDOR);
  EXPECT_EQ(corridor->INT_ID, 200);

  EXPECT_EQ(table.Delete(200), 2);
  EXPECT_EQ(table.Clear(), 1);
  EXPECT_EQ(table.CreateObject(200, MULTICLASS_CORRIDOR), 200);
  table.DeleteAll();
}

}  // namespace
