// Features of the insect and worker classes: two-file look-up, scales, difficulty,
// effect attacks, absent keys and interpolation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniVariables.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "support/TestSupport.h"

namespace {

// Classes: 10 a fighter and 30 a class spared by the difficulty, both in "ants.ini";
// 0 the worker of slot 0 in "workers.ini"; 60 a prey in "fauna.ini"; 12 a class whose
// features file does not exist; 11 a class that misses keys everywhere.
const char* const RACE_CLASS = R"([0]
class=Ouvriere
ini=workers.ini
[10]
class=Soldate
ini=ants.ini
[11]
class=Trouee
ini=holes.ini
[12]
class=Perdue
ini=nowhere.ini
[30]
class=Epargnee
ini=ants.ini
[60]
class=Puceron
ini=fauna.ini
)";

// Every numeric key of the features, with a value per default section.
std::string DefaultSection(const std::string& name, const std::string& generic, const std::string& life) {
  return "[" + name + "]\n" + "vie=" + life + R"(
corps_a_corps_puissance=0.01
charge_puissance=0.012
tir_puissance=0.008
corps_a_corps_impact=0.005
charge_impact=0.006
tir_impact=0.004
corps_a_corps_bouclier=0.004
charge_bouclier=0.003
tir_bouclier=0.003
corps_a_corps_vitesse=1.0
charge_vitesse=2.0
tir_vitesse=1.5
AgrHealthInfluence=0.01
AgrFoesInfluence=0.005
AgrFriendsInfluence=0.005
AgrDecreaseTime=5
AgrAttackLevel=0.06
StrHealthInfluence=0.01
StrFoesInfluence=0.005
StrFriendsInfluence=0.005
StrDecreaseTime=5
StrPanicLevel=0.08
StrFleeLifeRate=0.00025
StrFleeInfluence=0.01
GenericPowerExp=0.777
GenericPowerFaim=0.888
GenericPower=)" +
         generic + R"(
recuperation_vie=0.02
VisibilityRange=0.5
portee_tir=0.25
competence_tirer=0
HgrAgressivityInfluence=0.005
HgrAgressivityLevel=0.07
HgrIncreaseTime=0.001
HgrStressInfluence=0.005
HgrStressLevel=0.07
HgrAttackRavenousLevel=0.08
HgrAttackStarvingLevel=0.095
HgrStartMin=0.01
HgrStartMax=0.03
MaxUnit=0.012
LayTime_Multiplicator=0.001
)";
}

const char* const WORKER_DEFAULTS = R"([sarvek_worker]
TimeToRepairRoom=6
TimeToExtractRessource=3
TimeToBuildRoom=10
TimeToMilkGreenFly=4
TimeToNurse=5
PourcentNurse=0.05
MaxNbFoodSamplesCollectOnce=0.002
MaxNbMaterialSamplesCollectOnce=0.002
MaxNbFoodSamplesCarried=0.004
MaxNbMaterialSamplesCarried=0.009
MaxNbMaterialSmaplesCarried=0.005
MaxNbEggsCarried=0.001
MaxNbMyceliumSamplesCarried=0.002
MaxNbMiellatSamplesCarried=0.007
)";

const char* const ANTS = R"([Soldate]
vie=0.25
corps_a_corps_impact="EFFET 4 10"
charge_impact=0.02
corps_a_corps_vitesse=1.5
AgrAttackLevel=-0.0025
StrFleeLifeRate=0.0005
GenericPowerExp=0.03
portee_tir_min=0.04
SizeLevel1=1.5
SizeLevel2=2.25
SpeedOfGeneration=0.5
EffectZoneAtDeath=3
ParamOfEffectZoneAtDeath=12.5
AMPHIBIAN=2
ADULT_TYPE_INSECT=30
GROWTH_TIME=60000
GEN_POWER_FAIM_MAX=40
RESOURCE_CONTRIBUTION_TYPE=material
[Epargnee]
vie=0.25
charge_impact=0.02
AMPHIBIAN=1
ADULT_TYPE_INSECT=110
RESOURCE_CONTRIBUTION_TYPE=MATERIAL
)";

class FeaturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDifficulty = Difficulty;
    savedEvalTime = IniVariables.FoodNeedEvalTimeInLayCartridges;
    savedHungerFrequency = IniVariables.HUNGER_UPDATE_FREQUENCY;
    IniVariables.FoodNeedEvalTimeInLayCartridges = 60000;
    IniVariables.HUNGER_UPDATE_FREQUENCY = 2000;
    lpGlobals = new cGlobals;
    WriteIni("RACECLASS.INI", RACE_CLASS);
    WriteIni("classes_vodizoz.ini", DefaultSection("sarvek_combattante", "0.01", "0.1") +
                                        DefaultSection("prey_predator", "0.02", "0.15") + WORKER_DEFAULTS);
    WriteIni("ants.ini", ANTS);
    WriteIni("workers.ini", "[Ouvriere]\nTimeToRepairRoom=2.5\nPourcentNurse=0.0125\nMaxNbEggsCarried=0.003\n");
    WriteIni("fauna.ini", "[Puceron]\nvie=0.04\nGenericPowerFaim=0.02\n");
    WriteIni("holes.ini", "[Trouee]\nvie=0.05\n");
    WriteIni("THE_ANTHILLS.INI", "[Hunger]\nFoodPointsPerHungerPoint=2.5\n");
    LoadClassINI();
  }
  void TearDown() override {
    ClosePackInsecteTypes();
    delete lpGlobals;
    lpGlobals = nullptr;
    Difficulty = savedDifficulty;
    IniVariables.FoodNeedEvalTimeInLayCartridges = savedEvalTime;
    IniVariables.HUNGER_UPDATE_FREQUENCY = savedHungerFrequency;
  }
  void WriteIni(const std::string& name, const std::string& text) { folder.Write("INI/" + name, Crlf(text)); }
  // Builds the types at a difficulty and returns what they traced.
  std::string Build(int difficulty) {
    ClosePackInsecteTypes();
    Difficulty = difficulty;
    testing::internal::CaptureStdout();
    InitPackInsecteTypes();
    return testing::internal::GetCapturedStdout();
  }
  const C_INSECT_FEATURES& Features(int classIndex) { return *lpInsecteTypes->GetFeatures(classIndex); }

  TempDataFolder folder;
  int savedDifficulty = 2, savedEvalTime = 0, savedHungerFrequency = 0;
};

TEST_F(FeaturesTest, DifficultyEasesLifeAndImpactsOutsideClasses22To40) {
  struct Case {
    int difficulty, life10, chargeImpact10, life30, chargeImpact30, defaultLife;
  } cases[] = {
      // 250 × 0.5 = 125; 20 × 0.5 = 10; the default section's 100 × 0.5 = 50.
      {1, 125, 10, 250, 20, 50},
      // 250 × 0.75 = 187.5 rounds away from zero to 188.
      {2, 188, 15, 250, 20, 75},
      {3, 250, 20, 250, 20, 100},
  };
  for (const Case& c : cases) {
    Build(c.difficulty);
    SCOPED_TRACE(c.difficulty);
    EXPECT_EQ(Features(10).vie, c.life10);
    EXPECT_EQ(Features(10).charge_impact, c.chargeImpact10);
    EXPECT_EQ(Features(30).vie, c.life30);
    EXPECT_EQ(Features(30).charge_impact, c.chargeImpact30);
    EXPECT_EQ(Features(50).vie, c.defaultLife);
    // The effect attack is never eased.
    EXPECT_EQ(Features(10).corps_a_corps_impact, EFFECT_ATTACK_IMPACT);
    EXPECT_EQ(Features(10).corps_a_corps_effet, 4);
    EXPECT_FLOAT_EQ(Features(10).corps_a_corps_effet_param, 10.0f);
    // Powers and shields are not eased.
    EXPECT_EQ(Features(10).corps_a_corps_puissance, 10);
  }
}

