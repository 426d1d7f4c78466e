/*
 * Keeps one camp's anthill as places on a fixed lattice, where indices below NB_AH_ROOMS are rooms
 * and the rest are corridors. A build order finds a way, creates its missing places as building
 * places and queues them; completion pops the queue, makes the built place and deletes the
 * building one. Creating a place clears the route tables and links it with its neighbours on both
 * sides. Init gives the camp, origin and statistics these steps use, so it comes first. The rest
 * answers ground queries, keeps running figures and steps the places each frame.
 */
#include "anthill/Anthill.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ai/GeneraleIA.h"
#include "ai/Statistiques.h"
#include "anthill/BuildMarker.h"
#include "anthill/Corridor.h"
#include "anthill/DiscoMode.h"
#include "anthill/LayCycle.h"
#include "anthill/Place.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/Room.h"
#include "anthill/RoomFeatures.h"
#include "anthill/RoomKinds.h"
#include "anthill/RoomOfStock.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/IniVariables.h"
#include "core/Sender.h"
#include "core/Trace.h"
#include "net/Reseau.h"
#include "platform/win/MessageBox.h"
#include "render/Lumiere.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "surface/Terrain.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupOfQueen.h"
#include "world/GroupOfWorkers.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/PlayerMessages.h"
#include "world/PlayerPanels.h"
#include "world/PlayerView.h"
#include "world/TheCamps.h"

// First and last type of each race, both inclusive. The ranges follow on without gaps: race 2 has
// types 6 to 11 and race 3 starts at 12. Changing one table means changing the other.
const int32_t C_AH_ANTHILL::FirstTypeOfRaceTable[8] = {0, 3, 6, 12, 16, 22, 41, 46};
const int32_t C_AH_ANTHILL::LastTypeOfRaceTable[8] = {2, 5, 11, 15, 21, 40, 45, 52};
// Not indexed by race: entry 0 is type 33, which lies in race 5's range 22 to 40. Init therefore
// searches the whole list for each type.
const int32_t C_AH_ANTHILL::QueenTypes[8] = {33, 1, 4, 9, 15, 20, 43, 50};
const char* const C_AH_ANTHILL::LayoutFiles[8] = {
    "ANTHILL_Abeilles.ini", "ANTHILL_Guepes.ini",  "ANTHILL_Moissonneuses.ini", "ANTHILL_Naines.ini",
    "ANTHILL_Rouges.ini",   "ANTHILL_Rousses.ini", "ANTHILL_Termites.ini",      "ANTHILL_Tisserantes.ini"};

namespace {

// Divisor that turns the step between two neighbouring centres into a direction. A door point
// falls exactly on the room's radius only where the centres are this far apart.
const float LATTICE_EDGE = 247.0f;
const float PI_2 = 1.57079633f;
// Code of the rooms that only lie on the way to an ordered one.
const int32_t WAY_ROOM_CODE = 13;

// Accepts null, so a lookup that may find no place can be passed straight in; callers test the one
// result for both cases.
C_AH_ROOM* AsRoom(C_AH_PLACE* place) { return place ? place->AsRoom() : nullptr; }

// The turn that lays a corridor's local y from its first room to its second.
float CorridorRotation(const C_AH_PLACE& corridor) {
  const C_AH_JUNCTION* a = corridor.GetJunction(0);
  const C_AH_JUNCTION* b = corridor.GetJunction(1);
  // The ends are read from the lattice, not from the tables of places, so a corridor can be turned
  // before either of its rooms exists.
  const C_AH_PATTERN_OF_PLACE* from = a ? lpTheAnthills->GetLatticePlace(a->Adjacent) : nullptr;
  const C_AH_PATTERN_OF_PLACE* to = b ? lpTheAnthills->GetLatticePlace(b->Adjacent) : nullptr;
  if (!from || !to) return 0.0f;
  // atan2 measures from the x axis while the floor runs along local y, hence the quarter turn
  // taken off. A second room straight along +y gives 0; one straight along +x gives -PI_2.
  return std::atan2(to->y - from->y, to->x - from->x) - PI_2;
}

}  // namespace

C_AH_ANTHILL::C_AH_ANTHILL()
    : RouteTables(std::make_unique<C_AH_ROUTE_TABLES>()),
      CThePreferencesOfLaying(new C_AH_THE_PREFERENCES_OF_LAYING),
      m_cWorkThePreferences(new C_AH_THE_WORK_PREFERENCES) {
  // The kinds come before any place can be created: NewPlace falls back to a plain place for a
  // kind that is not installed.
  InstallAnthillKinds();
  m_lpmclPlacesBuilding.Init(NB_PLACES);
  m_lpmclPlacesBuilt.Init(NB_PLACES);
  // -1 marks an empty entry, since 0 is a valid place index.
  for (int32_t& entry : IndicePlaceBuildingEnCours) entry = -1;
}

C_AH_ANTHILL::~C_AH_ANTHILL() {
  // Done first, while both tables still hold their places.
  Release3DObjects();
  m_lpmclPlacesBuilding.DeleteAll();
  m_lpmclPlacesBuilt.DeleteAll();
  delete CThePreferencesOfLaying;
  delete m_cWorkThePreferences;
  DeleteIcon();
}

