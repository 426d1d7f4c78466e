// The list of a menu page: the rows it is filled with at the page's entry (saved
// games, maps, the rows of a file, the network's sessions), the row chosen and the
// rows shown, its arrows; and the skirmish set-up's computer players with the choice
// of their races and the alliance boxes of their camps.
#pragma once
#include <string>
#include <vector>

#include "frontend/Menus.h"
#include "platform/win/Win.h"

class cIniFile;

class cMenuLists {
 public:
  explicit cMenuLists(cMenus& owner) : menus(owner) {}
  cMenuLists(const cMenuLists&) = delete;
  cMenuLists& operator=(const cMenuLists&) = delete;

  // The races' names of the computer players' choice, from the menus' names file.
  void LoadNames(cIniFile& names);
  // The rows a list shows, from its picture and the font: at least one.
  void Measure();

  // The page's list, filled at every page entry: its rows, the edit that follows the
  // typed text, the chosen row kept in view, the sessions list's rebuild. Forget
  // leaves the page without a list.
  void Forget();
  void Fill(int page, bool fresh);
  void RefreshSessions();
  // A sessions list finds the sessions again every 30 s.
  void PollSessions(DWORD now);
  void KeepRowInView();
  void ChooseRowByText(const char* text);

  // The list's control on the page (-1 none), its chosen row (-1 none), its rows and
  // their second column, the first row shown and how many rows it shows, where its
  // first row is drawn and its arrows.
  int ControlIndex() const { return iControl; }
  int Row() const { return iRow; }
  void SetRow(int row) { iRow = row; }
  const std::vector<std::string>& Texts() const { return ListTexts; }
  const std::vector<std::string>& Columns() const { return ListColumn; }
  int Scroll() const { return iScroll; }
  void SetScroll(int first) { iScroll = first; }
  int ShownRows() const { return iRows; }
  void SetShownRows(int rows) { iRows = rows; }
  int FirstRowY() const { return iFirstY; }
  const RECT& UpArrow() const { return ArrowUp; }
  const RECT& DownArrow() const { return ArrowDown; }
  // The text of the edit that the current page's list fills, or empty.
  std::string EditText() const;

  // The skirmish's computer players: the list filled at the set-up page's entry, the
  // alliance boxes of its camps, and the races chosen as the skirmish starts (false,
  // with nothing set, when the chosen map cannot be played).
  void FillComputerList();
  void UpdateAllianceBoxes();
  bool LaunchSkirmish();
  // The skirmish map's MAXCAMPS, as the set-up page read it.
  int SkirmishCamps() const { return iSkirmishCamps; }
  void SetSkirmishCamps(int camps) { iSkirmishCamps = camps; }
  // The rows of the computer players' choice box: indexes of RaceName.
  const std::vector<int>& Choices() const { return ChoiceRows; }
  const char* RaceName(int row) const { return RaceNames[row]; }

  // The list's part of hover, mouse, keys (false: not the list's) and drawing.
  void UpdateHover(MenuHover& hover) const;
  void HandleInput();
  bool HandleKey(int key);
  void Draw(const MenuControl& control);
  void DrawComputerList(const MenuControl& control);
  void DrawChoiceBox(const MenuControl& control);

 private:
  void RebuildAllianceBoxes(int camps);

  cMenus& menus;
  int iControl = -1, iRow = -1;
  int iScroll = 0;
  int iFirstY = 0;
  int iRows = 1;
  std::vector<std::string> ListTexts, ListColumn;
  RECT ArrowUp{}, ArrowDown{};
  DWORD dwArrowTick = 0, dwSessionTick = 0;
  // The left button and the double click were down at the last frame: a row or an
  // arrow acts on a fresh press.
  BYTE bHeld = 0, bDoubleHeld = 0;
  int iSkirmishCamps = -1;
  char RaceNames[MENU_RACE_NAMES][MENU_LABEL_LENGTH] = {};
  // The rows of RaceNames the computer players' choice box offers, in its order: closed,
  // random and each race whose skirmish data the game holds (filled with the list).
  std::vector<int> ChoiceRows;
};
