// What the menus put on the back buffer: the grey copy of the game under them, the
// focus sparks, and the rows of a page's text lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/MenuText.h"
#include "frontend/Menus.h"
#include "tests/frontend/MenusFixture.h"

namespace {

// Green counts on a six-bit scale in both layouts, so the 5-5-5 green of 20 enters the sum as 40
// and the grey of 19 is stored as is, while 5-6-5 doubles it to 38.
TEST_F(MenusTest, TheGameUnderTheMenusIsFrozenInGrey) {
  struct Case {
    bool rgb555;
    WORD pixel, grey;
  } cases[] = {
      // 5-6-5: red 31, green 40, blue 5: (31 + 40 + 5) / 4 = 19; green 38.
      {false, static_cast<WORD>((31 << 11) | (40 << 5) | 5), static_cast<WORD>((19 << 11) | (38 << 5) | 19)},
      // 5-5-5: red 31, green 20, blue 5: (31 + 40 + 5) / 4 = 19 in all three.
      {true, static_cast<WORD>((31 << 10) | (20 << 5) | 5), static_cast<WORD>((19 << 10) | (19 << 5) | 19)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb555 ? "5-5-5" : "5-6-5");
    Open(0, c.rgb555);
    // A page that is none of the main pages: the menus open over the game.
    Make("[100]\nType=TITLE\n");
    // The picture goes on the front buffer and the grey is looked for on the back one, so the
    // check fails if the freeze does not carry the game's picture across.
    for (int y = 0; y < Front()->Height(); ++y)
      for (int x = 0; x < Front()->Width(); ++x) Front()->SetPixel(x, y, c.pixel);
    menus->GraphicFreezeGame(1);
    EXPECT_EQ(Back()->GetPixel(300, 400), c.grey);
    // Blacked out first, so the grey found next can only come from the background surface and not
    // from what the freeze left here.
    Back()->SetPixel(300, 400, 0);
    menus->Background()->AfficheSurface(Back(), 0, 0, 0);
    EXPECT_EQ(Back()->GetPixel(300, 400), c.grey) << "the background keeps the grey picture";
    // The menus go first, then the font and the screen, so the next pass can open in the other
    // pixel layout.
    menus.reset();
    ClosePackFont();
    ClosePackScreen();
  }
}

TEST_F(MenusTest, ASparkBrightensTowardWhiteAndIsCutAtTheScreensEdge) {
  for (bool rgb555 : {false, true}) {
    SCOPED_TRACE(rgb555 ? "5-5-5" : "5-6-5");
    // The screen's pixel layout decides the spark's.
    Open(0, rgb555);
    Make("[100]\nType=TITLE\n");
    // A green of 4 in six bits matches 2 in five bits, so both layouts start from the same dark
    // grey, with room left to brighten.
    const WORD dark =
        rgb555 ? static_cast<WORD>((2 << 10) | (2 << 5) | 2) : static_cast<WORD>((2 << 11) | (4 << 5) | 2);
    for (int y = 0; y < Back()->Height(); ++y)
      for (int x = 0; x < Back()->Width(); ++x) Back()->SetPixel(x, y, dark);
    MenuSpark spark;
    // The fraction is dropped: the distances below count from column 2. A reach of 15 runs past
    // the left edge and the bottom one, so the drawing has to be cut on both sides.
    spark.x = 2.5f;
    spark.y = 478.0f;
    spark.fBrightness = 2.0f;
    // The raw buffer and its pitch are taken only between the lock and the unlock; a failed lock
    // ends the test before anything is drawn through them.
    ASSERT_TRUE(lpScreen->LockBack());
    menus->DrawSpark(spark, static_cast<WORD*>(lpScreen->GetBuffer()), lpScreen->GetPitch());
    lpScreen->UnlockBack();
    // At the spark q = 1, m = 100: white. One pixel off q = 2, m = min(100, 50 x 2).
    const WORD white = rgb555 ? 0x7fff : 0xffff;
    EXPECT_EQ(Back()->GetPixel(2, 478), white);
    EXPECT_EQ(Back()->GetPixel(3, 478), white);
    // Four pixels off: q = 17, m = 5 x 2 = 10: 5-bit 2 -> (310 + 180) / 100 = 4.
    const WORD four = Back()->GetPixel(6, 478);
    // The low five bits are blue in both layouts, so one value serves both; 490 / 100 is cut to 4.
    EXPECT_EQ(four & 31, 4);
    // Past 15 pixels and outside the circle of q 225 nothing changes.
    EXPECT_EQ(Back()->GetPixel(18, 478), dark);
    // Both offsets are 12, within 15, so only the circle rules this pixel out: 144 + 144 + 1 =
    // 289, over 225.
    EXPECT_EQ(Back()->GetPixel(14, 466), dark) << "q = 145 + 1 is inside, (12, 12) is not";
    menus.reset();
    ClosePackFont();
    ClosePackScreen();
  }
}

TEST_F(MenusTest, FocusSparksCircleTheFocusedControl) {
  Open();
  iNextPage = 1;
  Make("[100]\nType=BUTTON\nSelected=1\n", "[100]\nSTRING=\"Enter the colony\"\n");
  const MenuControl& c = *menus->Control(0);
  // The bounds are checked after each of the forty steps, so a spark that strays only for a moment
  // is caught too.
  for (int frame = 0; frame < 40; ++frame) {
    Frame(30);
    for (const MenuSpark& s : menus->FocusSparks()) {
      EXPECT_GT(s.x, c.x0 - 60) << frame;
      EXPECT_LT(s.x, c.x1 + 60) << frame;
      EXPECT_GT(s.y, c.y0 - 60) << frame;
      EXPECT_LT(s.y, c.y1 + 60) << frame;
    }
  }
}

// At 800 each line keeps its own row. A leading backslash is removed and picks the heading font, a
// trailing one becomes a blank, and an empty line still takes a row.
TEST(MenuText, RowsOnAWideScreen) {
  const std::vector<std::string> lines = {"\\Winter", "Workers lost : 12\\", "A plain line of text", ""};
  const auto rows = LayoutMenuText(lines, 800);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Text, "Winter");
  EXPECT_EQ(rows[0].iFont, 15);
  EXPECT_EQ(rows[1].Text, "Workers lost : 12 ");
  EXPECT_EQ(rows[1].iFont, 17);
  EXPECT_FALSE(rows[1].bJustified) << "a line with a backslash is not justified";
  EXPECT_TRUE(rows[2].bJustified);
  EXPECT_FALSE(rows[3].bJustified);
}

