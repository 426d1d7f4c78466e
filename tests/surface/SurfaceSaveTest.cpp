#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "core/Random.h"
#include "core/Service.h"
#include "save/SaveLoad.h"
#include "surface/AllResources.h"
#include "surface/Meteo.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "surface/SurfaceSave.h"
#include "surface/Terrain.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/save/MemorySave.h"
#include "tests/support/TestSupport.h"
#include "tests/surface/ResourceWorld.h"

using namespace resource_test;
using memory_save::Body;
using memory_save::Get32;
using memory_save::Put32;

namespace {

// The interface's part of the surface saves: a season strip the test sets, and a
// minimap record of one word.
class cFakeSurfaceInterface : public ISurfaceSaveInterface {
 public:
  int SaveLoadMinimap(C_FILE_CHUNKED*) override { return lpSaveLoad->Scratch(&iMinimapWord, 4); }
  bool GetSeasonStrip(int32_t first[6], int32_t second[6]) override {
    std::memcpy(first, Strip[0], sizeof Strip[0]);
    std::memcpy(second, Strip[1], sizeof Strip[1]);
    return true;
  }
  void SetSeasonStrip(const int32_t first[6], const int32_t second[6]) override {
    std::memcpy(Strip[0], first, sizeof Strip[0]);
    std::memcpy(Strip[1], second, sizeof Strip[1]);
  }
  int32_t iMinimapWord = 0x5A5A;
  int32_t Strip[2][6] = {{10, 0, 100, 20, 300, 40}, {0, 0, 10, 20, 390, 40}};
};

// The resource world of the surface tests with a save/load object and the
// interface's part.
class SurfaceSave : public ResourceWorld {
 protected:
  void SetUp() override {
    ResourceWorld::SetUp();
    ClosePackSAVELOAD();
    InitPackSAVELOAD();
  }
  void TearDown() override {
    ClosePackSAVELOAD();
    ResourceWorld::TearDown();
  }
  std::vector<BYTE> Save(CHUNK_ROUTINE routine, void* object) { return memory_save::Save(routine, object); }
  bool Load(const std::vector<BYTE>& stream, CHUNK_ROUTINE routine, void* object) {
    return memory_save::Load(stream, routine, object);
  }

