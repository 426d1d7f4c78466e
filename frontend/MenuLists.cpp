// The menus' lists: filling a page's list as it is entered, its hover, keys, mouse and
// drawing, the computer players of a skirmish and the choice of their races.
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
#include "frontend/MenuPreferences.h"
#include "frontend/MenuText.h"
#include "frontend/Menus.h"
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

void cMenus::FillPageLists(int page, bool fresh) {
  MenuPage* p = Page(page);
  ListTexts.clear();
  ListColumn.clear();
  iListControl = iListRow = -1;
  iListScroll = 0;
  if (!p) return;
  const int listW = PictureWidth(PIC_LIST), listH = PictureHeight(PIC_LIST);
  const int arrowW = PictureWidth(PIC_UP), arrowH = PictureHeight(PIC_UP);
  bool sessions = false;
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    MenuControl* c = p->Controls[i].get();
    if (!c) continue;
    if (c->iType == MENU_FILELIST || c->iType == MENU_LIST) {
      const int right = c->x0 + listW;
      ArrowUp = RECT{right - arrowW - 3, c->y0 + 5, right - 3, c->y0 + 5 + arrowH};
      ArrowDown = RECT{right - arrowW - 3, c->y0 + listH - arrowH - 5, right - 3, c->y0 + listH - 5};
      iListFirstY = c->y0 + 43;
      ListTexts.clear();
      ListColumn.clear();
    }
    switch (c->iType) {
      case MENU_LIST:
        if (c->szText[0])
          ListTexts = ReadListFile(c->szText);
        else
          sessions = true;
        ListColumn.assign(ListTexts.size(), std::string());
        iListControl = i;
        break;
      case MENU_FILELIST: {
        std::string folder = c->szText;
        if (!folder.empty() && folder.back() != '\\') folder += '\\';
        const bool folders = std::strcmp(c->szText2, "/d") == 0;
        const bool saves = strcasecmp(c->szText2, "*.SAV") == 0;
        iListControl = i;
        // Without a player there is no saved game to show.
        if (saves && !szPlayerName[0]) break;
        if (saves) folder += SafePathComponent(szPlayerName) + "\\";
        // Saves newest first, level folders by name; the levels' shared folder is no level.
        std::vector<std::string> names;
        const cDirList listing(folder.c_str(), c->szText2, folders);
        for (int e = 0; e < listing.iNbEntries && names.size() < MENU_LIST_MAX_ROWS; ++e) {
          const S_DIR_ENTRY& found = *listing.lpEntries[e];
          const bool isFolder = (found.attrib & FILE_ATTRIBUTE_DIRECTORY) != 0;
          if (folders != isFolder || found.name[0] == '.') continue;
          names.emplace_back(found.name);
        }
        const int filter = c->TypeParam5;
        if (filter == 0 || filter == 1) SetLevelsFolderMP();
        const int players = lpReseau ? lpReseau->NbPlayers : 1;
        for (const std::string& name : names) {
          const std::string row = FileListRow(name, folders);
          std::string column;
          if (filter == 0 || filter == 1) {
            const int camps = ReadMapMaxCampsOf(name.c_str());
            if (camps < (filter == 0 ? players : 2)) continue;
            column = std::to_string(camps);
          } else if (filter == -1 && bSkirmish && page == SkirmishConfigPage && page >= 0) {
            column = std::to_string(ReadMapMaxCampsOf(name.c_str()));
          }
          ListTexts.push_back(row);
          ListColumn.push_back(column);
        }
        break;
      }
      case MENU_IALIST:
        iListControl = i;
        if (fresh) FillComputerList(*c);
        break;
      case MENU_PLAYERCONNECTLIST:
        iListControl = i;
        if (fresh) FillPlayerList(*c);
        break;
      default: break;
    }
  }
  const MenuControl* list = Control(iListControl);
  if (!list || (list->iType != MENU_FILELIST && list->iType != MENU_LIST)) return;
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    const MenuControl* c = p->Controls[i].get();
    if (c && c->iType == MENU_EDITTEXT && c->TypeParam2 == iListControl) ChooseListRowByText(c->szText);
  }
  if (sessions) {
    if (lpReseau) lpReseau->EnumSessions();
    RefreshSessionList();
    dwSessionTick = GetTickCount();
  }
}

