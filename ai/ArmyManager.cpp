/*
 * Runs the war planning of the computer camps. Each manager enters itself in ArmyManagers when
 * built, and C_ARMY_MANAGER__UpdateAll steps the registered ones. The aggressivity picks a band,
 * and that band's weights plus the learnt modifiers set the odds in LaunchChance. The group moves
 * carry a fighter group between the camp's fighter lists and must keep the slot numbers stored in
 * the group in step with them. C_ARMY_MANAGER__InitPack has to run before a mission's managers are
 * made, because it empties the registry.
 */
#include "ai/ArmyManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/AnthillIA.h"
#include "ai/EggsManager.h"
#include "ai/FighterList.h"
#include "ai/IASFile.h"
#include "ai/Initiative.h"
#include "ai/ObjectiveKinds.h"
#include "anthill/Anthill.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "core/Trace.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "world/CampCivilized.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/TheCamps.h"

const char AttackKindNames[NB_ATTACK_KINDS][20] = {"ATTACK_GROUP",
                                                   "CONQUER_ZONE",
                                                   "GUERRIA_ZONE",
                                                   "ATTACK_GENERAL",
                                                   "BLITZ_ON_QUEEN",
                                                   "MASSIVE_ATTACK",
                                                   "ATTACK_BIG_GROUP",
                                                   "EXOTICA",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   ""};

C_ARMY_MANAGER* ArmyManagers[MAX_ARMY_MANAGERS] = {};
int32_t NbArmyManager = 0;
uint8_t parametrage = 0;
uint32_t dt_update_zone_manager = 0, dt_update_action_armee = 0, dt_update_action_groupe = 0;
int32_t nb_update = 0;
int32_t ArmyCourante = 0, ArmyCouranteReaction = 0, ArmyCouranteActionArmee = 0, ArmyCouranteActionGroupe = 0,
        ArmyCouranteTerritoire = 0, ArmyCouranteInitiative = 0;

namespace {

// Far more groups than a camp ever fields.
constexpr int32_t MOST_DEFENCE_GROUPS = 100000;

// Truncation toward zero; values beyond the int range (from extreme coefficients)
// stop at its ends.
float Trunc(float v) {
  // Only NaN differs from itself; it becomes 0, since converting it to an integer is undefined.
  // Otherwise -3.7 gives -3.
  if (!(v == v)) return 0.0f;
  return static_cast<float>(static_cast<int64_t>(std::clamp(v, -2.0e9f, 2.0e9f)));
}

void ReadArmyIni() {
  cIniFile ini("army.ini", nullptr, 16);
  const int32_t n = LevelSide();
  const int64_t size = ini.GetInt("ZoneManager", "TailleUpdate", 5);
  // TailleUpdate is a percentage of the map's cells: a side of 64 at 5 percent gives 204. The
  // product is taken in 64 bits so that a large map or percentage does not overflow.
  nb_update = static_cast<int32_t>(static_cast<int64_t>(n) * n * size / 100);
  dt_update_zone_manager = static_cast<uint32_t>(ini.GetInt("ZoneManager", "Update", 100));
  dt_update_action_armee = static_cast<uint32_t>(ini.GetInt("Action", "UpdateArmee", 120));
  dt_update_action_groupe = static_cast<uint32_t>(ini.GetInt("Action", "UpdateGroupe", 130));
}
}  // namespace

void C_ARMY_MANAGER__InitPack() {
  parametrage = 0;
  NbArmyManager = 0;
  // The registry does not own the managers: their pointers are dropped here, not deleted.
  for (C_ARMY_MANAGER*& manager : ArmyManagers) manager = nullptr;
  ArmyCourante = ArmyCouranteReaction = ArmyCouranteActionArmee = ArmyCouranteActionGroupe = ArmyCouranteTerritoire =
      ArmyCouranteInitiative = 0;
}

void C_ARMY_MANAGER__ClosePack() {}

