// A minimap over a small level on a headless screen of either pixel mode: the level's
// cells all of kind 1 at height 0 unless the test says otherwise, MINIMAP.INI written
// by the test (or a plain one), the in-game controller holding the minimap.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/Chronos.h"
#include "core/GameSettings.h"
#include "surface/Niveau.h"
#include "tests/render/DisplayFixture.h"
#include "ui/InterfaceJeu.h"
#include "ui/MapEvents.h"
#include "ui/Minimap.h"

class MinimapTest : public DisplayTest {
 protected:
  // Kind 1 is (200, 100, 40) at every height; kind 2 goes from black to (240, 120, 60).
  static constexpr const char* kIni =
      "[Minimap]\nTailleX=180\nTailleY=78\n"
      "[Units]\nPlayer=0,255,0\nEnnemy=255,0,0\n"
      "[RGBColors]\nGROUP0=1:200,100,40,200,100,40\nGROUP1=2:0,0,0,240,120,60\n";

  void SetUp() override {
    DisplayTest::SetUp();
    savedFog = FogOfWarOption;
    savedSide = iTailleNiveau;
    FogOfWarOption = 1;
    SetTime(0);
  }
  void TearDown() override {
    delete InterfaceJeu;
    InterfaceJeu = nullptr;
    lpCodageNiveau = nullptr;
    FogOfWarOption = savedFog;
    iTailleNiveau = savedSide;
    DisplayTest::TearDown();
  }
  // The screen, the level of side n and the controller with its minimap.
  void Start(bool rgb555 = false, int32_t n = 32, const std::string& ini = kIni) {
    if (!lpScreen) OpenScreen(0, rgb555);
    folder.Write("INI/MINIMAP.INI", Crlf(ini));
    level.SetSize(n);
    for (NiveauCell& cell : level.Cells) cell.kind = 1;
    lpCodageNiveau = &level;
    iTailleNiveau = n;
    InterfaceJeu = new cInterfaceJeu;
  }
  Minimap& Map() { return InterfaceJeu->MiniMap; }
  uint16_t PicturePixel(int x, int y) { return Map().Picture[static_cast<size_t>(y) * Map().XSiz + x]; }
  uint16_t ImagePixel(int x, int y) { return Map().Image[static_cast<size_t>(y) * Map().iZoomedWidth + x]; }
  static void SetTime(int32_t ms) {
    Time.dwBegin = 1000;
    Time.dwCurrent = 1000 + static_cast<DWORD>(ms);
  }

  Niveau level;
  uint8_t savedFog = 1;
  int32_t savedSide = 0;
};