void cMenus::KeepListRowInView() {
  const int n = std::max(1, iListRows), N = static_cast<int>(ListTexts.size()), c = iListRow;
  if (c >= 0 && c >= iListScroll + n) iListScroll = c;
  if (c >= 0 && c < iListScroll) iListScroll = c;
  if (iListScroll > N - n) iListScroll = N - n;
  if (iListScroll < 0) iListScroll = 0;
}

void cMenus::ChooseListRowByText(const char* text) {
  iListRow = -1;
  for (size_t r = 0; r < ListTexts.size(); ++r)
    if (strcasecmp(ListTexts[r].c_str(), text) == 0) {
      iListRow = static_cast<int>(r);
      break;
    }
  KeepListRowInView();
}

void cMenus::RefreshSessionList() {
  const std::string remembered =
      iListRow >= 0 && iListRow < static_cast<int>(ListTexts.size()) ? ListTexts[iListRow] : std::string();
  ListTexts.clear();
  ListColumn.clear();
  if (lpReseau) {
    const int n = std::clamp(lpReseau->NbSessions, 0, static_cast<int>(Reseau::MAX_SESSIONS));
    for (int s = 0; s < n; ++s) {
      const S_SESSIONENTRY& e = lpReseau->Sessions[s];
      ListTexts.push_back(CutListRow(e.szName));
      ListColumn.push_back(std::to_string(e.dwCurrentPlayers) + "/" + std::to_string(e.dwMaxPlayers));
    }
  }
  if (iListRow >= static_cast<int>(ListTexts.size()) || (iListRow >= 0 && ListTexts[iListRow] != remembered))
    iListRow = -1;
  if (iListRow < 0 && !remembered.empty())
    for (size_t r = 0; r < ListTexts.size(); ++r)
      if (ListTexts[r] == remembered) {
        iListRow = static_cast<int>(r);
        break;
      }
  KeepListRowInView();
}

// ---------------------------------------------------------------------------------
// The skirmish's computer players

