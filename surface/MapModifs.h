// Map modifications: for every cell of the level grid an optional override of block
// kind, orientation and height level, kept beside the level as "MapModifs.MMC" and
// applied when the grid loads, so a level can be reshaped without touching its grid
// file. The in-game block editor makes them: it steps through kinds, favourites,
// orientations and heights, floats a preview of the block near the camera target and
// replaces the block under the cursor.
//
// "MapModifs.MMC": no header, N x N records in cell order of three int32 {kind,
// orientation, height}; kind -1 means no override.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "render/Lumiere.h"

class Niveau;
class ObjetSarvek3D;

// The height levels a cell of the level grid may hold, from the grid file or from its
// overrides. Every height made from a level (level x 30, plus the block's relief of a
// quarter of a signed byte) then stays an exact float and far from the int32 limits,
// and every level a person makes with the block editor, one key press a step, fits.
enum { MIN_CELL_LEVEL = -32768, MAX_CELL_LEVEL = 32767 };
inline bool IsCellLevelAllowed(int32_t level) { return level >= MIN_CELL_LEVEL && level <= MAX_CELL_LEVEL; }

class cMapModifs {
 public:
  enum { MAX_KIND = 220, NB_FAVOURITES = 8, RECORD_BYTES = 12 };
  static const int32_t Favourites[NB_FAVOURITES];

  // Overrides for `cellCount` cells of `grid`, all none; the editor is off.
  explicit cMapModifs(int32_t cellCount = 0, Niveau* grid = nullptr);
  ~cMapModifs();
  cMapModifs(const cMapModifs&) = delete;
  cMapModifs& operator=(const cMapModifs&) = delete;

  // Reads the level's overrides file; a missing file leaves every cell as it is.
  void LoadFile();
  // Reads records as far as the bytes go. A record whose kind lies outside 0..255,
  // whose orientation lies outside 0..3 or whose height is no level a grid may hold
  // (IsCellLevelAllowed) is refused: its cell keeps the grid's value. Returns the
  // number of refused records.
  int LoadBytes(std::span<const uint8_t> bytes);
  // Writes the overrides file (all records, -1 for a cell with no override); a file
  // that cannot be written is traced. A file with refused records is rewritten only
  // once the editor changed a cell.
  void SaveFile();
  std::vector<uint8_t> SaveBytes() const;

  bool IsOverridden(int32_t cell) const { return cell >= 0 && cell < iNbCells && Kinds[cell] != -1; }

  // Stores the override of the cell and writes it into the loaded grid (kind,
  // orientation and the whole level); a spot kind rebuilds the spots. Nothing for a
  // cell off the grid, nor for a block the file's load would refuse.
  void SetBlock(int32_t column, int32_t row, int32_t kind, int32_t orientation, int32_t height);

  // The editor.
  void StartEdit();
  void StopEdit();
  void NextKind();
  void PrevKind();
  void NextFavouriteKind();
  void PrevFavouriteKind();
  void NextOrientation();
  void PrevOrientation();
  void RaiseHeight() { ++iHeight; }
  void LowerHeight() { --iHeight; }
  // Replaces the block under the mouse with the current kind, orientation and height.
  void ApplyAtCursor(int32_t mouseX, int32_t mouseY);
  // Every frame: the preview near the camera target and the current settings on screen.
  void Draw();

  int32_t iNbCells;
  int32_t iSide;  // N
  Niveau* lpNiveau;
  uint8_t bEdit = 0;
  int32_t iFavourite = 0;
  int32_t iHeight = 0;
  int32_t iKind = 0;
  int32_t iOrientation = 0;
  ObjetSarvek3D* lpPreview = nullptr;
  C_AH_LIGHT Light;
  std::vector<int32_t> Kinds;
  std::vector<int32_t> Orientations;
  std::vector<int32_t> Heights;
  // Set when the editor changed a cell since the file was written.
  uint8_t bChanged = 0;
  // Set when the load refused records of the file.
  uint8_t bRefusedOnLoad = 0;

 private:
  // Replaces the preview by a block of the current kind.
  void MakePreview();
  void DeletePreview();
};

extern cMapModifs* lpMapModifs;

// The overrides file of the current level, by the game kind's folder.
std::string GetMapModifsPath();
