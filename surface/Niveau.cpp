#include "surface/Niveau.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/Erreur.h"
#include "core/Fichier.h"
#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "platform/ByteStream.h"
#include "surface/MapModifs.h"
#include "surface/NetworkModules.h"
#include "world/Niveaux.h"

Niveau* lpCodageNiveau = nullptr;
int32_t iTailleNiveau = 0;

namespace {

// A grid file larger than the largest grid with a generous tail is no grid file.
constexpr DWORD kMaxFileBytes = 64u << 20;

// The text of the last loading error: thrown texts must outlive the throw.
std::string lastError;

[[noreturn]] void Refuse(const char* name, const std::string& why) {
  lastError = std::string("Niveau::ChargerNiveau : ERREUR LECTURE NIVEAU (") + (name ? name : "") + ": " + why + ")";
  throw ThrowText(lastError.c_str());
}

std::string CellText(int32_t column, int32_t row) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d)", column, row);
  return text;
}

}  // namespace

int LowDetailKind(int kind) {
  static const struct {
    int first, last;
  } families[] = {{0, 8},   {9, 18},  {19, 27}, {28, 31}, {32, 35}, {36, 63}, {66, 68},  {69, 71},   {72, 74},
                  {75, 77}, {78, 80}, {81, 83}, {84, 88}, {89, 93}, {94, 98}, {99, 103}, {104, 108}, {109, 113}};
  for (const auto& f : families)
    if (kind >= f.first && kind <= f.last) return f.first;
  return kind;
}

int GetCellClass(const NiveauCell& cell) {
  const int k = cell.kind;
  if ((k >= 9 && k <= 18) || (k >= 121 && k <= 125) || (k >= 130 && k <= 141)) return 1;
  if ((k >= 19 && k <= 27) || (k >= 75 && k <= 83) || (k >= 126 && k <= 129)) return 2;
  return 0;
}

Niveau::~Niveau() {
  if (!lpModifs) return;
  lpModifs->SaveFile();
  if (lpMapModifs == lpModifs) lpMapModifs = nullptr;
  delete lpModifs;
}

void Niveau::SetSize(int32_t size) {
  iSize = size > 0 ? size : 0;
  const size_t cells = static_cast<size_t>(iSize) * static_cast<size_t>(iSize);
  Cells.assign(cells, NiveauCell());
  UnknownArea.assign((cells + 7) / 8, 0);
  OldUnknownArea.assign((cells + 7) / 8, 0);
}

void Niveau::ChargerNiveau(const char* path) {
  Fichier file(path, FILE_FLAG_SEQUENTIAL_SCAN, true);
  if (!file.bOpen) Refuse(path, "the file is missing");
  const DWORD size = file.GetSize();
  if (size == INVALID_FILE_SIZE || size > kMaxFileBytes) Refuse(path, "the file is too large to be a level grid");
  std::vector<uint8_t> bytes(size);
  if (size && file.Lecture2(bytes.data(), size) != size) Refuse(path, "the file could not be read");
  file.Close();
  ChargerNiveau(bytes, path);
}

