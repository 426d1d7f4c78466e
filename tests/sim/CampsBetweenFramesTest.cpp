// The camps of the running sample saved and loaded between two frames: the computer
// camp comes back with its planners and army, the statistics with the saved curves,
// and the computer camp's planner plays on from there.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/AnthillIA.h"
#include "ai/ArmyManager.h"
#include "ai/Statistiques.h"
#include "mission/MissionWorld.h"
#include "save/SaveLoad.h"
#include "tests/sim/SampleWorld.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

namespace {

class CampsBetweenFramesTest : public PlayedSampleWorldFixture {};

// Every value of every series of a camp's statistics, in order.
std::vector<int32_t> Curves(const cStatistiques& stats) {
  std::vector<int32_t> out;
  for (int32_t g = 0; g < NB_STATS_GROUPS; ++g)
    for (int32_t i = 0; i < stats.NbSeries(g); ++i) {
      const S_STATS_SERIES* series = stats.Series(g, i);
      out.insert(out.end(), series->iValue.begin(), series->iValue.end());
      out.push_back(series->iMaxValue);
      out.push_back(series->iCurrentValue);
    }
  return out;
}

TEST_F(CampsBetweenFramesTest, TheComputerCampAndTheStatisticsComeBackAndPlayOn) {
  ASSERT_FALSE(Start().bRefused);
  for (int i = 0; i < 20; ++i) Frame();
  C_CAMP_CIVILIZED* computer = CivilizedCamp(8);
  C_CAMP_CIVILIZED* player = CivilizedCamp(CampJoueur);
  ASSERT_NE(computer, nullptr);
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(computer->IsComputer());
  ASSERT_NE(computer->IA_Manager, nullptr);
  ASSERT_NE(player->lpStatistiques, nullptr);
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), "camps.sav").Done());
  const std::vector<int32_t> curves = Curves(*player->lpStatistiques);
  const std::vector<int32_t> computerCurves = Curves(*computer->lpStatistiques);
  const float aggressivity = computer->IA_Manager->agressivite;
  const uint32_t armyClock = computer->IA_Manager->dt_courant;
  ASSERT_FALSE(curves.empty());
  const int32_t tier = computer->IA_Anthill->PalierEnCours;

  for (int i = 0; i < 5; ++i) Frame();
  computer->IA_Manager->agressivite += 10.0f;
  player->lpStatistiques->Series(0, 0)->iCurrentValue += 1000;
  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(SavedPartsOfTheWorld(), "camps.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  ASSERT_EQ(CivilizedCamp(8), computer) << "the set-up's camp, read over";
  EXPECT_EQ(Curves(*player->lpStatistiques), curves);
  EXPECT_EQ(Curves(*computer->lpStatistiques), computerCurves);
  EXPECT_EQ(computer->IA_Manager->agressivite, aggressivity);
  EXPECT_EQ(computer->IA_Manager->dt_courant, armyClock);
  EXPECT_EQ(computer->IA_Anthill->PalierEnCours, tier);
  EXPECT_EQ(computer->IA_Anthill->lpAnthill, computer->GetAnthill());

  // The computer camp's building planner goes on counting its time.
  const int32_t planner = computer->IA_Anthill->iTimeSinceLastStep;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_NE(computer->IA_Anthill->iTimeSinceLastStep, planner);
}

}  // namespace
