// The script's conditions (on other elements, groups and places, stocks, years and the
// camps), the kinds that re-arm an element and raise the success counter, and the end
// of the mission. A condition does nothing when it fires and is finished at the first
// update at which it holds; it never fails.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "ai/Statistiques.h"
#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "mission/ScenarioKinds.h"
#include "mission/ScenarioKindsOwn.h"
#include "mission/WinLevel.h"
#include "render/CameraSarvek.h"
#include "save/SaveLoad.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "surface/Terrain.h"
#include "world/CampCivilized.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

enum : uint32_t { CHUNK__ARRAY_SCENGSKED = 0x444A };
enum { NB_CIVILIZED_CAMPS = 16, SCENARIO_LIST_ENTRIES = 4 };
// The insect type whose wild camp holds the legionaries; the insect class of princesses.
constexpr int32_t kLegionaryType = 85;
constexpr int32_t kPrincessClass = 32;
// Block kinds of the roads: straight ones, and ones whose road runs along a block's far
// edge only.
constexpr int32_t kRoadFirst = 180, kRoadLast = 181, kRoadEdgeFirst = 182, kRoadEdgeLast = 187;

C_CAMP_CIVILIZED* CivilizedCamp(int32_t id) { return lpTheCamps ? lpTheCamps->GetCivilizedCamp(id) : nullptr; }

// Calls `visit` with each camp id below 16, in the camps' own order.
template <class F>
void ForEachCampBelow16(F visit) {
  if (!lpTheCamps) return;
  for (int32_t id = lpTheCamps->GetFirstCampId(); id != -1 && id < NB_CIVILIZED_CAMPS;
       id = lpTheCamps->GetNextCampId(id))
    visit(id);
}

// Calls `visit` with each group of a camp's fighters list; an entry that leads to no
// group is skipped.
template <class F>
void ForEachFighter(const C_CAMP_CIVILIZED& camp, F visit) {
  T_SLOTLIST* fighters = camp.lpFightersList;
  if (!fighters) return;
  for (int32_t slot = fighters->FirstSlot; slot != -1; slot = SlotList_next(fighters, slot))
    if (GroupeDravonel* group = GetScenarioGroup(WorldIdList_get(fighters, slot))) visit(*group);
}

bool HasNoFighters(const C_CAMP_CIVILIZED& camp) { return WorldIdList_count(camp.lpFightersList) == 0; }

// Type 17: every listed group is dead, or replaced by another one at its world id.
class cVodizoZcenarioGroupsKilled : public cVodizoZcenarioWords {
 public:
  const int32_t* m_iGroupsList() const { return m_iWords; }

 protected:
  int Fire() override {
    for (int i = 0; i < SCENARIO_LIST_ENTRIES; ++i) {
      const GroupeDravonel* group = m_iGroupsList()[i] != -1 ? GetScenarioGroup(m_iGroupsList()[i]) : nullptr;
      m_iSavedIDGroupsList[i] = group ? group->iUniqueId : -1;
    }
    return SCENARIO_FIRED;
  }
  bool IsFinished() override {
    for (int i = 0; i < SCENARIO_LIST_ENTRIES; ++i) {
      if (m_iGroupsList()[i] == -1) continue;
      const GroupeDravonel* group = GetScenarioGroup(m_iGroupsList()[i]);
      if (group && group->iUniqueId == m_iSavedIDGroupsList[i]) return false;
    }
    return true;
  }
  int SaveLoadOwn(C_SAVELOAD& s) override {
    return s.ChunkData(CHUNK__ARRAY_SCENGSKED, m_iWords, 16) +
           s.ChunkData(CHUNK__ARRAY_SCENGSKED, m_iSavedIDGroupsList, 16);
  }

 private:
  int32_t m_iSavedIDGroupsList[SCENARIO_LIST_ENTRIES] = {-1, -1, -1, -1};
};

