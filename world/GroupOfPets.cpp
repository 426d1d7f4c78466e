/*
 * Runs a pet group's grazing trip as a state machine: each StepGraze call handles the state kept
 * in iTripState, mostly by giving one order at LEVEL_WORKER_ROOM, and moves the state on. The path
 * leads from a food zone to an item in it, a spell of eating that fills the greenflies, and back
 * into the home room. The return ends in AddAvailableGroup, which marks the group present in its
 * room and hands over the honeydew. The room is found through iRoomPlace and iRoomSlot, which
 * LeaveHomeRoom resets when the group gives up its place. StepMoveTo adds the end of a group that
 * was sent out.
 */
#include "world/GroupOfPets.h"

#include <cmath>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/RoomOfPets.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "insects/GroundInsects.h"
#include "net/Reseau.h"
#include "world/TheCamps.h"

namespace {

// A random offset below a side's length rounded to the nearest integer; 0 for a side
// of no length.
float RandomOffset(GroupeDravonel& group, float length) {
  // A side of 7.6 rounds to 8, so the offset comes from RandomModulo(8); a side of 0.4 rounds to 0
  // and skips the call, which keeps a modulus of zero out.
  const int32_t n = static_cast<int32_t>(std::lround(length));
  return n > 0 ? static_cast<float>(group.RandomModulo(n)) : 0.0f;
}

// One more group of the greenfly room is home: the group of the slot is present, and
// the honeydew its greenflies carry back is the room's to milk (the n-th member is the
// room's greenfly n).
void AddAvailableGroup(GroupeDravonel& group, int32_t camp, int32_t roomPlace, int32_t roomSlot) {
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
  auto* room = anthill ? dynamic_cast<C_AH_ROOM_OF_GREENFLIES*>(anthill->GetBuiltPlace(roomPlace)) : nullptr;
  S_AH_PET_GROUP* pet = room ? room->GetPetGroup(roomSlot) : nullptr;
  // A room built anew in the place knows nothing of the group.
  if (!pet || pet->lpGroup != &group) return;
  ++room->NbOfGroupsPresentInRoom;
  pet->bPresent = 1;
  int32_t n = 0;
  for (int32_t slot = 0; slot <= group.Members.GetHighestSlot(); ++slot) {
    const ElementGroupe* member = group.Members.Get(slot);
    if (!member) continue;
    // Counted from 1 and over members, not slots: with members in slots 0 and 2, the second one is
    // greenfly 2 of the room.
    ++n;
    if (const auto* greenfly = dynamic_cast<const cGreenfly*>(member); greenfly && greenfly->iIsGreenflyIsFull)
      if (S_AH_GREENFLY* record = room->GetGreenfly(roomSlot, n)) record->fHoneydew = 1.0f;
  }
}

}  // namespace

bool GroupOfPets::StepMoveTo(cCodedAction* action) {
  const bool finished = GroupeDravonel::StepMoveTo(action);
  if (finished && bSentOut) {
    // A dying member may empty the list as it goes: the slots are read afresh.
    for (int32_t slot = Members.GetHighestSlot(); slot >= 0; --slot)
      if (ElementGroupe* member = Members.Get(slot)) member->Die();
  }
  return finished;
}

void GroupOfPets::LeaveHomeRoom() {
  // After a first call iRoomPlace is -1, so a second call finds no anthill and changes nothing.
  const C_AH_ANTHILL* anthill = lpTheAnthills && iRoomPlace >= 0 ? lpTheAnthills->GetAnthill(Camp) : nullptr;
  auto* room = anthill ? dynamic_cast<C_AH_ROOM_OF_GENERATION*>(anthill->GetBuiltPlace(iRoomPlace)) : nullptr;
  const S_AH_PET_GROUP* pet = room ? room->GetPetGroup(iRoomSlot) : nullptr;
  // The slot may have been given to another group since; removing by index alone would throw that
  // group out.
  if (pet && pet->lpGroup == this) room->RemoveGroup(iRoomSlot);
  iRoomPlace = -1;
  iRoomSlot = -1;
}

