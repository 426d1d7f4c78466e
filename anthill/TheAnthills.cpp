/*
 * Builds and owns the data all anthills share: the tuning values of the ini file, the 319 linked
 * places and a grid that turns a point into a place index. The constructor reads the values, then
 * loads the room types that need them; BuildLattice must follow before any place look-up can
 * succeed, which C_AH_THE_ANTHILLS_InitPack sees to. Points from the camera or the cursor are
 * first made local by subtracting an anthill's origin, then go through LatticeGridCell into
 * PositionGrid. Anthills sit in a table whose slot number is the camp, so the free functions at
 * the end reach them by camp.
 */
#include "anthill/TheAnthills.h"

#include <cmath>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/Corridor.h"
#include "anthill/Place.h"
#include "anthill/RoomKinds.h"
#include "anthill/RoomTypes.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "platform/win/Cursor.h"
#include "render/Animation.h"
#include "render/CameraSarvekliere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

C_AH_THE_ANTHILLS* lpTheAnthills = nullptr;
int32_t iPlaceUnderCursor = -1;

namespace {

const char* const INI_NAME = "THE_ANTHILLS.INI";
const char* const FIRST_RACE_ROOM_TYPES = "ROUSSES_ROOM_TYPES.INI";
const int32_t INI_SECTIONS = 1024;
// The y of room 1, straight out from room 0 at the origin. These two fixed points give the lattice
// its scale and direction.
const float FAR_EDGE_Y = 247.0f;
// The grid covers -2500 to 2500 in x and y with 256 cells a side.
const float GRID_HALF = 2500.0f;
// 256 cells over 5000 units, the inverse of CELL; the two must change together with GRID and
// GRID_HALF.
const float GRID_SCALE = 0.0512f;
const float CELL = 5000.0f / 256.0f;
const float SAME_LEVEL_Z = 49.4f;
// A segment is sampled at 121 points. Between rooms 0 and 1, which lie 247 units apart, that is a
// step of about 2 units, well under the 19.5 of a cell, so the painted line has no gaps.
const int32_t CORRIDOR_SAMPLES = 120;
// The view is probed at 51 x 51 points, both ends included.
const int32_t VIEW_SAMPLES = 50;
const int32_t LANDSLIDE_HOLD_FRAMES = 20;
const int32_t FIRST_ENTRANCE_BLOCK = 142;
const int32_t LAST_ENTRANCE_BLOCK = 173;

// clang-format off
// The links of the lattice in corridor order 136 to 318: {upper room, lower room}.
const int32_t LatticeLinks[NB_AH_PLACES - NB_AH_ROOMS][2] = {
    // Levels 0 to 1, corridors 136 to 138.
    {0, 1}, {0, 2}, {0, 3},
    // Levels 1 to 2, corridors 139 to 144.
    {1, 4}, {1, 5}, {2, 6}, {2, 7}, {3, 8}, {3, 9},
    // Levels 2 to 3, corridors 145 to 156.
    {9, 18}, {9, 10}, {4, 10}, {4, 11}, {5, 12}, {5, 13}, {6, 13}, {6, 14}, {7, 15}, {7, 16}, {8, 16}, {8, 17},
    // Levels 3 to 4, corridors 157 to 171.
    {10, 19}, {11, 20}, {11, 21}, {12, 21}, {12, 22}, {13, 23}, {14, 24}, {14, 25}, {15, 25}, {15, 26}, {16, 27},
    {17, 28}, {17, 29}, {18, 29}, {18, 30},
    // Levels 4 to 5, corridors 172 to 192.
    {30, 45}, {30, 31}, {19, 31}, {19, 32}, {20, 32}, {20, 33}, {21, 34}, {22, 35}, {22, 36}, {23, 36}, {23, 37},
    {24, 37}, {24, 38}, {25, 39}, {26, 40}, {26, 41}, {27, 41}, {27, 42}, {28, 42}, {28, 43}, {29, 44},
    // Levels 5 to 6, corridors 193 to 216.
    {31, 46}, {32, 47}, {33, 48}, {33, 49}, {34, 49}, {34, 50}, {35, 50}, {35, 51}, {36, 52}, {37, 53}, {38, 54},
    {38, 55}, {39, 55}, {39, 56}, {40, 56}, {40, 57}, {41, 58}, {42, 59}, {43, 60}, {43, 61}, {44, 61}, {44, 62},
    {45, 62}, {45, 63},
    // Levels 6 to 7, corridors 217 to 246.
    {63, 84}, {63, 64}, {46, 64}, {46, 65}, {47, 65}, {47, 66}, {48, 66}, {48, 67}, {49, 68}, {50, 69}, {51, 70},
    {51, 71}, {52, 71}, {52, 72}, {53, 72}, {53, 73}, {54, 73}, {54, 74}, {55, 75}, {56, 76}, {57, 77}, {57, 78},
    {58, 78}, {58, 79}, {59, 79}, {59, 80}, {60, 80}, {60, 81}, {61, 82}, {62, 83},
    // Levels 7 to 8, corridors 247 to 279.
    {64, 85}, {65, 86}, {66, 87}, {67, 88}, {67, 89}, {68, 89}, {68, 90}, {69, 90}, {69, 91}, {70, 91}, {70, 92},
    {71, 93}, {72, 94}, {73, 95}, {74, 96}, {74, 97}, {75, 97}, {75, 98}, {76, 98}, {76, 99}, {77, 99}, {77, 100},
    {78, 101}, {79, 102}, {80, 103}, {81, 104}, {81, 105}, {82, 105}, {82, 106}, {83, 106}, {83, 107}, {84, 107},
    {84, 108},
    // Levels 8 to 9, corridors 280 to 318.
    {108, 135}, {108, 109}, {85, 109}, {85, 110}, {86, 110}, {86, 111}, {87, 111}, {87, 112}, {88, 112}, {88, 113},
    {89, 114}, {90, 115}, {91, 116}, {92, 117}, {92, 118}, {93, 118}, {93, 119}, {94, 119}, {94, 120}, {95, 120},
    {95, 121}, {96, 121}, {96, 122}, {97, 123}, {98, 124}, {99, 125}, {100, 126}, {100, 127}, {101, 127}, {101, 128},
    {102, 128}, {102, 129}, {103, 129}, {103, 130}, {104, 130}, {104, 131}, {105, 132}, {106, 133}, {107, 134},
};
// clang-format on

template <class T>
void Delete(T*& p) {
  delete p;
  p = nullptr;
}

// The table keeps untyped pointers and DeletePlace casts them back to C_AH_PLACE, so the corridor
// is turned into that base pointer before its type is lost. Storing the derived pointer directly
// would make the later cast invalid when the two addresses differ.
void* MakeCorridor() { return static_cast<C_AH_PLACE*>(new C_AH_CORRIDOR); }
void* MakePlace() { return new C_AH_PLACE; }
void DeletePlace(void* place) { delete static_cast<C_AH_PLACE*>(place); }
void* MakeAnthill() { return new C_AH_ANTHILL; }
void DeleteAnthill(void* anthill) { delete static_cast<C_AH_ANTHILL*>(anthill); }

// The grid cell of one coordinate; false outside the grid (each coordinate is tested
// alone, so a point beside the grid never reads a cell of the next row).
bool LatticeGridCell(float v, int32_t* cell) {
  // Scales to cells: v = 0 gives 128, the middle of the grid, and v = 2500 gives 256, one past the
  // last cell, which is refused.
  const float c = (v + GRID_HALF) * GRID_SCALE;
  // The lower bound is -1 because the cast below cuts towards zero: v = -2510 gives -0.512 and
  // still lands in cell 0. Written as a negated test, it also refuses a NaN, which would make the
  // cast undefined.
  if (!(c > -1.0f && c < static_cast<float>(C_AH_THE_ANTHILLS::GRID))) return false;
  *cell = static_cast<int32_t>(c);
  return true;
}

// A thrown text outlives the throw: the messages are constants.
[[noreturn]] void BadValue(const char* text) { throw ThrowText(text); }

}  // namespace

