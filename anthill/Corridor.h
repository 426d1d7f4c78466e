// A corridor of an anthill: a place between a room and a room of the next level,
// whose health and wear follow its two rooms.
#pragma once
#include <cstdint>

#include "anthill/Place.h"

class C_AH_CORRIDOR : public C_AH_PLACE {
 public:
  ~C_AH_CORRIDOR() override = default;

  // A corridor of the camp (room code 15).
  void Init(int32_t index, int32_t camp) { C_AH_PLACE::Init(index, ROOM_CODE_CORRIDOR, camp); }
  using C_AH_PLACE::Init;

  // The mean of the levels of its built end rooms, 0 when none is built.
  int32_t GetDegradationLevel() override;
  // The built room at the far end of junction i, or null.
  C_AH_PLACE* GetEndRoom(int32_t i, C_AH_ANTHILL* anthill) const;
  // Health follows the built end rooms; unchanged when none is built.
  void UpdateHealth(C_AH_ANTHILL* anthill);

  // The light show of the corridor's light while the console's disco mode is on.
  void UpdateLight(int32_t ms);

  // Saved games: the place header, then the place's body.
  static int C_AH_CORRIDOR__SaveLoad(C_FILE_CHUNKED* stream, void* corridor);

  float fLightPhase = 0.0f;
  float LightBase[4] = {-1.0f, -1.0f, 0.0f, 0.0f};  // x = -1: not taken yet
};