C_ARMY_MANAGER::C_ARMY_MANAGER(int32_t camp) : Camp(camp) {
  Init();
  // A manager beyond the table's size is still usable but is not registered, so
  // C_ARMY_MANAGER__UpdateAll does not step it.
  if (NbArmyManager < MAX_ARMY_MANAGERS) ArmyManagers[NbArmyManager++] = this;
}

C_ARMY_MANAGER::~C_ARMY_MANAGER() {
  // A manager that goes leaves the registry, so that nothing steps it any more.
  for (int32_t i = 0; i < NbArmyManager; ++i)
    if (ArmyManagers[i] == this) {
      // The later managers move down one place, which keeps the order in which they are stepped.
      for (int32_t j = i; j + 1 < NbArmyManager; ++j) ArmyManagers[j] = ArmyManagers[j + 1];
      ArmyManagers[--NbArmyManager] = nullptr;
      break;
    }
  lp_manager_initiative.reset();
}

void C_ARMY_MANAGER::Init() {
  Nb_MapCaseXY = LevelSide();
  Nb_MapCase = Nb_MapCaseXY * Nb_MapCaseXY;
  MapCase.assign(static_cast<size_t>(Nb_MapCase), CASE{});
  for (int32_t i = 0; i < Nb_MapCase; ++i) MapCase[static_cast<size_t>(i)].IdCase = i;
  lp_manager_initiative = std::make_unique<C_ARMY_MANAGER_INITIATIVE>(this);
  // The values of army.ini are shared, so the first manager of a mission reads them and the others
  // find the flag set.
  if (!parametrage) {
    ReadArmyIni();
    parametrage = 1;
  }
  cIniFile ini(ArmyIniPath(Camp).c_str(), nullptr, 64);
  LoadIni(ini);
  C_CAMP_CIVILIZED* camp = CivilizedCamp(Camp);
  if (camp && camp->IA_Eggs) camp->IA_Eggs->LoadIni(ini);
  // Without a camp the position stays at 0 and the territory null.
  if (camp) {
    PosSarvekliereX = camp->iMapX;
    PosSarvekliereY = camp->iMapY;
    lpTerritoire = camp->lpTerritoire;
  }
}

void C_ARMY_MANAGER::LoadIni(cIniFile& ini) {
  agressivite = 0.0f;
  coefTemperature = static_cast<float>(ini.GetInt("Agressivite", "coefTemperature", 0));
  coefReussiteJoueur = static_cast<float>(ini.GetInt("Agressivite", "coefReussiteJoueur", 0));
  coefAgressionJoueur = static_cast<float>(ini.GetInt("Agressivite", "coefAgressionJoueur", 0));
  DownAgressiviteDt = ini.GetInt("Agressivite", "DownAgressiviteDt", 1);
  DtAgressivite = ini.GetInt("Agressivite", "DtAgressivite", 30000);
  // A count of groups kept at home: none below nothing, and the fighter choice's
  // sums with it stay numbers.
  NbGroupeDefense = ini.GetIntWithin("Agressivite", "NbGroupeDefense", 3, 0, MOST_DEFENCE_GROUPS);
  NbGroupeMax = ini.GetInt("Agressivite", "NbGroupeMax", 20);
  DtManageAlert = ini.GetInt("ZoneManager", "DtManageAlert", 500);
  iWinterThreshold = 600000;
  iWinterState = WINTER_NONE;
  for (int32_t b = 0; b < NB_AGGRESSIVITY_BANDS; ++b) {
    char section[32];
    // Sections are named by their range: band 3 reads "30-40".
    std::snprintf(section, sizeof section, "%d-%d", static_cast<int>(10 * b), static_cast<int>(10 * b + 10));
    for (int32_t k = 0; k < NB_ATTACK_KINDS; ++k) ChanceWeights[b][k] = ini.GetInt(section, AttackKindNames[k], 1);
  }
  // The modifiers are cleared first because a failed ReadIASFile leaves them as they are; a
  // skirmish without a usable file thus starts from zeros.
  for (int32_t& modifier : Modifiers) modifier = 0;
  if (bSkirmish) ReadIASFile(IASFilePath().c_str());
}

