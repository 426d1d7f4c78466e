// The flying part of a group, and the group kinds built on it: when the members take
// off and land, the flying forms of the group's moves (the members fly straight to
// their points, no waypoint path), and the flight step of every airborne member.
#pragma once

#include "world/GroupOfPets.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupPreyPredator.h"
#include "world/GroupeCombattantesDravonel.h"

class C_FILE_CHUNKED;
class InsecteVolant;

class GroupeInsectesVolants : public virtual GroupeDravonel {
 public:
  explicit GroupeInsectesVolants(const S_GROUP_CREATION* record);

  // Takes the whole group off (1) or lands it (0); inside an anthill only the wish
  // is kept.
  void SetFlying(uint8_t flag);
  // An airborne group that came into an anthill goes on foot round its position.
  void Scatter();
  // One flight step of an airborne member: slot 0 for the insects' own movement,
  // which jitters the far steps and turns the model; slot 1 for the group step.
  virtual void UpdateFlyingMember(InsecteVolant* member, uint8_t orient);
  virtual void StepFlyingMember(InsecteVolant* member, uint8_t unused);
  void UpdateMemberTarget(InsecteVolant* member);
  // Turns the point q (x, y, z) of the next segment away from a spot; true when it did.
  bool AvoidSpot(InsecteVolant* member, float q[3]);
  void AirMeleeHit(InsecteVolant* member);
  // The member's shadow on the ground under it, larger the higher it flies.
  void UpdateShadow(InsecteVolant* member);

  void MoveTo(float x, float y, uint8_t c) override;
  void Stop() override;
  void SetDestination(float x, float y, uint8_t arriveFlag, uint8_t keepTargets) override;
  void FollowWaypoints(int32_t approach) override;
  void SetIdleWander(float x, float y) override;
  void SetGuardState(float x, float y) override;

  // Saved by the flying part's routine.
  friend int GroupeInsectesVolants__SaveLoad(C_FILE_CHUNKED* stream, void* object);
  uint8_t bAccesParAir = 0;
  uint8_t bLandAtTarget = 0;
  uint8_t bNearTarget = 0;

 protected:
  struct CreatedMembers {
    int32_t count = 0;
    float sumX = 0.0f, sumY = 0.0f;
  };
  // The members of a flying kind, insects of class T: airborne when the group is made
  // on the surface, landed when a breeding room makes it; the walking and flying
  // speeds of the last one's model and the group's full life. The caller places the
  // group.
  template <class T>
  CreatedMembers CreateFlyingMembers(S_GROUP_CREATION* record);

 private:
  void FlightStep(InsecteVolant* member, bool jitter, bool orient);
};

// The shared constructor work of the concrete flying kinds, when the record asks for
// insects: the class's member limit, the group at the record's point in its camp, and
// the icon of the kind (none for -1).
void SetUpFlyingKind(GroupeDravonel* group, const S_GROUP_CREATION* record, int32_t iconType);

// The flying kinds below each combine the flying part with a ground kind, which gives
// the group its role and orders; the flying part gives it its movement.
class GroupOfFlyingFighters : public GroupeInsectesVolants, public GroupeCombattantesDravonel {
 public:
  explicit GroupOfFlyingFighters(const S_GROUP_CREATION* record);

  // Flying fighters (cFlyingFighter).
  void CreateMembers(S_GROUP_CREATION* record) override;
  // Idle at (0, 0).
  void SetDefaultAction() override;
};

class GroupOfFlyingWorkers : public GroupeInsectesVolants, public GroupOfWorkers {
 public:
  explicit GroupOfFlyingWorkers(const S_GROUP_CREATION* record);

  void CreateMembers(S_GROUP_CREATION* record) override;
  // Idle at (0, 0).
  void SetDefaultAction() override;
};

class GroupOfFlyingPredators : public GroupeInsectesVolants, public GroupPredator {
 public:
  explicit GroupOfFlyingPredators(const S_GROUP_CREATION* record);

  // The group stands at its members' centre on the ground, its wander radius kept.
  void CreateMembers(S_GROUP_CREATION* record) override;
  // Patrol round where the group stands.
  void SetDefaultAction() override;
};

class GroupOfFlyingPreys : public GroupeInsectesVolants, public GroupPrey {
 public:
  explicit GroupOfFlyingPreys(const S_GROUP_CREATION* record);

  // Each prey starts with its full life.
  void CreateMembers(S_GROUP_CREATION* record) override;
  // Patrol round where the group stands.
  void SetDefaultAction() override;
};

// Abstract: only beetles and gnats are made (world/GroupOfBeetles.h,
// world/GroupOfGnats.h).
class GroupOfFlyingPets : public GroupeInsectesVolants, public GroupOfPets {
 public:
  // Idle where the group stands.
  void SetDefaultAction() override;

 protected:
  explicit GroupOfFlyingPets(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeInsectesVolants(record), GroupOfPets(record) {}

  // The orders of the gnats and beetles: `step` (order, finished) runs the chosen
  // order's step and answers false for a code the kind does not know, which then
  // neither steps nor starts. A finished order is cleared and the group stops; a new
  // one is started by `start`, the group family's starts unless the kind has its own.
  template <class Step>
  void RunOwnOrders(Step step) {
    RunOwnOrders(step, [this](cCodedAction* action) { RunStart(action); });
  }
  template <class Step, class Start>
  void RunOwnOrders(Step step, Start start) {
    iCurrentAction = ChooseCurrentAction();
    if (iCurrentAction == LEVEL_IDLE) SetDefaultAction();
    cCodedAction* action = &Actions[iCurrentAction];
    bool finished = false;
    if (!step(action, &finished)) return;
    if (finished) {
      iLastCodeDone = action->code;
      action->code = ORDER_NONE;
      Stop();
      return;
    }
    if (*action != LastActionDone) {
      start(action);
      LastActionDone = *action;
    }
  }
};
