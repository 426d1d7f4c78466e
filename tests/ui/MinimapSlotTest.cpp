// The minimap control: clicks that move the selection or the camera, the scripts' locks
// and the season strip.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameState.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/surface/ResourceBytes.h"
#include "tests/ui/SelectionFixture.h"
#include "ui/CameraTrackMode.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/MapEvents.h"
#include "ui/MinimapSlot.h"
#include "ui/Selection.h"
#include "world/CodedAction.h"
#include "world/Monde.h"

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
  // The scripts reach the lock through the interface root.
  slot->iLock = 0;
  ui.root.LockMinimapClicks(2);
  ui.root.LockMinimapClicks(2);
  EXPECT_EQ(slot->iLock, 3);
  ui.root.UnlockMinimapClicks(5);
  EXPECT_EQ(slot->iLock, 0);
  // Whatever the script asks, the lock stays one of its four states.
  struct Move {
    int32_t from, n;
    bool raise;
    int32_t to;
  } moves[] = {{0, -5, true, 0},        {2, -1, true, 1},         {3, -2, false, 3},
               {1, -1, false, 2},       {2, 7, false, 0},         {2, INT32_MAX, true, 3},
               {1, INT32_MIN, true, 0}, {1, INT32_MIN, false, 3}, {2, INT32_MAX, false, 0}};
  for (const Move& m : moves) {
    slot->iLock = m.from;
    if (m.raise)
      ui.root.LockMinimapClicks(m.n);
    else
      ui.root.UnlockMinimapClicks(m.n);
    EXPECT_EQ(slot->iLock, m.to) << m.from << (m.raise ? " + " : " - ") << m.n;
  }
  slot->iLock = 0;

  // A locked surface map orders nothing.
  TestGroup* g = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  SelectIcon(g->lpIcon);
  ui.root.iCurrentTab = 0;
  ui.root.LockMinimapClicks(1);
  LeftClick(100 + 90, 300 + 40);
  EXPECT_EQ(g->GetCodedAction(LEVEL_PLAYER)->code, ORDER_NONE);
  EXPECT_EQ(Marks(MAP_EVENT_CLICK), 0);
}

TEST_F(MinimapSlotTest, ARightClickJumpsTheCameraWithAClickMark) {
  Map().iScreenX = 100, Map().iScreenY = 300;
  // The camera follows a group (the script's): the jump is the player's, and it stays.
  InterfaceJeu->CameraTrackMode.iTrackedObject = Group(1)->GetId();
  SetMousePosition(100 + 90, 300 + 40);
  slot->OnRButtonDown();
  EXPECT_EQ(Marks(MAP_EVENT_CLICK), 1);
  EXPECT_FALSE(InterfaceJeu->CameraTrackMode.IsTracking());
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

namespace {

// The same world seen by the fog of war and the surface picture.
class MinimapWorldTest : public MinimapSlotTest {
 protected:
  void SetUp() override {
    MinimapSlotTest::SetUp();
    Map().iZoom = 512;
    Map().BuildImage(grid);
  }
  // Explored fog cells in the fog row of a world y (the middle row of a group's disk).
  int DiskWidth(float y) {
    const int32_t row = static_cast<int32_t>((y + 50.0f) * 0.04f);
    int n = 0;
    for (int32_t col = 0; col < 8 * 32; ++col) n += Map().IsDiscovered[static_cast<size_t>(row) * 256 + col];
    return n;
  }
  TestGroup* GroupOn(int camp, float x, float y, int32_t range) {
    TestGroup* g = Group(camp, {KIND_GROUP, KIND_FIGHTERS});
    g->vCurrentPos[0] = x, g->vCurrentPos[1] = y;
    g->UpdateSituation(x, y);
    GiveSight(g, range);
    return g;
  }
  uint16_t PicturePixel(int x, int y) { return Map().Picture[static_cast<size_t>(y) * Map().XSiz + x]; }
};

TEST_F(MinimapWorldTest, TheOwnGroupsRevealDisksOfFiveToThirtyColumns) {
  struct Case {
    int32_t range;
    int width;  // 2 x diameter + 1 columns in the disk's middle row
  } cases[] = {{1, 11}, {100, 57}, {5000, 61}};
  for (const Case& c : cases) {
    std::fill(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 0);
    TestGroup* own = GroupOn(1, 1600.0f, 1600.0f, c.range);
    GroupOn(2, 600.0f, 600.0f, 5000);  // another camp's: it reveals nothing
    Map().UpdateVisibility();
    EXPECT_EQ(DiskWidth(1600.0f), c.width) << c.range;
    EXPECT_TRUE(IsUnexplored(600.0f, 600.0f));
    EXPECT_FALSE(IsOutOfSight(1600.0f, 1600.0f));
    own->vCurrentPos[0] = 2400.0f;  // moves away: in sight no more, explored still
    own->UpdateSituation(2400.0f, 1600.0f);
    Map().UpdateVisibility();
    EXPECT_TRUE(IsOutOfSight(1600.0f, 1600.0f));
    EXPECT_FALSE(IsUnexplored(1600.0f, 1600.0f));
    monde->DeleteObjetsMonde();
  }
}

// A pass discovers a zone once its middle is explored, whichever disk explores it, and
// once only. Zone 1 lies under the first group's disk but its middle under the second's;
// zone 2, made after a first pass, under the first group's disk again: a cell looked
// under in an earlier pass is looked under again.
TEST_F(MinimapWorldTest, EachPassDiscoversTheZonesWhoseMiddlesItExploresOnce) {
  static int found = 0;
  found = 0;
  S_RECEIVER* hear = sender.AddReceiver({[](S_EVENEMENTSENT*, S_RECEIVER*) { ++found; }, nullptr, nullptr, nullptr});
  sender.Subscribe(hear, 0x40016);
  const int32_t side = iTailleNiveau;
  iTailleNiveau = 32;
  lpZRList = new cZRList(std::vector<S_RESOURCE_RECORD>(NB_RESOURCE_TYPES, resource_test::Type(1)));
  ASSERT_EQ(lpZRList->LoadZonesBytes(resource_test::ZonesFile({}), "ZONES.FRS"), 0);
  auto zoneAt = [](float xMin, float xMax) {
    return dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(lpZRList->CreateFoodZone(xMin, 1000, xMax, 1040, -1)));
  };
  cZRFoodMaterial* first = zoneAt(1000, 1390);  // cells 10 to 14, its middle at 1195
  ASSERT_NE(first, nullptr);
  GroupOn(1, 950.0f, 1020.0f, 1);   // a disk over x 890 to 1025: cells 9 and 10
  GroupOn(1, 1195.0f, 1020.0f, 1);  // over the first zone's middle
  Map().UpdateVisibility();
  EXPECT_TRUE(first->IsDiscovered(CampJoueur));
  EXPECT_EQ(found, 1);
  Map().UpdateVisibility();
  EXPECT_EQ(found, 1) << "found again";

  cZRFoodMaterial* second = zoneAt(960, 1000);  // cell 10, its middle explored
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->IsDiscovered(CampJoueur));
  Map().UpdateVisibility();
  EXPECT_TRUE(second->IsDiscovered(CampJoueur));
  EXPECT_EQ(found, 2);
  ClosePackZRList();
  iTailleNiveau = side;
  monde->DeleteObjetsMonde();
}

