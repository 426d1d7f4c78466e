/*
 * Enters a fighter group in its camp's fighter list, offers it to a computer camp's general, lets
 * it hold a point, and undoes the camp's records when it is deleted. The constructor skips both
 * camp steps while a saved game loads. DecideDefenceHandOver stands apart as a pure rule that
 * works only on the counts it is given.
 */
#include "world/GroupeCombattantesDravonel.h"

#include <algorithm>

#include "ai/GeneraleIA.h"
#include "save/SaveLoad.h"
#include "surface/Terrain.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

int32_t DecideDefenceHandOver(const S_DEFENCE_SITUATION& s) {
  if (s.intruders != 0) return DEFENCE_STAYS_IN_RESERVE;
  const bool stronger = s.ownPower + s.reservePower > s.enemyPower;
  // Either test is enough. Against 10 enemy units, 13 units and groups together pass (13 > 12)
  // even when the power is lower.
  const bool moreNumerous = static_cast<float>(s.ownUnits + s.reserveGroups) > 1.2f * static_cast<float>(s.enemyUnits);
  if (!stronger && !moreNumerous) return DEFENCE_STAYS_IN_RESERVE;
  if (s.bothEntranceGuards) return DEFENCE_TO_ARMY;
  return s.hasQueenRoom ? DEFENCE_TO_ENTRANCE_GUARD : DEFENCE_STAYS_IN_RESERVE;
}

GroupeCombattantesDravonel::GroupeCombattantesDravonel(const S_GROUP_CREATION* record, uint32_t ownKindBits)
    : GroupeDravonel(record) {
  lpFighterPart = this;
  // Set before the hand-over at the end, which runs ahead of a derived kind's constructor body.
  dwObjectType |= ownKindBits;
  const bool loading = IsLoadingSavedGame();
  C_CAMP_CIVILIZED* camp = CivilizedCamp(record ? record->camp : Camp);
  if (!loading && camp && camp->lpFightersList) IdInFightersList = WorldIdList_add(camp->lpFightersList, Id);
  TakeKindAndPlace(KIND_FIGHTERS, record);
  CreateIcon(0);
  IconType = 0;
  if (!loading && camp && camp->IsComputer() && camp->IA_General_AH && !HasKindFlag(KIND_PRINCESS))
    camp->IA_General_AH->TakeNewGroup(this);
}

GroupeCombattantesDravonel::~GroupeCombattantesDravonel() {
  C_CAMP_CIVILIZED* camp = CivilizedCamp(Camp);
  if (camp && camp->IA_General_AH) camp->IA_General_AH->ForgetDeletedGroup(this);
  // RemoveFromWorld sets the index to -1 once it has released the slot, so a group removed that
  // way is not released twice.
  if (camp && camp->lpFightersList && IdInFightersList >= 0 && IdInFightersList < camp->lpFightersList->ListMaxSize)
    SlotList_release(camp->lpFightersList, IdInFightersList);
  IdInFightersList = -1;
}

bool GroupeCombattantesDravonel::HoldAt(float x, float y) {
  PlanMove(7, x, y, WORLD_ID_NONE, 0, 0, 0);
  return true;
}

void GroupeCombattantesDravonel::SetHoldState(float x, float y) {
  // The hold belongs to the order being carried out: its level is the one the ground
  // marker asks for the hold order.
  iLevelOfOrder7 = iCurrentAction;
  if (sol) {
    V3E_VECTOR point{x, y, 0.0f, 0.0f};
    sol->ClampToMap(&point);
    x = point.x;
    y = point.y;
  }
  // As the idle wandering is entered, but the stuck count and the turns are kept.
  Destination[0] = WanderCentre[0] = x;
  // Both take the clamped point, so the group heads for and wanders around a place on the map.
  Destination[1] = WanderCentre[1] = y;
  iMoveKind = 0;
  iState = STATE_HOLD;
  iBlockingCell = -1;
  bPathStarted = 1;
  ClearTargets();
}

bool GroupeCombattantesDravonel::StepHold(cCodedAction*) { return false; }
