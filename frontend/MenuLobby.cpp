/*
 * Runs the multiplayer lobby page: who sits in which slot, with which team and game options, the
 * chat rows, and the opening, joining and leaving of sessions. The host seats players in
 * SyncPlayerSlots and sends the whole table with SendSettings; RefreshLobby copies a received
 * table into the slots and options, then rebuilds MultiGameSetup from them. NetworkEffect answers
 * the page's buttons, while NetworkTick carries on the slower work frame by frame: the host
 * search, the wait for a lobby connection and the check of the players each second. UpdateHover
 * finds what the mouse is over, HandleInput acts on it and DrawPlayerList shows it, so the three
 * share the same row geometry. A slot's name is stored text, so NameSlot has to follow a change of
 * its player or code.
 */
#include "frontend/MenuLobby.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/IniFile.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuLists.h"
#include "frontend/MenuParts.h"
#include "frontend/MenuPreferences.h"
#include "frontend/MenuText.h"
#include "frontend/Menus.h"
#include "net/PlayerNames.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/Time.h"
#include "ui/InterfaceJeu.h"
#include "world/Niveaux.h"

namespace {

void CopyLobbyText(char* destination, size_t capacity, const char* text) { CopyMenuText(destination, capacity, text); }

// A text's width in the lobby's font: each glyph and two pixels.
int LobbyWidth(const std::string& text) {
  const cFont* font = lpPolices[0];
  // Without the font every width is 0, so AddLobbyText cuts its rows by their number of characters
  // alone.
  if (!font) return 0;
  int width = 0;
  // The unsigned type keeps accented letters, bytes above 127, from reaching the font as negative
  // numbers.
  for (unsigned char c : text) width += font->LargeurCaractere(c) + 2;
  return width;
}

// The scale of a picture drawn at its own size.
constexpr int kFullScale = 1024;

// Where a lobby line may be cut: after a blank or a punctuation mark.
bool IsLobbyBreak(char c) { return c != 0 && std::strchr(" !*+,-./:;?\\", c) != nullptr; }

// One frame of a picture of several, when it has that frame, at `scale` of its size
// (a number of 1/1024ths; 1024 draws it as it is).
void DrawFrame(const Unit* unit, int frame, int x, int y, int scale = kFullScale) {
  const AtomGraf* atom = Picture(unit, frame);
  if (!atom || !atom->lpSurface || !lpScreen) return;
  // A picture at full size goes through the surface's own drawing; only a reduced one needs the
  // stretching Blt below.
  if (scale >= kFullScale) {
    atom->lpSurface->AfficheSurface(lpScreen->GetBackBuffer(), x, y, atom->dwAttributs);
    return;
  }
  LPDIRECTDRAWSURFACE back = lpScreen->GetBackBuffer(), picture = atom->lpSurface->lpSurface;
  // A picture 40 pixels high at scale 512 comes out 40 * 512 / 1024 = 20 high; one reduced to
  // nothing is not drawn.
  const int w = atom->lpSurface->iWidth * scale / kFullScale, h = atom->lpSurface->iHeight * scale / kFullScale;
  if (!back || !picture || w <= 0 || h <= 0) return;
  const bool keyed = (atom->dwAttributs & AFFICHE_COLORKEY) != 0;
  if (keyed) {
    // DDBLT_KEYSRC reads the key held by the source surface, so it is set before the Blt: pixels
    // of value 0 are left out.
    DDCOLORKEY key{0, 0};
    picture->SetColorKey(DDCKEY_SRCBLT, &key);
  }
  RECT to{x, y, x + w, y + h};
  back->Blt(&to, picture, nullptr, DDBLT_WAIT | (keyed ? DDBLT_KEYSRC : 0), nullptr);
}

bool IsPlayerListCode(int code) { return code == SLOT_OPEN || code == SLOT_CLOSED || code == SLOT_WAITING; }

}  // namespace

// ---------------------------------------------------------------------------------
// The slots

void cMenuLobby::LoadNames(cIniFile& names) {
  // The order of the keys is the order SlotCodeName reads them in: 0 closed, 1 open, 2 waiting.
  const char* keys[MENU_SLOT_NAMES] = {"Closed", "Open", "Wait"};
  for (int i = 0; i < MENU_SLOT_NAMES; ++i) names.GetString("PLAYERCONNECTLIST", keys[i], "NULL", SlotNames[i]);
}

const char* cMenuLobby::SlotCodeName(int code) const {
  switch (code) {
    case SLOT_CLOSED: return SlotNames[0];
    case SLOT_OPEN: return SlotNames[1];
    case SLOT_WAITING: return SlotNames[2];
    default: return "";
  }
}

