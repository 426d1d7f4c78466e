// What the local player sees of another camp's things through the fog: near an allied
// anthill everything, elsewhere only what stands within reach of one of the player's
// fighter groups; the player's workers reveal nothing.
#include <gtest/gtest.h>

#include <memory>

#include "anthill/Anthill.h"
#include "tests/world/CampsFixture.h"
#include "ui/Minimap.h"
#include "world/GroupCreation.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupeCombattantesDravonel.h"

namespace {

constexpr float kAllied = 50000.0f, kEnemy = 80000.0f, kRow = 50000.0f;
constexpr float kFighterX = 10000.0f, kWorkerX = 20000.0f, kTroopsY = 10000.0f;

class HiddenFromPlayerTest : public CampsFixture {
 protected:
  void SetUp() override {
    CampsFixture::SetUp();
    for (int32_t camp = 0; camp < 3; ++camp) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), camp);
    lpTheCamps->MakeAllies(0, 1);
    lpTheCamps->MakeAllies(1, 0);
    // Every colony has its anthill: the player's lies far off, its ally's and the
    // enemy's on one row.
    const float origins[3] = {0.0f, kAllied, kEnemy};
    for (int32_t camp = 0; camp < 3; ++camp) {
      if (!lpTheAnthills->GetAnthill(camp)) {
        ASSERT_EQ(lpTheAnthills->CreateAnthill(2, 2, 0.0f, 0.0f, camp), camp);
      }
      C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp);
      anthill->OrigineAH[0] = origins[camp];
      anthill->OrigineAH[1] = camp == 0 ? 0.0f : kRow;
    }
    S_GROUP_CREATION record;
    record.camp = 0;
    fighters = std::make_unique<GroupeCombattantesDravonel>(&record);
    fighters->vCurrentPos[0] = kFighterX;
    fighters->vCurrentPos[1] = kTroopsY;
    workers = std::make_unique<GroupOfWorkers>(&record);
    workers->vCurrentPos[0] = kWorkerX;
    workers->vCurrentPos[1] = kTroopsY;
  }
  void TearDown() override {
    workers.reset();
    fighters.reset();
    CampJoueur = 0;
    CampsFixture::TearDown();
  }

  std::unique_ptr<GroupeCombattantesDravonel> fighters;
  std::unique_ptr<GroupOfWorkers> workers;
};

TEST_F(HiddenFromPlayerTest, AlliedAnthillsAndFightersRevealWorkersDoNot) {
  const struct {
    const char* name;
    float x, y;
    int32_t camp;
    bool hidden;
  } cases[] = {
      {"the player's own, anywhere", 99999.0f, 99999.0f, 0, false},
      {"2699 from an allied anthill", kAllied + 2699.0f, kRow, 2, false},
      {"2700 from an allied anthill", kAllied + 2700.0f, kRow, 2, true},
      {"at an enemy anthill", kEnemy, kRow, 2, true},
      {"99 from a fighter group", kFighterX + 99.0f, kTroopsY, 2, false},
      {"100 from a fighter group", kFighterX, kTroopsY + 100.0f, 2, true},
      {"on a worker group", kWorkerX, kTroopsY, 2, true},
      {"an ally's, away from everything", 30000.0f, 30000.0f, 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsHiddenFromPlayer(c.x, c.y, c.camp), c.hidden) << c.name;
}

// A local camp that is no colony sees nothing but its own, allied anthills aside.
TEST_F(HiddenFromPlayerTest, AWildLocalCampSeesOnlyNearAlliedAnthills) {
  CampJoueur = 9;
  EXPECT_FALSE(IsHiddenFromPlayer(kFighterX, kTroopsY, 9));
  EXPECT_TRUE(IsHiddenFromPlayer(kFighterX, kTroopsY, 2));
}

}  // namespace