void InstallAnthillKinds() {
  InstallRoomKinds();
  // Corridors and plain places share one delete function, since both are stored as C_AH_PLACE
  // pointers.
  C_MULTICLASSLIST::SetKind(MULTICLASS_CORRIDOR, MakeCorridor, DeletePlace);
  C_MULTICLASSLIST::SetKind(MULTICLASS_ANTHILL, MakeAnthill, DeleteAnthill);
  C_MULTICLASSLIST::SetKind(MULTICLASS_PLACE, MakePlace, DeletePlace);
}

C_AH_THE_ANTHILLS::C_AH_THE_ANTHILLS() {
  // The kinds must be installed before CreateAnthill asks the table for an object of the anthill
  // kind.
  InstallAnthillKinds();
  lpMultiClassList.Init(NB_CAMPS);
  for (int32_t level = 0; level < NB_AH_LEVELS; ++level) {
    // Level 0 is the single room 0 and level n holds 3n rooms, numbered on from the level above:
    // level 1 is 1 to 3, level 2 is 4 to 9, level 3 is 10 to 18, and level 9 ends at 135.
    FirstRoomOfLevel[level] = level == 0 ? 0 : LastRoomOfLevel[level - 1] + 1;
    LastRoomOfLevel[level] = level == 0 ? 0 : FirstRoomOfLevel[level] + 3 * level - 1;
  }
  // PositionGrid has no initial value in the class, so it is emptied here; a look-up before
  // BuildLattice then answers -1 instead of reading garbage.
  for (auto& row : PositionGrid)
    for (int32_t& cell : row) cell = -1;
  // Comes before the room types, whose Load takes TminAH, TmaxAH and CoefMycDegAH.
  ReadIni();
  // Landslides are shown objects: a program without a 3D scene (a tool) has none.
  if (lpS3DEngine && lpS3DEngine->lpScene)
    for (int32_t i = 0; i < NB_LANDSLIDES; ++i) {
      // The files are numbered from 1 and the table from 0, so slot 0 holds Eboul1 and slot 6
      // holds Eboul7.
      const std::string base = ".\\O3D\\AH\\Eboul" + std::to_string(i + 1);
      LandslideAnimations[i].reset(new C_ANIMATION(base.c_str(), base.c_str(), LANDSLIDE_HOLD_FRAMES));
    }
  // Held until loaded: a file the types refuse leaves nothing behind.
  auto types = std::make_unique<C_AH_ROOM_TYPES>();
  types->Load(TminAH, TmaxAH, CoefMycDegAH, FIRST_RACE_ROOM_TYPES, FIRST_LOADED_RACE);
  RoomTypesOfRace[FIRST_LOADED_RACE] = types.release();
}

