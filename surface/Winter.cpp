// The year's end of a one-player game: the winter sweep of the groups outside, the
// hunger of the colonies, the report on the winter page and the zones' renewal.
#include <cmath>
#include <cstdio>
#include <string>

#include "ai/Statistiques.h"
#include "anthill/Anthill.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/IniVariables.h"
#include "core/Trace.h"
#include "insects/ElementGroupe.h"
#include "insects/Insecte.h"
#include "net/Reseau.h"
#include "surface/AllResources.h"
#include "surface/Meteo.h"
#include "surface/Seasons.h"
#include "surface/Terrain.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "world/CampCivilized.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// A camp without statistics reads as 0, and so does a negative value, so the page shows no
// negative count.
int32_t StatisticValue(int32_t camp, int32_t group, int32_t series) {
  C_CAMP_CIVILIZED* c = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  const int32_t value = c && c->lpStatistiques ? c->lpStatistiques->GetValue(group, series) : 0;
  return value < 0 ? 0 : value;
}
void ClearStatistics(int32_t camp) {
  C_CAMP_CIVILIZED* c = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  if (c && c->lpStatistiques) c->lpStatistiques->Clear();
}
// Hands the report's lines to the winter page: the first 25, each cut to the width of a
// text line.
void FillWinterPage(const std::vector<std::string>& lines) {
  // Cleared first, so that a report shorter than the last one leaves none of the old lines behind.
  ClearMenuTextLines();
  for (size_t i = 0; i < lines.size() && i < NB_MENU_TEXT_LINES; ++i)
    std::snprintf(MenuTextLines[i], MENU_TEXT_LINE_LENGTH, "%s", lines[i].c_str());
}

bool Inside(const GroupeDravonel* group) { return group->iSituation >= 1; }

// Copies the group pointers out, so that the callers kill members after the walk of the world's
// registry has ended, not inside it.
std::vector<GroupeDravonel*> AllGroups() {
  std::vector<GroupeDravonel*> groups;
  if (!monde) return groups;
  monde->ForEachRegistered([&](ObjetMonde* object) {
    if (object && object->lpGroup) groups.push_back(object->lpGroup);
  });
  return groups;
}

// Kills one living member of each group per pass until n died or a pass kills none.
int32_t KillForHunger(int32_t n, int32_t camp, bool fighters) {
  // With n = 5 and three groups of 4, 4 and 1 living members, the first pass takes one from each
  // and the second one from the first two: the deaths are spread instead of emptying one group.
  int32_t killed = 0;
  const std::vector<GroupeDravonel*> groups = AllGroups();
  while (killed < n) {
    int32_t pass = 0;
    for (GroupeDravonel* g : groups) {
      if (killed >= n) break;
      if (g->Camp != camp || !Inside(g) || g->GetMemberCount() == 0) continue;
      // A princess's group is passed over even when it counts as a fighter group.
      if (fighters ? (!g->IsFighterGroup() || g->HasKindFlag(KIND_PRINCESS)) : !g->IsWorkerGroup()) continue;
      ElementGroupe* member = nullptr;
      for (bool more = g->Members.First(&member); more; more = g->Members.Next(&member)) {
        // The dead can still stand in the member list; counting one again would use up n without a
        // death.
        if (!member || member->status == STATE_DEAD) continue;
        member->iDeathCause = DEATH_BY_HUNGER_OR_WINTER;
        member->Die();
        ++killed;
        ++pass;
        break;
      }
    }
    // Without this stop the loop would never end when fewer than n members can be killed.
    if (pass == 0) break;
  }
  return killed;
}

std::string Trad(cIniFile& trad, int number) {
  char text[128];
  trad.GetString(std::to_string(number).c_str(), "STRING", "", text);
  return text;
}

}  // namespace

