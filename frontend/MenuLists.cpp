/*
 * Runs the lists of the menu pages: files, folders, text rows, network sessions and a skirmish's
 * computer players. Fill builds the rows when a page is entered and notes the list in iControl;
 * hover, mouse, keys and drawing then work on that list through the shared rows, iRow and iScroll.
 * ListTexts and ListColumn must stay equally long, since Draw reads both at the same row. For a
 * skirmish, FillComputerList sets the slots and the races offered, from which LaunchSkirmish later
 * makes the list of opponents.
 */
#include "frontend/MenuLists.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/DirList.h"
#include "core/File.h"
#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "frontend/MenuListFiles.h"
#include "frontend/MenuLobby.h"
#include "frontend/MenuPreferences.h"
#include "frontend/MenuText.h"
#include "mission/LoadMission.h"
#include "net/Reseau.h"
#include "platform/win/File.h"
#include "platform/win/Path.h"
#include "platform/win/Time.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "sound/SoundKernel.h"
#include "world/Niveaux.h"

namespace {

// The codes of the computer-player choice, in the order of its rows and of the names.
const int kRaceCodes[MENU_RACE_NAMES] = {-2, -1, 0, 1, 6, 2, 3, 4, 7};

void PlayListSound(int index) {
  if (lpSoundKernel) lpSoundKernel->PlaySound(index, 0);
}

void CopyText(char* destination, size_t capacity, const std::string& text) {
  CopyMenuText(destination, capacity, text.c_str());
}

}  // namespace

// ---------------------------------------------------------------------------------
// Filling the lists on a page entry

void cMenuLists::LoadNames(cIniFile& names) {
  // These keys follow the order of kRaceCodes: one row number finds the code there and the name in
  // RaceNames, so both tables must change together. A name missing from the file reads "NULL".
  const char* keys[MENU_RACE_NAMES] = {"Closed",     "Random",  "Bees", "Wasps",      "Termites",
                                       "Harvesters", "Dwarves", "Red",  "Tisserandes"};
  for (int i = 0; i < MENU_RACE_NAMES; ++i) names.GetString("IALIST", keys[i], "NULL", RaceNames[i]);
}

void cMenuLists::Measure() {
  const int H = menus.FontHeight(kFontNormal);
  // Of the picture's height, 80 pixels hold no rows: 400 high with a font of 20 gives 16 rows.
  // Without a font the result is 1, never 0.
  iRows = std::max(1, H > 0 ? (menus.PictureHeight(PIC_LIST) - 80) / H : 0);
}

void cMenuLists::Forget() { iControl = iRow = -1; }

