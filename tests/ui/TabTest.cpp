// The control panel's tabs: which tab can become current, which board is drawn and hit,
// the block's own picture, a network game's single tab, the tab shown on the way to
// the anthill, and the plan's tooltips over the HUD counters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameState.h"
#include "net/Reseau.h"
#include "tests/ui/Colours.h"
#include "tests/ui/IhmFixture.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "ui/ControlCallbacks.h"
#include "ui/IconeVolante.h"
#include "ui/IconsAssociations.h"
#include "ui/TabControl.h"
#include "world/IconizedObject.h"
#include "world/TheCamps.h"

namespace {

// A block of three tabs at the bottom; each board, on the screen, holds one button of
// its colour at (100, 100); the second board also opens a panel.
const char* kTabs = R"([ressources]
nb=8
[0]
type=17
graf=block.grk
[1]
type=0
graf=tab.grk
[2]
type=18
[3]
type=11
graf=red.grk
[4]
type=11
graf=green.grk
[5]
type=11
graf=blue.grk
[6]
type=21
graf=tab.grk
[7]
type=20
[ihm]
controles=block
[block]
ressource=0
y=h400
onglets="t0 t1 t2"
[t0]
ressource=1
x=g0
board=b0
[t1]
ressource=1
x=g40
board=b1
[t2]
ressource=1
x=g80
board=b2
[b0]
ressource=2
x=a0
y=a0
controles=red
[b1]
ressource=2
x=a0
y=a0
controles="green list"
[b2]
ressource=2
x=a0
y=a0
controles=blue
[red]
ressource=3
x=g100
y=h100
[green]
ressource=4
x=g100
y=h100
[blue]
ressource=5
x=g100
y=h100
[list]
ressource=6
x=g300
y=h300
Panel=panel
[panel]
ressource=7
type=2
)";

}  // namespace

class TabTest : public IhmTest {
 protected:
  void SetUp() override {
    IhmTest::SetUp();
    ResetStateMachine();
    PushState(STATE_SURFACE);
    Pack("IHMGRK/block.grk", 200, 40, WHITE);  // one frame: drawn for the first tab only
    Pack("IHMGRK/tab.grk", 30, 20, BLACK);
    Pack("IHMGRK/red.grk", 20, 20, RED);
    Pack("IHMGRK/green.grk", 20, 20, GREEN);
    Pack("IHMGRK/blue.grk", 20, 20, BLUE);
  }
  void TearDown() override {
    ResetStateMachine();
    IhmTest::TearDown();
  }
  C_TAB_BLOCK_CONTROL* Block() { return static_cast<C_TAB_BLOCK_CONTROL*>(ihm->FindByName("block")); }
  void PressTab(int i) {
    C_TAB_CONTROL* tab = Block()->GetTab(i);
    SetMousePosition(tab->GetAbsX() + 2, tab->GetAbsY() + 2);
    ihm->Update();
    ihm->OnLButtonDown();
    ihm->OnLButtonUp();
  }
  WORD Drawn(int x, int y) {
    FillBack(GREY);
    ihm->Draw(0, 0, 0);
    return Pixel(x, y);
  }
  static constexpr WORD GREY = 0x4208;
};

TEST_F(TabTest, OnlyTheCurrentTabsBoardIsDrawnAndHit) {
  Build(kTabs);
  C_TAB_BLOCK_CONTROL* block = Block();
  ASSERT_EQ(block->GetTabCount(), 3);
  EXPECT_EQ(block->iDX, 200);  // the block takes its picture's size
  EXPECT_EQ(Drawn(105, 105), RED);
  SetMousePosition(105, 105);  // boards lie on the screen: they are hit at the cursor
  EXPECT_EQ(ihm->Capture(105, 105), ihm->FindByName("red"));

  PressTab(0);  // the current tab: nothing changes
  EXPECT_EQ(block->SelectTab(0), 0);
  EXPECT_EQ(block->GetCurrentTab(), 0);

  PressTab(2);
  EXPECT_EQ(block->GetCurrentTab(), 2);
  EXPECT_EQ(ihm->iCurrentTab, 2);
  EXPECT_TRUE(block->GetTab(2)->IsOn());
  EXPECT_FALSE(block->GetTab(0)->IsOn());
  EXPECT_EQ(Drawn(105, 105), BLUE);
  SetMousePosition(105, 105);
  EXPECT_EQ(ihm->Capture(105, 105), ihm->FindByName("blue"));
  // Every board's controls are found by name, shown or not.
  EXPECT_NE(ihm->FindByName("green"), nullptr);
}

