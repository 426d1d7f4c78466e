/*
 * Gives jobs to the free worker groups of a colony according to an ordered list of ten kinds of
 * work. At intervals C_AH_THE_WORK_PREFERENCES::Update walks the list from the top; a preference
 * that is enabled and whose delay has run out looks for rooms or zones that need hands, asks its
 * owner for a group and passes it to Give. Give issues the order, takes the group off the free
 * list and counts it, and those counts hold back later orders. Rooms are visited in turn through
 * remembered indices. The last functions lower the counts and call groups back from their jobs.
 */
#include "anthill/WorkPreferences.h"

#include <algorithm>
#include <cstdio>

#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/LayCycle.h"
#include "anthill/Room.h"
#include "anthill/RoomKinds.h"
#include "anthill/RoomTypes.h"
#include "anthill/TheAnthills.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteTypes.h"
#include "insects/InsecteVolant.h"
#include "insects/WayPoint.h"
#include "platform/win/CrtRandom.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupOfWorkers.h"
#include "world/ObjetMonde.h"
#include "world/PlayerPanels.h"
#include "world/TheCamps.h"

int32_t WorkPreferenceDelays[NB_WORK_PREFERENCES] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10};

namespace {

enum { EVENT_NO_FOOD_ZONE = 0x40018, EVENT_NO_MATERIAL_ZONE = 0x40019 };
// The route side that counts places under construction.
const int32_t SIDE_WITH_BUILDING = 1;
// Tested with a strict less-than, so a room with two workers still gets a third but no fourth.
const int32_t MAX_WORKERS_ON_A_ROOM = 3;

// The common look-up of this code: null means no anthill, no index, nothing built there or a room
// of another type. Callers can therefore test the result alone, even for a remembered index whose
// room has since changed.
template <class T>
T* Built(const C_AH_ANTHILL* anthill, int32_t index) {
  return anthill && index != -1 ? dynamic_cast<T*>(anthill->GetBuiltPlace(index)) : nullptr;
}

int32_t NbPlacesUnderConstruction(const C_AH_ANTHILL& anthill) {
  int32_t n = 0;
  for (int32_t s = anthill.m_lpmclPlacesBuilding.GetFirstSlot(); s != -1;
       s = anthill.m_lpmclPlacesBuilding.GetNextSlot(s))
    ++n;
  return n;
}

bool HasFreeHeap(const C_AH_ROOM_WITH_HEAPS* room) {
  // The heap count is compared with the room's own limit, so a room without a heap manager counts
  // as having no free heap.
  return room && room->lpHeapManager && room->lpHeapManager->lpSlotlist.iNb_Slot_Inserted < room->iMaxNbHeaps;
}

// Whether the group is among the camp's free workers.
bool IsFreeWorker(const C_CAMP_CIVILIZED* camp, int32_t id) {
  // A missing camp or list leaves the start at -1, so the loop does not run and the answer is no.
  const T_SLOTLIST* list = camp ? camp->lpFreeWorkersList : nullptr;
  for (int32_t s = list ? list->FirstSlot : -1; s != -1; s = SlotList_next(list, s))
    if (WorldIdList_get(list, s) == id) return true;
  return false;
}

// A group that has a job, or a job order waiting. A move at the colony's level (the
// walk home of workers kept inside) is no job: a job given replaces it.
bool IsBusy(const GroupOfWorkers& group) {
  const int32_t code = group.Actions[LEVEL_COLONY].code;
  return group.Job.iJobCode != 0 || (code >= ORDER_FIRST_JOB && code <= ORDER_LAST_JOB);
}

// The route hops from one place to another counting places under construction;
// -1 when no route joins them.
int32_t HopsBetween(C_AH_ANTHILL& anthill, int32_t from, int32_t to) {
  // Answers at once for equal places, because the route search is meant for two different ones.
  if (from == to) return 0;
  S_AH_ROUTE_REQUEST request;
  request.Init(from, to, static_cast<uint8_t>(SIDE_WITH_BUILDING), nullptr, -1, 0, 0, 0, 0);
  // The search leaves its result in the anthill: the hop count in the route tables, and
  // bDirectRoute for places that touch and need no table entry. They must be read before another
  // search is made.
  if (anthill.FindRoute(request)) return anthill.RouteTables->Entry(SIDE_WITH_BUILDING, from, to).Hops;
  return anthill.bDirectRoute ? 1 : -1;
}

// The room of a kind nearest by route to a place, or the one it touches. The place may
// be a corridor, one to dig among them: the search starts from the room at its built
// end, which may itself be of the kind.
int32_t NearestByRoute(C_AH_ANTHILL& anthill, int32_t from, int32_t kind) {
  if (from == -1) return -1;
  S_AH_ROUTE_REQUEST request;
  // A target of -1 with a kind asks for any room of that kind; the answer arrives in
  // anthill.RouteToRoom.
  request.Init(from, -1, static_cast<uint8_t>(SIDE_WITH_BUILDING), nullptr, kind, 0, 0, 0, 0);
  const bool routed = anthill.FindRoute(request);
  // A start and target that are the same room mean the search began in a room of the wanted kind,
  // which is a valid answer although no route was laid.
  const bool touches = anthill.bDirectRoute || anthill.RouteToRoom == anthill.RouteFromRoom;
  return routed || touches ? anthill.RouteToRoom : -1;
}

}  // namespace

bool PreferencePanelHasKind(int32_t kind) {
  // Without a panel, the kinds on offer are all but the two that stand for no work.
  if (!PlayerPanels->HasWorkPreferencesPanel()) return kind != WORK_NONE && kind != WORK_NONE_9;
  return kind != -1 && PlayerPanels->HasWorkPreferenceRow(kind);
}

namespace {

template <class T>
T* RoomOfCamp(int32_t camp, int32_t room) {
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
  return Built<T>(anthill, room);
}

}  // namespace

int32_t CountFullGreenflies(int32_t camp, int32_t room) {
  const auto* greenflies = RoomOfCamp<C_AH_ROOM_OF_GREENFLIES>(camp, room);
  return greenflies ? greenflies->CountFullGreenflies() : 0;
}

bool MyceliumShowsMushrooms(int32_t camp, int32_t room) {
  const auto* mycelium = RoomOfCamp<C_AH_ROOM_OF_MYCELIUM>(camp, room);
  return mycelium && mycelium->CountMushrooms() > 0;
}

bool PetRoomIsFed(int32_t camp, int32_t room) {
  const auto* pets = RoomOfCamp<C_AH_ROOM_OF_GENERATION>(camp, room);
  // A room that is gone or is no breeding room counts as fed, so nobody is sent to it.
  return !pets || pets->fAvailableFood >= pets->fMaxFoodInRoom;
}

