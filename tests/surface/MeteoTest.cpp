#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/CosmeticRandom.h"
#include "core/GameState.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "core/Service.h"
#include "insects/CombatServices.h"
#include "platform/display/V3a.h"
#include "platform/win/CrtRandom.h"
#include "render/LookAt.h"
#include "render/ObjetSarvek3D.h"
#include "surface/Meteo.h"
#include "surface/Riviere.h"
#include "surface/Seasons.h"
#include "surface/Terrain.h"
#include "surface/Vent.h"
#include "tests/render/Render3DFixture.h"
#include "tests/surface/TerrainFixture.h"

namespace {

std::vector<int32_t> events;

// The weather over a small flat grid with its river, in a data folder with the drop's
// model, the storm's pause and the weather-effects preference.
class MeteoTest : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    folder.Write("O3D/5_5.O3D", terrain_test::WaterTileModel());
    folder.Write("O3D/GOUTTE.O3D", terrain_test::WaterTileModel());
    folder.Write("INI/SEASONS.INI", "[STORM]\nTime_Between_Anim=1000\n");
    grid.SetSize(4);
    terrain.lpNiveau = &grid;
    previousTerrain = sol;
    sol = &terrain;
    codage_riviere = new Riviere;
    lpSeasons = new cSeasons;
    InitSender();
    events.clear();
    S_RECEIVER receiver = {[](S_EVENEMENTSENT* e, S_RECEIVER*) { events.push_back(e->Id); }, nullptr, nullptr, nullptr};
    S_RECEIVER* handle = lpSender->AddReceiver(receiver);
    for (int32_t id = 5; id <= 10; ++id) lpSender->Subscribe(handle, SENDER_EVENT_ID(0, id));
    cRainListSplashOnGround = &ground;
    cRainListSplashOnWater = &water;
  }
  void TearDown() override {
    // The splashes go while the engine still stands.
    for (cLookAtList* list : {&ground, &water})
      while (list->lpHead) list->SupprimeElement(list->lpHead);
    ClosePackSonVodizoz_SENDER();
    ClosePackMeteo3D();
    ClosePackVent();
    delete codage_riviere, codage_riviere = nullptr;
    delete lpSeasons, lpSeasons = nullptr;
    CloseSender();
    cRainListSplashOnGround = cRainListSplashOnWater = nullptr;
    sol = previousTerrain;
    Engine3DTest::TearDown();
  }
  void Make(int weatherEffects) {
    folder.Write("INI/MenuPreferences.ini", "[Parameters]\nWEATHEREFFECTS=" + std::to_string(weatherEffects) + "\n");
    InitPackMeteo3D();
    ASSERT_NE(lpMeteo3D, nullptr);
  }
  // Steps of 50 ms until the predicate holds (at most `limit`); the steps at which each
  // event came.
  std::vector<std::pair<int, int32_t>> StepUntilEvent(int32_t last, int limit) {
    std::vector<std::pair<int, int32_t>> at;
    for (int step = 1; step <= limit; ++step) {
      events.clear();
      UpdateMeteo(50);
      for (int32_t e : events) at.push_back({step, e});
      if (std::find(events.begin(), events.end(), last) != events.end()) break;
    }
    return at;
  }

  Niveau grid;
  Terrain terrain;
  Terrain* previousTerrain = nullptr;
  cLookAtList ground, water;
};

TEST_F(MeteoTest, WithWeatherEffectsOffNothingStartsAndTheRiverKeepsItsSeason) {
  Make(0);
  lpSeasons->iSeason = 1;
  lpMeteo3D->StartRain(5000);
  lpMeteo3D->StartStorm(5000);
  for (int i = 0; i < 10; ++i) UpdateMeteo(50);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(lpMeteo3D->IsRaining());
  EXPECT_FALSE(lpMeteo3D->IsStorming());
  EXPECT_EQ(codage_riviere->fTarget, -4.0f);
}

