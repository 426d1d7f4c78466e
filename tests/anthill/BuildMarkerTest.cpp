// The marker of a place to build: which spots it judges valid for a room or a
// corridor, its colours, and its light that stands still while the whole-anthill map
// is shown.
#include <gtest/gtest.h>

#include <string>

#include "anthill/BuildMarker.h"
#include "anthill/RoomTypes.h"
#include "render/CameraSarvekliere.h"
#include "tests/anthill/ColonyRoomsFixture.h"

namespace {

// Room 0 (level 0), rooms 1 to 3 (level 1) and corridors 136 to 138 between them.
enum { TOP = 0, BELOW = 1, TOP_TO_BELOW = 136 };

class BuildMarkerTest : public ColonyRoomsFixture {
 protected:
  int32_t RoomOfLevel(int32_t level) const { return lpTheAnthills->FirstRoomOfLevel[level]; }
  bool Judge(int32_t code, int32_t spot, bool* wrongKind) {
    C_AH_BUILD_MARKER marker;
    marker.RoomCode = code;
    return marker.JudgeSpot(*anthill, spot, wrongKind);
  }
};

TEST_F(BuildMarkerTest, ACorridorGoesOnAFreeCorridorSpotNextToARoomOfTheAnthill) {
  const struct {
    const char* name;
    int32_t builtRoom, buildingRoom, builtCorridor, spot;
    bool valid, wrongKind;
  } cases[] = {
      {"a room spot", TOP, -1, -1, BELOW, false, true},
      {"neither room", -1, -1, -1, TOP_TO_BELOW, false, false},
      {"upper room built", TOP, -1, -1, TOP_TO_BELOW, true, false},
      {"lower room under construction", -1, BELOW, -1, TOP_TO_BELOW, true, false},
      {"the corridor itself built", TOP, -1, TOP_TO_BELOW, TOP_TO_BELOW, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t i = 0; i < C_AH_ANTHILL::NB_PLACES; ++i) {
      anthill->m_lpmclPlacesBuilt.Delete(i);
      anthill->m_lpmclPlacesBuilding.Delete(i);
    }
    if (c.builtRoom != -1) Built(c.builtRoom, EGGS);
    if (c.buildingRoom != -1) anthill->CreateBuildingPlace(c.buildingRoom, EGGS, CAMP, 1);
    if (c.builtCorridor != -1) anthill->CreateBuiltPlace(c.builtCorridor, CORRIDOR, CAMP, 1, -1.0f);
    bool wrongKind = !c.wrongKind;
    EXPECT_EQ(Judge(CORRIDOR, c.spot, &wrongKind), c.valid);
    EXPECT_EQ(wrongKind, c.wrongKind);
  }
}

TEST_F(BuildMarkerTest, ARoomGoesOnAFreeRoomSpotWithinItsLevelsOrInPlaceOfAGuardRoom) {
  C_AH_ROOM_FEATURES* eggs = lpTheAnthills->GetRoomTypes(5)->GetFeatures(EGGS);
  eggs->MinLevel = 2;
  eggs->MaxLevel = 5;
  const int32_t second = RoomOfLevel(2) + 1;
  const struct {
    const char* name;
    int32_t spot, builtCode;
    bool building, valid, wrongKind;
  } cases[] = {
      {"a corridor spot", TOP_TO_BELOW, -1, false, false, true},
      {"level 1", RoomOfLevel(1), -1, false, false, false},
      {"level 2", RoomOfLevel(2), -1, false, true, false},
      {"level 5", RoomOfLevel(5), -1, false, true, false},
      {"level 6", RoomOfLevel(6), -1, false, false, false},
      {"a built room", second, STOCK, false, false, false},
      {"a guard room", second, GUARD, false, true, false},
      {"a room under construction", second, -1, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    anthill->m_lpmclPlacesBuilt.Delete(second);
    anthill->m_lpmclPlacesBuilding.Delete(second);
    if (c.builtCode != -1) {
      ASSERT_NE(Built(second, c.builtCode), nullptr);
    }
    if (c.building) anthill->CreateBuildingPlace(second, EGGS, CAMP, 1);
    bool wrongKind = !c.wrongKind;
    EXPECT_EQ(Judge(EGGS, c.spot, &wrongKind), c.valid);
    EXPECT_EQ(wrongKind, c.wrongKind);
  }
}

TEST_F(BuildMarkerTest, AMarkerIsRedUntilConfirmedAndStaysWhereItWasWithoutASpotUnderTheCursor) {
  C_AH_BUILD_MARKER marker;
  marker.RoomCode = EGGS;
  marker.Following = 1;
  EXPECT_FALSE(marker.IsConfirmed());
  EXPECT_EQ(marker.GetPlaceIndex(), C_AH_BUILD_MARKER::NO_SPOT);
  marker.Update(16);  // no camera, no spot under the cursor
  EXPECT_EQ(marker.GetPlaceIndex(), C_AH_BUILD_MARKER::NO_SPOT);
  EXPECT_FALSE(marker.IsConfirmed());
  marker.SetConfirmed();
  EXPECT_TRUE(marker.IsConfirmed());
  EXPECT_EQ(marker.Following, 0);
  EXPECT_EQ(marker.ColourR, 150);
  EXPECT_EQ(marker.ColourB, 150);
}

TEST_F(BuildMarkerTest, TheClickJudgesTheSpotAgainSoThatASpotTakenMeanwhileIsNotOrdered) {
  C_AH_BUILD_MARKER marker;
  marker.RoomCode = CORRIDOR;
  marker.Following = 1;
  EXPECT_FALSE(marker.ConfirmChosenSpot());  // no spot yet
  Built(TOP, EGGS);
  marker.ChosenPlace = TOP_TO_BELOW;
  EXPECT_TRUE(marker.ConfirmChosenSpot());
  EXPECT_TRUE(marker.IsConfirmed());
  anthill->CreateBuildingPlace(TOP_TO_BELOW, CORRIDOR, CAMP, 1);  // ordered by another click
  EXPECT_FALSE(marker.ConfirmChosenSpot());
  EXPECT_FALSE(marker.IsConfirmed());
  EXPECT_EQ(marker.ColourR, 255);
}

TEST_F(BuildMarkerTest, TheLightStandsStillWhileTheWholeAnthillMapIsShown) {
  CameraSarvekliere camera;
  lpCameraSarvekliere = &camera;
  C_AH_BUILD_MARKER marker;
  marker.Update(100);
  EXPECT_EQ(marker.LightTime, 100u);
  camera.iMode = CameraSarvekliere::MODE_WHOLE_ANTHILL;
  marker.Update(100);
  EXPECT_EQ(marker.LightTime, 100u);
  camera.iMode = CameraSarvekliere::MODE_NORMAL;
  marker.Update(50);
  EXPECT_EQ(marker.LightTime, 150u);
  lpCameraSarvekliere = nullptr;
}

}  // namespace
