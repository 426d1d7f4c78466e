/*
 * Draws numbers from a linear congruential generator with one 32-bit state per thread.
 */
#include "platform/win/CrtRandom.h"

#include <cstdint>

namespace {
thread_local uint32_t randState = 1;
}

namespace win {

void srand(unsigned int seed) { randState = static_cast<uint32_t>(seed); }

int rand() {
  // The unsigned product wraps at 2^32 by design. State 1 becomes 2745024, whose upper half gives
  // 41.
  randState = randState * 214013u + 2531011u;
  return static_cast<int>((randState >> 16) & 0x7fffu);
}

unsigned int GetRandState() { return randState; }

void SetRandState(unsigned int state) { randState = static_cast<uint32_t>(state); }

}  // namespace win
