// The interface root: its start, its pictures and texts, the bands, the hover and its
// tooltip, the HUD symbols and the accessors of its two first children.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/GameState.h"
#include "net/Reseau.h"
#include "render/Sprite.h"
#include "surface/Terrain.h"
#include "tests/ui/Colours.h"
#include "tests/ui/IhmFixture.h"
#include "ui/IconeVolante.h"
#include "ui/InterfaceJeu.h"

namespace {

// Icon zone first, control panel second, and two buttons with a tooltip on the board of
// the panel's one tab.
const char* kRoot = R"([ressources]
nb=5
[0]
type=9
[1]
type=17
[2]
type=11
infobulle=3
[3]
type=0
[4]
type=18
[ihm]
controles="zone panel"
[zone]
ressource=0
dx=640
dy=300
[panel]
ressource=1
y=h300
dx=640
dy=180
onglets=tab
[tab]
ressource=3
board=board
[board]
ressource=4
x=a0
y=a300
dx=110
dy=40
controles="one two"
[one]
ressource=2
x=g10
y=h10
dx=40
dy=40
[two]
ressource=2
x=g60
y=h10
dx=40
dy=40
)";
const char* kTrad = "[3]\nSTRING=\"A button\"\n[203]\nSTRING=first\n[209]\nSTRING=last\n";

// The game interface with a cursor of 15 shapes of 2 x 2 pixels.
void StartGameInterfaceWithCursor(TempDataFolder& folder) {
  std::vector<PackImage> shapes;
  for (int i = 0; i < 15; ++i) shapes.push_back(Solid(2, 2, RED, i < 14 ? 1 : 0));
  folder.Write("GRK/CURSORS.GRK", PackBytes(shapes));
  InterfaceJeu = new cInterfaceJeu;
  {
    PakGraf pack(".\\GRK\\CURSORS.GRK");
    InterfaceJeu->Curseur = new cCurseurSouris(&pack);
  }
}

}  // namespace

TEST_F(IhmTest, StartsWithItsPicturesNumberedAndItsTexts) {
  // upgrade is loaded before Predat and GS_Zedi but takes the number after them.
  Pack("IHMGRK/ICONES/UPGRADE/upgrade.grk", 7, 3, RED);
  Pack("IHMGRK/ICONES/SYMBOLES/Predat.grk", 5, 3, RED);
  Pack("GRK/LIFE3.GRK", 9, 3, RED);
  std::vector<std::string> trace;
  static std::vector<std::string>* sink;
  sink = &trace;
  TRACE_HOOK old = SetTraceHook([](const char* text) { sink->push_back(text); });
  Start(kRoot, kTrad);
  SetTraceHook(old);
  ASSERT_NE(ihm, nullptr);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "C_CONTROL_MANAGER_InitPack : OK\n"), trace.end());
  ASSERT_NE(ihm->GetSprite(IHM_UPGRADE), nullptr);
  EXPECT_EQ(ihm->GetSprite(IHM_UPGRADE)->iMaxWidth, 7);
  ASSERT_NE(ihm->GetSprite(IHM_PREDAT), nullptr);
  EXPECT_EQ(ihm->GetSprite(IHM_PREDAT)->iMaxWidth, 5);
  ASSERT_NE(ihm->GetSprite(2), nullptr);
  EXPECT_EQ(ihm->GetSprite(2)->iMaxWidth, 9);
  EXPECT_EQ(ihm->GetSprite(IHM_GS_ZEDI), nullptr);  // a missing pack leaves no picture
  EXPECT_STREQ(ihm->GetTexte(203), "first");
  EXPECT_STREQ(ihm->GetTexte(205), "");
  EXPECT_STREQ(ihm->GetTexte(209), "last");
  EXPECT_EQ(ihm->iDX, 640);
  EXPECT_EQ(ihm->iDY, 480);
  EXPECT_EQ(ihm->GetRessourceCount(), 5);
}

TEST_F(IhmTest, ABrokenPictureStopsTheStart) {
  Pack("GRK/LIFE1.GRK", 4, 4, RED);  // read before the broken one, and given back
  folder.Write("GRK/STRS2.GRK", "GRK ");
  EXPECT_THROW(Start(kRoot), const char*);
  EXPECT_EQ(ihm, nullptr);
}

