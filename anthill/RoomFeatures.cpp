#include "anthill/RoomFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "anthill/ResourceTypeValues.h"
#include "core/IniFile.h"

int32_t iMaxConstructionSamples = 0;

namespace {

// The room code whose mycelium does not slow its wear: the mushrooms grow there.
// Found by its name, not by its place among the codes a file holds: a race file
// without this code would otherwise spare whichever room came ninth (the beetles'
// when all the others are there) and wear the mushroom room as any other.
const char* const MYCELIUM_CODE = "MYC1";

// No room is wider than the anthill's plan (5,000 units across).
constexpr float WIDEST_ROOM_RADIUS = 2500.0f;

}  // namespace

void C_AH_ROOM_FEATURES::Load(cIniFile& ini, const char* code, int32_t, int32_t tminAH, int32_t tmaxAH,
                              float coefMycDegAH, int32_t) {
  Heapnumber = ini.GetIntWithin(code, "Heapnumber", 0, 0, MAX_HEAPS);
  const int32_t eff100 = ini.GetInt(code, "DtActionEff100", 0);
  const int32_t eff0 = ini.GetInt(code, "DtActionEff0", 0);
  ActionEffSlope = static_cast<float>(int64_t{eff100} - eff0) / std::log(11.0f);
  DtActionEff0 = static_cast<float>(eff0);
  const int32_t degMin = ini.GetInt(code, "DtDegMin", 0);
  const int32_t degMax = ini.GetInt(code, "DtDegMax", 0);
  // Equal bounds keep a flat period.
  const int64_t span = int64_t{tmaxAH} - tminAH;
  DegSlope = span != 0 ? static_cast<float>(int64_t{degMin} - degMax) / static_cast<float>(span) : 0.0f;
  DegOrigin = static_cast<float>(degMax) - DegSlope * static_cast<float>(tminAH);
  MycDegCoef = std::strcmp(code, MYCELIUM_CODE) == 0 ? 0.0f : coefMycDegAH;
  ConstructionSamples = ini.GetInt(code, "NbConstructionSamples", 0) / 10;
  MaxHealth = static_cast<float>(GetMaterialValueOfType(GetTypeOfLargestMaterialValue())) *
              static_cast<float>(ConstructionSamples);
  MaxLevel = ini.GetInt(code, "MaxLevel", 0);
  MinLevel = ini.GetInt(code, "MinLevel", 0);
  const float radius = -0.9f * ini.GetFloat(code, "junc0_y", -60.0f);
  Radius = std::isfinite(radius) ? std::clamp(radius, -WIDEST_ROOM_RADIUS, WIDEST_ROOM_RADIUS) : 54.0f;
  MiniMapColorR = ini.GetInt(code, "MiniMapColorR", 0);
  MiniMapColorG = ini.GetInt(code, "MiniMapColorG", 0);
  MiniMapColorB = ini.GetInt(code, "MiniMapColorB", 0);
  UpgradeLevel = ini.GetInt(code, "UpgradeLevel", 0);
  SalleAmie = ini.GetInt(code, "SalleAmie", -1);
  AltitudeSouhaite = ini.GetInt(code, "AltitudeSouhaite", 0);
  PrivilegierProximite = ini.GetInt(code, "PrivilegierProximite", 1);
  junc0_x = ini.GetFloat(code, "junc0_x", 0.0f);
  junc0_y = ini.GetFloat(code, "junc0_y", 0.0f);
  junc1_x = ini.GetFloat(code, "junc1_x", 0.0f);
  junc1_y = ini.GetFloat(code, "junc1_y", 0.0f);
  junc2_x = ini.GetFloat(code, "junc2_x", 0.0f);
  junc2_y = ini.GetFloat(code, "junc2_y", 0.0f);
  if (ConstructionSamples > iMaxConstructionSamples) iMaxConstructionSamples = ConstructionSamples;
  std::strncpy(name, code, NAME_LENGTH - 1);
  name[NAME_LENGTH - 1] = 0;
}

bool C_AH_ROOM_FEATURES::SetGrid(float gx0, float gy0, int32_t sizeX, int32_t sizeY, int32_t cellsX, int32_t cellsY,
                                 const float* heights) {
  Grid.reset();
  if (cellsX < 1 || cellsX > GRID || cellsY < 1 || cellsY > GRID) return false;
  x0 = gx0;
  y0 = gy0;
  SizeX = sizeX;
  SizeY = sizeY;
  CellsX = cellsX;
  CellsY = cellsY;
  sx = static_cast<float>(sizeX) / static_cast<float>(cellsX);
  sy = static_cast<float>(sizeY) / static_cast<float>(cellsY);
  Grid = std::make_unique<float[]>(GRID * GRID);
  std::memcpy(Grid.get(), heights, sizeof(float) * GRID * GRID);
  return true;
}

float C_AH_ROOM_FEATURES::GetGroundHeight(float lx, float ly) {
  if (!Grid || sx == 0.0f || sy == 0.0f) return AH_NO_FLOOR;
  const float fc = (lx - x0) / sx + 0.5f;
  const float fr = (ly - y0) / sy + 0.5f;
  // Beyond the grid (and NaN) before the conversion, which could not hold it.
  if (!(fc > 0.0f && fc < static_cast<float>(CellsX)) || !(fr > 0.0f && fr < static_cast<float>(CellsY)))
    return AH_NO_FLOOR;
  const int32_t column = static_cast<int32_t>(fc);
  const int32_t row = static_cast<int32_t>(fr);
  if (column <= 0 || row <= 0) return AH_NO_FLOOR;
  return Grid[static_cast<size_t>(column) * GRID + static_cast<size_t>(row)];
}
