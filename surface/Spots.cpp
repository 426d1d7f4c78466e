/*
 * Finds the round spots of the terrain grid, numbers their cells, shows their 3D objects and tests
 * whether a position lies inside one. BuildSpots makes one record per anchor cell and writes its
 * index into the cells the spot covers; the other methods go from cell to record through that
 * index. ShowSpot and HideSpot count their calls, so a spot has one object however many of its
 * cells are shown. Pools lists, by size, the records that own an object. To rebuild, use
 * ResetSpots, which releases the objects and clears old indexes first.
 */
#include "surface/Spots.h"

#include <cmath>

#include "render/ObjetSarvek3D.h"
#include "surface/Niveau.h"

// Set by the latest BuildSpots of whichever TerrainSpots ran it.
int32_t iNbSpots = 0;

const float TerrainSpots::Rayons[2] = {49.9f, 75.0f};
// The squares of Rayons (49.9 and 75), to be changed together with them.
const float TerrainSpots::RayonsCarres[2] = {2490.01f, 5625.0f};
const char* const TerrainSpots::Models[2] = {".\\O3D\\Divers\\Pt_00.o3d", ".\\O3D\\Divers\\Gb_00.o3d"};

namespace {

// One cell stands for each spot: orientation 0 or 1 for a small one, where it also gives the
// direction, and 0 for a large one.
bool IsAnchor(const NiveauCell& cell) {
  return (IsSmallSpotKind(cell.kind) && cell.orientation <= 1) || (IsLargeSpotKind(cell.kind) && cell.orientation == 0);
}

// A neighbour of an anchor belongs to its spot when it is on the grid, turned, and of
// the same size of spot.
void Claim(Niveau& grid, int32_t column, int32_t row, bool large, int32_t number) {
  NiveauCell* cell = grid.GetCell(column, row);
  if (!cell || cell->orientation == 0) return;
  if (large ? IsLargeSpotKind(cell->kind) : IsSmallSpotKind(cell->kind)) cell->spot = number;
}

}  // namespace

TerrainSpots::~TerrainSpots() { ReleaseObjects(); }

void TerrainSpots::ReleaseObjects() {
  for (SpotRecord& record : Records) {
    delete record.lpObjet;
    record.lpObjet = nullptr;
    record.iShowCount = 0;
  }
  // Pools must be emptied along with the objects, since ShowSpot copies the object of a pool's
  // first record.
  for (ListSarvek<int32_t>& pool : Pools)
    while (pool.lpHead) pool.Remove(pool.lpHead->value);
}

void TerrainSpots::ResetSpots(Niveau& grid) {
  // Shown objects are released first: the rebuilt records could not reach them.
  ReleaseObjects();
  // BuildSpots writes only to cells that belong to a spot, so old numbers would otherwise stay on
  // the rest.
  grid.ClearSpotIndexes();
  BuildSpots(grid);
}

int32_t TerrainSpots::CountSpots(const Niveau& grid) {
  int32_t count = 0;
  for (const NiveauCell& cell : grid.Cells)
    if (IsAnchor(cell)) ++count;
  return count;
}

int32_t TerrainSpots::BuildSpots(Niveau& grid) {
  // Counting and filling both rely on IsAnchor, so n stays within the records. Pointers obtained
  // from GetSpot end here.
  Records.assign(static_cast<size_t>(CountSpots(grid)), SpotRecord());
  int32_t n = 0;
  for (int32_t row = 0; row < grid.iSize; ++row) {
    for (int32_t column = 0; column < grid.iSize; ++column) {
      NiveauCell* cell = grid.GetCell(column, row);
      if (!cell || !IsAnchor(*cell)) continue;
      SpotRecord& record = Records[static_cast<size_t>(n)];
      const bool large = IsLargeSpotKind(cell->kind);
      record.iType = large ? LARGE : SMALL;
      record.fRayon = Rayons[record.iType];
      record.fRayonCarre = RayonsCarres[record.iType];
      // Claimed neighbours lie to the right or below and are scanned later, so one that is itself
      // an anchor then takes its own number.
      cell->spot = n;
      if (large) {
        // A large spot covers 2 by 2 cells and is centred on their shared corner: column 4, row 7
        // gives (450, 750).
        record.fCentreX = column * 100.0f + 50.0f;
        record.fCentreY = row * 100.0f + 50.0f;
        Claim(grid, column + 1, row, true, n);
        Claim(grid, column, row + 1, true, n);
        Claim(grid, column + 1, row + 1, true, n);
      } else if (cell->orientation == 0) {
        // Two cells along the rows: column 4, row 7 gives (400, 750).
        record.fCentreX = column * 100.0f;
        record.fCentreY = row * 100.0f + 50.0f;
        Claim(grid, column, row + 1, false, n);
      } else {
        // Two cells along the columns: the same anchor gives (450, 700).
        record.fCentreX = column * 100.0f + 50.0f;
        record.fCentreY = row * 100.0f;
        Claim(grid, column + 1, row, false, n);
      }
      ++n;
    }
  }
  iNbSpots = n;
  return n;
}

