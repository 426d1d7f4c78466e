// Any bytes as a host's game settings on a guest's lobby page (eight slot codes,
// player ids and teams and the nine options, 132 bytes little-endian, missing ones
// zero), then as chat texts (the rest, cut at each zero byte, the first byte naming
// how many of the next bytes a text may take): the table keeps its codes, teams and
// names within bounds, the options theirs, the lobby's text at most seven lines of 70
// characters, and the page is one that exists.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/GameSettings.h"
#include "frontend/MenuLobby.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "net/Reseau.h"
#include "render/Font.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzScreen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("lobby", {"INI"});
  const std::filesystem::path data(SARVEK_FUZZ_DATA_DIR);
  for (const char* sub : {"GRK", "FNT", "IHMGRK"})
    if (symlink((data / sub).c_str(), sub) != 0) std::abort();
  for (const char* file : {"FONT.INI", "RACEMENU_TRAD.INI"})
    if (symlink((data / "INI" / file).c_str(), (std::string("INI/") + file).c_str()) != 0) std::abort();
  fuzz::StartHeadlessScreen();
  InitPackFont();
  const char pages[] =
      "[GENERAL]\n[0]\nType=TITLE\n[100]\nType=PLAYERCONNECTLIST\nTypeParam1=0\n[101]\nType=MESSAGEBOX\n";
  fuzz::WriteFile("INI/MENUS.INI", reinterpret_cast<const uint8_t*>(pages), sizeof pages - 1);
  lpMenus = new cMenus;
  InitPackReseau();
  lpReseau->dwLocalPlayerId = 77;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cMenus* menus = lpMenus;
  menus->SetPage(0, 0);
  menus->SetPage(1, 1);
  uint32_t words[33] = {};
  for (size_t i = 0; i < 33 * 4 && i < size; ++i) words[i / 4] |= static_cast<uint32_t>(data[i]) << (8 * (i % 4));
  int values[33];
  for (int i = 0; i < 33; ++i) values[i] = static_cast<int>(words[i]);
  menus->Lobby().RefreshLobby(values, values + 8, values + 16, values + 24);
  for (size_t i = 33 * 4; i < size;) {
    const int length = data[i++];
    const size_t end = std::min(size, i + static_cast<size_t>(length));
    // The bytes handed over are the text's own, as the network's message holds them.
    const std::string text(reinterpret_cast<const char*>(data) + i, end - i);
    menus->Lobby().AddLobbyMessage("peer", text.data(), static_cast<int>(text.size()));
    i = end;
  }
  if (!menus->Page(menus->CurrentPage())) std::abort();
  for (int s = 0; s < MENU_NB_SLOTS; ++s) {
    const MenuSlot& slot = menus->Lobby().Slot(s);
    if (slot.iCode != SLOT_OPEN && slot.iCode != SLOT_CLOSED && slot.iCode != SLOT_WAITING) std::abort();
    if (slot.iTeam < 0 || slot.iTeam > 8 || !std::memchr(slot.szName, 0, sizeof slot.szName)) std::abort();
  }
  for (int flag : {BFOGOFWAR, BHUNGER, BUNITGENERATION, BSTARTINGUNITS, BPREDATORKILL, BQUEENKILL})
    if (flag != 0 && flag != 1) std::abort();
  if (STARTINGUNITS < 0 || PREDATORKILL < 0 || QUEENKILL < 0 || QUEENKILL > MAX_QUEENKILL_MINUTES) std::abort();
  if (menus->Lobby().LineCount() < 0 || menus->Lobby().LineCount() > LOBBY_NB_LINES) std::abort();
  for (int i = 0; i < menus->Lobby().LineCount(); ++i)
    if (std::strlen(menus->Lobby().Line(i)) > LOBBY_LINE_LENGTH) std::abort();
  menus->Lobby().ClearText();
  return 0;
}