// Types 24 to 27: the listed elements are all (or none) activated, or done. An id that
// no element has counts as neither activated nor done.
class cVodizoZcenarioElementStates : public cVodizoZcenarioWords {
 public:
  const int32_t* m_iEventList() const { return m_iWords; }

 protected:
  bool IsFinished() override {
    const uint32_t bit = m_iEventType == 24 || m_iEventType == 25 ? SCENARIO_ACTIVATED : SCENARIO_DONE;
    const bool wanted = m_iEventType == 24 || m_iEventType == 26;
    for (int i = 0; i < SCENARIO_LIST_ENTRIES; ++i) {
      if (m_iEventList()[i] == -1) continue;
      const cVodizoZcenario* e = lpVodizoZcenarioList ? lpVodizoZcenarioList->FindElement(m_iEventList()[i]) : nullptr;
      const bool set = e && (e->m_dwEventState & bit) != 0;
      if (set != wanted) return false;
    }
    return true;
  }
};

// Type 28: the surface view looks at the block.
class cVodizoZcenarioIsOnBloc : public cVodizoZcenarioWords {
 public:
  int32_t m_iBlocX() const { return m_iWords[0]; }
  int32_t m_iBlocY() const { return m_iWords[1]; }

 protected:
  bool IsFinished() override {
    if (GetCurrentState() != STATE_SURFACE || !lpCameraSarvek) return false;
    const float tx = lpCameraSarvek->Target.x, ty = lpCameraSarvek->Target.y;
    return static_cast<int32_t>((tx + 50.0f) * 0.01f) == m_iBlocX() &&
           static_cast<int32_t>((ty + 50.0f) * 0.01f) == m_iBlocY();
  }
};

// Type 29: the group stands in the rectangle while the surface view is shown. Words:
// the group, then x from, x to, y to, y from.
class cVodizoZcenarioIsOnRect : public cVodizoZcenarioWords {
 public:
  int32_t m_iID() const { return m_iWords[0]; }
  float m_fXMin() const { return Float(1); }
  float m_fXMax() const { return Float(2); }
  float m_fYMax() const { return Float(3); }
  float m_fYMin() const { return Float(4); }

 protected:
  bool IsFinished() override {
    const GroupeDravonel* group = GetScenarioGroup(m_iID());
    if (!group || GetCurrentState() != STATE_SURFACE) return false;
    const float x = group->Position[0], y = group->Position[1];
    return m_fXMin() <= x && x <= m_fXMax() && m_fYMin() <= y && y <= m_fYMax();
  }
};

// Type 37: the element of the id runs again from its trigger test.
class cVodizoZcenarioEndObjective : public cVodizoZcenarioWords {
 public:
  int32_t m_iTargetEvent() const { return m_iWords[0]; }

 protected:
  int Fire() override {
    cVodizoZcenario* target = lpVodizoZcenarioList ? lpVodizoZcenarioList->FindElement(m_iTargetEvent()) : nullptr;
    if (target) target->m_dwEventState = 0;
    return SCENARIO_FIRED;
  }
};

// Type 38: the first update after firing ends the mission, won when the word is not
// 0 (the victory page), else lost (the defeat page).
class cVodizoZcenarioEndLevel : public cVodizoZcenarioWords {
 public:
  int32_t m_bVictory() const { return m_iWords[0]; }

 protected:
  bool IsFinished() override {
    if (m_bVictory() != 0) {
      WinLevel();
    } else {
      bOpenMenusRequest = 1;
      iNextPage = DefeatPage;
    }
    return true;
  }
};

// Types 39 and 40: the player's anthill holds at least this much food and honeydew, or
// materials.
class cVodizoZcenarioStockReached : public cVodizoZcenarioWords {
 public:
  int32_t m_iAmount() const { return m_iWords[0]; }

 protected:
  bool IsFinished() override {
    const C_AH_ANTHILL* anthill = PlayerAnthill();
    if (!anthill) return false;
    const int32_t stock =
        m_iEventType == 39 ? anthill->TotalFoodStock + anthill->TotalMiellatStock : anthill->GetTotalMaterials();
    return stock >= m_iAmount();
  }
};

