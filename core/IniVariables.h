// The game-wide tuning values, read once from six INI files when the program's
// static objects are built, and read in place by every subsystem afterwards.
#pragma once
#include <cstdint>

class cIniVariables {
 public:
  // Reads ".\INI\ParamIa.INI", "qsp.ini", "Upgrades.ini", "GROUNDSELECT.INI",
  // "THE_ANTHILLS.INI" and "MISC.INI" in that order; a missing file or key leaves
  // the default. Never throws: it runs before the program starts.
  cIniVariables();
  virtual ~cIniVariables();

  // The start-up check of the values nothing can run without: throws a text when
  // SizeOfQspSquare is missing or not positive (the quadtree depth is found by
  // halving the map size down to it).
  void CheckValues() const;

  static constexpr int NB_ORDER_LEVELS = 11;
  static constexpr int NB_ACTION_CODES = 38;

  // ParamIa.INI
  float MIN_SIZE_TO_MANAGE_COLLISION;
  int32_t IA_MANAGE_TIME;
  int32_t MINIMAL_CHARGE_DISTANCE;
  int32_t MINIMAL_FIRE_DISTANCE;
  int32_t AGR_UPDATE_FREQUENCY;  // ms of game time
  float AGR_MAX_VARIATION;
  float AGR_COEF_WHEN_ENNEMY_IN_MY_AH;
  float AGR_COEF_WHEN_IA_ATTACK_OTHER_AH;
  int32_t STRESS_UPDATE_FREQUENCY;  // ms of game time
  float STRESS_MAX_VARIATION;
  float STRESS_PANIC_LEVEL_PATROL_FACTOR;
  int32_t HUNGER_UPDATE_FREQUENCY;  // ms of game time
  // [order level][action code]; only row 9 (the player's level), columns 1
  // attack, 2 flee, 3 move, 5 guard and 6 patrol, come from the file.
  float AgrVariationTable[NB_ORDER_LEVELS][NB_ACTION_CODES];
  float StressVariationTable[NB_ORDER_LEVELS][NB_ACTION_CODES];
  float BASE_FOOD_PER_UNIT_FOR_WINTER;
  int32_t NB_MIN_FIGHTERS_AFTER_WINTER;
  int32_t NB_MIN_WORKERSS_AFTER_WINTER;
  int32_t NbPointsToDomineAZone;
  int32_t PercentOfZoneCollectedToFixZone;

  // qsp.ini
  float SizeOfQspSquare;

  // Upgrades.ini
  int32_t GenPowerOfEnnemiesKilledToUpgrade;
  float CoefUpgradeDetectionDistance;
  float CoefUpgradeFireDistance;
  float CoefUpgradeFirePower;
  float CoefUpgradeFireShield;
  float CoefUpgradeMaxHitPoints;
  float CoefUpgradeMeleePower;
  float CoefUpgradeMeleeShield;
  float CoefUpgradeRegenerationSpeed;

  // GROUNDSELECT.INI
  float MIN_RADIUS;
  int32_t EXECUTION_TIME;
  int32_t FRAME_RATE;

  // THE_ANTHILLS.INI
  int32_t FoodNeedEvalTimeInLayCartridges;
  int32_t FoodNeedEvaluationTime;
  int32_t FoodNeedRefreshTime;
  int32_t MaxTimeAtFullHungerBeforeStarving;
  int32_t MinTimeBetweenTwoStarvingDeathsOfSameCamp;
  int32_t iIhmInsectFoodCostToKill;
  int32_t BloodLustTime;
  float BloodLustStrengthMultiplicator;
  float BloodLustSpeedMultiplicator;

  // MISC.INI [Scale]
  // The range MISC.INI's scales are held to.
  static constexpr float SCALE_LEAST = 0.01f, SCALE_MOST = 100.0f;
  float Outdoor;  // scale of models on the surface
  float Indoor;   // scale of models in the anthill
};

// The program's tuning values.
extern cIniVariables IniVariables;