bool GroupOfPets::StepGraze(cCodedAction*) {
  // A network game's camps have no zone observer: there is nowhere to graze.
  if (IsNetworkGame() || !lpTheCamps || !lpTheCamps->GetCivilizedCamp(Camp)) return true;
  switch (iTripState) {
    case TRIP_START: iTripState = TRIP_FIND_ZONE; [[fallthrough]];
    case TRIP_FIND_ZONE: {
      const int32_t zone = FindExploitedFoodZone(Camp);
      float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
      // The state stays at TRIP_FIND_ZONE, so the search is repeated at the next step until a zone
      // turns up.
      if (zone == -1 || !GetGrazingZoneRect(zone, &x1, &y1, &x2, &y2)) return false;
      iFoodZone = zone;
      // A zone from x = 100 to x = 140 gives a side of 40, and the offset below 40 is added to
      // 100.
      fXToGoToEat = RandomOffset(*this, x2 - x1) + x1;
      fYToGoToEat = RandomOffset(*this, y2 - y1) + y1;
      GiveOrder(ORDER_MOVE, LEVEL_WORKER_ROOM, fXToGoToEat, fYToGoToEat, 0);
      iTripState = TRIP_TO_ITEM;
      return false;
    }
    case TRIP_TO_ITEM: {
      float x1, y1, x2, y2;
      S_GRAZING_ITEM item;
      // The zone is asked again after the walk, as it may have vanished or been emptied meanwhile;
      // the trip then looks for another zone.
      if (!GetGrazingZoneRect(iFoodZone, &x1, &y1, &x2, &y2) || !GetFirstGrazingItem(iFoodZone, &item)) {
        iTripState = TRIP_FIND_ZONE;
        return false;
      }
      iItemId = item.id;
      fItemValue = item.value;
      lpItemNode = item.node;
      GiveOrder(ORDER_MOVE, LEVEL_WORKER_ROOM, item.x, item.y, 0);
      iEatingTime = 0;
      iLastClock = Time.GetElapsed();
      iTripState = TRIP_EAT;
      return false;
    }
    case TRIP_EAT: {
      const int32_t now = Time.GetElapsed();
      iEatingTime += now - iLastClock;
      iLastClock = now;
      // Time is summed from the clock differences between steps, and the limit itself is not
      // enough: at exactly 10000 ms the group still waits.
      if (iEatingTime > EATING_TIME_MS) {
        for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot)
          if (ElementGroupe* member = Members.Get(slot)) member->SetAnimation(ANIM_WALK, 1, ANIM_NONE);
        bool itemHasPoints = true;
        for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot) {
          ElementGroupe* member = Members.Get(slot);
          if (!member) continue;
          auto* greenfly = dynamic_cast<cGreenfly*>(member);
          // A member that is no greenfly ends the trip at once, with the state reset for the next
          // order.
          if (!greenfly) {
            lpItemNode = nullptr;
            iTripState = TRIP_START;
            return true;
          }
          greenfly->iIsGreenflyIsFull = 1;
          // Each greenfly takes one point until the item has none left, but all of them become
          // full: with 2 points and 3 greenflies, the third call fails and the third greenfly is
          // full all the same.
          if (itemHasPoints) itemHasPoints = ExtractGrazingPoint(lpItemNode);
        }
      }
      lpItemNode = nullptr;
      iTripState = TRIP_HOME;
      return false;
    }
    case TRIP_HOME:
      GiveOrder(ORDER_GO_TO_PLACE, LEVEL_WORKER_ROOM, static_cast<float>(iRoomPlace), static_cast<float>(Camp), 20);
      iTripState = TRIP_IN_ROOM;
      return false;
    case TRIP_IN_ROOM: {
      const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(Camp) : nullptr;
      const C_AH_PLACE* room = anthill ? anthill->GetBuiltPlace(iRoomPlace) : nullptr;
      // If the room is gone, the group is sent to where it already stands, so the trip can still
      // reach its end.
      const float x = room ? room->fXWorld : Position[0];
      const float y = room ? room->fYWorld : Position[1];
      GiveOrder(ORDER_MOVE, LEVEL_WORKER_ROOM, x, y, 64);
      iTripState = TRIP_BACK;
      return false;
    }
    case TRIP_BACK:
      AddAvailableGroup(*this, Camp, iRoomPlace, iRoomSlot);
      bInTheRoom = 1;
      iTripState = TRIP_START;
      return true;
    default:
      // A state no step knows (a damaged save) starts the trip again.
      iTripState = TRIP_START;
      return false;
  }
}

GroupOfGreenflies::GroupOfGreenflies(const S_GROUP_CREATION* record) : GroupeDravonel(record), GroupOfPets(record) {
  bInTheRoom = 1;
  if (record) {
    Position[0] = record->x;
    Position[1] = record->y;
    SetPosition(record->x, record->y);
  }
}

void GroupOfGreenflies::CreateMembers(S_GROUP_CREATION* record) { CreateMembersOf<cGreenfly>(record); }