// Type 41: that many years have passed since it fired (compared unsigned: 0 is met at
// once, a negative count never).
class cVodizoZcenarioWaitYears : public cVodizoZcenarioWords {
 public:
  int32_t m_iYears() const { return m_iWords[0]; }

 protected:
  int Fire() override {
    m_dwStartYear = CurrentYear();
    return SCENARIO_FIRED;
  }
  bool IsFinished() override { return CurrentYear() - m_dwStartYear >= static_cast<uint32_t>(m_iYears()); }
  int SaveLoadOwn(C_SAVELOAD& s) override { return s.Raw(&m_dwStartYear, 4); }

 private:
  static uint32_t CurrentYear() { return lpSeasons ? static_cast<uint32_t>(lpSeasons->iYearCount) : 0u; }
  uint32_t m_dwStartYear = 0;
};

// Type 42: no colony that is not the player's ally keeps a queen.
class cVodizoZcenarioQueenKilled : public cVodizoZcenarioWords {
 protected:
  bool IsFinished() override {
    bool queen = false;
    ForEachCampBelow16([&](int32_t id) {
      C_CAMP_CIVILIZED* camp = CivilizedCamp(id);
      if (!camp || camp->IsAllied(CampJoueur)) return;
      const C_AH_ANTHILL* anthill = camp->GetAnthill();
      if (anthill && anthill->lpQueenGroup) queen = true;
    });
    return !queen;
  }
};

// Type 43: every colony of the race has neither fighters nor queen (a colony without
// anthill has no queen).
class cVodizoZcenarioRaceKilled : public cVodizoZcenarioWords {
 public:
  int32_t m_iRace() const { return m_iWords[0]; }

 protected:
  bool IsFinished() override {
    bool alive = false;
    ForEachCampBelow16([&](int32_t id) {
      const C_CAMP_CIVILIZED* camp = CivilizedCamp(id);
      if (!camp || camp->iRace != m_iRace()) return;
      const C_AH_ANTHILL* anthill = camp->GetAnthill();
      if (!HasNoFighters(*camp) || (anthill && anthill->lpQueenGroup)) alive = true;
    });
    return !alive;
  }
};

// Type 44: the player's side controls at least this many resource zones.
class cVodizoZcenarioResourcesAreasControled : public cVodizoZcenarioWords {
 public:
  int32_t m_iNbZones() const { return m_iWords[0]; }

 protected:
  bool IsFinished() override {
    int32_t zones = 0;
    ForEachCampBelow16([&](int32_t id) {
      const C_CAMP_CIVILIZED* camp = CivilizedCamp(id);
      if (camp && lpTheCamps->AreAllied(CampJoueur, id)) zones += camp->GetControlledZoneCount();
    });
    return zones >= m_iNbZones();
  }
};

// Type 45: the player's camp has a princess group.
class cVodizoZcenarioProducePrincessGroup : public cVodizoZcenarioWords {
 protected:
  bool IsFinished() override {
    const C_CAMP_CIVILIZED* camp = CivilizedCamp(CampJoueur);
    return camp && camp->GetPrincessGroupCount() > 0;
  }
};

// Type 46: done at the first update after firing; what it keeps is saved, never used.
class cVodizoZcenarioProduceNGroup : public cVodizoZcenarioWords {
 protected:
  int SaveLoadOwn(C_SAVELOAD& s) override { return s.Raw(&m_dwGroupsProduced, 4); }

 private:
  uint32_t m_dwGroupsProduced = 0;
};

// Type 47: the player's fighting insects number at least the ratio times those of every
// other colony, allies included (today's value of the camps' statistics).
class cVodizoZcenarioArmySuperiority : public cVodizoZcenarioWords {
 public:
  float m_fRatio() const { return Float(0); }

