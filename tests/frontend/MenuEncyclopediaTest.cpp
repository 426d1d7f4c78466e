// The encyclopedia page of the menus: the sample article with its pictures, and an
// article longer than the page scrolled by the arrows, the wheel and the keys.
#include <string>
#include <vector>

#include "frontend/Encyclopedia.h"
#include "frontend/MenuEncyclopedia.h"
#include "tests/frontend/MenusFixture.h"

namespace {

std::string ScrambledPage(const std::string& title, const std::string& body) {
  std::string out(1, static_cast<char>(ENCYCLO_TITLE_START));
  for (char c : title) out += static_cast<char>(c ^ ENCYCLO_DEFAULT_KEY);
  out += static_cast<char>(ENCYCLO_TITLE_END);
  for (char c : body + "[") out += static_cast<char>(c ^ ENCYCLO_DEFAULT_KEY);
  return out;
}

const char kEncyclopediaPage[] = "[0]\nType=PAGE_ENCYCLOPEDIE\nTypeParam1=%s\nTypeParam2=%s\n";

std::string Page(const char* file, const char* title) {
  char text[256];
  std::snprintf(text, sizeof text, kEncyclopediaPage, file, title);
  return text;
}

TEST_F(MenusTest, TheSampleArticleShowsItsTextAndPictures) {
  Open();
  Make(Page(".\\ENCYCLO\\ENCYCLO.DAT", "Fourmis"));
  int pictures = 0, lines = 0;
  for (const auto& item : menus->Encyclopedia().Items()) {
    if (item->iKind == ENCYCLO_ITEM_PICTURE) {
      ++pictures;
      EXPECT_NE(item->lpPicture, nullptr);
    } else {
      ++lines;
    }
  }
  EXPECT_EQ(pictures, 2);
  EXPECT_GT(lines, 8);
  EXPECT_EQ(menus->Encyclopedia().ControlIndex(), 0);
  // Drawn over a cleared screen: the article's pixels are there.
  Frame();
  EXPECT_GT(CountNot(Back(), 0), 1000);

  // An unknown title or file leaves the page empty, and it cannot scroll.
  menus.reset();
  Make(Page(".\\ENCYCLO\\ENCYCLO.DAT", "Nothing"));
  EXPECT_TRUE(menus->Encyclopedia().Items().empty());
  EXPECT_EQ(menus->Encyclopedia().ScrollLimit(), 0);
  Key(17);
  EXPECT_EQ(menus->Control(0)->iValue, 0);
}

TEST_F(MenusTest, ALongArticleScrollsByArrowsWheelAndKeys) {
  Open();
  std::string body;
  for (int i = 0; i < 80; ++i) body += "Line " + std::to_string(i) + "$";
  folder.Write("LONG.DAT", ScrambledPage("Long", body));
  Make(Page("LONG.DAT", "Long"));
  const MenuControl* c = menus->Control(0);
  const int limit = menus->Encyclopedia().ScrollLimit(), line = menus->FontHeight(0);
  ASSERT_LT(limit, -200);
  // Down and the wheel backward go a line of font 0 down; Up and the wheel forward back.
  Key(17);
  EXPECT_EQ(c->iValue, -line);
  Wheel(false);
  Frame();
  EXPECT_EQ(c->iValue, -2 * line);
  Key(18);
  EXPECT_EQ(c->iValue, -line);
  Key(18);
  Key(18);
  EXPECT_EQ(c->iValue, 0);
  // Page Down two thirds of the page; End and Home to the ends.
  Key(25);
  EXPECT_EQ(c->iValue, -(c->y1 - c->y0) * 2 / 3);
  Key(23);
  EXPECT_EQ(c->iValue, limit);
  Key(17);
  EXPECT_EQ(c->iValue, limit);
  Key(22);
  EXPECT_EQ(c->iValue, 0);
  // The up arrow cannot be used at the top; the down arrow held moves 2 pixels a frame.
  MoveTo((menus->Encyclopedia().UpArrow().left + menus->Encyclopedia().UpArrow().right) / 2,
         (menus->Encyclopedia().UpArrow().top + menus->Encyclopedia().UpArrow().bottom) / 2);
  PressLeft();
  Frame();
  EXPECT_EQ(c->iValue, 0);
  MoveTo((menus->Encyclopedia().DownArrow().left + menus->Encyclopedia().DownArrow().right) / 2,
         (menus->Encyclopedia().DownArrow().top + menus->Encyclopedia().DownArrow().bottom) / 2);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(c->iValue, -6);
  ReleaseLeft();
  Frame();
  EXPECT_EQ(c->iValue, -6);
}

}  // namespace
