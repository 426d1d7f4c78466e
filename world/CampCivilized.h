// The civilized camps: the human and computer players, one ant race each. A camp
// owns its alliance table, the lists through which the anthill and the AI find its
// groups, the resource zones it controls and, for a computer camp, the AI that plays
// it. Its anthill belongs to the anthills module.
#pragma once
#include <cstdint>
#include <vector>

#include "core/SlotList.h"
#include "world/TheCamps.h"

class C_AH_ANTHILL;
class C_AH_IA;
class C_AH_IA_EggsManager;
class C_AH_IA_GENERALE;
class C_AH_IA_OBSERVATOR;
class C_AH_IA_Preferences_Manager;
class C_ARMY_MANAGER;
class cStatistiques;
class cTerritoire;
class GroupeCombattantesDravonel;
class GroupOfPrincess;
class GroupOfWorkers;

// The chunks of a civilized camp in a saved game: every part but the princesses'.
enum : uint32_t { CHUNK__CAMP = 0xCCCC, CHUNK__CAMP_PRINCESS_LST = 0x444D };

enum {
  NB_CAMP_LIST_SLOTS = 512,
  // The race whose free workers are also listed by caste (castes 5 to 8).
  RACE_WITH_CASTES = 5,
  FIRST_WORKER_CASTE = 5,
  NB_WORKER_CASTES = 4,
};

// The controlled-zone events of the event bus, with the camp as data.
constexpr int32_t EVENT_CONTROLLED_ZONE_LOST = 0x40025;
constexpr int32_t EVENT_CONTROLLED_ZONE_GAINED = 0x40026;

// A slot table of world ids: each used slot holds one id.
T_SLOTLIST* WorldIdList_init(int32_t capacity);
// Takes a slot for the id; the slot, or -1 when the table is full.
int32_t WorldIdList_add(T_SLOTLIST* list, int32_t id);
// The id of a used slot, -1 for a free slot or an index outside the table.
int32_t WorldIdList_get(const T_SLOTLIST* list, int32_t slot);
int32_t WorldIdList_count(const T_SLOTLIST* list);

class C_CAMP_CIVILIZED : public C_CAMP {
 public:
  C_CAMP_CIVILIZED() = default;
  ~C_CAMP_CIVILIZED() override;
  C_CAMP_CIVILIZED(const C_CAMP_CIVILIZED&) = delete;
  C_CAMP_CIVILIZED& operator=(const C_CAMP_CIVILIZED&) = delete;

  void Init(const S_CAMP_INIT& init, int32_t mapX, int32_t mapY, int32_t team);

  bool IsAllied(int32_t camp) override;
  void SetAllied(int32_t camp) override;
  // A camp never stops being its own ally.
  void BreakAlliance(int32_t camp) override;

  bool IsComputer() const { return iCampType == CAMP_COMPUTER; }
  // The camp's anthill, null when it has none.
  C_AH_ANTHILL* GetAnthill() const;

  GroupOfWorkers* GetFirstWorkerGroup() const;
  int32_t GetFreeWorkerGroupCount() const;
  int32_t GetFreeWorkerGroupCountOfCaste(int32_t caste) const;
  int32_t CountInsectsOfType(int32_t insectClass) const;
  GroupOfWorkers* FindWorkerGroupForJob(int32_t job) const;
  GroupeCombattantesDravonel* GetFirstFighterGroup() const;
  GroupeCombattantesDravonel* GetNextFighterGroup(const GroupeCombattantesDravonel* group) const;
  GroupOfPrincess* GetFirstPrincessGroup(int32_t* cursor) const;
  GroupOfPrincess* GetNextPrincessGroup(int32_t* cursor) const;
  int32_t GetPrincessGroupCount() const;
  int32_t CountWorkersInAnthill(int32_t anthill) const;
  int32_t CountFightersInAnthill(int32_t anthill) const;

  int32_t GetControlledZoneCount() const { return static_cast<int32_t>(ControlledZoneIds.size()); }
  int32_t AddControlledZone(int32_t zone, float x, float y);
  int32_t RemoveControlledZone(int32_t zone, float x, float y);

  int32_t GetFoodNeedPerPeriod() const;

  // The camp in a saved game: its id, site, team and alliances, the computer
  // player's parts, the observer, statistics and territory (outside network games),
  // its group lists and controlled zones. A camp the set-up did not make is
  // initialised before its parts are read; one whose id, kind or race differs from
  // the set-up's, or whose site is off the level, fails the load.
  static int C_CAMP_CIVILIZED__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  int32_t iMapX = 0;
  int32_t iMapY = 0;
  uint8_t Allied[NB_CAMPS] = {};
  uint32_t dwTimeSinceLastStarvingDeath = 0;
  std::vector<int32_t> ControlledZoneIds;
  int32_t Team = 0;
  C_ARMY_MANAGER* IA_Manager = nullptr;
  C_AH_IA* IA_Anthill = nullptr;
  C_AH_IA_Preferences_Manager* IA_Preference = nullptr;
  C_AH_IA_EggsManager* IA_Eggs = nullptr;
  C_AH_IA_OBSERVATOR* IA_Observator = nullptr;
  C_AH_IA_GENERALE* IA_General_AH = nullptr;
  cStatistiques* lpStatistiques = nullptr;
  cTerritoire* lpTerritoire = nullptr;
  T_SLOTLIST* lpWorkersList = nullptr;
  T_SLOTLIST* lpFreeWorkersList = nullptr;
  T_SLOTLIST** lpFreeWorkersListByCaste = nullptr;  // race 5 only: castes 5..8
  T_SLOTLIST* lpFightersList = nullptr;
  C_SLOTLIST<GroupeCombattantesDravonel*>* lpFreeFightersListForAH = nullptr;
  C_SLOTLIST<GroupeCombattantesDravonel*>* lpNotFreeFightersListForAH = nullptr;
  C_SLOTLIST<GroupeCombattantesDravonel*>* lpFreeFightersListForExt = nullptr;
  C_SLOTLIST<GroupeCombattantesDravonel*>* lpNotFreeFightersListForExt = nullptr;
  C_SLOTLIST<int32_t>* lpListOfIDOfPrincesses = nullptr;

 private:
  // Deletes what the camp owns (a camp loaded from a save is initialised again).
  void Release();
};

// A civilized camp that the computer plays.
bool IsComputerCamp(int32_t camp);

// Per-frame update of the civilized camps, with the frame's game time.
void UpdateCivilizedCamps(int ms);
// The camps' heavy update, on every eighth 50 ms step with 400 ms; in a skirmish it
// also decides when the game is won.
void UpdateCamps(int ms);
