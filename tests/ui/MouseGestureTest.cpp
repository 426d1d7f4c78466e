#include <algorithm>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/Random.h"
#include "render/CameraSarvekliere.h"
#include "surface/MapModifs.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/ui/SelectionFixture.h"
#include "ui/Bouton.h"
#include "ui/IconsAssociations.h"
#include "ui/InterfaceJeu.h"
#include "ui/MapEvents.h"
#include "ui/Selection.h"
#include "ui/WholeMap.h"
#include "world/ArmeeDravonel.h"
#include "world/CodedAction.h"

namespace {

class MouseGestureTest : public SelectionFixture {
 protected:
  void SetUp() override {
    SelectionFixture::SetUp();
    // What an icon dropped on another does, as the interface's start fills it.
    IconsAssociations_InitPack();
    ResetStateMachine();
    PushState(STATE_SURFACE);
    InterfaceJeu = &controller;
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
  // A click to be swallowed is armed: the next release that goes to the world as a
  // click takes it, any other gesture leaves it armed.
  void ArmClick() { ui.root.bSwallowNextClick = 1; }
  int WorldClicks() const { return ui.root.bSwallowNextClick == 0 ? 1 : 0; }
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

// The full-screen zone gives the left press to the block editor while it is on, else
// to the interface root; the other buttons go to the root either way.
TEST_F(MouseGestureTest, TheBlockEditorTakesTheLeftPressWhileItIsOn) {
  cMapModifs modifs(16);
  lpMapModifs = &modifs;
  for (const uint8_t editing : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(editing));
    modifs.bEdit = editing;
    ui.root.bLeftDown = ui.root.bRightDown = 0;
    SetMousePosition(120, 130);
    INPUT_EVENT press{120, 130, 0, 0, 0, 4, 1, 1};
    OnScreenZoneEvent(&press);
    EXPECT_EQ(ui.root.bLeftDown, editing ? 0 : 1);
    INPUT_EVENT right{120, 130, 0, 0, 0, 4, 2, 1};
    OnScreenZoneEvent(&right);
    EXPECT_EQ(ui.root.bRightDown, 1);
  }
  modifs.bEdit = 0;
  lpMapModifs = nullptr;
}

TEST_F(MouseGestureTest, AOnePixelDragIsAClickAndALongerOneABand) {
  ArmClick();
  LeftDrag(100, 100, 101, 101);
  EXPECT_EQ(WorldClicks(), 1);
  EXPECT_FALSE(ui.root.bLeftDown);

  ArmClick();
  SetMousePosition(100, 100);
  ui.root.OnLButtonDown();
  SetMousePosition(103, 103);
  ui.root.Update();
  EXPECT_TRUE(ui.root.bLeftBand);
  ui.root.OnLButtonUp();
  EXPECT_EQ(WorldClicks(), 0);
  EXPECT_FALSE(ui.root.bLeftBand);
}

// The beetle button and the blocking button arm the next click on the world; the
// click that takes it ends the choice and switches its button off, so that the next
// press of the button arms a new choice.
TEST_F(MouseGestureTest, TheClickThatEndsABeetleOrDoorChoiceSwitchesItsButtonOff) {
  struct Case {
    const char* name;
    void (Ihm::*record)(Controle*);
    void (Ihm::*arm)();
    bool (Ihm::*armed)() const;
  } cases[] = {
      {"beetle", &Ihm::SetBeetleButton, &Ihm::SetBeetlePick, &Ihm::IsBeetlePick},
      {"blocking", &Ihm::SetBlockingButton, &Ihm::SetBlockingPending, &Ihm::IsBlockingPending},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* button = new Bouton(&ui.root, 0, nullptr, 0, 0, true);
    (ui.root.*c.record)(button);
    button->SetOn();
    (ui.root.*c.arm)();
    LeftDrag(200, 150, 200, 150);
    EXPECT_FALSE((ui.root.*c.armed)());
    EXPECT_FALSE(button->IsOn());
    (ui.root.*c.record)(nullptr);
  }
}

TEST_F(MouseGestureTest, PlacingPatrolOrHoldGivesTheOrderWithTheMarkersRadius) {
  struct CASE {
    bool patrol;
    int code;
  };
  // The patrol button that armed the placing.
  auto* patrol = new Bouton(&ui.root, 0, nullptr, 0, 0, true);
  ui.root.lpPatrolButton = patrol;
  for (const CASE& c : {CASE{true, ORDER_PATROL}, CASE{false, 9}}) {
    ClearSelection();
    TestGroup* group = Group(1, {KIND_GROUP, KIND_FIGHTERS});
    SelectIcon(group->lpIcon);
    (c.patrol ? ui.root.bPatrolPlacing : ui.root.bHoldPlacing) = 1;
    if (c.patrol) patrol->SetOn();
    SetMousePosition(200, 150);
    ui.root.OnLButtonDown();
    ASSERT_NE(lpGroundSelect, nullptr);
    EXPECT_EQ(lpGroundSelect->iBoundObject, WORLD_ID_NONE);
    lpGroundSelect->fCentreX = 300.0f;
    lpGroundSelect->fCentreY = 400.0f;
    lpGroundSelect->fRadius = 30.0f;
    ArmClick();
    ui.root.OnLButtonUp();

    const cCodedAction& order = *group->GetCodedAction(LEVEL_PLAYER);
    EXPECT_EQ(order.code, c.code);
    EXPECT_EQ(order.a, 300.0f);
    EXPECT_EQ(order.b, 400.0f);
    EXPECT_EQ(group->fWanderRadius, 30.0f);
    EXPECT_EQ(lpGroundSelect->iBoundObject, group->GetId());
    EXPECT_EQ(ui.root.bPatrolPlacing, 0);               // patrol placing ends with its order
    EXPECT_FALSE(patrol->IsOn());                       // and its button is off for the next press
    EXPECT_EQ(ui.root.bHoldPlacing, c.patrol ? 0 : 1);  // hold placing stays
    EXPECT_EQ(WorldClicks(), 0);
    ui.root.bHoldPlacing = 0;
  }
  ui.root.lpPatrolButton = nullptr;
}

// A right click while the patrol button is armed switches the button off and keeps the
// selection.
TEST_F(MouseGestureTest, ARightClickOnTheViewDisarmsThePatrolButtonAndKeepsTheSelection) {
  auto* patrol = new Bouton(&ui.root, 0, nullptr, 0, 0, true);
  ui.root.lpPatrolButton = patrol;
  TestGroup* group = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  SelectIcon(group->lpIcon);
  patrol->SetOn();
  ui.root.bPatrolPlacing = 1;
  controller.RightClick(50, 60);
  EXPECT_EQ(ui.root.bPatrolPlacing, 0);
  EXPECT_FALSE(patrol->IsOn());
  EXPECT_EQ(ui.selection.GetCount(), 1);
  ui.root.lpPatrolButton = nullptr;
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
  // The band lies away from the icons, which wait unprojected at the screen's corner.
  ui.root.iBandLeft = ui.root.iBandTop = 400;
  ui.root.iBandRight = ui.root.iBandBottom = 410;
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

// A drag ends at the left release: the selection is dropped on the control under the
// mouse and loses its drag marks. A drop onto no control is a world click, in either
// view.
TEST_F(MouseGestureTest, ADragEndsWithADropAndNoMarkLeft) {
  struct Case {
    int view;
    bool overControl;
    int drops, worldClicks;
  };
  const Case cases[] = {
      {STATE_SURFACE, true, 1, 0},
      {STATE_SURFACE, false, 0, 1},
      {STATE_ANTHILL, true, 1, 0},
      {STATE_ANTHILL, false, 0, 1},
  };
  TestGroup* groups[2] = {Group(1, {KIND_GROUP, KIND_FIGHTERS}), Group(1, {KIND_GROUP, KIND_FIGHTERS})};
  TestGroup* target = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "view " << c.view << (c.overControl ? " over an icon" : " over nothing"));
    ResetStateMachine();
    PushState(c.view);
    ClearSelection();
    for (TestGroup* g : groups) {
      SelectIcon(g->lpIcon);
      g->lpIcon->SetDragged();
    }
    ui.root.iDragging = 1;
    ui.root.bLeftDown = 1;
    ui.root.SetHoveredControl(c.overControl ? target->lpIcon : nullptr);
    ArmClick();
    ui.root.OnLButtonUp();
    // Dropped on an allied group, each group follows it.
    for (TestGroup* g : groups) {
      EXPECT_EQ(g->Actions[LEVEL_PLAYER].code == ORDER_JOIN, c.drops == 1);
      g->Actions[LEVEL_PLAYER] = cCodedAction();
    }
    EXPECT_EQ(WorldClicks(), c.worldClicks);
    EXPECT_FALSE(ui.root.IsDragging());
    for (TestGroup* g : groups) EXPECT_FALSE(g->lpIcon->IsDragged());
    ui.root.SetHoveredControl(nullptr);
  }
}

// A right click in the anthill view forgets a click to be swallowed and queues the
// controller's right click, which clears the selection, unless the camera shows the
// whole anthill: its pick then keeps the selection.
TEST_F(MouseGestureTest, ARightClickInTheAnthillViewKeepsTheSelectionOverTheWholeAnthill) {
  struct Case {
    int mode;
    int kept;
  };
  CameraSarvekliere camera;
  lpCameraSarvekliere = &camera;
  ResetStateMachine();
  PushState(STATE_ANTHILL);
  TestGroup* group = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  for (const Case& c : {Case{CameraSarvekliere::MODE_NORMAL, 0}, Case{CameraSarvekliere::MODE_WHOLE_ANTHILL, 1}}) {
    SCOPED_TRACE(c.mode);
    camera.iMode = c.mode;
    SelectIcon(group->lpIcon);
    ui.root.bSwallowNextClick = 1;
    SetMousePosition(300, 200);
    ui.root.OnRButtonDown();
    ui.root.OnRButtonUp();
    EXPECT_EQ(ui.root.bSwallowNextClick, 0);
    EXPECT_EQ(controller.PendingActions[0].id, ACTION_RIGHT_CLICK);
    controller.RunPendingActions();
    EXPECT_EQ(lpSelection->GetCount(), c.kept);
  }
  lpCameraSarvekliere = nullptr;
}

// The whole map of a level of 45 cells on a 640 x 480 screen: a 390-pixel square from
// x = 125, covering the playable square (world 250 to 4150) at 10 units a pixel.
class WholeMapTest : public MouseGestureTest {
 protected:
  void SetUp() override {
    MouseGestureTest::SetUp();
    level.iSize = 45;
    level.Cells.resize(45 * 45);
    terrain.Create(&level, nullptr);
    sol = &terrain;
    lpTheMapEvents = &events;
    CreateRandomTableFromSeed(5);
  }
  void TearDown() override {
    lpTheMapEvents = nullptr;
    sol = nullptr;
    bShiftKeyDown = 0;
    MouseGestureTest::TearDown();
  }
  void HoldWholeMap() {
    bShiftKeyDown = 1;
    controller.MiniMap.bWholeMap = 1;
  }
  // The click marks (kind 6) at a point.
  int ClickMarksAt(int32_t x, int32_t y) {
    int n = 0;
    for (int32_t s = events.Events.GetFirstSlot(); s != -1; s = events.Events.GetNextSlot(s))
      if (const C_MapEvent* e = events.Events.C_SLOTLIST_GetPointeurOnSlot(s))
        n += e->iKind == MAP_EVENT_CLICK && e->iWorldX == x && e->iWorldY == y;
    return n;
  }