bool C_ARMY_MANAGER::ReadIASFile(const char* path) {
  // Reading goes through a local array, so a failed read cannot leave the modifiers half replaced.
  int32_t read[NB_ATTACK_KINDS];
  if (!path || !*path || !ReadIASModifiers(path, read)) return false;
  for (int32_t k = 0; k < NB_ATTACK_KINDS; ++k) Modifiers[k] = read[k];
  return true;
}

void C_ARMY_MANAGER::UpdateAggressivity(int ms) {
  dtAgressivite += static_cast<uint32_t>(ms);
  dtDownAgressivite += static_cast<uint32_t>(ms);
  // The aggressivity is worked out anew each period, not added up. In a skirmish with
  // coefReussiteJoueur 20, coefTemperature 30 and a temperature of 21, the sum is 26.25, truncated
  // to 26. In a campaign only the temperature part is truncated, and the mission's success is
  // added to it. The player's own aggression comes on top in both cases.
  if (dtAgressivite > static_cast<uint32_t>(DtAgressivite)) {
    dtAgressivite = 0;
    const float t = static_cast<float>(lpSeasons ? lpSeasons->iTemperature : 0);
    if (bSkirmish) {
      agressivite = Trunc((coefReussiteJoueur + coefTemperature) * 0.01f * t * 2.5f);
    } else {
      const float success = static_cast<float>(MissionPercentSuccess());
      agressivite = Trunc(coefTemperature * 0.01f * t * 2.5f) + coefReussiteJoueur * 0.01f * success;
    }
    agressivite += coefAgressionJoueur * 0.01f * AgressionJoueur;
  }
  // The player's aggression fades by one point a period, and by no more than one a call, however
  // long the frame was.
  if (dtDownAgressivite > static_cast<uint32_t>(DownAgressiviteDt)) {
    dtDownAgressivite = 0;
    if (AgressionJoueur > 0.0f) AgressionJoueur -= 1.0f;
  }
}

int32_t C_ARMY_MANAGER::GetBand() const {
  // Outside 0..99.99 the nearest configured band applies.
  if (!(agressivite > 0.0f)) return 0;
  // The top band is given directly, so that a value of 100 or more cannot index past the table;
  // below it, 47.5 gives band 4.
  if (agressivite >= 90.0f) return NB_AGGRESSIVITY_BANDS - 1;
  return static_cast<int32_t>(agressivite * 0.1f);
}

bool C_ARMY_MANAGER::LaunchChance(int32_t kind) {
  if (kind < 0 || kind >= NB_ATTACK_KINDS) return false;
  const int64_t x = static_cast<int64_t>(Modifiers[kind]) + ChanceWeights[GetBand()][kind];
  if (x <= 0) return false;
  // The chance in percent becomes a modulus by whole division: 25 gives 4, about one launch in
  // four, while 40 gives 2, about one in two. The sum above is taken in 64 bits, since a learnt
  // modifier may lie at the end of the int range.
  return GetRandomModulo(static_cast<int32_t>(100 / x)) == 0;
}

void C_ARMY_MANAGER::LearnFromObjective(int32_t kind, int32_t score, int32_t weight) {
  if (kind < 0 || kind >= NB_ATTACK_KINDS) return;
  // A score of 40 is the neutral point: with a weight of 2, a score of 100 gives a step of 3 and
  // adds 6, and a score of 0 gives -2 and takes off 4.
  const int64_t step = static_cast<int64_t>(static_cast<double>(score) * 0.05f - 2.0);
  const int64_t modifier = Modifiers[kind] + static_cast<int64_t>(weight) * step;
  // Held to the int range, so that repeated learning stops at its ends instead of wrapping round.
  Modifiers[kind] = static_cast<int32_t>(std::clamp<int64_t>(modifier, INT32_MIN, INT32_MAX));
}

void C_ARMY_MANAGER::LaunchObjective(S_ARMY_OBJECTIVE* objective) {
  // Kind 12 has its place in the weight tables but is not launched from here.
  if (!objective || objective->kind < 0 || objective->kind > 11) return;
  LaunchObjectiveOfKind(lp_manager_initiative.get(), objective);
}