// Looks for the player in the network's table first, then takes the local player's own name, and
// otherwise writes the word for the slot's code. A taken slot whose player is not found therefore
// reads as its code until it is named again.
void cMenuLobby::NameSlot(MenuSlot& slot) const {
  if (slot.iPlayerId != 0 && lpReseau) {
    const int index = lpReseau->FindPlayer(static_cast<DPID>(slot.iPlayerId));
    if (index >= 0) {
      CopyLobbyText(slot.szName, sizeof slot.szName, lpReseau->Players[index].szName.c_str());
      return;
    }
    // FillPlayerList names the host's slot before it refreshes the table, so the local player may
    // not be listed yet.
    if (static_cast<DPID>(slot.iPlayerId) == lpReseau->dwLocalPlayerId) {
      CopyLobbyText(slot.szName, sizeof slot.szName, szPlayerName);
      return;
    }
  }
  CopyLobbyText(slot.szName, sizeof slot.szName, SlotCodeName(slot.iCode));
}

std::string cMenuLobby::ShownSlotName(int slot) const {
  if (slot < 0 || slot >= MENU_NB_SLOTS) return std::string();
  const MenuSlot& shown = Slots[slot];
  if (shown.iPlayerId == 0) return shown.szName;
  // A player of the table is shown by the name the chat and the waiting screen use.
  if (lpReseau)
    if (const int index = lpReseau->FindPlayer(static_cast<DPID>(shown.iPlayerId)); index >= 0)
      return ShownPlayerName(*lpReseau, index);
  // Only the slots above are compared, so the first bearer of a name keeps it plain: the same name
  // in slots 1 and 3 gives slot 3 a "(4)" after it.
  for (int s = 0; s < slot; ++s)
    if (Slots[s].iPlayerId != 0 && std::strcmp(Slots[s].szName, shown.szName) == 0)
      return std::string(shown.szName) + " (" + std::to_string(slot + 1) + ")";
  return shown.szName;
}

// Shrinks the team cell to the height of a text row and never enlarges it: a row of 16 and a cell
// of 32 give 16 * 1024 / 32 = 512, half size. A missing font or picture leaves the full scale,
// which also keeps the division from a zero cell.
int cMenuLobby::TeamCellScale() const {
  const int row = menus.FontHeight(kFontNormal), cell = menus.PictureHeight(PIC_TEAM_BACK);
  return cell > row && row > 0 ? row * kFullScale / cell : kFullScale;
}

// The same product and rounding as the cell's width in DrawPlayerList, so the mouse zone ends
// where the picture does.
int cMenuLobby::TeamCellWidth() const { return menus.PictureWidth(PIC_TEAM_BACK) * TeamCellScale() / kFullScale; }

// Starts the list again from nothing, chat rows included. The host takes slot 0 and opens the
// others up to the map's camps; any other machine shows waiting slots until RefreshLobby brings it
// a table.
void cMenuLobby::FillPlayerList(const MenuControl& control) {
  for (int s = 0; s < MENU_NB_SLOTS; ++s) {
    Slots[s] = MenuSlot{};
    Slots[s].iTeam = s;
  }
  iNbLobbyLines = 0;
  for (auto& line : LobbyLines) line[0] = 0;
  const int camps = lpReseau ? lpReseau->ReadMaxCamps() : -1;
  // A map without room for its camps leaves every other slot closed.
  const int open = IsPlayableMaxCamps(camps) ? camps : 1;
  if (lpReseau && lpReseau->bHost) {
    Slots[0].iCode = SLOT_OPEN;
    Slots[0].iPlayerId = static_cast<int>(lpReseau->dwLocalPlayerId);
    for (int s = 1; s < MENU_NB_SLOTS; ++s) {
      // With 4 camps, slots 1 to 3 are open and those from 4 on are closed and disabled, so a
      // click cannot open them.
      Slots[s].iCode = s < open ? SLOT_OPEN : SLOT_CLOSED;
      if (s >= open) Slots[s].bEnabled = 0;
    }
  } else {
    for (MenuSlot& slot : Slots) slot.iCode = SLOT_WAITING;
  }
  for (MenuSlot& slot : Slots) {
    NameSlot(slot);
    // Only a list whose TypeParam1 is 1 may be changed; in any other list the slots show in the
    // inactive font and the mouse does not pick their names.
    if (control.TypeParam1 != 1) slot.bEnabled = 0;
  }
  if (lpReseau && lpReseau->bHost) {
    // The players' table is refreshed first because SyncPlayerSlots seats and removes players by
    // what it holds.
    lpReseau->RefreshPlayers();
    SyncPlayerSlots();
  }
}

// Empties every slot and opens as many as the map has camps, leaving the teams as they were. The
// player's id is cleared before NameSlot, which would otherwise write the old player's name.
void cMenuLobby::ResetSlots(int camps) {
  for (int s = 0; s < MENU_NB_SLOTS; ++s) {
    MenuSlot& slot = Slots[s];
    slot.iPlayerId = 0;
    slot.iCode = s < camps ? SLOT_OPEN : SLOT_CLOSED;
    slot.bEnabled = s < camps ? 1 : 0;
    NameSlot(slot);
  }
}