// Shares the deaths between fighters and workers by their numbers, but takes neither below its
// minimum. 25 fighters and 75 workers with 20 food at 0.5 each need 50, so 30 is lacking and 60 go
// unfed: 15 fighters and 45 workers. With a minimum of 15 fighters only 10 of them die, and the
// other 5 are not moved over to the workers.
S_HUNGER_LOSSES ComputeHungerLosses(int32_t fighters, int32_t workers, float food, float foodPerUnit,
                                    int32_t minFighters, int32_t minWorkers) {
  S_HUNGER_LOSSES out{0, 0};
  const int32_t total = fighters + workers;
  // Nobody inside, or winters that need no food: nobody dies of hunger.
  if (total <= 0 || !(foodPerUnit > 0.0f)) return out;
  const float share = static_cast<float>(workers) / static_cast<float>(total);
  const float need = std::ceil(static_cast<float>(total) * foodPerUnit - food);
  if (!(need > 0.0f)) return out;
  const int32_t unfed = static_cast<int32_t>(need / foodPerUnit);
  // The inner max gives 0 for a camp already under its minimum, where the difference would be a
  // negative loss. Both shares are cut to whole numbers, so their sum can fall just short of the
  // unfed.
  out.fighters = std::min(std::max(fighters - minFighters, 0), static_cast<int32_t>(unfed * (1.0f - share)));
  out.workers = std::min(std::max(workers - minWorkers, 0), static_cast<int32_t>(unfed * share));
  return out;
}

int32_t KillFightersForWinter(int32_t n, int32_t camp) { return KillForHunger(n, camp, true); }
int32_t KillWorkersForWinter(int32_t n, int32_t camp) { return KillForHunger(n, camp, false); }

// Kills the groups the winter is lethal to and counts them in the report. Prey and predators are
// tested before Inside, so they die wherever they stand; a colony group inside is left to the
// hunger step of WinterReport. A group that fits no branch is killed without being counted.
void cSeasons::CountWinterVictims() {
  const bool tutorial = lpNiveaux && lpNiveaux->iTutorial != 0 && GetGroupFromWorldId(400) != nullptr;
  for (GroupeDravonel* g : AllGroups()) {
    const int32_t members = g->GetMemberCount();
    if (members == 0 || !g->IsLethalWinter()) continue;
    // Guards the index into Report.Camps; a group of another camp still dies, uncounted.
    const bool camp16 = g->Camp >= 0 && g->Camp < NB_COLONY_CAMPS;
    if (g->HasKindFlag(KIND_PREY)) {
      Report.iPreysKilled += members;
    } else if (g->HasKindFlag(KIND_PREDATORS)) {
      Report.iPredatorsKilled += members;
    } else if (Inside(g)) {
      continue;
    } else if (g->IsFighterGroup()) {
      // In the tutorial the player's fighters outside are neither counted nor killed.
      if (tutorial && g->Camp == CampJoueur) continue;
      if (camp16) Report.Camps[g->Camp].iFightersOutside += members;
      g->iDeathCause = DEATH_BY_HUNGER_OR_WINTER;
    } else if (g->IsWorkerGroup()) {
      if (camp16) Report.Camps[g->Camp].iWorkersOutside += members;
    } else if (g->HasKindFlag(KIND_QUEEN)) {
      continue;
    }
    g->KillAllMembers();
  }
}