TEST_F(TabTest, TheBlocksPictureHasAFrameForTheFirstTabOnly) {
  Build(kTabs);
  EXPECT_EQ(Drawn(190, 430), WHITE);
  Block()->SelectTab(1);
  EXPECT_EQ(Drawn(190, 430), GREY);
}

// The panel is drawn every frame; drawn again as it was, it only sets back what was
// drawn over it since (a text, the cursor) and leaves the rest, also what shows
// through it; what it shows changing, it is drawn anew.
TEST_F(TabTest, ThePanelDrawnAgainSetsBackWhatWasDrawnOverIt) {
  Build(kTabs);
  LPDIRECTDRAWSURFACE back = lpScreen->GetBackBuffer();
  EXPECT_EQ(Drawn(105, 105), RED);
  const int reused = back->RecordsReused();
  back->SetPixel(105, 105, WHITE);  // over the board's button
  back->SetPixel(190, 430, RED);    // over the block's picture
  back->SetPixel(300, 200, GREEN);  // beside the panel
  ihm->Draw(0, 0, 0);
  EXPECT_EQ(back->RecordsReused(), reused + 1);
  EXPECT_EQ(Pixel(105, 105), RED);
  EXPECT_EQ(Pixel(190, 430), WHITE);
  EXPECT_EQ(Pixel(300, 200), GREEN);

  Block()->SelectTab(2);
  ihm->Draw(0, 0, 0);
  EXPECT_EQ(Pixel(105, 105), BLUE);
  EXPECT_EQ(Pixel(190, 430), WHITE) << "the block's first-tab frame stays where nothing drew over it";
  EXPECT_EQ(back->RecordsReused(), reused + 1);
}

TEST_F(TabTest, AnInactiveTabNeitherBecomesNorLeavesTheCurrentOne) {
  Build(kTabs);
  C_TAB_BLOCK_CONTROL* block = Block();
  block->GetTab(1)->Deactivate();
  EXPECT_EQ(block->SelectTab(1), 0);
  EXPECT_EQ(block->GetCurrentTab(), 0);
  block->GetTab(1)->Activate();
  block->GetTab(0)->Deactivate();
  EXPECT_EQ(block->SelectTab(1), 0);
  EXPECT_EQ(block->SelectTab(2), 0);
  EXPECT_EQ(block->GetCurrentTab(), 0);
  block->GetTab(0)->Activate();
  EXPECT_EQ(block->SelectTab(1), 1);
  EXPECT_EQ(block->SelectTab(7), 0);  // no such tab
}

TEST_F(TabTest, SwitchingTabsClosesTheOpenPanel) {
  Build(kTabs);
  Block()->SelectTab(1);
  auto* list = static_cast<C_LISTBUTTON_CONTROL*>(ihm->FindByName("list"));
  ASSERT_NE(list, nullptr);
  SetMousePosition(302, 302);
  ihm->Update();
  ihm->OnLButtonDown();
  ihm->OnLButtonUp();
  ASSERT_TRUE(list->IsOn());
  ASSERT_EQ(ihm->GetOpenPanel(), list->GetPanel());
  ihm->SetMode(1);
  PressTab(0);
  EXPECT_FALSE(list->IsOn());
  EXPECT_EQ(ihm->GetOpenPanel(), nullptr);
  EXPECT_EQ(ihm->GetMode(), 0);
}

TEST_F(TabTest, ANetworkGameShowsOnlyTheFirstTab) {
  Reseau reseau;
  reseau.bGameStarted = 1;
  lpReseau = &reseau;
  Build(kTabs);
  C_TAB_BLOCK_CONTROL* block = Block();
  EXPECT_TRUE(block->GetTab(0)->IsUsable());
  for (int i : {1, 2}) {
    EXPECT_TRUE(block->GetTab(i)->IsMasked()) << i;
    EXPECT_FALSE(block->GetTab(i)->IsVisible()) << i;
    EXPECT_EQ(block->SelectTab(i), 0) << i;
  }
  lpReseau = nullptr;
}

