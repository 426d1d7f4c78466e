// The sample game's control panel read from its own IHM.INI and pictures: what the bar
// says over its counters, and where the rows of a pop-up panel put their names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/Chronos.h"
#include "core/GameState.h"
#include "core/Service.h"
#include "render/CameraSarvekliere.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "tests/render/DisplayFixture.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "ui/Ihm.h"
#include "ui/OrderButtons.h"
#include "ui/TabControl.h"
#include "ui/ZoneTexte.h"

class PanelSampleTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenScreen(0);
    EnterBuiltData();
    if (HasFatalFailure()) return;
    Time.dwBegin = 0;
    Time.dwCurrent = 0;
    // The panels size their rows by the fonts' widths: the fonts come first, as in the game.
    testing::internal::CaptureStdout();
    InitPackFont();
    testing::internal::GetCapturedStdout();
    InitPackIHM();
    InitPackZoneTexte();
  }
  void TearDown() override {
    ClosePackZoneTexte();
    ClosePackIHM();
    ClosePackFont();
    DisplayTest::TearDown();
  }
  static void Frame(int x, int y, DWORD time) {
    Time.dwCurrent = time;
    SetMousePosition(x, y);
    UpdateIHM(20);
  }

  struct Services : IFontServices {
    int ModeInterface() override { return 0; }
    int VitesseJeu() override { return 1; }
  } services;
  cScopedService<IFontServices> installed{FontServices, &services};
};

// The counters lie over the text zone, itself a child of the bar: the hovered control
// there is the zone, and it has to give the bar's explanation of the counter.
TEST_F(PanelSampleTest, HoveringACounterTellsWhatItCounts) {
  ASSERT_NE(ihm, nullptr);
  ASSERT_NE(ihm->FindByName("ZoneTexte"), nullptr);
  const struct { int picture, text; } cases[] = {{IHM_GS_POMME1, 205}, {IHM_GS_FEUILLE1, 206}, {IHM_GS_ZEDI, 207}};
  DWORD now = 1000;
  for (const auto& c : cases) {
    const Unit* symbol = ihm->GetSprite(c.picture);
    ASSERT_NE(symbol, nullptr);
    const int x = symbol->iCoinX + 2, y = symbol->iCoinY + 2;
    Frame(x, y, now);
    Frame(x, y, now + 1500);
    Controle* hovered = ihm->GetHoveredControl();
    ASSERT_NE(hovered, nullptr) << c.text;
    ASSERT_NE(ihm->GetTexte(c.text), nullptr);
    ASSERT_STRNE(ihm->GetTexte(c.text), "");
    EXPECT_STREQ(hovered->GetInfoBulle(), ihm->GetTexte(c.text)) << hovered->GetName();
    Frame(320, 100, now + 1600);  // away, so that the next counter starts its own delay
    now += 2000;
  }
  // Beside the counters the bar has nothing to say.
  const Unit* zedi = ihm->GetSprite(IHM_GS_ZEDI);
  Frame(zedi->iCoinX + 200, zedi->iCoinY + 2, now);
  Frame(zedi->iCoinX + 200, zedi->iCoinY + 2, now + 1500);
  if (Controle* hovered = ihm->GetHoveredControl()) {
    const char* text = hovered->GetInfoBulle();
    for (int t : {205, 206, 207}) EXPECT_FALSE(text && std::string(text) == ihm->GetTexte(t)) << t;
  }
}

// Every row's icon sits in the row's left end: the row's name starts after that piece,
// so the icon drawn over the row never covers the first letters of the name, and the
// name ends before the figures at the right end. The frame closes round the rows.
TEST_F(PanelSampleTest, RowsLieInTheirFrameWithNamesRightOfTheirIcons) {
  ASSERT_NE(lpPolices[10], nullptr);
  for (const char* name : {"BoutonCons", "BoutonPont", "BoutonRegl"}) {
    auto* button = dynamic_cast<C_LISTBUTTON_CONTROL*>(ihm->FindByName(name));
    ASSERT_NE(button, nullptr) << name;
    C_PANEL_CONTROL* panel = button->GetPanel();
    ASSERT_NE(panel, nullptr) << name;
    ASSERT_NE(panel->lpRowSprite, nullptr);
    panel->Layout();
    const AtomGraf* leftEnd = panel->lpRowSprite->TabAtomes[0];
    const AtomGraf* litLeftEnd = panel->lpRowSprite->TabAtomes[3];
    ASSERT_GT(panel->GetCartridgeCount(), 2) << name;
    for (int32_t row = panel->iFirstRow; row < panel->iEndRow && row < panel->GetCartridgeCount() - 1; ++row) {
      const C_CARTRIDGE_CONTROL* cartridge = panel->Cartridges[static_cast<size_t>(row)];
      ASSERT_NE(cartridge->lpIcon, nullptr);
      const int32_t iconRight = cartridge->lpIcon->iX + cartridge->lpIcon->iDX;
      EXPECT_LE(iconRight, cartridge->iX + leftEnd->Header.iWidth) << name << " row " << row;
      EXPECT_LE(iconRight, cartridge->iX + litLeftEnd->Header.iWidth) << name << " lit row " << row;
      EXPECT_LE(cartridge->lpIcon->iY + cartridge->lpIcon->iDY, cartridge->iY + cartridge->iDY);
    }
    // A room's name ends before its cost's symbol.
    for (int32_t row = panel->iFirstRow; panel->iPanelType == 0 && row < panel->iEndRow; ++row) {
      const C_CARTRIDGE_CONTROL* cartridge = panel->Cartridges[static_cast<size_t>(row)];
      if (cartridge->iKind == -1) continue;
      int32_t width = 0;
      for (const char* ch = cartridge->lpLabel; ch && *ch; ++ch)
        width += lpPolices[10]->LargeurCaractere(static_cast<BYTE>(*ch)) + 2;
      const int32_t left = cartridge->iX + leftEnd->Header.iWidth;
      EXPECT_LE(left + width, left + cartridge->iDX - leftEnd->Header.iWidth - 45) << cartridge->lpLabel;
    }
    // The frame holds every placed row, the arrows too, and ends where its button starts:
    // a row over the button would take the mouse from it while it is pressed.
    EXPECT_LE(panel->iY + panel->iDY, button->GetAbsY()) << name;
    for (int32_t row = 0; row < panel->GetCartridgeCount(); ++row) {
      const C_CARTRIDGE_CONTROL* cartridge = panel->Cartridges[static_cast<size_t>(row)];
      if (cartridge->iX == 2000) continue;  // out of sight
      EXPECT_GE(cartridge->iY, panel->iY) << name << " row " << row;
      EXPECT_LE(cartridge->iY + cartridge->iDY, panel->iY + panel->iDY) << name << " row " << row;
      EXPECT_LE(cartridge->iX + cartridge->iDX, panel->iX + panel->iDX) << name << " row " << row;
    }
  }
}

