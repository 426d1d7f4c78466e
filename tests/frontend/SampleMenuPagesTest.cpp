// The sample's page files as the game reads them: every page the game asks for by
// name is named in MENUS.INI [GENERAL] and exists, and the pages of a network game
// offer what a player in that situation may do, with their texts clear of their
// buttons on every screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "frontend/MenuPreferences.h"
#include "frontend/MenuText.h"
#include "frontend/Menus.h"
#include "render/Font.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "tests/frontend/MenusFixture.h"

namespace {

// The pages the game asks for by name. The sample's campaign has one chapter, so
// that the pages of the second and third campaigns are never asked for.
std::vector<S_NAMED_MENU_PAGE> PagesTheGameShows() {
  std::vector<S_NAMED_MENU_PAGE> shown;
  for (const S_NAMED_MENU_PAGE& p : NamedMenuPages())
    if (p.page != &Campaign2Page && p.page != &Campaign3Page) shown.push_back(p);
  return shown;
}

class SampleMenuPagesTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    namespace fs = std::filesystem;
    for (const char* name : {"MENUS.INI", "MENUS_TRAD.INI", "RACEMENU_TRAD.INI"})
      fs::copy_file(fs::path(BuiltDataFolder()) / "INI" / name, fs::path("INI") / name);
    // The page identifiers come with the player's settings; without the sample's
    // settings every other test finds the defaults.
    fs::remove("INI/MenuPreferences.ini");
    LoadMenuPreferences();
  }
  void TearDown() override {
    for (const S_NAMED_MENU_PAGE& p : NamedMenuPages()) *p.page = -1;
    ClearMenuTextLines();
    MenusTest::TearDown();
  }
  // The effects of the page's controls that a player can press.
  std::vector<int> Pressable(int page) {
    menus->SetPage(page, 0);
    std::vector<int> effects;
    for (int i = 0; i < MENU_NB_CONTROLS; ++i)
      if (const MenuControl* c = menus->Control(i); c && (c->iType == MENU_BUTTON || c->KeyValue >= 0))
        effects.push_back(c->iEffect);
    return effects;
  }
};

TEST_F(SampleMenuPagesTest, EveryPageTheGameShowsIsNamedAndExists) {
  Open();
  menus = std::make_unique<cMenus>();
  for (const S_NAMED_MENU_PAGE& p : PagesTheGameShows()) {
    SCOPED_TRACE(p.key);
    ASSERT_GE(*p.page, 0) << "MENUS.INI [GENERAL] does not name it";
    EXPECT_NE(menus->Page(*p.page), nullptr) << "page " << *p.page << " has no control";
  }
}

// The player who opened the menu resumes the game for all or leaves it; the others
// wait or leave, and cannot take the menu away from that player; a lost connection
// leaves the session; the resynchronisation offers nothing that could break it off.
// Every way out of a network game leaves its session first, then leads to a page
// whose way to the main menu closes the game left behind; a network game won or lost
// ends there too, never on a campaign's next mission.
TEST_F(SampleMenuPagesTest, TheNetworkPagesOfferWhatThePlayerMayDo) {
  Open();
  menus = std::make_unique<cMenus>();
  const struct {
    const char* name;
    int page;
    bool resumes;
    bool leaves;
  } cases[] = {{"ActorMultiMenuPage", ActorMultiMenuPage, true, true},
               {"PassifMasterMultiMenuPage", PassifMasterMultiMenuPage, false, true},
               {"PassifGuestMultiMenuPage", PassifGuestMultiMenuPage, false, true},
               {"DisconnectedPage", DisconnectedPage, false, true},
               {"VictoryMultiPage", VictoryMultiPage, false, true},
               {"DefeatMultiPage", DefeatMultiPage, false, true},
               {"ResynchroPage", ResynchroPage, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(menus->Page(c.page), nullptr);
    const std::vector<int> effects = Pressable(c.page);
    const auto has = [&](int effect) { return std::find(effects.begin(), effects.end(), effect) != effects.end(); };
    EXPECT_EQ(has(EFFECT_RESUME), c.resumes);
    EXPECT_EQ(has(EFFECT_CLOSESESSION), c.leaves);
    if (!c.leaves && !c.resumes) {
      EXPECT_TRUE(effects.empty()) << effects.size() << " controls to press";
    }
    // Leaving the session is not enough: the game under the menus must go too.
    EXPECT_FALSE(has(EFFECT_GOTOMAINMENU)) << "the main menu before the session is left";
    EXPECT_FALSE(has(EFFECT_LAUNCHFOLLOWINGSCENARIO)) << "a campaign's next mission";
    for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
      const MenuControl* leave = menus->Control(i);
      if (!leave || leave->iEffect != EFFECT_CLOSESESSION) continue;
      const int next = leave->Link;
      EXPECT_EQ(Pressable(next), std::vector<int>{EFFECT_GOTOMAINMENU}) << "page " << next;
      menus->SetPage(c.page, 0);
    }
  }
}

// A lost connection, with Enter: the session is left, then the main menu is asked for.
TEST_F(SampleMenuPagesTest, EnterLeadsFromALostConnectionToTheMainMenu) {
  Open();
  iNextPage = DisconnectedPage;
  menus = std::make_unique<cMenus>();
  ASSERT_EQ(menus->CurrentPage(), DisconnectedPage);
  EXPECT_EQ(Key(13), EFFECT_CLOSESESSION);
  ASSERT_NE(menus->CurrentPage(), DisconnectedPage);
  EXPECT_EQ(Key(13), EFFECT_GOTOMAINMENU);
}

