// The sample's construction sites: the model each room code and corridor takes, one
// frame per material, and walls that rise as the materials come.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "render/Animation.h"
#include "render/ObjetSarvek3D.h"
#include "tests/anthill/PlaceFixture.h"
#include "world/GroupeDravonel.h"

namespace {

class ConstructionSiteTest : public PlaceFixture {
 protected:
  void SetUp() override {
    PlaceFixture::SetUp();
    for (const char* site : {"S1_CONST", "S2_CONST", "S3_CONST", "COU_MONT", "COU_DESC"})
      for (const char* extension : {".O3D", ".A3D"}) {
        const std::string relative = std::string("O3D/AH/R/ROUSS/") + site + extension;
        std::ifstream in(BuiltDataFolder() + "/" + relative, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        ASSERT_FALSE(bytes.str().empty()) << relative;
        folder.Write(relative, bytes.str());
      }
  }
  // The scale in z of the first wall piece of a site's model.
  static float FirstWallHeight(const C_ANIMATION* site) {
    const V3E_OBJECT* wall = V3e_Object_Get_First_Child(site->lpModel->lpObject);
    return wall ? wall->scale.z : -1.0f;
  }
  S_GROUP_CREATION record;
};

TEST_F(ConstructionSiteTest, EachSiteTakesOneFrameAMaterialAndItsWallsRise) {
  struct Case {
    int32_t index, code, entry, frames;
  } cases[] = {
      {10, 13, -1, 5},  // a guard room: S1_CONST
      {11, 0, -1, 10},  // an eggs room: S2_CONST
      {12, 1, -1, 15},  // S3_CONST
      {136, 15, 1, 3},  // entered from its lower room: COU_MONT
      {137, 15, 0, 3},  // from its upper one: COU_DESC
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    C_AH_PLACE* place = anthill->CreateBuildingPlace(c.index, c.code, CAMP, 1);
    ASSERT_NE(place, nullptr);
    GroupeDravonel worker(&record);
    worker.iSituation_Index = c.entry;
    EXPECT_EQ(place->ConstructionStep(&worker), 0);
    ASSERT_NE(place->AnimationPlaceBuilding, nullptr);
    EXPECT_EQ(place->AnimationPlaceBuilding->iNbFrames, c.frames);
    const float low = FirstWallHeight(place->AnimationPlaceBuilding);
    EXPECT_GT(low, 0.0f);
    EXPECT_LT(low, 0.5f);
    int32_t steps = 1;
    float high = low;
    while (steps < 100) {
      if (place->AnimationPlaceBuilding) high = FirstWallHeight(place->AnimationPlaceBuilding);
      if (place->ConstructionStep(&worker) == 1) break;
      ++steps;
    }
    EXPECT_EQ(steps, c.frames + 1);
    EXPECT_FLOAT_EQ(high, 1.0f);
  }
}

}  // namespace