// Text and file lists are read again on each call. The computer players and the lobby's player
// list are filled only when fresh is set, so a page laid out again keeps the choices made in them.
void cMenuLists::Fill(int page, bool fresh) {
  MenuPage* p = menus.Page(page);
  ListTexts.clear();
  ListColumn.clear();
  iControl = iRow = -1;
  iScroll = 0;
  if (!p) return;
  const int listW = menus.PictureWidth(PIC_LIST), listH = menus.PictureHeight(PIC_LIST);
  const int arrowW = menus.PictureWidth(PIC_UP), arrowH = menus.PictureHeight(PIC_UP);
  bool sessions = false;
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    MenuControl* c = p->Controls[i].get();
    if (!c) continue;
    if (c->iType == MENU_FILELIST || c->iType == MENU_LIST) {
      const int right = c->x0 + listW;
      ArrowUp = RECT{right - arrowW - 3, c->y0 + 5, right - 3, c->y0 + 5 + arrowH};
      ArrowDown = RECT{right - arrowW - 3, c->y0 + listH - arrowH - 5, right - 3, c->y0 + listH - 5};
      iFirstY = c->y0 + 43;
      // A second list on the page takes over the rows and the arrows of the first.
      ListTexts.clear();
      ListColumn.clear();
    }
    switch (c->iType) {
      case MENU_LIST:
        // A list that names no file shows the network sessions, which are fetched once all the
        // controls have been seen.
        if (c->szText[0])
          ListTexts = ReadListFile(c->szText);
        else
          sessions = true;
        ListColumn.assign(ListTexts.size(), std::string());
        iControl = i;
        break;
      case MENU_FILELIST: {
        std::string folder = c->szText;
        if (!folder.empty() && folder.back() != '\\') folder += '\\';
        const bool folders = std::strcmp(c->szText2, "/d") == 0;
        const bool saves = strcasecmp(c->szText2, "*.SAV") == 0;
        // This is set before the test below, so a list left without rows is still the page's list.
        iControl = i;
        // Without a player there is no saved game to show.
        if (saves && !szPlayerName[0]) break;
        if (saves) folder += SafePathComponent(szPlayerName) + "\\";
        // Saves newest first, level folders by name; the levels' shared folder is no level.
        std::vector<std::string> names;
        const cDirList listing(folder.c_str(), c->szText2, folders);
        for (int e = 0; e < listing.iNbEntries && names.size() < MENU_LIST_MAX_ROWS; ++e) {
          const S_DIR_ENTRY& found = *listing.lpEntries[e];
          const bool isFolder = (found.attrib & FILE_ATTRIBUTE_DIRECTORY) != 0;
          // Names that begin with a dot are dropped, which also removes the "." and ".." entries.
          if (folders != isFolder || found.name[0] == '.') continue;
          names.emplace_back(found.name);
        }
        const int filter = c->TypeParam5;
        // The camps are read from the current levels folder, so outside a skirmish the multiplayer
        // one has to be set before the loop.
        if (filter == 0 || filter == 1) SetLevelsFolderMP();
        const int players = lpReseau ? lpReseau->NbPlayers : 1;
        for (const std::string& name : names) {
          const std::string row = FileListRow(name, folders);
          std::string column;
          if (filter == 0 || filter == 1) {
            const int camps = ReadMapMaxCampsOf(name.c_str());
            // Filter 0 asks for room for all the players, filter 1 for two camps. With four
            // players, a level of three camps is dropped by the first and kept by the second. A
            // level whose count cannot be read gives -1 and is dropped.
            if (camps < (filter == 0 ? players : 2)) continue;
            column = std::to_string(camps);
          } else if (filter == -1 && bSkirmish && page == SkirmishConfigPage && page >= 0) {
            // Here the count is only shown beside the name; it drops no level.
            column = std::to_string(ReadMapMaxCampsOf(name.c_str()));
          }
          ListTexts.push_back(row);
          ListColumn.push_back(column);
        }
        break;
      }
      case MENU_IALIST:
        iControl = i;
        if (fresh) FillComputerList();
        break;
      case MENU_PLAYERCONNECTLIST:
        iControl = i;
        if (fresh) menus.Lobby().FillPlayerList(*c);
        break;
      default: break;
    }
  }
  const MenuControl* list = menus.Control(iControl);
  if (!list || (list->iType != MENU_FILELIST && list->iType != MENU_LIST)) return;
  // An edit names its list in TypeParam2. This waits until all controls have been seen, because
  // the edit may come before its list on the page.
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    const MenuControl* c = p->Controls[i].get();
    if (c && c->iType == MENU_EDITTEXT && c->TypeParam2 == iControl) ChooseRowByText(c->szText);
  }
  if (sessions) {
    if (lpReseau) lpReseau->EnumSessions();
    RefreshSessions();
    // The entry counts as a refresh, so PollSessions waits its full interval from here.
    dwSessionTick = GetTickCount();
  }
}

// A row out of view becomes the top one, as far as the end allows: with 25 rows, 10 of them
// visible, row 20 sets iScroll to 20, then to 15. The test against 0 comes last because a list
// shorter than the view makes N - n negative.
void cMenuLists::KeepRowInView() {
  const int n = std::max(1, iRows), N = static_cast<int>(ListTexts.size()), c = iRow;
  if (c >= 0 && c >= iScroll + n) iScroll = c;
  if (c >= 0 && c < iScroll) iScroll = c;
  if (iScroll > N - n) iScroll = N - n;
  if (iScroll < 0) iScroll = 0;
}

// The whole text must match, upper and lower case alike, and the first match wins. Without one no
// row is chosen.
void cMenuLists::ChooseRowByText(const char* text) {
  iRow = -1;
  for (size_t r = 0; r < ListTexts.size(); ++r)
    if (strcasecmp(ListTexts[r].c_str(), text) == 0) {
      iRow = static_cast<int>(r);
      break;
    }
  KeepRowInView();
}

