// Special spots: round features that straddle two cells (small spots, kinds 122..129,
// across the border of two neighbouring cells) or four (large spots, kinds 134..141,
// across the common corner of 2 x 2 cells). One record per spot with its centre and
// radius; every cell of a spot carries the spot's number; one shared decoration
// object per spot stands while any of its cells is loaded; units cannot stand inside
// a spot.
#pragma once
#include <cstdint>
#include <vector>

#include "core/ListSarvek.h"

class Niveau;
class ObjetSarvek3D;

struct SpotRecord {
  float fRayon = 0.0f;
  float fCentreX = 0.0f;
  float fCentreY = 0.0f;
  float fRayonCarre = 0.0f;
  int32_t iType = 0;  // 0 small, 1 large
  ObjetSarvek3D* lpObjet = nullptr;
  int32_t iShowCount = 0;  // how many loaded cells of the spot show it
};

class TerrainSpots {
 public:
  enum { SMALL = 0, LARGE = 1 };
  static const float Rayons[2];
  static const float RayonsCarres[2];
  static const char* const Models[2];

  TerrainSpots() = default;
  // Releases the objects still shown.
  ~TerrainSpots();
  TerrainSpots(const TerrainSpots&) = delete;
  TerrainSpots& operator=(const TerrainSpots&) = delete;

  // Releases the shown objects, clears every cell's spot index and rebuilds the
  // records from the grid, with empty pools.
  void ResetSpots(Niveau& grid);
  // The cells that anchor a spot: small kinds turned 0 or 1, large kinds turned 0.
  static int32_t CountSpots(const Niveau& grid);
  // Writes one record per anchor, in cell order, and gives its number to the spot's
  // cells. Returns the number of records.
  int32_t BuildSpots(Niveau& grid);
  // A loaded block shows its cell's spot: the first cell makes the object (a copy of
  // a shown one of its type, or the type's model), the others count.
  void ShowSpot(Niveau& grid, int32_t column, int32_t row);
  // The last of a spot's cells to unload deletes its object.
  void HideSpot(Niveau& grid, int32_t column, int32_t row);
  // Inside 0.9 of the radius of the spot whose cell holds the point.
  bool IsInsideSpot(const Niveau& grid, float x, float y) const;

  // The record covering a cell, or null.
  SpotRecord* GetSpot(const Niveau& grid, int32_t column, int32_t row);

  std::vector<SpotRecord> Records;
  // Per type, the numbers of the spots whose object exists now, newest first.
  ListSarvek<int32_t> Pools[2];

 private:
  void ReleaseObjects();
};

// The number of spot records.
extern int32_t iNbSpots;
