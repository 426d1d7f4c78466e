// The neighbour collection inside an anthill (least form until the anthill is built).
#pragma once

class C_LOCATED_OBJECT;

// Passes the objects of the object's place and of its neighbouring places to the
// object's perception or neighbour list; nothing for an object in no place.
void CollectAnthillNeighbours(C_LOCATED_OBJECT* object);
