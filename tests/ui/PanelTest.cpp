// The panels of cartridges: which rows a level's LIST.INI gives, where Layout puts
// them, how they scroll and grey their arrows, how the list buttons open and close
// them, and the laying strip.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "render/CameraSarvekliere.h"
#include "tests/ui/Colours.h"
#include "tests/ui/IhmFixture.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

namespace {

// Three list buttons on the bottom row, each opening its panel; the arrows' resources
// 127 and 128 have a sprite of three frames.
const char* kPanels = R"([ressources]
nb=129
[0]
type=21
graf=list.grk
[1]
type=20
graf=border.grk
[2]
type=11
graf=list.grk
[84]
infobulle=84
[127]
graf=arrow.grk
[128]
graf=arrow.grk
[ihm]
controles="rooms units prefs other"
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
[other]
ressource=2
x=g300
y=h440
)";

}  // namespace

class PanelTest : public IhmTest {
 protected:
  void SetUp() override {
    IhmTest::SetUp();
    std::strcpy(szLevelsFolder, ".\\NIVEAUX\\");
    std::strcpy(szMissionName, "TEST");
    Pack("IHMGRK/list.grk", 30, 30, RED);
    RowHeight(17);
    std::vector<PackImage> arrow{Solid(8, 8, GREEN, 1), Solid(8, 8, GREEN, 1), Solid(8, 8, BLUE)};
    folder.Write("IHMGRK/arrow.grk", PackBytes(arrow));
  }
  void TearDown() override {
    ResetStateMachine();
    szMissionName[0] = 0;
    IhmTest::TearDown();
  }
  // The row sprite, of pictures h high: (480 - 90) / h - 2 rows fit; the border's
  // corners are 24 high, its side edge h.
  void RowHeight(int h) {
    std::vector<PackImage> border;
    for (int k = 0; k < 6; ++k) border.push_back(Solid(10, k == 1 ? 10 : k == 3 ? h : 24, WHITE, k < 5 ? 1 : 0));
    folder.Write("IHMGRK/border.grk", PackBytes(border));
    std::vector<PackImage> rows;
    for (int k = 0; k < 6; ++k) rows.push_back(Solid(k % 3 == 1 ? 4 : 6, h, k < 3 ? BLUE : GREEN, k < 5 ? 1 : 0));
    folder.Write("IHMGRK/LISTE/ICARTN.GRK", PackBytes(rows));
  }
  void List(const std::string& text) { folder.Write("NIVEAUX/TEST/LIST.INI", Crlf(text)); }
  C_LISTBUTTON_CONTROL* Button(const char* name) { return static_cast<C_LISTBUTTON_CONTROL*>(ihm->FindByName(name)); }
  C_PANEL_CONTROL* Panel(const char* button) { return Button(button)->GetPanel(); }
  void Press(C_LISTBUTTON_CONTROL* button) {
    SetMousePosition(button->GetAbsX() + 2, button->GetAbsY() + 2);
    ihm->Update();
    ihm->OnLButtonDown();
    ihm->OnLButtonUp();
  }
};

