#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "render/Font.h"
#include "render/FontTexts.h"
#include "tests/render/DisplayFixture.h"

namespace {

// A glyph sheet of 12 x 16 cells with one-pixel separators. Each glyph is a column of
// pixels at its last column (so its width is that column + 1) and a pixel at its first.
const int CW = 12, CH = 16, SW = 16 * (CW + 1), SH = 16 * (CH + 1);
const uint16_t INK = 0x07E0, SEP = 0xF81F;

struct Glyph {
  int code, width;
};
const Glyph Glyphs[] = {{'A', 7}, {'B', 5}, {'C', 6}, {'W', 11}, {0, 4}};

PackImage FixtureSheet() {
  PackImage im{SW, SH, 0, 0, 4, 0, std::vector<uint16_t>(static_cast<size_t>(SW) * SH, 0)};
  for (int y = 0; y < SH; ++y)
    for (int x = 0; x < SW; ++x)
      if (x % (CW + 1) == CW || y % (CH + 1) == CH) im.pixels[static_cast<size_t>(y) * SW + x] = SEP;
  for (const Glyph& g : Glyphs) {
    const int x0 = (g.code % 16) * (CW + 1), y0 = (g.code / 16) * (CH + 1);
    // Cell 0 keeps its top row and left column black: that is how the cell size is read.
    for (int y = 3; y < 13; ++y) im.pixels[static_cast<size_t>(y0 + y) * SW + x0 + g.width - 1] = INK;
    im.pixels[static_cast<size_t>(y0 + 5) * SW + x0 + 1] = INK;
  }
  return im;
}

int Advance(char c) {
  for (const Glyph& g : Glyphs)
    if (g.code == c) return g.width + 2;
  return c == ' ' ? 6 + 2 : 2;
}

// The in-game interface's two values, as the tests set them.
int speed = 1;
int mode = 0;
struct TestFontServices : IFontServices {
  int ModeInterface() override { return mode; }
  int VitesseJeu() override { return speed; }
};

}  // namespace

class FontTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    folder.Write("FNT/TEST.GRK", PackBytes({FixtureSheet()}));
    saved1 = lpPolices[1];
    speed = 1;
    mode = 0;
  }
  void TearDown() override {
    lpPolices[1] = saved1;
    font.reset();
    DisplayTest::TearDown();
  }
  cFont& Open(int resolution = 0) {
    OpenScreen(resolution);
    font = std::make_unique<cFont>(".\\fnt\\test.grk", 3);
    return *font;
  }
  // Fills the back buffer with a grey that no glyph uses.
  void Grey() {
    for (int y = 0; y < Back()->Height(); ++y)
      for (int x = 0; x < Back()->Width(); ++x) Back()->SetPixel(x, y, 0x4208);
  }
  // x of the ink columns drawn on row `y` of the back buffer.
  std::vector<int> InkColumns(int y) {
    std::vector<int> xs;
    for (int x = 0; x < Back()->Width(); ++x)
      if (Back()->GetPixel(x, y) == INK) xs.push_back(x);
    return xs;
  }

  std::unique_ptr<cFont> font;
  cFont* saved1 = nullptr;
  TestFontServices fontServices;
  cScopedService<IFontServices> fontService{FontServices, &fontServices};
};

TEST_F(FontTest, CellsWidthsAndTheBlankAreMeasuredFromTheSheet) {
  folder.Write("INI/FONT.INI", "[INIT]\nCHARACTER_DELAY=300\n[SCROLL]\nVITESSE=25\n[RAPPROCHEMENT]\nFONT3=-2\n");
  cFont& f = Open();
  EXPECT_EQ(f.iLargeurCellule, 12);
  EXPECT_EQ(f.iHauteurCellule, 16);
  EXPECT_EQ(f.wCouleurSeparateur, SEP);
  for (const Glyph& g : Glyphs) EXPECT_EQ(f.TabLargeur[g.code], g.width) << g.code;
  EXPECT_EQ(f.TabLargeur['Z'], 0);
  // (7 + 5 + 6 + 11 + 4 + 5 / 2) / 5 - 1: the rounded mean of the non-zero widths minus one.
  EXPECT_EQ(f.TabLargeur[' '], 6);
  EXPECT_EQ(f.LargeurChaine("AB"), 9 + 7 - 2);
  EXPECT_EQ(f.LargeurChaine("A B"), 9 + 8 + 7 - 2);
  EXPECT_EQ(f.iCharacterDelay, 300);
  EXPECT_EQ(f.iFontDelay, 100);
  EXPECT_EQ(f.iVitesse, 25);
  EXPECT_EQ(f.iRapprochement, -2);
}

