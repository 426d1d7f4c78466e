/*
 * Runs the periodic checks of one camp and turns their results into events on lpSender. Update
 * adds the elapsed milliseconds to one clock per check, and a clock that passes its period
 * restarts and lets its check look at the anthill's state. The periods, thresholds and score
 * weights come from the mission's AH_IA.INI when the object is built. Apart from these checks,
 * RankResourceZones fills a score table of resource zones, and the enter and leave calls keep a
 * count of enemies while passing each group on to the camp's general.
 */
#include "ai/Observator.h"

#include <cmath>
#include <cstdio>

#include "ai/EggsManager.h"
#include "ai/GeneraleIA.h"
#include "ai/IniSections.h"
#include "ai/PreferencesManager.h"
#include "anthill/Anthill.h"
#include "core/IniFile.h"
#include "core/Sender.h"
#include "core/Trace.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "world/CampCivilized.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

// Outside skirmish the path starts with a dot before the levels folder. snprintf cuts anything
// beyond 255 characters.
std::string AhIaIniPath() {
  char path[256];
  if (bSkirmish)
    std::snprintf(path, sizeof path, "%s%s\\%s", szLevelsFolder, szMissionName, "AH_IA.INI");
  else
    std::snprintf(path, sizeof path, ".%s%s\\%s", szLevelsFolder, szMissionName, "AH_IA.INI");
  return path;
}

void SendAIEvent(int32_t event, int32_t camp) {
  // Without a sender the event is dropped silently.
  if (!lpSender) return;
  S_EVENEMENTSENT record = {event, camp, 0};
  lpSender->Send(&record);
}

C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR(int32_t camp) : iCamp(camp) {
  const C_CAMP_CIVILIZED* civilized = CivilizedCamp(camp);
  // Sampled once here; a camp that does not exist counts as not run by the computer, which turns
  // off the egg check and the preference reset in Update.
  bComputer = civilized && civilized->IsComputer() ? 1 : 0;
  cIniFile ini(AhIaIniPath().c_str(), nullptr, 64);
  // Each matching section sets all the fields, so a later one replaces an earlier one entirely,
  // its defaults included. With no matching section the member initialisers stay, and they hold
  // the same defaults.
  ForEachSectionStartingWith(ini, "OBSERVATOR", [&](const char* section) {
    TimeToCheckFood = ini.GetInt(section, "TimeToCheckFood", 1000);
    TimeToCheckMaterial = ini.GetInt(section, "TimeToCheckMaterial", 1000);
    TimeToCheckBuildingRoom = ini.GetInt(section, "TimeToCheckBuildingRoom", 1000);
    TimeToCheckEggs = ini.GetInt(section, "TimeToCheckEggs", 1000);
    TimeToCheckEfficiencyOfRooms = ini.GetInt(section, "TimeToCheckEfficiencyOfRooms", 1000);
    TimeToResetPreferences = ini.GetInt(section, "TimeToResetPreferences", 600000);
    MinOfMaterial = ini.GetInt(section, "MinOfMaterial", 10);
    MinOfFood = ini.GetInt(section, "MinOfFood", 10);
    MinEfficiency = ini.GetInt(section, "MinEfficiency", 50);
    CoefDistance = ini.GetFloat(section, "CoefDistance", 1.0f);
    CoefRichesse = ini.GetFloat(section, "CoefRichesse", 1.0f);
  });
}

C_AH_IA_OBSERVATOR::~C_AH_IA_OBSERVATOR() = default;

// The counts are cleared first because the ranking rewrites them only when lpZRList exists.
void C_AH_IA_OBSERVATOR::Reset() {
  iNbFoodZones = 0;
  iNbMaterialZones = 0;
  RankResourceZones();
}

