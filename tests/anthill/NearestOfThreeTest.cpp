/*
 * Checks which of a place's three junction doors is nearest to a world point, by filling the slots
 * of a fresh place for each case and comparing the index returned, or -1 when no door is in reach.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "anthill/Anthill.h"
#include "anthill/NearestOfThree.h"
#include "anthill/Place.h"

namespace {

TEST(NearestOfThree, PicksTheNearestOpeningWithinReach) {
  C_AH_ANTHILL anthill;
  anthill.OrigineAH[0] = 1000.0f;
  anthill.OrigineAH[1] = 2000.0f;
  struct Opening {
    float x, y;
  };
  Opening a{10.0f, 0.0f}, b{-10.0f, 0.0f}, c{0.0f, 50.0f};
  // Used level with c, so the x offset alone makes the distance; the limit itself is out of reach.
  const float reach = std::sqrt(100000.0f);  // squared distance 100000 exactly

  struct Case {
    const char* what;
    Opening *o0, *o1, *o2;
    float x, y;
    int expected;
  } cases[] = {
      {"no openings", nullptr, nullptr, nullptr, 1000.0f, 2000.0f, -1},
      {"nearest is the second", &a, &b, &c, 988.0f, 2000.0f, 1},
      {"equal distances keep the lower index", &a, &b, nullptr, 1000.0f, 2000.0f, 0},
      {"absent slots are skipped", nullptr, nullptr, &c, 1000.0f, 2060.0f, 2},
      {"squared distance of 100000 does not count", nullptr, nullptr, &c, 1000.0f + reach, 2050.0f, -1},
      {"relative to the origin, not to zero", &a, nullptr, nullptr, 10.0f, 0.0f, -1},
  };
  // Doors are relative to the origin: x = 988 is -12, so b at -10 beats a at 10.
  for (const auto& t : cases) {
    C_AH_PLACE place;
    Opening* openings[3] = {t.o0, t.o1, t.o2};
    for (int i = 0; i < 3; ++i) {
      if (!openings[i]) continue;
      place.Junctions[i] = std::make_unique<C_AH_JUNCTION>();
      place.Junctions[i]->DoorX = openings[i]->x;
      place.Junctions[i]->DoorY = openings[i]->y;
    }
    float x = t.x, y = t.y;
    EXPECT_EQ(NearestOfThree(&anthill, &place, &x, &y), t.expected) << t.what;
  }
}

}  // namespace
