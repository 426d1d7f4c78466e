/*
 * Holds the block overrides of a level in three parallel arrays indexed by cell, and runs the
 * editor that changes them. LoadBytes fills the arrays from the file, SetBlock changes one entry
 * and copies it into the live grid, and SaveBytes turns the arrays back into records. Loading
 * touches the arrays alone. The editor's kind, orientation and height are mere settings until
 * ApplyAtCursor hands them to SetBlock. Two flags, set by the load and by the edits, tell SaveFile
 * whether it may write.
 */
#include "surface/MapModifs.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Erreur.h"
#include "core/File.h"
#include "core/IniFile.h"
#include "core/Trace.h"
#include "net/Reseau.h"
#include "platform/ByteStream.h"
#include "platform/SafeFile.h"
#include "platform/win/Path.h"
#include "render/FichierTerrain.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/PlayerOverlays.h"

cMapModifs* lpMapModifs = nullptr;

const int32_t cMapModifs::Favourites[NB_FAVOURITES] = {0, 28, 66, 84, 114, 122, 130, 188};

std::string GetMapModifsPath() {
  const std::string level = CurrentLevelName();
  // Skirmish is tested first, so its folder wins even if the game also counts as a network one.
  const char* format = bSkirmish         ? ".\\Niveaux\\SKIRMISH\\%s\\%s"
                       : IsNetworkGame() ? ".\\Niveaux\\MP\\%s\\%s"
                                         : ".\\Niveaux\\%s\\%s";
  char path[256];
  std::snprintf(path, sizeof path, format, level.c_str(), "MapModifs.MMC");
  return path;
}

// The side and the arrays are computed from iNbCells, which must therefore stay declared before
// them in the class. The grid is taken as square: 16384 cells give a side of 128. A negative count
// becomes 0.
cMapModifs::cMapModifs(int32_t cellCount, Niveau* grid)
    : iNbCells(cellCount > 0 ? cellCount : 0),
      iSide(static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(iNbCells))))),
      lpNiveau(grid),
      Kinds(static_cast<size_t>(iNbCells), -1),
      Orientations(static_cast<size_t>(iNbCells), -1),
      Heights(static_cast<size_t>(iNbCells), -1) {}

cMapModifs::~cMapModifs() {
  DeletePreview();
  Light.Release();
}

void cMapModifs::LoadFile() {
  const std::string path = GetMapModifsPath();
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!ReadWholeFile(path.c_str(), &data, &size)) return;
  // Takes over the buffer, so it is freed on every way out.
  std::unique_ptr<BYTE[]> owned(data);
  const int refused = LoadBytes({data, size});
  bRefusedOnLoad = refused ? 1 : 0;
  if (refused) {
    const std::string line = "cMapModifs::LoadFile : " + path + " : " + std::to_string(refused) +
                             " records refused (kind outside 0..255, orientation outside 0..3 or height outside " +
                             std::to_string(MIN_CELL_LEVEL) + ".." + std::to_string(MAX_CELL_LEVEL) + ")\n";
    WriteLog(line.c_str());
  }
}

// Reading stops at the last cell or at the last whole record, whichever comes first: 30 bytes give
// two records and the 6 left over are ignored.
int cMapModifs::LoadBytes(std::span<const uint8_t> bytes) {
  ByteReader in(bytes, "MapModifs.MMC");
  int refused = 0;
  for (int32_t i = 0; i < iNbCells && in.Remaining() >= RECORD_BYTES; ++i) {
    const int32_t kind = in.I32();
    const int32_t orientation = in.I32();
    const int32_t height = in.I32();
    // Tested before the ranges, or each cell without an override would count as refused. All three
    // values are already read, so skipping keeps the next record aligned.
    if (kind == -1) continue;
    if (kind < 0 || kind > 255 || orientation < 0 || orientation > 3 || !IsCellLevelAllowed(height)) {
      ++refused;
      continue;
    }
    Kinds[static_cast<size_t>(i)] = kind;
    Orientations[static_cast<size_t>(i)] = orientation;
    Heights[static_cast<size_t>(i)] = height;
  }
  return refused;
}

