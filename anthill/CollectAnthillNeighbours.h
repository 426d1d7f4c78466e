// The neighbours of an object standing in an anthill: what stands in its place and in
// the places joined to it.
#pragma once

class C_LOCATED_OBJECT;

// An insect's neighbour list, or a world object's perception, filled from the
// registers of the object's place and of the places across its junctions that are
// under construction or built (at most 128); nothing for an object in no place.
void CollectAnthillNeighbours(C_LOCATED_OBJECT* object);
