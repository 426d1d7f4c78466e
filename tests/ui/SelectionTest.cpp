/*
 * Checks the player's selection and what hangs on it: the events it sends, the groups' lights, the
 * count of selected armies, the ground marker and the stored selections. The first two tests call
 * the selection object directly. The later ones go through SelectIcon and ClearSelection, which
 * reach the same object through the global that the fixture's interface installs. The counters and
 * army manager belong to the fixture, so the numbers expected within a test are running totals.
 */
#include <vector>

#include "tests/ui/SelectionFixture.h"
#include "ui/Selection.h"
#include "ui/SelectionLights.h"

namespace {

class SelectionTest : public SelectionFixture {};

TEST_F(SelectionTest, EveryChangeIsAnnouncedOnceAndRepeatsAreRefused) {
  TestGroup* a = Group(1);
  C_SELECTION& s = ui.selection;
  EXPECT_EQ(s.Add(a->lpIcon), 1);
  EXPECT_EQ(iSelectionEvents, 1);
  EXPECT_TRUE(a->lpIcon->IsSelected());
  EXPECT_TRUE(a->lpIcon->bHighlighted);
  EXPECT_EQ(s.Add(a->lpIcon), 0);  // already there: no event
  EXPECT_EQ(iSelectionEvents, 1);
  EXPECT_EQ(s.Remove(a->lpIcon), 1);
  EXPECT_EQ(s.Remove(a->lpIcon), 0);
  EXPECT_EQ(iSelectionEvents, 2);
  EXPECT_FALSE(a->lpIcon->IsSelected());
  s.Clear();  // clearing nothing still tells
  EXPECT_EQ(iSelectionEvents, 3);

  // A control that is no flying icon, and an icon that may not be selected.
  Controle plain;
  EXPECT_EQ(s.Add(&plain), 0);
  // The icon was removed above, so the refusal below comes from the ban and not from a duplicate.
  a->lpIcon->ForbidSelection();
  EXPECT_EQ(s.Add(a->lpIcon), 0);
  EXPECT_EQ(iSelectionEvents, 3);
}

TEST_F(SelectionTest, FiftyIconsAtMostInTheOrderTheyCame) {
  std::vector<TestGroup*> groups;
  // One group more than fits: indices 0 to 49 fill the selection and index 50 is the one refused.
  for (int i = 0; i < 51; ++i) groups.push_back(Group(1));
  for (int i = 0; i < 50; ++i) ASSERT_EQ(ui.selection.Add(groups[i]->lpIcon), 1);
  EXPECT_EQ(ui.selection.Add(groups[50]->lpIcon), 0);
  EXPECT_FALSE(groups[50]->lpIcon->IsSelected());
  EXPECT_EQ(ui.selection.GetCount(), 50);
  int i = 0;
  for (Controle* c = ui.selection.GetFirst(); c; c = ui.selection.GetNext(c)) EXPECT_EQ(c, groups[i++]->lpIcon);
  // The walk must end after exactly 50 steps; a list cut short would pass the loop unnoticed.
  EXPECT_EQ(i, 50);
}

TEST_F(SelectionTest, SelectingLightsTheGroupAndCountsArmies) {
  SetGameTime(700);
  TestGroup* member = Group(1);
  TestGroup* alone = Group(1);
  ArmeeDravonel* army = Army(1, {member});
  SelectIcon(alone->lpIcon);
  EXPECT_TRUE(alone->bLightsOn);
  // The fixture's clock begins at 1000 and now stands at 1700, so the stamp is the elapsed game
  // time, not the raw clock.
  EXPECT_EQ(alone->dwLightsTime, 700u);
  SelectIcon(army->lpIcon);
  EXPECT_TRUE(member->bLightsOn);
  // Two icons are selected, but the lone group does not count as an army.
  EXPECT_EQ(armies.iNbSelectedArmies, 1);
  // A hidden object's icon is not selected.
  TestGroup* hidden = Group(1);
  hidden->bIsUnderControl = 0;
  SelectIcon(hidden->lpIcon);
  EXPECT_FALSE(hidden->lpIcon->IsSelected());
  ClearSelection();
  EXPECT_EQ(armies.iNbSelectedArmies, 0);
  EXPECT_TRUE(ui.selection.IsEmpty());
}

TEST_F(SelectionTest, AWanderingObjectShowsItsPointWithTheGroundMarker) {
  TestGroup* member = Group(1);
  member->WanderCentre[0] = 300.0f;
  member->WanderCentre[1] = 400.0f;
  member->fWanderRadius = 50.0f;
  ArmeeDravonel* army = Army(1, {member});
  // The state is set on the army while the centre and radius are the member's; the marker is still
  // bound to the army's id.
  army->StatusCapitaine = STATE_WANDER;
  SelectIcon(army->lpIcon);
  ASSERT_NE(lpGroundSelect, nullptr);
  EXPECT_EQ(lpGroundSelect->fCentreX, 300.0f);
  EXPECT_EQ(lpGroundSelect->fCentreY, 400.0f);
  EXPECT_EQ(lpGroundSelect->fRadius, 50.0f);
  EXPECT_EQ(lpGroundSelect->iBoundObject, army->GetId());

  // No centre: no marker, whatever the state.
  ClearSelection();
  TestGroup* lost = Group(1);
  lost->iState = STATE_WANDER;
  lost->WanderCentre[0] = -32768.0f;
  SelectIcon(lost->lpIcon);
  EXPECT_EQ(lpGroundSelect, nullptr);
}

TEST_F(SelectionTest, ForgettingTheBoundObjectMovesTheMarkerToAnotherWanderer) {
  auto wanderer = [&](float x) {
    TestGroup* g = Group(1);
    g->iState = STATE_HOLD;
    g->WanderCentre[0] = x;
    g->WanderCentre[1] = 10.0f;
    g->fWanderRadius = 20.0f;
    return g;
  };
  TestGroup* first = wanderer(100.0f);
  TestGroup* second = wanderer(200.0f);
  TestGroup* idle = Group(1);
  SelectIcon(first->lpIcon);
  SelectIcon(idle->lpIcon);
  SelectIcon(second->lpIcon);
  ASSERT_NE(lpGroundSelect, nullptr);
  EXPECT_EQ(lpGroundSelect->iBoundObject, second->GetId());

  // No army exists here, so 3 is set by hand to reveal any decrement or recount.
  armies.iNbSelectedArmies = 3;
  ui.root.ForgetControl(second->lpIcon);
  ASSERT_NE(lpGroundSelect, nullptr);
  EXPECT_EQ(lpGroundSelect->iBoundObject, first->GetId());
  EXPECT_EQ(lpGroundSelect->fCentreX, 100.0f);
  ui.root.ForgetControl(first->lpIcon);
  EXPECT_EQ(lpGroundSelect, nullptr);
  EXPECT_EQ(armies.iNbSelectedArmies, 3);  // no army was forgotten
  // Three icons less the two forgotten leaves the idle one, which never got the marker.
  EXPECT_EQ(ui.selection.GetCount(), 1);
}

TEST_F(SelectionTest, StoredSelectionsForgetARemovedGroup) {
  TestGroup* a = Group(1);
  TestGroup* b = Group(1);
  SelectIcon(a->lpIcon);
  SelectIcon(b->lpIcon);
  cGroupSelection stored;
  stored.Store(4);
  EXPECT_EQ(stored.Ids[4][0], a->GetId());
  EXPECT_EQ(stored.Ids[4][1], b->GetId());
  stored.RemoveGroup(a->GetId());
  stored.RemoveGroup(9999);  // in no selection: nothing changes
  // The removed id leaves a hole of -1 and the second id keeps its index, so Recall must pass over
  // the hole to reach it.
  EXPECT_EQ(stored.Ids[4][0], -1);
  EXPECT_EQ(stored.Ids[4][1], b->GetId());
  ClearSelection();
  stored.Recall(4);
  EXPECT_EQ(ui.selection.GetCount(), 1);
  EXPECT_TRUE(b->lpIcon->IsSelected());
}

}  // namespace