void C_AH_THE_WORK_PREFERENCES_InitPack() {
  // Ten delays are read under the keys DT_0 to DT_9; a missing key gives 10.
  cIniFile ini("Preferences.ini", nullptr, 16);
  for (int32_t i = 0; i < NB_WORK_PREFERENCES; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "DT_%d", i);
    WorkPreferenceDelays[i] = ini.GetInt("PREFERENCES", key, 10);
  }
}

void C_AH_THE_WORK_PREFERENCES_ClosePack() {}

// Turns the group's class into the worker numbering that GetWorkerTypeForAction answers in, so the
// two can be compared directly.
int32_t WorkerKindOf(const GroupOfWorkers& group) { return C_THE_INSECT_TYPES::GetWorkerIndex(group.iClassIndex); }

// The table.

C_AH_THE_WORK_PREFERENCES::C_AH_THE_WORK_PREFERENCES(int32_t camp, int32_t race) : iRace(race), iCamp(camp) {
  // The order is stored twice, as kind by emplacement and as emplacement by kind, and the two must
  // stay inverse to each other. It starts with kind i at emplacement i.
  for (int32_t i = 0; i < NB_WORK_PREFERENCES; ++i) {
    lpiPreferencesAtEmplacements[i] = i;
    Tab_Pref[i].Init(camp, i, this);
    Tab_Pref[i].Emplacement = i;
  }
}

C_AH_ANTHILL* C_AH_THE_WORK_PREFERENCES::GetAnthill() const {
  return lpTheAnthills ? lpTheAnthills->GetAnthill(iCamp) : nullptr;
}

C_CAMP_CIVILIZED* C_AH_THE_WORK_PREFERENCES::GetCamp() const {
  return lpTheCamps ? lpTheCamps->GetCivilizedCamp(iCamp) : nullptr;
}

void C_AH_THE_WORK_PREFERENCES::Update(int32_t dt) {
  Lastdt += dt;
  // Time is gathered until a full period has passed, so a pass runs at intervals and not at each
  // call.
  if (Lastdt < PASS_PERIOD) return;
  const C_CAMP_CIVILIZED* camp = GetCamp();
  for (int32_t e = 0; e < NB_WORK_PREFERENCES; ++e) {
    // Tested again before each preference, because those higher in the list may just have taken
    // the last free group. This is what gives the top of the list its priority.
    if (!camp || camp->GetFreeWorkerGroupCount() == 0) break;
    const int32_t kind = lpiPreferencesAtEmplacements[e];
    if (kind >= 0 && kind < NB_WORK_PREFERENCES) Tab_Pref[kind].Update(dt, e);
  }
  Lastdt = 0;
}

// Moves one work and shifts those between by one place, as in a dragged list: with A B C D, moving
// 0 to 2 writes B, then C, then A, giving B C A D. The moved kind is saved first because the first
// step overwrites it.
void C_AH_THE_WORK_PREFERENCES::ReorderPreference(int32_t from, int32_t to) {
  if (from < 0 || from >= NB_WORK_PREFERENCES || to < 0 || to >= NB_WORK_PREFERENCES) return;
  const int32_t kind = lpiPreferencesAtEmplacements[from];
  const int32_t step = from < to ? 1 : -1;
  for (int32_t e = from; e != to; e += step) SetPreferenceAtEmplacement(e, lpiPreferencesAtEmplacements[e + step]);
  SetPreferenceAtEmplacement(to, kind);
}

// Updates both tables for one pair. The kind that stood there before keeps its old emplacement, so
// a lone call leaves the order incomplete; callers must go on until the whole order is written, as
// ReorderPreference does.
void C_AH_THE_WORK_PREFERENCES::SetPreferenceAtEmplacement(int32_t emplacement, int32_t kind) {
  if (emplacement < 0 || emplacement >= NB_WORK_PREFERENCES || kind < 0 || kind >= NB_WORK_PREFERENCES) return;
  lpiPreferencesAtEmplacements[emplacement] = kind;
  Tab_Pref[kind].Emplacement = emplacement;
}

int32_t C_AH_THE_WORK_PREFERENCES::GetPreferenceAtEmplacement(int32_t e) const {
  return e >= 0 && e < NB_WORK_PREFERENCES ? lpiPreferencesAtEmplacements[e] : -1;
}

void C_AH_THE_WORK_PREFERENCES::SetWorkEnabled(int32_t kind, bool enabled) {
  if (kind >= 0 && kind < NB_WORK_PREFERENCES) Tab_Pref[kind].bAllowThisPreference = enabled ? 1 : 0;
}

void C_AH_THE_WORK_PREFERENCES::LowerWorkerCount(int32_t kind, bool wellSuited) {
  if (kind < 0 || kind >= NB_WORK_PREFERENCES) return;
  // The flag must be the one RegisterWorkerAttribution stored in the group's job. Recomputing it
  // could lower the other counter and upset the limits on new workers.
  int32_t& count =
      wellSuited ? NbOfAppropriateWorkersAffectedToPreference[kind] : NbOfOtherWorkersAffectedToPreference[kind];
  if (count > 0) --count;
}

int32_t C_AH_THE_WORK_PREFERENCES::GetWorkerTypeForAction(int32_t job) const {
  // Jobs outside 13 to 28 have no worker type. A race without castes answers its single worker
  // type for all the others.
  if (job < 13 || job > 28) return -1;
  if (iRace != RACE_WITH_CASTES) return C_THE_INSECT_TYPES::GetWorkerIndexByRace(0, iRace);
  switch (job) {
    case 13: return PLAIN_WORKER;
    case 14:
    case 15:
    case 16: return BUILDER;
    case 18:
    case 20:
    case 21:
    case 22: return EGG_CARER;
    // No caste is better suited than another for job 26.
    case 26: return -1;
    default: return FEEDER;
  }
}

bool C_AH_THE_WORK_PREFERENCES::IsTypeSuitedToPreference(int32_t workerKind, int32_t kind) const {
  if (iRace != RACE_WITH_CASTES) return true;
  switch (kind) {
    case WORK_HARVEST_FOOD:
    case WORK_HARVEST_MATERIAL: return workerKind == PLAIN_WORKER;
    // Two castes fit here because the egg work mixes jobs: carrying and tending go to the egg
    // carer, while job 19, food for the queen, goes to the feeder.
    case WORK_EGGS: return workerKind == EGG_CARER || workerKind == FEEDER;
    case WORK_MAINTENANCE:
    case WORK_BUILDING: return workerKind == BUILDER;
    case WORK_HONEYDEW:
    case WORK_MYCELIUM:
    case WORK_BREEDING: return workerKind == FEEDER;
    default: return false;
  }
}

