// The worker jobs that carry things: gathering on the surface (13), building (15),
// repairing (16), milking greenflies (17), feeding the queen (19), the gnats (23)
// and the beetles (24), filling the gourds (25) and carrying mushrooms (28). Each
// is one step of its machine per call, true when the job is finished.
#pragma once
#include <cstdint>

#include "platform/engine3d/V3e.h"

class cCodedAction;
class GroupOfWorkers;

bool JobGather(GroupOfWorkers& group, const cCodedAction& order);
bool JobBuild(GroupOfWorkers& group, const cCodedAction& order);
bool JobRepair(GroupOfWorkers& group, const cCodedAction& order);
bool JobMilkGreenflies(GroupOfWorkers& group, const cCodedAction& order);
bool JobFeed(GroupOfWorkers& group, const cCodedAction& order);
bool JobFillGourds(GroupOfWorkers& group, const cCodedAction& order);
bool JobCarryMushrooms(GroupOfWorkers& group, const cCodedAction& order);

// The zone list's services: an extractable item of a food or material zone (its
// slot in the zone's item list) and where it lies, false when the zone is empty or
// has none; whether the slot still holds an item with points in the zone; a point
// taken from that item, its resource type (-1: nothing taken); the camp's presence
// counted at the zone.
bool ZoneFirstItem(int32_t zone, int32_t* item, V3E_VECTOR* position);
bool ZoneHasItem(int32_t zone, int32_t item);
int32_t ExtractResourcePoint(int32_t zone, int32_t item);
void MarkCampAtZone(int32_t zone, int32_t camp);
// The building points of a material point (the zone list's "BuildPointsPerMaterialPoint").
float BuildPointsPerMaterialPoint();
// A present greenfly with honeydew that nobody milks in the camp's greenfly room,
// reserved for the group (its group slot and number kept in the job) and where it
// stands; false when none. Its honeydew taken (false when it held none) or its
// reservation given back; either way the job forgets it.
bool FindGreenflyToMilk(int32_t camp, int32_t room, GroupOfWorkers& group, V3E_VECTOR* position);
bool TakeGreenflyHoneydew(GroupOfWorkers& group);
void ReleaseGreenfly(GroupOfWorkers& group);
// A heap of samples of the mycelium room drawn at random and where it stands (-1
// none); one sample taken from a heap (false when it is gone).
int32_t ChooseMushroomHeap(int32_t camp, int32_t room, V3E_VECTOR* position);
bool TakeMushroom(int32_t camp, int32_t room, int32_t heap);
// The food a beetle or gnat room receives.
void FeedPetRoom(int32_t camp, int32_t room, int32_t food);
