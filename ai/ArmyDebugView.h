// A developer's view of a computer camp's war map: a small window showing one pixel a
// map cell, green with the strength of the camp's territory, red where its army
// manager sees danger and blue where it sees interest, the map's y axis up. Nothing
// in the game opens it, and builds for players leave it out.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/Bitmap.h"
#include "platform/win/Window.h"

class C_ARMY_MANAGER;
struct BlockTerritoire;

enum { ARMY_DEBUG_SIZE = 256, ARMY_DEBUG_GRID_COLOUR = 0x2F2F2F, MAX_ARMY_DEBUG_VIEWS = 16 };

class C_ARMY_MANAGER_DEBUG {
 public:
  // The owner value is the caller's; the window opens at the screen's right edge.
  explicit C_ARMY_MANAGER_DEBUG(uint32_t owner);
  ~C_ARMY_MANAGER_DEBUG();
  C_ARMY_MANAGER_DEBUG(const C_ARMY_MANAGER_DEBUG&) = delete;
  C_ARMY_MANAGER_DEBUG& operator=(const C_ARMY_MANAGER_DEBUG&) = delete;

  // Paints the N x N picture from the territory's cells and the manager's zone map
  // (either may be missing); N is the side of the territory grid.
  void Refresh(const BlockTerritoire* cells, int32_t n, const C_ARMY_MANAGER* manager);
  // Shows the picture in the window at once: stretched to 256 x 256 under a grid of
  // one line a cell.
  void Repaint();

  uint32_t dwOwner = 0;
  HWND hWnd = nullptr;
  int32_t iSide = 0;
  // The cells' colours, as Windows writes them (red in the low byte), row 0 on top.
  std::vector<uint32_t> Picture;
  // What the window shows.
  Bitmap Client;
};

// The views open now, for the window's messages.
extern C_ARMY_MANAGER_DEBUG* ArmyDebugViews[MAX_ARMY_DEBUG_VIEWS];
extern int32_t NbArmyDebugViews;