TEST_F(MeteoTest, TheRiverTargetFollowsTheSeasonAndRisesInRain) {
  Make(1);
  const struct {
    int season;
    bool rain, storm;
    float target;
  } cases[] = {
      {0, false, false, 6.0f}, {1, false, false, -4.0f}, {2, false, false, 6.0f}, {1, true, false, 12.0f},
      {0, true, false, 21.0f}, {2, false, true, 21.0f},  {1, false, true, 12.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "season " << c.season << " rain " << c.rain << " storm " << c.storm);
    lpMeteo3D->StopRain();
    lpMeteo3D->StopStorm();
    lpSeasons->iSeason = c.season;
    if (c.rain) lpMeteo3D->StartRain(60000);
    if (c.storm) lpMeteo3D->StartStorm(60000);
    UpdateMeteo(50);
    EXPECT_EQ(codage_riviere->fTarget, c.target);
  }
  // A locked river keeps its target.
  codage_riviere->SetCanChangeRiverLevel(0);
  lpSeasons->iSeason = 1;
  UpdateMeteo(50);
  EXPECT_EQ(codage_riviere->fTarget, 12.0f);
}

TEST_F(MeteoTest, ASecondRainExtendsTheFirstAndItsEndIsSent) {
  Make(1);
  lpMeteo3D->StartRain(1000);
  lpMeteo3D->StartRain(500);
  EXPECT_EQ(events, std::vector<int32_t>({EVENT_RAIN_START, EVENT_RAIN_START}));
  EXPECT_EQ(lpMeteo3D->iRainDuration, 1500);
  ASSERT_NE(lpMeteo3D->lpRain, nullptr);
  EXPECT_EQ(lpMeteo3D->lpRain->iNbDrops, 32);
  for (const ObjetSarvek3D* drop : lpMeteo3D->lpRain->DropObjects) EXPECT_NE(drop, nullptr);
  const auto at = StepUntilEvent(EVENT_RAIN_END, 100);
  ASSERT_EQ(at.size(), size_t(1));
  EXPECT_EQ(at[0], std::make_pair(31, int32_t(EVENT_RAIN_END))) << "30 steps of rain, then its end";
  EXPECT_FALSE(lpMeteo3D->IsRaining());
  EXPECT_EQ(lpMeteo3D->lpRain->iNbDrops, 0);
  EXPECT_EQ(lpMeteo3D->lpRain->DropObjects[0], nullptr);
}

// A script's duration is held to what a saved weather gives back: none below 0, and
// rains added together stop at the longest an int holds.
TEST_F(MeteoTest, DurationsAreHeldToWhatASavedWeatherTakes) {
  Make(1);
  lpMeteo3D->StartStorm(-5);
  EXPECT_EQ(lpMeteo3D->iStormDuration, 0);
  lpMeteo3D->StartStorm(INT32_MIN);
  EXPECT_EQ(lpMeteo3D->iStormDuration, 0);
  lpMeteo3D->StartRain(-5);
  EXPECT_EQ(lpMeteo3D->iRainDuration, 0);
  lpMeteo3D->StopRain();
  lpMeteo3D->StartRain(2000000000);
  lpMeteo3D->StartRain(2000000000);
  EXPECT_EQ(lpMeteo3D->iRainDuration, INT32_MAX);
  lpMeteo3D->StartRain(INT32_MIN);
  EXPECT_EQ(lpMeteo3D->iRainDuration, INT32_MAX);
  lpMeteo3D->StopRain();
  lpMeteo3D->StartRain(1000);
  lpMeteo3D->StartRain(500);
  EXPECT_EQ(lpMeteo3D->iRainDuration, 1500) << "durations within the range add up as they are";
}

// The pause after a thunder becomes the storm's wait: a file's pause below -1 would be a
// wait that a saved weather is refused for, and none is taken.
TEST_F(MeteoTest, APauseBelowNoneIsNotTakenFromTheFile) {
  for (const char* pause : {"-5", "-2147483648"}) {
    folder.Write("INI/SEASONS.INI", std::string("[STORM]\nTime_Between_Anim=") + pause + "\n");
    Make(1);
    EXPECT_EQ(lpMeteo3D->iTimeBetweenAnim, -1) << pause;
    lpMeteo3D->StartStorm(3000);
    StepUntilEvent(EVENT_THUNDER, 200);
    EXPECT_GE(lpMeteo3D->lWaitTimeBeforeStorm, -1) << pause;
    ClosePackMeteo3D();
  }
}

