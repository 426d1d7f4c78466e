// The level grid: the logical map of a surface level, one cell for each 100 x 100-unit
// terrain block, saying which block model stands there, how it is turned and at which
// height level. Everything on the surface is laid on it: terrain blocks and heights,
// special spots, river tiles, plants, zone lists and the crossings' passages.
//
// The grid file ("NIV "): magic, N (int32), plant density (float32), clustered plant
// share (int32), N x N cell records of 8 bytes {int32 level; uint8 kind; uint8
// orientation; int16 spot}, then an optional crossing tail {int32 count; count x 28
// bytes} and, in network games, four counted lists: start points {column, row},
// reinforcement branches, prey and predator spawn points {column, row, type}.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class cMapModifs;

// One cell in memory.
struct NiveauCell {
  int32_t level = 0;        // block base height in world units is level x 30
  uint8_t kind = 0;         // the terrain pack's entry standing on the cell
  uint8_t orientation = 0;  // quarter turns 0..3
  // The special spot covering the cell, -1 when none. The file keeps 16 bits, which
  // the terrain start overwrites; a grid of up to 1024 x 1024 cells can hold more
  // spots than 16 bits number, so memory keeps 32.
  int32_t spot = -1;
  int16_t water = 0;  // 1 for the standing-water kinds 28..65
  int32_t value = 0;  // scratch value of the path and crossing code
};

// A crossing record of the level file: seven int32 of which only the column and row
// are read; the other five are carried.
struct NiveauCrossing {
  int32_t fields[7] = {};
  int32_t Column() const { return fields[2]; }
  int32_t Row() const { return fields[3]; }
};

// Kind ranges.
inline bool IsWaterKind(int kind) { return kind >= 28 && kind <= 65; }
inline bool IsFlowingWaterKind(int kind) { return kind >= 114 && kind <= 121; }
inline bool IsSmallSpotKind(int kind) { return kind >= 122 && kind <= 129; }
inline bool IsLargeSpotKind(int kind) { return kind >= 134 && kind <= 141; }
inline bool IsSpotKind(int kind) { return IsSmallSpotKind(kind) || IsLargeSpotKind(kind); }
// The first kind of the kind's family, what the low-detail ground shows instead.
int LowDetailKind(int kind);

// Cell class: 1 for kinds 9..18, 121..125 and 130..141; 2 for 19..27, 75..83 and
// 126..129; 0 otherwise. Plants take it as their environment, passages pick a model by it.
int GetCellClass(const NiveauCell& cell);
inline bool IsWaterCellRecord(const NiveauCell& cell) { return IsWaterKind(cell.kind); }

class Niveau {
 public:
  enum { MAX_SIZE = 1024, HEADER_BYTES = 16, CELL_BYTES = 8, CROSSING_BYTES = 28 };

  Niveau() = default;
  // Writes the overrides file through the map modifications it made, then frees them.
  ~Niveau();
  Niveau(const Niveau&) = delete;
  Niveau& operator=(const Niveau&) = delete;

  // Side of the square grid, in cells.
  int32_t iSize = 0;

  // An empty grid of that side (every kind 0, level 0, no spot).
  void SetSize(int32_t size);
  bool IsInside(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < iSize && y < iSize && Cells.size() == static_cast<size_t>(iSize) * iSize;
  }
  // The cell at (column, row), null outside the grid.
  NiveauCell* GetCell(int32_t x, int32_t y) { return IsInside(x, y) ? &Cells[Index(x, y)] : nullptr; }
  const NiveauCell* GetCell(int32_t x, int32_t y) const { return IsInside(x, y) ? &Cells[Index(x, y)] : nullptr; }
  // The kind byte of a cell; 0 outside the grid.
  uint8_t GetCellKind(int32_t x, int32_t y) const { return IsInside(x, y) ? Cells[Index(x, y)].kind : 0; }
  // Writes the kind byte of a cell; nothing outside the grid.
  void SetCellKind(int32_t x, int32_t y, uint8_t kind) {
    if (IsInside(x, y)) Cells[Index(x, y)].kind = kind;
  }

