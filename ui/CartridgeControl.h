// The pop-up panels of the anthill (rooms, units, work preferences): a panel is a
// scrolling column of cartridges, each with its icon; the first and last rows are the
// scroll arrows. Which rows a level offers comes from its LIST.INI. Also the strip of
// the queen's next eggs.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "render/Sprite.h"
#include "ui/Bouton.h"
#include "ui/Controle.h"

class C_CARTRIDGE_CONTROL;
class C_LISTBUTTON_CONTROL;
class Unit;

// Panel types, the `type` key of a panel's section.
enum { PANEL_ROOMS = 0, PANEL_UNITS = 1, PANEL_PREFERENCES = 2 };
// The symbols of the panels' rows.
enum { PANEL_SYMBOL_FOOD = 0, PANEL_SYMBOL_MATERIAL = 1, PANEL_SYMBOL_GOOD = 2, PANEL_SYMBOL_BAD = 3 };
// The icon state that greys out an arrow.
#define ICON_STATE_GREY 2

class C_PANEL_CONTROL : public ControleConteneur {
 public:
  C_PANEL_CONTROL(ControleConteneur* parent, RessourceControle* resource);
  ~C_PANEL_CONTROL() override;

  // The container reading, then `type`, the title, and the rows (Fill).
  void SetFromFile(cIniFile& file, const char* section) override;
  Controle* Capture(int32_t px, int32_t py) override;
  Controle* FindByName(const char* name) override;
  void Activate() override;
  void Deactivate() override;

  // Builds the rows that the level's LIST.INI switches on, with their names, costs and
  // sizes; the panel takes its size from them.
  void Fill();
  void Scroll(int32_t delta);
  void Layout();
  void DrawPanel();
  void UpdateCartridgeValues();
  C_CARTRIDGE_CONTROL* FindCartridge(const char* name) const;
  int32_t FindCartridgeByKey(int32_t key) const;
  int32_t PlaceCartridge(int32_t row, int32_t key, int32_t laying);
  void MoveCartridge(int32_t to, int32_t from);
  void SetLayingMark(int32_t row, int32_t value);
  // The row chosen on the rooms panel while its room is placed; -1 none.
  void SelectCartridge(int32_t row) { iSelectedCartridge = row; }
  int32_t GetCartridgeCount() const { return static_cast<int32_t>(Cartridges.size()); }
  C_CARTRIDGE_CONTROL* GetCartridge(int32_t row) const;

  Unit* lpRowSprite = nullptr;  // owned
  C_LISTBUTTON_CONTROL* lpListButton = nullptr;
  std::vector<C_CARTRIDGE_CONTROL*> Cartridges;  // owned
  int32_t iColumns = 0;
  int32_t iVisibleRows = 0;
  int32_t iPanelType = -1;
  int32_t iTiles = 0;
  int32_t bTitled = 0;
  int32_t iScrollStep = 0;
  int32_t iFirstRow = 1;
  int32_t iEndRow = 1;
  int32_t iRowsThatFit = 0;
  int32_t iSelectedCartridge = -1;
  char* lpTitle = nullptr;  // owned
  Unit* Symbols[4] = {};    // owned
  uint8_t bUnitCostsRead = 0;

 private:
  struct PanelSprites {
    std::unique_ptr<Unit> row;
    std::unique_ptr<Unit> symbols[4];
  };
  static PanelSprites LoadSprites();
  C_PANEL_CONTROL(ControleConteneur* parent, RessourceControle* resource, PanelSprites sprites);
  // The first visible row moved by delta and kept so that the visible rows stay
  // among the item rows.
  void ClampRows(int32_t delta);
  void DeleteCartridges();
};

class C_ICON_CONTROL;

class C_CARTRIDGE_CONTROL : public Bouton {
 public:
  C_CARTRIDGE_CONTROL(C_PANEL_CONTROL* panel, int32_t x, int32_t y, RessourceControle* resource);
  ~C_CARTRIDGE_CONTROL() override;

