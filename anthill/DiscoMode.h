// The disco mode of the anthills, which the tester's console switches: while it is
// not 0 the rooms' and corridors' lights cycle their colours; mode 2 also plays its
// own anthill music.
#pragma once
#include <cstdint>

extern int32_t iDiscoMode;

class C_AH_ANTHILL;
class C_AH_LIGHT;

// One step of a place light's show: the first step takes the light's position as the
// base (base x -1: not taken), draws a start phase below 5000 ms and gives the
// anthill's main light `startMultiplier`; then the phase moves by `ms`. The caller
// moves and colours the light from the returned phase (ms).
float StepShowLight(C_AH_LIGHT* light, float* phase, float base[4], C_AH_ANTHILL* anthill, float startMultiplier,
                    int32_t ms);
// Once the show has just been switched off (mode 1): the light back at its base,
// white (250, 250, 250) at multiplier 1, the base forgotten and the anthill's main
// light at 1 again.
void EndShowLightIfSwitchedOff(C_AH_LIGHT* light, float base[4], C_AH_ANTHILL* anthill);
