/*
 * Moves goods for the worker jobs: harvest from a surface zone into stock, materials to building
 * sites and worn rooms, honeydew, food and mushrooms between rooms. Each job is a switch on
 * group.Job.iJobStep: one call makes one step, and the travel helpers set the step to make on
 * arrival. The load in Job.Load and the indexes iRoomA, iRoomB and iSlot are what pass from step
 * to step, while rooms, sites and items are looked up again each time, as they may go while the
 * group walks. The operations here return false even at their end: a job is over once its step is
 * JOB_STEP_FINISHED.
 */
#include "anthill/JobsCarry.h"

#include "anthill/Anthill.h"
#include "anthill/Jobs.h"
#include "anthill/Place.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/RoomKinds.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/CosmeticRandom.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "sound/SoundKernel.h"
#include "surface/AllResources.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "world/CodedAction.h"
#include "world/GroupOfWorkers.h"

namespace {

// The two sounds of work, and the sound of a material laid on a site.
enum { WORK_SOUND = 43, BUILD_SOUND = 49 };

// A sound of the bank at the group, heard only when its position is on view.
void PlayAtGroup(const GroupOfWorkers& group, int32_t sound) {
  // Without a sound kernel the work goes on in silence.
  if (lpSoundKernel)
    lpSoundKernel->PlaySound3D(sound, group.Position[0], group.Position[1], group.Position[2], 1, nullptr);
}

// Carried item kinds that are not resource types.
enum { HONEYDEW = 79, MUSHROOM = 81 };
// The steps of the carrying jobs.
constexpr int32_t STEP_AT_SOURCE = 2;
// Steps 3 and 16 are the timed ones: the group stays in them, call after call, until enough time
// has been worked.
constexpr int32_t STEP_WORK = 3;
constexpr int32_t STEP_FIND = 4;
// Steps 8, 20 and 15 follow one another in that order: the way back to room A, a point on its
// circle, then the unloading. Building and repairing share them through BringLoadBack.
constexpr int32_t STEP_BACK_TO_A = 8;
// A GO_TO step only sends the group off; the INTO step of the same room is made on arrival and
// picks the exact point inside it.
constexpr int32_t STEP_GO_TO_A = 10;
constexpr int32_t STEP_GO_TO_B = 11;
constexpr int32_t STEP_TAKE = 12;
// The number is shared but the action is each job's own: storing, building, feeding or filling a
// gourd.
constexpr int32_t STEP_DELIVER = 14;
constexpr int32_t STEP_STORE_BACK = 15;
constexpr int32_t STEP_REPAIRING = 16;
constexpr int32_t STEP_INTO_A = 18;
constexpr int32_t STEP_INTO_B = 19;
constexpr int32_t STEP_BACK_INTO_A = 20;

// A place of the group's anthill as a room of kind T. One null answer covers no anthill, index -1,
// a place that is not there and a room of another kind, so callers test once, and again at each
// later step.
template <class T>
T* BuiltAs(const GroupOfWorkers& group, int32_t index) {
  C_AH_ANTHILL* anthill = AnthillOf(group);
  return anthill && index != -1 ? dynamic_cast<T*>(anthill->GetBuiltPlace(index)) : nullptr;
}

// Load[0] to Load[iNbLoad - 1] hold the kinds of the units carried, so a count of zero means empty
// hands.
bool Carrying(const GroupOfWorkers& group) { return group.Job.iNbLoad > 0; }

// The end is told by the step, not by the returned value: false is what an unfinished step returns
// too. The load is left as it is, so a job that must drop it does so before coming here.
bool EndCarry(GroupOfWorkers& group) {
  group.Job.iJobStep = JOB_STEP_FINISHED;
  return false;
}

// To a point on the circle around place `index`, then `next`; the end when none.
bool ToCircle(GroupOfWorkers& group, int32_t index, int32_t next) {
  const C_AH_ANTHILL* anthill = AnthillOf(group);
  V3E_VECTOR point{};
  // JobPointOnCircle answers -1 when the place offers no point; point is then not to be used, and
  // the job ends where the group stands.
  if (!anthill || JobPointOnCircle(*anthill, index, &point) == -1) return EndCarry(group);
  JobMoveTo(group, point, next);
  return false;
}

// Every carried unit back into a stock room, out of the statistics; the end.
bool StoreBack(GroupOfWorkers& group, bool counted, int32_t room) {
  // A stock room that is gone gives null: the loop is skipped and the job still ends.
  auto* stock = BuiltAs<C_AH_ROOM_OF_STOCK>(group, room);
  while (stock && Carrying(group)) {
    // Units are handled from the end of the load: with three carried, Load[2] is offered first.
    const int32_t type = group.Job.Load[group.Job.iNbLoad - 1];
    // The loop does not lower iNbLoad itself: Store is handed the group for that. Any answer but 1
    // stops it, otherwise a room that refuses a unit would be asked for ever.
    if (stock->Store(type, counted ? 1 : 0, 1, &group) != 1) break;
  }
  return EndCarry(group);
}

// Steps 8, 20 and 15 of the material jobs: what is still carried goes back to the
// stock room A, out of the statistics.
bool BringLoadBack(GroupOfWorkers& group) {
  S_AH_WORKER_JOB& job = group.Job;
  // The callers send only steps 8, 20 and 15 here, so the default is step 15. Returned materials
  // came out of this stock, hence the false: counting them again would swell the statistics.
  switch (job.iJobStep) {
    case STEP_BACK_TO_A: JobGoToPlace(group, job.iRoomA, STEP_BACK_INTO_A); return false;
    case STEP_BACK_INTO_A: return ToCircle(group, job.iRoomA, STEP_STORE_BACK);
    default: return StoreBack(group, false, job.iRoomA);
  }
}

// The raise of a room's counter at the start of a job.
void Raise(const GroupOfWorkers& group, int32_t room, int32_t C_AH_ROOM::*counter) {
  // The counter goes up by one for the group, whatever its number of members. Callers do this
  // after JobBegin has accepted the rooms, so a refused order raises nothing.
  C_AH_ANTHILL* anthill = AnthillOf(group);
  if (C_AH_ROOM* r = anthill ? anthill->GetBuiltRoom(room) : nullptr) ++(r->*counter);
}

}  // namespace