TEST_F(PanelTest, RowsComeFromTheKeysOfTheLevelListNotFromItsCount) {
  // nbr says 5, but only two kinds are switched off: 15 units rows and two arrows.
  List("[unite]\nnbr=5\ngunner=0\nprincess=0\n[preference]\nhoney=0\n");
  folder.Write("INI/CartridgeName.ini", Crlf("[Cartridge Name]\nCartnourrice=Nurse\n"));
  Build(kPanels, "[84]\nSTRING=\"The nurses\"\n");
  C_PANEL_CONTROL* units = Panel("units");
  ASSERT_EQ(units->GetCartridgeCount(), 17);
  EXPECT_EQ(units->GetCartridge(0)->iKind, -1);
  EXPECT_EQ(units->GetCartridge(16)->iKind, -1);
  std::vector<int32_t> kinds;
  for (int row = 1; row < 16; ++row) kinds.push_back(units->GetCartridge(row)->iKind);
  EXPECT_EQ(kinds, (std::vector<int32_t>{31, 30, 24, 26, 34, 25, 27, 35, 36, 28, 23, 37, 38, 39, 40}));
  EXPECT_STREQ(units->GetCartridge(2)->lpItemName, "Nurse");
  EXPECT_STREQ(units->GetCartridge(1)->lpItemName, "NULL");  // no name in the file
  EXPECT_STREQ(units->GetCartridge(2)->GetName(), "Cart The nurses");
  EXPECT_EQ(units->FindCartridge("Nurse"), units->GetCartridge(2));
  EXPECT_EQ(Panel("prefs")->GetCartridgeCount(), 9);
  EXPECT_EQ(Panel("rooms")->GetCartridgeCount(), 14);  // no [Salle]: every room
  EXPECT_EQ(ihm->lpUnitsPanel, units);
  EXPECT_EQ(FindCartridgeControl(30), units->GetCartridge(2));
  EXPECT_EQ(FindCartridgeControl(22), nullptr);  // switched off
}

TEST_F(PanelTest, AMissingListOffersEveryKindAndAWrongTypeIsRefused) {
  Build(kPanels);
  EXPECT_EQ(Panel("units")->GetCartridgeCount(), 19);
  EXPECT_EQ(Panel("prefs")->GetCartridgeCount(), 10);
  delete ihm;
  ihm = nullptr;

  // The refusal names the file, the panel's section and its key.
  for (const char* type : {"3", "-1", "2147483647"}) {
    std::string panels(kPanels);
    panels.replace(panels.find("type=2\n"), 7, std::string("type=") + type + "\n");
    std::string caught;
    try {
      Build(panels);
    } catch (const char* text) {
      caught = text;
    }
    EXPECT_EQ(caught, "C_PANEL_CONTROL::SetFromFile : type error : IHM.INI : [prefsPanel] type") << type;
    delete ihm;
    ihm = nullptr;
  }
}

TEST_F(PanelTest, AllRowsThatFitShowAndBothArrowsGrey) {
  Build(kPanels);  // 17-pixel rows: (480 - 90) / 17 - 2 = 20 rows fit
  C_PANEL_CONTROL* prefs = Panel("prefs");
  EXPECT_EQ(prefs->iRowsThatFit, 20);
  EXPECT_EQ(prefs->iVisibleRows, 8);
  Press(Button("prefs"));
  prefs->DrawPanel();
  EXPECT_EQ(prefs->iFirstRow, 1);
  EXPECT_EQ(prefs->iEndRow, 9);
  EXPECT_EQ(prefs->GetCartridge(0)->lpIcon->iIconState, ICON_STATE_GREY);
  EXPECT_EQ(prefs->GetCartridge(9)->lpIcon->iIconState, ICON_STATE_GREY);
}