// Blanks the slots of a machine that has just joined, whose table is still to come. The names are
// emptied directly, so no slot shows a word for its code meanwhile; the teams are not touched.
void cMenuLobby::ClearSlots() {
  for (MenuSlot& slot : Slots) {
    slot.iPlayerId = 0;
    slot.iCode = 0;
    slot.bEnabled = 0;
    slot.szName[0] = 0;
  }
}

void cMenuLobby::SendSettings() {
  if (!lpReseau) return;
  int codes[MENU_NB_SLOTS], ids[MENU_NB_SLOTS], teams[MENU_NB_SLOTS];
  for (int s = 0; s < MENU_NB_SLOTS; ++s) {
    codes[s] = Slots[s].iCode;
    ids[s] = Slots[s].iPlayerId;
    teams[s] = Slots[s].iTeam;
  }
  // RefreshLobby reads these options by position: the six switches at 0 to 5, then the starting
  // units, the predator limit and the queen's minutes at 6 to 8. A change of order here needs the
  // same change there.
  const int options[MENU_NB_GAME_OPTIONS] = {BFOGOFWAR,  BHUNGER,       BUNITGENERATION, BSTARTINGUNITS, BPREDATORKILL,
                                             BQUEENKILL, STARTINGUNITS, PREDATORKILL,    QUEENKILL};
  lpReseau->SendGameSettings(codes, ids, teams, options);
}

// Frees the slots of players who are gone before it seats the new ones, so a newcomer can take a
// slot given up in the same pass. The table is sent once at the end, and only if a slot changed.
void cMenuLobby::SyncPlayerSlots() {
  if (!lpReseau) return;
  bool changed = false;
  for (MenuSlot& slot : Slots)
    if (slot.iPlayerId != 0 && lpReseau->FindPlayer(static_cast<DPID>(slot.iPlayerId)) < 0) {
      // The code stays as it was, so an open slot whose player left is open to the next one.
      slot.iPlayerId = 0;
      NameSlot(slot);
      changed = true;
    }
  // Keeps the loop within the players' array whatever count the network object holds.
  const int players = std::clamp(lpReseau->NbPlayers, 0, static_cast<int>(Reseau::MAX_PLAYERS));
  for (int i = 0; i < players; ++i) {
    const int id = static_cast<int>(lpReseau->Players[i].dwId);
    // An id of 0 marks an empty slot, so a player without an id cannot be seated.
    if (id == 0) continue;
    bool seated = false;
    for (const MenuSlot& slot : Slots) seated = seated || slot.iPlayerId == id;
    if (seated) continue;
    // The first open and empty slot is taken; with none left the player stays unseated and is
    // tried again at the next call.
    for (MenuSlot& slot : Slots)
      if (slot.iCode == SLOT_OPEN && slot.iPlayerId == 0) {
        slot.iPlayerId = id;
        NameSlot(slot);
        changed = true;
        break;
      }
  }
  if (changed) SendSettings();
}

void cMenuLobby::RefreshLobby(const int slotCodes[MENU_NB_SLOTS], const int slotIds[MENU_NB_SLOTS],
                              const int slotTeams[MENU_NB_SLOTS], const int options[MENU_NB_GAME_OPTIONS]) {
  // Done before the slots are named, so that NameSlot finds the players the new table speaks of.
  if (lpReseau) lpReseau->RefreshPlayers();
  // The table comes from another machine: a code the lobby does not know is a closed
  // slot, and a team outside 0 to 8 the nearest one.
  for (int s = 0; s < MENU_NB_SLOTS; ++s) {
    MenuSlot& slot = Slots[s];
    slot.iCode = IsPlayerListCode(slotCodes[s]) ? slotCodes[s] : SLOT_CLOSED;
    slot.iPlayerId = slotIds[s];
    slot.iTeam = std::clamp(slotTeams[s], 0, 8);
    NameSlot(slot);
  }
  int* flags[] = {&BFOGOFWAR, &BHUNGER, &BUNITGENERATION, &BSTARTINGUNITS, &BPREDATORKILL, &BQUEENKILL};
  // BuildMultiGameSetup sets its flags only for a switch equal to 1, so a received 5 becomes 1 and
  // a negative number 0.
  for (int i = 0; i < 6; ++i) *flags[i] = std::clamp(options[i], 0, 1);
  STARTINGUNITS = std::max(0, options[6]);
  PREDATORKILL = std::max(0, options[7]);
  QUEENKILL = std::clamp(options[8], 0, MAX_QUEENKILL_MINUTES);
  // JoinSessionEffect and the host search leave the input locked after joining; the arrival of a
  // table is what opens it again.
  menus.EnableInput(true);
  const int local = lpReseau ? static_cast<int>(lpReseau->dwLocalPlayerId) : 0;
  bool seated = false;
  for (const MenuSlot& slot : Slots) seated = seated || (local != 0 && slot.iPlayerId == local);
  // A table without the local player means the host has ejected it or given it no slot. Leave
  // changes the page, so the set-up is not built and the page not prepared after it.
  if (!seated) {
    Leave();
    return;
  }
  BuildMultiGameSetup();
  menus.PreparePage();
}