// Decides whether a caste can be spared for a job. Plain workers and races without castes can take
// anything; a specialised caste is held back when its own work needs it or when there are plenty
// of suited workers.
bool C_AH_THE_WORK_PREFERENCES::CanTypeDoAction(int32_t k, int32_t job) const {
  if (iRace != RACE_WITH_CASTES || k == PLAIN_WORKER) return true;
  bool suited = false;
  for (int32_t p = 0; p < NB_WORK_PREFERENCES && !suited; ++p)
    suited = Tab_Pref[p].bAllowThisPreference && IsTypeSuitedToPreference(k, p);
  // If no enabled preference suits this caste, there is nothing to save it for.
  if (!suited) return true;
  const C_CAMP_CIVILIZED* camp = GetCamp();
  const C_AH_ANTHILL* anthill = GetAnthill();
  if (!camp || !anthill) return true;
  const int32_t mine = camp->CountInsectsOfType(k);
  const int32_t suitedKind = GetWorkerTypeForAction(job);
  const int32_t suitedCount = suitedKind != -1 ? camp->CountInsectsOfType(suitedKind) : 0;
  // Refuses when the suited caste is at least three times as numerous: 2 of this caste against 6
  // suited ones is a no, against 5 the tests go on. The first half matters when both counts are 0,
  // since 0 >= 0 would refuse.
  if (suitedCount > 0 && suitedCount >= 3 * mine) return false;
  const bool lastFree = camp->GetFreeWorkerGroupCountOfCaste(k) <= 1;
  switch (k) {
    // Egg carers can be spared while the colony has fewer lay cycles than egg carers, and while
    // another free group of the caste remains.
    case EGG_CARER: return !lastFree && (!anthill->LayCycles || anthill->LayCycles->GetNbLayCycles() < mine);
    case FEEDER: {
      if (lastFree) return false;
      auto* queen = Built<C_AH_ROOM_OF_QUEEN>(anthill, anthill->RoomOfQueenWhereQueenIs);
      const C_AH_ROOM_TYPES* values = lpTheAnthills ? lpTheAnthills->GetRoomTypes(iRace) : nullptr;
      const float lunch = values ? values->QueenFoodForLunch : 0.0f;
      const bool hungry = queen && queen->GetFoodPercentage() < 75;
      // Feeders are kept for the queen when she is below 75 percent and the food and honeydew in
      // store exceed three of her meals. With too little in store they could not help her, so they
      // are released.
      return !(hungry && static_cast<float>(anthill->TotalFoodStock + anthill->TotalMiellatStock) > 3.0f * lunch);
    }
    case BUILDER: {
      // Ten builders are reserved for each place under construction, plus a margin: with one place
      // the limit is 11, so the caste must count at least 12; with none it must count at least 2.
      if (lastFree || 2 * (5 * NbPlacesUnderConstruction(*anthill)) + 1 >= mine) return false;
      // Rooms in poor repair keep the builders too, provided more than 10 material samples are
      // there to repair them with.
      return !(anthill->GetAverageEfficiency() < 50.0f && anthill->TotalMaterialsSamples > 10);
    }
    default: return true;
  }
}

// Prefers a group already at the place over one from elsewhere. The order is: the suited kind at
// the place, the suited kind from the camp, a plain worker at the place, then another caste at the
// place unless the camp offers a plain worker, and last whatever the camp found, which may be
// null.
GroupOfWorkers* C_AH_THE_WORK_PREFERENCES::FindWorkerForAction(int32_t place, int32_t job) const {
  const int32_t c = GetWorkerTypeForAction(job);
  const C_CAMP_CIVILIZED* camp = GetCamp();
  const C_AH_ANTHILL* anthill = GetAnthill();
  const C_AH_PLACE* where = anthill ? anthill->GetPlace(place) : nullptr;
  const C_SLOTLIST<ObjetMonde*>* insects = where ? where->lpInsectRegister : nullptr;
  GroupOfWorkers* preferred = nullptr;
  GroupOfWorkers* other = nullptr;
  for (int32_t s = 0; insects && s < insects->iCapacity; ++s) {
    ObjetMonde* const* entry = insects->C_SLOTLIST_GetPointeurOnSlot(s);
    auto* group = entry ? dynamic_cast<GroupOfWorkers*>(*entry) : nullptr;
    // Both tests are needed: a group may still be on the free list with a job order waiting, and
    // one without a job may not be on the list.
    if (!group || IsBusy(*group) || !IsFreeWorker(camp, group->Id)) continue;
    const int32_t kind = WorkerKindOf(*group);
    if (kind == c) return group;
    if (kind == PLAIN_WORKER)
      preferred = group;
    else if (!preferred)
      other = group;
  }
  GroupOfWorkers* campGroup = camp ? camp->FindWorkerGroupForJob(job) : nullptr;
  if (campGroup && WorkerKindOf(*campGroup) == c) return campGroup;
  if (preferred) return preferred;
  // Another caste from the place is used when the camp has no plain worker to offer, so
  // specialists are not taken from their own work needlessly.
  if (other && !(campGroup && WorkerKindOf(*campGroup) == PLAIN_WORKER)) return other;
  return campGroup;
}

int32_t C_AH_THE_WORK_PREFERENCES::FindNextRoomOfKind(int32_t last, int32_t kind, int32_t alternativeKind) const {
  const C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill) return -1;
  const C_MULTICLASSLIST& built = anthill->m_lpmclPlacesBuilt;
  // Goes on after the last room served, so that rooms of a kind share the work. If that room no
  // longer holds the kind, the turn starts again at the first one.
  const int32_t next =
      last != -1 && built.GetType(last) == kind ? built.GetNextOfKindCyclic(last) : built.FindKind(kind);
  if (next != -1 || alternativeKind == -1) return next;
  return built.FindKind(alternativeKind);
}

int32_t C_AH_THE_WORK_PREFERENCES::FindNextRoomWithFreeHeap(int32_t last, int32_t kind) const {
  const C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill) return -1;
  const C_MULTICLASSLIST& built = anthill->m_lpmclPlacesBuilt;
  for (int32_t n = 1; n <= NB_AH_ROOMS; ++n) {
    // Starts just after the last room and wraps round: last = 135 gives 0 first, and last = -1
    // gives 0 as well. With n going up to the number of rooms, the last room itself is tried at
    // the end.
    const int32_t index = ((last < 0 ? -1 : last) + n) % NB_AH_ROOMS;
    if (built.GetType(index) == kind && HasFreeHeap(Built<C_AH_ROOM_WITH_HEAPS>(anthill, index))) return index;
  }
  return -1;
}

