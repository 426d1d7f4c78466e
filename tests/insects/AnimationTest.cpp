// Insect animations: choosing and chaining them, the spline and texture-strip
// counters, the tilt toward the ground, and the wing beat of the flyers.
#include <cmath>

#include "core/Options.h"
#include "insects/MeshLevels.h"
#include "tests/insects/InsectFixture.h"

namespace {

// Drives insects through small hand-made animation records and checks which animation plays, how
// its counters advance and what follows it. A test builds a model from pairs of animation number
// and record, asks for an animation with SetAnimation and, where time matters, lets milliseconds
// pass through Animate, AnimateWingMeshes or the whole frame pass UpdateS3DEngine. In these models
// 0 is the walk, 1 the stand, 2 the death, 3 the strike and 5 the flight. The freeze flag, the
// elapsed time and the unit lists are global, so a value left behind would reach whatever runs
// next.
const TestAnim kWalk{SPLINE, 4, 10, 0, 2.0f, 0.02f};
// Its speed and turn rate differ from the walk's, so a test can tell which of the two records the
// insect's movement was taken from.
const TestAnim kStand{SPLINE, 3, 10, 0, 0.5f, 0.01f};
const TestAnim kDeath{SPLINE, 4, 10, 0, 0.0f, 0.0f};
const TestAnim kStrike{SPLINE, 4, 10, 0, 0.0f, 0.0f};
const TestAnim kFlight{SPLINE, 4, 10, 0, 5.0f, 0.05f};

class AnimationTest : public InsectTest {};

// Asks for animation n on a model holding some animations and reads what plays.
TEST_F(AnimationTest, TheAnimationPlayedAndItsMovementFollowWhatTheModelHas) {
  // n, loop and next are the arguments of SetAnimation; the fields from playing on are what must
  // be found after it. A followUp of -1 means that the follow-up is not checked.
  struct Case {
    const char* what;
    bool withStrike, withFlight;
    int n, loop, next;
    int playing, followUp;
    bool once;
    float speed, baseSpeed, turnRate;
  };
  const float kept = 7.0f;  // what the insect held before the call
  // On these models the base speed and turn rate come from the walk (2 and 0.02) even while the
  // strike or the stand plays; only the flight brings its own (5 and 0.05). A missing animation
  // gives way to its follow-up if the model has that one. A number outside the table plays
  // nothing, even though the follow-up asked for, 1, is there.
  const Case cases[] = {
      {"present, once", true, false, 3, 0, 1, 3, 1, true, kept, 2.0f, 0.02f},
      {"present, looping", true, false, 0, 1, ANIM_NONE, 0, ANIM_NONE, false, kept, 2.0f, 0.02f},
      {"flight takes its own movement", false, true, 5, 1, ANIM_NONE, 5, ANIM_NONE, false, kept, 5.0f, 0.05f},
      {"missing, follow-up present", false, false, 3, 0, 1, 1, 1, true, kept, 2.0f, 0.02f},
      {"missing, no follow-up", false, false, 3, 1, ANIM_NONE, ANIM_NONE, -1, false, kept, kept, kept},
      {"missing flight, follow-up missing", false, false, 5, 1, 3, ANIM_NONE, -1, false, 0.1f, kept, 0.1f},
      {"missing flight, no follow-up", false, false, 5, 1, ANIM_NONE, ANIM_NONE, -1, false, kept, kept, kept},
      {"missing walk, follow-up missing", false, false, 4, 1, 3, ANIM_NONE, -1, false, kept, kept, kept},
      {"past the table", true, true, 9, 1, 1, ANIM_NONE, -1, false, kept, kept, kept},
      {"negative", true, true, -1, 1, 1, ANIM_NONE, -1, false, kept, kept, kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefObjet3D* def = c.withStrike   ? Def({{0, kWalk}, {1, kStand}, {3, kStrike}})
                      : c.withFlight ? Def({{0, kWalk}, {1, kStand}, {5, kFlight}})
                                     : Def({{0, kWalk}, {1, kStand}});
    Insecte insect(def);
    // A stand already plays, so an expected ANIM_NONE proves that a request which finds nothing
    // clears the old animation instead of leaving it running.
    insect.SetAnimation(ANIM_STAND, 1, ANIM_NONE);
    // Set after the first request, which may write these fields itself; from here on a value other
    // than 7 can only come from the call under test.
    insect.fSpeed = insect.fBaseSpeed = insect.fTurnRate = kept;
    insect.SetAnimation(c.n, c.loop, c.next);
    EXPECT_EQ(insect.GetAnimation(), c.playing);
    EXPECT_EQ(insect.OrdreAnim.anim != nullptr, c.playing != ANIM_NONE);
    if (c.followUp != -1) {
      EXPECT_EQ(insect.OrdreAnim.Anim_after, c.followUp);
    }
    if (c.playing != ANIM_NONE) {
      EXPECT_EQ((insect.dwAnimFlags & ANIMATION_ONCE) != 0, c.once);
    }
    EXPECT_FLOAT_EQ(insect.fSpeed, c.speed);
    EXPECT_FLOAT_EQ(insect.fBaseSpeed, c.baseSpeed);
    EXPECT_FLOAT_EQ(insect.fTurnRate, c.turnRate);
  }
}

TEST_F(AnimationTest, AStrikePlayedOnceGoesOnToTheStandingAnimationWhichLoops) {
  Insecte insect(Def({{0, kWalk}, {1, kStand}, {3, kStrike}}));
  insect.dwFlags |= UNIT_SHOWN;
  insect.Vitesse = 1.0f;
  // Loop 0 plays the strike once, with the stand as its follow-up. At 10 ms a frame, 25 ms make
  // 2.5 frames.
  insect.SetAnimation(ANIM_STRIKE, 0, ANIM_STAND);
  insect.Animate(25);
  EXPECT_EQ(insect.GetAnimation(), ANIM_STRIKE);
  EXPECT_FLOAT_EQ(insect.FrameCourante, 2.5f);
  insect.Animate(10);  // frame 3.5: past the last of 4 frames
  EXPECT_EQ(insect.GetAnimation(), ANIM_STAND);
  // The half frame run past the end of the strike is dropped: the stand starts at 0, not at 0.5.
  EXPECT_FLOAT_EQ(insect.FrameCourante, 0.0f);
  EXPECT_EQ(insect.dwAnimFlags & ANIMATION_ONCE, 0);
  // A loop of n frames spans n - 1 steps, here 2, hence 2.5 - 2 = 0.5.
  insect.Animate(25);  // 2.5 of a 3-frame loop comes back to 0.5
  EXPECT_EQ(insect.GetAnimation(), ANIM_STAND);
  EXPECT_FLOAT_EQ(insect.FrameCourante, 0.5f);
}

TEST_F(AnimationTest, TheDeathAnimationIgnoresEveryRequestAndHoldsItsLastFrame) {
  Insecte insect(Def({{0, kWalk}, {1, kStand}, {2, kDeath}}));
  insect.dwFlags |= UNIT_SHOWN;
  insect.Vitesse = 1.0f;
  // With this flag up the death itself is still accepted, but the walk and the stand asked for
  // after it are not.
  insect.bDyingAnimation = 1;
  insect.SetAnimation(ANIM_DEATH, 0, ANIM_NONE);
  insect.SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  insect.SetAnimation(ANIM_STAND, 0, ANIM_WALK);
  EXPECT_EQ(insect.GetAnimation(), ANIM_DEATH);
  // 100 ms are 10 frames, far past the end of the 4-frame death. With no follow-up the counter is
  // held and the dying flag drops, which marks the death as played out.
  insect.Animate(100);
  EXPECT_EQ(insect.GetAnimation(), ANIM_DEATH);
  EXPECT_FLOAT_EQ(insect.FrameCourante, 2.0f);  // n - 2
  EXPECT_EQ(insect.bDyingAnimation, 0);
}

TEST_F(AnimationTest, FrozenAnimationsIgnoreRequests) {
  Insecte insect(Def({{0, kWalk}, {1, kStand}}));
  insect.SetAnimation(ANIM_STAND, 1, ANIM_NONE);
  bFreezeAnimations = 1;
  insect.SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  // The flag is global, so it is lowered before the check: a failure here cannot leave other tests
  // frozen.
  bFreezeAnimations = 0;
  EXPECT_EQ(insect.GetAnimation(), ANIM_STAND);
}

TEST_F(AnimationTest, AFourFrameStripAdvancedByTwoShiftsEveryUByHalfAndWraps) {
  DefObjet3D* def = Def({{0, kWalk}, {1, {STRIP, 0, 0, 10, 0.0f, 0.0f}}});
  def->iNbAnimatedUV = 3;
  def->iStripFrames = 4;
  Insecte insect(def);
  float u[3] = {0.0f, 0.25f, 0.75f};
  // The insect keeps pointers into the local array, so Animate shifts these very floats in place.
  for (int i = 0; i < 3; ++i) insect.lpAnimatedUV[i] = &u[i];
  insect.dwFlags |= UNIT_SHOWN;
  insect.Vitesse = 1.0f;
  insect.SetAnimation(ANIM_STAND, 1, ANIM_NONE);
  // 20 ms at 10 ms a frame advance the strip by 2 of its 4 frames, so each u gains 0.5 and drops
  // its whole part: 0.75 becomes 1.25, then 0.25.
  insect.Animate(20);  // the counter goes from 0 to 2
  EXPECT_FLOAT_EQ(insect.FrameCouranteMap, 2.0f);
  EXPECT_FLOAT_EQ(u[0], 0.5f);
  EXPECT_FLOAT_EQ(u[1], 0.75f);
  EXPECT_FLOAT_EQ(u[2], 0.25f);
  // 625 ms add 62.5 to the 2 already there. The 64 taken off are 16 whole turns of a 4-frame
  // strip, so the wrap does not make the texture jump.
  insect.Animate(625);  // counter 64.5 loops to 0.5
  EXPECT_FLOAT_EQ(insect.FrameCouranteMap, 0.5f);
}

// Records that would divide by zero or index past their frames advance nothing.
TEST_F(AnimationTest, DegenerateRecordsHoldInsteadOfRunningAway) {
  struct Case {
    const char* what;
    TestAnim stand;
    int32_t stripFrames;
  };
  const Case cases[] = {
      {"spline period 0", {SPLINE, 4, 0, 0, 0.0f, 0.0f}, 4},
      {"spline period negative", {SPLINE, 4, -5, 0, 0.0f, 0.0f}, 4},
      {"spline of one frame", {SPLINE, 1, 10, 0, 0.0f, 0.0f}, 4},
      {"spline without frames", {SPLINE, 0, 10, 0, 0.0f, 0.0f}, 4},
      {"strip period 0", {STRIP, 0, 0, 0, 0.0f, 0.0f}, 4},
      {"strip of 0 frames", {STRIP, 0, 0, 10, 0.0f, 0.0f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefObjet3D* def = Def({{0, kWalk}, {1, c.stand}});
    def->iNbAnimatedUV = 1;
    def->iStripFrames = c.stripFrames;
    Insecte insect(def);
    float u = 0.25f;
    insect.lpAnimatedUV[0] = &u;
    insect.dwFlags |= UNIT_SHOWN;
    insect.Vitesse = 1.0f;
    insect.SetAnimation(ANIM_STAND, 1, ANIM_NONE);
    // 200 ms in all: a sound record of 10 ms a frame would have run 20 frames, so a counter that
    // is not held would show.
    for (int i = 0; i < 5; ++i) insect.Animate(40);
    EXPECT_TRUE(std::isfinite(insect.FrameCourante));
    EXPECT_TRUE(insect.FrameCourante >= 0.0f && insect.FrameCourante < 1.0f) << insect.FrameCourante;
    // A strip of 0 frames counts as one: each frame is a whole turn of u.
    EXPECT_FLOAT_EQ(u, 0.25f);
  }
}

TEST_F(AnimationTest, TheBodyTiltsTowardTheGroundWithoutOvershooting) {
  // The standing record's 0.01 is the turn allowed per millisecond, so 10 ms give the 0.1 rad
  // expected below.
  Insecte insect(Def({{0, kWalk}, {1, {0, 0, 0, 0, 0.0f, 0.01f}}}));
  insect.dwFlags |= UNIT_SHOWN;
  insect.SetAnimation(ANIM_STAND, 1, ANIM_NONE);
  insect.Angle[0] = 0.3f;    // target pitch
  insect.Angle[1] = -0.05f;  // target roll
  insect.Animate(10);        // at most 0.1 rad each
  EXPECT_FLOAT_EQ(insect.AngleCourant[0], 0.1f);
  EXPECT_FLOAT_EQ(insect.AngleCourant[1], -0.05f);
  EXPECT_EQ(insect.bMoved, 1);
  // The pitch needs two more steps of 0.1 to reach 0.3; the calls left over show that it stays
  // there. The exact comparison after the loop holds only if the last step is cut to the target
  // and not merely added.
  for (int i = 0; i < 4; ++i) {
    insect.Animate(10);
    EXPECT_LE(insect.AngleCourant[0], 0.3f);
    EXPECT_FLOAT_EQ(insect.AngleCourant[1], -0.05f);
  }
  EXPECT_EQ(insect.AngleCourant[0], 0.3f);
  EXPECT_EQ(insect.bMoved, 0);  // nothing left to turn
}

TEST_F(AnimationTest, AFlyerSwapsItsWingVariantsOnceSevenMillisecondsHavePassed) {
  DefObjet3D* def = Def({{0, kWalk}, {1, kStand}, {5, kFlight}});
  def->bFourmi = 1;
  def->bVolant = 1;
  Insecte insect(def);
  ASSERT_EQ(insect.iNbMeshLevels, 4);
  insect.iFlyerSlot = SlotList_alloc(lpS3DEngine->lpFlyerList);
  // The insect is entered in the flyer list by hand, because AnimateWingMeshes finds the insects
  // it beats the wings of through that list.
  reinterpret_cast<S_UNIT_SLOT*>(lpS3DEngine->lpFlyerList->slots)[insect.iFlyerSlot].lpUnit = &insect;
  insect.SetAnimation(ANIM_FLIGHT, 1, ANIM_NONE);
  EXPECT_EQ(insect.iCurrentMeshLevel, 2);
  const int32_t toggle = insect.iWingToggle;
  lpGlobals->iElapsed = 1;
  std::vector<int> swaps;
  std::vector<int> shown;
  for (int frame = 1; frame <= 24; ++frame) {
    const int32_t before = insect.iWingToggle;
    AnimateWingMeshes();
    if (insect.iWingToggle != before) {
      swaps.push_back(frame);
      shown.push_back(insect.iCurrentMeshLevel);
    }
  }
  // The timer counts up to 7 in seven frames of 1 ms; the eighth swaps and restarts.
  EXPECT_EQ(swaps, (std::vector<int>{8, 16, 24}));
  // The wings alternate between mesh levels 2 and 3, and the toggle's starting value decides which
  // comes first; 5 - first is the other one.
  const int first = toggle == 0 ? 3 : 2;
  EXPECT_EQ(shown, (std::vector<int>{first, 5 - first, first}));

  insect.SetAnimation(ANIM_STAND, 1, ANIM_NONE);  // landed: the wings rest
  for (int frame = 0; frame < 20; ++frame) AnimateWingMeshes();
  EXPECT_EQ(insect.iCurrentMeshLevel, 0);
}

}  // namespace

namespace {

// The engine's pass after the steps, over the units shown this frame.
TEST_F(AnimationTest, TheFramePassAnimatesTheLivingAndShowsTheDeadOnTheirLastFrame) {
  // Starts from fresh lists, so that the pass meets only the insects this test adds.
  FreeUnitLists();
  CreateUnitLists();
  DefObjet3D* def = Def({{0, kWalk}, {1, kStand}, {2, kDeath}});
  Insecte walker(def), dying(def), dead(def), hidden(def);
  for (Insecte* insect : {&walker, &dying, &dead, &hidden}) {
    insect->dwFlags |= UNIT_SHOWN;
    insect->Vitesse = 1.0f;
  }
  walker.SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  for (Insecte* insect : {&dying, &dead}) {
    insect->SetAnimation(ANIM_DEATH, 0, ANIM_NONE);
    insect->status = STATE_DEAD;
  }
  // Only this flag tells the two corpses apart: both have the death animation and the dead state,
  // but the one without it is put straight on frame 2 (n - 2).
  dying.bDyingAnimation = 1;
  hidden.SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  // The hidden insect also carries UNIT_SHOWN but is left out here: being in the lists, not the
  // flag, is what gets an insect animated.
  for (Insecte* insect : {&walker, &dying, &dead}) insect->AddToRenderLists();
  UpdateS3DEngine(15);
  EXPECT_FLOAT_EQ(walker.FrameCourante, 1.5f);
  EXPECT_FLOAT_EQ(dying.FrameCourante, 1.5f);   // still playing its death
  EXPECT_FLOAT_EQ(dead.FrameCourante, 2.0f);    // held on its last frame
  EXPECT_FLOAT_EQ(hidden.FrameCourante, 0.0f);  // not in the lists: not animated
  // Done while the insects still exist, since freeing the lists also resets the slot number kept
  // in each unit.
  FreeUnitLists();
  EXPECT_EQ(walker.iUnitSlot, -1);
}

}  // namespace
