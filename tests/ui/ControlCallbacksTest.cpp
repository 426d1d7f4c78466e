// What clicks on the panels' rows, the hold buttons and the quit button do.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/Statistiques.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Options.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "surface/Niveau.h"
#include "tests/ui/Colours.h"
#include "tests/ui/IhmFixture.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "ui/InterfaceJeu.h"
#include "world/CampCivilized.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

namespace {

// The three panels behind their list buttons.
const char* kPanels = R"([ressources]
nb=129
[0]
type=21
graf=list.grk
[1]
type=20
graf=border.grk
[127]
graf=arrow.grk
[128]
graf=arrow.grk
[ihm]
controles="rooms units prefs"
[rooms]
ressource=0
x=g20
y=h440
Panel=roomsPanel
[roomsPanel]
ressource=1
type=0
[units]
ressource=0
x=g100
y=h440
Panel=unitsPanel
[unitsPanel]
ressource=1
type=1
[prefs]
ressource=0
x=g600
y=h440
Panel=prefsPanel
[prefsPanel]
ressource=1
type=2
)";

// Builds an interface with three list buttons, each with its panel, and raises events straight on
// the controls' managers instead of moving a mouse over them. Tests that need a button outside the
// panels make one with no parent and own it themselves, so they must clear the root's pointers to
// it before it goes.
class ControlCallbacksTest : public IhmTest {
 protected:
  // The packs are written and the state is pushed before Build, which needs the sprites named by
  // the sections of kPanels.
  void SetUp() override {
    IhmTest::SetUp();
    std::strcpy(szLevelsFolder, ".\\NIVEAUX\\");
    std::strcpy(szMissionName, "TEST");
    Pack("IHMGRK/list.grk", 30, 30, RED);
    std::vector<PackImage> border, rows;
    // Six border images, all 10 wide: the second is 10 high, the fourth 17 and the others 24. The
    // six row images below are 17 high, 4 wide for the second and fifth and 6 wide for the rest,
    // the first three blue and the last three green.
    for (int k = 0; k < 6; ++k) border.push_back(Solid(10, k == 1 ? 10 : k == 3 ? 17 : 24, WHITE, k < 5 ? 1 : 0));
    for (int k = 0; k < 6; ++k) rows.push_back(Solid(k % 3 == 1 ? 4 : 6, 17, k < 3 ? BLUE : GREEN, k < 5 ? 1 : 0));
    folder.Write("IHMGRK/border.grk", PackBytes(border));
    folder.Write("IHMGRK/LISTE/ICARTN.GRK", PackBytes(rows));
    std::vector<PackImage> arrow{Solid(8, 8, GREEN, 1), Solid(8, 8, GREEN, 1), Solid(8, 8, BLUE)};
    folder.Write("IHMGRK/arrow.grk", PackBytes(arrow));
    ResetStateMachine();
    PushState(STATE_ANTHILL);
    Build(kPanels);
  }
  // Tests point the anthill camera at a local object that is already gone when this runs, so the
  // pointer is cleared before anything else can follow it.
  void TearDown() override {
    lpInsecteTypes = nullptr;
    lpCameraSarvekliere = nullptr;
    ResetStateMachine();
    szMissionName[0] = 0;
    IhmTest::TearDown();
  }
  // The cast is unchecked: the name must be that of a list button, here rooms, units or prefs.
  C_PANEL_CONTROL* Panel(const char* button) {
    return static_cast<C_LISTBUTTON_CONTROL*>(ihm->FindByName(button))->GetPanel();
  }
  // Goes past the root's search for the control under the mouse, so a test must itself name the
  // held control where the handler depends on it.
  static void Raise(Controle* c, int32_t event) { c->GetManager()->RaiseEvent(event); }
  // A left click on a row: its press, then its release.
  static void Click(C_CARTRIDGE_CONTROL* row) {
    ihm->SetPressedControl(row);
    Raise(row, CONTROL_EVENT_LBUTTON_DOWN);
    Raise(row, CONTROL_EVENT_LBUTTON_UP);
  }
  // The kinds of the rows in their shown order. The first and last cartridges are the scroll
  // arrows and are left out, so row r of the panel is element r - 1 here.
  std::vector<int32_t> Kinds(C_PANEL_CONTROL* panel) {
    std::vector<int32_t> kinds;
    for (int row = 1; row < panel->GetCartridgeCount() - 1; ++row) kinds.push_back(panel->GetCartridge(row)->iKind);
    return kinds;
  }
};

