// The selection lights' engine side: two coloured sets of two lights that light only the
// models put in them and follow the camera with their branch.
#include <memory>
#include <string>

#include "render/SelectionLightSets.h"
#include "tests/render/Render3DFixture.h"

namespace render3d_test {
namespace {

class SelectionLightSetsTest : public Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    folder.Write("O3D/Branche.O3d", ModelFile(kInsect));
    folder.Write("m.o3d", ModelFile(kInsect));
  }
  static int LightCount(const V3E_SCENE* scene) {
    int n = 0;
    for (const V3E_LIGHT* l = scene->lights; l; l = l->next) ++n;
    return n;
  }
};

TEST_F(SelectionLightSetsTest, FourLightsOfTwoColoursStandOverTheLevelAndGoWithTheSets) {
  const int before = LightCount(Scene());
  {
    SelectionLightSets sets(Scene(), 120, "O3D\\Branche.O3d");
    EXPECT_EQ(LightCount(Scene()), before + 4);
    struct Colour {
      int r, g, b;
    };
    const Colour colours[2] = {{64, 64, 200}, {255, 0, 0}};
    for (int set = 0; set < SELECTION_LIGHT_SETS; ++set)
      for (const V3E_LIGHT* light : sets.Lights[set]) {
        SCOPED_TRACE(set);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->r, colours[set].r);
        EXPECT_EQ(light->g, colours[set].g);
        EXPECT_EQ(light->b, colours[set].b);
        EXPECT_FLOAT_EQ(light->multiplier, 3.0f);
        EXPECT_EQ(light->hidden, 0);
        EXPECT_EQ(light->includeAll, 0) << "a selection light lights only its models";
        EXPECT_FLOAT_EQ(light->position.x, 5998.0f);
        EXPECT_FLOAT_EQ(light->position.y, 6000.0f);
        EXPECT_FLOAT_EQ(light->position.z, 1000.0f);
      }
    ASSERT_NE(sets.lpBranch, nullptr);
    EXPECT_EQ(sets.lpBranch->bHidden, 1);
  }
  EXPECT_EQ(LightCount(Scene()), before) << "the lights are released with the sets";
}

// A model joins both lights of its set and only those; leaving lets both go. A set out
// of range or a model without engine object changes nothing.
TEST_F(SelectionLightSetsTest, AModelJoinsAndLeavesBothLightsOfItsSetOnly) {
  SelectionLightSets sets(Scene(), 120, "O3D\\Branche.O3d");
  ObjetSarvek3D model("m.o3d");
  sets.Include(1, &model);
  for (int set = 0; set < SELECTION_LIGHT_SETS; ++set)
    for (V3E_LIGHT* light : sets.Lights[set])
      EXPECT_EQ(V3e_Light_Is_Object_Included(light, model.lpObject), set == 1) << set;
  sets.Include(2, &model);
  sets.Include(-1, &model);
  sets.Include(0, nullptr);
  for (V3E_LIGHT* light : sets.Lights[0]) EXPECT_EQ(light->includedCount, 0);
  sets.Exclude(1, &model);
  for (V3E_LIGHT* light : sets.Lights[1]) EXPECT_FALSE(V3e_Light_Is_Object_Included(light, model.lpObject));
}

TEST_F(SelectionLightSetsTest, TheLightsGoToTheCameraAndTheBranchAboveThem) {
  SelectionLightSets sets(Scene(), 120, "O3D\\Branche.O3d");
  sets.MoveTo(300.0f, 400.0f, 385.0f);
  for (auto& set : sets.Lights)
    for (const V3E_LIGHT* light : set) {
      EXPECT_FLOAT_EQ(light->position.x, 300.0f);
      EXPECT_FLOAT_EQ(light->position.y, 400.0f);
      EXPECT_FLOAT_EQ(light->position.z, 385.0f);
    }
  EXPECT_FLOAT_EQ(sets.lpBranch->fPosX, 300.0f);
  EXPECT_FLOAT_EQ(sets.lpBranch->fPosY, 400.0f);
  EXPECT_FLOAT_EQ(sets.lpBranch->fPosZ, 635.0f);
}

// A branch that cannot be read stops the lights with the reader's reason, and leaves no
// light in the scene.
TEST_F(SelectionLightSetsTest, AMissingBranchThrowsAndLeavesNoLight) {
  const int before = LightCount(Scene());
  std::string reason;
  try {
    SelectionLightSets sets(Scene(), 120, "O3D\\Absent.O3d");
  } catch (const char* text) {
    reason = text;
  }
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(LightCount(Scene()), before);
}

}  // namespace
}  // namespace render3d_test
