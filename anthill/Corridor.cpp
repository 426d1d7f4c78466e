#include "anthill/Corridor.h"

#include "anthill/Anthill.h"

C_AH_PLACE* C_AH_CORRIDOR::GetEndRoom(int32_t i, C_AH_ANTHILL* anthill) const {
  const C_AH_JUNCTION* junction = GetJunction(i);
  if (!junction || !anthill) return nullptr;
  return anthill->GetBuiltPlace(junction->Adjacent);
}

void C_AH_CORRIDOR::UpdateHealth(C_AH_ANTHILL* anthill) {
  C_AH_PLACE* a = GetEndRoom(0, anthill);
  C_AH_PLACE* b = GetEndRoom(1, anthill);
  if (a && b)
    fHealth = (a->fHealth + b->fHealth) * 0.5f;
  else if (a || b)
    fHealth = (a ? a : b)->fHealth;
  UpdateDegradation();
}

int32_t C_AH_CORRIDOR::GetDegradationLevel() {
  C_AH_ANTHILL* anthill = GetAnthill();
  C_AH_PLACE* a = GetEndRoom(0, anthill);
  C_AH_PLACE* b = GetEndRoom(1, anthill);
  if (a && b) return (a->GetDegradationLevel() + b->GetDegradationLevel()) / 2;
  if (a || b) return (a ? a : b)->GetDegradationLevel();
  return 0;
}