// Which of the two sounds is heard changes nothing in the world: the draw is the
// view's own, so that whether a screen shows the group never moves the world's draws.
void PlayWorkSound(const GroupOfWorkers& group) { PlayAtGroup(group, WORK_SOUND + (CosmeticDraw(2) & 1)); }

// The zone list's services the gathering job uses. The job keeps an item by its slot
// in the zone's item list: the item may be eaten up meanwhile, and a slot is checked
// again at every step where a pointer could dangle.

namespace {

// A gathering order names its zone by id; the zone list holds its zones by slot.
int32_t ZoneSlot(int32_t zone) { return lpZRList ? lpZRList->GetIndexFromId(zone) : -1; }

// Null without a zone list, when the id has no zone any more, or when the zone is not one of food
// or material; the functions below all rest on this test.
cZRFoodMaterial* HarvestZone(int32_t zone) {
  return lpZRList ? dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(ZoneSlot(zone))) : nullptr;
}

}  // namespace

// Gives the item's slot and its place on the ground; the height comes from the item's own
// vSavedVector. On failure item is -1 and position is left untouched, so the caller must look at
// the answer before using the point.
bool ZoneFirstItem(int32_t zone, int32_t* item, V3E_VECTOR* position) {
  float x = -1.0f, y = -1.0f;
  int32_t type = -1, points = -1;
  cResourceInstance* found = nullptr;
  *item = -1;
  if (!lpZRList || !lpZRList->PickItemOfZone(ZoneSlot(zone), &x, &y, &type, &points, &found)) return false;
  *item = found->iSlot;
  *position = V3E_VECTOR{x, y, found->vSavedVector[2], 0.0f};
  return true;
}

// Two checks in one: the slot is turned into the item it holds now, then the zone list is asked
// whether that item is still in the zone.
bool ZoneHasItem(int32_t zone, int32_t item) {
  const cZRFoodMaterial* z = HarvestZone(zone);
  return z && lpZRList->FindItemInZone(ZoneSlot(zone), z->GetItem(item)) >= 0;
}

// Takes one point from the item and returns its iDiversity, which JobGather carries as the unit's
// kind. The item is searched for again first; -1 stands for an item gone, no resource list, or an
// extraction that failed.
int32_t ExtractResourcePoint(int32_t zone, int32_t item) {
  const cZRFoodMaterial* z = HarvestZone(zone);
  cResourceInstance* found =
      z && lpZRList->FindItemInZone(ZoneSlot(zone), z->GetItem(item)) >= 0 ? z->GetItem(item) : nullptr;
  if (!found || !lpAllResources || lpAllResources->ExtractPoint(found) < 0) return -1;
  return found->iDiversity;
}

// A zone that has gone is passed over without effect.
void MarkCampAtZone(int32_t zone, int32_t camp) {
  if (cZRFoodMaterial* z = HarvestZone(zone)) z->AddPresence(camp);
}
// Without a zone list (outside a mission) the sample game's value, as for the
// resource values.
float BuildPointsPerMaterialPoint() { return lpZRList ? lpZRList->BuildPointsPerMaterialPoint : 1.0f; }

namespace {

// The counterpart of BuiltAs for functions that are given a camp number instead of a group, with
// the same null answers.
template <class T>
T* CarryRoomOfCamp(int32_t camp, int32_t room) {
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
  return anthill && room != -1 ? dynamic_cast<T*>(anthill->GetBuiltPlace(room)) : nullptr;
}

// The n-th member (from 1) of a group, in member order.
const ElementGroupe* NthMember(const GroupeDravonel& group, int32_t n) {
  // Empty slots do not count: with members in slots 0 and 2 only, n = 2 gives the one in slot 2.
  // The order of the test matters, as n goes down only once a member has been found. The highest
  // slot is itself included.
  for (int32_t slot = 0; slot <= group.Members.GetHighestSlot(); ++slot)
    if (const ElementGroupe* member = group.Members.Get(slot); member && --n == 0) return member;
  return nullptr;
}

// The greenfly the group reserved; null when it went.
S_AH_GREENFLY* ReservedGreenfly(const GroupOfWorkers& group) {
  // The reservation is the pair iGreenflySlot and iGreenflyMember, the pet group and the number
  // within it; both are needed to find the greenfly again.
  auto* room = CarryRoomOfCamp<C_AH_ROOM_OF_GREENFLIES>(group.Camp, group.Job.iRoomA);
  return room ? room->GetGreenfly(group.Job.iGreenflySlot, group.Job.iGreenflyMember) : nullptr;
}

}  // namespace

