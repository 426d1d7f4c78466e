// The control panel's tabs: a block of tabs, each showing its own board of controls
// while it is the current tab, and the plan, a bar whose tooltip explains the
// counters drawn over it.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/Bouton.h"
#include "ui/Controle.h"

class C_TAB_CONTROL;

class C_TAB_BLOCK_CONTROL : public ControleConteneur {
 public:
  // The root records the block and starts on its first tab.
  C_TAB_BLOCK_CONTROL(ControleConteneur* parent, RessourceControle* resource);

  // Reads `onglets`: the tabs, in order, the first switched on; then `controles`: the
  // controls that every tab shares (the command bar), drawn under the tabs' boards.
  void SetFromFile(cIniFile& file, const char* section) override;
  Controle* Capture(int32_t px, int32_t py) override;
  Controle* FindByName(const char* name) override;
  void Draw(int32_t ox, int32_t oy) override;
  void Activate() override;
  void Deactivate() override;
  // Makes the tab current: 1 when it changed, 0 when either tab is missing or not
  // usable, the target is on already or the current one is not on.
  int32_t SelectTab(int32_t index);
  int32_t GetTabCount() const { return static_cast<int32_t>(Tabs.size()); }
  C_TAB_CONTROL* GetTab(int32_t index) const;
  int32_t GetCurrentTab() const { return iCurrentTab; }

  std::vector<C_TAB_CONTROL*> Tabs;  // children of the block
  std::vector<Controle*> Bars;       // children of the block, after the tabs
  int32_t iCurrentTab = 0;
};

// A board: the controls that one tab shows. It belongs to its tab, not to a parent.
class C_BOARD_CONTROL : public ControleConteneur {
 public:
  C_BOARD_CONTROL(ControleConteneur* parent, RessourceControle* resource);
};

class C_TAB_CONTROL : public Bouton {
 public:
  // The parent must be a tab block; in a network game only the block's first tab is
  // usable and shown.
  C_TAB_CONTROL(ControleConteneur* parent, RessourceControle* resource);
  ~C_TAB_CONTROL() override;

  // Reads `board`: the section of the board, which must build a board.
  void SetFromFile(cIniFile& file, const char* section) override;
  void OnLButtonDown() override;
  void OnMouseEnter() override { Controle::OnMouseEnter(); }
  void OnMouseLeave() override { Controle::OnMouseLeave(); }
  Controle* Capture(int32_t px, int32_t py) override;
  Controle* FindByName(const char* name) override;
  void Select() override;
  // Also closes the root's open panel.
  void Unselect() override;
  void Draw(int32_t ox, int32_t oy) override;
  void Activate() override;
  void Deactivate() override;

  C_BOARD_CONTROL* lpBoard = nullptr;  // owned
  C_TAB_BLOCK_CONTROL* lpBlock;
  int32_t iTabIndex;
};

// A bar of controls; over the HUD counters its tooltip names the counter.
class Plan : public ControleConteneur {
 public:
  Plan(ControleConteneur* parent, RessourceControle* resource);

  // The container reading, then the sprite's size.
  void SetFromFile(cIniFile& file, const char* section) override;
  const char* GetInfoBulle() override;
  void Draw(int32_t ox, int32_t oy) override;
};
