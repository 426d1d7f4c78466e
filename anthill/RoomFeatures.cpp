#include "anthill/RoomFeatures.h"

float C_AH_ROOM_FEATURES::GetGroundHeight(float, float) { return 0.0f; }
