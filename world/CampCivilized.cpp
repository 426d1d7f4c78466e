/*
 * Builds, queries and steps the civilized camps. Init sets up a camp's lists, AI parts and,
 * outside a network game, its anthill and territory; Release takes down what the camp owns. The
 * queries walk lists of world ids, so each entry is resolved through GetGroupFromWorldId and a
 * cast, and one that gives no group of the wanted kind reads as null. UpdateCivilizedCamps runs
 * the computer players and the anthills, while UpdateCamps keeps the camps' records and decides
 * when a skirmish ends. Parts depend on the race, the camp kind and the game mode, hence the many
 * null tests.
 */
#include "world/CampCivilized.h"

#include <algorithm>

#include "ai/AnthillIA.h"
#include "ai/ArmyManager.h"
#include "ai/EggsManager.h"
#include "ai/GeneraleIA.h"
#include "ai/Observator.h"
#include "ai/PreferencesManager.h"
#include "ai/Statistiques.h"
#include "ai/Territoire.h"
#include "anthill/Anthill.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/RoomTypes.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/IniVariables.h"
#include "core/Sender.h"
#include "core/Trace.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "platform/win/CrtRandom.h"
#include "render/CameraSarvekliere.h"
#include "save/SaveLoad.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupOfQueen.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/PlayerMessages.h"
#include "world/PlayerOverlays.h"