TEST_F(IhmTest, ABandNeedsTwoPixelsPer640Columns) {
  struct Case {
    int32_t width, height, drag;
    bool band;
  } cases[] = {{640, 480, 1, false}, {640, 480, 2, true}, {1280, 960, 3, false}, {1280, 960, 4, true}};
  for (const Case& c : cases) {
    lpScreen->iWidth = c.width;
    lpScreen->iHeight = c.height;
    Start("[ihm]\n");
    ihm->bLeftDown = 1;
    ihm->iPressX = ihm->iPressY = 100;
    SetMousePosition(100 - c.drag, 100 + c.drag);
    ihm->Update();
    EXPECT_EQ(ihm->bLeftBand != 0, c.band) << c.width << " drag " << c.drag;
    EXPECT_EQ(ihm->iBandLeft, 100 - c.drag);
    EXPECT_EQ(ihm->iBandBottom, 100 + c.drag);
    ClosePackIHM();
  }
  lpScreen->iWidth = 640;
  lpScreen->iHeight = 480;
}

TEST_F(IhmTest, ARightBandNeedsASelectionAndIsDrawnRed) {
  Start("[ihm]\n");
  ihm->bRightDown = 1;
  ihm->iPressX = ihm->iPressY = 100;
  SetMousePosition(200, 150);
  ihm->Update();
  EXPECT_EQ(ihm->bRightBand, 0);

  SelectableIcon selectable;
  IconeVolante& icon = selectable.icon;
  lpSelection->Add(&icon);
  ihm->Update();
  EXPECT_EQ(ihm->bRightBand, 1);
  FillBack(GREY);
  ihm->Draw(0, 0, 0);
  EXPECT_EQ(Pixel(100, 100), RED);
  EXPECT_EQ(Pixel(150, 149), RED);
  EXPECT_EQ(Pixel(150, 120), GREY);
  lpSelection->Remove(&icon);

  ihm->bRightDown = 0;
  ihm->bRightBand = 0;
  ihm->bLeftDown = 1;
  ihm->Update();
  FillBack(GREY);
  ihm->Draw(0, 0, 0);
  EXPECT_EQ(Pixel(100, 100), WHITE);
}

TEST_F(IhmTest, OverAControlTheBandsKeepTheirValues) {
  Start(kRoot, kTrad);
  // Pressed on the button "one": the hover is found after the bands.
  ihm->bLeftDown = 1;
  ihm->iPressX = 20;
  ihm->iPressY = 320;
  SetMousePosition(20, 320);
  ihm->Update();
  EXPECT_EQ(ihm->GetHoveredControl(), ihm->FindByName("one"));
  SetMousePosition(30, 335);
  ihm->Update();
  EXPECT_EQ(ihm->bLeftBand, 0);
  EXPECT_EQ(ihm->iBandBottom, 335);  // the rectangle still follows the mouse
}

TEST_F(IhmTest, TheTooltipWaitsHalfASecondOfHovering) {
  Start(kRoot, kTrad);
  const WORD frame = Colour(23, 85, 96);
  struct Step {
    int32_t x, time;
    bool shown;
  } steps[] = {
      {20, 1000, false},                                       // hover starts
      {20, 1400, false}, {20, 1501, true}, {70, 1600, false},  // another control: the delay starts again
      {70, 2000, false}, {70, 2101, true},
  };
  for (const Step& s : steps) {
    SetGameTime(s.time);
    SetMousePosition(s.x, 320);
    ihm->Update();
    FillBack(GREY);
    ihm->Draw(0, 0, 0);
    // The box's top-left corner is 18 rows above the mouse.
    EXPECT_EQ(Pixel(s.x, 302) == frame, s.shown) << "x " << s.x << " at " << s.time;
  }
}

TEST_F(IhmTest, TheTooltipStaysOnTheScreen) {
  Start("[ihm]\n");
  const WORD frame = Colour(23, 85, 96);
  const std::string text(25, 'x');  // no font: 25 x (0 + 2) + 8 = 58 pixels wide
  FillBack(GREY);
  ihm->DrawTooltip(630, 100, text.c_str());
  EXPECT_EQ(Pixel(581, 82), frame);  // 640 - 58 - 1
  EXPECT_EQ(Pixel(638, 82), frame);
  EXPECT_EQ(Pixel(580, 82), GREY);
  EXPECT_EQ(Pixel(600, 90), 0);  // filled black

  FillBack(GREY);
  ihm->DrawTooltip(10, 5, text.c_str());  // above the screen: the box starts on row 0
  EXPECT_EQ(Pixel(10, 0), frame);
  EXPECT_EQ(Pixel(10, 17), frame);
  EXPECT_EQ(Pixel(10, 18), GREY);

  FillBack(GREY);
  ihm->DrawTooltip(582, 100, text.c_str());  // 582 + 58 reaches the last column exactly
  EXPECT_EQ(Pixel(582, 82), frame);
}