void cMenuLists::RefreshSessions() {
  // The chosen session is remembered by its name, as a refresh can give its row to another one.
  const std::string remembered =
      iRow >= 0 && iRow < static_cast<int>(ListTexts.size()) ? ListTexts[iRow] : std::string();
  ListTexts.clear();
  ListColumn.clear();
  if (lpReseau) {
    // The count is held to the size of the Sessions table before it is used as an index limit.
    const int n = std::clamp(lpReseau->NbSessions, 0, static_cast<int>(Reseau::MAX_SESSIONS));
    for (int s = 0; s < n; ++s) {
      const S_SESSIONENTRY& e = lpReseau->Sessions[s];
      ListTexts.push_back(CutListRow(e.szName));
      ListColumn.push_back(std::to_string(e.dwCurrentPlayers) + "/" + std::to_string(e.dwMaxPlayers));
    }
  }
  // If "B" was row 1 and the new rows are A, C, B, row 1 no longer reads the same, so the choice
  // is dropped here and found again at row 2. A session that has gone leaves no choice.
  if (iRow >= static_cast<int>(ListTexts.size()) || (iRow >= 0 && ListTexts[iRow] != remembered)) iRow = -1;
  if (iRow < 0 && !remembered.empty())
    for (size_t r = 0; r < ListTexts.size(); ++r)
      if (ListTexts[r] == remembered) {
        iRow = static_cast<int>(r);
        break;
      }
  KeepRowInView();
}

void cMenuLists::PollSessions(DWORD now) {
  const MenuControl* list = menus.Control(iControl);
  // Sessions are asked for every 30 seconds at most. The unsigned difference stays right when the
  // tick count wraps: from 0xFFFFFF00 to 0x100 it gives 512.
  if (!list || list->iType != MENU_LIST || list->szText[0] || now - dwSessionTick < 30000) return;
  dwSessionTick = now;
  if (lpReseau) lpReseau->EnumSessions();
  RefreshSessions();
}

std::string cMenuLists::EditText() const {
  const MenuControl* list = menus.Control(iControl);
  if (!list || (list->iType != MENU_FILELIST && list->iType != MENU_LIST)) return std::string();
  // The list names its edit in TypeParam3, the counterpart of the edit's own TypeParam2.
  const MenuControl* edit = menus.Control(list->TypeParam3);
  return edit && edit->iType == MENU_EDITTEXT ? std::string(edit->szText) : std::string();
}

// ---------------------------------------------------------------------------------
// The skirmish's computer players

void cMenuLists::FillComputerList() {
  cMenuLobby& lobby = menus.Lobby();
  // This must be set before the camps are read, since ReadMapMaxCamps picks the skirmish folder by
  // it.
  bSkirmish = 1;
  for (int s = 0; s < MENU_NB_SLOTS; ++s) lobby.Slot(s) = MenuSlot{};
  CopyText(lobby.Slot(0).szName, sizeof lobby.Slot(0).szName, szPlayerName);
  // Slot 0 is the player's own. Its code 5 is none of those in kRaceCodes, and LaunchSkirmish
  // starts at slot 1, so it never becomes an opponent.
  lobby.Slot(0).iCode = 5;
  const MenuControl* mapControl = nullptr;
  if (const MenuPage* setup = menus.Page(SkirmishConfigPage)) mapControl = setup->Controls[1].get();
  // Without a map there are no camps: every slot stays closed.
  int camps = -1;
  if (mapControl && mapControl->szText[0] && SafePathComponent(mapControl->szText) == mapControl->szText) {
    // ReadMapMaxCamps builds its path from this name, so it has to be copied before the call.
    CopyText(szMissionName, sizeof szMissionName, mapControl->szText);
    CopyText(szSkirmishMap, sizeof szSkirmishMap, mapControl->szText);
    camps = ReadMapMaxCamps();
  } else {
    szSkirmishMap[0] = 0;
  }
  iSkirmishCamps = camps;
  // A race is offered only when the data holds what its start needs: chosen without it,
  // the skirmish would be refused at its start.
  ChoiceRows.clear();
  // ChoiceRows holds row numbers, not codes. Closed and random have negative codes and are offered
  // without asking for data.
  for (int row = 0; row < MENU_RACE_NAMES; ++row)
    if (kRaceCodes[row] < 0 || MissingSkirmishRaceData(kRaceCodes[row]).empty()) ChoiceRows.push_back(row);
  // With four camps, slots 1 to 3 can be used and the later ones are disabled; a count outside 1
  // to 8 disables them all. Each slot starts closed.
  const int open = IsPlayableMaxCamps(camps) ? camps : 0;
  for (int s = 1; s < MENU_NB_SLOTS; ++s) {
    lobby.Slot(s).iCode = -2;
    CopyText(lobby.Slot(s).szName, sizeof lobby.Slot(s).szName, RaceNames[0]);
    if (s >= open) lobby.Slot(s).bEnabled = 0;
  }
  // The boxes are put on the current page, so they are built only when that is the set-up page.
  if (SkirmishConfigPage >= 0 && menus.CurrentPage() == SkirmishConfigPage) RebuildAllianceBoxes(open);
}

