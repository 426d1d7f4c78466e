// What the screen shows when the simulation tells the player something through the
// player's interface: the flying icons in their zone, the selection and its army
// count, the ground marker, the map marks, the diary, the counters and the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Chronos.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/SelectionFixture.h"
#include "ui/GroundSelect.h"
#include "ui/IconeVolante.h"
#include "ui/IconsAssociations.h"
#include "ui/InterfaceJeu.h"
#include "ui/MapEvents.h"
#include "ui/Messages.h"
#include "ui/ScreenPlayerInterface.h"
#include "ui/Selection.h"
#include "ui/ZoneTexte.h"

namespace {

// Tests call the interface on screen and then look for the effect in global objects and in the
// fixture's ui and armies. A test that points a global at one of its own locals must reset that
// global before the local dies, or later code would follow a dangling pointer.
class ScreenPlayerInterfaceTest : public SelectionFixture {
 protected:
  cScreenPlayerInterface screen;
};

TEST_F(ScreenPlayerInterfaceTest, IconsLiveInTheIconZoneUntilDeletedAndLeaveTheSelectionWhenForgotten) {
  // A group of the player's, shown: its icon can be selected.
  TestGroup* group = NewGroup(-1, CampJoueur);
  group->IconType = ICON_GROUP;
  IconeVolante* icon = screen.CreateIcon(group, ICON_GROUP);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(ui.zone->GetChildCount(), 1);
  EXPECT_EQ(icon->lpObject, group);
  EXPECT_TRUE(screen.CanIconBeSelected(icon));

  ui.selection.Add(icon);
  EXPECT_TRUE(screen.IsIconSelected(icon));
  // Forgetting only takes the icon out of the selection. The icon stays a child of the zone, so
  // the pointer is still good for the checks below and DeleteIcon still has to destroy it.
  screen.ForgetIcon(icon);
  EXPECT_EQ(ui.selection.GetCount(), 0);
  EXPECT_FALSE(screen.IsIconSelected(icon));
  EXPECT_EQ(ui.zone->GetChildCount(), 1) << "forgotten, not deleted";

  screen.DeleteIcon(icon);
  EXPECT_EQ(ui.zone->GetChildCount(), 0);

  // The object's own icon goes with it.
  group->CreateIcon(0);
  EXPECT_EQ(ui.zone->GetChildCount(), 1);
  delete group;
  EXPECT_EQ(ui.zone->GetChildCount(), 0);

  // Without an icon zone there is nowhere to put one.
  Ihm* kept = ihm;
  // The check made while ihm is null is an EXPECT, which carries on after a failure, so the line
  // that puts ihm back is still reached.
  ihm = nullptr;
  TestGroup* other = NewGroup();
  EXPECT_EQ(screen.CreateIcon(other, 0), nullptr);
  ihm = kept;
}

// A zone with no slot left cannot own another icon: the object goes without one rather
// than hold an icon that would outlive the zone.
TEST_F(ScreenPlayerInterfaceTest, AFullIconZoneMakesNoIcon) {
  TestGroup* group = NewGroup();
  std::vector<IconeVolante*> icons{screen.CreateIcon(group, 6)};
  ASSERT_NE(icons[0], nullptr);
  // The limit is read from the zone's own child list, so the test keeps working if the number of
  // slots changes.
  const int32_t slots = ui.zone->GetChildren()->ListMaxSize;
  // Each pass must add one child or the loop would never end; the ASSERT on a null icon stops the
  // test in that case. With N slots the vector ends up holding N icons, the first one included.
  while (ui.zone->GetChildCount() < slots) {
    icons.push_back(screen.CreateIcon(group, 6));
    ASSERT_NE(icons.back(), nullptr);
  }
  EXPECT_EQ(screen.CreateIcon(group, 6), nullptr);
  EXPECT_EQ(ui.zone->GetChildCount(), slots);
  for (IconeVolante* icon : icons) screen.DeleteIcon(icon);
  EXPECT_EQ(ui.zone->GetChildCount(), 0);
}

TEST_F(ScreenPlayerInterfaceTest, HighlightedAndAddedIconsShowInTheSelection) {
  TestGroup* a = Group(1);
  TestGroup* b = Group(1);
  screen.HighlightIcon(a->lpIcon);
  EXPECT_TRUE(a->lpIcon->bHighlighted);
  EXPECT_FALSE(b->lpIcon->bHighlighted);
  screen.AddIconToSelection(a->lpIcon);
  screen.AddIconToSelection(b->lpIcon);
  EXPECT_EQ(ui.selection.GetCount(), 2);
  EXPECT_EQ(screen.SelectionCount(), 2);
  // The ids are compared in order: a was added before b, so its id comes first.
  EXPECT_EQ(screen.SelectedObjectIds(), (std::vector<int32_t>{a->Id, b->Id}));
}

TEST_F(ScreenPlayerInterfaceTest, SelectingAnArmysIconCountsItAndClearingForgetsTheCount) {
  TestGroup* member = Group(1);
  TestGroup* alone = Group(1);
  ArmeeDravonel* army = Army(1, {member});
  screen.SetIconArmyMember(member->lpIcon, true);
  EXPECT_EQ(member->lpIcon->bArmyMember, 1);
  screen.SelectIcon(army->lpIcon);
  EXPECT_TRUE(army->lpIcon->IsSelected());
  EXPECT_EQ(armies.iNbSelectedArmies, 1);
  screen.ClearSelection();
  EXPECT_EQ(armies.iNbSelectedArmies, 0);
  EXPECT_EQ(screen.SelectionCount(), 0);
  // A lone group's icon is selected but the army count stays at 0, so the count follows armies and
  // not selected icons.
  screen.SelectIcon(alone->lpIcon);
  EXPECT_EQ(screen.SelectedObjectIds(), std::vector<int32_t>{alone->Id});
  EXPECT_EQ(armies.iNbSelectedArmies, 0);
  screen.SetIconArmyMember(member->lpIcon, false);
  EXPECT_EQ(member->lpIcon->bArmyMember, 0);
}

TEST_F(ScreenPlayerInterfaceTest, TheGroundMarkerLetsGoOfItsObjectOnly) {
  lpGroundSelect = new cGroundSelect(0.0f, 0.0f, 10.0f);
  lpGroundSelect->iBoundObject = 40;
  // Object 41 is not the bound one, so the marker must keep 40; only the matching id resets it to
  // WORLD_ID_NONE.
  screen.ForgetGroundSelectObject(41);
  EXPECT_EQ(lpGroundSelect->iBoundObject, 40);
  screen.ForgetGroundSelectObject(40);
  EXPECT_EQ(lpGroundSelect->iBoundObject, WORLD_ID_NONE);
}

TEST_F(ScreenPlayerInterfaceTest, MapEventsReachTheMaps) {
  C_TheMapEvents events;
  lpTheMapEvents = &events;
  screen.AddMapEvent(0, 1250, 300);
  // A negative coordinate is kept as given, and the last position is that of the newest event, not
  // of the first one at (1250, 300).
  screen.AddMapEvent(0, -10000, 5);
  int32_t x = 0, y = 0;
  EXPECT_EQ(events.GetCount(), 2);
  ASSERT_TRUE(events.GetLastPosition(&x, &y));
  EXPECT_EQ(std::pair(x, y), std::pair(-10000, 5));
  lpTheMapEvents = nullptr;
  screen.AddMapEvent(0, 10, 20);  // no maps: nothing to mark
  EXPECT_EQ(events.GetCount(), 2);
}

TEST_F(ScreenPlayerInterfaceTest, AMessageForTheDiaryIsKeptWithItsText) {
  TempDataFolder folder;
  // The file has to be in place before InitPackMessages reads the texts; the section name 53 is
  // the message number passed to ShowMessage.
  folder.Write("INI/MESSAGES_TRAD.INI", "[53]\nSTRING=\"Blood lust\"\n");
  InitPackMessages();
  // Past the game's quiet first ten seconds.
  Time.dwBegin = 1000;
  // The time elapsed is 21000 - 1000 = 20000 milliseconds, twice the quiet period.
  Time.dwCurrent = 1000 + 20000;
  screen.ShowMessage(53, -1, 100, true);
  ASSERT_EQ(lpMessages->Diary().size(), 1u);
  EXPECT_EQ(lpMessages->Diary()[0].text, "Blood lust");
  screen.ShowMessage(17, -1, 100, false);
  EXPECT_EQ(lpMessages->Diary().size(), 1u) << "not for the diary";
  ClosePackMessages();
  // The clock is global, so it goes back to zero for the tests that follow.
  Time.dwBegin = Time.dwCurrent = 0;
}

TEST_F(ScreenPlayerInterfaceTest, CountersGivenReplaceOnlyThemselves) {
  lpZoneTexte = new cZoneTexte;
  lpZoneTexte->Counters[0] = 1;
  lpZoneTexte->Counters[1] = 2;
  lpZoneTexte->Counters[2] = 3;
  // An argument of -1 leaves its counter alone. The third argument lands in Counters[3], not
  // Counters[2], and the distinct values 1, 2 and 3 would reveal a write to the wrong slot.
  screen.SetPlayerCounters(-1, -1, 7, -1);
  EXPECT_EQ(lpZoneTexte->Counters[3], 7) << "the third counter";
  EXPECT_EQ(lpZoneTexte->Counters[0], 1);
  EXPECT_EQ(lpZoneTexte->Counters[1], 2);
  EXPECT_EQ(lpZoneTexte->Counters[2], 3);
  // The comma runs the delete first and then clears the global, so no stale pointer is left
  // behind.
  delete lpZoneTexte, lpZoneTexte = nullptr;
}

TEST_F(ScreenPlayerInterfaceTest, TheCameraTracksAndStops) {
  cInterfaceJeu* saved = InterfaceJeu;
  cInterfaceJeu view;
  InterfaceJeu = &view;
  screen.TrackWithCamera(12);
  EXPECT_EQ(view.CameraTrackMode.GetTrackedObject(), 12);
  screen.StopCameraTracking();
  EXPECT_FALSE(view.CameraTrackMode.IsTracking());
  // The saved pointer returns before view, a local, is destroyed.
  InterfaceJeu = saved;
}

}  // namespace