// Starts the anthill afresh for a camp: work lists, stocks, figures and statistics are all reset,
// and the map cell and underground origin are set. Place coordinates are relative to that origin;
// ground queries in world coordinates take it off or add it.
void C_AH_ANTHILL::Init(int32_t mapX, int32_t mapY, int32_t camp, float radius, float originX, float originY) {
  InAndOutPlaceID = 0;
  SetKindFlag(KIND_ANTHILL);
  iCamp = camp;
  bWorkersStayInAnthill = 0;
  for (int32_t& d : LayDurationOfType) d = 0;
  RoomOfQueenWhereQueenIs = -1;
  lpQueenGroup = nullptr;
  iPrincessMutating = -1;
  iRace = lpTheCamps ? lpTheCamps->GetCampRace(camp) : -1;
  FirstTypeOfRace = IsRace(iRace) ? FirstTypeOfRaceTable[iRace] : 0;
  // An invalid race gets the range 0 to -1, which makes the loop over types below run zero times.
  LastTypeOfRace = IsRace(iRace) ? LastTypeOfRaceTable[iRace] : -1;
  // Race 5 lays in the order of the units panel's rows; other races, and race 5
  // without an interface, lay the race's types, the queens left out.
  CThePreferencesOfLaying->Clear();
  CThePreferencesOfLaying->iCamp = camp;
  // The panel is asked only for the race with castes. When it answers false the loop below fills
  // the list instead, so the preferences are never filled from both sources.
  const bool panelOrder = iRace == RACE_WITH_CASTES && CThePreferencesOfLaying->AddUnitsPanelTypes();
  for (int32_t type = FirstTypeOfRace; type <= LastTypeOfRace && !panelOrder; ++type) {
    // Race 2, for example, adds 6, 7, 8, 10 and 11: type 9 is found among the queens.
    bool queen = false;
    for (int32_t q : QueenTypes) queen = queen || q == type;
    if (!queen) CThePreferencesOfLaying->AddType(type);
  }
  for (auto& list : ListIndiceOfPlaceToBuild) list.reset();
  for (int32_t& entry : IndicePlaceBuildingEnCours) entry = -1;
  m_lpmclPlacesBuilding.Init(NB_PLACES);
  m_lpmclPlacesBuilt.Init(NB_PLACES);
  iMapX = mapX;
  iMapY = mapY;
  NbBuiltRooms = NbBuildingRooms = 0;
  // Reads iMapX and iMapY, so it must follow their assignment.
  PlaceOnSurface();
  fRadius = radius;
  fSquaredRadius = radius * radius;
  OrigineAH[0] = originX;
  OrigineAH[1] = originY;
  OrigineAH[2] = ORIGIN_Z;
  // The constructor already made a set of preferences without camp or race; it is freed before the
  // real one replaces it.
  delete m_cWorkThePreferences;
  m_cWorkThePreferences = new C_AH_THE_WORK_PREFERENCES(camp, iRace);
  LayCycles = std::make_unique<C_AH_THE_LAY_CYCLES>(camp);
  bAlreadyOneStockBuilt = 0;
  TotalFoodStock = TotalFoodSamples = TotalMiellatStock = TotalMiellatSamples = 0;
  TotalMaterialsStock = TotalMaterialsSamples = 0;
  StockRooms.clear();
  GourdRooms.clear();
  UsedFood.clear();
  // Starts very high so that the first call of UpdateWorkAndFoodNeeds already passes the refresh
  // time, unless that is set higher still.
  TimeSinceLastAHFoodNeedsUpdate = 10000000;
  UsedFoodOnLastPeriod = 0;
  AverageOfLayCycleDuration = 0;
  const int32_t n = lpTheAnthills ? lpTheAnthills->iNbOfLayCyclesForAverageLayDuration : 10;
  // Zeros stand for cycles not yet measured. A setting of zero or less leaves the vector empty,
  // which AddLayCycleDuration checks for.
  DurationsOfLastLayCycles.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
  iIndexOnDurationsOfLayCycles = 0;
  lpStatCollectionAdaptWorker = std::make_unique<cStatCollection<int32_t>>(
      lpTheAnthills ? lpTheAnthills->NbOfWorkerAttributionsForAverageGoodAttribution : 100);
  lpStatCollectionBuildRoomTime = std::make_unique<cStatCollection<uint32_t>>(
      lpTheAnthills ? lpTheAnthills->NbOfBuildingsForAverageConstructionTime : 1);
  for (uint32_t& date : lpStartConstructionDate) date = 0;
  CreateIcon(2);
  bIsDiscoveredByPlayer = camp == CampJoueur ? 1 : 0;
}

// A map cell is 100 world units wide: cell (12, 7) gives x 1200 and y 700. Without a terrain the
// height is 0.
void C_AH_ANTHILL::PlaceOnSurface() {
  vCurrentPos[0] = static_cast<float>(iMapX) * 100.0f;
  vCurrentPos[1] = static_cast<float>(iMapY) * 100.0f;
  vCurrentPos[2] = sol ? sol->GetHauteur(vCurrentPos[0], vCurrentPos[1]) : 0.0f;
}

C_AH_PLACE* C_AH_ANTHILL::GetBuiltPlace(int32_t index) const { return m_lpmclPlacesBuilt.GetObjectAsPlace(index); }
C_AH_PLACE* C_AH_ANTHILL::GetBuildingPlace(int32_t index) const {
  return m_lpmclPlacesBuilding.GetObjectAsPlace(index);
}
// The built place wins. This matters in CompleteConstruction, where both tables hold the same
// index for a moment.
C_AH_PLACE* C_AH_ANTHILL::GetPlace(int32_t index) const {
  C_AH_PLACE* place = GetBuiltPlace(index);
  return place ? place : GetBuildingPlace(index);
}
C_AH_ROOM* C_AH_ANTHILL::GetBuiltRoom(int32_t index) const { return AsRoom(GetBuiltPlace(index)); }