void C_AH_THE_ANTHILLS::ReleaseAnimation::operator()(C_ANIMATION* animation) const {
  // The animation lets go of what it holds before its memory is freed. The unique_ptr calls this
  // for non-null pointers alone, so no test is needed.
  animation->Release();
  delete animation;
}

C_AH_THE_ANTHILLS::~C_AH_THE_ANTHILLS() {
  for (auto& animation : LandslideAnimations) animation.reset();
  RipeningThresholds.reset();
  // These tables are owned through plain pointers, so nothing else frees them; the camps of a race
  // merely share them.
  for (C_AH_ROOM_TYPES*& types : RoomTypesOfRace) Delete(types);
  // Both anthill tables are emptied before the lattice is taken down, so no anthill outlives the
  // places it is built on.
  lpMultiClassList.DeleteAll();
  RefusedAnthills.DeleteAll();
  for (auto& place : Lattice) place.reset();
}

void C_AH_THE_ANTHILLS::ReadIni() {
  cIniFile ini(INI_NAME, nullptr, INI_SECTIONS);
  CoefMycDegAH = ini.GetFloat("Mycelium", "CoefMycDegAH", 0.0f);
  CoefPicMyc = ini.GetInt("Mycelium", "CoefPicMyc", 0);
  FreqPicMyc = ini.GetInt("Mycelium", "FreqPicMyc", 0);
  // The file gives a percentage and the game uses a fraction: 25 becomes 0.25.
  PourcentPropagMyc = ini.GetFloat("Mycelium", "PourcentPropagMyc", 0.0f) * 0.01f;
  // Every place keeps a table of that many mushrooms.
  NbMaxGraphicalMushrooms = ini.GetIntWithin("Mycelium", "NbMaxGraphicalMushrooms", 0, 0, MAX_GRAPHICAL_MUSHROOMS);
  StepValMycUpdate = ini.GetFloat("Mycelium", "StepValMycUpdate", 0.0f);
  StepValMycGraphicalUpdate = ini.GetFloat("Mycelium", "StepValMycGraphicalUpdate", 0.0f);
  ReducSize = ini.GetFloat("Mycelium", "ReducSize", 0.0f);
  GrowthValue = ini.GetFloat("Mycelium", "GrowthValue", 0.0f);
  MaxGrowth = ini.GetFloat("Mycelium", "MaxGrowth", 0.0f);
  TminAH = ini.GetInt("Anthill Data", "TminAH", 0);
  TmaxAH = ini.GetInt("Anthill Data", "TmaxAH", 0);
  DtDegradationMin = ini.GetInt("Anthill Data", "DtDegradationMin", 100);
  DT_LEVEL = ini.GetInt("Anthill Data", "DT_LEVEL", 0);
  MAX_EGG_MURISSEMENT = ini.GetInt("Anthill Data", "MAX_EGG_MURISSEMENT", 50);
  // The thresholds are a table of that many numbers.
  NB_SEUIL_MURISSEMENT = ini.GetIntWithin("Anthill Data", "NB_SEUIL_MURISSEMENT", 4, 1, MAX_RIPENING_THRESHOLDS);
  MAX_MURISSEMENT = ini.GetInt("Anthill Data", "MAX_MURISSEMENT", 100);
  // A gourd's fill divides by these.
  MAX_RAW_IN_GOURD = ini.GetIntWithin("Anthill Data", "MAX_RAW_IN_GOURD", 50, 1, INT32_MAX);
  EQUI_MIELLAT_AND_RAW = ini.GetIntWithin("Anthill Data", "EQUI_MIELLAT_AND_RAW", 3, 1, INT32_MAX);
  DtLandslideAtBestHealth = ini.GetInt("Landslides", "DtLandslideAtBestHealth", 10000);
  DtDiminution = ini.GetInt("Landslides", "DtDiminution", 2);
  MaxNbLandslidesInAPlace = ini.GetInt("Landslides", "MaxNbLandslidesInAPlace", 100);
  FoodPointsPerHungerPoint = ini.GetFloat("Hunger", "FoodPointsPerHungerPoint", 1000.0f);
  FoodPointsPerHungerPointForPets = ini.GetFloat("Hunger", "FoodPointsPerHungerPointForPets", 1000.0f);
  HungerForLunch = ini.GetInt("Hunger", "HungerForLunch", 1);
  FoodPointsByHuntedGenericPowerPoint = ini.GetFloat("Hunt", "FoodPointsByHuntedGenericPowerPoint", -1000.0f);
  // The statistics windows are tables of that many samples.
  iNbOfLayCyclesForAverageLayDuration =
      ini.GetIntWithin("Statistics", "NbOfLayCyclesForAverageLayDuration", 10, 1, MAX_STATISTICS_WINDOW);
  NbOfWorkerAttributionsForAverageGoodAttribution =
      ini.GetIntWithin("Statistics", "NbOfWorkerAttributionsForAverageGoodAttribution", 100, 1, MAX_STATISTICS_WINDOW);
  NbOfBuildingsForAverageConstructionTime =
      ini.GetIntWithin("Statistics", "NbOfBuildingsForAverageConstructionTime", 1, 1, MAX_STATISTICS_WINDOW);

  // Without a price in food, the groups eat for nothing.
  if (FoodPointsPerHungerPoint <= 0.0f)
    WriteLog("THE_ANTHILLS.INI : [Hunger] FoodPointsPerHungerPoint non positif, manger ne coute rien\n");
  // Mushrooms that do not grow have no graphical steps (equal temperature bounds only
  // flatten the rooms' degradation curves, which allow for it).
  const float steps =
      GrowthValue != 0.0f ? (MaxGrowth - ReducSize) * static_cast<float>(NbMaxGraphicalMushrooms) / GrowthValue : 0.0f;
  // A count of steps: each mushroom heap takes a share of them (and its save, at least one).
  if (!(steps >= 0.0f && steps < 2147483520.0f))
    BadValue(
        "THE_ANTHILLS.INI : [Mycelium] MaxGrowth, ReducSize, NbMaxGraphicalMushrooms and GrowthValue give a count of "
        "mushroom steps below 0 or beyond an int");
  // For example, MaxGrowth 1.0, ReducSize 0.2, 10 mushrooms and GrowthValue 0.1 give 0.8 * 10 /
  // 0.1 = 80 steps. The range test above comes first because casting a float beyond the int range
  // is undefined; 2147483520 is the largest float below that limit.
  MaxGraphicalSteps = static_cast<int32_t>(steps);
  RipeningThresholds = std::make_unique<int32_t[]>(static_cast<size_t>(NB_SEUIL_MURISSEMENT));
  // Whole division, so the last threshold may fall short of the maximum: 50 over 4 gives a step of
  // 12 and the thresholds 12, 24, 36 and 48. The divisor is at least 1 through the bounds passed
  // when it was read.
  const int32_t step = MAX_EGG_MURISSEMENT / NB_SEUIL_MURISSEMENT;
  for (int32_t i = 0; i < NB_SEUIL_MURISSEMENT; ++i)
    RipeningThresholds[static_cast<size_t>(i)] = static_cast<int32_t>(static_cast<int64_t>(step) * (i + 1));
}

