// What the game answers the cameras about the anthill view: the places marked
// visible are shown and the others hidden.
#include <gtest/gtest.h>

#include "app/CameraWorld.h"
#include "render/ObjetSarvek3D.h"
#include "tests/anthill/PlaceFixture.h"

namespace {

class CameraWorldTest : public PlaceFixture {};

TEST_F(CameraWorldTest, MarkedPlacesAreShownAndTheOthersHidden) {
  folder.Write("box.o3d", render3d_test::ModelFile("material m 1 2 3\nbox crate - m 0 0 0 40 40 40\n"));
  const int32_t seen = 10, unseen = 11, building = 200;
  C_AH_PLACE* places[] = {anthill->CreateBuiltPlace(seen, 0, CAMP, 1, -1.0f),
                          anthill->CreateBuiltPlace(unseen, 0, CAMP, 1, -1.0f),
                          anthill->CreateBuildingPlace(building, 0, CAMP, 1)};
  for (C_AH_PLACE* place : places) {
    ASSERT_NE(place, nullptr);
    place->Model = new ObjetSarvek3D("box.o3d");
  }
  places[0]->Model->Hide(1);    // marked visible, hidden: shown
  places[1]->Model->Unhide(1);  // not marked, shown: hidden
  places[2]->Model->Unhide(1);  // under construction, not marked: hidden
  for (uint8_t& visible : lpTheAnthills->VisiblePlaces) visible = 0;
  lpTheAnthills->VisiblePlaces[seen] = 1;

  cCameraWorld world;
  world.ApplyPlaceVisibility(CAMP);
  EXPECT_FALSE(places[0]->Model->bHidden);
  EXPECT_TRUE(places[1]->Model->bHidden);
  EXPECT_TRUE(places[2]->Model->bHidden);

  lpTheAnthills->VisiblePlaces[building] = 1;
  world.ApplyPlaceVisibility(CAMP + 1);  // a camp without anthill: nothing
  EXPECT_TRUE(places[2]->Model->bHidden);
  world.ApplyPlaceVisibility(CAMP);
  EXPECT_FALSE(places[2]->Model->bHidden);
  EXPECT_FALSE(places[0]->Model->bHidden) << "a shown place stays shown";
}

}  // namespace
