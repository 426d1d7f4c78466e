// What clicks on the panels' rows, the hold buttons and the quit button do.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Options.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "render/CameraSarvekliere.h"
#include "tests/ui/Colours.h"
#include "tests/ui/IhmFixture.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "world/Niveaux.h"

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

class ControlCallbacksTest : public IhmTest {
 protected:
  void SetUp() override {
    IhmTest::SetUp();
    std::strcpy(szLevelsFolder, ".\\NIVEAUX\\");
    std::strcpy(szMissionName, "TEST");
    Pack("IHMGRK/list.grk", 30, 30, RED);
    std::vector<PackImage> border, rows;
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
  void TearDown() override {
    lpInsecteTypes = nullptr;
    lpCameraSarvekliere = nullptr;
    ResetStateMachine();
    szMissionName[0] = 0;
    IhmTest::TearDown();
  }
  C_PANEL_CONTROL* Panel(const char* button) {
    return static_cast<C_LISTBUTTON_CONTROL*>(ihm->FindByName(button))->GetPanel();
  }
  static void Raise(Controle* c, int32_t event) { c->GetManager()->RaiseEvent(event); }
  // A left click on a row: its press, then its release.
  static void Click(C_CARTRIDGE_CONTROL* row) {
    ihm->SetPressedControl(row);
    Raise(row, CONTROL_EVENT_LBUTTON_DOWN);
    Raise(row, CONTROL_EVENT_LBUTTON_UP);
  }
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
  types.lpFeatures[row->iKind]->MaxUnit = 2;
  std::vector<int32_t> counts;
  for (int i = 0; i < 11; ++i) {
    Click(row);
    counts.push_back(row->iValueC);
  }
  EXPECT_EQ(counts, (std::vector<int32_t>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20}));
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
    Raise(target, CONTROL_EVENT_MOUSE_ENTER);
    EXPECT_TRUE(target->IsOn()) << name;
    Raise(target, CONTROL_EVENT_LBUTTON_UP);
    expected.insert(expected.begin() + 4, expected.front());
    expected.erase(expected.begin());
    EXPECT_EQ(Kinds(panel), expected) << name;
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
  EXPECT_EQ(units->iScrollStep, 1);
  EXPECT_EQ(lower->lpIcon->iIconState, 1);
  Raise(lower, CONTROL_EVENT_LBUTTON_UP);
  EXPECT_EQ(units->iScrollStep, 0);
  EXPECT_EQ(lower->lpIcon->iIconState, 0);
  // A row dragged onto an arrow scrolls the panel.
  C_CARTRIDGE_CONTROL* row = units->GetCartridge(3);
  ihm->SetPressedControl(row);
  Raise(row, CONTROL_EVENT_LBUTTON_DOWN);
  Raise(upper, CONTROL_EVENT_MOUSE_ENTER);
  EXPECT_EQ(units->iScrollStep, -1);
  EXPECT_EQ(upper->lpIcon->iIconState, 1);
}

TEST_F(ControlCallbacksTest, ARightClickFlipsTheCostOnlyToASecondCost) {
  C_CARTRIDGE_CONTROL* row = Panel("rooms")->GetCartridge(1);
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
  button->OnMouseEnter();
  EXPECT_EQ(camera.fRotationValue, 0.0f);
}

TEST_F(ControlCallbacksTest, QuitButtonLeavesByTheMenuOrTheNetwork) {
  std::unique_ptr<BoutonPoussoir> kept(new BoutonPoussoir(nullptr, nullptr));
  BoutonPoussoir* quit = kept.get();
  quit->SetManager(new C_CONTROL_MANAGER(24, quit));
  SoloMenuPage = 7;
  bResumeByShortcut = 1;
  Raise(quit, CONTROL_EVENT_LBUTTON_UP);
  EXPECT_EQ(bOpenMenusRequest, 0);
  EXPECT_EQ(bResumeByShortcut, 0);
  Raise(quit, CONTROL_EVENT_LBUTTON_UP);
  EXPECT_EQ(bOpenMenusRequest, 1);
  EXPECT_EQ(iNextPage, 7);
  bOpenMenusRequest = 0;
  InitPackReseau();
  lpReseau->bGameStarted = 1;
  iNextPage = -1;
  Raise(quit, CONTROL_EVENT_LBUTTON_UP);
  // A network game is left by the others' answer, not by the menu at once.
  EXPECT_EQ(bOpenMenusRequest, 0);
  EXPECT_EQ(iNextPage, -1);
  ClosePackReseau();
  SoloMenuPage = -1;
  iNextPage = -1;
}

}  // namespace
