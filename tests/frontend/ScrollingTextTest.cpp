// The rolling texts: how lines are centred and laid into the model's 24 maps, which
// font pictures are taken, and the sample game's texts rolling over their videos.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/MainWindow.h"
#include "core/Options.h"
#include "frontend/ScrollingText.h"
#include "frontend/Video.h"
#include "platform/win/Bitmap.h"
#include "platform/win/Time.h"
#include "render/Animation.h"
#include "render/CacheDMF.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "tests/render/DisplayFixture.h"
#include "tools/lib/ModelWriter.h"
#include "ui/Minimap.h"

namespace {

TEST(ScrollLine, ShortLinesAreCentredInThreeMapsOfCharacters) {
  const std::string s22(22, ' '), s23(23, ' ');
  const struct {
    const char* what;
    std::string line;
    std::string centred;
  } cases[] = {
      {"a word", "abc\n", s22 + "abc" + s22 + "\n"},
      {"an empty line: an empty row", "\n", s23 + s23 + "\n"},
      {"the last line, without its line feed", "ab", s23 + "ab" + s23 + "\n"},
      {"one short of the width", std::string(46, 'x') + "\n", std::string(46, 'x') + "\n"},
      {"the width, line feed counted", std::string(47, 'x') + "\n", std::string(47, 'x') + "\n"},
      {"wider", std::string(60, 'x') + "\n", std::string(60, 'x') + "\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(CentreScrollLine(c.line, 48), c.centred) << c.what;
}

// The colour of glyph c in the marked font: one of its own in either 16-bit layout.
uint16_t GlyphColour(int mode, int c) { return MakeColor16(mode, (c % 32) * 8, (c / 32) * 32, 200); }

// A font whose glyph of code c has every pixel of its colour but for its top-left
// pixel, which is black: a glyph's place and the copy's orientation both show.
std::vector<uint8_t> MarkedFont() {
  std::vector<uint8_t> font(SCROLL_FONT_BYTES);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int c = (y / 16) * 16 + x / 16;
      const bool corner = x % 16 == 0 && y % 16 == 0;
      uint8_t* p = &font[(size_t(y) * 256 + size_t(x)) * 3];
      p[0] = corner ? 0 : 200;
      p[1] = corner ? 0 : uint8_t((c / 32) * 32);
      p[2] = corner ? 0 : uint8_t((c % 32) * 8);
    }
  return font;
}

struct TextMaps {
  explicit TextMaps(int side) {
    for (int i = 0; i < SCROLL_TEXT_MAPS; ++i) Resize(i, side, side);
  }
  void Resize(int i, int w, int h) {
    pixels[size_t(i)].assign(size_t(w) * size_t(h) + 8, 0xBEEF);  // 8 guard pixels
    maps[i] = {pixels[size_t(i)].data(), w, h};
  }
  // The glyph code drawn at the cell of the map, -1 when the cell is untouched.
  int Glyph(int map, int cx, int cy, int mode = 1) const {
    const ScrollMap& m = maps[map];
    const uint16_t p = m.pixels[size_t(cy * 16 + 1) * size_t(m.width) + size_t(cx * 16 + 1)];
    if (p == 0xBEEF) return -1;
    for (int c = 0; c < 256; ++c)
      if (GlyphColour(mode, c) == p) return c;
    return -2;
  }
  std::vector<std::vector<uint16_t>> pixels{SCROLL_TEXT_MAPS};
  ScrollMap maps[SCROLL_TEXT_MAPS];
};

// Maps of 32 × 32 pixels hold 2 characters across and 2 rows down: a line is 6
// characters over three maps, a band 2 rows, the 24 maps 16 rows.
TEST(ScrollText, CharactersGoToTheirMapAndCell) {
  const std::vector<uint8_t> font = MarkedFont();
  TextMaps t(32);
  std::string text = "abcdefgh\nAB\n\n";
  for (int row = 3; row < 20; ++row) text += std::string(6, char('0' + row % 10)) + "\n";
  ASSERT_TRUE(WriteScrollText(text, font, t.maps, 1));
  const struct {
    const char* what;
    int map, cx, cy, code;
  } cases[] = {
      {"row 0, column 0", 0, 0, 0, 'a'},
      {"row 0, column 3", 1, 1, 0, 'd'},
      {"row 0, column 5", 2, 1, 0, 'f'},
      {"row 1 centred: one space first", 0, 1, 1, 'A'},
      {"row 1, column 2", 1, 0, 1, 'B'},
      {"the spaces are drawn", 0, 0, 1, ' '},
      {"row 2, empty: four spaces in the second band", 4, 1, 0, ' '},
      {"and nothing past them", 5, 0, 0, -1},
      {"row 3", 4, 1, 1, '3'},
      {"row 15, the last", 23, 1, 1, '5'},
  };
  for (const auto& c : cases) EXPECT_EQ(t.Glyph(c.map, c.cx, c.cy), c.code) << c.what;
  // A glyph keeps its orientation: its black top-left corner lands top-left.
  EXPECT_EQ(t.maps[0].pixels[0], MakeColor16(1, 0, 0, 0));
  EXPECT_EQ(t.maps[0].pixels[1], GlyphColour(1, 'a'));
  // "gh" lies past column 5 and rows 16 to 19 past the maps: nothing beyond.
  for (int i = 0; i < SCROLL_TEXT_MAPS; ++i)
    for (size_t g = 0; g < 8; ++g) EXPECT_EQ(t.pixels[size_t(i)][32 * 32 + g], 0xBEEF) << "map " << i;
}

TEST(ScrollText, PixelsInTheScreensLayout) {
  const std::vector<uint8_t> font = MarkedFont();
  for (int mode : {0, 1}) {
    TextMaps t(16);
    ASSERT_TRUE(WriteScrollText("z\n", font, t.maps, mode));
    EXPECT_EQ(t.Glyph(0, 0, 0, mode), 'z') << "mode " << mode;
  }
}

// The first map sets the layout; another one smaller than it, or missing, takes what
// fits or nothing; a first map too small for a glyph gives no text at all.
TEST(ScrollText, WritesStayInEachMap) {
  const std::vector<uint8_t> font = MarkedFont();
  TextMaps t(32);
  t.Resize(1, 20, 12);
  t.maps[2] = {};
  ASSERT_TRUE(WriteScrollText("abcdef\nghijkl\n", font, t.maps, 1));
  EXPECT_EQ(t.Glyph(0, 1, 1), 'h');
  EXPECT_EQ(t.pixels[1][size_t(1 * 20 + 1)], GlyphColour(1, 'c')) << "the part that fits";
  for (size_t g = 0; g < 8; ++g) EXPECT_EQ(t.pixels[1][20 * 12 + g], 0xBEEF);

  for (int side : {15, 0}) {
    TextMaps small(side);
    if (side == 0) small.maps[0] = {};
    EXPECT_FALSE(WriteScrollText("abc\n", font, small.maps, 1)) << side;
    EXPECT_EQ(small.pixels[1][0], 0xBEEF);
  }
  TextMaps whole(32);
  EXPECT_FALSE(WriteScrollText("abc\n", std::vector<uint8_t>(100), whole.maps, 1)) << "no font";
}

std::vector<uint8_t> Bmp(int width, int height, int bits, uint32_t compression = 0) {
  Bitmap b;
  b.width = width;
  b.height = height > 0 ? height : -height;
  b.pixels.assign(size_t(b.width) * size_t(b.height), 0);
  b.pixels[0] = 0x00112233;  // the top-left pixel
  TempDataFolder folder;
  EXPECT_TRUE(WriteBmpFile("f.bmp", b));
  std::string s = folder.Read("f.bmp");
  std::vector<uint8_t> bytes(s.begin(), s.end());
  if (height < 0) {
    // Top-down: the height negative and the rows in reading order.
    const size_t row = (size_t(width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> flipped(bytes.begin(), bytes.begin() + 54);
    for (int y = b.height - 1; y >= 0; --y)
      flipped.insert(flipped.end(), bytes.begin() + 54 + long(row) * y, bytes.begin() + 54 + long(row) * (y + 1));
    bytes = flipped;
    for (int i = 0; i < 4; ++i) bytes[22 + size_t(i)] = uint8_t(uint32_t(height) >> (8 * i));
  }
  bytes[28] = uint8_t(bits);
  bytes[30] = uint8_t(compression);
  return bytes;
}

TEST(ScrollFont, OnlyABitmapOf256By256In24BitsIsTaken) {
  for (int height : {256, -256}) {
    std::vector<uint8_t> font;
    const std::vector<uint8_t> file = Bmp(256, height, 24);
    ASSERT_TRUE(ReadScrollFont(file.data(), file.size(), font)) << height;
    ASSERT_EQ(font.size(), size_t(SCROLL_FONT_BYTES));
    EXPECT_EQ(font[0], 0x33) << "row 0 is the top: blue first";
    EXPECT_EQ(font[2], 0x11);
  }
  std::vector<uint8_t> good = Bmp(256, 256, 24);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"255 wide", Bmp(255, 256, 24)},
      {"128 high", Bmp(256, 128, 24)},
      {"32 bits", Bmp(256, 256, 32)},
      {"8 bits", Bmp(256, 256, 8)},
      {"compressed", Bmp(256, 256, 24, 1)},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"no header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"not a bitmap", std::vector<uint8_t>(1000, 'x')},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> font;
    std::string why;
    EXPECT_FALSE(ReadScrollFont(c.bytes.data(), c.bytes.size(), font, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

// The sample game's texts over its videos, in a folder that borrows the built models,
// textures, font picture, texts and videos, with the 3D scene the program starts.
class SampleTextTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path built(BuiltDataFolder());
    for (const char* name : {"O3D", "dmf", "FNT", "INI", "bik"}) fs::create_directory_symlink(built / name, name);
    OpenScreen(0);
    InitPackCacheDMF();
    InitPackCacheTexture();
    InitPackS3DEngine();
    saved = lpWndSarvek;
    lpWndSarvek = &window;
    savedVideosOn = bVideosOn;
    bVideosOn = 1;
    savedLarge = bLargeVideoMemory;
    bLargeVideoMemory = 1;
    bScrollGreetingsNext = 0;
    clock.tickCount = 1000;
    SetManualClock(&clock);
    for (int s = 0; s < 3; ++s) savedRows[s] = GameStateTable[STATE_INTRO_VIDEOS + s];
    savedMenu = GameStateTable[STATE_MENU];
    GameStateTable[STATE_MENU] = {};
    GameStateTable[STATE_INTRO_VIDEOS] = {Video_Frame, IntroVideos_Init, Video_Close};
    GameStateTable[STATE_CREDITS_VIDEO] = {Video_Frame, CreditsVideo_Init, Video_Close};
    ResetStateMachine();
  }
  void TearDown() override {
    PopAllStates();
    ResetStateMachine();
    for (int s = 0; s < 3; ++s) GameStateTable[STATE_INTRO_VIDEOS + s] = savedRows[s];
    GameStateTable[STATE_MENU] = savedMenu;
    ReleaseScrollingText();
    SetManualClock(nullptr);
    lpWndSarvek = saved;
    bVideosOn = savedVideosOn;
    bLargeVideoMemory = savedLarge;
    S3DEngine_UnloadData3D();
    ClosePackCacheTexture();
    ClosePackS3DEngine();
    ClosePackCacheDMF();
    V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    DisplayTest::TearDown();
  }
  void Frame(DWORD ms) {
    clock.Advance(ms);
    StepState();
  }

  cCacheDMFSource textureSource;
  cScopedService<IDMFSource> textures{DMFSource, &textureSource};
  CMainWindow window;
  CMainWindow* saved = nullptr;
  ManualClock clock;
  GameStateRow savedRows[3], savedMenu{};
  uint8_t savedVideosOn = 1;
  int32_t savedLarge = 0;
};

// The introduction's text is written into its plates, holds the video on its first
// frame while it rolls, and lets the video play on when it has rolled through.
TEST_F(SampleTextTest, TheIntroductionRollsOverTheFirstFrameOfItsVideo) {
  PushState(STATE_INTRO_VIDEOS);
  ASSERT_TRUE(bVideoOpen);
  ASSERT_TRUE(window.CallHooks(WM_KEYUP, VK_SPACE, 0) == false) << "the logo skipped";
  ASSERT_STREQ(szVideoPlaylist[iVideoCount], ".\\bik\\intro_addon.bik");
  ASSERT_NE(lpScrollTextAnimation, nullptr);
  ASSERT_NE(lpScrollTextCamera, nullptr);
  EXPECT_EQ(EngineScene()->active, lpScrollTextCamera);
  EXPECT_EQ(iScrollTextHoldLimit, lpScrollTextAnimation->iNbFrames);
  EXPECT_GT(iScrollTextHoldLimit, 100);
  // Some plate of the first band holds lit glyph pixels; every map was handed back.
  V3E_OBJECT* plate = V3e_Object_Get_First_Child(lpScrollTextAnimation->lpModel->lpObject);
  int lit = 0, updated = 0;
  for (int i = 0; i < SCROLL_TEXT_MAPS && plate; ++i, plate = plate->sibling) {
    V3E_MAP* map = V3e_Material_Get_Texture_Map(V3e_Object_Find_First_Material(plate));
    ASSERT_NE(map, nullptr);
    updated += map->updates > 0 && map->updateMode == 2;
    if (i < 3)
      for (int p = 0; p < map->width * map->height; ++p) lit += map->pixels[p] != 0;
  }
  EXPECT_EQ(updated, SCROLL_TEXT_MAPS);
  EXPECT_GT(lit, 1000);

  // Frames of 100 ms: each tick rolls three animation frames, so the text is through
  // before its ticks pass the hold limit.
  int frames = 0;
  while (lpScrollTextAnimation && frames < 1000) {
    Frame(100);
    ++frames;
    if (lpScrollTextAnimation) {
      ASSERT_EQ(hVideoBink->FrameNum, 0u) << "held while the text rolls, frame " << frames;
    }
  }
  ASSERT_EQ(lpScrollTextAnimation, nullptr) << "the text rolled through";
  EXPECT_EQ(iScrollTextTicks, frames);
  Frame(40);
  Frame(40);
  EXPECT_GT(hVideoBink->FrameNum, 0u) << "the video plays on";
}

// The credits' video starts again from its first frame while the text rolls; a skip
// ends the text at once.
TEST_F(SampleTextTest, TheCreditsVideoRepeatsWhileItsTextRolls) {
  PushState(STATE_CREDITS_VIDEO);
  ASSERT_TRUE(bVideoOpen);
  ASSERT_NE(lpScrollTextAnimation, nullptr);
  EXPECT_EQ(iScrollTextHoldLimit, 0);
  const uint32_t frames = hVideoBink->Frames;
  uint32_t last = 0;
  int restarts = 0;
  for (uint32_t i = 0; i < 3 * frames; ++i) {
    Frame(40);
    restarts += hVideoBink->FrameNum < last;
    last = hVideoBink->FrameNum;
  }
  EXPECT_GE(restarts, 2);
  EXPECT_STREQ(szVideoPlaylist[iVideoCount], ".\\bik\\Credits.bik");
  EXPECT_EQ(iVideoCount, 2) << "still the first of the two";
  ASSERT_FALSE(window.CallHooks(WM_KEYUP, VK_ESCAPE, 0));
  EXPECT_EQ(iVideoCount, 1);
  EXPECT_NE(lpScrollTextAnimation, nullptr) << "the greetings' text";
  EXPECT_EQ(bScrollGreetingsNext, 0);
  ASSERT_FALSE(window.CallHooks(WM_KEYUP, VK_ESCAPE, 0));
  EXPECT_EQ(lpScrollTextAnimation, nullptr);
  EXPECT_EQ(lpScrollTextCamera, nullptr);
  EXPECT_EQ(EngineScene()->active, nullptr);
}

// A text model of fewer than 24 plates rolls without a text and without a walk past
// its last plate.
TEST_F(SampleTextTest, AModelOfFewerPlatesRollsWithoutText) {
  namespace fs = std::filesystem;
  fs::remove("O3D");
  ModelDescription model;
  model.materials.push_back({"plate", 255, 255, 255, "LETEXTE00.dmf"});
  AddModelNode(model, "LETEXTE", -1, 0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    AddModelBox(model, "plate" + std::to_string(i), 0, 0, float(i) * 10, 0, 0, 8, 1, 8);
    model.nodes.back().leg = true;
  }
  model.walkFrames = 10;
  model.walkSwingDegrees = 5;
  const std::vector<uint8_t> o3d = WriteModelFile(model), a3d = WriteAnimationFile(model);
  folder.Write("O3D/LETEXTE.o3d", std::string(o3d.begin(), o3d.end()));
  folder.Write("O3D/LETEXTE.a3d", std::string(a3d.begin(), a3d.end()));
  ShowScrollingText();
  ASSERT_NE(lpScrollTextAnimation, nullptr) << "the model still rolls";
  V3E_MAP* map = V3e_Material_Get_Texture_Map(
      V3e_Object_Find_First_Material(V3e_Object_Get_First_Child(lpScrollTextAnimation->lpModel->lpObject)));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->updates, 0);
  int lit = 0;
  for (int p = 0; p < map->width * map->height; ++p) lit += map->pixels[p] != 0;
  EXPECT_EQ(lit, 0);
}

}  // namespace