void C_ARMY_MANAGER::EngageGroup(int32_t poolSlot) {
  C_CAMP_CIVILIZED* camp = CivilizedCamp(Camp);
  GroupeCombattantesDravonel* group = camp ? FighterAt(camp->lpFreeFightersListForExt, poolSlot) : nullptr;
  if (!group || !camp->lpNotFreeFightersListForExt) return;
  // The group joins the new list before it leaves the old one: when no slot is given, it stays
  // where it was with its slot numbers unchanged. ReleaseGroup and ReturnToDefence keep the same
  // order.
  const int32_t slot = AddFighter(camp->lpNotFreeFightersListForExt, group);
  if (slot == -1) return;
  camp->lpFreeFightersListForExt->DeleteElement(poolSlot);
  // The slot of the list just left must go to -1, or the group would still point at an element
  // that is no longer its own.
  group->IdInFreeFightersListInExt = -1;
  group->IdInNotFreeFightersListInExt = slot;
}

int32_t C_ARMY_MANAGER::ReleaseGroup(int32_t engagedSlot) {
  C_CAMP_CIVILIZED* camp = CivilizedCamp(Camp);
  GroupeCombattantesDravonel* group = camp ? FighterAt(camp->lpNotFreeFightersListForExt, engagedSlot) : nullptr;
  if (!group || !camp->lpFreeFightersListForExt) return -1;
  const int32_t slot = AddFighter(camp->lpFreeFightersListForExt, group);
  if (slot == -1) return -1;
  camp->lpNotFreeFightersListForExt->DeleteElement(engagedSlot);
  group->IdInNotFreeFightersListInExt = -1;
  group->IdInFreeFightersListInExt = slot;
  // The caller needs this new slot, because the engaged slot it passed in no longer holds the
  // group.
  return slot;
}

void C_ARMY_MANAGER::ReturnToDefence(int32_t poolSlot) {
  C_CAMP_CIVILIZED* camp = CivilizedCamp(Camp);
  GroupeCombattantesDravonel* group = camp ? FighterAt(camp->lpFreeFightersListForExt, poolSlot) : nullptr;
  if (!group || !camp->lpFreeFightersListForAH) return;
  const int32_t slot = AddFighter(camp->lpFreeFightersListForAH, group);
  if (slot == -1) return;
  camp->lpFreeFightersListForExt->DeleteElement(poolSlot);
  group->IdInFreeFightersListInAH = slot;
  group->IdInFreeFightersListInExt = -1;
  // Back home the group is no longer any objective's: its last tag goes.
  group->iObjectiveKind = -1;
  // The defence takes the group last, once its slots and its objective tag are already those of a
  // group at home.
  AddToAnthillDefence(Camp, group);
}

void C_ARMY_MANAGER::RemoveFromPool(int32_t poolSlot) {
  C_CAMP_CIVILIZED* camp = CivilizedCamp(Camp);
  GroupeCombattantesDravonel* group = camp ? FighterAt(camp->lpFreeFightersListForExt, poolSlot) : nullptr;
  if (!group) return;
  // Unlike the other moves, this one puts the group in no other list; the group itself is not
  // deleted here.
  group->IdInFreeFightersListInExt = -1;
  camp->lpFreeFightersListForExt->DeleteElement(poolSlot);
}

void C_ARMY_MANAGER__UpdateAll(int ms) {
  NoteTrace("C_ARMY_MANAGER__UpdateAll", ms);
  for (int32_t i = 0; i < NbArmyManager; ++i) {
    C_ARMY_MANAGER* manager = ArmyManagers[i];
    if (!manager) continue;
    // The objectives go first, so GetBand still answers them from the aggressivity of an earlier
    // call; UpdateAggressivity renews it only at the end.
    if (manager->lp_manager_initiative) manager->lp_manager_initiative->Update(ms);
    manager->ManageAlert(ms);
    manager->UpdateAggressivity(ms);
  }
}
