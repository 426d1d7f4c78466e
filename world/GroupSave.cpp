/*
 * Moves one group of the world to or from a save; the same routines serve both directions, and the
 * global lpSaveLoad says which one runs. C_GROUP_CONSTRUCTOR__SaveLoad picks the routine of the
 * group's kind for a group that is already built. That routine first runs those of its parent
 * classes, then moves its own fields, its members or both, so a member's data lies in layers, one
 * per class. The order of the calls is the layout of the save: a step added, dropped or moved
 * shifts what is read after it. After a read, values that serve as indices, states or positions
 * are tested, and a bad one refuses the load through RefuseGroup. The routines add up the byte
 * counts that their callers return.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "anthill/PatternOfPlace.h"
#include "core/Globals.h"
#include "core/Maths.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectSave.h"
#include "render/Animation.h"
#include "render/ObjetSarvek3D.h"
#include "save/ContainerSave.h"
#include "save/RecordsSave.h"
#include "save/SaveLoad.h"
#include "surface/ZoneRessource.h"
#include "world/CorridorBlocking.h"
#include "world/GroupKinds.h"
#include "world/GroupPaths.h"
#include "world/GroupZoneServices.h"
#include "world/TheCamps.h"
#include "world/WorldSave.h"

using world_save::ChunkValue;
using world_save::MovePortion;
using world_save::S_PORTION_FIELD;

namespace {

// Returns 0 so that a routine can refuse and leave in one statement, with 0 as its byte count.
int RefuseGroup(C_SAVELOAD& s, const std::string& what) {
  s.Refuse("Probleme: groupe invalide: " + what + "\n");
  return 0;
}

// The guard of the tests that follow a read: while saving, or once the stream has failed, the
// fields do not hold freshly read values, so there is nothing to judge or to rebuild from.
bool Loaded(C_SAVELOAD& s, C_FILE_CHUNKED* stream) { return s.IsLoading() && !stream->Failed(); }

// The upgrade kinds a group may hold: none (-1) or 1 to 7.
constexpr int32_t LAST_UPGRADE_KIND = 7;

// One order as it lies on disk (32 bytes): a word where the order's table was, its
// code, time, level, the two parameters, the flag and the extra word.
int CodedAction(C_SAVELOAD& s, cCodedAction& a) {
  // Each entry gives an offset in the block, the address of the value and its size. Bytes 0 to 3
  // are the table's word and bytes 25 to 27 follow the one-byte flag; no field fills either. The
  // last field starts at 28 and ends at 32, the size of the block.
  const S_PORTION_FIELD fields[] = {{4, &a.code, 4}, {8, &a.time, 4}, {12, &a.level, 4}, {16, &a.a, 4},
                                    {20, &a.b, 4},   {24, &a.c, 1},   {28, &a.extra, 4}};
  return MovePortion(s, 32, fields);
}

// LEVEL_NONE is accepted as an order's level, while the group's current level, tested in
// BadGroupBase, must be a real one below NB_ORDER_LEVELS. The two parameters must be finite
// numbers whatever the code of the order.
bool ActionOk(const cCodedAction& a) {
  return Within(a.level, 0, LEVEL_NONE) && Within(a.code, 0, ORDER_JOIN_TIMED) && std::isfinite(a.a) &&
         std::isfinite(a.b);
}

// The group's own block of 416 bytes. The words no field of the group holds (the two
// floats reset with the plan's point, the words kept for later, a dormant saved move)
// go as zeros; the float at byte 168 is reset by every load.
int GroupPortion(C_SAVELOAD& s, GroupeDravonel& g) {
  // These three ids pass through local copies: a save writes the copies, and a load fills them and
  // hands them back to the group after the block is read.
  int32_t target = g.iTargetID, army = g.iArmyID, enemy = g.iClosestEnemy;
  auto& d = g.DeferredPlan;
  // The selection's lights shine only on the machine of the player who gave the order:
  // the network digest leaves them out.
  uint32_t noLightsTime = 0;
  uint8_t noLights = 0;
  // True only for a digest made while saving. An ordinary save writes the real lights, and a load
  // must see false here, or the lights would be read into the two local zeros and lost.
  const bool drawnOnly = s.IsSaving() && s.bDigest;
  // The members' slots ride in two spare words (older saves hold zeros there).
  const uint64_t slotMask = g.Members.SlotMask();
  // The low half of the mask goes first. A mask of 0x200000005 is stored as the words 5 and 2, and
  // the load joins them again as 5 | 2 << 32.
  uint32_t slots[2] = {static_cast<uint32_t>(slotMask), static_cast<uint32_t>(slotMask >> 32)};
  // So does the speed of the last full update (0 in older saves, as a new group's).
  float speed = g.fSpeed;
  // And the code of the last order done, which the scenario's conditions read.
  int32_t lastDone = g.iLastCodeDone;
  // And what the anthill the group stands in counted of it: the load counts the groups
  // inside afresh from it (older saves say nothing there).
  int32_t inside = g.iCountedInAnthill < 0 ? SAVED_INSIDE_UNSAID
                   : g.bCountedAsEnemy     ? SAVED_INSIDE_AS_ENEMY
                                           : SAVED_INSIDE_NOT_ENEMY;
  // The offsets are the format of the save, so a field keeps its place whatever its order in the
  // class. A value added later has to go into a gap, such as bytes 92 to 95, and must take 0 to
  // mean "not said", since that is what older saves hold there. The entries that point to locals
  // (slots, speed, lastDone, inside and the three ids) need the copying back below after a load.
  const S_PORTION_FIELD fields[] = {
      {0, &g.iReserved, 4},
      {4, &g.iObjectiveKind, 4},
      {8, g.NextPosition, 16},
      {24, g.PositionStep, 12},
      {36, &g.iLevelOfOrder7, 4},
      {40, &g.PlanX, 4},
      {44, &g.PlanY, 4},
      {56, &g.bPathEndsInTransition, 1},
      {57, &g.bPlaced, 1},
      {60, &g.iPlanType, 4},
      {64, &g.iPlanTarget, 4},
      {68, &g.iPlanApproach, 4},
      {72, &g.bBlocked, 1},
      {73, &g.bPlanFlag, 1},
      {76, &g.iUpgradeKind, 4},
      {80, &g.iHitCount, 4},
      {84, &g.iExperience, 4},
      {88, &g.iTargetPlace, 4},
      {96, slots, 8},
      {104, &speed, 4},
      {108, &lastDone, 4},
      {112, &inside, 4},
      {GROUP_PORTION_TUNNEL_FLAG, &g.bInTunnel, 1},
      {129, &g.bPlanDeferred, 1},
      {132, &d.type, 4},
      {136, &d.x, 4},
      {140, &d.y, 4},
      {144, &d.target, 4},
      {148, &d.approach, 4},
      {152, &d.flag, 1},
      {153, &g.bPathStarted, 1},
      {154, &g.bNewOrder, 1},
      {156, &g.Stress, 4},
      {160, &g.fWalkingSpeed, 4},
      {164, &target, 4},
      {172, &g.bRetarget, 4},
      {176, &g.iMoveKind, 4},
      {180, &g.iBlockingCell, 4},
      {184, &g.iStuckCounter, 4},
      {188, &g.iBlockedCountdown, 4},
      {192, &g.bBlockedByWater, 1},
      {212, &g.iWanderPause, 4},
      {216, &g.iState, 4},
      {220, &g.iPendingState, 4},
      {224, &g.iTurnSteps, 4},
      {228, &g.fTurnSign, 4},
      {232, &g.fHeading, 4},
      {236, g.WanderCentre, 8},
      {244, &army, 4},
      {248, &g.bAirborne, 1},
      {252, &g.fWanderRadius, 4},
      {256, &g.iHealth, 4},
      {260, &g.iPreviousHealth, 4},
      {264, &g.fHunger, 4},
      {268, &g.fPreviousHunger, 4},
      {272, &enemy, 4},
      {276, &g.iEnemyStrength, 4},
      {280, &g.iFriendStrength, 4},
      {284, &g.iEnemiesSeen, 4},
      {288, &g.iFriendsSeen, 4},
      {292, &g.fClosestEnemyDist2, 4},
      {296, g.EnemyCentre, 8},
      {304, g.Position, 12},
      {316, g.Destination, 8},
      {324, &g.iClassIndex, 4},
      {328, &g.iRace, 4},
      {332, &g.iCaste, 4},
      {336, &g.fSpreadRadius, 4},
      {340, g.Barycentre, 16},
      {356, &g.bAboard, 4},
      {360, &g.iCarrierID, 4},
      {364, &g.iGroupCode, 4},
      {368, drawnOnly ? &noLightsTime : &g.dwLightsTime, 4},
      {372, drawnOnly ? &noLights : &g.bLightsOn, 1},
      {373, &g.bMovedByPlayer, 1},
      {404, &g.iLastAttacker, 4},
      {408, &g.iLastHitStep, 4},
      {412, &g.iDeathCause, 4},
  };
  // While saving, the locals were filled before this call; while loading, they hold the saved
  // values only after it. The work on them therefore stands below and runs for a load alone.
  const int bytes = MovePortion(s, GROUP_PORTION_SIZE, fields);
  if (s.IsLoading()) {
    // The members made for the group stand in its first slots, and are read in slot
    // order: they go to the saved slots first. A save without them (zeros), or with
    // words of another writer that fit no member count, keeps them where they are.
    const uint64_t saved = uint64_t{slots[0]} | uint64_t{slots[1]} << 32;
    if (saved != 0) g.Members.Arrange(saved);
    // A speed that is not a number, or an order code out of range, does not refuse the group: it
    // keeps the value it had before the load. These two rode in spare words, so odd contents there
    // are tolerated.
    if (std::isfinite(speed)) g.fSpeed = speed;
    if (Within(lastDone, 0, ORDER_JOIN_TIMED)) g.iLastCodeDone = lastDone;
    // Left for RecountGroupsInsideAnthills, once every group and camp is read.
    g.iCountedInAnthill = -1;
    // Until the recount, this flag does not say whether the group is an enemy: it holds one of the
    // SAVED_INSIDE_ codes, and an unknown code becomes SAVED_INSIDE_UNSAID. Because
    // iCountedInAnthill is -1 meanwhile, a save made before the recount would write "unsaid" and
    // lose the code.
    g.bCountedAsEnemy = static_cast<uint8_t>(
        Within(inside, SAVED_INSIDE_UNSAID, SAVED_INSIDE_NOT_ENEMY) ? inside : SAVED_INSIDE_UNSAID);
    g.iTargetID = target;
    g.iArmyID = army;
    g.iClosestEnemy = enemy;
  }
  return bytes;
}

// What a group's base must hold to be run: indices within their tables, points that
// are numbers.
std::string BadGroupBase(const GroupeDravonel& g) {
  // The result is the text of the first fault found, for the refusal message, or an empty string
  // when none is found. The tests stop at the first fault, so their order decides only which one
  // is reported.
  for (const cCodedAction& a : g.Actions)
    if (!ActionOk(a)) return "un ordre de code " + std::to_string(a.code);
  if (!ActionOk(g.LastActionDone)) return "le dernier ordre";
  // This value picks one of the group's order levels, so unlike the level written in an order it
  // may not be LEVEL_NONE.
  if (!Within(g.iCurrentAction, 0, NB_ORDER_LEVELS - 1)) return "le niveau d'ordre " + std::to_string(g.iCurrentAction);
  if (!Within(g.MaxUnitInGroup, 0, MAX_GROUP_MEMBERS)) return std::to_string(g.MaxUnitInGroup) + " insectes au plus";
  if (!Within(g.iFollowingGroupID, -1, NB_WORLD_IDS - 1)) return "le groupe suivi";
  // The range alone would let 0 through, as it lies between -1 and 7; the second test shuts it
  // out, since "no upgrade" is written -1.
  if (!Within(g.iUpgradeKind, -1, LAST_UPGRADE_KIND) || g.iUpgradeKind == 0) return "l'amelioration";
  if (!Within(g.iLevelOfOrder7, -1, NB_ORDER_LEVELS - 1)) return "le niveau de l'ordre 7";
  // Here, as for the followed group, -1 stands for none and any other value must be an id of the
  // world, at most NB_WORLD_IDS - 1.
  if (!Within(g.iCarrierID, -1, NB_WORLD_IDS - 1)) return "le porteur " + std::to_string(g.iCarrierID);
  if (!Within(g.HigherWayPoint, -1, MAX_SAVED_WAYPOINTS)) return "le point de passage atteint";
  // A perception counts the groups it meets, each at most once.
  if (!Within(g.iEnemiesSeen, 0, NB_WORLD_IDS) || !Within(g.iFriendsSeen, 0, NB_WORLD_IDS)) return "les groupes percus";
  for (const float* v : {g.NextPosition, g.Position, g.Barycentre})
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(v[i])) return "la position";
  for (float v : {g.Destination[0], g.Destination[1], g.PlanX, g.PlanY, g.WanderCentre[0], g.WanderCentre[1]})
    if (!std::isfinite(v)) return "la destination";
  if (!IsWanderRadius(g.fWanderRadius)) return "le rayon de promenade";
  return "";
}

// Each member of the group, in list order, through the routine of the insect kind.
int MemberPass(C_FILE_CHUNKED* stream, GroupeDravonel& g, CHUNK_ROUTINE routine) {
  // Empty slots are stepped over and write nothing, so the reader must have its members in the
  // same slots or the same order as the writer had. GroupPortion sees to that with the slot mask,
  // which is why the group's base has to be moved before any pass. A failed stream ends the loop,
  // and the bytes counted so far are returned.
  int bytes = 0;
  for (int32_t slot = 0; slot <= g.Members.GetHighestSlot() && !stream->Failed(); ++slot)
    if (ElementGroupe* member = g.Members.Get(slot)) bytes += routine(stream, member);
  return bytes;
}

// Turns the untyped pointer into the class the kind code promises. The pointer must have been a
// GroupeDravonel* when it became void*, because a cast back from void* adjusts nothing. The base
// is inherited virtually, so only dynamic_cast can go down from it; it gives null for a group of
// another class, which is refused before anything is moved.
template <class G>
G* As(C_SAVELOAD& s, void* object) {
  G* g = dynamic_cast<G*>(static_cast<GroupeDravonel*>(object));
  if (!g) RefuseGroup(s, "un groupe d'une autre classe que son code");
  return g;
}

// The walking fighters and the kinds built on them.
int FighterPart(C_SAVELOAD& s, C_FILE_CHUNKED* stream, GroupeCombattantesDravonel& g) {
  int bytes = GroupeDravonel__SaveLoad(stream, static_cast<GroupeDravonel*>(&g));
  IaIDGroupe none;
  IaIDGroupe& army = g.params_army ? *g.params_army : none;
  bytes += s.Scratch(&army.value, 4);
  bytes += s.Scratch(&army.id, 4);
  for (int32_t* field : {&g.IdInFightersList, &g.IdInFreeFightersListInAH, &g.IdInNotFreeFightersListInAH,
                         &g.IdInFreeFightersListInExt, &g.IdInNotFreeFightersListInExt})
    bytes += s.Scratch(field, 4);
  return bytes;
}

// Also the first step of the flying fighters, the princess and the doorkeepers. Their members
// therefore go through CombattanteDravonel__SaveLoad before anything their own kind adds.
int Fighters(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupeCombattantesDravonel>(s, object);
  if (!g) return 0;
  const int bytes = FighterPart(s, stream, *g);
  return bytes + MemberPass(stream, *g, CombattanteDravonel__SaveLoad);
}

// The base block lies twice in the save of a predator: once from the call here and once from
// inside GroupPreyPredator__SaveLoad. Writer and reader both go through the two calls, so dropping
// one would misread the rest. The members then get two passes, first as cPreyPredator, then as
// cPredator.
int Predators(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupPredator>(s, object);
  if (!g) return 0;
  int bytes = GroupeDravonel__SaveLoad(stream, static_cast<GroupeDravonel*>(g));
  bytes += GroupPreyPredator__SaveLoad(stream, static_cast<GroupPreyPredator*>(g));
  return bytes + MemberPass(stream, *g, cPredator__SaveLoad);
}

// Built like the predators, with the base block twice, and then the feeding trip. Its state and
// times are saved so that a prey caught in mid-meal takes up StepFeed at the step it had reached.
int Preys(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupPrey>(s, object);
  if (!g) return 0;
  int bytes = GroupeDravonel__SaveLoad(stream, static_cast<GroupeDravonel*>(g));
  bytes += GroupPreyPredator__SaveLoad(stream, static_cast<GroupPreyPredator*>(g));
  const S_PORTION_FIELD fields[] = {{0, &g->iPreyReserved0, 4},
                                    {4, &g->iEatingTime, 4},
                                    {8, &g->iLastClock, 4},
                                    {12, &g->iFeedState, 4},
                                    {16, &g->iItemId, 4}};
  bytes += MovePortion(s, 20, fields);
  return bytes + MemberPass(stream, *g, cPrey__SaveLoad);
}

// The flying part comes before the walking kind's whole data, and one more member pass follows.
// What goes on to Predators is object and not g, since As there expects the GroupeDravonel
// pointer; with multiple bases the address of g may differ.
int GroupOfFlyingPredators__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfFlyingPredators>(s, object);
  if (!g) return 0;
  int bytes = GroupeInsectesVolants__SaveLoad(stream, static_cast<GroupeInsectesVolants*>(g));
  bytes += Predators(stream, object);
  return bytes + MemberPass(stream, *g, cFlyingPredator__SaveLoad);
}

int GroupOfFlyingPreys__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfFlyingPreys>(s, object);
  if (!g) return 0;
  int bytes = GroupeInsectesVolants__SaveLoad(stream, static_cast<GroupeInsectesVolants*>(g));
  bytes += Preys(stream, object);
  return bytes + MemberPass(stream, *g, cFlyingPrey__SaveLoad);
}

// The pets' part, without the member pass.
int PetPart(C_SAVELOAD& s, C_FILE_CHUNKED* stream, GroupOfPets& g) {
  // The base comes first, as the member passes made by the callers rely on it. The pass itself is
  // left to Pets, so this part moves only the group's own data.
  int bytes = GroupeDravonel__SaveLoad(stream, static_cast<GroupeDravonel*>(&g));
  // The first spare word holds the slot + 1 of the item the group feeds on in its food
  // zone (0: none, as in older saves), which the load of the items gives back to it.
  if (s.IsSaving()) g.iReserved0 = CarriedItemSlot(g.lpItemNode, g.iFoodZone) + 1;
  // Writing slot + 1 keeps 0 free for "none": an item in slot 4 goes as 5. The highest slot,
  // MAX_ZONE_ITEMS - 1, goes as MAX_ZONE_ITEMS, which is why the test further down accepts that
  // bound.
  const S_PORTION_FIELD first[] = {{0, &g.iReserved0, 4},  {4, &g.iTripState, 4}, {8, &g.iEatingTime, 4},
                                   {12, &g.iLastClock, 4}, {16, &g.iFoodZone, 4}, {20, &g.iItemId, 4},
                                   {24, &g.fItemValue, 4}};
  bytes += MovePortion(s, 28, first);
  const S_PORTION_FIELD second[] = {
      {0, &g.iReserved2, 4}, {4, &g.iRoomPlace, 4}, {8, &g.iRoomSlot, 4}, {12, &g.bSentOut, 1}, {13, &g.bInTheRoom, 1}};
  bytes += MovePortion(s, 16, second);
  // Both coordinates use the same chunk name, so only their order tells x from y.
  bytes += ChunkValue(s, CHUNK__GPETS_COORD2GO, &g.fXToGoToEat);
  bytes += ChunkValue(s, CHUNK__GPETS_COORD2GO, &g.fYToGoToEat);
  if (Loaded(s, stream) && (!std::isfinite(g.fXToGoToEat) || !std::isfinite(g.fYToGoToEat)))
    return RefuseGroup(s, "le point ou manger");
  if (Loaded(s, stream) && !Within(g.iReserved0, 0, MAX_ZONE_ITEMS)) return RefuseGroup(s, "l'objet mange");
  // Done for a save only: the item is marked with this group's id, next to the slot written above.
  if (s.IsSaving()) MarkCarriedItem(g.lpItemNode, g.GetId());
  return bytes;
}

int Pets(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfPets>(s, object);
  if (!g) return 0;
  const int bytes = PetPart(s, stream, *g);
  return bytes + MemberPass(stream, *g, cPet__SaveLoad);
}

// Pets moves the base, the feeding trip and the cPet pass; the flying flag stands before all of it
// and the cFlyingPet pass after. Beetles and gnats start with this whole sequence.
int GroupOfFlyingPets__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfFlyingPets>(s, object);
  if (!g) return 0;
  int bytes = GroupeInsectesVolants__SaveLoad(stream, static_cast<GroupeInsectesVolants*>(g));
  bytes += Pets(stream, object);
  return bytes + MemberPass(stream, *g, cFlyingPet__SaveLoad);
}

// Moves the base, the job in two blocks, two single values and then the members. The job is split
// over the worker group and its Job structure, but the blocks mix the two in the order of the
// save.
int Workers(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfWorkers>(s, object);
  if (!g) return 0;
  S_AH_WORKER_JOB& j = g->Job;
  int bytes = GroupeDravonel__SaveLoad(stream, static_cast<GroupeDravonel*>(g));
  // From the word after the icon's picture through the lay cycle.
  const S_PORTION_FIELD first[] = {{4, j.Load, 4 * S_AH_WORKER_JOB::MAX_LOAD},
                                   {132, &j.iNbLoad, 4},
                                   {136, &g->bCounterSide, 1},
                                   {140, &j.iSlot, 4},
                                   {144, &j.iLayCycle, 4}};
  // The loads start at byte 4 and must end by byte 132, where their count begins. That leaves 128
  // bytes, so MAX_LOAD cannot go beyond 32 four-byte entries without running into iNbLoad.
  bytes += MovePortion(s, 148, first);
  // From the word after the lay cycle's two through the greenfly's position.
  const S_PORTION_FIELD second[] = {{0, &g->iCasteFreeList, 4},
                                    {4, &g->iWorkerSlot, 4},
                                    {8, &g->iCarriedObject, 4},
                                    {12, &j.iJobCode, 4},
                                    {16, &j.iJobStep, 4},
                                    {20, &j.iZone, 4},
                                    {24, &j.iRoomA, 4},
                                    {28, &j.iRoomB, 4},
                                    {32, &j.dwWorkTimer, 4},
                                    {36, &j.iWorkedTime, 4},
                                    {40, &j.iResourceItem, 4},
                                    {44, &j.iGreenflySlot, 4},
                                    {48, &j.iGreenflyMember, 4},
                                    {52, &j.bWellSuited, 1},
                                    {60, &g->iAllWorkersSlot, 4},
                                    {64, &g->iFreeSlot, 4},
                                    {68, &g->iCasteFreeSlot, 4},
                                    {72, &g->bFree, 1},
                                    {73, &j.bFood, 1},
                                    {76, &g->iPosOfGreenflyInGroup, 4}};
  bytes += MovePortion(s, 80, second);
  bytes += s.Scratch(&j.eIndiceInIconGraph, 4);
  // The greenfly's position is moved twice, at byte 76 of the block above and here in a chunk of
  // its own. Both are written from one field, and on a load this one is read last.
  bytes += ChunkValue(s, CHUNK__GWORKER_GREENFLYPOS, &g->iPosOfGreenflyInGroup);
  if (Loaded(s, stream)) {
    // The count bounds the entries used in Load, so it may equal MAX_LOAD but not pass it.
    if (!Within(j.iNbLoad, 0, S_AH_WORKER_JOB::MAX_LOAD)) return RefuseGroup(s, std::to_string(j.iNbLoad) + " charges");
    // Code 0 means no job; it lies apart from the range of job orders and has to be let through on
    // its own.
    if (j.iJobCode != 0 && !Within(j.iJobCode, ORDER_FIRST_JOB, ORDER_LAST_JOB))
      return RefuseGroup(s, "le travail " + std::to_string(j.iJobCode));
    if (!Within(g->iPosOfGreenflyInGroup, -1, MAX_GROUP_MEMBERS - 1)) return RefuseGroup(s, "le puceron trait");
    // The greenfly being milked is found again by its place.
    g->lpGreenfly = nullptr;
  }
  // Only a job under way has an item to mark: step 0 and FINISHED are left out. The mark carries
  // the group's id, as the one a feeding pet group leaves on its item.
  if (s.IsSaving() && j.iJobStep != 0 && j.iJobStep != S_AH_WORKER_JOB::FINISHED)
    MarkZoneItem(j.iZone, j.iResourceItem, g->GetId());
  return bytes + MemberPass(stream, *g, cWorker__SaveLoad);
}

int GroupOfFlyingWorkers__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfFlyingWorkers>(s, object);
  if (!g) return 0;
  int bytes = GroupeInsectesVolants__SaveLoad(stream, static_cast<GroupeInsectesVolants*>(g));
  bytes += Workers(stream, object);
  return bytes + MemberPass(stream, *g, cFlyingWorker__SaveLoad);
}

// As with the other flying kinds, the order is flying flag, walking kind, flying members. Here
// each member is moved twice, by CombattanteDravonel__SaveLoad and then by
// cFlyingFighter__SaveLoad.
int GroupOfFlyingFighters__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfFlyingFighters>(s, object);
  if (!g) return 0;
  int bytes = GroupeInsectesVolants__SaveLoad(stream, static_cast<GroupeInsectesVolants*>(g));
  bytes += Fighters(stream, object);
  return bytes + MemberPass(stream, *g, cFlyingFighter__SaveLoad);
}

int Queen(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfQueen>(s, object);
  if (!g) return 0;
  const int bytes = GroupeDravonel__SaveLoad(stream, static_cast<GroupeDravonel*>(g));
  return bytes + MemberPass(stream, *g, cQueen__SaveLoad);
}

int Gourds(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfGourds>(s, object);
  if (!g) return 0;
  int bytes = GroupeDravonel__SaveLoad(stream, static_cast<GroupeDravonel*>(g));
  const S_PORTION_FIELD fields[] = {{0, &g->iReserved0, 4},    {4, &g->fFillPercent, 4}, {8, &g->iRawFill, 4},
                                    {12, &g->iStoredUnits, 4}, {16, &g->iRoomPlace, 4},  {20, &g->fCurrentScale, 4},
                                    {24, &g->fEmptyScale, 4},  {28, &g->fFullScale, 4}};
  bytes += MovePortion(s, 32, fields);
  bytes += s.Scratch(&g->iIndiceInRoomList, 4);
  // Negative amounts and scales that are not numbers are refused before the members are read,
  // because UpdateFillScale runs on these values for each member below.
  if (Loaded(s, stream) &&
      (g->iRawFill < 0 || g->iStoredUnits < 0 || !std::isfinite(g->fEmptyScale) || !std::isfinite(g->fFullScale)))
    return RefuseGroup(s, "le remplissage d'une gourde");
  // The same walk as MemberPass, written out because each gourd needs its fill worked out again
  // right after its own data is read.
  for (int32_t slot = 0; slot <= g->Members.GetHighestSlot() && !stream->Failed(); ++slot) {
    ElementGroupe* member = g->Members.Get(slot);
    if (!member) continue;
    bytes += cGourd__SaveLoad(stream, member);
    // The shown fill follows from the units and raw food the block gave.
    if (Loaded(s, stream)) {
      // Clears the percentage read from the block, so that UpdateFillScale does not start from the
      // saved one.
      g->fFillPercent = 0.0f;
      g->UpdateFillScale();
    }
  }
  return bytes;
}

// The princess's transformation as its 44-byte record (see the animation's routine),
// read into the animation made anew for her stage. Between two stages, and once the
// last is over, she has a stage and no animation: the record then goes as zeros, and
// a record of no frames loads as no animation.
int PrincessAnimation(C_SAVELOAD& s, C_FILE_CHUNKED* stream, GroupOfPrincess& g) {
  // Needs iMutationStage and iReserved1 already read, so Princess calls it after her block, and
  // only for a stage other than -1. Both branches of a save write a record of the same length,
  // with or without an animation, so a reader needs no sign of which one it was.
  C_ANIMATION* animation = g.lpCurrentMorphAnimation.get();
  if (s.IsSaving()) {
    if (animation) return C_ANIMATION__SaveLoad(stream, animation);
    uint8_t none[ANIMATION_IMAGE_SIZE] = {};
    return s.Scratch(none, ANIMATION_IMAGE_SIZE);
  }
  uint8_t image[ANIMATION_IMAGE_SIZE] = {};
  // The whole record is taken into a local image first. Whatever is decided afterwards, even to
  // show no animation, the stream already stands behind it and the next value is read from its
  // right place.
  s.Scratch(image, ANIMATION_IMAGE_SIZE);
  if (stream->Failed()) return 0;
  int32_t v[6];
  // The six words fill bytes 20 to 43, the end of the 44-byte record. The first five are the frame
  // count, hold, current frame, period and time; the sixth is not used here.
  std::memcpy(v, image + 20, sizeof v);
  const int32_t frames = v[0], hold = v[1], current = v[2], period = v[3], time = v[4];
  // Both conditions must hold: a record with 0 frames but some other byte set is not taken for "no
  // animation" and goes on to the test against the model below.
  if (frames == 0 && std::all_of(image, image + ANIMATION_IMAGE_SIZE, [](uint8_t b) { return b == 0; })) {
    g.lpCurrentMorphAnimation.reset();
    return 0;
  }
  // The index is 0, 1 or 2 here: Princess refuses a loaded stage outside -1 to 2 and does not call
  // this routine for -1.
  const char* name = PRINCESS_MORPH_MODELS[g.iMutationStage];
  try {
    // If the constructor throws, reset is never entered and the previous animation would stay in
    // place; the handler therefore clears it itself.
    g.lpCurrentMorphAnimation.reset(new C_ANIMATION(name, name, 0));
  } catch (const char*) {
    // Without its files the transformation is not shown; the princess goes on.
    g.lpCurrentMorphAnimation.reset();
    return 0;
  }
  animation = g.lpCurrentMorphAnimation.get();
  // The saved state is judged against the frame count of the animation just built from its files,
  // before any of it is copied in. A save made with a model of other frames can thus be refused.
  if (!IsPlayedAnimationState(animation->iNbFrames, frames, hold, current, period, time))
    return RefuseGroup(s, "l'animation de la princesse");
  std::memcpy(animation->Position, image + 4, sizeof animation->Position);
  animation->iHoldFrames = hold;
  animation->iCurrentFrame = current;
  animation->iFramePeriod = period;
  animation->iTime = time;
  // The scale the stage had given the model (see the princess's portion).
  const float scale = std::bit_cast<float>(g.iReserved1);
  // The scale travels as the bits of a float in an integer word: 1.0 is stored as 1065353216. A
  // word of 0 reads as 0.0, fails the test for a positive scale and leaves the model at its own
  // size.
  if (animation->lpModel && std::isfinite(scale) && scale > 0.0f) animation->lpModel->SetScale(scale);
  return 0;
}

// The order matters: the fighters' part, then the block with the stage and the scale, then the
// animation that needs both, then the action step. With stage -1 no animation record exists at
// all, so the stage has to be known before the reader can tell what comes next.
int Princess(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfPrincess>(s, object);
  if (!g) return 0;
  int bytes = Fighters(stream, object);
  // The second spare word holds the scale of the transformation's model, which the
  // growing stage raises step by step until it ends (0, as in older saves: the
  // model's own).
  if (s.IsSaving()) {
    // Worked out afresh at each save, so the word does not keep the scale of an animation that has
    // ended.
    const C_ANIMATION* animation = g->lpCurrentMorphAnimation.get();
    g->iReserved1 = animation && animation->lpModel ? std::bit_cast<int32_t>(animation->lpModel->fScale) : 0;
  }
  const S_PORTION_FIELD fields[] = {{0, &g->iReserved0, 4},
                                    {4, &g->bMutating, 1},
                                    {8, &g->iReserved1, 4},
                                    {12, &g->iMutationStage, 4},
                                    {16, &g->iReserved2[0], 4}};
  bytes += MovePortion(s, 20, fields);
  if (Loaded(s, stream) && !Within(g->iMutationStage, -1, 2))
    return RefuseGroup(s, "l'etape de la princesse " + std::to_string(g->iMutationStage));
  // After a failed read the stage was not tested and may be no valid index, so the routine stops
  // before using it.
  if (stream->Failed()) return 0;
  if (g->iMutationStage != -1) bytes += PrincessAnimation(s, stream, *g);
  bytes += s.Scratch(&g->iPrincessActionStep, 4);
  return bytes;
}

// A greenfly is a pet with one layer more: its members go through cPet__SaveLoad in Pets and then
// through cGreenfly__SaveLoad.
int Greenflies(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfGreenflies>(s, object);
  if (!g) return 0;
  const int bytes = Pets(stream, object);
  return bytes + MemberPass(stream, *g, cGreenfly__SaveLoad);
}

int GroupOfBeetles__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfBeetles>(s, object);
  if (!g) return 0;
  int bytes = GroupOfFlyingPets__SaveLoad(stream, object);
  const S_PORTION_FIELD fields[] = {{0, &g->dwBeetleState, 4}, {4, &g->bGoingHome, 4}, {8, &g->iCarriedGroupID, 4}};
  // The three fields take 12 of the 16 bytes; the last word belongs to none of them.
  bytes += MovePortion(s, 16, fields);
  if (Loaded(s, stream) && (!Within(g->dwBeetleState, GroupOfBeetles::IDLE, GroupOfBeetles::DROP_OVER_TARGET) ||
                            !Within(g->iCarriedGroupID, -1, NB_WORLD_IDS - 1)))
    return RefuseGroup(s, "l'etat des scarabees");
  return bytes + MemberPass(stream, *g, cBeetle__SaveLoad);
}

// The group's own flag lies between the flying pets' data and the cGnat pass, so it cannot be read
// before all the earlier passes are done.
int GroupOfGnats__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfGnats>(s, object);
  if (!g) return 0;
  int bytes = GroupOfFlyingPets__SaveLoad(stream, object);
  bytes += s.Scratch(&g->bGoBackToEat, 4);
  return bytes + MemberPass(stream, *g, cGnat__SaveLoad);
}

int Doorkeepers(C_FILE_CHUNKED* stream, void* object) {
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = As<GroupOfDoorkeepers>(s, object);
  if (!g) return 0;
  int bytes = Fighters(stream, object);
  bytes += s.Scratch(&g->dwDoorkeeperState, 4);
  C_CORRIDOR_BLOCKING_MODE* door = g->lpBlocking.get();
  // A group without a blocking object still writes four words, as not engaged and three times -1,
  // so the length stays the same. On a load the four are read and tested even if there is no
  // object to receive them.
  int32_t engaged = door && door->IsActive() ? 1 : 0;
  int32_t anthill = door ? door->GetAnthillIndex() : -1;
  int32_t place = door ? door->GetPlaceIndex() : -1;
  int32_t junction = door ? door->GetDoorIndex() : -1;
  for (int32_t* field : {&engaged, &anthill, &place, &junction}) bytes += s.Scratch(field, 4);
  if (Loaded(s, stream)) {
    if (!Within(engaged, 0, 1) || !Within(anthill, -1, NB_CAMPS - 1) || !Within(place, -1, NB_AH_PLACES - 1) ||
        !Within(junction, -1, NB_JUNCTIONS - 1))
      return RefuseGroup(s, "la porte gardee");
    // The anthill, place and door are set before the blocking is switched on, so that Activate
    // finds the saved position and not the one of the new object. A saved door that was not
    // engaged is switched off explicitly.
    if (door) {
      door->SetAnthill(anthill);
      door->SetPlace(place);
      door->SetDoor(junction);
      if (engaged)
        door->Activate();
      else
        door->Deactivate();
    }
  }
  return bytes;
}

}  // namespace

// The common base of every kind, run before the kind's own fields. The object must be passed as a
// GroupeDravonel*, which is why callers cast before the pointer turns into void*.
int GroupeDravonel__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = static_cast<GroupeDravonel*>(object);
  int bytes = ObjetMonde__SaveLoad(stream, static_cast<ObjetMonde*>(g));
  for (uint8_t* flag :
       {&g->Position_a_recalculer, &g->Previous_Position_a_recalculer, &g->FirstGlobalHealthUpdate, &g->bIsInBloodLust})
    bytes += s.Scratch(flag, 1);
  bytes += s.Scratch(&g->dwBloodLustTimer, 4);
  bytes += s.Scratch(&g->bCodeActionAllowed, 4);
  bytes += s.Scratch(&g->AgressiviteVariation, 4);
  bytes += s.Scratch(&g->StressVariation, 4);
  for (cCodedAction& action : g->Actions) bytes += CodedAction(s, action);
  bytes += s.Scratch(&g->iCurrentAction, 4);
  bytes += CodedAction(s, g->LastActionDone);
  bytes += s.Scratch(&g->MaxUnitInGroup, 4);
  bytes += s.Scratch(&g->iFollowingGroupID, 4);
  bytes += s.Scratch(&g->bFollowMe, 1);
  bytes += s.Scratch(&g->bIsFollowing, 1);
  bytes += s.Scratch(&g->Agressivite, 4);
  bytes += s.Scratch(&g->BLethalWinter, 4);
  bytes += s.Scratch(&g->BLethalHunger, 4);
  // The values the group was built with, kept because the block read next overwrites both fields.
  // If the saved class or code differs, the data belongs to another kind of group than the one in
  // memory, and the load is refused before the waypoints are read.
  const int32_t classIndex = g->iClassIndex, code = g->iGroupCode;
  bytes += GroupPortion(s, *g);
  if (Loaded(s, stream)) {
    const std::string bad = BadGroupBase(*g);
    if (!bad.empty()) return RefuseGroup(s, bad);
    if (g->iClassIndex != classIndex || g->iGroupCode != code) return RefuseGroup(s, "la classe ou le code du groupe");
  }
  bytes += CWayPoint__SaveLoad(stream, &g->WayPoint);
  bytes += s.Scratch(&g->HigherWayPoint, 4);
  bytes += C_SLOTLIST__SaveLoad<int32_t>(stream, g->lpslTargetID.get());
  return bytes;
}

// Unlike the routines that use As, this one takes object to be exactly a GroupPreyPredator*, so
// the callers cast to that type first. It moves the base itself, then 24 bytes of zone and camp
// values, then the 16 bytes of the roaming rectangle as x1, x2, y1, y2.
int GroupPreyPredator__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = static_cast<GroupPreyPredator*>(object);
  int bytes = GroupeDravonel__SaveLoad(stream, static_cast<GroupeDravonel*>(g));
  const S_PORTION_FIELD fields[] = {{0, &g->iReserved0, 4},  {4, &g->iHomeZone, 4},  {8, &g->iEatingZone, 4},
                                    {12, &g->iReserved1, 4}, {16, &g->iCampSlot, 4}, {20, &g->iMigrationCountdown, 4}};
  bytes += MovePortion(s, 24, fields);
  bytes += s.Scratch(g->Zone, 16);
  return bytes + MemberPass(stream, *g, cPreyPredator__SaveLoad);
}

int GroupeInsectesVolants__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = static_cast<GroupeInsectesVolants*>(object);
  // The flag's byte also carries the approach of the group's target (bit 1: near it,
  // bit 2: landing there), which nothing rebuilds: a loaded flight ends as the saved
  // one would have. Old saves hold 0 there.
  uint8_t flags =
      static_cast<uint8_t>((g->bAccesParAir ? 1 : 0) | (g->bNearTarget ? 2 : 0) | (g->bLandAtTarget ? 4 : 0));
  // With air access and a landing ahead but the target not yet near, the byte is 1 + 4 = 5; the
  // load takes it apart as 1, 0 and 1. Three bits give at most 7, so a larger value is refused.
  const int bytes = s.Scratch(&flags, 1);
  if (!Loaded(s, stream)) return bytes;
  if (flags > 7) return RefuseGroup(s, "l'acces par air");
  g->bAccesParAir = flags & 1;
  g->bNearTarget = (flags >> 1) & 1;
  g->bLandAtTarget = (flags >> 2) & 1;
  return 0;
}

// The entry point for a whole group. The group must already exist with its members, since the
// routines fill objects and make none; without a group nothing is moved and 0 is returned. The
// test of lpSaveLoad here also covers the kind routines above, which use it without asking.
int C_GROUP_CONSTRUCTOR__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* c = static_cast<C_GROUP_CONSTRUCTOR*>(object);
  if (!c->lpGroup) return 0;
  void* g = c->lpGroup;
  // The code chosen here must agree with the real class of the group, or As refuses it. A code
  // with no case moves nothing and returns 0.
  switch (c->GroupTypeCode) {
    case GROUP_FIGHTERS: return Fighters(stream, g);
    case GROUP_PREDATOR: return Predators(stream, g);
    case GROUP_PREY: return Preys(stream, g);
    case GROUP_FLYING_PREDATORS: return GroupOfFlyingPredators__SaveLoad(stream, g);
    case GROUP_FLYING_PREYS: return GroupOfFlyingPreys__SaveLoad(stream, g);
    case GROUP_PETS: return Pets(stream, g);
    case GROUP_FLYING_PETS: return GroupOfFlyingPets__SaveLoad(stream, g);
    case GROUP_WORKERS: return Workers(stream, g);
    case GROUP_FLYING_WORKERS: return GroupOfFlyingWorkers__SaveLoad(stream, g);
    case GROUP_FLYING_FIGHTERS: return GroupOfFlyingFighters__SaveLoad(stream, g);
    case GROUP_QUEEN: return Queen(stream, g);
    case GROUP_GOURDS: return Gourds(stream, g);
    case GROUP_PRINCESS: return Princess(stream, g);
    case GROUP_GREENFLIES: return Greenflies(stream, g);
    case GROUP_BEETLES: return GroupOfBeetles__SaveLoad(stream, g);
    case GROUP_GNATS: return GroupOfGnats__SaveLoad(stream, g);
    case GROUP_DOORKEEPERS: return Doorkeepers(stream, g);
    // These three kinds store just what the fighters store, so they share the routine; their
    // groups must derive from GroupeCombattantesDravonel to pass its test.
    case GROUP_PUNCHING_BALL:
    case GROUP_BURST:
    case GROUP_GOURD_NURSE: return Fighters(stream, g);
    default: return 0;
  }
}