std::vector<uint8_t> cMapModifs::SaveBytes() const {
  ByteWriter out;
  for (size_t i = 0; i < Kinds.size(); ++i) {
    out.I32(Kinds[i]);
    out.I32(Orientations[i]);
    out.I32(Heights[i]);
  }
  return out.Take();
}

void cMapModifs::SaveFile() {
  // Every close writes the file, so that a level never edited gets one of -1 records.
  // A file whose records the load refused is kept as it is until the editor changes a
  // cell: writing it back would put -1 in their place.
  if (bRefusedOnLoad && !bChanged) return;
  // The path follows the current level and game kind at the time of the call, so save before
  // either changes.
  const std::string path = GetMapModifsPath();
  const std::vector<uint8_t> bytes = SaveBytes();
  // Written beside the former file and put in its place whole: a failure keeps it.
  std::string error;
  if (!WriteFileSafely(path, bytes.data(), bytes.size(), &error)) {
    WriteLog(("cMapModifs::SaveFile : " + error + "\n").c_str());
    return;
  }
  // Cleared only after a successful write: after a failure the flags stand, and a later save still
  // knows of the edits.
  bChanged = 0;
  bRefusedOnLoad = 0;
}

void cMapModifs::SetBlock(int32_t column, int32_t row, int32_t kind, int32_t orientation, int32_t height) {
  if (column < 0 || row < 0 || column >= iSide || row >= iSide) return;
  if (kind < 0 || kind > 255 || orientation < 0 || orientation > 3 || !IsCellLevelAllowed(height)) return;
  // Row by row: on a side of 128, column 5 of row 2 is cell 2 x 128 + 5 = 261.
  const size_t i = static_cast<size_t>(row) * static_cast<size_t>(iSide) + static_cast<size_t>(column);
  Kinds[i] = kind;
  Orientations[i] = orientation;
  Heights[i] = height;
  // Set before the grid is looked up, so an override is kept for the file even with no grid
  // attached.
  bChanged = 1;
  NiveauCell* cell = lpNiveau ? lpNiveau->GetCell(column, row) : nullptr;
  if (!cell) return;
  cell->kind = static_cast<uint8_t>(kind);
  cell->orientation = static_cast<uint8_t>(orientation);
  // The grid takes the whole level, as the next load of the file will.
  cell->level = height;
  cell->water = IsWaterKind(kind) ? 1 : 0;
  // The spots are rebuilt only when the terrain uses this very grid.
  if (IsSpotKind(kind) && sol && sol->GetCodageTerrain() == lpNiveau) sol->ResetSpots();
}

// ---------------------------------------------------------------------------------
// The editor

void cMapModifs::DeletePreview() {
  delete lpPreview;
  lpPreview = nullptr;
}

// Only the running editor has a preview to replace.
void cMapModifs::MakePreview() {
  DeletePreview();
  // A block the terrain already has loaded is copied; otherwise the model is read from the terrain
  // pack, and a failure there throws.
  const ObjetSarvek3D* loaded = sol ? sol->GetLoadedBlockModel(iKind) : nullptr;
  if (loaded) {
    lpPreview = new ObjetSarvek3D(*loaded);
    return;
  }
  BYTE* data = nullptr;
  FichierTerrain* pack = sol ? sol->lpFichierTerrain : nullptr;
  lpPreview = pack ? pack->CreateObjet(&data, 0, static_cast<uint32_t>(iKind)) : nullptr;
  if (!lpPreview) throw ThrowText("Terrain::LoadBlockTerrain : LectureTerrain");
}

void cMapModifs::StartEdit() {
  MakePreview();
  bEdit = 1;
  V3E_VECTOR position = {0.0f, 0.0f, 0.0f, 0.0f};
  Light.Create(lpPreview, &position, 0);
}