namespace {

// Slots of a world-id table: the two links, then the id.
struct S_WORLD_ID_SLOT {
  // The two links belong to the slot list; WorldIdList_add writes just the id behind them.
  int32_t next;
  int32_t prev;
  int32_t id;
};

// Anthills lie in the plane of the surface, far outside the map: the players' at
// x = 50000, the computers' at x = 60000, one row of 10000 units per camp.
const float HUMAN_ANTHILL_X = 50000.0f;
const float COMPUTER_ANTHILL_X = 60000.0f;

// A map point that stands for no point.
const float NO_POINT = -10000.0f;

// The skirmish's message when the last enemies are gone and allies remain.
const char* const ALLIANCE_BROKEN_FILE = "Scenarii_TRAD.ini";
const RECT ALLIANCE_BROKEN_RECT = {0, 0, 200, 400};
const int32_t ALLIANCE_BROKEN_FONT = 5;
const int32_t ALLIANCE_BROKEN_TIME = 3000;
const DWORD ALLIANCE_BROKEN_FLAGS = 0x80F;

// Guards each subscript of Allied that comes from a caller.
bool IsCampInRange(int32_t camp) { return camp >= 0 && camp < NB_CAMPS; }

template <class T>
T* GroupOfId(int32_t id) {
  // Null when the id gives no group or the group is of another kind.
  return dynamic_cast<T*>(GetGroupFromWorldId(id));
}

// The group of the first entry of a world-id table, when it is of that kind.
template <class T>
T* FirstGroupOf(const T_SLOTLIST* list) {
  // Looks at the first entry and no further: when that one is of another kind the result is null,
  // whatever follows it.
  if (!list || list->FirstSlot == -1) return nullptr;
  return GroupOfId<T>(WorldIdList_get(list, list->FirstSlot));
}

// The minimap shows the local player where it gained or lost a zone.
void AddZoneMapEvent(int32_t camp, float x, float y) {
  // An event is dropped for want of a point only when both coordinates are NO_POINT.
  if (camp != CampJoueur || (x == NO_POINT && y == NO_POINT)) return;
  PlayerMessages->AddMapEvent(0, static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// lpReseau is read only in a network game; otherwise, or while the count is still 0, the result is
// 1.
int32_t NbNetworkPlayers() { return IsNetworkGame() && lpReseau->iNbPlayers > 0 ? lpReseau->iNbPlayers : 1; }

}  // namespace

T_SLOTLIST* WorldIdList_init(int32_t capacity) {
  // The slot size covers links and id together, and the casts in WorldIdList_add and
  // WorldIdList_get rely on it.
  return SlotList_init(static_cast<int32_t>(sizeof(S_WORLD_ID_SLOT)), capacity, 0);
}

int32_t WorldIdList_add(T_SLOTLIST* list, int32_t id) {
  if (!list) return -1;
  const int32_t slot = SlotList_alloc(list);
  // A result of -1 means that the id was not stored. Otherwise the slot number is the handle to
  // the entry, which WorldIdList_get takes back.
  if (slot == -1) return -1;
  reinterpret_cast<S_WORLD_ID_SLOT*>(list->slots)[slot].id = id;
  return slot;
}

int32_t WorldIdList_get(const T_SLOTLIST* list, int32_t slot) {
  // A freed slot may still hold an old id, so the used mark is tested before it is read.
  if (!list || !SlotList_isUsed(list, slot)) return -1;
  return reinterpret_cast<const S_WORLD_ID_SLOT*>(list->slots)[slot].id;
}

int32_t WorldIdList_count(const T_SLOTLIST* list) { return list ? list->NbInsertedSlots : 0; }

C_CAMP_CIVILIZED::~C_CAMP_CIVILIZED() { Release(); }

// Each pointer goes back to null after its delete, so Release can run on an empty camp and run
// twice, as it does when a camp is initialised again and later destroyed.
void C_CAMP_CIVILIZED::Release() {
  delete lpStatistiques, lpStatistiques = nullptr;
  delete lpTerritoire, lpTerritoire = nullptr;
  if (lpFightersList) SlotList_destroy(lpFightersList), lpFightersList = nullptr;
  delete lpListOfIDOfPrincesses, lpListOfIDOfPrincesses = nullptr;
  delete lpFreeFightersListForAH, lpFreeFightersListForAH = nullptr;
  delete lpNotFreeFightersListForAH, lpNotFreeFightersListForAH = nullptr;
  delete lpFreeFightersListForExt, lpFreeFightersListForExt = nullptr;
  delete lpNotFreeFightersListForExt, lpNotFreeFightersListForExt = nullptr;
  if (lpWorkersList) SlotList_destroy(lpWorkersList), lpWorkersList = nullptr;
  if (lpFreeWorkersList) SlotList_destroy(lpFreeWorkersList), lpFreeWorkersList = nullptr;
  // Present only for the race with castes; the lists go before the array that holds them.
  if (lpFreeWorkersListByCaste) {
    for (int32_t i = 0; i < NB_WORKER_CASTES; ++i) SlotList_destroy(lpFreeWorkersListByCaste[i]);
    delete[] lpFreeWorkersListByCaste;
    lpFreeWorkersListByCaste = nullptr;
  }
  delete IA_Manager, IA_Manager = nullptr;
  delete IA_Anthill, IA_Anthill = nullptr;
  delete IA_Preference, IA_Preference = nullptr;
  delete IA_Eggs, IA_Eggs = nullptr;
  delete IA_General_AH, IA_General_AH = nullptr;
  delete IA_Observator, IA_Observator = nullptr;
  // A camp initialised again starts without zones. No event is sent for the ones dropped here.
  ControlledZoneIds.clear();
}

void C_CAMP_CIVILIZED::Init(const S_CAMP_INIT& init, int32_t mapX, int32_t mapY, int32_t team) {
  // Comes first because the pointers below are overwritten without a delete.
  Release();
  const bool network = IsNetworkGame();
  const int32_t id = init.id;

  // The room types of a race are loaded once and shared by all its camps.
  if (!network && lpTheAnthills && GetRoomTypesIniName(init.race) && !lpTheAnthills->GetRoomTypes(init.race)) {
    C_AH_ROOM_TYPES* types = new C_AH_ROOM_TYPES;
    types->Load(lpTheAnthills->TminAH, lpTheAnthills->TmaxAH, lpTheAnthills->CoefMycDegAH,
                GetRoomTypesIniName(init.race), init.race);
    // Entered in the table once loaded, which also keeps the next camp of this race from loading
    // them again.
    lpTheAnthills->RoomTypesOfRace[init.race] = types;
  }

  iCamp = id;
  iCampType = init.kind;
  iRace = init.race;
  iMapX = mapX;
  iMapY = mapY;
  for (uint8_t& allied : Allied) allied = 0;
  // A camp is its own ally, and BreakAlliance refuses to undo that.
  if (IsCampInRange(id)) Allied[id] = 1;
  dwTimeSinceLastStarvingDeath = 0;

  if (!network) {
    // A saved game may have made this camp's anthill already; a second one is not created then.
    if (lpTheAnthills && !(IsLoadingSavedGame() && lpTheAnthills->GetAnthill(id))) {
      const float x = id < 8 ? HUMAN_ANTHILL_X : COMPUTER_ANTHILL_X;
      // Camps 0..7 and those from 8 on share the same rows in two columns: camp 2 lies at (50000,
      // 30000), camp 10 at (60000, 30000), and camp 7 at y = -20000.
      const float y = static_cast<float>((5 - id % 8) * 10000);
      lpTheAnthills->CreateAnthill(mapX, mapY, x, y, id);
    }
    lpTerritoire = new cTerritoire(id);
  }

  // Follows the creation of the anthill because C_AH_IA is given the result of GetAnthill.
  if (iCampType == CAMP_COMPUTER) {
    IA_Eggs = new C_AH_IA_EggsManager(id);
    IA_Manager = new C_ARMY_MANAGER(id);
    IA_Anthill = new C_AH_IA(GetAnthill());
    IA_Preference = new C_AH_IA_Preferences_Manager(id);
    IA_General_AH = new C_AH_IA_GENERALE(id);
  }

  if (!network) {
    IA_Observator = new C_AH_IA_OBSERVATOR(id);
    IA_Observator->Reset();
  }

  lpWorkersList = WorldIdList_init(NB_CAMP_LIST_SLOTS);
  lpFreeWorkersList = WorldIdList_init(NB_CAMP_LIST_SLOTS);
  // Other races keep a null array, which the caste queries take as no groups.
  if (iRace == RACE_WITH_CASTES) {
    lpFreeWorkersListByCaste = new T_SLOTLIST*[NB_WORKER_CASTES];
    for (int32_t i = 0; i < NB_WORKER_CASTES; ++i) lpFreeWorkersListByCaste[i] = WorldIdList_init(NB_CAMP_LIST_SLOTS);
  }
  lpFightersList = WorldIdList_init(NB_CAMP_LIST_SLOTS);
  // These four lists hold group pointers, unlike lpFightersList, which holds world ids.
  lpFreeFightersListForAH = new C_SLOTLIST<GroupeCombattantesDravonel*>(NB_CAMP_LIST_SLOTS);
  lpFreeFightersListForExt = new C_SLOTLIST<GroupeCombattantesDravonel*>(NB_CAMP_LIST_SLOTS);
  lpNotFreeFightersListForAH = new C_SLOTLIST<GroupeCombattantesDravonel*>(NB_CAMP_LIST_SLOTS);
  lpNotFreeFightersListForExt = new C_SLOTLIST<GroupeCombattantesDravonel*>(NB_CAMP_LIST_SLOTS);
  lpListOfIDOfPrincesses = new C_SLOTLIST<int32_t>(NB_CAMP_LIST_SLOTS);
  lpStatistiques = new cStatistiques(id);
  Team = team;
}

bool C_CAMP_CIVILIZED::IsAllied(int32_t camp) { return IsCampInRange(camp) && Allied[camp] != 0; }

void C_CAMP_CIVILIZED::SetAllied(int32_t camp) {
  if (IsCampInRange(camp)) Allied[camp] = 1;
}

// Changes this camp's side only. To end an alliance on both sides, each camp must be called, as
// UpdateCamps does.
void C_CAMP_CIVILIZED::BreakAlliance(int32_t camp) {
  if (IsCampInRange(camp) && camp != iCamp) Allied[camp] = 0;
}

// The camp's number is also its anthill's number. The anthill is looked up at each call and not
// kept, and callers must expect null.
C_AH_ANTHILL* C_CAMP_CIVILIZED::GetAnthill() const {
  return lpTheAnthills ? lpTheAnthills->GetAnthill(iCamp) : nullptr;
}

GroupOfWorkers* C_CAMP_CIVILIZED::GetFirstWorkerGroup() const { return FirstGroupOf<GroupOfWorkers>(lpWorkersList); }

int32_t C_CAMP_CIVILIZED::GetFreeWorkerGroupCount() const { return WorldIdList_count(lpFreeWorkersList); }

int32_t C_CAMP_CIVILIZED::GetFreeWorkerGroupCountOfCaste(int32_t caste) const {
  // The lists start at the first worker caste, so caste 6 has index 1 when the first is 5.
  const int32_t i = caste - FIRST_WORKER_CASTE;
  if (!lpFreeWorkersListByCaste || i < 0 || i >= NB_WORKER_CASTES) return 0;
  return WorldIdList_count(lpFreeWorkersListByCaste[i]);
}

int32_t C_CAMP_CIVILIZED::CountInsectsOfType(int32_t insectClass) const {
  const C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill || !anthill->CThePreferencesOfLaying) return 0;
  return C_AH_THE_PREFERENCES_OF_LAYING::CountOf(
      anthill->CThePreferencesOfLaying->GetPopulation(C_THE_INSECT_TYPES::GetWorkerType(insectClass)));
}

// Adds population times cost over the laying types and scales the sum to the evaluation time. With
// 100 insects of cost 2 and 50 of cost 4 the sum is 400; times of 600 and 300 give a ratio of 2
// and a need of 800.
int32_t C_CAMP_CIVILIZED::GetFoodNeedPerPeriod() const {
  const C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill || !anthill->CThePreferencesOfLaying) return 0;
  const C_AH_THE_PREFERENCES_OF_LAYING* laying = anthill->CThePreferencesOfLaying;
  // The sum is kept in 64 bits because a population times its cost can exceed 32.
  int64_t sum = 0;
  for (int32_t i = 0; i < laying->GetNbTypes(); ++i) {
    const int32_t type = laying->GetTypeAt(i);
    const C_INSECT_FEATURES* features = lpInsecteTypes ? lpInsecteTypes->GetFeatures(type) : nullptr;
    if (features)
      sum += static_cast<int64_t>(C_AH_THE_PREFERENCES_OF_LAYING::CountOf(laying->GetPopulation(type))) *
             features->FoodCostPerPeriod;
  }
  // A period of 0 in the tuning file would divide by zero: no need is estimated.
  if (IniVariables.FoodNeedEvalTimeInLayCartridges == 0) return 0;
  // Both times become floats before the division, so 3 over 2 gives 1.5 and not 1.
  const float ratio = static_cast<float>(IniVariables.FoodNeedEvaluationTime) /
                      static_cast<float>(IniVariables.FoodNeedEvalTimeInLayCartridges);
  // A broken class table can give costs no counter holds: the need stays within a
  // billion either way.
  const float need = std::clamp(static_cast<float>(sum) * ratio, -1.0e9f, 1.0e9f);
  return RoundHalfAway(need);
}