// Picks a full greenfly, reserves it for the group and gives the point to walk to. The reservation
// lasts until TakeGreenflyHoneydew or ReleaseGreenfly lifts it, so a job must not stop between the
// two without one of them.
bool FindGreenflyToMilk(int32_t camp, int32_t room, GroupOfWorkers& group, V3E_VECTOR* position) {
  auto* greenflies = CarryRoomOfCamp<C_AH_ROOM_OF_GREENFLIES>(camp, room);
  int32_t number = -1;
  // The search gives two values: the pet group's slot as its result and the greenfly's number
  // through the pointer.
  const int32_t slot = greenflies ? greenflies->FindFullGreenfly(&number) : -1;
  S_AH_GREENFLY* greenfly = slot != -1 ? greenflies->GetGreenfly(slot, number) : nullptr;
  if (!greenfly) return false;
  greenfly->bReserved = 1;
  group.Job.iGreenflySlot = slot;
  group.Job.iGreenflyMember = number;
  const S_AH_PET_GROUP* pet = greenflies->GetPetGroup(slot);
  // The greenfly's number counts members from 1, as NthMember does. When that member is not found
  // the pet group's own position serves; without a group, position keeps the caller's value.
  const ElementGroupe* member = pet->lpGroup ? NthMember(*pet->lpGroup, number) : nullptr;
  if (member)
    *position = V3E_VECTOR{member->x, member->y, member->z, 0.0f};
  else if (pet->lpGroup)
    *position = V3E_VECTOR{pet->lpGroup->Position[0], pet->lpGroup->Position[1], pet->lpGroup->Position[2], 0.0f};
  return true;
}

// Empties the reserved greenfly and tells whether there was anything to take. The amount does not
// matter: 0.2 or 1.0 both make one carried unit in JobMilkGreenflies.
bool TakeGreenflyHoneydew(GroupOfWorkers& group) {
  S_AH_GREENFLY* greenfly = ReservedGreenfly(group);
  if (!greenfly) return false;
  const bool had = greenfly->fHoneydew > 0.0f;
  // The reservation is lifted even when the greenfly proved empty, and the pair goes back to -1 so
  // that the delivery step does not release it a second time.
  greenfly->fHoneydew = 0.0f;
  greenfly->bReserved = 0;
  group.Job.iGreenflySlot = group.Job.iGreenflyMember = -1;
  return had;
}

// The pair is reset even when the greenfly has gone, so the job never keeps a stale reservation.
void ReleaseGreenfly(GroupOfWorkers& group) {
  if (S_AH_GREENFLY* greenfly = ReservedGreenfly(group)) greenfly->bReserved = 0;
  group.Job.iGreenflySlot = group.Job.iGreenflyMember = -1;
}

// Here GetHeapToFill is called with false to find a heap to take from; JobWorkMycelium passes true
// when it looks for one to add to. The heap's point comes back through position, and -1 means
// none.
int32_t ChooseMushroomHeap(int32_t camp, int32_t room, V3E_VECTOR* position) {
  auto* mycelium = CarryRoomOfCamp<C_AH_ROOM_OF_MYCELIUM>(camp, room);
  return mycelium ? mycelium->GetHeapToFill(position, false) : -1;
}

// The count is tested before the take, so true means one mushroom really left the heap. False
// covers a heap that is gone as well as an empty one, and JobCarryMushrooms then looks for
// another.
bool TakeMushroom(int32_t camp, int32_t room, int32_t heap) {
  auto* mycelium = CarryRoomOfCamp<C_AH_ROOM_OF_MYCELIUM>(camp, room);
  const C_AH_HEAP* samples = mycelium ? mycelium->GetHeap(heap) : nullptr;
  if (!samples || samples->GetCount() <= 0) return false;
  mycelium->TakeSampleFromHeap(heap);
  return true;
}

// Food brought to a room that is gone, or is no room of generation, is added nowhere.
void FeedPetRoom(int32_t camp, int32_t room, int32_t food) {
  if (auto* pets = CarryRoomOfCamp<C_AH_ROOM_OF_GENERATION>(camp, room))
    pets->fAvailableFood += static_cast<float>(food);
}

