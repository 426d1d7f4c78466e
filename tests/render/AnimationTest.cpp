// Animated objects: frames stepped at 33 ms, the held last frame, the end and the
// loop, copies sharing the animation, and placement in a place.
#include "render/Animation.h"
#include "render/Lumiere.h"
#include "tests/render/Render3DFixture.h"

namespace render3d_test {
namespace {

// Writes a model and an animation built from the same kInsect description, so the animation's
// nodes match the model's. C_ANIMATION is given the names without extension, ObjetSarvek3D the
// full file name.
class AnimationTest : public Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    folder.Write("bug.o3d", ModelFile(kInsect));
    folder.Write("walk.a3d", AnimationFile(kInsect));
  }
};

// The first call steps whatever time it is given. Frames 0 to 10 take 11 calls and the 5 held ones
// bring it to 16; the 17th call reports the end and leaves iCurrentFrame at 16.
TEST_F(AnimationTest, FramesStepEvery33MsThenTheLastIsHeldThenItEnds) {
  C_ANIMATION a("bug", "walk", 5);
  ASSERT_EQ(a.iNbFrames, 10);
  EXPECT_TRUE(a.bOwnsModel);
  EXPECT_TRUE(a.bOwnsAnimation);
  std::vector<int> frames;
  int calls = 0;
  bool ended = false;
  while (!ended && calls < 100) {
    int before = a.iCurrentFrame;
    ended = a.Animate(33, false);
    ++calls;
    if (!ended) frames.push_back(before);
  }
  // Frame 0 at once, frames 1 to 10, frame 10 five more times: 16 calls, then the end.
  ASSERT_TRUE(ended);
  EXPECT_EQ(calls, 17);
  EXPECT_EQ(a.iCurrentFrame, 16);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(a.Animate(33, false));  // keeps reporting its end
  a.Release();
}

TEST_F(AnimationTest, LongStepsSkipFramesAndShortOnesWait) {
  C_ANIMATION a("bug", "walk", 0);
  a.Animate(0, false);
  EXPECT_EQ(a.iCurrentFrame, 1);
  a.Animate(20, false);
  EXPECT_EQ(a.iCurrentFrame, 1);  // 20 ms: not yet
  // 20 + 80 = 100 ms holds three whole steps of 33 ms, so the frame goes from 1 to 4. The 1 ms
  // left over is dropped, not carried: iTime is back at 0.
  a.Animate(80, false);           // 100 ms in all: three frames on
  EXPECT_EQ(a.iCurrentFrame, 4);
  EXPECT_EQ(a.iTime, 0);
  a.Release();
}

TEST_F(AnimationTest, ALoopStartsAgainAtZero) {
  C_ANIMATION a("bug", "walk", 0);
  // With no held frames, eleven calls go through frames 0 to 10 and the twelfth wraps to 0 instead
  // of returning true.
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(a.Animate(33, true));
  EXPECT_EQ(a.iCurrentFrame, 0);
  a.Release();
}

TEST_F(AnimationTest, FramesMoveTheModelsNodes) {
  C_ANIMATION a("bug", "walk", 0);
  V3E_OBJECT* leg = a.lpModel->FindNode("body_leg1");
  ASSERT_NE(leg, nullptr);
  a.Animate(0, false);
  // The pose is taken after frame 0 has been applied, so the difference found below comes from
  // frames 1 to 3 alone.
  V3E_MATRIX rest = leg->matrix;
  a.Animate(33, false);
  a.Animate(33, false);
  a.Animate(33, false);
  EXPECT_NE(std::memcmp(&rest, &leg->matrix, sizeof rest), 0);
  a.Release();
}

TEST_F(AnimationTest, ACopyOwnsItsModelButNeverTheSharedAnimation) {
  auto* first = new C_ANIMATION("bug", "walk", 2);
  first->Position[0] = 5;
  auto* copy = new C_ANIMATION(*first);
  EXPECT_NE(copy->lpModel, first->lpModel);
  EXPECT_EQ(copy->lpAnimation, first->lpAnimation);
  EXPECT_EQ(copy->Position[0], 5.0f);
  EXPECT_EQ(copy->iHoldFrames, 2);
  EXPECT_FALSE(copy->bOwnsAnimation);
  EXPECT_TRUE(copy->bOwnsModel);
  copy->Release();
  delete copy;
  // The copy is already gone here, so this step only works if its Release left the shared
  // animation alone.
  EXPECT_EQ(first->Animate(0, false), false);  // the animation is still there
  first->Animate(40, false);
  first->Release();
  delete first;
}

