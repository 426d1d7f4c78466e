// The ground tests of the controller near an anthill and in the anthill view: a point
// is ground when a place of the anthill lies there (built, for the view).
#include <gtest/gtest.h>

#include "core/GameState.h"
#include "render/CameraSarvekliere.h"
#include "surface/Ground.h"
#include "tests/anthill/PlaceFixture.h"
#include "ui/InterfaceJeu.h"

namespace {

class AnthillGroundTest : public PlaceFixture {
 protected:
  void SetUp() override {
    PlaceFixture::SetUp();
    if (HasFatalFailure()) return;
    built = anthill->CreateBuiltPlace(10, 0, CAMP, 1, -1.0f);
    building = anthill->CreateBuildingPlace(200, 0, CAMP, 1);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(building, nullptr);
    camera.iAnthillId = CAMP;
    lpCameraSarvekliere = &camera;
  }
  void TearDown() override {
    lpCameraSarvekliere = nullptr;
    PlaceFixture::TearDown();
  }

  C_AH_PLACE* built = nullptr;
  C_AH_PLACE* building = nullptr;
  CameraSarvekliere camera;
};

TEST_F(AnthillGroundTest, APlaceOfTheAnthillIsGround) {
  struct Case {
    const char* what;
    float x, y, z;
    bool ground, groundInView;
  };
  const Case cases[] = {
      {"built place", built->fXWorld, built->fYWorld, built->fZWorld, true, true},
      {"place under construction", building->fXWorld, building->fYWorld, building->fZWorld, true, false},
      {"between the places", OX + 2400.0f, OY + 2400.0f, 0.0f, false, false},
      {"built place, far below its floor", built->fXWorld, built->fYWorld, built->fZWorld - 200.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsPointOnGround(c.x, c.y), c.ground);
    EXPECT_EQ(IsPointOnGroundInView(STATE_ANTHILL, c.x, c.y, c.z), c.groundInView);
  }
  // Another anthill in the view: this one's places are not its ground.
  camera.iAnthillId = CAMP + 1;
  EXPECT_FALSE(IsPointOnGroundInView(STATE_ANTHILL, built->fXWorld, built->fYWorld, built->fZWorld));
}

}  // namespace