TEST_F(MeteoTest, AStormFlashesThundersPausesAndEnds) {
  Make(1);
  lpMeteo3D->StartStorm(3000);
  EXPECT_EQ(events, std::vector<int32_t>({EVENT_STORM_START}));
  // A 500 ms flash, its thunder, a 1000 ms pause, again, until 3000 ms have passed.
  const auto at = StepUntilEvent(EVENT_STORM_END, 200);
  const std::vector<std::pair<int, int32_t>> expected = {
      {11, EVENT_THUNDER}, {41, EVENT_THUNDER}, {61, EVENT_STORM_END}};
  EXPECT_EQ(at, expected);
  EXPECT_FALSE(lpMeteo3D->IsStorming());
  EXPECT_EQ(lpMeteo3D->iFlashTime, -1);

  // Stopping ends both at once and says nothing.
  lpMeteo3D->StartRain(5000);
  lpMeteo3D->StartStorm(5000);
  events.clear();
  lpMeteo3D->StopRain();
  lpMeteo3D->StopStorm();
  UpdateMeteo(50);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(lpMeteo3D->IsRaining() || lpMeteo3D->IsStorming());
}

TEST_F(MeteoTest, DropsFallAroundTheTargetAndSplashOnGroundOrWater) {
  Make(1);
  lpMeteo3D->StartRain(60000);
  cRain& rain = *lpMeteo3D->lpRain;
  V3E_VECTOR target;
  terrain.lpCamera->GetTarget(&target);
  for (int i = 0; i < rain.iNbDrops; ++i) {
    const V3E_VECTOR& d = rain.Drops[i];
    EXPECT_GE(d.x, target.x - 100.0f);
    EXPECT_LT(d.x, target.x + 100.0f);
    EXPECT_GE(d.z, 200.0f);
    EXPECT_LT(d.z, 600.0f);
  }
  // High drops fall (twice as fast in a storm); a drop at the ground splashes and
  // starts again from above. A splash on the water stands where
  // the drop met it; one on the ground stands 5 above the ground.
  folder.Write("O3D/Pluimp.o3d", terrain_test::WaterTileModel());
  cEffectGround effectGround;
  cScopedService<IEffectGround> groundService(EffectGround, &effectGround);
  const V3E_VECTOR high = {10.0f, 10.0f, 300.0f, 0.0f}, low = {20.0f, 20.0f, -1.0f, 0.0f};
  const float groundZ = terrain.GetHauteur(low.x, low.y);
  // The drops fall 100 units a second of the game's time (200 in a storm), whatever
  // the frame rate, and start again where the drop and the step say, whatever the
  // views drew before: what a save holds of them follows the game, not the machine.
  const struct {
    float riverLevel;
    bool storm;
    float fall;
    bool onWater;
    float frameRate;
  } cases[] = {
      {2.0f, false, 5.0f, true, 15.0f},
      {0.0f, true, 10.0f, true, 60.0f},
      {-3.0f, false, 5.0f, false, 900.0f},
  };
  V3E_VECTOR again{};
  const float keptFrameRate = fSmoothedFrameRate;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "river level " << c.riverLevel);
    codage_riviere->fLevel = c.riverLevel;
    fSmoothedFrameRate = c.frameRate;
    CosmeticRandom.Seed(static_cast<uint32_t>(c.frameRate));
    if (c.storm) lpMeteo3D->StartStorm(60000);
    rain.PlaceDrop(0, &high);
    rain.PlaceDrop(1, &low);
    const int32_t onGround = ground.iCount, onWater = water.iCount;
    rain.UpdateRain(50, 0, 60000);
    EXPECT_FLOAT_EQ(rain.Drops[0].z, 300.0f - c.fall);
    EXPECT_GE(rain.Drops[1].z, 200.0f) << "placed again above the ground";
    if (&c != cases) {
      EXPECT_EQ(rain.Drops[1].x, again.x);
      EXPECT_EQ(rain.Drops[1].y, again.y);
    }
    again = rain.Drops[1];
    EXPECT_EQ(water.iCount - onWater, c.onWater ? 1 : 0);
    EXPECT_EQ(ground.iCount - onGround, c.onWater ? 0 : 1);
    const cLookAtList& list = c.onWater ? water : ground;
    ASSERT_NE(list.lpHead, nullptr);
    const cLookAt* splash = list.lpHead->effect;
    EXPECT_EQ(splash->iFrameRate, SPLASH_FR);
    V3E_VECTOR at;
    splash->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, low.x);
    EXPECT_FLOAT_EQ(at.y, low.y);
    EXPECT_FLOAT_EQ(at.z, c.onWater ? low.z : groundZ + 5.0f);
    lpMeteo3D->StopStorm();
  }
  fSmoothedFrameRate = keptFrameRate;
  EXPECT_EQ(water.iCount, 2) << "the second splash of a list is a copy of the first";
  EXPECT_EQ(rain.bSplashUnreadable, 0);
}

