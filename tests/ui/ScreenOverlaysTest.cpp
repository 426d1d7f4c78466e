// What the screen makes of what the simulation and the network show over the view:
// the fonts' texts and how far they are written, the waiting screen's words and grey
// picture, the winter countdown's snow and the statistics' graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/Statistiques.h"
#include "render/Font.h"
#include "surface/Seasons.h"
#include "tests/render/DisplayFixture.h"
#include "ui/InterfaceJeu.h"
#include "ui/ScreenOverlays.h"
#include "ui/ScreenPlayerInterface.h"
#include "ui/StatisticsGraph.h"
#include "ui/WaitingScreen.h"

namespace {

// A glyph sheet of 12 x 16 cells with one-pixel separators; every glyph is blank.
PackImage BlankFontSheet() {
  const int cw = 12, ch = 16, w = 16 * (cw + 1), h = 16 * (ch + 1);
  PackImage im{w, h, 0, 0, 4, 0, std::vector<uint16_t>(static_cast<size_t>(w) * h, 0)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x % (cw + 1) == cw || y % (ch + 1) == ch) im.pixels[static_cast<size_t>(y) * w + x] = 0xF81F;
  return im;
}

class ScreenOverlays : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    folder.Write("FNT/MSG.GRK", PackBytes({BlankFontSheet()}));
    OpenScreen(0);
    saved = lpPolices[kFont];
    font = std::make_unique<cFont>(".\\fnt\\msg.grk", kFont);
    lpPolices[kFont] = font.get();
  }
  void TearDown() override {
    lpPolices[kFont] = saved;
    font.reset();
    DisplayTest::TearDown();
  }

  static constexpr int kFont = 5;
  cScreenPlayerInterface screen;
  std::unique_ptr<cFont> font;
  cFont* saved = nullptr;
};

// A text's progress follows the font: written out, then gone when the font drops it.
TEST_F(ScreenOverlays, ATextsProgressIsHowFarItsFontWroteIt) {
  const RECT box{0, 0, 640, 480};
  const int32_t slot = screen.ShowText(kFont, "OK", box, -1, 100, OVERLAY_TEXT_MULTILINE);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(screen.TextProgress(kFont, slot), OVERLAY_TEXT_TYPING);
  cTextLine& line = font->Textes[slot];
  line.lNumberOfCharacterToDraw = std::min(line.iMaxCharOnX, static_cast<int>(line.iTaille) - 1);
  EXPECT_EQ(screen.TextProgress(kFont, slot), OVERLAY_TEXT_SHOWN);
  font->SupprimeTexte(slot);
  EXPECT_EQ(screen.TextProgress(kFont, slot), OVERLAY_TEXT_GONE);

  // No such font, a font that does not exist, a slot out of range, a full font.
  for (int32_t f : {20, -1, 19}) EXPECT_EQ(screen.ShowText(f, "x", box, -1, 100, 0), -1) << f;
  for (int32_t s : {-1, NB_TEXTES}) EXPECT_EQ(screen.TextProgress(kFont, s), OVERLAY_TEXT_GONE) << s;
  cTextLine filler("x", nullptr, -1, 60000, 0);
  for (int i = 0; i < NB_TEXTES; ++i) ASSERT_GE(font->AjouteTexte(&filler), 0);
  EXPECT_EQ(screen.ShowText(kFont, "x", box, -1, 100, 0), -1);
}

// Who is awaited and what the number means, on the host and on a guest; a player with
// no name is called by its number.
TEST(WaitingScreenWords, EachLineNamesThePlayerAndSaysWhatItsNumberIs) {
  const S_WAITING_TEXTS texts;
  const struct {
    bool host;
    S_WAITING_PLAYER player;
    const char* line;
    int font;
  } cases[] = {
      {true, {1, "Ann", 0, 31}, "Waiting for Ann: dropped in 31 s", 16},
      {true, {0, "Bo", 1, 40}, "Bo: ready", 17},
      {false, {0, "Bo", 0, 40}, "Waiting for Bo ...", 16},
      {false, {1, "Ann", 1, 40}, "Ann: ready", 17},
      {true, {2, "", 0, 12}, "Waiting for Player 3: dropped in 12 s", 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WaitingScreenLine(texts, c.host, c.player), c.line);
    EXPECT_EQ(WaitingScreenFont(c.player), c.font) << c.line;
  }
}

