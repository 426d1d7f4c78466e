// A menu object whose data folder has its own save and level folders, so that the
// lists' tests can fill them; the player is "J" and the levels folder the solo one.
#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "frontend/MenuLists.h"
#include "net/Reseau.h"
#include "tests/frontend/MenusFixture.h"
#include "world/Niveaux.h"

// The rows of a list in name order: folder listings come in the order of the disk.
inline std::vector<std::string> Sorted(std::vector<std::string> rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

class MenuListsTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    namespace fs = std::filesystem;
    for (const char* linked : {"SAVEGAME", "NIVEAUX"}) fs::remove(linked);
    fs::create_directories("SAVEGAME/J");
    fs::create_directories("NIVEAUX");
    std::snprintf(szPlayerName, sizeof szPlayerName, "J");
    SetLevelsFolderSolo();
    bSkirmish = 0;
    SkirmishConfigPage = -1;
  }
  void TearDown() override {
    menus.reset();
    ClosePackReseau();
    szPlayerName[0] = 0;
    SetLevelsFolderSolo();
    bSkirmish = 0;
    SkirmishConfigPage = -1;
    MenusTest::TearDown();
  }
  // A level folder whose MISSTP.INI gives MAXCAMPS (none when camps is -1).
  void Level(const std::string& folderPath, int camps) {
    std::string ini = "[UNITS]\nUNITSEXT=ini\n";
    if (camps != -1) ini += "MAXCAMPS=" + std::to_string(camps) + "\n";
    folder.Write(folderPath + "/MISSTP.INI", Crlf(ini));
  }
  std::vector<std::string> Rows() const { return menus->Lists().Texts(); }
  // Clicks at a point: pressed for one frame, let go the next.
  void Click(int x, int y) {
    MoveTo(x, y);
    PressLeft();
    Frame();
    ReleaseLeft();
    Frame();
  }
  // Clicks on a shown row of the page's list.
  void ClickRow(int shownRow) {
    const MenuControl* list = menus->Control(menus->Lists().ControlIndex());
    ASSERT_NE(list, nullptr);
    Click(list->x0 + 100, menus->Lists().FirstRowY() + shownRow * menus->FontHeight(4) + 1);
  }
};
