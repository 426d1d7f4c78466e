// Floor files of the room types, written for the tests: a 16-byte header with the
// entry count at offset 4, the entries' offsets, then each entry's header and its
// 128 x 128 heights (column-major).
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

struct GroundEntry {
  float x0 = -64.0f, y0 = -64.0f;
  int32_t sizeX = 128, sizeY = 128;
  int32_t cellsX = 128, cellsY = 128;
  // Height of (column, row); flat by default.
  std::function<float(int32_t, int32_t)> height = [](int32_t, int32_t) { return 0.0f; };
};

inline void PutFloat(std::string& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  Put32(out, v);
}

inline std::string GroundFile(const std::vector<GroundEntry>& entries) {
  std::string out = "AHGR";
  Put32(out, static_cast<uint32_t>(entries.size()));
  Put32(out, 0);
  Put32(out, 0);
  const size_t offsets = out.size();
  out.resize(out.size() + 4 * entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint32_t at = static_cast<uint32_t>(out.size());
    for (int b = 0; b < 4; ++b) out[offsets + 4 * i + static_cast<size_t>(b)] = static_cast<char>(at >> (8 * b));
    const GroundEntry& e = entries[i];
    PutFloat(out, e.x0);
    PutFloat(out, e.y0);
    Put32(out, static_cast<uint32_t>(e.sizeX));
    Put32(out, static_cast<uint32_t>(e.sizeY));
    Put32(out, static_cast<uint32_t>(e.cellsX));
    Put32(out, static_cast<uint32_t>(e.cellsY));
    for (int32_t column = 0; column < 128; ++column)
      for (int32_t row = 0; row < 128; ++row) PutFloat(out, e.height(column, row));
  }
  return out;
}
