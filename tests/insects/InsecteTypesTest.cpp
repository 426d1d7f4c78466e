// The class table, the class look-up, the worker-slot maps and the mission-wide
// insect types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/IniVariables.h"
#include "insects/InsectFeatures.h"
#include "insects/Insecte.h"
#include "insects/InsecteTypes.h"
#include "mission/LoadMission.h"
#include "net/Reseau.h"
#include "platform/win/MessageBox.h"
#include "render/S3DEngine.h"
#include "support/TestSupport.h"
#include "world/Niveaux.h"

namespace {

class ClassTableTest : public ::testing::Test {
 protected:
  void SetUp() override { lpGlobals = new cGlobals; }
  void TearDown() override {
    ClosePackInsecteTypes();
    delete lpGlobals;
    lpGlobals = nullptr;
  }
  void WriteIni(const std::string& name, const std::string& text) { folder.Write("INI/" + name, Crlf(text)); }
  const S_CLASS_TABLE& Table() const { return lpGlobals->ClassTable; }

  TempDataFolder folder;
};

const char* const TYPES_RACE_CLASS = R"([0]
class_engine=ENGINE_A
class=Soldate_Test
class_element=ELEMENT_A
mpk=mSoldate
ini=test.ini
BMPInfo=SOLDATE
race=1
caste=1
constructor=1

[1]
class=Ouvriere_Test
race=1
caste=0
constructor=8

[2]
class=Doublon
race=1
caste=0

[3]
class=Signee
race=200
caste=-3
constructor=130

[4]
class=Sans_Race
caste=5
)";

TEST_F(ClassTableTest, LoadsEveryFieldWithItsDefault) {
  WriteIni("RACECLASS.INI", TYPES_RACE_CLASS);
  LoadClassINI();

  EXPECT_STREQ(Table().Names[0][S_CLASS_TABLE::ENGINE_CLASS], "ENGINE_A");
  EXPECT_STREQ(Table().Names[0][S_CLASS_TABLE::CLASS], "Soldate_Test");
  EXPECT_STREQ(Table().Names[0][S_CLASS_TABLE::ELEMENT_CLASS], "ELEMENT_A");
  EXPECT_STREQ(Table().Names[0][S_CLASS_TABLE::MODEL], "mSoldate");
  EXPECT_STREQ(Table().Names[0][S_CLASS_TABLE::FEATURES_FILE], "test.ini");
  EXPECT_STREQ(Table().Portraits[0], "SOLDATE");
  EXPECT_EQ(Table().Race[0], 1);
  EXPECT_EQ(Table().Caste[0], 1);
  EXPECT_EQ(Table().Constructor[0], 1);

  // Missing keys: "unknown" names, the "default" portrait, numbers from atoi("unknown").
  EXPECT_STREQ(Table().Names[1][S_CLASS_TABLE::ENGINE_CLASS], "unknown");
  EXPECT_STREQ(Table().Names[1][S_CLASS_TABLE::FEATURES_FILE], "unknown");
  EXPECT_STREQ(Table().Portraits[1], "default");
  EXPECT_EQ(Table().Race[4], 0);
  EXPECT_EQ(Table().Constructor[4], 0);
  EXPECT_STREQ(Table().Names[109][S_CLASS_TABLE::CLASS], "unknown");
  EXPECT_EQ(Table().Race[109], 0);

  // The three numbers are signed bytes.
  EXPECT_EQ(Table().Race[3], -56);
  EXPECT_EQ(Table().Caste[3], -3);
  EXPECT_EQ(Table().Constructor[3], -126);
}

TEST_F(ClassTableTest, FindsTheFirstClassOfARaceAndCaste) {
  WriteIni("RACECLASS.INI", TYPES_RACE_CLASS);
  LoadClassINI();
  struct Case {
    int race, caste, expected;
  } cases[] = {
      {1, 1, 0},           // plain
      {1, 0, 1},           // classes 1 and 2 share the pair: the lower index wins
      {200, -3, 3},        // compared as signed bytes
      {-56, 253, 3},       // the same bytes written the other way
      {0, 5, 4},           // race key missing: race 0
      {0, 0, 5},           // the first class without a section at all
      {7, 7, CLASS_NONE},  // nobody
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindClassIndex(c.race, c.caste), c.expected) << "race " << c.race << " caste " << c.caste;
}

TEST_F(ClassTableTest, MissingFileShowsABoxAndKeepsTheTable) {
  std::strcpy(lpGlobals->ClassTable.Names[0][S_CLASS_TABLE::CLASS], "avant");
  lpGlobals->ClassTable.Race[0] = 4;
  ClearMessageBoxRecords();

  LoadClassINI();

  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_EQ(GetMessageBoxRecords()[0].text, "RaceClass.INI introuvable !");
  EXPECT_EQ(GetMessageBoxRecords()[0].caption, "Ikendro");
  EXPECT_TRUE(GetMessageBoxRecords()[0].type & MB_ICONERROR);
  EXPECT_STREQ(Table().Names[0][S_CLASS_TABLE::CLASS], "avant");
  EXPECT_EQ(Table().Race[0], 4);
  ClearMessageBoxRecords();
}