TEST_F(FontTest, BadSheetsAreRefused) {
  OpenScreen(0);
  // A sheet too small for 16 x 16 cells, and a pack without any image.
  PackImage small = FixtureSheet();
  small.width = 40;
  small.height = SH;
  small.pixels.resize(static_cast<size_t>(40) * SH);
  folder.Write("FNT/SMALL.GRK", PackBytes({small}));
  folder.Write("FNT/EMPTY.GRK", PackBytes({}));
  EXPECT_THROW(cFont(".\\FNT\\SMALL.GRK", 0), const char*);
  EXPECT_THROW(cFont(".\\FNT\\EMPTY.GRK", 0), const char*);
  EXPECT_THROW(cFont(".\\FNT\\MISSING.GRK", 0), const char*);
}

TEST_F(FontTest, PlacementInARectangle) {
  cFont& f = Open(1);  // 800 x 600: the low placement uses the whole rectangle
  const RECT r{100, 40, 200, 140};
  struct Case {
    const char* text;
    DWORD flags;
    int x, y;
  } cases[] = {
      {"BC", 3, 100 + 50 - 6, 40},         // width 13, centred
      {"BC", 2, 200 - 13, 40},             // right-aligned
      {"BC$AAAA", 0xC, 100, 50 + 40 - 8},  // the width stops at "$"; centred vertically
      {"BC", 0x8, 100, 40 + 100 - 16},     // low, on a screen taller than 480
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    f.PositionneChaine(c.text, c.flags, &r, &x, &y);
    EXPECT_EQ(x, c.x) << c.text << " " << c.flags;
    EXPECT_EQ(y, c.y) << c.text << " " << c.flags;
  }
}

TEST_F(FontTest, ADrawnLineOfTextPutsEachGlyphAtItsAdvance) {
  cFont& f = Open();
  Grey();
  f.AfficheChaine("AB CW", 100, 50);
  // Row 5 of the cells holds every glyph's first pixel (column 1) and its last column.
  std::vector<int> expected;
  int x = 100;
  for (char c : std::string("AB CW")) {
    if (c != ' ') {
      expected.push_back(x + 1);
      if (Advance(c) - 2 - 1 != 1) expected.push_back(x + Advance(c) - 2 - 1);
    }
    x += Advance(c);
  }
  EXPECT_EQ(InkColumns(50 + 5), expected);
  // The glyphs' black pixels are transparent and nothing is drawn above the line.
  EXPECT_EQ(Back()->GetPixel(100, 55), 0x4208);
  EXPECT_TRUE(InkColumns(49).empty());
  EXPECT_EQ(InkColumns(50 + 3), (std::vector<int>{100 + 6, 109 + 4, 124 + 5, 132 + 10}));
  // Only as many rows as the glyphs hold are drawn.
  EXPECT_TRUE(InkColumns(50 + 13).empty());
}

TEST_F(FontTest, ACharacterThatWouldReachTheRightEdgeStartsANewLine) {
  cFont& f = Open();
  Grey();
  // "A" advances 9: from 625 it would end at 634, and "W" (13) from 634 would pass 640.
  f.AfficheChaine("AW", 625, 10);
  EXPECT_EQ(InkColumns(10 + 3), std::vector<int>{625 + 6});
  EXPECT_EQ(InkColumns(10 + 16 + 3), std::vector<int>());  // the W that did not fit is dropped
  Grey();
  const RECT r{620, 200, 640, 260};
  EXPECT_EQ(f.AfficheChaineRect("AW$B", &r, 0), 2 * 16);
  EXPECT_EQ(InkColumns(200 + 3), std::vector<int>{620 + 6});
  EXPECT_EQ(InkColumns(216 + 3), std::vector<int>{620 + 10});  // W redrawn at the left edge
  EXPECT_EQ(InkColumns(232 + 3), std::vector<int>{620 + 4});   // after "$"
}

