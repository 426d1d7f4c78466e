/*
 * Dispatches the workers' job orders and holds the steps that the job operations share. An order's
 * code selects an operation from a table, and the operation is run again and again, keeping its
 * progress in group.Job between runs. The helpers record the job's rooms, send the group to a
 * place or point together with the step to take up next, time the work and choose where to stand.
 * A job ends by reaching the finished step, which the next run of the same order turns into
 * FinishJob.
 */
#include "anthill/Jobs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/JobsBrood.h"
#include "anthill/JobsCarry.h"
#include "anthill/LayCycle.h"
#include "anthill/Mycelium.h"
#include "anthill/Place.h"
#include "anthill/Room.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Chronos.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteTypes.h"
#include "render/Animation.h"
#include "render/ObjetSarvek3D.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupOfWorkers.h"
#include "world/TheCamps.h"

namespace {

const float PI = 3.14159265f;

// Jobs 14 and 26: a group given one stays on it until another order replaces it.
bool NoJob(GroupOfWorkers&, const cCodedAction&) { return false; }

V3E_VECTOR WorldPoint(const C_AH_ANTHILL& anthill, float x, float y, float z) {
  return anthill.LocalToWorld(V3E_VECTOR{x, y, z, 0.0f});
}

}  // namespace

// Goes by the group's camp, not by where it stands; ReleaseJobHold looks the anthill up by
// situation instead.
C_AH_ANTHILL* AnthillOf(const GroupOfWorkers& group) {
  return lpTheAnthills ? lpTheAnthills->GetAnthill(group.Camp) : nullptr;
}

// One line a job code.
const JOB_OPERATION WorkerJobOperations[JOB_NB_OPERATIONS] = {
    JobGather,             // 13
    NoJob,                 // 14
    JobBuild,              // 15
    JobRepair,             // 16
    JobMilkGreenflies,     // 17
    JobTakeEggsFromQueen,  // 18
    JobFeed,               // 19
    JobNurseEggHeaps,      // 20
    JobCarryRipeEggs,      // 21
    JobTendHatchingHeaps,  // 22
    JobFeed,               // 23
    JobFeed,               // 24
    JobFillGourds,         // 25
    NoJob,                 // 26
    JobWorkMycelium,       // 27
    JobCarryMushrooms,     // 28
};

// The table is indexed by code minus the first code, so its lines must stay in code order: code 15
// reads entry 2, JobBuild. The range test keeps other codes out of the array.
bool RunWorkerJob(GroupOfWorkers* group, const cCodedAction* order) {
  if (!group || !order || order->code < JOB_FIRST_CODE || order->code > JOB_LAST_CODE) return false;
  return RunWorkerJob(*group, *order, WorkerJobOperations[order->code - JOB_FIRST_CODE]);
}

bool RunWorkerJob(GroupOfWorkers& group, const cCodedAction& order, JOB_OPERATION operation) {
  // The order is read from a copy: finishing the job clears the group's orders.
  const cCodedAction current = order;
  // The code is compared too, so a finished step left by one job does not end an order for
  // another.
  if (group.Job.iJobStep == JOB_STEP_FINISHED && group.Job.iJobCode == current.code) {
    FinishJob(group);
    return true;
  }
  // An empty table entry counts as no job and gives false.
  return operation && operation(group, current);
}

void SetJob(GroupOfWorkers& group, int32_t code) { group.SetJob(code); }

// The test is written as a negation so that NaN, which fails every comparison, also gives -1.
// Fractions are cut: 3.7 gives 3, while -0.5 is already out of range.
int32_t JobParameter(float value) {
  if (!(value >= 0.0f && value <= static_cast<float>(NB_AH_PLACES - 1))) return -1;
  return static_cast<int32_t>(value);
}

// Only a room that the job needs can stop it; the other may stay at -1, and the operation must
// then not use it. On failure the job is marked finished, so the next run of the order closes it.
bool JobBegin(GroupOfWorkers& group, const cCodedAction& order, bool needsA, bool needsB) {
  SetJob(group, order.code);
  S_AH_WORKER_JOB& job = group.Job;
  job.iRoomA = JobParameter(order.a);
  job.iRoomB = JobParameter(order.b);
  if ((needsA && job.iRoomA == -1) || (needsB && job.iRoomB == -1)) {
    job.iJobStep = JOB_STEP_FINISHED;
    return false;
  }
  return true;
}

