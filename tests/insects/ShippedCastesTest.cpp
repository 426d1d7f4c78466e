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

class ShippedCastesTest : public ShippedPacksTest {
 protected:
  // Goes from caste to class index, then through the class table's MODEL name to the definition.
  // The checks are EXPECTs because a gtest ASSERT cannot return from a function with a result. A
  // caste without a class skips the name lookup, since CLASS_NONE is no row of the table, and
  // yields null, so each caller asserts the result before using it.
  DefObjet3D* DefOfCaste(int caste) {
    const int classIndex = FindClassIndex(0, caste);
    EXPECT_NE(classIndex, CLASS_NONE) << caste;
    DefObjet3D* def = nullptr;
    if (classIndex != CLASS_NONE) {
      EXPECT_TRUE(lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[classIndex][S_CLASS_TABLE::MODEL], &def));
    }
    return def;
  }
  // The local scale is the node's own, relative to its parent. It comes back by value, so a
  // reading kept from before a change stays a valid baseline.
  static V3E_VECTOR Scale(V3E_OBJECT* node) {
    V3E_VECTOR s{};
    V3e_Object_Get_Local_Scale(node, &s);
    return s;
  }
};

TEST_F(ShippedCastesTest, EveryHomeCasteHasItsModelAndTheRightGroupKind) {
  const struct { int caste, constructor; } cases[] = {{3, 13}, {4, 12}, {5, 20}, {6, 14}, {7, 19}, {8, 17}, {9, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caste);
    DefObjet3D* def = DefOfCaste(c.caste);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->iRace, 0);
    // The group kind is read through the class the definition itself carries, not the index the
    // caste gave, so a model filed under a class of another kind fails here.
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
  // Read before any fill or frame: the expected sizes are ratios to the modelled scale, which need
  // not be 1.
  const V3E_VECTOR modelled = Scale(abdomen);
  nurse.SetFillLevel(2);
  nurse.SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  nurse.Vitesse = 1.0f;  // walking: the frames go by
  // Several frames show that the factor is applied to the modelled scale each time. If it
  // multiplied the current one, the second frame would already give 9 times instead of 3.
  for (int step = 0; step < 5; ++step) {
    nurse.Animate(100);
    const V3E_VECTOR now = Scale(abdomen);
    EXPECT_FLOAT_EQ(now.x, modelled.x * 3.0f) << step;
    EXPECT_FLOAT_EQ(now.z, modelled.z * 3.0f) << step;
  }
}

TEST_F(ShippedCastesTest, ABurstSoldierSwellsItsAbdomenStageByStage) {
  DefObjet3D* def = DefOfCaste(7);
  ASSERT_NE(def, nullptr);
  cBurst burst("", nullptr, def);
  burst.UpdateModel();
  ASSERT_TRUE(burst.IsShown());
  V3E_OBJECT* abdomen = V3e_Object_Find_Node(burst.lpModel->lpObject, "Soldexabd");
  ASSERT_NE(abdomen, nullptr);
  const V3E_VECTOR modelled = Scale(abdomen);
  burst.SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  burst.Vitesse = 1.0f;
  // Stages 0, 1 and 2 give 1, 2 and 3 times the modelled height. Factors that piled up would reach
  // 1 x 2 x 3 = 6 at the last stage.
  for (int stage = 0; stage < 3; ++stage) {
    burst.SetSwellStage(stage);
    burst.Animate(100);
    EXPECT_FLOAT_EQ(Scale(abdomen).y, modelled.y * float(stage + 1)) << stage;
  }
}

TEST_F(ShippedCastesTest, EachSpecialFighterGroupIsMadeOfItsOwnInsects) {
  const struct {
    int caste;
    // Lambdas without captures convert to plain function pointers, so each row can carry its own
    // type test.
    bool (*isOwn)(ElementGroupe*);
  } cases[] = {{7, [](ElementGroupe* m) { return dynamic_cast<cBurst*>(m) != nullptr; }},
               {8, [](ElementGroupe* m) { return dynamic_cast<cDoorkeeper*>(m) != nullptr; }},
               {9, [](ElementGroupe* m) { return dynamic_cast<cPunchingBall*>(m) != nullptr; }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caste);
    DefObjet3D* def = DefOfCaste(c.caste);
    ASSERT_NE(def, nullptr);
    S_GROUP_CREATION record;
    record.camp = 0;
    record.x = record.y = 1000.0f;
    record.count = 3;
    record.lpModel = def;
    GroupeDravonel* g = CreateGroup(lpGlobals->ClassTable.Constructor[def->iClasse], def->iClasse, &record);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->HasKindFlag(KIND_FIGHTERS));
    ASSERT_EQ(g->GetMemberCount(), 3);
    // The highest slot is itself included, and a slot may be empty. The count asserted above keeps
    // this loop from passing on a group with no members.
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot) {
      if (ElementGroupe* m = g->Members.Get(slot)) {
        EXPECT_TRUE(c.isOwn(m));
      }
    }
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
    // The bound of 200 steps of 50, 10,000 in all, makes an animation that never reports its end
    // fail the test instead of hanging it.
    for (int step = 0; step < 200 && !ended; ++step) ended = animation.Animate(50, false);
    EXPECT_TRUE(ended);
    animation.Release();
  }
}

}  // namespace
