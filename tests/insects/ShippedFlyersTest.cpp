// The sample game's winged insects: the flying fighter of the class table has its
// model, which walks, stands and flies with beating wings; every other flying class
// has a model that flies, and the transport beetle's shows its load on demand.
#include <cstring>

#include "insects/Beetle.h"
#include "insects/InsecteTypes.h"
#include "render/CacheDMF.h"
#include "render/ObjetSarvek3D.h"
#include "tests/insects/InsectFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using ShippedFlyersTest = ShippedPacksTest;

V3E_MATRIX NodeMatrix(ObjetSarvek3D* model, const char* name) {
  V3E_MATRIX m{};
  if (V3E_OBJECT* node = V3e_Object_Find_Node(model->lpObject, name)) V3e_Object_Get_Local_Matrix(node, &m);
  return m;
}

TEST_F(ShippedFlyersTest, TheFlyingFighterFliesWithBeatingWings) {
  const int classIndex = FindClassIndex(0, 1);
  ASSERT_EQ(classIndex, 40);
  DefObjet3D* def = nullptr;
  ASSERT_TRUE(lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[classIndex][S_CLASS_TABLE::MODEL], &def));
  EXPECT_EQ(def->iRace, 0);
  EXPECT_EQ(def->iClasse, classIndex);
  EXPECT_EQ(def->bVolant, 1);
  ASSERT_GE(def->iNbAnimations, 6);
  EXPECT_NE(def->lpAnimationIndex[0], -1);
  EXPECT_NE(def->lpAnimationIndex[1], -1);
  EXPECT_NE(def->lpAnimationIndex[ANIM_FLIGHT], -1);

  Insecte flyer(def);
  flyer.SetAnimation(ANIM_FLIGHT, 1, ANIM_NONE);
  EXPECT_EQ(flyer.GetAnimation(), ANIM_FLIGHT);
  // Slow in the air: a share of a curve segment at each full update.
  EXPECT_GT(flyer.fBaseSpeed, 0.0f);
  EXPECT_LT(flyer.fBaseSpeed, 1.0f);
  flyer.UpdateModel();
  ASSERT_TRUE(flyer.IsShown());
  flyer.Animate(10);
  const V3E_MATRIX wing = NodeMatrix(flyer.lpModel, "Ma_body_wing_left");
  const V3E_MATRIX leg = NodeMatrix(flyer.lpModel, "Ma_body_leg1");
  flyer.Animate(60);
  const V3E_MATRIX wingLater = NodeMatrix(flyer.lpModel, "Ma_body_wing_left");
  EXPECT_NE(std::memcmp(&wing, &wingLater, sizeof wing), 0) << "the wings beat";
  const V3E_MATRIX legLater = NodeMatrix(flyer.lpModel, "Ma_body_leg1");
  EXPECT_EQ(std::memcmp(&leg, &legLater, sizeof leg), 0) << "the legs hang still";
}

TEST_F(ShippedFlyersTest, EveryFlyingClassHasAFlyingModelOfItsGroupKind) {
  const struct { int classIndex, constructor; } cases[] = {{0, 9}, {40, 10}, {57, 5}, {64, 4}, {108, 15}, {109, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.classIndex);
    EXPECT_EQ(lpGlobals->ClassTable.Constructor[c.classIndex], c.constructor);
    DefObjet3D* def = nullptr;
    ASSERT_TRUE(lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[c.classIndex][S_CLASS_TABLE::MODEL], &def));
    EXPECT_EQ(def->iClasse, c.classIndex);
    EXPECT_EQ(def->bVolant, 1);
    ASSERT_GE(def->iNbAnimations, 6);
    EXPECT_NE(def->lpAnimationIndex[0], -1);
    EXPECT_NE(def->lpAnimationIndex[ANIM_FLIGHT], -1);
  }
}

TEST_F(ShippedFlyersTest, TheBeetleShowsItsLoadOnlyWhenAsked) {
  DefObjet3D* def = nullptr;
  ASSERT_TRUE(lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[108][S_CLASS_TABLE::MODEL], &def));
  cBeetle beetle("", nullptr, def);
  beetle.ShowLoad();  // no model yet: nothing to show
  beetle.UpdateModel();
  ASSERT_TRUE(beetle.IsShown());
  V3E_OBJECT* load = V3e_Object_Find_Node(beetle.lpModel->lpObject, "cac_thr");
  ASSERT_NE(load, nullptr);
  beetle.HideLoad();
  EXPECT_TRUE(V3e_Object_Is_Hidden(load));
  beetle.ShowLoad();
  EXPECT_FALSE(V3e_Object_Is_Hidden(load));
  // The flying fighter has no load to show.
  DefObjet3D* fighter = nullptr;
  ASSERT_TRUE(lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[40][S_CLASS_TABLE::MODEL], &fighter));
  Insecte other(fighter);
  other.UpdateModel();
  EXPECT_EQ(V3e_Object_Find_Node(other.lpModel->lpObject, "cac_thr"), nullptr);
}

}  // namespace
