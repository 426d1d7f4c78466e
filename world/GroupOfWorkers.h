// Worker groups.
#pragma once

#include "anthill/WorkerJob.h"
#include "world/GroupeDravonel.h"

class GroupOfWorkers : public virtual GroupeDravonel {
 public:
  explicit GroupOfWorkers(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
    SetKindFlag(KIND_WORKERS);
    bIsGroupOfWorker = 1;
  }
  // The job under way inside the anthill (anthill/Jobs.h runs it).
  S_AH_WORKER_JOB Job;

  // Gives up the current job: the eggs carried, the heap or hold it took, its counts
  // and its orders (anthill/Jobs.h).
  void AbandonJob();
  // Least body until the workers' jobs are built: leaves the camp's free lists.
  void UnregisterFree();
};
