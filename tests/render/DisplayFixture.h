// A screen in a given mode on the headless display, with the sprite table ready.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/V3a.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "tests/support/TestSupport.h"

class DisplayTest : public testing::Test {
 protected:
  void SetUp() override { ResetV3aHost(); }
  void TearDown() override {
    if (!previousFolder.empty()) {
      EXPECT_EQ(chdir(previousFolder.c_str()), 0);
      previousFolder.clear();
    }
    ClosePackScreen();
    ResetV3aHost();
  }
  // Works in the sample data as the build made it, until the test ends.
  void EnterBuiltData() {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    previousFolder = here;
    ASSERT_EQ(chdir(BuiltDataFolder().c_str()), 0);
  }
  // Mode 0 is 640 x 480, 1 is 800 x 600, 2 is 1024 x 768.
  void OpenScreen(int resolution, bool rgb555 = false) {
    GetV3aHost().rgb555 = rgb555;
    InitPackScreen(nullptr);
    lpScreen->iResolution = resolution;
    lpScreen->InitModeEcran();
    InitPackSprite();
  }
  LPDIRECTDRAWSURFACE Back() const { return lpScreen->Display.lpBackBuffer; }
  LPDIRECTDRAWSURFACE Front() const { return lpScreen->Display.lpFrontBuffer; }
  // Pixels of the surface in the rectangle that differ from `background`.
  static int CountNot(LPDIRECTDRAWSURFACE s, WORD background) {
    int n = 0;
    for (int y = 0; y < s->Height(); ++y)
      for (int x = 0; x < s->Width(); ++x) n += s->GetPixel(x, y) != background;
    return n;
  }

  TempDataFolder folder;
  std::string previousFolder;
};

// A little-endian pack writer for hand-made (and broken) packs.
struct PackImage {
  int32_t width, height, hotX, hotY;
  uint32_t flags;
  uint8_t more;
  std::vector<uint16_t> pixels;
  uint8_t reserved1 = 0, reserved2 = 0;
};

inline std::string PackBytes(const std::vector<PackImage>& images) {
  std::string data;
  for (const PackImage& im : images) {
    Put32(data, static_cast<uint32_t>(im.width));
    Put32(data, static_cast<uint32_t>(im.height));
    Put32(data, static_cast<uint32_t>(im.hotX));
    Put32(data, static_cast<uint32_t>(im.hotY));
    Put32(data, im.flags);
    data.push_back(16);
    data.push_back(static_cast<char>(im.more));
    data.push_back(static_cast<char>(im.reserved1));
    data.push_back(static_cast<char>(im.reserved2));
    for (uint16_t p : im.pixels) {
      data.push_back(static_cast<char>(p & 0xff));
      data.push_back(static_cast<char>(p >> 8));
    }
    while (data.size() % 8) data.push_back(0);
  }
  std::string file = "GRK ";
  Put32(file, 0);
  Put32(file, static_cast<uint32_t>(data.size()));
  Put32(file, 0);
  return file + data;
}

inline PackImage Solid(int w, int h, uint16_t colour, uint8_t more = 0, uint32_t flags = 0) {
  return PackImage{w, h, 0, 0, flags, more, std::vector<uint16_t>(static_cast<size_t>(w) * h, colour)};
}
