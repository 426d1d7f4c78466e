/*
 * Fills one global object with tuning numbers and later checks the single value the program cannot
 * run without. The constructor works in six scoped blocks, each opening one INI reader, copying
 * its keys into fields and letting the reader go before the next one opens. It reports nothing, so
 * a value that could not be read survives only as its default. CheckValues is the second step, for
 * a point where an exception can be caught, and it judges SizeOfQspSquare alone.
 */
#include "core/IniVariables.h"

#include <filesystem>
#include <string>

#include "core/Erreur.h"
#include "core/IniFile.h"

// C++ leaves open the order in which globals of different source files are built, so another
// global's constructor must not count on these values: it may still find zeros here.
cIniVariables IniVariables;

namespace {
constexpr int kSectionCapacity = 1024;
// Row index into both variation tables, so it must stay below NB_ORDER_LEVELS (11); the action
// codes are columns and must stay below NB_ACTION_CODES (38).
constexpr int kPlayerLevel = 9;
// Action codes of the player's influence keys.
constexpr int kAttack = 1, kFlee = 2, kGoto = 3, kGuard = 5, kPatrol = 6;
}  // namespace

// The empty braces zero both tables, so cells that no key fills read as 0. The other fields have
// no initializer and depend on the assignments below: a new field needs its own line here.
cIniVariables::cIniVariables() : AgrVariationTable{}, StressVariationTable{} {
  {
    cIniFile ini("ParamIa.INI", nullptr, kSectionCapacity);
    MIN_SIZE_TO_MANAGE_COLLISION = ini.GetFloat("COLLISION", "MIN_SIZE_TO_MANAGE_COLLISION", -1.0f);
    IA_MANAGE_TIME = ini.GetInt("IA_Generale", "IA_MANAGE_TIME", 0);
    MINIMAL_CHARGE_DISTANCE = ini.GetInt("IA_Generale", "MINIMAL_CHARGE_DISTANCE", 0);
    MINIMAL_FIRE_DISTANCE = ini.GetInt("IA_Generale", "MINIMAL_FIRE_DISTANCE", 0);
    AGR_UPDATE_FREQUENCY = ini.GetInt("IA_Agressivite", "AGR_UPDATE_FREQUENCY", 0);
    AGR_MAX_VARIATION = ini.GetFloat("IA_Agressivite", "AGR_MAX_VARIATION", 0.0f);
    AGR_COEF_WHEN_ENNEMY_IN_MY_AH = ini.GetFloat("IA_Agressivite", "AGR_COEF_WHEN_ENNEMY_IN_MY_AH", 0.0f);
    AGR_COEF_WHEN_IA_ATTACK_OTHER_AH = ini.GetFloat("IA_Agressivite", "AGR_COEF_WHEN_IA_ATTACK_OTHER_AH", 0.0f);
    STRESS_UPDATE_FREQUENCY = ini.GetInt("IA_Stress", "STRESS_UPDATE_FREQUENCY", 0);
    STRESS_MAX_VARIATION = ini.GetFloat("IA_Stress", "STRESS_MAX_VARIATION", 0.0f);
    STRESS_PANIC_LEVEL_PATROL_FACTOR = ini.GetFloat("IA_Stress", "STRESS_PANIC_LEVEL_PATROL_FACTOR", 1.0f);
    HUNGER_UPDATE_FREQUENCY = ini.GetInt("IA_Hunger", "HUNGER_UPDATE_FREQUENCY", 0);
    BASE_FOOD_PER_UNIT_FOR_WINTER = ini.GetFloat("WINTER_MANAGE", "BASE_FOOD_PER_UNIT_FOR_WINTER", 0.0f);
    NB_MIN_FIGHTERS_AFTER_WINTER = ini.GetInt("WINTER_MANAGE", "NB_MIN_FIGHTERS_AFTER_WINTER", 0);
    NB_MIN_WORKERSS_AFTER_WINTER = ini.GetInt("WINTER_MANAGE", "NB_MIN_WORKERSS_AFTER_WINTER", 0);
    // An absent key gives -1 here, which can be told from a stored 0; with the 0 defaults above
    // the two look alike.
    NbPointsToDomineAZone = ini.GetInt("RESOURCES_ZONES_MANAGE", "NbPointsToDomineAZone", -1);
    PercentOfZoneCollectedToFixZone = ini.GetInt("RESOURCES_ZONES_MANAGE", "PercentOfZoneCollectedToFixZone", -1);

    // Points at one row, so the action code alone picks the cell: AGR_PLAYER_GUARD_INFLUENCE lands
    // in AgrVariationTable[9][5]. Column 4 has no key and stays 0.
    float* agr = AgrVariationTable[kPlayerLevel];
    agr[kAttack] = ini.GetFloat("Player_Agr_Influence", "AGR_PLAYER_ATTACK_INFLUENCE", 0.0f);
    agr[kFlee] = ini.GetFloat("Player_Agr_Influence", "AGR_PLAYER_FLEE_INFLUENCE", 0.0f);
    agr[kGoto] = ini.GetFloat("Player_Agr_Influence", "AGR_PLAYER_GOTO_INFLUENCE", 0.0f);
    agr[kGuard] = ini.GetFloat("Player_Agr_Influence", "AGR_PLAYER_GUARD_INFLUENCE", 0.0f);
    agr[kPatrol] = ini.GetFloat("Player_Agr_Influence", "AGR_PLAYER_PATROL_INFLUENCE", 0.0f);
    float* stress = StressVariationTable[kPlayerLevel];
    stress[kAttack] = ini.GetFloat("Player_Stress_Influence", "STRESS_PLAYER_ATTACK_INFLUENCE", 0.0f);
    stress[kFlee] = ini.GetFloat("Player_Stress_Influence", "STRESS_PLAYER_FLEE_INFLUENCE", 0.0f);
    stress[kGoto] = ini.GetFloat("Player_Stress_Influence", "STRESS_PLAYER_GOTO_INFLUENCE", 0.0f);
    stress[kGuard] = ini.GetFloat("Player_Stress_Influence", "STRESS_PLAYER_GUARD_INFLUENCE", 0.0f);
    stress[kPatrol] = ini.GetFloat("Player_Stress_Influence", "STRESS_PLAYER_PATROL_INFLUENCE", 0.0f);
  }
  {
    cIniFile ini("qsp.ini", nullptr, kSectionCapacity);
    // The default of 0 is a value CheckValues refuses, so a missing file or key cannot pass
    // unnoticed.
    SizeOfQspSquare = ini.GetFloat("QSP_INIT", "SizeOfQspSquare", 0.0f);
  }
  {
    cIniFile ini("Upgrades.ini", nullptr, kSectionCapacity);
    GenPowerOfEnnemiesKilledToUpgrade = ini.GetInt("UPGRADES", "GenPowerOfEnnemiesKilledToUpgrade", 99999);
    CoefUpgradeDetectionDistance = ini.GetFloat("UPGRADES", "CoefUpgradeDetectionDistance", 1.0f);
    CoefUpgradeFireDistance = ini.GetFloat("UPGRADES", "CoefUpgradeFireDistance", 1.0f);
    CoefUpgradeFirePower = ini.GetFloat("UPGRADES", "CoefUpgradeFirePower", 1.0f);
    CoefUpgradeFireShield = ini.GetFloat("UPGRADES", "CoefUpgradeFireShield", 1.0f);
    CoefUpgradeMaxHitPoints = ini.GetFloat("UPGRADES", "CoefUpgradeMaxHitPoints", 1.0f);
    CoefUpgradeMeleePower = ini.GetFloat("UPGRADES", "CoefUpgradeMeleePower", 1.0f);
    CoefUpgradeMeleeShield = ini.GetFloat("UPGRADES", "CoefUpgradeMeleeShield", 1.0f);
    CoefUpgradeRegenerationSpeed = ini.GetFloat("UPGRADES", "CoefUpgradeRegenerationSpeed", 1.0f);
  }
  {
    cIniFile ini("GROUNDSELECT.INI", nullptr, kSectionCapacity);
    MIN_RADIUS = ini.GetFloat("INIT", "MIN_RADIUS", 10.0f);
    EXECUTION_TIME = ini.GetInt("INIT", "EXECUTION_TIME", 5000);
    FRAME_RATE = ini.GetInt("INIT", "FRAME_RATE", 1);
  }
  {
    cIniFile ini("THE_ANTHILLS.INI", nullptr, kSectionCapacity);
    // The default of 100000000 fits in int32_t, whose limit is 2147483647; a sum of 22 such values
    // would not.
    FoodNeedEvalTimeInLayCartridges = ini.GetInt("Statistics", "FoodNeedEvalTimeInLayCartridges", 100000000);
    FoodNeedEvaluationTime = ini.GetInt("Statistics", "FoodNeedEvaluationTime", 100000000);
    FoodNeedRefreshTime = ini.GetInt("Statistics", "FoodNeedRefreshTime", 100000000);
    MaxTimeAtFullHungerBeforeStarving = ini.GetInt("StarvingDeath", "MaxTimeAtFullHungerBeforeStarving", 100000000);
    MinTimeBetweenTwoStarvingDeathsOfSameCamp =
        ini.GetInt("StarvingDeath", "MinTimeBetweenTwoStarvingDeathsOfSameCamp", 100000000);
    iIhmInsectFoodCostToKill = ini.GetInt("StarvingDeath", "iIhmInsectFoodCostToKill", 100000000);
    BloodLustTime = ini.GetInt("BloodLust", "BloodLustTime", 100000000);
    BloodLustStrengthMultiplicator = ini.GetFloat("BloodLust", "BloodLustStrengthMultiplicator", 100.0f);
    BloodLustSpeedMultiplicator = ini.GetFloat("BloodLust", "BloodLustSpeedMultiplicator", 10.0f);
  }
  {
    cIniFile ini("MISC.INI", nullptr, kSectionCapacity);
    // The scales multiply the insects' sizes, speeds and fire ranges, which become ints
    // and squared distances: a scale beyond a hundred (or none) takes its default.
    Outdoor = ini.GetFloatWithin("Scale", "Outdoor", 1.0f, SCALE_LEAST, SCALE_MOST);
    Indoor = ini.GetFloatWithin("Scale", "Indoor", 4.0f, SCALE_LEAST, SCALE_MOST);
  }
}

cIniVariables::~cIniVariables() = default;

void cIniVariables::CheckValues() const {
  // Written so that a NaN fails too.
  if (SizeOfQspSquare > 0.0f) return;
  // Without its tuning file the program was most likely started outside its data
  // folder: the player is told where it looked, not that a value is wrong.
  if (cIniFile("qsp.ini", nullptr, kSectionCapacity).IsNotLoaded()) {
    // Static because ThrowText is handed a bare pointer: a local string would be destroyed as the
    // throw leaves this function, and a pointer kept to its characters would dangle.
    static std::string text;
    std::error_code ec;
    // With the error_code form a failed lookup gives an empty path instead of throwing, so the
    // player still gets this message, with nothing between the quotes.
    const std::string here = std::filesystem::current_path(ec).string();
    text = "No game data in the folder \"" + here +
           "\": .\\INI\\qsp.ini is missing. Run the program in its data folder, or start it with run.sh.";
    throw ThrowText(text.data());
  }
  // Reached when the file did load but the key is missing, zero, negative or NaN; -5, for example,
  // ends here.
  throw ThrowText("cIniVariables : SizeOfQspSquare must be positive in qsp.ini");
}