// A place still under construction counts as none here and gives -1.
int32_t C_AH_ANTHILL::GetBuiltPlaceAt(float x, float y) const {
  const int32_t index = lpTheAnthills ? lpTheAnthills->GetPlaceIndexFromPos(x, y) : -1;
  return GetBuiltPlace(index) ? index : -1;
}

// Building places.

C_AH_PLACE* C_AH_ANTHILL::NewPlace(C_MULTICLASSLIST& table, int32_t index, int32_t code, int32_t camp, int32_t create,
                                   bool built) {
  // With create at zero the object must already be in the table; it is only set up again, and
  // neither the room counters nor the score move.
  if (index < 0 || index >= NB_PLACES || !lpTheAnthills) return nullptr;
  // The index alone decides what is a corridor. For one, the code passed in is neither checked nor
  // used.
  const bool corridor = index >= NB_AH_ROOMS;
  if (!corridor && (code < 0 || code > LAST_ROOM_CODE)) return nullptr;
  if (create) {
    int32_t kind = corridor ? MULTICLASS_CORRIDOR : lpTheAnthills->GetPlaceKindOfRoomCode(code);
    if (!C_MULTICLASSLIST::IsKindInstalled(kind)) kind = MULTICLASS_PLACE;
    // Nothing has been counted yet at this point, so a failed creation leaves the counters right.
    if (table.CreateObject(index, kind) == -1) return nullptr;
  }
  C_AH_PLACE* place = table.GetObjectAsPlace(index);
  if (!place) return nullptr;
  m_isaveIndiceSlotRoom = index;
  if (corridor) {
    place->Init(index, ROOM_CODE_CORRIDOR, camp);
  } else if (C_AH_ROOM* room = AsRoom(place)) {
    // The counter follows the table the room goes into, and only a new object counts.
    if (create) ++(built ? NbBuiltRooms : NbBuildingRooms);
    room->InitRoom(index, code, camp, built ? 1 : 0);
    const C_CAMP_CIVILIZED* owner = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
    // A room a saved game brings back was counted when it was first built.
    if (create && built && owner && owner->lpStatistiques) owner->lpStatistiques->AddValue(STATS_SCORE_BUILT, 1);
  } else {
    if (create) ++(built ? NbBuiltRooms : NbBuildingRooms);
    place->Init(index, code, camp);
  }
  place->CopyPattern(*lpTheAnthills->Lattice[index]);
  // Written after the pattern is copied, so the ordered type and camp are the values that stay.
  place->PlaceType = corridor ? ROOM_CODE_CORRIDOR : code;
  place->iCamp = camp;
  // A corridor's floor runs along its local y: turned to lie from one of its rooms to
  // the other, whether or not its model is shown.
  if (corridor) place->fZRotation = CorridorRotation(*place);
  place->InitConstruction();
  return place;
}

// Links a new place with its neighbours in both directions. Each junction holds the state of the
// place at its far end: a corridor begun beside a built room gets STATE_BUILT on its own junction,
// and the room's junction back gets STATE_BUILDING.
void C_AH_ANTHILL::LinkToNeighbours(C_AH_PLACE* place, bool built) {
  const float r = place->GetRadius();
  for (int32_t i = 0; i < NB_JUNCTIONS; ++i) {
    C_AH_JUNCTION* junction = place->GetJunction(i);
    if (!junction) continue;
    // The built table is looked at first, so a neighbour present in both tables counts as built.
    C_AH_PLACE* other = GetBuiltPlace(junction->Adjacent);
    int32_t state = C_AH_JUNCTION::STATE_BUILT;
    if (!other) {
      other = GetBuildingPlace(junction->Adjacent);
      state = C_AH_JUNCTION::STATE_BUILDING;
    }
    const C_AH_PATTERN_OF_PLACE* slot = lpTheAnthills->GetLatticePlace(junction->Adjacent);
    if (!other) {
      // Nothing stands there yet. The neighbour will set this junction itself, through its own
      // call, when it is created.
      junction->StateTemp = C_AH_JUNCTION::STATE_NOTHING;
      // A built room still faces where its neighbours will be.
      if (built && place->IsRoom() && slot) {
        junction->DoorX = place->x + (slot->x - place->x) * r / LATTICE_EDGE;
        junction->DoorY = place->y + (slot->y - place->y) * r / LATTICE_EDGE;
      }
      continue;
    }
    junction->StateTemp = state;
    if (!place->IsCorridor()) {
      // The door lies on the way to the neighbour's centre at the room's radius: with a radius of
      // 100 and the neighbour 247 away along x, it is 100 from the centre.
      junction->DoorX = place->x + (other->x - place->x) * r / LATTICE_EDGE;
      junction->DoorY = place->y + (other->y - place->y) * r / LATTICE_EDGE;
    }
    for (int32_t k = 0; k < NB_JUNCTIONS; ++k) {
      C_AH_JUNCTION* back = other->GetJunction(k);
      // Finds the neighbour's junction that leads back here, whose position in its list may differ
      // from i.
      if (!back || back->Adjacent != place->INT_ID) continue;
      back->StateTemp = built ? C_AH_JUNCTION::STATE_BUILT : C_AH_JUNCTION::STATE_BUILDING;
      // A corridor has no door point of its own: both ends of the link share the point worked out
      // from the room. Here the corridor is the neighbour and takes this room's door.
      if (other->IsCorridor()) {
        back->DoorX = junction->DoorX;
        back->DoorY = junction->DoorY;
      } else {
        const float r2 = other->GetRadius();
        back->DoorX = other->x + (place->x - other->x) * r2 / LATTICE_EDGE;
        back->DoorY = other->y + (place->y - other->y) * r2 / LATTICE_EDGE;
      }
      // The opposite case: the new place is the corridor, so it takes the door just computed for
      // the neighbouring room. It must therefore come after the back junction is filled.
      if (place->IsCorridor()) {
        junction->DoorX = back->DoorX;
        junction->DoorY = back->DoorY;
      }
    }
  }
}

