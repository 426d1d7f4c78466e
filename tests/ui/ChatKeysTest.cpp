// The talk keys of a network game open the chat's input line: T for the allies, C for
// every player.
#include <gtest/gtest.h>

#include "net/Chat.h"
#include "ui/KeyActionTable.h"

namespace {

TEST(ChatKeys, TheInputOpensForTheAlliesOrForEveryone) {
  OpenChatInput(true);  // no chat: nothing to open
  CreateChat();
  OpenChatInput(false);
  EXPECT_EQ(lpChat->bOpenRequest, 1);
  EXPECT_EQ(lpChat->bToAllies, 1);
  OpenChatInput(true);
  EXPECT_EQ(lpChat->bToAllies, 0);
  DeleteChat();
}

}  // namespace
