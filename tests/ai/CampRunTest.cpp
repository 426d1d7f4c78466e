// Ten game minutes of a computer camp facing the human camp, on the fixed 50 ms step
// and the fixed seed, twice: the same decisions in the same order, and the camp
// orders rooms, ranks the level's zones and proposes objectives against camp 0.
#include "anthill/WorkPreferences.h"
#include "tests/ai/AIFixture.h"

namespace {

class CampRunTest : public AIFixture {
 protected:
  // The camps made afresh, as at a mission start, and run for `minutes`.
  std::vector<std::string> Run(int minutes) {
    log.clear();
    CreateRandomTableFromSeed(1);
    C_ARMY_MANAGER__InitPack();
    ResetTerritoireIni();
    C_AH_IA_RECEIVER__InitPack();
    MakeCamps();
    human->GetAnthill()->RoomOfQueenWhereQueenIs = 1;
    anthill->m_lpmclPlacesBuilt.Clear();
    Built(0, 14);  // the entrance: a guard room, so the first order is a stock room
    for (int32_t step = 1; step <= minutes * 60 * 20; ++step) {
      UpdateCivilizedCamps(50);
      if (step % 8 == 0) UpdateCamps(400);
      C_ARMY_MANAGER__UpdateAll(50);
    }
    std::vector<std::string> trace;
    for (const std::string& line : log)
      if (line.rfind("C_AH_IA::OrderBuildPlace", 0) == 0 || line.rfind("C_ARMY_MANAGER_INITIATIVE::", 0) == 0 ||
          line.rfind("C_ARMY_MANAGER::", 0) == 0 || line.rfind("C_AH_THE_WORK_PREFERENCES::", 0) == 0)
        trace.push_back(line);
    // The anthill's work preferences, as the camp's manager last ordered them.
    const C_AH_THE_WORK_PREFERENCES* preferences = anthill->m_cWorkThePreferences;
    const C_AH_IA_Preferences_Manager* manager = camp->IA_Preference;
    for (int32_t i = 0; preferences && manager && i < C_AH_IA_Preferences_Manager::NB_PREFERENCES; ++i) {
      if (manager->Emplacement[i] != 0) ++applied;
      if (preferences->GetPreferenceAtEmplacement(manager->Emplacement[i]) != i ||
          preferences->Tab_Pref[i].bAllowThisPreference != manager->Allowed[i])
        ++mismatches;
    }
    proposalPasses = camp->IA_Manager->lp_manager_initiative->uiProposalPasses[HUMAN];
    C_AH_IA_RECEIVER__ClosePack();
    C_THE_CAMPS_ClosePack();
    C_AH_THE_ANTHILLS_ClosePack();
    C_AH_THE_ANTHILLS_InitPack();
    return trace;
  }

  int32_t mismatches = 0, applied = 0;
  uint32_t proposalPasses = 0;
};

TEST_F(CampRunTest, TenMinutesOfTheComputerCampTwiceGiveTheSameDecisions) {
  folder.Write("NIVEAUX/TEST/ARMY0.ini", "[General]\nDeltaTimeDeBase=4000\n");
  folder.Write("INI/army.ini", "[INITIATIVE]\nDtToProposeObjectives=2000\n");
  folder.Write("NIVEAUX/TEST/AH_IA.INI", "[OBSERVATOR]\nTimeToCheckBuildingRoom=3000\n");
  zones.Add(1500.0f, 1000.0f, 300.0f, 200, 100);
  zones.Add(2500.0f, 2500.0f, 300.0f, 900, 100);
  const std::vector<std::string> first = Run(10);
  const std::vector<std::string> second = Run(10);
  EXPECT_EQ(first, second);

  auto count = [&](const std::string& prefix) {
    return std::count_if(first.begin(), first.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_GE(count("C_AH_IA::OrderBuildPlace"), 1);
  // A proposal pass against camp 0 once 2 s are exceeded: every 2050 ms.
  EXPECT_EQ(proposalPasses, 10u * 60 * 1000 / 2050);
  // The rooms under construction raise the building priority: the anthill's work
  // preferences are ordered again, as the manager ranked them.
  EXPECT_GT(applied, 0) << "the manager ranked them";
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