C_AH_PLACE* C_AH_ANTHILL::CreateBuildingPlace(int32_t index, int32_t code, int32_t camp, int32_t create) {
  C_AH_PLACE* place = NewPlace(m_lpmclPlacesBuilding, index, code, camp, create, false);
  if (!place) return nullptr;
  // CompleteConstruction subtracts this date to get the building time; corridors are left out of
  // that average.
  if (place->IsRoom()) lpStartConstructionDate[index] = static_cast<uint32_t>(Time.GetElapsed());
  // Stored routes were worked out without this place, so they are dropped before anything asks for
  // a way again.
  ClearRouteTables();
  LinkToNeighbours(place, false);
  TurnRooms();
  PlayerView->PaintAnthillMapPlace(iCamp, index, false);
  // A place that already has a marker keeps it. The rotation is ready by now, since NewPlace has
  // turned the corridors.
  if (!place->BuildMarker) {
    place->BuildMarker = new C_AH_BUILD_MARKER;
    place->BuildMarker->fRotation = place->fZRotation;
  }
  CreateConstructionSite(place);
  RefreshDoors(index);
  return place;
}

C_AH_PLACE* C_AH_ANTHILL::CreateBuiltPlace(int32_t index, int32_t code, int32_t camp, int32_t create, float health) {
  C_AH_PLACE* place = NewPlace(m_lpmclPlacesBuilt, index, code, camp, create, true);
  if (!place) return nullptr;
  ClearRouteTables();
  LinkToNeighbours(place, true);
  TurnRooms();
  PlayerView->PaintAnthillMapPlace(iCamp, index, true);
  if (auto* gourds = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(place)) gourds->PlaceGourdSpots(this);
  LoadPlaceModel(place);
  // A health of -1 leaves the place with the value its set-up gave it.
  if (health != -1.0f) {
    if (C_AH_ROOM* room = AsRoom(place))
      room->ChangeHealth(health, this);
    else
      place->SetHealth(health);
  }
  // The view made the lights with the model; a place it does not show keeps one
  // light, which lights nothing until the view comes.
  if (!place->GetFirstLight()) place->CreateLight();
  if (place->IsCorridor()) static_cast<C_AH_CORRIDOR*>(place)->UpdateHealth(this);
  RefreshDoors(index);
  // A computer camp's defence keeps a danger record for every built place; a saved
  // game brings its records back with the computer player.
  C_CAMP_CIVILIZED* civilized = lpTheCamps ? lpTheCamps->GetCivilizedCamp(iCamp) : nullptr;
  // Skipped when create is zero, so a place brought back does not get a second record.
  if (create && civilized && civilized->IA_General_AH) civilized->IA_General_AH->AddPlace(index);
  return place;
}

// Moves the two registers and the duty to delete them. The target first frees its own, if it owns
// them; the source keeps its pointers but no longer owns what they point to.
void C_AH_ANTHILL::GiveRegisters(C_AH_PLACE* from, C_AH_PLACE* to) {
  if (!from || !to || from == to) return;
  if (to->BMustDeleteMyC_SlotLists) {
    delete to->lpObjectRegister;
    delete to->lpInsectRegister;
  }
  to->lpObjectRegister = from->lpObjectRegister;
  to->lpInsectRegister = from->lpInsectRegister;
  to->BMustDeleteMyC_SlotLists = from->BMustDeleteMyC_SlotLists;
  from->BMustDeleteMyC_SlotLists = 0;
}

C_AH_PLACE* C_AH_ANTHILL::CompleteConstruction(int32_t index) {
  C_AH_PLACE* old = GetBuildingPlace(index);
  // Also the answer for a place that is already complete, so a second call does nothing.
  if (!old) return nullptr;
  if (old->IsRoom())
    lpStatCollectionBuildRoomTime->AddValue(static_cast<uint32_t>(Time.GetElapsed()) - lpStartConstructionDate[index]);
  const int32_t list = FindBuildListOf(index);
  // Only a place at the front of a list is popped, which brings the next entry of that list to the
  // front. An emptied list is freed so that a later order can take it.
  if (list != -1) {
    ListIndiceOfPlaceToBuild[list]->Pop();
    if (ListIndiceOfPlaceToBuild[list]->IsEmpty()) ListIndiceOfPlaceToBuild[list].reset();
  }
  // The new place stands beside the old one for a moment: its registers come from it.
  C_AH_PLACE* place = CreateBuiltPlace(index, old->PlaceType, old->iCamp, 1, old->fHealth);
  // Moves the units' registers over, so that those standing in the building place are still
  // registered once it is built.
  GiveRegisters(old, place);
  if (IsShownInView()) IncludePlaceObjectsInLight(place);
  // The registers now belong to the new place, so the old one must let go of them before it is
  // deleted below.
  old->lpObjectRegister = nullptr;
  old->lpInsectRegister = nullptr;
  ReleaseBuildingPlace3D(old);
  m_lpmclPlacesBuilding.Delete(index);
  return place;
}

// Looks at the front entries only: a place waiting further back in a list gives -1.
int32_t C_AH_ANTHILL::FindBuildListOf(int32_t place) const {
  for (int32_t i = 0; i < NB_BUILD_LISTS; ++i) {
    const C_FIFO<int32_t>* list = ListIndiceOfPlaceToBuild[i].get();
    if (list && list->Front() && *list->Front() == place) return i;
  }
  return -1;
}