// Works in two passes: all 319 places are made first, then the links are laid in table order. The
// table goes down level by level, so apart from room 0 an upper room has already been the lower
// end of an earlier link when its own lower links are added. Reordering the table would break
// that.
void C_AH_THE_ANTHILLS::BuildLattice() {
  C_AH_PATTERN_OF_PLACE* places[NB_AH_PLACES];
  for (int32_t i = 0; i < NB_AH_PLACES; ++i) {
    Lattice[i] = std::make_unique<C_AH_PATTERN_OF_PLACE>();
    Lattice[i]->InitPattern(i);
    places[i] = Lattice[i].get();
  }
  // The two fixed points must be set before the first link.
  places[0]->x = places[0]->y = 0.0f;
  places[1]->x = 0.0f;
  places[1]->y = FAR_EDGE_Y;
  for (int32_t c = NB_AH_ROOMS; c < NB_AH_PLACES; ++c) {
    // Corridor c is entry c - 136 of the table, so a corridor's index alone identifies the rooms
    // at its ends.
    C_AH_PATTERN_OF_PLACE& upper = *places[LatticeLinks[c - NB_AH_ROOMS][0]];
    C_AH_PATTERN_OF_PLACE& lower = *places[LatticeLinks[c - NB_AH_ROOMS][1]];
    // Room 1 is placed beforehand: its link only records itself.
    upper.AddLowerLink(lower, c, places);
    if (c == NB_AH_ROOMS) {
      places[1]->x = 0.0f;
      places[1]->y = FAR_EDGE_Y;
    }
    // Comes after room 1 has been put back, so that corridor 136 is linked to the room at y = 247
    // and not to a spot AddLowerLink may have given it.
    places[c]->LinkCorridor(upper, lower);
    lower.AddUpperLink(upper.INT_ID, c);
  }
  for (int32_t& t : LevelTemperature) t = 0;
  // Needs the final coordinates of the rooms, hence last.
  FillPositionGrid();
}