// Looks for food, or for honeydew when food is false. Rooms without a route are skipped, and -1
// tells the caller that nothing in store can be reached.
int32_t C_AH_THE_WORK_PREFERENCES::FindNearestStockRoom(int32_t place, bool food) const {
  C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill || place == -1) return -1;
  int32_t nearest = -1;
  int32_t fewest = 1000;
  auto consider = [&](int32_t room) {
    const int32_t hops = HopsBetween(*anthill, place, room);
    if (hops != -1 && hops <= fewest) {  // the later room wins ties
      fewest = hops;
      nearest = room;
    }
  };
  for (int32_t room : anthill->StockRooms) {
    const auto* stock = Built<C_AH_ROOM_OF_STOCK>(anthill, room);
    if (stock && (food ? !stock->FoodKinds.empty() : stock->NbSamples[C_AH_ROOM_OF_STOCK::HONEYDEW] > 0))
      consider(room);
  }
  // Honeydew also lies in the gourds. They are considered after the stock rooms, so at equal
  // distance a gourd room wins.
  if (!food)
    for (int32_t room : anthill->GourdRooms) {
      const auto* gourds = Built<C_AH_ROOM_OF_GOURDS>(anthill, room);
      if (gourds && gourds->iStockMiellat > 0) consider(room);
    }
  return nearest;
}

int32_t C_AH_THE_WORK_PREFERENCES::GetLeastFilledStockRoom() const {
  const C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill) return -1;
  // The first round accepts rooms with an efficiency above 24; if none of them has space, the
  // second takes any room.
  for (const bool healthyOnly : {true, false}) {
    int32_t least = -1;
    int32_t lowest = 100;
    for (int32_t room : anthill->StockRooms) {
      const auto* stock = Built<C_AH_ROOM_OF_STOCK>(anthill, room);
      if (!stock || (healthyOnly && stock->Efficiency <= 24)) continue;
      const int32_t capacity = stock->Features ? stock->Features->Heapnumber : 0;
      // Skips rooms without features or heaps, which would otherwise divide by zero below.
      if (capacity <= 0) continue;
      // A whole percentage: 30 samples in a room for 40 give 75. Since the search starts at 100
      // and wants less, a full room is not chosen, and -1 means that all are full.
      const int32_t fill = stock->TotalNbSamples * 100 / capacity;
      if (fill < lowest) {
        lowest = fill;
        least = room;
      }
    }
    if (least != -1) return least;
  }
  return -1;
}

// One preference.

void C_AH_WORK_PREFERENCE::Init(int32_t camp, int32_t kind, C_AH_THE_WORK_PREFERENCES* owner) {
  iCamp = camp;
  iKind = kind;
  lpOwner = owner;
  // Only the local player's panel says which works it offers: a computer camp's works
  // never hang on what this machine's interface shows, so that a headless run and a
  // run with a screen grow the same anthills.
  bAllowThisPreference = camp == CampJoueur ? PreferencePanelHasKind(kind) : kind != WORK_NONE && kind != WORK_NONE_9;
  dwTimeSinceLastPref = 0;
  // -1 means no room yet, which makes the first search in turn begin at the first room of its
  // kind.
  RoomWhereTheWorkIs = RoomWhereStockIs = RoomOfQueen = EggsRoomNearQueen = -1;
  RoomOfEggsOrSolariumToMatureEggs = HatchingRoomNearEggs = RoomOfHatchingToMatureEggs = -1;
  RoomOfGourds = RoomOfGreenflies = -1;
  // The first Building pass adds 1, so it begins at list 0.
  BuildListCursor = -1;
  NextActionToBeDone = 0;
  TypeOfRWTWI = kind == WORK_HARVEST_FOOD || kind == WORK_HARVEST_MATERIAL || kind == WORK_MYCELIUM ? 3
                : kind == WORK_BREEDING                                                             ? 5
                                                                                                    : -1;
}

C_AH_ANTHILL* C_AH_WORK_PREFERENCE::GetAnthill() const { return lpOwner ? lpOwner->GetAnthill() : nullptr; }

void C_AH_WORK_PREFERENCE::Update(int32_t dt, int32_t e) {
  if (!bAllowThisPreference) return;
  // DT_0 to DT_8 serve the emplacements 1 to 9. The first emplacement, the player's or
  // the planner's top work, has no delay of its own and looks for work at every pass.
  const int32_t delay = e >= 1 && e < NB_WORK_PREFERENCES ? WorkPreferenceDelays[e - 1] : 0;
  // With a delay of 10 and a dt of 4 the time reads 4, 8 and 12 after three passes, and the fourth
  // looks for work.
  if (dwTimeSinceLastPref < delay) {
    dwTimeSinceLastPref += dt;
    return;
  }
  bool gave = false;
  switch (iKind) {
    case WORK_HARVEST_FOOD: gave = Harvest(true); break;
    case WORK_HARVEST_MATERIAL: gave = Harvest(false); break;
    case WORK_EGGS: gave = Eggs(); break;
    case WORK_MAINTENANCE: gave = Maintenance(); break;
    case WORK_BUILDING: gave = Building(); break;
    case WORK_HONEYDEW: gave = Honeydew(); break;
    case WORK_MYCELIUM: gave = Mycelium(); break;
    case WORK_BREEDING: gave = Breeding(); break;
    default: break;
  }
  // The wait starts again when an order was given. A fruitless look leaves the time as it is, so
  // the work is tried again at the next pass.
  if (gave) dwTimeSinceLastPref = 0;
}

void C_AH_WORK_PREFERENCE::RegisterWorkerAttribution(int32_t job, GroupOfWorkers* group) {
  if (!group || !lpOwner || iKind < 0 || iKind >= NB_WORK_PREFERENCES) return;
  C_AH_ANTHILL* anthill = GetAnthill();
  const bool suited = WorkerKindOf(*group) == lpOwner->GetWorkerTypeForAction(job);
  // Storing 100 or 0 makes the average of the samples a percentage: three suited groups out of
  // four give 75.
  if (anthill && anthill->lpStatCollectionAdaptWorker) anthill->lpStatCollectionAdaptWorker->AddValue(suited ? 100 : 0);
  if (suited)
    ++lpOwner->NbOfAppropriateWorkersAffectedToPreference[iKind];
  else
    ++lpOwner->NbOfOtherWorkersAffectedToPreference[iKind];
  // Kept with the job so that LowerWorkerCount can later take the group off the same counter it
  // was added to.
  group->Job.bWellSuited = suited ? 1 : 0;
}

// The single way to hand out a job here. The numbers a and b depend on the job, for most a source
// room and a target room, or -1 where there is no second one. False means that no order was given
// and nothing was counted.
bool C_AH_WORK_PREFERENCE::Give(GroupOfWorkers* group, int32_t job, float a, float b, float c) {
  // The searches may find no group, or one that already has an order waiting from earlier in the
  // same pass; both end here without harm to the earlier order.
  if (!group || IsBusy(*group)) return false;
  group->GiveOrder(job, LEVEL_COLONY, a, b, static_cast<uint8_t>(c));
  // Off the free list at once, so that the next work in this pass does not find the group again.
  group->UnregisterFree();
  RegisterWorkerAttribution(job, group);
  return true;
}

