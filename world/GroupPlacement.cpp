// A group's placement at its members' centre, which every kind's member creation needs.
#include "insects/ElementGroupe.h"
#include "world/GroupeDravonel.h"

void GroupeDravonel::PlaceAtStart(float sumX, float sumY, int32_t n) {
  // The group stands at its members' centre.
  if (n <= 0) return;
  const ElementGroupe* leader = LeaderInsect();
  fWanderRadius = static_cast<float>(GetMemberCount()) * (leader ? leader->fSize : 0.0f) * 5.0f + 100.0f;
  const float x = sumX / static_cast<float>(n);
  const float y = sumY / static_cast<float>(n);
  Position[0] = Barycentre[0] = x;
  Position[1] = Barycentre[1] = y;
  Destination[0] = x;
  Destination[1] = y;
  SetPosition(x, y);
  // The group's height is its location's ground at that point (the anthill place's floor
  // inside, the terrain outside), where the members were set.
  Position[2] = Barycentre[2] = vCurrentPos[2] = GetGroundHeight(x, y);
  bPlaced = 1;
}
