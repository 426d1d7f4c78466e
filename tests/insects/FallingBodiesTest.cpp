// Flying insects killed in the air: the engine's falling list carries them to the
// ground, slowing and speeding down, kept on the map, at most 64 at a time.
#include <gtest/gtest.h>

#include <cmath>

#include "core/SlotList.h"
#include "insects/InsecteVolant.h"
#include "render/FallingBodies.h"
#include "render/S3DEngine.h"
#include "tests/insects/CombatFixture.h"

namespace {

class FallingBodiesTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    if (HasFatalFailure()) return;
    lpS3DEngine->lpFallingList = SlotList_init(int32_t(sizeof(S_UNIT_SLOT)), 64, 0);
    sol->iSide = 64;  // the map's bounds
  }
  void TearDown() override {
    if (sol) sol->iSide = 0;
    CombatTest::TearDown();
  }

  // A flyer of a flying fighter group in the air at (x, y), `above` over the ground,
  // moving along (dx, dy, dz) at `speed`.
  InsecteVolant* Flyer(float x, float y, float above, float dx, float dy, float speed) {
    S_GROUP_CREATION record;
    record.camp = 0;
    record.x = x;
    record.y = y;
    record.count = 1;
    record.lpModel = model;
    GroupeDravonel* g = CreateGroup(GROUP_FLYING_FIGHTERS, CLASS, &record);
    InsecteVolant* v = First(g)->lpFlyingPart;
    v->x = x, v->y = y;
    v->z = Ground(v) + above;
    v->bFlying = 1;
    v->LastStep[0] = dx, v->LastStep[1] = dy, v->LastStep[2] = 1.5f;
    v->fSpeed = speed;
    v->iLife = 1;
    return v;
  }
  static float Ground(const InsecteVolant* v) { return sol->GetHauteur(v->x, v->y); }
  static int32_t Falling() { return lpS3DEngine->lpFallingList->NbInsertedSlots; }

  cFallingBodies bodies;
  cScopedService<IFallingBodies> bodiesService{FallingBodies, &bodies};
};

TEST_F(FallingBodiesTest, AFlyerKilledInTheAirFallsFasterAndSlowerUntilItLiesOnTheGround) {
  InsecteVolant* v = Flyer(1000.0f, 1000.0f, 20.0f, 3.0f, 4.0f, 1.0f);
  v->Kill();
  ASSERT_EQ(Falling(), 1);
  // The horizontal step takes the speed, the vertical one is dropped.
  EXPECT_NEAR(v->LastStep[0], 0.6f, 1e-5f);
  EXPECT_NEAR(v->LastStep[1], 0.8f, 1e-5f);
  EXPECT_EQ(v->LastStep[2], 0.0f);

  // 0.05 more down at every step: 20 units take 28 steps (27 x 28 / 2 x 0.05 < 19.9).
  float speed = 1.0f, x = v->x, z = v->z, drop = 0.0f;
  for (int step = 1; step <= 27; ++step) {
    v->TimeSinceDeath = 777;
    lpS3DEngine->UpdateFallingObjects();
    speed -= 0.01f, drop += 0.05f;
    x += 0.6f * speed, z -= drop;
    ASSERT_EQ(Falling(), 1) << step;
    EXPECT_EQ(v->TimeSinceDeath, 0) << "a falling body never ages";
    EXPECT_NEAR(v->fSpeed, speed, 1e-4f);
    EXPECT_NEAR(v->x, x, 1e-3f);
    EXPECT_NEAR(v->z, z, 1e-3f);
  }
  lpS3DEngine->UpdateFallingObjects();
  EXPECT_EQ(Falling(), 0);
  EXPECT_FLOAT_EQ(v->z, Ground(v) + 0.1f);
  EXPECT_EQ(v->lpShadow, nullptr);
}

