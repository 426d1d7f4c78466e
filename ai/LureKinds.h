// The objectives of a computer camp that work with single groups and with orders of the
// AI objectives' level:
// - the lure (kind 7): a fighter group provokes a big beast of the map until it chases
//   the group, then leads it to the enemy anthill, hoping the beast turns on the enemy;
// - the skirmish reactions (kind 11): a group that meets a much stronger enemy group
//   nearby joins the nearest friendly group or steps around the enemy, and a group
//   attacked at close range may go berserk.
#pragma once
#include <cstdint>

class C_ARMY_MANAGER_INITIATIVE;
struct S_ARMY_OBJECTIVE;

// The least strength feature of a beast's leader that makes it worth luring.
constexpr int32_t BEAST_MIN_STRENGTH = 900;

void ProposeLure(C_ARMY_MANAGER_INITIATIVE* initiative);
void LaunchLure(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
void ManageLure(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);

void ProposeReactions(C_ARMY_MANAGER_INITIATIVE* initiative);
void LaunchReaction(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
void ManageReaction(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective);
