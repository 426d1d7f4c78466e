// The player's interface is installed role by role: a stand-in of one role takes that
// role's slot alone, and every slot gets back what it held.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/RecordingPlayerInterface.h"
#include "world/PlayerInterface.h"

namespace {

const cServiceSlotBase* const RoleSlots[] = {&PlayerIcons, &PlayerSelection,  &PlayerMessages, &PlayerPanels,
                                             &PlayerView,  &TutorialControls, &PlayerOverlays, &NetworkScreen};

TEST(PlayerRoles, AStandInOfOneRoleTakesThatRolesSlotAloneUntilItGoes) {
  IPlayerMessages* const messagesBefore = PlayerMessages.Installed();
  IPlayerIcons* const iconsBefore = PlayerIcons.Installed();
  INetworkScreen* const networkBefore = NetworkScreen.Installed();
  {
    cInstalled<cRecordingPlayerMessages> messages;
    EXPECT_EQ(PlayerMessages.Installed(), static_cast<IPlayerMessages*>(&messages));
    EXPECT_EQ(PlayerIcons.Installed(), iconsBefore);
    EXPECT_EQ(NetworkScreen.Installed(), networkBefore);
    PlayerMessages->SetPlayerCounters(1, 2, 3, 4);
    EXPECT_EQ(messages.counters, (std::vector<cRecordingPlayerMessages::Counters>{{1, 2, 3, 4}}));
    {
      // A whole interface over the stand-in, then the stand-in again.
      cScopedRecordingInterface whole;
      PlayerMessages->SetPlayerCounters(5, 6, 7, 8);
      EXPECT_EQ(whole.counters.size(), 1u);
      EXPECT_EQ(PlayerIcons.Installed(), static_cast<IPlayerIcons*>(&whole));
      EXPECT_EQ(NetworkScreen.Installed(), static_cast<INetworkScreen*>(&whole));
    }
    EXPECT_EQ(PlayerMessages.Installed(), static_cast<IPlayerMessages*>(&messages));
    EXPECT_EQ(PlayerIcons.Installed(), iconsBefore);
    EXPECT_EQ(messages.counters.size(), 1u);
  }
  EXPECT_EQ(PlayerMessages.Installed(), messagesBefore);
}

// The program's install fills every role's slot with one object, and its removal
// empties them all: a role asked of an empty slot is a fault, not a quiet answer.
TEST(PlayerRoles, OneInterfaceFillsEveryRolesSlotAndItsRemovalEmptiesThem) {
  cQuietPlayerInterface quiet;
  const cScopedPlayerInterface kept(&quiet);  // the environment's interface comes back after
  RemovePlayerInterface();
  for (const cServiceSlotBase* slot : RoleSlots) EXPECT_FALSE(slot->IsInstalled()) << slot->Name();
  EXPECT_THROW(PlayerMessages->RefreshPlayerCounters(), std::logic_error);
  cRecordingPlayerInterface screen;
  InstallPlayerInterface(&screen);
  for (const cServiceSlotBase* slot : RoleSlots) EXPECT_TRUE(slot->IsInstalled()) << slot->Name();
  PlayerView->TrackWithCamera(12);
  PlayerMessages->AddMapEvent(1, 2, 3);
  EXPECT_EQ(screen.trackedObject, 12);
  EXPECT_EQ(screen.mapEvents.size(), 1u);
}

}  // namespace
