#include <algorithm>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "tests/ui/SelectionFixture.h"
#include "ui/InterfaceJeu.h"
#include "ui/Selection.h"

namespace {

class MouseGestureTest : public SelectionFixture {
 protected:
  void SetUp() override {
    SelectionFixture::SetUp();
    ResetStateMachine();
    PushState(STATE_SURFACE);
    InterfaceJeu = &controller;
    Log();
  }
  void TearDown() override {
    InterfaceJeu = nullptr;
    ResetStateMachine();
    SelectionFixture::TearDown();
  }
  // Press at one point, move, update the root (the band grows), release.
  void LeftDrag(int x0, int y0, int x1, int y1) {
    SetMousePosition(x0, y0);
    ui.root.OnLButtonDown();
    SetMousePosition(x1, y1);
    ui.root.Update();
    ui.root.OnLButtonUp();
  }
  int WorldClicks() const { return Count("cSoundKernel::PlaySound 2") + Count("cSoundKernel::PlaySound 3"); }
  std::vector<int32_t> Targets(TestGroup* g) {
    std::vector<int32_t> ids;
    C_SLOTLIST<int32_t>* list = g->lpslTargetID.get();
    for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot))
      ids.push_back(*list->C_SLOTLIST_GetPointeurOnSlot(slot));
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  cInterfaceJeu controller;
};

TEST_F(MouseGestureTest, AOnePixelDragIsAClickAndALongerOneABand) {
  LeftDrag(100, 100, 101, 101);
  EXPECT_EQ(WorldClicks(), 1);
  EXPECT_FALSE(ui.root.bLeftDown);

  log.clear();
  SetMousePosition(100, 100);
  ui.root.OnLButtonDown();
  SetMousePosition(103, 103);
  ui.root.Update();
  EXPECT_TRUE(ui.root.bLeftBand);
  ui.root.OnLButtonUp();
  EXPECT_EQ(WorldClicks(), 0);
  EXPECT_FALSE(ui.root.bLeftBand);
}

TEST_F(MouseGestureTest, PlacingPatrolOrHoldGivesTheOrderWithTheMarkersRadius) {
  struct CASE {
    bool patrol;
    int code;
  };
  for (const CASE& c : {CASE{true, ORDER_PATROL}, CASE{false, 9}}) {
    ClearSelection();
    TestGroup* group = Group(1, {KIND_GROUP, KIND_FIGHTERS});
    SelectIcon(group->lpIcon);
    (c.patrol ? ui.root.bPatrolPlacing : ui.root.bHoldPlacing) = 1;
    SetMousePosition(200, 150);
    ui.root.OnLButtonDown();
    ASSERT_NE(lpGroundSelect, nullptr);
    EXPECT_EQ(lpGroundSelect->iBoundObject, WORLD_ID_NONE);
    lpGroundSelect->fCentreX = 300.0f;
    lpGroundSelect->fCentreY = 400.0f;
    lpGroundSelect->fRadius = 30.0f;
    ui.root.OnLButtonUp();

    const cCodedAction& order = *group->GetCodedAction(LEVEL_PLAYER);
    EXPECT_EQ(order.code, c.code);
    EXPECT_EQ(order.a, 300.0f);
    EXPECT_EQ(order.b, 400.0f);
    EXPECT_EQ(group->fWanderRadius, 30.0f);
    EXPECT_EQ(lpGroundSelect->iBoundObject, group->GetId());
    EXPECT_EQ(ui.root.bPatrolPlacing, 0);               // patrol placing ends with its order
    EXPECT_EQ(ui.root.bHoldPlacing, c.patrol ? 0 : 1);  // hold placing stays
    EXPECT_EQ(WorldClicks(), 0);
    ui.root.bHoldPlacing = 0;
  }
}

TEST_F(MouseGestureTest, TheRightBandsEnemiesBecomeTheTargetsOfTheSelectedFighters) {
  TestGroup* fighters = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* first = Group(2);
  TestGroup* second = Group(2);
  TestGroup* friendly = Group(1);
  SelectIcon(fighters->lpIcon);
  fighters->AddTarget(friendly->GetId());  // an older target goes
  // What the band picked: two enemies and an own group.
  for (TestGroup* g : {first, friendly, second}) {
    ui.root.PickedUnits[ui.root.iNbPickedUnits++] = g->GetId();
    g->SetMarked(true);
  }
  ui.root.bRightDown = 1;
  ui.root.bRightBand = 1;
  ui.root.OnRButtonUp();

  EXPECT_EQ(Targets(fighters), (std::vector<int32_t>{first->GetId(), second->GetId()}));
  EXPECT_TRUE(first->bLightsOn);
  EXPECT_TRUE(second->bLightsOn);
  EXPECT_FALSE(friendly->bLightsOn);
  const cCodedAction& order = *fighters->GetCodedAction(LEVEL_PLAYER);
  EXPECT_EQ(order.code, ORDER_ATTACK);
  EXPECT_EQ(order.a, 8194.0f);
  for (TestGroup* g : {first, friendly, second}) EXPECT_FALSE(g->IsMarked());
  EXPECT_EQ(ui.root.iNbPickedUnits, 0);
  EXPECT_EQ(controller.PendingActions[0].id, PENDING_ACTION_FREE);  // a band is no right click
  EXPECT_EQ(ui.selection.GetCount(), 1);
}

TEST_F(MouseGestureTest, ARightClickOnTheViewIsQueuedAndClearsTheSelection) {
  TestGroup* group = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  SelectIcon(group->lpIcon);
  SetMousePosition(50, 60);
  ui.root.OnRButtonDown();
  ui.root.OnRButtonUp();
  EXPECT_EQ(controller.PendingActions[0].id, ACTION_RIGHT_CLICK);
  EXPECT_EQ(ui.selection.GetCount(), 1);
  controller.RunPendingActions();
  EXPECT_TRUE(ui.selection.IsEmpty());
}

}  // namespace