// The words come from the menus' texts; a pattern is never a printf format, and a text
// the file lacks stays as built in.
TEST(WaitingScreenWords, TheMenusTextsGiveTheWords) {
  TempDataFolder folder;
  folder.Write("INI/MENUS_TRAD.INI",
               "[9800]\nSTRING=\"%s attendu : exclu dans %d s (100%%) %n %x\"\n[9803]\nSTRING=\"Joueur %d\"\n");
  const S_WAITING_TEXTS texts = ReadWaitingTexts();
  EXPECT_EQ(WaitingScreenLine(texts, true, {0, "Ann", 0, 9}), "Ann attendu : exclu dans 9 s (100%) %n %x");
  EXPECT_EQ(WaitingScreenLine(texts, true, {3, "", 0, 9}), "Joueur 4 attendu : exclu dans 9 s (100%) %n %x");
  EXPECT_EQ(WaitingScreenLine(texts, true, {0, "Ann", 1, 9}), "Ann: ready");
}

// The grey picture of the waiting screen, on both kinds of 16-bit screens.
TEST_F(DisplayTest, TheWaitingScreensPictureIsGrey) {
  struct Case {
    bool rgb555;
    WORD pixel, grey;
  };
  const Case cases[] = {
      {false, 0xF800, static_cast<WORD>((31 / 4) * 0x841)},              // red
      {false, 0x07E0, static_cast<WORD>((63 / 4) * 0x841)},              // green, 6 bits
      {false, 0xFFFF, static_cast<WORD>(((31 + 63 + 31) / 4) * 0x841)},  // white
      {true, 0x7C00, static_cast<WORD>((31 / 4) * 0x421)},               // red
      {true, 0x03E0, static_cast<WORD>((2 * 31 / 4) * 0x421)},           // green counts twice
      {true, 0x4210, static_cast<WORD>(((16 + 32 + 16) / 4) * 0x421)},   // mid grey stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixel);
    OpenScreen(0, c.rgb555);
    LPDIRECTDRAWSURFACE back = Back();
    for (int y = 0; y < back->Height(); ++y)
      for (int x = 0; x < back->Width(); ++x) back->SetPixel(x, y, c.pixel);
    back->SetPixel(3, 2, 0);
    cScreenPlayerInterface fresh;
    fresh.CaptureWaitingScreen(true);
    ASSERT_EQ(fresh.WaitingPictureWidth(), lpScreen->GetWidth());
    const std::vector<uint16_t>& picture = fresh.WaitingPicture();
    ASSERT_EQ(picture.size(), static_cast<size_t>(lpScreen->GetWidth() * lpScreen->GetHeight()));
    EXPECT_EQ(picture[0], c.grey);
    EXPECT_EQ(picture[static_cast<size_t>(2 * lpScreen->GetWidth() + 3)], 0);
    EXPECT_EQ(picture.back(), c.grey);
    ClosePackScreen();
    ResetV3aHost();
  }
}