void cMenuLists::RebuildAllianceBoxes(int camps) {
  MenuPage* p = menus.Page(menus.CurrentPage());
  if (!p) return;
  // The page's check boxes are removed first, or each new choice of map would add another set.
  for (auto& c : p->Controls)
    if (c && c->iType == MENU_CHECKBOX) c.reset();
  const MenuControl* anchor = p->Controls[1].get();
  const int x =
      (anchor ? anchor->x0 : 0) + 25 + 15 * (lpPolices[kFontNormal] ? lpPolices[kFontNormal]->iLargeurCellule : 0);
  const int y = (anchor ? anchor->y0 : 0) + 30;
  const int H = menus.FontHeight(kFontNormal);
  // The search for a free place goes on from the last one used, so the boxes lie in the page in
  // the order of their camps. It ends early when the page is full.
  int slot = 0;
  iNbSkirmishAlliances = camps;
  for (int camp = 0; camp < camps; ++camp) {
    while (slot < MENU_NB_CONTROLS && p->Controls[slot]) ++slot;
    if (slot >= MENU_NB_CONTROLS) break;
    auto box = std::make_unique<MenuControl>();
    box->iType = MENU_CHECKBOX;
    box->iEffect = EFFECT_MODIFYVARIABLE;
    SkirmishAlliances[camp] = 0;
    // The address also marks the box: UpdateAllianceBoxes tells the boxes and their camps apart by
    // it.
    box->lpVariable = &SkirmishAlliances[camp];
    box->iValue = 0;
    // A new box starts out unusable; UpdateAllianceBoxes switches it on once its slot holds a
    // computer player.
    box->bEnabled = box->bActive = 0;
    box->x0 = x;
    box->y0 = y + camp * H;
    box->x1 = x + menus.PictureWidth(PIC_CHECK_NO);
    box->y1 = box->y0 + menus.PictureHeight(PIC_CHECK_NO);
    p->Controls[slot] = std::move(box);
  }
}

// The alliance box of each camp whose slot holds a computer player can be used; the
// player's own and those of closed slots are neither active nor drawn.
void cMenuLists::UpdateAllianceBoxes() {
  const cMenuLobby& lobby = menus.Lobby();
  MenuPage* p = menus.Page(menus.CurrentPage());
  if (!p || SkirmishConfigPage < 0 || menus.CurrentPage() != SkirmishConfigPage) return;
  int camp = 0;
  for (auto& c : p->Controls) {
    // camp moves on only after its box is found, which relies on the boxes being stored in camp
    // order.
    if (!c || c->iType != MENU_CHECKBOX || c->lpVariable != &SkirmishAlliances[camp]) continue;
    c->bEnabled = c->bActive = camp > 0 && camp < MENU_NB_SLOTS && lobby.Slot(camp).iCode != -2 ? 1 : 0;
    if (++camp >= MENU_NB_SLOTS) break;
  }
}