void C_AH_IA_OBSERVATOR::RankResourceZones() {
  iNbRankedZones = 0;
  const C_CAMP_CIVILIZED* camp = CivilizedCamp(iCamp);
  const C_AH_ANTHILL* anthill = camp ? camp->GetAnthill() : nullptr;
  // The anthill's map position is scaled by 100 to compare with the zone centres; without an
  // anthill, distances are measured from the origin.
  const float ax = anthill ? static_cast<float>(anthill->iMapX) * 100.0f : 0.0f;
  const float ay = anthill ? static_cast<float>(anthill->iMapY) * 100.0f : 0.0f;
  const int32_t slots = GetNbResourceZoneSlots();
  for (int32_t i = 0; i < slots; ++i) {
    S_AI_RESOURCE_ZONE zone;
    if (!GetResourceZone(i, &zone)) continue;
    const float dx = zone.centreX - ax, dy = zone.centreY - ay;
    const float d = std::sqrt(dx * dx + dy * dy);
    // A zone made during play has no base quantity: it counts as without riches.
    const float richness =
        zone.baseQuantity != 0 ? static_cast<float>(zone.richness) / static_cast<float>(zone.baseQuantity) : 0.0f;
    // With both weights at 1, a zone 2500 away with half its base quantity scores 75 + 0.5 = 75.5.
    // Every 100 units of distance cost one point, and beyond 10000 the distance part turns
    // negative.
    const float score = (10000.0f - d) * 0.01f * CoefDistance + richness * CoefRichesse;
    // Done before the skip below, so a zone left out of the table still has its exploitation
    // updated.
    UpdateZoneExploitation(i, iCamp);
    // A NaN score would make every comparison false and break the decreasing order.
    if (iNbRankedZones >= MAX_RANKED_ZONES || !std::isfinite(score)) continue;
    // Insertion after every zone of an equal or higher score.
    int32_t at = iNbRankedZones;
    // Given 90, 75, 60 and a new 75, only 60 moves down and the newcomer lands at index 2.
    while (at > 0 && RankedZones[at - 1].score < score) {
      RankedZones[at] = RankedZones[at - 1];
      --at;
    }
    // Leaving out nbSent puts it back to 0, so a new ranking forgets the groups already sent.
    RankedZones[at] = {i, score};
    ++iNbRankedZones;
  }
  // The zones' flags, which a loaded game brings with it, say what the camp exploits.
  if (lpZRList) {
    iNbFoodZones = lpZRList->CountExploitedZones(iCamp, ZONE_FOOD);
    iNbMaterialZones = lpZRList->CountExploitedZones(iCamp, ZONE_MATERIAL);
  }
}

void C_AH_IA_OBSERVATOR::Post(int32_t event) const { SendAIEvent(event, iCamp); }