TEST_F(ControlCallbacksTest, ALayingStepOfTwoGoesToTwentyAndBack) {
  C_PANEL_CONTROL* units = Panel("units");
  C_CARTRIDGE_CONTROL* row = units->GetCartridge(2);
  C_THE_INSECT_TYPES types;
  // The step of one click is the MaxUnit of the row's insect kind. With 2, ten clicks reach 20 and
  // the eleventh changes nothing; the right clicks below come down the same way and stop at 0.
  types.lpFeatures[row->iKind]->MaxUnit = 2;
  std::vector<int32_t> counts;
  for (int i = 0; i < 11; ++i) {
    Click(row);
    counts.push_back(row->iValueC);
  }
  EXPECT_EQ(counts, (std::vector<int32_t>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20}));
  // The press had made the row the held one and begun a drag; the release must end both, or the
  // next mouse move would still carry the row.
  EXPECT_EQ(ihm->GetPressedControl(), nullptr);
  EXPECT_FALSE(row->IsDragged());
  counts.clear();
  for (int i = 0; i < 11; ++i) {
    Raise(row, CONTROL_EVENT_RBUTTON_UP);
    counts.push_back(row->iValueC);
  }
  EXPECT_EQ(counts, (std::vector<int32_t>{18, 16, 14, 12, 10, 8, 6, 4, 2, 0, 0}));
  // A disabled row asks for nothing.
  row->Disable();
  // The count is 0 at this point, so a click that still worked would show as 2.
  Click(row);
  EXPECT_EQ(row->iValueC, 0);
}

TEST_F(ControlCallbacksTest, ReleasingARowAfterLeavingItChangesNothing) {
  C_PANEL_CONTROL* units = Panel("units");
  C_CARTRIDGE_CONTROL* row = units->GetCartridge(2);
  C_THE_INSECT_TYPES types;
  types.lpFeatures[row->iKind]->MaxUnit = 2;
  const std::vector<int32_t> before = Kinds(units);
  ihm->SetPressedControl(row);
  Raise(row, CONTROL_EVENT_LBUTTON_DOWN);
  // Leaving marks the row, and the release reads that mark as a cancelled click: it clears it and
  // adds nothing, where a plain click would have given 2. The order of the rows must not change
  // either, as the row was dropped on no other.
  Raise(row, CONTROL_EVENT_MOUSE_LEAVE);
  EXPECT_EQ(row->bLeftMark, 1);
  Raise(row, CONTROL_EVENT_LBUTTON_UP);
  EXPECT_EQ(row->iValueC, 0);
  EXPECT_EQ(row->bLeftMark, 0);
  EXPECT_EQ(Kinds(units), before);
}

TEST_F(ControlCallbacksTest, ARowDroppedOnAnotherTakesItsPlace) {
  for (const char* name : {"units", "prefs"}) {
    C_PANEL_CONTROL* panel = Panel(name);
    std::vector<int32_t> expected = Kinds(panel);
    C_CARTRIDGE_CONTROL* dragged = panel->GetCartridge(1);
    C_CARTRIDGE_CONTROL* target = panel->GetCartridge(4);
    ihm->SetPressedControl(dragged);
    Raise(dragged, CONTROL_EVENT_LBUTTON_DOWN);
    EXPECT_TRUE(dragged->IsDragged()) << name;
    // The target lights up when the dragged row comes over it. The release is then raised on the
    // target, the control under the mouse, and not on the row being dragged.
    Raise(target, CONTROL_EVENT_MOUSE_ENTER);
    EXPECT_TRUE(target->IsOn()) << name;
    Raise(target, CONTROL_EVENT_LBUTTON_UP);
    // The first kind is copied in before the fifth element, then the original is removed: a b c d
    // e becomes a b c d a e and then b c d a e. The dragged kind is now element 3, which is row 4
    // of the panel, and the rows between have each moved up by one.
    expected.insert(expected.begin() + 4, expected.front());
    expected.erase(expected.begin());
    EXPECT_EQ(Kinds(panel), expected) << name;
    // The cartridge itself moves to the new place; its kind is not merely written into the target.
    EXPECT_EQ(panel->GetCartridge(4), dragged) << name;
    EXPECT_FALSE(dragged->IsOn()) << name;
    EXPECT_FALSE(target->IsOn()) << name;
    EXPECT_FALSE(dragged->IsDragged()) << name;
    EXPECT_EQ(ihm->GetPressedControl(), nullptr) << name;
  }
}