void cMenuLobby::Leave() {
  if (lpReseau) lpReseau->LeaveSession();
  // Leaving may come before any table has arrived, with the input still locked from joining.
  menus.EnableInput(true);
  const MenuPage* page = menus.Page(menus.CurrentPage());
  // Read before SetPage, which changes the page this number is taken from.
  const int previous = page ? page->iPreviousPage : -1;
  // The previous page comes first, then the main page; if neither exists the current page stays.
  if (menus.Page(previous))
    menus.SetPage(previous, 2);
  else if (menus.Page(MainPage))
    menus.SetPage(MainPage, 2);
  PlayMenuSound(SOUND_HOVER);
}

// Turns the slots and options into the set-up the game starts from. It has to run again after a
// change of either, as nothing here follows them by itself.
void cMenuLobby::BuildMultiGameSetup() {
  // Cleared first because the flags below are only ever added.
  MultiGameSetup = S_MULTIGAME_SETUP{};
  int players = 0;
  for (const MenuSlot& slot : Slots) {
    // Empty slots are passed over, so the ids are packed: players in slots 0 and 2 go to entries 0
    // and 1 of CampPlayerIds.
    if (slot.iPlayerId == 0) continue;
    if (lpReseau) lpReseau->CampPlayerIds[players] = slot.iPlayerId;
    ++players;
  }
  // The entries after the last player are zeroed, or ids from an earlier table would remain there.
  if (lpReseau)
    for (int s = players; s < MENU_NB_SLOTS; ++s) lpReseau->CampPlayerIds[s] = 0;
  MultiGameSetup.iNbPlayers = players;
  MultiGameSetup.iStartingUnits = STARTINGUNITS;
  MultiGameSetup.iPredatorKill = PREDATORKILL;
  // Minutes become milliseconds, 2 giving 120000; the limit is applied before the product.
  MultiGameSetup.iQueenKillMs = std::clamp(QUEENKILL, 0, MAX_QUEENKILL_MINUTES) * 60000;
  for (int s = 0; s < MENU_NB_SLOTS; ++s) MultiGameSetup.Teams[s] = Slots[s].iTeam;
  if (BHUNGER == 1) MultiGameSetup.iFlags |= MULTI_HUNGER;
  if (BUNITGENERATION == 1) MultiGameSetup.iFlags |= MULTI_UNITGENERATION;
  if (BPREDATORKILL == 1) MultiGameSetup.iFlags |= MULTI_PREDATORKILL;
  if (BQUEENKILL == 1) MultiGameSetup.iFlags |= MULTI_QUEENKILL;
}

// ---------------------------------------------------------------------------------
// The lobby's text

void cMenuLobby::AddLobbyMessage(const char* sender, const char* text, int length) {
  // The bytes come from another machine: at most a text's worth, up to the first zero.
  std::string message;
  // A null text or a length of zero or less leaves the message empty, and the sender's name is
  // still added as a row.
  if (text && length > 0) {
    const size_t limit = std::min(static_cast<size_t>(length), static_cast<size_t>(MENU_TEXT_LENGTH - 1));
    message.assign(text, strnlen(text, limit));
  }
  AddLobbyText(sender, message.c_str());
}

// Cuts a message into rows that fit both the width in pixels and the number of characters. The
// text is taken one character at a time; when one no longer fits, the row up to the last break is
// stored and the rest is carried to the next.
void cMenuLobby::AddLobbyText(const char* sender, const char* text) {
  std::string name = sender ? sender : "";
  name.resize(std::min(name.size(), static_cast<size_t>(MENU_LABEL_LENGTH - 1)));
  std::string prefix = name + "> ", line;
  auto store = [this](const std::string& stored) {
    if (iNbLobbyLines >= LOBBY_NB_LINES) {
      // When the rows are full the oldest is dropped and the others move up one, which leaves the
      // last place for the new row.
      for (int i = 1; i < LOBBY_NB_LINES; ++i) std::memcpy(LobbyLines[i - 1], LobbyLines[i], sizeof LobbyLines[i]);
      iNbLobbyLines = LOBBY_NB_LINES - 1;
    }
    CopyLobbyText(LobbyLines[iNbLobbyLines++], sizeof LobbyLines[0], stored.substr(0, LOBBY_LINE_LENGTH).c_str());
  };
  for (const char* p = text ? text : ""; *p; ++p) {
    line += *p;
    const bool tooWide = LobbyWidth(prefix) + LobbyWidth(line) > LOBBY_LINE_PIXELS;
    if (!tooWide && prefix.size() + line.size() <= LOBBY_LINE_LENGTH) continue;
    // Cut after the last break before the character that did not fit; a line without
    // one is cut before that character.
    size_t keep = line.size() - 1;
    // The search runs from the character before the one that did not fit down to index 1. With
    // "hello wor" and no room for the "r", it finds the blank at 5 and keeps 6: "hello " is stored
    // and "wor" goes on. If not even one character fits beside the prefix, nothing is kept and the
    // prefix stands alone.
    for (size_t k = line.size() - 1; k-- > 1;)
      if (IsLobbyBreak(line[k])) {
        keep = k + 1;
        break;
      }
    store(prefix + line.substr(0, keep));
    // Later rows of the same message are indented in place of the sender's name.
    prefix = "    ";
    line.erase(0, keep);
  }
  // The remainder always goes in, so an empty text still gives a row with the sender's name.
  store(prefix + line);
}

