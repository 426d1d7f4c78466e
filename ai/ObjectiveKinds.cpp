#include "ai/ObjectiveKinds.h"

#include "ai/Initiative.h"
#include "ai/LureKinds.h"
#include "ai/RaidKinds.h"
#include "ai/ZoneKinds.h"
#include "core/StubCalls.h"
#include "world/GroupeCombattantesDravonel.h"

void ProposeObjectivesOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t kind) {
  switch (kind) {
    case 1: ProposeConquest(initiative); return;
    case 2: ProposeGuerrilla(initiative); return;
    case 3: ProposeGeneralAttack(initiative); return;
    case 4: ProposeBlitzOnQueen(initiative); return;
    case 5: ProposeMassiveAttack(initiative); return;
    case 7: ProposeLure(initiative); return;
    case 10: ProposeGuards(initiative); return;
    case 11: ProposeReactions(initiative); return;
    default: break;
  }
  NoteStubCall("C_ARMY_MANAGER_INITIATIVE::ProposeObjectives",
               (initiative ? initiative->iTargetCamp : -1) * 100LL + kind);
}

void LaunchObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  switch (objective ? objective->kind : -1) {
    case 1: LaunchConquest(initiative, objective); return;
    case 2: LaunchGuerrilla(initiative, objective); return;
    case 3: LaunchGeneralAttack(initiative, objective); return;
    case 4: LaunchBlitzOnQueen(initiative, objective); return;
    case 5: LaunchMassiveAttack(initiative, objective); return;
    case 7: LaunchLure(initiative, objective); return;
    case 10: LaunchGuard(initiative, objective); return;
    case 11: LaunchReaction(initiative, objective); return;
    default: break;
  }
  NoteStubCall("C_ARMY_MANAGER::LaunchObjective", objective ? objective->kind : -1);
}

void ManageObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  switch (objective ? objective->kind : -1) {
    case 1: ManageConquest(initiative, objective); return;
    case 2: ManageGuerrilla(initiative, objective); return;
    case 3: ManageGeneralAttack(initiative, objective); return;
    case 4: ManageBlitzOnQueen(initiative, objective); return;
    case 5: ManageMassiveAttack(initiative, objective); return;
    case 7: ManageLure(initiative, objective); return;
    case 10: ManageGuard(initiative, objective); return;
    case 11: ManageReaction(initiative, objective); return;
    default: break;
  }
  NoteStubCall("C_ARMY_MANAGER_INITIATIVE::ManageObjectives", objective ? objective->kind : -1);
}

void AddToAnthillDefence(int32_t camp, GroupeCombattantesDravonel*) {
  NoteStubCall("C_AH_IA_GENERALE::AddDefenceGroup", camp);
}
