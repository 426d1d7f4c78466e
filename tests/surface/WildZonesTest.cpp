#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Options.h"
#include "core/Service.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "render/CameraSarvek.h"
#include "render/CameraServices.h"
#include "surface/Seasons.h"
#include "tests/support/FlatCameraWorld.h"
#include "tests/surface/ResourceWorld.h"
#include "world/TheCamps.h"

using namespace resource_test;

namespace {

// Wild zones whose insect types are worth the points the test gives (their strength).
class WildZones : public ResourceWorld {
 protected:
  void SetUp() override {
    ResourceWorld::SetUp();
    lpGlobals = new cGlobals;
    testing::internal::CaptureStdout();
    InitPackInsecteTypes();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(lpInsecteTypes, nullptr);
    for (int t = 0; t < NB_INSECT_CLASSES; ++t)
      if (lpInsecteTypes->lpFeatures[t]) lpInsecteTypes->lpFeatures[t]->GenericPower = 1;
    SetKeys();
  }
  void SetKeys() {
    cZRList& l = List();
    l.PREDATOR_COEFF_POINTS = l.PREY_COEFF_POINTS = 1.0f;
    l.ZONE_PREDATOR_INCREASE_NOPURGE = 20;
    l.PREDATOR_PURIFICATION_THRESHOLD = 40;
    l.ZONE_PREDATOR_DECREASE = 30;
    l.ZONE_PREDATOR_INCREASE = 10;
  }
  void TearDown() override {
    ClosePackInsecteTypes();
    delete lpGlobals;
    lpGlobals = nullptr;
    ResourceWorld::TearDown();
  }
  // A predator zone of base quantity 10 x `quantity` drawing only type 80.
  cZRPreyPredator* Predator(int32_t quantity) {
    S_ZONE_RECORD r = Zone(ZONE_PREDATOR, 1, 0, 0, 300, 300, quantity, {});
    std::fill(std::begin(r.Flags), std::end(r.Flags), uint8_t{2});
    r.Flags[80] = 0;
    EXPECT_EQ(Load({r}), 0);
    return dynamic_cast<cZRPreyPredator*>(List().GetZone(0));
  }
  FlatCameraWorld world;
  cScopedService<ICameraWorld> worldService{CameraWorld, &world};
};

}  // namespace

TEST_F(WildZones, YearlyBudgets) {
  const struct {
    const char* what;
    int32_t year, last, alive, decrease;
    size_t drawn;
  } cases[] = {
      {"first year: the base quantity", 0, 0, 0, 30, 100},
      {"nothing spawned last year", 1, 0, 0, 30, 0},
      {"none killed: +20 %", 1, 100, 100, 30, 120},
      {"none killed: at most 150 % of the base", 1, 140, 140, 30, 150},
      {"half killed, above the threshold: -30 %", 1, 100, 50, 30, 70},
      {"a decrease beyond the whole stops at 0", 1, 100, 50, 200, 0},
      {"a fifth killed, below the threshold: never more", 1, 100, 80, 30, 100},
  };
  for (const auto& c : cases) {
    cZRPreyPredator* zone = Predator(10);
    List().ZONE_PREDATOR_DECREASE = c.decrease;
    lpSeasons->iYearCount = c.year;
    zone->iCurrentQuantity = c.last;
    zone->iLivingPoints = c.alive;
    zone->YearlyRenewal(0);
    EXPECT_EQ(zone->Types.size(), c.drawn) << c.what;
    EXPECT_EQ(zone->iCurrentQuantity, static_cast<int32_t>(c.drawn)) << c.what;
    EXPECT_EQ(zone->iPointsLeft, zone->iCurrentQuantity) << c.what;
    EXPECT_EQ(zone->iLivingPoints, 0) << c.what;
    EXPECT_EQ(zone->iSpawnPeriod, c.drawn ? 180000 / static_cast<int32_t>(c.drawn) : 180000) << c.what;
    Make();
    SetKeys();
  }
}

TEST_F(WildZones, CandidatesFollowTheZonesFlagsAndTheirPoints) {
  S_ZONE_RECORD r = Zone(ZONE_PREY, 1, 0, 0, 300, 300, 10, {});
  std::fill(std::begin(r.Flags), std::end(r.Flags), uint8_t{2});
  r.Flags[53] = 0;  // once
  r.Flags[60] = 1;  // twice
  r.Flags[73] = 3;  // never, whatever bit 0 says
  r.Flags[74] = 0;  // a predator's type: not a prey candidate
  r.Flags[61] = 0;  // worth nothing: no candidate
  lpInsecteTypes->lpFeatures[61]->GenericPower = 0;
  ASSERT_EQ(Load({r}), 0);
  auto* prey = dynamic_cast<cZRPreyPredator*>(List().GetZone(0));
  EXPECT_EQ(prey->Candidates(), (std::vector<int32_t>{53, 60, 60}));

  // Every type excluded: the list stays empty and the whole year is one period.
  for (uint8_t& f : prey->cInsectIDList) f = 2;
  prey->YearlyRenewal(0);
  EXPECT_TRUE(prey->Types.empty());
  EXPECT_EQ(prey->iSpawnPeriod, 180000);

  // Without a coefficient in the level's year (-1) nothing is drawn.
  prey->cInsectIDList[53] = 0;
  List().PREY_COEFF_POINTS = -1.0f;
  prey->YearlyRenewal(0);
  EXPECT_TRUE(prey->Types.empty());
}