// The command bar that every tab shares belongs to the block: drawn under the boards on
// every tab, hit where no board control is, found by name, and hidden with the panel.
TEST_F(TabTest, TheSharedBarGoesWithThePanel) {
  std::string tree = kTabs;
  tree.replace(tree.find("nb=8"), 4, "nb=10\n[8]\ntype=1\n[9]\ntype=11\ngraf=white.grk");
  const std::string tabs = "onglets=\"t0 t1 t2\"";
  tree.insert(tree.find(tabs) + tabs.size(), "\ncontroles=bar");
  tree +=
      "[bar]\nressource=8\nx=g0\ny=h0\ncontroles=\"white under\"\n[white]\nressource=9\nx=g150\ny=h-300\n"
      "[under]\nressource=9\nx=g95\ny=h-305\n";
  Pack("IHMGRK/white.grk", 20, 20, WHITE);
  Build(tree);
  C_TAB_BLOCK_CONTROL* block = Block();
  ASSERT_EQ(block->GetTabCount(), 3);
  ASSERT_EQ(block->Bars.size(), 1u);
  Controle* white = ihm->FindByName("white");
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->GetAbsY(), 100);
  for (int tab : {0, 2}) {
    block->SelectTab(tab);
    EXPECT_EQ(Drawn(155, 105), WHITE) << tab;
    EXPECT_EQ(Drawn(105, 105), tab == 0 ? RED : BLUE) << tab;  // the board lies over the bar
    SetMousePosition(155, 105);
    EXPECT_EQ(ihm->Capture(155, 105), white) << tab;
    SetMousePosition(101, 101);  // a board's button wins over the bar's under it
    EXPECT_EQ(ihm->Capture(101, 101), ihm->FindByName(tab == 0 ? "red" : "blue")) << tab;
    SetMousePosition(97, 97);
    EXPECT_EQ(ihm->Capture(97, 97), ihm->FindByName("under")) << tab;
  }
  block->Mask();  // the panel hidden, as the root hides it
  EXPECT_EQ(Drawn(155, 105), GREY);
  EXPECT_EQ(Drawn(105, 105), GREY);
  SetMousePosition(155, 105);
  EXPECT_EQ(ihm->Capture(155, 105), nullptr);
  block->Unmask();
  EXPECT_EQ(Drawn(155, 105), WHITE);
}

TEST_F(IhmTest, ATabTreeThatNamesTheWrongKindsIsRefused) {
  struct Case {
    const char* tree;
    const char* text;
  } cases[] = {
      {"[ihm]\ncontroles=block\n[block]\nressource=0\nonglets=b\n[b]\nressource=2\n",
       "C_TAB_BLOCK_CONTROL::AjouteControle : dynamic_cast return NULL : IHM.INI [block] onglets=b ([b] ressource = 2, "
       "of type 11)"},
      {"[ihm]\ncontroles=block\n[block]\nressource=0\nonglets=t\n[t]\nressource=1\nboard=x\n[x]\nressource=2\n",
       "C_TAB_CONTROL::SetFromFile : dynamic_cast return NULL : IHM.INI [t] board=x ([x] ressource = 2, of type 11)"},
      {"[ihm]\ncontroles=block\n[block]\nressource=0\nonglets=t\n[t]\nressource=1\n",
       "C_TAB_CONTROL::SetFromFile : dynamic_cast return NULL : IHM.INI [t] board="},
      {"[ihm]\ncontroles=t\n[t]\nressource=1\nboard=x\n[x]\nressource=3\n",
       "C_TAB_CONTROL::C_TAB_CONTROL : parent is not a C_TAB_BLOCK_CONTROL class : IHM.INI : [1] type"},
  };
  for (const Case& c : cases) {
    std::string caught;
    try {
      Build(std::string("[ressources]\nnb=4\n[0]\ntype=17\n[1]\ntype=0\n[2]\ntype=11\n[3]\ntype=18\n") + c.tree);
    } catch (const char* text) {
      caught = text;
    }
    EXPECT_EQ(caught, c.text);
    delete ihm;
    ihm = nullptr;
  }
}

