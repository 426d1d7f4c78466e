// The generator of what only the local view shows: gusts of wind, snowflakes, the
// thunder's roll, the anthill's landslides and where its objects stand (the rain's
// drops, kept in a saved game, draw from streams of their own of the same kind). It runs the C run-time's sequence on
// its own state, so neither the view nor the frame rate ever moves the world's draws
// (the shared random table and win::rand).
#pragma once
#include <cstdint>

class cCosmeticRandom {
 public:
  explicit cCosmeticRandom(uint32_t seed = 1) : State(seed) {}
  void Seed(uint32_t seed) { State = seed; }
  // The next value, 0 to 32767.
  int32_t Next() {
    State = State * 214013u + 2531011u;
    return static_cast<int32_t>((State >> 16) & 0x7fffu);
  }
  // The next value modulo n (signed remainder); 0 when n is 0.
  int32_t Modulo(int32_t n) {
    const int32_t v = Next();
    return n == 0 ? 0 : v % n;
  }
  uint32_t State;
};

// The views' cosmetic stream.
extern cCosmeticRandom CosmeticRandom;

// A cosmetic draw of 0 to n - 1.
inline int32_t CosmeticDraw(int32_t n) { return CosmeticRandom.Modulo(n); }
