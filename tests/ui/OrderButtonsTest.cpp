// The order buttons follow the selection and turn their press into the order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameState.h"
#include "tests/ui/SelectionFixture.h"
#include "ui/Bouton.h"
#include "ui/ControlManager.h"
#include "ui/InterfaceJeu.h"
#include "world/CodedAction.h"
#include "world/GroupOfDoorkeepers.h"

namespace {

// Checks the order buttons through their managers alone: a test builds a button under the
// fixture's root, sets the selection or the game state, then calls Refresh or raises a press and
// reads back the button, the root, the groups or the minimap. No mouse input is simulated. The
// state machine and several globals are shared with other tests, so what a test changes there has
// to be put back.
class OrderButtonsTest : public SelectionFixture {
 protected:
  // The base fixture comes first because the buttons are built on its root. Every test starts on
  // the surface; one that needs the anthill resets the state machine and pushes that state itself.
  void SetUp() override {
    SelectionFixture::SetUp();
    C_CONTROL_MANAGER_InitPack();
    ResetStateMachine();
    PushState(STATE_SURFACE);
    InterfaceJeu = &controller;
  }
  // Undoes SetUp in reverse. The global pointer is cleared while the controller, a member of this
  // fixture, still exists, so it never dangles.
  void TearDown() override {
    InterfaceJeu = nullptr;
    ResetStateMachine();
    SelectionFixture::TearDown();
  }
  template <class BUTTON>
  BUTTON* Button(BUTTON* button, int32_t row) {
    // The row number decides which order the button stands for, so the same Bouton class serves as
    // patrol with 0 and as blocking with 28.
    button->SetManager(new C_CONTROL_MANAGER(row, button));
    return button;
  }
  Bouton* Toggle(int32_t row) { return Button(new Bouton(&ui.root, 0, nullptr, 0, 0, true), row); }
  BoutonPoussoir* Push(int32_t row) { return Button(new BoutonPoussoir(&ui.root, nullptr), row); }
  static void Refresh(Controle* button) { button->GetManager()->Refresh(); }
  static void Press(Controle* button) { button->GetManager()->RaiseEvent(CONTROL_EVENT_PRESSED); }
  // Replaces the selection instead of adding to it; an empty list just clears it.
  void Select(std::initializer_list<ObjetMonde*> objects) {
    ClearSelection();
    for (ObjetMonde* o : objects) SelectIcon(o->lpIcon);
  }