// ---------------------------------------------------------------------------------
// Each frame

int cMenuLobby::NetworkTick() {
  if (lpReseau && lpReseau->bNetworkSession) TheResynchro.DispatchLocal();
  if (bResume) {
    // Cleared before ResumeGame, since this object no longer exists once that succeeds.
    bResume = 0;
    // Another player closed the menus: back to the game, whose keys and cursor act
    // again. Leaving the menu state deletes the menus, and this lobby with them.
    if (menus.ResumeGame()) {
      if (InterfaceJeu) InterfaceJeu->KeyActionTable.SetActive(1);
      PrepareResynchRestartForMenus();
      return -2;
    }
  }
  ContinueHostSearch();
  WaitForMaster();
  const DWORD now = GetTickCount();
  const MenuControl* list = menus.Control(menus.Lists().ControlIndex());
  // Once a second at most, and only on a page with the players' list. The unsigned difference
  // stays right when the tick counter wraps round to 0.
  if (list && list->iType == MENU_PLAYERCONNECTLIST && lpReseau && now - dwPlayersTick >= 1000) {
    dwPlayersTick = now;
    if (lpReseau->RefreshPlayers()) {
      // Only the host seats players; the other machines take their slots from the table it sends.
      if (lpReseau->bHost) SyncPlayerSlots();
    } else {
      // The session is gone.
      Leave();
    }
  }
  menus.Lists().PollSessions(now);
  return 0;
}

// Keeps the page to go to and locks the input, so no other button can be used during the search.
// The first look is made at once and NetworkTick makes the following ones.
void cMenuLobby::StartHostSearch(int link) {
  iHostSearchLink = link;
  dwHostSearchStart = GetTickCount();
  bHostSearch = 1;
  menus.EnableInput(false);
  ContinueHostSearch();
}

void cMenuLobby::ContinueHostSearch() {
  if (!bHostSearch) return;
  // Only a look that worked but found no session is repeated. One that fails, or 30 s without an
  // answer, ends the search on the same page with the input open again.
  const bool listed = lpReseau && lpReseau->EnumSessions();
  // The host's session is looked for again until it answers, for 30 s at most.
  if (listed && lpReseau->NbSessions == 0 && GetTickCount() - dwHostSearchStart < 30000) return;
  bHostSearch = 0;
  // The first session found is joined, without a choice by the player.
  if (!lpReseau || lpReseau->NbSessions == 0 || !lpReseau->JoinSession(0)) {
    menus.EnableInput(true);
    return;
  }
  bAloneMission = 0;
  lpReseau->ReadMaxCamps();
  ClearSlots();
  lpReseau->bNetworkSession = 1;
  // The input stays locked on the new page until RefreshLobby receives the host's table.
  if (menus.Page(iHostSearchLink)) menus.SetPage(iHostSearchLink, 1);
}

// Runs each frame but acts only on a page that has the waiting control. A connection leads to that
// control's link, a failure to page 0, and until one of them is flagged the page stays.
void cMenuLobby::WaitForMaster() {
  MenuControl* wait = nullptr;
  for (int i = 0; i < MENU_NB_CONTROLS && !wait; ++i)
    if (MenuControl* c = menus.Control(i); c && c->iType == MENU_WAITINGFORMASTER) wait = c;
  if (!wait || !lpReseau) return;
  // Without a lobby-wait thread no lobby connection is coming (no lobby program started
  // this one): there is no session to claim, and the page goes as after a failure.
  if (!lpReseau->hLobbyThread) {
    if (menus.Page(0)) menus.SetPage(0, 0);
    return;
  }
  // The lobby-wait thread writes its flags under lock B; it is let go before the
  // thread is stopped, which may be waiting for it.
  EnterCriticalSection(&lpReseau->csLocal);
  lpReseau->bNetworkSession = 1;
  // Both flags are copied under the lock and judged after it, which allows the lock to be released
  // before StopLobbyThread.
  const BYTE connected = lpReseau->bLobbyConnected, failed = lpReseau->bLobbyFailed;
  LeaveCriticalSection(&lpReseau->csLocal);
  if (connected) {
    wait->bActive = 1;
    lpReseau->StopLobbyThread();
    lpReseau->RefreshPlayers();
    ClearSlots();
    if (menus.Page(wait->Link)) menus.SetPage(wait->Link, 0);
  } else if (failed) {
    lpReseau->StopLobbyThread();
    lpReseau->RefreshPlayers();
    if (menus.Page(0)) menus.SetPage(0, 0);
  }
}

// ---------------------------------------------------------------------------------
// Hover, mouse and drawing