// Takes the first list that is free or already headed by this place. If list 0 is headed by place
// 12 and list 1 is empty, place 30 gets list 1 while place 12 gets list 0.
int32_t C_AH_ANTHILL::ChooseBuildList(int32_t place) {
  for (int32_t i = 0; i < NB_BUILD_LISTS; ++i) {
    const C_FIFO<int32_t>* list = ListIndiceOfPlaceToBuild[i].get();
    if (!list || list->IsEmpty() || (list->Front() && *list->Front() == place)) return i;
  }
  // Every list is busy with other places: the order queues behind the first one.
  return 0;
}

// Has two quite different results. A room already built is replaced at once by one of the new
// code, with no construction; otherwise the place and the missing part of the way to it are queued
// for building.
void C_AH_ANTHILL::OrderBuildPlace(int32_t place, int32_t code, int32_t camp) {
  if (place < 0 || place >= NB_PLACES) return;
  if (C_AH_PLACE* old = GetBuiltPlace(place)) {
    // Tested before anything is deleted, so a corridor or an invalid code leaves the existing
    // place untouched.
    if (place >= NB_AH_ROOMS || code < 0 || code > LAST_ROOM_CODE) return;
    // The units standing in the room stay registered in the new one.
    C_SLOTLIST<C_LOCATED_OBJECT*>* objects = old->lpObjectRegister;
    C_SLOTLIST<ObjetMonde*>* insects = old->lpInsectRegister;
    const uint8_t owned = old->BMustDeleteMyC_SlotLists;
    // Takes the ownership away from the old room, so that deleting it does not free the registers
    // saved above.
    old->BMustDeleteMyC_SlotLists = 0;
    m_lpmclPlacesBuilt.Delete(place);
    C_AH_PLACE* room = CreateBuiltPlace(place, code, camp, 1, 0.0f);
    if (!room) {
      // With no new room to take them over, the saved registers are freed here, and only if the
      // old room owned them.
      if (owned) delete objects, delete insects;
      return;
    }
    RefreshDoors(place);
    // The new room may have come with registers of its own; they are freed before the saved ones
    // take their place.
    if (room->BMustDeleteMyC_SlotLists) {
      delete room->lpObjectRegister;
      delete room->lpInsectRegister;
    }
    room->lpObjectRegister = objects;
    room->lpInsectRegister = insects;
    room->BMustDeleteMyC_SlotLists = owned;
    return;
  }
  // Starts as an empty way, marked by -1. A corridor is not routed and so is queued alone.
  std::vector<int32_t> path(1, -1);
  if (place < NB_AH_ROOMS) {
    S_AH_ROUTE_REQUEST request;
    request.Init(place, -1, 0, &path, -1, 0, 0, 0, 0);
    FindRoute(request);
  }
  // The pointer is taken only now, after the search has had the vector and may have resized it.
  QueueBuildPath(place, code, camp, path.data());
}

// Queues a place with the missing places of its way, all or nothing as far as room in the list
// goes. False means the place already exists, is out of range or does not fit.
bool C_AH_ANTHILL::QueueBuildPath(int32_t place, int32_t code, int32_t camp, const int32_t* path) {
  if (place < 0 || place >= NB_PLACES || GetPlace(place)) return false;
  const int32_t list = ChooseBuildList(place);
  if (list == -1) return false;
  // The entries to create: the way's places that do not exist yet, then the place.
  std::vector<int32_t> entries;
  // The first entry is the start of the way and is skipped; reading stops at -1 or at the ordered
  // place. For place 9 with the way 4, 90, 7, 91, 9, -1, where 90 exists, the entries are 7, 91,
  // 9.
  if (path && path[0] != -1)
    for (const int32_t* p = path + 1; *p != -1 && *p != place; ++p)
      if (*p >= 0 && *p < NB_PLACES && !GetPlace(*p)) entries.push_back(*p);
  entries.push_back(place);
  const int32_t held = ListIndiceOfPlaceToBuild[list] ? ListIndiceOfPlaceToBuild[list]->iNb_Slot_Inserted : 0;
  // Checked before any place is created, so a refused order leaves no half of a way behind.
  if (held + static_cast<int32_t>(entries.size()) > BUILD_LIST_ENTRIES) return false;
  if (!ListIndiceOfPlaceToBuild[list])
    ListIndiceOfPlaceToBuild[list] = std::make_unique<C_FIFO<int32_t>>(BUILD_LIST_ENTRIES);
  C_FIFO<int32_t>& queue = *ListIndiceOfPlaceToBuild[list];
  for (int32_t entry : entries) {
    const bool ordered = entry == place;
    // Only the ordered place gets the requested code; others on the way become corridors or plain
    // way rooms according to their index.
    const int32_t entryCode = ordered ? code : entry >= NB_AH_ROOMS ? ROOM_CODE_CORRIDOR : WAY_ROOM_CODE;
    // A place that could not be created is not queued, or the list would wait at its front for
    // something that does not exist.
    if (!CreateBuildingPlace(entry, entryCode, camp, 1)) continue;
    const int32_t slot = queue.Push();
    if (slot != -1) *queue.C_SLOTLIST_GetPointeurOnSlot(slot) = entry;
  }
  return true;
}

// Ground queries.

