#include "surface/Terrain.h"

Terrain* lpTerrain = nullptr;