void cMenuLobby::UpdateHover(MenuHover& hover) const {
  const MenuControl* list = menus.Control(menus.Lists().ControlIndex());
  const int H = menus.FontHeight(kFontNormal);
  if (!list || list->iType != MENU_PLAYERCONNECTLIST || !list->bActive || H <= 0) return;
  const int F = 15 * (lpPolices[kFontNormal] ? lpPolices[kFontNormal]->iLargeurCellule : 0);
  const int mx = menus.Input().iMouseX, my = menus.Input().iMouseY, x = list->x0 - 10;
  if (mx >= x && mx <= x + F && my >= list->y0 + 40) {
    // With the list at 100, rows 20 high and the mouse at 185, (185 - 100 - 40) / 20 gives slot 2.
    const int slot = (my - list->y0 - 40) / H;
    // Slot 0 is the host's and cannot be closed, nor can a slot with a player in it.
    if (slot > 0 && slot < MENU_NB_SLOTS && Slots[slot].bEnabled && Slots[slot].iPlayerId == 0) {
      const int w = menus.LabelWidth(Slots[slot].szName), middle = x + F / 2;
      // The name is drawn centred in the column, and only the width of its text answers the mouse.
      if (mx >= middle - w / 2 && mx <= middle + w / 2) {
        hover.iHoverRow = slot;
        return;
      }
    }
  }
  // The mark is drawn 3 pixels above its row, hence 37 here where the text has 40.
  if (list->TypeParam2 == 1 && mx >= x && mx <= x + menus.PictureWidth(PIC_EJECT) / 2 && my >= list->y0 + 37) {
    const int slot = (my - list->y0 - 37) / H;
    if (slot >= 1 && slot < MENU_NB_SLOTS && Slots[slot].iPlayerId != 0) hover.iHoverArrow = slot;
  }
  const int cell = list->x0 + 240;
  if (list->TypeParam1 == 1 && mx >= cell && mx <= cell + TeamCellWidth() && my >= list->y0 + 40) {
    const int slot = (my - list->y0 - 40) / H;
    if (slot >= 0 && slot < MENU_NB_SLOTS && Slots[slot].iPlayerId != 0) hover.iHoverTeam = slot;
  }
}

void cMenuLobby::HandleInput() {
  const bool pressed = menus.Input().bLeftButton || menus.Input().bRightButton;
  const bool fresh = pressed && !bTeamHeld;
  // Noted on every page, before the test for the list, so a button still held from the previous
  // page does not count as a fresh press on this one.
  bTeamHeld = pressed ? 1 : 0;
  const MenuControl* list = menus.Control(menus.Lists().ControlIndex());
  if (!list || list->iType != MENU_PLAYERCONNECTLIST || !fresh) return;
  const DWORD now = GetTickCount();
  // Clicks on a slot are taken at least 100 ms apart, since each one sends the table to the other
  // machines.
  if (menus.Input().bLeftButton && menus.Hovered().iHoverRow > 0 && menus.Hovered().iHoverRow < MENU_NB_SLOTS &&
      now - dwSlotTick >= 100) {
    dwSlotTick = now;
    menus.Lists().SetRow(menus.Hovered().iHoverRow);
    MenuSlot& slot = Slots[menus.Hovered().iHoverRow];
    slot.iCode = slot.iCode == SLOT_CLOSED ? SLOT_OPEN : SLOT_CLOSED;
    NameSlot(slot);
    SendSettings();
    PlayMenuSound(SOUND_CLICK);
  } else if (menus.Hovered().iHoverTeam >= 0 && menus.Hovered().iHoverTeam < MENU_NB_SLOTS) {
    MenuSlot& slot = Slots[menus.Hovered().iHoverTeam];
    // The team goes round from 0 to 8, up with the left button and down with the right: 8 is
    // followed by 0, and 0 going down by 8.
    int team = std::clamp(slot.iTeam, 0, 8) + (menus.Input().bLeftButton ? 1 : -1);
    if (team > 8) team = 0;
    if (team < 0) team = 8;
    slot.iTeam = team;
    SendSettings();
    PlayMenuSound(SOUND_LIST);
  } else if (menus.Input().bLeftButton && menus.Hovered().iHoverArrow >= 1 &&
             menus.Hovered().iHoverArrow < MENU_NB_SLOTS) {
    MenuSlot& slot = Slots[menus.Hovered().iHoverArrow];
    // Ejecting only empties the slot here; the player's own machine leaves when RefreshLobby finds
    // no slot with its id in the table sent.
    slot.iPlayerId = 0;
    NameSlot(slot);
    SendSettings();
    PlayMenuSound(SOUND_HOVER);
  }
}

