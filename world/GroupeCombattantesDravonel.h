// Fighter groups: the fighting castes on foot and the base of the other fighter-like
// kinds. A fighter group is listed in its civilized camp's fighter list, a computer
// camp hands a new one to its anthill defence, and it can hold a point (state 11).
#pragma once
#include <cstdint>

#include "world/GroupeDravonel.h"

// The army and AI code's record of a fighter group.
struct IaIDGroupe {
  int32_t value = 0;
  int32_t id = WORLD_ID_NONE;
};

class GroupeCombattantesDravonel : public virtual GroupeDravonel {
 public:
  explicit GroupeCombattantesDravonel(const S_GROUP_CREATION* record) : GroupeCombattantesDravonel(record, 0) {}
  ~GroupeCombattantesDravonel() override;

  void SpecificHook() override {}
  void CreateMembers(S_GROUP_CREATION* record) override;

  // Plans a move of type 7 to (x, y) with no target object; true.
  bool HoldAt(float x, float y);
  // The end of a type-7 move: the group holds the clamped point (state 11).
  void SetHoldState(float x, float y);
  // The step of order code 7: never finished.
  bool StepHold(cCodedAction* action);

  std::unique_ptr<IaIDGroupe> params_army = std::make_unique<IaIDGroupe>();
  int32_t IdInFightersList = -1;
  int32_t IdInFreeFightersListInAH = -1;
  int32_t IdInNotFreeFightersListInAH = -1;
  int32_t IdInFreeFightersListInExt = -1;
  int32_t IdInNotFreeFightersListInExt = -1;

 protected:
  // The derived kinds name their own class bits, which the hand-over to the anthill
  // defence reads while the fighter part is made.
  GroupeCombattantesDravonel(const S_GROUP_CREATION* record, uint32_t ownKindBits);
};

// What the anthill defence does with a new computer-camp fighter group, from what
// the defence and army manager count at that moment.
struct S_DEFENCE_SITUATION {
  int32_t intruders = 0;      // intruders counted in the anthill
  float ownPower = 0.0f;      // the army manager's own power
  float reservePower = 0.0f;  // the defence reserve's strength, new group included
  float enemyPower = 0.0f;    // the army manager's enemy power
  int32_t ownUnits = 0;       // the army manager's own unit count
  int32_t reserveGroups = 0;  // groups in the reserve, new group included
  int32_t enemyUnits = 0;     // the army manager's enemy unit count
  bool bothEntranceGuards = false;
  bool hasQueenRoom = false;
};
enum { DEFENCE_STAYS_IN_RESERVE = 0, DEFENCE_TO_ARMY = 1, DEFENCE_TO_ENTRANCE_GUARD = 2 };
int32_t DecideDefenceHandOver(const S_DEFENCE_SITUATION& s);
