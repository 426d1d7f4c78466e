// A room or corridor of an anthill (least form until the anthill is built).
#pragma once
#include <cstdint>

class C_AH_ROOM_FEATURES;
class C_LOCATED_OBJECT;
class ObjetMonde;

// No floor at that point.
constexpr float AH_NO_FLOOR = -99.98f;

// An opening of a place: a point relative to the anthill's origin.
struct S_AH_OPENING {
  float x, y;
};

class C_AH_PLACE {
 public:
  virtual ~C_AH_PLACE() = default;
  // Floor height at a point in the place's local coordinates; AH_NO_FLOOR where the
  // place has no floor.
  virtual float GetFloorHeight(float lx, float ly);

  // Files a group in the place's group list: nothing when it already has a slot.
  void AddInsect(ObjetMonde* object);
  void RemoveInsect(ObjetMonde* object);
  // Files a located object in the place's list of located objects.
  void AddLocatedObject(C_LOCATED_OBJECT* object);
  void RemoveLocatedObject(C_LOCATED_OBJECT* object);

  int32_t iIndex = -1;  // lattice index
  float x = 0.0f;       // position, anthill-local
  float y = 0.0f;
  C_AH_ROOM_FEATURES* lpRoomFeatures = nullptr;
  int32_t iNbGroups = 0;
  int32_t iNbLocated = 0;
  int32_t iNextSlot = 0;
  // The place's three optional openings; null where there is none.
  S_AH_OPENING* lpOpenings[3] = {nullptr, nullptr, nullptr};
};