TEST_F(ControlCallbacksTest, ArrowsScrollWhileHeld) {
  C_PANEL_CONTROL* units = Panel("units");
  C_CARTRIDGE_CONTROL* upper = units->GetCartridge(0);
  C_CARTRIDGE_CONTROL* lower = units->GetCartridge(units->GetCartridgeCount() - 1);
  ihm->SetPressedControl(lower);
  Raise(lower, CONTROL_EVENT_LBUTTON_DOWN);
  // The last cartridge scrolls by 1 and the first by -1. The icon state is 1 for as long as the
  // arrow is at work, and the release puts both back to 0.
  EXPECT_EQ(units->iScrollStep, 1);
  EXPECT_EQ(lower->lpIcon->iIconState, 1);
  Raise(lower, CONTROL_EVENT_LBUTTON_UP);
  EXPECT_EQ(units->iScrollStep, 0);
  EXPECT_EQ(lower->lpIcon->iIconState, 0);
  // A row dragged onto an arrow scrolls the panel.
  C_CARTRIDGE_CONTROL* row = units->GetCartridge(3);
  ihm->SetPressedControl(row);
  Raise(row, CONTROL_EVENT_LBUTTON_DOWN);
  // Entering the arrow is enough when a row is being dragged; no press on the arrow itself is
  // needed.
  Raise(upper, CONTROL_EVENT_MOUSE_ENTER);
  EXPECT_EQ(units->iScrollStep, -1);
  EXPECT_EQ(upper->lpIcon->iIconState, 1);
}

TEST_F(ControlCallbacksTest, ARightClickFlipsTheCostOnlyToASecondCost) {
  C_CARTRIDGE_CONTROL* row = Panel("rooms")->GetCartridge(1);
  // A second cost of -1 means there is none, so the selector has nothing to flip to and stays at
  // 0. With 40 in its place, each right press switches between 0 and 1.
  row->Costs[1] = -1;
  Raise(row, CONTROL_EVENT_RBUTTON_DOWN);
  EXPECT_EQ(row->iCostSelector, 0);
  row->Costs[1] = 40;
  Raise(row, CONTROL_EVENT_RBUTTON_DOWN);
  EXPECT_EQ(row->iCostSelector, 1);
  Raise(row, CONTROL_EVENT_RBUTTON_DOWN);
  EXPECT_EQ(row->iCostSelector, 0);
}

TEST_F(ControlCallbacksTest, PreferenceRowsSwitchTheirWorkOffAndOn) {
  C_CARTRIDGE_CONTROL* row = Panel("prefs")->GetCartridge(2);
  // The right release turns the highlight on and the full left click turns it off again.
  Raise(row, CONTROL_EVENT_RBUTTON_UP);
  EXPECT_TRUE(row->lpIcon->bHighlighted);
  Click(row);
  EXPECT_FALSE(row->lpIcon->bHighlighted);
}

TEST_F(ControlCallbacksTest, SlidingOffAHeldRotateButtonStopsItAndBackResumes) {
  CameraSarvekliere camera;
  camera.AH_ROT_LIN_SPEED = 3.0f;
  lpCameraSarvekliere = &camera;
  // The root's list is full: the test keeps its buttons.
  std::unique_ptr<BoutonPoussoir> held(new BoutonPoussoir(nullptr, nullptr));
  BoutonPoussoir* button = held.get();
  button->SetManager(new C_CONTROL_MANAGER(9, button));
  // Leaving and entering act only for the control the root holds as pressed, so this has to be set
  // before the button's own handlers are called.
  ihm->SetPressedControl(button);
  button->OnLButtonDown();
  EXPECT_EQ(camera.fRotationValue, 3.0f);
  button->OnMouseLeave();
  EXPECT_EQ(camera.fRotationValue, 0.0f);
  button->OnMouseEnter();
  EXPECT_EQ(camera.fRotationValue, 3.0f);
  button->OnLButtonUp();
  EXPECT_EQ(camera.fRotationValue, 0.0f);
  // Another control held: entering and leaving this one change nothing.
  ihm->SetPressedControl(nullptr);
  // The mouse comes back over the button, but nothing is held any more, so the rotation must not
  // start again.
  button->OnMouseEnter();
  EXPECT_EQ(camera.fRotationValue, 0.0f);
}