void C_AH_IA_OBSERVATOR::Update(int ms) {
  NoteTrace("C_AH_IA_OBSERVATOR::Update", ms);
  // The comparisons below are strict and the excess is dropped: with a period of 1000 and steps of
  // 400, a check runs at 1200, then restarts from 0.
  dtFood += ms, dtMaterial += ms, dtBuildingRoom += ms, dtEggs += ms, dtEfficiency += ms, dtReset += ms;
  C_CAMP_CIVILIZED* camp = CivilizedCamp(iCamp);
  C_AH_ANTHILL* anthill = camp ? camp->GetAnthill() : nullptr;

  if (dtFood > TimeToCheckFood) {
    dtFood = 0;
    if (anthill) {
      // Low stock takes precedence over plenty. For a need of 10, a stock of 300 is plentiful (10
      // < 15), while 200 posts nothing (10 < 10 fails).
      const int32_t stock = anthill->TotalMiellatStock + anthill->TotalFoodStock;
      const int32_t need = camp->GetFoodNeedPerPeriod();
      if (stock < need || stock < MinOfFood)
        Post(AI_EVENT_FOOD_LOW);
      else if (need < stock / 20)
        Post(AI_EVENT_FOOD_PLENTIFUL);
    }
  }
  if (dtMaterial > TimeToCheckMaterial) {
    dtMaterial = 0;
    if (anthill) {
      if (anthill->TotalMaterialsStock < MinOfMaterial) Post(AI_EVENT_MATERIALS_LOW);
      // The 64-bit product cannot overflow on a large threshold. With a minimum of 10, stocks from
      // 10 to 29 post neither event.
      if (anthill->TotalMaterialsStock >= 3 * int64_t{MinOfMaterial}) Post(AI_EVENT_MATERIALS_PLENTIFUL);
    }
  }
  if (dtBuildingRoom > TimeToCheckBuildingRoom) {
    dtBuildingRoom = 0;
    if (anthill) {
      const C_MULTICLASSLIST& building = anthill->m_lpmclPlacesBuilding;
      // One event goes out per room in the list, and it does not say which room.
      for (int32_t slot = building.GetFirstSlot(); slot != -1; slot = building.GetNextSlot(slot))
        Post(AI_EVENT_ROOM_TO_BUILD);
    }
  }
  if (dtEggs > TimeToCheckEggs) {
    dtEggs = 0;
    if (bComputer && camp && camp->IA_Eggs) {
      const C_AH_IA_EggsManager* eggs = camp->IA_Eggs;
      auto post = [&](int32_t pending) {
        if (pending <= 0) return;
        // The number of events grows with the eggs: 1 to 19 give one, 20 give two, 45 give three.
        // Workers and each fighter type are rounded separately, so 5 workers and 5 fighters of one
        // type give two.
        for (int32_t n = pending / 20 + 1; n > 0; --n) Post(AI_EVENT_EGGS_TOBE_CARED);
      };
      post(eggs->NbWorkerPondus);
      for (int32_t i = 0; i < C_AH_IA_EggsManager::MAX_FIGHTER_TYPES; ++i) post(eggs->NbFighterPondus[i]);
    }
  }
  if (dtEfficiency > TimeToCheckEfficiencyOfRooms) {
    dtEfficiency = 0;
    if (anthill) {
      const float efficiency = anthill->GetAverageEfficiency();
      // With the default minimum of 50, an efficiency from 50 to 90 inclusive posts nothing.
      if (efficiency < static_cast<float>(MinEfficiency)) Post(AI_EVENT_NEED_MAINTENANCE);
      if (efficiency > 90.0f) Post(AI_EVENT_ROOMS_GOOD);
    }
  }
  if (bComputer && dtReset > TimeToResetPreferences) {
    dtReset = 0;
    if (camp && camp->IA_Preference) camp->IA_Preference->Reset();
  }
}

void C_AH_IA_OBSERVATOR::OnEnemyEnterAnthill(int32_t group) {
  ++iNbEnemiesInAnthill;
  const C_CAMP_CIVILIZED* camp = CivilizedCamp(iCamp);
  if (camp && camp->IA_General_AH) camp->IA_General_AH->AddIntruder(group);
}

void C_AH_IA_OBSERVATOR::OnEnemyLeaveAnthill(int32_t group) {
  // The count stops at zero on a leave without a matching entry, yet the group is still passed to
  // RemoveIntruder.
  if (iNbEnemiesInAnthill > 0) --iNbEnemiesInAnthill;
  const C_CAMP_CIVILIZED* camp = CivilizedCamp(iCamp);
  if (camp && camp->IA_General_AH) camp->IA_General_AH->RemoveIntruder(group);
}

int32_t C_AH_IA_OBSERVATOR::GetAlliedControlledZones() const {
  C_CAMP_CIVILIZED* own = CivilizedCamp(iCamp);
  if (!own) return 0;
  int32_t sum = 0;
  for (int32_t c = 0; c < 16; ++c) {
    const C_CAMP_CIVILIZED* camp = CivilizedCamp(c);
    // The camp's own zones join the sum only if IsAllied holds for its own number.
    if (camp && own->IsAllied(c)) sum += camp->GetControlledZoneCount();
  }
  return sum;
}
