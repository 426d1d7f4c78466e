// A door of an anthill place blocked by the bodies of a guarding group: which anthill,
// which place, which of the place's doors, and whether the blocking is in force. While
// blocked the door, and its twin on the other side of the link, count as closed for the
// anthill's routes.
#pragma once
#include <cstdint>

class C_AH_ANTHILL;
class C_AH_JUNCTION;
class C_AH_PLACE;
class GroupeDravonel;

// The state of a door held shut by a group.
enum { JUNCTION_STATE_BLOCKED = 3 };

class C_CORRIDOR_BLOCKING_MODE {
 public:
  C_CORRIDOR_BLOCKING_MODE() = default;
  virtual ~C_CORRIDOR_BLOCKING_MODE() = default;

  void SetAnthill(int32_t camp) { iAnthillID = camp; }
  int32_t GetAnthillIndex() const { return iAnthillID; }
  void SetPlace(int32_t index) { iPlaceID = index; }
  int32_t GetPlaceIndex() const { return iPlaceID; }
  void SetDoor(int32_t index) { iJunctionID = index; }
  int32_t GetDoorIndex() const { return iJunctionID; }
  void Activate() { bEngaged = 1; }
  void Deactivate() { bEngaged = 0; }
  bool IsActive() const { return bEngaged != 0; }
  void SetGroup(GroupeDravonel* group) { lpGroup = group; }

  // The anthill, its built place and the place's door that the indices name; null when
  // one is missing.
  C_AH_ANTHILL* GetAnthill() const;
  C_AH_PLACE* GetPlace() const;
  C_AH_JUNCTION* GetDoor() const;
  // The junction on the other side of the door that leads back to the place; null
  // when there is none.
  C_AH_JUNCTION* GetTwinDoor() const;

  // 1, with the door recorded, when the screen point designates an open door of the
  // group's own anthill; a corridor gives the door of the room at its far end. Else 0
  // and nothing changes.
  int32_t PickDoor(int32_t sx, int32_t sy);
  // The group's insects take the doorway, the door and its twin are blocked.
  void BlockWithGroup();
  // The door and its twin open and the insects walk at their speed again; nothing
  // while the record is not active.
  void ReleaseGroup();
  // The door state alone, without the insects or the orders (a saved game restored, a
  // group taking over a door).
  void Block();
  void Unblock();

  uint8_t bEngaged = 0;
  int32_t iAnthillID = -1;
  int32_t iPlaceID = -1;
  int32_t iJunctionID = -1;
  GroupeDravonel* lpGroup = nullptr;

 private:
  // The door and its twin take the state and the occupant; the routes follow.
  void SetDoorState(int32_t state, int32_t occupant);
};