void cMenuLobby::DrawPlayerList(const MenuControl& c) {
  menus.DrawPicture(PIC_PLAYER_LIST, c.x0, c.y0);
  const int H = menus.FontHeight(kFontNormal);
  const int F = 15 * (lpPolices[kFontNormal] ? lpPolices[kFontNormal]->iLargeurCellule : 0);
  const int scale = TeamCellScale();
  const int cellW = menus.PictureWidth(PIC_TEAM_BACK) * scale / kFullScale;
  const int cellH = menus.PictureHeight(PIC_TEAM_BACK) * scale / kFullScale;
  for (int s = 0; s < MENU_NB_SLOTS; ++s) {
    const MenuSlot& slot = Slots[s];
    const int y = c.y0 + 40 + s * H;
    if (slot.iPlayerId != 0) {
      if (s >= 1 && c.TypeParam2 == 1)
        menus.DrawPicture(menus.Hovered().iHoverArrow == s ? PIC_EJECT_HOVER : PIC_EJECT, c.x0 - 10, y - 3);
      // Each slot and each team has four frames in its picture, of which the first is for the
      // mouse over the cell and the second for the rest: slot 2 without the mouse takes frame 4 *
      // 2 + 1 = 9.
      const int lit = menus.Hovered().iHoverTeam == s ? 0 : 1;
      DrawFrame(menus.Picture(PIC_TEAM_BACK), 4 * s + lit, c.x0 + 240, y, scale);
      // Team 0 has no icon and shows the bare cell, so the icons start at team 1, whose frames
      // begin at 4 * 1 - 4 = 0.
      if (slot.iTeam > 0) {
        const Unit* icons = menus.Picture(PIC_TEAM);
        const int frame = 4 * slot.iTeam - 4 + lit;
        // The icon is reduced by the cell's scale and centred: 30 wide in a cell of 40, it starts
        // 5 pixels in.
        DrawFrame(icons, frame, c.x0 + 240 + (cellW - ::PictureWidth(icons, frame) * scale / kFullScale) / 2,
                  y + (cellH - ::PictureHeight(icons, frame) * scale / kFullScale) / 2, scale);
      }
    }
    // A disabled slot keeps the inactive font even under the mouse.
    const int font = !slot.bEnabled ? kFontInactive : s == menus.Hovered().iHoverRow ? kFontHovered : kFontNormal;
    if (!lpPolices[font]) continue;
    RECT r{c.x0 - 10, y, c.x0 - 10 + F, y + H};
    lpPolices[font]->AfficheChaineRect(ShownSlotName(s).c_str(), &r, TEXTE_CENTRE_X);
  }
}

void cMenuLobby::DrawMessageBox(const MenuControl& c) {
  menus.DrawPicture(PIC_MESSAGEBOX, c.x0, c.y0);
  if (!lpPolices[10]) return;
  // The rows are stored oldest first, so the newest message is the lowest.
  for (int i = 0; i < std::min(iNbLobbyLines, static_cast<int>(LOBBY_NB_LINES)); ++i)
    lpPolices[10]->AfficheChaine(LobbyLines[i], c.x0 + 30, c.y0 + 15 + i * menus.FontHeight(0));
}

// ---------------------------------------------------------------------------------
// The connection, session and chat effects

bool cMenuLobby::ConnectionAvailable(const MenuControl& c) const {
  int kind = -1;
  switch (c.iEffect) {
    case EFFECT_DIRECTCONNECTION: kind = 3; break;
    case EFFECT_IPXCONNECTION: kind = 0; break;
    case EFFECT_TCPIPCONNECTION: kind = 1; break;
    // Waiting for a call and calling open the modem's connection: without a modem
    // they are as unavailable as the enabling button, not buttons that do nothing.
    case EFFECT_MODEMCONNECTION:
    case EFFECT_MODEMMASTER:
    case EFFECT_MODEMSLAVE: kind = 2; break;
    // A control with any other effect does not depend on a connection and counts as available.
    default: return true;
  }
  return lpReseau && lpReseau->HasConnectionType(kind);
}

bool cMenuLobby::CreateSessionEffect(const MenuControl* named) {
  // The level comes from a typed text: one plain folder name with room for its camps.
  if (!lpReseau || !named || !IsSafeSaveName(named->szText)) return false;
  // The level is chosen before ReadMaxCamps is asked, as the slots and the session are made for
  // its number of camps.
  if (lpNiveaux)
    lpNiveaux->SelectLevelByName(named->szText);
  else
    CopyLobbyText(szMissionName, sizeof szMissionName, named->szText);
  const int camps = lpReseau->ReadMaxCamps();
  if (!IsPlayableMaxCamps(camps)) return false;
  ResetSlots(camps);
  if (!lpReseau->CreateSession(camps)) return false;
  lpReseau->RefreshPlayers();
  lpReseau->bNetworkSession = 1;
  return true;
}

bool cMenuLobby::JoinSessionEffect() {
  if (!lpReseau || !lpReseau->JoinSession(menus.Lists().Row())) return false;
  lpReseau->ReadMaxCamps();
  ClearSlots();
  // Locked until the host's table arrives; RefreshLobby unlocks it.
  menus.EnableInput(false);
  lpReseau->bNetworkSession = 1;
  return true;
}

