/*
 * Defines the shared difficulty level, 2 until a menu effect sets it.
 */
#include "frontend/Difficulty.h"

int Difficulty = 2;
