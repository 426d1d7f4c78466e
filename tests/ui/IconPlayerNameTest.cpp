// A flying icon's tooltip in a network game: another player's group shows that
// player's name.
#include <gtest/gtest.h>

#include "tests/ui/SelectionFixture.h"

namespace {

class IconPlayerNameTest : public SelectionFixture {};

TEST_F(IconPlayerNameTest, AnotherPlayersGroupShowsThatPlayersNameAndOnlyInANetworkGame) {
  TestGroup* own = Group(1);
  TestGroup* other = Group(0);
  TestGroup* third = Group(2);
  TestGroup* beyond = Group(3);
  ArmeeDravonel* army = Army(0, {});
  const char* plain = other->lpIcon->GetInfoBulle();
  StartNetworkGame();
  lpReseau->iNbPlayers = 3;
  lpReseau->Players[0].szName = "Ada";
  lpReseau->Players[1].szName = "Bea";
  lpReseau->Players[2].szName = "Cy";
  EXPECT_STREQ(other->lpIcon->GetInfoBulle(), "Ada");
  EXPECT_STREQ(third->lpIcon->GetInfoBulle(), "Cy");
  // The local player's own group, a camp beyond the players, an army: no name.
  EXPECT_EQ(own->lpIcon->GetInfoBulle(), plain);
  EXPECT_EQ(beyond->lpIcon->GetInfoBulle(), plain);
  EXPECT_EQ(army->lpIcon->GetInfoBulle(), plain);
  lpReseau->bGameStarted = 0;
  EXPECT_EQ(other->lpIcon->GetInfoBulle(), plain);
}

}  // namespace
