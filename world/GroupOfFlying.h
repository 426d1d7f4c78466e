// The flying part of a group, and the group kinds built on it. The flight itself is
// not built yet: these kinds behave as the ground kinds they combine with.
#pragma once

#include "world/GroupOfPets.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupPreyPredator.h"
#include "world/GroupeCombattantesDravonel.h"

class GroupeInsectesVolants : public virtual GroupeDravonel {
 public:
  explicit GroupeInsectesVolants(const S_GROUP_CREATION* record) : GroupeDravonel(record) { lpFlightPart = this; }
};

class GroupOfFlyingFighters : public GroupeInsectesVolants, public GroupeCombattantesDravonel {
 public:
  explicit GroupOfFlyingFighters(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeInsectesVolants(record), GroupeCombattantesDravonel(record) {}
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
