/*
 * Checks that cIniVariables takes each tuning value from its INI file, falls back to the right
 * default, and refuses an unusable quadtree square size in CheckValues. The table kKeys drives
 * three of the tests: all keys written, no file at all, and each key left out in turn. The
 * constructor does the reading, so the files must be in place before the object is built. The
 * other tests write small files of their own or use the sample game's data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "core/IniVariables.h"
#include "tests/support/TestSupport.h"

namespace {

using V = cIniVariables;

// One tuning key: where it lives, the text a fixture gives it, the value that
// text reads as, and the default when it is absent.
struct Key {
  // The name below the INI folder. Rows of one file must spell it identically, since WriteAllKeys
  // groups them by the exact text; another letter case would start a second file.
  const char* file;
  // Rows of the same section must stand together within a file. WriteAllKeys writes a header
  // whenever the section changes, and a section that came back later would be written twice, while
  // the INI reader searches only the first of that name.
  const char* section;
  const char* key;
  // The text placed after '=' as it stands. It must read as something other than the default, or
  // the tests could not tell a value that was read from one that was not.
  const char* text;
  // Compared as a double after the member has been widened, so a fraction must be exact in binary,
  // as 7.25 or 0.125 are. With 0.1 a float member would widen to about 0.100000001 and fail the
  // comparison.
  double value;
  // What the object must hold when the key, its section or its whole file is missing.
  double absent;
  // Reads one member and converts it to double, so that integers, floats and table entries all
  // pass through the same comparison.
  std::function<double(const V&)> field;
};

// A new tuning key needs one row here to be covered by the three table-driven tests. The player
// influences all go to row 9 of their table, in columns 1, 2, 3, 5 and 6; column 4 has no key.
// Their values must not be 0, because the tests also count the entries that are not 0 and expect
// five in each table.
const Key kKeys[] = {
    {"ParamIa.INI", "COLLISION", "MIN_SIZE_TO_MANAGE_COLLISION", "3.5", 3.5, -1.0,
     [](const V& v) { return v.MIN_SIZE_TO_MANAGE_COLLISION; }},
    {"ParamIa.INI", "IA_Generale", "IA_MANAGE_TIME", "1500", 1500, 0, [](const V& v) { return v.IA_MANAGE_TIME; }},
    {"ParamIa.INI", "IA_Generale", "MINIMAL_CHARGE_DISTANCE", "140", 140, 0,
     [](const V& v) { return v.MINIMAL_CHARGE_DISTANCE; }},
    {"ParamIa.INI", "IA_Generale", "MINIMAL_FIRE_DISTANCE", "-20", -20, 0,
     [](const V& v) { return v.MINIMAL_FIRE_DISTANCE; }},
    {"ParamIa.INI", "IA_Agressivite", "AGR_UPDATE_FREQUENCY", "1100", 1100, 0,
     [](const V& v) { return v.AGR_UPDATE_FREQUENCY; }},
    {"ParamIa.INI", "IA_Agressivite", "AGR_MAX_VARIATION", "7.25", 7.25, 0,
     [](const V& v) { return v.AGR_MAX_VARIATION; }},
    {"ParamIa.INI", "IA_Agressivite", "AGR_COEF_WHEN_ENNEMY_IN_MY_AH", "2.5", 2.5, 0,
     [](const V& v) { return v.AGR_COEF_WHEN_ENNEMY_IN_MY_AH; }},
    {"ParamIa.INI", "IA_Agressivite", "AGR_COEF_WHEN_IA_ATTACK_OTHER_AH", "1.75", 1.75, 0,
     [](const V& v) { return v.AGR_COEF_WHEN_IA_ATTACK_OTHER_AH; }},
    {"ParamIa.INI", "IA_Stress", "STRESS_UPDATE_FREQUENCY", "1200", 1200, 0,
     [](const V& v) { return v.STRESS_UPDATE_FREQUENCY; }},
    {"ParamIa.INI", "IA_Stress", "STRESS_MAX_VARIATION", "6.5", 6.5, 0,
     [](const V& v) { return v.STRESS_MAX_VARIATION; }},
    {"ParamIa.INI", "IA_Stress", "STRESS_PANIC_LEVEL_PATROL_FACTOR", "0.75", 0.75, 1.0,
     [](const V& v) { return v.STRESS_PANIC_LEVEL_PATROL_FACTOR; }},
    {"ParamIa.INI", "IA_Hunger", "HUNGER_UPDATE_FREQUENCY", "2500", 2500, 0,
     [](const V& v) { return v.HUNGER_UPDATE_FREQUENCY; }},
    {"ParamIa.INI", "WINTER_MANAGE", "BASE_FOOD_PER_UNIT_FOR_WINTER", "4.5", 4.5, 0,
     [](const V& v) { return v.BASE_FOOD_PER_UNIT_FOR_WINTER; }},
    {"ParamIa.INI", "WINTER_MANAGE", "NB_MIN_FIGHTERS_AFTER_WINTER", "6", 6, 0,
     [](const V& v) { return v.NB_MIN_FIGHTERS_AFTER_WINTER; }},
    {"ParamIa.INI", "WINTER_MANAGE", "NB_MIN_WORKERSS_AFTER_WINTER", "8", 8, 0,
     [](const V& v) { return v.NB_MIN_WORKERSS_AFTER_WINTER; }},
    {"ParamIa.INI", "RESOURCES_ZONES_MANAGE", "NbPointsToDomineAZone", "120", 120, -1,
     [](const V& v) { return v.NbPointsToDomineAZone; }},
    {"ParamIa.INI", "RESOURCES_ZONES_MANAGE", "PercentOfZoneCollectedToFixZone", "55", 55, -1,
     [](const V& v) { return v.PercentOfZoneCollectedToFixZone; }},
    {"ParamIa.INI", "Player_Agr_Influence", "AGR_PLAYER_ATTACK_INFLUENCE", "1.5", 1.5, 0,
     [](const V& v) { return v.AgrVariationTable[9][1]; }},
    {"ParamIa.INI", "Player_Agr_Influence", "AGR_PLAYER_FLEE_INFLUENCE", "-2.25", -2.25, 0,
     [](const V& v) { return v.AgrVariationTable[9][2]; }},
    {"ParamIa.INI", "Player_Agr_Influence", "AGR_PLAYER_GOTO_INFLUENCE", "2.5", 2.5, 0,
     [](const V& v) { return v.AgrVariationTable[9][3]; }},
    {"ParamIa.INI", "Player_Agr_Influence", "AGR_PLAYER_GUARD_INFLUENCE", "0.5", 0.5, 0,
     [](const V& v) { return v.AgrVariationTable[9][5]; }},
    {"ParamIa.INI", "Player_Agr_Influence", "AGR_PLAYER_PATROL_INFLUENCE", "0.25", 0.25, 0,
     [](const V& v) { return v.AgrVariationTable[9][6]; }},
    {"ParamIa.INI", "Player_Stress_Influence", "STRESS_PLAYER_ATTACK_INFLUENCE", "3.5", 3.5, 0,
     [](const V& v) { return v.StressVariationTable[9][1]; }},
    {"ParamIa.INI", "Player_Stress_Influence", "STRESS_PLAYER_FLEE_INFLUENCE", "-1.5", -1.5, 0,
     [](const V& v) { return v.StressVariationTable[9][2]; }},
    {"ParamIa.INI", "Player_Stress_Influence", "STRESS_PLAYER_GOTO_INFLUENCE", "1.25", 1.25, 0,
     [](const V& v) { return v.StressVariationTable[9][3]; }},
    {"ParamIa.INI", "Player_Stress_Influence", "STRESS_PLAYER_GUARD_INFLUENCE", "-0.5", -0.5, 0,
     [](const V& v) { return v.StressVariationTable[9][5]; }},
    {"ParamIa.INI", "Player_Stress_Influence", "STRESS_PLAYER_PATROL_INFLUENCE", "0.125", 0.125, 0,
     [](const V& v) { return v.StressVariationTable[9][6]; }},
    {"qsp.ini", "QSP_INIT", "SizeOfQspSquare", "400.0", 400.0, 0, [](const V& v) { return v.SizeOfQspSquare; }},
    {"Upgrades.ini", "UPGRADES", "GenPowerOfEnnemiesKilledToUpgrade", "250", 250, 99999,
     [](const V& v) { return v.GenPowerOfEnnemiesKilledToUpgrade; }},
    {"Upgrades.ini", "UPGRADES", "CoefUpgradeDetectionDistance", "1.25", 1.25, 1.0,
     [](const V& v) { return v.CoefUpgradeDetectionDistance; }},
    {"Upgrades.ini", "UPGRADES", "CoefUpgradeFireDistance", "1.5", 1.5, 1.0,
     [](const V& v) { return v.CoefUpgradeFireDistance; }},
    {"Upgrades.ini", "UPGRADES", "CoefUpgradeFirePower", "1.75", 1.75, 1.0,
     [](const V& v) { return v.CoefUpgradeFirePower; }},
    {"Upgrades.ini", "UPGRADES", "CoefUpgradeFireShield", "2.0", 2.0, 1.0,
     [](const V& v) { return v.CoefUpgradeFireShield; }},
    {"Upgrades.ini", "UPGRADES", "CoefUpgradeMaxHitPoints", "2.25", 2.25, 1.0,
     [](const V& v) { return v.CoefUpgradeMaxHitPoints; }},
    {"Upgrades.ini", "UPGRADES", "CoefUpgradeMeleePower", "2.5", 2.5, 1.0,
     [](const V& v) { return v.CoefUpgradeMeleePower; }},
    {"Upgrades.ini", "UPGRADES", "CoefUpgradeMeleeShield", "2.75", 2.75, 1.0,
     [](const V& v) { return v.CoefUpgradeMeleeShield; }},
    {"Upgrades.ini", "UPGRADES", "CoefUpgradeRegenerationSpeed", "3.0", 3.0, 1.0,
     [](const V& v) { return v.CoefUpgradeRegenerationSpeed; }},
    {"GROUNDSELECT.INI", "INIT", "MIN_RADIUS", "12.5", 12.5, 10.0, [](const V& v) { return v.MIN_RADIUS; }},
    {"GROUNDSELECT.INI", "INIT", "EXECUTION_TIME", "700", 700, 5000, [](const V& v) { return v.EXECUTION_TIME; }},
    {"GROUNDSELECT.INI", "INIT", "FRAME_RATE", "20", 20, 1, [](const V& v) { return v.FRAME_RATE; }},
    {"THE_ANTHILLS.INI", "Statistics", "FoodNeedEvalTimeInLayCartridges", "61000", 61000, 100000000,
     [](const V& v) { return v.FoodNeedEvalTimeInLayCartridges; }},
    {"THE_ANTHILLS.INI", "Statistics", "FoodNeedEvaluationTime", "62000", 62000, 100000000,
     [](const V& v) { return v.FoodNeedEvaluationTime; }},
    {"THE_ANTHILLS.INI", "Statistics", "FoodNeedRefreshTime", "6000", 6000, 100000000,
     [](const V& v) { return v.FoodNeedRefreshTime; }},
    {"THE_ANTHILLS.INI", "StarvingDeath", "MaxTimeAtFullHungerBeforeStarving", "63000", 63000, 100000000,
     [](const V& v) { return v.MaxTimeAtFullHungerBeforeStarving; }},
    {"THE_ANTHILLS.INI", "StarvingDeath", "MinTimeBetweenTwoStarvingDeathsOfSameCamp", "21000", 21000, 100000000,
     [](const V& v) { return v.MinTimeBetweenTwoStarvingDeathsOfSameCamp; }},
    {"THE_ANTHILLS.INI", "StarvingDeath", "iIhmInsectFoodCostToKill", "11", 11, 100000000,
     [](const V& v) { return v.iIhmInsectFoodCostToKill; }},
    {"THE_ANTHILLS.INI", "BloodLust", "BloodLustTime", "16000", 16000, 100000000,
     [](const V& v) { return v.BloodLustTime; }},
    {"THE_ANTHILLS.INI", "BloodLust", "BloodLustStrengthMultiplicator", "1.5", 1.5, 100.0,
     [](const V& v) { return v.BloodLustStrengthMultiplicator; }},
    {"THE_ANTHILLS.INI", "BloodLust", "BloodLustSpeedMultiplicator", "1.25", 1.25, 10.0,
     [](const V& v) { return v.BloodLustSpeedMultiplicator; }},
    {"MISC.INI", "Scale", "Outdoor", "0.5", 0.5, 1.0, [](const V& v) { return v.Outdoor; }},
    {"MISC.INI", "Scale", "Indoor", "3.0", 3.0, 4.0, [](const V& v) { return v.Indoor; }},
};

// Writes the fixture files with every key of the table, one section after another
// in the order of the table, lines ended with CRLF; all but the key to skip.
void WriteAllKeys(const TempDataFolder& folder, const Key* skip = nullptr) {
  std::map<std::string, std::string> files;
  // The section last opened in each file. It starts out empty, which differs from every section
  // name in the table, so the first key of a file always gets a header.
  std::map<std::string, std::string> lastSection;
  for (const Key& k : kKeys) {
    // Compares addresses, so skip must point into kKeys itself; a copy of a row would skip
    // nothing. The test comes before the header is written: leaving out the only key of COLLISION
    // drops the section too, and leaving out SizeOfQspSquare means that qsp.ini is not written at
    // all.
    if (&k == skip) continue;
    std::string& text = files[k.file];
    // The three IA_Generale rows, for example, give one "[IA_Generale]" line followed by their
    // three key lines.
    if (lastSection[k.file] != k.section) {
      text += std::string("[") + k.section + "]\r\n";
      lastSection[k.file] = k.section;
    }
    text += std::string(k.key) + "=" + k.text + "\r\n";
  }
  // Written only now, when the text of each file is complete, so each file is written once.
  for (const auto& [name, text] : files) folder.Write("INI/" + name, text);
}

// Counts the entries of a level-by-action table that are not 0.
int NonZero(const float (&table)[V::NB_ORDER_LEVELS][V::NB_ACTION_CODES]) {
  int count = 0;
  // The comparison yields 0 or 1, which is added to the count. The parameter is a reference to the
  // whole array, so its two dimensions stay part of the type and a table of another shape does not
  // compile.
  for (const auto& row : table)
    for (float entry : row) count += entry != 0.0f;
  return count;
}

TEST(IniVariables, EveryValueIsReadFromItsFile) {
  TempDataFolder folder;
  WriteAllKeys(folder);
  V values;
  for (const Key& k : kKeys) EXPECT_DOUBLE_EQ(k.field(values), k.value) << k.file << " " << k.key;
  // Five influence keys fill five entries. The rows above check those entries themselves; the
  // count shows that no other entry was touched.
  EXPECT_EQ(NonZero(values.AgrVariationTable), 5);
  EXPECT_EQ(NonZero(values.StressVariationTable), 5);
  EXPECT_NO_THROW(values.CheckValues());
}

TEST(IniVariables, EveryValueHasItsDefaultWithoutFiles) {
  TempDataFolder folder;
  // Building the object without any file must not throw. The refusal is left to CheckValues, which
  // is not called here because the default square size of 0 would make it throw.
  V values;
  for (const Key& k : kKeys) EXPECT_DOUBLE_EQ(k.field(values), k.absent) << k.file << " " << k.key;
  EXPECT_EQ(NonZero(values.AgrVariationTable), 0);
  EXPECT_EQ(NonZero(values.StressVariationTable), 0);
}

TEST(IniVariables, AKeyMissingFromItsFileTakesItsDefault) {
  // Each file present but with one key left out: that key alone falls back.
  for (const Key& missing : kKeys) {
    // A fresh folder on every round, so that no file from the round before can supply the missing
    // key.
    TempDataFolder folder;
    // missing is a reference into kKeys, so its address is the one WriteAllKeys looks for.
    WriteAllKeys(folder, &missing);
    V values;
    for (const Key& k : kKeys)
      EXPECT_DOUBLE_EQ(k.field(values), &k == &missing ? k.absent : k.value)
          << "without " << missing.key << ": " << k.key;
  }
}

TEST(IniVariables, PlayerInfluenceFillsOnlyItsOwnEntry) {
  TempDataFolder folder;
  // A single key, with lines ended by LF alone where the table tests use CRLF. The count of 1 and
  // the empty stress table show that the value reaches neither a neighbour nor the other table.
  folder.Write("INI/ParamIa.INI", "[Player_Agr_Influence]\nAGR_PLAYER_GOTO_INFLUENCE=2.5\n");
  V values;
  EXPECT_FLOAT_EQ(values.AgrVariationTable[9][3], 2.5f);
  EXPECT_EQ(values.AgrVariationTable[9][4], 0.0f);
  EXPECT_EQ(NonZero(values.AgrVariationTable), 1);
  EXPECT_EQ(NonZero(values.StressVariationTable), 0);
}

// A scale far beyond any model's size (or none at all) takes its default.
TEST(IniVariables, ScalesOutsideTheirRangeTakeTheirDefaults) {
  struct Case {
    const char* value;
    float outdoor, indoor;
  };
  // A value outside the range is replaced by the default, not cut to the nearest limit: 2147483647
  // gives 1 and 4, not 100. The value 100 itself is still accepted, while 0 and below are not. The
  // two defaults differ, so exchanging the outdoor and indoor scales would show.
  const Case cases[] = {{"2.5", 2.5f, 2.5f},
                        {"100", 100.0f, 100.0f},
                        {"0", 1.0f, 4.0f},
                        {"-1", 1.0f, 4.0f},
                        {"2147483647", 1.0f, 4.0f},
                        {"-2147483648", 1.0f, 4.0f},
                        {"100000000000000000000", 1.0f, 4.0f}};
  for (const Case& c : cases) {
    TempDataFolder folder;
    folder.Write("INI/MISC.INI", std::string("[Scale]\nOutdoor=") + c.value + "\nIndoor=" + c.value + "\n");
    V values;
    EXPECT_FLOAT_EQ(values.Outdoor, c.outdoor) << c.value;
    EXPECT_FLOAT_EQ(values.Indoor, c.indoor) << c.value;
  }
}

TEST(IniVariables, QuadtreeSquareSizeMustBePositive) {
  struct Case {
    const char* qsp;  // contents of qsp.ini, null for no file
    bool accepted;
  };
  // A missing file and a missing key both leave the default of 0, which is refused like a written
  // 0. The "nan" row must fail too: a NaN makes size <= 0 false, so a check written that way would
  // let one through. The 0.5 row shows that a size below 1 is allowed.
  const Case cases[] = {
      {nullptr, false},
      {"[QSP_INIT]\n", false},
      {"[QSP_INIT]\nSizeOfQspSquare=0\n", false},
      {"[QSP_INIT]\nSizeOfQspSquare=-200.0\n", false},
      {"[QSP_INIT]\nSizeOfQspSquare=nan\n", false},
      {"[QSP_INIT]\nSizeOfQspSquare=0.5\n", true},
      {"[QSP_INIT]\nSizeOfQspSquare=400\n", true},
  };
  for (const Case& c : cases) {
    TempDataFolder folder;
    if (c.qsp) folder.Write("INI/qsp.ini", c.qsp);
    // Built outside the try block: a bad size must not throw here, only in CheckValues.
    V values;
    if (c.accepted) {
      EXPECT_NO_THROW(values.CheckValues()) << (c.qsp ? c.qsp : "no file");
    } else {
      bool thrown = false;
      try {
        values.CheckValues();
      } catch (const char* text) {
        // Only a const char* that is neither null nor empty counts as the refusal. An exception of
        // another type is not caught here and fails the test.
        thrown = text && std::strlen(text) > 0;
      }
      EXPECT_TRUE(thrown) << (c.qsp ? c.qsp : "no file");
    }
  }
}

TEST(IniVariables, TheSampleGameHasUsableValues) {
  std::filesystem::path previous = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back as soon as the object is
  // built and before any check. The checks can run afterwards because the values are already in
  // memory.
  std::filesystem::current_path(BuiltDataFolder());
  V values;
  std::filesystem::current_path(previous);
  EXPECT_NO_THROW(values.CheckValues());
  // The square size and the four times below default to 0, so a value above 0 also proves that the
  // sample files were found and hold these keys. The two scales default to 1 and 4, so for them
  // the check shows only that the result is usable.
  EXPECT_GT(values.SizeOfQspSquare, 0.0f);
  EXPECT_GT(values.IA_MANAGE_TIME, 0);
  EXPECT_GT(values.AGR_UPDATE_FREQUENCY, 0);
  EXPECT_GT(values.STRESS_UPDATE_FREQUENCY, 0);
  EXPECT_GT(values.HUNGER_UPDATE_FREQUENCY, 0);
  EXPECT_GT(values.Indoor, 0.0f);
  EXPECT_GT(values.Outdoor, 0.0f);
}

}  // namespace
