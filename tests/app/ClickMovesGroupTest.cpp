// The player's mouse on the sample mission, end to end: mouse messages go through the
// window's queue and the in-game frames run on a fixed-step clock, as in the program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/File.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Options.h"
#include "insects/ElementGroupe.h"
#include "mission/VodizoZcenario.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "render/CameraSarvek.h"
#include "render/LookAt.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/Screen.h"
#include "surface/MapModifs.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/app/MissionFixture.h"
#include "tests/support/ScriptElement.h"
#include "ui/GroundSelect.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/Selection.h"
#include "ui/SelectionLights.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

enum { CLICK_FRAME_MS = 20 };

class ClickMovesGroupTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    if (HasFatalFailure()) return;
    clock.tickCount = 1;
    clock.counter = 1;
    SetManualClock(&clock);
    savedLaunchView = i_LocalOptionLancement;
    i_LocalOptionLancement = 1;  // the mission opens on the surface
    PushState(STATE_MISSION);
    StepState();  // the mission pushes its first view
    ASSERT_EQ(GetCurrentState(), STATE_SURFACE);
    // The view opens on the middle of the map; the player looks at the home anthill,
    // where the start units stand, as the home key or the minimap would.
    ASSERT_NE(lpCameraSarvek, nullptr);
    const C_CAMP_CIVILIZED* home = lpTheCamps->GetCivilizedCamp(CampJoueur);
    ASSERT_NE(home, nullptr);
    lpCameraSarvek->CenterOn(home->iMapX * 100.0f, home->iMapY * 100.0f);
    Frames(3);
  }
  void TearDown() override {
    MissionFixture::TearDown();
    i_LocalOptionLancement = savedLaunchView;
    SetManualClock(nullptr);
  }

  // The program's frames: the queued messages are handled, then the current view's
  // frame runs one fixed step later.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      clock.Advance(CLICK_FRAME_MS);
      StepState();
    }
  }

  void Post(UINT message, int x, int y, WPARAM keys) { PostMessage(wnd.m_hWnd, message, keys, MAKELPARAM(x, y)); }

  // A left click as a hand makes it: the mouse comes to the point, the button goes down
  // and comes up a few frames later.
  void LeftClick(int x, int y) {
    Post(WM_MOUSEMOVE, x, y, 0);
    Frames(1);
    Post(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Frames(2);
    Post(WM_LBUTTONUP, x, y, 0);
    Frames(1);
  }

  // The first group of the player's camp whose leader shows on the screen, and where.
  GroupeDravonel* OwnGroupOnScreen(int* sx, int* sy) {
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
      GroupeDravonel* g = GetGroupFromWorldId(id);
      if (!g || g->Camp != CampJoueur || !g->lpIcon || g->mort) continue;
      ElementGroupe* leader = g->LeaderInsect();
      if (!leader || !leader->lpModel) continue;
      const V3E_VECTOR centre{leader->x, leader->y, leader->z, 1.0f};
      float px = 0.0f, py = 0.0f;
      lpCameraSarvek->ProjectPoint(&centre, &px, &py);
      // Clear of the screen's edges, which scroll the view, and of the panels.
      if (px < 80 || py < 80 || px > lpScreen->iWidth - 80 || py > lpScreen->iHeight - 160) continue;
      *sx = static_cast<int>(std::lround(px));
      *sy = static_cast<int>(std::lround(py));
      return g;
    }
    return nullptr;
  }

  // The members whose shown model the selection's blue lights light.
  static int LitMembers(GroupeDravonel* group) {
    const SelectionLightSets* engine = ihm->lpSelectionLights ? ihm->lpSelectionLights->Engine.get() : nullptr;
    if (!engine) return 0;
    int lit = 0;
    ElementGroupe* member = nullptr;
    for (bool more = group->Members.First(&member); more; more = group->Members.Next(&member)) {
      bool inBoth = member && member->lpModel && member->bLit;
      for (const V3E_LIGHT* light : engine->Lights[SELECTION_LIGHTS_SELECTED])
        inBoth = inBoth && V3e_Light_Is_Object_Included(light, member->lpModel->lpObject);
      lit += inBoth;
    }
    return lit;
  }

  ManualClock clock;
  int savedLaunchView = 0;
};