TEST_F(ControlCallbacksTest, QuitButtonLeavesByTheMenuOrTheNetwork) {
  std::unique_ptr<BoutonPoussoir> kept(new BoutonPoussoir(nullptr, nullptr));
  BoutonPoussoir* quit = kept.get();
  quit->SetManager(new C_CONTROL_MANAGER(24, quit));
  SoloMenuPage = 7;
  // With this flag set, the first release only clears it and opens no menu. The second release
  // makes the request and takes the next page from SoloMenuPage, here 7.
  bResumeByShortcut = 1;
  Raise(quit, CONTROL_EVENT_LBUTTON_UP);
  EXPECT_EQ(bOpenMenusRequest, 0);
  EXPECT_EQ(bResumeByShortcut, 0);
  Raise(quit, CONTROL_EVENT_LBUTTON_UP);
  EXPECT_EQ(bOpenMenusRequest, 1);
  EXPECT_EQ(iNextPage, 7);
  // Cleared so that the check after the network release cannot pass or fail on the request made
  // just above.
  bOpenMenusRequest = 0;
  InitPackReseau();
  lpReseau->bGameStarted = 1;
  // Any value other than 7 would do: it shows that the release left the next page alone.
  iNextPage = -1;
  Raise(quit, CONTROL_EVENT_LBUTTON_UP);
  // A network game is left by the others' answer, not by the menu at once.
  EXPECT_EQ(bOpenMenusRequest, 0);
  EXPECT_EQ(iNextPage, -1);
  ClosePackReseau();
  SoloMenuPage = -1;
  iNextPage = -1;
}

// A control of the root's list is kept by the test: a button whose row is `row`.
template <class B>
std::unique_ptr<B> ButtonOfRow(int32_t row) {
  std::unique_ptr<B> button(new B(nullptr, nullptr));
  // The manager's row decides what the button does, so a test gets any of the interface's buttons
  // by its row number alone.
  button->SetManager(new C_CONTROL_MANAGER(row, button.get()));
  return button;
}

// The zoom buttons (rows 11 and 12) zoom the camera of the view shown while they are
// held: the outdoor camera by plus (11) or minus (12) its step, the anthill camera the
// other way; sliding off a held button stops it.
TEST_F(ControlCallbacksTest, ZoomButtonsZoomTheShownViewsCameraWhileHeld) {
  CameraSarvekliere inside;
  inside.AH_ZOOMSPEED = 2.0f;
  lpCameraSarvekliere = &inside;
  CameraSarvek outside{CameraSarvek::S_RECORD_ONLY{}};
  // The two speeds differ, 5 outdoors and 2 in the anthill, so a button that moved the wrong
  // camera or used the wrong step would show in the numbers.
  outside.OUTCAM_ZOOM_SPEED = 5.0f;
  lpCameraSarvek = &outside;
  // The last two fields are the speeds each camera must have while the button is held; the camera
  // of the view that is not shown must stay at 0.
  const struct {
    int32_t row;
    int state;
    float outdoor, anthill;
  } cases[] = {{11, STATE_SURFACE, 5.0f, 0.0f},
               {12, STATE_SURFACE, -5.0f, 0.0f},
               {11, STATE_ANTHILL, 0.0f, -2.0f},
               {12, STATE_ANTHILL, 0.0f, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " state " << c.state);
    ResetStateMachine();
    PushState(c.state);
    std::unique_ptr<BoutonPoussoir> button = ButtonOfRow<BoutonPoussoir>(c.row);
    ihm->SetPressedControl(button.get());
    Raise(button.get(), CONTROL_EVENT_LBUTTON_DOWN);
    EXPECT_EQ(outside.fZoomSpeed, c.outdoor);
    EXPECT_EQ(inside.fZoomSpeed, c.anthill);
    Raise(button.get(), CONTROL_EVENT_MOUSE_LEAVE);
    // No pairing of 5 or -5 with 2 or -2 adds up to 0, so the sum tells that both cameras stand
    // still.
    EXPECT_EQ(outside.fZoomSpeed + inside.fZoomSpeed, 0.0f) << "slid off";
    Raise(button.get(), CONTROL_EVENT_MOUSE_ENTER);
    EXPECT_EQ(outside.fZoomSpeed, c.outdoor) << "back on";
    EXPECT_EQ(inside.fZoomSpeed, c.anthill) << "back on";
    Raise(button.get(), CONTROL_EVENT_LBUTTON_UP);
    EXPECT_EQ(outside.fZoomSpeed, 0.0f);
    EXPECT_EQ(inside.fZoomSpeed, 0.0f);
    // The button is destroyed at the end of this round, so the root must let go of it first.
    ihm->SetPressedControl(nullptr);
  }
  // TearDown clears only the anthill camera's pointer; this one leads to a local object and has to
  // be cleared here.
  lpCameraSarvek = nullptr;
}

