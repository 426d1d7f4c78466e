// The disco mode of the anthills, which the tester's console switches: while it is
// not 0 the rooms' and corridors' lights cycle their colours; mode 2 also plays its
// own anthill music.
#pragma once
#include <cstdint>

extern int32_t iDiscoMode;