TEST_F(MinimapWorldTest, UnitsShowInTheirColoursWhereTheyAreSeen) {
  TestGroup* own = GroupOn(1, 1600.0f, 1600.0f, 100);
  TestGroup* enemy = GroupOn(2, 1700.0f, 1600.0f, 100);
  TestGroup* hidden = GroupOn(2, 600.0f, 600.0f, 100);
  Map().UnitColours[Minimap::UNIT_PLAYER] = 0x07E0;
  Map().UnitColours[Minimap::UNIT_ENNEMY] = 0xF800;
  std::fill(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 1);
  Map().UpdateVisibility();
  Time.MotionTime = 100000;
  enemy->SetLastAttackTime(99000);
  own->SetLastAttackTime(90000);
  Map().DrawSurfaceMap(grid);
  auto at = [&](TestGroup* g) {
    int32_t x, y;
    Map().WorldToMinimap(g->vCurrentPos[0], g->vCurrentPos[1], &x, &y);
    return std::pair(x, y);
  };
  const auto [ox, oy] = at(own);
  EXPECT_EQ(PicturePixel(ox, oy), Map().UnitColours[Minimap::UNIT_PLAYER]);
  EXPECT_EQ(PicturePixel(ox + 1, oy + 1), Map().UnitColours[Minimap::UNIT_PLAYER]);
  EXPECT_NE(PicturePixel(ox, oy - 1), 0xF811) << "not attacked for 10 s";
  const auto [ex, ey] = at(enemy);
  EXPECT_EQ(PicturePixel(ex, ey), Map().UnitColours[Minimap::UNIT_ENNEMY]);
  // The outline from (x - 1, y - 1) to (x + 2, y + 2), its corners left out.
  EXPECT_EQ(PicturePixel(ex, ey - 1), 0xF811) << "attacked lately";
  EXPECT_EQ(PicturePixel(ex + 2, ey + 1), 0xF811);
  const auto [hx, hy] = at(hidden);
  ASSERT_TRUE(hx >= 0 && hy >= 0 && hx < Map().XSiz && hy < Map().YSiz);
  EXPECT_NE(PicturePixel(hx, hy), Map().UnitColours[Minimap::UNIT_ENNEMY]) << "out of sight";
  Time.MotionTime = 0;
}

}  // namespace
