// What the optional modules of a network level (reinforcement branches, prey and
// predator spawn points, the male timer) share with the network game set-up that owns
// them: the set-up's services they call, and the way the level loader, the groups'
// hunger and the interface reach them.
#pragma once
#include <cstdint>

class C_REINFORCEMENT_BRANCHES;
class C_SPAWN_POINTS_PREY;
class C_SPAWN_POINTS_PREDATOR;
class C_MALE_TIMER;

// The network game set-up as its modules call it.
class C_LEVEL_SETUP_SERVICES {
 public:
  virtual ~C_LEVEL_SETUP_SERVICES() = default;
  // A group of the class named by the model at (x, y) in world units for the camp, or
  // at the camp's start point when x is 0: its world index, or -1 when none was made.
  virtual int32_t CreateStartUnit(const char* model, int32_t camp, int32_t x, int32_t y) = 0;
};

// The modules of the running network game, each null when its option is off, all null
// outside network games. It also takes the level's network lists past the start
// points, each record to its module: a list whose module is off is dropped.
struct S_NETWORK_LEVEL_MODULES {
  enum { LIST_START_POINTS = 0, LIST_BRANCHES = 1, LIST_PREY_POINTS = 2, LIST_PREDATOR_POINTS = 3 };

  // `list` is the list's place in the level file; start points are not taken here.
  void AddMapObject(int32_t list, int32_t column, int32_t row, int32_t type) const;

  C_REINFORCEMENT_BRANCHES* lpReinforcements = nullptr;
  C_SPAWN_POINTS_PREY* lpPreySpawn = nullptr;
  C_SPAWN_POINTS_PREDATOR* lpPredatorSpawn = nullptr;
  C_MALE_TIMER* lpMaleTimer = nullptr;
};

// The set-up's modules (it owns them; empty without a set-up).
S_NETWORK_LEVEL_MODULES GetNetworkLevelModules();
