// The work preferences of an anthill: ten kinds of work held in a priority order of
// ten emplacements. Every 200 ms each kind, in emplacement order and while the camp
// has free worker groups, looks for one piece of work and a free group to send
// there as a worker job. The same object finds rooms for the queen and the jobs,
// chooses workers, and counts how well the workers' castes fit their work.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

class C_AH_ANTHILL;
class C_AH_THE_WORK_PREFERENCES;
class C_CAMP_CIVILIZED;
class GroupOfWorkers;
class cZoneRessource;
class C_FILE_CHUNKED;

// The kinds of work; the kind is also the preference's index in the table.
enum {
  WORK_NONE = 0,
  WORK_HARVEST_FOOD = 1,
  WORK_HARVEST_MATERIAL = 2,
  WORK_EGGS = 3,
  WORK_MAINTENANCE = 4,
  WORK_BUILDING = 5,
  WORK_HONEYDEW = 6,
  WORK_MYCELIUM = 7,
  WORK_BREEDING = 8,
  WORK_NONE_9 = 9,
  NB_WORK_PREFERENCES = 10
};

class C_AH_WORK_PREFERENCE {
 public:
  void Init(int32_t camp, int32_t kind, C_AH_THE_WORK_PREFERENCES* owner);
  // At emplacement e: waits the emplacement's delay, then the kind's work routine.
  void Update(int32_t dt, int32_t e);
  // The counts of a group sent to work for this kind.
  void RegisterWorkerAttribution(int32_t job, GroupOfWorkers* group);

  // Saved games: the twelve fields; loading places the preference at its
  // emplacement (stored one lower in saves of the older layout).
  static int C_AH_WORK_PREFERENCE__SaveLoad(C_FILE_CHUNKED* stream, C_AH_WORK_PREFERENCE* preference);

  int32_t dwTimeSinceLastPref = 0;
  int32_t Emplacement = 0;
  int32_t iCamp = -1;
  int32_t iKind = 0;
  C_AH_THE_WORK_PREFERENCES* lpOwner = nullptr;
  int32_t RoomWhereTheWorkIs = -1;
  int32_t RoomWhereStockIs = -1;
  int32_t TypeOfRWTWI = -1;
  int32_t RoomOfQueen = -1;
  int32_t EggsRoomNearQueen = -1;
  int32_t RoomOfEggsOrSolariumToMatureEggs = -1;
  int32_t HatchingRoomNearEggs = -1;
  int32_t RoomOfHatchingToMatureEggs = -1;
  int32_t NextActionToBeDone = 0;
  int32_t RoomOfGourds = -1;
  int32_t RoomOfGreenflies = -1;
  int32_t BuildListCursor = -1;
  uint8_t bAllowThisPreference = 0;

 private:
  // The work routines; true when they gave an order.
  bool Harvest(bool food);
  bool Eggs();
  bool Maintenance();
  bool Building();
  bool Honeydew();
  bool Mycelium();
  bool Breeding();
  // The order of a job to a group with no job: it leaves the free workers and is
  // counted for this kind.
  bool Give(GroupOfWorkers* group, int32_t job, float a, float b, float c = 0.0f);
  // The stock room with materials for work at `room`: the nearest by route, then
  // the stock rooms in turn from it.
  int32_t StockRoomWithMaterials(int32_t room) const;
  C_AH_ANTHILL* GetAnthill() const;
};

class C_AH_THE_WORK_PREFERENCES {
 public:
  // Worker kinds are worker-feature slots; race 5's castes 0, 14, 11, 10 are 5..8.
  enum { RACE_WITH_CASTES = 5, PLAIN_WORKER = 5, EGG_CARER = 6, FEEDER = 7, BUILDER = 8 };
  enum { PASS_PERIOD = 200 };

  C_AH_THE_WORK_PREFERENCES() : C_AH_THE_WORK_PREFERENCES(-1, -1) {}
  C_AH_THE_WORK_PREFERENCES(int32_t camp, int32_t race);

  // The 200 ms pass.
  void Update(int32_t dt);
  // The kind at emplacement `from` moves to `to`; those between move one step back.
  void ReorderPreference(int32_t from, int32_t to);
  void SetPreferenceAtEmplacement(int32_t emplacement, int32_t kind);
  // The kind at an emplacement, -1 outside 0 to 9.
  int32_t GetPreferenceAtEmplacement(int32_t e) const;
  // Enables or disables a kind of work.
  void SetWorkEnabled(int32_t kind, bool enabled);