// Tries the caste preferred for the job, then the first caste, then the others that may do it. A
// race without castes gets its first free group whatever the job.
GroupOfWorkers* C_CAMP_CIVILIZED::FindWorkerGroupForJob(int32_t job) const {
  if (iRace != RACE_WITH_CASTES || !lpFreeWorkersListByCaste) return FirstGroupOf<GroupOfWorkers>(lpFreeWorkersList);

  const C_AH_ANTHILL* anthill = GetAnthill();
  const C_AH_THE_WORK_PREFERENCES* preferences = anthill ? anthill->m_cWorkThePreferences : nullptr;
  // Without work preferences the first caste stands in as the preferred one.
  const int32_t caste = preferences ? preferences->GetWorkerTypeForAction(job) : FIRST_WORKER_CASTE;
  auto firstOfCaste = [this](int32_t c) -> GroupOfWorkers* {
    const int32_t i = c - FIRST_WORKER_CASTE;
    if (i < 0 || i >= NB_WORKER_CASTES) return nullptr;
    return FirstGroupOf<GroupOfWorkers>(lpFreeWorkersListByCaste[i]);
  };

  // The preferred caste and the first caste are taken without asking CanTypeDoAction; just the
  // castes tried last have to pass it.
  if (GroupOfWorkers* group = firstOfCaste(caste)) return group;
  if (caste != FIRST_WORKER_CASTE)
    if (GroupOfWorkers* group = firstOfCaste(FIRST_WORKER_CASTE)) return group;

  // The other castes, from a random one of 6, 7 and 8 round to the same.
  const int32_t start = win::rand() % 3;
  for (int32_t n = 0; n < 3; ++n) {
    const int32_t c = FIRST_WORKER_CASTE + 1 + (start + n) % 3;
    GroupOfWorkers* group = firstOfCaste(c);
    // Without preferences nothing can confirm that a caste may do the job, and no group is given.
    if (group && preferences && preferences->CanTypeDoAction(c, job)) return group;
  }
  return nullptr;
}