 protected:
  bool IsFinished() override {
    int32_t own = 0, others = 0;
    for (int32_t id = 0; id < NB_CIVILIZED_CAMPS; ++id) {
      const C_CAMP_CIVILIZED* camp = CivilizedCamp(id);
      if (!camp) continue;
      const int32_t value = camp->lpStatistiques ? camp->lpStatistiques->GetValue(0, 2) : 0;
      (id == CampJoueur ? own : others) += value;
    }
    return static_cast<float>(own) >= m_fRatio() * static_cast<float>(others);
  }
};

// Type 48: at least this many of the player's fighter groups stand inside anthills of
// bees or wasps.
class cVodizoZcenarioWarriorInBeeHive : public cVodizoZcenarioWords {
 public:
  int32_t m_iNbGroups() const { return m_iWords[0]; }

 protected:
  bool IsFinished() override {
    int32_t count = 0;
    if (const C_CAMP_CIVILIZED* own = CivilizedCamp(CampJoueur))
      ForEachFighter(*own, [&](const GroupeDravonel& group) {
        const int32_t host = group.iSituation - 1;
        if (group.iSituation < 1 || host == CampJoueur) return;
        const C_CAMP_CIVILIZED* camp = CivilizedCamp(host);
        if (camp && (camp->iRace == 0 || camp->iRace == 1)) ++count;
      });
    return count >= m_iNbGroups();
  }
};

// Type 49: the group's centre stands on a road block. A block whose road runs along
// its far edge counts only in that edge's last 20 units.
class cVodizoZcenarioRoadReached : public cVodizoZcenarioWords {
 public:
  int32_t m_iID() const { return m_iWords[0]; }

 protected:
  bool IsFinished() override {
    const GroupeDravonel* group = GetScenarioGroup(m_iID());
    const Niveau* grid = sol && sol->GetCodageTerrain() ? sol->GetCodageTerrain() : lpCodageNiveau;
    if (!group || !grid) return false;
    const int32_t x = static_cast<int32_t>(group->Barycentre[0]) + 50;
    const int32_t y = static_cast<int32_t>(group->Barycentre[1]) + 50;
    // Off the grid there is no road.
    if (x < 0 || y < 0 || !grid->IsInside(x / 100, y / 100)) return false;
    const int32_t kind = grid->GetCellKind(x / 100, y / 100);
    if (kind >= kRoadFirst && kind <= kRoadLast) return true;
    return kind >= kRoadEdgeFirst && kind <= kRoadEdgeLast && x % 100 >= 80;
  }
};

// Type 50: the legionaries' camp has no group left.
class cVodizoZcenarioDestroyLegionaries : public cVodizoZcenarioWords {
 protected:
  bool IsFinished() override {
    const C_CAMP_UNCIVILIZED* camp = lpTheCamps ? lpTheCamps->GetUncivilizedCampOfType(kLegionaryType) : nullptr;
    return camp && camp->GetGroupCount() == 0;
  }
};

// Type 51: the first update after firing raises the success counter, at most to 100.
class cVodizoZcenarioIncreaseSuccess : public cVodizoZcenarioWords {
 public:
  int32_t m_iPercent() const { return m_iWords[0]; }

 protected:
  bool IsFinished() override {
    if (lpVodizoZcenarioList) {
      // Lowered without a floor, but within the int: the counter is saved as it stands.
      int32_t& counter = lpVodizoZcenarioList->iMissionPercentSuccessCounter;
      const int64_t raised = int64_t{counter} + m_iPercent();
      counter = static_cast<int32_t>(std::clamp<int64_t>(raised, std::numeric_limits<int32_t>::min(), 100));
    }
    return true;
  }
};

// Type 52: no colony of the race keeps a princess group among its fighters.
class cVodizoZcenarioNoPrincessLeft : public cVodizoZcenarioWords {
 public:
  int32_t m_iRace() const { return m_iWords[0]; }

 protected:
  bool IsFinished() override {
    bool allClear = true;
    int32_t princesses = 0;
    for (int32_t id = 0; id < NB_CIVILIZED_CAMPS; ++id) {
      const C_CAMP_CIVILIZED* camp = CivilizedCamp(id);
      if (!camp || camp->iRace != m_iRace() || HasNoFighters(*camp)) continue;
      allClear = false;
      ForEachFighter(*camp, [&](const GroupeDravonel& group) {
        if (group.iClassIndex == kPrincessClass) ++princesses;
      });
    }
    return allClear || princesses == 0;
  }
};