void cMenus::FillComputerList(MenuControl& control) {
  bSkirmish = 1;
  for (MenuSlot& s : Slots) s = MenuSlot{};
  CopyText(Slots[0].szName, sizeof Slots[0].szName, szPlayerName);
  Slots[0].iCode = 5;
  const MenuControl* mapControl = nullptr;
  if (const MenuPage* setup = Page(SkirmishConfigPage)) mapControl = setup->Controls[1].get();
  // Without a map there are no camps: every slot stays closed.
  int camps = -1;
  if (mapControl && mapControl->szText[0] && SafePathComponent(mapControl->szText) == mapControl->szText) {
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
  for (int row = 0; row < MENU_RACE_NAMES; ++row)
    if (kRaceCodes[row] < 0 || MissingSkirmishRaceData(kRaceCodes[row]).empty()) ChoiceRows.push_back(row);
  const int open = IsPlayableMaxCamps(camps) ? camps : 0;
  for (int s = 1; s < MENU_NB_SLOTS; ++s) {
    Slots[s].iCode = -2;
    CopyText(Slots[s].szName, sizeof Slots[s].szName, RaceNames[0]);
    if (s >= open) Slots[s].bEnabled = 0;
  }
  (void)control;
  if (SkirmishConfigPage >= 0 && iCurrentPage == SkirmishConfigPage) RebuildAllianceBoxes(open);
}

void cMenus::RebuildAllianceBoxes(int camps) {
  MenuPage* p = Page(iCurrentPage);
  if (!p) return;
  for (auto& c : p->Controls)
    if (c && c->iType == MENU_CHECKBOX) c.reset();
  const MenuControl* anchor = p->Controls[1].get();
  const int x =
      (anchor ? anchor->x0 : 0) + 25 + 15 * (lpPolices[kFontNormal] ? lpPolices[kFontNormal]->iLargeurCellule : 0);
  const int y = (anchor ? anchor->y0 : 0) + 30;
  const int H = FontHeights[kFontNormal];
  int slot = 0;
  iNbSkirmishAlliances = camps;
  for (int camp = 0; camp < camps; ++camp) {
    while (slot < MENU_NB_CONTROLS && p->Controls[slot]) ++slot;
    if (slot >= MENU_NB_CONTROLS) break;
    auto box = std::make_unique<MenuControl>();
    box->iType = MENU_CHECKBOX;
    box->iEffect = EFFECT_MODIFYVARIABLE;
    SkirmishAlliances[camp] = 0;
    box->lpVariable = &SkirmishAlliances[camp];
    box->iValue = 0;
    box->bEnabled = box->bActive = 0;
    box->x0 = x;
    box->y0 = y + camp * H;
    box->x1 = x + PictureWidth(PIC_CHECK_NO);
    box->y1 = box->y0 + PictureHeight(PIC_CHECK_NO);
    p->Controls[slot] = std::move(box);
  }
}

// The alliance box of each camp whose slot holds a computer player can be used; the
// player's own and those of closed slots are neither active nor drawn.
void cMenus::UpdateAllianceBoxes() {
  MenuPage* p = Page(iCurrentPage);
  if (!p || SkirmishConfigPage < 0 || iCurrentPage != SkirmishConfigPage) return;
  int camp = 0;
  for (auto& c : p->Controls) {
    if (!c || c->iType != MENU_CHECKBOX || c->lpVariable != &SkirmishAlliances[camp]) continue;
    c->bEnabled = c->bActive = camp > 0 && camp < MENU_NB_SLOTS && Slots[camp].iCode != -2 ? 1 : 0;
    if (++camp >= MENU_NB_SLOTS) break;
  }
}

bool cMenus::LaunchSkirmishEffect() {
  // A map without room for its camps cannot be played.
  if (!IsPlayableMaxCamps(iSkirmishCamps)) return false;
  // A random computer player is one of the races offered.
  std::vector<int> races;
  for (int row : ChoiceRows)
    if (kRaceCodes[row] >= 0) races.push_back(kRaceCodes[row]);
  iNbElementInArray = 0;
  for (int s = 1; s < MENU_NB_SLOTS; ++s) {
    int code = Slots[s].iCode;
    if (code == -1)
      code = races.empty() ? -2 : races[static_cast<size_t>(GetRandomModulo(static_cast<int>(races.size())))];
    if (code < 0 || code > 7) continue;
    iNombreIA[iNbElementInArray++] = code;
  }
  for (int s = iNbElementInArray; s < NB_SKIRMISH_AI; ++s) iNombreIA[s] = 0;
  return true;
}

// ---------------------------------------------------------------------------------
// Hover, mouse and keys

void cMenus::UpdateListHover() {
  const MenuControl* list = Control(iListControl);
  const int mx = iMouseX, my = iMouseY, H = FontHeights[kFontNormal];
  const int n = std::max(1, iListRows), N = static_cast<int>(ListTexts.size());
  auto in = [&](const RECT& r) { return mx >= r.left && mx < r.right && my >= r.top && my < r.bottom; };
  if (list && list->bActive && (list->iType == MENU_FILELIST || list->iType == MENU_LIST)) {
    if (iListScroll > 0 && in(ArrowUp)) iHoverArrow = 0;
    if (iListScroll < N - n && in(ArrowDown)) iHoverArrow = 1;
    if (H > 0 && mx >= list->x0 + 45 && mx <= list->x0 + 300 && my >= iListFirstY && my < iListFirstY + n * H) {
      const int row = iListScroll + (my - iListFirstY) / H;
      if (row < N) iHoverRow = row;
    }
  }
  const int F = 15 * (lpPolices[kFontNormal] ? lpPolices[kFontNormal]->iLargeurCellule : 0);
  if (list && list->bActive && list->iType == MENU_IALIST && H > 0 && mx >= list->x0 - 10 && mx <= list->x0 - 10 + F &&
      my >= list->y0 + 30) {
    const int slot = (my - list->y0 - 30) / H;
    if (slot > 0 && slot < MENU_NB_SLOTS && Slots[slot].bEnabled) {
      const int w = LabelWidth(Slots[slot].szName), middle = list->x0 - 10 + F / 2;
      if (mx >= middle - w / 2 && mx <= middle + w / 2) iHoverRow = slot;
    }
  }
  const MenuControl* box = Control(iFocus);
  const int rowH = FontHeights[0];
  if (box && box->iType == MENU_CHOICEBOX && rowH > 0 && mx >= box->x0 + 20 && mx <= box->x1 - 20 &&
      my >= box->y0 + 40) {
    const int row = (my - box->y0 - 40) / rowH;
    if (row >= 0 && row < static_cast<int>(ChoiceRows.size())) iHoverChoice = row;
  }
}

void cMenus::HandleListInput() {
  const bool pressed = bLeftButton || bDoubleClick;
  const bool fresh = pressed && !bListHeld;
  const bool freshDouble = bDoubleClick && !bListDoubleHeld;
  bListHeld = pressed ? 1 : 0;
  bListDoubleHeld = bDoubleClick ? 1 : 0;
  MenuControl* list = Control(iListControl);
  if (!list || !pressed) return;
  const int N = static_cast<int>(ListTexts.size()), n = std::max(1, iListRows);
  if (list->iType == MENU_FILELIST || list->iType == MENU_LIST) {
    if ((fresh || freshDouble) && iHoverRow >= 0 && iHoverRow < N) {
      if (iListRow != iHoverRow) PlayListSound(SOUND_LIST);
      iListRow = iHoverRow;
      Activate(iListControl);
      if (freshDouble) PlayListSound(SOUND_CLICK);
    }
    if (iHoverArrow >= 0 && bLeftButton) {
      const DWORD now = GetTickCount();
      if (fresh || now - dwArrowTick >= 100) {
        dwArrowTick = now;
        if (iHoverArrow == 0 && iListScroll > 0) --iListScroll;
        if (iHoverArrow == 1 && iListScroll < N - n) ++iListScroll;
      }
    }
    return;
  }
  if (list->iType != MENU_IALIST || !fresh) return;
  if (iHoverRow > 0) {
    iListRow = iHoverRow;
    // The race choice is the page's control that the list names; a list naming none
    // leaves nothing to focus.
    SetFocus(Control(list->TypeParam3) ? list->TypeParam3 : -1);
    return;
  }
  if (iHoverChoice >= 0 && iListRow > 0 && iListRow < MENU_NB_SLOTS) {
    MenuSlot& slot = Slots[iListRow];
    const int race = ChoiceRows[static_cast<size_t>(iHoverChoice)];
    slot.iCode = kRaceCodes[race];
    CopyText(slot.szName, sizeof slot.szName, RaceNames[race]);
    PlayListSound(SOUND_FOCUS);
    SetFocus(-1);
  }
}

bool cMenus::HandleListKey(int key) {
  MenuControl* list = Control(iListControl);
  if (!list || (list->iType != MENU_FILELIST && list->iType != MENU_LIST) || (key != 17 && key != 18)) return false;
  const int N = static_cast<int>(ListTexts.size()), n = std::max(1, iListRows);
  const int before = iListRow;
  if (N > 0) {
    if (key == 17) {
      iListRow = std::min(N - 1, iListRow + 1);
      if (iListRow >= iListScroll + n || iListRow < iListScroll) iListScroll = iListRow - n + 1;
    } else if (iListRow < 0) {
      iListRow = N - 1;
      iListScroll = N - n;
    } else {
      iListRow = std::max(0, iListRow - 1);
    }
    KeepListRowInView();
    Activate(iListControl);
  }
  if (iListRow != before) PlayListSound(SOUND_LIST);
  return true;
}

// ---------------------------------------------------------------------------------
// Drawing

void cMenus::DrawList(const MenuControl& c) {
  DrawPicture(PIC_LIST, c.x0, c.y0);
  const int n = std::max(1, iListRows), N = static_cast<int>(ListTexts.size());
  DrawPicture(iListScroll == 0   ? PIC_UP_DISABLED
              : iHoverArrow == 0 ? PIC_UP_PRESSED
                                 : PIC_UP,
              ArrowUp.left, ArrowUp.top);
  DrawPicture(iListScroll + n >= N ? PIC_DOWN_DISABLED
              : iHoverArrow == 1   ? PIC_DOWN_PRESSED
                                   : PIC_DOWN,
              ArrowDown.left, ArrowDown.top);
  if (lpPolices[kFontNormal]) {
    RECT r{c.x0, c.y0, c.x1 + 1, c.y1 + 1};
    lpPolices[kFontNormal]->AfficheChaineRect(c.szLabel, &r, TEXTE_CENTRE_X);
  }
  const int H = FontHeights[kFontNormal];
  for (int row = iListScroll; row < std::min(N, iListScroll + n); ++row) {
    const int y = iListFirstY + (row - iListScroll) * H;
    int font = kFontNormal;
    if (row == iListRow) {
      font = kFontFocused;
      DrawPicture(PIC_LIST_SELECT, c.x0 + 35, y - 7);
    } else if (row == iHoverRow) {
      font = kFontHovered;
    }
    cFont* f = lpPolices[font];
    if (!f) continue;
    f->AfficheChaine(ListTexts[static_cast<size_t>(row)].c_str(), c.x0 + 70, y);
    const std::string& column = ListColumn[static_cast<size_t>(row)];
    if (!column.empty()) f->AfficheChaine(column.c_str(), c.x0 + f->iLargeurCellule + 8, y);
  }
}

void cMenus::DrawComputerList(const MenuControl& c) {
  DrawPicture(PIC_IA_LIST, c.x0, c.y0);
  const int H = FontHeights[kFontNormal];
  const int F = 15 * (lpPolices[kFontNormal] ? lpPolices[kFontNormal]->iLargeurCellule : 0);
  for (int s = 0; s < MENU_NB_SLOTS; ++s) {
    int font = kFontNormal;
    if (!Slots[s].bEnabled)
      font = kFontInactive;
    else if (s == iListRow)
      font = kFontFocused;
    else if (s == iHoverRow)
      font = kFontHovered;
    if (!lpPolices[font]) continue;
    RECT r{c.x0 - 10, c.y0 + 30 + s * H, c.x0 - 10 + F, c.y0 + 30 + (s + 1) * H};
    lpPolices[font]->AfficheChaineRect(Slots[s].szName, &r, TEXTE_CENTRE_X);
  }
}

void cMenus::DrawChoiceBox(const MenuControl& c) {
  const MenuControl* list = Control(iListControl);
  if (!list || list->iType != MENU_IALIST || Control(iFocus) != &c) return;
  DrawPicture(PIC_LIANE, list->x0 + 25, list->y0 + FontHeights[kFontNormal] * std::max(0, iListRow) - 3);
  DrawPicture(PIC_CHOICEBOX, c.x0, c.y0);
  const int rowH = FontHeights[0];
  for (int row = 0; row < static_cast<int>(ChoiceRows.size()); ++row) {
    const int y = c.y0 + 40 + row * rowH;
    if (row == iHoverChoice) DrawPicture(PIC_SELECT_CHOICE, c.x0 + 35, y);
    if (!lpPolices[12]) continue;
    RECT r{c.x0 + 20, y, c.x1 - 20, y + rowH};
    lpPolices[12]->AfficheChaineRect(RaceNames[ChoiceRows[static_cast<size_t>(row)]], &r, TEXTE_CENTRE_X);
  }
}
