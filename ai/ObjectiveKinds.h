// What each objective kind proposes, launches and manages, and the anthill defence's
// count of the groups the army gives back.
#pragma once
#include <cstdint>

class C_ARMY_MANAGER;
class C_ARMY_MANAGER_INITIATIVE;
class ArmeeDravonel;
class GroupeCombattantesDravonel;
struct S_ARMY_OBJECTIVE;

// Kinds 0 to 11 each propose, launch and manage in their own way; kind 12 (the
// groups the camp AI keeps for its defence) does none of the three.
void ProposeObjectivesOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t kind);
void LaunchObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
void ManageObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
// The proposals of the attacks on one enemy group (kinds 0, 6, 8, 9); with
// `everyCandidate` every candidate becomes an objective, not only the best ones.
void ProposeGroupAttacksOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t kind, bool everyCandidate);
// The group's strength joins the defence power of the camp AI, and its count of
// defence groups grows by one.
void AddToAnthillDefence(int32_t camp, GroupeCombattantesDravonel* group);
// Whether an objective's army is still one of the world's: the objective keeps its
// pointer after the army manager deleted the army.
bool ArmyExists(const ArmeeDravonel* army);