  Niveau level;
  Terrain terrain;
  C_TheMapEvents events;
};

TEST_F(WholeMapTest, AScreenPointOfTheSquareIsAPointOfThePlayableSquare) {
  struct Case {
    int x, y;
    bool inside;
    float wx, wy;
  };
  const Case cases[] = {
      {125, 0, true, 250.0f, 4150.0f}, {150, 345, true, 500.0f, 700.0f}, {514, 389, true, 4140.0f, 260.0f},
      {124, 100, false, 0.0f, 0.0f},   {515, 100, false, 0.0f, 0.0f},    {200, 390, false, 0.0f, 0.0f},
      {200, -1, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    float wx = 0.0f, wy = 0.0f;
    ASSERT_EQ(MaxiMapToWorld(c.x, c.y, &wx, &wy), c.inside);
    if (!c.inside) continue;
    EXPECT_FLOAT_EQ(wx, c.wx);
    EXPECT_FLOAT_EQ(wy, c.wy);
  }
  sol = nullptr;
  float wx = 0.0f, wy = 0.0f;
  EXPECT_FALSE(MaxiMapToWorld(150, 345, &wx, &wy)) << "no level, no map";
}

// A left press on the held map sends each own selected group to the point, scattered by
// the two selected (another camp's group is not the player's to select), with a map
// event there; the release is no world click. Without the map held the same click is a
// world click.
TEST_F(WholeMapTest, APressOnTheHeldMapMovesTheSelectionThere) {
  TestGroup* own[2] = {Group(1, {KIND_GROUP, KIND_FIGHTERS}), Group(1, {KIND_GROUP, KIND_FIGHTERS})};
  TestGroup* foreign = Group(2, {KIND_GROUP, KIND_FIGHTERS});
  for (TestGroup* g : {own[0], own[1], foreign}) SelectIcon(g->lpIcon);
  EXPECT_FALSE(foreign->lpIcon->IsSelected());
  HoldWholeMap();
  ArmClick();
  LeftDrag(150, 345, 150, 345);
  for (TestGroup* g : own) {
    const cCodedAction& order = *g->GetCodedAction(LEVEL_PLAYER);
    EXPECT_EQ(order.code, ORDER_MOVE);
    EXPECT_GE(order.a, 494.0f);
    EXPECT_LE(order.a, 505.0f);
    EXPECT_GE(order.b, 694.0f);
    EXPECT_LE(order.b, 705.0f);
    EXPECT_EQ(g->bMovedByPlayer, 1);
  }
  EXPECT_EQ(foreign->GetCodedAction(LEVEL_PLAYER)->code, ORDER_NONE);
  EXPECT_EQ(ClickMarksAt(500, 700), 1);
  EXPECT_EQ(WorldClicks(), 0);
  EXPECT_EQ(lpSelection->GetCount(), 2);

  // Off the square nothing moves; the key released, the click is the world's again.
  own[0]->ClearAllCodedActions();
  LeftDrag(60, 100, 60, 100);
  EXPECT_EQ(own[0]->GetCodedAction(LEVEL_PLAYER)->code, ORDER_NONE);
  EXPECT_EQ(WorldClicks(), 0);
  bShiftKeyDown = 0;
  ArmClick();
  LeftDrag(150, 345, 150, 345);
  EXPECT_EQ(WorldClicks(), 1);
}

// The held map sends the selected armies as the minimap does: an own army straight to
// the point; an object that holds an army without being one takes no order, nor does
// another camp's army, which the player cannot select.
TEST_F(WholeMapTest, APressOnTheHeldMapSendsTheOwnArmiesStraightThere) {
  const struct {
    const char* name;
    int camp;
    bool army;
    bool moves;
  } cases[] = {{"an own army", 1, true, true},
               {"another camp's army", 2, true, false},
               {"an own object holding an army, not one", 1, false, false}};
  HoldWholeMap();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGroup* member = Group(c.camp, {KIND_GROUP, KIND_FIGHTERS});
    ArmeeDravonel* army = Army(c.camp, {member});
    if (!c.army) army->dwObjectType &= ~(1u << KIND_ARMY);
    ClearSelection();
    SelectIcon(army->lpIcon);
    ASSERT_EQ(lpSelection->GetCount(), c.camp == 1 ? 1 : 0);
    LeftDrag(150, 345, 150, 345);
    bool moved = false;
    for (int32_t l = 0; l < NB_ORDER_LEVELS; ++l)
      if (const cCodedAction* order = member->GetCodedAction(l); order && order->code == ORDER_MOVE) {
        moved = true;
        EXPECT_EQ(order->a, 500.0f);
        EXPECT_EQ(order->b, 700.0f);
      }
    EXPECT_EQ(moved, c.moves);
  }
}

// A right press on the held map marks the point and queues no right click; a drag on it
// draws no band.
TEST_F(WholeMapTest, ARightClickOnTheHeldMapKeepsTheSelection) {
  SelectIcon(Group(1, {KIND_GROUP, KIND_FIGHTERS})->lpIcon);
  HoldWholeMap();
  SetMousePosition(150, 345);
  ui.root.OnRButtonDown();
  SetMousePosition(190, 385);
  ui.root.Update();
  EXPECT_FALSE(ui.root.bRightBand);
  SetMousePosition(150, 345);
  ui.root.OnRButtonUp();
  EXPECT_EQ(ClickMarksAt(500, 700), 1);
  EXPECT_EQ(controller.PendingActions[0].id, PENDING_ACTION_FREE);
}