TEST_F(IhmTest, TheThirdTabHidesTheHudSymbols) {
  // Each symbol placed by its hot spot.
  Pack("IHMGRK/ICONES/SYMBOLES/GS_Pomme1.grk", 4, 4, RED, -10, -400);
  Pack("IHMGRK/ICONES/SYMBOLES/GS_Feuille1.grk", 4, 4, GREEN, -20, -400);
  Pack("IHMGRK/ICONES/SYMBOLES/Predat.grk", 4, 4, WHITE, -20, -400);
  Pack("IHMGRK/ICONES/SYMBOLES/GS_Zedi.grk", 4, 4, BLUE, -30, -400);
  struct Case {
    int32_t tab;
    BYTE network;
    WORD apple, second, zedi;
  } cases[] = {
      {0, 0, RED, GREEN, BLUE},
      {1, 1, RED, WHITE, BLUE},
      {2, 0, GREY, GREY, GREY},
  };
  for (const Case& c : cases) {
    Reseau reseau;
    reseau.bGameStarted = c.network;
    lpReseau = &reseau;
    Start("[ihm]\n");
    ihm->iCurrentTab = c.tab;
    FillBack(GREY);
    ihm->Draw(0, 0, 0);
    EXPECT_EQ(Pixel(11, 401), c.apple) << "tab " << c.tab;
    EXPECT_EQ(Pixel(21, 401), c.second) << "tab " << c.tab;
    EXPECT_EQ(Pixel(31, 401), c.zedi) << "tab " << c.tab;
    ClosePackIHM();
    lpReseau = nullptr;
  }
}

TEST_F(IhmTest, HoveringRaisesEnterAndLeave) {
  static std::vector<std::string> heard;
  FonctionTable[8] =
      FONCTION_ROW{nullptr,
                   [](C_CONTROL_MANAGER* m) {
                     m->AllocEvents(11);
                     m->SetEvent(5, [](Controle* c) { heard.push_back(std::string("enter ") + c->GetName()); });
                     m->SetEvent(6, [](Controle* c) { heard.push_back(std::string("leave ") + c->GetName()); });
                   },
                   nullptr,
                   nullptr,
                   nullptr,
                   nullptr,
                   nullptr};
  std::string ini = kRoot;
  ini.replace(ini.find("[two]"), 5, "[two]\nFonction=8");
  ini.replace(ini.find("[one]"), 5, "[one]\nFonction=8");
  Build(ini, kTrad);
  heard.clear();
  for (int x : {20, 25, 70, 300}) {
    SetMousePosition(x, 320);
    ihm->Update();
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"enter one", "leave one", "enter two", "leave two"}));
  EXPECT_EQ(ihm->GetHoveredControl(), ihm->FindByName("panel"));
}

// Without a mouse no control is under it: the position the mouse was last given (the
// screen's corner in a run without one) hovers nothing until the mouse comes again.
TEST_F(IhmTest, WithoutAMouseNoControlIsHovered) {
  Build(kRoot, kTrad);
  SetMousePosition(20, 320);
  ForgetMousePosition();
  ihm->Update();
  EXPECT_EQ(ihm->GetHoveredControl(), nullptr);
  SetMousePosition(20, 320);
  ihm->Update();
  EXPECT_EQ(ihm->GetHoveredControl(), ihm->FindByName("one"));
}

TEST_F(IhmTest, AccessorsReachTheFirstTwoChildrenWhenTheyExist) {
  Start("[ihm]\n");
  ihm->HideIconZone();  // no child: nothing happens
  ihm->HideInterface();
  ihm->ShowInterface();
  ihm->ActivateControl("none");
  ClosePackIHM();

  Start(kRoot, kTrad);
  Controle* zone = ihm->FindChildByType(CONTROLE_ZONE_ICONES);
  Controle* panel = ihm->FindByName("panel");
  ihm->HideIconZone();
  EXPECT_TRUE(zone->IsMasked());
  EXPECT_FALSE(panel->IsMasked());
  ihm->ShowIconZone();
  ihm->HideInterface();
  EXPECT_FALSE(zone->IsMasked());
  EXPECT_TRUE(panel->IsMasked());
  EXPECT_EQ(ihm->Capture(20, 320), nullptr);  // the masked panel hides its buttons
  ihm->DeactivateAllPanels();
  EXPECT_FALSE(ihm->FindByName("one")->IsActive());
  ihm->ActivateAllPanels();
  EXPECT_TRUE(ihm->FindByName("one")->IsActive());
  ihm->DeactivateControl("two");
  EXPECT_FALSE(ihm->FindByName("two")->IsActive());
  ihm->ShowInfoControl("one");
  EXPECT_EQ(ihm->lpInfoControl, ihm->FindByName("one"));
  ihm->SetMode(2);
  EXPECT_EQ(ihm->GetMode(), 2);
}