// On the pages where the player names something (a map, a player, a saved game, a
// network game) the typed letters go into the name field at once.
TEST_F(SampleMenuPagesTest, ANameFieldTakesTheTypedTextWithoutAClick) {
  Open();
  menus = std::make_unique<cMenus>();
  for (int page : {6, 12, 13, 14, 20}) {
    SCOPED_TRACE(page);
    menus->SetPage(page, 0);
    Key('a');
    Key('b');
    const MenuControl* field = nullptr;
    for (int i = 0; i < MENU_NB_CONTROLS; ++i)
      if (const MenuControl* c = menus->Control(i); c && c->iType == MENU_EDITTEXT) field = c;
    ASSERT_NE(field, nullptr);
    EXPECT_NE(std::string(field->szText).find("ab"), std::string::npos) << field->szText;
  }
}

// The briefing can be left: Esc (and its Back button) leave the loaded mission for the
// main menu; Enter starts it.
TEST_F(SampleMenuPagesTest, TheBriefingStartsWithEnterAndIsLeftWithEsc) {
  Open();
  iNextPage = BriefingPage;
  menus = std::make_unique<cMenus>();
  ASSERT_EQ(menus->CurrentPage(), BriefingPage);
  const std::vector<int> effects = Pressable(BriefingPage);
  EXPECT_NE(std::find(effects.begin(), effects.end(), EFFECT_GOTOMAINMENU), effects.end());
  EXPECT_EQ(Key(27), EFFECT_GOTOMAINMENU);
  menus->SetPage(BriefingPage, 0);
  EXPECT_EQ(Key(13), EFFECT_RESUME);
}

// The skirmish set-up's alliance boxes, one per camp down the camps' rows, stand each
// in its own row: none covers the next.
TEST_F(SampleMenuPagesTest, TheAllianceBoxesOfASkirmishDoNotOverlap) {
  Open();
  menus = std::make_unique<cMenus>();
  ASSERT_GE(SkirmishConfigPage, 0);
  MenuPage* page = menus->Page(SkirmishConfigPage);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Controls[1], nullptr);
  std::snprintf(page->Controls[1]->szText, MENU_TEXT_LENGTH, "TRIO");
  menus->SetPage(SkirmishConfigPage, 0);
  std::vector<const MenuControl*> boxes;
  for (int i = 0; i < MENU_NB_CONTROLS; ++i)
    if (const MenuControl* c = menus->Control(i); c && c->iType == MENU_CHECKBOX) boxes.push_back(c);
  ASSERT_EQ(boxes.size(), 3u);
  std::sort(boxes.begin(), boxes.end(), [](const MenuControl* a, const MenuControl* b) { return a->y0 < b->y0; });
  for (size_t i = 1; i < boxes.size(); ++i)
    EXPECT_LE(boxes[i - 1]->y1, boxes[i]->y0) << "box " << i - 1 << " reaches into box " << i;
  // The set-up page made a skirmish of the game to come; the next test has none.
  bSkirmish = 0;
}

// A click on the winter report's button goes on with the game, as Enter does.
TEST_F(SampleMenuPagesTest, AClickOnTheWinterReportsButtonGoesOn) {
  Open();
  iNextPage = WinterPage;
  menus = std::make_unique<cMenus>();
  ASSERT_EQ(menus->CurrentPage(), WinterPage);
  Point(2);
  Frame();
  PressLeft();
  int result = Frame();
  ReleaseLeft();
  if (result == -1) result = Frame();
  EXPECT_EQ(result, EFFECT_RESUME);
}

// The texts of the pages that tell the player what happens are read, and their rows
// end above the button under them on the smallest and a larger screen.
TEST_F(SampleMenuPagesTest, TheNetworkPagesTextsStandClearOfTheirButtons) {
  for (int resolution : {0, 1}) {
    SCOPED_TRACE(resolution);
    Open(resolution);
    menus = std::make_unique<cMenus>();
    for (int page : {PassifMasterMultiMenuPage, PassifGuestMultiMenuPage, ResynchroPage}) {
      SCOPED_TRACE(page);
      menus->SetPage(page, 0);
      const MenuControl* text = nullptr;
      const MenuControl* below = nullptr;
      for (int i = 0; i < MENU_NB_CONTROLS; ++i)
        if (const MenuControl* c = menus->Control(i); c && c->iType == MENU_TEXT)
          text = c;
        else if (c && text && !below)
          below = c;
      ASSERT_NE(text, nullptr);
      std::vector<std::string> lines(std::begin(MenuTextLines), std::end(MenuTextLines));
      EXPECT_FALSE(lines[0].empty());
      EXPECT_NE(lines[0], "NULL");
      // The rows down to the last one that shows anything.
      int rows = 0, row = 0;
      for (const MenuTextRow& r : LayoutMenuText(lines, lpScreen->iWidth)) {
        ++row;
        if (!r.Text.empty()) rows = row;
      }
      EXPECT_GT(rows, 0);
      const int bottom = text->y0 + rows * menus->FontHeight(14);
      EXPECT_LE(bottom, lpScreen->iHeight);
      if (below) {
        EXPECT_LT(bottom, below->y0);
      }
    }
    // The next screen is opened anew.
    menus.reset();
    ClosePackFont();
    ClosePackSprite();
    ClosePackScreen();
  }
}

}  // namespace