TEST_F(FallingBodiesTest, ABodyBelowTheGroundOrOffTheMapIsPutBack) {
  const struct {
    const char* what;
    float x, above, dx;
    int32_t steps;
    float finalX;
  } cases[] = {{"below the ground", 1000.0f, -5.0f, 0.0f, 1, 1000.0f},
               {"past the low edge", 0.5f, 3.0f, -2.0f, 11, 0.0f},
               {"past the high edge", 64 * 100 - 51.5f, 3.0f, 2.0f, 11, 64 * 100 - 51.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InsecteVolant* v = Flyer(c.x, 1000.0f, c.above, c.dx, 0.0f, 2.0f);
    v->Kill();
    int32_t steps = 0;
    while (Falling() > 0 && steps < 100) {
      lpS3DEngine->UpdateFallingObjects();
      ++steps;
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_FLOAT_EQ(v->x, c.finalX);
    EXPECT_FLOAT_EQ(v->z, Ground(v) + 0.1f);
  }
}

TEST_F(FallingBodiesTest, WithSixtyFourFallingTheNextLandsAtOnceAndABodyFallsOnce) {
  InsecteVolant* first = Flyer(1000.0f, 1000.0f, 30.0f, 1.0f, 0.0f, 1.0f);
  first->Kill();
  first->Kill();
  first->lpFlyingPart->StartFall();
  EXPECT_EQ(Falling(), 1);
  for (int i = 1; i < 64; ++i) Flyer(1000.0f + i, 1100.0f, 30.0f, 1.0f, 0.0f, 1.0f)->Kill();
  ASSERT_EQ(Falling(), 64);
  InsecteVolant* extra = Flyer(2000.0f, 2000.0f, 30.0f, 1.0f, 0.0f, 1.0f);
  extra->Kill();
  EXPECT_EQ(Falling(), 64);
  EXPECT_FLOAT_EQ(extra->z, Ground(extra) + 0.1f);
  EXPECT_EQ(extra->lpShadow, nullptr);
  // The others go on falling.
  lpS3DEngine->UpdateFallingObjects();
  EXPECT_EQ(Falling(), 64);
  EXPECT_GT(first->z, Ground(first) + 1.0f);
}

// The body table full, the body that lay longest makes room even while it is still
// falling: it leaves the falling list with it, so no later step moves a deleted body.
TEST_F(FallingBodiesTest, ABodyEvictedFromAFullTableLeavesTheFallingList) {
  InsecteVolant* v = Flyer(1000.0f, 1000.0f, 30.0f, 1.0f, 0.0f, 1.0f);
  v->Kill();
  ASSERT_EQ(Falling(), 1);
  ASSERT_NE(lpS3DEngine->lpDeadBodies, nullptr);
  ASSERT_EQ(lpS3DEngine->lpDeadBodies->NbInsertedSlots, 1) << "the flyer lies in both tables";
  for (int i = 0; i < 1024; ++i) lpS3DEngine->AddCorpse(new Insecte(model));
  EXPECT_EQ(lpS3DEngine->lpDeadBodies->NbInsertedSlots, 1024);
  EXPECT_EQ(Falling(), 0);
  // Under the address sanitizer a step over the deleted body would stop the test here.
  lpS3DEngine->UpdateFallingObjects();
  lpS3DEngine->UpdateCorpses();
  EXPECT_EQ(Falling(), 0);
}

}  // namespace

namespace {

// Only an insect in the air joins the flyer list as it comes into view: one of a flying
// kind that walks turns on the ground, as a loaded one that landed does.
TEST_F(FallingBodiesTest, AWalkingFlyerComingIntoViewJoinsNoFlyerList) {
  FreeUnitLists();
  CreateUnitLists();
  InsecteVolant* v = Flyer(1000.0f, 1000.0f, 0.0f, 0.0f, 0.0f, 1.0f);
  v->bFlying = 0;
  v->AddToRenderLists();
  EXPECT_GE(v->iUnitSlot, 0);
  EXPECT_EQ(v->iFlyerSlot, -1);
  v->RemoveFromRenderLists();
  v->bFlying = 1;
  v->AddToRenderLists();
  EXPECT_GE(v->iUnitSlot, 0);
  EXPECT_GE(v->iFlyerSlot, 0);
  v->RemoveFromRenderLists();
  EXPECT_EQ(v->iFlyerSlot, -1);
  FreeUnitLists();
}

}  // namespace
