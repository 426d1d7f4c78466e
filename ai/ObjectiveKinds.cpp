#include "ai/ObjectiveKinds.h"

#include "ai/Initiative.h"
#include "core/StubCalls.h"
#include "world/GroupeCombattantesDravonel.h"

void ProposeObjectivesOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t kind) {
  NoteStubCall("C_ARMY_MANAGER_INITIATIVE::ProposeObjectives",
               (initiative ? initiative->iTargetCamp : -1) * 100LL + kind);
}

void LaunchObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE*, S_ARMY_OBJECTIVE* objective) {
  NoteStubCall("C_ARMY_MANAGER::LaunchObjective", objective ? objective->kind : -1);
}

void ManageObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE*, S_ARMY_OBJECTIVE* objective) {
  NoteStubCall("C_ARMY_MANAGER_INITIATIVE::ManageObjectives", objective ? objective->kind : -1);
}

void AddToAnthillDefence(int32_t camp, GroupeCombattantesDravonel*) {
  NoteStubCall("C_AH_IA_GENERALE::AddDefenceGroup", camp);
}
