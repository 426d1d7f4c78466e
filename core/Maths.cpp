/*
 * Stateless float geometry on vectors and heading angles. Headings are taken from vectors by
 * arctangent, and one is stepped toward another after their difference is folded to the short way
 * round. The rescaling functions share one floor on the length they divide by.
 */
#include "core/Maths.h"

#include <cmath>

float CrossProduct2D(S_POINT4 a, S_POINT4 b) { return a.x * b.y - a.y * b.x; }

S_POINT2 RotatePoint2D(float x, float y, float angle) {
  float c = std::cos(angle);
  float s = std::sin(angle);
  return {x * c - y * s, x * s + y * c};
}

float GetVectorHeading(float dx, float dy) {
  if (dx == 0.0f) dx = 0.01f;
  // The arctangent covers only the right half-plane, so the signs restore the quadrant: (1, -1)
  // gives -0.785, plus a full turn 5.498; (-1, 1) also gives -0.785, plus pi 2.356.
  float a = static_cast<float>(std::atan(static_cast<double>(dy / dx)));
  if (dx >= 0.0f) return dy >= 0.0f ? a : a + TWO_PI_F;
  return a + PI_F;
}

float GetHeading(float x0, float y0, float x1, float y1) { return GetVectorHeading(x1 - x0, y1 - y0); }

namespace {
float AtLeastMinimum(float length) { return length < 0.05f ? 0.05f : length; }

// Brings a heading difference back to (-pi, pi) by one turn.
float WrapDifference(float d) {
  if (d >= PI_F) return d - TWO_PI_F;
  if (d <= -PI_F) return d + TWO_PI_F;
  return d;
}
}  // namespace

void SetLength2D(float* x, float* y, float length) {
  float f = length / AtLeastMinimum(std::sqrt(*x * *x + *y * *y));
  *x *= f;
  *y *= f;
}

void SetLength3D(float* x, float* y, float* z, float length) {
  float f = length / AtLeastMinimum(std::sqrt(*x * *x + *y * *y + *z * *z));
  *x *= f;
  *y *= f;
  *z *= f;
}

void ScaleToLength2D(float* x, float* y, float currentLength, float length) {
  float f = length / AtLeastMinimum(currentLength);
  *x *= f;
  *y *= f;
}

S_POINT4* BezierPoint3D(S_POINT4* out, S_POINT4 P0, S_POINT4 T0, S_POINT4 P3, S_POINT4 T3, float t) {
  float u = 1.0f - t;
  float b3 = t * t * t;
  float b0 = u * u * u;
  float b2 = 3.0f * t * t * u;
  float b1 = 3.0f * t * u * u;
  // The inner control points are P0 + T0 and P3 - T3, so each tangent is a third of the curve's
  // derivative at its end.
  out->x = P3.x * b3 + P0.x * b0 + b2 * (P3.x - T3.x) + b1 * (P0.x + T0.x);
  out->y = P3.y * b3 + P0.y * b0 + b2 * (P3.y - T3.y) + b1 * (P0.y + T0.y);
  out->z = P3.z * b3 + P0.z * b0 + b2 * (P3.z - T3.z) + b1 * (P0.z + T0.z);
  out->w = 0.0f;
  return out;
}

float TurnHeadingToward(float heading, float target, float step) {
  float d = WrapDifference(target - heading);
  float turned;
  bool positive = d >= 0.0f;
  if (positive) {
    turned = heading + step;
    if (turned >= PI_F) turned -= TWO_PI_F;
  } else {
    turned = heading - step;
    if (turned <= -PI_F) turned += TWO_PI_F;
  }
  float rest = WrapDifference(target - turned);
  // A changed sign means the step passed the target: from 0.1 toward 0.2 by 0.3, turned is 0.4 and
  // rest -0.2, so 0.2 is returned. This relies on a step below pi.
  if (positive ? rest <= 0.0f : rest > 0.0f) return target;
  return turned;
}

float SquaredDistance2D(float x0, float y0, float x1, float y1) {
  return (x0 - x1) * (x0 - x1) + (y0 - y1) * (y0 - y1);
}