TEST_F(WildZones, KillsCountForAPredatorZoneFromCampsZeroToSixteen) {
  cZRPreyPredator* zone = Predator(10);
  zone->iLivingPoints = 100;
  lpInsecteTypes->lpFeatures[80]->GenericPower = 7;
  const struct {
    int32_t killer;
    int32_t living;
  } cases[] = {{-1, 100}, {0, 93}, {15, 86}, {16, 79}, {17, 79}};
  for (const auto& c : cases) {
    List().OnAnimalDeath(0, 80, 9, c.killer);
    EXPECT_EQ(zone->iLivingPoints, c.living) << "killer " << c.killer;
  }
  List().OnAnimalDeath(0, 80, 8, 0);
  EXPECT_EQ(zone->iLivingPoints, 79) << "a prey's death is not a predator zone's";
  List().OnAnimalDeath(-1, 80, 9, 0);
  EXPECT_EQ(zone->iLivingPoints, 79) << "an animal without zone";
}

// A prey zone counts only what the colonies kill: a death with no killer or by a wild
// camp leaves its living points as they were.
TEST_F(WildZones, KillsCountForAPreyZoneByTheColoniesOnly) {
  S_ZONE_RECORD r = Zone(ZONE_PREY, 1, 0, 0, 300, 300, 10, {});
  ASSERT_EQ(Load({r}), 0);
  auto* zone = dynamic_cast<cZRPreyPredator*>(List().GetZone(0));
  ASSERT_NE(zone, nullptr);
  zone->iLivingPoints = 100;
  lpInsecteTypes->lpFeatures[60]->GenericPower = 7;
  lpTheCamps = new C_THE_CAMPS;
  const int32_t human = lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0);
  const int32_t computer = lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 0, 0, -1, 0);
  const int32_t predators = lpTheCamps->AddCamp(CAMP_PREDATORS, 3, 0, 0, -1, 0);
  ASSERT_TRUE(human >= 0 && computer >= 0 && predators >= 0);
  const struct {
    const char* name;
    int32_t killer;
    int32_t living;
  } cases[] = {{"no killer", -1, 100},
               {"the player", human, 93},
               {"a computer colony", computer, 86},
               {"a predators' camp", predators, 86},
               {"a camp that does not exist", 12, 86}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    List().OnAnimalDeath(0, 60, 8, c.killer);
    EXPECT_EQ(zone->iLivingPoints, c.living);
  }
  List().OnAnimalDeath(0, 60, 9, human);
  EXPECT_EQ(zone->iLivingPoints, 86) << "a predator's death is not a prey zone's";
  delete lpTheCamps;
  lpTheCamps = nullptr;
}

// A spawn whose point the camera sees waits: nothing spawns and the types left are
// spread over the time left in the year; once the camera looks away they spawn again.
TEST_F(WildZones, ASpawnInViewWaitsAndSpreadsTheRestOverTheYearLeft) {
  cZRPreyPredator* zone = Predator(0);
  zone->Types = {80, 80, 80};
  zone->iSpawnPeriod = 1000;
  zone->iSpawnTimer = 0;
  const uint8_t savedSwitch = bPreysAndPredators;
  bPreysAndPredators = 1;
  world.bAnthills = true;  // outside network games the view is asked only then
  CameraSarvek camera{CameraSarvek::S_RECORD_ONLY{}};
  camera.bActive = 1;
  camera.Eye = V3E_VECTOR{150.0f, 150.0f, 500.0f, 0.0f};  // over the whole zone
  lpCameraSarvek = &camera;
  lpSeasons->iYearTimeLeft = 9000;

  zone->SpawnStep(1000, 0);
  EXPECT_EQ(zone->NextIndex(), 0) << "nothing spawned in view";
  EXPECT_EQ(zone->iLivingPoints, 0);
  EXPECT_EQ(zone->iSpawnPeriod, 3000) << "9000 ms left for three types";
  EXPECT_EQ(zone->iSpawnTimer, 0);

  // Out of view, the next step spawns.
  camera.Eye = V3E_VECTOR{5000.0f, 5000.0f, 500.0f, 0.0f};
  zone->SpawnStep(3000, 0);
  EXPECT_EQ(zone->NextIndex(), 1);
  EXPECT_EQ(zone->iLivingPoints, 1);

  lpCameraSarvek = nullptr;
  bPreysAndPredators = savedSwitch;
}

TEST_F(WildZones, SpawnStepsReceiveTheTimeSinceTheLastOne) {
  cZRPreyPredator* zone = Predator(0);
  zone->Types = {80, 80, 80};
  zone->iSpawnPeriod = 60000;
  zone->iSpawnTimer = 0;
  const uint8_t savedSwitch = bPreysAndPredators;
  bPreysAndPredators = 1;
  // Steps run every 500 ms; after 60000 ms in frames of 100 ms the step that follows
  // has seen all of it.
  for (int i = 0; i < 600; ++i) List().Update(100);
  EXPECT_EQ(zone->NextIndex(), 0);
  List().Update(100);
  EXPECT_EQ(zone->NextIndex(), 1);
  EXPECT_EQ(zone->iLivingPoints, 1) << "counted whether or not a group was made";
  EXPECT_EQ(zone->iSpawnTimer, 100);

  // Turned off, nothing moves on.
  bPreysAndPredators = 0;
  zone->iSpawnTimer = 60000;
  for (int i = 0; i < 10; ++i) List().Update(100);
  EXPECT_EQ(zone->NextIndex(), 1);
  bPreysAndPredators = savedSwitch;
}