void JobGoToPlace(GroupOfWorkers& group, int32_t place, int32_t nextStep) {
  const C_AH_ANTHILL* anthill = AnthillOf(group);
  // Without an anthill the order still names a camp, the group's own.
  const int32_t camp = anthill ? anthill->iCamp : group.Camp;
  group.GiveOrder(ORDER_GO_TO_PLACE, LEVEL_WORKER_ROOM, static_cast<float>(place), static_cast<float>(camp), 0);
  group.Job.iJobStep = nextStep;
}

// Only x and y go into the order; the point's z is dropped.
void JobMoveTo(GroupOfWorkers& group, const V3E_VECTOR& point, int32_t nextStep, uint8_t c) {
  group.GiveOrder(ORDER_MOVE, LEVEL_WORKER_ROOM, point.x, point.y, c);
  group.Job.iJobStep = nextStep;
}

// Work is timed in game time, which a save keeps and the menu stops: a loaded game's
// work goes on where the saved one stood.
void JobStartWork(GroupOfWorkers& group, int32_t animation) {
  group.Job.dwWorkTimer = static_cast<uint32_t>(Time.GetElapsed());
  group.Job.iWorkedTime = 0;
  // The highest slot is itself included, and empty slots among the members are skipped.
  for (int32_t slot = 0; slot <= group.Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* member = group.Members.Get(slot)) member->SetAnimation(animation, 1, ANIM_NONE);
}

// Adds the time since the previous call and restamps the timer, so no span counts twice. With a
// duration of 5000, calls 2000 and 5000 ms after JobStartWork add 2000 and 3000, and the second
// gives true. The unsigned subtraction stays right if the clock wraps between two calls.
bool JobWorkDone(GroupOfWorkers& group, int32_t duration) {
  const uint32_t now = static_cast<uint32_t>(Time.GetElapsed());
  group.Job.iWorkedTime += static_cast<int32_t>(now - group.Job.dwWorkTimer);
  group.Job.dwWorkTimer = now;
  return group.Job.iWorkedTime >= duration;
}

int32_t FinishJob(GroupOfWorkers& group) { return group.FinishJob(); }

void AbandonJob(GroupOfWorkers& group) { group.AbandonJob(); }

// Picks a point 10 units from the place's centre at a random whole degree. With no such place it
// returns -1, leaves the point untouched and draws no random number.
int32_t JobPointOnCircle(const C_AH_ANTHILL& anthill, int32_t index, V3E_VECTOR* point) {
  const C_AH_PLACE* place = anthill.GetPlace(index);
  if (!place) return -1;
  const float angle = static_cast<float>(GetRandomModulo(360)) * PI / 180.0f;
  // The height is the anthill's own: the walk that follows takes its height from the floor.
  *point = WorldPoint(anthill, place->x + 10.0f * std::cos(angle), place->y + 10.0f * std::sin(angle), 0.0f);
  return 1;
}

// Gives the centre of the place itself, so every group sent by it gets the same point.
int32_t JobPointAtObject(const C_AH_ANTHILL& anthill, int32_t index, V3E_VECTOR* point) {
  const C_AH_PLACE* place = anthill.GetPlace(index);
  if (!place) return -1;
  *point = WorldPoint(anthill, place->x, place->y, 0.0f);
  return 1;
}

// Corridors are refused like missing places; only rooms have a point to give here.
int32_t JobPointInRoom(const C_AH_ANTHILL& anthill, int32_t index, V3E_VECTOR* point) {
  const C_AH_PLACE* place = anthill.GetPlace(index);
  if (!place || !place->IsRoom()) return -1;
  V3E_VECTOR local{};
  float height = 0.0f;
  // A point off the floor is still a point of the room to walk to.
  anthill.GetRandomAHPos(index, &local, 0.0f, 0.0f, 0.85f, &height);
  *point = anthill.LocalToWorld(local);
  return 1;
}

// Answers only for job code 19; any other code gets -1 even if the place exists.
int32_t JobPointRandomAHPos(const C_AH_ANTHILL& anthill, int32_t index, int32_t code, V3E_VECTOR* point) {
  if (code != 19 || !anthill.GetPlace(index)) return -1;
  V3E_VECTOR local{};
  float height = 0.0f;
  anthill.GetGroundPoint(index, -5.0f, -15.0f, &local, &height);
  *point = anthill.LocalToWorld(local);
  return 1;
}