// A click on one of the player's insects selects its group and lights it; a click on
// the ground beside it orders the group there at the player's level, scattered by at
// most 2n, and the group walks there under the destination marker.
TEST_F(ClickMovesGroupTest, AClickSelectsTheGroupAndAGroundClickWalksItThere) {
  ASSERT_NE(lpCameraSarvek, nullptr);
  ASSERT_NE(lpSelection, nullptr);
  ASSERT_NE(ihm, nullptr);
  int sx = 0, sy = 0;
  GroupeDravonel* group = OwnGroupOnScreen(&sx, &sy);
  ASSERT_NE(group, nullptr) << "the player's units show in the opening view";
  ASSERT_EQ(group->iArmyID, WORLD_ID_NONE) << "a start group belongs to no army";

  Post(WM_MOUSEMOVE, sx, sy, 0);
  Frames(1);
  EXPECT_EQ(InterfaceJeu->Curseur->iForme, 2) << "an own ant under the mouse shows the select shape";
  LeftClick(sx, sy);
  ASSERT_EQ(lpSelection->GetCount(), 1);
  EXPECT_EQ(SelectedObject(lpSelection->GetFirst()), group);
  EXPECT_EQ(group->bLightsOn, 1) << "a selected group flashes";
  EXPECT_EQ(LitMembers(group), group->GetMemberCount()) << "in the blue light of the selection";

  // A ground point beside the group, a little down and to the right on the screen.
  const int gxScreen = sx + 60, gyScreen = sy + 40;
  float gx = 0.0f, gy = 0.0f;
  sol->PickGroundPoint(gxScreen, gyScreen, &gx, &gy);
  ASSERT_TRUE(sol->IsFreeGround(gx, gy));
  ASSERT_GT(std::hypot(group->Position[0] - gx, group->Position[1] - gy), 32.0f) << "the point is a walk away";
  const size_t markers = ihm->Markers.size();

  Post(WM_MOUSEMOVE, gxScreen, gyScreen, 0);
  Frames(1);
  EXPECT_EQ(InterfaceJeu->Curseur->iForme, 6) << "the ground shows the move shape";
  Post(WM_LBUTTONDOWN, gxScreen, gyScreen, MK_LBUTTON);
  Post(WM_LBUTTONUP, gxScreen, gyScreen, 0);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);

  const cCodedAction* order = group->GetCodedAction(LEVEL_PLAYER);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->code, ORDER_MOVE);
  EXPECT_EQ(order->level, LEVEL_PLAYER);
  const int n = 1;  // one group selected
  EXPECT_GE(order->a, gx - 2 * n);
  EXPECT_LE(order->a, gx + 2 * n - 1);
  EXPECT_GE(order->b, gy - 2 * n);
  EXPECT_LE(order->b, gy + 2 * n - 1);
  EXPECT_EQ(group->bMovedByPlayer, 1);
  EXPECT_EQ(ihm->Markers.size(), markers + 1) << "the destination marker shows where the group goes";
  EXPECT_EQ(lpSelection->GetCount(), 1) << "the ground click keeps the selection";

  // At a walk the group needs some seconds of game time.
  float distance = 1e9f;
  for (int frame = 0; frame < 30 * 1000 / CLICK_FRAME_MS && distance > 16.0f; ++frame) {
    Frames(1);
    distance = std::hypot(group->Position[0] - gx, group->Position[1] - gy);
  }
  EXPECT_LE(distance, 16.0f) << "the group arrives at the clicked point";
  EXPECT_EQ(group->bLightsOn, 0) << "the flash is over";
  EXPECT_EQ(LitMembers(group), 0);
}

