#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/MainWindow.h"
#include "platform/win/Cursor.h"
#include "platform/win/Window.h"
#include "tests/render/DisplayFixture.h"
#include "tests/ui/Colours.h"
#include "ui/CurseurSouris.h"

namespace {

// Every zone callback is noted as "zone:event:kind".
std::vector<std::string> zoneCalls;
INPUT_EVENT last{};
void Note(INPUT_EVENT* e) {
  zoneCalls.push_back(std::to_string(e->iIndex) + ":" + std::to_string(e->iEvent) + ":" + std::to_string(e->iKind));
  last = *e;
}
void Throws(INPUT_EVENT*) { throw "zone failure"; }

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

class CurseurSourisTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenScreen(0);
    // Two shapes of 4 x 4, red, hot spot (1, 1); the second 2 x 2.
    PackImage a = Solid(4, 4, RED, 1, 4), b = Solid(2, 2, RED, 0, 4);
    a.hotX = a.hotY = 1;
    folder.Write("GRK/CURSORS.GRK", PackBytes({a, b}));
    PakGraf pack(".\\GRK\\CURSORS.GRK");
    cursor = std::make_unique<cCurseurSouris>(&pack);
    wnd = std::make_unique<CMainWindow>();
    lpWndSarvek = wnd.get();
    zones = ZONE_LIST{};
    cursor->SetZones(&zones);
    zoneCalls.clear();
    lpGlobals = new cGlobals;
    bMouseClick = 1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) Back()->SetPixel(x, y, GREY);
  }
  void TearDown() override {
    cursor.reset();
    wnd.reset();
    lpWndSarvek = nullptr;
    delete lpGlobals;
    lpGlobals = nullptr;
    DisplayTest::TearDown();
  }
  void Zone(int x0, int y0, int x1, int y1, int flags, INPUT_CALLBACK cb = Note) {
    ZONE_ECRAN z{x0, y0, x1, y1, cb, 0, 0, 0, 0, flags};
    cursor->AddZone(&z);
  }
  // Through the main window, as the game receives it: true when the message went on.
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
    // As the main window routes it: the hooks first; a consumed message ends there.
    return wnd->CallHooks(message, wParam, lParam) ? wnd->CWnd::WindowProc(message, wParam, lParam) : 0;
  }
  BYTE Hook(UINT message, WPARAM wParam, LPARAM lParam) {
    return cCurseurSouris::OnMouseMessage(cursor.get(), nullptr, message, wParam, lParam);
  }

  std::unique_ptr<cCurseurSouris> cursor;
  std::unique_ptr<CMainWindow> wnd;
  ZONE_LIST zones;
};

TEST_F(CurseurSourisTest, OverlappingZonesGetTheirEventsInOrder) {
  Zone(0, 0, 640, 480, ZONE_MOUVEMENTS | ZONE_ENTREE_SORTIE | ZONE_GAUCHE | ZONE_DROIT);
  Zone(0, 0, 20, 480, ZONE_ENTREE_SORTIE | ZONE_GAUCHE);
  Zone(10, 0, 30, 480, ZONE_GAUCHE | ZONE_MILIEU | ZONE_EVENEMENTS_8_9);
  struct Step {
    UINT message;
    WPARAM wParam;
    int x, y;
    BYTE result;
    std::vector<std::string> calls;
  } steps[] = {
      {WM_MOUSEMOVE, 0, 15, 5, 1, {"0:0:5", "0:0:1", "1:0:1"}},
      {WM_MOUSEMOVE, 0, 15, 5, 1, {}},  // the same place: no second move
      {WM_LBUTTONDOWN, MK_LBUTTON, 15, 5, 0, {"0:1:1", "1:1:1", "2:1:1"}},
      {WM_LBUTTONDOWN, MK_LBUTTON, 15, 5, 0, {}},  // already pressed
      {WM_MOUSEMOVE, MK_LBUTTON, 25, 5, 1, {"0:0:5", "1:0:3"}},
      {WM_MOUSEMOVE, MK_LBUTTON, 640, 5, 1, {"0:0:5", "0:0:3"}},  // x1 is exclusive
      {WM_LBUTTONUP, 0, 640, 5, 0, {"0:4:1", "1:4:1", "2:4:1"}},  // released outside: still sent
      {WM_LBUTTONUP, 0, 640, 5, 0, {}},
      {WM_MBUTTONDOWN, MK_MBUTTON, 640, 5, 0, {}},  // middle zone 2 is elsewhere
      {WM_RBUTTONDBLCLK, 0, 640, 5, 1, {}},         // let through
      {WM_MOUSEMOVE, 0, 12, 7, 1, {"0:0:5", "0:0:1", "1:0:1"}},
      {WM_MBUTTONDOWN, MK_MBUTTON, 12, 7, 0, {"2:3:1"}},
      {WM_MBUTTONUP, 0, 12, 7, 0, {"2:6:1"}},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, 12, 7, 0, {"0:7:1", "1:7:1", "2:7:1"}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    zoneCalls.clear();
    EXPECT_EQ(Hook(s.message, s.wParam, At(s.x, s.y)), s.result) << i;
    EXPECT_EQ(zoneCalls, s.calls) << i;
  }
  // The move record: position, its change, the modifiers and the zone.
  zoneCalls.clear();
  Hook(WM_MOUSEMOVE, MK_CONTROL | MK_SHIFT, At(14, 10));
  EXPECT_EQ(last.x, 14);
  EXPECT_EQ(last.dx, 2);
  EXPECT_EQ(last.dy, 3);
  EXPECT_EQ(last.iModifiers, 3);
  zoneCalls.clear();
  cursor->DispatchZones(8, 0);
  EXPECT_EQ(zoneCalls, std::vector<std::string>{"2:8:1"});
}

