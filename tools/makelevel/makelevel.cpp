// makelevel: writes a level grid file ("NIV ") from a text map.
//   makelevel <description>... <grid file>
//
// The descriptions are read in turn as one (a network level adds its lists to the map
// of another level), one statement a line ("#" starts a comment):
//   size <N>                  side of the grid in cells, 1..1024
//   density <plants per cell> clustered <percent>
//   legend <character> <kind> a map character stands for a block kind 0..255
//   kinds <N characters>      one row of the map, top row first, N such lines
//   turns <N characters>      one row of quarter turns: 0..3, "." for 0 (optional)
//   levels <N characters>     one row of height levels: 0..9, "." for 0 (optional)
//   cell <column> <row> <c>   the map's character c at that cell, over the kinds rows
//                             (a skirmish map adds an anthill site to another's map)
//   crossing <column> <row>   a passage open from the start of the level
//   network                   the file has the network lists, even empty
//   start <column> <row>
//   branch|prey|predator <column> <row> <type>
// What the game's reader refuses is refused here: a side outside 1..1024, a turn
// outside 0..3, a crossing, a cell or a network cell off the map.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../DescriptionFile.h"
#include "platform/ByteStream.h"

namespace {

struct Point {
  int32_t column, row, type;
};

struct Level {
  int32_t size = 0;
  float density = 0.0f;
  int32_t clustered = 0;
  std::map<char, int> legend;
  std::vector<std::string> kinds, turns, levels;
  std::vector<Point> crossings, starts, branches, preys, predators;
  // Characters put over the kinds rows, the point's type holding the character.
  std::vector<Point> cells;
  bool network = false;
};

bool ReadPoint(std::istringstream& rest, bool typed, std::vector<Point>& into) {
  Point p{0, 0, 0};
  if (!(rest >> p.column >> p.row)) return false;
  if (typed && !(rest >> p.type)) return false;
  into.push_back(p);
  return true;
}

bool Parse(const std::string& path, const std::string& text, Level& level) {
  return ForEachStatement("makelevel", path, text, [&](const std::string& word, std::istringstream& rest) {
    std::string row;
    if (word == "size") return bool(rest >> level.size);
    if (word == "density") return bool(rest >> level.density);
    if (word == "clustered") return bool(rest >> level.clustered);
    if (word == "legend") {
      char c;
      int kind;
      if (!(rest >> c >> kind) || kind < 0 || kind > 255) return false;
      level.legend[c] = kind;
      return true;
    }
    if (word == "kinds" || word == "turns" || word == "levels") {
      if (!(rest >> row)) return false;
      (word == "kinds" ? level.kinds : word == "turns" ? level.turns : level.levels).push_back(row);
      return true;
    }
    if (word == "cell") {
      Point p{0, 0, 0};
      char c;
      if (!(rest >> p.column >> p.row >> c)) return false;
      p.type = static_cast<unsigned char>(c);
      level.cells.push_back(p);
      return true;
    }
    if (word == "crossing") return ReadPoint(rest, false, level.crossings);
    if (word == "network") return level.network = true;
    if (word == "start") return level.network = ReadPoint(rest, false, level.starts);
    if (word == "branch") return level.network = ReadPoint(rest, true, level.branches);
    if (word == "prey") return level.network = ReadPoint(rest, true, level.preys);
    if (word == "predator") return level.network = ReadPoint(rest, true, level.predators);
    return false;
  });
}

bool Fail(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "makelevel: %s: %s\n", path.c_str(), why.c_str());
  return false;
}

bool RowsFit(const std::string& path, const char* what, const std::vector<std::string>& rows, int32_t size,
             bool optional) {
  if (rows.empty() && optional) return true;
  if (rows.size() != static_cast<size_t>(size))
    return Fail(path,
                std::string(what) + ": " + std::to_string(rows.size()) + " rows for a side of " + std::to_string(size));
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows[r].size() != static_cast<size_t>(size))
      return Fail(path, std::string(what) + " row " + std::to_string(r) + " is not " + std::to_string(size) +
                            " characters long");
  return true;
}