TEST_F(FontTest, JustifiedTextSpreadsTheSpaceOverItsBlanks) {
  cFont& f = Open();
  struct Case {
    const char* text;
    int left, right;
    std::vector<int> inkAtRow3;
  } cases[] = {
      // "A B" is 22 wide; a 62-wide rectangle widens the blank by 40.
      {"A B", 100, 162, {106, 100 + 9 + 8 + 40 + 4}},
      // No blank: nothing is spread.
      {"AB", 100, 164, {106, 113}},
      // Two blanks share the space; too narrow a box gives each blank at most -4.
      {"A A A", 100, 120, {106, 100 + 9 + 4 + 6, 100 + 2 * (9 + 4) + 6}},
  };
  for (const Case& c : cases) {
    Grey();
    const RECT r{c.left, 300, c.right, 320};
    EXPECT_EQ(f.AfficheChaineRect(c.text, &r, TEXTE_JUSTIFIE), 0);
    EXPECT_EQ(InkColumns(303), c.inkAtRow3) << c.text;
  }
}

TEST_F(FontTest, MultiLineLayoutBreaksWhereTheScreenIsFull) {
  cFont& f = Open();
  lpPolices[1] = &f;
  // Lines of a laid-out text, as strings, and their count.
  auto lines = [](const cTextLine& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.iMaxCharOnX;) {
      std::string l(t.lpString + i);
      out.push_back(l);
      i += static_cast<int>(l.size()) + 1;
    }
    return out;
  };
  {
    cTextLine t("AB$BC", nullptr, -1, 1000, TEXTE_MULTILIGNES);
    EXPECT_EQ(lines(t), (std::vector<std::string>{"AB ", "BC "}));
    EXPECT_EQ(t.iMaxCharOnX, 8);
    // Centred in the 480 - 90 pixels above the interface panel.
    EXPECT_EQ(t.rc.left, 0);
    EXPECT_EQ(t.rc.right, 640);
    EXPECT_EQ(t.rc.top, (390 - 32) / 2);
    EXPECT_EQ(t.rc.bottom, (32 + 390) / 2);
  }
  {
    // No blank: each line takes as many W (13 each) as fit in 640, i.e. 49 (635 pixels).
    cTextLine t(std::string(100, 'W').c_str(), nullptr, -1, 1000, TEXTE_MULTILIGNES);
    EXPECT_EQ(lines(t), (std::vector<std::string>{std::string(49, 'W'), std::string(49, 'W'), "WW "}));
  }
  {
    // Words break after their last blank; no line could have taken its next word.
    std::string text;
    for (int i = 0; i < 40; ++i) text += std::string(1 + i % 7, 'W') + (i % 3 ? "A " : "B ");
    cTextLine t(text.c_str(), nullptr, -1, 1000, TEXTE_MULTILIGNES);
    std::vector<std::string> ls = lines(t);
    ASSERT_GT(ls.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < ls.size(); ++i) {
      EXPECT_LE(f.LargeurChaine(ls[i].c_str()), 640) << i;
      if (i + 1 < ls.size()) {
        EXPECT_EQ(ls[i].back(), ' ');
        const std::string next = ls[i + 1].substr(0, ls[i + 1].find(' '));
        EXPECT_GT(f.LargeurChaine((ls[i] + next).c_str()), 640) << i;
      }
      joined += ls[i];
    }
    EXPECT_EQ(joined, text + " ");
  }
  {
    // Every "$" inserts a byte: far more than a 30-byte margin, and all of it is kept.
    std::string text;
    for (int i = 0; i < 200; ++i) text += "A$";
    cTextLine t(text.c_str(), nullptr, -1, 1000, TEXTE_MULTILIGNES);
    EXPECT_EQ(lines(t).size(), 201u);
    EXPECT_EQ(t.iMaxCharOnX, 200 * 3 + 2);
    EXPECT_LE(static_cast<size_t>(t.iMaxCharOnX), t.iTaille);
    const int slot = f.AjouteTexte(&t);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(std::string(f.Textes[0].lpString + 200 * 3 - 3), "A ");
  }
}

