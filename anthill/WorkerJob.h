// What a worker group keeps of the job it runs inside the anthill: the job code and
// step, the rooms, zone and slot it works on, its lay cycle, the work timer, the
// greenfly being milked, and the load of carried items.
#pragma once
#include <cstdint>

struct S_AH_WORKER_JOB {
  enum { MAX_LOAD = 32, FINISHED = 22 };

  // Appends an item kind; false when the load is full.
  bool AddCarriedItem(int32_t kind);
  // The last item leaves the load: 1, or -1 when it was empty.
  int32_t RemoveCarriedItem();
  void ClearCarriedItems();
  // The job fields of a group with no job.
  void Clear();

  int32_t iJobCode = 0;  // 13 to 28, 0 none
  int32_t iJobStep = 0;  // the state of the job's machine; FINISHED ends it
  int32_t iRoomA = -1;
  int32_t iRoomB = -1;
  int32_t iZone = -1;
  int32_t iSlot = -1;      // heap, gourd, mushroom or egg slot
  int32_t iLayCycle = -1;  // the lay cycle the group works for
  uint32_t dwWorkTimer = 0;
  int32_t iWorkedTime = 0;
  int32_t iResourceItem = -1;
  uint8_t bFood = 0;  // the gathering job collects food, else material
  int32_t iGreenflySlot = -1;
  int32_t iGreenflyMember = -1;
  int32_t Load[MAX_LOAD] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t iNbLoad = 0;
  int32_t eIndiceInIconGraph = 10;  // the job's picture in the group's icon
  uint8_t bWellSuited = 0;          // its caste suits the work it was sent to
};
