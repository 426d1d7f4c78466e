// What the raid, zone and lure objectives share: the live fighter groups of an
// objective, the test that a group has finished its step, meeting points on free
// ground, the moves of a group between the camp's army pool and its engaged list, and
// where the camps' anthills stand.
#pragma once
#include <cstdint>
#include <vector>

#include "world/TheCamps.h"

class ArmeeDravonel;
class C_ARMY_MANAGER;
class C_ARMY_MANAGER_INITIATIVE;
class C_CAMP_CIVILIZED;
class GroupeCombattantesDravonel;
class GroupeDravonel;
class ObjetMonde;
struct S_ARMY_OBJECTIVE;

namespace kinds {

// The values an objective gives a group's params_army.
enum { ARMY_FREE = 0, ARMY_GATHERING = 1, ARMY_ATTACKING = 2, ARMY_IN_POSITION = 3, ARMY_ARRIVED = 5 };
// The tag of a group that the anthill defence holds.
enum { TAG_DEFENCE = 12, TAG_NONE = -1 };

// The live group of a world index, null for a removed or dead one.
GroupeDravonel* LiveGroup(int32_t id);
// The live fighter group of a world index.
GroupeCombattantesDravonel* LiveFighter(int32_t id);

// Map cell of a world coordinate.
int32_t MapCell(float v);
// A point whose x lies on the level (larger x are inside an anthill).
bool IsOnMap(float x);
// A point whose map cell is a cell of the level on both axes.
bool IsCellOnMap(float x, float y);

// The group's current order at that level.
bool IsCurrentOrderAtLevel(GroupeDravonel* group, int32_t level);
// The group's current order has that code.
bool IsCurrentOrderCode(GroupeDravonel* group, int32_t code);
// The group's order at that level is empty or idle.
bool IsOrderEmptyOrIdle(GroupeDravonel* group, int32_t level);
// A group has finished its step for an objective of a kind: it is gone, or it no
// longer carries the kind's tag and its current order is not an objective's, or its
// army-AI order is done.
bool IsGroupDone(int32_t id, int32_t kind);
// Every group of the objective is done.
bool AreAllGroupsDone(const S_ARMY_OBJECTIVE* objective, int32_t kind);
// The objective's first group that still lives, null when none does.
GroupeCombattantesDravonel* FirstLiveGroup(const S_ARMY_OBJECTIVE* objective);
bool AnyGroupLives(const S_ARMY_OBJECTIVE* objective);

// The point itself when units may stand there, else the free ground found near it
// as seen from (fromX, fromY).
void ToFreeGround(float* x, float* y, float fromX, float fromY);
// The same with the terrain's own test of free ground.
void ToFreeTerrain(float* x, float* y, float fromX, float fromY);

// Where a camp's anthill stands on the map: its cell × 100.
void AnthillPosition(int32_t camp, float* x, float* y);
// The first queen standing in the queen room of the camp's anthill (the search ends at
// an empty entry of the room's list); -1 when there is none or no queen room.
int32_t QueenInQueenRoom(int32_t camp);
bool HasQueenRoom(int32_t camp);
// The world objects of the quadtree leaf that covers the map cell of a point, dead
// ones left out, in the order the tree gives them.
void CollectObjectsAtCell(float x, float y, std::vector<ObjetMonde*>* found);
// The objects standing in the cells around a camp's anthill (a square of points
// -250..+250 in steps of 100) that belong to the camp or its allies, worker groups
// left out, in the order of discovery.
std::vector<ObjetMonde*> AnthillDefenders(int32_t camp);

// Adds a group to the objective's list; false when the list is full.
bool AddGroupToObjective(S_ARMY_OBJECTIVE* objective, int32_t id);
// The group leaves the army pool for the engaged list, carrying the kind's tag.
void EngageForObjective(C_ARMY_MANAGER* manager, GroupeCombattantesDravonel* group, int32_t tag);
// The group goes back to the army pool, free, its tag cleared.
void ReturnToPool(C_ARMY_MANAGER* manager, GroupeCombattantesDravonel* group);
// Every live group of the objective goes back to the army pool.
void ReturnAllToPool(C_ARMY_MANAGER* manager, const S_ARMY_OBJECTIVE* objective);
// A new army for the objective's groups; null when no army can be made.
ArmeeDravonel* NewArmy();
void AddToArmy(ArmeeDravonel* army, GroupeDravonel* group);
// A new objective of a kind against the current target camp; null when its list is full.
S_ARMY_OBJECTIVE* NewObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t kind);

// A chat message of a launch, sent to inform the human ally: only when the target camp
// is not the local player's and the camp is allied with the local player's camp.
void SendChatToAlly(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t message, int32_t targetCamp);
int32_t RaceOfCamp(int32_t camp);
// The game clock's time, the clock of the objectives' time marks.
uint32_t Now();

// A move (code 3) or an attack (code 1) order of the army AI or of an objective.
void OrderMove(GroupeDravonel* group, int32_t level, float x, float y);
void OrderAttack(GroupeDravonel* group, int32_t level, int32_t target);

}  // namespace kinds
