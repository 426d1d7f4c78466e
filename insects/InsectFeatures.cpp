/*
 * Turns the text of the class files into the numbers the game works with. A FeatureReader looks a
 * key up in the class's own file, then in a default section, and converts it, mostly to whole
 * thousandths or to 50 ms steps. The constructors fill an object field by field through it, easing
 * life and impacts by the difficulty and holding some values within limits. CopyFrom and
 * Interpolate then work on finished objects without touching any file, so a field's unit must be
 * the same in every object they are given.
 */
#include "insects/InsectFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/IniVariables.h"
#include "world/GroupMemberList.h"

namespace {

constexpr int32_t INT_HIGH = 2147483647;
// Written as a subtraction because 2147483648 does not fit an int, so its negation would have a
// wider type.
constexpr int32_t INT_LOW = -2147483647 - 1;

// Converts a value already rounded or to be truncated, keeping it inside the int
// range so that broken data cannot make the conversion undefined.
int32_t ClampToInt(double value) {
  // A NaN fails both comparisons below and would reach the cast, whose result is then undefined.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT_HIGH;
  if (value <= -2147483648.0) return INT_LOW;
  // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. RoundHalfAway relies
  // on this after adding its half.
  return static_cast<int32_t>(value);
}

int32_t Square(int32_t value) {
  // Multiplied in 64 bits, since 46340 is the largest value whose square fits an int; 50000 gives
  // 2500000000 and is held at INT_HIGH.
  int64_t square = static_cast<int64_t>(value) * value;
  return square > INT_HIGH ? INT_HIGH : static_cast<int32_t>(square);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

const char* ClassName(int classIndex) {
  // The name is also the section that FeatureReader looks up, so a class outside the table reads
  // the section "unknown".
  if (lpGlobals && classIndex >= 0 && classIndex < NB_INSECT_CLASSES)
    return lpGlobals->ClassTable.Names[classIndex][S_CLASS_TABLE::CLASS];
  return "unknown";
}

// Life and impacts are eased at the two lower difficulty levels, except for the
// classes 22 to 40.
int32_t ApplyDifficulty(int classIndex, int32_t value) {
  if (classIndex >= 22 && classIndex <= 40) return value;
  // Any other difficulty leaves the value as it is. A life of 25000 becomes 12500 at level 1 and
  // 18750 at level 2.
  if (Difficulty == 1) return RoundHalfAway(static_cast<double>(value) * 0.5);
  if (Difficulty == 2) return RoundHalfAway(static_cast<double>(value) * 0.75);
  return value;
}

// Reads a class's keys from its own file, then from a default section.
class FeatureReader {
 public:
  // The reader keeps the pointers it is given and frees none of them, so the files and names must
  // outlive it; the constructors below use it as a local.
  FeatureReader(int index, const char* features, cIniFile* own, cIniFile* defaultFile, const char* fallbackSection)
      : classIndex(index),
        section(ClassName(index)),
        featuresFile(features ? features : ""),
        ownFile(own),
        defaults(defaultFile),
        defaultSection(fallbackSection) {}

  float Own(const char* key, float defaultValue) const {
    return ownFile ? ownFile->GetFloat(section, key, defaultValue) : defaultValue;
  }
  int OwnInt(const char* key, int defaultValue) const {
    return ownFile ? ownFile->GetInt(section, key, defaultValue) : defaultValue;
  }
  // The array reference fixes the buffer at 1024 characters, so sizeof gives its true size, and a
  // longer default is cut and still terminated.
  void OwnString(const char* key, const char* defaultValue, char (&text)[1024]) const {
    if (ownFile)
      ownFile->GetString(section, key, defaultValue, text);
    else
      std::snprintf(text, sizeof(text), "%s", defaultValue);
  }

  // The own file's value, else the default section's (under `defaultKey` when the
  // default section names it otherwise). A key in neither file keeps the sentinel
  // and is reported, since the class would silently get a huge negative value.
  float Read(const char* key, const char* defaultKey = nullptr) const {
    // The sentinel passes through the file reader unchanged and is compared exactly, so no key may
    // hold that very number as a real value.
    float value = Own(key, FEATURE_ABSENT);
    if (value != FEATURE_ABSENT) return value;
    // Without a default file the value is still the sentinel from the line above, and the report
    // follows.
    if (defaults) value = defaults->GetFloat(defaultSection, defaultKey ? defaultKey : key, FEATURE_ABSENT);
    if (value == FEATURE_ABSENT) {
      char line[512];
      // The accents are written as single bytes. A hex escape takes in every hex digit after it,
      // so a letter from a to f must not directly follow one.
      std::snprintf(
          line, sizeof(line),
          "Caract\xE9ristique absente : classe %d (%s), cl\xE9 %s, ni dans %s ni dans classes_vodizoz.ini [%s]\n",
          classIndex, section, key, featuresFile, defaultSection);
      WriteLog(line);
    }
    // A key found nowhere returns the sentinel, which the callers scale like any other number;
    // fields that cannot bear it are clamped in the constructor.
    return value;
  }
  int32_t Thousandths(const char* key, const char* defaultKey = nullptr) const {
    // A file value of 1.5 becomes 1500. Results beyond the int range are held at its ends by
    // RoundHalfAway.
    return RoundHalfAway(Read(key, defaultKey) * 1000.0f);
  }
  // Neither rounded nor held to a range, so small influences keep their fraction: 0.0125 gives
  // 12.5.
  float ThousandthsFloat(const char* key) const { return Read(key) * 1000.0f; }
  // Seconds in the file, 50 ms steps in the game.
  int32_t Cadence(const char* key) const { return RoundHalfAway(Read(key) * 20.0f); }

  // An impact is either a number (thousandths, eased by the difficulty) or the text
  // of a zone effect.
  void Impact(const char* key, int32_t& impact, int32_t& effectType, float& effectParam) const {
    char text[1024];
    // "NONE" does not start with "EFFET", so a missing key goes on to the numeric branch, which
    // can still find it in the default section.
    OwnString(key, "NONE", text);
    // The type and parameter are written only when the text is an effect; for a plain number they
    // keep the zeros set by the default constructor.
    if (ParseEffectAttack(text, effectType, effectParam))
      impact = EFFECT_ATTACK_IMPACT;
    else
      impact = ApplyDifficulty(classIndex, Thousandths(key));
  }

 private:
  int classIndex;
  const char* section;
  const char* featuresFile;
  cIniFile* ownFile;
  cIniFile* defaults;
  const char* defaultSection;
};

// In thousandths, like the field it limits: this is 1000 in the file.
constexpr int32_t kMostGenericPowerThousandths = 1000000;
// A million health points: the damage and healing added to a life stay numbers.
constexpr int32_t kMostLifeThousandths = 1000000000;

}  // namespace

// Widened first because adding a half in float can itself round: 8388609 + 0.5 would become
// 8388610, while in double the half is kept and then cut off.
int32_t RoundHalfAway(float value) { return RoundHalfAway(static_cast<double>(value)); }

// The half is added away from zero before the cut: 2.5 gives 3 and -2.5 gives -3. A NaN takes the
// second branch and ends as 0.
int32_t RoundHalfAway(double value) { return ClampToInt(value >= 0 ? value + 0.5 : value - 0.5); }

// Reads a word starting with EFFET, then a type, then a parameter, set apart by spaces or tabs.
// "EFFET 3 2.5" gives type 3 and parameter 2.5; "EFFET 3" gives type 3 and parameter 0. On false
// the two outputs are left untouched.
bool ParseEffectAttack(const char* text, int32_t& effectType, float& effectParam) {
  if (!text || std::strncmp(text, "EFFET", 5) != 0) return false;
  // Set before any parsing, so that each early return below leaves 0 for the words that are
  // missing.
  effectType = 0;
  effectParam = 0.0f;
  const char* p = text;
  while (*p && !IsBlank(*p)) ++p;
  if (!*p) return true;
  // atoi skips further blanks by itself, stops at the end of the number and gives 0 for a word
  // that is not one.
  effectType = std::atoi(p + 1);
  // The parameter follows the blank after the type's word.
  ++p;
  while (*p && IsBlank(*p)) ++p;
  while (*p && !IsBlank(*p)) ++p;
  if (!*p) return true;
  effectParam = static_cast<float>(std::atof(p + 1));
  return true;
}

// The loading constructor delegates to this one, so a field it sets only under a condition, such
// as the effect types or FoodCostPerPeriod, starts at 0.
C_INSECT_FEATURES::C_INSECT_FEATURES() {
  vie = corps_a_corps_puissance = charge_puissance = tir_puissance = 0;
  corps_a_corps_impact = charge_impact = tir_impact = 0;
  corps_a_corps_bouclier = charge_bouclier = tir_bouclier = 0;
  corps_a_corps_vitesse = charge_vitesse = tir_vitesse = 0;
  corps_a_corps_effet = charge_effet = tir_effet = 0;
  corps_a_corps_effet_param = charge_effet_param = tir_effet_param = 0.0f;
  AgrHealthInfluence = AgrFoesInfluence = AgrFriendsInfluence = AgrDecreaseTime = 0.0f;
  AgrAttackLevel = 0;
  StrHealthInfluence = StrFoesInfluence = StrFriendsInfluence = StrDecreaseTime = 0.0f;
  StrPanicLevel = 0;
  StrFleeLifeRate = StrFleeInfluence = 0.0f;
  GenericPowerExp = GenericPowerFaim = 0;
  // Kept at 0 rather than left unset: a metamorphosing insect's copy never receives
  // it, and every machine of a network game must read the same value.
  portee_tir_min = 0;
  ParamOfEffectZoneAtDeath = 0.0f;
  EffectZoneAtDeath = 0;
  SizeLevel1 = SizeLevel2 = SpeedOfGeneration = 0.0f;
  recuperation_vie = VisibilityRange = VisibilityRange2 = portee_tir = competence_tirer = GenericPower = 0;
  HgrAgressivityInfluence = 0.0f;
  HgrAgressivityLevel = 0;
  HgrIncreaseTime = HgrStressInfluence = 0.0f;
  HgrStressLevel = HgrAttackRavenousLevel = HgrAttackStarvingLevel = HgrStartMin = HgrStartMax = 0;
  MaxUnit = 0;
  LayTime_Multiplicator = 0.0f;
  FoodCostPerPeriod = 0;
  AMPHIBIAN = 0;
  // -1 stands for no class, since 0 is a valid class index.
  ADULT_TYPE_INSECT = -1;
  GROWTH_TIME = GEN_POWER_FAIM_MAX = RESOURCE_CONTRIBUTION_TYPE = 0;
}

C_INSECT_FEATURES::C_INSECT_FEATURES(int classIndex, const char* featuresFile, cIniFile* ownFile, cIniFile* defaults,
                                     const cIniFile* anthills)
    : C_INSECT_FEATURES() {
  // Classes up to 52 fall back on the fighters' section and those from 53 on the wild animals'
  // one, for every key read with a default.
  const FeatureReader in(classIndex, featuresFile, ownFile, defaults,
                         classIndex <= 52 ? "sarvek_combattante" : "prey_predator");

  // A life below nothing is none.
  vie = ApplyDifficulty(classIndex, std::clamp(in.Thousandths("vie"), 0, kMostLifeThousandths));
  corps_a_corps_puissance = in.Thousandths("corps_a_corps_puissance");
  charge_puissance = in.Thousandths("charge_puissance");
  tir_puissance = in.Thousandths("tir_puissance");
  // Each call fills three fields: the impact, and the effect type and parameter when the text
  // names an effect.
  in.Impact("corps_a_corps_impact", corps_a_corps_impact, corps_a_corps_effet, corps_a_corps_effet_param);
  in.Impact("charge_impact", charge_impact, charge_effet, charge_effet_param);
  in.Impact("tir_impact", tir_impact, tir_effet, tir_effet_param);
  corps_a_corps_bouclier = in.Thousandths("corps_a_corps_bouclier");
  charge_bouclier = in.Thousandths("charge_bouclier");
  tir_bouclier = in.Thousandths("tir_bouclier");
  // A cadence of 1.5 seconds becomes 30 steps.
  corps_a_corps_vitesse = in.Cadence("corps_a_corps_vitesse");
  charge_vitesse = in.Cadence("charge_vitesse");
  tir_vitesse = in.Cadence("tir_vitesse");

  AgrHealthInfluence = in.ThousandthsFloat("AgrHealthInfluence");
  AgrFoesInfluence = in.ThousandthsFloat("AgrFoesInfluence");
  AgrFriendsInfluence = in.ThousandthsFloat("AgrFriendsInfluence");
  AgrDecreaseTime = in.ThousandthsFloat("AgrDecreaseTime");
  // The level is in thousandths like the influences above, so that they can be compared without
  // conversion.
  AgrAttackLevel = in.Thousandths("AgrAttackLevel");
  StrHealthInfluence = in.ThousandthsFloat("StrHealthInfluence");
  StrFoesInfluence = in.ThousandthsFloat("StrFoesInfluence");
  StrFriendsInfluence = in.ThousandthsFloat("StrFriendsInfluence");
  StrDecreaseTime = in.ThousandthsFloat("StrDecreaseTime");
  StrPanicLevel = in.Thousandths("StrPanicLevel");
  StrFleeLifeRate = in.ThousandthsFloat("StrFleeLifeRate");
  StrFleeInfluence = in.ThousandthsFloat("StrFleeInfluence");

  // Without a value of its own, a class is worth its generic power both as
  // experience and as food.
  GenericPowerExp = in.Thousandths("GenericPowerExp", "GenericPower");
  // The fallback key is looked up in the default section only.
  GenericPowerFaim = in.Thousandths("GenericPowerFaim", "GenericPower");

  // This key and the next five are optional: Own and OwnInt read the class's file alone, and a
  // missing key takes the given default without a line in the log.
  portee_tir_min = RoundHalfAway(in.Own("portee_tir_min", 0.0f) * 1000.0f);
  ParamOfEffectZoneAtDeath = in.Own("ParamOfEffectZoneAtDeath", -1.0f);
  // -1 is the value for which the Die methods of burst soldiers and punching balls create no
  // effect.
  EffectZoneAtDeath = in.OwnInt("EffectZoneAtDeath", -1);
  SizeLevel1 = in.Own("SizeLevel1", -1.0f);
  SizeLevel2 = in.Own("SizeLevel2", -1.0f);
  SpeedOfGeneration = in.Own("SpeedOfGeneration", -1.0f);

  // The healing period: below nothing, a point a step, as nothing gives.
  recuperation_vie = std::max(0, in.Thousandths("recuperation_vie"));
  VisibilityRange = in.Thousandths("VisibilityRange");
  // Needs VisibilityRange to be set just before. A range of 8 is 8000 here and squares to
  // 64000000; from 46.341 on the square is held at the int's maximum.
  VisibilityRange2 = Square(VisibilityRange);
  portee_tir = in.Thousandths("portee_tir");
  competence_tirer = in.Thousandths("competence_tirer");
  // A group's strength is its power times its health and size, summed over the groups
  // a perception meets: the power is held to what a class can mean (a missing or
  // negative value is no power, a huge one is a thousand a health point).
  GenericPower = std::clamp(in.Thousandths("GenericPower"), 0, kMostGenericPowerThousandths);
  HgrAgressivityInfluence = in.ThousandthsFloat("HgrAgressivityInfluence");
  HgrAgressivityLevel = in.Thousandths("HgrAgressivityLevel");
  HgrIncreaseTime = in.ThousandthsFloat("HgrIncreaseTime");
  HgrStressInfluence = in.ThousandthsFloat("HgrStressInfluence");
  HgrStressLevel = in.Thousandths("HgrStressLevel");
  HgrAttackRavenousLevel = in.Thousandths("HgrAttackRavenousLevel");
  HgrAttackStarvingLevel = in.Thousandths("HgrAttackStarvingLevel");
  // ElementGroupe's constructor takes the starting hunger of classes 53 to 106 from these two
  // bounds, and uses the first one as it is when they are equal.
  HgrStartMin = in.Thousandths("HgrStartMin");
  HgrStartMax = in.Thousandths("HgrStartMax");
  // No group holds more members than its list's slots; a lay batch is as large.
  MaxUnit = std::min(in.Thousandths("MaxUnit"), static_cast<int32_t>(MAX_GROUP_MEMBERS));
  LayTime_Multiplicator = in.ThousandthsFloat("LayTime_Multiplicator");

  // What one insect of the class eats over the camps' evaluation time.
  std::unique_ptr<cIniFile> ownAnthills;
  // A caller loading many classes can pass the file already opened; otherwise it is opened for
  // this object alone. The owner is declared outside this block because the pointer is used after
  // it.
  if (!anthills) {
    ownAnthills = std::make_unique<cIniFile>("THE_ANTHILLS.INI", nullptr, 1024);
    anthills = ownAnthills.get();
  }
  // Without this key the cost of food comes out as 0.
  const float foodPointsPerHungerPoint = anthills->GetFloat("Hunger", "FoodPointsPerHungerPoint", 0.0f);
  // Guards the division; with a frequency of 0 the cost keeps its 0. HgrIncreaseTime must already
  // be read, in thousandths: 1000 cartridges x 50 x 0.2 / 20 gives 500.
  if (IniVariables.HUNGER_UPDATE_FREQUENCY != 0)
    FoodCostPerPeriod =
        RoundHalfAway(static_cast<float>(IniVariables.FoodNeedEvalTimeInLayCartridges) * HgrIncreaseTime *
                      foodPointsPerHungerPoint / static_cast<float>(IniVariables.HUNGER_UPDATE_FREQUENCY));

  // Only the exact value 1 sets the flag; any other number gives 0.
  AMPHIBIAN = in.OwnInt("AMPHIBIAN", 0) == 1 ? 1 : 0;
  ADULT_TYPE_INSECT = in.OwnInt("ADULT_TYPE_INSECT", -1);
  // After this check the field is either -1 or a valid index into tables of NB_INSECT_CLASSES
  // entries.
  if (ADULT_TYPE_INSECT < -1 || ADULT_TYPE_INSECT >= NB_INSECT_CLASSES) {
    char line[256];
    std::snprintf(line, sizeof(line), "ADULT_TYPE_INSECT %d hors limites pour la classe %d (%s)\n", ADULT_TYPE_INSECT,
                  classIndex, ClassName(classIndex));
    WriteLog(line);
    // Reset after the report, so that the log shows the number found in the file.
    ADULT_TYPE_INSECT = -1;
  }
  // Taken as the plain integer of the file, without the scaling to thousandths used for most
  // fields; so is the next one.
  GROWTH_TIME = in.OwnInt("GROWTH_TIME", 0);
  GEN_POWER_FAIM_MAX = in.OwnInt("GEN_POWER_FAIM_MAX", 0);
  char resource[1024];
  in.OwnString("RESOURCE_CONTRIBUTION_TYPE", "FOOD", resource);
  // The comparison is exact, including case: any text other than "MATERIAL" counts as food.
  RESOURCE_CONTRIBUTION_TYPE = std::strcmp(resource, "MATERIAL") == 0 ? 1 : 0;
}

C_INSECT_FEATURES::~C_INSECT_FEATURES() = default;

// Takes every value of the other object except the minimum fire range, which stays this object's
// own. The fields are listed by hand, so a new one must be added here and in the default
// constructor, and in Interpolate if it is to change gradually.
void C_INSECT_FEATURES::CopyFrom(const C_INSECT_FEATURES& s) {
  const int32_t keptMinimumFireRange = portee_tir_min;
  vie = s.vie;
  corps_a_corps_puissance = s.corps_a_corps_puissance;
  charge_puissance = s.charge_puissance;
  tir_puissance = s.tir_puissance;
  corps_a_corps_impact = s.corps_a_corps_impact;
  charge_impact = s.charge_impact;
  tir_impact = s.tir_impact;
  corps_a_corps_bouclier = s.corps_a_corps_bouclier;
  charge_bouclier = s.charge_bouclier;
  tir_bouclier = s.tir_bouclier;
  corps_a_corps_vitesse = s.corps_a_corps_vitesse;
  charge_vitesse = s.charge_vitesse;
  tir_vitesse = s.tir_vitesse;
  // Interpolate leaves the effect types alone, so this copy is what brings them over from another
  // object.
  corps_a_corps_effet = s.corps_a_corps_effet;
  charge_effet = s.charge_effet;
  tir_effet = s.tir_effet;
  corps_a_corps_effet_param = s.corps_a_corps_effet_param;
  charge_effet_param = s.charge_effet_param;
  tir_effet_param = s.tir_effet_param;
  AgrHealthInfluence = s.AgrHealthInfluence;
  AgrFoesInfluence = s.AgrFoesInfluence;
  AgrFriendsInfluence = s.AgrFriendsInfluence;
  AgrDecreaseTime = s.AgrDecreaseTime;
  AgrAttackLevel = s.AgrAttackLevel;
  StrHealthInfluence = s.StrHealthInfluence;
  StrFoesInfluence = s.StrFoesInfluence;
  StrFriendsInfluence = s.StrFriendsInfluence;
  StrDecreaseTime = s.StrDecreaseTime;
  StrPanicLevel = s.StrPanicLevel;
  StrFleeLifeRate = s.StrFleeLifeRate;
  StrFleeInfluence = s.StrFleeInfluence;
  GenericPowerExp = s.GenericPowerExp;
  GenericPowerFaim = s.GenericPowerFaim;
  ParamOfEffectZoneAtDeath = s.ParamOfEffectZoneAtDeath;
  EffectZoneAtDeath = s.EffectZoneAtDeath;
  SizeLevel1 = s.SizeLevel1;
  SizeLevel2 = s.SizeLevel2;
  SpeedOfGeneration = s.SpeedOfGeneration;
  recuperation_vie = s.recuperation_vie;
  VisibilityRange = s.VisibilityRange;
  VisibilityRange2 = s.VisibilityRange2;
  portee_tir = s.portee_tir;
  competence_tirer = s.competence_tirer;
  GenericPower = s.GenericPower;
  HgrAgressivityInfluence = s.HgrAgressivityInfluence;
  HgrAgressivityLevel = s.HgrAgressivityLevel;
  HgrIncreaseTime = s.HgrIncreaseTime;
  HgrStressInfluence = s.HgrStressInfluence;
  HgrStressLevel = s.HgrStressLevel;
  HgrAttackRavenousLevel = s.HgrAttackRavenousLevel;
  HgrAttackStarvingLevel = s.HgrAttackStarvingLevel;
  HgrStartMin = s.HgrStartMin;
  HgrStartMax = s.HgrStartMax;
  MaxUnit = s.MaxUnit;
  LayTime_Multiplicator = s.LayTime_Multiplicator;
  FoodCostPerPeriod = s.FoodCostPerPeriod;
  AMPHIBIAN = s.AMPHIBIAN;
  ADULT_TYPE_INSECT = s.ADULT_TYPE_INSECT;
  GROWTH_TIME = s.GROWTH_TIME;
  GEN_POWER_FAIM_MAX = s.GEN_POWER_FAIM_MAX;
  RESOURCE_CONTRIBUTION_TYPE = s.RESOURCE_CONTRIBUTION_TYPE;
  // Put back last, so the kept value wins over anything assigned above.
  portee_tir_min = keptMinimumFireRange;
}

namespace {

// first + t × (last − first), truncated toward zero.
int32_t Between(int32_t first, int32_t last, float t) {
  // A double holds every int exactly, and the difference between the two ends of the int range
  // does not overflow in it.
  const double a = first;
  // From 1000 to 2000, t = 0.25 gives 1250; from 10 to 13, t = 0.5 gives 11.5 and is cut to 11. A
  // t outside 0 to 1 goes past the ends, held only by the int range.
  return ClampToInt(a + static_cast<double>(t) * (static_cast<double>(last) - a));
}

// The field's type picks between the two overloads; this one keeps the fraction and has no limits.
float Between(float first, float last, float t) { return first + t * (last - first); }

}  // namespace

// Writes only the values that can stand between two classes. The effect types, the minimum fire
// range, the zone effect at death, the sizes, MaxUnit, the laying and growth values, the amphibian
// flag, the adult class and the resource type keep what this object already held, so they must be
// filled beforehand, for instance by CopyFrom. Each field depends on its own pair alone, so the
// order of the lines does not matter.
void C_INSECT_FEATURES::Interpolate(const C_INSECT_FEATURES& a, const C_INSECT_FEATURES& b, float t) {
  vie = Between(a.vie, b.vie, t);
  corps_a_corps_puissance = Between(a.corps_a_corps_puissance, b.corps_a_corps_puissance, t);
  charge_puissance = Between(a.charge_puissance, b.charge_puissance, t);
  tir_puissance = Between(a.tir_puissance, b.tir_puissance, t);
  corps_a_corps_impact = Between(a.corps_a_corps_impact, b.corps_a_corps_impact, t);
  charge_impact = Between(a.charge_impact, b.charge_impact, t);
  tir_impact = Between(a.tir_impact, b.tir_impact, t);
  corps_a_corps_bouclier = Between(a.corps_a_corps_bouclier, b.corps_a_corps_bouclier, t);
  charge_bouclier = Between(a.charge_bouclier, b.charge_bouclier, t);
  tir_bouclier = Between(a.tir_bouclier, b.tir_bouclier, t);
  // Cadences stay whole steps: halfway between 10 and 15 is 12.
  corps_a_corps_vitesse = Between(a.corps_a_corps_vitesse, b.corps_a_corps_vitesse, t);
  charge_vitesse = Between(a.charge_vitesse, b.charge_vitesse, t);
  tir_vitesse = Between(a.tir_vitesse, b.tir_vitesse, t);
  corps_a_corps_effet_param = Between(a.corps_a_corps_effet_param, b.corps_a_corps_effet_param, t);
  charge_effet_param = Between(a.charge_effet_param, b.charge_effet_param, t);
  tir_effet_param = Between(a.tir_effet_param, b.tir_effet_param, t);
  AgrHealthInfluence = Between(a.AgrHealthInfluence, b.AgrHealthInfluence, t);
  AgrFoesInfluence = Between(a.AgrFoesInfluence, b.AgrFoesInfluence, t);
  AgrFriendsInfluence = Between(a.AgrFriendsInfluence, b.AgrFriendsInfluence, t);
  AgrDecreaseTime = Between(a.AgrDecreaseTime, b.AgrDecreaseTime, t);
  AgrAttackLevel = Between(a.AgrAttackLevel, b.AgrAttackLevel, t);
  StrHealthInfluence = Between(a.StrHealthInfluence, b.StrHealthInfluence, t);
  StrFoesInfluence = Between(a.StrFoesInfluence, b.StrFoesInfluence, t);
  StrFriendsInfluence = Between(a.StrFriendsInfluence, b.StrFriendsInfluence, t);
  StrDecreaseTime = Between(a.StrDecreaseTime, b.StrDecreaseTime, t);
  StrPanicLevel = Between(a.StrPanicLevel, b.StrPanicLevel, t);
  StrFleeLifeRate = Between(a.StrFleeLifeRate, b.StrFleeLifeRate, t);
  StrFleeInfluence = Between(a.StrFleeInfluence, b.StrFleeInfluence, t);
  GenericPowerExp = Between(a.GenericPowerExp, b.GenericPowerExp, t);
  GenericPowerFaim = Between(a.GenericPowerFaim, b.GenericPowerFaim, t);
  recuperation_vie = Between(a.recuperation_vie, b.recuperation_vie, t);
  VisibilityRange = Between(a.VisibilityRange, b.VisibilityRange, t);
  VisibilityRange2 = Between(a.VisibilityRange2, b.VisibilityRange2, t);
  portee_tir = Between(a.portee_tir, b.portee_tir, t);
  competence_tirer = Between(a.competence_tirer, b.competence_tirer, t);
  GenericPower = Between(a.GenericPower, b.GenericPower, t);
  HgrAgressivityInfluence = Between(a.HgrAgressivityInfluence, b.HgrAgressivityInfluence, t);
  HgrAgressivityLevel = Between(a.HgrAgressivityLevel, b.HgrAgressivityLevel, t);
  HgrIncreaseTime = Between(a.HgrIncreaseTime, b.HgrIncreaseTime, t);
  HgrStressInfluence = Between(a.HgrStressInfluence, b.HgrStressInfluence, t);
  HgrStressLevel = Between(a.HgrStressLevel, b.HgrStressLevel, t);
  HgrAttackRavenousLevel = Between(a.HgrAttackRavenousLevel, b.HgrAttackRavenousLevel, t);
  HgrAttackStarvingLevel = Between(a.HgrAttackStarvingLevel, b.HgrAttackStarvingLevel, t);
  HgrStartMin = Between(a.HgrStartMin, b.HgrStartMin, t);
  HgrStartMax = Between(a.HgrStartMax, b.HgrStartMax, t);
  FoodCostPerPeriod = Between(a.FoodCostPerPeriod, b.FoodCostPerPeriod, t);
}

// Worker values have one default section whatever the class index, which here serves only to find
// the class's own section and to name it in the log.
C_WORKER_FEATURES::C_WORKER_FEATURES(int classIndex, const char* featuresFile, cIniFile* ownFile, cIniFile* defaults) {
  const FeatureReader in(classIndex, featuresFile, ownFile, defaults, "sarvek_worker");
  // Durations are in thousandths of the file's unit: 2.5 becomes 2500.
  TimeToRepairRoom = in.Thousandths("TimeToRepairRoom");
  TimeToExtractRessource = in.Thousandths("TimeToExtractRessource");
  TimeToBuildRoom = in.Thousandths("TimeToBuildRoom");
  TimeToMilkGreenFly = in.Thousandths("TimeToMilkGreenFly");
  TimeToNurse = in.Thousandths("TimeToNurse");
  PourcentNurse = in.ThousandthsFloat("PourcentNurse");
  // The sample and egg counts are in thousandths too, so a load of 3 in the file is 3000 here and
  // must be compared with amounts in the same unit.
  MaxNbFoodSamplesCollectOnce = in.Thousandths("MaxNbFoodSamplesCollectOnce");
  MaxNbMaterialSamplesCollectOnce = in.Thousandths("MaxNbMaterialSamplesCollectOnce");
  MaxNbFoodSamplesCarried = in.Thousandths("MaxNbFoodSamplesCarried");
  // The default section spells these two under other keys.
  MaxNbMaterialSamplesCarried = in.Thousandths("MaxNbMaterialSamplesCarried", "MaxNbMaterialSmaplesCarried");
  MaxNbEggsCarried = in.Thousandths("MaxNbEggsCarried");
  MaxNbMyceliumSamplesCarried = in.Thousandths("MaxNbMyceliumSamplesCarried");
  // When the class's own file has no miellat count, the default section's mycelium count stands in
  // for it.
  MaxNbMiellatSamplesCarried = in.Thousandths("MaxNbMiellatSamplesCarried", "MaxNbMyceliumSamplesCarried");
}

C_WORKER_FEATURES::~C_WORKER_FEATURES() = default;