void Niveau::ChargerNiveau(std::span<const uint8_t> bytes, const char* name) {
  ByteReader in(bytes, name ? name : "level grid");
  try {
    char magic[4];
    if (in.Remaining() < HEADER_BYTES) Refuse(name, "the file is shorter than its 16-byte header");
    in.Bytes(magic, 4);
    if (std::memcmp(magic, "NIV ", 4) != 0) Refuse(name, "no \"NIV \" grid file");
    const int32_t n = in.I32();
    // N is known sound before anything is sized by it.
    if (n < 1 || n > MAX_SIZE) Refuse(name, "grid side " + std::to_string(n) + " outside 1..1024");
    const size_t cells = static_cast<size_t>(n) * static_cast<size_t>(n);
    fPlantDensity = in.F32();
    iClusteredPlants = in.I32();
    if (!in.Holds(cells, CELL_BYTES)) Refuse(name, "the file ends inside its " + std::to_string(cells) + " cells");

    struct FileCell {
      int32_t level;
      uint8_t kind, orientation;
      int16_t spot;
    };
    std::vector<FileCell> records(cells);
    for (size_t i = 0; i < cells; ++i) {
      FileCell& r = records[i];
      r.level = in.I32();
      r.kind = in.U8();
      r.orientation = in.U8();
      r.spot = in.I16();
      auto cell = [&] { return "cell " + CellText(static_cast<int32_t>(i % n), static_cast<int32_t>(i / n)); };
      if (r.orientation > 3)
        Refuse(name, cell() + " has orientation " + std::to_string(r.orientation) + " outside 0..3");
      if (!IsCellLevelAllowed(r.level))
        Refuse(name, cell() + " has level " + std::to_string(r.level) + " outside " + std::to_string(MIN_CELL_LEVEL) +
                         ".." + std::to_string(MAX_CELL_LEVEL));
    }
    FreeCrossingRecords();
    iSize = n;
    Cells.assign(cells, NiveauCell());
    UnknownArea.assign((cells + 7) / 8, 0);
    OldUnknownArea.assign((cells + 7) / 8, 0);

    // The overrides are read before the cells are converted.
    if (lpModifs) {
      if (lpMapModifs == lpModifs) lpMapModifs = nullptr;
      delete lpModifs;
    }
    lpModifs = new cMapModifs(static_cast<int32_t>(cells), this);
    lpMapModifs = lpModifs;
    lpModifs->LoadFile();

    for (size_t i = 0; i < cells; ++i) {
      NiveauCell& cell = Cells[i];
      int32_t kind = records[i].kind;
      cell.level = records[i].level;
      cell.orientation = records[i].orientation;
      if (lpModifs->IsOverridden(static_cast<int32_t>(i))) {
        kind = lpModifs->Kinds[i];
        cell.level = lpModifs->Heights[i];
        cell.orientation = static_cast<uint8_t>(lpModifs->Orientations[i]);
      }
      if (LOWDETAILGROUND) kind = LowDetailKind(kind);
      cell.kind = static_cast<uint8_t>(kind);
      cell.spot = records[i].spot;
      if (IsWaterKind(kind)) cell.water = 1;
    }

    // The crossing tail: a missing or short one means no crossings.
    if (in.Remaining() >= 4) {
      const int32_t count = in.I32();
      if (count > 0 && in.Holds(static_cast<uint64_t>(count), CROSSING_BYTES)) {
        Crossings.resize(static_cast<size_t>(count));
        for (NiveauCrossing& record : Crossings) {
          for (int32_t& field : record.fields) field = in.I32();
          // The crossing module opens its passage on the cell the record names: one off
          // the grid names no cell, and the level is refused rather than read past it.
          if (!IsInside(record.Column(), record.Row()))
            Refuse(name, "a crossing at " + CellText(record.Column(), record.Row()) + " lies off the map");
        }
      } else if (count > 0 && IsNetworkGame()) {
        // Fewer records than counted: the level has no crossings, and what follows the
        // count is part of those records, not the network lists that come after them.
        Refuse(name, "the file ends inside its " + std::to_string(count) + " crossing records");
      }
    }
    if (IsNetworkGame()) ReadMapObjects(in, name);
  } catch (const ByteStreamError& e) {
    Refuse(name, e.what());
  }
}

void Niveau::ReadMapObjects(ByteReader& file, const char* name) {
  // Start points {column, row}, then reinforcement branches, prey and predator spawn
  // points {column, row, type}: each list is read whole even when its module is
  // absent, so that the next one starts in the right place.
  static const uint32_t recordBytes[4] = {8, 12, 12, 12};
  static const char* const lists[4] = {"start point", "reinforcement branch", "prey spawn point",
                                       "predator spawn point"};
  const S_NETWORK_LEVEL_MODULES modules = GetNetworkLevelModules();
  for (int list = 0; list < 4; ++list) {
    const int32_t count = file.I32();
    if (count < 0) Refuse(name, std::string("negative count of ") + lists[list] + "s");
    const uint32_t n = file.Count(static_cast<uint64_t>(count), recordBytes[list]);
    for (uint32_t i = 0; i < n; ++i) {
      const int32_t column = file.I32();
      const int32_t row = file.I32();
      const int32_t type = recordBytes[list] == 12 ? file.I32() : 0;
      if (!IsInside(column, row))
        Refuse(name, std::string("a ") + lists[list] + " at " + CellText(column, row) + " lies off the map");
      if (list == 0 && lpLevelSetup) lpLevelSetup->AddStartPoint(column, row);
      modules.AddMapObject(list, column, row, type);
    }
  }
}