// The frame step draws the build's date and time while the stamp is on: white text
// with its black shadow one pixel down and right, in the top-left corner only.
TEST_F(DisplayTest, TheBuildStampShowsOnlyWhileItIsOn) {
  OpenScreen(0);
  LPDIRECTDRAWSURFACE back = Back();
  auto count = [back](WORD pixel, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += back->GetPixel(x, y) == pixel;
    return n;
  };
  const WORD ground = 0x4208;
  for (const BYTE on : {0, 1, 0}) {
    SCOPED_TRACE(static_cast<int>(on));
    for (int y = 0; y < back->Height(); ++y)
      for (int x = 0; x < back->Width(); ++x) back->SetPixel(x, y, ground);
    bShowBuildStamp = on;
    UpdateInterfaceJeu(50);
    const int white = count(0xFFFF, 0, 0, back->Width(), back->Height());
    const int black = count(0, 0, 0, back->Width(), back->Height());
    if (!on) {
      EXPECT_EQ(white + black, 0);
      continue;
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(black, 0);
    EXPECT_EQ(white, count(0xFFFF, 14, 14, 320, 40)) << "the text starts at (14, 14)";
    // Each white pixel's lower-right neighbour is white or shadow.
    int shadowed = 0;
    for (int y = 14; y < 40; ++y)
      for (int x = 14; x < 320; ++x)
        if (back->GetPixel(x, y) == 0xFFFF) shadowed += back->GetPixel(x + 1, y + 1) != ground;
    EXPECT_EQ(shadowed, white);
  }
  bShowBuildStamp = 0;
}

TEST(WinterCounterSnow, FlakesBlendInTheirLayerAndFadeBelowTheBox) {
  cWinterCounter counter(640);
  // One flake inside the box and one 15 pixels below it, in front: white centres,
  // cyan arms at half the weight; the lower one at half the weight again.
  counter.Flakes = {{600.0f, 20.0f, 0, 0, 5}, {600.0f, 66.0f, 0, 0, 5}, {620.0f, 20.0f, 0, 0, -3}};
  std::vector<uint16_t> pixels(640 * 100, 0);
  DrawWinterFlakes(counter, pixels.data(), 640, 640, 100, false, false);
  EXPECT_EQ(pixels[20 * 640 + 600], 0xffff);
  EXPECT_EQ(pixels[20 * 640 + 601], (31 << 5) | 15) << "half way from black to cyan (5-6-5)";
  EXPECT_EQ(pixels[66 * 640 + 600], (15 << 11) | (31 << 5) | 15);
  EXPECT_EQ(pixels[20 * 640 + 620], 0) << "a flake behind waits for its layer";
  DrawWinterFlakes(counter, pixels.data(), 640, 640, 100, false, true);
  EXPECT_EQ(pixels[20 * 640 + 620], 0xffff);
  EXPECT_EQ(pixels[20 * 640 + 621], 0) << "a flake behind has no arms";
}

class StatisticsGraphTest : public testing::Test {
 protected:
  void SetUp() override {
    lpSeasons = &seasons;
    seasons.iNbDayPerSeason = 10;  // a year of 30 days: 8 pixels a day on the graph
  }
  void TearDown() override { lpSeasons = nullptr; }

  TempDataFolder folder;
  cSeasons seasons;
};

TEST_F(StatisticsGraphTest, TheGraphJoinsTheDaysInItsColourAndClipsWhatLeavesIt) {
  cStatistiques stats(0);
  ASSERT_EQ(stats.iScaleX, 8);
  S_STATS_SERIES& s = *stats.Series(E_STATS_GROWTH, 1);
  s.fScaleY = 2.0f;
  const int32_t values[] = {0, 36, 72, 18, 500};
  for (int32_t i = 0; i < 5; ++i) s.iValue[static_cast<size_t>(i)] = values[i];
  stats.iIndice = 3;
  std::vector<uint16_t> graph = StatisticsGraph(stats, s);
  ASSERT_EQ(graph.size(), static_cast<size_t>(STATS_GRAPH_WIDTH * STATS_GRAPH_HEIGHT));
  auto at = [&](int32_t x, int32_t y) {
    return graph[static_cast<size_t>(y) * STATS_GRAPH_WIDTH + static_cast<size_t>(x)];
  };
  const int32_t k = stats.iScaleX;
  EXPECT_EQ(at(0, 36), STATS_GRAPH_COLOUR);
  EXPECT_EQ(at(k, 18), STATS_GRAPH_COLOUR);
  EXPECT_EQ(at(2 * k, 0), STATS_GRAPH_COLOUR);
  EXPECT_EQ(at(3 * k, 27), STATS_GRAPH_COLOUR);
  EXPECT_EQ(at(4 * k, 27), 0) << "days after the last sample are not drawn";

  // A value far above the scale leaves the top: the line is cut there.
  stats.iIndice = 4;
  graph = StatisticsGraph(stats, s);
  EXPECT_EQ(at(3 * k, 27), STATS_GRAPH_COLOUR);
  int32_t topRow = 0;
  for (int32_t x = 3 * k; x <= 4 * k; ++x) topRow += at(x, 0) == STATS_GRAPH_COLOUR;
  EXPECT_EQ(topRow, 1);

  // No day sampled yet: an empty graph.
  stats.iIndice = 0;
  graph = StatisticsGraph(stats, s);
  EXPECT_EQ(std::count(graph.begin(), graph.end(), STATS_GRAPH_COLOUR), 0);
}

}  // namespace