bool cMenuLists::LaunchSkirmish() {
  const cMenuLobby& lobby = menus.Lobby();
  // A map without room for its camps cannot be played.
  if (!IsPlayableMaxCamps(iSkirmishCamps)) return false;
  // A random computer player is one of the races offered.
  std::vector<int> races;
  for (int row : ChoiceRows)
    if (kRaceCodes[row] >= 0) races.push_back(kRaceCodes[row]);
  iNbElementInArray = 0;
  for (int s = 1; s < MENU_NB_SLOTS; ++s) {
    int code = lobby.Slot(s).iCode;
    // A random slot draws its race only now, at the launch. With no race to draw from it counts as
    // closed.
    if (code == -1)
      code = races.empty() ? -2 : races[static_cast<size_t>(GetRandomModulo(static_cast<int>(races.size())))];
    if (code < 0 || code > 7) continue;
    // Closed slots leave no gap: codes -2, 3 and 6 in slots 1 to 3 give 3 and 6 at the front of
    // iNombreIA.
    iNombreIA[iNbElementInArray++] = code;
  }
  // The rest is set to 0, which is also a race's code, so only iNbElementInArray tells how many
  // entries count.
  for (int s = iNbElementInArray; s < NB_SKIRMISH_AI; ++s) iNombreIA[s] = 0;
  return true;
}

// ---------------------------------------------------------------------------------
// Hover, mouse and keys

void cMenuLists::UpdateHover(MenuHover& hover) const {
  const cMenuLobby& lobby = menus.Lobby();
  const MenuControl* list = menus.Control(iControl);
  const int mx = menus.Input().iMouseX, my = menus.Input().iMouseY, H = menus.FontHeight(kFontNormal);
  const int n = std::max(1, iRows), N = static_cast<int>(ListTexts.size());
  auto in = [&](const RECT& r) { return mx >= r.left && mx < r.right && my >= r.top && my < r.bottom; };
  if (list && list->bActive && (list->iType == MENU_FILELIST || list->iType == MENU_LIST)) {
    // An arrow is hovered only while there are rows left in its direction, so HandleInput and the
    // drawing need no such case of their own for the hover.
    if (iScroll > 0 && in(ArrowUp)) hover.iHoverArrow = 0;
    if (iScroll < N - n && in(ArrowDown)) hover.iHoverArrow = 1;
    if (H > 0 && mx >= list->x0 + 45 && mx <= list->x0 + 300 && my >= iFirstY && my < iFirstY + n * H) {
      // With the first row at 143, a row height of 20 and iScroll at 5, a mouse at 190 gives 5 +
      // 47 / 20 = 7. The blank lines below the last row are not hovered.
      const int row = iScroll + (my - iFirstY) / H;
      if (row < N) hover.iHoverRow = row;
    }
  }
  // F is the width in which the slot names are centred. It and the offsets 10 and 30 must agree
  // with DrawComputerList.
  const int F = 15 * (lpPolices[kFontNormal] ? lpPolices[kFontNormal]->iLargeurCellule : 0);
  if (list && list->bActive && list->iType == MENU_IALIST && H > 0 && mx >= list->x0 - 10 && mx <= list->x0 - 10 + F &&
      my >= list->y0 + 30) {
    const int slot = (my - list->y0 - 30) / H;
    // Slot 0, the player's own, and disabled slots cannot be chosen.
    if (slot > 0 && slot < MENU_NB_SLOTS && lobby.Slot(slot).bEnabled) {
      const int w = menus.LabelWidth(lobby.Slot(slot).szName), middle = list->x0 - 10 + F / 2;
      // Only the width of the name itself counts, measured from the middle of its column.
      if (mx >= middle - w / 2 && mx <= middle + w / 2) hover.iHoverRow = slot;
    }
  }
  const MenuControl* box = menus.Control(menus.Focus());
  const int rowH = menus.FontHeight(0);
  // The choice box answers only while it has the focus, which is also when DrawChoiceBox shows it.
  if (box && box->iType == MENU_CHOICEBOX && rowH > 0 && mx >= box->x0 + 20 && mx <= box->x1 - 20 &&
      my >= box->y0 + 40) {
    const int row = (my - box->y0 - 40) / rowH;
    if (row >= 0 && row < static_cast<int>(ChoiceRows.size())) hover.iHoverChoice = row;
  }
}

