/*
 * Checks how WorldClickAt turns a world point, an on-the-ground flag and the group under the
 * cursor into a selection or an order. The tests put icons into ui.selection, click, then read the
 * order each group holds, the selection itself or the interface log. A selectable group of the
 * player's is selected, an enemy is attacked, other clicks on the ground send the selection there,
 * and a click off the ground does nothing. The last test leaves clicks aside and samples
 * ScatterOf, which bounds how far a move may land from the clicked point.
 */
#include <string>
#include <vector>

#include "tests/ui/SelectionFixture.h"
#include "ui/Selection.h"
#include "ui/WorldClick.h"

namespace {

class WorldClickTest : public SelectionFixture {
 protected:
  void SetUp() override {
    SelectionFixture::SetUp();
    Log();
  }
  // Reads the slot of direct player orders. An order that reaches a group through its army sits at
  // LEVEL_ARMY instead and would not show here.
  static const cCodedAction& PlayerOrder(TestGroup* g) { return *g->GetCodedAction(LEVEL_PLAYER); }
};

TEST_F(WorldClickTest, ClickingAnOwnGroupSelectsItOrItsArmyAlone) {
  TestGroup* before = Group(1);
  TestGroup* own = Group(1);
  TestGroup* member = Group(1);
  ArmeeDravonel* army = Army(1, {member});
  SelectIcon(before->lpIcon);

  WorldClickAt(0.0f, 0.0f, true, own);
  EXPECT_EQ(ui.selection.GetCount(), 1);
  EXPECT_EQ(ui.selection.GetFirst(), own->lpIcon);
  EXPECT_TRUE(own->bLightsOn);
  EXPECT_EQ(PlayerOrder(own).code, ORDER_NONE);

  // A member never ends up selected by itself: the click resolves to its army's icon, which also
  // replaces the group selected just before.
  WorldClickAt(0.0f, 0.0f, true, member);
  EXPECT_EQ(ui.selection.GetCount(), 1);
  EXPECT_EQ(ui.selection.GetFirst(), army->lpIcon);
  EXPECT_EQ(armies.iNbSelectedArmies, 1);
}

TEST_F(WorldClickTest, AnEnemyUnderTheCursorIsAttackedByEachKindItsOwnWay) {
  TestGroup* fighters = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* beetles = Group(1, {KIND_GROUP, KIND_BEETLES});
  TestGroup* otherCamp = Group(3, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* enemy = Group(2, {KIND_GROUP, KIND_FIGHTERS});
  enemy->lpIcon->ForbidSelection();
  for (TestGroup* g : {fighters, beetles}) ui.selection.Add(g->lpIcon);
  EXPECT_EQ(ui.selection.Add(otherCamp->lpIcon), 0);  // not the player's to select

  WorldClickAt(500.0f, 700.0f, true, enemy);
  EXPECT_EQ(PlayerOrder(fighters).code, ORDER_ATTACK);
  EXPECT_EQ(PlayerOrder(fighters).a, static_cast<float>(enemy->GetId()));
  EXPECT_EQ(PlayerOrder(fighters).b, 3.0f);
  // Beetles get their own code, 32, instead of ORDER_ATTACK, but the target's id travels in the
  // same field.
  EXPECT_EQ(PlayerOrder(beetles).code, 32);
  EXPECT_EQ(PlayerOrder(beetles).a, static_cast<float>(enemy->GetId()));
  EXPECT_EQ(PlayerOrder(otherCamp).code, ORDER_NONE);
  EXPECT_TRUE(enemy->bLightsOn);
  EXPECT_EQ(ui.selection.GetCount(), 2);  // the selection stays
}

TEST_F(WorldClickTest, AnAllyUnderTheCursorOrNoSelectionMakesAGroundOrder) {
  TestGroup* own = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* ally = Group(1, {KIND_GROUP});
  // With selection forbidden, the click cannot select this group of the player's own camp, so it
  // falls through to a move order.
  ally->lpIcon->ForbidSelection();
  ui.selection.Add(own->lpIcon);
  WorldClickAt(500.0f, 700.0f, true, ally);
  EXPECT_EQ(PlayerOrder(own).code, ORDER_MOVE);
  // The logged number packs the point as x * 100000 + y: 500 and 700 give 50000700.
  EXPECT_EQ(Count("DestinationMarker 50000700"), 1);

  ClearSelection();
  // Drops the marker logged by the first click, which the count below would otherwise find.
  log.clear();
  WorldClickAt(500.0f, 700.0f, true, nullptr);
  EXPECT_EQ(Count("DestinationMarker 50000700"), 0);  // nothing was sent
}

TEST_F(WorldClickTest, OffTheGroundNothingChanges) {
  TestGroup* own = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* other = Group(1, {KIND_GROUP});
  ui.selection.Add(own->lpIcon);
  // The group passed here could be selected, so the unchanged selection shows that the flag alone
  // stops the click.
  WorldClickAt(500.0f, 700.0f, false, other);
  EXPECT_EQ(PlayerOrder(own).code, ORDER_NONE);
  EXPECT_EQ(ui.selection.GetFirst(), own->lpIcon);
}

TEST_F(WorldClickTest, EachGroupLandsWithinItsScatterAndArmiesGoStraight) {
  for (int n : {1, 3, 50}) {
    ClearSelection();
    std::vector<TestGroup*> groups;
    for (int i = 0; i < n; ++i) {
      groups.push_back(Group(1, {KIND_GROUP, KIND_FIGHTERS}));
      ui.selection.Add(groups.back()->lpIcon);
    }
    WorldClickAt(500.0f, 700.0f, true, nullptr);
    for (TestGroup* g : groups) {
      const cCodedAction& order = PlayerOrder(g);
      EXPECT_EQ(order.code, ORDER_MOVE);
      // The offset grows with the number of selected groups and its upper end is one short: for n
      // = 3 it runs from -6 to 5, so x lies in 494 to 505.
      EXPECT_GE(order.a, 500.0f - 2 * n);
      EXPECT_LE(order.a, 500.0f + 2 * n - 1);
      EXPECT_GE(order.b, 700.0f - 2 * n);
      EXPECT_LE(order.b, 700.0f + 2 * n - 1);
      EXPECT_TRUE(g->bMovedByPlayer);
    }
  }
  // An enemy group in the selection is passed over; an own army gets the point itself.
  ClearSelection();
  log.clear();
  TestGroup* foreign = Group(2, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* soldier = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  ArmeeDravonel* army = Army(1, {soldier});
  ui.selection.Add(foreign->lpIcon);
  ui.selection.Add(army->lpIcon);
  WorldClickAt(500.0f, 700.0f, true, nullptr);
  EXPECT_EQ(PlayerOrder(foreign).code, ORDER_NONE);
  // The army passes the order to its member at LEVEL_ARMY, with the clicked point exact, without
  // scatter.
  const cCodedAction& order = *soldier->GetCodedAction(LEVEL_ARMY);
  EXPECT_EQ(order.code, ORDER_MOVE);
  EXPECT_EQ(order.a, 500.0f);
  EXPECT_EQ(order.b, 700.0f);
}

TEST(ScatterTest, DrawsStayWithinTwiceTheCountEitherSide) {
  CreateRandomTable(true);
  for (int n : {1, 3, 50}) {
    // Both start beyond any possible draw, so the first one replaces them.
    int lowest = 1 << 30, highest = -(1 << 30);
    // For n = 50 there are 200 possible values, so an even spread gives each about 20 of the 4000
    // draws; far fewer draws could miss the lowest and fail the exact check.
    for (int i = 0; i < 4000; ++i) {
      const int d = ScatterOf(n);
      lowest = d < lowest ? d : lowest;
      highest = d > highest ? d : highest;
    }
    EXPECT_GE(lowest, -2 * n);
    EXPECT_LE(highest, 2 * n - 1);
    EXPECT_EQ(lowest, -2 * n) << n;  // the whole range is reached
  }
  FreeRandomTable();
}

}  // namespace
