// The raids of a computer camp on an enemy camp's anthill:
// - the general attack (kind 3) sends an attack on every eligible enemy group at once;
// - the blitz on the queen (kind 4) gathers near the anthill twice, enters the queen's
//   room and attacks her;
// - the massive attack (kind 5) gathers a large force just outside the anthill, then
//   splits it into a blitz on the queen and attacks on the defenders around the anthill.
#pragma once
#include <cstdint>

class C_ARMY_MANAGER_INITIATIVE;
struct S_ARMY_OBJECTIVE;

// How many groups defend a camp's anthill: a half for each of its fighter groups inside
// its own anthill and one for each standing within 100 units of its anthill's cell; at
// least 1.
float DefenderEstimate(int32_t camp);

void ProposeGeneralAttack(C_ARMY_MANAGER_INITIATIVE* initiative);
void LaunchGeneralAttack(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
void ManageGeneralAttack(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);

void ProposeBlitzOnQueen(C_ARMY_MANAGER_INITIATIVE* initiative);
void LaunchBlitzOnQueen(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
void ManageBlitzOnQueen(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);

void ProposeMassiveAttack(C_ARMY_MANAGER_INITIATIVE* initiative);
void LaunchMassiveAttack(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
void ManageMassiveAttack(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