GroupeCombattantesDravonel* C_CAMP_CIVILIZED::GetFirstFighterGroup() const {
  return FirstGroupOf<GroupeCombattantesDravonel>(lpFightersList);
}

GroupeCombattantesDravonel* C_CAMP_CIVILIZED::GetNextFighterGroup(const GroupeCombattantesDravonel* group) const {
  // The walk continues from the slot number the group carries, so a group whose slot is no longer
  // in use ends it.
  if (!group || !lpFightersList || !SlotList_isUsed(lpFightersList, group->IdInFightersList)) return nullptr;
  const int32_t next = SlotList_next(lpFightersList, group->IdInFightersList);
  if (next == -1) return nullptr;
  return GroupOfId<GroupeCombattantesDravonel>(WorldIdList_get(lpFightersList, next));
}

// The cursor is a slot number that the caller keeps and passes to GetNextPrincessGroup; the list
// itself remembers no position.
GroupOfPrincess* C_CAMP_CIVILIZED::GetFirstPrincessGroup(int32_t* cursor) const {
  if (!cursor) return nullptr;
  *cursor = lpListOfIDOfPrincesses ? lpListOfIDOfPrincesses->GetFirstSlot() : -1;
  const int32_t* id = lpListOfIDOfPrincesses ? lpListOfIDOfPrincesses->C_SLOTLIST_GetPointeurOnSlot(*cursor) : nullptr;
  return id ? GroupOfId<GroupOfPrincess>(*id) : nullptr;
}

