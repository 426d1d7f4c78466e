// The lattice of places shared by every anthill, the grid that finds the place under
// a point, the container's tuning values and its anthills.
#include <cmath>
#include <map>
#include <set>

#include "anthill/Junction.h"
#include "anthill/PatternOfPlace.h"
#include "core/Erreur.h"
#include "tests/anthill/AnthillFixture.h"

namespace {

// Spacing of two linked rooms in the plane. Stored positions carry rounding, so the tests compare
// them with a small tolerance instead of exactly.
const float EDGE = 247.0f;

class LatticeTest : public AnthillsFixture {
 protected:
  // Dereferences without a check, so the index must lie from 0 to NB_AH_PLACES - 1.
  const C_AH_PATTERN_OF_PLACE& P(int32_t i) const { return *lpTheAnthills->GetLatticePlace(i); }
  // Leaves z out on purpose: linked rooms also differ by 38 in height, which would turn 247 into
  // about 249.9 and break the comparison with EDGE.
  static float Distance(const C_AH_PATTERN_OF_PLACE& a, const C_AH_PATTERN_OF_PLACE& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
  }
};

// Rooms hold the indices from 0 and corridors follow them. The expected counts add up to 15 + 12 +
// 109 = 136 rooms, which is why the first corridor is place 136.
TEST_F(LatticeTest, RoomsHaveOneToThreeLinksAndEveryCorridorJoinsTwoRoomsOfNextLevels) {
  std::map<int, int> roomsByLinks;
  for (int32_t r = 0; r < NB_AH_ROOMS; ++r) ++roomsByLinks[P(r).GetNbJunctions()];
  // Comparing the whole map also rejects a room with no link or with more than three, since either
  // would add a key.
  EXPECT_EQ(roomsByLinks, (std::map<int, int>{{1, 15}, {2, 12}, {3, 109}}));

  for (int32_t c = NB_AH_ROOMS; c < NB_AH_PLACES; ++c) {
    const C_AH_PATTERN_OF_PLACE& corridor = P(c);
    // An ASSERT, because both junctions are dereferenced just below.
    ASSERT_EQ(corridor.GetNbJunctions(), 2) << c;
    const C_AH_JUNCTION& up = *corridor.GetJunction(0);
    const C_AH_JUNCTION& down = *corridor.GetJunction(1);
    EXPECT_EQ(up.Kind, C_AH_JUNCTION::KIND_UP);
    EXPECT_EQ(down.Kind, C_AH_JUNCTION::KIND_DOWN);
    // Seen from a corridor, the next place is already the room. Seen from a room, Adjacent is the
    // corridor and OtherSide the room behind it, as the checks through linkOf show.
    EXPECT_EQ(up.Adjacent, up.OtherSide);
    const C_AH_PATTERN_OF_PLACE& a = P(up.OtherSide);
    const C_AH_PATTERN_OF_PLACE& b = P(down.OtherSide);
    EXPECT_NEAR(Distance(a, b), EDGE, 0.05f) << c;
    EXPECT_EQ(b.level, a.level + 1) << c;
    // A corridor takes the level of its upper room, so 136, between rooms 0 and 1, is on level 0.
    EXPECT_EQ(corridor.level, a.level);
    // The middle as the rooms stood when the link was made; a room that a second link
    // places again moves by the rounding only.
    EXPECT_NEAR(corridor.x, (a.x + b.x) * 0.5f, 0.01f);
    EXPECT_NEAR(corridor.y, (a.y + b.y) * 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(corridor.z, (a.z + b.z) * 0.5f);
    // Each room knows the corridor and the room beyond it, the upper one as its way up.
    auto linkOf = [c](const C_AH_PATTERN_OF_PLACE& room) -> const C_AH_JUNCTION* {
      // Goes through all the slots and skips empty ones, since a room may fill fewer than
      // NB_JUNCTIONS.
      for (int32_t j = 0; j < NB_JUNCTIONS; ++j)
        if (room.GetJunction(j) && room.GetJunction(j)->Adjacent == c) return room.GetJunction(j);
      return nullptr;
    };
    ASSERT_NE(linkOf(a), nullptr) << c;
    ASSERT_NE(linkOf(b), nullptr) << c;
    EXPECT_EQ(linkOf(a)->OtherSide, b.INT_ID);
    EXPECT_EQ(linkOf(a)->Kind, C_AH_JUNCTION::KIND_DOWN);
    EXPECT_EQ(linkOf(b)->OtherSide, a.INT_ID);
    EXPECT_EQ(linkOf(b)->Kind, C_AH_JUNCTION::KIND_UP);
  }
  // Pins the numbering: the first corridor is the link from room 0 to room 1.
  EXPECT_EQ(P(136).GetJunction(0)->OtherSide, 0);
  EXPECT_EQ(P(136).GetJunction(1)->OtherSide, 1);
}

TEST_F(LatticeTest, RoomsLieOnTheNetLevelByLevelAndCounterClockwise) {
  const struct {
    int32_t room;
    float x, y;
  } placed[] = {{0, 0.0f, 0.0f}, {1, 0.0f, 247.0f}, {2, -213.9f, -123.5f}, {3, 213.9f, -123.5f}};
  // Level 1 lies at 90, 210 and 330 degrees around room 0: 213.9 is 247 x cos 30 and 123.5 is 247
  // / 2.
  for (const auto& p : placed) {
    EXPECT_NEAR(P(p.room).x, p.x, 0.05f) << p.room;
    EXPECT_NEAR(P(p.room).y, p.y, 0.05f) << p.room;
  }
  // Kept outside the level loop so that two rooms on the same spot are caught across levels too.
  // Whole units absorb the rounding of the positions.
  std::set<std::pair<long, long>> seen;
  // Starts at 1 because room 0 sits at the centre and has no meaningful angle.
  for (int32_t level = 1; level < NB_AH_LEVELS; ++level) {
    float previous = 0.0f;
    for (int32_t r = lpTheAnthills->FirstRoomOfLevel[level]; r <= lpTheAnthills->LastRoomOfLevel[level]; ++r) {
      const C_AH_PATTERN_OF_PLACE& room = P(r);
      EXPECT_EQ(room.level, level);
      EXPECT_FLOAT_EQ(room.z, -38.0f * static_cast<float>(level));
      EXPECT_EQ(room.ParityOrDirection, level % 2);
      // Angles from just above 0 up to 360 degrees.
      float angle = std::atan2(room.y, room.x) * 180.0f / 3.14159265f;
      // atan2 gives -180 to 180, so room 3 at -30 becomes 330. A room on the positive x axis must
      // come last in its level: the 0.01 margin sends it to about 360 even if rounding leaves it
      // just above 0.
      if (angle <= 0.01f) angle += 360.0f;
      EXPECT_GT(angle, previous) << r;
      previous = angle;
      EXPECT_TRUE(seen.insert({std::lround(room.x), std::lround(room.y)}).second) << "two rooms at room " << r;
    }
  }
  // Level n holds 3 x n rooms, so level 9 starts at 1 + 3 x (1 + ... + 8) = 109 and its 27 rooms
  // end at 135.
  EXPECT_EQ(lpTheAnthills->FirstRoomOfLevel[9], 109);
  EXPECT_EQ(lpTheAnthills->LastRoomOfLevel[9], 135);
}

TEST_F(LatticeTest, LevelOfPlace) {
  // Both ends of levels 2 and 9 and the first index of level 3 are tried. Corridor 136 gives -1
  // here although its own level field is set: the lookup answers for rooms only.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {3, 1}, {4, 2}, {9, 2}, {10, 3}, {135, 9}, {136, -1}, {-1, -1}};
  for (const auto& [index, level] : cases) EXPECT_EQ(lpTheAnthills->GetLevelOfPlace(index), level) << index;
}

TEST_F(LatticeTest, TheGridFindsThePlaceUnderAPoint) {
  const struct {
    const char* what;
    float x, y;
    int32_t place;
  } cases[] = {
      {"room 0", 0.0f, 0.0f, 0},
      {"midway between rooms 0 and 1", 0.0f, 123.5f, 136},
      {"outside the lattice", 3000.0f, 3000.0f, -1},
      {"beyond the right edge on a row that has places", 2510.0f, 0.0f, -1},
      {"beyond the top edge", 0.0f, 2510.0f, -1},
      {"not a number", std::nanf(""), 0.0f, -1},
      {"far away", 1.0e30f, -1.0e30f, -1},
      {"between the rooms, off the corridors", 123.5f, 0.0f, -1},
  };
  // NaN fails every ordered comparison and 1e30 does not fit an int, so the lookup has to refuse
  // such points before it turns them into a grid cell.
  for (const auto& c : cases) EXPECT_EQ(lpTheAnthills->GetPlaceIndexFromPos(c.x, c.y), c.place) << c.what;
  // The centre of each place must give back its own index, so no place may hide another's centre
  // in the grid.
  for (int32_t i = 0; i < NB_AH_PLACES; ++i) EXPECT_EQ(lpTheAnthills->GetPlaceIndexFromPos(P(i).x, P(i).y), i) << i;

  // The 3D lookup adds a height limit to the search in the plane: over the same point, z = -49.3
  // still finds room 0 and z = -49.4 finds nothing.
  EXPECT_EQ(lpTheAnthills->GetPlaceIndexFromPos3D(0.0f, 0.0f, -49.3f), 0);
  EXPECT_EQ(lpTheAnthills->GetPlaceIndexFromPos3D(0.0f, 0.0f, -49.4f), -1);
  EXPECT_EQ(lpTheAnthills->GetPlaceIndexFromPos3D(P(10).x, P(10).y, P(10).z + 10.0f), 10);
}

TEST(CorridorDirection, FollowsTheLowerRoomFromTheUpperOne) {
  // bx and by are the lower room's position with the upper one at the origin. Codes run
  // counterclockwise from 0, to the right, through 3, to the left, to 5, down to the right.
  const struct {
    float bx, by;
    int32_t code;
  } cases[] = {
      {100.0f, 0.0f, 0},
      {100.0f, 100.0f, 1},
      {100.0f, -100.0f, 5},
      {-100.0f, 0.0f, 3},
      {-100.0f, 100.0f, 2},
      {-100.0f, -100.0f, 4},
      {0.0f, 100.0f, 2},
      {0.0f, -100.0f, 4},
      // Rooms that share x within a hundredth count as going left.
      {0.005f, 100.0f, 2},
      {0.005f, -100.0f, 4},
      {0.02f, 100.0f, 1},
      {100.0f, 49.3f, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(C_AH_PATTERN_OF_PLACE::DirectionCode(0.0f, 0.0f, c.bx, c.by), c.code) << c.bx << " " << c.by;
}

// ParityOrDirection has two meanings: a room keeps its level modulo 2, a corridor the direction
// code from its upper room to its lower one. Room 1 shares x with room 0, so that link counts as
// going left and up, code 2.
TEST_F(LatticeTest, CorridorsTurnAlongTheirRooms) {
  EXPECT_EQ(P(136).ParityOrDirection, 2);  // 0 -> 1 goes straight up
  EXPECT_EQ(P(137).ParityOrDirection, 4);  // 0 -> 2 down to the left
  EXPECT_EQ(P(138).ParityOrDirection, 5);  // 0 -> 3 down to the right
}

TEST_F(LatticeTest, LevelTemperaturesFollowTheOutdoorsWithinTheirBounds) {
  // The fixture's file: TminAH 5, TmaxAH 25, DT_LEVEL 2.
  lpTheAnthills->UpdateLevelTemperatures(30);
  // Level 1 has the outdoor value and each further level loses DT_LEVEL, then the bounds apply:
  // level 4 gives 30 - 3 x 2 = 24, level 9 gives 30 - 8 x 2 = 14, and level 3 gives 26, held to
  // 25.
  const int32_t warm[NB_AH_LEVELS] = {25, 25, 25, 25, 24, 22, 20, 18, 16, 14};
  for (int32_t level = 0; level < NB_AH_LEVELS; ++level)
    EXPECT_EQ(lpTheAnthills->LevelTemperature[level], warm[level]) << level;
  lpTheAnthills->UpdateLevelTemperatures(0);
  for (int32_t level = 0; level < NB_AH_LEVELS; ++level) EXPECT_EQ(lpTheAnthills->LevelTemperature[level], 5);
  // A drop per level from the file at the int's limits stays within the bounds.
  lpTheAnthills->DT_LEVEL = INT32_MAX;
  // Level 1 takes no drop and stays at 20. Level 9 takes eight, a product far beyond an int32,
  // which must still end at the lower bound and not wrap around.
  lpTheAnthills->UpdateLevelTemperatures(20);
  EXPECT_EQ(lpTheAnthills->LevelTemperature[1], 20);
  EXPECT_EQ(lpTheAnthills->LevelTemperature[9], 5);
  // A negative drop warms the deeper levels, so level 9 ends at the upper bound.
  lpTheAnthills->DT_LEVEL = INT32_MIN;
  lpTheAnthills->UpdateLevelTemperatures(20);
  EXPECT_EQ(lpTheAnthills->LevelTemperature[9], 25);
  lpTheAnthills->DT_LEVEL = 2;
}

TEST_F(LatticeTest, TuningValuesAndThresholds) {
  EXPECT_EQ(lpTheAnthills->NB_SEUIL_MURISSEMENT, 4);
  EXPECT_EQ(lpTheAnthills->MAX_EGG_MURISSEMENT, 50);
  // The step is the integer quotient 50 / 4 = 12, so the thresholds are 12, 24, 36 and 48, and the
  // last stays below the maximum of 50.
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(lpTheAnthills->RipeningThresholds[i], 12 * (i + 1));
  // (MaxGrowth - ReducSize) x NbMaxGraphicalMushrooms / GrowthValue = 10 x 4 / 1.
  EXPECT_EQ(lpTheAnthills->MaxGraphicalSteps, 40);
  EXPECT_EQ(lpTheAnthills->DtLandslideAtBestHealth, 10000);
  EXPECT_EQ(lpTheAnthills->DtDiminution, 2);
  EXPECT_EQ(lpTheAnthills->MaxNbLandslidesInAPlace, 100);
  EXPECT_FLOAT_EQ(lpTheAnthills->FoodPointsByHuntedGenericPowerPoint, -1000.0f);
  EXPECT_NE(lpTheAnthills->GetRoomTypes(C_AH_THE_ANTHILLS::FIRST_LOADED_RACE), nullptr);
  // A race without room types gives null, so callers have to test the pointer.
  EXPECT_EQ(lpTheAnthills->GetRoomTypes(4), nullptr);
}

// The file's numbers are held to where they are used: a size or a divisor outside its
// range takes its default, a missing file gives the defaults, and neither ends the load.
TEST(AnthillsIniRanges, ValuesAreHeldToTheirRangesAndAMissingFileGivesTheDefaults) {
  const struct {
    const char* name;
    const char* ini;  // null: no file
    // Expected values after the load. 4, 10, 100, 1 and 50 are the defaults, and steps is 0
    // wherever no usable growth is given.
    int32_t thresholds, layCycles, attributions, buildings, rawInGourd, steps;
  } cases[] = {
      {"missing file", nullptr, 4, 10, 100, 1, 50, 0},
      {"equal temperature bounds", "[Anthill Data]\nTminAH=20\nTmaxAH=20\n", 4, 10, 100, 1, 50, 0},
      {"no growth", "[Mycelium]\nGrowthValue=0\nMaxGrowth=10\nNbMaxGraphicalMushrooms=4\n", 4, 10, 100, 1, 50, 0},
      {"in range",
       "[Mycelium]\nGrowthValue=1\nMaxGrowth=10\nNbMaxGraphicalMushrooms=4\n[Anthill Data]\nNB_SEUIL_MURISSEMENT="
       "1000\nMAX_RAW_IN_GOURD=1\n[Statistics]\nNbOfLayCyclesForAverageLayDuration=10000\n"
       "NbOfWorkerAttributionsForAverageGoodAttribution=1\nNbOfBuildingsForAverageConstructionTime=10000\n",
       1000, 10000, 1, 10000, 1, 40},
      {"huge",
       "[Anthill Data]\nNB_SEUIL_MURISSEMENT=2000000000\nMAX_RAW_IN_GOURD=2147483647\n[Statistics]\n"
       "NbOfLayCyclesForAverageLayDuration=2147483647\nNbOfWorkerAttributionsForAverageGoodAttribution=10001\n"
       "NbOfBuildingsForAverageConstructionTime=1000000\n",
       4, 10, 100, 1, 2147483647, 0},
      {"not above 0",
       "[Anthill Data]\nNB_SEUIL_MURISSEMENT=0\nMAX_RAW_IN_GOURD=-1\n[Statistics]\n"
       "NbOfLayCyclesForAverageLayDuration=0\nNbOfWorkerAttributionsForAverageGoodAttribution=-1\n"
       "NbOfBuildingsForAverageConstructionTime=-2147483648\n",
       4, 10, 100, 1, 50, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataFolder folder;
    // The file has to be in place before the container is constructed, because the constructor
    // reads it.
    if (c.ini) folder.Write("INI/THE_ANTHILLS.INI", c.ini);
    C_AH_THE_ANTHILLS anthills;
    EXPECT_EQ(anthills.NB_SEUIL_MURISSEMENT, c.thresholds);
    // Reads the last threshold, so the table must have grown with the count. The division comes
    // first and drops the remainder: 50 / 4 x 4 is 48.
    EXPECT_EQ(anthills.RipeningThresholds[static_cast<size_t>(c.thresholds - 1)],
              anthills.MAX_EGG_MURISSEMENT / c.thresholds * c.thresholds);
    EXPECT_EQ(anthills.iNbOfLayCyclesForAverageLayDuration, c.layCycles);
    EXPECT_EQ(anthills.NbOfWorkerAttributionsForAverageGoodAttribution, c.attributions);
    EXPECT_EQ(anthills.NbOfBuildingsForAverageConstructionTime, c.buildings);
    // Unlike the counts above, this one accepts the largest int: 2147483647 is kept, while -1
    // falls back to 50.
    EXPECT_EQ(anthills.MAX_RAW_IN_GOURD, c.rawInGourd);
    EXPECT_EQ(anthills.MaxGraphicalSteps, c.steps);
  }
}

// The count of mushroom steps the four keys give must be one a heap can share (and its
// save give back): below 0 or beyond an int, the load ends naming them.
// Every place keeps a table of mushrooms: beyond 1000 (or below 0) it has none.
TEST(AnthillsIniRanges, MushroomsOfAPlaceAreHeldToAThousand) {
  const struct {
    const char* count;
    int32_t held;
  } cases[] = {{"1000", 1000}, {"1001", 0}, {"1000000", 0}, {"-1", 0}};
  for (const auto& c : cases) {
    TempDataFolder folder;
    folder.Write("INI/THE_ANTHILLS.INI",
                 std::string("[Mycelium]\nGrowthValue=1\nMaxGrowth=10\nNbMaxGraphicalMushrooms=") + c.count + "\n");
    C_AH_THE_ANTHILLS anthills;
    // A count out of range is not cut to 1000 but drops to 0, and the load goes on without an
    // error. The steps follow the held value: 10 x 1000 / 1 = 10000, or 0.
    EXPECT_EQ(anthills.NbMaxGraphicalMushrooms, c.held) << c.count;
    EXPECT_EQ(anthills.MaxGraphicalSteps, 10 * c.held) << c.count;
  }
}

TEST(AnthillsIniRanges, MushroomStepsBelowZeroOrBeyondAnIntAreAClearErrorAtLoad) {
  // The three give about 4e31 steps, then -1 x 4 = -4, then (1 - 1000000) x 4 = -3999996.
  for (const char* mycelium : {"GrowthValue=1e-30\nMaxGrowth=10\nNbMaxGraphicalMushrooms=4\n",
                               "GrowthValue=1\nMaxGrowth=-1\nNbMaxGraphicalMushrooms=4\n",
                               "GrowthValue=1\nMaxGrowth=1\nReducSize=1000000\nNbMaxGraphicalMushrooms=4\n"}) {
    SCOPED_TRACE(mycelium);
    TempDataFolder folder;
    folder.Write("INI/THE_ANTHILLS.INI", std::string("[Mycelium]\n") + mycelium);
    std::string error;
    try {
      // The constructor reports the failure by throwing a C string. If it throws nothing, error
      // stays empty and the search below fails the test.
      C_AH_THE_ANTHILLS anthills;
    } catch (const char* text) {
      error = text;
    }
    EXPECT_NE(error.find("THE_ANTHILLS.INI : [Mycelium] MaxGrowth, ReducSize, NbMaxGraphicalMushrooms and GrowthValue"),
              std::string::npos)
        << error;
  }
}

TEST_F(LatticeTest, AnAnthillIsTheCircleOf2700UnitsAroundItsOrigin) {
  // The first two numbers are the map cell, the next two the origin, and the last the camp, which
  // is also the value returned.
  ASSERT_EQ(lpTheAnthills->CreateAnthill(3, 4, 50000.0f, 20000.0f, 3), 3);
  ASSERT_EQ(lpTheAnthills->CreateAnthill(5, 6, 60000.0f, 20000.0f, 9), 9);
  const struct {
    const char* what;
    float x, y;
    int32_t camp;
  } cases[] = {
      {"at 2699 units", 52699.0f, 20000.0f, 3},
      {"at 2700 units", 52700.0f, 20000.0f, -1},
      {"inside the square but outside the circle", 52000.0f, 22000.0f, -1},
      {"the second anthill", 60000.0f, 17301.0f, 9},
      {"on the surface", 500.0f, 500.0f, -1},
  };
  // The limit itself is outside: 2699 from the origin counts and 2700 does not. The point 2000 off
  // on both axes is about 2828 away.
  for (const auto& c : cases) EXPECT_EQ(lpTheAnthills->FindAnthillNear(c.x, c.y), c.camp) << c.what;
}

TEST_F(LatticeTest, EachCampHasOneAnthillInItsSlot) {
  EXPECT_EQ(lpTheAnthills->CreateAnthill(3, 4, 50000.0f, 20000.0f, 3), 3);
  // Camp 3 already has its anthill, and 16 and -1 are no slots. Each refusal returns -1 and leaves
  // NbAnthills at 1.
  EXPECT_EQ(lpTheAnthills->CreateAnthill(3, 4, 50000.0f, 30000.0f, 3), -1);
  EXPECT_EQ(lpTheAnthills->CreateAnthill(3, 4, 50000.0f, 30000.0f, 16), -1);
  EXPECT_EQ(lpTheAnthills->CreateAnthill(3, 4, 50000.0f, 30000.0f, -1), -1);
  EXPECT_EQ(lpTheAnthills->NbAnthills, 1);
  const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(3);
  ASSERT_NE(anthill, nullptr);
  EXPECT_EQ(lpTheAnthills->lpMultiClassList.GetType(3), MULTICLASS_ANTHILL);
  EXPECT_EQ(anthill->iCamp, 3);
  EXPECT_EQ(anthill->iMapX, 3);
  EXPECT_FLOAT_EQ(anthill->OrigineAH[1], 20000.0f);
  // The height is not an argument: creation sets it to 38, one level's depth, so rooms of level 1
  // at -38 come to 0 once the origin is added.
  EXPECT_FLOAT_EQ(anthill->OrigineAH[2], 38.0f);
  EXPECT_EQ(lpTheAnthills->GetAnthill(4), nullptr);
  EXPECT_EQ(lpTheAnthills->GetNbPlayerGroupsInAnthill(3), 0);
  // An invalid camp gives -1, distinct from the 0 of an anthill without player groups.
  EXPECT_EQ(lpTheAnthills->GetNbPlayerGroupsInAnthill(-1), -1);
}

}  // namespace
