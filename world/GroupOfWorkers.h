// Worker groups: outside the anthill they move, flee and gather; inside they do the
// anthill's jobs (order codes 13 to 28, anthill/Jobs.h). The group gives the jobs
// their state: the load of carried items and the look it gives the members, the job
// code and its icon picture, the worker caste's features, the camp's free lists and
// the lay cycle it works for.
#pragma once
#include <cstdint>

#include "anthill/WorkerJob.h"
#include "world/GroupeDravonel.h"

class C_WORKER_FEATURES;
class cGreenfly;

class GroupOfWorkers : public virtual GroupeDravonel {
 public:
  // Unless a save is loaded: the worker slot of its class, its slot in the camp's
  // list of all workers, and the free lists.
  explicit GroupOfWorkers(const S_GROUP_CREATION* record);
  ~GroupOfWorkers() override;

  void SpecificHook() override {}
  // Its members are workers, each showing an empty strip.
  void CreateMembers(S_GROUP_CREATION* record) override;
  // Workers flee but never decide to attack.
  void Evaluate() override { CheckFlee(); }
  // Moves, flight, guard, patrol, joins, idle and the jobs; any other code (attack
  // among them) is neither started nor stepped.
  void ExecuteCodedAction() override;

  // --- The load and the look. ---
  // Appends an item kind; false when 32 are carried. The first item sets the look.
  bool AddCarriedItem(int32_t kind);
  // The last item leaves: 1, or -1 when nothing is carried.
  int32_t RemoveCarriedItem();
  void ClearCarriedItems();
  // Remembers the object shown as carried and sets the members' look by the kind.
  void SetCarriedLook(int32_t kind, int32_t object);
  void SetMembersLook(int32_t look);
  // The strip step that shows an item kind: -1 6, 0..11 3, 12..78 0, 80 1, other 5.
  static int32_t LookOfKind(int32_t kind);

  // --- The job. ---
  // The job code and its icon picture.
  void SetJob(int32_t code);
  void SetJobParam(int32_t value) { Job.iSlot = value; }
  // 1 and the index remembered, or -1 when the anthill has no such lay cycle.
  int32_t JoinLayCycle(int32_t layCycle);
  // 1 and the index forgotten, or -1 when the group works for no lay cycle.
  int32_t LeaveLayCycle();
  // A job's hold on a lay cycle: the group works for that cycle (leaving the one it
  // worked for before); 1, or -1 when the anthill has no such cycle.
  int32_t ReserveRoomSlot(int32_t layCycle);
  // The job stops working for its lay cycle.
  void LeaveRoomSlot();
  // Undoes the job's registrations and frees the group: 1, or -1 (nothing changed)
  // when there was no job to finish.
  int32_t FinishJob();
  // Gives up the job: inside an anthill what the group holds there is released; then
  // FinishJob and the current level cleared.
  void AbandonJob();
  // The work-preference kind of the current job, -1 for none.
  int32_t GetJobRoomKind() const;
  // The icon picture of a job code; -1 when the code leaves the picture unchanged.
  static int32_t IconOfJob(int32_t code, bool food);

  // --- The camp's lists. ---
  void RegisterFree();
  void UnregisterFree();
  // Leaves every list of the camp (the group leaves the world).
  void LeaveWorkerLists();
  // The next worker group of the camp after this one, null after the last.
  GroupOfWorkers* GetNextWorkerGroup() const;

  // --- The worker caste's features (0 for a class that is no worker class). ---
  const C_WORKER_FEATURES* WorkerFeatures() const;
  // The jobs' times of work (ms) and the most items they collect or carry at once.
  int32_t GetTimeToRepairRoom() const;
  int32_t GetTimeToExtractRessource() const;
  int32_t GetTimeToNurse() const;
  float PourcentNurse() const;
  int32_t GetMaxNbFoodSamplesCollectOnce() const;
  int32_t GetMaxNbMaterialSamplesCollectOnce() const;
  int32_t GetMaxNbFoodSamplesCarried() const;
  int32_t GetMaxNbMaterialSamplesCarried() const;
  int32_t GetMaxNbEggsCarried() const;
  int32_t GetMaxNbMyceliumSamplesCarried() const;
  int32_t GetMaxNbMiellatSamplesCarried() const;

  // The job under way: its code, sub-state, places, parameter, lay cycle, load and
  // icon picture (the job steps of anthill/Jobs.h read and write it).
  S_AH_WORKER_JOB Job;
  // Which of the anthill's two job-counter arrays the current job was counted in.
  uint8_t bCounterSide = 1;
  int32_t iWorkerSlot = -1;
  int32_t iCarriedObject = 0;
  int32_t iAllWorkersSlot = -1;
  int32_t iFreeSlot = -1;
  int32_t iCasteFreeSlot = -1;
  int32_t iCasteFreeList = -1;
  uint8_t bFree = 0;
  int32_t iPosOfGreenflyInGroup = -1;
  cGreenfly* lpGreenfly = nullptr;
};

// A lay cycle's list of workers: the group's world id added (false when the camp's
// anthill has no such cycle) or removed.
bool AddWorkerToLayCycle(int32_t camp, int32_t layCycle, int32_t groupId);
void RemoveWorkerFromLayCycle(int32_t camp, int32_t layCycle, int32_t groupId);
// The worker count of a harvested zone (by zone id) lowered by one.
void LowerZoneWorkerCount(int32_t camp, int32_t zone);
