#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "render/BMPInfo.h"
#include "render/MPBKeys.h"
#include "tests/support/TestSupport.h"

namespace {

// A 16-bit TGA of w x h whose pixel at file row r, column c is Value(r, c).
uint16_t Value(int r, int c) { return static_cast<uint16_t>((r * 200 + c) & 0x7FFF); }
std::string Tga(int w, int h, int bpp = 16) {
  std::string s(18, '\0');
  s[2] = 2;
  s[12] = static_cast<char>(w & 0xff);
  s[13] = static_cast<char>(w >> 8);
  s[14] = static_cast<char>(h & 0xff);
  s[15] = static_cast<char>(h >> 8);
  s[16] = static_cast<char>(bpp);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const uint16_t v = Value(r, c) | 0x8000;  // the attribute bit is not part of the colour
      s.push_back(static_cast<char>(v & 0xff));
      s.push_back(static_cast<char>(v >> 8));
    }
  return s;
}

std::string Mpb(int32_t w, int32_t h, const std::vector<uint16_t>& pixels) {
  std::string s;
  Put32(s, static_cast<uint32_t>(w));
  Put32(s, static_cast<uint32_t>(h));
  std::vector<uint8_t> data;
  for (uint16_t p : pixels) {
    data.push_back(static_cast<uint8_t>(p & 0xff));
    data.push_back(static_cast<uint8_t>(p >> 8));
  }
  BrouilleMPB(data.data(), data.size());
  return s + std::string(data.begin(), data.end());
}

// The minimap's pixel mode, as the test sets it: 0 for 5-5-5, 1 for 5-6-5.
struct TestPixelMode : IMinimapPixelMode {
  int GetPixelMode() override { return mode; }
  int mode = 0;
};
TestPixelMode pixelMode;

}  // namespace

class BMPInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lpGlobals = new cGlobals;
    for (int i = 0; i < NB_INSECT_CLASSES; ++i) std::strcpy(lpGlobals->ClassTable.Portraits[i], "none");
    pixelMode.mode = 0;
    MinimapPixelMode.Install(&pixelMode);
  }
  void TearDown() override {
    delete lpGlobals;
    lpGlobals = nullptr;
    MinimapPixelMode.Install(nullptr);
    unsetenv("SARVEK_MPB_KEY1");
  }
  void Name(int classe, const char* name) { std::strcpy(lpGlobals->ClassTable.Portraits[classe], name); }

  TempDataFolder folder;
};

TEST_F(BMPInfoTest, FadeInHoldAndFadeOutInTicks) {
  folder.Write("MPB/P.TGA", Tga(180, 78));
  Name(5, "P");
  Name(6, "P");
  struct Case {
    const char* ini;
    int fadeIn, fadeOut, minimal;
  } cases[] = {
      {"", 12, 12, 0},
      {"[BMPInfo]\nActivationMinimalDuration=120\nFadeInDuration=49\nFadeOutDuration=300\n", 256, 42, 2},
      // The largest and smallest values an INI number holds: the half-tick rounding
      // of the minimum time must not overflow.
      {"[BMPInfo]\nActivationMinimalDuration=2147483647\nFadeInDuration=-2147483648\nFadeOutDuration=2147483647\n", 256,
       0, 42949673},
  };
  for (const Case& c : cases) {
    folder.Write("INI/MINIMAP.INI", c.ini);
    CBMPInfo info;
    EXPECT_EQ(info.iFadeInStep, c.fadeIn);
    EXPECT_EQ(info.iFadeOutStep, c.fadeOut);
    EXPECT_EQ(info.iMinimalTicks, c.minimal);
    EXPECT_EQ(info.iCurrentClass, -1);
  }
  folder.Write("INI/MINIMAP.INI", "[BMPInfo]\nActivationMinimalDuration=120\n");
  CBMPInfo info;
  info.RequestPicture(5);
  EXPECT_EQ(info.iCurrentClass, 5);
  EXPECT_EQ(info.iMinimalCounter, 2);
  info.Update(49);
  EXPECT_EQ(info.iFade, 0);
  int ticks = 0;
  while (!info.IsFullyShown()) {
    info.Update(50);
    ++ticks;
  }
  EXPECT_EQ(ticks, 22);    // 21 x 12 = 252, clamped at 256 on the 22nd
  info.RequestPicture(6);  // a request runs: ignored
  EXPECT_EQ(info.iCurrentClass, 5);
  info.Update(50);
  EXPECT_EQ(info.iMinimalCounter, 1);
  info.Update(100);  // the held time is over: the fade-out starts on the next calls
  EXPECT_EQ(info.bRequest, 0);
  EXPECT_EQ(info.iFade, 256);
  info.Update(50);
  EXPECT_EQ(info.iFade, 244);
  // The same class again during its fade-out takes over at the current level without a
  // new minimum time.
  info.RequestPicture(5);
  EXPECT_EQ(info.bRequest, 1);
  EXPECT_EQ(info.iMinimalCounter, 0);
  info.Update(50);
  EXPECT_EQ(info.iFade, 256);
  info.Update(50);
  EXPECT_EQ(info.bRequest, 0);
  info.Update(50 * 30);
  EXPECT_EQ(info.iFade, 0);
  EXPECT_EQ(info.iCurrentClass, -1);
}