// A drag over the group draws a band while the button is held; letting the button go
// selects the group under it and the band is gone from the screen.
TEST_F(ClickMovesGroupTest, ABandSelectsTheGroupsUnderItAndVanishesOnRelease) {
  int sx = 0, sy = 0;
  GroupeDravonel* group = OwnGroupOnScreen(&sx, &sy);
  ASSERT_NE(group, nullptr);
  Post(WM_MOUSEMOVE, sx - 50, sy - 50, 0);
  Frames(1);
  Post(WM_LBUTTONDOWN, sx - 50, sy - 50, MK_LBUTTON);
  Frames(1);
  Post(WM_MOUSEMOVE, sx, sy, MK_LBUTTON);
  Frames(1);
  Post(WM_MOUSEMOVE, sx + 50, sy + 50, MK_LBUTTON);
  Frames(2);
  EXPECT_EQ(ihm->bLeftBand, 1) << "the band shows while the button is held";
  Post(WM_LBUTTONUP, sx + 50, sy + 50, 0);
  Frames(1);
  Post(WM_MOUSEMOVE, sx + 60, sy + 60, 0);
  Frames(3);
  EXPECT_EQ(ihm->bLeftBand, 0) << "the band is gone once the button is up";
  EXPECT_EQ(ihm->bLeftDown, 0);
  bool selected = false;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) selected |= SelectedObject(c) == group;
  EXPECT_TRUE(selected) << "the group under the band is selected";
}

// The ring of a hold or patrol order being placed: each marker is a shown copy of the
// ring's model on the ground around the point, and the ring grows with the mouse's
// distance from it; the model it copies stays hidden.
TEST_F(ClickMovesGroupTest, TheRingOfAnOrderBeingPlacedIsDrawnAroundItsPoint) {
  int sx = 0, sy = 0;
  GroupeDravonel* group = OwnGroupOnScreen(&sx, &sy);
  ASSERT_NE(group, nullptr);
  LeftClick(sx, sy);
  ASSERT_EQ(lpSelection->GetCount(), 1);

  const int px = sx + 60, py = sy + 40;
  lpGroundSelect = new cGroundSelect(px, py);
  ASSERT_NE(lpGroundSelect->lpPrototype, nullptr);
  EXPECT_TRUE(V3e_Object_Is_Hidden(lpGroundSelect->lpPrototype->lpObject));
  const float cx = lpGroundSelect->fCentreX, cy = lpGroundSelect->fCentreY;
  EXPECT_EQ(lpGroundSelect->Models.size(), 8u) << "a fresh ring has the click's radius";

  // The mouse 30 units of ground away: the ring takes that radius at the next frame.
  int mx = px;
  float gx = cx, gy = cy;
  while (std::hypot(gx - cx, gy - cy) < 30.0f && mx < px + 200) sol->PickGroundPoint(++mx, py, &gx, &gy);
  Post(WM_MOUSEMOVE, mx, py, MK_LBUTTON);
  Frames(1);
  ASSERT_NE(lpGroundSelect, nullptr);
  const float radius = lpGroundSelect->fRadius;
  EXPECT_NEAR(radius, std::hypot(gx - cx, gy - cy), 1.5f);
  ASSERT_EQ(lpGroundSelect->Models.size(), lpGroundSelect->Perimeter.size());
  EXPECT_EQ(static_cast<int32_t>(lpGroundSelect->Models.size()), GroundSelectMarkerCount(radius));
  for (const auto& model : lpGroundSelect->Models) {
    EXPECT_FALSE(V3e_Object_Is_Hidden(model->lpObject));
    EXPECT_NEAR(std::hypot(model->fPosX - cx, model->fPosY - cy), radius, 0.01f);
    EXPECT_NEAR(model->fPosZ, sol->GetHauteur(model->fPosX, model->fPosY) + 5.0f, 0.01f);
  }
  ClosePackGroundSelection();
}

