// Small float helpers of movement, flight, cameras and the anthill.
//
// Angles are radians. A heading computed from a vector lies in [0, 2*pi) with 0
// along +x and pi/2 along +y; a heading stepped toward another wraps at +-pi.
#pragma once

constexpr float PI_F = 3.1415927f;
constexpr float TWO_PI_F = 6.2831855f;
constexpr float HALF_PI_F = PI_F / 2.0f;
// Radians in a degree.
constexpr float DEGREES_F = PI_F / 180.0f;

// Moves `value` toward `target` by at most `step`, stopping at it; true when it moved.
inline bool Approach(float& value, float target, float step) {
  if (value == target) return false;
  if (value < target)
    value = value + step > target ? target : value + step;
  else
    value = value - step < target ? target : value - step;
  return true;
}

// A wide value cut to 32 bits as the hardware wraps it: sums and products of values
// read from files are made wide, then wrapped, never overflowing.
constexpr int Wrap(long long v) { return static_cast<int>(static_cast<unsigned>(static_cast<unsigned long long>(v))); }

// Rounds half away from zero. Its floats often come from data files: beyond the int's
// range the result is the range's bound, and NaN gives 0.
constexpr int RoundAway(float v) {
  if (!(v == v)) return 0;
  const float r = v >= 0.0f ? v + 0.5f : v - 0.5f;
  if (r >= 2147483648.0f) return 2147483647;
  if (r <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(r);
}

// A value within [low, high]: the bounds check of every reader of outside data.
constexpr bool Within(long long value, long long low, long long high) { return value >= low && value <= high; }

// A four-float point or vector (x, y, z and a fourth component).
struct S_POINT4 {
  float x, y, z, w;
};

struct S_POINT2 {
  float x, y;
};

// a.x * b.y - a.y * b.x; the other components are ignored.
float CrossProduct2D(S_POINT4 a, S_POINT4 b);
S_POINT2 RotatePoint2D(float x, float y, float angle);
// Heading of the vector from (x0, y0) to (x1, y1). A zero x difference is taken
// as 0.01, so a vertical vector never divides by zero.
float GetHeading(float x0, float y0, float x1, float y1);
float GetVectorHeading(float dx, float dy);
// Rescale a vector to the given length; lengths below 0.05 count as 0.05, so the
// zero vector stays zero.
void SetLength2D(float* x, float* y, float length);
void SetLength3D(float* x, float* y, float* z, float length);
// The same for callers that already know the current length.
void ScaleToLength2D(float* x, float* y, float currentLength, float length);
// The point at t of the cubic Bezier curve from P0 (leaving along T0) to P3
// (arriving along T3); the fourth component of the result is 0.
S_POINT4* BezierPoint3D(S_POINT4* out, S_POINT4 P0, S_POINT4 T0, S_POINT4 P3, S_POINT4 T3, float t);
// Turns a heading toward a target by at most step the short way round, and
// returns the target itself once the step would pass it.
float TurnHeadingToward(float heading, float target, float step);
float SquaredDistance2D(float x0, float y0, float x1, float y1);