TEST_F(BMPInfoTest, TgaPicturesAreClippedAndReadBottomUp) {
  folder.Write("MPB/BIG.TGA", Tga(200, 100));
  folder.Write("MPB/SMALL.TGA", Tga(20, 10));
  folder.Write("MPB/EIGHT.TGA", Tga(180, 78, 8));
  folder.Write("MPB/SHORT.TGA", Tga(180, 78).substr(0, 18 + 180 * 2 * 3));
  Name(1, "BIG");
  Name(2, "SMALL");
  Name(3, "EIGHT");
  Name(4, "MISSING");
  Name(7, "SHORT");
  CBMPInfo info;
  ASSERT_TRUE(info.LoadPicture(1));
  const WORD* p = info.lpPictures[1];
  for (int row : {0, 40, 77})
    for (int col : {0, 90, 179}) EXPECT_EQ(p[row * 180 + col], Value(77 - row, col)) << row << " " << col;
  EXPECT_FALSE(info.LoadPicture(1));  // already loaded
  ASSERT_TRUE(info.LoadPicture(2));
  EXPECT_EQ(info.lpPictures[1], nullptr);  // one portrait in memory
  EXPECT_EQ(info.bLoaded[1], 0);
  EXPECT_EQ(info.lpPictures[2][77 * 180 + 19], Value(0, 19));
  EXPECT_EQ(info.lpPictures[2][68 * 180 + 0], Value(9, 0));
  EXPECT_EQ(info.lpPictures[2][67 * 180 + 0], 0);
  EXPECT_EQ(info.lpPictures[2][77 * 180 + 20], 0);
  EXPECT_FALSE(info.LoadPicture(3));
  EXPECT_FALSE(info.LoadPicture(4));
  EXPECT_FALSE(info.LoadPicture(0));    // "none"
  EXPECT_FALSE(info.LoadPicture(110));  // no such class
  ASSERT_TRUE(info.LoadPicture(7));     // cut short: the missing rows stay cleared
  EXPECT_EQ(info.lpPictures[7][75 * 180 + 5], Value(2, 5));
  EXPECT_EQ(info.lpPictures[7][74 * 180 + 5], 0);
  info.RequestPicture(4);
  EXPECT_EQ(info.iCurrentClass, -1);
}

TEST_F(BMPInfoTest, MpbHeadersThatClaimMoreThanAPictureAreRefused) {
  std::vector<uint16_t> pixels(180 * 78);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>((i * 7) & 0x7FFF);
  folder.Write("MPB/GOOD.MPB", Mpb(180, 78, pixels));
  std::vector<uint16_t> many(1000 * 30, 0x1234);
  struct Case {
    const char* name;
    std::string file;
  } lies[] = {
      {"WIDE", Mpb(1000, 30, many)},  // 30000 pixels, all present in the file
      {"HUGE", Mpb(0x40000000, 4, pixels)},
      {"NEGATIVE", Mpb(-180, -78, pixels)},
      {"CUT", Mpb(180, 78, pixels).substr(0, 8 + 1000)},
      {"NOHEADER", "abc"},
  };
  Name(1, "GOOD");
  CBMPInfo info;
  ASSERT_TRUE(info.LoadMPB(1));
  EXPECT_EQ(std::memcmp(info.lpPictures[1], pixels.data(), pixels.size() * 2), 0);
  for (const Case& c : lies) {
    folder.Write(std::string("MPB/") + c.name + ".MPB", c.file);
    Name(2, c.name);
    EXPECT_FALSE(info.LoadMPB(2)) << c.name;
    EXPECT_EQ(info.lpPictures[2], nullptr) << c.name;
  }
  // The unscrambling keys are a setting: other keys give other pixels.
  setenv("SARVEK_MPB_KEY1", "another key", 1);
  CBMPInfo other;
  ASSERT_TRUE(other.LoadMPB(1));
  EXPECT_NE(std::memcmp(other.lpPictures[1], pixels.data(), pixels.size() * 2), 0);
}

TEST_F(BMPInfoTest, TheGamePortraitAndTheBlend) {
  CopyBuiltData(folder.Path());
  Name(3, "Ouvriere");
  pixelMode.mode = 1;
  CBMPInfo info;
  ASSERT_TRUE(info.LoadPicture(3));
  // The top-left pixel is the background's top colour (120, 150, 90), made 5-6-5.
  const WORD top555 = static_cast<WORD>(((120 >> 3) << 10) | ((150 >> 3) << 5) | (90 >> 3));
  const WORD top565 = static_cast<WORD>(((top555 & 0x7FE0) << 1) | (top555 & 0x1F));
  EXPECT_EQ(info.lpPictures[3][0], top565);

  std::vector<WORD> background(180 * 78, 0xFFFF), out(180 * 78, 0x1111);
  info.Affiche(background.data(), out.data(), 180, 78);
  EXPECT_EQ(out[0], 0x1111);  // nothing is current yet
  info.RequestPicture(3);
  info.iFade = 128;  // m = 64: halfway
  info.Affiche(background.data(), out.data(), 180, 78);
  auto blend = [](int b, int p, int m) { return b - ((m * (b - p) + 127) / 128); };
  const WORD p = info.lpPictures[3][0];
  const WORD expected =
      static_cast<WORD>((blend(31, p >> 11, 64) << 11) | (blend(63, (p >> 5) & 63, 64) << 5) | blend(31, p & 31, 64));
  EXPECT_EQ(out[0], expected);
  info.iFade = 255;
  info.Affiche(background.data(), out.data(), 180, 78);
  EXPECT_EQ(std::memcmp(out.data(), info.lpPictures[3], out.size() * 2), 0);
}
