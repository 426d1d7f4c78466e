// The game's rules do not depend on what the player's screen shows: the sample run
// with the screen's interface and with the quiet one ends in the same world.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/Mission.h"
#include "app/StateTable.h"
#include "core/Chronos.h"
#include "core/GameState.h"
#include "tests/app/MissionFixture.h"
#include "world/PlayerInterface.h"

namespace {

enum { APART_FRAME_MS = 400, ONE_MINUTE = 1200 };

class InterfaceApartTest : public PlayedMissionFixture {
 protected:
  // The sample for a minute of game time; the world's checksum and group count.
  uint32_t Play(int32_t* groups) {
    PushState(STATE_MISSION);
    StepState();
    for (int32_t f = 0; Time.MotionStep < ONE_MINUTE && f < 4 * ONE_MINUTE; ++f) {
      clock.Advance(APART_FRAME_MS);
      StepState();
      if (GetCurrentState() == STATE_MENU) PopState();
    }
    EXPECT_GE(Time.MotionStep, ONE_MINUTE);
    return lpMissionWorld->Checksum(groups);
  }
};

// Both runs in one test, so that no shard runs one without the other.
TEST_F(InterfaceApartTest, TheSampleEndsInTheSameWorldWithTheScreensInterfaceAndWithTheQuietOne) {
  int32_t groupsWithScreen = 0;
  const uint32_t withScreen = Play(&groupsWithScreen);
  EXPECT_GT(groupsWithScreen, 0);
  // The mission closes, and the next one starts afresh from the same seed.
  PopAllStates();
  cQuietPlayerInterface quiet;
  cScopedPlayerInterface installed(&quiet);
  int32_t groups = 0;
  const uint32_t withQuiet = Play(&groups);
  EXPECT_EQ(groups, groupsWithScreen);
  EXPECT_EQ(withQuiet, withScreen);
}

}  // namespace
