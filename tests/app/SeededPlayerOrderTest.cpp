// The order in which the seeded player takes the icons it chooses among: a loaded game
// makes its icons in another order than the game played straight, so the order rests
// on what a save gives back alone, down to two objects standing at one place.
#include <gtest/gtest.h>

#include "app/SeededPlayer.h"
#include "world/IconizedObject.h"

namespace {

void Place(C_ICONIZED_OBJECT& o, float x, float y, float z, int32_t camp, int32_t id) {
  o.vCurrentPos[0] = x, o.vCurrentPos[1] = y, o.vCurrentPos[2] = z;
  o.Camp = camp;
  o.Id = id;
}

TEST(SeededPlayerOrder, IconsAreTakenByPlaceThenCampThenWorldIndex) {
  struct Case {
    float ax, ay, az;
    int32_t aCamp, aId;
    float bx, by, bz;
    int32_t bCamp, bId;
    const char* what;
  } cases[] = {
      {10, 0, 0, 8, 1036, 20, 0, 0, 8, 1032, "the nearer place first, whatever the index"},
      {10, 5, 0, 8, 1036, 10, 6, 0, 8, 1032, "then the second coordinate"},
      {10, 5, 1, 8, 1036, 10, 5, 2, 8, 1032, "then the height"},
      {10, 5, 1, 2, 1036, 10, 5, 1, 8, 1032, "then the camp"},
      // Two groups inside one anthill stand at its one place.
      {50000, 50027, 33.1f, 8, 1032, 50000, 50027, 33.1f, 8, 1036, "one place and camp: the lower index"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C_ICONIZED_OBJECT a, b;
    Place(a, c.ax, c.ay, c.az, c.aCamp, c.aId);
    Place(b, c.bx, c.by, c.bz, c.bCamp, c.bId);
    EXPECT_TRUE(SeededPlayerTakesBefore(a, b));
    EXPECT_FALSE(SeededPlayerTakesBefore(b, a));
  }
  C_ICONIZED_OBJECT a;
  Place(a, 1, 2, 3, 8, 1032);
  EXPECT_FALSE(SeededPlayerTakesBefore(a, a));
}

}  // namespace
