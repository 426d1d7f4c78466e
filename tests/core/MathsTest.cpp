/*
 * Checks the geometry helpers against tables of worked cases: headings, rotation, cross product,
 * vector lengths, cubic curves and stepwise turning. Each test stands alone; most loop over a
 * local table, call the helper on a row and compare within a small tolerance, as the results are
 * rounded floats. Two angle ranges are in use: headings run from 0 up to but not including 2 pi,
 * while turning works between -pi and pi.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Maths.h"

namespace {

// With dx 0 taken as 0.01, dy 5 gives a slope of 5 / 0.01 = 500. The angle is about 0.002 short of
// pi/2, far more than the 2e-6 tolerance, so an exact quarter turn would fail.
const float kAtan500 = static_cast<float>(std::atan(500.0));

TEST(Maths, HeadingsLieInZeroToTwoPi) {
  struct Case {
    float x0, y0, x1, y1;
    float expected;
  };
  const Case cases[] = {
      {0, 0, 1, 0, 0.0f},                  // along +x
      {0, 0, 1, 1, PI_F / 4},              //
      {0, 0, -1, 1, 3 * PI_F / 4},         //
      {0, 0, -1, 0, PI_F},                 //
      {0, 0, -1, -1, 5 * PI_F / 4},        //
      {0, 0, 1, -1, 7 * PI_F / 4},         //
      {0, 0, 0, 5, kAtan500},              // dx 0 taken as 0.01: just under pi/2
      {0, 0, 0, -5, TWO_PI_F - kAtan500},  // just over 3pi/2
      {10, 20, 10, 20, 0.0f},              // no vector at all
      {3, 4, 5, 6, PI_F / 4},              // from a point other than the origin
      {-2, 7, -4, 7, PI_F},                //
  };
  for (const Case& c : cases) {
    float h = GetHeading(c.x0, c.y0, c.x1, c.y1);
    EXPECT_NEAR(h, c.expected, 2e-6) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    EXPECT_GE(h, 0.0f);
    EXPECT_LT(h, TWO_PI_F);
    // Exact equality holds both helpers to the same result; the coordinates are small integers, so
    // the subtraction here loses nothing.
    EXPECT_EQ(GetVectorHeading(c.x1 - c.x0, c.y1 - c.y0), h);
  }
  EXPECT_LT(GetHeading(0, 0, 0, 5), PI_F / 2);
  EXPECT_GT(GetHeading(0, 0, 0, -5), 3 * PI_F / 2);
  EXPECT_NEAR(GetVectorHeading(1, -1), 7 * PI_F / 4, 2e-6);
}

TEST(Maths, RotationAndCrossProduct) {
  S_POINT2 r = RotatePoint2D(1, 0, PI_F / 2);
  EXPECT_NEAR(r.x, 0.0f, 1e-6);
  EXPECT_NEAR(r.y, 1.0f, 1e-6);
  r = RotatePoint2D(2, 3, PI_F);
  EXPECT_NEAR(r.x, -2.0f, 1e-5);
  EXPECT_NEAR(r.y, -3.0f, 1e-5);
  // 1 * 4 - 2 * 3 = -2; the 99s show that the last two members take no part.
  EXPECT_FLOAT_EQ(CrossProduct2D({1, 2, 99, 99}, {3, 4, -99, -99}), -2.0f);
  EXPECT_FLOAT_EQ(SquaredDistance2D(1, 2, 4, 6), 25.0f);
}

TEST(Maths, VectorLengths) {
  struct Case {
    float x, y, z;  // z unused by the 2D helpers
    float length;
    float ex, ey, ez;  // expected by SetLength3D
  };
  // 2D cases keep z at 0 so both helpers agree.
  const Case cases[] = {
      {0, 0, 0, 1, 0, 0, 0},                // zero stays zero
      {0.03f, 0.04f, 0, 1, 0.6f, 0.8f, 0},  // short vectors are rescaled exactly
      {3, 4, 0, 10, 6, 8, 0},               //
      {-3, 4, 0, 5, -3, 4, 0},              //
      {0.01f, 0, 0, 1, 0.2f, 0, 0},         // below 0.05: divided by 0.05
  };
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    SetLength2D(&x, &y, c.length);
    EXPECT_NEAR(x, c.ex, 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(y, c.ey, 1e-6) << c.x << "," << c.y;
    float x3 = c.x, y3 = c.y, z3 = c.z;
    SetLength3D(&x3, &y3, &z3, c.length);
    EXPECT_NEAR(x3, c.ex, 1e-6);
    EXPECT_NEAR(y3, c.ey, 1e-6);
    EXPECT_NEAR(z3, c.ez, 1e-6);
  }
  float x = 1, y = 2, z = 2;
  // The length is sqrt(1 + 4 + 4) = 3, so each component doubles; leaving z out would give another
  // factor.
  SetLength3D(&x, &y, &z, 6);
  EXPECT_FLOAT_EQ(x, 2);
  EXPECT_FLOAT_EQ(y, 4);
  EXPECT_FLOAT_EQ(z, 4);

  // The caller's length is trusted as given.
  x = 3, y = 4;
  ScaleToLength2D(&x, &y, 5, 10);
  EXPECT_FLOAT_EQ(x, 6);
  EXPECT_FLOAT_EQ(y, 8);
  x = 3, y = 4;
  ScaleToLength2D(&x, &y, 0.01f, 1);  // taken as 0.05
  EXPECT_FLOAT_EQ(x, 60);
  EXPECT_FLOAT_EQ(y, 80);
}

TEST(Maths, BezierPoints) {
  // Control points (0,0,1), (3,0,1), (9,3,5), (9,6,5).
  const S_POINT4 P0{0, 0, 1, 7}, T0{3, 0, 0, 7}, P3{9, 6, 5, 7}, T3{0, 3, 0, 7};
  struct Case {
    float t;
    S_POINT4 expected;
  };
  const Case cases[] = {
      {0.0f, {0, 0, 1, 0}},
      {1.0f, {9, 6, 5, 0}},
      {0.5f, {5.625f, 1.875f, 3.0f, 0}},
      {0.25f,
       {0.421875f * 3 + 0.140625f * 9 + 0.015625f * 9, 0.140625f * 3 + 0.015625f * 6,
        0.421875f + 0.421875f + 0.140625f * 5 + 0.015625f * 5, 0}},
  };
  for (const Case& c : cases) {
    // Filled with -1 so that a component left unwritten shows; w must come out 0, not the inputs'
    // 7.
    S_POINT4 out{-1, -1, -1, -1};
    EXPECT_EQ(BezierPoint3D(&out, P0, T0, P3, T3, c.t), &out);
    EXPECT_NEAR(out.x, c.expected.x, 1e-5) << c.t;
    EXPECT_NEAR(out.y, c.expected.y, 1e-5) << c.t;
    EXPECT_NEAR(out.z, c.expected.z, 1e-5) << c.t;
    EXPECT_EQ(out.w, 0.0f) << c.t;
  }
}

// From 3 to -3 the short way is 2 pi - 6, about 0.283: a step of 0.2 passes pi and wraps to about
// -3.083, while 0.5 would overshoot and stops on the target.
TEST(Maths, TurningTowardAHeading) {
  struct Case {
    float heading, target, step;
    float expected;
  };
  const Case cases[] = {
      {3.0f, -3.0f, 0.2f, 3.2f - TWO_PI_F},   // the short way through pi
      {3.0f, -3.0f, 0.5f, -3.0f},             // overshoot: the target
      {0.0f, 0.2f, 0.5f, 0.2f},               //
      {0.0f, 1.0f, 0.2f, 0.2f},               //
      {0.0f, -1.0f, 0.2f, -0.2f},             //
      {-3.0f, 3.0f, 0.2f, -3.2f + TWO_PI_F},  // the short way through -pi
      {-3.0f, 3.0f, 0.5f, 3.0f},              //
      {1.0f, 1.0f, 0.1f, 1.0f},               // already there
      {0.5f, 0.25f, 0.25f, 0.25f},            // lands exactly on it turning back
      {0.0f, 0.25f, 0.25f, 0.25f},            //
  };
  for (const Case& c : cases) {
    float h = TurnHeadingToward(c.heading, c.target, c.step);
    EXPECT_NEAR(h, c.expected, 1e-6) << c.heading << " -> " << c.target << " by " << c.step;
    EXPECT_LE(h, PI_F);
    EXPECT_GE(h, -PI_F);
  }
}

}  // namespace