// Success is 0 here but 1 in the other point helpers, so callers must test for -1 and not for 1.
// It fails when the place has no construction animation or its model has no object.
int32_t JobPointOnModel(const C_AH_ANTHILL& anthill, int32_t index, V3E_VECTOR* point) {
  const C_AH_PLACE* place = anthill.GetPlace(index);
  const ObjetSarvek3D* model =
      place && place->AnimationPlaceBuilding ? place->AnimationPlaceBuilding->lpModel : nullptr;
  V3E_OBJECT* node = model ? model->lpObject : nullptr;
  if (!node) return -1;
  // Workers gather at the nodes of the construction model: a corridor's at its first
  // great-grandchild, any other site's spread over its first grandchild and the two
  // siblings after it. A model shallower than that gives its deepest node on the way.
  const auto down = [](V3E_OBJECT* n, int32_t levels) {
    for (int32_t i = 0; i < levels; ++i)
      if (V3E_OBJECT* child = V3e_Object_Get_First_Child(n))
        n = child;
      else
        break;
    return n;
  };
  if (place->PlaceType == ROOM_CODE_CORRIDOR) {
    node = down(node, 3);
  } else {
    node = down(node, 2);
    // Steps over 0 to 2 siblings. When there are fewer, the walk stays on the last one: a pick of
    // 2 with a single sibling ends on that sibling.
    const int32_t pick = GetRandomModulo(3);
    for (int32_t i = 0; i < pick; ++i)
      if (V3E_OBJECT* next = V3e_Object_Get_Next(node)) node = next;
  }
  // The node's position is already global, so unlike the other helpers this one does not convert
  // from the anthill's own coordinates.
  V3e_Object_Get_Global_Position(node, point);
  return 0;
}

void LowerWorkKindCount(C_AH_ANTHILL* anthill, int32_t kind, bool wellSuited) {
  if (anthill && anthill->m_cWorkThePreferences) anthill->m_cWorkThePreferences->LowerWorkerCount(kind, wellSuited);
}
// Lowers the egg count of the cycle the group's job belongs to: 12 eggs less 3 leaves 9. Nothing
// happens when the anthill or the cycle is gone.
void DropLayCycleEggs(GroupOfWorkers& group, int32_t eggs) {
  const C_AH_ANTHILL* anthill = AnthillOf(group);
  C_AH_THE_LAY_CYCLES* cycles = anthill ? anthill->LayCycles.get() : nullptr;
  C_AH_LAY_CYCLE* cycle = cycles ? cycles->GetLayCycle(group.Job.iLayCycle) : nullptr;
  if (cycle) cycles->SetLayCycleCount(cycle->iNbEggs - eggs, cycle->iId);
}
// Frees what the group had reserved for itself in a room, so that another group can take it. The
// room is found from where the group stands, so this must run before the group leaves it. Codes
// other than 18 and 27 release nothing.
void ReleaseJobHold(GroupOfWorkers& group, int32_t code) {
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(group.iSituation - 1) : nullptr;
  C_AH_PLACE* place = anthill ? anthill->GetBuiltPlace(group.iSituation_Index) : nullptr;
  if (code == 18) {
    auto* queen = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(place);
    // A place that is not a queen's room gives an empty list, so the loop does not run. Only the
    // first egg held by the group is freed.
    for (int32_t slot : queen ? queen->EggOrder : std::vector<int32_t>{})
      if (S_EGGS* egg = queen->GetEgg(slot); egg && egg->WorkerID == group.Id) {
        egg->WorkerID = -1;
        return;
      }
  } else if (code == 27) {
    auto* mycelium = dynamic_cast<C_AH_ROOM_OF_MYCELIUM*>(place);
    S_MUSHROOM* mushroom = mycelium ? mycelium->GetMushroom(group.Job.iSlot) : nullptr;
    // The slot comes from the job, so the holder is compared first: a mushroom since taken by
    // another group keeps its worker.
    if (mushroom && mushroom->WorkerID == group.Id) mushroom->WorkerID = -1;
  }
}
