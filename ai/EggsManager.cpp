/*
 * Decides which insect type a computer camp's queen lays next, by weighing workers against
 * fighters and then each fighter type against its share. LoadIni supplies the ratios and shares,
 * and the first ChooseTypeToLay fills in the race's types through InitRaceTypes. The choice stays
 * in LastTypeFightersPondus, which CountLaid reads to count the new egg, so CountLaid must run
 * before the next choice. RemoveLaid takes hatched eggs off those counts again.
 */
#include "ai/EggsManager.h"

#include <cstdio>

#include "anthill/Anthill.h"
#include "anthill/PreferencesOfLaying.h"
#include "core/IniFile.h"
#include "world/CampCivilized.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

const int32_t C_AH_IA_EggsManager::WorkerTypeOfRace[NB_RACES] = {0, 3, 7, 14, 19, 31, 44, 47};
// Rows shorter than the array are filled up with 0, which is also the worker type of race 0, so
// NbFighterTypesOfRace must match the row lengths. Earlier types win when several are below their
// share.
const int32_t C_AH_IA_EggsManager::FighterTypesOfRace[NB_RACES][MAX_FIGHTER_TYPES] = {
    {2},
    {5},
    {6, 8, 10, 11},
    {12, 13},
    {16, 17, 21},
    {27, 22, 25, 34, 35, 36, 23, 37, 38, 39, 40},
    {41, 42, 45},
    {46, 48, 49, 52},
};
const int32_t C_AH_IA_EggsManager::NbFighterTypesOfRace[NB_RACES] = {1, 1, 4, 2, 3, 11, 3, 4};

C_AH_IA_EggsManager::C_AH_IA_EggsManager(int32_t camp) : iCamp(camp) {}
C_AH_IA_EggsManager::~C_AH_IA_EggsManager() = default;

void C_AH_IA_EggsManager::LoadIni(cIniFile& ini) {
  const float begin = ini.GetFloat("Ponte", "NbWorkerForOneFighterBegin", 1.0f);
  NbWorkerForOneFighter[0] = begin;
  NbWorkerForOneFighter[1] = ini.GetFloat("Ponte", "NbWorkerForOneFighterNormal", 1.0f);
  NbWorkerForOneFighter[2] = ini.GetFloat("Ponte", "NbWorkerForOneFighterEnd", 1.0f);
  NbWorkerForOneFighter[3] = 2.0f * begin;
  iPhase = 0;
  // This count limits the shares read here; InitRaceTypes later replaces it with the count from
  // the race table.
  NbTypeOfFighters = ini.GetInt("Ponte", "NbTypeOfFighters", 1);
  // At most as many shares as there are slots for them.
  const int32_t shares =
      NbTypeOfFighters < 0 ? 0 : (NbTypeOfFighters > MAX_FIGHTER_TYPES ? MAX_FIGHTER_TYPES : NbTypeOfFighters);
  for (int32_t i = 1; i <= shares; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "Fighter%d", static_cast<int>(i));
    Fighter[i - 1] = ini.GetFloat("Ponte", key, 0.0f);
  }
}

void C_AH_IA_EggsManager::InitRaceTypes() {
  const C_CAMP* camp = lpTheCamps ? lpTheCamps->GetCamp(iCamp) : nullptr;
  const int32_t race = camp ? camp->iRace : -1;
  if (race < 0 || race >= NB_RACES) return;
  CurrentRace = race;
  NbTypeOfFighters = NbFighterTypesOfRace[race];
  for (int32_t i = 0; i < MAX_FIGHTER_TYPES; ++i) TypeOfFighters[i] = FighterTypesOfRace[race][i];
}

int32_t C_AH_IA_EggsManager::ChooseTypeToLay() {
  if (CurrentRace == -1) InitRaceTypes();
  C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(iCamp) : nullptr;
  if (CurrentRace == -1 || !camp) return -1;

  float fighters = 0.0f;
  if (camp->lpFightersList)
    for (int32_t slot = camp->lpFightersList->FirstSlot; slot != -1; slot = SlotList_next(camp->lpFightersList, slot)) {
      const int32_t id = WorldIdList_get(camp->lpFightersList, slot);
      if (id < 0 || id > 8192) continue;
      if (const GroupeDravonel* group = GetGroupFromWorldId(id))
        fighters += static_cast<float>(group->GetMemberCount());
    }

  const int32_t workers = WorldIdList_count(camp->lpWorkersList);
  // Up to 50 workers give phase 0, 51 to 70 phase 1 and more than 70 phase 2; short food overrides
  // them with phase 3.
  iPhase = 0;
  if (workers > 50) iPhase = 1;
  if (workers > 70) iPhase = 2;
  const C_AH_ANTHILL* anthill = camp->GetAnthill();
  if (anthill && anthill->TotalFoodStock + anthill->TotalMiellatStock < camp->GetFoodNeedPerPeriod()) iPhase = 3;

  for (int32_t i = 0; i < NbTypeOfFighters; ++i) fighters += static_cast<float>(NbFighterPondus[i]);

  // With 22 workers, eggs included, a ratio of 1 and 25 fighters, 22 < 25 asks for a worker.
  if (static_cast<float>(workers + NbWorkerPondus) < NbWorkerForOneFighter[iPhase] * fighters) {
    LastTypeFightersPondus = -1;
    return WorkerTypeOfRace[CurrentRace];
  }
  const C_AH_THE_PREFERENCES_OF_LAYING* laying = anthill ? anthill->CThePreferencesOfLaying : nullptr;
  for (int32_t i = 0; i < NbTypeOfFighters; ++i) {
    const int32_t living =
        laying ? C_AH_THE_PREFERENCES_OF_LAYING::CountOf(laying->GetPopulation(TypeOfFighters[i])) : 0;
    // Shares are percentages: of 40 fighters a share of 25 aims at 10, so a type with 9 is chosen
    // and one with 11 is passed over. Equality counts, or a colony with no fighters could never
    // start one.
    if (static_cast<float>(living + NbFighterPondus[i]) <= fighters * Fighter[i] * 0.01f) {
      LastTypeFightersPondus = i;
      return TypeOfFighters[i];
    }
  }
  // LastTypeFightersPondus keeps its earlier value here, so CountLaid must not follow a -1.
  return -1;
}

void C_AH_IA_EggsManager::CountLaid() {
  if (LastTypeFightersPondus == -1)
    ++NbWorkerPondus;
  else if (LastTypeFightersPondus >= 0 && LastTypeFightersPondus < MAX_FIGHTER_TYPES)
    ++NbFighterPondus[LastTypeFightersPondus];
}

void C_AH_IA_EggsManager::RemoveLaid(int32_t insectType, int32_t n) {
  if (CurrentRace < 0) return;
  if (insectType == WorkerTypeOfRace[CurrentRace]) {
    NbWorkerPondus -= n;
    return;
  }
  for (int32_t i = 0; i < NbTypeOfFighters; ++i)
    if (TypeOfFighters[i] == insectType) {
      NbFighterPondus[i] -= n;
      return;
    }
}