// Job 13: to the zone's items, extract points, store them in a stock room.
bool JobGather(GroupOfWorkers& group, const cCodedAction& order) {
  // The group goes round steps 4, 2 and 3 once for each point harvested, then takes the load home
  // through 10, 18 and 14.
  S_AH_WORKER_JOB& job = group.Job;
  switch (job.iJobStep) {
    case JOB_STEP_START:
      // The order's c tells food (0) from material; it decides further down how many points make a
      // full load.
      job.bFood = order.c == 0 ? 1 : 0;
      // The start is written out here instead of using JobBegin because the order's a is a zone
      // id, not a room, and the stock room is chosen only once the harvest is done.
      SetJob(group, order.code);
      group.ClearCarriedItems();
      // The range is tested before the cast, since converting a float that does not fit an int32_t
      // is undefined. 12.0 gives zone 12; a negative value, 1.0e6 or a NaN, which fails both
      // comparisons, gives -1 and ends the job.
      job.iZone = order.a >= 0.0f && order.a < 1.0e6f ? static_cast<int32_t>(order.a) : -1;
      if (job.iZone == -1) return EndCarry(group);
      [[fallthrough]];
    case STEP_FIND: {
      V3E_VECTOR point{};
      int32_t item = -1;
      // Nothing left in the zone: a group with a partial load takes it home, an empty-handed one
      // is finished.
      if (!ZoneFirstItem(job.iZone, &item, &point)) {
        job.iJobStep = Carrying(group) ? STEP_GO_TO_A : JOB_STEP_FINISHED;
        return false;
      }
      job.iResourceItem = item;
      JobMoveTo(group, point, STEP_AT_SOURCE, 1);
      return false;
    }
    case STEP_AT_SOURCE:
      // The item may have been eaten during the walk. A loaded group looks for another one, which
      // also covers an emptied zone; an empty-handed group gives up.
      if (!ZoneHasItem(job.iZone, job.iResourceItem)) {
        job.iJobStep = Carrying(group) ? STEP_FIND : JOB_STEP_FINISHED;
        return false;
      }
      JobStartWork(group, 1);
      PlayWorkSound(group);
      job.iJobStep = STEP_WORK;
      return false;
    case STEP_WORK: {
      // The same test again, because this step is made many times while the work lasts.
      if (!ZoneHasItem(job.iZone, job.iResourceItem)) {
        job.iJobStep = Carrying(group) ? STEP_FIND : JOB_STEP_FINISHED;
        return false;
      }
      // Marked before the clock is looked at, so the camp is present in the zone during the whole
      // work and not just when a point comes out.
      MarkCampAtZone(job.iZone, group.Camp);
      if (!JobWorkDone(group, group.GetTimeToExtractRessource())) return false;
      const int32_t type = ExtractResourcePoint(job.iZone, job.iResourceItem);
      // No point could be taken: the group does not try another item but goes home with what it
      // has.
      if (type == -1) {
        job.iJobStep = Carrying(group) ? STEP_GO_TO_A : JOB_STEP_FINISHED;
        return false;
      }
      group.AddCarriedItem(type);
      // One spell of work gives one point, and the item is chosen afresh after each. With a limit
      // of 3, loads of 1 and 2 lead back to STEP_FIND and the third sends the group home.
      const int32_t once =
          job.bFood ? group.GetMaxNbFoodSamplesCollectOnce() : group.GetMaxNbMaterialSamplesCollectOnce();
      job.iJobStep = job.iNbLoad < once ? STEP_FIND : STEP_GO_TO_A;
      return false;
    }
    case STEP_GO_TO_A: {
      const C_AH_ANTHILL* anthill = AnthillOf(group);
      const C_AH_THE_WORK_PREFERENCES* preferences = anthill ? anthill->m_cWorkThePreferences : nullptr;
      // The work preferences choose first; if they name no room, one is drawn from the anthill's
      // stock rooms. The draw moves the world, so it uses the world's random numbers and not the
      // cosmetic ones of the work sound. The list must not be empty, as its size is the modulus.
      job.iRoomA = preferences ? preferences->GetLeastFilledStockRoom() : -1;
      // An anthill without a stock room has nowhere to put the harvest.
      if (job.iRoomA == -1 && anthill && !anthill->StockRooms.empty())
        job.iRoomA =
            anthill->StockRooms[static_cast<size_t>(GetRandomModulo(static_cast<int32_t>(anthill->StockRooms.size())))];
      if (job.iRoomA == -1) return EndCarry(group);
      JobGoToPlace(group, job.iRoomA, STEP_INTO_A);
      return false;
    }
    case STEP_INTO_A:
      // The room may have gone, or changed its kind, during the walk.
      if (!BuiltAs<C_AH_ROOM_OF_STOCK>(group, job.iRoomA)) return EndCarry(group);
      return ToCircle(group, job.iRoomA, STEP_DELIVER);
    // Fresh harvest counts in the statistics, unlike materials that are brought back.
    case STEP_DELIVER: return StoreBack(group, true, job.iRoomA);
    default: return false;
  }
}