GroupOfPrincess* C_CAMP_CIVILIZED::GetNextPrincessGroup(int32_t* cursor) const {
  if (!cursor || !lpListOfIDOfPrincesses) return nullptr;
  // When the entry under the cursor is gone there is no link to follow, so the walk ends with the
  // cursor at -1.
  if (!lpListOfIDOfPrincesses->C_SLOTLIST_GetPointeurOnSlot(*cursor)) {
    *cursor = -1;
    return nullptr;
  }
  *cursor = lpListOfIDOfPrincesses->GetNextSlot(*cursor);
  const int32_t* id = lpListOfIDOfPrincesses->C_SLOTLIST_GetPointeurOnSlot(*cursor);
  return id ? GroupOfId<GroupOfPrincess>(*id) : nullptr;
}

int32_t C_CAMP_CIVILIZED::GetPrincessGroupCount() const {
  return lpListOfIDOfPrincesses ? lpListOfIDOfPrincesses->iNb_Slot_Inserted : 0;
}

// Worker groups are counted in their own camp's anthill alone; another anthill's number gives 0.
int32_t C_CAMP_CIVILIZED::CountWorkersInAnthill(int32_t anthill) const {
  if (anthill != -1 && anthill != iCamp) return 0;
  // -1 stands for the camp's own anthill, as its number does.
  const int32_t situation = iCamp + 1;
  int32_t count = 0;
  if (!lpWorkersList) return 0;
  for (int32_t slot = lpWorkersList->FirstSlot; slot != -1; slot = SlotList_next(lpWorkersList, slot)) {
    const GroupOfWorkers* group = GroupOfId<GroupOfWorkers>(WorldIdList_get(lpWorkersList, slot));
    // Adds insects and not groups.
    if (group && group->iSituation == situation) count += group->GetMemberCount();
  }
  return count;
}

