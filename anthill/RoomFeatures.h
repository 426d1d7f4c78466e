// What one room code of one race is like: its model's name, its floor grid, its
// openings, its work and wear rates and its construction cost. Read once from the
// race's room-type file and its floor grids, then only read.
#pragma once
#include <cstdint>
#include <memory>

class cIniFile;
class C_FILE_CHUNKED;

// No floor at that point.
constexpr float AH_NO_FLOOR = -99.98f;

class C_AH_ROOM_FEATURES {
 public:
  enum { GRID = 128, NAME_LENGTH = 128 };
  // The most heaps a room type may have: each is a table of samples in every room.
  enum { MAX_HEAPS = 1000 };

  C_AH_ROOM_FEATURES() = default;
  virtual ~C_AH_ROOM_FEATURES() = default;
  C_AH_ROOM_FEATURES(const C_AH_ROOM_FEATURES&) = delete;
  C_AH_ROOM_FEATURES& operator=(const C_AH_ROOM_FEATURES&) = delete;

  // The section `name` of the race's file; `i` is the number of codes loaded before
  // this one, which is also its entry in the race's floor grids.
  void Load(cIniFile& ini, const char* name, int32_t i, int32_t tminAH, int32_t tmaxAH, float coefMycDegAH,
            int32_t race);
  // Floor height at a point in room-local coordinates; AH_NO_FLOOR outside the grid,
  // on its column 0 or row 0, or for a record whose grid was never filled.
  virtual float GetGroundHeight(float lx, float ly);
  // The wear period, in ms, at a temperature, before mycelium and the lower bound.
  float GetDegradationPeriodAt(float temperature) const { return DegOrigin + DegSlope * temperature; }
  // Takes a grid and its header (the race's floor file); cell counts outside 1 to 128
  // leave the record without floor.
  bool SetGrid(float x0, float y0, int32_t sizeX, int32_t sizeY, int32_t cellsX, int32_t cellsY, const float* heights);

  // Saved games hold nothing of a room type: it comes from the race's files.
  static int C_AH_ROOM_FEATURES__SaveLoad(C_FILE_CHUNKED* stream, void* features);

  int32_t Heapnumber = 0;
  char name[NAME_LENGTH] = {};
  float ActionEffSlope = 0.0f;
  float DtActionEff0 = 0.0f;
  float DegSlope = 0.0f;
  float DegOrigin = 0.0f;
  float MycDegCoef = 0.0f;
  // NbConstructionSamples / 10.
  int32_t ConstructionSamples = 0;
  float MaxHealth = 0.0f;
  int32_t MaxLevel = 0;
  int32_t MinLevel = 0;
  // Column-major: column x 128 + row; empty until a grid is set.
  std::unique_ptr<float[]> Grid;
  // -0.9 x junc0_y (junc0_y read with default -60).
  float Radius = 54.0f;
  int32_t MiniMapColorR = 0, MiniMapColorG = 0, MiniMapColorB = 0;
  int32_t UpgradeLevel = 0;
  int32_t SalleAmie = -1;
  int32_t AltitudeSouhaite = 0;
  int32_t PrivilegierProximite = 1;
  float x0 = 0.0f, y0 = 0.0f;
  int32_t SizeX = 0, SizeY = 0;
  int32_t CellsX = 0, CellsY = 0;
  // Cell sizes of the grid.
  float sx = 1.0f;
  float sy = 1.0f;
  // The three openings of the room model, room-local.
  float junc0_x = 0.0f, junc0_y = 0.0f;
  float junc1_x = 0.0f, junc1_y = 0.0f;
  float junc2_x = 0.0f, junc2_y = 0.0f;
};

// The largest ConstructionSamples of every record loaded.
extern int32_t iMaxConstructionSamples;
