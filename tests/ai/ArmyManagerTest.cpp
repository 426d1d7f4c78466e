// The army manager: its configuration, the launch dice, the learning, the
// aggressivity, the adaptation file and the moves of the fighter groups.
#include <cmath>
#include <cstring>
#include <limits>

#include "ai/IASFile.h"
#include "mission/MissionWorld.h"
#include "mission/VodizoZcenario.h"
#include "net/Reseau.h"
#include "surface/Seasons.h"
#include "tests/ai/AIFixture.h"
#include "world/GroupeCombattantesDravonel.h"

namespace {

using ArmyManagerTest = AIFixture;

TEST_F(ArmyManagerTest, TheChanceWeightsComeByBandAndKindWithTheirDefaults) {
  // Bands are ten wide, so [0-10] fills row 0 and [90-100] row 9. ATTACK_GROUP is kind 0 and
  // EXOTICA kind 7.
  folder.Write("NIVEAUX/TEST/ARMY0.ini",
               "[Agressivite]\nNbGroupeMax=7\nDtAgressivite=900\n[0-10]\nATTACK_GROUP=5\n[90-100]\nEXOTICA=60\n"
               "[ZoneManager]\nDtManageAlert=250\n");
  MakeCamps();
  const C_ARMY_MANAGER* m = camp->IA_Manager;
  EXPECT_EQ(m->ChanceWeights[0][0], 5);
  EXPECT_EQ(m->ChanceWeights[9][7], 60);
  // The band's section is present but does not name this kind, so the weight falls back to 1.
  EXPECT_EQ(m->ChanceWeights[9][0], 1);
  EXPECT_EQ(m->ChanceWeights[4][12], 1) << "an unnamed kind keeps the default";
  EXPECT_EQ(m->NbGroupeMax, 7);
  EXPECT_EQ(m->NbGroupeDefense, 3);
  EXPECT_EQ(m->DtAgressivite, 900);
  EXPECT_EQ(m->DtManageAlert, 250);
  // The map has one entry for each cell of the level, 32 x 32 = 1024, and an entry's IdCase is its
  // own index.
  EXPECT_EQ(m->Nb_MapCase, SIZE * SIZE);
  EXPECT_EQ(m->MapCase[37].IdCase, 37);
  EXPECT_EQ(m->PosSarvekliereX, 10);
}

// The groups kept at home are a count: one outside 0..100000 takes the default, so
// that the fighter choice's sums with it stay numbers.
TEST_F(ArmyManagerTest, TheGroupsKeptAtHomeAreHeldToACount) {
  const struct {
    const char* kept;
    int32_t held;
  } cases[] = {{"5", 5}, {"-2147483648", 3}, {"2147483647", 3}, {"-1", 3}};
  // The camps are made once and the same manager reloads its file in each pass. A refused count
  // must therefore bring back 3, not keep the 5 that the first case left.
  MakeCamps();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    folder.Write("NIVEAUX/TEST/ARMY0.ini", std::string("[Agressivite]\nNbGroupeDefense=") + c.kept + "\n");
    cIniFile ini(ArmyIniPath(COMPUTER).c_str(), nullptr, 64);
    camp->IA_Manager->LoadIni(ini);
    EXPECT_EQ(camp->IA_Manager->NbGroupeDefense, c.held);
  }
}

