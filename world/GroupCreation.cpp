/*
 * Turns a group code and an insect class index into a group in the world. CreateGroup checks both
 * numbers, writes the class's names into the record, has ConstructGroup pick the concrete class,
 * then lets the group make its members from that same record. The record carries data both ways,
 * since the group's camp is written back to it. While a saved game loads, the situation update,
 * the population count, the filing in a wild camp and the position snapping are left out.
 */
#include "world/GroupCreation.h"

#include "anthill/Anthill.h"
#include "anthill/PreferencesOfLaying.h"
#include "core/Globals.h"
#include "insects/CombatServices.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "save/SaveLoad.h"
#include "world/CampCivilized.h"
#include "world/GroupKinds.h"
#include "world/GroupPaths.h"
#include "world/Monde.h"
#include "world/TheCamps.h"

namespace {

GroupeDravonel* ConstructGroup(int32_t code, const S_GROUP_CREATION* r) {
  switch (code) {
    case GROUP_FIGHTERS: return new GroupeCombattantesDravonel(r);
    case GROUP_PREDATOR: return new GroupPredator(r);
    case GROUP_PREY: return new GroupPrey(r);
    case GROUP_FLYING_PREDATORS: return new GroupOfFlyingPredators(r);
    case GROUP_FLYING_PREYS: return new GroupOfFlyingPreys(r);
    case GROUP_WORKERS: return new GroupOfWorkers(r);
    case GROUP_FLYING_WORKERS: return new GroupOfFlyingWorkers(r);
    case GROUP_FLYING_FIGHTERS: return new GroupOfFlyingFighters(r);
    case GROUP_QUEEN: return new GroupOfQueen(r);
    case GROUP_GOURDS: return new GroupOfGourds(r);
    case GROUP_PRINCESS: return new GroupOfPrincess(r);
    case GROUP_GREENFLIES: return new GroupOfGreenflies(r);
    case GROUP_BEETLES: return new GroupOfBeetles(r);
    case GROUP_GNATS: return new GroupOfGnats(r);
    case GROUP_DOORKEEPERS: return new GroupOfDoorkeepers(r);
    case GROUP_PUNCHING_BALL: return new GroupOfPunchingBall(r);
    case GROUP_BURST: return new GroupOfBurst(r);
    case GROUP_GOURD_NURSE: return new GroupOfGourdNurse(r);
    default: return nullptr;  // 6 and 7 are abstract, the rest unknown
  }
}

void CopyName(char* destination, const char* name) { CopyClassName(destination, S_GROUP_CREATION::NAME_SIZE, name); }

}  // namespace

GroupeDravonel* CreateGroup(int32_t groupCode, int32_t classIndex, S_GROUP_CREATION* record) {
  // The code and class may come from a saved game: both are checked.
  if (!record || groupCode < GROUP_FIGHTERS || groupCode > GROUP_GOURD_NURSE || groupCode == GROUP_PETS ||
      groupCode == GROUP_FLYING_PETS || classIndex < 0 || classIndex >= NB_INSECT_CLASSES)
    return nullptr;
  // A full world makes nothing more: a level or script asking for a million groups
  // gets the ones the world can hold.
  if (IsWorldFull()) return nullptr;
  // The names go in before the construction because the group's constructor receives this record.
  // Without the globals the record keeps the names it came with.
  if (lpGlobals) {
    const auto& names = lpGlobals->ClassTable.Names[classIndex];
    CopyName(record->className, names[S_CLASS_TABLE::CLASS]);
    CopyName(record->classEngineName, names[S_CLASS_TABLE::ENGINE_CLASS]);
    CopyName(record->classElementName, names[S_CLASS_TABLE::ELEMENT_CLASS]);
  }
  // The check above lets through 1 to 20 without 6 and 7, and ConstructGroup has a case for each
  // of those codes, so the group is not null from here on.
  GroupeDravonel* group = ConstructGroup(groupCode, record);
  if (const auto* wild = dynamic_cast<GroupPreyPredator*>(group); wild && wild->IsRefused()) {
    // No wild camp could take it.
    group->RemoveFromWorld();
    return nullptr;
  }
  const bool loading = IsLoadingSavedGame();
  if (!loading) group->UpdateSituation(record->x, record->y);
  group->CreateMembers(record);
  // Read back from the group, whose camp may differ from the one the record asked for.
  record->camp = group->Camp;
  group->ScatterMembersAtStart();
  group->iGroupCode = groupCode;
  if (!loading) {
    const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(group->Camp) : nullptr;
    // In a network game the anthill stays null here, so this path does not count the population.
    const C_AH_ANTHILL* anthill = camp && !IsNetworkGame() ? camp->GetAnthill() : nullptr;
    C_AH_THE_PREFERENCES_OF_LAYING* laying = anthill ? anthill->CThePreferencesOfLaying : nullptr;
    // An index of -1 means the laying preferences have no entry for the class; nothing is counted
    // then.
    if (laying && laying->GetIndexOfType(classIndex) != -1) {
      // The members made, not those asked for: a group holds a few dozen at most.
      laying->AddPopulation(classIndex, group->GetMemberCount());
      if (group->Camp == CampJoueur) RefreshUnitCount(classIndex);
    }
    if (GroupPreyPredator* wild = dynamic_cast<GroupPreyPredator*>(group)) {
      C_CAMP_UNCIVILIZED* wildCamp =
          lpTheCamps ? dynamic_cast<C_CAMP_UNCIVILIZED*>(lpTheCamps->GetCamp(group->Camp)) : nullptr;
      if (wildCamp) wildCamp->AddGroup(wild);
    }
    group->SnapPositions();
    // Made inside an anthill, the group has come in there.
    CountInsideAnthill(group);
  }
  return group;
}

int32_t GroupCodeOfClass(int32_t classIndex) {
  // 0 is below GROUP_FIGHTERS, so CreateGroup answers null when handed this result.
  return lpGlobals && classIndex >= 0 && classIndex < NB_INSECT_CLASSES ? lpGlobals->ClassTable.Constructor[classIndex]
                                                                        : 0;
}