// Runs the sweep outside, then the hunger inside, then writes the page. In a network game the
// deaths and the clearing of the statistics still happen, but no page is opened.
void cSeasons::WinterReport() {
  Report = S_WINTER_REPORT{};
  CountWinterVictims();
  if (lpTheCamps) {
    for (int32_t camp = lpTheCamps->GetFirstCampId(); camp != -1; camp = lpTheCamps->GetNextCampId(camp)) {
      if (camp >= NB_COLONY_CAMPS) continue;
      C_CAMP_CIVILIZED* c = lpTheCamps->GetCivilizedCamp(camp);
      C_AH_ANTHILL* anthill = c ? c->GetAnthill() : nullptr;
      // Hunger is worked out only for the camps this machine manages, so in a network game one
      // camp is not starved by several machines.
      if (!anthill || !lpTheCamps->IsCampManagedLocally(camp)) continue;
      // Counted before the hunger deaths: the numbers left are these less the computed losses.
      const int32_t f = c->CountFightersInAnthill(-1), w = c->CountWorkersInAnthill(-1);
      const float food = static_cast<float>(anthill->TotalFoodStock) + static_cast<float>(anthill->TotalMiellatStock);
      const S_HUNGER_LOSSES l =
          ComputeHungerLosses(f, w, food, IniVariables.BASE_FOOD_PER_UNIT_FOR_WINTER,
                              IniVariables.NB_MIN_FIGHTERS_AFTER_WINTER, IniVariables.NB_MIN_WORKERSS_AFTER_WINTER);
      S_CAMP_WINTER& r = Report.Camps[camp];
      r.iFightersHunger = l.fighters;
      r.iWorkersHunger = l.workers;
      if (l.fighters > 0) KillFightersForWinter(l.fighters, camp);
      if (l.workers > 0) KillWorkersForWinter(l.workers, camp);
      r.iFightersLeft = std::max(f - l.fighters, 0);
      r.iWorkersLeft = std::max(w - l.workers, 0);
    }
  }
  if (!IsNetworkGame()) {
    bOpenMenusRequest = 1;
    iNextPage = WinterPage;
    WinterLines.clear();
    cIniFile trad("IHM_TRAD.INI", nullptr, 512);
    // Without a valid player camp the page shows camp 0 rather than reading outside the array.
    const int32_t local = CampJoueur >= 0 && CampJoueur < NB_COLONY_CAMPS ? CampJoueur : 0;
    const S_CAMP_WINTER& me = Report.Camps[local];
    auto line = [&](int number, int32_t value) {
      char text[192];
      std::snprintf(text, sizeof text, "%s : %d\\", Trad(trad, number).c_str(), value);
      WinterLines.push_back(text);
    };
    line(258, me.iFightersOutside);
    line(259, me.iWorkersOutside);
    line(250, me.iFightersHunger);
    line(257, me.iWorkersHunger);
    line(260, Report.iPredatorsKilled);
    line(261, Report.iPreysKilled);
    line(262, me.iFightersLeft);
    line(263, me.iWorkersLeft);
    WinterLines.push_back("");
    WinterLines.push_back(Trad(trad, 251) + " :\\");
    WinterLines.push_back("");
    // Text and series are paired by position: text 253 shows series 1, and text 252 comes last
    // with series 0.
    const int texts[5] = {253, 254, 255, 256, 252};
    const int series[5] = {1, 2, 3, 4, 0};
    for (int i = 0; i < 5; ++i) line(texts[i], StatisticValue(local, 2, series[i]));
    FillWinterPage(WinterLines);
  }
  // Cleared only now, because the lines above read these statistics; the next year counts from
  // zero.
  if (lpTheCamps)
    for (int32_t camp = lpTheCamps->GetFirstCampId(); camp != -1; camp = lpTheCamps->GetNextCampId(camp))
      if (lpTheCamps->GetCivilizedCamp(camp)) ClearStatistics(camp);
}

void RefreshZonesAfterWinter() {
  cZRList* list = lpZRList;
  if (!list) return;
  list->RenewAllZones();
  if (sol) {
    TerrainSlot* slot = nullptr;
    // The renewal cleared all items, and a block already loaded will not load again to show the
    // new ones, so they are shown here for each loaded block's cell.
    for (bool more = sol->GetFirstLoadedBlock(&slot); more; more = sol->GetNextLoadedBlock(&slot))
      if (slot && iTailleNiveau > 0) list->ShowCellItems(slot->iColumn + slot->iRow * iTailleNiveau);
  }
  for (int32_t i = 0; i < list->GetNbSlots(); ++i) {
    cZoneRessource* zone = list->GetZone(i);
    // Food and material zones only: the wild animals' zones show no icon.
    if (zone && zone->iType <= ZONE_FOOD && !zone->lpIcon) zone->CreateIcon(1);
  }
}

// The report comes before the renewal, so that the sweep meets the groups of the year that ends
// and not those of the renewed zones.
void StartWinter(cSeasons& seasons, int ms) {
  NoteTrace("StartWinter", ms);
  seasons.bWinterPending = 0;
  if (lpMeteo3D) {
    lpMeteo3D->StopRain();
    lpMeteo3D->StopStorm();
  }
  seasons.WinterReport();
  RefreshZonesAfterWinter();
}