// The statistics buttons: the three group switches (rows 20 to 22) show one group at a
// time, and the series buttons (18, 19) step the group's shown series round its ends.
TEST_F(ControlCallbacksTest, StatisticsSwitchesPickTheGroupAndTheArrowsStepItsSeriesRoundTheEnds) {
  // The camp comes before the buttons, as the buttons work on the statistics of the player's camp,
  // number 0.
  ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), 0);
  CampJoueur = 0;
  cStatistiques* stats = lpTheCamps->GetCivilizedCamp(0)->lpStatistiques;
  ASSERT_NE(stats, nullptr);
  std::unique_ptr<C_SWITCH_BUTTON> growth = ButtonOfRow<C_SWITCH_BUTTON>(20);
  std::unique_ptr<C_SWITCH_BUTTON> rate = ButtonOfRow<C_SWITCH_BUTTON>(21);
  std::unique_ptr<C_SWITCH_BUTTON> score = ButtonOfRow<C_SWITCH_BUTTON>(22);
  std::unique_ptr<BoutonPoussoir> previous = ButtonOfRow<BoutonPoussoir>(18);
  std::unique_ptr<BoutonPoussoir> next = ButtonOfRow<BoutonPoussoir>(19);
  // No event has been raised yet: taking row 20 is what turns this switch on and makes it the
  // root's current one.
  EXPECT_TRUE(growth->IsOn()) << "the growth switch starts on and current";
  EXPECT_FALSE(rate->IsOn());
  EXPECT_EQ(ihm->lpSwitchButton, growth.get());

  const struct {
    C_SWITCH_BUTTON* pressed;
    int32_t group;
    // The title is redrawn only when the group changes, so the second press on the rate switch in
    // a row expects no redraw.
    bool redrawn;
  } switches[] = {{rate.get(), E_STATS_RATE, true},
                  {rate.get(), E_STATS_RATE, false},
                  {score.get(), E_STATS_SCORE, true},
                  {growth.get(), E_STATS_GROWTH, true}};
  for (const auto& c : switches) {
    SCOPED_TRACE(c.group);
    // Cleared before each press, so that a 1 afterwards can come only from that press.
    stats->bDrawTitle = 0;
    Raise(c.pressed, CONTROL_EVENT_LBUTTON_DOWN);
    EXPECT_EQ(stats->iCurrentGroupOfStats, c.group);
    EXPECT_EQ(stats->bDrawTitle, c.redrawn ? 1 : 0);
    EXPECT_EQ(ihm->lpSwitchButton, c.pressed);
    for (C_SWITCH_BUTTON* b : {growth.get(), rate.get(), score.get()}) EXPECT_EQ(b->IsOn(), b == c.pressed);
  }

  for (const int32_t group : {E_STATS_GROWTH, E_STATS_RATE, E_STATS_SCORE}) {
    SCOPED_TRACE(group);
    stats->iCurrentGroupOfStats = group;
    const int32_t n = stats->NbSeries(group);
    // With a single series, stepping either way would stay at 0 and the checks on the ends would
    // show nothing.
    ASSERT_GT(n, 1);
    stats->SelectedSeries[group] = 0;
    stats->bDrawTitle = 0;
    // The steps run from 0 back to n - 1, on to 0, on to 1 and back to 0, which takes in both ends
    // and one plain step each way.
    Raise(previous.get(), CONTROL_EVENT_LBUTTON_UP);
    EXPECT_EQ(stats->SelectedSeries[group], n - 1) << "back from the first to the last";
    EXPECT_EQ(stats->bDrawTitle, 1);
    Raise(next.get(), CONTROL_EVENT_LBUTTON_UP);
    EXPECT_EQ(stats->SelectedSeries[group], 0) << "on from the last to the first";
    Raise(next.get(), CONTROL_EVENT_LBUTTON_UP);
    EXPECT_EQ(stats->SelectedSeries[group], 1);
    Raise(previous.get(), CONTROL_EVENT_LBUTTON_UP);
    EXPECT_EQ(stats->SelectedSeries[group], 0);
  }
  // The switches die with this test while the root lives on until TearDown, so its pointer to the
  // last one pressed is cleared.
  ihm->lpSwitchButton = nullptr;
  C_THE_CAMPS_ClosePack();
}