// Job 15: materials from a stock room to places under construction.
bool JobBuild(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  C_AH_ANTHILL* anthill = AnthillOf(group);
  switch (job.iJobStep) {
    case JOB_STEP_START:
      // Both the stock room A and the site B are needed; when one is missing JobBegin has already
      // set the step to the end.
      if (!JobBegin(group, order, true, true)) return false;
      JobGoToPlace(group, job.iRoomA, STEP_INTO_A);
      return false;
    case STEP_INTO_A: return ToCircle(group, job.iRoomA, STEP_TAKE);
    case STEP_TAKE: {
      auto* stock = BuiltAs<C_AH_ROOM_OF_STOCK>(group, job.iRoomA);
      if (!stock) return EndCarry(group);
      const int32_t max = group.GetMaxNbMaterialSamplesCarried();
      // GiveMaterialTo does the work inside the condition, one unit a turn, and its false ends the
      // loop early. A partial load is still worth the trip; only empty hands end the job.
      for (int32_t i = 0; i < max && stock->GiveMaterialTo(&group); ++i) {
      }
      job.iJobStep = Carrying(group) ? STEP_GO_TO_B : JOB_STEP_FINISHED;
      return false;
    }
    case STEP_GO_TO_B: JobGoToPlace(group, job.iRoomB, STEP_INTO_B); return false;
    case STEP_INTO_B: {
      // Still under construction: the group goes to a point on the model, or delivers from where
      // it stands when the model offers none.
      if (anthill && anthill->GetBuildingPlace(job.iRoomB)) {
        V3E_VECTOR point{};
        if (JobPointOnModel(*anthill, job.iRoomB, &point) != -1)
          JobMoveTo(group, point, STEP_DELIVER);
        else
          job.iJobStep = STEP_DELIVER;
        return false;
      }
      // Completed by others meanwhile: the head of the first build list instead.
      for (int32_t list = 0; anthill && list < C_AH_ANTHILL::NB_BUILD_LISTS; ++list)
        if (anthill->ListIndiceOfPlaceToBuild[list] && !anthill->ListIndiceOfPlaceToBuild[list]->IsEmpty()) {
          // The front of the list is a pointer to a place index, copied into iRoomB before the
          // group sets off again. The lists are tried in order and the first that is not empty
          // wins.
          job.iRoomB = *anthill->ListIndiceOfPlaceToBuild[list]->Front();
          job.iJobStep = STEP_GO_TO_B;
          return false;
        }
      // Nothing else is waiting to be built; the delivery step decides between a neighbour and the
      // way back.
      job.iJobStep = STEP_DELIVER;
      return false;
    }
    case STEP_DELIVER: {
      C_AH_PLACE* site = anthill ? anthill->GetBuildingPlace(job.iRoomB) : nullptr;
      if (site) {
        // Each unit makes one construction step. The loop stops at completion, as the place then
        // leaves the building state and site must not be used again. If five units are carried and
        // the third completes the site, two remain and go back to room A.
        while (Carrying(group)) {
          // The unit's value is read before it is removed, because it is found through iNbLoad.
          // Only rooms gain health this way.
          if (site->IsRoom())
            site->SetHealth(site->fHealth + static_cast<float>(GetMaterialValueOfType(job.Load[job.iNbLoad - 1])));
          group.RemoveCarriedItem();
          PlayAtGroup(group, BUILD_SOUND);
          const int32_t complete = site->ConstructionStep(&group);
          if (complete == 1) {
            anthill->CompleteConstruction(job.iRoomB);
            break;
          }
        }
        job.iJobStep = Carrying(group) ? STEP_BACK_TO_A : JOB_STEP_FINISHED;
        return false;
      }
      // The site is no longer being built. A loaded group looks for work next to it, and otherwise
      // returns its load to stock.
      if (!Carrying(group)) return EndCarry(group);
      const C_AH_PLACE* built = anthill ? anthill->GetBuiltPlace(job.iRoomB) : nullptr;
      if (!built) {
        job.iJobStep = STEP_BACK_TO_A;
        return false;
      }
      // The neighbour across its first junction that is being built.
      for (int32_t j = 0; j < NB_JUNCTIONS; ++j) {
        // A junction may be null. The neighbour becomes the new room B and the walk starts again
        // from STEP_GO_TO_B, so the checks made on arrival apply to it too.
        const C_AH_JUNCTION* junction = built->GetJunction(j);
        if (junction && junction->StateTemp == 1) {
          job.iRoomB = junction->Adjacent;
          job.iJobStep = STEP_GO_TO_B;
          return false;
        }
      }
      job.iJobStep = STEP_BACK_TO_A;
      return false;
    }
    case STEP_BACK_TO_A:
    case STEP_BACK_INTO_A:
    case STEP_STORE_BACK: return BringLoadBack(group);
    default: return false;
  }
}