TEST_F(FontTest, SlotsOfQueuedTexts) {
  cFont& f = Open();
  lpPolices[1] = &f;
  const RECT r{0, 0, 640, 40};
  cTextLine plain("AB", &r, -1, 1000, 0);
  cTextLine multi("A$B", &r, -1, 1000, TEXTE_MULTILIGNES);
  cTextLine title("ABC", &r, -1, 1000, TEXTE_PROGRESSIF);
  EXPECT_EQ(f.AjouteTexte(&multi), 0);
  EXPECT_EQ(f.AjouteTexte(&plain), 1);
  // A second multi-line text (the same place on the screen) takes the first free slot
  // and empties the earlier one: the two would be drawn over each other.
  EXPECT_EQ(f.AjouteTexte(&multi), 2);
  EXPECT_EQ(f.Textes[0].lpString, nullptr);
  EXPECT_EQ(f.AjouteTexte(&plain), 0);
  EXPECT_EQ(f.AjouteTexte(&title), 3);
  EXPECT_EQ(f.AjouteTexte(&plain), 4);
  EXPECT_EQ(f.SupprimeTexte(0), 0);
  EXPECT_EQ(f.SupprimeTexte(0), -1);
  // A multi-line text in slot 0 empties the later one of slot 2 as well.
  EXPECT_EQ(f.AjouteTexte(&multi), 0);
  EXPECT_NE(f.Textes[1].lpString, nullptr);
  EXPECT_EQ(f.Textes[2].lpString, nullptr);
  // A sliding title takes the first slot holding one when it comes before a free slot.
  EXPECT_EQ(f.AjouteTexte(&title), 2);
  EXPECT_EQ(f.Textes[3].lpString, nullptr);
  EXPECT_EQ(f.ConcateneTexte(4, "C"), 0);
  EXPECT_STREQ(f.Textes[4].lpString, "AB - C");
  EXPECT_EQ(f.ConcateneTexte(16, "C"), -1);
  EXPECT_EQ(f.ConcateneTexte(3, "C"), -1);
  int added = 0;
  while (f.AjouteTexte(&plain) >= 0) ++added;
  EXPECT_EQ(added, 16 - 4);
  EXPECT_EQ(f.AjouteTexte(&plain), -1);
  f.DesactiveTextes();
  for (const cTextLine& t : f.Textes) EXPECT_EQ(t.bDisabled, 1);
  f.ActiveTextes();
  f.VideTextes();
  for (const cTextLine& t : f.Textes) EXPECT_EQ(t.lpString, nullptr);
}

TEST_F(FontTest, TypedOutTextsFollowGameTimeAndSpeed) {
  folder.Write("INI/FONT.INI", "[INIT]\nCHARACTER_DELAY=1000\n");
  cFont& f = Open();
  struct Case {
    int speed, stepMs;
    std::vector<int> shown;  // characters shown after each step
  } cases[] = {
      {1, 500, {0, 1, 1, 2, 2, 3, 3, 4}},
      {2, 500, {0, 0, 0, 1, 1, 1, 1, 2}},
      {1, 2500, {2, 5, 5, 5}},
  };
  for (const Case& c : cases) {
    speed = c.speed;
    const RECT r{0, 100, 640, 140};
    cTextLine line("ABCAB", &r, -1, 3000, TEXTE_DEFILANT | 0xC);
    const int slot = f.AjouteTexte(&line);
    ASSERT_GE(slot, 0);
    for (size_t i = 0; i < c.shown.size(); ++i) {
      f.AfficheTextes(c.stepMs);
      EXPECT_EQ(f.Textes[slot].lNumberOfCharacterToDraw, c.shown[i]) << c.speed << " step " << i;
    }
    // Once every character shows the counter stops and the display time runs down.
    if (c.shown.back() == 5) {
      EXPECT_EQ(f.Textes[slot].lSequentialCurrentCounter, -1);
      EXPECT_EQ(f.Textes[slot].lTime, 3000 - 2500 * 2);
    }
    f.VideTextes();
  }
}

