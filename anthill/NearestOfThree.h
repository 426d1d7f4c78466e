// The opening of a place nearest to a point.
#pragma once

class C_AH_ANTHILL;
class C_AH_PLACE;

// Index 0, 1 or 2 of the place's opening (the door point of its junction) whose absolute position (relative position
// plus the anthill's origin) is nearest to (x, y), counting only squared distances
// below 100000; -1 when all three are absent or farther. Equal distances keep the
// lower index.
int NearestOfThree(C_AH_ANTHILL* anthill, C_AH_PLACE* place, float* x, float* y);
