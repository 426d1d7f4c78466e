// What each objective kind proposes, launches and manages, the fighter choice, the
// anthill alert and the anthill defence's count of groups. Least bodies: the
// objective kinds and the defence are not built yet.
#pragma once
#include <cstdint>

class C_ARMY_MANAGER;
class C_ARMY_MANAGER_INITIATIVE;
class GroupeCombattantesDravonel;
struct S_ARMY_OBJECTIVE;

void ProposeObjectivesOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t kind);
void LaunchObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
void ManageObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
// The group's strength joins the defence power of the camp AI, and its count of
// defence groups grows by one.
void AddToAnthillDefence(int32_t camp, GroupeCombattantesDravonel* group);