// Job 16: materials from a stock room give a worn room its health back.
bool JobRepair(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  C_AH_ANTHILL* anthill = AnthillOf(group);
  switch (job.iJobStep) {
    case JOB_STEP_START:
      group.ClearCarriedItems();
      if (!JobBegin(group, order, true, true)) return false;
      // Raised on the worn room B, not on the stock room, and only once JobBegin has accepted
      // both.
      Raise(group, job.iRoomB, &C_AH_ROOM::NbWorkersForMaintenance);
      JobGoToPlace(group, job.iRoomA, STEP_INTO_A);
      return false;
    case STEP_INTO_A: return ToCircle(group, job.iRoomA, STEP_TAKE);
    case STEP_TAKE: {
      const int32_t max = group.GetMaxNbMaterialSamplesCarried();
      // The limit is on the load itself, so the group never takes more than it can carry.
      if (auto* stock = BuiltAs<C_AH_ROOM_OF_STOCK>(group, job.iRoomA))
        while (job.iNbLoad < max && stock->GiveMaterialTo(&group)) {
        }
      job.iJobStep = Carrying(group) ? STEP_GO_TO_B : JOB_STEP_FINISHED;
      return false;
    }
    case STEP_GO_TO_B: JobGoToPlace(group, job.iRoomB, STEP_INTO_B); return false;
    case STEP_INTO_B: {
      const C_AH_ROOM* room = anthill ? anthill->GetBuiltRoom(job.iRoomB) : nullptr;
      if (!room) return EndCarry(group);
      // This step is made on arrival and again after each unit laid, so each unit gets its own
      // point in the room. If the room is already at 100 and something is still carried, the
      // materials go back to stock instead.
      if (room->Efficiency < 100 || !Carrying(group)) {
        V3E_VECTOR point{};
        if (JobPointInRoom(*anthill, job.iRoomB, &point) == -1) return EndCarry(group);
        JobMoveTo(group, point, STEP_AT_SOURCE);
      } else {
        job.iJobStep = STEP_BACK_TO_A;
      }
      return false;
    }
    case STEP_AT_SOURCE:
      JobStartWork(group, 0);
      PlayWorkSound(group);
      job.iJobStep = STEP_REPAIRING;
      return false;
    case STEP_REPAIRING: {
      C_AH_ROOM* room = anthill ? anthill->GetBuiltRoom(job.iRoomB) : nullptr;
      if (!room) return EndCarry(group);
      // Called for its clock only: it adds the time gone by to iWorkedTime, and its answer is not
      // used. The test below is strict, so with a repair time of 1000 the work goes on at 1000 and
      // ends beyond it.
      JobWorkDone(group, 0);
      if (job.iWorkedTime <= group.GetTimeToRepairRoom()) return false;
      // Others may have finished the repair during the work; the unit is then kept and brought
      // back, not spent.
      if (room->Efficiency >= 100 && Carrying(group)) {
        job.iJobStep = STEP_BACK_TO_A;
        return false;
      }
      if (Carrying(group)) {
        const int32_t type = job.Load[job.iNbLoad - 1];
        // Health gained is the material's value times the game's rate: a value of 2 at a rate of
        // 1.5 adds 3 points. The type must be read before the unit is removed.
        const float points = static_cast<float>(GetMaterialValueOfType(type)) * BuildPointsPerMaterialPoint();
        room->ChangeHealth(points + room->fHealth, anthill);
        group.RemoveCarriedItem();
      }
      // One unit is used for each spell of work, and what remains starts another round.
      job.iJobStep = Carrying(group) ? STEP_INTO_B : JOB_STEP_FINISHED;
      return false;
    }
    case STEP_BACK_TO_A:
    case STEP_BACK_INTO_A:
    case STEP_STORE_BACK: return BringLoadBack(group);
    default: return false;
  }
}

// Job 17: honeydew from the greenflies, twice as much stored.
bool JobMilkGreenflies(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  switch (job.iJobStep) {
    case JOB_STEP_START:
      group.ClearCarriedItems();
      if (!JobBegin(group, order, true, true)) return false;
      // The room's kind is checked before its counter is raised and before any walk.
      if (!BuiltAs<C_AH_ROOM_OF_GREENFLIES>(group, job.iRoomA)) return EndCarry(group);
      Raise(group, job.iRoomA, &C_AH_ROOM::NbWorkersOnHeaps);
      JobGoToPlace(group, job.iRoomA, STEP_INTO_A);
      return false;
    case STEP_INTO_A: {
      V3E_VECTOR point{};
      // No full greenfly is left: what has been collected is delivered, and an empty-handed group
      // ends.
      if (!FindGreenflyToMilk(group.Camp, job.iRoomA, group, &point)) {
        job.iJobStep = Carrying(group) ? STEP_GO_TO_B : JOB_STEP_FINISHED;
        return false;
      }
      JobMoveTo(group, point, STEP_TAKE);
      return false;
    }
    case STEP_TAKE:
      // A greenfly that went or was emptied during the walk adds nothing; the group just looks for
      // another until its load is complete.
      if (TakeGreenflyHoneydew(group)) group.AddCarriedItem(HONEYDEW);
      job.iJobStep = job.iNbLoad >= group.GetMaxNbMiellatSamplesCarried() ? STEP_GO_TO_B : STEP_INTO_A;
      return false;
    case STEP_GO_TO_B: JobGoToPlace(group, job.iRoomB, STEP_INTO_B); return false;
    case STEP_INTO_B:
      if (!BuiltAs<C_AH_ROOM_OF_STOCK>(group, job.iRoomB)) return EndCarry(group);
      return ToCircle(group, job.iRoomB, STEP_DELIVER);
    case STEP_DELIVER: {
      // The count is read before the load is cleared. Store then gets the doubled amount and no
      // group, since nothing is left to take from it: 3 units carried become 6 stored.
      const int32_t units = job.iNbLoad;
      group.ClearCarriedItems();
      if (auto* stock = BuiltAs<C_AH_ROOM_OF_STOCK>(group, job.iRoomB)) stock->Store(HONEYDEW, 1, 2 * units, nullptr);
      // A reservation still held at the end is lifted, or the greenfly would stay marked.
      if (job.iGreenflySlot != -1) ReleaseGreenfly(group);
      return EndCarry(group);
    }
    default: return false;
  }
}

