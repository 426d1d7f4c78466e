// The sample game's home castes of race 0: each class of the table has its model, the
// gourd's and the nurse's abdomens are the node the game scales, and the three stages
// of the queen's transformation can be played.
#include <string>

#include "insects/GroundInsects.h"
#include "insects/InsecteTypes.h"
#include "render/Animation.h"
#include "render/CacheDMF.h"
#include "render/ObjetSarvek3D.h"
#include "tests/insects/InsectFixture.h"
#include "tests/support/TestSupport.h"
#include "world/GroupOfPrincess.h"

namespace {

class ShippedCastesTest : public InsectTest {
 protected:
  void SetUp() override {
    InsectTest::SetUp();
    if (HasFatalFailure()) return;
    CopyBuiltData(folder.Path());
    InitPackCacheDMF();
    LoadClassINI();
    lpS3DEngine->LoadPacks();
  }
  DefObjet3D* DefOfCaste(int caste) {
    const int classIndex = FindClassIndex(0, caste);
    EXPECT_NE(classIndex, CLASS_NONE) << caste;
    DefObjet3D* def = nullptr;
    if (classIndex != CLASS_NONE) {
      EXPECT_TRUE(lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[classIndex][S_CLASS_TABLE::MODEL], &def));
    }
    return def;
  }
  static V3E_VECTOR Scale(V3E_OBJECT* node) {
    V3E_VECTOR s{};
    V3e_Object_Get_Local_Scale(node, &s);
    return s;
  }
};

TEST_F(ShippedCastesTest, EveryHomeCasteHasItsModelAndTheRightGroupKind) {
  const struct { int caste, constructor; } cases[] = {{3, 13}, {4, 12}, {5, 20}, {6, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caste);
    DefObjet3D* def = DefOfCaste(c.caste);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->iRace, 0);
    EXPECT_EQ(lpGlobals->ClassTable.Constructor[def->iClasse], c.constructor);
    EXPECT_NE(def->lpAnimationIndex[ANIM_WALK], -1);
  }
}

TEST_F(ShippedCastesTest, AFullNurseShowsThreeTimesItsAbdomenAfterEveryFrame) {
  DefObjet3D* def = DefOfCaste(5);
  ASSERT_NE(def, nullptr);
  cGourdNurse nurse("", nullptr, def);
  nurse.UpdateModel();
  ASSERT_TRUE(nurse.IsShown());
  V3E_OBJECT* abdomen = V3e_Object_Find_Node(nurse.lpModel->lpObject, "gour_abd");
  ASSERT_NE(abdomen, nullptr);
  const V3E_VECTOR modelled = Scale(abdomen);
  nurse.SetFillLevel(2);
  nurse.SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  nurse.Vitesse = 1.0f;  // walking: the frames go by
  for (int step = 0; step < 5; ++step) {
    nurse.Animate(100);
    const V3E_VECTOR now = Scale(abdomen);
    EXPECT_FLOAT_EQ(now.x, modelled.x * 3.0f) << step;
    EXPECT_FLOAT_EQ(now.z, modelled.z * 3.0f) << step;
  }
}

TEST_F(ShippedCastesTest, TheGourdsAbdomenIsTheNodeItsGroupScales) {
  DefObjet3D* def = DefOfCaste(4);
  ASSERT_NE(def, nullptr);
  cGourd gourd("", nullptr, def);
  gourd.UpdateModel();
  ASSERT_TRUE(gourd.IsShown());
  EXPECT_NE(V3e_Object_Find_Node(gourd.lpModel->lpObject, "gour_abd"), nullptr);
}

TEST_F(ShippedCastesTest, TheThreeStagesOfTheTransformationPlayToTheirEnd) {
  for (const char* name : PRINCESS_MORPH_MODELS) {
    SCOPED_TRACE(name);
    C_ANIMATION animation(name, name, 0);
    EXPECT_GT(animation.iNbFrames, 0);
    bool ended = false;
    for (int step = 0; step < 200 && !ended; ++step) ended = animation.Animate(50, false);
    EXPECT_TRUE(ended);
    animation.Release();
  }
}

}  // namespace
