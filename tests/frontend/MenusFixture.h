// A menu object built from a small MENUS.INI written into a fresh data folder that
// borrows the built pictures and fonts, on a headless screen, with a clock the test
// steps.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "platform/win/Time.h"
#include "render/Font.h"
#include "tests/frontend/MenuInputMessages.h"
#include "tests/render/DisplayFixture.h"

class MenusTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path built(BuiltDataFolder());
    for (const auto& entry : fs::directory_iterator(built))
      if (entry.path().filename() != "INI") fs::create_directory_symlink(entry.path(), entry.path().filename());
    // The game's own INI files, without the pages, which each test writes.
    fs::copy(built / "INI", "INI");
    for (const char* name : {"INI/MENUS.INI", "INI/MENUS_TRAD.INI", "INI/RACEMENU_TRAD.INI"}) fs::remove(name);
    SetManualClock(&clock);
    clock.tickCount = 1000;
    for (int* page : {&StartPage, &MainPage, &BriefingPage, &VictoryPage, &CampaignChoicePage, &Campaign1Page,
                      &Campaign2Page, &Campaign3Page, &InternetMasterPage, &InternetGuestPage, &DisconnectedPage})
      *page = -1;
    iNextPage = 0;
  }
  void TearDown() override {
    menus.reset();
    ClosePackFont();
    SetManualClock(nullptr);
    DisplayTest::TearDown();
  }
  // Opens the screen (mode 0 is 640 x 480, 1 is 800 x 600) and the fonts.
  void Open(int resolution = 0, bool rgb555 = false) {
    OpenScreen(resolution, rgb555);
    InitPackFont();
  }
  // Writes the page files and makes the menu object from them.
  void Make(const std::string& menusIni, const std::string& trad = "") {
    folder.Write("INI/MENUS.INI", Crlf("[GENERAL]\n" + menusIni));
    if (!trad.empty()) folder.Write("INI/MENUS_TRAD.INI", Crlf(trad));
    menus = std::make_unique<cMenus>();
  }
  // One frame of `ms` on the stepped clock.
  int Frame(int ms = 50) {
    clock.Advance(static_cast<DWORD>(ms));
    return menus->Frame(ms);
  }
  // Puts the mouse at the middle of a control.
  void Point(int index) {
    const MenuControl* c = menus->Control(index);
    ASSERT_NE(c, nullptr);
    MoveTo((c->x0 + c->x1) / 2, (c->y0 + c->y1) / 2);
  }
  // The mouse and its buttons, as the main window sends them.
  void MoveTo(int x, int y) { menuinput::MoveMouse(*menus, x, y); }
  void PressLeft() { menuinput::LeftButton(*menus, true); }
  void ReleaseLeft() { menuinput::LeftButton(*menus, false); }
  void PressRight() { menuinput::RightButton(*menus, true); }
  void ReleaseRight() { menuinput::RightButton(*menus, false); }
  void DoubleClick() { menuinput::DoubleClick(*menus); }
  void Wheel(bool forward) { menuinput::Wheel(*menus, forward); }
  void HoldKey(int code) { menuinput::HoldKey(*menus, code); }
  void ReleaseKey() { menuinput::ReleaseKey(*menus); }
  void PressKey(int code) { menuinput::PressKey(*menus, code); }
  // Presses a key for one frame (a character or one of the codes 17-25), then lets it
  // go for one more.
  int Key(int code) {
    HoldKey(code);
    const int result = Frame();
    ReleaseKey();
    Frame();
    return result;
  }

  ManualClock clock;
  std::unique_ptr<cMenus> menus;
};
