// The anthill entrances of the level grid go to the camps, and the first two camps'
// anthills take the cell of their race's entrance.
#include "anthill/Anthill.h"
#include "surface/Niveau.h"
#include "tests/anthill/AnthillFixture.h"
#include "world/TheCamps.h"

namespace {

class AnthillSitesTest : public AnthillsFixture {
 protected:
  void SetUp() override {
    AnthillsFixture::SetUp();
    ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
  }
  void TearDown() override {
    C_THE_CAMPS_ClosePack();
    AnthillsFixture::TearDown();
  }
};

TEST_F(AnthillSitesTest, EntrancesAreRegisteredAndTheFirstCampsTakeTheirCells) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 1);
  Niveau level;
  level.SetSize(16);
  level.SetCellKind(3, 4, 142 + 5);  // race 5, entrance type 0
  level.SetCellKind(9, 2, 150 + 2);  // race 2, entrance type 9
  level.SetCellKind(12, 12, 141);    // no entrance
  lpTheAnthills->PlaceAnthillsFromMap(&level);

  EXPECT_EQ(lpTheAnthills->GetAnthill(0)->iMapX, 3);
  EXPECT_EQ(lpTheAnthills->GetAnthill(0)->iMapY, 4);
  EXPECT_EQ(lpTheAnthills->GetAnthill(1)->iMapX, 0);  // no entrance of race 4
  int32_t x = -1, y = -1;
  lpTheCamps->TakeAnthillSite(2, &x, &y);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 2);
  x = y = -1;
  lpTheCamps->TakeAnthillSite(4, &x, &y);
  EXPECT_EQ(x, -1);
}

}  // namespace