// The view button (row 8) closes an open panel before it switches the view.
TEST_F(ControlCallbacksTest, TheViewButtonClosesAnOpenPanelFirst) {
  auto* list = static_cast<C_LISTBUTTON_CONTROL*>(ihm->FindByName("units"));
  // The press alone opens the panel and makes it the root's open one, which the release on the
  // view button then has to close.
  list->OnLButtonDown();
  ASSERT_EQ(ihm->lpOpenPanel, Panel("units"));
  std::unique_ptr<BoutonPoussoir> view = ButtonOfRow<BoutonPoussoir>(8);
  Raise(view.get(), CONTROL_EVENT_LBUTTON_UP);
  EXPECT_EQ(ihm->lpOpenPanel, nullptr);
  EXPECT_FALSE(list->IsOn());
}

// The map zoom buttons (rows 13 in, 14 out) zoom the map of the control panel's tab
// while they are held: the surface map on tab 0, the anthill map on tab 1.
TEST_F(ControlCallbacksTest, MapZoomButtonsZoomTheMapOfTheTabWhileHeld) {
  // The map's settings have to exist before the game interface is made below, since the minimap is
  // part of it.
  folder.Write("INI/MINIMAP.INI", "[Minimap]\r\nTailleX=180\r\nTailleY=78\r\n");
  Niveau level;
  level.SetSize(16);
  lpCodageNiveau = &level;
  // The side of the level is a global that outlives the test, so its old value is kept and put
  // back at the end. During the test it agrees with the 16 given to the level.
  const int32_t savedSide = iTailleNiveau;
  iTailleNiveau = 16;
  InterfaceJeu = new cInterfaceJeu;
  Minimap& map = InterfaceJeu->MiniMap;
  // Row 13 gives -1 and row 14 gives 1, on the map of the current tab only; the other map's speed
  // must stay 0.
  const struct {
    int32_t row, tab, surface, anthill;
  } cases[] = {{13, 0, -1, 0}, {14, 0, 1, 0}, {13, 1, 0, -1}, {14, 1, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " tab " << c.tab);
    ihm->iCurrentTab = c.tab;
    std::unique_ptr<BoutonPoussoir> button = ButtonOfRow<BoutonPoussoir>(c.row);
    ihm->SetPressedControl(button.get());
    Raise(button.get(), CONTROL_EVENT_LBUTTON_DOWN);
    EXPECT_EQ(map.iZoomSpeed, c.surface);
    EXPECT_EQ(map.iAHZoomSpeed, c.anthill);
    Raise(button.get(), CONTROL_EVENT_LBUTTON_UP);
    EXPECT_EQ(map.iZoomSpeed, 0);
    EXPECT_EQ(map.iAHZoomSpeed, 0);
    // Cleared before the button of this round is destroyed, so the root keeps no pointer to it.
    ihm->SetPressedControl(nullptr);
  }
  // The interface goes first, while the level it was made with is still in place.
  delete InterfaceJeu;
  InterfaceJeu = nullptr;
  lpCodageNiveau = nullptr;
  iTailleNiveau = savedSide;
}

}  // namespace