// x = modifier + weight of the band; the draw is GetRandomModulo(100 / x) == 0.
TEST_F(ArmyManagerTest, TheLaunchDiceFollowTheScriptedTable) {
  MakeCamps();
  C_ARMY_MANAGER* m = camp->IA_Manager;
  struct Case {
    float aggressivity;
    int32_t weight;    // of kind 2 in the band
    int32_t modifier;  // of kind 2
    int32_t draw;      // the table's next value
    bool launches;
    bool draws;
  };
  // An x of 0 or less refuses without drawing. With x = 1 the modulo is 100, so 200 launches and
  // 201 does not; with x = 40 it is 100 / 40 = 2, so 4 launches and 5 does not; with x = 61 it is
  // 1 and any draw launches. At x = 150 the division gives 0, so the launch is certain and no
  // value is drawn.
  const Case cases[] = {
      {5.0f, 0, 0, 0, false, false},  {5.0f, 3, -3, 0, false, false}, {5.0f, 1, 0, 200, true, true},
      {5.0f, 1, 0, 201, false, true}, {55.0f, 1, 60, 7, true, true},  {15.0f, 40, 0, 4, true, true},
      {15.0f, 40, 0, 5, false, true}, {250.0f, 60, 0, 5, true, true}, {-30.0f, 60, 0, 5, true, true},
      {5.0f, 150, 0, 5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.aggressivity) + " " + std::to_string(c.weight) + " " + std::to_string(c.draw));
    m->agressivite = c.aggressivity;
    // The kind's weight is cleared in all bands first, so a launch can come only from the band in
    // use.
    for (auto& band : m->ChanceWeights) band[2] = 0;
    m->ChanceWeights[m->GetBand()][2] = c.weight;
    m->Modifiers[2] = c.modifier;
    // Rewinding the cursor and planting the value makes the next draw known, and the cursor
    // afterwards tells how many values were taken.
    RandomTable->Cursor = 0;
    RandomTable->Values[0] = c.draw;
    EXPECT_EQ(m->LaunchChance(2), c.launches);
    EXPECT_EQ(RandomTable->Cursor, c.draws ? 1 : 0);
  }
  // The lower bound belongs to the band: 10 is already band 1. A value of 100 would give 10, one
  // past the last row, and is held at 9.
  EXPECT_EQ((m->agressivite = 99.99f, m->GetBand()), 9);
  EXPECT_EQ((m->agressivite = 100.0f, m->GetBand()), 9);
  EXPECT_EQ((m->agressivite = 10.0f, m->GetBand()), 1);
}

TEST_F(ArmyManagerTest, AnObjectivesScoreTeachesItsKindsModifier) {
  MakeCamps();
  C_ARMY_MANAGER* m = camp->IA_Manager;
  // The pairs sit on both sides of the steps: 59 teaches nothing and 60 adds one, 79 adds one and
  // 80 adds two.
  const std::pair<int32_t, int32_t> cases[] = {{0, -2}, {1, -1}, {19, -1}, {21, 0},  {59, 0},
                                               {60, 1}, {79, 1}, {80, 2},  {100, 3}, {125, 4}};
  for (const auto& [score, step] : cases) {
    for (int32_t weight : {1, 5}) {
      m->Modifiers[4] = 10;
      m->LearnFromObjective(4, score, weight);
      // The step is multiplied by the weight: a score of 80 with weight 5 takes the modifier from
      // 10 to 20.
      EXPECT_EQ(m->Modifiers[4], 10 + weight * step) << score << " " << weight;
    }
  }
}