bool C_AH_ANTHILL::GetGroundPoint(int32_t index, float lx, float ly, V3E_VECTOR* point, float* height) const {
  // Turns a point local to a place into anthill coordinates, without the origin; LocalToWorld adds
  // that. The outputs stay unset if there is no place. Off the floor they are filled but the
  // result is false, and the heights are then not usable.
  const C_AH_PLACE* place = GetPlace(index);
  if (!place) return false;
  const float h = place->Features ? place->Features->GetGroundHeight(lx, ly) : AH_NO_FLOOR;
  *height = h;
  // Rotation by the place's angle: at a quarter turn, local (10, 0) lands 10 further along y from
  // the centre.
  const float c = std::cos(place->fZRotation), s = std::sin(place->fZRotation);
  point->x = place->x + lx * c - ly * s;
  point->y = place->y + lx * s + ly * c;
  point->z = place->z + h;
  return h != AH_NO_FLOOR;
}

float C_AH_ANTHILL::GetGroundHeight(int32_t place, float x, float y) const {
  float lx, ly;
  return GetGroundHeightAndLocal(place, x, y, &lx, &ly);
}

// The reverse of GetGroundPoint: takes world coordinates and gives the local point and the world
// height. Without a place, lx and ly are left unset.
float C_AH_ANTHILL::GetGroundHeightAndLocal(int32_t index, float x, float y, float* lx, float* ly) const {
  const C_AH_PLACE* place = GetPlace(index);
  if (!place) return AH_NO_FLOOR;
  const float dx = x - OrigineAH[0] - place->x;
  const float dy = y - OrigineAH[1] - place->y;
  // The same angle as in GetGroundPoint, with the signs of the sines swapped to undo it: at a
  // quarter turn, an offset of (0, 10) becomes local (10, 0).
  const float c = std::cos(place->fZRotation), s = std::sin(place->fZRotation);
  *lx = dx * c + dy * s;
  *ly = dy * c - dx * s;
  const float h = place->Features ? place->Features->GetGroundHeight(*lx, *ly) : AH_NO_FLOOR;
  // The marker is returned as it is; adding the heights below would make it unrecognisable to
  // callers.
  if (h == AH_NO_FLOOR) return AH_NO_FLOOR;
  return h + place->z + OrigineAH[2];
}

bool C_AH_ANTHILL::GetRandomAHPos(int32_t index, V3E_VECTOR* point, float cx, float cy, float factor, float* height,
                                  int32_t (*draw)(int32_t)) const {
  if (index < 0 || index >= NB_PLACES) return false;
  const C_AH_PLACE* place = GetPlace(index);
  if (!place) {
    MessageBox(nullptr, "FT : Erreur dans C_AH_ANTHILL::GetRandomAHPos", "", 0);
    return false;
  }
  float lx, ly;
  // A corridor ignores cx, cy and factor and draws in a narrow strip along its local y. The order
  // of the draws is part of the result: another order gives other points from the same sequence.
  if (index >= NB_AH_ROOMS) {
    const bool negativeX = draw(2) == 0;
    const bool negativeY = draw(2) == 0;
    lx = static_cast<float>(draw(4));
    ly = static_cast<float>(draw(65));
    if (negativeX) lx = -lx;
    if (negativeY) ly = -ly;
  } else {
    // The angle is drawn in hundredths of a radian, 628 being about a full turn. x and y each draw
    // their own distance below r, so the point stays within the circle around (cx, cy) but not
    // always on the line of that angle.
    const int32_t r = static_cast<int32_t>(place->GetRadius() * factor);
    const float angle = static_cast<float>(draw(628)) * 0.01f;
    lx = static_cast<float>(draw(r)) * std::cos(angle) + cx;
    ly = static_cast<float>(draw(r)) * std::sin(angle) + cy;
  }
  return GetGroundPoint(index, lx, ly, point, height);
}

// Only a shift: the anthill as a whole is not turned against the world, and w passes through.
V3E_VECTOR C_AH_ANTHILL::LocalToWorld(const V3E_VECTOR& point) const {
  return {point.x + OrigineAH[0], point.y + OrigineAH[1], point.z + OrigineAH[2], point.w};
}

// Figures.

int32_t C_AH_ANTHILL::GetAverageStockFill() const {
  // Averages the rooms' percentages without weighing them by size: 30 of 60 and 10 of 100 give 50
  // and 10, so 30, though the total is 25 percent full. Divisions drop the remainder.
  int32_t sum = 0, rooms = 0;
  for (int32_t index : StockRooms) {
    const auto* room = dynamic_cast<const C_AH_ROOM_OF_STOCK*>(GetBuiltRoom(index));
    const int32_t capacity = room && room->Features ? room->Features->Heapnumber : 0;
    // Entries that are no built stock room, or have no heaps, are left out of both the sum and the
    // count.
    if (capacity <= 0) continue;
    sum += room->TotalNbSamples * 100 / capacity;
    ++rooms;
  }
  return rooms ? sum / rooms : 0;
}

float C_AH_ANTHILL::GetAverageEfficiency() const {
  int64_t sum = 0;
  int32_t rooms = 0;
  for (int32_t slot = m_lpmclPlacesBuilt.GetFirstSlot(); slot != -1; slot = m_lpmclPlacesBuilt.GetNextSlot(slot))
    if (const C_AH_ROOM* room = GetBuiltRoom(slot)) sum += room->Efficiency, ++rooms;
  return rooms ? static_cast<float>(sum) / static_cast<float>(rooms) : 0.0f;
}

