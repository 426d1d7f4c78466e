// The marker of a place to build: which spots it judges valid for a room or a
// corridor, its colours, and its light that stands still while the whole-anthill map
// is shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "anthill/BuildMarker.h"
#include "anthill/PatternOfPlace.h"
#include "anthill/RoomTypes.h"
#include "core/Maths.h"
#include "platform/win/Cursor.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "tests/anthill/AnthillSceneFixture.h"
#include "tests/anthill/ColonyRoomsFixture.h"

namespace {

// Room 0 (level 0), rooms 1 to 3 (level 1) and corridors 136 to 138 between them.
enum { TOP = 0, BELOW = 1, TOP_TO_BELOW = 136 };

// These tests need no scene: the markers have no models, and the checks read their verdicts,
// chosen spot, colour and light time.
class BuildMarkerTest : public ColonyRoomsFixture {
 protected:
  int32_t RoomOfLevel(int32_t level) const { return lpTheAnthills->FirstRoomOfLevel[level]; }
  // Judges with a fresh marker that has nothing but its room code set, so a verdict can depend
  // only on the code, the spot and what stands in the anthill, not on an earlier case.
  bool Judge(int32_t code, int32_t spot, bool* wrongKind) {
    C_AH_BUILD_MARKER marker;
    marker.RoomCode = code;
    return marker.JudgeSpot(*anthill, spot, wrongKind);
  }
};

TEST_F(BuildMarkerTest, ACorridorGoesOnAFreeCorridorSpotNextToARoomOfTheAnthill) {
  // In the place columns -1 means nothing is put there. One end room is enough, built or still a
  // site, and a refusal on a corridor spot is not a wrong kind: that flag is for the room spot
  // alone.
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
    // The cases share one anthill, so both lists are emptied first. Otherwise room 0 built by the
    // first case would still stand in the second, and corridor 136 would be valid where no
    // neighbour is expected.
    for (int32_t i = 0; i < C_AH_ANTHILL::NB_PLACES; ++i) {
      anthill->m_lpmclPlacesBuilt.Delete(i);
      anthill->m_lpmclPlacesBuilding.Delete(i);
    }
    if (c.builtRoom != -1) Built(c.builtRoom, EGGS);
    if (c.buildingRoom != -1) anthill->CreateBuildingPlace(c.buildingRoom, EGGS, CAMP, 1);
    if (c.builtCorridor != -1) anthill->CreateBuiltPlace(c.builtCorridor, CORRIDOR, CAMP, 1, -1.0f);
    // Starts as the opposite of the expected value, so the check below fails if JudgeSpot leaves
    // the flag unwritten.
    bool wrongKind = !c.wrongKind;
    EXPECT_EQ(Judge(CORRIDOR, c.spot, &wrongKind), c.valid);
    EXPECT_EQ(wrongKind, c.wrongKind);
  }
}

TEST_F(BuildMarkerTest, ARoomGoesOnAFreeRoomSpotWithinItsLevelsOrInPlaceOfAGuardRoom) {
  C_AH_ROOM_FEATURES* eggs = lpTheAnthills->GetRoomTypes(5)->GetFeatures(EGGS);
  // Both limits are inclusive: with 2 to 5, the cases take the levels on each side of each limit,
  // 1 refused and 2 accepted, 5 accepted and 6 refused.
  eggs->MinLevel = 2;
  eggs->MaxLevel = 5;
  // A second spot of level 2, which the limits allow, so that a refusal there comes from what
  // occupies it and not from its level.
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
      // The guard room must really stand there: an empty spot of level 2 is valid too, so the
      // guard room case would pass without testing the replacement.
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
  // An update that finds no spot must neither choose one nor confirm the marker.
  marker.Update(16);  // no camera, no spot under the cursor
  EXPECT_EQ(marker.GetPlaceIndex(), C_AH_BUILD_MARKER::NO_SPOT);
  EXPECT_FALSE(marker.IsConfirmed());
  marker.SetConfirmed();
  EXPECT_TRUE(marker.IsConfirmed());
  EXPECT_EQ(marker.Following, 0);
  // Equal red and blue mark the confirmed colour; a refused marker has its red at 255, as the next
  // test checks.
  EXPECT_EQ(marker.ColourR, 150);
  EXPECT_EQ(marker.ColourB, 150);
}