TEST_F(FontTest, TimeDelayModeAndDisabledTexts) {
  cFont& f = Open();
  const RECT r{0, 100, 640, 140};
  cTextLine timed("AB", &r, 100, 120, 0xC);
  cTextLine hiddenIn2("AB", &r, -1, TEXTE_PERMANENT, 0xC | TEXTE_CACHE_MODE2);
  cTextLine onlyIn2("AB", &r, -1, TEXTE_PERMANENT, 0xC | TEXTE_SEUL_MODE2);
  f.AjouteTexte(&timed);
  f.AjouteTexte(&hiddenIn2);
  f.AjouteTexte(&onlyIn2);
  mode = 2;
  f.AfficheTextes(60);  // the delay runs: 40 left
  EXPECT_EQ(f.Textes[0].lDelayBeforeDraw, 40);
  EXPECT_EQ(f.Textes[0].lTime, 120);
  EXPECT_EQ(f.Textes[1].lNumberOfCharacterToDraw, 0);  // hidden in mode 2
  EXPECT_EQ(f.Textes[2].lNumberOfCharacterToDraw, 2);
  f.AfficheTextes(60);  // -20: drawn from the next frame
  f.AfficheTextes(60);
  EXPECT_EQ(f.Textes[0].lTime, 60);
  f.DesactiveTextes();
  f.AfficheTextes(100);
  EXPECT_EQ(f.Textes[0].lTime, 60);
  f.ActiveTextes();
  f.AfficheTextes(100);  // -40
  EXPECT_NE(f.Textes[0].lpString, nullptr);
  f.AfficheTextes(10);  // removed
  EXPECT_EQ(f.Textes[0].lpString, nullptr);
  EXPECT_EQ(f.Textes[1].lTime, TEXTE_PERMANENT);
}

TEST_F(FontTest, ScrollingTextsMoveAtVitessePixelsPerSecond) {
  folder.Write("INI/FONT.INI", "[SCROLL]\nVITESSE=20\n");
  cFont& f = Open();
  const RECT r{200, 100, 300, 116};
  cTextLine line("AB", &r, -1, TEXTE_PERMANENT, TEXTE_CLIP | 0xC);
  const int slot = f.AjouteTexte(&line);
  const int steps[] = {49, 1, 30, 30, 40};
  const int pixels[] = {0, 1, 1, 2, 3};
  for (size_t i = 0; i < 5; ++i) {
    f.AfficheTextes(steps[i]);
    EXPECT_EQ(f.Textes[slot].NbPixelDrawn, pixels[i]) << i;
  }
  // After 100 + 9 + 7 pixels both characters have left the box on the left: freed.
  int guard = 0;
  while (f.Textes[slot].lpString && ++guard < 1000) f.AfficheTextes(50);
  EXPECT_EQ(guard, 100 + 16 - 3);
}

TEST_F(FontTest, TheGameFontsLoadFromTheBuiltData) {
  CopyBuiltData(folder.Path());
  OpenScreen(0);
  std::vector<std::string> traces;
  static std::vector<std::string>* sink;
  sink = &traces;
  TRACE_HOOK old = SetTraceHook([](const char* t) { sink->push_back(t); });
  InitPackFont();
  SetTraceHook(old);
  EXPECT_EQ(bSurfacesEnMemoireSysteme, 0);
  EXPECT_NE(std::find(traces.begin(), traces.end(), "InitPackFont : OK\n"), traces.end());
  for (int i = 0; i < NB_POLICES; ++i) {
    ASSERT_NE(lpPolices[i], nullptr) << i;
    cFont& f = *lpPolices[i];
    EXPECT_GE(f.iHauteurCellule, 10) << i;
    // Windows-1252 letters, digits, accented capitals and the euro sign all have glyphs.
    for (int code : {int('A'), int('z'), int('0'), 0xC9, 0x80, 0xE7})
      EXPECT_GT(f.TabLargeur[code], 0) << i << " " << code;
    EXPECT_EQ(f.TabLargeur[0x81], 0) << i;
    EXPECT_GT(f.LargeurChaine("Mm"), f.LargeurChaine("ii")) << i;
    EXPECT_EQ(f.lpPlanche->AtomeCourant()->lpSurface->bVideoMemory, 0) << i;
  }
  ASSERT_NE(lpMasqueTitre, nullptr);
  const RECT r{0, 0, 640, 40};
  cTextLine t("Bienvenue", &r, -1, 500, 0);
  ASSERT_EQ(lpPolices[4]->AjouteTexte(&t), 0);
  DesactiveTextesPolices();
  EXPECT_EQ(lpPolices[4]->Textes[0].bDisabled, 1);
  ActiveTextesPolices();
  AfficheTextesPolices(100);
  EXPECT_EQ(lpPolices[4]->Textes[0].lTime, 400);
  ClearPackFont();
  EXPECT_EQ(lpPolices[4]->Textes[0].lpString, nullptr);
  ClosePackFont();
  for (cFont* f : lpPolices) EXPECT_EQ(f, nullptr);
  EXPECT_EQ(lpMasqueTitre, nullptr);
}