void cMenuLists::HandleInput() {
  cMenuLobby& lobby = menus.Lobby();
  const bool pressed = menus.Input().bLeftButton || menus.Input().bDoubleClick;
  // fresh is true only in the first call of a press, so holding the button does not choose again
  // and again.
  const bool fresh = pressed && !bHeld;
  const bool freshDouble = menus.Input().bDoubleClick && !bDoubleHeld;
  // These are kept up to date before the returns below; a release would otherwise go unnoticed and
  // the next press would not count as fresh.
  bHeld = pressed ? 1 : 0;
  bDoubleHeld = menus.Input().bDoubleClick ? 1 : 0;
  MenuControl* list = menus.Control(iControl);
  if (!list || !pressed) return;
  const int N = static_cast<int>(ListTexts.size()), n = std::max(1, iRows);
  if (list->iType == MENU_FILELIST || list->iType == MENU_LIST) {
    if ((fresh || freshDouble) && menus.Hovered().iHoverRow >= 0 && menus.Hovered().iHoverRow < N) {
      if (iRow != menus.Hovered().iHoverRow) PlayListSound(SOUND_LIST);
      iRow = menus.Hovered().iHoverRow;
      menus.Activate(iControl);
      if (freshDouble) PlayListSound(SOUND_CLICK);
    }
    if (menus.Hovered().iHoverArrow >= 0 && menus.Input().bLeftButton) {
      const DWORD now = GetTickCount();
      // The first press scrolls at once, then a held button scrolls one row each 100 milliseconds
      // at the fastest.
      if (fresh || now - dwArrowTick >= 100) {
        dwArrowTick = now;
        if (menus.Hovered().iHoverArrow == 0 && iScroll > 0) --iScroll;
        if (menus.Hovered().iHoverArrow == 1 && iScroll < N - n) ++iScroll;
      }
    }
    return;
  }
  if (list->iType != MENU_IALIST || !fresh) return;
  if (menus.Hovered().iHoverRow > 0) {
    // The slot clicked stays in iRow while the choice box is open, and tells the next click which
    // slot the race is for.
    iRow = menus.Hovered().iHoverRow;
    // The race choice is the page's control that the list names; a list naming none
    // leaves nothing to focus.
    menus.SetFocus(menus.Control(list->TypeParam3) ? list->TypeParam3 : -1);
    return;
  }
  // The menus' own HandleInput spares the focus when a choice is hovered, so the box is still open
  // when the press arrives here.
  if (menus.Hovered().iHoverChoice >= 0 && iRow > 0 && iRow < MENU_NB_SLOTS) {
    MenuSlot& slot = lobby.Slot(iRow);
    const int race = ChoiceRows[static_cast<size_t>(menus.Hovered().iHoverChoice)];
    slot.iCode = kRaceCodes[race];
    CopyText(slot.szName, sizeof slot.szName, RaceNames[race]);
    PlayListSound(SOUND_FOCUS);
    // Dropping the focus closes the choice box.
    menus.SetFocus(-1);
  }
}

bool cMenuLists::HandleKey(int key) {
  MenuControl* list = menus.Control(iControl);
  // For a file or text list the two arrow keys count as taken even when it has no rows, so they do
  // not move the focus.
  if (!list || (list->iType != MENU_FILELIST && list->iType != MENU_LIST) || (key != 17 && key != 18)) return false;
  const int N = static_cast<int>(ListTexts.size()), n = std::max(1, iRows);
  const int before = iRow;
  if (N > 0) {
    if (key == 17) {
      iRow = std::min(N - 1, iRow + 1);
      // Going down past the view puts the new row at its bottom: with 10 visible rows, row 10 sets
      // iScroll to 1. KeepRowInView alone would make it the top row.
      if (iRow >= iScroll + n || iRow < iScroll) iScroll = iRow - n + 1;
    } else if (iRow < 0) {
      // With nothing chosen, up starts from the last row and shows the end of the list. A negative
      // iScroll in a short list is put right by KeepRowInView.
      iRow = N - 1;
      iScroll = N - n;
    } else {
      iRow = std::max(0, iRow - 1);
    }
    KeepRowInView();
    menus.Activate(iControl);
  }
  if (iRow != before) PlayListSound(SOUND_LIST);
  return true;
}

// ---------------------------------------------------------------------------------
// Drawing