TEST_F(CurseurSourisTest, ADoubleClickLeavesAHeldRightButtonItsRelease) {
  Zone(0, 0, 100, 100, ZONE_GAUCHE | ZONE_DROIT);
  Hook(WM_MOUSEMOVE, 0, At(10, 10));
  Hook(WM_RBUTTONDOWN, MK_RBUTTON, At(10, 10));
  Hook(WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(10, 10));
  Hook(WM_LBUTTONUP, MK_RBUTTON, At(10, 10));
  zoneCalls.clear();
  Hook(WM_LBUTTONDBLCLK, MK_LBUTTON | MK_RBUTTON, At(10, 10));
  Hook(WM_LBUTTONUP, MK_RBUTTON, At(10, 10));
  Hook(WM_RBUTTONUP, 0, At(10, 10));
  EXPECT_EQ(zoneCalls, (std::vector<std::string>{"0:7:1", "0:5:1"}));
  EXPECT_EQ(zones.Zones[0].bGauche, 0);
  EXPECT_EQ(zones.Zones[0].bDroit, 0);
}

TEST_F(CurseurSourisTest, ButtonsWheelAndTheMouseClickFlag) {
  Zone(0, 0, 640, 480, ZONE_GAUCHE);
  Hook(WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, At(5, 5));
  EXPECT_EQ(lpGlobals->iLeftButton, 1);
  EXPECT_EQ(lpGlobals->iRightButton, 2);
  bMouseClick = 0;
  zoneCalls.clear();
  EXPECT_EQ(Hook(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5)), 1);
  EXPECT_TRUE(zoneCalls.empty());
  EXPECT_EQ(lpGlobals->iRightButton, 0);
  bMouseClick = 1;
  EXPECT_EQ(Hook(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-360)), 0), 0);
  EXPECT_EQ(iMouseWheel, -3);
  EXPECT_EQ(Hook(WM_MOUSEWHEEL, MAKEWPARAM(0, 200), 0), 0);
  EXPECT_EQ(iMouseWheel, 1);
  EXPECT_EQ(Hook(WM_KEYDOWN, 0, 0), 1);
  // A 33rd zone is not added; shapes beyond 14 or the pack's are refused.
  for (int i = 0; i < 40; ++i) Zone(0, 0, 1, 1, 0);
  EXPECT_EQ(zones.iNbZones, 32);
  EXPECT_EQ(cursor->SetShape(1), 0);
  EXPECT_EQ(cursor->SetShape(15), -1);
  EXPECT_EQ(cursor->SetShape(2), -1);
  EXPECT_EQ(cursor->iForme, 1);
}

TEST_F(CurseurSourisTest, ActivationHookDrawingAndTheFlip) {
  Zone(0, 0, 640, 480, ZONE_ENTREE_SORTIE);
  SetCursorPos(50, 60);
  cursor->ActiveCurseur(1);
  EXPECT_EQ(cursor->bActive, 1);
  EXPECT_EQ(lpScreen->GetCurseur(), cursor.get());
  EXPECT_EQ(zoneCalls, std::vector<std::string>{"0:0:1"});  // the zones learn where it is
  // Drawn with its hot spot on the position.
  EXPECT_EQ(Back()->GetPixel(49, 59), RED);
  EXPECT_EQ(Back()->GetPixel(52, 62), RED);
  EXPECT_EQ(Back()->GetPixel(53, 59), GREY);
  // Moves come through the window's hook: the old place is repainted.
  EXPECT_EQ(Send(WM_MOUSEMOVE, 0, At(200, 100)), 0);
  EXPECT_EQ(cursor->iX, 200);
  EXPECT_EQ(Back()->GetPixel(49, 59), GREY);
  EXPECT_EQ(Back()->GetPixel(199, 99), RED);
  EXPECT_EQ(Send(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 100)), 0);  // consumed by the hook
  cursor->Show(0);
  EXPECT_EQ(Back()->GetPixel(199, 99), GREY);
  Send(WM_MOUSEMOVE, 0, At(300, 100));
  EXPECT_EQ(Back()->GetPixel(299, 99), GREY);  // hidden: moved, not drawn
  lpScreen->SwapScreen();
  EXPECT_EQ(CountNot(Front(), GREY), 0);
  cursor->Show(1);
  EXPECT_EQ(Back()->GetPixel(299, 99), RED);
  // Around a flip the cursor is drawn on the picture shown and taken off after.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) Back()->SetPixel(x, y, GREY);
  lpScreen->SwapScreen();
  EXPECT_EQ(Front()->GetPixel(299, 99), RED);
  EXPECT_EQ(CountNot(Front(), GREY), 16);
  cursor->ActiveCurseur(0);
  EXPECT_EQ(lpScreen->GetCurseur(), nullptr);
  EXPECT_EQ(wnd->NbHooks, 0);
  zoneCalls.clear();
  Send(WM_MOUSEMOVE, 0, At(10, 10));
  EXPECT_TRUE(zoneCalls.empty());
}

