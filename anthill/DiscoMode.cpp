#include "anthill/DiscoMode.h"

int32_t iDiscoMode = 0;