TEST_F(ArmyManagerTest, AggressivityFollowsTemperatureSuccessAndThePlayersAggression) {
  folder.Write("NIVEAUX/TEST/ARMY0.ini",
               "[Agressivite]\ncoefTemperature=20\ncoefReussiteJoueur=50\ncoefAgressionJoueur=100\n"
               "DtAgressivite=1000\nDownAgressiviteDt=1\n");
  MakeCamps();
  C_ARMY_MANAGER* m = camp->IA_Manager;
  cSeasons seasons;
  seasons.iTemperature = 15;
  // The globals point at locals of this test, so both are set back to null before it ends.
  lpSeasons = &seasons;
  cVodizoZcenarioList scenario;
  scenario.iMissionPercentSuccessCounter = 40;
  lpVodizoZcenarioList = &scenario;

  m->UpdateAggressivity(1000);
  EXPECT_FLOAT_EQ(m->agressivite, 0.0f) << "the period must be exceeded";
  // Time adds up to 1001, which is past the 1000 of the file.
  m->UpdateAggressivity(1);
  // trunc(20 % x 15 x 2.5) = 7, and 50 % of 40.
  EXPECT_FLOAT_EQ(m->agressivite, 27.0f);

  // In a skirmish the file's 20 % for temperature gives way to 70 %, and the mission's success
  // counter is left out: with its 20 points the sum would not be 31.
  bSkirmish = 1;
  m->AgressionJoueur = 5.0f;
  m->UpdateAggressivity(1001);
  // trunc(70 % x 15 x 2.5) = 26, and all of the player's aggression, 5; it then
  // decays by one every frame that exceeds 1 ms.
  EXPECT_FLOAT_EQ(m->agressivite, 31.0f);
  // The 1001 ms call above had already taken one after using the 5, so three more frames bring 4
  // down to 1.
  for (int frame = 0; frame < 3; ++frame) m->UpdateAggressivity(2);
  EXPECT_FLOAT_EQ(m->AgressionJoueur, 1.0f);
  m->UpdateAggressivity(2);
  m->UpdateAggressivity(2);
  EXPECT_FLOAT_EQ(m->AgressionJoueur, 0.0f) << "never below 0";
  lpSeasons = nullptr;
  lpVodizoZcenarioList = nullptr;
}

TEST_F(ArmyManagerTest, TheMissionsFirstManagerReadsArmyIniAndANewMissionReadsItAgain) {
  folder.Write("INI/army.ini", "[ZoneManager]\nTailleUpdate=10\nUpdate=40\n[Action]\nUpdateArmee=7\n");
  MakeCamps();
  // The share is a percentage of the cells: 1024 x 10 / 100 = 102 in whole numbers.
  EXPECT_EQ(nb_update, SIZE * SIZE * 10 / 100);
  EXPECT_EQ(dt_update_zone_manager, 40u);
  EXPECT_EQ(dt_update_action_armee, 7u);
  // The file does not name this period, so it shows the default.
  EXPECT_EQ(dt_update_action_groupe, 130u);
  folder.Write("INI/army.ini", "[ZoneManager]\nUpdate=41\n");
  // A second manager of the same mission does not read the file again, so the rewritten 41 stays
  // unseen until the count is back at 0.
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 20, 20, -1, 0), COMPUTER + 1);
  EXPECT_EQ(dt_update_zone_manager, 40u);
  EXPECT_EQ(NbArmyManager, 2);
  C_ARMY_MANAGER__InitPack();
  EXPECT_EQ(NbArmyManager, 0);
  C_ARMY_MANAGER again(COMPUTER);
  EXPECT_EQ(dt_update_zone_manager, 41u);
  EXPECT_EQ(NbArmyManager, 1);
}

std::string IasBytes(const std::vector<float>& values) {
  std::string out;
  for (float f : values) {
    // The bits are copied to an integer and written low byte first, so the result does not depend
    // on the machine's byte order: 1.0f becomes 00 00 80 3F.
    uint32_t v;
    std::memcpy(&v, &f, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  }
  return out;
}

TEST_F(ArmyManagerTest, ASkirmishReadsThePlayersAdaptationFileAndWritesTheMeanBack) {
  bSkirmish = 1;
  iNombreIA[0] = 0;
  iNombreIA[1] = 0;
  folder.Write("SAVEGAME/J/.keep", "");
  MakeCamps();
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 20, 20, -1, 0), COMPUTER + 1);
  for (int32_t m : camp->IA_Manager->Modifiers) EXPECT_EQ(m, 0) << "no file: no modifier";
  camp->IA_Manager->Modifiers[0] = 3;
  camp->IA_Manager->Modifiers[12] = -7;
  lpTheCamps->GetCivilizedCamp(COMPUTER + 1)->IA_Manager->Modifiers[0] = 4;
  // The file gets the mean over both managers: (3 + 4) / 2 = 3.5 and (-7 + 0) / 2 = -3.5.
  WriteIASFile();
  const std::string bytes = folder.Read("SAVEGAME/J.IAS");
  // Thirteen modifiers of four bytes each.
  ASSERT_EQ(bytes.size(), 52u);
  std::vector<float> expected(13, 0.0f);
  expected[0] = 3.5f;
  expected[12] = -3.5f;
  EXPECT_EQ(bytes, IasBytes(expected));

  // The next skirmish starts from them, truncated.
  C_ARMY_MANAGER__InitPack();
  C_ARMY_MANAGER next(COMPUTER);
  EXPECT_EQ(next.Modifiers[0], 3);
  // Truncation goes towards zero, so -3.5 becomes -3 and not -4.
  EXPECT_EQ(next.Modifiers[12], -3);
}