  TempDataFolder folder;
  cFakeSurfaceInterface ui;
  cScopedService<ISurfaceSaveInterface> installed{SurfaceSaveInterface, &ui};
};

// ---------------------------------------------------------------------------------
// The fog of war

TEST_F(SurfaceSave, TheFogOfA128LevelGoesAsTwo2048ByteBitmapsThenTheMinimapAndComesBackWhole) {
  Niveau saved, loaded, smaller;
  saved.SetSize(128), loaded.SetSize(128), smaller.SetSize(64);
  for (size_t i = 0; i < saved.UnknownArea.size(); ++i) {
    saved.UnknownArea[i] = static_cast<uint8_t>(i * 7);
    saved.OldUnknownArea[i] = static_cast<uint8_t>(i * 13 + 1);
  }
  const std::vector<BYTE> stream = Save(Niveau__SaveLoad, &saved);
  const std::vector<BYTE> body = Body(stream);
  ASSERT_EQ(body.size(), 4u + 2048 + 2048 + 4 + 20);
  EXPECT_EQ(Get32(stream, 0), 128 * 128);
  EXPECT_EQ(body[4 + 5], saved.UnknownArea[5]);
  EXPECT_EQ(body[4 + 2048 + 5], saved.OldUnknownArea[5]);
  EXPECT_EQ(Get32(stream, 4 + 4096), 0x5A5A) << "the minimap's record";
  EXPECT_EQ(Get32(stream, 4 + 4096 + 4), 0) << "then no box free of fog";

  ASSERT_TRUE(Load(stream, Niveau__SaveLoad, &loaded));
  EXPECT_EQ(loaded.UnknownArea, saved.UnknownArea);
  EXPECT_EQ(loaded.OldUnknownArea, saved.OldUnknownArea);
  EXPECT_EQ(Save(Niveau__SaveLoad, &loaded), stream);

  // The bitmaps are the running level's own: another size is refused untouched.
  const std::vector<uint8_t> before = smaller.UnknownArea;
  EXPECT_FALSE(Load(stream, Niveau__SaveLoad, &smaller));
  EXPECT_EQ(smaller.UnknownArea, before);
  std::vector<BYTE> forged = stream;
  Put32(forged, 0, 128 * 127);
  EXPECT_FALSE(Load(forged, Niveau__SaveLoad, &loaded));
}

// A mission script can keep a box free of fog: the minimap's fog pass reveals its
// middle at every pass. The box and its flag go after the minimap and come back with
// the game; a save made before they went loads with no box; a flag or a corner no
// script could have set is refused.
TEST_F(SurfaceSave, TheBoxAScriptKeepsFreeOfFogComesBackWithTheFog) {
  Terrain terrain;
  Terrain* const previous = sol;
  sol = &terrain;
  struct Restore {
    Terrain* previous;
    ~Restore() { sol = previous; }
  } restore{previous};
  Niveau level;
  level.SetSize(16);
  const float box[4] = {1150.0f, 1250.0f, 1550.0f, -1650.0f};
  terrain.bNoFog = 1;
  std::copy(box, box + 4, terrain.NoFogBox);
  const std::vector<BYTE> stream = Save(Niveau__SaveLoad, &level);
  const size_t at = 4 + 2 * 32 + 4;  // past the bitmaps and the minimap's record
  ASSERT_EQ(Body(stream).size(), at + 20);
  EXPECT_EQ(Get32(stream, at), 1);

  terrain.bNoFog = 0;
  std::fill(terrain.NoFogBox, terrain.NoFogBox + 4, 0.0f);
  ASSERT_TRUE(Load(stream, Niveau__SaveLoad, &level));
  EXPECT_EQ(terrain.bNoFog, 1);
  EXPECT_TRUE(std::equal(box, box + 4, terrain.NoFogBox));
  EXPECT_EQ(Save(Niveau__SaveLoad, &level), stream);

  // A save of before: the body ends with the minimap.
  std::vector<BYTE> older = stream;
  older.erase(older.end() - 4 - 20, older.end() - 4);
  uint32_t size;
  std::memcpy(&size, older.data() + CHUNK_SIGNATURE_SIZE + 4, 4);
  size -= 20;
  std::memcpy(older.data() + CHUNK_SIGNATURE_SIZE + 4, &size, 4);
  terrain.bNoFog = 0;
  ASSERT_TRUE(Load(older, Niveau__SaveLoad, &level));
  EXPECT_EQ(terrain.bNoFog, 0);

  const struct {
    const char* what;
    size_t offset;
    int32_t value;
  } refused[] = {
      {"flag 2", at, 2},
      {"flag -1", at, -1},
      {"a corner not a number", at + 8, std::bit_cast<int32_t>(std::numeric_limits<float>::quiet_NaN())},
      {"a corner past any map", at + 16, std::bit_cast<int32_t>(2.0e7f)},
  };
  for (const auto& r : refused) {
    std::vector<BYTE> forged = stream;
    Put32(forged, r.offset, r.value);
    terrain.bNoFog = 0;
    EXPECT_FALSE(Load(forged, Niveau__SaveLoad, &level)) << r.what;
    EXPECT_EQ(terrain.bNoFog, 0) << r.what << ": the running box is left as it was";
  }
}

// ---------------------------------------------------------------------------------
// The calendar

struct SeasonsSave : SurfaceSave {
  void Fill(cSeasons& c) {
    for (int s = 0; s < 3; ++s) {
      for (int k = 0; k < 3; ++k) c.Temperature[s][k] = 10 * s + k, c.Hydrometry[s][k] = 100 + 10 * s + k;
      c.RainMaxTime[s] = 1000 * (s + 1);
      c.StormMaxTime[s] = 2000 * (s + 1);
    }
    c.bFirstUpdate = 0;
    c.iYearCount = 2, c.iSeason = 2, c.iDay = 7, c.iNbDayPerSeason = 10, c.iDayDuration = 6000;
    c.iSeasonDuration = 60000, c.iDayTime = 1234, c.iYearTimeLeft = 17000, c.iTemperature = 12;
    c.iHydrometry = 55, c.iRainScore = 5, c.iStormScore = 3, c.iRainThreshold = 40, c.iStormThreshold = 70;
    c.bWinterPending = 1;
  }
  static void ExpectSameCalendar(const cSeasons& a, const cSeasons& b) {
    EXPECT_EQ(std::memcmp(a.Temperature, b.Temperature, sizeof a.Temperature), 0);
    EXPECT_EQ(std::memcmp(a.Hydrometry, b.Hydrometry, sizeof a.Hydrometry), 0);
    EXPECT_EQ(std::memcmp(a.RainMaxTime, b.RainMaxTime, sizeof a.RainMaxTime), 0);
    EXPECT_EQ(std::memcmp(a.StormMaxTime, b.StormMaxTime, sizeof a.StormMaxTime), 0);
    const int32_t left[] = {a.iYearCount,           a.iSeason,         a.iDay,           a.iNbDayPerSeason,
                            a.iDayDuration,         a.iSeasonDuration, a.iDayTime,       a.iYearTimeLeft,
                            a.iTemperature,         a.iHydrometry,     a.iRainScore,     a.iStormScore,
                            a.iRainThreshold,       a.iStormThreshold, a.bWinterPending, a.bFirstUpdate,
                            a.bWinterCounterStarted};
    const int32_t right[] = {b.iYearCount,           b.iSeason,         b.iDay,           b.iNbDayPerSeason,
                             b.iDayDuration,         b.iSeasonDuration, b.iDayTime,       b.iYearTimeLeft,
                             b.iTemperature,         b.iHydrometry,     b.iRainScore,     b.iStormScore,
                             b.iRainThreshold,       b.iStormThreshold, b.bWinterPending, b.bFirstUpdate,
                             b.bWinterCounterStarted};
    for (size_t i = 0; i < std::size(left); ++i) EXPECT_EQ(left[i], right[i]) << "calendar value " << i;
  }
  // Where the calendar run begins in the body: the tables, two flags, two rectangles.
  static constexpr size_t kCalendar = 120 + 2 + 48;
};

TEST_F(SeasonsSave, TheCalendarComesBackWholeWithItsCountdownAndSavesAgainByteForByte) {
  cSeasons saved, loaded;
  Fill(saved);
  saved.StartWinterCounter();
  loaded.iNbDayPerSeason = 10;
  const std::vector<BYTE> stream = Save(cSeasons__SaveLoad, &saved);
  ASSERT_EQ(Body(stream).size(), kCalendar + 64);
  EXPECT_EQ(Get32(stream, 0), 0) << "spring's minimum";
  EXPECT_EQ(Get32(stream, 48 + 16 + 4), 111) << "summer's maximum hydrometry";
  EXPECT_EQ(Body(stream)[121], 1) << "the countdown is shown";
  EXPECT_EQ(Get32(stream, kCalendar + 8), 2) << "autumn";
  EXPECT_EQ(Get32(stream, kCalendar + 16), 10) << "NbDayPerSeason";
  EXPECT_EQ(Body(stream)[kCalendar + 60], 1) << "winter pending";

  ASSERT_TRUE(Load(stream, cSeasons__SaveLoad, &loaded));
  ExpectSameCalendar(saved, loaded);
  EXPECT_NE(loaded.lpWinterCounter, nullptr) << "the countdown is made again";
  EXPECT_EQ(Save(cSeasons__SaveLoad, &loaded), stream);
}

TEST_F(SeasonsSave, TheStripKeepsItsOffsetAtTheRunningControlsPlaceAndRows) {
  cSeasons saved, loaded;
  Fill(saved);
  loaded.iNbDayPerSeason = 10;
  // Saved on a screen whose control stood at x 300: the second part 90 to the right.
  const std::vector<BYTE> stream = Save(cSeasons__SaveLoad, &saved);
  // Loaded where the control stands at x 500, on row 60.
  ui.Strip[0][0] = 0, ui.Strip[0][2] = 100, ui.Strip[0][4] = 500, ui.Strip[0][5] = 60;
  ui.Strip[1][2] = 0, ui.Strip[1][4] = 500, ui.Strip[1][5] = 60;
  ASSERT_TRUE(Load(stream, cSeasons__SaveLoad, &loaded));
  EXPECT_EQ(ui.Strip[0][0], 10) << "the saved progress";
  EXPECT_EQ(ui.Strip[0][4], 500);
  EXPECT_EQ(ui.Strip[1][4], 590);
  EXPECT_EQ(ui.Strip[0][5], 60);
  EXPECT_EQ(ui.Strip[1][5], 60);
}

TEST_F(SeasonsSave, ACalendarOfAnotherDayCountOrOutOfItsBoundsIsRefusedUntouched) {
  cSeasons saved;
  Fill(saved);
  const std::vector<BYTE> stream = Save(cSeasons__SaveLoad, &saved);
  const struct {
    size_t at;
    int32_t value;
    int32_t running;
  } cases[] = {{kCalendar + 16, 10, 12},  // the running calendar has 12 days a season
               {kCalendar + 8, 3, 10},    // a fourth season
               {kCalendar + 12, 10, 10},  // a day past the season's last
               {kCalendar + 28, -1, 10}};
  for (const auto& c : cases) {
    cSeasons loaded;
    loaded.iNbDayPerSeason = c.running;
    loaded.iSeason = 1;
    std::vector<BYTE> forged = stream;
    Put32(forged, c.at, c.value);
    EXPECT_FALSE(Load(forged, cSeasons__SaveLoad, &loaded)) << c.at;
    EXPECT_EQ(loaded.iSeason, 1) << c.at;
    EXPECT_EQ(loaded.Temperature[0][1], 0) << c.at;
  }
  // The strip's rectangles must lie in the control's frame.
  cSeasons loaded;
  loaded.iNbDayPerSeason = 10;
  std::vector<BYTE> forged = stream;
  Put32(forged, 122 + 8, 5000);
  EXPECT_FALSE(Load(forged, cSeasons__SaveLoad, &loaded));
}

// ---------------------------------------------------------------------------------
// The weather

TEST_F(SurfaceSave, TheWeatherAndItsThirtyTwoDropsComeBackAndNoRainWritesNoDrop) {
  cMeteo3D saved, loaded;
  saved.StartStorm(3000);
  saved.iStormState = 700;
  saved.iRainDuration = 5000, saved.iRainState = 100, saved.lWaitTimeBeforeRain = 40;
  saved.lpRain = new cRain;
  saved.lpRain->iNbDrops = cRain::NB_DROPS;
  for (int i = 0; i < cRain::NB_DROPS; ++i)
    saved.lpRain->Drops[i] = V3E_VECTOR{float(i), float(2 * i), 300.0f + float(i), 1.0f};
  const std::vector<BYTE> stream = Save(cMeteo3D__SaveLoad, &saved);
  ASSERT_EQ(Body(stream).size(), 40u + 8 + 4 + 32 * 20);
  EXPECT_EQ(Get32(stream, 4), 500) << "the flash period of a storm";
  EXPECT_EQ(Get32(stream, 36), -1);
  EXPECT_EQ(Get32(stream, 40), 40);
  EXPECT_EQ(Get32(stream, 48), 32);

  ASSERT_TRUE(Load(stream, cMeteo3D__SaveLoad, &loaded));
  ASSERT_NE(loaded.lpRain, nullptr) << "a rain is made for its drops";
  EXPECT_EQ(loaded.lpRain->iNbDrops, 32);
  EXPECT_EQ(loaded.lpRain->Drops[31].z, 331.0f);
  EXPECT_EQ(loaded.iStormState, 700);
  EXPECT_EQ(loaded.iRainDuration, 5000);
  EXPECT_EQ(loaded.lWaitTimeBeforeRain, 40);
  EXPECT_EQ(Save(cMeteo3D__SaveLoad, &loaded), stream);

  // No rain falling: a count of 0 and nothing after it; loading it ends the drops.
  cMeteo3D dry;
  const std::vector<BYTE> none = Save(cMeteo3D__SaveLoad, &dry);
  ASSERT_EQ(Body(none).size(), 52u);
  EXPECT_EQ(Get32(none, 48), 0);
  ASSERT_TRUE(Load(none, cMeteo3D__SaveLoad, &loaded));
  EXPECT_EQ(loaded.lpRain->iNbDrops, 0);
}

TEST_F(SurfaceSave, MoreThanThirtyTwoDropsOrAPointOutOfTheWorldIsRefusedUntouched) {
  cMeteo3D saved;
  saved.lpRain = new cRain;
  saved.lpRain->iNbDrops = cRain::NB_DROPS;
  const std::vector<BYTE> stream = Save(cMeteo3D__SaveLoad, &saved);
  for (auto [at, value] : {std::pair<size_t, int32_t>{48, 33},
                           {48 + 4, 2},
                           {48 + 8, static_cast<int32_t>(0x7FC00000)},
                           {16, -2},
                           {32, -2}}) {
    cMeteo3D loaded;
    loaded.iRainDuration = 77;
    std::vector<BYTE> forged = stream;
    Put32(forged, at, value);
    EXPECT_FALSE(Load(forged, cMeteo3D__SaveLoad, &loaded)) << at;
    EXPECT_EQ(loaded.lpRain, nullptr) << at;
  }
}

// ---------------------------------------------------------------------------------
// The resource zones and their items

// Where the items' body holds the sections' counts: after the count, the records and
// the four words of the list.
constexpr size_t kItemRecord = 93;
size_t SectionCountsAt(const std::vector<BYTE>& items) {
  return 4 + static_cast<size_t>(Get32(items, 0)) * kItemRecord + 16;
}

// The stream as a save of an older layout wrote it: its body ends after n bytes.
std::vector<BYTE> EndedAfter(const std::vector<BYTE>& stream, size_t n) {
  std::vector<BYTE> out(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(memory_save::kBody + n));
  const uint32_t size = static_cast<uint32_t>(n);
  std::memcpy(out.data() + CHUNK_SIGNATURE_SIZE + 4, &size, 4);
  out.insert(out.end(), stream.end() - 4, stream.end());
  return out;
}

struct ZonesSave : SurfaceSave {
  // A food zone, a prey and a predator zone; the items the level places in the food
  // zone; then a food zone made during play in slot 5.
  void MakeLevel() {
    ASSERT_EQ(ResourceWorld::Load(Level()), 0);
    List().CreateFoodZone(300.0f, 320.0f, 400.0f, 420.0f, 5);
  }
  static std::vector<S_ZONE_RECORD> Level() {
    return {Zone(ZONE_FOOD, 11, 0, 0, 200, 200, 40), Zone(ZONE_PREY, 12, 400, 400, 600, 600, 4),
            Zone(ZONE_PREDATOR, 13, 0, 500, 100, 700, 3)};
  }
  // The same level as a saved game finds it: zones made, their items not.
  void FreshLevel() {
    Make();
    ASSERT_EQ(ResourceWorld::Load(Level()), 0);
    Items().ClearAllItems();
  }
  void Play() {
    auto* food = FoodZone(0);
    food->Discovered[2] = 1, food->Presence[3] = 42, food->iOwner = 3, food->iPointsLeft = 17;
    food->bIsUnderControl = 0;
    auto* made = dynamic_cast<cZRFood*>(List().GetZone(5));
    made->bDestroyZoneWhenEmpty = 1, made->iCurrentQuantity = 9, made->Forbidden[1] = 0;
    auto* prey = dynamic_cast<cZRPrey*>(List().GetZone(1));
    prey->Types = {80, 81, 80}, prey->iIndexPrey = 2, prey->iSpawnTimer = 555, prey->iResourceZoneList[0] = 4;
  }
};

TEST_F(ZonesSave, EveryZoneAndAZoneMadeDuringPlayComeBackInTheirSlotsAndSaveAgainByteForByte) {
  MakeLevel();
  Play();
  const std::vector<BYTE> stream = Save(cZRList__SaveLoad, &List());
  EXPECT_EQ(Get32(stream, 0), List().GetNbSlots());
  EXPECT_EQ(Get32(stream, 4), 1) << "slot 0 holds a zone";

  FreshLevel();
  ASSERT_EQ(List().GetZone(5), nullptr);
  const int32_t drawsBefore = RandomTable->Cursor;
  ASSERT_TRUE(Load(stream, cZRList__SaveLoad, &List()));
  auto* made = dynamic_cast<cZRFood*>(List().GetZone(5));
  ASSERT_NE(made, nullptr) << "the zone made during play is made again";
  EXPECT_EQ(made->fXMin, 300.0f);
  EXPECT_EQ(made->fYMax, 420.0f);
  EXPECT_EQ(made->iIndex, 5);
  EXPECT_EQ(made->bDestroyZoneWhenEmpty, 1);
  EXPECT_EQ(made->iCurrentQuantity, 9);
  EXPECT_EQ(List().GetCellZones(3 + 3 * 8), (std::vector<int32_t>{5})) << "and registered in its cells";
  auto* food = FoodZone(0);
  EXPECT_EQ(food->Presence[3], 42);
  EXPECT_EQ(food->iOwner, 3);
  EXPECT_EQ(food->iPointsLeft, 17);
  EXPECT_EQ(food->bIsUnderControl, 0);
  EXPECT_EQ(food->iShowCount, 0) << "loaded items have no model to show";
  auto* prey = dynamic_cast<cZRPrey*>(List().GetZone(1));
  EXPECT_EQ(prey->Types, (std::vector<int32_t>{80, 81, 80}));
  EXPECT_EQ(prey->iIndexPrey, 2);
  EXPECT_EQ(prey->iResourceZoneList[0], 4);
  EXPECT_EQ(RandomTable->Cursor, drawsBefore) << "making the zone spent none of the game's draws";
  EXPECT_EQ(Save(cZRList__SaveLoad, &List()), stream);
}

// The live wild animals that the spawns' caps count come back with the zones: a load
// that let them start again from the level's set-up would let the caps be passed by
// every animal alive at the save. An older save without them keeps the set-up's.
TEST_F(ZonesSave, TheLiveAnimalsTheCapsCountComeBackWithTheZones) {
  MakeLevel();
  List().iLivePredators = 7;
  List().iLivePreys = -20000;  // more animals the level and scripts placed died since
  const std::vector<BYTE> stream = Save(cZRList__SaveLoad, &List());
  const size_t body = Body(stream).size();
  EXPECT_EQ(Get32(stream, body - 8), 7);
  EXPECT_EQ(Get32(stream, body - 4), -20000);

  FreshLevel();
  ASSERT_TRUE(Load(stream, cZRList__SaveLoad, &List()));
  EXPECT_EQ(List().iLivePredators, 7);
  EXPECT_EQ(List().iLivePreys, -20000);
  EXPECT_EQ(Save(cZRList__SaveLoad, &List()), stream);

  const struct {
    const char* name;
    std::vector<BYTE> stream;
    bool read;
  } cases[] = {
      {"an older save", EndedAfter(stream, body - 8), true},
      {"half the counts", EndedAfter(stream, body - 4), false},
      {"a count past a billion",
       [&] {
         std::vector<BYTE> forged = stream;
         Put32(forged, body - 4, -1000000001);
         return forged;
       }(),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshLevel();
    List().iLivePredators = 3;
    List().iLivePreys = 4;
    EXPECT_EQ(Load(c.stream, cZRList__SaveLoad, &List()), c.read);
    EXPECT_EQ(List().iLivePredators, 3);
    EXPECT_EQ(List().iLivePreys, 4);
  }
}

TEST_F(ZonesSave, ASlotSavedEmptyLeavesTheLevelsZoneAsTheLevelMadeIt) {
  MakeLevel();
  delete List().lplpResourceList[0];
  List().lplpResourceList[0] = nullptr;
  const std::vector<BYTE> stream = Save(cZRList__SaveLoad, &List());
  FreshLevel();
  FoodZone(0)->iPointsLeft = 1234;
  ASSERT_TRUE(Load(stream, cZRList__SaveLoad, &List()));
  ASSERT_NE(FoodZone(0), nullptr);
  EXPECT_EQ(FoodZone(0)->iPointsLeft, 1234);
}

TEST_F(ZonesSave, AListOfAnotherSizeAZoneOffTheMapOrOfAnotherKindIsRefusedUntouched) {
  MakeLevel();
  Play();
  const std::vector<BYTE> stream = Save(cZRList__SaveLoad, &List());
  {
    // One zone fewer in the level: one slot fewer.
    Make();
    ASSERT_EQ(ResourceWorld::Load({Zone(ZONE_FOOD, 11, 0, 0, 200, 200, 40)}), 0);
    EXPECT_FALSE(Load(stream, cZRList__SaveLoad, &List()));
  }
  {
    // The level's slot 1 holds a predator zone where the game saved a prey zone.
    Make();
    ASSERT_EQ(
        ResourceWorld::Load({Zone(ZONE_FOOD, 11, 0, 0, 200, 200, 40), Zone(ZONE_PREDATOR, 12, 400, 400, 600, 600, 4),
                             Zone(ZONE_PREDATOR, 13, 0, 500, 100, 700, 3)}),
        0);
    EXPECT_FALSE(Load(stream, cZRList__SaveLoad, &List()));
    EXPECT_EQ(FoodZone(0)->iOwner, -1) << "the zones read before it are not touched";
  }
  // Zone 0's rectangle moved far off the map, and a presence past its ceiling.
  for (auto [at, value] :
       {std::pair<size_t, int32_t>{8, std::bit_cast<int32_t>(1.0e9f)}, {8 + 16 + 53 + 8 + 32 + 24 + 52 + 92, 82}}) {
    FreshLevel();
    std::vector<BYTE> forged = stream;
    Put32(forged, at, value);
    EXPECT_FALSE(Load(forged, cZRList__SaveLoad, &List())) << at;
    EXPECT_EQ(List().GetZone(5), nullptr) << at;
    EXPECT_EQ(FoodZone(0)->iOwner, -1) << at;
  }
}

// A wild zone's spawn clock is one play keeps at 0 or more, with a period of -1 (the
// rest of the year in view) or more: a load refuses another, and a clock the load took
// at the int's top steps on without overflowing.
TEST_F(ZonesSave, AWildZonesSpawnClockIsOnePlayKeeps) {
  MakeLevel();
  Play();
  const std::vector<BYTE> stream = Save(cZRList__SaveLoad, &List());
  // The prey zone's spawn run: period, then the clock Play set.
  size_t timer = 0;
  for (size_t at = 0; at + 4 <= Body(stream).size() && !timer; at += 1)
    if (Get32(stream, at) == 555) timer = at;
  ASSERT_NE(timer, 0u);
  const struct {
    const char* name;
    size_t at;
    int32_t value;
    bool read;
  } rows[] = {{"a clock below 0", timer, -1, false},
              {"a period below -1", timer - 4, -2, false},
              {"a period of -1", timer - 4, -1, true},
              {"a clock at the int's top", timer, std::numeric_limits<int32_t>::max(), true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    FreshLevel();
    std::vector<BYTE> forged = stream;
    Put32(forged, r.at, r.value);
    EXPECT_EQ(Load(forged, cZRList__SaveLoad, &List()), r.read);
    auto* prey = dynamic_cast<cZRPrey*>(List().GetZone(1));
    ASSERT_NE(prey, nullptr);
    if (!r.read) {
      EXPECT_EQ(prey->iSpawnTimer, 0) << "the zone is left as the level made it";
    }
  }
  // The clock the last row loaded, at the int's top, wraps at its next step as the
  // zones' other counts do, rather than overflowing.
  auto* prey = dynamic_cast<cZRPrey*>(List().GetZone(1));
  prey->SpawnStep(50, 1);
  EXPECT_LT(prey->iSpawnTimer, 0);
}

TEST_F(ZonesSave, ItemsComeBackInTheirZonesAndSectionsWithoutSpendingDraws) {
  MakeLevel();
  cZRFoodMaterial* zone = FoodZone(0);
  // A landed item whose model filed it with the lying ones stays there; landed without
  // a model, an item stays in the falling section.
  cResourceInstance* shown = zone->AddItem(10.0f, 40.0f, 12, 1, false, 0);
  shown->bOK2Extract = 1, shown->bObjectOnGround = 1;
  Items().StopAllGrowth();
  ASSERT_EQ(shown->iSection, cAllResources::STATIC);
  cResourceInstance* landed = zone->AddItem(20.0f, 40.0f, 22, 1, false, 0);
  landed->bOK2Extract = 1, landed->bObjectOnGround = 1;
  cResourceInstance* falling = zone->AddItem(30.0f, 40.0f, 20, 1, false, 0);
  cResourceInstance* growing = zone->AddItem(50.0f, 60.0f, 48, 1, false, 0);
  growing->fCurrentScale = 0.5f, growing->dwGrowthCounter = 9, growing->iPoints = 0;
  falling->iGroupCarrierOMId = 77;
  Items().lResourceFallingTimeSynchro = 99;
  const int32_t items = zone->GetItemCount();
  // The falling section goes last: its item is the last record.
  const std::vector<BYTE> carried = Save(cAllResources__SaveLoad, &Items());
  EXPECT_EQ(Get32(carried, 4 + size_t(items - 1) * 93 + 89), 77);
  EXPECT_EQ(falling->iGroupCarrierOMId, -1) << "the carrier's index lives only while a save runs";
  // What each section holds, in its order: type, x, scale, growth, random cursor.
  auto snapshot = [this] {
    std::vector<std::vector<std::vector<float>>> out(3);
    for (int s = 0; s < 3; ++s)
      for (const cResourceInstance* i : SectionItems(s))
        out[static_cast<size_t>(s)].push_back({float(i->iDiversity), i->vSavedVector[0], i->fCurrentScale,
                                               float(i->dwGrowthCounter), float(i->Self_RndIndex),
                                               float(i->iGroupCarrierOMId)});
    return out;
  };
  const auto sections = snapshot();
  ASSERT_EQ(sections[0].size(), 2u) << "the falling items, one landed";
  ASSERT_EQ(sections[1].size(), 1u) << "the growing item";
  const std::vector<BYTE> stream = Save(cAllResources__SaveLoad, &Items());
  EXPECT_EQ(Get32(stream, 0), items);
  const std::vector<BYTE> zones = Save(cZRList__SaveLoad, &List());

  FreshLevel();
  ASSERT_TRUE(Load(zones, cZRList__SaveLoad, &List()));
  const int32_t drawsBefore = RandomTable->Cursor, zoneDraws = FoodZone(0)->Self_RndIndex;
  ASSERT_TRUE(Load(stream, cAllResources__SaveLoad, &Items()));
  EXPECT_EQ(FoodZone(0)->GetItemCount(), items);
  EXPECT_EQ(RandomTable->Cursor, drawsBefore);
  EXPECT_EQ(FoodZone(0)->Self_RndIndex, zoneDraws);
  EXPECT_EQ(Items().lResourceFallingTimeSynchro, 99);
  EXPECT_EQ(snapshot(), sections) << "every item in its section, in its order";
  EXPECT_EQ(Save(cAllResources__SaveLoad, &Items()), stream);

  // Loaded over a running game, the saved items replace the world's.
  ASSERT_TRUE(Load(stream, cAllResources__SaveLoad, &Items()));
  EXPECT_EQ(FoodZone(0)->GetItemCount(), items);
  EXPECT_EQ(snapshot(), sections);
}

// A falling leaf emptied where it lay has the state of one still waiting to fall: only
// its section tells them apart. Loaded into the falling section, it would land again
// full at the next step.
TEST_F(ZonesSave, AnEmptiedFallingItemStaysEmptiedWhereItLayAfterALoad) {
  MakeLevel();
  cZRFoodMaterial* zone = FoodZone(0);
  cResourceInstance* emptied = zone->AddItem(10.0f, 40.0f, 20, 1, false, 0);
  emptied->bOK2Extract = 1, emptied->bObjectOnGround = 1;
  Items().StopAllGrowth();
  ASSERT_EQ(emptied->iSection, cAllResources::STATIC);
  emptied->iPoints = 1;
  ASSERT_EQ(Items().ExtractPoint(emptied), 0);
  ASSERT_EQ(emptied->bOK2Extract, 0);
  zone->AddItem(30.0f, 40.0f, 20, 1, false, 0);  // one still waiting in the falling section
  const int32_t items = zone->GetItemCount();
  const std::vector<BYTE> zones = Save(cZRList__SaveLoad, &List());
  const std::vector<BYTE> stream = Save(cAllResources__SaveLoad, &Items());
  Items().UpdateFalling(50, false);
  const std::vector<BYTE> straight = Save(cAllResources__SaveLoad, &Items());

  FreshLevel();
  ASSERT_TRUE(Load(zones, cZRList__SaveLoad, &List()));
  ASSERT_TRUE(Load(stream, cAllResources__SaveLoad, &Items()));
  const std::vector<cResourceInstance*> lying = SectionItems(cAllResources::STATIC);
  EXPECT_TRUE(std::any_of(lying.begin(), lying.end(), [](const cResourceInstance* i) {
    return i->iDiversity == 20 && i->vSavedVector[0] == 10.0f && i->bOK2Extract == 0;
  })) << "the emptied leaf lies with the lying items";
  Items().UpdateFalling(50, false);
  EXPECT_EQ(Save(cAllResources__SaveLoad, &Items()), straight) << "the loaded game steps as the saved one";

  // A save written before the sections' counts were kept still loads, its items filed
  // by their state.
  const size_t counts = SectionCountsAt(stream);
  FreshLevel();
  ASSERT_TRUE(Load(zones, cZRList__SaveLoad, &List()));
  EXPECT_TRUE(Load(EndedAfter(stream, counts), cAllResources__SaveLoad, &Items()));
  EXPECT_EQ(FoodZone(0)->GetItemCount(), items);
  // Counts that do not add up to the items saved are refused.
  std::vector<BYTE> forged = stream;
  Put32(forged, counts + 8, 5);
  FreshLevel();
  ASSERT_TRUE(Load(zones, cZRList__SaveLoad, &List()));
  EXPECT_FALSE(Load(forged, cAllResources__SaveLoad, &Items()));
}

// A worker names the item it gathers by its slot in the zone's table, the zone picks
// items in its table's order, and new items take its free slots in turn: all of it
// comes back. An item the zone let go of (its year's items were grown anew) stays in
// the world outside the zone's table.
TEST_F(ZonesSave, ItemsComeBackAtTheirSlotsAndTheZonesTableKeepsItsOrder) {
  MakeLevel();
  cZRFoodMaterial* zone = FoodZone(0);
  const std::vector<int32_t> first = zone->ItemSlots();
  ASSERT_GE(first.size(), 4u);
  zone->ForgetItem(first[1]);
  zone->ForgetItem(first[3]);
  zone->AddItem(150.0f, 160.0f, 20, 3, false, 0);
  const auto table = [this] {
    std::vector<int32_t> used, freeFirst;
    SlotList_GetChains(FoodZone(0)->lpItems, &used, &freeFirst);
    std::vector<float> where;
    for (int32_t s : used)
      where.push_back(FoodZone(0)->GetItem(s)->vSavedVector[0] * 1000.0f + FoodZone(0)->GetItem(s)->vSavedVector[1]);
    return std::make_tuple(used, freeFirst, where);
  };
  const auto before = table();
  const auto count = [this] {
    size_t n = 0;
    for (int32_t section = 0; section < cAllResources::NB_SECTIONS; ++section) n += SectionItems(section).size();
    return n;
  };
  const size_t all = count();
  const std::vector<BYTE> zones = Save(cZRList__SaveLoad, &List());
  const std::vector<BYTE> stream = Save(cAllResources__SaveLoad, &Items());

  FreshLevel();
  ASSERT_TRUE(Load(zones, cZRList__SaveLoad, &List()));
  ASSERT_TRUE(Load(stream, cAllResources__SaveLoad, &Items()));
  EXPECT_EQ(table(), before);
  EXPECT_EQ(count(), all) << "the items let go of are still in the world";
  EXPECT_EQ(Save(cAllResources__SaveLoad, &Items()), stream);

  // After the sections' counts: a slot for each item, then the count of zone tables.
  const size_t slots = SectionCountsAt(stream) + 12;
  const size_t tables = slots + 4 * static_cast<size_t>(Get32(stream, 0));
  FreshLevel();
  ASSERT_TRUE(Load(zones, cZRList__SaveLoad, &List()));
  EXPECT_TRUE(Load(EndedAfter(stream, slots), cAllResources__SaveLoad, &Items())) << "an older save";
  EXPECT_EQ(FoodZone(0)->GetItemCount(), Get32(stream, 0)) << "its items each take a slot";

  int32_t held = -1;
  for (size_t k = 0; held == -1; ++k) held = Get32(stream, slots + 4 * k) != -1 ? static_cast<int32_t>(k) : -1;
  const struct {
    const char* name;
    size_t at;
    int32_t value;
  } forged[] = {
      {"an item at a free slot", slots + 4 * static_cast<size_t>(held), 511},
      {"an item past the table", slots + 4 * static_cast<size_t>(held), 512},
      {"a table of no harvest zone", tables + 4, 1},
      {"a table counted past its size", tables + 8, 513},
      {"more tables than zones", tables, 100},
  };
  for (const auto& f : forged) {
    std::vector<BYTE> bad = stream;
    Put32(bad, f.at, f.value);
    FreshLevel();
    ASSERT_TRUE(Load(zones, cZRList__SaveLoad, &List()));
    EXPECT_FALSE(Load(bad, cAllResources__SaveLoad, &Items())) << f.name;
  }
}

// A zone whose table is full still has in the world the items it let go of: they come
// back outside its table and take none of its room. A zone that truly holds more than
// its table is refused.
struct FullZoneSave : ZonesSave {
  // Zone 0 lets go of three of the level's items, then fills its table.
  void MakeFullZone() {
    MakeLevel();
    cZRFoodMaterial* zone = FoodZone(0);
    const std::vector<int32_t> first = zone->ItemSlots();
    ASSERT_GE(first.size(), 3u);
    for (size_t k = 0; k < 3; ++k) zone->ForgetItem(first[k]);
    for (int32_t n = 0; zone->GetItemCount() < MAX_ZONE_ITEMS; ++n)
      ASSERT_NE(zone->AddItem(float(n % 200), float(n / 200), 20, 1, false, 0), nullptr);
    ASSERT_EQ(ItemsOfZone(0), MAX_ZONE_ITEMS + 3);
  }
  size_t WorldItems() {
    size_t n = 0;
    for (int32_t section = 0; section < cAllResources::NB_SECTIONS; ++section) n += SectionItems(section).size();
    return n;
  }
  int32_t ItemsOfZone(int32_t zone) {
    int32_t n = 0;
    for (int32_t section = 0; section < cAllResources::NB_SECTIONS; ++section)
      for (const cResourceInstance* item : SectionItems(section)) n += item->dwResourceZoneListID == zone;
    return n;
  }
  // Reads the stream back: the load's refusal, empty when it was accepted.
  std::string Refusal(std::vector<BYTE> stream) {
    lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
    lpSaveLoad->ChunkCall(1, cAllResources__SaveLoad, &Items());
    if (!lpSaveLoad->lpCurrentFile->Failed()) lpSaveLoad->lpCurrentFile->ReadEndMarker();
    std::string reason = lpSaveLoad->lpCurrentFile->Failed() ? lpSaveLoad->lpCurrentFile->Reason() : "";
    if (reason.empty() && lpSaveLoad->lpCurrentFile->Failed()) reason = "refused";
    lpSaveLoad->Reset();
    return reason;
  }
  // Where the items' slots begin, and the first table after them.
  static size_t SlotsAt(const std::vector<BYTE>& stream) { return SectionCountsAt(stream) + 12; }
  static size_t TablesAt(const std::vector<BYTE>& stream) {
    return SlotsAt(stream) + 4 * static_cast<size_t>(Get32(stream, 0));
  }
};

TEST_F(FullZoneSave, AFullZoneWithItemsItLetGoOfComesBackWhole) {
  ASSERT_NO_FATAL_FAILURE(MakeFullZone());
  std::vector<int32_t> used, freeFirst;
  SlotList_GetChains(FoodZone(0)->lpItems, &used, &freeFirst);
  const size_t all = WorldItems();
  const std::vector<BYTE> zones = Save(cZRList__SaveLoad, &List());
  const std::vector<BYTE> stream = Save(cAllResources__SaveLoad, &Items());

  FreshLevel();
  ASSERT_TRUE(Load(zones, cZRList__SaveLoad, &List()));
  ASSERT_EQ(Refusal(stream), "");
  std::vector<int32_t> usedAfter, freeAfter;
  SlotList_GetChains(FoodZone(0)->lpItems, &usedAfter, &freeAfter);
  EXPECT_EQ(usedAfter, used);
  EXPECT_EQ(WorldItems(), all) << "no item is lost";
  EXPECT_EQ(ItemsOfZone(0), MAX_ZONE_ITEMS + 3);
  int32_t outside = 0;
  for (int32_t section = 0; section < cAllResources::NB_SECTIONS; ++section)
    for (const cResourceInstance* item : SectionItems(section))
      if (item->iSlot == -1) {
        ++outside;
        EXPECT_EQ(item->dwResourceZoneListID, 0);
      }
  EXPECT_EQ(outside, 3) << "the items let go of hold no slot";
  EXPECT_EQ(Save(cAllResources__SaveLoad, &Items()), stream);
}

TEST_F(FullZoneSave, AZoneHoldingMoreThanItsTableIsRefused) {
  ASSERT_NO_FATAL_FAILURE(MakeFullZone());
  const std::vector<BYTE> zones = Save(cZRList__SaveLoad, &List());
  const std::vector<BYTE> stream = Save(cAllResources__SaveLoad, &Items());
  const size_t slots = SlotsAt(stream), tables = TablesAt(stream);
  size_t letGo = 0, held = 0;
  for (size_t k = 0; k < static_cast<size_t>(Get32(stream, 0)); ++k)
    (Get32(stream, slots + 4 * k) == -1 ? letGo : held) = k;
  ASSERT_EQ(Get32(stream, tables + 4), 0) << "zone 0's table comes first";
  ASSERT_EQ(Get32(stream, tables + 8), MAX_ZONE_ITEMS);
  const struct {
    const char* name;
    size_t at;
    int32_t value;
  } forged[] = {
      {"an item let go of given a used slot: two items in one", slots + 4 * letGo, Get32(stream, slots + 4 * held)},
      {"a held item past the table", slots + 4 * held, MAX_ZONE_ITEMS},
      {"a held item before the table", slots + 4 * held, -2},
      {"a used chain past the table", tables + 8, MAX_ZONE_ITEMS + 1},
  };
  for (const auto& f : forged) {
    std::vector<BYTE> bad = stream;
    Put32(bad, f.at, f.value);
    FreshLevel();
    ASSERT_TRUE(Load(zones, cZRList__SaveLoad, &List()));
    EXPECT_NE(Refusal(bad), "") << f.name;
    EXPECT_EQ(Items().First(), nullptr) << f.name;
  }

  // A save without slots puts every item in its zone's table: 515 do not fit.
  const std::vector<BYTE> older = EndedAfter(stream, slots);
  FreshLevel();
  ASSERT_TRUE(Load(zones, cZRList__SaveLoad, &List()));
  EXPECT_EQ(Refusal(older), "Probleme: ressource 512 invalide (zone pleine)\n");
  EXPECT_EQ(Items().First(), nullptr);
}

// Over a running game whose zone let go of items, those free no slot of its table:
// counting them as room would let the load drop, in silence, the items that find none.
TEST_F(FullZoneSave, ItemsTheRunningZoneLetGoOfFreeNoRoomForTheLoad) {
  ASSERT_NO_FATAL_FAILURE(MakeFullZone());
  const std::vector<BYTE> zones = Save(cZRList__SaveLoad, &List());
  const std::vector<BYTE> stream = Save(cAllResources__SaveLoad, &Items());
  FreshLevel();
  ASSERT_TRUE(Load(zones, cZRList__SaveLoad, &List()));
  ASSERT_EQ(Refusal(stream), "");
  const size_t running = WorldItems();
  EXPECT_NE(Refusal(EndedAfter(stream, SlotsAt(stream))), "") << "515 items for a table of 512";
  EXPECT_EQ(WorldItems(), running) << "the running game is left as it was";
}

TEST_F(ZonesSave, AnItemOfNoHarvestZoneOfAFullZoneOrOfAnUnknownTypeIsRefused) {
  MakeLevel();
  const std::vector<BYTE> stream = Save(cAllResources__SaveLoad, &Items());
  ASSERT_GT(Get32(stream, 0), 0);
  const struct {
    size_t at;
    int32_t value;
  } cases[] = {{4, 1},         // the prey zone holds no item
               {4, 3},         // an empty slot
               {4, 5000},      // no slot
               {4 + 61, 88},   // a type past the catalogue
               {4 + 81, 4},    // a model stage past the last
               {4 + 32, -1}};  // a point before the fall's path
  for (const auto& c : cases) {
    FreshLevel();
    std::vector<BYTE> forged = stream;
    Put32(forged, c.at, c.value);
    EXPECT_FALSE(Load(forged, cAllResources__SaveLoad, &Items())) << c.at << " = " << c.value;
    EXPECT_EQ(FoodZone(0)->GetItemCount(), 0) << c.at;
  }
  // A zone with no free slot takes no item.
  FreshLevel();
  while (SlotList_alloc(FoodZone(0)->lpItems) >= 0) {
  }
  EXPECT_FALSE(Load(stream, cAllResources__SaveLoad, &Items()));
  EXPECT_EQ(Items().First(), nullptr);
}

}  // namespace

namespace {

TEST_F(ZonesSave, OutsideAMissionTheBodiesAreReadCheckedAndKeptNowhere) {
  MakeLevel();
  Play();
  Niveau level;
  level.SetSize(8);
  const std::vector<BYTE> zones = Save(cZRList__SaveLoad, &List());
  const std::vector<BYTE> items = Save(cAllResources__SaveLoad, &Items());
  const std::vector<BYTE> fog = Save(Niveau__SaveLoad, &level);
  ClosePackAllResources();
  ClosePackZRList();
  Niveau* running = lpCodageNiveau;
  lpCodageNiveau = nullptr;
  EXPECT_TRUE(Load(zones, cZRList__SaveLoad, nullptr));
  EXPECT_TRUE(Load(items, cAllResources__SaveLoad, nullptr));
  EXPECT_TRUE(Load(fog, Niveau__SaveLoad, nullptr));
  std::vector<BYTE> forged = items;
  Put32(forged, 4 + 61, 88);
  EXPECT_FALSE(Load(forged, cAllResources__SaveLoad, nullptr)) << "an item of no type";
  forged = zones;
  Put32(forged, 8, std::bit_cast<int32_t>(std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(Load(forged, cZRList__SaveLoad, nullptr)) << "a rectangle not finite";
  forged = fog;
  Put32(forged, 0, 63);
  EXPECT_FALSE(Load(forged, Niveau__SaveLoad, nullptr)) << "no square level";
  lpCodageNiveau = running;
}

}  // namespace