// Paints the place indices into the grid, rooms first and corridors after. The order decides who
// owns a shared cell: a room overwrites, while a corridor fills empty cells, so a corridor cannot
// eat into a room.
void C_AH_THE_ANTHILLS::FillPositionGrid() {
  for (auto& row : PositionGrid)
    for (int32_t& cell : row) cell = -1;
  // Rooms: an octagon of radius 3 cells around the room's cell, over what is there.
  static const int32_t HalfWidth[7] = {1, 2, 3, 3, 3, 2, 1};
  for (int32_t i = 0; i < NB_AH_ROOMS; ++i) {
    int32_t c, r;
    if (!LatticeGridCell(Lattice[i]->x, &c) || !LatticeGridCell(Lattice[i]->y, &r)) continue;
    // The rows are 3, 5, 7, 7, 7, 5 and 3 cells wide, 37 cells in all, about 137 units across.
    // Cells beyond the grid's edge are dropped one by one, so a room at the edge is clipped rather
    // than lost.
    for (int32_t dr = -3; dr <= 3; ++dr)
      for (int32_t dc = -HalfWidth[dr + 3]; dc <= HalfWidth[dr + 3]; ++dc) {
        const int32_t row = r + dr, col = c + dc;
        if (row >= 0 && row < GRID && col >= 0 && col < GRID) PositionGrid[row][col] = i;
      }
  }
  // Corridors: fourteen parallel segments between their rooms, into empty cells.
  for (int32_t i = NB_AH_ROOMS; i < NB_AH_PLACES; ++i) {
    const C_AH_PATTERN_OF_PLACE& a = *Lattice[LatticeLinks[i - NB_AH_ROOMS][0]];
    const C_AH_PATTERN_OF_PLACE& b = *Lattice[LatticeLinks[i - NB_AH_ROOMS][1]];
    // Seven lines are shifted along y and seven along x, by up to 3 cells each way. Shifting along
    // a corridor's own direction adds no width, so using both axes makes corridors wide whichever
    // way they run.
    for (int32_t axis = 0; axis < 2; ++axis)
      for (int32_t k = -3; k <= 3; ++k) {
        const float shift = static_cast<float>(k) * CELL;
        const float sx = axis == 1 ? shift : 0.0f, sy = axis == 0 ? shift : 0.0f;
        for (int32_t s = 0; s <= CORRIDOR_SAMPLES; ++s) {
          const float t = static_cast<float>(s) / static_cast<float>(CORRIDOR_SAMPLES);
          int32_t c, r;
          if (!LatticeGridCell(a.x + (b.x - a.x) * t + sx, &c) || !LatticeGridCell(a.y + (b.y - a.y) * t + sy, &r))
            continue;
          // Where two corridors cross, the one with the lower index keeps the cell.
          if (PositionGrid[r][c] == -1) PositionGrid[r][c] = i;
        }
      }
  }
}