// At 640 lines are joined into paragraphs until a trailing backslash or an empty line, then cut
// into rows of at most 110 characters. The two long words joined make 70 + 1 + 70 = 141, so they
// part at the blank.
TEST(MenuText, RowsOnA640Screen) {
  const std::string words(70, 'a');
  const std::vector<std::string> lines = {"\\Heading", "first part", "second part\\", "third", "", words, words};
  const auto rows = LayoutMenuText(lines, 640);
  std::vector<std::string> texts;
  for (const MenuTextRow& r : rows) {
    texts.push_back(r.Text);
    EXPECT_LE(r.Text.size(), 110u);
    EXPECT_FALSE(r.bJustified);
  }
  // Guards the indexes up to 5 used below; further rows are allowed.
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(rows[0].iFont, 8);
  EXPECT_EQ(texts[0], "Heading");
  EXPECT_EQ(texts[1], "first part second part");
  EXPECT_EQ(rows[1].iFont, 10);
  EXPECT_EQ(texts[2], "third") << "the empty line ends the paragraph";
  EXPECT_EQ(texts[3], "");
  EXPECT_EQ(texts[4], words) << "the row is cut at the last blank that fits";
  EXPECT_EQ(texts[5], words);
}

TEST_F(MenusTest, TextRowsAreDrawnAt640And800) {
  for (int resolution : {0, 1}) {
    SCOPED_TRACE(resolution);
    Open(resolution);
    // Lines left from earlier use would add rows and spoil the count below the second one.
    ClearMenuTextLines();
    std::snprintf(MenuTextLines[0], MENU_TEXT_LINE_LENGTH, "\\Winter");
    std::snprintf(MenuTextLines[1], MENU_TEXT_LINE_LENGTH, "The colony survived");
    iNextPage = 1;
    Make("[100]\nType=TEXT\nTypeParam1=0\n");
    const MenuControl& text = *menus->Control(0);
    EXPECT_EQ(text.x1, lpScreen->iWidth - 20);
    lpScreen->ClearScreen();
    for (int y = 0; y < Back()->Height(); ++y)
      for (int x = 0; x < Back()->Width(); ++x) Back()->SetPixel(x, y, 0);
    menus->DrawControl(0);
    // Font 14 gives the row height at both resolutions. With a height of 20, offsets 0 to 19 are
    // the heading, 20 to 39 the second line, and 40 to 79 must stay black.
    const int row = menus->FontHeight(14);
    int first = 0, second = 0, below = 0;
    for (int y = text.y0; y < text.y0 + 4 * row; ++y)
      for (int x = 0; x < Back()->Width(); ++x) {
        if (Back()->GetPixel(x, y) == 0) continue;
        if (y < text.y0 + row)
          ++first;
        else if (y < text.y0 + 2 * row)
          ++second;
        else
          ++below;
      }
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_EQ(below, 0);
    menus.reset();
    ClosePackFont();
    ClosePackScreen();
  }
}

// The three difficulty buttons show which one is chosen: a mark left of that one only.
TEST_F(MenusTest, TheChosenDifficultyIsMarked) {
  Open();
  Make(
      "[100]\nType=BUTTON\nEffect=LAUNCHNEWCAMPAIGN_EASY\n[101]\nType=BUTTON\nEffect=LAUNCHNEWCAMPAIGN_MEDIUM\n"
      "[102]\nType=BUTTON\nEffect=LAUNCHNEWCAMPAIGN_HARD\n",
      "[100]\nSTRING=\"Easy\"\n[101]\nSTRING=\"Medium\"\n[102]\nSTRING=\"Hard\"\n");
  // The difficulty is a global, put back at the end for the tests that follow.
  const int saved = Difficulty;
  for (int chosen = 1; chosen <= 3; ++chosen) {
    Difficulty = chosen;
    for (int i = 0; i < 3; ++i) {
      for (int y = 0; y < Back()->Height(); ++y)
        for (int x = 0; x < Back()->Width(); ++x) Back()->SetPixel(x, y, 0);
      // Each button is drawn alone on a black buffer, so a neighbour's mark cannot be counted as
      // its own.
      menus->DrawControl(i);
      const MenuControl& c = *menus->Control(i);
      int marked = 0;
      // Only the 24 columns left of the button are counted, which keeps its caption out; a button
      // starting at column 10 has just columns 0 to 9 to look at.
      for (int y = c.y0; y <= c.y1; ++y)
        for (int x = std::max(0, c.x0 - 24); x < c.x0; ++x) marked += Back()->GetPixel(x, y) != 0;
      // Difficulties run from 1 and buttons from 0, so difficulty 2 marks button 1. The comparison
      // also fails when another button carries a mark.
      EXPECT_EQ(marked > 0, i == chosen - 1) << "difficulty " << chosen << ", button " << i;
    }
  }
  Difficulty = saved;
}

}  // namespace
