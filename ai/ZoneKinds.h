// The objectives of a computer camp about the resource zones of the map:
// - the conquest (kind 1) takes a zone from the enemy: gather twice, then storm it;
// - the guerrilla (kind 2) holds a zone the enemy harvests at full aggressivity, hides
//   while the enemy is too strong there and leaves after a while;
// - the guard (kind 10) patrols the camp's own harvested zones and its anthill.
#pragma once
#include <cstdint>

class C_ARMY_MANAGER_INITIATIVE;
struct S_ARMY_OBJECTIVE;

// Above this power of the enemy in its zone a guerrilla hides.
constexpr int32_t GUERRILLA_HIDING_POWER = 24999;

void ProposeConquest(C_ARMY_MANAGER_INITIATIVE* initiative);
void LaunchConquest(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
void ManageConquest(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);

void ProposeGuerrilla(C_ARMY_MANAGER_INITIATIVE* initiative);
void LaunchGuerrilla(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
void ManageGuerrilla(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);

void ProposeGuards(C_ARMY_MANAGER_INITIATIVE* initiative);
void LaunchGuard(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
void ManageGuard(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
// A guard of the own anthill with that one group, already launched (the winter
// withdrawal); false, and nothing made, when the guards' list is full.
bool NewAnthillGuard(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t group);