TEST_F(PanelTest, LayoutPutsThePanelAboveItsButtonAndTheRowsUnderEachOther) {
  Build(kPanels);
  C_LISTBUTTON_CONTROL* button = Button("prefs");
  C_PANEL_CONTROL* prefs = Panel("prefs");
  Press(button);
  // 8 rows of the side edge 17 high, plus the two corners: 184 high, above y 440.
  EXPECT_EQ(prefs->iDY, 184);
  EXPECT_EQ(prefs->iY, 256);
  // x 600 - 8 would pass the screen's edge: it ends at the screen's width.
  EXPECT_EQ(prefs->iX, 640 - prefs->iColumns * 10);
  const int32_t x = prefs->iX, y = prefs->iY;
  EXPECT_EQ(prefs->GetCartridge(0)->iX, x + 6);
  EXPECT_EQ(prefs->GetCartridge(0)->iY, y + 6);
  for (int row = 1; row <= 8; ++row) {
    EXPECT_EQ(prefs->GetCartridge(row)->iX, x + 6);
    EXPECT_EQ(prefs->GetCartridge(row)->iY, y + row * 17 + 6);
    EXPECT_EQ(prefs->GetCartridge(row)->lpIcon->iX, x + 11);
  }
  EXPECT_EQ(prefs->GetCartridge(9)->iY, y + 9 * 17 + 6);
  // The arrow's icon is centred across its row, 5 pixels down.
  C_CARTRIDGE_CONTROL* upper = prefs->GetCartridge(0);
  EXPECT_EQ(upper->lpIcon->iX, upper->iX + (upper->iDX - 8) / 2);
  EXPECT_EQ(upper->lpIcon->iY, upper->iY + 5);

  // Drawn: the border's corner, a row's left end, and the grey arrow's frame.
  FillBack(BLACK);
  button->Draw(0, 0);
  EXPECT_EQ(Pixel(x, y), WHITE);
  EXPECT_EQ(Pixel(x + 6, y + 17 + 6), BLUE);
  EXPECT_EQ(Pixel(upper->lpIcon->iX + 1, upper->lpIcon->iY + 1), BLUE);
  // A closed panel is not drawn.
  Press(button);
  FillBack(BLACK);
  button->Draw(0, 0);
  EXPECT_EQ(Pixel(x, y), BLACK);
}

TEST_F(PanelTest, AHeldArrowScrollsAtEveryDrawUntilTheLastRowShows) {
  RowHeight(55);  // (480 - 90) / 55 - 2 = 5 rows fit
  Build(kPanels);
  C_PANEL_CONTROL* units = Panel("units");  // 17 item rows
  Press(Button("units"));
  ASSERT_EQ(units->iVisibleRows, 5);
  units->iScrollStep = 1;
  std::vector<int32_t> firsts;
  for (int frame = 0; frame < 16; ++frame) {
    units->DrawPanel();
    firsts.push_back(units->iFirstRow);
    EXPECT_EQ(units->GetCartridge(18)->lpIcon->iIconState == ICON_STATE_GREY, units->iEndRow == 18);
  }
  EXPECT_EQ(firsts.front(), 2);
  EXPECT_EQ(firsts.back(), 13);  // 19 rows - 5 that fit - 1
  EXPECT_EQ(units->iEndRow, 18);
  EXPECT_EQ(units->GetCartridge(0)->lpIcon->iIconState, 0);
  // The rows out of view wait out of sight.
  EXPECT_EQ(units->GetCartridge(5)->iX, 2000);
  EXPECT_EQ(units->GetCartridge(13)->iY, units->iY + 55 + 6);
}

TEST_F(PanelTest, ListButtonsOpenOnePanelAtATime) {
  ResetStateMachine();
  PushState(STATE_SURFACE);
  CampJoueur = 2;
  Ihm::SetCurrentAnthill(0);
  CameraSarvekliere camera;  // the surface is left only for an anthill camera
  lpCameraSarvekliere = &camera;
  Build(kPanels);
  C_LISTBUTTON_CONTROL* rooms = Button("rooms");
  C_LISTBUTTON_CONTROL* units = Button("units");

  // Opening the units panel fills the laying strip again: no anthill, no cells.
  ihm->lpLayingList->SetCount(4);
  Press(units);
  EXPECT_TRUE(units->IsOn());
  EXPECT_EQ(ihm->GetOpenPanel(), units->GetPanel());
  EXPECT_EQ(ihm->GetMode(), 1);
  EXPECT_EQ(ihm->lpLayingList->GetCount(), 0);

  // The rooms panel from the surface: the player's anthill, the other view.
  Press(rooms);
  EXPECT_TRUE(rooms->IsOn());
  EXPECT_FALSE(units->IsOn());
  EXPECT_EQ(ihm->GetOpenPanel(), rooms->GetPanel());
  EXPECT_EQ(ihm->GetMode(), 0);
  EXPECT_EQ(Ihm::GetCurrentAnthill(), 2);
  EXPECT_NE(GetCurrentState(), STATE_SURFACE);  // the surface view was left

  // The open one's button closes it.
  SetMousePosition(rooms->GetAbsX() + 2, rooms->GetAbsY() + 2);
  ihm->Update();
  ASSERT_EQ(ihm->GetHoveredControl(), rooms);
  Press(rooms);
  EXPECT_FALSE(rooms->IsOn());
  EXPECT_EQ(ihm->GetOpenPanel(), nullptr);
  EXPECT_EQ(ihm->GetMode(), 0);
  lpCameraSarvekliere = nullptr;
  CampJoueur = 0;
}

