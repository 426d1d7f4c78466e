// The skirmish's alliances, made at the start of its world from the choices of its
// set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "core/GameSettings.h"
#include "mission/MissionWorld.h"
#include "tests/world/CampsFixture.h"
#include "world/TheCamps.h"

namespace {

class SkirmishAlliancesTest : public CampsFixture {
 protected:
  void SetUp() override {
    CampsFixture::SetUp();
    // The player in slot 0, computer players in slots 1 to 3 (camps 8 to 10).
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
    for (int32_t slot = 1; slot < 4; ++slot) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 0, 0, -1, 0), slot + 7);
    iNbSkirmishAlliances = 4;
  }
  void TearDown() override {
    std::fill(std::begin(SkirmishAlliances), std::end(SkirmishAlliances), 0);
    iNbSkirmishAlliances = 0;
    CampsFixture::TearDown();
  }
};

TEST_F(SkirmishAlliancesTest, CheckedSlotsJoinThePlayerAndTheOthersEachOther) {
  struct Case {
    int32_t choices[4];
    // Allied pairs among camps 0, 8, 9, 10, both ways; any other pair is not.
    std::vector<std::pair<int32_t, int32_t>> allied;
  } cases[] = {
      {{0, 0, 0, 0}, {}},                 // nobody on the player's side: no alliance at all
      {{0, 1, 0, 0}, {{0, 8}, {9, 10}}},  // the two left alone ally with each other
      {{0, 1, 1, 0}, {{0, 8}, {0, 9}}},   // a single one left alone stays alone
      {{1, 0, 1, 0}, {{0, 9}, {8, 10}}},  // the player's own slot choice is ignored
      {{1, 0, 0, 0}, {}},
  };
  const int32_t camps[] = {0, 8, 9, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.choices[0] << c.choices[1] << c.choices[2] << c.choices[3]);
    TearDown();
    SetUp();
    std::copy(std::begin(c.choices), std::end(c.choices), SkirmishAlliances);
    MakeSkirmishAlliances();
    for (int32_t a : camps)
      for (int32_t b : camps) {
        if (a == b) continue;
        const bool expected = std::find_if(c.allied.begin(), c.allied.end(), [&](const std::pair<int32_t, int32_t>& p) {
                                return (p.first == a && p.second == b) || (p.first == b && p.second == a);
                              }) != c.allied.end();
        EXPECT_EQ(lpTheCamps->AreAllied(a, b), expected) << a << " and " << b;
      }
  }
}

}  // namespace
