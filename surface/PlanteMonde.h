// The decorative plants of a level. The first time a level is played they are
// scattered over the grid, partly in clusters, each with a type drawn from weights that
// depend on its cell's environment; the result is kept in the level folder as "p.set"
// and read back unchanged on every later play, so every player sees the same plants.
// The plants of a block become 3D objects while the terrain has the block loaded, and
// their positions make the plant mask the insects avoid.
//
// "p.set" (little-endian, no header): N x N cell entries (uint32: the cell's first
// plant in the low 24 bits, its count in the high 8; all bits set for none), the plant
// count P (uint32), then P records of 4 bytes {sub x, sub y (1/256 of a block), rotation
// (int8), type}.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/CosmeticRandom.h"
#include "core/ListSarvek.h"
#include "core/MaillonObjet3D.h"
#include "platform/engine3d/V3e.h"
#include "platform/win/Win.h"

class FichierPlante;
class FichierTerrain;
class Niveau;
class ObjetSarvek3DPlante;

struct PlantRecord {
  uint8_t subX = 0;
  uint8_t subY = 0;
  int8_t rotation = 0;
  uint8_t type = 0;
};

// One shown plant: its record and the link of its 3D object.
class Plante {
 public:
  PlantRecord Record;
  MaillonObjet3D* lpMaillon = nullptr;
};

// Which plant types sway in the wind (one byte each, 1 = sways).
class PlantTypes {
 public:
  // PLANTS.INI [VENT] P0, P1, ... (default 1), for `count` types.
  void LoadIniFeatures(const char* iniName, int32_t count);
  bool Sways(uint32_t type) const { return type < Sway.size() && Sway[type] == 1; }
  std::vector<BYTE> Sway;
};

// A rectangle of a terrain kind's placement list, in 1/256 of a block; flag 0 forbids
// plants inside it.
struct PlacementRect {
  int32_t x0, y0, x1, y1, flag;
};

class PlanteMonde {
 public:
  enum { NO_PLANT = -1, NB_ENVIRONMENTS = 3, MAX_TRIES = 30, MIN_DISTANCE = 20, PLANT_Z = 2 };
  static constexpr uint32_t RANDOM_SEED = 1;

  // Opens the plant pack (null path: none, as in tests).
  explicit PlanteMonde(const char* packPath);
  ~PlanteMonde();
  PlanteMonde(const PlanteMonde&) = delete;
  PlanteMonde& operator=(const PlanteMonde&) = delete;

  // Reads the level folder's "p.set", or generates the plants and writes it.
  void PlacePlants();

  // The grid and the terrain pack's forbidden rectangles the generation works on.
  void SetGrid(const Niveau* grid, FichierTerrain* pack);
  // PLANTS.INI [GLOBAL] MAX_PLANTES: the number T of plant types in use (negative or
  // past the pack's count: the pack's count).
  void LoadMaxPlants(const char* iniName);
  // PLANTS.INI, per environment A, B, C, the weight of each type below T: the
  // REPARTITION of every section named by the letter and the type's number.
  void GetEnvironmentDistribution(const char* iniName);
  // Scatters P = int(N x N x D) plants, K percent of them in clusters, then packs them
  // cell by cell with their rotations and types. Draws only on its own stream from a
  // fixed seed, never on the world's random sequences: the same grid always gives the
  // same plants, and a level's first play (which generates) goes on with the very
  // random numbers of every later play (which reads "p.set") and of every peer.
  void Generate(float density, int32_t clusteredPercent);
  // May a plant stand on that spot of that cell?
  bool TestPlant(int32_t column, int32_t row, int32_t subX, int32_t subY) const;

  // The placement as "p.set" holds it.
  std::vector<uint8_t> SaveBytes() const;
  // Takes a placement for a grid of side n; false (nothing kept) when its length, its
  // count or a cell entry disagrees with the rest.
  bool LoadBytes(std::span<const uint8_t> bytes, int32_t n);

  // The plants of a cell, as 3D objects at the head of the list (Terrain, on loading a
  // block); their removal (on unloading it).
  void ShowCellPlants(int32_t column, int32_t row, ListSarvek<Plante*>& plants);
  void HideCellPlants(ListSarvek<Plante*>& plants);
  // The world positions (z = 2) of a cell's plants, for the plant mask.
  bool GetFirstPlantOfCell(int32_t column, int32_t row, V3E_VECTOR* point);
  bool GetNextPlantOfCell(V3E_VECTOR* point);

  int32_t iSide = 0;
  std::unique_ptr<FichierPlante> lpFichierPlante;
  int32_t iNbTypes = 0;  // T
  std::vector<std::vector<int32_t>> Weights = std::vector<std::vector<int32_t>>(NB_ENVIRONMENTS);
  std::vector<MaillonObjet3D*> TypeLists;  // per type, its shown objects, newest first
  std::vector<uint32_t> CellTable;
  std::vector<PlantRecord> Plants;
  std::vector<std::vector<PlacementRect>> KindRects;  // per terrain kind
  int32_t iWalkIndex = 0, iWalkCount = 0, iWalkColumn = 0, iWalkRow = 0;
  BYTE bPlantsOn = 1;
  BYTE bDeactivatePlants = 0;  // MenuPreferences.ini [Parameters] DEACTIVATEPLANTS
  int32_t iNbShownPlants = 0;
  std::vector<uint8_t> BrokenTypes;  // 1 for a type whose model could not be read

 private:
  struct Spot {
    int32_t column, row, subX, subY;
  };
  static float WorldX(int32_t column, int32_t subX) {
    return static_cast<float>(subX) * 100.0f / 256.0f + column * 100.0f - 50.0f;
  }
  int32_t Draw(int32_t n);
  bool Snap(float x, float y, Spot* spot) const;
  bool TryRandomSpot(Spot* spot);
  bool TryNearSpot(const Spot& previous, Spot* spot);
  Spot ExhaustiveSearch();
  Spot RandomSpot();
  Spot NearSpot(const Spot& previous);
  void Keep(const Spot& spot);
  void Pack();

  const Niveau* lpGrid = nullptr;
  cCosmeticRandom Random;
  std::vector<std::vector<Spot>> Placed;  // per cell, during the generation
};

extern PlanteMonde* lpPlanteMonde;
extern PlantTypes* lpPlantTypes;

// Makes the plants of the mission (after the terrain) and their types into the holders
// handed (the world's), which lpPlanteMonde and lpPlantTypes name until ClosePackPlante,
// and builds the plant mask. ClosePackPlante frees the mask, takes the plants off the
// blocks still loaded and clears the names; the plants stay their holder's.
void InitPackPlante(std::unique_ptr<PlanteMonde>& plants, std::unique_ptr<PlantTypes>& types);
void ClosePackPlante();
// One surface frame: every swaying plant of every loaded block sways.
void UpdatePlantes(int32_t ms);