int32_t C_AH_WORK_PREFERENCE::StockRoomWithMaterials(int32_t room) const {
  C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill || anthill->StockRooms.empty()) return -1;
  int32_t stock = NearestByRoute(*anthill, room, MULTICLASS_ROOM_OF_STOCK);
  if (stock == -1) return -1;
  const C_MULTICLASSLIST& built = anthill->m_lpmclPlacesBuilt;
  // Starts at the stock room nearest by route and, if it has no materials, goes on in table order
  // and not by distance. Coming back to the first room ends the search with -1.
  for (int32_t first = stock;;) {
    const auto* s = Built<C_AH_ROOM_OF_STOCK>(anthill, stock);
    if (s && !s->MaterialKinds.empty()) return stock;
    stock = built.GetNextOfKindCyclic(stock);
    if (stock == first || stock == -1) return -1;
  }
}

// Sends one group to a zone. The local player's groups are spread evenly over the exploited zones
// from a random start; a computer camp goes down its ranking from the top and limits each zone by
// what is left in it.
bool C_AH_WORK_PREFERENCE::Harvest(bool food) {
  C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill || anthill->StockRooms.empty()) return false;
  C_CAMP_CIVILIZED* camp = lpOwner->GetCamp();
  GroupOfWorkers* group = camp ? camp->FindWorkerGroupForJob(13) : nullptr;
  if (!group || IsBusy(*group)) return false;
  const int32_t noZone = food ? EVENT_NO_FOOD_ZONE : EVENT_NO_MATERIAL_ZONE;
  C_AH_IA_OBSERVATOR* observer = camp->IA_Observator;
  // The count is bounded to the size of the ranking because it is used as an index limit and a
  // divisor below. The unary plus makes the constant a plain int, as std::clamp wants its
  // arguments of one type.
  const int32_t ranked = observer ? std::clamp(observer->iNbRankedZones, 0, +C_AH_IA_OBSERVATOR::MAX_RANKED_ZONES) : 0;
  // With no zone ranked or exploited there is nothing to scan and no share to work out.
  if (ranked == 0 || !lpZRList) {
    SendCampEvent(noZone, iCamp);
    return false;
  }
  const bool computer = camp->IsComputer();
  int32_t share = 0, start = 0;
  if (iCamp == CampJoueur) {
    const int32_t exploited = food ? observer->iNbFoodZones : observer->iNbMaterialZones;
    if (exploited <= 0) {
      SendCampEvent(noZone, iCamp);
      return false;
    }
    const int32_t working = lpOwner->NbOfAppropriateWorkersAffectedToPreference[iKind] +
                            lpOwner->NbOfOtherWorkersAffectedToPreference[iKind];
    // The groups at this work including the new one, divided by the zones and rounded up: 7
    // working and 3 zones give (7 + 1 + 2) / 3 = 3.
    share = (working + 1 + exploited - 1) / exploited;
    // A random start keeps the top zone from getting the first group each time.
    start = win::rand() % ranked;
  }
  const int32_t type = food ? ZONE_FOOD : ZONE_MATERIAL;
  for (int32_t k = 0; k < ranked; ++k) {
    // The observer counts the groups sent to each ranked zone until it ranks them again.
    C_AH_IA_OBSERVATOR::S_RANKED_ZONE& entry = observer->RankedZones[(start + k) % ranked];
    const auto* zone = dynamic_cast<const cZRFoodMaterial*>(lpZRList->GetZone(entry.zone));
    if (!zone || zone->iType != type || !zone->IsExploited(iCamp)) continue;
    int32_t allowed = share;
    // An unreachable zone gets -1, which any count exceeds, so it is skipped. A nearly empty zone
    // allows half its points, 20 left giving 10, and from 62 on the limit stays at 30.
    if (computer)
      allowed = !lpOwner->IsZoneReachable(*zone, *group) ? -1 : zone->iPointsLeft < 62 ? zone->iPointsLeft / 2 : 30;
    if (entry.nbSent > allowed) continue;
    // Counted before the order is given; Give cannot refuse here, since the group was tested at
    // the top and has not been touched since. LowerZoneWorkerCount is the counterpart.
    ++entry.nbSent;
    // The order carries the zone's id, not its position in the ranking, which changes when the
    // zones are ranked again. The last number is 0 for food and 1 for material.
    return Give(group, 13, static_cast<float>(zone->iId), -1.0f, food ? 0.0f : 1.0f);
  }
  SendCampEvent(noZone, iCamp);
  return false;
}

bool C_AH_WORK_PREFERENCE::Building() {
  C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill) return false;
  const int32_t working =
      lpOwner->NbOfAppropriateWorkersAffectedToPreference[iKind] + lpOwner->NbOfOtherWorkersAffectedToPreference[iKind];
  // At most ten groups for each place under construction; with none, the limit is 0 and the work
  // ends here.
  if (working >= 10 * NbPlacesUnderConstruction(*anthill)) return false;
  // The cursor stays on the lists 0 to 29. The lists are served in turn: from the one
  // after the last served, round to the start, so that the lists filled first are not
  // skipped whenever the cursor has passed them.
  BuildListCursor = (BuildListCursor + 1) % C_AH_ANTHILL::NB_BUILD_LISTS;
  // The remainder of a negative number is negative in C++, so a cursor below -1 would otherwise
  // index before the first list.
  if (BuildListCursor < 0) BuildListCursor = 0;
  int32_t list = -1;
  for (int32_t n = 0; n < C_AH_ANTHILL::NB_BUILD_LISTS && list == -1; ++n) {
    // From cursor 29 the lists are tried as 29, 0, 1 and so on up to 28.
    const int32_t i = (BuildListCursor + n) % C_AH_ANTHILL::NB_BUILD_LISTS;
    if (anthill->ListIndiceOfPlaceToBuild[i] && !anthill->ListIndiceOfPlaceToBuild[i]->IsEmpty()) list = i;
  }
  if (list == -1) return false;
  BuildListCursor = list;
  // The place is read but not taken off the list, so later passes can send it more groups.
  RoomWhereTheWorkIs = *anthill->ListIndiceOfPlaceToBuild[list]->Front();
  RoomWhereStockIs = StockRoomWithMaterials(RoomWhereTheWorkIs);
  if (RoomWhereStockIs == -1) return false;
  // The group is sought in the stock room because that is where the job starts, with fetching
  // materials.
  return Give(lpOwner->FindWorkerForAction(RoomWhereStockIs, 15), 15, static_cast<float>(RoomWhereStockIs),
              static_cast<float>(RoomWhereTheWorkIs));
}