TEST_F(FeaturesTest, ScalesAndTheOwnFileBeforeTheDefaultSection) {
  Build(3);
  const C_INSECT_FEATURES& f = Features(10);
  EXPECT_EQ(f.corps_a_corps_vitesse, 30);    // 1.5 s
  EXPECT_EQ(f.charge_vitesse, 40);           // default 2.0 s
  EXPECT_EQ(f.tir_vitesse, 30);              // default 1.5 s
  EXPECT_EQ(f.tir_impact, 4);                // default, a number
  EXPECT_EQ(f.AgrAttackLevel, -3);           // -2.5 rounds away from zero
  EXPECT_FLOAT_EQ(f.StrFleeLifeRate, 0.5f);  // floats are scaled, not rounded
  EXPECT_FLOAT_EQ(f.AgrDecreaseTime, 5000.0f);
  EXPECT_EQ(f.VisibilityRange, 500);
  EXPECT_EQ(f.VisibilityRange2, 250000);
  EXPECT_EQ(f.portee_tir, 250);
  EXPECT_EQ(f.MaxUnit, 12);
  EXPECT_EQ(f.GenericPower, 10);
  // Without a value of its own the food value is the default's generic power, not the
  // default's own food value.
  EXPECT_EQ(f.GenericPowerExp, 30);
  EXPECT_EQ(f.GenericPowerFaim, 10);
  EXPECT_EQ(Features(30).GenericPowerExp, 10);

  // Keys of the own file only.
  EXPECT_EQ(f.portee_tir_min, 40);
  EXPECT_FLOAT_EQ(f.SizeLevel1, 1.5f);
  EXPECT_FLOAT_EQ(f.SizeLevel2, 2.25f);
  EXPECT_FLOAT_EQ(f.SpeedOfGeneration, 0.5f);
  EXPECT_EQ(f.EffectZoneAtDeath, 3);
  EXPECT_FLOAT_EQ(f.ParamOfEffectZoneAtDeath, 12.5f);
  EXPECT_EQ(f.AMPHIBIAN, 0);  // only 1 counts
  EXPECT_EQ(f.ADULT_TYPE_INSECT, 30);
  EXPECT_EQ(f.GROWTH_TIME, 60000);
  EXPECT_EQ(f.GEN_POWER_FAIM_MAX, 40);
  EXPECT_EQ(f.RESOURCE_CONTRIBUTION_TYPE, 0);  // "material" is not "MATERIAL"
  const C_INSECT_FEATURES& spared = Features(30);
  EXPECT_EQ(spared.AMPHIBIAN, 1);
  EXPECT_EQ(spared.RESOURCE_CONTRIBUTION_TYPE, 1);
  EXPECT_EQ(spared.portee_tir_min, 0);
  EXPECT_FLOAT_EQ(spared.SizeLevel1, -1.0f);
  EXPECT_FLOAT_EQ(spared.ParamOfEffectZoneAtDeath, -1.0f);
  EXPECT_EQ(spared.EffectZoneAtDeath, -1);
  EXPECT_EQ(spared.GROWTH_TIME, 0);

  // 60000 × 1.0 × 2.5 ÷ 2000.
  EXPECT_EQ(f.FoodCostPerPeriod, 75);
}

TEST_F(FeaturesTest, DefaultSectionFollowsTheClassRange) {
  Build(3);
  EXPECT_EQ(Features(60).vie, 40);               // own file
  EXPECT_EQ(Features(60).GenericPowerFaim, 20);  // own file
  EXPECT_EQ(Features(60).GenericPower, 20);      // prey_predator
  EXPECT_EQ(Features(60).GenericPowerExp, 20);   // prey_predator's GenericPower
  EXPECT_EQ(Features(52).GenericPower, 10);      // sarvek_combattante
  EXPECT_EQ(Features(53).GenericPower, 20);      // prey_predator
  // A features file that does not exist: everything from the default section.
  EXPECT_EQ(Features(12).vie, 100);
  EXPECT_EQ(Features(12).corps_a_corps_vitesse, 20);
}

