#include "world/GroupOfQueen.h"

#include "anthill/Anthill.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "insects/Queen.h"
#include "world/GroupCreation.h"

namespace {

// The floor of the room the record names, under its point; 0 when there is none.
float FloorUnder(const S_GROUP_CREATION& record) {
  const int32_t camp = lpTheAnthills ? lpTheAnthills->FindAnthillNear(record.x, record.y) : -1;
  const C_AH_ANTHILL* anthill = camp >= 0 ? lpTheAnthills->GetAnthill(camp) : nullptr;
  const float height = anthill ? anthill->GetGroundHeight(record.place, record.x, record.y) : AH_NO_FLOOR;
  return height == AH_NO_FLOOR ? 0.0f : height;
}

}  // namespace

void GroupOfQueen::CreateMembers(S_GROUP_CREATION* record) {
  // She is made where the record puts her: in her room, on its floor.
  if (record) {
    Position[0] = record->x;
    Position[1] = record->y;
    Position[2] = FloorUnder(*record);
  }
  CreateMembersOf<cQueen>(record);
  fWalkingSpeed = 0.0f;
}
