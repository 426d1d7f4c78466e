// What the selection dropped or clicked onto an icon does: the table of actions by the
// two icon types, and the orders each action gives.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/Random.h"
#include "tests/ui/SelectionFixture.h"
#include "ui/IconsAssociations.h"
#include "ui/Selection.h"

// These tests check which action a pair of icon types leads to, and which order that action leaves
// on a group. Some call the action found by ClickAction or DropAction, or the action function
// itself; others go through the root's DropSelectionOn, which works on the icons selected
// beforehand. Both ways end in the group's coded action at player level, which Order reads back.
// Lookups come after IconsAssociations_InitPack, run here in SetUp and by the table test itself,
// since that one has no fixture.
class IconsAssociationsTest : public SelectionFixture {
 protected:
  void SetUp() override {
    SelectionFixture::SetUp();
    IconsAssociations_InitPack();
  }
  const cCodedAction& Order(TestGroup* g) { return *g->GetCodedAction(LEVEL_PLAYER); }
};

TEST(IconsAssociationsTableTest, OnlyTheListedPairsHaveActions) {
  IconsAssociations_InitPack();
  // (source, target) → whether a click action, whether a drop action.
  const std::set<std::pair<int, int>> clicks = {{0, 0}, {0, 3}, {0, 5}, {0, 7}, {3, 0}, {3, 3}, {5, 0}};
  const std::set<std::pair<int, int>> drops = {{0, 0}, {0, 2}, {0, 3}, {0, 5}, {3, 0},
                                               {3, 2}, {3, 3}, {5, 0}, {5, 2}, {5, 5}};
  // Walking the whole square of types, not just the listed pairs, makes an action added to the
  // table without being listed here fail too.
  for (int s = 0; s < NB_ICON_TYPES; ++s)
    for (int t = 0; t < NB_ICON_TYPES; ++t) {
      EXPECT_EQ(ClickAction(s, t) != nullptr, clicks.count({s, t}) == 1) << s << "," << t;
      EXPECT_EQ(DropAction(s, t) != nullptr, drops.count({s, t}) == 1) << s << "," << t;
    }
  EXPECT_EQ(ClickAction(0, 0), AssocGroupAttackGroup);
  EXPECT_EQ(DropAction(5, 0), AssocGroupOnGroup);
  // Types outside the table, 9 here and -1 for the rows below, have to give a null action or -1.
  EXPECT_EQ(ClickAction(9, 0), nullptr);
  const int rows[NB_ICON_TYPES] = {3, 15, 27, 23, 16, 26, 31, 34, 35};
  for (int t = 0; t < NB_ICON_TYPES; ++t) EXPECT_EQ(IconRow(t), rows[t]) << t;
  EXPECT_EQ(IconRow(-1), -1);
}

// Three own groups dropped on an allied group whose wander centre is (200, 300): the
// wandering one patrols near the centre, scattered by +-6, the others follow the target.
TEST_F(IconsAssociationsTest, GroupsDroppedOnAnAlliedGroupFollowItOrPatrolNearIt) {
  // The wanderer is put in the middle of the three, so the groups on either side show that the
  // choice is made for each group and not once for the selection.
  TestGroup* own[3] = {Group(1, {KIND_GROUP}), Group(1, {KIND_GROUP}), Group(1, {KIND_GROUP})};
  TestGroup* target = Group(1, {KIND_GROUP});
  target->WanderCentre[0] = 200;
  target->WanderCentre[1] = 300;
  own[1]->iState = STATE_WANDER;
  for (TestGroup* g : own) SelectIcon(g->lpIcon);
  ui.root.iDragging = 1;
  ui.root.DropSelectionOn(target->lpIcon);
  EXPECT_FALSE(ui.root.IsDragging());
  for (int i : {0, 2}) {
    EXPECT_EQ(Order(own[i]).code, ORDER_JOIN) << i;
    // Order parameters are floats, so the target's id is converted before comparing.
    EXPECT_EQ(Order(own[i]).a, static_cast<float>(target->GetId())) << i;
  }
  EXPECT_EQ(Order(own[1]).code, ORDER_PATROL);
  // The accepted scatter is not symmetric: from 200 - 6 = 194 up to 200 + 5 = 205, and likewise
  // 294 to 305 for the other coordinate.
  EXPECT_GE(Order(own[1]).a, 194.0f);
  EXPECT_LE(Order(own[1]).a, 205.0f);
  EXPECT_GE(Order(own[1]).b, 294.0f);
  EXPECT_LE(Order(own[1]).b, 305.0f);
}