void C_AH_ANTHILL::AddLayCycleDuration(int32_t ms) {
  if (DurationsOfLastLayCycles.empty()) return;
  // The vector is a ring: once it is full, the newest duration overwrites the oldest.
  DurationsOfLastLayCycles[static_cast<size_t>(iIndexOnDurationsOfLayCycles)] = ms;
  int64_t sum = 0;
  int32_t count = 0;
  // Zeros are unused entries and are not averaged: after 4000 and 6000 in a ring of ten, the
  // average is 5000, not 1000.
  for (int32_t d : DurationsOfLastLayCycles)
    if (d != 0) sum += d, ++count;
  AverageOfLayCycleDuration = count ? static_cast<int32_t>(sum / count) : 0;
  iIndexOnDurationsOfLayCycles =
      (iIndexOnDurationsOfLayCycles + 1) % static_cast<int32_t>(DurationsOfLastLayCycles.size());
}

void C_AH_ANTHILL::AddUsedFood(int32_t amount) {
  UsedFood.push_back({amount, static_cast<uint32_t>(Time.GetElapsed())});
  UpdateUsedFoodOnLastPeriod();
}

// Drops what was eaten before the last period and sums the rest. Entries are added in order of
// time, so the old ones are all at the front and the search can stop at the first recent one.
void C_AH_ANTHILL::UpdateUsedFoodOnLastPeriod() {
  const uint32_t now = static_cast<uint32_t>(Time.GetElapsed());
  const uint32_t period = static_cast<uint32_t>(IniVariables.FoodNeedEvaluationTime);
  // An entry goes only when older than the period: with 60000 at time 100000, one from 39999 is
  // dropped and one from 40000 stays.
  size_t first = 0;
  while (first < UsedFood.size() && now - UsedFood[first].time > period) ++first;
  UsedFood.erase(UsedFood.begin(), UsedFood.begin() + static_cast<std::ptrdiff_t>(first));
  int64_t sum = 0;
  for (const S_USED_FOOD& used : UsedFood) sum += used.amount;
  UsedFoodOnLastPeriod = static_cast<int32_t>(sum);
  if (iCamp == CampJoueur) PlayerMessages->RefreshPlayerCounters();
}

// True only on the first discovery, so the event goes out once at most.
bool C_AH_ANTHILL::SetDiscoveredByPlayer() {
  if (bIsDiscoveredByPlayer) return false;
  bIsDiscoveredByPlayer = 1;
  if (lpSender) {
    S_EVENEMENTSENT e = {EVENT_ANTHILL_FOUND, CampJoueur, 0};
    lpSender->Send(&e);
  }
  return true;
}

bool C_AH_ANTHILL::ReadingSavedPlaces() { return IsLoadingSavedGame() || (lpSaveLoad && lpSaveLoad->IsLoading()); }

// Workers kept inside.

void C_AH_ANTHILL::KeepWorkersInAnthill() {
  // A repeated call does nothing, except while a saved game loads: the flag may then already be
  // set although the work kinds and orders still have to be applied.
  if (bWorkersStayInAnthill && !IsLoadingSavedGame()) return;
  bWorkersStayInAnthill = 1;
  SetOutdoorWorkEnabled(false);
  OrderWorkersBackInside();
}

// Only allows the outdoor work again; no worker is given an order here.
void C_AH_ANTHILL::LetWorkersOut() {
  if (!bWorkersStayInAnthill) return;
  bWorkersStayInAnthill = 0;
  SetOutdoorWorkEnabled(true);
}

void C_AH_ANTHILL::SetOutdoorWorkEnabled(bool enabled) {
  for (const int32_t kind : {WORK_OUTSIDE_1, WORK_OUTSIDE_2}) {
    m_cWorkThePreferences->SetWorkEnabled(kind, enabled);
    // The panel shows the player's own camp, so other camps change only their preferences.
    if (iCamp == CampJoueur) PlayerPanels->SetWorkPreferenceCartridgeEnabled(kind, enabled);
  }
}

// Frame steps.

void C_AH_ANTHILL::UpdateLandslides(int ms) {
  for (int32_t slot = m_lpmclPlacesBuilt.GetFirstSlot(); slot != -1; slot = m_lpmclPlacesBuilt.GetNextSlot(slot))
    m_lpmclPlacesBuilt.GetObjectAsPlace(slot)->UpdateLandslides(ms);
}

void C_AH_ANTHILL::UpdatePlacesUnderConstruction(int ms) {
  NoteTrace("C_AH_ANTHILL::UpdatePlacesUnderConstruction", ms);
  for (int32_t slot = m_lpmclPlacesBuilding.GetFirstSlot(); slot != -1; slot = m_lpmclPlacesBuilding.GetNextSlot(slot))
    m_lpmclPlacesBuilding.GetObjectAsPlace(slot)->UpdateConstructionSite(ms);
}

