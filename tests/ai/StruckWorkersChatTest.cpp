// The line a computer camp says when one of its insects strikes the local player's
// workers: it names the striking camp's race, not the player's.
#include <string>

#include "insects/CombatServices.h"
#include "net/Chat.h"
#include "tests/ai/AIFixture.h"

namespace {

class StruckWorkersChatTest : public AIFixture {
 protected:
  void TearDown() override {
    DeleteChat();
    AIFixture::TearDown();
  }
};

TEST_F(StruckWorkersChatTest, TheLineNamesTheStrikingCampsRace) {
  folder.Write("INI/MessagesIA_TRAD.ini",
               "[3]\nSTRING0=Dwarves\nSTRING1=Dwarves\nSTRING2=Dwarves\n"
               "[5]\nSTRING0=Russets\nSTRING1=Russets\nSTRING2=Russets\n"
               "[608]\nSTRING0=\"Feel the jaws of the %.\"\nSTRING1=\"Feel the jaws of the %.\"\n");
  MakeCamps();
  // The player plays another race than the computer camp that strikes.
  human->iRace = 3;
  ASSERT_NE(CreateChat(), nullptr);
  SendArmyChatMessage(COMPUTER, 8);
  ASSERT_EQ(lpChat->NbHistory, 1);
  EXPECT_EQ(lpChat->History[0].rfind("Russets> Feel the jaws of the Russets.", 0), 0u) << lpChat->History[0];
}

}  // namespace