TEST_F(ArmyManagerTest, ABrokenAdaptationFileLeavesTheModifiersAndValuesStayBounded) {
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
    int32_t first;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A wrong length or a single value that is not finite refuses the file as a whole. In the
  // infinite row the bad value comes last, yet the first modifier stays 0, so nothing is stored
  // before all values are checked. Finite values too large for a modifier are accepted and held to
  // -1000..1000.
  const Case cases[] = {
      {"short", IasBytes(std::vector<float>(12, 1.0f)), false, 0},
      {"long", IasBytes(std::vector<float>(14, 1.0f)), false, 0},
      {"not a number", IasBytes({nan, 1.0f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), false, 0},
      {"infinite", IasBytes({1.0f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, inf}), false, 0},
      {"huge", IasBytes({3e9f, 1.0f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1e30f}), true, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Zeroed for each case, so a refused file shows as a first modifier still at 0.
    int32_t modifiers[13] = {};
    EXPECT_EQ(ParseIASModifiers(std::span(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), modifiers),
              c.read);
    EXPECT_EQ(modifiers[0], c.first);
    if (c.read) {
      EXPECT_EQ(modifiers[12], -1000);
    }
  }
  // The player's name is one safe component of the save folder.
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "..\\..\\x");
  const std::string path = IASFilePath();
  ASSERT_EQ(path.rfind(".\\Savegame\\", 0), 0u) << path;
  // The folder prefix is 11 characters long, so the search looks only at what was made from the
  // player's name.
  EXPECT_EQ(path.find_first_of("\\/", 11), std::string::npos) << path;
  szPlayerName[0] = 0;
  EXPECT_EQ(IASFilePath(), "");
}

// The in-game frame updates the army managers with its own time, which differs from
// machine to machine: in a network game they move with the steps only, which every
// machine runs alike.
TEST_F(ArmyManagerTest, ANetworkGamesFrameLeavesTheArmyManagersToTheSteps) {
  folder.Write("NIVEAUX/TEST/ARMY0.ini", "[Agressivite]\nDtAgressivite=1000\nDownAgressiviteDt=1\n");
  MakeCamps();
  C_ARMY_MANAGER* m = camp->IA_Manager;
  InitPackReseau();
  // The started flag, together with an existing network object, is what makes the frames below
  // count as those of a network game.
  lpReseau->bGameStarted = 1;
  m->AgressionJoueur = 5.0f;
  // Were the managers updated here, three frames would take the aggression from 5 to 2.
  for (int frame = 0; frame < 3; ++frame) StartMissionWorldFrame(nullptr, 70);
  EXPECT_FLOAT_EQ(m->AgressionJoueur, 5.0f);
  ClosePackReseau();
  // The same call, once the network object is closed, reaches the managers: a frame of 70 ms takes
  // one point, not one for each millisecond.
  StartMissionWorldFrame(nullptr, 70);
  EXPECT_FLOAT_EQ(m->AgressionJoueur, 4.0f) << "a game of one player decays it every frame";
}

}  // namespace