// Each kind is a class of its own name; kinds whose test is alike share it through
// their family.
class cVodizoZcenarioIsActivated final : public cVodizoZcenarioElementStates {};
class cVodizoZcenarioIsNotActivated final : public cVodizoZcenarioElementStates {};
class cVodizoZcenarioIsRealized final : public cVodizoZcenarioElementStates {};
class cVodizoZcenarioIsNotRealized final : public cVodizoZcenarioElementStates {};
class cVodizoZcenarioFoodStockReached final : public cVodizoZcenarioStockReached {};
class cVodizoZcenarioMaterialStockReached final : public cVodizoZcenarioStockReached {};

// Kinds that name other elements by id in their first words: how many.
int NamedIds(int32_t type) {
  if (type >= 24 && type <= 27) return SCENARIO_LIST_ENTRIES;
  return type == 37 ? 1 : 0;
}

}  // namespace

std::unique_ptr<cVodizoZcenario> CreateScenarioConditionKind(int32_t type) {
  switch (type) {
    case 17: return std::make_unique<cVodizoZcenarioGroupsKilled>();
    case 24: return std::make_unique<cVodizoZcenarioIsActivated>();
    case 25: return std::make_unique<cVodizoZcenarioIsNotActivated>();
    case 26: return std::make_unique<cVodizoZcenarioIsRealized>();
    case 27: return std::make_unique<cVodizoZcenarioIsNotRealized>();
    case 28: return std::make_unique<cVodizoZcenarioIsOnBloc>();
    case 29: return std::make_unique<cVodizoZcenarioIsOnRect>();
    case 37: return std::make_unique<cVodizoZcenarioEndObjective>();
    case 38: return std::make_unique<cVodizoZcenarioEndLevel>();
    case 39: return std::make_unique<cVodizoZcenarioFoodStockReached>();
    case 40: return std::make_unique<cVodizoZcenarioMaterialStockReached>();
    case 41: return std::make_unique<cVodizoZcenarioWaitYears>();
    case 42: return std::make_unique<cVodizoZcenarioQueenKilled>();
    case 43: return std::make_unique<cVodizoZcenarioRaceKilled>();
    case 44: return std::make_unique<cVodizoZcenarioResourcesAreasControled>();
    case 45: return std::make_unique<cVodizoZcenarioProducePrincessGroup>();
    case 46: return std::make_unique<cVodizoZcenarioProduceNGroup>();
    case 47: return std::make_unique<cVodizoZcenarioArmySuperiority>();
    case 48: return std::make_unique<cVodizoZcenarioWarriorInBeeHive>();
    case 49: return std::make_unique<cVodizoZcenarioRoadReached>();
    case 50: return std::make_unique<cVodizoZcenarioDestroyLegionaries>();
    case 51: return std::make_unique<cVodizoZcenarioIncreaseSuccess>();
    case 52: return std::make_unique<cVodizoZcenarioNoPrincessLeft>();
    default: return nullptr;
  }
}

void WarnUnknownScriptIds(const cVodizoZcenarioList& list, const char* name) {
  for (int32_t i = 0; i < list.iNbScenarii; ++i) {
    const auto* element = dynamic_cast<const cVodizoZcenarioWords*>(list.lpScenariolist[i]);
    if (!element) continue;
    for (int k = 0; k < NamedIds(element->m_iEventType); ++k) {
      const int32_t id = element->Word(k);
      if (id == -1 || list.FindElement(id)) continue;
      const std::string line = std::string("cVodizoZcenarioList::Load : ") + name + " : element " + std::to_string(i) +
                               " nomme l'element " + std::to_string(id) + " qui n'existe pas\n";
      WriteLog(line.c_str());
    }
  }
}