TEST_F(AnimationTest, AModelTheCallerOwnsIsLeftToIt) {
  auto* model = new ObjetSarvek3D("bug.o3d");
  {
    C_ANIMATION a(model, "walk", 0);
    EXPECT_FALSE(a.bOwnsModel);
    a.Release();
  }
  // The model is still at the head of the object list after the animation's Release, so deleting
  // it here is not a second delete.
  EXPECT_EQ(lpFirstObjetSarvek3D, model);
  delete model;
}

// A place whose random points all lie near its centre.
struct FakePlace {
  V3E_VECTOR centre{100, 200, 0, 0};
  V3E_VECTOR origin{1000, 2000, 50, 0};
  int draws = 0;
  C_AH_LIGHT* light = nullptr;
};

// The anthill's answers about fake places: shown, under their light.
struct FakePlaces : TestRenderServices {
  // The C_AH_PLACE pointers in these tests are really FakePlace addresses, so they may only be
  // read after this cast back.
  static FakePlace* Of(C_AH_PLACE* p) { return reinterpret_cast<FakePlace*>(p); }
  C_AH_LIGHT* GetFirstLight(C_AH_PLACE* p) override { return Of(p)->light; }
  bool IsPlaceShown(C_AH_PLACE*) override { return true; }
  void GetPosition(C_AH_PLACE* p, V3E_VECTOR* out) override { *out = Of(p)->centre; }
  void GetCentre(C_AH_PLACE* p, V3E_VECTOR* out) override { *out = Of(p)->centre; }
  void GetOrigin(C_AH_PLACE* p, V3E_VECTOR* out) override { *out = Of(p)->origin; }
  void GetRandomPos(C_AH_PLACE* p, float, V3E_VECTOR* out) override {
    ++Of(p)->draws;
    *out = Of(p)->centre;
    out->x += 1.0f;  // squared distance 1
  }
};

class AnimationInPlaceTest : public AnimationTest {
 protected:
  FakePlaces places;
  // Declared after places, whose address it holds, so it is destroyed first.
  cScopedService<IPlaceServices> placeServices{PlaceServices, &places};
};

TEST_F(AnimationInPlaceTest, RandomPositionsGiveUpAfterBoundedDrawsAndTakeTheCentre) {
  FakePlace place;
  auto* where = reinterpret_cast<C_AH_PLACE*>(&place);
  C_ANIMATION a("bug", "walk", 0);
  a.SetRandomPosInPlace(where, 1.0f, 0.5f);  // the first draw is far enough
  EXPECT_EQ(place.draws, 1);
  // The drawn point is relative to the place's origin: 1000 + 100 + 1 = 1101.
  EXPECT_EQ(a.Position[0], 1101.0f);
  a.SetRandomPosInPlace(where, 1.0f, 0.0f);  // no minimum: one draw
  EXPECT_EQ(place.draws, 2);
  a.SetRandomPosInPlace(where, 1.0f, 4.0f);  // no point is far enough
  // The two earlier calls drew once each; this one uses up its whole allowance, as the distance of
  // 1 never reaches 4. The position is then origin plus centre, without the extra 1.
  EXPECT_EQ(place.draws, 2 + C_ANIMATION::MAX_RANDOM_DRAWS);
  EXPECT_EQ(a.Position[0], 1100.0f);
  EXPECT_EQ(a.Position[1], 2200.0f);
  EXPECT_EQ(a.Position[2], 50.0f);
  V3E_VECTOR p;
  a.lpModel->GetPosition(&p);
  EXPECT_EQ(p.x, 1100.0f);
  a.Release();
}

TEST_F(AnimationInPlaceTest, InAShownPlaceTheModelGoesUnderItsLightAndItsRootIsHidden) {
  static FakePlace place;
  static C_AH_LIGHT light;
  place.light = &light;
  // The light is static, so this clears whatever an earlier run of the test in the same process
  // left in it.
  light = C_AH_LIGHT();
  V3E_VECTOR at{0, 0, 100, 0};
  light.Create(nullptr, &at, 0);
  C_ANIMATION a("bug", "walk", 0);
  auto* where = reinterpret_cast<C_AH_PLACE*>(&place);
  ShowView(1);  // the surface view: no light
  a.SetInPlace(where);
  EXPECT_FALSE(V3e_Light_Is_Object_Included(light.lpLight, a.lpModel->lpObject));
  ShowView(0);
  a.SetInPlace(where);
  EXPECT_TRUE(V3e_Light_Is_Object_Included(light.lpLight, a.lpModel->lpObject));
  // The centre's y as it stands: unlike SetRandomPosInPlace, SetInPlace does not add the origin,
  // which would give 2200.
  EXPECT_EQ(a.Position[1], 200.0f);
  EXPECT_TRUE(V3e_Object_Is_Hidden(a.lpModel->lpObject));
  EXPECT_FALSE(V3e_Object_Is_Hidden(a.lpModel->lpObject->child));
  a.Release();
  light.Release();
}

}  // namespace
}  // namespace render3d_test