// Unlike the worker count, this one also takes anthills of other camps, where fighters may be.
int32_t C_CAMP_CIVILIZED::CountFightersInAnthill(int32_t anthill) const {
  int32_t count = 0;
  if (!lpFightersList) return 0;
  for (int32_t slot = lpFightersList->FirstSlot; slot != -1; slot = SlotList_next(lpFightersList, slot)) {
    const GroupeCombattantesDravonel* group =
        GroupOfId<GroupeCombattantesDravonel>(WorldIdList_get(lpFightersList, slot));
    if (!group) continue;
    // -1 accepts a group in whichever anthill, since iSituation is above 0 there; anthill 2 asks
    // for exactly 3.
    if (anthill == -1 ? group->iSituation > 0 : group->iSituation == anthill + 1) count += group->GetMemberCount();
  }
  return count;
}

// The zone is in the list before the event goes out. The index returned holds until an earlier
// zone is removed; the zone is not checked for being listed already.
int32_t C_CAMP_CIVILIZED::AddControlledZone(int32_t zone, float x, float y) {
  ControlledZoneIds.push_back(zone);
  SendCampEvent(EVENT_CONTROLLED_ZONE_GAINED, iCamp);
  AddZoneMapEvent(iCamp, x, y);
  return GetControlledZoneCount() - 1;
}

// Takes out the first match and gives the index it had, or -1 when the zone is not listed. From
// zones 4, 7, 9, removing 7 gives 1 and moves 9 down to index 1.
int32_t C_CAMP_CIVILIZED::RemoveControlledZone(int32_t zone, float x, float y) {
  int32_t index = -1;
  for (int32_t i = 0; i < GetControlledZoneCount(); ++i) {
    if (ControlledZoneIds[static_cast<size_t>(i)] != zone) continue;
    ControlledZoneIds.erase(ControlledZoneIds.begin() + i);
    index = i;
    // The erase shifts the entries behind it, so the loop stops rather than go on with a stale
    // index.
    break;
  }
  SendCampEvent(EVENT_CONTROLLED_ZONE_LOST, iCamp);
  AddZoneMapEvent(iCamp, x, y);
  return index;
}

bool IsComputerCamp(int32_t camp) {
  const C_CAMP_CIVILIZED* civilized = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  // A number without a civilized camp counts as no computer.
  return civilized && civilized->IsComputer();
}

