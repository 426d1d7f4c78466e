// The minimap control: clicks that move the selection or the camera, the scripts' locks
// and the season strip.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameState.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "tests/ui/SelectionFixture.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/MapEvents.h"
#include "ui/MinimapSlot.h"
#include "ui/Selection.h"
#include "world/CodedAction.h"

namespace {

class MinimapSlotTest : public SelectionFixture {
 protected:
  void SetUp() override {
    SelectionFixture::SetUp();
    ResetStateMachine();
    PushState(STATE_SURFACE);
    C_CONTROL_MANAGER_InitPack();
    grid.SetSize(32);
    lpCodageNiveau = &grid;
    controller = std::make_unique<cInterfaceJeu>();
    InterfaceJeu = controller.get();
    slot = new MinimapSlot(&ui.root, nullptr, 100, 300, true);
    slot->iDX = 200, slot->iDY = 78;
    slot->SetManager(new C_CONTROL_MANAGER(MinimapSlot::FONCTION_ROW_MINIMAP, slot));
    ui.root.iCurrentTab = 0;
  }
  void TearDown() override {
    InterfaceJeu = nullptr;
    controller.reset();
    lpCodageNiveau = nullptr;
    ResetStateMachine();
    C_CONTROL_MANAGER_InitPack();
    SelectionFixture::TearDown();
  }
  Minimap& Map() { return InterfaceJeu->MiniMap; }
  void LeftClick(int32_t x, int32_t y) {
    SetMousePosition(x, y);
    slot->OnLButtonDown();
    slot->OnLButtonUp();
  }
  int Marks(int32_t kind) const {
    int n = 0;
    const auto& events = lpTheMapEvents->Events;
    for (int32_t s = events.GetFirstSlot(); s != -1; s = events.GetNextSlot(s))
      n += events.C_SLOTLIST_GetPointeurOnSlot(s)->iKind == kind;
    return n;
  }

  Niveau grid;
  std::unique_ptr<cInterfaceJeu> controller;
  MinimapSlot* slot = nullptr;  // owned by the root
};

TEST_F(MinimapSlotTest, AClickOnTheMapSendsTheSelectedGroupsThere) {
  ASSERT_EQ(GetMiniMapControl(), slot);
  TestGroup* own[5];
  for (TestGroup*& g : own) {
    g = Group(1, {KIND_GROUP, KIND_FIGHTERS});
    SelectIcon(g->lpIcon);
  }
  float point[4];
  Map().MinimapToWorld(90, 40, point);
  ASSERT_NE(point[0], MINIMAP_NO_POINT);

  LeftClick(100 + 90, 300 + 40);
  for (TestGroup* g : own) {
    const cCodedAction& order = *g->GetCodedAction(LEVEL_PLAYER);
    EXPECT_EQ(order.code, ORDER_MOVE);
    EXPECT_GE(order.a, point[0] - 10.0f);
    EXPECT_LE(order.a, point[0] + 10.0f);
    EXPECT_GE(order.b, point[1] - 10.0f);
    EXPECT_LE(order.b, point[1] + 10.0f);
    EXPECT_EQ(g->bMovedByPlayer, 1);
  }
  EXPECT_EQ(Marks(MAP_EVENT_CLICK), 1);

  // Beside the picture (the control is wider than it) nothing is ordered or marked.
  for (TestGroup* g : own) g->ClearAllCodedActions();
  LeftClick(100 + 190, 300 + 40);
  for (TestGroup* g : own) EXPECT_EQ(g->GetCodedAction(LEVEL_PLAYER)->code, ORDER_NONE);
  EXPECT_EQ(Marks(MAP_EVENT_CLICK), 1);
}

TEST_F(MinimapSlotTest, ScriptLocksChooseWhichMapTakesClicks) {
  struct Case {
    int32_t lock, tab;
    bool takes;
  } cases[] = {{0, 0, true},  {1, 0, false}, {1, 1, true},  {2, 0, true},
               {2, 1, false}, {3, 0, false}, {3, 1, false}, {0, 2, false}};
  for (const Case& c : cases) {
    slot->iLock = c.lock;
    ui.root.iCurrentTab = c.tab;
    EXPECT_EQ(slot->TakesClicks(), c.takes) << c.lock << " " << c.tab;
  }
  slot->iLock = 0;
  slot->RaiseLock(2);
  slot->RaiseLock(2);
  EXPECT_EQ(slot->iLock, 3);
  slot->LowerLock(5);
  EXPECT_EQ(slot->iLock, 0);

  // A locked surface map orders nothing.
  TestGroup* g = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  SelectIcon(g->lpIcon);
  ui.root.iCurrentTab = 0;
  slot->RaiseLock(1);
  LeftClick(100 + 90, 300 + 40);
  EXPECT_EQ(g->GetCodedAction(LEVEL_PLAYER)->code, ORDER_NONE);
  EXPECT_EQ(Marks(MAP_EVENT_CLICK), 0);
}

TEST_F(MinimapSlotTest, ARightClickJumpsTheCameraWithAClickMark) {
  Map().iScreenX = 100, Map().iScreenY = 300;
  SetMousePosition(100 + 90, 300 + 40);
  slot->OnRButtonDown();
  EXPECT_EQ(Marks(MAP_EVENT_CLICK), 1);
  EXPECT_FALSE(Map().JumpCameraTo(100 + 180, 300 + 40)) << "right of the picture";
}

TEST_F(MinimapSlotTest, TheSeasonStripScrollsAPixelAStepAndWraps) {
  cSeasons seasons;
  seasons.iSeasonDuration = 1000;
  lpSeasons = &seasons;
  slot->Parts[0] = {{0, 0, 3, 5}, 100, 300};
  slot->Parts[1] = {{0, 0, 0, 5}, 100, 300};
  slot->iSections = 0;  // counts as one
  slot->Animate(10, 0);
  EXPECT_EQ(slot->iPeriod, 1000);
  EXPECT_EQ(slot->lpRect1->rect.left, 1);
  EXPECT_EQ(slot->lpRect2->rect.right, 1);
  EXPECT_EQ(slot->lpRect2->x, 100 + 2);
  slot->Animate(999, 0);
  EXPECT_EQ(slot->lpRect1->rect.left, 1) << "within the period";
  slot->Animate(2, 0);
  slot->Animate(1001, 0);
  // The first part is used up: the parts swap and a new empty part follows.
  EXPECT_EQ(slot->lpRect1, &slot->Parts[1]);
  EXPECT_EQ(slot->lpRect1->rect.right, 3);
  EXPECT_EQ(slot->lpRect2->rect.right, 0);
  EXPECT_EQ(slot->lpRect2->rect.bottom, 5);
  slot->iSections = 4;
  slot->Animate(1001, 0);
  EXPECT_EQ(slot->iPeriod, 250);
  slot->Animate(0, 4);
  EXPECT_EQ(slot->lpRect1, &slot->Parts[0]);
  lpSeasons = nullptr;
}

}  // namespace