bool cMenuLobby::ChooseLobbyMapEffect(const MenuControl* named) {
  if (!lpReseau || !named || !IsSafeSaveName(named->szText)) return false;
  // The camps are read from the typed name before it is copied, so a refused map leaves the
  // current one chosen.
  const int camps = lpReseau->ReadMaxCampsOf(named->szText);
  if (!IsPlayableMaxCamps(camps)) return false;
  CopyLobbyText(szMissionName, sizeof szMissionName, named->szText);
  lpReseau->SetSessionName();
  lpReseau->ReadMaxCamps();
  // Everybody loses their slot here; on the host, SyncPlayerSlots seats the players of the table
  // again.
  ResetSlots(camps);
  lpReseau->RefreshPlayers();
  lpReseau->bNetworkSession = 1;
  return true;
}

// Carries out a button's network effect. The link is the page the button leads to, and setting it
// to -1 cancels the move; param is the index of the control whose typed text names a level.
void cMenuLobby::NetworkEffect(int effect, int& link, int param) {
  MenuControl* named = menus.Control(param);
  switch (effect) {
    case EFFECT_LAUNCHMULTIGAME: BuildMultiGameSetup(); break;
    // A session, a map or a connection that cannot be had keeps the page.
    case EFFECT_CREATEMULTIGAME:
      if (!CreateSessionEffect(named)) link = -1;
      break;
    case EFFECT_JOINMULTIGAME:
      if (!JoinSessionEffect()) link = -1;
      break;
    case EFFECT_CHOSEMULTIMAPINLOBBY:
      if (!ChooseLobbyMapEffect(named)) link = -1;
      break;
    case EFFECT_DIRECTCONNECTION:
    case EFFECT_IPXCONNECTION:
    case EFFECT_TCPIPCONNECTION:
    case EFFECT_MODEMMASTER: {
      const int kind = effect == EFFECT_DIRECTCONNECTION  ? 3
                       : effect == EFFECT_IPXCONNECTION   ? 0
                       : effect == EFFECT_TCPIPCONNECTION ? 1
                                                          : 2;
      if (!lpReseau || !lpReseau->InitConnection(kind)) {
        link = -1;
        break;
      }
      bAloneMission = 0;
      if (kind == 3) lpReseau->EnumSessions();
      break;
    }
    case EFFECT_MODEMSLAVE: {
      if (!lpReseau || !lpReseau->InitConnection(2)) {
        link = -1;
        break;
      }
      // The page stays while the host's session is looked for, frame by frame.
      StartHostSearch(link);
      // Cleared only after StartHostSearch has kept it; ContinueHostSearch goes to that page
      // itself once the session is joined.
      link = -1;
      break;
    }
    case EFFECT_INITPACKRESEAU:
      InitPackReseau();
      SetLevelsFolderMP();
      CopyLobbyText(lpReseau->szPlayerName, sizeof lpReseau->szPlayerName, szPlayerName);
      CopyLobbyText(lpReseau->szSessionName, sizeof lpReseau->szSessionName, szSessionName);
      CopyLobbyText(lpReseau->szIpAddress, sizeof lpReseau->szIpAddress, szIPAddress);
      CopyLobbyText(lpReseau->szPhoneNumber, sizeof lpReseau->szPhoneNumber, szPhoneNumber);
      break;
    case EFFECT_CLOSEPACKRESEAU:
      if (lpReseau) lpReseau->Close();
      SetLevelsFolderSolo();
      ClosePackReseau();
      break;
    case EFFECT_SENDMESSAGE: {
      MenuControl* edit = menus.Control(menus.Activated());
      // An empty edit sends nothing and adds no row.
      if (!edit || !edit->szText[0]) break;
      // Without a connection the line goes straight to the local rows instead of the network.
      if (bAloneMission)
        AddLobbyText(szPlayerName, edit->szText);
      else
        SendLobbyText(edit->szText);
      edit->szText[0] = 0;
      edit->iValue = 0;
      break;
    }
    case EFFECT_REFRESHSESSION:
      // The sessions are looked for before the list is refreshed, so that its rows come from the
      // new search.
      if (lpReseau) lpReseau->EnumSessions();
      menus.Lists().RefreshSessions();
      break;
    case EFFECT_CLOSESESSION:
      SetLevelsFolderSolo();
      if (lpReseau) lpReseau->LeaveSession();
      break;
    case EFFECT_CLOSECONNECTION:
      SetLevelsFolderSolo();
      // Undoes what opening a connection set, so typed messages stay local again.
      bAloneMission = 1;
      break;
    default: break;
  }
}

// Starts the game from the set-up built last, so BuildMultiGameSetup must have run before. The ids
// are taken slot by slot, with 0 for an empty one, and are not packed as in CampPlayerIds; without
// menus they are all 0.
bool LaunchMultiGame() {
  int ids[MULTIGAME_NB_SLOTS] = {};
  if (lpMenus)
    for (int s = 0; s < MULTIGAME_NB_SLOTS; ++s) ids[s] = lpMenus->Lobby().Slot(s).iPlayerId;
  return StartMultiGame(MultiGameSetup, ids);
}
