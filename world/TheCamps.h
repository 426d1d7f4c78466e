// The camps manager (least form until the camps are built).
#pragma once
#include <cstdint>

class C_THE_CAMPS {
 public:
  // Whether camp a counts camp b as an ally; a camp is its own ally.
  bool AreAllied(int32_t a, int32_t b) const;
};

extern C_THE_CAMPS* lpTheCamps;

// The local player's camp.
extern int32_t CampJoueur;

// The alliance question wherever the camps manager may not exist yet.
inline bool CampsAllied(int32_t a, int32_t b) { return lpTheCamps ? lpTheCamps->AreAllied(a, b) : a == b; }
