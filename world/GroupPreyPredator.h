// The wild prey and predator groups and their common base: the animal's home zone
// and roaming rectangle, its wild camp, its attack decision, its patrol, and the
// moves between zones of the same type; prey also walk to their food zones to eat.
#pragma once
#include <cstdint>

#include "world/GroupeDravonel.h"

class GroupPreyPredator : public virtual GroupeDravonel {
 public:
  explicit GroupPreyPredator(const S_GROUP_CREATION* record);
  // A group that goes leaves its wild camp's list.
  ~GroupPreyPredator() override;

  // The roaming rectangle: the position +-200 on each axis, kept inside the map.
  void SetRoamRectAroundPosition();
  // The wander radius from the home zone, or from the roaming rectangle without one.
  void SetWanderRadiusFromZone();
  // On each full update: from time to time, a move to another zone of the home
  // zone's type.
  void UpdateMigration();
  // The group found no wild camp: its creator drops it.
  bool IsRefused() const { return bRefused != 0; }

  // Saved fields, in their order.
  int32_t iReserved0 = 0;
  int32_t iHomeZone = -1;    // index in the zone list
  int32_t iEatingZone = -1;  // id of the zone the prey eats in
  int32_t iReserved1 = -1;
  int32_t iCampSlot = -1;  // slot in the wild camp's group list
  int32_t iMigrationCountdown = 0;
  int32_t iReserved2 = 0;
  int32_t Zone[4] = {0, 0, 0, 0};  // x1, x2, y1, y2

  enum { ZONE_X1 = 0, ZONE_X2 = 1, ZONE_Y1 = 2, ZONE_Y2 = 3 };
  static constexpr int32_t MIGRATION_PERIOD = 2400;
  static constexpr int32_t MIGRATION_STEP = 8;
  static constexpr int32_t MIGRATION_MIN_STRENGTH = 200;
  static constexpr float MIGRATION_RANGE = 1000.0f;

 protected:
  // The shared part of the predator's and prey's construction.
  void Settle(int32_t kindBit, int32_t campKind, const S_GROUP_CREATION* record);
  // The centre of the roaming rectangle, in integers.
  void RoamCentre(float* x, float* y) const;
  // The common attack decision; true when an acceptable enemy was found.
  bool EvaluateAttack();

 private:
  void JoinWildCamp(int32_t campKind, const S_GROUP_CREATION* record);
  uint8_t bRefused = 0;
};

class GroupPredator : public GroupPreyPredator {
 public:
  explicit GroupPredator(const S_GROUP_CREATION* record);
  void SpecificHook() override {}
  void CreateMembers(S_GROUP_CREATION* record) override;
  void Evaluate() override;
  void SetDefaultAction() override;
};

class GroupPrey : public GroupPreyPredator {
 public:
  // Feeding states.
  enum { FEED_LOOK = 0, FEED_CHECK = 1, FEED_START = 2, FEED_EAT = 3, FEED_GO_HOME = 4, FEED_BACK = 5 };
  static constexpr int32_t MEAL_MS = 6000;

  explicit GroupPrey(const S_GROUP_CREATION* record);
  void SpecificHook() override {}
  void CreateMembers(S_GROUP_CREATION* record) override;
  void Evaluate() override;
  void SetDefaultAction() override;
  bool DoSpecificAction() override { return true; }
  void StartSpecificAction(cCodedAction*) override { DoSpecificAction(); }
  bool StepSpecificAction(cCodedAction* action) override { return StepFeed(action); }
  // The feeding trip, one state per step; true when it is over.
  bool StepFeed(cCodedAction* action);

  // Saved fields, in their order.
  int32_t iPreyReserved0 = 0;
  int32_t iEatingTime = 0;  // ms
  int32_t iLastClock = 0;   // ms
  int32_t iFeedState = FEED_LOOK;
  int32_t iItemId = 0;
  int32_t iPreyReserved1 = 0;

 private:
  bool IsInside(int32_t zoneIndex) const;
  // A move at level 2 to a point of the zone drawn from the shared random table.
  void MoveToRandomPointOf(int32_t zoneIndex);
};