// Repairs one room: the queen's when its state keeps her from laying, otherwise the most worn room
// that still has a place for a worker.
bool C_AH_WORK_PREFERENCE::Maintenance() {
  C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill) return false;
  int32_t target = -1;
  auto* queen = Built<C_AH_ROOM_OF_QUEEN>(anthill, anthill->RoomOfQueenWhereQueenIs);
  // The queen's room goes first when it is below 50 and she is too unhappy to lay, even if another
  // room is in a worse state.
  if (queen && queen->QueenTooUnhappyToLay && queen->NbWorkersForMaintenance < MAX_WORKERS_ON_A_ROOM &&
      queen->Efficiency < 50)
    target = queen->INT_ID;
  if (target == -1) {
    // Rooms at 91 or more are left alone. With 95, 80 and 80 the first room at 80 is taken,
    // because a later one must be strictly lower.
    int32_t lowest = 91;
    for (int32_t index = 0; index < NB_AH_ROOMS; ++index) {
      const C_AH_ROOM* room = anthill->GetBuiltRoom(index);
      if (room && room->Efficiency < lowest && room->NbWorkersForMaintenance < MAX_WORKERS_ON_A_ROOM) {
        lowest = room->Efficiency;
        target = index;
      }
    }
  }
  if (target == -1) return false;
  RoomWhereTheWorkIs = target;
  RoomWhereStockIs = StockRoomWithMaterials(target);
  if (RoomWhereStockIs == -1) return false;
  return Give(lpOwner->FindWorkerForAction(RoomWhereStockIs, 16), 16, static_cast<float>(RoomWhereStockIs),
              static_cast<float>(target));
}

// First chooses the rooms, then works out which of five jobs are needed, then gives up to one
// order for each. The needs are settled before the first order, so the orders of this pass do not
// influence one another.
bool C_AH_WORK_PREFERENCE::Eggs() {
  C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill) return false;
  RoomOfQueen = anthill->m_lpmclPlacesBuilt.FindKind(MULTICLASS_ROOM_OF_QUEEN);
  auto* queen = Built<C_AH_ROOM_OF_QUEEN>(anthill, RoomOfQueen);
  if (!queen) return false;
  // The queen is fed honeydew if any can be reached, otherwise ordinary food.
  RoomWhereStockIs = lpOwner->FindNearestStockRoom(RoomOfQueen, false);
  if (RoomWhereStockIs == -1) RoomWhereStockIs = lpOwner->FindNearestStockRoom(RoomOfQueen, true);

  // Tending and moving take the eggs rooms in turn, so that all get attention, while fresh eggs go
  // to the one nearest the queen.
  RoomOfEggsOrSolariumToMatureEggs =
      lpOwner->FindNextRoomOfKind(RoomOfEggsOrSolariumToMatureEggs, MULTICLASS_ROOM_OF_EGGS, -1);
  EggsRoomNearQueen = NearestByRoute(*anthill, RoomOfQueen, MULTICLASS_ROOM_OF_EGGS);
  // No way to an eggs room from the queen's: no eggs are carried.
  if (EggsRoomNearQueen != -1 && Built<C_AH_ROOM>(anthill, EggsRoomNearQueen)->bFull)
    EggsRoomNearQueen = RoomOfEggsOrSolariumToMatureEggs;
  RoomOfHatchingToMatureEggs = lpOwner->FindNextRoomOfKind(RoomOfHatchingToMatureEggs, MULTICLASS_ROOM_OF_HATCHING, -1);
  HatchingRoomNearEggs = NearestByRoute(*anthill, RoomOfEggsOrSolariumToMatureEggs, MULTICLASS_ROOM_OF_HATCHING);
  // Unlike the eggs room above, a missing route also falls back on the hatching room in turn.
  if (HatchingRoomNearEggs == -1 || Built<C_AH_ROOM>(anthill, HatchingRoomNearEggs)->bFull)
    HatchingRoomNearEggs = RoomOfHatchingToMatureEggs;

  auto* eggsInTurn = Built<C_AH_ROOM_OF_EGGS>(anthill, RoomOfEggsOrSolariumToMatureEggs);
  auto* hatchingInTurn = Built<C_AH_ROOM_OF_HATCHING>(anthill, RoomOfHatchingToMatureEggs);
  const auto* eggsNear = Built<C_AH_ROOM>(anthill, EggsRoomNearQueen);
  const auto* hatchingNear = Built<C_AH_ROOM>(anthill, HatchingRoomNearEggs);
  const C_AH_ROOM_TYPES* values = lpTheAnthills ? lpTheAnthills->GetRoomTypes(lpOwner->iRace) : nullptr;
  const float maxFood = values ? values->QueenMaxFoodInRoom : 0.0f;

  const int32_t toTend = hatchingInTurn ? static_cast<int32_t>(hatchingInTurn->HeapsToTend.size()) : 0;
  // One worker for each heap that waits: with 4 heaps and 3 workers one more is sent, with 4
  // workers none.
  const bool nurse = hatchingInTurn && toTend > 0 && hatchingInTurn->NbWorkersOnHeaps < toTend;
  const int32_t atThreshold = eggsInTurn ? static_cast<int32_t>(eggsInTurn->HeapsAtThreshold.size()) : 0;
  const bool tend = eggsInTurn && atThreshold > 0 && eggsInTurn->NbWorkersOnHeaps < atThreshold;
  // Up to two groups for each egg: 3 eggs allow a sixth carrier but no seventh.
  const bool carry =
      eggsNear && !eggsNear->bFull && queen->GetNbEggs() > 0 && queen->NbWorkersTakingEggs < 2 * queen->GetNbEggs();
  // Food is brought once her room is less than half full. Without room types the maximum is 0 and
  // no food is sent.
  const bool feed = RoomWhereStockIs != -1 && queen->fAvailableFood < 0.5f * maxFood &&
                    queen->NbWorkersBringingFood < MAX_WORKERS_ON_A_ROOM;
  const bool move = eggsInTurn && !eggsInTurn->MatureHeaps.empty() && hatchingNear && !hatchingNear->bFull;

  bool gave = false;
  // Tending the hatching room stands outside the rotation below and has first call on the free
  // groups.
  if (nurse)
    gave |= Give(lpOwner->FindWorkerForAction(RoomOfHatchingToMatureEggs, 22), 22,
                 static_cast<float>(RoomOfHatchingToMatureEggs), -1.0f);
  for (int32_t i = 0; i < 5; ++i) {
    // All four jobs are tried, but the starting point shifts. From 3 the order is move, nothing,
    // feed, carry, tend; the value 4 falls to the empty default.
    switch ((NextActionToBeDone + i) % 5) {
      case 0:
        // The group is sought in the room the load goes to, as for jobs 18 and 21, while the order
        // names the source first.
        if (feed)
          gave |= Give(lpOwner->FindWorkerForAction(RoomOfQueen, 19), 19, static_cast<float>(RoomWhereStockIs),
                       static_cast<float>(RoomOfQueen));
        break;
      case 1:
        if (carry)
          gave |= Give(lpOwner->FindWorkerForAction(EggsRoomNearQueen, 18), 18, static_cast<float>(RoomOfQueen),
                       static_cast<float>(EggsRoomNearQueen));
        break;
      case 2:
        if (tend)
          gave |= Give(lpOwner->FindWorkerForAction(RoomOfEggsOrSolariumToMatureEggs, 20), 20,
                       static_cast<float>(RoomOfEggsOrSolariumToMatureEggs), -1.0f);
        break;
      case 3:
        if (move)
          gave |= Give(lpOwner->FindWorkerForAction(HatchingRoomNearEggs, 21), 21,
                       static_cast<float>(RoomOfEggsOrSolariumToMatureEggs), static_cast<float>(HatchingRoomNearEggs));
        break;
      default: break;
    }
  }
  // A new random start, so that when groups are scarce the same job does not take them each time.
  NextActionToBeDone = GetRandomModulo(5);
  return gave;
}