  // A press raises events 0 and 1 without toggling and without sound.
  void OnLButtonDown() override { Controle::OnLButtonDown(); }
  void OnLButtonUp() override { Controle::OnLButtonUp(); }
  const char* GetInfoBulle() override;
  Controle* Capture(int32_t px, int32_t py) override;
  Controle* FindByName(const char* name) override;
  // Never drawn as a child: its panel draws it.
  void Draw(int32_t, int32_t) override {}
  void DrawDragged(int32_t mx, int32_t my) override;
  void DrawCartridge();
  C_CARTRIDGE_CONTROL* IsNamed(const char* name);
  void SetName(const char* name);
  void Disable();
  void SetEnabled(bool enabled) { bEnabled = enabled ? 1 : 0; }
  void SetDragOffset(int32_t mx, int32_t my);
  // Moves the row and its icon (at +5, +5) to (x, y).
  void MoveTo(int32_t x, int32_t y);

  C_PANEL_CONTROL* lpPanel;
  C_ICON_CONTROL* lpIcon = nullptr;  // owned
  int32_t bEnabled = 1;
  int32_t bLeftMark = 0;
  int32_t iRow = 0;
  int32_t iFirstRowOfCartridge = 0;
  int32_t iKind = -1;
  int32_t iSecondKind = -1;
  int32_t iCostSelector = 0;
  int32_t Costs[2] = {-1, -1};
  int32_t iValueA = 0, iValueB = 0, iValueC = 0;
  int32_t iUnitCost = 1000;
  const char* lpLabel = nullptr;
  char* lpItemName = nullptr;  // owned

 private:
  // The row's pictures at (x, y): lit with pictures 3 to 5.
  void DrawRow(int32_t x, int32_t y, bool lit);
  // The texts and symbols of the row whose top-left corner is (x, y).
  void DrawTexts(int32_t x, int32_t y, bool lit);
};

// The picture of a cartridge; forwards the mouse to its cartridge.
class C_ICON_CONTROL : public Controle {
 public:
  C_ICON_CONTROL(C_PANEL_CONTROL* panel, RessourceControle* resource, Controle* owner);

  void OnLButtonDown() override;
  void OnLButtonUp() override;
  void OnRButtonDown() override;
  void OnRButtonUp() override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Draw(int32_t x, int32_t y) override;
  void DrawIcon();

  Controle* lpOwner;
  int32_t iIconState = 0;
  // The frame of the alarm picture that the laying mark shows; it advances at each draw.
  int32_t iLayingMarkFrame = 0;
  uint8_t bHighlighted = 0;
  uint8_t bLayingMarkShown = 0;
};

// The strip of the queen's next eggs: at most 9 cells, each a progress frame and a
// caste symbol.
class C_LAYING_LIST {
 public:
  enum { NB_CELLS = 9 };
  C_LAYING_LIST();
  ~C_LAYING_LIST();
  C_LAYING_LIST(const C_LAYING_LIST&) = delete;
  C_LAYING_LIST& operator=(const C_LAYING_LIST&) = delete;

  // Kept within 0..9.
  void SetCount(int32_t count);
  int32_t GetCount() const { return iCount; }
  void SetSymbol(int32_t i, int32_t frame);
  int32_t GetSymbol(int32_t i) const;
  void SetProgress(int32_t i, int32_t frame);
  int32_t GetProgress(int32_t i) const;
  void Draw(int32_t x, int32_t y);
  // The cell under (px, py) for a strip at (x0, y0), -1 outside it.
  int32_t HitTest(int32_t x0, int32_t y0, int32_t px, int32_t py) const;
  // Width and height of one cell: a progress picture's.
  void GetCellSize(int32_t* w, int32_t* h) const;
  static int32_t SymbolOfInsectType(int32_t type);

  int32_t iCount = 0;
  int32_t SymbolFrames[NB_CELLS] = {};
  int32_t ProgressFrames[NB_CELLS] = {};
  Unit* lpSymbols = nullptr;   // owned
  Unit* lpProgress = nullptr;  // owned
};

// The item cartridge of the root's panels (rooms, units, preferences, in that order)
// whose kind or second kind is the identifier; null when none.
C_CARTRIDGE_CONTROL* FindCartridgeControl(int32_t id);
