// Whether units may stand at a world point: the one ground test that orders, the AI
// and the interface share.
#pragma once

// Outside network games, a point near an anthill (the first whose origin lies within
// its reach) is ground when a place, built or under construction, lies at its index
// in that anthill's lattice; otherwise, and in network games, the terrain's
// free-ground test decides.
bool IsPointOnGround(float x, float y);