// The plan's tooltip names the counter under the mouse: the zones start where the root
// drew the food, material and ant pictures.
TEST_F(IhmTest, ThePlansTooltipNamesTheCounterUnderTheMouse) {
  Pack("IHMGRK/ICONES/SYMBOLES/GS_Pomme1.grk", 10, 10, RED, -100, -400);
  Pack("IHMGRK/ICONES/SYMBOLES/GS_Feuille1.grk", 10, 10, RED, -200, -400);
  Pack("IHMGRK/ICONES/SYMBOLES/GS_Zedi.grk", 10, 10, RED, -300, -400);
  Build("[ressources]\nnb=1\n[0]\ntype=1\ninfobulle=7\n[ihm]\ncontroles=plan\n[plan]\nressource=0\n",
        "[7]\nSTRING=bar\n[205]\nSTRING=food\n[206]\nSTRING=material\n[207]\nSTRING=ants\n");
  Controle* plan = ihm->FindByName("plan");
  ASSERT_NE(plan, nullptr);
  // Without fonts "000" is 6 wide: a zone spans x .. x + 10 + 6 - 3 and y .. y + 9.
  struct Case {
    int x, y;
    const char* text;
  } cases[] = {{100, 400, "food"},     {113, 409, "food"}, {114, 405, "bar"}, {105, 410, "bar"},
               {200, 400, "material"}, {313, 400, "ants"}, {50, 50, "bar"}};
  for (const Case& c : cases) {
    SetMousePosition(c.x, c.y);
    EXPECT_STREQ(plan->GetInfoBulle(), c.text) << c.x << "," << c.y;
  }
  ihm->iCurrentTab = 2;  // the counters are not shown
  SetMousePosition(100, 400);
  EXPECT_STREQ(plan->GetInfoBulle(), "bar");
  Reseau reseau;
  reseau.bGameStarted = 1;
  lpReseau = &reseau;
  ihm->iCurrentTab = 0;
  SetMousePosition(200, 400);
  EXPECT_STREQ(plan->GetInfoBulle(), "bar");  // no material counter in a network game
  lpReseau = nullptr;
}

// A script that locked the panel on the first tab switched the other tabs and their
// boards off. Going to the anthill, by the view button or by the own anthill's icon,
// still shows the anthill's tab, and the view button brings its board back into use.
TEST_F(TabTest, GoingToTheAnthillShowsItsTabEvenWhenAScriptLockedThePanel) {
  Build(kTabs);
  IconsAssociations_InitPack();
  C_TAB_BLOCK_CONTROL* block = Block();
  Controle* green = ihm->FindByName("green");
  ASSERT_NE(green, nullptr);
  C_ICONIZED_OBJECT anthill;
  anthill.Camp = CampJoueur;
  anthill.IconType = ICON_ANTHILL;
  IconeVolante icon(nullptr, CONTROLE_ICONE_VOLANTE, -1, &anthill);
  ASSERT_NE(icon.GetManager(), nullptr);

  struct Case {
    const char* how;
    bool viewButton;
  } cases[] = {{"the view button", true}, {"the anthill's icon", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ResetStateMachine();
    PushState(STATE_SURFACE);
    ihm->SwitchAndLockPanel(0);
    ASSERT_FALSE(green->IsUsable());
    if (c.viewButton)
      SwitchViewWithPanel();
    else
      icon.OnLButtonDown();
    EXPECT_EQ(block->GetCurrentTab(), 1);
    EXPECT_EQ(ihm->iCurrentTab, 1);
    EXPECT_TRUE(block->GetTab(1)->IsOn());
    EXPECT_FALSE(block->GetTab(0)->IsOn());
    if (c.viewButton) {
      EXPECT_TRUE(green->IsUsable()) << "the anthill's board is in use again";
      EXPECT_FALSE(ihm->FindByName("red")->IsUsable()) << "the surface's board went out of use";
    }
    ihm->UnlockPanels();
    ihm->SwitchTab(0);
  }
}

// Whatever switched the view (the view button, the view key, a game loaded in it), the
// view entered uses its own board and not the other's: back on the surface by the key
// after the view button, the surface's orders are in use again.
TEST_F(TabTest, EachViewEnteredUsesItsOwnBoardWhateverSwitchedIt) {
  Build(kTabs);
  Controle* red = ihm->FindByName("red");
  Controle* green = ihm->FindByName("green");
  ASSERT_NE(red, nullptr);
  ASSERT_NE(green, nullptr);
  const auto enter = [this](int state) {
    ResetStateMachine();
    PushState(state);
    ihm->UseBoardOfView(state);
    ihm->SwitchTab(0);  // the tab a game loaded in either view shows
  };
  struct Case {
    const char* how;
    std::function<void()> toAnthill, toSurface;
  } cases[] = {
      {"a game loaded in each view", [] {}, [] {}},
      {"the view button, then the key", [] { SwitchViewWithPanel(); }, [this] { ihm->SwitchView(); }},
      {"the key, then the view button", [this] { ihm->SwitchView(); }, [] { SwitchViewWithPanel(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    enter(STATE_SURFACE);
    c.toAnthill();
    enter(STATE_ANTHILL);
    EXPECT_FALSE(red->IsUsable()) << "the surface's board in the anthill view";
    c.toSurface();
    enter(STATE_SURFACE);
    EXPECT_TRUE(red->IsUsable()) << "the surface's board back on the surface";
  }
}