int32_t C_AH_THE_ANTHILLS::CreateAnthill(int32_t mapX, int32_t mapY, float originX, float originY, int32_t camp) {
  // The range test stands first, so the table is not asked for a slot outside 0 to 15. The camp is
  // the slot, which is why one camp cannot hold two anthills.
  if (camp < 0 || camp >= NB_CAMPS || lpMultiClassList.CreateObject(camp, MULTICLASS_ANTHILL) == -1) return -1;
  ++NbAnthills;
  lpMultiClassList.GetObjectAsAnthill(camp)->Init(mapX, mapY, camp, 50.0f, originX, originY);
  return camp;
}

C_AH_ANTHILL* C_AH_THE_ANTHILLS::GetAnthill(int32_t camp) const { return lpMultiClassList.GetObjectAsAnthill(camp); }

int32_t C_AH_THE_ANTHILLS::FindAnthillNear(float x, float y) const {
  for (int32_t camp = lpMultiClassList.GetFirstSlot(); camp != -1; camp = lpMultiClassList.GetNextSlot(camp)) {
    const C_AH_ANTHILL* anthill = lpMultiClassList.GetObjectAsAnthill(camp);
    // Squared distances are compared, which saves a square root: 2700 * 2700 = 7290000. A point
    // exactly at that distance is outside.
    const float dx = x - anthill->OrigineAH[0];
    const float dy = y - anthill->OrigineAH[1];
    if (dx * dx + dy * dy < ANTHILL_SQUARED_RADIUS) return camp;
  }
  return -1;
}

int32_t C_AH_THE_ANTHILLS::GetNbPlayerGroupsInAnthill(int32_t camp) const {
  const C_AH_ANTHILL* anthill = camp < 0 ? nullptr : GetAnthill(camp);
  return anthill ? anthill->iNbPlayerGroupsInside : -1;
}

int32_t C_AH_THE_ANTHILLS::GetLevelOfPlace(int32_t index) const {
  if (index < 0 || index >= NB_AH_ROOMS) return -1;
  // The first level whose last room is not before the index: for room 12 the last rooms 0, 3 and 9
  // are passed and 18 stops the search at level 3.
  for (int32_t level = 0; level < NB_AH_LEVELS; ++level)
    if (LastRoomOfLevel[level] >= index) return level;
  return -1;
}

int32_t C_AH_THE_ANTHILLS::GetPlaceIndexFromPos(float x, float y) const {
  int32_t column, row;
  if (!LatticeGridCell(x, &column) || !LatticeGridCell(y, &row)) return -1;
  return PositionGrid[row][column];
}

int32_t C_AH_THE_ANTHILLS::GetPlaceIndexFromPos3D(float x, float y, float z) const {
  const int32_t index = GetPlaceIndexFromPos(x, y);
  const C_AH_PATTERN_OF_PLACE* place = GetLatticePlace(index);
  // An index of -1 from the grid yields a null place here, so both kinds of miss end in -1.
  if (!place || !(std::fabs(z - place->z) < SAME_LEVEL_Z)) return -1;
  return index;
}

bool C_AH_THE_ANTHILLS::GetViewEyeHeight(float* height) const {
  // A true answer also promises a scene: callers go on to use lpS3DEngine->lpScene without testing
  // it again.
  if (!lpCameraSarvekliere || !lpS3DEngine || !lpS3DEngine->lpScene) return false;
  *height = lpCameraSarvekliere->GetEyeHeight();
  return true;
}

int32_t C_AH_THE_ANTHILLS::GetPlaceIndexUnderCursor(C_AH_ANTHILL* anthill) {
  // Cleared first, so that every early return below leaves the shared value at -1 rather than at
  // the place of an earlier look-up.
  iPlaceUnderCursor = -1;
  const CameraSarvekliere* camera = lpCameraSarvekliere;
  // When the camera shows this same anthill as a whole, no single place is picked.
  if (camera && camera->iMode == CameraSarvekliere::MODE_WHOLE_ANTHILL && GetCurrentState() == STATE_ANTHILL &&
      anthill && camera->iAnthillId == anthill->iCamp)
    return -1;
  float h;
  POINT cursor;
  if (!anthill || !GetCursorPos(&cursor) || !GetViewEyeHeight(&h)) return -1;
  V3E_VECTOR p;
  if (!V3e_Scene_Convert_2d_To_3d_z(lpS3DEngine->lpScene, static_cast<float>(cursor.x), static_cast<float>(cursor.y), h,
                                    &p))
    return -1;
  // The cursor was projected onto the horizontal plane at the eye height; taking off the origin
  // turns that world point into the local point the grid expects.
  iPlaceUnderCursor = GetPlaceIndexFromPos(p.x - anthill->OrigineAH[0], p.y - anthill->OrigineAH[1]);
  return iPlaceUnderCursor;
}