// The splash model is read once, at the first splash, and only copied from after: a
// later splash needs no file even when every earlier splash has ended, and the model
// itself is never in the scene to be drawn.
TEST_F(MeteoTest, SplashesAreCopiedFromAModelReadOnceAndKeptOutOfTheScene) {
  Make(1);
  lpMeteo3D->StartRain(60000);
  cRain& rain = *lpMeteo3D->lpRain;
  folder.Write("O3D/Pluimp.o3d", terrain_test::WaterTileModel());
  cEffectGround effectGround;
  cScopedService<IEffectGround> groundService(EffectGround, &effectGround);
  codage_riviere->fLevel = -3.0f;
  const V3E_VECTOR low = {20.0f, 20.0f, -1.0f, 0.0f};
  const auto inScene = [] {
    int n = 0;
    for (const V3E_OBJECT* o = lpS3DEngine->lpScene->first; o; o = o->next) ++n;
    return n;
  };
  const int before = inScene();
  rain.PlaceDrop(1, &low);
  rain.UpdateRain(50, 0, 60000);
  ASSERT_EQ(ground.iCount, 1);
  EXPECT_EQ(inScene(), before + 1) << "the splash alone, not its model";
  folder.Write("O3D/Pluimp.o3d", "not a model");
  while (ground.lpHead) ground.SupprimeElement(ground.lpHead);
  EXPECT_EQ(inScene(), before);
  rain.PlaceDrop(1, &low);
  rain.UpdateRain(50, 0, 60000);
  EXPECT_EQ(ground.iCount, 1);
  EXPECT_EQ(rain.bSplashUnreadable, 0);
  EXPECT_EQ(ground.lpHead->effect->bNeverCulled, 0) << "a splash is culled as any object";
}

// Without its model the rain goes on dry: the drops still fall and start again.
TEST_F(MeteoTest, AnUnreadableSplashModelLeavesTheRainWithoutSplashes) {
  Make(1);
  lpMeteo3D->StartRain(60000);
  cRain& rain = *lpMeteo3D->lpRain;
  const V3E_VECTOR low = {20.0f, 20.0f, -1.0f, 0.0f};
  codage_riviere->fLevel = -3.0f;
  for (int i = 0; i < 2; ++i) {
    rain.PlaceDrop(1, &low);
    rain.UpdateRain(50, 0, 60000);
    EXPECT_GE(rain.Drops[1].z, 200.0f);
  }
  EXPECT_EQ(ground.iCount, 0);
  EXPECT_EQ(rain.bSplashUnreadable, 1);
}

// Nobody looking, the rain makes no drop models and no splashes, and its drops fall and
// start again where those of the same rain seen do: a save holds them.
TEST_F(MeteoTest, NobodyLookingTheDropsFallAsSeenWithoutModelsOrSplashes) {
  Make(1);
  folder.Write("O3D/Pluimp.o3d", terrain_test::WaterTileModel());
  cEffectGround effectGround;
  cScopedService<IEffectGround> groundService(EffectGround, &effectGround);
  codage_riviere->fLevel = -3.0f;
  const int32_t keptStep = Time.MotionStep;
  struct Fall {
    std::vector<float> drops;
    bool models;
    int32_t splashes;
  };
  auto fall = [&](bool unwatched) {
    GetV3aHost().unwatched = unwatched;
    const int32_t before = ground.iCount + water.iCount;
    Time.SetMotionStep(100);
    lpMeteo3D->StartRain(60000);
    cRain& rain = *lpMeteo3D->lpRain;
    for (int step = 0; step < 200; ++step) {
      Time.NextMotionStep();
      rain.UpdateRain(50, 0, 60000);
    }
    Fall f{{}, rain.DropObjects[0] != nullptr, ground.iCount + water.iCount - before};
    for (int i = 0; i < rain.iNbDrops; ++i)
      f.drops.insert(f.drops.end(), {rain.Drops[i].x, rain.Drops[i].y, rain.Drops[i].z});
    lpMeteo3D->StopRain();
    return f;
  };
  const Fall seen = fall(false), unseen = fall(true);
  GetV3aHost().unwatched = false;
  Time.SetMotionStep(keptStep);
  EXPECT_TRUE(seen.models);
  EXPECT_GT(seen.splashes, 0);
  EXPECT_FALSE(unseen.models);
  EXPECT_EQ(unseen.splashes, 0);
  EXPECT_EQ(unseen.drops, seen.drops);
}

