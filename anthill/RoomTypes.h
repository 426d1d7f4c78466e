// The room-type database of a race (least form until the anthill is built: it
// records which room codes the race's file defines).
#pragma once
#include <cstdint>

#include "anthill/RoomFeatures.h"

class C_AH_ROOM_TYPES {
 public:
  enum { NB_ROOM_CODES = 16 };
  // The room codes in their fixed order.
  static const char* const RoomCodes[NB_ROOM_CODES];

  // Builds the race's table from its room-type file.
  void Load(int32_t tminAH, int32_t tmaxAH, float coefMycDegAH, const char* iniName, int32_t race);
  void Destroy();

  // Whether the race's file has a section for that room code.
  bool HasCode(int32_t code) const { return code >= 0 && code < NB_ROOM_CODES && Present[code]; }
  // The features of a code of the file, null for a code it lacks.
  C_AH_ROOM_FEATURES* GetFeatures(int32_t code) { return HasCode(code) ? &Features[code] : nullptr; }

  int32_t iNbCodes = 0;
  int32_t iRace = -1;
  bool Present[NB_ROOM_CODES] = {};
  // Of each code the openings, the radius and the construction samples.
  C_AH_ROOM_FEATURES Features[NB_ROOM_CODES];
};