TEST_F(IhmTest, AMaskedIconZoneIsNotDrawn) {
  Pack("IHMGRK/zone.grk", 8, 8, BLUE);
  Start("[ressources]\nnb=1\n[0]\ntype=9\ngraf=zone.grk\n[ihm]\ncontroles=zone\n[zone]\nressource=0\n");
  FillBack(GREY);
  ihm->Draw(0, 0, 0);
  EXPECT_EQ(Pixel(2, 2), BLUE);
  ihm->HideIconZone();
  FillBack(GREY);
  ihm->Draw(0, 0, 0);
  EXPECT_EQ(Pixel(2, 2), GREY);
  ihm->ShowIconZone();
  ihm->Mask();
  FillBack(GREY);
  ihm->Draw(0, 0, 0);
  EXPECT_EQ(Pixel(2, 2), GREY);
}

TEST_F(IhmTest, ADoubleClickGoesToTheHoveredControlWhenUsable) {
  static int doubles = 0;
  FonctionTable[8] = FONCTION_ROW{nullptr,
                                  [](C_CONTROL_MANAGER* m) {
                                    m->AllocEvents(11);
                                    m->SetEvent(4, [](Controle*) { ++doubles; });
                                  },
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr};
  std::string ini = kRoot;
  ini.replace(ini.find("[one]"), 5, "[one]\nFonction=8");
  Build(ini, kTrad);
  SetMousePosition(20, 320);
  ihm->Update();
  doubles = 0;
  ihm->OnDoubleClick();
  EXPECT_EQ(doubles, 1);
  ihm->bRightDown = 1;  // not while the right button is down
  ihm->OnDoubleClick();
  ihm->bRightDown = 0;
  ihm->FindByName("one")->Deactivate();  // nor to an unusable control
  ihm->OnDoubleClick();
  ihm->FindByName("one")->Activate();
  ihm->Deactivate();  // nor by an unusable root
  ihm->OnDoubleClick();
  EXPECT_EQ(doubles, 1);
}

TEST_F(IhmTest, TheCursorShapeFollowsTheViewTheSelectionAndTheBands) {
  StartGameInterfaceWithCursor(folder);
  Terrain terrain;
  SelectableIcon selectable;
  IconeVolante& icon = selectable.icon;
  Start(kRoot, kTrad);
  struct Case {
    int state;
    bool selected, left, right;
    int shape;
  } cases[] = {
      // With a selection over no ground (a terrain of no level): the forbidden shape.
      {STATE_SURFACE, false, false, false, 0}, {STATE_SURFACE, true, false, false, 10},
      {STATE_SURFACE, true, true, false, 2},   {STATE_SURFACE, true, false, true, 4},
      {STATE_ANTHILL, true, false, false, 0},  {STATE_ANTHILL, false, true, false, 2},
      {STATE_ANTHILL, true, false, true, 4},
  };
  for (const Case& c : cases) {
    ResetStateMachine();
    PushState(c.state);
    if (c.selected) lpSelection->Add(&icon);
    ihm->bLeftBand = c.left;
    ihm->bRightBand = c.right;
    InterfaceJeu->Curseur->SetShape(13);
    SetMousePosition(320, 100);  // over the icon zone's empty sky, no control
    sol = &terrain;
    ihm->Update();
    EXPECT_EQ(InterfaceJeu->Curseur->iForme, c.shape) << "state " << c.state << " selected " << c.selected;
    // Without terrain, or over a control, the shape stays.
    InterfaceJeu->Curseur->SetShape(13);
    sol = nullptr;
    ihm->Update();
    EXPECT_EQ(InterfaceJeu->Curseur->iForme, 13);
    lpSelection->Remove(&icon);
  }
  ResetStateMachine();
  delete InterfaceJeu;
  InterfaceJeu = nullptr;
}

// A run without a mouse picks nothing under the cursor until a position comes, and
// again after the interface was closed and started anew.
TEST_F(IhmTest, TheCursorPicksNothingBeforeTheMouseHasAPosition) {
  StartGameInterfaceWithCursor(folder);
  Terrain terrain;
  SelectableIcon selectable;
  IconeVolante& icon = selectable.icon;
  ResetStateMachine();
  PushState(STATE_SURFACE);
  sol = &terrain;
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session);
    ClosePackIHM();
    C_SELECTION_InitPack();
    Start(kRoot, kTrad);
    lpSelection->Add(&icon);
    // A selection over no ground shows the forbidden shape, once there is a point to pick.
    InterfaceJeu->Curseur->SetShape(13);
    ihm->Update();
    EXPECT_EQ(InterfaceJeu->Curseur->iForme, 0);
    SetMousePosition(320, 100);
    ihm->Update();
    EXPECT_EQ(InterfaceJeu->Curseur->iForme, 10);
    lpSelection->Remove(&icon);
  }
  sol = nullptr;
  ResetStateMachine();
  delete InterfaceJeu;
  InterfaceJeu = nullptr;
}