  cInterfaceJeu controller;
};

TEST_F(OrderButtonsTest, ButtonsStartHiddenAndTheRootRecordsThem) {
  Bouton* patrol = Toggle(0);
  BoutonPoussoir* merge = Push(2);
  Bouton* beetle = Toggle(25);
  Bouton* blocking = Toggle(28);
  Bouton* indoors = Toggle(29);
  Bouton* wholeMap = Toggle(32);
  for (Controle* hidden : std::vector<Controle*>{patrol, merge, beetle, blocking}) EXPECT_FALSE(hidden->IsVisible());
  EXPECT_TRUE(indoors->IsVisible());
  EXPECT_EQ(ui.root.lpPatrolButton, patrol);
  EXPECT_EQ(ui.root.lpPushButton, merge);
  EXPECT_EQ(ui.root.GetBeetleButton(), beetle);
  EXPECT_EQ(ui.root.lpViewButton, wholeMap);
}

TEST_F(OrderButtonsTest, ButtonsFollowTheKindOfSelection) {
  TestGroup* fighter = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* fighter2 = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* foe = Group(2, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* keeper = Group(1, {KIND_GROUP, KIND_DOORKEEPERS});
  TestGroup* keeper2 = Group(1, {KIND_GROUP, KIND_DOORKEEPERS});
  ArmeeDravonel* army = Army(1, {Group(1, {KIND_GROUP, KIND_FIGHTERS}), Group(1, {KIND_GROUP, KIND_FIGHTERS})});
  Bouton* patrol = Toggle(0);
  Bouton* armyButton = Toggle(1);
  Bouton* blocking = Toggle(28);
  BoutonPoussoir* bloodLust = Push(30);
  // Each case gives the expected visibility per button, plus the on state for army and blocking.
  // Two loose fighter groups show the army button off, while the army built above shows it on.
  struct Case {
    const char* name;
    std::vector<ObjetMonde*> selection;
    bool patrol, army, armyOn, blocking, blockingOn, bloodLust;
  } cases[] = {
      {"nothing", {}, false, false, false, false, false, false},
      {"one fighter group", {fighter}, true, false, false, false, false, true},
      {"two fighter groups", {fighter, fighter2}, true, true, false, false, false, true},
      {"an own army", {army}, true, true, true, false, false, true},
      {"an own and a foreign group", {fighter, foe}, true, false, false, false, false, true},
      {"one doorkeeper group", {keeper}, true, false, false, true, false, true},
      {"two doorkeeper groups, none blocking", {keeper, keeper2}, true, false, false, false, false, true},
      {"a doorkeeper and a fighter group", {keeper, fighter}, true, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    ClearSelection();
    for (ObjetMonde* o : c.selection) SelectIcon(o->lpIcon);
    // All four are refreshed after the selection is complete, so no check reads a state left by
    // the previous case.
    for (Controle* b : std::vector<Controle*>{patrol, armyButton, blocking, bloodLust}) Refresh(b);
    EXPECT_EQ(patrol->IsVisible(), c.patrol) << c.name;
    EXPECT_EQ(armyButton->IsVisible(), c.army) << c.name;
    // The on state counts only while the button shows; for a hidden one the table's false is just
    // filler.
    if (c.army) {
      EXPECT_EQ(armyButton->IsOn(), c.armyOn) << c.name;
    }
    EXPECT_EQ(blocking->IsVisible(), c.blocking) << c.name;
    if (c.blocking) {
      EXPECT_EQ(blocking->IsOn(), c.blockingOn) << c.name;
    }
    EXPECT_EQ(bloodLust->IsVisible(), c.bloodLust) << c.name;
  }
  // The anthill view has no patrol.
  Select({fighter});
  // The fighter group stays selected, so only the change of view can hide the button.
  ResetStateMachine();
  PushState(STATE_ANTHILL);
  Refresh(patrol);
  EXPECT_FALSE(patrol->IsVisible());
}

TEST_F(OrderButtonsTest, TheBlockingButtonsReleaseFreesTheDoorThroughTheOrderPath) {
  TestGroup* keeper = Group(1, {KIND_GROUP, KIND_DOORKEEPERS});
  Bouton* blocking = Toggle(28);
  Select({keeper});
  Refresh(blocking);
  ASSERT_TRUE(blocking->IsVisible());

  // On: the next click chooses the door; off again before a click: nothing else.
  blocking->SetOn();
  // Press only raises the event and the test sets the on state itself beforehand, so the outcome
  // depends on both.
  Press(blocking);
  EXPECT_TRUE(ui.root.IsBlockingPending());
  blocking->SetOff();
  Press(blocking);
  EXPECT_FALSE(ui.root.IsBlockingPending());
  // With no order given so far, the one found below must come from the next press.
  EXPECT_TRUE(keeper->Actions[LEVEL_PLAYER].IsEmpty());

  // Off with nothing pending: the group leaves its door by the player's order.
  Press(blocking);
  EXPECT_EQ(keeper->Actions[LEVEL_PLAYER].code, ORDER_FREE_DOOR);
  EXPECT_EQ(keeper->Actions[LEVEL_PLAYER].c, 1);

  // An empty selection hides the button and forgets a pending click.
  ui.root.SetBlockingPending();
  ClearSelection();
  Refresh(blocking);
  EXPECT_FALSE(blocking->IsVisible());
  EXPECT_FALSE(ui.root.IsBlockingPending());
}

TEST_F(OrderButtonsTest, PatrolButtonArmsThePlacingAndDropsTheMarker) {
  Bouton* patrol = Toggle(0);
  patrol->SetOn();
  Press(patrol);
  EXPECT_EQ(ui.root.bPatrolPlacing, 1);
  // A marker must exist for the release to drop; the null check below would otherwise prove
  // nothing.
  lpGroundSelect = new cGroundSelect(100, 100);
  patrol->SetOff();
  Press(patrol);
  EXPECT_EQ(ui.root.bPatrolPlacing, 0);
  EXPECT_EQ(lpGroundSelect, nullptr);
}

TEST_F(OrderButtonsTest, WholeMapButtonPinsTheMapOnTheSurface) {
  Bouton* wholeMap = Toggle(32);
  Minimap& map = controller.MiniMap;
  wholeMap->SetOn();
  Press(wholeMap);
  EXPECT_EQ(map.bWholeMapPinned, 1);
  EXPECT_EQ(map.bWholeMap, 1);
  wholeMap->SetOff();
  Press(wholeMap);
  EXPECT_EQ(map.bWholeMapPinned, 0);
  EXPECT_EQ(map.bWholeMap, 0);
  // Held by Shift, the map stays while unpinned.
  bShiftKeyDown = 1;
  // The button is still off and bWholeMap was just checked to be 0, so the 1 found afterwards
  // comes from these presses with Shift down.
  Press(wholeMap);
  Press(wholeMap);
  EXPECT_EQ(map.bWholeMap, 1);
  bShiftKeyDown = 0;

  // While the view switches the button only shows whether the map stays pinned.
  ui.root.bSwitchingView = 1;
  // Set against the pin, which is 0 here, so the press has to turn the button off. Below, the pin
  // is 1 and the same press turns it on.
  wholeMap->SetOn();
  Press(wholeMap);
  EXPECT_FALSE(wholeMap->IsOn());
  ResetStateMachine();
  PushState(STATE_ANTHILL);
  map.bWholeMapPinned = 1;
  Press(wholeMap);
  EXPECT_TRUE(wholeMap->IsOn());
  ui.root.bSwitchingView = 0;
}

}  // namespace
