// The worker jobs on heaps and eggs: carrying the queen's eggs to an eggs room (18),
// nursing the egg heaps (20), carrying ripe eggs to a hatching room (21), tending the
// hatching heaps (22), and working the mycelium (27).
#pragma once
#include <cstdint>

class GroupOfWorkers;
class cCodedAction;

// The carried item kinds of these jobs.
enum { ITEM_EGG = 80, ITEM_MUSHROOM = 81 };

bool JobTakeEggsFromQueen(GroupOfWorkers& group, const cCodedAction& order);
bool JobNurseEggHeaps(GroupOfWorkers& group, const cCodedAction& order);
bool JobCarryRipeEggs(GroupOfWorkers& group, const cCodedAction& order);
bool JobTendHatchingHeaps(GroupOfWorkers& group, const cCodedAction& order);
bool JobWorkMycelium(GroupOfWorkers& group, const cCodedAction& order);
