// Any bytes as MENUS.INI and MENUS_TRAD.INI (split at the first zero byte): the pages
// are read again into one menu object, made once with its pictures, and laid out on a
// 640 x 480 screen, or refused with a text naming the file; then frames of mouse
// moves, clicks and keys drawn from the same bytes are run, until a control leaves the
// menus, and the page, the focus and the typed texts must stay within their bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/Menus.h"
#include "render/Font.h"
#include "tests/frontend/MenuInputMessages.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzScreen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("menus", {"INI"});
  const std::filesystem::path data(SARVEK_FUZZ_DATA_DIR);
  for (const char* sub : {"GRK", "FNT", "IHMGRK", "NIVEAUX"})
    if (symlink((data / sub).c_str(), sub) != 0) std::abort();
  if (symlink((data / "INI" / "FONT.INI").c_str(), "INI/FONT.INI") != 0) std::abort();
  fuzz::StartHeadlessScreen();
  InitPackFont();
  const char pages[] = "[GENERAL]\n[0]\nType=TITLE\n";
  fuzz::WriteFile("INI/MENUS.INI", reinterpret_cast<const uint8_t*>(pages), sizeof pages - 1);
  lpMenus = new cMenus;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t menusSize = zero ? static_cast<size_t>(zero - data) : size;
  fuzz::WriteFile("INI/MENUS.INI", data, menusSize);
  const size_t tradStart = zero ? menusSize + 1 : size;
  fuzz::WriteFile("INI/MENUS_TRAD.INI", data + tradStart, size - tradStart);
  cMenus* menus = lpMenus;
  try {
    menus->LoadPages();
  } catch (const char*) {
    return 0;
  }
  for (int page = 0; page < MENU_NB_PAGES; ++page)
    if (menus->Page(page)) {
      menus->SetPage(page, 0);
      break;
    }
  uint32_t state = 2166136261u;
  for (size_t i = 0; i < size; ++i) state = (state ^ data[i]) * 16777619u;
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) & 0xffff);
  };
  for (int frame = 0; frame < 8; ++frame) {
    menuinput::MoveMouse(*menus, next() % 700 - 30, next() % 540 - 30);
    menuinput::LeftButton(*menus, next() % 3 == 0);
    menuinput::RightButton(*menus, next() % 5 == 0);
    if (next() % 7 == 0) menuinput::DoubleClick(*menus);
    const int key = next() % 4;
    const int code = key == 0 ? 8 + next() % 18 : key == 1 ? 32 + next() % 96 : next() % 256;
    switch (next() % 6) {
      case 0: menuinput::Wheel(*menus, next() % 2 == 0); break;
      case 1:
      case 2: menuinput::HoldKey(*menus, code); break;
      case 3: menuinput::PressKey(*menus, code); break;
      default: menuinput::ReleaseKey(*menus); break;
    }
    const int result = menus->Frame(next() % 700);
    // -2: a control left the menu state (Exit, or a game resumed); the program deletes
    // the menus then, so this input's frames end here.
    if (result == -2) break;
    if (result < -1 || result > 38) std::abort();
    if (menus->PageCount() > 0 && !menus->Page(menus->CurrentPage())) std::abort();
    if (menus->Focus() != -1 && !menus->Control(menus->Focus())) std::abort();
    for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
      const MenuControl* c = menus->Control(i);
      if (c && (c->iType == MENU_EDITTEXT || c->iType == MENU_LONGEDIT) && std::strlen(c->szText) > 63) std::abort();
    }
  }
  return 0;
}