// Two separate works, each able to give one order in the same pass: filling gourds from the food
// in stock, and taking honeydew from the greenflies to a stock room.
bool C_AH_WORK_PREFERENCE::Honeydew() {
  C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill) return false;
  bool gave = false;
  const C_MULTICLASSLIST& built = anthill->m_lpmclPlacesBuilt;
  // Fill the gourds: the next gourd room in turn that has room and not too many
  // workers bringing food.
  int32_t room = lpOwner->FindNextRoomOfKind(RoomOfGourds, MULTICLASS_ROOM_OF_GOURDS, -1);
  for (int32_t first = room; room != -1;) {
    const auto* gourds = Built<C_AH_ROOM_OF_GOURDS>(anthill, room);
    const int32_t n = gourds ? gourds->GetNbGourds() : 0;
    // Two carriers for each gourd: a room with 3 gourds takes a sixth but no seventh.
    if (n > 0 && !gourds->bFull && gourds->NbWorkersBringingFood < 2 * n) break;
    room = built.GetNextOfKindCyclic(room);
    // Back at the starting room, all have been refused, and -1 ends the loop.
    if (room == first) room = -1;
  }
  if (room != -1) {
    // The turn moves on when a suitable room was found, even if no stock or no group turns up for
    // it.
    RoomOfGourds = room;
    const int32_t stock = lpOwner->FindNearestStockRoom(room, true);
    if (stock != -1)
      gave |= Give(lpOwner->FindWorkerForAction(stock, 25), 25, static_cast<float>(stock), static_cast<float>(room));
  }
  // Milk the greenflies.
  room = lpOwner->FindNextRoomOfKind(RoomOfGreenflies, MULTICLASS_ROOM_OF_GREENFLIES, -1);
  for (int32_t first = room; room != -1;) {
    const auto* greenflies = Built<C_AH_ROOM_OF_GREENFLIES>(anthill, room);
    // One milker for each full greenfly, so a room without a full one is passed over.
    if (greenflies && greenflies->NbWorkersOnHeaps < CountFullGreenflies(iCamp, room)) break;
    room = built.GetNextOfKindCyclic(room);
    if (room == first) room = -1;
  }
  if (room != -1) {
    RoomOfGreenflies = room;
    const int32_t stock = lpOwner->GetLeastFilledStockRoom();
    const C_CAMP_CIVILIZED* camp = lpOwner->GetCamp();
    if (stock != -1 && camp)
      gave |= Give(camp->FindWorkerGroupForJob(17), 17, static_cast<float>(room), static_cast<float>(stock));
  }
  return gave;
}

// Picks one mycelium room in turn and offers two jobs there: carrying its samples to a stock room,
// and working on the mushrooms it shows.
bool C_AH_WORK_PREFERENCE::Mycelium() {
  C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill) return false;
  const C_MULTICLASSLIST& built = anthill->m_lpmclPlacesBuilt;
  int32_t room = lpOwner->FindNextRoomOfKind(RoomWhereTheWorkIs, MULTICLASS_ROOM_OF_MYCELIUM, -1);
  // With rooms 5 and 9 both at 0, the loop tries 5, then 9, meets 5 again and settles on 9. A room
  // is still needed then, since it may hold samples although nothing grows.
  for (int32_t first = room, last = room; room != -1;) {
    const C_AH_PLACE* place = anthill->GetBuiltPlace(room);
    if (place && place->fMyceliumValue > 0.0f) break;
    last = room;
    room = built.GetNextOfKindCyclic(room);
    if (room == first) {
      room = last;  // none grows: the last one tried
      break;
    }
  }
  if (room == -1) return false;
  RoomWhereTheWorkIs = room;
  RoomWhereStockIs = lpOwner->GetLeastFilledStockRoom();
  const auto* mycelium = Built<C_AH_ROOM_WITH_HEAPS>(anthill, room);
  const bool samples = mycelium && mycelium->lpHeapManager && mycelium->lpHeapManager->lpSlotlist.iNb_Slot_Inserted > 0;
  const bool mushrooms = MyceliumShowsMushrooms(iCamp, room);
  bool gave = false;
  const bool carryFirst = GetRandomModulo(2) == 0;
  for (int32_t i = 0; i < 2; ++i) {
    // The coin decides which job comes first: if carrying leads, i = 0 carries and i = 1 harvests;
    // otherwise the comparison is false at 0 and true at 1, and the order is reversed. With one
    // free group left this shares it out fairly.
    if ((i == 0) == carryFirst) {
      // Carrying needs a stock room with space; the mushroom job does not, so a full store stops
      // just the first.
      if (RoomWhereStockIs != -1 && samples)
        gave |= Give(lpOwner->FindWorkerForAction(room, 28), 28, static_cast<float>(room),
                     static_cast<float>(RoomWhereStockIs));
    } else if (mushrooms) {
      gave |= Give(lpOwner->FindWorkerForAction(room, 27), 27, static_cast<float>(room), -1.0f);
    }
  }
  return gave;
}

bool C_AH_WORK_PREFERENCE::Breeding() {
  C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill) return false;
  const C_MULTICLASSLIST& built = anthill->m_lpmclPlacesBuilt;
  const int32_t kind = TypeOfRWTWI == MULTICLASS_ROOM_OF_GNATS ? MULTICLASS_ROOM_OF_GNATS : MULTICLASS_ROOM_OF_BEETLES;
  const int32_t other = kind == MULTICLASS_ROOM_OF_GNATS ? MULTICLASS_ROOM_OF_BEETLES : MULTICLASS_ROOM_OF_GNATS;
  // Stays with the kind served last and turns to the other when no room of that kind is built.
  int32_t room = lpOwner->FindNextRoomOfKind(RoomWhereTheWorkIs, kind, other);
  for (int32_t first = room; room != -1;) {
    const C_AH_ROOM* r = anthill->GetBuiltRoom(room);
    if (r && r->NbWorkersBringingFood <= 2) break;
    room = built.GetNextOfKindCyclic(room);
    if (room == first) room = -1;
  }
  if (room == -1) return false;
  // The turn is moved on before the fed test, so a room that is full does not hold up the others:
  // the next try begins after it.
  RoomWhereTheWorkIs = room;
  TypeOfRWTWI = built.GetType(room);
  if (PetRoomIsFed(iCamp, room)) return false;
  // Honeydew first and ordinary food as the substitute, as for the queen.
  int32_t stock = lpOwner->FindNearestStockRoom(room, false);
  if (stock == -1) stock = lpOwner->FindNearestStockRoom(room, true);
  if (stock == -1) return false;
  RoomWhereStockIs = stock;
  const int32_t job = TypeOfRWTWI == MULTICLASS_ROOM_OF_GNATS ? 23 : 24;
  return Give(lpOwner->FindWorkerForAction(stock, 24), job, static_cast<float>(stock), static_cast<float>(room));
}