// With the block editor on, a left press on the ground replaces the block under the
// cursor with the editor's block and selects nothing; the change is in the overrides
// file when the mission closes.
TEST_F(ClickMovesGroupTest, TheBlockEditorsPressReplacesTheBlockUnderTheCursor) {
  ASSERT_NE(lpMapModifs, nullptr);
  ASSERT_NE(sol, nullptr);
  lpMapModifs->StartEdit();
  ASSERT_EQ(lpMapModifs->bEdit, 1);
  const int sx = lpScreen->iWidth / 2, sy = lpScreen->iHeight / 3;
  float gx = 0.0f, gy = 0.0f;
  sol->PickGroundPoint(sx, sy, &gx, &gy);
  const int32_t column = static_cast<int32_t>((gx + 50.0f) * 0.01f), row = static_cast<int32_t>((gy + 50.0f) * 0.01f);
  const NiveauCell* cell = lpCodageNiveau->GetCell(column, row);
  ASSERT_NE(cell, nullptr);
  // The cell's own kind, a quarter turn on and one level up: a block the sample has.
  lpMapModifs->iKind = cell->kind;
  lpMapModifs->iOrientation = (cell->orientation + 1) % 4;
  lpMapModifs->iHeight = cell->level + 1;
  const int32_t kind = cell->kind, orientation = (cell->orientation + 1) % 4, height = cell->level + 1;
  ihm->iPressX = ihm->iPressY = -1;

  Post(WM_MOUSEMOVE, sx, sy, 0);
  Frames(1);
  Post(WM_LBUTTONDOWN, sx, sy, MK_LBUTTON);
  Frames(1);
  EXPECT_EQ(ihm->iPressX, -1) << "the press went to the editor, not the interface";
  EXPECT_EQ(ihm->bLeftDown, 0);
  Post(WM_LBUTTONUP, sx, sy, 0);
  Frames(1);
  EXPECT_EQ(cell->kind, kind);
  EXPECT_EQ(cell->orientation, orientation);
  EXPECT_EQ(cell->level, height);
  EXPECT_TRUE(lpMapModifs->IsOverridden(row * lpCodageNiveau->iSize + column));
  // The block shown there is the new one (the streaming brings it in as soon as the
  // view's light allows).
  const BlockTerrain* shown = nullptr;
  for (int frame = 0; frame < 250 && !shown; ++frame) {
    for (const TerrainSlot& slot : sol->Slots)
      if (slot.lpBlock && slot.iColumn == column && slot.iRow == row) shown = slot.lpBlock;
    if (!shown) Frames(1);
  }
  ASSERT_NE(shown, nullptr) << "the replaced block is loaded again";
  EXPECT_EQ(shown->Cell.orientation, orientation);
  EXPECT_EQ(shown->Cell.level, height);
  EXPECT_TRUE(lpSelection->IsEmpty());

  const std::string path = GetMapModifsPath();
  const int32_t n = lpCodageNiveau->iSize;
  lpMapModifs->StopEdit();
  PopAllStates();
  BYTE* data = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(ReadWholeFile(path.c_str(), &data, &size)) << path;
  std::unique_ptr<BYTE[]> owned(data);
  ASSERT_EQ(size, static_cast<DWORD>(n * n * 12));
  auto at = [&](size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, data + offset, 4);
    return v;
  };
  const size_t record = (static_cast<size_t>(row) * static_cast<size_t>(n) + static_cast<size_t>(column)) * 12;
  EXPECT_EQ(at(record), kind);
  EXPECT_EQ(at(record + 4), orientation);
  EXPECT_EQ(at(record + 8), height);
  EXPECT_EQ(at(0), -1) << "a cell never edited has no override";
}

}  // namespace