TEST_F(ClassTableTest, LongNamesStayTerminatedAndCopyIntoShortFields) {
  const std::string longName(100, 'N');
  WriteIni("RACECLASS.INI", "[0]\nclass=" + longName + "\nmpk=" + std::string(63, 'M') + "\n");
  LoadClassINI();
  EXPECT_EQ(std::string(Table().Names[0][S_CLASS_TABLE::CLASS]), std::string(63, 'N'));
  EXPECT_EQ(std::string(Table().Names[0][S_CLASS_TABLE::MODEL]), std::string(63, 'M'));

  // A group's name fields are 48 characters: the copy stops at 47 and ends the text.
  std::vector<char> field(48, 'x');
  CopyClassName(field.data(), field.size(), Table().Names[0][S_CLASS_TABLE::MODEL]);
  EXPECT_EQ(std::string(field.data()), std::string(47, 'M'));
  std::vector<char> small(8, 'x');
  CopyClassName(small.data(), small.size(), "abc");
  EXPECT_STREQ(small.data(), "abc");
}

TEST(WorkerSlots, MapClassesAndSlotsBothWays) {
  const int workerClasses[NB_WORKER_SLOTS] = {0, 3, 7, 14, 19, 31, 30, 26, 24, 44, 47};
  for (int slot = 0; slot < NB_WORKER_SLOTS; ++slot) {
    EXPECT_EQ(C_THE_INSECT_TYPES::GetWorkerType(slot), workerClasses[slot]);
    EXPECT_EQ(C_THE_INSECT_TYPES::GetWorkerIndex(workerClasses[slot]), slot);
  }
  for (int classIndex : {1, 2, 25, 32, 53, 109, 110, -1}) EXPECT_EQ(C_THE_INSECT_TYPES::GetWorkerIndex(classIndex), -1);
  for (int slot : {-1, 11, 110}) EXPECT_EQ(C_THE_INSECT_TYPES::GetWorkerType(slot), -1);
}