// Each tab stands for its view: pressed in the other view it takes the player there
// (the game pops the view shown, and the mission brings the other), its board showing;
// pressed in its own view it changes nothing. The press goes through the root as the
// window's mouse messages do.
TEST_F(PanelSampleTest, EachTabTakesThePlayerToItsView) {
  CameraSarvekliere camera;  // the surface is left only for an anthill camera
  lpCameraSarvekliere = &camera;
  const struct {
    int view;
    const char* tab;
    int shownTab;  // the tab the control panel shows after the press
    bool leaves;
  } cases[] = {{STATE_SURFACE, "OngletFourmiliere", 1, true},
               {STATE_SURFACE, "OngletUnites", 0, false},
               {STATE_ANTHILL, "OngletUnites", 0, true},
               {STATE_ANTHILL, "OngletFourmiliere", 1, false}};
  DWORD now = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    ResetStateMachine();
    PushState(c.view);
    ASSERT_NE(ihm->lpTabBlock, nullptr);
    ihm->SwitchTab(c.view == STATE_ANTHILL ? 1 : 0);
    Controle* tab = ihm->FindByName(c.tab);
    ASSERT_NE(tab, nullptr);
    Frame(tab->GetAbsX() + 2, tab->GetAbsY() + 2, now);
    ihm->OnLButtonDown();
    ihm->OnLButtonUp();
    EXPECT_EQ(ihm->iCurrentTab, c.shownTab);
    EXPECT_EQ(ihm->lpTabBlock->GetCurrentTab(), c.shownTab);
    EXPECT_EQ(GetCurrentState() != c.view, c.leaves);
    now += 1000;
  }
  ResetStateMachine();
  lpCameraSarvekliere = nullptr;
}

// From the surface with the anthill's board shown (as the panel keys show it), a
// click on the rooms button takes the player to his anthill; the units and work
// buttons open their panels where he is. The press and the release go through the
// root as the window's mouse messages do.
TEST_F(PanelSampleTest, OnlyTheRoomsButtonLeavesTheSurface) {
  CameraSarvekliere camera;  // the surface is left only for an anthill camera
  lpCameraSarvekliere = &camera;
  const struct {
    const char* button;
    bool leaves;
  } cases[] = {{"BoutonPont", false}, {"BoutonRegl", false}, {"BoutonCons", true}};
  DWORD now = 1000;
  for (const auto& c : cases) {
    ResetStateMachine();
    PushState(STATE_SURFACE);
    ihm->SwitchTab(1);
    ASSERT_EQ(ihm->iCurrentTab, 1) << c.button;
    auto* button = dynamic_cast<C_LISTBUTTON_CONTROL*>(ihm->FindByName(c.button));
    ASSERT_NE(button, nullptr);
    Frame(button->GetAbsX() + 2, button->GetAbsY() + 2, now + 100);
    ASSERT_EQ(ihm->GetHoveredControl(), button) << c.button;
    ihm->OnLButtonDown();
    Frame(button->GetAbsX() + 2, button->GetAbsY() + 2, now + 200);
    ihm->OnLButtonUp();
    Frame(button->GetAbsX() + 2, button->GetAbsY() + 2, now + 300);
    EXPECT_TRUE(button->IsOn()) << c.button;
    EXPECT_EQ(GetCurrentState() != STATE_SURFACE, c.leaves) << c.button;
    // Closed again, for the next case.
    if (button->IsOn()) button->SetOff();
    if (ihm->lpTabBlock) ihm->lpTabBlock->SelectTab(0);
    now += 1000;
  }
  ResetStateMachine();
  lpCameraSarvekliere = nullptr;
}
