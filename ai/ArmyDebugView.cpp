/*
 * Turns a territory grid and an army manager's zone map into a colour picture and paints it in a
 * window. Refresh works out one colour a cell into Picture; Repaint stretches that into the client
 * bitmap, draws the grid over it and passes it to the window backend. Repaint looks only at what
 * the last Refresh stored, so a changed map needs both calls in that order. The constructor enters
 * the view in ArmyDebugViews and the destructor takes it out.
 */
#include "ai/ArmyDebugView.h"

// Builds for players leave the view out.
#ifndef NDEBUG

#include "ai/ArmyManager.h"
#include "ai/Territoire.h"

C_ARMY_MANAGER_DEBUG* ArmyDebugViews[MAX_ARMY_DEBUG_VIEWS] = {};
int32_t NbArmyDebugViews = 0;

namespace {

// Windows colour values (red low) to the bitmap's 0xAARRGGBB.
uint32_t ToArgb(uint32_t colour) {
  const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  // Red and blue change places: 0x0000FF becomes 0xFFFF0000.
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace

C_ARMY_MANAGER_DEBUG::C_ARMY_MANAGER_DEBUG(uint32_t owner) : dwOwner(owner) {
  // A view beyond the table's size still opens its window but is not listed.
  if (NbArmyDebugViews < MAX_ARMY_DEBUG_VIEWS) ArmyDebugViews[NbArmyDebugViews++] = this;
  hWnd = CreateWindowHandle(nullptr, 0, "C_ARMY_MANAGER_DEBUG", WS_POPUP | WS_VISIBLE, GetSystemMetrics(SM_CXSCREEN), 0,
                            ARMY_DEBUG_SIZE, ARMY_DEBUG_SIZE);
  if (hWnd) ShowWindow(hWnd, SW_SHOW);
  Client.width = Client.height = ARMY_DEBUG_SIZE;
  Client.pixels.assign(static_cast<size_t>(ARMY_DEBUG_SIZE) * ARMY_DEBUG_SIZE, 0xFF000000u);
}

C_ARMY_MANAGER_DEBUG::~C_ARMY_MANAGER_DEBUG() {
  for (int32_t i = 0; i < NbArmyDebugViews; ++i)
    if (ArmyDebugViews[i] == this) {
      // The last view fills the gap, which keeps the table dense but not in order.
      ArmyDebugViews[i] = ArmyDebugViews[--NbArmyDebugViews];
      ArmyDebugViews[NbArmyDebugViews] = nullptr;
      break;
    }
  if (hWnd) DestroyWindowHandle(hWnd);
}

void C_ARMY_MANAGER_DEBUG::Refresh(const BlockTerritoire* cells, int32_t n, const C_ARMY_MANAGER* manager) {
  iSide = n > 0 ? n : 0;
  Picture.assign(static_cast<size_t>(iSide) * static_cast<size_t>(iSide), 0);
  // Zero when there is no manager, so the one bounds test below covers both a missing manager and
  // a smaller map.
  const size_t mapCells = manager ? manager->MapCase.size() : 0;
  for (int32_t y = 0; y < iSide; ++y)
    for (int32_t x = 0; x < iSide; ++x) {
      const size_t cell = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(iSide);
      uint32_t colour = 0;
      if (cells && cells[cell].inside) colour = static_cast<uint32_t>(cells[cell].strength) + 0x7F00u;
      if (cell < mapCells) {
        const CASE& zone = manager->MapCase[cell];
        if (zone.Danger_See > 0) colour |= 0xFFu;
        if (zone.Interet > 0) colour |= 0xFF0000u;
      }
      // Rows are flipped: with a side of 64, y = 0 lands in row 63.
      Picture[static_cast<size_t>(iSide - 1 - y) * static_cast<size_t>(iSide) + static_cast<size_t>(x)] = colour;
    }
}

void C_ARMY_MANAGER_DEBUG::Repaint() {
  const int32_t s = ARMY_DEBUG_SIZE;
  for (int32_t py = 0; py < s; ++py)
    for (int32_t px = 0; px < s; ++px) {
      // Each pixel takes its nearest cell: with a side of 64, px = 130 reads column 32.
      uint32_t colour = 0;
      if (iSide > 0)
        colour = Picture[static_cast<size_t>(py * iSide / s) * static_cast<size_t>(iSide) +
                         static_cast<size_t>(px * iSide / s)];
      Client.pixels[static_cast<size_t>(py) * s + static_cast<size_t>(px)] = ToArgb(colour);
    }
  // One line a cell: the grid's pitch is the client's side over the level's.
  const int32_t c = iSide > 0 ? s / iSide : 0;
  for (int32_t k = 1; c > 0 && k <= iSide; ++k) {
    const int32_t at = k * c - 1;
    if (at >= s) break;
    for (int32_t i = 0; i < s; ++i) {
      Client.pixels[static_cast<size_t>(at) * s + static_cast<size_t>(i)] = ToArgb(ARMY_DEBUG_GRID_COLOUR);
      Client.pixels[static_cast<size_t>(i) * s + static_cast<size_t>(at)] = ToArgb(ARMY_DEBUG_GRID_COLOUR);
    }
  }
  if (hWnd) {
    InvalidateRect(hWnd, nullptr, FALSE);
    GetWindowBackend()->PaintBitmap(hWnd, &Client, 0, 0);
  }
}

#endif  // NDEBUG
