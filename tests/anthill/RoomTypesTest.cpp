// The room types of a race: the records read from the race's file, the mycelium
// rule, the floor grids and what a damaged floor file gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anthill/ResourceTypeValues.h"
#include "anthill/RoomFeatures.h"
#include "anthill/RoomTypes.h"
#include "platform/win/MessageBox.h"
#include "tests/anthill/GroundFile.h"
#include "tests/support/TestSupport.h"

namespace {

class RoomTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetResourceTypeValues();
    ClearMessageBoxRecords();
  }
  void TearDown() override { ResetResourceTypeValues(); }

  // Loads race 3's file and floor file, written from these texts.
  void Load(const std::string& ini, const std::string& ground, int32_t tmin = 0, int32_t tmax = 40,
            float coefMyc = 0.5f) {
    folder.Write("INI/NAINES_ROOM_TYPES.INI", ini);
    folder.Write("DTA/ANTHILL_NAINES.DTA", ground);
    types.Load(tmin, tmax, coefMyc, "NAINES_ROOM_TYPES.INI", 3);
  }

  TempDataFolder folder;
  C_AH_ROOM_TYPES types;
};

TEST_F(RoomTypesTest, ARecordTakesItsKeysAndTheValuesMadeFromThem) {
  ResourceTypeValues[7].material = 6;  // the type of the largest material value
  iMaxConstructionSamples = 0;
  Load(
      "[ECL2]\nHeapnumber=3\nDtActionEff0=3000\nDtActionEff100=1000\nDtDegMin=1000\nDtDegMax=5000\n"
      "NbConstructionSamples=129\nMaxLevel=7\nMinLevel=2\nMiniMapColorG=9\n"
      "[GOU1]\njunc0_y=-50\njunc1_x=40\njunc1_y=20\nSalleAmie=2\nPrivilegierProximite=0\n",
      GroundFile({{}, {}}));
  ASSERT_EQ(types.iNbCodes, 2);
  const C_AH_ROOM_FEATURES* hatching = types.GetFeatures(4);
  ASSERT_NE(hatching, nullptr);
  EXPECT_STREQ(hatching->name, "ECL2");
  EXPECT_EQ(hatching->Heapnumber, 3);
  EXPECT_EQ(hatching->ConstructionSamples, 12);  // 129 / 10
  EXPECT_FLOAT_EQ(hatching->MaxHealth, 72.0f);   // 6 x 12
  EXPECT_EQ(hatching->MaxLevel, 7);
  EXPECT_EQ(hatching->MinLevel, 2);
  EXPECT_EQ(hatching->MiniMapColorG, 9);
  // DtDegMax at TminAH 0, DtDegMin at TmaxAH 40: 3000 half-way.
  EXPECT_FLOAT_EQ(hatching->GetDegradationPeriodAt(20.0f), 3000.0f);
  EXPECT_FLOAT_EQ(hatching->GetDegradationPeriodAt(0.0f), 5000.0f);
  // Without junc0_y: radius 54 and an opening at the middle; the other defaults.
  EXPECT_FLOAT_EQ(hatching->Radius, 54.0f);
  EXPECT_FLOAT_EQ(hatching->junc0_x, 0.0f);
  EXPECT_FLOAT_EQ(hatching->junc0_y, 0.0f);
  EXPECT_EQ(hatching->SalleAmie, -1);
  EXPECT_EQ(hatching->PrivilegierProximite, 1);
  const C_AH_ROOM_FEATURES* gourds = types.GetFeatures(12);
  ASSERT_NE(gourds, nullptr);
  EXPECT_FLOAT_EQ(gourds->Radius, 45.0f);
  EXPECT_FLOAT_EQ(gourds->junc1_x, 40.0f);
  EXPECT_EQ(gourds->SalleAmie, 2);
  EXPECT_EQ(gourds->PrivilegierProximite, 0);
  EXPECT_EQ(gourds->ConstructionSamples, 0);
  EXPECT_EQ(iMaxConstructionSamples, 12);
  // A code the file lacks has no record.
  EXPECT_EQ(types.GetFeatures(0), nullptr);
  EXPECT_FALSE(types.HasCode(0));
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

TEST_F(RoomTypesTest, OnlyTheMyceliumRoomIsSparedTheMyceliumOfItsFloor) {
  const char* const codes[] = {"OEU1", "OEU2", "REI1", "ECL1", "ECL2", "SOL1", "ENT1", "ENT2",
                               "MYC1", "ELC1", "ELP1", "ELM1", "GOU1", "GAR1", "GAR2", "COU1"};
  struct Case {
    const char* name;
    std::vector<int> present;
  } cases[] = {
      {"every code but MYC1: ELC1 is the ninth", {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}},
      {"MYC1 loaded fifth", {0, 2, 6, 7, 8, 13, 15}},
      {"every code", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string ini;
    // A mushroom room needs its heaps to load at all.
    for (int code : c.present) ini += std::string("[") + codes[code] + "]\n" + (code == 8 ? "Heapnumber=1\n" : "");
    Load(ini, GroundFile(std::vector<GroundEntry>(c.present.size())));
    for (int code : c.present) {
      ASSERT_NE(types.GetFeatures(code), nullptr) << codes[code];
      EXPECT_FLOAT_EQ(types.GetFeatures(code)->MycDegCoef, code == 8 ? 0.0f : 0.5f) << codes[code];
    }
  }
}

TEST_F(RoomTypesTest, TheFloorIsReadByColumnThenRowAndColumnAndRowZeroAreNeverFloor) {
  GroundEntry bowl;
  bowl.x0 = -20.0f, bowl.y0 = -10.0f;
  bowl.sizeX = 40, bowl.sizeY = 40;  // cells of 2 x 2 on 20 x 20 cells
  bowl.cellsX = 20, bowl.cellsY = 20;
  bowl.height = [](int32_t column, int32_t row) { return static_cast<float>(column * 1000 + row); };
  Load("[OEU1]\n[REI1]\n", GroundFile({{}, bowl}));
  C_AH_ROOM_FEATURES* queen = types.GetFeatures(2);
  ASSERT_NE(queen, nullptr);
  EXPECT_FLOAT_EQ(queen->sx, 2.0f);
  EXPECT_FLOAT_EQ(queen->sy, 2.0f);
  struct Case {
    float lx, ly, height;
  } cases[] = {
      {-20.0f, -10.0f, AH_NO_FLOOR},  // column 0, row 0
      {-20.0f, 0.0f, AH_NO_FLOOR},    // column 0
      {0.0f, -10.0f, AH_NO_FLOOR},    // row 0
      {0.0f, 0.0f, 10005.0f},         // column 10, row 5
      {-16.2f, 11.1f, 2011.0f},       // the nearest cell: 1.9 and 10.55 cells from the corner
      {18.9f, 27.9f, 19019.0f},       // the last column and row used
      {19.1f, 0.0f, AH_NO_FLOOR},     // column 20 is beyond the cells used
      {0.0f, 1.0e30f, AH_NO_FLOOR},   // far away
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(queen->GetGroundHeight(c.lx, c.ly), c.height) << c.lx << ", " << c.ly;
}

TEST_F(RoomTypesTest, ADamagedFloorFileLeavesTheRoomsItCannotServeWithoutFloorAndSaysWhich) {
  const std::string whole = GroundFile({{}, {}});
  GroundEntry empty, tooWide;
  empty.cellsX = 0;
  tooWide.cellsY = 129;
  struct Case {
    const char* name;
    std::string bytes;
    bool firstHasFloor, secondHasFloor;
  } cases[] = {
      {"no file", "", false, false},
      {"a header cut short", whole.substr(0, 10), false, false},
      {"the offsets cut short", whole.substr(0, 20), false, false},
      {"the second entry cut short", whole.substr(0, whole.size() - 1), true, false},
      {"one entry for two rooms", GroundFile({{}}), true, false},
      {"columns 0", GroundFile({empty, {}}), false, true},
      {"rows 129", GroundFile({{}, tooWide}), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessageBoxRecords();
    if (c.bytes.empty()) {
      folder.Write("INI/NAINES_ROOM_TYPES.INI", "[OEU1]\n[REI1]\n");
      std::remove((folder.Path() + "/DTA/ANTHILL_NAINES.DTA").c_str());
      types.Load(0, 40, 0.0f, "NAINES_ROOM_TYPES.INI", 3);
    } else {
      Load("[OEU1]\n[REI1]\n", c.bytes);
    }
    ASSERT_EQ(types.iNbCodes, 2);
    EXPECT_EQ(types.GetFeatures(0)->GetGroundHeight(0.0f, 0.0f) != AH_NO_FLOOR, c.firstHasFloor);
    EXPECT_EQ(types.GetFeatures(2)->GetGroundHeight(0.0f, 0.0f) != AH_NO_FLOOR, c.secondHasFloor);
    ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
    EXPECT_NE(GetMessageBoxRecords()[0].text.find("ANTHILL_NAINES.DTA"), std::string::npos)
        << GetMessageBoxRecords()[0].text;
  }
}

TEST_F(RoomTypesTest, TheRaceWideValuesStandInTheirRoomsSections) {
  Load(
      "[OEU2]\nCentreGx=7\nCentreGy=-8\n[ECL2]\nPoint19y=4.5\n[REI1]\nFoodForLunch=2.5\nDtLunch=3000\n"
      "QueenStopsLayingThreshold=9\n[ELC1]\nHeapnumber=3\nDtLeave=40\n[ELM1]\nGnatsTimeStarvingBeforeLeaving=11\n"
      "[ENT1]\nEfficiencyThresholdAlert=30\n",
      GroundFile(std::vector<GroundEntry>(6)));
  EXPECT_FLOAT_EQ(types.OEU2Centres[6][0], 7.0f);
  EXPECT_FLOAT_EQ(types.OEU2Centres[6][1], -8.0f);
  EXPECT_FLOAT_EQ(types.ECL2Points[19][1], 4.5f);
  EXPECT_FLOAT_EQ(types.QueenFoodForLunch, 2.5f);
  EXPECT_EQ(types.QueenDtLunch, 3000);
  EXPECT_EQ(types.QueenStopsLayingThreshold, 9);
  EXPECT_EQ(types.BeetlesHeapnumber, 3);
  EXPECT_EQ(types.BeetlesDtLeave, 40);
  EXPECT_EQ(types.GnatsTimeStarvingBeforeLeaving, 11);
  EXPECT_EQ(types.StockEfficiencyThresholdAlert, 30);
  EXPECT_EQ(types.GreenfliesHeapnumber, 0);
}

// A room's heaps are tables of samples in every room of the type (and the pets' rooms
// keep one record a heap): a count beyond 1000 or below 0 takes the default, none, and
// a trace line names the file and the key; the mushroom room, which needs one, is
// refused naming them.
TEST_F(RoomTypesTest, HeapCountsAreHeldTo1000) {
  const struct {
    const char* count;
    int32_t held;
  } cases[] = {{"1000", 1000}, {"1001", 0}, {"30000000", 0}, {"2147483647", 0}, {"-1", 0}, {"x", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const std::string n = c.count;
    Load("[ECL2]\nHeapnumber=" + n + "\n[ELC1]\nHeapnumber=" + n + "\n[ELM1]\nHeapnumber=" + n +
             "\n[ELP1]\nHeapnumber=" + n + "\n",
         GroundFile(std::vector<GroundEntry>(6)));
    ASSERT_NE(types.GetFeatures(4), nullptr);
    EXPECT_EQ(types.GetFeatures(4)->Heapnumber, c.held);
    EXPECT_EQ(types.BeetlesHeapnumber, c.held);
    EXPECT_EQ(types.GnatsHeapnumber, c.held);
    EXPECT_EQ(types.GreenfliesHeapnumber, c.held);
  }
  std::string error;
  try {
    Load("[MYC1]\nHeapnumber=30000000\n", GroundFile(std::vector<GroundEntry>(6)));
  } catch (const char* text) {
    error = text;
  }
  EXPECT_NE(error.find("NAINES_ROOM_TYPES.INI : [MYC1] Heapnumber"), std::string::npos) << error;
}

// A room's radius comes from its first opening; one beyond the anthill's plan is held
// at the plan's edge, so that the whole map's fill and the points drawn in the room
// stay within what their sums can hold.
TEST_F(RoomTypesTest, ARoomsRadiusIsHeldWithinTheAnthillsPlan) {
  const struct {
    const char* opening;
    float radius;
  } cases[] = {{"-60", 54.0f}, {"-2147483648", 2500.0f}, {"2147483647", -2500.0f}, {"1e30", -2500.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opening);
    Load(std::string("[ECL2]\njunc0_y=") + c.opening + "\n", GroundFile({{}, {}}));
    ASSERT_NE(types.GetFeatures(4), nullptr);
    EXPECT_FLOAT_EQ(types.GetFeatures(4)->Radius, c.radius);
  }
}

}  // namespace