  // The worker kind suited to a job; -1 for none.
  int32_t GetWorkerTypeForAction(int32_t job) const;
  bool IsTypeSuitedToPreference(int32_t workerKind, int32_t kind) const;
  // Whether a group of that worker kind may take the job now.
  bool CanTypeDoAction(int32_t workerKind, int32_t job) const;
  // A free worker group without a job for the job at a place: one of the suited
  // kind standing there, else the camp's, else a plain or other one standing there.
  GroupOfWorkers* FindWorkerForAction(int32_t place, int32_t job) const;

  // Room searches, lattice indices (-1: none).
  int32_t FindNextRoomOfKind(int32_t last, int32_t kind, int32_t alternativeKind) const;
  int32_t FindNextRoomWithFreeHeap(int32_t last, int32_t kind) const;
  // The store of honeydew (food false) or food fewest hops away from a place.
  int32_t FindNearestStockRoom(int32_t place, bool food) const;
  int32_t GetLeastFilledStockRoom() const;

  // A group left work of that kind: its count falls, not below 0.
  void LowerWorkerCount(int32_t kind, bool wellSuited);

  // The worker groups sent to harvest a zone (by zone id), as the camp's observer
  // counts them on its ranked zones; one fewer on each of its entries when a
  // harvester's job ends, not below 0.
  int32_t GetZoneWorkerCount(int32_t zone) const;
  void LowerZoneWorkerCount(int32_t zone);
  // Whether the group's workers can walk from the anthill to the zone's centre (or
  // fly); worked out once per zone.
  bool IsZoneReachable(const cZoneRessource& zone, const GroupOfWorkers& group);

  // The camp's worker groups doing that kind's work give it up (the groups that
  // carry something, or already hold their heap, finish it); the harvesters of a
  // zone that carry nothing; the groups on a job that carry nothing.
  void StopWorkersOfPreference(int32_t kind);
  void StopWorkersOnTarget(int32_t zone);
  void StopWorkersOfAction(int32_t job);

  C_AH_ANTHILL* GetAnthill() const;
  C_CAMP_CIVILIZED* GetCamp() const;

  // Saved games: kinds and emplacements 1 to 8 (0 and 9 keep the set-up's). Loading
  // refuses emplacements that do not pair one to one with the kinds 1 to 8.
  static int C_AH_THE_WORK_PREFERENCES__SaveLoad(C_FILE_CHUNKED* stream, C_AH_THE_WORK_PREFERENCES* preferences);

  uint32_t fPtPref = 0;
  int32_t lpiPreferencesAtEmplacements[NB_WORK_PREFERENCES];
  int32_t Lastdt = 0;
  int32_t iRace;
  C_AH_WORK_PREFERENCE Tab_Pref[NB_WORK_PREFERENCES];
  int32_t iCamp;
  int32_t NbOfAppropriateWorkersAffectedToPreference[NB_WORK_PREFERENCES] = {};
  int32_t NbOfOtherWorkersAffectedToPreference[NB_WORK_PREFERENCES] = {};
  std::map<int32_t, bool> ZoneReachable;

 private:
  void StopWorkersIf(const std::function<bool(const GroupOfWorkers&)>& stops);
};

// The delay of each emplacement, in ms, from "Preferences.ini": DT_0 to DT_9,
// default 10. Shared by every anthill of the mission.
extern int32_t WorkPreferenceDelays[NB_WORK_PREFERENCES];
void C_AH_THE_WORK_PREFERENCES_InitPack();
void C_AH_THE_WORK_PREFERENCES_ClosePack();

// The worker kind of a group: the worker-feature slot of its class, -1 for none.
int32_t WorkerKindOf(const GroupOfWorkers& group);

// Whether the local preferences panel has a row for a kind of work; without a
// preferences panel (no interface) every kind but 0 and 9.
bool PreferencePanelHasKind(int32_t kind);
// The rooms of the pets and of the mycelium: the greenflies with honeydew, whether
// the mycelium shows mushrooms, whether the pets' food is at its maximum (true for a
// room that is no beetle or gnat room).
int32_t CountFullGreenflies(int32_t camp, int32_t room);
bool MyceliumShowsMushrooms(int32_t camp, int32_t room);
bool PetRoomIsFed(int32_t camp, int32_t room);