void cMapModifs::StopEdit() {
  DeletePreview();
  Light.Release();
  bEdit = 0;
}

void cMapModifs::NextKind() {
  // Wraps at both ends of 0..MAX_KIND: 220 is followed by 0. With the editor off only the number
  // changes, and StartEdit builds the preview from it.
  iKind = iKind >= MAX_KIND ? 0 : iKind + 1;
  if (bEdit) MakePreview();
}

void cMapModifs::PrevKind() {
  iKind = iKind <= 0 ? MAX_KIND : iKind - 1;
  if (bEdit) MakePreview();
}

void cMapModifs::NextFavouriteKind() {
  // The favourite index moves on its own, whatever iKind is: from the initial 0, the first step
  // selects Favourites[1], kind 28.
  iFavourite = iFavourite >= NB_FAVOURITES - 1 ? 0 : iFavourite + 1;
  iKind = Favourites[iFavourite];
  if (bEdit) MakePreview();
}

void cMapModifs::PrevFavouriteKind() {
  iFavourite = iFavourite <= 0 ? NB_FAVOURITES - 1 : iFavourite - 1;
  iKind = Favourites[iFavourite];
  if (bEdit) MakePreview();
}

void cMapModifs::NextOrientation() { iOrientation = iOrientation >= 3 ? 0 : iOrientation + 1; }

void cMapModifs::PrevOrientation() { iOrientation = iOrientation <= 0 ? 3 : iOrientation - 1; }

void cMapModifs::ApplyAtCursor(int32_t mouseX, int32_t mouseY) {
  if (!sol) return;
  // Far off the map, so that a pick that sets nothing fails the bounds test below.
  float x = -1.0e9f, y = -1.0e9f;
  sol->PickGroundPoint(mouseX, mouseY, &x, &y);
  // Cells are 100 units wide and centred on multiples of 100: x = 149 gives 1.99, column 1, while
  // x = 150 gives column 2.
  const float fx = (x + 50.0f) * 0.01f, fy = (y + 50.0f) * 0.01f;
  // A point off the map (or none picked) replaces nothing.
  if (!(fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(iSide) && fy < static_cast<float>(iSide))) return;
  const int32_t column = static_cast<int32_t>(fx), row = static_cast<int32_t>(fy);
  // The old block is unloaded while the grid still holds its values, and the new one loaded once
  // SetBlock has written its own. If SetBlock refuses the height, the cell is loaded again as it
  // was.
  sol->UnloadBlockTerrainXY(column, row);
  SetBlock(column, row, iKind, iOrientation, iHeight);
  sol->LoadBlockTerrain(column, row);
}

void cMapModifs::Draw() {
  NoteTrace("cMapModifs::Draw");
  if (!bEdit) return;
  // The outdoor camera hands its target to the scene's active camera.
  V3E_VECTOR target = {0.0f, 0.0f, 0.0f, 0.0f};
  if (lpS3DEngine && lpS3DEngine->lpScene && lpS3DEngine->lpScene->active)
    target = lpS3DEngine->lpScene->active->target;
  if (lpPreview) {
    lpPreview->SetPosition(target.x + 30.0f, target.y + 30.0f, target.z - 5.0f);
    lpPreview->SetScale(0.5f);
    // One quarter turn per orientation, counted backwards: orientation 1 gives 3 x 90 = 270
    // degrees, and 0 gives a full turn, the same as none.
    lpPreview->SetRotationZ(static_cast<float>(4 - iOrientation) * 1.5707963f);
    V3E_VECTOR above = {target.x + 30.0f, target.y + 30.0f, target.z - 3.0f, 0.0f};
    Light.SetPosition(&above);
    Light.SetColor(255, 255, 255);
    Light.SetMultiplier(1.0f);
  }
  PlayerOverlays->DrawMapEditorState(iKind, iOrientation, iHeight);
}