  // Reads the grid file at `path`. Throws the loading error, naming the file, when it
  // is missing, is no grid file, or holds a grid this program cannot use.
  void ChargerNiveau(const char* path);
  // The same from bytes already read; `name` names them in errors.
  void ChargerNiveau(std::span<const uint8_t> bytes, const char* name);

  bool IsWaterCell(int32_t x, int32_t y) const {
    const NiveauCell* c = GetCell(x, y);
    return c && IsWaterKind(c->kind);
  }
  // A water cell with at least one of its eight neighbours not water; a neighbour off
  // the grid counts as land.
  bool IsWaterShore(int32_t x, int32_t y) const;
  void SetWaterCellValue(int32_t x, int32_t y, int32_t value);
  int32_t GetCellValue(int32_t x, int32_t y) const;
  void SetCellValue(int32_t x, int32_t y, int32_t value);
  void ClearCellValues();
  void ClearSpotIndexes();

  // The network tail: the four lists are read whole, each record handed to its module
  // when the network set-up made it, skipped otherwise. Throws ByteStreamError on a
  // short list and the loading error on a cell off the grid.
  void ReadMapObjects(ByteReader& file, const char* name);
  // Opens a passage at each crossing record through the crossing module
  // (`BuildPassage` (column, row)), then frees the records.
  template <class Crossing>
  void ApplyCrossingRecords(Crossing& crossing) {
    for (const NiveauCrossing& record : Crossings) crossing.BuildPassage(record.Column(), record.Row());
    FreeCrossingRecords();
  }
  void FreeCrossingRecords() {
    Crossings.clear();
    Crossings.shrink_to_fit();
  }

  std::vector<NiveauCell> Cells;  // row after row: index = row x N + column
  // One bit per cell: (N x N + 7) / 8 bytes each; cleared at load, kept by the saves.
  std::vector<uint8_t> UnknownArea;
  std::vector<uint8_t> OldUnknownArea;
  float fPlantDensity = 0.0f;
  int32_t iClusteredPlants = 0;
  std::vector<NiveauCrossing> Crossings;

 private:
  size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * iSize + static_cast<size_t>(x); }

  cMapModifs* lpModifs = nullptr;  // made by the load, owned
};

// The level grid of the mission, from InitPackCodageNiveau to ClosePackCodageNiveau.
extern Niveau* lpCodageNiveau;
// The map side N, copied after the grid loaded, for the terrain code.
extern int32_t iTailleNiveau;
// The level's side in blocks, held within the grid's bounds.
int32_t LevelSide();

// Creates the grid and loads the current level's grid file, named by its MISSTP.INI
// [MAP] FILENAME; throws when it cannot. The grid goes to the holder handed (the
// world's), or without one to the module's own.
void InitPackCodageNiveau(std::unique_ptr<Niveau>& grid);
void InitPackCodageNiveau();
// Reads the level grid (a "NIV " file) at the path into a new grid, which the holder
// (the module's own when none is handed) then keeps and lpCodageNiveau names, and keeps
// its side in iTailleNiveau. A refused file throws its error and leaves the grid there
// was.
void LoadCodageNiveau(const char* path, std::unique_ptr<Niveau>& grid);
void LoadCodageNiveau(const char* path);
// Clears the name and frees the module's own grid; one the world holds stays the
// world's.
void ClosePackCodageNiveau();

// The current level's name as one safe path component: what follows its last
// separator, and nothing for "." or "..".
std::string CurrentLevelName();
// The folder of the current level, with its trailing backslash, as the levels folder
// and the game kind choose it (".\NIVEAUX\TEST\"), and the text the INI reader takes
// for a file of it.
void GetCurrentLevelFolder(char* destination, int capacity);