bool C_AH_THE_ANTHILLS::PickGroundUnderCursor(C_AH_ANTHILL* anthill, V3E_VECTOR* point) {
  V3E_SCENE* scene = lpS3DEngine ? lpS3DEngine->lpScene : nullptr;
  POINT cursor;
  // Without a scene or a cursor the answer is the same as for a pick that hits nothing. The point
  // is written on the false answer alone, so callers must not read it after true.
  if (!scene || !GetCursorPos(&cursor)) return true;
  const float x = static_cast<float>(cursor.x), y = static_cast<float>(cursor.y);
  float depth = 0.0f;
  const V3E_OBJECT* picked = V3e_Scene_Pick_Object(scene, x, y, &depth);
  if (!picked) return true;
  const ObjetSarvek3D* shell = anthill ? anthill->lpShellModel : nullptr;
  if (shell && picked == shell->lpObject) return true;
  V3e_Scene_Convert_2d_To_3d_z_Camera(scene, x, y, depth, point);
  return false;
}

// Takes three corners of the view, builds a rectangle from them in anthill coordinates and marks
// the place under each of its sample points. Anything that fails on the way leaves all places
// unmarked.
void C_AH_THE_ANTHILLS::ComputeVisiblePlaces(C_AH_ANTHILL* anthill) {
  for (uint8_t& visible : VisiblePlaces) visible = 0;
  float h;
  if (!anthill || !GetViewEyeHeight(&h)) return;
  V3E_SCENE* scene = lpS3DEngine->lpScene;
  // The top corners are projected onto a lower plane than the bottom one, and the camera's tilt
  // decides how much lower.
  const float farZ = lpCameraSarvekliere->fTilt < 0.0f ? h - 76.0f : h - 114.0f;
  const float left = scene->viewX, top = scene->viewY;
  const float right = scene->viewX + scene->viewWidth, bottom = scene->viewY + scene->viewHeight;
  V3E_VECTOR p0, p1, p2;
  if (!V3e_Scene_Convert_2d_To_3d_z(scene, left, top, farZ, &p0) ||
      !V3e_Scene_Convert_2d_To_3d_z(scene, right, top, farZ, &p1) ||
      !V3e_Scene_Convert_2d_To_3d_z(scene, right, bottom, h, &p2))
    return;
  for (V3E_VECTOR* p : {&p0, &p1, &p2}) {
    p->x -= anthill->OrigineAH[0];
    p->y -= anthill->OrigineAH[1];
  }
  const float ex = p1.x - p0.x, ey = p1.y - p0.y;
  const float length = std::sqrt(ex * ex + ey * ey);
  // A view of no width would divide by zero in the next line; the negated test stops a NaN too.
  if (!(length > 0.0f)) return;
  const float ux = ex / length, uy = ey / length;
  // The unit vector along the top edge, turned a quarter: (1, 0) gives (0, -1).
  const float vx = uy, vy = -ux;
  // The cross product with a unit vector is the distance from the bottom corner to the line of the
  // top edge. With p1 = (100, 0), p2 = (130, -80) and u = (1, 0) it is 80, whatever the sideways
  // offset.
  const float depth = std::fabs(ux * (p2.y - p1.y) - uy * (p2.x - p1.x));
  for (int32_t i = 0; i <= VIEW_SAMPLES; ++i)
    for (int32_t j = 0; j <= VIEW_SAMPLES; ++j) {
      const float a = static_cast<float>(i) / VIEW_SAMPLES * length;
      const float b = static_cast<float>(j) / VIEW_SAMPLES * depth;
      const int32_t index = GetPlaceIndexFromPos(p0.x + a * ux + b * vx, p0.y + a * uy + b * vy);
      if (index != -1) VisiblePlaces[index] = 1;
    }
}