// The mouse at a screen edge, or an arrow key held, scrolls the view that way until the
// mouse leaves the edge or the key comes up.
TEST_F(ClickMovesGroupTest, TheEdgesAndTheArrowKeysScrollTheView) {
  ASSERT_NE(lpCameraSarvek, nullptr);
  const float step = lpCameraSarvek->OUTCAM_SCROLL_SPEED;
  ASSERT_GT(step, 0.0f);
  struct Case {
    const char* what;
    UINT down, up;  // messages, with the point or the key
    int x, y;
    WPARAM key;
    float speedX, speedY;
  };
  const int w = lpScreen->iWidth, h = lpScreen->iHeight;
  const Case cases[] = {
      {"left edge", WM_MOUSEMOVE, WM_MOUSEMOVE, 1, h / 2, 0, -step, 0.0f},
      {"right edge", WM_MOUSEMOVE, WM_MOUSEMOVE, w - 2, h / 2, 0, step, 0.0f},
      {"top edge", WM_MOUSEMOVE, WM_MOUSEMOVE, w / 2, 1, 0, 0.0f, step},
      {"bottom edge", WM_MOUSEMOVE, WM_MOUSEMOVE, w / 2, h - 2, 0, 0.0f, -step},
      {"left arrow", WM_KEYDOWN, WM_KEYUP, 0, 0, VK_LEFT, -step, 0.0f},
      {"down arrow", WM_KEYDOWN, WM_KEYUP, 0, 0, VK_DOWN, 0.0f, -step},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Post(WM_MOUSEMOVE, w / 2, h / 3, 0);
    Frames(1);
    const float x0 = lpCameraSarvek->Target.x, y0 = lpCameraSarvek->Target.y;
    if (c.down == WM_KEYDOWN)
      PostMessage(wnd.m_hWnd, WM_KEYDOWN, c.key, 0);
    else
      Post(WM_MOUSEMOVE, c.x, c.y, 0);
    Frames(10);
    EXPECT_FLOAT_EQ(lpCameraSarvek->fTargetScrollSpeedX, c.speedX);
    EXPECT_FLOAT_EQ(lpCameraSarvek->fTargetScrollSpeedY, c.speedY);
    EXPECT_GT(std::hypot(lpCameraSarvek->Target.x - x0, lpCameraSarvek->Target.y - y0), 1.0f) << "the view moved";
    if (c.up == WM_KEYUP)
      PostMessage(wnd.m_hWnd, WM_KEYUP, c.key, 0);
    else
      Post(WM_MOUSEMOVE, w / 2, h / 3, 0);
    Frames(1);
    EXPECT_EQ(lpCameraSarvek->fTargetScrollSpeedX, 0.0f);
    EXPECT_EQ(lpCameraSarvek->fTargetScrollSpeedY, 0.0f);
  }
}

// A drag quicker than a frame (a press, a move and a release that all wait in the
// queue together, as a driven mouse makes them) still selects what its band covers.
TEST_F(ClickMovesGroupTest, ADragQuickerThanAFrameSelectsTheGroupsUnderIt) {
  int sx = 0, sy = 0;
  GroupeDravonel* group = OwnGroupOnScreen(&sx, &sy);
  ASSERT_NE(group, nullptr);
  Post(WM_MOUSEMOVE, sx - 50, sy - 50, 0);
  Frames(1);
  Post(WM_LBUTTONDOWN, sx - 50, sy - 50, MK_LBUTTON);
  Post(WM_MOUSEMOVE, sx + 50, sy + 50, MK_LBUTTON);
  Post(WM_LBUTTONUP, sx + 50, sy + 50, 0);
  Frames(2);
  bool selected = false;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) selected |= SelectedObject(c) == group;
  EXPECT_TRUE(selected) << "the group under the band is selected";
  EXPECT_EQ(ihm->bLeftBand, 0);
}

