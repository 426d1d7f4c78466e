// The flying part of a group, and the group kinds built on it: when the members take
// off and land, the flying forms of the group's moves (the members fly straight to
// their points, no waypoint path), and the flight step of every airborne member.
#pragma once

#include "world/GroupOfPets.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupPreyPredator.h"
#include "world/GroupeCombattantesDravonel.h"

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

  uint8_t bAccesParAir = 0;
  uint8_t bLandAtTarget = 0;
  uint8_t bNearTarget = 0;

 private:
  void FlightStep(InsecteVolant* member, bool jitter, bool orient);
};

class GroupOfFlyingFighters : public GroupeInsectesVolants, public GroupeCombattantesDravonel {
 public:
  explicit GroupOfFlyingFighters(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeInsectesVolants(record), GroupeCombattantesDravonel(record) {}

  // Flying fighters (cFlyingFighter).
  void CreateMembers(S_GROUP_CREATION* record) override;
};

class GroupOfFlyingWorkers : public GroupeInsectesVolants, public GroupOfWorkers {
 public:
  explicit GroupOfFlyingWorkers(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeInsectesVolants(record), GroupOfWorkers(record) {}
};

class GroupOfFlyingPredators : public GroupeInsectesVolants, public GroupPredator {
 public:
  explicit GroupOfFlyingPredators(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeInsectesVolants(record), GroupPredator(record) {}
};

class GroupOfFlyingPreys : public GroupeInsectesVolants, public GroupPrey {
 public:
  explicit GroupOfFlyingPreys(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeInsectesVolants(record), GroupPrey(record) {}
};

// Abstract: only beetles and gnats are made.
class GroupOfFlyingPets : public GroupeInsectesVolants, public GroupOfPets {
 public:
  explicit GroupOfFlyingPets(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeInsectesVolants(record), GroupOfPets(record) {}
};

class GroupOfBeetles : public GroupOfFlyingPets {
 public:
  explicit GroupOfBeetles(const S_GROUP_CREATION* record) : GroupeDravonel(record), GroupOfFlyingPets(record) {
    SetKindFlag(KIND_BEETLES);
  }
};

class GroupOfGnats : public GroupOfFlyingPets {
 public:
  explicit GroupOfGnats(const S_GROUP_CREATION* record) : GroupeDravonel(record), GroupOfFlyingPets(record) {
    SetKindFlag(KIND_GNATS);
  }
};
