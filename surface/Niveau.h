// The level grid of the surface (least form until the surface world is built).
#pragma once
#include <cstdint>
#include <vector>

class Niveau {
 public:
  // Side of the square grid, in cells of 100 world units.
  int32_t iSize = 0;

  // An empty grid of that side (every kind 0).
  void SetSize(int32_t size) {
    iSize = size > 0 ? size : 0;
    Kinds.assign(static_cast<size_t>(iSize) * static_cast<size_t>(iSize), 0);
  }
  bool IsInside(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < iSize && y < iSize && Kinds.size() == static_cast<size_t>(iSize) * iSize;
  }
  // The kind byte of a cell; 0 outside the grid.
  uint8_t GetCellKind(int32_t x, int32_t y) const { return IsInside(x, y) ? Kinds[Index(x, y)] : 0; }
  // Writes the kind byte of a cell; nothing outside the grid.
  void SetCellKind(int32_t x, int32_t y, uint8_t kind) {
    if (IsInside(x, y)) Kinds[Index(x, y)] = kind;
  }

 private:
  size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * iSize + static_cast<size_t>(x); }
  std::vector<uint8_t> Kinds;
};
