// Any bytes as the floor file of a race's rooms: the offsets and each entry's cell
// counts are held to the file, a damaged entry leaves its room without floor, and the
// floors read answer every look-up inside their grid.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "anthill/RoomFeatures.h"
#include "anthill/RoomTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  enum { ROOMS = 6 };
  C_AH_ROOM_FEATURES rooms[ROOMS];
  C_AH_ROOM_FEATURES* records[ROOMS];
  for (int i = 0; i < ROOMS; ++i) records[i] = &rooms[i];
  std::string problem;
  C_AH_ROOM_TYPES::ReadGrids({data, size}, records, ROOMS, &problem);
  volatile float sink = 0.0f;
  for (C_AH_ROOM_FEATURES& room : rooms)
    for (float x = -200.0f; x <= 200.0f; x += 37.5f)
      for (float y = -200.0f; y <= 200.0f; y += 37.5f) sink = sink + room.GetGroundHeight(x, y);
  return 0;
}
