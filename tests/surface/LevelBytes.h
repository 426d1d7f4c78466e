// Level grid files and overrides files written field by field for the surface tests.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/ByteStream.h"

namespace surface_test {

struct Cell {
  int32_t level = 0;
  uint8_t kind = 0;
  uint8_t orientation = 0;
};

// A grid file: header, cells, then whatever tail the test appends.
struct GridFile {
  int32_t n = 4;
  std::vector<Cell> cells = std::vector<Cell>(16);
  ByteWriter tail;

  Cell& At(int column, int row) { return cells[static_cast<size_t>(row * n + column)]; }

  std::vector<uint8_t> Bytes(const char* magic = "NIV ") const {
    ByteWriter out;
    out.Bytes(magic, 4);
    out.I32(n);
    out.F32(1.5f);
    out.I32(30);
    for (const Cell& c : cells) {
      out.I32(c.level);
      out.U8(c.kind);
      out.U8(c.orientation);
      out.I16(0);
    }
    std::vector<uint8_t> bytes = out.Take();
    bytes.insert(bytes.end(), tail.Data().begin(), tail.Data().end());
    return bytes;
  }
};

// A crossing record: seven words, the third and fourth the cell.
inline void PutCrossing(ByteWriter& out, int32_t column, int32_t row) {
  for (int32_t v : {7, 8, column, row, 9, 10, 11}) out.I32(v);
}

struct Override {
  int32_t kind, orientation, height;
};

inline std::string MmcText(const std::vector<Override>& records) {
  ByteWriter out;
  for (const Override& r : records) {
    out.I32(r.kind);
    out.I32(r.orientation);
    out.I32(r.height);
  }
  return std::string(out.Data().begin(), out.Data().end());
}

inline std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace surface_test