// Jobs 19, 23 and 24: food from a stock or gourd room to the queen or the pets.
bool JobFeed(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  C_AH_ANTHILL* anthill = AnthillOf(group);
  const int32_t code = order.code;
  // The order's code picks the kind of room fed: 19 the queen's, 24 the beetles', otherwise the
  // gnats'. It is asked again on arrival, as room B may have changed.
  auto isFedRoom = [&group, code](int32_t index) -> bool {
    if (code == 19) return BuiltAs<C_AH_ROOM_OF_QUEEN>(group, index) != nullptr;
    if (code == 24) return BuiltAs<C_AH_ROOM_OF_BEETLES>(group, index) != nullptr;
    return BuiltAs<C_AH_ROOM_OF_GNATS>(group, index) != nullptr;
  };
  switch (job.iJobStep) {
    case JOB_STEP_START:
      if (code != 19) group.ClearCarriedItems();
      if (!JobBegin(group, order, true, true)) return false;
      if (!isFedRoom(job.iRoomB)) return EndCarry(group);
      Raise(group, job.iRoomB, &C_AH_ROOM::NbWorkersBringingFood);
      JobGoToPlace(group, job.iRoomA, STEP_INTO_A);
      return false;
    case STEP_INTO_A: {
      // Room A may be of two kinds. A stock room is served from its circle; a gourd room gives a
      // precise spot, whose slot is kept in the job because the take step must draw from that same
      // gourd.
      if (BuiltAs<C_AH_ROOM_OF_STOCK>(group, job.iRoomA)) return ToCircle(group, job.iRoomA, STEP_TAKE);
      auto* gourds = BuiltAs<C_AH_ROOM_OF_GOURDS>(group, job.iRoomA);
      float spot[4] = {};
      const int32_t slot = gourds ? gourds->GetSpotToTake(spot) : -1;
      if (slot == -1) return EndCarry(group);
      group.SetJobParam(slot);
      JobMoveTo(group, V3E_VECTOR{spot[0], spot[1], spot[2], 0.0f}, STEP_TAKE);
      return false;
    }
    case STEP_TAKE: {
      const int32_t max = group.GetMaxNbFoodSamplesCarried();
      if (auto* stock = BuiltAs<C_AH_ROOM_OF_STOCK>(group, job.iRoomA)) {
        // The queen gets samples as the stock holds them, the pets get food handed out as
        // honeydew. The first refusal ends the loading.
        for (int32_t i = 0; i < max; ++i)
          if (!(code == 19 ? stock->GiveSampleTo(&group) : stock->GiveFoodAsHoneydewTo(&group))) break;
      } else if (auto* gourds = BuiltAs<C_AH_ROOM_OF_GOURDS>(group, job.iRoomA)) {
        for (int32_t i = 0; i < max && gourds->GiveUnitTo(&group, job.iSlot); ++i) {
        }
      } else if (code != 23) {
        return EndCarry(group);
      } else {
        job.iJobStep = STEP_GO_TO_B;
        return false;
      }
      job.iJobStep = Carrying(group) ? STEP_GO_TO_B : JOB_STEP_FINISHED;
      return false;
    }
    case STEP_GO_TO_B: JobGoToPlace(group, job.iRoomB, STEP_INTO_B); return false;
    case STEP_INTO_B: {
      if (!isFedRoom(job.iRoomB)) {
        if (code == 19) group.ClearCarriedItems();
        return EndCarry(group);
      }
      V3E_VECTOR point{};
      // isFedRoom has just found the room through the anthill, so anthill cannot be null here.
      const int32_t found = code == 19 ? JobPointRandomAHPos(*anthill, job.iRoomB, 19, &point)
                                       : JobPointAtObject(*anthill, job.iRoomB, &point);
      if (found == -1) return EndCarry(group);
      JobMoveTo(group, point, STEP_DELIVER);
      return false;
    }
    case STEP_DELIVER: {
      int32_t food = 0;
      // The load is turned into food points by kind: units worth 1, 1 and 3 add 5 to the room's
      // available food. A queen's room that has gone receives nothing.
      for (int32_t i = 0; i < job.iNbLoad; ++i) food += GetFoodValueOfType(job.Load[i]);
      if (auto* queen = BuiltAs<C_AH_ROOM_OF_QUEEN>(group, job.iRoomB); queen && code == 19)
        queen->fAvailableFood += static_cast<float>(food);
      else if (code != 19)
        FeedPetRoom(group.Camp, job.iRoomB, food);
      return EndCarry(group);
    }
    default: return false;
  }
}