TEST_F(FeaturesTest, KeysInNeitherFileAreReported) {
  // The default section loses two keys; class 11's own file has neither.
  WriteIni("classes_vodizoz.ini", [] {
    std::string text = DefaultSection("sarvek_combattante", "0.01", "0.1");
    for (const char* key : {"MaxUnit=0.012\n", "tir_bouclier=0.003\n"}) text.erase(text.find(key), std::strlen(key));
    return text + DefaultSection("prey_predator", "0.02", "0.15") + WORKER_DEFAULTS;
  }());
  WriteIni("holes.ini", "[Trouee]\nvie=0.05\nMaxUnit=0.004\n");
  const std::string trace = Build(3);

  // Class 11 has MaxUnit of its own: only tir_bouclier is missing there.
  EXPECT_NE(trace.find("classe 11 (Trouee), cl\xE9 tir_bouclier"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("classe 11 (Trouee), cl\xE9 MaxUnit"), std::string::npos) << trace;
  EXPECT_NE(trace.find("classe 10 (Soldate), cl\xE9 MaxUnit"), std::string::npos) << trace;
  EXPECT_EQ(Features(11).MaxUnit, 4);
  // The value stays the reader's sentinel in thousandths.
  EXPECT_EQ(Features(11).tir_bouclier, -9999000);
  EXPECT_EQ(Features(10).MaxUnit, -9999000);
  // Prey classes read their own default section, which is complete.
  EXPECT_EQ(trace.find("classe 60"), std::string::npos) << trace;
}

// A class's power is held to what a strength can be made of: a default section that
// lost the key (an empty or cut file) or gives a negative power gives none, a huge one
// a thousand a health point, so that the strengths a perception sums stay numbers.
TEST_F(FeaturesTest, TheGenericPowerIsHeldToItsRange) {
  struct Case {
    const char* text;
    int32_t power;
  } cases[] = {{nullptr, 0}, {"-0.5", 0}, {"1e30", 1000000}, {"0.02", 20}};
  for (const Case& c : cases) {
    std::string section = DefaultSection("prey_predator", c.text ? c.text : "0", "0.15");
    if (!c.text) section.erase(section.find("GenericPower=0\n"), std::strlen("GenericPower=0\n"));
    WriteIni("classes_vodizoz.ini", DefaultSection("sarvek_combattante", "0.01", "0.1") + section + WORKER_DEFAULTS);
    Build(3);
    EXPECT_EQ(Features(53).GenericPower, c.power) << (c.text ? c.text : "absent");
  }
}

// A class's life is held to what damage and healing can be taken from and added to:
// none below nothing, a million health points at most; its healing period to none
// below nothing (a step's healing), so that the timer it feeds stays a number.
TEST_F(FeaturesTest, TheLifeAndItsHealingAreHeldToTheirRanges) {
  struct Case {
    const char* key;
    const char* text;
    int32_t held;
  } cases[] = {{"vie", "-2147483648", 0},
               {"vie", "-0.5", 0},
               {"vie", "1e30", 1000000000},
               {"vie", "0.15", 150},
               {"recuperation_vie", "-2147483648", 0},
               {"recuperation_vie", "-1", 0},
               {"recuperation_vie", "0.02", 20}};
  for (const Case& c : cases) {
    std::string section = DefaultSection("prey_predator", "0", "0.15");
    const std::string key = std::string("\n") + c.key + "=";
    const size_t at = section.find(key) + key.size();
    section.replace(at, section.find('\n', at) - at, c.text);
    WriteIni("classes_vodizoz.ini", DefaultSection("sarvek_combattante", "0.01", "0.1") + section + WORKER_DEFAULTS);
    Build(3);
    const C_INSECT_FEATURES& f = Features(53);
    EXPECT_EQ(std::string(c.key) == "vie" ? f.vie : f.recuperation_vie, c.held) << c.key << " = " << c.text;
  }
}

// A group holds at most 33 members: a larger size from the file is held there, so
// that a lay batch of that size stays a count a saved heap may hold.
TEST_F(FeaturesTest, TheGroupSizeIsHeldToTheMembersAGroupHolds) {
  struct Case {
    const char* text;
    int32_t size;
  } cases[] = {{"2147483647", 33}, {"1e30", 33}, {"0.034", 33}, {"0.033", 33}, {"0.012", 12}};
  for (const Case& c : cases) {
    WriteIni("holes.ini", std::string("[Trouee]\nvie=0.05\nMaxUnit=") + c.text + "\n");
    Build(3);
    EXPECT_EQ(Features(11).MaxUnit, c.size) << c.text;
  }
}

TEST_F(FeaturesTest, CompleteDataTracesNothingButBadAdultClasses) {
  const std::string trace = Build(2);
  // Class 30 names adult class 110, which is no class: it grows into nothing.
  EXPECT_EQ(Features(30).ADULT_TYPE_INSECT, -1);
  EXPECT_NE(trace.find("ADULT_TYPE_INSECT 110"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("absente"), std::string::npos) << trace;
}

TEST_F(FeaturesTest, FoodCostNeedsTheHungerKeyAndAFrequency) {
  WriteIni("THE_ANTHILLS.INI", "[Statistics]\n");
  Build(3);
  EXPECT_EQ(Features(10).FoodCostPerPeriod, 0);
  WriteIni("THE_ANTHILLS.INI", "[Hunger]\nFoodPointsPerHungerPoint=2.5\n");
  IniVariables.HUNGER_UPDATE_FREQUENCY = 0;
  Build(3);
  EXPECT_EQ(Features(10).FoodCostPerPeriod, 0);
}

TEST_F(FeaturesTest, WorkerFeaturesAndTheirDefaultKeys) {
  Build(3);
  const C_WORKER_FEATURES& w = *lpInsecteTypes->GetWorkerFeatures(0);
  EXPECT_EQ(w.TimeToRepairRoom, 2500);        // own file
  EXPECT_EQ(w.TimeToExtractRessource, 3000);  // default section
  EXPECT_EQ(w.TimeToBuildRoom, 10000);
  EXPECT_EQ(w.TimeToMilkGreenFly, 4000);
  EXPECT_EQ(w.TimeToNurse, 5000);
  EXPECT_FLOAT_EQ(w.PourcentNurse, 12.5f);  // a float, not rounded
  EXPECT_EQ(w.MaxNbFoodSamplesCollectOnce, 2);
  EXPECT_EQ(w.MaxNbMaterialSamplesCollectOnce, 2);
  EXPECT_EQ(w.MaxNbFoodSamplesCarried, 4);
  EXPECT_EQ(w.MaxNbEggsCarried, 3);
  EXPECT_EQ(w.MaxNbMyceliumSamplesCarried, 2);
  // The default section is read under other keys for these two.
  EXPECT_EQ(w.MaxNbMaterialSamplesCarried, 5);
  EXPECT_EQ(w.MaxNbMiellatSamplesCarried, 2);
  // A worker slot whose class has no features file takes the defaults.
  EXPECT_EQ(lpInsecteTypes->GetWorkerFeatures(10)->TimeToRepairRoom, 6000);
}

TEST(EffectAttack, ParsesTheTextAfterEFFET) {
  struct Case {
    const char* text;
    bool effect;
    int type;
    float param;
  } cases[] = {
      {"EFFET 3 25.5", true, 3, 25.5f}, {"EFFET 4 10", true, 4, 10.0f}, {"EFFET\t5\t1.5", true, 5, 1.5f},
      {"EFFET  6 2", true, 6, 2.0f},  // a second blank before the type
      {"EFFET 7", true, 7, 0.0f},     // no parameter
      {"EFFET", true, 0, 0.0f},       // neither
      {"EFFETS 8 1", true, 8, 1.0f},  // only the first five letters count
      {"effet 3 2", false, 0, 0.0f},  // case-sensitive
      {"NONE", false, 0, 0.0f},         {"0.25", false, 0, 0.0f},       {"", false, 0, 0.0f},
  };
  for (const Case& c : cases) {
    int32_t type = -1;
    float param = -1.0f;
    EXPECT_EQ(ParseEffectAttack(c.text, type, param), c.effect) << c.text;
    if (!c.effect) continue;
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_FLOAT_EQ(param, c.param) << c.text;
  }
}

TEST(Rounding, HalfAwayFromZeroWithinTheIntRange) {
  struct Case {
    double value;
    int32_t expected;
  } cases[] = {{0.5, 1},           {1.49, 1},
               {-0.5, -1},         {-2.5, -3},
               {187.5, 188},       {-9999000.0, -9999000},
               {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfAway(c.value), c.expected) << c.value;
}

TEST(Interpolation, BetweenTwoRecords) {
  C_INSECT_FEATURES first, last;
  first.vie = 100;
  last.vie = 301;
  first.tir_impact = 301;
  last.tir_impact = 100;
  first.AgrHealthInfluence = 1.0f;
  last.AgrHealthInfluence = 2.0f;
  first.VisibilityRange = 100;
  first.VisibilityRange2 = 10000;
  last.VisibilityRange = 300;
  last.VisibilityRange2 = 90000;
  first.FoodCostPerPeriod = 10;
  last.FoodCostPerPeriod = 20;
  first.MaxUnit = 6;
  last.MaxUnit = 12;
  first.corps_a_corps_effet = 2;
  last.corps_a_corps_effet = 5;
  first.SizeLevel1 = 1.0f;
  last.SizeLevel1 = 3.0f;
  first.ADULT_TYPE_INSECT = 30;
  last.ADULT_TYPE_INSECT = -1;
  first.portee_tir_min = 40;

  C_INSECT_FEATURES own;
  own.CopyFrom(first);
  EXPECT_EQ(own.portee_tir_min, 0);  // never copied
  own.Interpolate(first, last, 0.5f);
  EXPECT_EQ(own.vie, 200);         // 200.5 truncated
  EXPECT_EQ(own.tir_impact, 200);  // 301 - 100.5 = 200.5 truncated
  EXPECT_FLOAT_EQ(own.AgrHealthInfluence, 1.5f);
  EXPECT_EQ(own.VisibilityRange, 200);
  EXPECT_EQ(own.VisibilityRange2, 50000);  // interpolated, not 200²
  EXPECT_EQ(own.FoodCostPerPeriod, 15);
  // Not interpolated: they keep the copy's values.
  EXPECT_EQ(own.MaxUnit, 6);
  EXPECT_EQ(own.corps_a_corps_effet, 2);
  EXPECT_FLOAT_EQ(own.SizeLevel1, 1.0f);
  EXPECT_EQ(own.ADULT_TYPE_INSECT, 30);

  own.Interpolate(first, last, 0.0f);
  EXPECT_EQ(own.vie, 100);
  own.Interpolate(first, last, 1.0f);
  EXPECT_EQ(own.vie, 301);
  EXPECT_EQ(own.tir_impact, 100);
}

TEST(Interpolation, DefaultRecordIsZeroButTheAdultClass) {
  C_INSECT_FEATURES f;
  EXPECT_EQ(f.vie, 0);
  EXPECT_EQ(f.FoodCostPerPeriod, 0);
  EXPECT_FLOAT_EQ(f.SizeLevel1, 0.0f);
  EXPECT_EQ(f.ADULT_TYPE_INSECT, -1);
}

}  // namespace