TEST_F(PanelTest, AnOpenPanelsRowsAreHitAndTheirIconActsForThem) {
  ResetStateMachine();
  PushState(STATE_ANTHILL);
  Build(kPanels);
  C_LISTBUTTON_CONTROL* button = Button("prefs");
  C_PANEL_CONTROL* prefs = Panel("prefs");
  C_CARTRIDGE_CONTROL* row = prefs->GetCartridge(0);  // the upper arrow, whose icon has a picture
  SetMousePosition(row->iX + 1, row->iY + 1);
  EXPECT_NE(ihm->Capture(iMouseX, iMouseY), row);  // closed: not there
  Press(button);
  SetMousePosition(row->iX + 1, row->iY + 1);
  EXPECT_EQ(ihm->Capture(iMouseX, iMouseY), row);
  SetMousePosition(row->lpIcon->iX + 1, row->lpIcon->iY + 1);
  ASSERT_EQ(ihm->Capture(iMouseX, iMouseY), row->lpIcon);
  ihm->Update();
  ihm->OnLButtonDown();
  EXPECT_EQ(ihm->GetPressedControl(), row);
  EXPECT_FALSE(row->IsOn());  // a cartridge's press does not toggle it
  EXPECT_EQ(ihm->FindByName("Cart "), prefs->GetCartridge(1));
}

TEST_F(PanelTest, RowsMoveAndArePlacedByTheirKind) {
  Build(kPanels);
  C_PANEL_CONTROL* prefs = Panel("prefs");
  auto kinds = [prefs] {
    std::vector<int32_t> k;
    for (int row = 1; row < prefs->GetCartridgeCount() - 1; ++row) k.push_back(prefs->GetCartridge(row)->iKind);
    return k;
  };
  prefs->MoveCartridge(1, 4);
  EXPECT_EQ(kinds(), (std::vector<int32_t>{4, 1, 2, 3, 5, 6, 7, 8}));
  prefs->MoveCartridge(8, 1);
  EXPECT_EQ(kinds(), (std::vector<int32_t>{1, 2, 3, 5, 6, 7, 8, 4}));
  for (int row = 0; row < prefs->GetCartridgeCount(); ++row) EXPECT_EQ(prefs->GetCartridge(row)->iRow, row);
  prefs->MoveCartridge(3, 0);  // an arrow never moves
  EXPECT_EQ(prefs->GetCartridge(0)->iKind, -1);

  EXPECT_EQ(prefs->PlaceCartridge(2, 8, 0), 1);
  EXPECT_EQ(prefs->GetCartridge(2)->iKind, 8);
  EXPECT_EQ(prefs->GetCartridge(7)->iKind, 2);
  EXPECT_TRUE(prefs->GetCartridge(2)->lpIcon->bHighlighted);
  EXPECT_EQ(prefs->PlaceCartridge(2, 99, 0), 0);
}

