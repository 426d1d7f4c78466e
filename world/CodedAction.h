// One order of a group: what to do (the code), when it was stored, at which level,
// and its parameters.
#pragma once
#include <cstdint>

// The order levels, lowest first; a group holds one order at each.
enum {
  LEVEL_IDLE = 0,
  LEVEL_COLONY = 1,
  LEVEL_WORKER_ROOM = 2,
  LEVEL_ARMY_AI = 3,
  LEVEL_ANTHILL_AI = 4,
  LEVEL_REFLEX = 5,
  LEVEL_ARMY = 6,
  LEVEL_OBJECTIVE = 8,
  LEVEL_PLAYER = 9,
  LEVEL_SCENARIO = 10,
  NB_ORDER_LEVELS = 11,
  LEVEL_NONE = 11,  // a freshly constructed order has no level
};

// The order codes of the base group.
enum {
  ORDER_NONE = 0,
  ORDER_ATTACK = 1,
  ORDER_FLEE = 2,
  ORDER_MOVE = 3,
  ORDER_GO_TO_PLACE = 4,
  ORDER_GUARD = 5,
  ORDER_PATROL = 6,
  ORDER_HOLD = 7,
  ORDER_JOIN = 8,
  ORDER_IDLE = 9,
  ORDER_SPECIFIC = 10,
  ORDER_BOARD = 11,
  ORDER_UNBOARD = 12,
  ORDER_FIRST_JOB = 13,
  ORDER_LAST_JOB = 28,
  ORDER_PRINCESS_TO_QUEEN = 33,
  ORDER_MOVE_REACT = 36,
  ORDER_JOIN_TIMED = 37,
};

// The attack order's target parameter that stands for the order-target list.
constexpr float ORDER_TARGET_LIST = 8194.0f;

class cCodedAction {
 public:
  virtual ~cCodedAction() = default;

  bool IsEmpty() const { return code == ORDER_NONE; }
  // Every field counts: a re-stored order differs at least by its time.
  bool operator==(const cCodedAction& o) const {
    return code == o.code && time == o.time && level == o.level && a == o.a && b == o.b && c == o.c && extra == o.extra;
  }
  bool operator!=(const cCodedAction& o) const { return !(*this == o); }

  int32_t code = ORDER_NONE;
  int32_t time = 0;  // MotionTime when stored
  int32_t level = LEVEL_NONE;
  float a = 0.0f;  // a world id travels as a float
  float b = 0.0f;
  uint8_t c = 0;
  int32_t extra = 0;  // code 37: game time when stored; code 1: the target's unique id
};