bool Niveau::IsWaterShore(int32_t x, int32_t y) const {
  static const int offsets[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  if (!IsWaterCell(x, y)) return false;
  for (const auto& o : offsets)
    if (!IsWaterCell(x + o[0], y + o[1])) return true;
  return false;
}

void Niveau::SetWaterCellValue(int32_t x, int32_t y, int32_t value) {
  NiveauCell* cell = GetCell(x, y);
  if (cell && IsWaterKind(cell->kind)) cell->value = value;
}

int32_t Niveau::GetCellValue(int32_t x, int32_t y) const {
  const NiveauCell* cell = GetCell(x, y);
  return cell ? cell->value : 0;
}

void Niveau::SetCellValue(int32_t x, int32_t y, int32_t value) {
  if (NiveauCell* cell = GetCell(x, y)) cell->value = value;
}

void Niveau::ClearCellValues() {
  for (NiveauCell& cell : Cells) cell.value = 0;
}

void Niveau::ClearSpotIndexes() {
  for (NiveauCell& cell : Cells) cell.spot = -1;
}

// ---------------------------------------------------------------------------------
// The mission's grid

namespace {

bool IsBareName(const char* name) {
  return name[0] && !std::strpbrk(name, "\\/:") && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

}  // namespace

std::string CurrentLevelName() {
  char name[cNiveaux::NAME_LENGTH] = {};
  if (lpNiveaux)
    lpNiveaux->GetCurrentLevelName(name);
  else
    std::memcpy(name, szMissionName, sizeof name);
  name[sizeof name - 1] = 0;
  std::string text = name;
  const size_t cut = text.find_last_of("\\/:");
  if (cut != std::string::npos) text = text.substr(cut + 1);
  if (text == "." || text == "..") text.clear();
  return text;
}

void GetCurrentLevelFolder(char* destination, int capacity) {
  if (bSkirmish)
    SetLevelsFolderSkirmish();
  else if (IsNetworkGame())
    SetLevelsFolderMP();
  else
    SetLevelsFolderSolo();
  std::snprintf(destination, static_cast<size_t>(capacity), "%s%s\\", szLevelsFolder, CurrentLevelName().c_str());
}

namespace {
// The grid of a level loaded with no world to hold it.
std::unique_ptr<Niveau> ownGrid;
}  // namespace

void InitPackCodageNiveau() { InitPackCodageNiveau(ownGrid); }

void InitPackCodageNiveau(std::unique_ptr<Niveau>& holder) {
  char folder[128];
  GetCurrentLevelFolder(folder, sizeof folder);
  // The INI reader looks in ".\INI\": a campaign or network level's folder is named
  // from there ("..\NIVEAUX\name\"), a skirmish level's by its own path.
  const std::string ini = std::string(bSkirmish ? "" : ".") + folder + "MISSTP.INI";
  cIniFile misstp(ini.c_str(), nullptr, 64);
  char fileName[128];
  misstp.GetString("MAP", "FILENAME", "NULL", fileName);
  const std::string path = std::string(folder) + fileName;
  // Without a grid name the file to blame is the catalogue that named no level, or
  // the level's own MISSTP.INI.
  if (std::strcmp(fileName, "NULL") == 0) {
    if (CurrentLevelName() == "INDEXERROR")
      Refuse(path.c_str(), "MNAMES.INI [" + std::to_string(iCurrentMission) + "] NAME names no level for this mission");
    // An empty list selects nothing.
    if (CurrentLevelName().empty() && !bSkirmish && lpNiveaux && lpNiveaux->nb <= 0)
      Refuse(path.c_str(), "MNAMES.INI [Levels] nb=" + std::to_string(lpNiveaux->nb) + " : the list holds no level");
    if (const std::string entry = CatalogueEntryOfMissingLevel(); !entry.empty())
      Refuse(path.c_str(), entry + " names no level folder");
    Refuse(path.c_str(), ini + " has no [MAP] FILENAME");
  }
  if (!IsBareName(fileName))
    Refuse(path.c_str(),
           std::string("MISSTP.INI [MAP] FILENAME \"") + fileName + "\" is not a file of the level's folder");
  LoadCodageNiveau(path.c_str(), holder);
}

void LoadCodageNiveau(const char* path) { LoadCodageNiveau(path, ownGrid); }

void LoadCodageNiveau(const char* path, std::unique_ptr<Niveau>& holder) {
  auto grid = std::make_unique<Niveau>();
  grid->ChargerNiveau(path);
  iTailleNiveau = grid->iSize;
  holder = std::move(grid);
  lpCodageNiveau = holder.get();
}

void ClosePackCodageNiveau() {
  lpCodageNiveau = nullptr;
  ownGrid.reset();
}

int32_t LevelSide() { return std::clamp<int32_t>(iTailleNiveau, 0, Niveau::MAX_SIZE); }