TEST_F(PanelTest, RefilledPanelsTakeTheLevelListAgain) {
  Build(kPanels);
  C_PANEL_CONTROL* units = Panel("units");
  C_PANEL_CONTROL* prefs = Panel("prefs");
  ASSERT_EQ(units->GetCartridgeCount(), 19);
  // The units panel is open with a row pressed; the preferences panel is switched off.
  Press(Button("units"));
  ihm->SetPressedControl(units->GetCartridge(3));
  ihm->SetHoveredControl(units->GetCartridge(3)->lpIcon);
  prefs->Deactivate();

  List("[unite]\nnbr=2\ngunner=0\nprincess=0\n[Salle]\nnbr=1\ncorridor=0\n[preference]\nhoney=0\n");
  folder.Write("INI/CartridgeName.ini", Crlf("[Cartridge Name]\nCartouvriere=Worker\n"));
  ihm->RefillPanels();

  EXPECT_EQ(units->GetCartridgeCount(), 17);
  EXPECT_EQ(Panel("rooms")->GetCartridgeCount(), 13);
  EXPECT_EQ(prefs->GetCartridgeCount(), 9);
  EXPECT_STREQ(units->GetCartridge(1)->lpItemName, "Worker");
  EXPECT_EQ(FindCartridgeControl(22), nullptr);
  // The old rows are forgotten by the root, not left pointing at freed rows.
  EXPECT_EQ(ihm->GetPressedControl(), nullptr);
  EXPECT_EQ(ihm->GetHoveredControl(), nullptr);
  // The open panel's new rows are in place at once.
  EXPECT_EQ(units->GetCartridge(0)->iX, units->iX + 6);
  EXPECT_EQ(units->GetCartridge(1)->iY, units->iY + 17 + 6);
  // The switched-off panel's new rows are off with it.
  for (int row = 0; row < prefs->GetCartridgeCount(); ++row) EXPECT_FALSE(prefs->GetCartridge(row)->IsActive());
  EXPECT_TRUE(units->GetCartridge(1)->IsActive());
}

TEST_F(PanelTest, AMissingRowSpriteIsReportedAndShowsNoRows) {
  std::filesystem::remove(folder.Path() + "/IHMGRK/LISTE/ICARTN.GRK");
  Build(kPanels);
  C_PANEL_CONTROL* units = Panel("units");
  EXPECT_EQ(units->iRowsThatFit, 0);
  EXPECT_EQ(units->iVisibleRows, 0);
  Press(Button("units"));
  units->iScrollStep = 3;
  units->DrawPanel();  // nothing to divide by, nothing to show
  for (int row = 1; row < units->GetCartridgeCount() - 1; ++row) EXPECT_EQ(units->GetCartridge(row)->iX, 2000);
}

TEST(LayingListTest, CellsAreHitWithinTheStripAndTypesHaveTheirSymbol) {
  C_LAYING_LIST list;
  list.SetCount(12);
  EXPECT_EQ(list.GetCount(), 9);
  list.SetCount(3);
  // Without pictures no cell has a size: nothing is hit.
  EXPECT_EQ(list.HitTest(0, 0, 1, 1), -1);
  struct Case {
    int32_t type, symbol;
  } cases[] = {{23, 1}, {28, 6}, {30, 7}, {32, 9}, {34, 10}, {40, 16}, {22, 0}, {29, 0}, {33, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(C_LAYING_LIST::SymbolOfInsectType(c.type), c.symbol) << c.type;
}

TEST_F(IhmTest, TheLayingStripHitsTheCellUnderThePoint) {
  Pack("IHMGRK/ICONES/LISTPONTE/PROGRESS.GRK", 20, 12, RED);
  C_LAYING_LIST list;
  list.SetCount(3);
  struct Case {
    int32_t px, py, cell;
  } cases[] = {{100, 50, 0}, {145, 55, 2}, {159, 61, 2}, {160, 55, -1}, {99, 55, -1}, {120, 62, -1}};
  for (const Case& c : cases) EXPECT_EQ(list.HitTest(100, 50, c.px, c.py), c.cell) << c.px << "," << c.py;
  list.SetCount(0);
  EXPECT_EQ(list.HitTest(100, 50, 101, 51), -1);
}