TEST_F(FontTest, PlacedTextsSlideTowardTheirLine) {
  cFont& f = Open();
  const RECT r{0, 0, 640, 400};
  cTextLine up("AB", &r, -1, TEXTE_PERMANENT, 0);
  cTextLine low("AB", &r, -1, TEXTE_PERMANENT, TEXTE_BAS);
  cTextLine centred("AB", &r, -1, TEXTE_PERMANENT, TEXTE_CENTRE_Y);
  f.AjouteTexte(&up);
  f.AjouteTexte(&low);
  f.AjouteTexte(&centred);
  int x = 0, y = 0;
  // Halfway toward bottom - 16 - 90, then toward bottom - 16 on a 480-line screen.
  std::vector<int> ups, lows;
  for (int i = 0; i < 12; ++i) {
    f.PositionneTexte(0, up.dwFlags, &x, &y);
    ups.push_back(y);
    f.PositionneTexte(1, low.dwFlags, &x, &y);
    lows.push_back(y);
  }
  EXPECT_EQ(ups[0], 200 - 8 - 45);
  EXPECT_EQ(ups[1], 147 + (400 - 147) / 2 - 8 - 45);
  EXPECT_EQ(ups.back(), 293);
  EXPECT_EQ(lows[0], 200 - 8);
  EXPECT_EQ(lows.back(), 400 - 16 - 1);
  f.PositionneTexte(2, centred.dwFlags, &x, &y);
  EXPECT_EQ(y, 200 - 8);
  EXPECT_EQ(f.Textes[2].rc.top, 0);  // left alone
}

TEST_F(FontTest, MultiLineTextsAreCentredOnTheScreen) {
  cFont& f = Open();
  lpPolices[1] = &f;
  Grey();
  cTextLine t("AB$BC", nullptr, -1, 500, TEXTE_MULTILIGNES);
  f.AjouteTexte(&t);
  f.AfficheTextes(100);  // the single-line pass leaves it alone
  EXPECT_EQ(CountNot(Back(), 0x4208), 0);
  f.AfficheTextesMultiLignes(100);
  // Line "AB " is 22 wide: x = (640 + 6 + 2 - 22 + 2) / 2; "BC " is 21 wide.
  EXPECT_EQ(InkColumns(179 + 3), (std::vector<int>{314 + 6, 314 + 9 + 4}));
  EXPECT_EQ(InkColumns(195 + 3), (std::vector<int>{314 + 4, 314 + 7 + 5}));
  EXPECT_EQ(f.Textes[0].lTime, 400);
}

TEST_F(FontTest, SlidingTitlesSwingUnderTheirBox) {
  folder.Write("INI/FONT.INI", "[INIT]\nFONT_DELAY=100\n");
  cFont& f = Open();
  const RECT r{100, 200, 200, 216};
  cTextLine narrow("AB", &r, -1, TEXTE_PERMANENT, TEXTE_PROGRESSIF | TEXTE_CENTRE_Y);
  f.AjouteTexte(&narrow);
  Grey();
  f.AfficheTextes(100);
  EXPECT_EQ(InkColumns(200 + 3), (std::vector<int>{106, 113}));  // drawn from the left edge
  cTextLine wide("WWWWWWWWWW", &r, -1, TEXTE_PERMANENT, TEXTE_PROGRESSIF | TEXTE_CENTRE_Y);
  ASSERT_EQ(f.AjouteTexte(&wide), 0);  // replaces the other title
  int least = 1000, most = -1;
  for (int i = 0; i < 130; ++i) {
    Grey();
    f.AfficheTextes(i == 0 ? 150 : 100);
    const int d = f.Textes[0].iDecalX;
    least = std::min(least, d);
    most = std::max(most, d);
    // Cut to the box on both sides.
    for (int xx : InkColumns(200 + 3)) {
      EXPECT_GE(xx, 100);
      EXPECT_LT(xx, 200);
    }
    // The first glyph's last column, 10 pixels into it, shows while inside the box.
    if (d <= 10) {
      EXPECT_EQ(InkColumns(203).front(), 100 - d + 10);
    }
  }
  EXPECT_EQ(f.Textes[0].lSequentialCurrentCounter, 50);
  EXPECT_EQ(least, 0);
  EXPECT_EQ(most, 128 - 100 - 1);  // (sin + 1) x 28 x 0.5, truncated, never quite 28
}