TEST(WorkerSlots, ByRaceAndCaste) {
  struct Case {
    int caste, race, slot;
  } cases[] = {
      {0, 0, 0}, {9, 1, 1},  {0, 2, 2},  {0, 3, 3},   {4, 4, 4},  // one worker per race, whatever the caste
      {0, 5, 5}, {14, 5, 6}, {11, 5, 7}, {10, 5, 8},  {3, 5, -1},  {1, 5, -1},
      {0, 6, 9}, {0, 7, 10}, {0, 8, -1}, {0, 10, -1}, {0, -1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(C_THE_INSECT_TYPES::GetWorkerIndexByRace(c.caste, c.race), c.slot)
        << "caste " << c.caste << " race " << c.race;
}

TEST(WorkerSlots, HitAnimationClasses) {
  std::vector<int> withHit;
  for (int i = -1; i <= NB_INSECT_CLASSES; ++i)
    if (C_THE_INSECT_TYPES::HasHitAnimation(i)) withHit.push_back(i);
  EXPECT_EQ(withHit, (std::vector<int>{1, 4, 9, 15, 20, 33, 43, 50}));
}

TEST_F(ClassTableTest, TypesLiveFromInitPackToClosePack) {
  WriteIni("RACECLASS.INI", TYPES_RACE_CLASS);
  LoadClassINI();

  C_THE_INSECT_TYPES* types = InitPackInsecteTypes();
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(lpInsecteTypes, types);
  EXPECT_EQ(InitPackInsecteTypes(), types);  // a second call keeps the object
  for (int i = 0; i < NB_INSECT_CLASSES; ++i) EXPECT_NE(types->GetFeatures(i), nullptr);
  for (int slot = 0; slot < NB_WORKER_SLOTS; ++slot) EXPECT_NE(types->GetWorkerFeatures(slot), nullptr);
  EXPECT_EQ(types->GetFeatures(CLASS_NONE), nullptr);
  EXPECT_EQ(types->GetFeatures(-1), nullptr);
  EXPECT_EQ(types->GetWorkerFeatures(NB_WORKER_SLOTS), nullptr);

  DefObjet3D model{};
  Insecte plain(&model);
  EXPECT_EQ(types->GetFeatures(1, &plain), types->GetFeatures(1));
  Insecte growing(&model);
  growing.lpOwnFeatures = new C_INSECT_FEATURES;
  EXPECT_EQ(types->GetFeatures(1, &growing), growing.lpOwnFeatures);

  ClosePackInsecteTypes();
  EXPECT_EQ(lpInsecteTypes, nullptr);
  ClosePackInsecteTypes();  // nothing left to close
}

// The sample game's classes: two races with a worker, a soldier and a queen each,
// a prey and a predator, all of whose features are complete.
TEST_F(ClassTableTest, ShippedClassesAreCompleteAndFound) {
  CopyBuiltData(folder.Path());
  ClearMessageBoxRecords();
  LoadClassINI();
  EXPECT_TRUE(GetMessageBoxRecords().empty());
  struct Case {
    int race, caste, classIndex, constructor;
  } cases[] = {{5, 0, 31, 8}, {5, 1, 34, 1},  {5, 2, 33, 11}, {3, 0, 14, 8},
               {3, 1, 13, 1}, {3, 2, 15, 11}, {8, 0, 53, 3},  {9, 0, 54, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindClassIndex(c.race, c.caste), c.classIndex);
    EXPECT_EQ(Table().Constructor[c.classIndex], c.constructor);
    EXPECT_STRNE(Table().Names[c.classIndex][S_CLASS_TABLE::FEATURES_FILE], "unknown");
  }
  // Each race's worker is the class of its worker slot: a worker of another class
  // would have no worker features and find no work.
  for (int race : {5, 3}) {
    const int slotClass = C_THE_INSECT_TYPES::GetWorkerType(C_THE_INSECT_TYPES::GetWorkerIndexByRace(0, race));
    ASSERT_GE(slotClass, 0) << race;
    EXPECT_EQ(FindClassIndex(race, 0), slotClass) << race;
    EXPECT_STREQ(Table().Names[slotClass][S_CLASS_TABLE::CLASS],
                 Table().Names[FindClassIndex(race, 0)][S_CLASS_TABLE::CLASS]);
  }

  // The food cost uses two tuning values, read here from the shipped files.
  const cIniVariables shipped;
  const int savedEvalTime = IniVariables.FoodNeedEvalTimeInLayCartridges;
  const int savedHungerFrequency = IniVariables.HUNGER_UPDATE_FREQUENCY;
  IniVariables.FoodNeedEvalTimeInLayCartridges = shipped.FoodNeedEvalTimeInLayCartridges;
  IniVariables.HUNGER_UPDATE_FREQUENCY = shipped.HUNGER_UPDATE_FREQUENCY;
  testing::internal::CaptureStdout();
  InitPackInsecteTypes();
  const std::string trace = testing::internal::GetCapturedStdout();
  IniVariables.FoodNeedEvalTimeInLayCartridges = savedEvalTime;
  IniVariables.HUNGER_UPDATE_FREQUENCY = savedHungerFrequency;
  EXPECT_EQ(trace, "");
  for (const Case& c : cases) {
    const C_INSECT_FEATURES* f = lpInsecteTypes->GetFeatures(c.classIndex);
    EXPECT_GT(f->vie, 0) << c.classIndex;
    EXPECT_GT(f->MaxUnit, 0) << c.classIndex;
    EXPECT_GT(f->corps_a_corps_vitesse, 0) << c.classIndex;
    EXPECT_GT(f->FoodCostPerPeriod, 0) << c.classIndex;
  }
  EXPECT_GT(lpInsecteTypes->GetFeatures(13)->competence_tirer, 0);  // the black soldier shoots
  EXPECT_EQ(lpInsecteTypes->GetWorkerFeatures(C_THE_INSECT_TYPES::GetWorkerIndexByRace(0, 5))->TimeToExtractRessource,
            2500);
  EXPECT_EQ(
      lpInsecteTypes->GetWorkerFeatures(C_THE_INSECT_TYPES::GetWorkerIndexByRace(0, 3))->MaxNbMaterialSamplesCarried,
      6);
}

// Every one-player game opens the level's scripted-units reader; a skirmish reads its
// units from the skirmish levels, a campaign from the solo ones; a network game sets
// its units up elsewhere.
TEST(KendroSituation, LoadsTheUnitsOfTheGameKind) {
  EXPECT_TRUE(InitKendroSituation());
  EXPECT_NE(lpUnitsAddIni, nullptr);
  EXPECT_STREQ(szLevelsFolder, ".\\NIVEAUX\\");
  CloseKendroSituation();

  bSkirmish = 1;
  EXPECT_TRUE(InitKendroSituation());
  EXPECT_NE(lpUnitsAddIni, nullptr);
  EXPECT_STREQ(szLevelsFolder, "NIVEAUX\\SKIRMISH\\");
  CloseKendroSituation();
  bSkirmish = 0;
  SetLevelsFolderSolo();

  InitPackReseau();
  lpReseau->bGameStarted = 1;
  EXPECT_TRUE(InitKendroSituation());
  EXPECT_EQ(lpUnitsAddIni, nullptr);
  ClosePackReseau();
}

TEST(KendroSituation, CloseDropsTheScriptedUnitsReader) {
  lpUnitsAddIni = new cIniFile("UNITS_ADD.ini", nullptr, 1024);
  EXPECT_EQ(CloseKendroSituation(), 1);
  EXPECT_EQ(lpUnitsAddIni, nullptr);
  EXPECT_EQ(CloseKendroSituation(), 1);
  ClosePackInterfaceKendro();
}

}  // namespace
