// An insect that belongs to a group: how it is placed near its group when created,
// taken off the map and put back (boarding and leaving a beetle), and shown in or
// hidden from the anthill view. Every concrete insect kind derives from it.
#pragma once
#include <cstdint>

#include "insects/Insecte.h"

class GroupeDravonel;

class ElementGroupe : public Insecte {
 public:
  // `modelName` is not used: the definition gives the model.
  ElementGroupe(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  ~ElementGroupe() override;

  // Exactly at the group's position for a queen or gourd group, else scattered
  // around it by the group's number of members and the member's size.
  void PlaceNearGroup(GroupeDravonel* group);
  void UpdateLocation();
  // Off the map (boarding a beetle); a member already off the map is left alone.
  void RemoveFromPlace();
  // Back on the map at (x, y), or at the centre of that place when (x, y) lies in an
  // anthill.
  void PutAt(float px, float py, int32_t placeIndex);
  void ShowInAnthill();
  void HideFromAnthill();

  int32_t bIsDisappeared = 0;
  int32_t iBeetleID = -1;
  void* lpReserved = nullptr;
};

// A member's situation outside any place: nowhere yet, or carried by another.
enum { SITUATION_NOWHERE = -1, SITUATION_CARRIED = -2 };
// A member that is not dead.
inline bool IsAlive(const ElementGroupe* member) { return member->status != STATE_DEAD; }
