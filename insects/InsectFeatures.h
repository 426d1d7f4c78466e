// The features of an insect class (life, the three attacks, ranges, gauge
// parameters, food and experience values, death effect, growth) and the timings and
// carrying limits of a worker class. Both are read once per mission from the class's
// own INI file, falling back to the default sections of "classes_vodizoz.ini".
#pragma once
#include <cstdint>

class cIniFile;

// The sentinel the reader hands back for a numeric key that is in neither file.
constexpr float FEATURE_ABSENT = -9999.0f;
// The impact of an attack that makes a zone effect instead of damage.
enum { EFFECT_ATTACK_IMPACT = 999 };

// Rounds half away from zero into an int; a value outside the int range gives the
// nearest bound, and a value that is no number gives 0.
int32_t RoundHalfAway(float value);
int32_t RoundHalfAway(double value);

// An impact text that starts with "EFFET" names a zone effect: "EFFET <type> <param>".
// Returns false for any other text; a missing type or parameter reads as 0.
bool ParseEffectAttack(const char* text, int32_t& effectType, float& effectParam);

class C_INSECT_FEATURES {
 public:
  // Every field 0 but the adult class, -1.
  C_INSECT_FEATURES();
  // Reads the class's features from its own file (section: the class name of the
  // class table), then from the default section of `defaults`. `anthills` is the
  // reader of "THE_ANTHILLS.INI" shared by every class; without one the file is read
  // here.
  C_INSECT_FEATURES(int classIndex, const char* featuresFile, cIniFile* ownFile, cIniFile* defaults,
                    const cIniFile* anthills = nullptr);
  virtual ~C_INSECT_FEATURES();

  // Every field but the minimum fire range.
  void CopyFrom(const C_INSECT_FEATURES& source);
  // This record at t between two records (t in [0, 1]); the fields that are not
  // interpolated keep their values.
  void Interpolate(const C_INSECT_FEATURES& first, const C_INSECT_FEATURES& last, float t);

  int32_t vie;
  int32_t corps_a_corps_puissance;
  int32_t charge_puissance;
  int32_t tir_puissance;
  int32_t corps_a_corps_impact;
  int32_t charge_impact;
  int32_t tir_impact;
  int32_t corps_a_corps_bouclier;
  int32_t charge_bouclier;
  int32_t tir_bouclier;
  int32_t corps_a_corps_vitesse;  // 50 ms steps between two blows
  int32_t charge_vitesse;
  int32_t tir_vitesse;
  // The zone effect of an effect attack (impact 999); meaningless otherwise.
  int32_t corps_a_corps_effet;
  int32_t charge_effet;
  int32_t tir_effet;
  float corps_a_corps_effet_param;
  float charge_effet_param;
  float tir_effet_param;
  float AgrHealthInfluence;
  float AgrFoesInfluence;
  float AgrFriendsInfluence;
  float AgrDecreaseTime;
  int32_t AgrAttackLevel;
  float StrHealthInfluence;
  float StrFoesInfluence;
  float StrFriendsInfluence;
  float StrDecreaseTime;
  int32_t StrPanicLevel;
  float StrFleeLifeRate;
  float StrFleeInfluence;
  int32_t GenericPowerExp;   // experience value
  int32_t GenericPowerFaim;  // food value
  int32_t portee_tir_min;
  float ParamOfEffectZoneAtDeath;
  int32_t EffectZoneAtDeath;  // -1 none
  float SizeLevel1;
  float SizeLevel2;
  float SpeedOfGeneration;
  int32_t recuperation_vie;  // steps per life point
  int32_t VisibilityRange;
  int32_t VisibilityRange2;  // its square
  int32_t portee_tir;
  int32_t competence_tirer;  // non-zero when the insect can shoot
  int32_t GenericPower;
  float HgrAgressivityInfluence;
  int32_t HgrAgressivityLevel;
  float HgrIncreaseTime;
  float HgrStressInfluence;
  int32_t HgrStressLevel;
  int32_t HgrAttackRavenousLevel;
  int32_t HgrAttackStarvingLevel;
  int32_t HgrStartMin;
  int32_t HgrStartMax;
  int32_t MaxUnit;
  float LayTime_Multiplicator;
  int32_t FoodCostPerPeriod;
  int32_t AMPHIBIAN;          // 0 or 1
  int32_t ADULT_TYPE_INSECT;  // class it grows into, -1 none
  int32_t GROWTH_TIME;        // ms
  int32_t GEN_POWER_FAIM_MAX;
  int32_t RESOURCE_CONTRIBUTION_TYPE;  // 0 food, 1 material
};

class C_WORKER_FEATURES {
 public:
  // Reads a worker class's values from its own file (section: the class name), then
  // from the section "sarvek_worker" of `defaults`.
  C_WORKER_FEATURES(int classIndex, const char* featuresFile, cIniFile* ownFile, cIniFile* defaults);
  virtual ~C_WORKER_FEATURES();

  int32_t TimeToRepairRoom;
  int32_t TimeToExtractRessource;
  int32_t TimeToBuildRoom;
  int32_t TimeToMilkGreenFly;
  int32_t TimeToNurse;
  float PourcentNurse;
  int32_t MaxNbFoodSamplesCollectOnce;
  int32_t MaxNbMaterialSamplesCollectOnce;
  int32_t MaxNbFoodSamplesCarried;
  int32_t MaxNbMaterialSamplesCarried;
  int32_t MaxNbEggsCarried;
  int32_t MaxNbMyceliumSamplesCarried;
  int32_t MaxNbMiellatSamplesCarried;
};