void cMenuLists::Draw(const MenuControl& c) {
  menus.DrawPicture(PIC_LIST, c.x0, c.y0);
  const int n = std::max(1, iRows), N = static_cast<int>(ListTexts.size());
  menus.DrawPicture(iScroll == 0                       ? PIC_UP_DISABLED
                    : menus.Hovered().iHoverArrow == 0 ? PIC_UP_PRESSED
                                                       : PIC_UP,
                    ArrowUp.left, ArrowUp.top);
  // The arrow is shown disabled when the last row is in view, the same limit that UpdateHover
  // uses.
  menus.DrawPicture(iScroll + n >= N                   ? PIC_DOWN_DISABLED
                    : menus.Hovered().iHoverArrow == 1 ? PIC_DOWN_PRESSED
                                                       : PIC_DOWN,
                    ArrowDown.left, ArrowDown.top);
  if (lpPolices[kFontNormal]) {
    // A RECT excludes its right and bottom edges, while the control's x1 and y1 belong to it,
    // hence the 1 added.
    RECT r{c.x0, c.y0, c.x1 + 1, c.y1 + 1};
    lpPolices[kFontNormal]->AfficheChaineRect(c.szLabel, &r, TEXTE_CENTRE_X);
  }
  const int H = menus.FontHeight(kFontNormal);
  for (int row = iScroll; row < std::min(N, iScroll + n); ++row) {
    // UpdateHover turns the mouse into a row with the same start and height; a change here must be
    // made there too.
    const int y = iFirstY + (row - iScroll) * H;
    int font = kFontNormal;
    if (row == iRow) {
      font = kFontFocused;
      // The highlight is drawn before the text so that it lies under it.
      menus.DrawPicture(PIC_LIST_SELECT, c.x0 + 35, y - 7);
    } else if (row == menus.Hovered().iHoverRow) {
      font = kFontHovered;
    }
    cFont* f = lpPolices[font];
    if (!f) continue;
    f->AfficheChaine(ListTexts[static_cast<size_t>(row)].c_str(), c.x0 + 70, y);
    const std::string& column = ListColumn[static_cast<size_t>(row)];
    if (!column.empty()) f->AfficheChaine(column.c_str(), c.x0 + f->iLargeurCellule + 8, y);
  }
}

void cMenuLists::DrawComputerList(const MenuControl& c) {
  const cMenuLobby& lobby = menus.Lobby();
  menus.DrawPicture(PIC_IA_LIST, c.x0, c.y0);
  const int H = menus.FontHeight(kFontNormal);
  const int F = 15 * (lpPolices[kFontNormal] ? lpPolices[kFontNormal]->iLargeurCellule : 0);
  for (int s = 0; s < MENU_NB_SLOTS; ++s) {
    int font = kFontNormal;
    // Disabled comes first: such a slot is drawn inactive even if it is also the chosen one.
    if (!lobby.Slot(s).bEnabled)
      font = kFontInactive;
    else if (s == iRow)
      font = kFontFocused;
    else if (s == menus.Hovered().iHoverRow)
      font = kFontHovered;
    if (!lpPolices[font]) continue;
    RECT r{c.x0 - 10, c.y0 + 30 + s * H, c.x0 - 10 + F, c.y0 + 30 + (s + 1) * H};
    lpPolices[font]->AfficheChaineRect(lobby.Slot(s).szName, &r, TEXTE_CENTRE_X);
  }
}

void cMenuLists::DrawChoiceBox(const MenuControl& c) {
  const MenuControl* list = menus.Control(iControl);
  // The box is drawn only while it has the focus and the page's list is that of the computer
  // players.
  if (!list || list->iType != MENU_IALIST || menus.Control(menus.Focus()) != &c) return;
  // This picture is placed at the height of the slot being changed; with no slot chosen it is
  // placed as for slot 0.
  menus.DrawPicture(PIC_LIANE, list->x0 + 25, list->y0 + menus.FontHeight(kFontNormal) * std::max(0, iRow) - 3);
  menus.DrawPicture(PIC_CHOICEBOX, c.x0, c.y0);
  const int rowH = menus.FontHeight(0);
  for (int row = 0; row < static_cast<int>(ChoiceRows.size()); ++row) {
    // The rows are spaced by the height of font 0, as in UpdateHover, though their text is written
    // in font 12.
    const int y = c.y0 + 40 + row * rowH;
    if (row == menus.Hovered().iHoverChoice) menus.DrawPicture(PIC_SELECT_CHOICE, c.x0 + 35, y);
    if (!lpPolices[12]) continue;
    RECT r{c.x0 + 20, y, c.x1 - 20, y + rowH};
    lpPolices[12]->AfficheChaineRect(RaceNames[ChoiceRows[static_cast<size_t>(row)]], &r, TEXTE_CENTRE_X);
  }
}