SpotRecord* TerrainSpots::GetSpot(const Niveau& grid, int32_t column, int32_t row) {
  const NiveauCell* cell = grid.GetCell(column, row);
  // A spot cell whose anchor is missing carries no number: it belongs to no spot.
  if (!cell || !IsSpotKind(cell->kind) || cell->spot < 0 || static_cast<size_t>(cell->spot) >= Records.size())
    return nullptr;
  return &Records[static_cast<size_t>(cell->spot)];
}

void TerrainSpots::ShowSpot(Niveau& grid, int32_t column, int32_t row) {
  SpotRecord* record = GetSpot(grid, column, row);
  if (!record) return;
  if (record->iShowCount != 0) {
    ++record->iShowCount;
    return;
  }
  ListSarvek<int32_t>& pool = Pools[record->iType];
  // A shown spot of the same size is copied if there is one; otherwise the object is made from its
  // model path.
  ObjetSarvek3D* object = pool.lpHead ? new ObjetSarvek3D(*Records[static_cast<size_t>(pool.lpHead->value)].lpObjet)
                                      : new ObjetSarvek3D(Models[record->iType]);
  object->bNeverCulled = 1;
  // The height comes from the cell that first shows the spot: level 3 gives 78.
  const float level = static_cast<float>(grid.GetCell(column, row)->level);
  object->SetPosition(record->fCentreX, record->fCentreY, level * 30.0f - 12.0f);
  pool.Add(grid.GetCell(column, row)->spot);
  record->lpObjet = object;
  record->iShowCount = 1;
}

void TerrainSpots::HideSpot(Niveau& grid, int32_t column, int32_t row) {
  SpotRecord* record = GetSpot(grid, column, row);
  // Extra calls are ignored, so the count cannot go below zero.
  if (!record || record->iShowCount <= 0) return;
  if (--record->iShowCount != 0) return;
  delete record->lpObjet;
  record->lpObjet = nullptr;
  Pools[record->iType].Remove(grid.GetCell(column, row)->spot);
}

bool TerrainSpots::IsInsideSpot(const Niveau& grid, float x, float y) const {
  // Cells are centred on multiples of 100: x = 449 falls in column 4, x = 450 in column 5.
  const float fx = std::floor((x + 50.0f) / 100.0f), fy = std::floor((y + 50.0f) / 100.0f);
  // Tested as floats before the casts, and worded so that a NaN also fails.
  if (!(fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(grid.iSize) && fy < static_cast<float>(grid.iSize)))
    return false;
  const NiveauCell* cell = grid.GetCell(static_cast<int32_t>(fx), static_cast<int32_t>(fy));
  if (!cell || !IsSpotKind(cell->kind) || cell->spot < 0 || static_cast<size_t>(cell->spot) >= Records.size())
    return false;
  const SpotRecord& record = Records[static_cast<size_t>(cell->spot)];
  const float dx = x - record.fCentreX, dy = y - record.fCentreY;
  // 0.81 is 0.9 squared, so the tested radius is 44.91 or 67.5. That circle fits within the spot's
  // own cells, so looking up one cell is enough.
  return dx * dx + dy * dy < 0.81f * record.fRayonCarre;
}
