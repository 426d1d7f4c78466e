#include "surface/Terrain.h"

Terrain* lpTerrain = nullptr;

float Terrain::GetHauteurVisible(float, float) { return 0.0f; }

void Terrain::GetInclinaison(float, float, float out[3]) { out[0] = out[1] = out[2] = 0.0f; }

bool Terrain::IsVisible(float, float) { return true; }
