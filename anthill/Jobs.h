// The worker job machine: a worker group given a job order (codes 13 to 28) makes
// one step of that job each time it carries the order out; a step sends the group
// somewhere with a level-2 order, works for a while, or ends the job.
#pragma once
#include <cstdint>

#include "platform/engine3d/V3e.h"

class C_AH_ANTHILL;
class GroupOfWorkers;
class cCodedAction;

enum {
  JOB_FIRST_CODE = 13,
  JOB_LAST_CODE = 28,
  JOB_NB_OPERATIONS = 16,
  // The steps every job shares.
  JOB_STEP_START = 0,
  JOB_STEP_FINISHED = 22,
};

// One job operation: a step of the job of the order; true when the job is finished.
typedef bool (*JOB_OPERATION)(GroupOfWorkers& group, const cCodedAction& order);
// The operations of codes 13 to 28, slot = code - 13.
extern const JOB_OPERATION WorkerJobOperations[JOB_NB_OPERATIONS];

// Carries out a job order: the operation of its code (or the one given), then, when
// it reports the job finished, nothing more to do but clear the order.
bool RunWorkerJob(GroupOfWorkers* group, const cCodedAction* order);
bool RunWorkerJob(GroupOfWorkers& group, const cCodedAction& order, JOB_OPERATION operation);

// The steps of the common protocol, for the job operations.
// The job code and its icon picture.
void SetJob(GroupOfWorkers& group, int32_t code);
// A room or zone parameter of an order: -1 for none, a value that is no number, or
// one outside the lattice.
int32_t JobParameter(float value);
// Step 0: the job code, rooms A and B from the order's a and b; false (and the step
// set to the end) when a needed one is missing.
bool JobBegin(GroupOfWorkers& group, const cCodedAction& order, bool needsA, bool needsB);
// Travel: the go-to-place order (code 4) or the move order (code 3) at level 2, and
// the step to make on arrival.
void JobGoToPlace(GroupOfWorkers& group, int32_t place, int32_t nextStep);
void JobMoveTo(GroupOfWorkers& group, const V3E_VECTOR& point, int32_t nextStep, uint8_t c = 0);
// Timed work: starts the clock and the members' work animation; then adds the time
// gone by and tells whether `duration` ms of work are done.
void JobStartWork(GroupOfWorkers& group, int32_t animation);
bool JobWorkDone(GroupOfWorkers& group, int32_t duration);
// The sound of work (one of two, drawn at random) at the group, heard only when its
// position is on view.
void PlayWorkSound(const GroupOfWorkers& group);

// The group's own end and abandon of a job (GroupOfWorkers::FinishJob, AbandonJob).
int32_t FinishJob(GroupOfWorkers& group);
void AbandonJob(GroupOfWorkers& group);

// Where a worker goes in a place: a world point, 1; -1 when there is none.
int32_t JobPointOnCircle(const C_AH_ANTHILL& anthill, int32_t place, V3E_VECTOR* point);
int32_t JobPointAtObject(const C_AH_ANTHILL& anthill, int32_t place, V3E_VECTOR* point);
int32_t JobPointInRoom(const C_AH_ANTHILL& anthill, int32_t room, V3E_VECTOR* point);
int32_t JobPointRandomAHPos(const C_AH_ANTHILL& anthill, int32_t place, int32_t code, V3E_VECTOR* point);
int32_t JobPointOnModel(const C_AH_ANTHILL& anthill, int32_t place, V3E_VECTOR* point);

// The end of a job in the anthill: the work preferences' count of groups on a work
// kind is lowered; its lay cycle loses the eggs it carried.
void LowerWorkKindCount(C_AH_ANTHILL* anthill, int32_t kind, bool wellSuited);
void DropLayCycleEggs(GroupOfWorkers& group, int32_t eggs);
// The queen-room egg (job 18) or the mushroom (job 27) the group worked on in the
// room where it stands no longer has it as its worker.
void ReleaseJobHold(GroupOfWorkers& group, int32_t code);

// The anthill of a group of workers' camp, null without one.
C_AH_ANTHILL* AnthillOf(const GroupOfWorkers& group);