// The home key brings the view back over the player's anthill, on explored ground: the
// view keeps its light, and a look over unexplored ground darkens that ground alone.
TEST_F(ClickMovesGroupTest, TheHomeKeyLooksAtTheAnthillAndUnexploredGroundAloneIsDark) {
  ASSERT_NE(lpLumiereManager, nullptr);
  ASSERT_NE(sol, nullptr);
  const C_CAMP_CIVILIZED* home = lpTheCamps->GetCivilizedCamp(CampJoueur);
  ASSERT_NE(home, nullptr);
  const float homeX = home->iMapX * 100.0f, homeY = home->iMapY * 100.0f;
  // The darkening of the loaded block at a cell; -1 when it is not loaded.
  auto darkening = [](int column, int row) {
    for (const TerrainSlot& slot : sol->Slots)
      if (slot.lpBlock && slot.iColumn == column && slot.iRow == row) return slot.lpBlock->lpObjet->lpObject->darkening;
    return -1.0f;
  };
  // The surface light comes up from dark at the start of the mission, 64 every tenth
  // of a second.
  Frames(30);
  ASSERT_EQ(lpLumiereManager->Puissance, 256);
  // Far from every unit of the player: the opposite corner of the map.
  const float farX = 6400.0f - homeX, farY = 6400.0f - homeY;
  lpCameraSarvek->CenterOn(farX, farY);
  Frames(20);
  EXPECT_EQ(lpLumiereManager->Puissance, 256) << "the light stays up over unexplored ground";
  const int farColumn = static_cast<int>((farX + 50.0f) / 100.0f), farRow = static_cast<int>((farY + 50.0f) / 100.0f);
  EXPECT_GT(darkening(farColumn, farRow), 0.5f) << "unexplored ground is dark";

  PostMessage(wnd.m_hWnd, WM_KEYDOWN, 'H', 0);
  Frames(1);
  PostMessage(wnd.m_hWnd, WM_KEYUP, 'H', 0);
  Frames(20);
  EXPECT_FLOAT_EQ(lpCameraSarvek->Target.x, homeX);
  EXPECT_FLOAT_EQ(lpCameraSarvek->Target.y, homeY - 30.0f);
  EXPECT_EQ(lpLumiereManager->Puissance, 256);
  EXPECT_EQ(darkening(home->iMapX, home->iMapY), 0.0f) << "the ground round the anthill was seen";
}

// Straight to the mission, the quit key asks the main window to close the program.
TEST_F(ClickMovesGroupTest, StraightToTheMissionTheQuitKeyClosesTheProgram) {
  const uint8_t saved = bStraightToMission;
  for (uint8_t straight : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(straight ? "/M" : "from the menus");
    bStraightToMission = straight;
    Frames(1);
    ClearMessageQueue();
    SendMessage(wnd.m_hWnd, WM_KEYDOWN, VK_F12, 1);
    bool quit = false;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) quit |= msg.message == WM_USER && msg.wParam == 0;
    EXPECT_EQ(quit, straight == 1);
    EXPECT_EQ(bOpenMenusRequest, straight == 0 ? 1 : 0) << "from the menus the key asks for the quit page";
    bOpenMenusRequest = 0;
    iNextPage = -1;
  }
  bStraightToMission = saved;
}

// A tutorial that waits for the player to select a group ends by the player's own
// mouse: a click on the group for the wait of type 61; a band drawn around it for 62
// and 101, which a click alone does not end.
TEST_F(ClickMovesGroupTest, TutorialWaitsOnASelectionEndByARealClickOrBand) {
  int sx = 0, sy = 0;
  GroupeDravonel* group = OwnGroupOnScreen(&sx, &sy);
  ASSERT_NE(group, nullptr);
  const struct {
    const char* line;
    bool band;
  } cases[] = {{"61 -1 -1 0 0 A", false}, {"62 -1 -1 0 0 A", true}, {"101 -1 -1 0 0 A -1 -1 -1 -1", true}};
  constexpr uint32_t waiting = SCENARIO_ACTIVATED, done = SCENARIO_ACTIVATED | SCENARIO_DONE;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ClearSelection();
    Frames(1);
    cVodizoZcenarioList list;
    FireScriptElement(list, c.line, group->Id);
    list.Update(50);
    ASSERT_EQ(list.lpScenariolist[0]->m_dwEventState, waiting);
    LeftClick(sx, sy);
    list.Update(50);
    if (!c.band) {
      EXPECT_EQ(list.lpScenariolist[0]->m_dwEventState, done) << "the click ends it";
      continue;
    }
    EXPECT_EQ(list.lpScenariolist[0]->m_dwEventState, waiting) << "a click is no band";
    ClearSelection();
    Post(WM_MOUSEMOVE, sx - 50, sy - 50, 0);
    Frames(1);
    Post(WM_LBUTTONDOWN, sx - 50, sy - 50, MK_LBUTTON);
    Frames(1);
    Post(WM_MOUSEMOVE, sx + 50, sy + 50, MK_LBUTTON);
    Frames(2);
    Post(WM_LBUTTONUP, sx + 50, sy + 50, 0);
    Frames(2);
    list.Update(50);
    EXPECT_EQ(list.lpScenariolist[0]->m_dwEventState, done) << "the band ends it";
  }
}