void C_AH_ANTHILL::UpdateBuiltPlaces(int ms) {
  NoteTrace("C_AH_ANTHILL::UpdateBuiltPlaces", ms);
  TurnRooms();
  // Light levels used here: 1.5 where the player has an insect, 1.0 in the places linked to it, 0
  // elsewhere.
  const bool lightByPresence = iCamp != CampJoueur;
  for (int32_t slot = m_lpmclPlacesBuilt.GetFirstSlot(); slot != -1; slot = m_lpmclPlacesBuilt.GetNextSlot(slot)) {
    C_AH_PLACE* place = m_lpmclPlacesBuilt.GetObjectAsPlace(slot);
    if (C_AH_ROOM* room = AsRoom(place))
      room->Update(ms, this);
    else if (iDiscoMode != 0 && place->IsCorridor())
      static_cast<C_AH_CORRIDOR*>(place)->UpdateLight(ms);
    if (!lightByPresence) continue;
    // Another camp's places light up where the player's insects are.
    C_AH_LIGHT* light = place->GetFirstLight();
    // Read before the level is changed, since it tells whether the player was here on the previous
    // pass.
    const float previous = light ? light->GetMultiplier() : 0.0f;
    bool playerInside = false;
    const C_SLOTLIST<ObjetMonde*>* insects = place->lpInsectRegister;
    for (int32_t s = insects ? insects->GetFirstSlot() : -1; s != -1 && !playerInside; s = insects->GetNextSlot(s)) {
      ObjetMonde* const* insect = insects->C_SLOTLIST_GetPointeurOnSlot(s);
      playerInside = insect && *insect && (*insect)->Camp == CampJoueur;
    }
    if (playerInside) {
      place->SetLightsMultiplier(1.5f);
      // Brighter than this step ever sets, so its neighbours are left as they are.
      if (previous > 1.5f) continue;
    } else if (previous != 1.0f) {
      place->SetLightsMultiplier(0.0f);
    }
    // From here on the place is either occupied or just left, still at 1.5 before this pass. The
    // first raises the linked places to 1.0; the second darkens those that stand at exactly 1.0.
    if (!playerInside && previous != 1.5f) continue;
    for (int32_t i = 0; i < NB_JUNCTIONS; ++i) {
      const C_AH_JUNCTION* junction = place->GetJunction(i);
      if (!junction || junction->StateTemp == C_AH_JUNCTION::STATE_NOTHING) continue;
      C_AH_PLACE* other = GetPlace(junction->Adjacent);
      C_AH_LIGHT* otherLight = other ? other->GetFirstLight() : nullptr;
      if (!otherLight) continue;
      if (playerInside)
        other->SetLightsMultiplier(1.0f);
      else if (otherLight->GetMultiplier() == 1.0f)
        other->SetLightsMultiplier(0.0f);
    }
  }
  // The show has just been switched off and every light of this pass is back: the
  // mode goes off. Only the anthill on show has lights to bring back, so another
  // anthill's pass leaves the mode for it.
  if (iDiscoMode == 1 && IsShownInView()) iDiscoMode = 0;
}

void C_AH_ANTHILL::UpdateWorkAndFoodNeeds(int ms) {
  NoteTrace("C_AH_ANTHILL::UpdateWorkAndFoodNeeds", ms);
  // In a network game nothing below runs here, neither the preferences nor the food figures.
  if (IsNetworkGame()) return;
  m_cWorkThePreferences->Update(ms);
  TimeSinceLastAHFoodNeedsUpdate += ms;
  if (TimeSinceLastAHFoodNeedsUpdate > IniVariables.FoodNeedRefreshTime) {
    TimeSinceLastAHFoodNeedsUpdate = 0;
    // AddUsedFood does this too, but without a regular call the figure would never fall while
    // nothing is eaten.
    UpdateUsedFoodOnLastPeriod();
  }
  // The objects that came into the scene since (insects born, items carried in) are
  // lit by the light over the whole anthill too.
  if (IsShownInView() && lpLight2 && lpLight2->lpLight) V3e_Light_Include_Scene_All_Object(lpLight2->lpLight);
}

// Sends the camp's workers without a load to a random point of the entrance place. Those carrying
// something are left to their job.
void C_AH_ANTHILL::OrderWorkersBackInside() {
  const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(iCamp) : nullptr;
  const T_SLOTLIST* list = camp ? camp->lpWorkersList : nullptr;
  // The ids are copied out first, so the walk does not depend on the list staying unchanged while
  // groups drop jobs and take orders.
  std::vector<int32_t> ids;
  for (int32_t s = list ? list->FirstSlot : -1; s != -1; s = SlotList_next(list, s))
    ids.push_back(WorldIdList_get(list, s));
  for (int32_t id : ids) {
    auto* group = dynamic_cast<GroupOfWorkers*>(GetGroupFromWorldId(id));
    // An id that gives no group of workers is passed over as well.
    if (!group || group->Job.iNbLoad > 0) continue;
    const bool outside = group->iSituation < 1;
    // Workers already inside are called only when they have this job code; others inside keep
    // working.
    if (!outside && group->Job.iJobCode != 13) continue;
    group->AbandonJob();
    V3E_VECTOR local{};
    float height = 0.0f;
    // The draw can fall where there is no floor; the worker has then dropped its job but gets no
    // order to move.
    if (!GetRandomAHPos(InAndOutPlaceID, &local, 0.0f, 0.0f, 0.85f, &height)) continue;
    // The drawn point is in anthill coordinates, while the order is given in world ones.
    const V3E_VECTOR world = LocalToWorld(local);
    group->GiveOrder(ORDER_MOVE, LEVEL_COLONY, world.x, world.y, 0);
  }
}

GroupOfQueen* C_AH_ANTHILL::MakeQueenGroup(int32_t type, C_AH_ROOM* room) {
  S_GROUP_CREATION record;
  record.camp = iCamp;
  record.x = room->fXWorld;
  record.y = room->fYWorld;
  record.count = 1;
  record.place = room->INT_ID;
  DefObjet3D* model = nullptr;
  // The type is checked against the table before it is used as an index. Without a match here the
  // group is still requested, with a null model.
  if (lpGlobals && lpS3DEngine && type >= 0 && type < NB_INSECT_CLASSES)
    lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[type][S_CLASS_TABLE::MODEL], &model);
  record.lpModel = model;
  // Null when the creation gives no group, or one that is not a queen's.
  return dynamic_cast<GroupOfQueen*>(CreateGroup(GROUP_QUEEN, type, &record));
}