void C_AH_THE_ANTHILLS::UpdateLevelTemperatures(int32_t outdoor) {
  for (int32_t level = 0; level < NB_AH_LEVELS; ++level) {
    // (Wide: DT_LEVEL comes from the file, and the bounds hold the result.)
    int64_t t = level <= 1 ? outdoor : outdoor - int64_t{level - 1} * DT_LEVEL;
    if (t < TminAH) t = TminAH;
    if (t > TmaxAH) t = TmaxAH;
    LevelTemperature[level] = static_cast<int32_t>(t);
  }
}

void C_AH_THE_ANTHILLS::PlaceAnthillsFromMap(const Niveau* levelGrid) {
  if (!levelGrid || !lpTheCamps) return;
  for (int32_t row = 0; row < levelGrid->iSize; ++row)
    for (int32_t column = 0; column < levelGrid->iSize; ++column) {
      const int32_t code = levelGrid->GetCellKind(column, row);
      // Both ends belong to the range, which makes 32 entrance codes. The test also keeps other
      // codes away from DecodeAnthillEntranceBlock.
      if (code < FIRST_ENTRANCE_BLOCK || code > LAST_ENTRANCE_BLOCK) continue;
      int32_t race, type;
      C_THE_CAMPS::DecodeAnthillEntranceBlock(code, &race, &type);
      lpTheCamps->AddAnthillSite(race, column, row, type);
      // The site is registered for any race, but an anthill is moved for camps 0 and 1 alone, and
      // when the camp's race is the one in the block. If several blocks carry that race, the last
      // in row order decides the position.
      for (int32_t camp = 0; camp <= 1; ++camp) {
        const C_CAMP_CIVILIZED* owner = lpTheCamps->GetCivilizedCamp(camp);
        C_AH_ANTHILL* anthill = GetAnthill(camp);
        if (!owner || owner->iRace != race || !anthill) continue;
        anthill->iMapX = column;
        anthill->iMapY = row;
        anthill->PlaceOnSurface();
      }
    }
}

C_AH_ROOM_TYPES* C_AH_THE_ANTHILLS::GetRoomTypes(int32_t race) const {
  return race >= 0 && race < NB_RACES ? RoomTypesOfRace[race] : nullptr;
}

int32_t C_AH_THE_ANTHILLS::GetPlaceKindOfRoomCode(int32_t code) const {
  return code >= 0 && code < NB_ROOM_CODES ? PlaceKindOfRoomCode[code] : -1;
}

const C_AH_PATTERN_OF_PLACE* C_AH_THE_ANTHILLS::GetLatticePlace(int32_t index) const {
  return index >= 0 && index < NB_AH_PLACES ? Lattice[index].get() : nullptr;
}

const C_ANIMATION* C_AH_THE_ANTHILLS::GetLandslideAnimation(int32_t i) const {
  return i >= 0 && i < NB_LANDSLIDES ? LandslideAnimations[i].get() : nullptr;
}

int32_t C_AH_THE_ANTHILLS::GetLevelTemperature(int32_t level) const {
  return level >= 0 && level < NB_AH_LEVELS ? LevelTemperature[level] : 0;
}

void C_AH_THE_ANTHILLS_InitPack() {
  // Any earlier container goes first. It also leaves the global null, so if the constructor throws
  // on a bad ini value the game is left without anthills and not with a dangling pointer.
  C_AH_THE_ANTHILLS_ClosePack();
  // What the last game's rooms still owed of their meals is not the new game's.
  C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy = 0;
  C_AH_ROOM_OF_GOURDS::FoodValueResidueToDestroy = 0;
  lpTheAnthills = new C_AH_THE_ANTHILLS;
  lpTheAnthills->BuildLattice();
}

void C_AH_THE_ANTHILLS_ClosePack() {
  // The global still points to the container while its destructor runs and is cleared afterwards.
  // Deleting null does nothing, so closing twice is harmless.
  delete lpTheAnthills;
  lpTheAnthills = nullptr;
}

C_AH_ANTHILL* AnthillOfCamp(int32_t camp) {
  return lpTheAnthills && camp >= 0 ? lpTheAnthills->GetAnthill(camp) : nullptr;
}

C_AH_ANTHILL* PlayerAnthill() { return AnthillOfCamp(CampJoueur); }

C_AH_ANTHILL* ViewedAnthill() { return lpCameraSarvekliere ? AnthillOfCamp(lpCameraSarvekliere->iAnthillId) : nullptr; }

// Situations are camps shifted by one to keep 0 for the surface: situation 1 is the anthill of
// camp 0.
C_AH_ANTHILL* AnthillOfSituation(int32_t situation) { return situation >= 1 ? AnthillOfCamp(situation - 1) : nullptr; }