// The digit of a turns or levels character, -1 for another character.
int Digit(char c) { return c == '.' ? 0 : (c >= '0' && c <= '9') ? c - '0' : -1; }

bool Build(const std::string& path, Level level, ByteWriter& out) {
  const int32_t n = level.size;
  if (n < 1 || n > 1024) return Fail(path, "size " + std::to_string(n) + " outside 1..1024");
  if (!RowsFit(path, "kinds", level.kinds, n, false) || !RowsFit(path, "turns", level.turns, n, true) ||
      !RowsFit(path, "levels", level.levels, n, true))
    return false;
  for (const Point& p : level.cells) {
    if (p.column < 0 || p.column >= n || p.row < 0 || p.row >= n)
      return Fail(path, "cell (" + std::to_string(p.column) + ", " + std::to_string(p.row) + ") off the map");
    level.kinds[static_cast<size_t>(p.row)][static_cast<size_t>(p.column)] = static_cast<char>(p.type);
  }
  out.Bytes("NIV ", 4);
  out.I32(n);
  out.F32(level.density);
  out.I32(level.clustered);
  for (int32_t r = 0; r < n; ++r) {
    for (int32_t c = 0; c < n; ++c) {
      const std::string where = " at (" + std::to_string(c) + ", " + std::to_string(r) + ")";
      const auto kind = level.legend.find(level.kinds[r][c]);
      if (kind == level.legend.end())
        return Fail(path, std::string("no legend for '") + level.kinds[r][c] + "'" + where);
      const int turn = level.turns.empty() ? 0 : Digit(level.turns[r][c]);
      if (turn < 0 || turn > 3) return Fail(path, "turn outside 0..3" + where);
      const int height = level.levels.empty() ? 0 : Digit(level.levels[r][c]);
      if (height < 0) return Fail(path, "level is no digit" + where);
      out.I32(height);
      out.U8(static_cast<uint8_t>(kind->second));
      out.U8(static_cast<uint8_t>(turn));
      out.I16(-1);
    }
  }
  auto onMap = [&](const Point& p, const char* what) {
    if (p.column >= 0 && p.row >= 0 && p.column < n && p.row < n) return true;
    return Fail(path, std::string(what) + " (" + std::to_string(p.column) + ", " + std::to_string(p.row) +
                          ") lies off the map");
  };
  out.I32(static_cast<int32_t>(level.crossings.size()));
  for (const Point& p : level.crossings) {
    if (!onMap(p, "crossing")) return false;
    // Seven words, of which the game reads the third (column) and fourth (row).
    out.I32(0);
    out.I32(0);
    out.I32(p.column);
    out.I32(p.row);
    out.I32(0);
    out.I32(0);
    out.I32(0);
  }
  if (!level.network) return true;
  const struct {
    const std::vector<Point>* points;
    const char* what;
    bool typed;
  } lists[] = {{&level.starts, "start point", false},
               {&level.branches, "branch", true},
               {&level.preys, "prey spawn point", true},
               {&level.predators, "predator spawn point", true}};
  for (const auto& list : lists) {
    out.I32(static_cast<int32_t>(list.points->size()));
    for (const Point& p : *list.points) {
      if (!onMap(p, list.what)) return false;
      out.I32(p.column);
      out.I32(p.row);
      if (list.typed) out.I32(p.type);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: makelevel <description>... <grid file>\n");
    return 2;
  }
  Level level;
  for (int i = 1; i < argc - 1; ++i) {
    std::string text;
    if (!ReadText(argv[i], text)) {
      std::fprintf(stderr, "makelevel: cannot read %s\n", argv[i]);
      return 1;
    }
    if (!Parse(argv[i], text, level)) return 1;
  }
  const char* output = argv[argc - 1];
  ByteWriter out;
  if (!Build(argv[1], level, out)) return 1;
  std::FILE* file = std::fopen(output, "wb");
  const std::vector<uint8_t>& bytes = out.Data();
  const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file && std::fclose(file) != 0) return Fail(output, "cannot write"), 1;
  if (!written) return Fail(output, "cannot write"), 1;
  return 0;
}
