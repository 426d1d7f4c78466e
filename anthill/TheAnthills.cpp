#include "anthill/TheAnthills.h"

#include "anthill/Anthill.h"
#include "anthill/RoomTypes.h"

C_AH_THE_ANTHILLS* lpTheAnthills = nullptr;

C_AH_THE_ANTHILLS::C_AH_THE_ANTHILLS() {
  for (auto& row : PositionGrid)
    for (int16_t& cell : row) cell = -1;
}

C_AH_THE_ANTHILLS::~C_AH_THE_ANTHILLS() {
  for (C_AH_ANTHILL* anthill : Anthills) delete anthill;
  for (C_AH_ROOM_TYPES* types : RoomTypesOfRace) delete types;
}

int32_t C_AH_THE_ANTHILLS::CreateAnthill(int32_t mapX, int32_t mapY, float originX, float originY, int32_t camp) {
  if (camp < 0 || camp >= NB_CAMPS || Anthills[camp]) return -1;
  C_AH_ANTHILL* anthill = new C_AH_ANTHILL;
  anthill->iCamp = camp;
  anthill->iMapX = mapX;
  anthill->iMapY = mapY;
  anthill->Origin[0] = originX;
  anthill->Origin[1] = originY;
  Anthills[camp] = anthill;
  ++NbAnthills;
  return camp;
}

C_AH_ROOM_TYPES* C_AH_THE_ANTHILLS::GetRoomTypes(int32_t race) const {
  if (race < 0 || race >= 8) return nullptr;
  return RoomTypesOfRace[race];
}

int32_t C_AH_THE_ANTHILLS::FindAnthillNear(float x, float y) const {
  for (int32_t camp = 0; camp < NB_CAMPS; ++camp) {
    const C_AH_ANTHILL* a = Anthills[camp];
    if (!a) continue;
    const float dx = x - a->Origin[0];
    const float dy = y - a->Origin[1];
    if (dx * dx + dy * dy < 7290000.0f) return camp;
  }
  return -1;
}

C_AH_ANTHILL* C_AH_THE_ANTHILLS::GetAnthill(int32_t camp) const {
  if (camp < 0 || camp >= NB_CAMPS) return nullptr;
  return Anthills[camp];
}

int32_t C_AH_THE_ANTHILLS::GetPlaceIndexFromPos(float x, float y) const {
  const float cx = (x + 2500.0f) * 0.0512f;
  const float cy = (y + 2500.0f) * 0.0512f;
  const float size = static_cast<float>(GRID);
  if (!(cx >= 0.0f && cx < size && cy >= 0.0f && cy < size)) return -1;
  return PositionGrid[static_cast<int32_t>(cy)][static_cast<int32_t>(cx)];
}