TEST_F(IconsAssociationsTest, OnlyTheWanderingGroupsDrawFromTheSharedTable) {
  TestGroup* own[2] = {Group(1, {KIND_GROUP}), Group(1, {KIND_GROUP})};
  TestGroup* target = Group(1, {KIND_GROUP});
  for (TestGroup* g : own) SelectIcon(g->lpIcon);
  CreateRandomTableFromSeed(7);
  const int32_t first = GetRandom();
  // Seeding again with the same number rewinds the sequence, so a drop that draws nothing leaves
  // the first number still to come.
  CreateRandomTableFromSeed(7);
  ui.root.DropSelectionOn(target->lpIcon);  // nobody wanders: no draw
  EXPECT_EQ(GetRandom(), first);

  CreateRandomTableFromSeed(7);
  own[0]->iState = STATE_WANDER;
  ui.root.DropSelectionOn(target->lpIcon);  // one wanders: two draws
  // The expected value is built by hand: rewind, skip the two draws of one wanderer (one per
  // coordinate), and keep the third. That uses up the sequence, so the drop is repeated after
  // another rewind.
  CreateRandomTableFromSeed(7);
  GetRandom();
  GetRandom();
  const int32_t third = GetRandom();
  CreateRandomTableFromSeed(7);
  // The state is set again because the drop before may have changed it, and a group that no longer
  // wanders would draw nothing.
  own[0]->iState = STATE_WANDER;
  ui.root.DropSelectionOn(target->lpIcon);
  EXPECT_EQ(GetRandom(), third);
}

TEST_F(IconsAssociationsTest, AnEnemyIsAttackedWithTheParametersOfClickOrDrop) {
  TestGroup* own = Group(1, {KIND_GROUP});
  TestGroup* enemy = Group(2, {KIND_GROUP});
  TestGroup* member = Group(2, {KIND_GROUP});
  ArmeeDravonel* army = Army(2, {member});
  army->CreateIcon(ICON_ARMY);
  SelectIcon(own->lpIcon);
  struct Case {
    Controle* target;
    bool drop;
    float b;
    // Only a click on an army expects 0 and 1; a drop on it expects the same 3 and 0 as an enemy
    // group.
    uint8_t c;
  } cases[] = {
      {enemy->lpIcon, false, 3.0f, 0},
      {enemy->lpIcon, true, 3.0f, 0},
      {army->lpIcon, false, 0.0f, 1},
      {army->lpIcon, true, 3.0f, 0},
  };
  for (const Case& c : cases) {
    // Without this, the attack order of the previous case could pass for the one under test.
    own->ClearAllCodedActions();
    const auto* object = SelectedObject(c.target);
    const int32_t t = object->GetIconType();
    ICON_ACTION action = c.drop ? DropAction(ICON_GROUP, t) : ClickAction(ICON_GROUP, t);
    ASSERT_NE(action, nullptr);
    action(own->lpIcon, c.target);
    EXPECT_EQ(Order(own).code, ORDER_ATTACK);
    EXPECT_EQ(Order(own).a, static_cast<float>(object->GetId()));
    EXPECT_EQ(Order(own).b, c.b);
    EXPECT_EQ(Order(own).c, c.c);
  }
}

TEST_F(IconsAssociationsTest, ABeetleGroupCarriesOnlyGroupsOfItsCamp) {
  TestGroup* beetles = Group(1, {KIND_GROUP, KIND_BEETLES});
  beetles->CreateIcon(ICON_BEETLE_GROUP);
  TestGroup* own = Group(1, {KIND_GROUP});
  TestGroup* foreign = Group(2, {KIND_GROUP});
  // The foreign group comes first, while the beetles have no order yet, so ORDER_NONE can only
  // mean a refusal.
  AssocBeetleCarryGroup(beetles->lpIcon, foreign->lpIcon);
  EXPECT_EQ(Order(beetles).code, ORDER_NONE);
  AssocBeetleCarryGroup(beetles->lpIcon, own->lpIcon);
  EXPECT_EQ(Order(beetles).code, 30);
  EXPECT_EQ(Order(beetles).a, static_cast<float>(own->GetId()));
  // A group clicked onto the beetle group makes it come the same way.
  beetles->ClearAllCodedActions();
  // Source and target are swapped here, yet the order is still looked for on the beetles and not
  // on the group that was clicked.
  AssocGroupBoardBeetle(foreign->lpIcon, beetles->lpIcon);
  EXPECT_EQ(Order(beetles).code, ORDER_NONE);
  AssocGroupBoardBeetle(own->lpIcon, beetles->lpIcon);
  EXPECT_EQ(Order(beetles).code, 30);
}

TEST_F(IconsAssociationsTest, ADropOnAnIconWithoutActionOnlyEndsTheDrag) {
  TestGroup* own = Group(1, {KIND_GROUP});
  TestGroup* zone = Group(0, {KIND_RESOURCE_ZONE});
  zone->CreateIcon(ICON_RESOURCE_ZONE);
  SelectIcon(own->lpIcon);
  // The icon's dragged mark and the root's dragging flag are separate states; the drop has to
  // clear both even though no action runs.
  own->lpIcon->SetDragged();
  ui.root.iDragging = 1;
  ui.root.DropSelectionOn(zone->lpIcon);
  EXPECT_EQ(Order(own).code, ORDER_NONE);
  EXPECT_FALSE(ui.root.IsDragging());
  EXPECT_FALSE(own->lpIcon->IsDragged());
  // Onto a control that is no icon: the drag ends all the same.
  ui.root.iDragging = 1;
  ui.root.DropSelectionOn(&ui.root);
  EXPECT_FALSE(ui.root.IsDragging());
}
