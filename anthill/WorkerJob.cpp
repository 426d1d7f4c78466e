/*
 * Treats a worker group's load as a stack whose unused slots hold -1, and resets the job's fields.
 */
#include "anthill/WorkerJob.h"

bool S_AH_WORKER_JOB::AddCarriedItem(int32_t kind) {
  if (iNbLoad >= MAX_LOAD) return false;
  Load[iNbLoad++] = kind;
  return true;
}

int32_t S_AH_WORKER_JOB::RemoveCarriedItem() {
  if (iNbLoad <= 0) return -1;
  Load[--iNbLoad] = -1;
  return 1;
}

void S_AH_WORKER_JOB::ClearCarriedItems() {
  for (int32_t& item : Load) item = -1;
  iNbLoad = 0;
}

// The food flag and the icon picture keep their last values.
void S_AH_WORKER_JOB::Clear() {
  iJobCode = iJobStep = 0;
  iRoomA = iRoomB = iZone = iSlot = iLayCycle = -1;
  dwWorkTimer = 0;
  iWorkedTime = 0;
  iResourceItem = -1;
  iGreenflySlot = iGreenflyMember = -1;
  bWellSuited = 0;
  ClearCarriedItems();
}