// --- Harvested zones. ---

namespace {

// Each of the camp's ranked zones whose zone has that id, until `f` says it is enough.
template <class F>
void ForEachRankedZoneWithId(const C_CAMP_CIVILIZED* camp, int32_t id, F f) {
  C_AH_IA_OBSERVATOR* observer = camp ? camp->IA_Observator : nullptr;
  if (!observer || !lpZRList) return;
  // The stored count is bounded so that the loop stays inside the ranking.
  const int32_t ranked = std::clamp(observer->iNbRankedZones, 0, +C_AH_IA_OBSERVATOR::MAX_RANKED_ZONES);
  for (int32_t k = 0; k < ranked; ++k) {
    // The ranking holds positions in the zone list, while jobs hold zone ids, so each entry is
    // resolved to its zone before comparing. An entry whose zone is gone is passed over.
    const cZoneRessource* zone = lpZRList->GetZone(observer->RankedZones[k].zone);
    if (zone && zone->iId == id && !f(observer->RankedZones[k])) return;
  }
}

}  // namespace

int32_t C_AH_THE_WORK_PREFERENCES::GetZoneWorkerCount(int32_t zone) const {
  int32_t sent = 0;
  ForEachRankedZoneWithId(GetCamp(), zone, [&](const C_AH_IA_OBSERVATOR::S_RANKED_ZONE& entry) {
    sent = entry.nbSent;
    // The first match is enough; a zone that is not ranked gives 0.
    return false;
  });
  return sent;
}

void C_AH_THE_WORK_PREFERENCES::LowerZoneWorkerCount(int32_t zone) {
  ForEachRankedZoneWithId(GetCamp(), zone, [](C_AH_IA_OBSERVATOR::S_RANKED_ZONE& entry) {
    // Stops at 0: the counts begin anew when the zones are ranked again, so a group sent before
    // that may report back to a count that no longer includes it.
    if (entry.nbSent > 0) --entry.nbSent;
    return true;
  });
}

bool C_AH_THE_WORK_PREFERENCES::IsZoneReachable(const cZoneRessource& zone, const GroupOfWorkers& group) {
  const ElementGroupe* member = nullptr;
  // The first member found stands for the whole group.
  for (int32_t slot = 0; slot <= group.Members.GetHighestSlot() && !member; ++slot) member = group.Members.Get(slot);
  // Flyers need no path. This comes before the stored answers, which hold for walkers, and is
  // itself not stored.
  if (dynamic_cast<const InsecteVolant*>(member)) return true;
  // The path search is costly, so its answer is kept by zone id and used again for later groups.
  const auto known = ZoneReachable.find(zone.iId);
  if (known != ZoneReachable.end()) return known->second;
  const C_AH_ANTHILL* anthill = GetAnthill();
  const bool reachable =
      anthill &&
      FindPathAroundObstacles(nullptr, anthill->iMapX, anthill->iMapY, static_cast<int32_t>(zone.fCentreX / 100.0f),
                              static_cast<int32_t>(zone.fCentreY / 100.0f), true, false) != PATH_NONE;
  ZoneReachable[zone.iId] = reachable;
  return reachable;
}

// --- Workers sent back. ---

void C_AH_THE_WORK_PREFERENCES::StopWorkersIf(const std::function<bool(const GroupOfWorkers&)>& stops) {
  const C_CAMP_CIVILIZED* camp = GetCamp();
  const T_SLOTLIST* list = camp ? camp->lpWorkersList : nullptr;
  // The ids are copied before any job is ended, because AbandonJob may change the list being
  // walked. Each id is then looked up afresh, so a group that has gone in the meantime is skipped.
  std::vector<int32_t> ids;
  for (int32_t s = list ? list->FirstSlot : -1; s != -1; s = SlotList_next(list, s))
    ids.push_back(WorldIdList_get(list, s));
  for (int32_t id : ids)
    if (auto* group = dynamic_cast<GroupOfWorkers*>(GetGroupFromWorldId(id));
        group && group->Job.iJobCode != 0 && stops(*group))
      group->AbandonJob();
}

void C_AH_THE_WORK_PREFERENCES::StopWorkersOfPreference(int32_t kind) {
  StopWorkersIf([kind](const GroupOfWorkers& group) {
    const S_AH_WORKER_JOB& job = group.Job;
    // A group that already carries something is left to finish, so its load is not lost; those
    // still on their way empty are called back.
    const bool empty = job.iNbLoad == 0;
    switch (kind) {
      case WORK_HARVEST_FOOD: return job.iJobCode == 13 && empty && job.bFood != 0;
      case WORK_HARVEST_MATERIAL: return job.iJobCode == 13 && empty && job.bFood == 0;
      case WORK_EGGS:
        // These two jobs tend heaps and carry no load, so the heap slot tells instead: a group
        // that has one goes on working. They must be tested before the range 18 to 22 below, which
        // contains them.
        if (job.iJobCode == 20 || job.iJobCode == 22) return job.iSlot == -1;
        return job.iJobCode >= 18 && job.iJobCode <= 22 && empty;
      case WORK_MAINTENANCE: return job.iJobCode == 16 && empty;
      case WORK_BUILDING: return job.iJobCode == 15 && empty;
      case WORK_HONEYDEW: return job.iJobCode == 25 && empty;
      case WORK_MYCELIUM: return (job.iJobCode == 27 || job.iJobCode == 28) && empty;
      case WORK_BREEDING: return (job.iJobCode == 23 || job.iJobCode == 24) && empty;
      default: return false;
    }
  });
}

void C_AH_THE_WORK_PREFERENCES::StopWorkersOnTarget(int32_t zone) {
  StopWorkersIf([zone](const GroupOfWorkers& group) {
    // Calls back the harvesters bound for one zone, food and material alike, again sparing those
    // that are loaded.
    return group.Job.iJobCode == 13 && group.Job.iNbLoad == 0 && group.Job.iZone == zone;
  });
}

void C_AH_THE_WORK_PREFERENCES::StopWorkersOfAction(int32_t job) {
  StopWorkersIf([job](const GroupOfWorkers& group) { return group.Job.iJobCode == job && group.Job.iNbLoad == 0; });
}