// Job 25: food from a stock room into the gourds.
bool JobFillGourds(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  C_AH_ANTHILL* anthill = AnthillOf(group);
  switch (job.iJobStep) {
    case JOB_STEP_START:
      if (!JobBegin(group, order, true, true)) return false;
      group.ClearCarriedItems();
      Raise(group, job.iRoomB, &C_AH_ROOM::NbWorkersBringingFood);
      JobGoToPlace(group, job.iRoomA, STEP_INTO_A);
      return false;
    case STEP_INTO_A:
      // Only a stock room will do as the source, unlike JobFeed, which also takes from gourds.
      if (!BuiltAs<C_AH_ROOM_OF_STOCK>(group, job.iRoomA)) return EndCarry(group);
      return ToCircle(group, job.iRoomA, STEP_TAKE);
    case STEP_TAKE: {
      // A source that is no stock room any more gives nothing: the job ends.
      auto* stock = BuiltAs<C_AH_ROOM_OF_STOCK>(group, job.iRoomA);
      const int32_t max = group.GetMaxNbFoodSamplesCarried();
      for (int32_t i = 0; stock && i < max && stock->GiveSampleTo(&group); ++i) {
      }
      job.iJobStep = Carrying(group) ? STEP_GO_TO_B : JOB_STEP_FINISHED;
      return false;
    }
    case STEP_GO_TO_B: JobGoToPlace(group, job.iRoomB, STEP_INTO_B); return false;
    case STEP_INTO_B: {
      auto* gourds = BuiltAs<C_AH_ROOM_OF_GOURDS>(group, job.iRoomB);
      float spot[4] = {};
      // The gourd is chosen on arrival, when the state of the room is known; -1 means that none
      // can be filled and the job ends.
      const int32_t slot = gourds ? gourds->GetSpotToFill(spot) : -1;
      if (slot == -1) return EndCarry(group);
      group.SetJobParam(slot);
      JobMoveTo(group, V3E_VECTOR{spot[0], spot[1], spot[2], 0.0f}, STEP_DELIVER);
      return false;
    }
    case STEP_DELIVER: {
      auto* gourds = BuiltAs<C_AH_ROOM_OF_GOURDS>(group, job.iRoomB);
      // AddFoodToGourd is given the kind of food and not the group, so it cannot unload it: the
      // load is emptied just after, once all of it has been read.
      if (gourds)
        for (int32_t i = 0; i < job.iNbLoad; ++i) gourds->AddFoodToGourd(job.iSlot, job.Load[i]);
      group.ClearCarriedItems();
      const C_AH_PLACE* room = anthill ? anthill->GetBuiltPlace(job.iRoomB) : nullptr;
      if (!room) return EndCarry(group);
      // A last walk to the room's own position takes the group away from the gourd. The finished
      // step is set as the one to make on arrival, so the job ends there.
      JobMoveTo(group, V3E_VECTOR{room->fXWorld, room->fYWorld, room->fZWorld, 0.0f}, JOB_STEP_FINISHED);
      return false;
    }
    default: return false;
  }
}

// Job 28: mushrooms from the mycelium room to a stock room or the gourds.
bool JobCarryMushrooms(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  switch (job.iJobStep) {
    case JOB_STEP_START:
      if (!JobBegin(group, order, true, true)) return false;
      JobGoToPlace(group, job.iRoomA, STEP_INTO_A);
      return false;
    case STEP_INTO_A: {
      if (!BuiltAs<C_AH_ROOM_OF_MYCELIUM>(group, job.iRoomA)) return EndCarry(group);
      V3E_VECTOR point{};
      // Made again each time a heap runs out. With no heap left, a partial load still goes to room
      // B.
      const int32_t heap = ChooseMushroomHeap(group.Camp, job.iRoomA, &point);
      if (heap == -1) {
        job.iJobStep = Carrying(group) ? STEP_GO_TO_B : JOB_STEP_FINISHED;
        return false;
      }
      group.SetJobParam(heap);
      JobMoveTo(group, point, STEP_TAKE);
      return false;
    }
    case STEP_TAKE: {
      const int32_t max = group.GetMaxNbMyceliumSamplesCarried();
      // The load may come from several heaps: with a limit of 4 and a heap of 3, three are taken,
      // then the group returns to STEP_INTO_A with them and fetches the fourth elsewhere.
      while (job.iNbLoad < max) {
        if (!TakeMushroom(group.Camp, job.iRoomA, job.iSlot)) {
          job.iJobStep = STEP_INTO_A;  // the heap is gone
          return false;
        }
        group.AddCarriedItem(MUSHROOM);
      }
      job.iJobStep = STEP_GO_TO_B;
      return false;
    }
    case STEP_GO_TO_B: JobGoToPlace(group, job.iRoomB, STEP_INTO_B); return false;
    case STEP_INTO_B: {
      // Room B decides the delivery: a circle point for a stock room, a chosen gourd otherwise. A
      // group whose gourd was full comes back here with the rest of its load, and ends when no
      // other gourd can be filled.
      if (BuiltAs<C_AH_ROOM_OF_STOCK>(group, job.iRoomB)) return ToCircle(group, job.iRoomB, STEP_DELIVER);
      auto* gourds = BuiltAs<C_AH_ROOM_OF_GOURDS>(group, job.iRoomB);
      float spot[4] = {};
      const int32_t slot = gourds ? gourds->GetSpotToFill(spot) : -1;
      if (slot == -1) return EndCarry(group);
      // The gourd is kept in the job's slot, not over the mycelium room's index, so
      // that the job still knows where it came from.
      group.SetJobParam(slot);
      JobMoveTo(group, V3E_VECTOR{spot[0], spot[1], spot[2], 0.0f}, STEP_DELIVER);
      return false;
    }
    case STEP_DELIVER: {
      // Mushrooms put into stock count in the statistics, as a harvest does.
      if (BuiltAs<C_AH_ROOM_OF_STOCK>(group, job.iRoomB)) return StoreBack(group, true, job.iRoomB);
      auto* gourds = BuiltAs<C_AH_ROOM_OF_GOURDS>(group, job.iRoomB);
      // The gourd gets the mushrooms carried, one at a time, while it takes them: one
      // feed for each unit carried, never a feed more, so that no mushroom is given
      // that was not carried.
      while (gourds && Carrying(group)) {
        // The mushroom leaves the load only after the gourd has accepted it, so a refused one is
        // still carried to the next gourd.
        if (!gourds->AddFoodToGourd(job.iSlot, MUSHROOM)) {
          job.iJobStep = STEP_INTO_B;  // full: another gourd
          return false;
        }
        group.RemoveCarriedItem();
      }
      return EndCarry(group);
    }
    default: return false;
  }
}