void UpdateCivilizedCamps(int ms) {
  NoteTrace("UpdateCivilizedCamps", ms);
  if (!lpTheCamps) return;
  const bool tutorial = lpNiveaux && lpNiveaux->iTutorial != 0;
  for (int32_t id = 0; id < NB_CIVILIZED_CAMPS; ++id) {
    C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(id);
    if (!camp) continue;
    // The AI runs before the anthill's own updates and before the test for an anthill, so a
    // computer camp without one is still updated.
    if (camp->IsComputer()) {
      if (camp->IA_Anthill) camp->IA_Anthill->Update(ms);
      if (camp->IA_General_AH) camp->IA_General_AH->Update();
    }
    C_AH_ANTHILL* anthill = camp->GetAnthill();
    if (!anthill) continue;
    if (anthill->iPrincessMutating != -1) {
      // In a network game a princess killed while she changes leaves her mark behind (her
      // destructor keeps it): a mark naming no princess of this camp still changing is
      // dropped here, at the same step on every machine, so the colony may crown another.
      GroupOfPrincess* princess = GroupOfId<GroupOfPrincess>(anthill->iPrincessMutating);
      if (princess && princess->Camp == id && princess->bMutating)
        princess->UpdateMutation(ms);
      else
        anthill->iPrincessMutating = -1;
    }
    // Landslides run only in an anthill somebody watches, and not in a tutorial. Building work
    // below goes on in both cases.
    if (IsAnthillWatched(id, NbNetworkPlayers()) && !tutorial) anthill->UpdateLandslides(ms);
    anthill->UpdatePlacesUnderConstruction(ms);
    anthill->UpdateBuiltPlaces(ms);
  }
}

// The first loop updates each camp and notes whether an enemy of the local player still stands;
// the rest runs only in a skirmish where none does.
void UpdateCamps(int ms) {
  NoteTrace("UpdateCamps", ms);
  if (!lpTheCamps) return;
  const bool network = IsNetworkGame();
  bool enemyStands = false;
  for (int32_t id = 0; id < NB_CIVILIZED_CAMPS; ++id) {
    C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(id);
    if (!camp) continue;
    C_AH_ANTHILL* anthill = camp->GetAnthill();
    if (!network) {
      if (camp->lpTerritoire) camp->lpTerritoire->Update(ms);
      if (camp->IA_Observator) camp->IA_Observator->Update(ms);
      if (anthill) anthill->UpdateWorkAndFoodNeeds(ms);
      if (camp->lpStatistiques) camp->lpStatistiques->TakeSample();
    }
    // Counts milliseconds in network games too. Init sets it to 0.
    camp->dwTimeSinceLastStarvingDeath += static_cast<uint32_t>(ms);
    if (bSkirmish && id != CampJoueur && !camp->IsAllied(CampJoueur)) {
      // An enemy stands while it has a queen group or at least one group in its fighter list;
      // workers alone do not keep it in the game.
      if ((anthill && anthill->lpQueenGroup) || WorldIdList_count(camp->lpFightersList) > 0) enemyStands = true;
    }
  }
  if (!bSkirmish || enemyStands) return;

  // No enemy is left: the player's allies become its enemies, and only when none
  // is left to turn is the game won.
  C_CAMP_CIVILIZED* local = lpTheCamps->GetCivilizedCamp(CampJoueur);
  bool broken = false;
  for (int32_t id = 0; id < NB_CIVILIZED_CAMPS; ++id) {
    C_CAMP_CIVILIZED* camp = id == CampJoueur ? nullptr : lpTheCamps->GetCivilizedCamp(id);
    if (!camp || !camp->IsAllied(CampJoueur)) continue;
    // Both sides are broken, so that each camp's own table agrees that they are enemies now.
    camp->BreakAlliance(CampJoueur);
    if (local) local->BreakAlliance(id);
    broken = true;
  }
  // Leaving here puts off the victory: the next call judges the former allies as enemies. If one
  // of them has a queen or fighters, the skirmish goes on; if none does, no alliance is left to
  // break and that call ends the game.
  if (broken) {
    char text[512];
    cIniFile ini(ALLIANCE_BROKEN_FILE, nullptr, 1024);
    ini.GetString("3000", "MSG", "", text);
    PlayerOverlays->ShowText(ALLIANCE_BROKEN_FONT, text, ALLIANCE_BROKEN_RECT, -1, ALLIANCE_BROKEN_TIME,
                             ALLIANCE_BROKEN_FLAGS);
    return;
  }
  // Reached when no enemy stands and no ally was left to turn.
  bEndOfGame = 1;
  iNextPage = VictoryMultiPage;
}