TEST_F(BuildMarkerTest, TheClickJudgesTheSpotAgainSoThatASpotTakenMeanwhileIsNotOrdered) {
  C_AH_BUILD_MARKER marker;
  marker.RoomCode = CORRIDOR;
  marker.Following = 1;
  EXPECT_FALSE(marker.ConfirmChosenSpot());  // no spot yet
  Built(TOP, EGGS);
  // Set by hand in place of the cursor. The spot is valid because room 0, at one end of corridor
  // 136, has just been built.
  marker.ChosenPlace = TOP_TO_BELOW;
  EXPECT_TRUE(marker.ConfirmChosenSpot());
  EXPECT_TRUE(marker.IsConfirmed());
  anthill->CreateBuildingPlace(TOP_TO_BELOW, CORRIDOR, CAMP, 1);  // ordered by another click
  // ChosenPlace has not changed since the accepted click, only the anthill has. The refusal must
  // therefore come from judging the spot anew, and it also takes back the earlier confirmation and
  // its colour.
  EXPECT_FALSE(marker.ConfirmChosenSpot());
  EXPECT_FALSE(marker.IsConfirmed());
  EXPECT_EQ(marker.ColourR, 255);
}

TEST_F(BuildMarkerTest, TheLightStandsStillWhileTheWholeAnthillMapIsShown) {
  CameraSarvekliere camera;
  // The global points at a local camera, so it has to be cleared before the test returns. The
  // checks in between are EXPECT, which let the test run on to that line after a failure.
  lpCameraSarvekliere = &camera;
  C_AH_BUILD_MARKER marker;
  marker.Update(100);
  EXPECT_EQ(marker.LightTime, 100u);
  camera.iMode = CameraSarvekliere::MODE_WHOLE_ANTHILL;
  marker.Update(100);
  EXPECT_EQ(marker.LightTime, 100u);
  camera.iMode = CameraSarvekliere::MODE_NORMAL;
  // Time spent under the map is dropped, not caught up later: 100 ms, then 100 ms ignored, then 50
  // ms give 150 and not 250.
  marker.Update(50);
  EXPECT_EQ(marker.LightTime, 150u);
  lpCameraSarvekliere = nullptr;
}

}  // namespace

// The build marker's models in a running scene: how they turn on a room spot and on
// a corridor spot, which one shows on a spot of the wrong kind, and how a site's
// marker turns with its place.
namespace {

enum { MARKER_EGGS = 0, MARKER_CORRIDOR = 15 };
// The models' nodes, which tell them apart: the eggs room, the corridor shape, the
// room shape.
const char* const EGGS_MODEL = "eggs";
const char* const CORRIDOR_MODEL = "corridorShape";
const char* const ROOM_MODEL = "roomShape";

// Each model file is a box with its own node name, so a test can tell which file a marker loaded.
// The spot is picked through a real view and cursor position, as when a player places a room.
class BuildMarkerSceneTest : public AnthillSceneFixture {
 protected:
  void SetUp() override {
    AnthillSceneFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so this one must stop by
    // itself before it uses the engine's scene.
    if (HasFatalFailure()) return;
    // The files must exist before a marker is created, since creating it loads its models from
    // them.
    WriteBox("O3D/AH/R/ROUSS/OEU1.O3D", EGGS_MODEL);
    WriteBox("O3D/AH/R/ROUSS/Cou1.O3D", CORRIDOR_MODEL);
    WriteBox("O3D/AH/R/ROUSS/Gar1.O3D", ROOM_MODEL);
    engineCamera = V3e_Scene_Create_Camera(lpS3DEngine->lpScene);
    V3e_Camera_Set_Fov(engineCamera, 60.0f);
    V3e_Scene_Set_Active_Camera(lpS3DEngine->lpScene, engineCamera);
    camera.iAnthillId = CAMP;
    camera.fLookAtHeight = C_AH_ANTHILL::ORIGIN_Z;
    lpCameraSarvekliere = &camera;
  }
  void TearDown() override {
    // The marker goes first, while the scene its models belong to is still there. The camera
    // pointer is cleared because the camera is a member of this fixture and dies with it.
    marker.reset();
    lpCameraSarvekliere = nullptr;
    AnthillSceneFixture::TearDown();
  }
  // The cursor in the middle of a view that looks straight down on a lattice spot.
  void PointAt(int32_t spot) {
    const C_AH_PATTERN_OF_PLACE& p = *lpTheAnthills->GetLatticePlace(spot);
    // Lattice coordinates are relative to the anthill, so its origin is added to get the world
    // position.
    const float x = anthill->OrigineAH[0] + p.x, y = anthill->OrigineAH[1] + p.y;
    // The eye stands one unit aside in y, which makes the view direction (0, 1, -600). A look-at
    // view exactly along its up axis would have no defined turn.
    V3E_VECTOR eye{x, y - 1.0f, 600.0f, 0.0f}, target{x, y, 0.0f, 0.0f};
    V3e_Camera_Set_Position(engineCamera, &eye);
    V3e_Camera_Set_Target(engineCamera, &target);
    V3e_Camera_Make_Matrix(engineCamera);
    const V3E_SCENE* scene = lpS3DEngine->lpScene;
    // The camera's target projects to the centre of the view, so the cursor goes there, counted
    // from the view's own corner.
    SetCursorPos(int(scene->viewX + scene->viewWidth / 2), int(scene->viewY + scene->viewHeight / 2));
    // This ASSERT leaves PointAt but not the test that called it; that test's own check of the
    // marker's place index stops it.
    ASSERT_EQ(lpTheAnthills->GetPlaceIndexUnderCursor(anthill), spot);
  }
  // The expected angle, worked out apart from the marker. For a room, parity 0 gives a quarter
  // turn and parity 1 three quarters; for a corridor, each direction adds 60 degrees, starting
  // from -90.
  static float Turn(int32_t spot) {
    const int32_t parityOrDirection = lpTheAnthills->GetLatticePlace(spot)->ParityOrDirection;
    return spot < NB_AH_ROOMS ? static_cast<float>(parityOrDirection) * PI_F + PI_F / 2.0f
                              : static_cast<float>(parityOrDirection) * PI_F / 3.0f - PI_F / 2.0f;
  }
  // Two spots of each kind that turn the models differently.
  void ChooseSpots() {
    rooms[0] = lpTheAnthills->FirstRoomOfLevel[1];
    rooms[1] = lpTheAnthills->FirstRoomOfLevel[2];
    corridors[0] = NB_AH_ROOMS;
    corridors[1] = -1;
    // Takes the first corridor whose direction differs from that of the first one, and leaves -1
    // if there is none.
    for (int32_t c = NB_AH_ROOMS + 1; c < NB_AH_PLACES && corridors[1] == -1; ++c)
      if (lpTheAnthills->GetLatticePlace(c)->ParityOrDirection !=
          lpTheAnthills->GetLatticePlace(corridors[0])->ParityOrDirection)
        corridors[1] = c;
    ASSERT_NE(corridors[1], -1);
    // With equal angles, a marker that kept its first turn would pass on both spots. The corridors
    // differ by the search above; the rooms are merely expected to, so it is checked.
    ASSERT_NE(Turn(rooms[0]), Turn(rooms[1]));
  }

