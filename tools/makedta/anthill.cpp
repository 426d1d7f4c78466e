// Floor grids of the anthill rooms: 16-byte header (entry count at offset 4), the
// entries' offsets, then per entry its grid header {x0, y0, size x, size y, cells x,
// cells y} and 128 x 128 heights, column-major; -99.98 where there is no floor.
#include "tools/makedta/anthill.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/DescriptionFile.h"

namespace {

// The order here is the order of the entries in the file, and the last index, 15, is the one
// MakeAnthillGrids treats as the corridor. Names must be upper case to match ReadIni's sections.
const char* const kCodes[16] = {"OEU1", "OEU2", "REI1", "ECL1", "ECL2", "SOL1", "ENT1", "ENT2",
                                "MYC1", "ELC1", "ELP1", "ELM1", "GOU1", "GAR1", "GAR2", "COU1"};
const float kNoFloor = -99.98f;
const int kGrid = 128;
// How far the floor reaches past a room's openings, and how deep its bowl is.
const float kRim = 4.0f;
const float kBowlDepth = 6.0f;
// A corridor's floor: half its width, half its length.
const float kCorridorHalfWidth = 8.0f;
// With rows 2 units apart from -128, the floor covers rows 2 to 126.
const float kCorridorHalfLength = 124.0f;

void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  Put32(out, v);
}

// Sections of an INI text, each with its keys (names in upper case).
std::map<std::string, std::map<std::string, std::string>> ReadIni(const std::string& text) {
  std::map<std::string, std::map<std::string, std::string>> sections;
  std::istringstream lines(text);
  std::string line, section;
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // Without a closing bracket the length is huge and substr takes the rest of the line.
      section = upper(line.substr(1, line.find(']') - 1));
      // Creates the section even if no key follows, since a room counts as defined by its header
      // alone. A repeated header adds to the same section.
      sections[section];
    } else if (size_t eq = line.find('='); eq != std::string::npos && !section.empty()) {
      // A later duplicate key replaces the earlier one. Blanks around the name are kept, so
      // "JUNC0_Y =" would not be found as "JUNC0_Y".
      sections[section][upper(line.substr(0, eq))] = line.substr(eq + 1);
    }
  }
  return sections;
}

// Each entry takes 24 + 128 x 128 x 4 = 65560 bytes, whichever kind it is; `reach` matters to the
// bowl only.
void WriteEntry(std::vector<uint8_t>& out, bool corridor, float reach) {
  float x0, y0;
  int32_t sizeX, sizeY, cellsX, cellsY;
  if (corridor) {
    // The corridor grid starts at (-16, -128) and spans 32 x 256 units in 32 x 128 cells, so a
    // step is 1 unit across and 2 along.
    x0 = -2.0f * kCorridorHalfWidth, y0 = -kGrid;
    sizeX = 4 * static_cast<int32_t>(kCorridorHalfWidth), sizeY = 2 * kGrid;
    cellsX = sizeX, cellsY = kGrid;
  } else {
    x0 = y0 = -kGrid / 2.0f;
    sizeX = sizeY = cellsX = cellsY = kGrid;
  }
  const float sx = float(sizeX) / float(cellsX), sy = float(sizeY) / float(cellsY);
  PutFloat(out, x0);
  PutFloat(out, y0);
  Put32(out, uint32_t(sizeX));
  Put32(out, uint32_t(sizeY));
  Put32(out, uint32_t(cellsX));
  Put32(out, uint32_t(cellsY));
  // The full 128 columns are written even for a corridor, whose columns from 32 on hold no floor;
  // the grid's size in the file must not vary.
  for (int column = 0; column < kGrid; ++column)
    for (int row = 0; row < kGrid; ++row) {
      const float x = x0 + float(column) * sx, y = y0 + float(row) * sy;
      float h = kNoFloor;
      if (column < cellsX && row < cellsY) {
        if (corridor) {
          if (std::fabs(x) <= kCorridorHalfWidth && std::fabs(y) <= kCorridorHalfLength) h = 0.0f;
        } else {
          const float r = std::sqrt(x * x + y * y) / reach;
          // A paraboloid: -6 at the centre, -4.5 at half the reach and 0 at the rim.
          if (r <= 1.0f) h = -kBowlDepth * (1.0f - r * r);
        }
      }
      PutFloat(out, h);
    }
}

}  // namespace

int MakeAnthillGrids(const char* ini, const char* outPath) {
  std::string text;
  if (!ReadText(ini, text)) {
    std::fprintf(stderr, "makedta: cannot read %s\n", ini);
    return 1;
  }
  const auto sections = ReadIni(text);
  std::vector<std::pair<bool, float>> entries;  // {corridor, floor reach}
  for (int code = 0; code < 16; ++code) {
    auto it = sections.find(kCodes[code]);
    if (it == sections.end()) continue;
    auto key = it->second.find("JUNC0_Y");
    // A room without the key gets the -60 default. Only the distance counts, as the sign is
    // dropped next: -40 gives a reach of 44.
    const float opening = key == it->second.end() ? -60.0f : std::strtof(key->second.c_str(), nullptr);
    float reach = std::fabs(opening) + kRim;
    // Samples run from -64 to 63, so a cap of 63 keeps the whole rim inside the grid. The
    // default's 64 is cut to 63 here.
    if (reach > kGrid / 2.0f - 1.0f) reach = kGrid / 2.0f - 1.0f;
    entries.push_back({code == 15, reach});
  }
  std::vector<uint8_t> out = {'A', 'H', 'G', 'R'};
  Put32(out, uint32_t(entries.size()));
  // Two zero words fill the header up to its 16 bytes.
  Put32(out, 0);
  Put32(out, 0);
  const size_t offsets = out.size();
  // The offset table is reserved first and filled in as each entry's position becomes known.
  // Offsets count from the start of the file: with 16 entries the first is 16 + 64 = 80.
  out.resize(out.size() + 4 * entries.size(), 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint32_t at = uint32_t(out.size());
    // Stored low byte first.
    for (int b = 0; b < 4; ++b) out[offsets + 4 * i + size_t(b)] = uint8_t(at >> (8 * b));
    WriteEntry(out, entries[i].first, entries[i].second);
  }
  std::ofstream file(outPath, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  // A failed open also ends up here, because writing to a stream that did not open leaves it in
  // the failed state.
  if (!file) {
    std::fprintf(stderr, "makedta: cannot write %s\n", outPath);
    return 1;
  }
  return 0;
}