// Once a frame has drawn its picture anew (the 3D view paints its viewport) and
// flipped it, hiding the cursor puts back nothing of the picture it covered before: the
// menus' frozen copy of the game shows no stale patch where the cursor was.
TEST_F(CurseurSourisTest, HidingAfterARedrawnFrameLeavesTheNewPictureWhole) {
  Zone(0, 0, 640, 480, ZONE_ENTREE_SORTIE);
  SetCursorPos(50, 60);
  cursor->ActiveCurseur(1);
  Send(WM_MOUSEMOVE, 0, At(200, 100));  // saves the grey picture under it
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) Back()->SetPixel(x, y, BLUE);  // the next frame's picture
  cursor->PictureRedrawn();
  lpScreen->SwapScreen();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) Back()->SetPixel(x, y, BLUE);
  cursor->Show(0);
  EXPECT_EQ(CountNot(Back(), BLUE), 0);
}

TEST_F(CurseurSourisTest, RelativeModeRecentresTheSystemCursor) {
  cursor->bFlags |= CURSEUR_RELATIF;
  Hook(WM_MOUSEMOVE, 0, At(400, 300));
  POINT p{};
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 320);
  EXPECT_EQ(p.y, 240);
  EXPECT_EQ(cursor->iX, 320);
  EXPECT_EQ(cursor->iY, 240);
}

TEST_F(CurseurSourisTest, AThrowingZoneCallbackEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Zone(0, 0, 100, 100, ZONE_GAUCHE, Throws);
  Hook(WM_MOUSEMOVE, 0, At(10, 10));
  EXPECT_EXIT(Hook(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10)), testing::ExitedWithCode(1), "");
}

// A pointer that leaves the window from an edge zone (the screen edges scroll the
// camera while the pointer stands in them) leaves that zone with it, and enters it
// again when it comes back at the same place.
TEST_F(CurseurSourisTest, LeavingTheWindowLeavesTheZonesItStoodIn) {
  Zone(0, 0, 4, 480, ZONE_ENTREE_SORTIE);
  Zone(0, 0, 640, 480, ZONE_MOUVEMENTS);
  const struct {
    UINT message;
    int x, y;
    std::vector<std::string> calls;
  } steps[] = {
      {WM_MOUSEMOVE, 2, 100, {"0:0:1", "1:0:5"}},
      {WM_MOUSELEAVE, 0, 0, {"0:0:3"}},
      {WM_MOUSELEAVE, 0, 0, {}},  // nothing is left twice
      {WM_MOUSEMOVE, 2, 100, {"0:0:1", "1:0:5"}},
      {WM_MOUSEMOVE, 300, 100, {"0:0:3", "1:0:5"}},
      {WM_MOUSELEAVE, 0, 0, {}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    zoneCalls.clear();
    EXPECT_EQ(Hook(steps[i].message, 0, At(steps[i].x, steps[i].y)), 1) << i;
    EXPECT_EQ(zoneCalls, steps[i].calls) << i;
  }
}

namespace {
// A run with a window: the pointer may stand outside it.
class WindowedBackend : public HeadlessBackend {
 public:
  bool IsHeadless() const override { return false; }
};
}  // namespace

// With a window, the game's cursor is drawn only while the pointer stands in it: not at
// the corner before the pointer first came in, not where it left.
TEST_F(CurseurSourisTest, OutsideTheWindowTheCursorIsNotDrawn) {
  SetWindowBackend(new WindowedBackend);
  NoteCursorLeave();
  cursor->ActiveCurseur(1);
  lpScreen->SwapScreen();
  EXPECT_EQ(CountNot(Back(), GREY), 0);
  EXPECT_EQ(CountNot(Front(), GREY), 0);
  // Coming in, as the window layer delivers it: noted, then handed to the window.
  NoteCursorMove(At(200, 100));
  Send(WM_MOUSEMOVE, 0, At(200, 100));
  EXPECT_EQ(Back()->GetPixel(199, 99), RED);
  lpScreen->SwapScreen();
  EXPECT_EQ(Front()->GetPixel(199, 99), RED);
  // Leaving, as the window layer delivers it.
  NoteCursorLeave();
  Send(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(CountNot(Back(), GREY), 0);
  lpScreen->SwapScreen();
  EXPECT_EQ(CountNot(Front(), GREY), 0);
  cursor->ActiveCurseur(0);
  SetWindowBackend(nullptr);
}
