#include "world/TheCamps.h"

C_THE_CAMPS* lpTheCamps = nullptr;
int32_t CampJoueur = 0;

bool C_THE_CAMPS::AreAllied(int32_t a, int32_t b) const { return a == b; }
