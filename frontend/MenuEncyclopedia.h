// The menu page that shows an encyclopedia article: loading it on the page's entry,
// drawing it between its frames, scrolling it with its arrows and keys.
#pragma once
#include <memory>
#include <vector>

#include "frontend/Encyclopedia.h"
#include "frontend/Menus.h"
#include "platform/win/Win.h"

class cMenuEncyclopedia {
 public:
  explicit cMenuEncyclopedia(cMenus& owner) : menus(owner) {}
  cMenuEncyclopedia(const cMenuEncyclopedia&) = delete;
  cMenuEncyclopedia& operator=(const cMenuEncyclopedia&) = delete;

  // The article of each encyclopedia control of the page, laid out anew.
  void Load(int page);
  // The article's part of hover, mouse, keys (false: not the article's) and drawing.
  void UpdateHover(MenuHover& hover) const;
  void HandleInput();
  bool HandleKey(int key);
  void Draw(const MenuControl& control);

  // The encyclopedia control of the page (-1 none), the laid-out article, how far it
  // scrolls (0 or below) and its arrows.
  int ControlIndex() const { return iControl; }
  const std::vector<std::unique_ptr<EncyclopediaItem>>& Items() const { return Article; }
  int ScrollLimit() const { return iLimit; }
  const RECT& UpArrow() const { return ArrowUp; }
  const RECT& DownArrow() const { return ArrowDown; }

 private:
  void Scroll(int by);

  cMenus& menus;
  int iControl = -1;
  int iLimit = 0;
  std::vector<std::unique_ptr<EncyclopediaItem>> Article;
  RECT ArrowUp{}, ArrowDown{};
};