// Whether a flash's thunder rolls is the view's own draw: one cosmetic number for each
// thunder in the surface view, none for other events or in another view, and never a
// number of the world's generators.
TEST_F(MeteoTest, ThunderDrawsOnlyFromTheViewsOwnGenerator) {
  Make(1);
  InitPackSonVodizoz_SENDER();
  CreateRandomTableFromSeed(4);
  RandomTable->Cursor = 12;
  win::srand(7);
  const int next = win::rand();
  win::srand(7);
  // The cosmetic draws that `flashes` thunders, each followed by a storm start, make.
  auto draws = [&](int flashes) {
    cCosmeticRandom expected = CosmeticRandom;
    int n = 0;
    for (int i = 0; i < flashes; ++i) {
      S_EVENEMENTSENT e = {EVENT_THUNDER, 0, 0};
      lpSender->Send(&e);
      S_EVENEMENTSENT other = {EVENT_STORM_START, 0, 0};
      lpSender->Send(&other);
    }
    while (expected.State != CosmeticRandom.State && n <= flashes) expected.Next(), ++n;
    return n;
  };
  EXPECT_EQ(draws(40), 0) << "not in the surface view";
  PushState(STATE_SURFACE);
  EXPECT_EQ(draws(40), 40);
  EXPECT_EQ(RandomTable->Cursor, 12);
  EXPECT_EQ(win::rand(), next);
  FreeRandomTable();
}

TEST_F(MeteoTest, TheWindsGustsKeepTheirRangesAndDrawNoWorldNumbers) {
  Make(1);
  InitPackVent();
  EXPECT_EQ(lpVent->GetPeriod(), 1500);
  cWindState windState;
  EXPECT_EQ(windState.GetWindPeriod(), 1500.0f);
  CreateRandomTableFromSeed(4);
  RandomTable->Cursor = 33;
  win::srand(5);
  const int next = win::rand();
  win::srand(5);

  const struct {
    bool rain;
    int32_t low, high;
  } weathers[] = {{false, 100, 1499}, {true, 100, 199}};
  for (const auto& w : weathers) {
    SCOPED_TRACE(w.rain ? "rain" : "calm");
    if (w.rain) lpMeteo3D->StartRain(1000000);
    int gusts = 0;
    int32_t previous = lpVent->GetPeriod();
    float lastTarget = lpVent->fTargetStrength;
    for (int i = 0; i < 2000; ++i) {
      lpVent->Update(30);
      const Vent& v = *lpVent;
      EXPECT_GE(v.fTargetStrength, 0.0f);
      EXPECT_LE(v.fTargetStrength, 0.01f);
      EXPECT_LE(std::fabs(v.fTargetStrength - lastTarget), 0.01f + 1e-6f);
      EXPECT_LE(std::fabs(v.fTargetDirection), std::numbers::pi_v<float>);
      EXPECT_LE(std::fabs(v.fOscillation), 0.01f);
      EXPECT_FLOAT_EQ(v.fWindX, std::cos(v.fDirection) * v.fStrength);
      lastTarget = v.fTargetStrength;
      if (v.GetPeriod() != previous) {
        ++gusts;
        EXPECT_GE(v.GetPeriod(), w.low);
        EXPECT_LE(v.GetPeriod(), w.high);
      }
      previous = v.GetPeriod();
    }
    EXPECT_GT(gusts, 40) << "about one frame in 16";
  }
  EXPECT_EQ(RandomTable->Cursor, 33);
  EXPECT_EQ(win::rand(), next);
  FreeRandomTable();
}

}  // namespace