  V3E_CAMERA* engineCamera = nullptr;
  CameraSarvekliere camera;
  std::unique_ptr<C_AH_BUILD_MARKER> marker;
  int32_t rooms[2] = {}, corridors[2] = {};
};

TEST_F(BuildMarkerSceneTest, ThePlacingMarkerTurnsWithEachSpotAndShowsTheOtherShapeOnTheWrongKind) {
  ChooseSpots();
  ASSERT_FALSE(HasFatalFailure());
  // The order of the rows matters, because one marker lives through the four rows of a code: it
  // goes from the right kind to the wrong one and back, so a model left hidden or shown from the
  // previous spot is caught.
  const struct {
    const char* name;
    int32_t code;
    int32_t spot;    // 0, 1 the rooms, 2, 3 the corridors
    bool wrongKind;  // the second model shown in place of the main one
    const char* mainModel;
    const char* secondModel;
  } cases[] = {
      {"a room on a room spot", MARKER_EGGS, 0, false, EGGS_MODEL, CORRIDOR_MODEL},
      {"a room on a corridor spot", MARKER_EGGS, 2, true, EGGS_MODEL, CORRIDOR_MODEL},
      {"a room back on another room spot", MARKER_EGGS, 1, false, EGGS_MODEL, CORRIDOR_MODEL},
      {"a room on another corridor spot", MARKER_EGGS, 3, true, EGGS_MODEL, CORRIDOR_MODEL},
      {"a corridor on a room spot", MARKER_CORRIDOR, 0, true, CORRIDOR_MODEL, ROOM_MODEL},
      {"a corridor on a corridor spot", MARKER_CORRIDOR, 2, false, CORRIDOR_MODEL, ROOM_MODEL},
      {"a corridor on another corridor spot", MARKER_CORRIDOR, 3, false, CORRIDOR_MODEL, ROOM_MODEL},
      {"a corridor back on a room spot", MARKER_CORRIDOR, 1, true, CORRIDOR_MODEL, ROOM_MODEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One marker follows the cursor over the spots of its code's cases in turn.
    if (!marker || marker->RoomCode != c.code) {
      marker = std::make_unique<C_AH_BUILD_MARKER>();
      marker->CreateForPlacing(c.code, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Spots 0 and 1 index the rooms, 2 and 3 the corridors: 3 becomes corridors[1].
    const int32_t spot = c.spot < 2 ? rooms[c.spot] : corridors[c.spot - 2];
    PointAt(spot);
    // The update reads the cursor, so it has to come after PointAt and before the checks.
    marker->Update(16);
    ASSERT_EQ(marker->GetPlaceIndex(), spot);
    ObjetSarvek3D* main = marker->MainModel;
    ObjetSarvek3D* second = marker->SecondModel;
    ASSERT_TRUE(main && second);
    EXPECT_TRUE(IsBox(main, c.mainModel));
    EXPECT_TRUE(IsBox(second, c.secondModel));
    // Both models turn with the spot, so that the one shown next is turned already.
    EXPECT_FLOAT_EQ(main->fAngleZ, Turn(spot));
    EXPECT_FLOAT_EQ(second->fAngleZ, Turn(spot));
    EXPECT_FLOAT_EQ(marker->GetRotation(), Turn(spot));
    EXPECT_EQ(main->bHidden, c.wrongKind ? 1 : 0);
    EXPECT_EQ(second->bHidden, c.wrongKind ? 0 : 1);
    // The angle is checked on both models, but the position only on the one that is shown.
    const ObjetSarvek3D* shown = c.wrongKind ? second : main;
    const C_AH_PATTERN_OF_PLACE& p = *lpTheAnthills->GetLatticePlace(spot);
    EXPECT_FLOAT_EQ(shown->fPosX, anthill->OrigineAH[0] + p.x);
    EXPECT_FLOAT_EQ(shown->fPosY, anthill->OrigineAH[1] + p.y);
    EXPECT_FLOAT_EQ(shown->fPosZ, anthill->OrigineAH[2] + p.z);
    if (c.wrongKind) {
      EXPECT_FALSE(marker->IsConfirmed());
    }
  }
}

TEST_F(BuildMarkerSceneTest, ASitesMarkerTurnsAsItsPlaceAndLightsOnlyForThePlayer) {
  ChooseSpots();
  ASSERT_FALSE(HasFatalFailure());
  // The last row repeats the first with another owner, so the light is the one expectation that
  // changes between them.
  const struct {
    const char* name;
    int32_t spot, code, camp;
    const char* secondModel;
  } cases[] = {
      {"a room", rooms[0], MARKER_EGGS, CAMP, CORRIDOR_MODEL},
      {"a room of the other parity", rooms[1], MARKER_EGGS, CAMP, CORRIDOR_MODEL},
      {"a corridor", corridors[0], MARKER_CORRIDOR, CAMP, ROOM_MODEL},
      {"a corridor of another direction", corridors[1], MARKER_CORRIDOR, CAMP, ROOM_MODEL},
      {"another camp's room", rooms[0], MARKER_EGGS, CAMP + 1, CORRIDOR_MODEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows share spots, the first and the last both using rooms[0], so the spot is emptied before
    // a new site is created there.
    anthill->m_lpmclPlacesBuilding.Delete(c.spot);
    C_AH_PLACE* place = anthill->CreateBuildingPlace(c.spot, c.code, CAMP, 1);
    ASSERT_NE(place, nullptr);
    // The site is created for the anthill's own camp and handed over afterwards, before the marker
    // is made, because Create settles the light from the owner.
    place->iCamp = c.camp;
    marker = std::make_unique<C_AH_BUILD_MARKER>();
    const C_AH_PATTERN_OF_PLACE& p = *lpTheAnthills->GetLatticePlace(c.spot);
    // Unlike the positions checked for the placing marker, these are lattice coordinates without
    // the anthill's origin.
    marker->Create(place, p.x, p.y, p.z, 0.0f);
    ASSERT_TRUE(marker->MainModel && marker->SecondModel && marker->Light);
    EXPECT_FLOAT_EQ(marker->MainModel->fAngleZ, Turn(c.spot));
    EXPECT_FLOAT_EQ(marker->GetRotation(), Turn(c.spot));
    EXPECT_EQ(marker->MainModel->bHidden, 0);
    // A site already stands on a spot of its own kind, so its main model shows and the second
    // stays hidden.
    EXPECT_EQ(marker->SecondModel->bHidden, 1);
    EXPECT_TRUE(IsBox(marker->SecondModel, c.secondModel));
    EXPECT_EQ(marker->Light->bEnabled, c.camp == CampJoueur ? 1 : 0);
    // The owner is put back and the marker destroyed before the site is deleted, so the marker
    // does not outlive the place it was created from.
    place->iCamp = CAMP;
    marker.reset();
    anthill->m_lpmclPlacesBuilding.Delete(c.spot);
  }
}

}  // namespace
