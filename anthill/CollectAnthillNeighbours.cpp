#include "anthill/CollectAnthillNeighbours.h"

void CollectAnthillNeighbours(C_LOCATED_OBJECT*) {}
