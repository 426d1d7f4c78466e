// Anthills in a saved game: a colony with a room of every kind, sites, build queues,
// heaps, eggs, mushrooms, lay cycles and preferences goes through the anthills chunk
// and comes back field by field, and saves the same bytes again; forged and cut
// streams are refused and leave the running anthill as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ai/Statistiques.h"
#include "anthill/BuildMarker.h"
#include "anthill/Corridor.h"
#include "anthill/LayCycle.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/WorkPreferences.h"
#include "core/Maths.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteTypes.h"
#include "render/Animation.h"
#include "render/ObjetSarvek3D.h"
#include "save/SaveLoadGame.h"
#include "tests/anthill/AnthillSceneFixture.h"
#include "tests/anthill/SavedAnthillFixture.h"
#include "tests/save/MemorySave.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/CorridorBlocking.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfDoorkeepers.h"
#include "world/GroupOfGourds.h"
#include "world/GroupOfPets.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupOfQueen.h"
#include "world/GroupOfWorkers.h"
#include "world/PlayerInterface.h"

namespace written_anthill_test {

enum {
  QUEEN_ROOM = 0,
  EGGS_ROOM = 1,
  HATCHING_ROOM = 2,
  STOCK_ROOM = 3,
  MUSHROOM_ROOM = 4,
  BEETLE_ROOM = 5,
  GREENFLY_ROOM = 6,
  GNAT_ROOM = 7,
  GOURD_ROOM = 8,
  GUARD_ROOM = 9,
  GUARD2_ROOM = 10,
  STOCK2_ROOM = 11,
  EGGS_SITE = 20,
  GUARD_SITE = 21
};
enum { EGGS = 0, QUEEN = 2, HATCHING = 3, STOCK = 6, MUSHROOMS = 8, BEETLES = 9, GREENFLIES = 10, GNATS = 11 };
enum { GOURDS = 12, GUARD = 13, GUARD2 = 14, CORRIDOR = 15 };
// Where the anthills chunk's body starts: the signature and the chunk's header.
constexpr size_t kBody = CHUNK_SIGNATURE_SIZE + CHUNK_HEADER_SIZE;
// In the body: the count, the camp's slot and type, row 1 as a check chunk, rows 2
// to 8, then row 9's check chunk.
constexpr size_t kFifoCounter = 12 + CHUNK_HEADER_SIZE + 4 + 20 + 2 + CHUNK_HEADER_SIZE;

// A corridor of the lattice that leads to `room`, other than `other`.
int32_t CorridorAt(int32_t room, int32_t other = -1) {
  for (int32_t c = NB_AH_ROOMS; c < NB_AH_PLACES; ++c) {
    const C_AH_PATTERN_OF_PLACE* p = lpTheAnthills->GetLatticePlace(c);
    if (c == other || !p) continue;
    for (int32_t i = 0; i < 2; ++i)
      if (p->GetJunction(i) && p->GetJunction(i)->Adjacent == room) return c;
  }
  return -1;
}

class AnthillSaveTest : public SavedAnthillFixture {
 public:
  // Every room kind built, two rooms and a corridor under construction, a built
  // corridor, queues 3 and 17, heaps with and without workers, eggs in slots 2 and
  // 7, lay cycles, mushrooms, stocks, pets, gourds, reordered work and laying lists;
  // the queen is dead.
  void BuildColony() {
    worker = NewGroup<GroupOfWorkers>();
    const int32_t codes[][2] = {{QUEEN_ROOM, QUEEN},         {EGGS_ROOM, EGGS},          {HATCHING_ROOM, HATCHING},
                                {STOCK_ROOM, STOCK},         {MUSHROOM_ROOM, MUSHROOMS}, {BEETLE_ROOM, BEETLES},
                                {GREENFLY_ROOM, GREENFLIES}, {GNAT_ROOM, GNATS},         {GOURD_ROOM, GOURDS},
                                {GUARD_ROOM, GUARD},         {GUARD2_ROOM, GUARD2},      {STOCK2_ROOM, STOCK}};
    for (const auto& [index, code] : codes) ASSERT_NE(Built(index, code), nullptr) << index;
    builtCorridor = CorridorAt(EGGS_ROOM);
    siteCorridor = CorridorAt(QUEEN_ROOM, builtCorridor);
    ASSERT_NE(anthill->CreateBuiltPlace(builtCorridor, CORRIDOR, CAMP, 1, -1.0f), nullptr);
    ASSERT_NE(anthill->CreateBuildingPlace(EGGS_SITE, EGGS, CAMP, 1), nullptr);
    ASSERT_NE(anthill->CreateBuildingPlace(GUARD_SITE, GUARD, CAMP, 1), nullptr);
    ASSERT_NE(anthill->CreateBuildingPlace(siteCorridor, CORRIDOR, CAMP, 1), nullptr);
    anthill->GetBuildingPlace(GUARD_SITE)->NbMaterialForConstruction = 4;
    anthill->GetBuildingPlace(GUARD_SITE)->EtapeConstruction = 0.5f;
    Queue(3, {EGGS_SITE});
    Queue(17, {siteCorridor, GUARD_SITE});
    anthill->IndicePlaceBuildingEnCours[17] = siteCorridor;

    const float at[4] = {1.0f, 2.0f, 3.0f, 0.0f};
    auto* eggs = anthill->GetBuiltRoom(EGGS_ROOM);
    auto* eggsRoom = dynamic_cast<C_AH_ROOM_OF_EGGS*>(eggs);
    const int32_t h0 = eggsRoom->AddHeap(C_AH_HEAP::TYPE_EGGS, 10, 8, 0, 1.5f, at);
    const int32_t h1 = eggsRoom->AddHeap(C_AH_HEAP::TYPE_EGGS, 11, 8, 0, 1.0f, at);
    eggsRoom->GetHeap(h0)->WorkerID = worker->GetId();
    eggsRoom->GetHeap(h0)->AddElements(5);
    eggsRoom->GetHeap(h0)->SetMaturity(12.5f);
    eggsRoom->HeapsAtThreshold = {h0};
    eggsRoom->MatureHeaps = {h1};
    eggsRoom->iHeapsInHole[1] = 2;
    auto* hatching = dynamic_cast<C_AH_ROOM_OF_HATCHING*>(anthill->GetBuiltRoom(HATCHING_ROOM));
    const int32_t hh0 = hatching->AddHeap(C_AH_HEAP::TYPE_EGGS, 10, 8, 1, 1.0f, at);
    hatching->HeapsToTend = {hh0};
    hatching->LastRoomOfGourds = GOURD_ROOM;

    auto* queen = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(anthill->GetBuiltRoom(QUEEN_ROOM));
    const int32_t c0 = anthill->LayCycles->AddLayCycle(10, QUEEN_ROOM, EGGS_ROOM, HATCHING_ROOM, h0, hh0);
    const int32_t c1 = anthill->LayCycles->AddLayCycle(11, QUEEN_ROOM, -1, -1, -1, -1);
    anthill->LayCycles->GetLayCycle(c0)->iState = 5;
    anthill->LayCycles->GetLayCycle(c1)->iState = 1;
    // A batch in every state besides.
    for (int32_t state = C_AH_LAY_CYCLE::STATE_CREATED; state <= C_AH_LAY_CYCLE::STATE_HATCHING_FULL; ++state)
      anthill->LayCycles->GetLayCycle(anthill->LayCycles->AddLayCycle(12, QUEEN_ROOM, -1, -1, -1, -1))->iState = state;
    anthill->LayCycles->SortByPriority();
    for (int32_t i = 0; i < 8; ++i) queen->lpManageObjectEggs->InsertElement();
    for (int32_t slot = 0; slot < 8; ++slot) {
      if (slot == 2 || slot == 7) continue;
      queen->lpManageObjectEggs->DeleteElement(slot);
    }
    for (int32_t slot : {2, 7}) {
      S_EGGS* egg = queen->GetEgg(slot);
      egg->iSlotInROQEggsList = slot;
      egg->iLayCycle = c1;
      egg->TypeHeapEggs = 11;
      egg->vPosition[0] = static_cast<float>(slot);
    }
    queen->GetEgg(7)->WorkerID = worker->GetId();
    queen->EggOrder = {7, 2};
    anthill->LayCycles->GetLayCycle(c1)->EggsOfCycle = {7, 2};
    queen->iCurrentLayCycleForQueen = c1;
    queen->iNbEggsToLayInGroup = 4;
    queen->bQueenReallyLaying = 1;

    auto* mushrooms = dynamic_cast<C_AH_ROOM_OF_MYCELIUM*>(anthill->GetBuiltRoom(MUSHROOM_ROOM));
    mushrooms->AddHeap(C_AH_HEAP::TYPE_SAMPLES, -1, 6, 3, 1.0f, at);
    mushrooms->fValMycWhenLastUpdateAllPlaces = 3.5f;
    C_AH_PLACE* corridor = anthill->GetBuiltPlace(builtCorridor);
    const int32_t m = corridor->lpManageObjectMush->lpSlotlist.InsertElement();
    corridor->lpManageObjectMush->lpSlotlist.C_SLOTLIST_GetPointeurOnSlot(m)->fScale = 0.75f;
    corridor->lpManageObjectMush->lpSlotlist.C_SLOTLIST_GetPointeurOnSlot(m)->WorkerID = worker->GetId();
    corridor->fMyceliumValue = 2.0f;
    corridor->GetJunction(0)->SetDoorkeeperID(worker->GetId());

    auto* stock = dynamic_cast<C_AH_ROOM_OF_STOCK*>(anthill->GetBuiltRoom(STOCK_ROOM));
    stock->Store(34, 0, 5, nullptr);
    stock->Store(5, 0, 3, nullptr);
    C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy = 7;
    C_AH_ROOM_OF_GOURDS::FoodValueResidueToDestroy = 3;
    auto* beetles = dynamic_cast<C_AH_ROOM_OF_BEETLES*>(anthill->GetBuiltRoom(BEETLE_ROOM));
    beetles->AttachGroup(beetles->ReserveGroupSlot(), NewGroup<GroupOfBeetles>());
    beetles->fAvailableFood = 42.0f;
    auto* gourds = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(anthill->GetBuiltRoom(GOURD_ROOM));
    gourds->Gourds[2] = NewGroup<GroupOfGourds>();
    gourds->iStockMiellat = 9;

    anthill->GetBuiltRoom(GUARD2_ROOM)->Efficiency = 37;
    anthill->GetBuiltRoom(GUARD2_ROOM)->bFull = 1;
    anthill->GetBuiltRoom(GUARD2_ROOM)->NbWorkersForMaintenance = 2;
    anthill->m_cWorkThePreferences->ReorderPreference(1, 6);
    // A kind at the top: kind 0, which is not saved, moves to emplacement 1.
    anthill->m_cWorkThePreferences->ReorderPreference(5, 0);
    anthill->m_cWorkThePreferences->Tab_Pref[3].RoomWhereTheWorkIs = EGGS_ROOM;
    anthill->m_cWorkThePreferences->NbOfOtherWorkersAffectedToPreference[4] = 2;
    ASSERT_GT(anthill->CThePreferencesOfLaying->GetNbTypes(), 1);
    anthill->CThePreferencesOfLaying->Types[1].iLaidCount = 3;
    anthill->CThePreferencesOfLaying->Types[1].population = 4;
    anthill->CThePreferencesOfLaying->CurrentLayingPosition = 1;
    anthill->bIsDiscoveredByPlayer = 1;
    anthill->TotalFoodStock = 50;
    anthill->UsedFood.push_back({5, 1000});
    anthill->DurationsOfLastLayCycles[1] = 700;
    anthill->iIndexOnDurationsOfLayCycles = 2;
    anthill->lpStatCollectionAdaptWorker->AddValue(5);
    anthill->lpStatCollectionBuildRoomTime->AddValue(900);
    anthill->lpStartConstructionDate[EGGS_SITE] = 1234;
    anthill->RoomOfQueenWhereQueenIs = QUEEN_ROOM;
    anthill->InAndOutPlaceID = STOCK_ROOM;
  }

  void Queue(int32_t list, std::initializer_list<int32_t> places) {
    anthill->ListIndiceOfPlaceToBuild[list] = std::make_unique<C_FIFO<int32_t>>(C_AH_ANTHILL::BUILD_LIST_ENTRIES);
    for (int32_t place : places) {
      C_FIFO<int32_t>& queue = *anthill->ListIndiceOfPlaceToBuild[list];
      *queue.C_SLOTLIST_GetPointeurOnSlot(queue.Push()) = place;
    }
  }

  // Everything the chunk carries, as text.
  static std::string Dump(const C_AH_ANTHILL& a) {
    std::ostringstream o;
    o << "anthill " << a.iMapX << ' ' << a.iMapY << ' ' << a.iCamp << ' ' << a.fRadius << ' ' << a.OrigineAH[0] << ' '
      << a.OrigineAH[1] << ' ' << int(a.bWorkersStayInAnthill) << int(a.bIsDiscoveredByPlayer) << " queen "
      << (a.lpQueenGroup ? 1 : 0) << " rooms " << a.NbBuildingRooms << '/' << a.NbBuiltRooms << '\n';
    for (int32_t i = 0; i < C_AH_ANTHILL::NB_BUILD_LISTS; ++i) {
      o << a.IndicePlaceBuildingEnCours[i] << ' ';
      if (const auto& q = a.ListIndiceOfPlaceToBuild[i]) {
        o << "queue " << i << ':';
        for (auto* l = q->lpFirst; l; l = l->next)
          o << l->i_Indice << '=' << *q->C_SLOTLIST_GetPointeurOnSlot(l->i_Indice) << ' ';
      }
    }
    o << "\nslots " << a.m_isaveIndiceSlotBuilding << a.m_isaveIndiceSlotBuilt << ' ' << a.m_isaveIndiceSlotRoom;
    for (const auto* table : {&a.m_lpmclPlacesBuilding, &a.m_lpmclPlacesBuilt})
      for (int32_t s = table->GetFirstSlot(); s != -1; s = table->GetNextSlot(s)) {
        // Only the kinds a room code makes are places that were set up.
        const int32_t kind = table->GetType(s);
        o << '\n' << kind << ' ' << s;
        if (kind <= MULTICLASS_ROOM_OF_GUARD || kind == MULTICLASS_CORRIDOR)
          o << ' ' << DumpPlace(*table->GetObjectAsPlace(s));
      }
    const C_AH_THE_WORK_PREFERENCES& w = *a.m_cWorkThePreferences;
    o << "\nwork " << w.fPtPref << ' ' << w.Lastdt;
    for (int32_t k = 0; k < NB_WORK_PREFERENCES; ++k) {
      const C_AH_WORK_PREFERENCE& p = w.Tab_Pref[k];
      o << " [" << w.lpiPreferencesAtEmplacements[k] << ' ' << w.NbOfAppropriateWorkersAffectedToPreference[k] << ' '
        << w.NbOfOtherWorkersAffectedToPreference[k] << ' ' << int(p.bAllowThisPreference) << ' '
        << p.dwTimeSinceLastPref << ' ' << p.Emplacement << ' ' << p.RoomWhereTheWorkIs << ' ' << p.RoomWhereStockIs
        << ' ' << p.TypeOfRWTWI << ' ' << p.RoomOfQueen << ' ' << p.RoomOfEggsOrSolariumToMatureEggs << ' '
        << p.RoomOfHatchingToMatureEggs << ' ' << p.NextActionToBeDone << ' ' << p.RoomOfGourds << ' '
        << p.RoomOfGreenflies << ']';
    }
    o << "\ncycles " << a.LayCycles->iCamp << ':';
    for (int32_t id : a.LayCycles->Order) o << id << ' ';
    for (int32_t s = a.LayCycles->Cycles.GetFirstSlot(); s != -1; s = a.LayCycles->Cycles.GetNextSlot(s)) {
      const C_AH_LAY_CYCLE& c = *a.LayCycles->GetLayCycle(s);
      o << " {" << s << ' ' << c.iType << ' ' << c.iNbEggs << ' ' << c.iRoomOfQueen << ' ' << c.iRoomOfEggs << ' '
        << c.iRoomOfHatching << ' ' << c.iEggsHeap << ' ' << c.iHatchingHeap << ' ' << c.iId << ' ' << c.iCamp << ' '
        << c.iState << ' ' << c.dwStartTime << ' ' << c.dwEndTime << " eggs";
      for (int32_t e : c.EggsOfCycle) o << ' ' << e;
      o << '}';
    }
    o << "\nstocks";
    for (int32_t r : a.StockRooms) o << ' ' << r;
    o << " gourds";
    for (int32_t r : a.GourdRooms) o << ' ' << r;
    o << ' ' << int(a.bAlreadyOneStockBuilt) << ' ' << a.TotalFoodStock << ' ' << a.TotalFoodSamples << ' '
      << a.TotalMiellatStock << ' ' << a.TotalMiellatSamples << ' ' << a.TotalMaterialsStock << ' '
      << a.TotalMaterialsSamples << " used";
    for (const auto& u : a.UsedFood) o << ' ' << u.amount << '@' << u.time;
    o << ' ' << a.TimeSinceLastAHFoodNeedsUpdate << ' ' << a.UsedFoodOnLastPeriod << ' ' << a.AverageOfLayCycleDuration
      << " ring";
    for (int32_t d : a.DurationsOfLastLayCycles) o << ' ' << d;
    o << ' ' << a.iIndexOnDurationsOfLayCycles << " stats " << a.lpStatCollectionAdaptWorker->iCurrentNbElements << ' '
      << a.lpStatCollectionAdaptWorker->TabValues[0] << ' ' << a.lpStatCollectionBuildRoomTime->TabValues[0]
      << " dates";
    for (uint32_t d : a.lpStartConstructionDate) o << ' ' << d;
    o << "\nlaying " << a.CThePreferencesOfLaying->CurrentLayingPosition;
    for (const auto& e : a.CThePreferencesOfLaying->Types)
      o << " [" << e.iFirstWord << ' ' << e.type << ' ' << e.iLaidCount << ' ' << e.iAskedCount << ' ' << e.population
        << ']';
    o << "\nend " << a.RoomOfQueenWhereQueenIs << ' ' << a.iPrincessMutating << ' ' << a.InAndOutPlaceID;
    return o.str();
  }

  static void DumpHeap(std::ostringstream& o, const C_AH_HEAP& h) {
    o << " (" << h.iIndice_SlotList << ' ' << h.iHeapsType << ' ' << h.iNumberElements << ' '
      << h.iNumberElementsToBeFull << ' ' << h.iFutureType << ' ' << h.fMaturity << ' '
      << int(h.bEggHeapOnIntermediaryThreshold) << ' ' << h.WorkerID << ' ' << int(h.bIsMaturedByAWorker) << ' '
      << h.dwFlags << ' ' << h.iCamp << ' ' << h.iIndexedFile << ' ' << h.vPosition[0] << ' ' << h.vPosition[1] << ' '
      << h.vPosition[2] << ' ' << h.fScale << ' ' << h.fAssiette << ' ' << h.fInclinaison << ' ' << h.fAngleZ << ' '
      << h.iLayCycle << ' ' << h.VectAhPos[0] << ')';
  }

  static std::string DumpPlace(const C_AH_PLACE& p) {
    std::ostringstream o;
    o << p.INT_ID << ' ' << p.PlaceType << ' ' << p.iCamp << ' ' << int(p.BMustDeleteMyC_SlotLists) << ' '
      << p.fMyceliumValue << ' ' << p.fXWorld << ' ' << p.fYWorld << ' ' << p.fZWorld << ' ' << p.fHealth << ' '
      << p.iDegradationStep << ' ' << p.TimeBetweenTwoLandslides << ' ' << p.TimeSinceLastLandslide << ' '
      << p.NbMaterialForConstruction << ' ' << p.NbMaterialForGraphics << ' ' << p.EtapeConstruction << ' '
      << p.StepFrameConstruction << ' ' << (p.AnimationPlaceBuilding ? 1 : 0) << ' '
      << p.fMycValueWhenLastGraphicalUpdate << ' ' << p.IdInListOfGeneralAH << ' ' << int(p.bIndicMycChanged) << ' '
      << p.fZRotation << " j";
    for (int32_t i = 0; i < NB_JUNCTIONS; ++i)
      if (const C_AH_JUNCTION* j = p.GetJunction(i)) o << ' ' << j->StateTemp << '/' << j->GetDoorkeeperID();
    o << " m";
    const auto& mush = p.lpManageObjectMush->lpSlotlist;
    for (int32_t s = mush.GetFirstSlot(); s != -1; s = mush.GetNextSlot(s))
      DumpHeap(o, *mush.C_SLOTLIST_GetPointeurOnSlot(s));
    if (const auto* r = dynamic_cast<const C_AH_ROOM*>(&p))
      o << " room " << r->DegradationPeriod << ' ' << r->ActionTime << ' ' << r->TimeSinceLastDegradation << ' '
        << r->ActionTimer << ' ' << r->PeriodTimer << ' ' << r->ActionTimeTimer << ' ' << r->Efficiency << ' '
        << r->bFull << ' ' << r->NbWorkersForMaintenance << ' ' << r->NbWorkersBringingFood << ' '
        << r->NbWorkersTakingEggs << ' ' << r->NbWorkersOnHeaps;
    if (const auto* h = dynamic_cast<const C_AH_ROOM_WITH_HEAPS*>(&p)) {
      o << " heaps " << h->iMaxNbHeaps;
      const auto& list = h->lpHeapManager->lpSlotlist;
      for (int32_t s = list.GetFirstSlot(); s != -1; s = list.GetNextSlot(s))
        DumpHeap(o, *list.C_SLOTLIST_GetPointeurOnSlot(s));
      o << " cycles";
      for (int32_t c : h->LayCyclesOfRoom) o << ' ' << c;
    }
    if (const auto* e = dynamic_cast<const C_AH_ROOM_OF_EGGS*>(&p)) {
      for (int32_t n : e->iHeapsInHole) o << ' ' << n;
      for (int32_t n : e->MatureHeaps) o << " m" << n;
      for (int32_t n : e->HeapsAtThreshold) o << " t" << n;
    }
    if (const auto* q = dynamic_cast<const C_AH_ROOM_OF_QUEEN*>(&p)) {
      o << " queen " << q->QueenStopsLayingThreshold << ' ' << q->fAvailableFood << ' ' << q->iNbOfUnsatisfiedLunches
        << ' ' << q->TimeSinceLastLunch << ' ' << q->TimeSinceLastHappinessTest << ' ' << q->iCurrentLayCycleForQueen
        << ' ' << q->iLastROE << ' ' << q->iLastROH << ' ' << int(q->bRoomMissingToLay) << int(q->bQueenReallyLaying)
        << ' ' << q->iNbEggsToLayInGroup << ' ' << q->iNbEggsDoneInThisGroup << ' ' << q->DtBetweenTwoEggs << ' '
        << q->TimeSinceLastEgg << ' ' << q->InsecTypeToLay << ' ' << int(q->bIsQueenPresent) << int(q->bLayingAsked)
        << int(q->QueenTooUnhappyToLay) << " eggs";
      for (int32_t s = q->lpManageObjectEggs->GetFirstSlot(); s != -1; s = q->lpManageObjectEggs->GetNextSlot(s)) {
        const S_EGGS& g = *q->GetEgg(s);
        o << " <" << s << ' ' << g.dwFlags << ' ' << g.iCamp << ' ' << g.iIndexedFile << ' ' << g.vPosition[0] << ' '
          << g.fScale << ' ' << g.iLayCycle << ' ' << g.iSlotInROQEggsList << ' ' << g.TypeHeapEggs << ' ' << g.WorkerID
          << '>';
      }
      for (int32_t n : q->EggOrder) o << ' ' << n;
    }
    if (const auto* h = dynamic_cast<const C_AH_ROOM_OF_HATCHING*>(&p)) {
      o << " hatch " << h->LastRoomOfGourds << ' ' << h->iHeapInDrain1;
      for (int32_t n : h->HeapsToTend) o << ' ' << n;
    }
    if (const auto* s = dynamic_cast<const C_AH_ROOM_OF_STOCK*>(&p)) {
      o << " stock";
      for (int32_t n : s->NbSamples) o << ' ' << n;
      o << ' ' << s->TotalNbSamples << ' ' << s->StockMiellat << ' ' << s->StockFood << ' ' << s->StockMaterials
        << " f";
      for (int32_t n : s->FoodKinds) o << ' ' << n;
      o << " m";
      for (int32_t n : s->MaterialKinds) o << ' ' << n;
      o << ' ' << s->TimeSinceLastEfficiencyTest << ' ' << s->ScaleActu << ' ' << s->ScaleToGo << ' '
        << C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy;
    }
    if (const auto* m = dynamic_cast<const C_AH_ROOM_OF_MYCELIUM*>(&p))
      o << " myc " << m->iNbMaxOfSamplesInAHeap << ' ' << m->fStepOfScaleGrowth << ' '
        << m->fValMycWhenLastUpdateAllPlaces;
    if (const auto* g = dynamic_cast<const C_AH_ROOM_OF_GENERATION*>(&p)) {
      o << " gen " << g->DtLeave << ' ' << g->PenaltyPerUnsatisfiedLunch << ' ' << g->TimeStarvingBeforeLeaving << ' '
        << g->fAvailableFood << ' ' << g->fMaxFoodInRoom << ' ' << g->iNbOfUnsatisfiedLunches << ' '
        << g->TimeSinceLastLunch << ' ' << g->TimeSinceLastLeave << ' ' << g->TimeSinceLastManageLunch << ' '
        << g->MaxNbOfGroups << ' ' << g->NbOfGroupsAttachedToRoom << ' ' << g->NbOfGroupsPresentInRoom;
      for (int32_t s = g->lpGroups->GetFirstSlot(); s != -1; s = g->lpGroups->GetNextSlot(s))
        if (const GroupeDravonel* group = g->GetPetGroup(s)->lpGroup)
          o << ' ' << s << '=' << static_cast<const ObjetMonde*>(group)->GetId();
    }
    if (const auto* g = dynamic_cast<const C_AH_ROOM_OF_GOURDS*>(&p)) {
      o << " gourds " << g->iStockMiellat << ' ' << C_AH_ROOM_OF_GOURDS::FoodValueResidueToDestroy;
      for (const GroupOfGourds* gourd : g->Gourds)
        o << ' ' << (gourd ? static_cast<const ObjetMonde*>(gourd)->GetId() : -1);
    }
    return o.str();
  }

  GroupOfWorkers* worker = nullptr;
  int32_t builtCorridor = -1;
  int32_t siteCorridor = -1;
};

TEST_F(AnthillSaveTest, AColonyComesBackFieldByFieldAndSavesTheSameBytes) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(anthill->NbBuiltRooms, 12);
  EXPECT_EQ(anthill->NbBuildingRooms, 2);
  const std::string before = Dump(*anthill);
  const std::vector<BYTE> saved = SaveAnthills();
  std::string reason;
  ASSERT_TRUE(LoadAnthills(saved, &reason)) << reason;
  C_AH_ANTHILL* loaded = lpTheAnthills->GetAnthill(CAMP);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, anthill) << "the anthill is made again";
  anthill = loaded;
  EXPECT_EQ(Dump(*loaded), before);
  EXPECT_EQ(loaded->NbBuiltRooms, 12);
  EXPECT_EQ(loaded->NbBuildingRooms, 2);
  EXPECT_EQ(loaded->lpQueenGroup, nullptr) << "a dead queen stays dead";
  EXPECT_EQ(SaveAnthills(), saved);
}

// A site not yet started takes its first step turned as its place: the marker a load
// makes for it, before the place's turn is read, takes the saved turn, as the marker of
// a site made in play stands as its place is turned. A room and a corridor.
TEST_F(AnthillSaveTest, ASiteNotYetStartedKeepsItsPlacesTurnForItsFirstStep) {
  const int32_t corridor = CorridorAt(EGGS_SITE);
  ASSERT_NE(corridor, -1);
  const std::pair<int32_t, int32_t> sites[] = {{EGGS_SITE, EGGS}, {corridor, CORRIDOR}};
  const float turn = 5.0f * PI_F / 3.0f;
  for (const auto& [index, code] : sites)
    ASSERT_NE(anthill->CreateBuildingPlace(index, code, CAMP, 1), nullptr) << index;
  // Turned once both stand (a place that comes turns the rooms again).
  for (const auto& [index, code] : sites) {
    C_AH_PLACE* site = anthill->GetBuildingPlace(index);
    ASSERT_NE(site->BuildMarker, nullptr) << index;
    site->fZRotation = turn;
    site->BuildMarker->SetRotation(turn);
  }
  std::string reason;
  ASSERT_TRUE(LoadAnthills(SaveAnthills(), &reason)) << reason;
  anthill = lpTheAnthills->GetAnthill(CAMP);
  for (const auto& [index, code] : sites) {
    const C_AH_PLACE* site = anthill->GetBuildingPlace(index);
    ASSERT_NE(site, nullptr) << index;
    ASSERT_NE(site->BuildMarker, nullptr) << index;
    EXPECT_EQ(site->BuildMarker->GetRotation(), turn) << index;
  }
}

// A doorkeeper group holding the door from the eggs room into its corridor: the door
// and its twin come back blocked with the group as their keeper, save the same bytes
// again, and the group's record finds them to free them.
TEST_F(AnthillSaveTest, ADoorHeldByAGroupComesBackBlockedUnderItsKeeper) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  auto* keepers = NewGroup<GroupOfDoorkeepers>();
  C_CORRIDOR_BLOCKING_MODE& door = *keepers->lpBlocking;
  door.SetAnthill(CAMP);
  door.SetPlace(EGGS_ROOM);
  for (int32_t j = 0; j < NB_JUNCTIONS; ++j)
    if (const C_AH_JUNCTION* out = anthill->GetBuiltPlace(EGGS_ROOM)->GetJunction(j);
        out && out->Adjacent == builtCorridor)
      door.SetDoor(j);
  door.Block();
  ASSERT_NE(door.GetDoor(), nullptr);
  ASSERT_NE(door.GetTwinDoor(), nullptr);
  ASSERT_EQ(door.GetTwinDoor()->StateTemp, JUNCTION_STATE_BLOCKED);
  const std::string before = Dump(*anthill);
  const std::vector<BYTE> saved = SaveAnthills();

  std::string reason;
  ASSERT_TRUE(LoadAnthills(saved, &reason)) << reason;
  anthill = lpTheAnthills->GetAnthill(CAMP);
  EXPECT_EQ(Dump(*anthill), before);
  for (const C_AH_JUNCTION* side : {door.GetDoor(), door.GetTwinDoor()}) {
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->StateTemp, JUNCTION_STATE_BLOCKED);
    EXPECT_EQ(side->GetDoorkeeperID(), keepers->GetId());
  }
  EXPECT_EQ(SaveAnthills(), saved);
  door.Unblock();
  for (const C_AH_JUNCTION* side : {door.GetDoor(), door.GetTwinDoor()}) {
    EXPECT_EQ(side->StateTemp, C_AH_JUNCTION::STATE_BUILT);
    EXPECT_EQ(side->GetDoorkeeperID(), -1);
  }
}

TEST_F(AnthillSaveTest, TheQueuesAndTablesLieInTheFormatsOrder) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  const std::vector<BYTE> saved = SaveAnthills();
  const auto at = [&saved](size_t offset) {
    int32_t v;
    std::memcpy(&v, saved.data() + kBody + offset, 4);
    return v;
  };
  EXPECT_EQ(at(0), 1) << "one anthill";
  EXPECT_EQ(at(4), CAMP);
  EXPECT_EQ(at(8), MULTICLASS_ANTHILL);
  EXPECT_EQ(at(kFifoCounter), 2);
  EXPECT_EQ(at(kFifoCounter + 4), 3) << "queue 3 first";
  // The built places run from the highest slot: find the table by its count of 13
  // and the corridor's slot after it.
  std::vector<int32_t> words;
  for (size_t i = kBody; i + 4 <= saved.size(); i += 1) {
    int32_t v;
    std::memcpy(&v, saved.data() + i, 4);
    words.push_back(v);
  }
  bool found = false;
  for (size_t i = 0; i + 8 < words.size() && !found; ++i)
    found = words[i] == 13 && words[i + 4] == builtCorridor && words[i + 8] == MULTICLASS_CORRIDOR;
  EXPECT_TRUE(found) << "13 built places, the corridor " << builtCorridor << " first";
}

TEST_F(AnthillSaveTest, ALoadLeavesExactlyTheSavedAnthills) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  const std::vector<BYTE> saved = SaveAnthills();
  lpTheAnthills->CreateAnthill(3, 3, 100.0f, 100.0f, 8);
  ASSERT_NE(lpTheAnthills->GetAnthill(8), nullptr);
  ASSERT_TRUE(LoadAnthills(saved));
  EXPECT_EQ(lpTheAnthills->GetAnthill(8), nullptr);
  EXPECT_NE(lpTheAnthills->GetAnthill(CAMP), nullptr);
  EXPECT_EQ(lpTheAnthills->NbAnthills, 1);
}

// A running colony spoiled before it is saved: the load refuses what the format
// cannot hold and keeps the running anthill.
TEST_F(AnthillSaveTest, ForgedValuesAreRefusedAndTheRunningAnthillStays) {
  const struct {
    const char* name;
    std::function<void(AnthillSaveTest&)> spoil;
  } cases[] = {
      {"a heap's slot field",
       [](AnthillSaveTest& t) {
         dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(t.anthill->GetBuiltRoom(EGGS_ROOM))->GetHeap(0)->iIndice_SlotList = 1;
       }},
      {"a heap's model",
       [](AnthillSaveTest& t) {
         dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(t.anthill->GetBuiltRoom(EGGS_ROOM))->GetHeap(1)->iIndexedFile = 5;
       }},
      {"a heap's lay cycle beyond the list",
       [](AnthillSaveTest& t) {
         dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(t.anthill->GetBuiltRoom(EGGS_ROOM))->GetHeap(1)->iLayCycle = 512;
       }},
      {"a heap beyond any count",
       [](AnthillSaveTest& t) {
         dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(t.anthill->GetBuiltRoom(EGGS_ROOM))->GetHeap(1)->iNumberElements = 200000;
       }},
      {"a material kind out of its range",
       [](AnthillSaveTest& t) {
         dynamic_cast<C_AH_ROOM_OF_STOCK*>(t.anthill->GetBuiltRoom(STOCK_ROOM))->MaterialKinds.push_back(34);
       }},
      {"a stock room that is not one", [](AnthillSaveTest& t) { t.anthill->StockRooms.push_back(GUARD_ROOM); }},
      {"an egg's slot field",
       [](AnthillSaveTest& t) {
         dynamic_cast<C_AH_ROOM_OF_QUEEN*>(t.anthill->GetBuiltRoom(QUEEN_ROOM))->GetEgg(7)->iSlotInROQEggsList = 2;
       }},
      {"a lay cycle's slot field", [](AnthillSaveTest& t) { t.anthill->LayCycles->GetLayCycle(0)->iId = 1; }},
      {"a lay cycle in a guard room",
       [](AnthillSaveTest& t) { t.anthill->LayCycles->GetLayCycle(0)->iRoomOfEggs = GUARD_ROOM; }},
      {"a lay cycle's heap beyond its room",
       [](AnthillSaveTest& t) { t.anthill->LayCycles->GetLayCycle(0)->iEggsHeap = 3; }},
      {"a lay cycle's egg that is not there",
       [](AnthillSaveTest& t) { t.anthill->LayCycles->GetLayCycle(1)->EggsOfCycle = {5}; }},
      {"heap places unlike the room's",
       [](AnthillSaveTest& t) {
         dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(t.anthill->GetBuiltRoom(HATCHING_ROOM))->iMaxNbHeaps = 5;
       }},
      {"a ripe heap that is not there",
       [](AnthillSaveTest& t) {
         dynamic_cast<C_AH_ROOM_OF_EGGS*>(t.anthill->GetBuiltRoom(EGGS_ROOM))->MatureHeaps = {2};
       }},
      {"a material listed as food",
       [](AnthillSaveTest& t) {
         dynamic_cast<C_AH_ROOM_OF_STOCK*>(t.anthill->GetBuiltRoom(STOCK_ROOM))->FoodKinds.push_back(5);
       }},
      {"a food kind with no sample",
       [](AnthillSaveTest& t) {
         dynamic_cast<C_AH_ROOM_OF_STOCK*>(t.anthill->GetBuiltRoom(STOCK_ROOM))->FoodKinds.push_back(40);
       }},
      {"samples beyond the room",
       [](AnthillSaveTest& t) {
         auto* s = dynamic_cast<C_AH_ROOM_OF_STOCK*>(t.anthill->GetBuiltRoom(STOCK_ROOM));
         s->NbSamples[34] += 200;
         s->TotalNbSamples += 200;
       }},
      {"a laying entry of another type",
       [](AnthillSaveTest& t) { t.anthill->CThePreferencesOfLaying->Types[0].type = 99; }},
      {"a laying request below nothing",
       [](AnthillSaveTest& t) { t.anthill->CThePreferencesOfLaying->Types[1].iAskedCount = -1; }},
      {"a laying request past ten steps of its type",
       [](AnthillSaveTest& t) {
         C_AH_PREFERENCE_OF_LAYING& entry = t.anthill->CThePreferencesOfLaying->Types[1];
         entry.iAskedCount = C_AH_THE_PREFERENCES_OF_LAYING::MostAskedOfType(entry.type) + 1;
       }},
      {"two kinds of work at one place",
       [](AnthillSaveTest& t) {
         t.anthill->m_cWorkThePreferences->Tab_Pref[2].Emplacement =
             t.anthill->m_cWorkThePreferences->Tab_Pref[1].Emplacement;
       }},
      {"a saved order naming another kind",
       [](AnthillSaveTest& t) { t.anthill->m_cWorkThePreferences->lpiPreferencesAtEmplacements[2] = 7; }},
      {"a queued place outside the lattice",
       [](AnthillSaveTest& t) {
         C_FIFO<int32_t>& q = *t.anthill->ListIndiceOfPlaceToBuild[3];
         *q.C_SLOTLIST_GetPointeurOnSlot(q.FrontSlot()) = 400;
       }},
      {"a place under construction outside the lattice",
       [](AnthillSaveTest& t) { t.anthill->IndicePlaceBuildingEnCours[2] = 319; }},
      {"the queen in a stock room", [](AnthillSaveTest& t) { t.anthill->RoomOfQueenWhereQueenIs = STOCK_ROOM; }},
      {"an entrance outside the lattice", [](AnthillSaveTest& t) { t.anthill->InAndOutPlaceID = 400; }},
      {"a princess outside the world", [](AnthillSaveTest& t) { t.anthill->iPrincessMutating = 9000; }},
      {"a doorkeeper outside the world",
       [](AnthillSaveTest& t) { t.anthill->GetBuiltPlace(t.builtCorridor)->GetJunction(0)->SetDoorkeeperID(9000); }},
      {"a place's own index", [](AnthillSaveTest& t) { t.anthill->GetBuiltPlace(GUARD_ROOM)->INT_ID = GUARD2_ROOM; }},
      {"a code of another kind", [](AnthillSaveTest& t) { t.anthill->GetBuiltPlace(GUARD_ROOM)->PlaceType = EGGS; }},
      {"a corridor's code on a room",
       [](AnthillSaveTest& t) { t.anthill->GetBuiltPlace(GUARD_ROOM)->PlaceType = CORRIDOR; }},
      {"a place of another camp", [](AnthillSaveTest& t) { t.anthill->GetBuildingPlace(GUARD_SITE)->iCamp = 3; }},
      {"a plain room in the table",
       [](AnthillSaveTest& t) { t.anthill->m_lpmclPlacesBuilt.CreateObject(30, MULTICLASS_ROOM); }},
      {"a plain place in the table",
       [](AnthillSaveTest& t) { t.anthill->m_lpmclPlacesBuilding.CreateObject(31, MULTICLASS_PLACE); }},

      {"a place among the anthills",
       [](AnthillSaveTest&) { lpTheAnthills->lpMultiClassList.CreateObject(5, MULTICLASS_PLACE); }},
      {"an anthill out of its camp's slot", [](AnthillSaveTest& t) { t.anthill->iCamp = 4; }},
      {"an anthill beyond the level's cells", [](AnthillSaveTest& t) { t.anthill->iMapX = 30000000; }},
      {"an anthill before the level's cells", [](AnthillSaveTest& t) { t.anthill->iMapY = -1; }},
      {"the rooms' efficiency", [](AnthillSaveTest& t) { t.anthill->GetBuiltRoom(GUARD_ROOM)->Efficiency = 101; }},
      {"a pet room's group count",
       [](AnthillSaveTest& t) {
         dynamic_cast<C_AH_ROOM_OF_GENERATION*>(t.anthill->GetBuiltRoom(GNAT_ROOM))->NbOfGroupsAttachedToRoom = 9;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    BuildColony();
    ASSERT_FALSE(HasFailure());
    c.spoil(*this);
    const std::vector<BYTE> saved = SaveAnthills();
    const C_AH_ANTHILL* running = anthill;
    const std::string before = Dump(*anthill);
    std::string reason;
    EXPECT_FALSE(LoadAnthills(saved, &reason));
    EXPECT_NE(reason, "");
    EXPECT_EQ(lpTheAnthills->GetAnthill(CAMP), running);
    if (lpTheAnthills->GetAnthill(CAMP) == running) {
      EXPECT_EQ(Dump(*anthill), before);
    }
  }
}

// A site saved mid-animation whose construction model cannot be loaded makes the load
// throw; the running anthill is back in its place all the same, as after a refusal.
TEST_F(AnthillSaveTest, AModelThatCannotBeLoadedLeavesTheRunningAnthill) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  C_AH_PLACE* site = anthill->GetBuildingPlace(GUARD_SITE);
  site->EtapeConstruction = 0.625f;
  site->StepFrameConstruction = 0.375f;
  std::vector<BYTE> saved = SaveAnthills();
  // The site's two construction floats, then its animation's frame: -1, none.
  const BYTE pattern[12] = {0, 0, 0x20, 0x3F, 0, 0, 0xC0, 0x3E, 0xFF, 0xFF, 0xFF, 0xFF};
  const auto at = std::search(saved.begin(), saved.end(), pattern, pattern + 12);
  ASSERT_NE(at, saved.end());
  std::fill(at + 8, at + 12, 0);
  const C_AH_ANTHILL* running = anthill;
  const std::string before = Dump(*anthill);
  EXPECT_ANY_THROW(LoadAnthills(saved));
  lpSaveLoad->Reset();
  EXPECT_EQ(lpTheAnthills->GetAnthill(CAMP), running);
  EXPECT_EQ(lpTheAnthills->NbAnthills, 1);
  EXPECT_EQ(lpSaveLoad->bLoadingSavedGame, 0);
  if (lpTheAnthills->GetAnthill(CAMP) == running) {
    EXPECT_EQ(Dump(*anthill), before);
  }
}

TEST_F(AnthillSaveTest, ForgedCountsAndOrdersOfTheQueuesAreRefused) {
  const struct {
    const char* name;
    size_t offset;
    int32_t value;
  } cases[] = {{"31 queues", kFifoCounter, 31},    {"a negative count", kFifoCounter, -1},
               {"queue 30", kFifoCounter + 4, 30}, {"queue 17 before queue 3", kFifoCounter + 4, 17},
               {"an anthill in slot 16", 4, 16},   {"two anthills for one", 0, 2}};
  BuildColony();
  ASSERT_FALSE(HasFailure());
  const std::vector<BYTE> saved = SaveAnthills();
  const std::string before = Dump(*anthill);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> forged = saved;
    std::memcpy(forged.data() + kBody + c.offset, &c.value, 4);
    EXPECT_FALSE(LoadAnthills(forged));
    EXPECT_EQ(lpTheAnthills->GetAnthill(CAMP), anthill);
    EXPECT_EQ(Dump(*anthill), before);
  }
}

TEST_F(AnthillSaveTest, ACutStreamIsRefusedWhereverItEnds) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  const std::vector<BYTE> saved = SaveAnthills();
  const std::string before = Dump(*anthill);
  for (size_t length = kBody; length < saved.size() - 4; length += 37) {
    std::vector<BYTE> cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(LoadAnthills(cut)) << length;
  }
  EXPECT_EQ(lpTheAnthills->GetAnthill(CAMP), anthill);
  EXPECT_EQ(Dump(*anthill), before);
}

TEST_F(AnthillSaveTest, ARingOfAnotherLengthIsCaughtByItsCheckChunk) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  const std::vector<BYTE> saved = SaveAnthills();
  for (int32_t length : {3, 5}) {
    SCOPED_TRACE(length);
    lpTheAnthills->iNbOfLayCyclesForAverageLayDuration = length;
    std::string reason;
    EXPECT_FALSE(LoadAnthills(saved, &reason));
    EXPECT_EQ(lpTheAnthills->GetAnthill(CAMP), anthill);
  }
}

TEST_F(AnthillSaveTest, ReferencesComeBackOnlyToGroupsOfTheirClass) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  GroupOfQueen* queen = NewGroup<GroupOfQueen>();
  anthill->lpQueenGroup = queen;
  auto* eggs = dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(anthill->GetBuiltRoom(EGGS_ROOM));
  eggs->GetHeap(1)->WorkerID = queen->GetId();  // not a worker group
  const std::vector<BYTE> saved = SaveAnthills();
  ASSERT_TRUE(LoadAnthills(saved));
  anthill = lpTheAnthills->GetAnthill(CAMP);
  eggs = dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(anthill->GetBuiltRoom(EGGS_ROOM));
  EXPECT_EQ(anthill->lpQueenGroup, queen);
  EXPECT_EQ(eggs->GetHeap(0)->WorkerID, worker->GetId());
  EXPECT_EQ(eggs->GetHeap(1)->WorkerID, -1);
  auto* beetles = dynamic_cast<C_AH_ROOM_OF_BEETLES*>(anthill->GetBuiltRoom(BEETLE_ROOM));
  ASSERT_EQ(beetles->CountGroups(), 1);
  EXPECT_NE(dynamic_cast<GroupOfBeetles*>(beetles->GetPetGroup(beetles->lpGroups->GetFirstSlot())->lpGroup), nullptr);
  // Once the groups are gone, their indices name nothing.
  const std::vector<BYTE> again = SaveAnthills();
  anthill->lpQueenGroup = nullptr;
  for (int32_t s = beetles->lpGroups->GetFirstSlot(); s != -1; s = beetles->lpGroups->GetNextSlot(s))
    beetles->GetPetGroup(s)->lpGroup = nullptr;
  dynamic_cast<C_AH_ROOM_OF_GOURDS*>(anthill->GetBuiltRoom(GOURD_ROOM))->Gourds[2] = nullptr;
  groups.clear();
  ASSERT_TRUE(LoadAnthills(again));
  anthill = lpTheAnthills->GetAnthill(CAMP);
  EXPECT_EQ(anthill->lpQueenGroup, nullptr);
  eggs = dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(anthill->GetBuiltRoom(EGGS_ROOM));
  EXPECT_EQ(eggs->GetHeap(0)->WorkerID, -1);
  beetles = dynamic_cast<C_AH_ROOM_OF_BEETLES*>(anthill->GetBuiltRoom(BEETLE_ROOM));
  EXPECT_EQ(beetles->GetPetGroup(beetles->lpGroups->GetFirstSlot())->lpGroup, nullptr);
  EXPECT_EQ(dynamic_cast<C_AH_ROOM_OF_GOURDS*>(anthill->GetBuiltRoom(GOURD_ROOM))->Gourds[2], nullptr);
}

TEST_F(AnthillSaveTest, OlderSavesHoldTheWorkEmplacementsOneLower) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  C_AH_THE_WORK_PREFERENCES& w = *anthill->m_cWorkThePreferences;
  int32_t placed[NB_WORK_PREFERENCES];
  for (int32_t k = 1; k <= 8; ++k) placed[k] = w.Tab_Pref[k].Emplacement;
  // A save of the older layout: every emplacement stored one lower.
  for (int32_t k = 1; k <= 8; ++k) --w.Tab_Pref[k].Emplacement;
  const std::vector<BYTE> older = SaveAnthills();
  for (int32_t k = 1; k <= 8; ++k) ++w.Tab_Pref[k].Emplacement;
  const std::vector<BYTE> newer = SaveAnthills();
  for (const auto& [bytes, marker] : {std::pair{older, BYTE{0}}, std::pair{newer, BYTE{1}}}) {
    SCOPED_TRACE(int(marker));
    Save105 = marker;
    ASSERT_TRUE(LoadAnthills(bytes));
    const C_AH_THE_WORK_PREFERENCES& loaded = *lpTheAnthills->GetAnthill(CAMP)->m_cWorkThePreferences;
    for (int32_t k = 1; k <= 8; ++k) {
      EXPECT_EQ(loaded.Tab_Pref[k].Emplacement, placed[k]) << k;
      EXPECT_EQ(loaded.lpiPreferencesAtEmplacements[placed[k]], k);
    }
  }
  Save105 = 1;
}

// The player's work preferences panel shows the loaded order, a computer camp's load
// leaves it alone.
TEST_F(AnthillSaveTest, ThePlayersWorkPanelTakesTheLoadedOrder) {
  struct PANEL : cQuietPlayerPanels {
    std::vector<std::array<int32_t, 3>> placed;
    // The panel of the sample has no cartridge of kind 5.
    bool PlaceWorkPreferenceCartridge(int32_t row, int32_t kind, int32_t mark) override {
      placed.push_back({row, kind, mark});
      return kind != 5;
    }
  } panel;
  const cScopedService<IPlayerPanels> shown(PlayerPanels, &panel);
  BuildColony();
  ASSERT_FALSE(HasFailure());
  C_AH_THE_WORK_PREFERENCES& w = *anthill->m_cWorkThePreferences;
  for (int32_t k = 1; k <= 8; ++k) w.Tab_Pref[k].bAllowThisPreference = k % 2;
  const std::vector<BYTE> bytes = SaveAnthills();
  for (const int32_t player : {CAMP, CAMP + 1}) {
    SCOPED_TRACE(player);
    CampJoueur = player;
    panel.placed.clear();
    ASSERT_TRUE(LoadAnthills(bytes));
    if (player != CAMP) {
      EXPECT_TRUE(panel.placed.empty());
      continue;
    }
    const C_AH_THE_WORK_PREFERENCES& loaded = *lpTheAnthills->GetAnthill(CAMP)->m_cWorkThePreferences;
    ASSERT_EQ(panel.placed.size(), 8u);
    int32_t row = 1;
    for (int32_t e = 1; e <= 8; ++e) {
      const int32_t kind = loaded.lpiPreferencesAtEmplacements[e];
      EXPECT_EQ(panel.placed[size_t(e - 1)], (std::array<int32_t, 3>{row, kind, kind % 2})) << e;
      // A kind the panel could not place does not take a row.
      if (kind != 5) ++row;
    }
  }
  CampJoueur = CAMP;
}

// The player drags a row of the laying panel: the list saved in that order loads in
// that order, counts and position along, and saves the same bytes again.
TEST_F(AnthillSaveTest, ALayingListThePlayerReorderedComesBackInItsOrder) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  C_AH_THE_PREFERENCES_OF_LAYING& laying = *anthill->CThePreferencesOfLaying;
  const int32_t n = laying.GetNbTypes();
  ASSERT_GT(n, 2);
  laying.MoveLayPreference(0, n - 1);
  std::vector<int32_t> order;
  for (const C_AH_PREFERENCE_OF_LAYING& e : laying.Types) order.push_back(e.type);
  const std::vector<BYTE> saved = SaveAnthills();
  std::string reason;
  ASSERT_TRUE(LoadAnthills(saved, &reason)) << reason;
  const C_AH_THE_PREFERENCES_OF_LAYING& loaded = *lpTheAnthills->GetAnthill(CAMP)->CThePreferencesOfLaying;
  std::vector<int32_t> loadedOrder;
  for (const C_AH_PREFERENCE_OF_LAYING& e : loaded.Types) loadedOrder.push_back(e.type);
  EXPECT_EQ(loadedOrder, order);
  EXPECT_EQ(loaded.Types[2].iLaidCount, 3) << "the counts move with their type";
  EXPECT_EQ(loaded.CurrentLayingPosition, 2);
  EXPECT_EQ(SaveAnthills(), saved);
}

// The requests the player set on the laying rows are kept in the list's entries: a
// loaded game gives each row back its place in the list, its request and the mark of
// the entry being laid, so that the queen lays on as in the saved game. A computer
// camp's load leaves the panel alone.
TEST_F(AnthillSaveTest, TheLayingRowsComeBackInTheListsOrderWithTheirRequests) {
  struct PANEL : cQuietPlayerPanels {
    std::vector<std::array<int32_t, 3>> placed;
    std::vector<int32_t> marked;
    bool PlaceLayingRow(int32_t row, int32_t kind, int32_t asked) override {
      placed.push_back({row, kind, asked});
      return true;
    }
    void SetLayingRowMark(int32_t row, bool shown) override {
      if (shown) marked.push_back(row);
    }
  } panel;
  const cScopedService<IPlayerPanels> shown(PlayerPanels, &panel);
  BuildColony();
  ASSERT_FALSE(HasFailure());
  // The types' group sizes, which bound what a row asks.
  testing::internal::CaptureStdout();
  InitPackInsecteTypes();
  testing::internal::GetCapturedStdout();
  ASSERT_NE(lpInsecteTypes, nullptr);
  struct Types {
    ~Types() { ClosePackInsecteTypes(); }
  } types;
  C_AH_THE_PREFERENCES_OF_LAYING& laying = *anthill->CThePreferencesOfLaying;
  const int32_t n = laying.GetNbTypes();
  ASSERT_GT(n, 2);
  for (const C_AH_PREFERENCE_OF_LAYING& entry : laying.Types) lpInsecteTypes->lpFeatures[entry.type]->MaxUnit = 3;
  laying.MoveLayPreference(0, n - 1);
  std::vector<std::array<int32_t, 3>> rows;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t type = laying.GetTypeAt(i);
    const int32_t asked = 3 * (i % 11);
    laying.SetAskedCount(i, asked);
    rows.push_back({i, type, asked});
  }
  const std::vector<BYTE> saved = SaveAnthills();
  for (const int32_t player : {CAMP, CAMP + 1}) {
    SCOPED_TRACE(player);
    CampJoueur = player;
    panel.placed.clear();
    panel.marked.clear();
    std::string reason;
    ASSERT_TRUE(LoadAnthills(saved, &reason)) << reason;
    if (player != CAMP) {
      EXPECT_TRUE(panel.placed.empty());
      continue;
    }
    EXPECT_EQ(panel.placed, rows);
    EXPECT_EQ(panel.marked, std::vector<int32_t>{2});
    const C_AH_THE_PREFERENCES_OF_LAYING& loaded = *lpTheAnthills->GetAnthill(CAMP)->CThePreferencesOfLaying;
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(loaded.Types[size_t(i)].iAskedCount, rows[size_t(i)][2]) << i;
  }
  CampJoueur = CAMP;
  EXPECT_EQ(SaveAnthills(), saved);
}

TEST_F(AnthillSaveTest, WorkersKeptInsideAreCalledBackToTheSavedEntrance) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  // The entrance is not room 0, which the anthill's set-up would name before row 43.
  anthill->InAndOutPlaceID = STOCK_ROOM;
  anthill->bWorkersStayInAnthill = 1;
  worker->iSituation = 0;
  ASSERT_TRUE(LoadAnthills(SaveAnthills()));
  anthill = lpTheAnthills->GetAnthill(CAMP);
  const C_AH_PLACE* entrance = anthill->GetBuiltPlace(STOCK_ROOM);
  const C_AH_PLACE* roomZero = anthill->GetBuiltPlace(QUEEN_ROOM);
  const cCodedAction& order = worker->Actions[LEVEL_COLONY];
  ASSERT_EQ(order.code, ORDER_MOVE);
  const auto distance = [&order](const C_AH_PLACE* p) {
    return std::hypot(order.a - p->fXWorld, order.b - p->fYWorld);
  };
  EXPECT_LT(distance(entrance), 60.0f);
  EXPECT_LT(distance(entrance), distance(roomZero));
  EXPECT_FALSE(anthill->m_cWorkThePreferences->Tab_Pref[WORK_HARVEST_FOOD].bAllowThisPreference);
}

// The workers' button turns over what it shows: a loaded player anthill shows it as the
// saved game did, so that the next press lets the workers out (or keeps them in) as it
// would have there. A computer camp's load leaves it alone.
TEST_F(AnthillSaveTest, TheWorkersButtonComesBackAsTheSavedGameShowedIt) {
  struct PANEL : cQuietPlayerPanels {
    std::vector<bool> shown;
    void ShowWorkersKeptInside(bool inside) override { shown.push_back(inside); }
  } panel;
  const cScopedService<IPlayerPanels> scoped(PlayerPanels, &panel);
  BuildColony();
  ASSERT_FALSE(HasFailure());
  for (const int32_t inside : {1, 0}) {
    anthill = lpTheAnthills->GetAnthill(CAMP);
    if (inside)
      anthill->KeepWorkersInAnthill();
    else
      anthill->LetWorkersOut();
    const std::vector<BYTE> saved = SaveAnthills();
    for (const int32_t player : {CAMP, CAMP + 1}) {
      SCOPED_TRACE(testing::Message() << "inside " << inside << ", player " << player);
      CampJoueur = player;
      panel.shown.clear();
      ASSERT_TRUE(LoadAnthills(saved));
      EXPECT_EQ(panel.shown, player == CAMP ? std::vector<bool>{inside != 0} : std::vector<bool>{});
    }
    CampJoueur = CAMP;
  }
}

TEST_F(AnthillSaveTest, LoadedRoomsAreNotScoredAgain) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  const cStatistiques* stats = lpTheCamps->GetCivilizedCamp(CAMP)->lpStatistiques;
  ASSERT_NE(stats, nullptr);
  const int32_t built = stats->GetValue(2, STATS_SCORE_BUILT);
  EXPECT_EQ(built, 12) << "the rooms built in play";
  ASSERT_TRUE(LoadAnthills(SaveAnthills()));
  EXPECT_EQ(stats->GetValue(2, STATS_SCORE_BUILT), built);
}

TEST(SavedSiteAnimation, TheNameFollowsTheRoomCodeAndACorridorsBuiltNeighbour) {
  struct {
    int32_t code, corridorLevel, neighbourLevel;
    const char* name;
  } cases[] = {{CORRIDOR, 3, 4, ".\\O3D\\AH\\R\\ROUSS\\COU_MONT"},  {CORRIDOR, 3, 2, ".\\O3D\\AH\\R\\ROUSS\\COU_DESC"},
               {CORRIDOR, 3, -1, ".\\O3D\\AH\\R\\ROUSS\\COU_DESC"}, {GUARD, 0, -1, ".\\O3D\\AH\\R\\ROUSS\\S1_CONST"},
               {GUARD2, 0, -1, ".\\O3D\\AH\\R\\ROUSS\\S1_CONST"},   {STOCK, 0, -1, ".\\O3D\\AH\\R\\ROUSS\\S2_CONST"},
               {1, 0, -1, ".\\O3D\\AH\\R\\ROUSS\\S3_CONST"},        {7, 0, -1, ".\\O3D\\AH\\R\\ROUSS\\S3_CONST"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    C_AH_ANTHILL anthill;
    C_AH_CORRIDOR place;
    place.PlaceType = c.code;
    place.level = c.corridorLevel;
    place.Junctions[0] = std::make_unique<C_AH_JUNCTION>();
    place.Junctions[0]->Adjacent = 7;
    if (c.neighbourLevel != -1) {
      anthill.m_lpmclPlacesBuilt.CreateObject(7, MULTICLASS_PLACE);
      anthill.GetBuiltPlace(7)->level = c.neighbourLevel;
    }
    char name[128];
    place.GetSavedSiteAnimationName(&anthill, name);
    EXPECT_STREQ(name, c.name);
  }
}

// The places' group lists come back as saved: which slot each group holds, the walk,
// and which slots the next groups to come in will take; the load files the groups in
// an order of its own first.
TEST_F(AnthillSaveTest, APlacesGroupListComesBackWithItsSlotsAndItsFreeSlots) {
  C_AH_PLACE* place = Built(GUARD_ROOM, GUARD);
  ASSERT_NE(place, nullptr);
  GroupOfWorkers* a = NewGroup<GroupOfWorkers>();
  GroupOfWorkers* b = NewGroup<GroupOfWorkers>();
  GroupOfWorkers* c = NewGroup<GroupOfWorkers>();
  GroupOfWorkers* d = NewGroup<GroupOfWorkers>();
  // Slots 0 to 3 taken in turn, then 0 and 2 freed: the next two come in at 2, then 0.
  for (GroupOfWorkers* g : {a, b, c, d}) place->AddInsect(g);
  place->RemoveInsect(a);
  place->RemoveInsect(c);
  auto walk = [](const C_AH_PLACE* p) {
    std::vector<std::pair<int32_t, ObjetMonde*>> out;
    for (int32_t s = p->lpInsectRegister->GetFirstSlot(); s != -1; s = p->lpInsectRegister->GetNextSlot(s))
      out.emplace_back(s, *p->lpInsectRegister->C_SLOTLIST_GetPointeurOnSlot(s));
    return out;
  };
  const auto saved = walk(place);
  ASSERT_EQ(saved, (std::vector<std::pair<int32_t, ObjetMonde*>>{{3, d}, {1, b}}));
  const std::vector<BYTE> stream = SaveAnthills();

  for (const bool sameGroups : {true, false}) {
    SCOPED_TRACE(sameGroups ? "the saved groups filed" : "other groups filed");
    ASSERT_TRUE(LoadAnthills(stream));
    C_AH_PLACE* loaded = lpTheAnthills->GetAnthill(CAMP)->GetPlace(GUARD_ROOM);
    ASSERT_NE(loaded, place);
    ASSERT_EQ(C_AH_PLACE::LoadedGroupLists.size(), 1u);
    // Filed afresh, as the load does by world order: b at 0, d (or c) at 1.
    for (GroupOfWorkers* g : {a, b, c, d}) g->iSlotInPlaceGroupList = -1;
    loaded->AddInsect(b);
    loaded->AddInsect(sameGroups ? d : c);
    const auto filed = walk(loaded);
    C_AH_PLACE::RestoreGroupLists();
    EXPECT_TRUE(C_AH_PLACE::LoadedGroupLists.empty());
    if (!sameGroups) {
      EXPECT_EQ(walk(loaded), filed);
      continue;
    }
    EXPECT_EQ(walk(loaded), saved);
    EXPECT_EQ(b->iSlotInPlaceGroupList, 1);
    EXPECT_EQ(d->iSlotInPlaceGroupList, 3);
    loaded->AddInsect(a);
    loaded->AddInsect(c);
    EXPECT_EQ(a->iSlotInPlaceGroupList, 2);
    EXPECT_EQ(c->iSlotInPlaceGroupList, 0);
    // Gone again in the order the first ones went (slot 0, then 2): the same list.
    loaded->RemoveInsect(c);
    loaded->RemoveInsect(a);
    EXPECT_EQ(SaveAnthills(), stream);
  }
}

// A breeding room keeps, beyond its list of groups, what it knows of each: at home or
// sent out, how long it has starved, and each greenfly's honeydew and whether a milker
// holds it. A forged greenfly count is refused.
TEST_F(AnthillSaveTest, ABreedingRoomKeepsWhatItKnowsOfEachOfItsGroups) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  auto* greenflies = dynamic_cast<C_AH_ROOM_OF_GREENFLIES*>(anthill->GetBuiltRoom(GREENFLY_ROOM));
  ASSERT_NE(greenflies, nullptr);
  GroupOfGreenflies* pets = NewGroup<GroupOfGreenflies>();
  const int32_t slot = greenflies->ReserveGroupSlot();
  greenflies->AttachGroup(slot, pets);
  S_AH_PET_GROUP& pet = *greenflies->GetPetGroup(slot);
  pet.Greenflies = {{1, 1.0f, 1}, {2, 0.0f, 0}, {3, 1.0f, 0}};
  pet.StarvingTimer = 1500;
  pet.bLeft = 1;
  auto* beetles = dynamic_cast<C_AH_ROOM_OF_BEETLES*>(anthill->GetBuiltRoom(BEETLE_ROOM));
  beetles->GetPetGroup(beetles->lpGroups->GetFirstSlot())->StarvingTimer = 700;
  beetles->GetPetGroup(beetles->lpGroups->GetFirstSlot())->bPresent = 0;
  // The running room goes with the load: what it held is kept aside.
  const std::vector<S_AH_GREENFLY> held = pet.Greenflies;
  const std::vector<BYTE> saved = SaveAnthills();
  std::string reason;
  ASSERT_TRUE(LoadAnthills(saved, &reason)) << reason;
  anthill = lpTheAnthills->GetAnthill(CAMP);
  greenflies = dynamic_cast<C_AH_ROOM_OF_GREENFLIES*>(anthill->GetBuiltRoom(GREENFLY_ROOM));
  const S_AH_PET_GROUP& back = *greenflies->GetPetGroup(slot);
  EXPECT_EQ(back.lpGroup, pets);
  EXPECT_EQ(back.bPresent, 1);
  EXPECT_EQ(back.bLeft, 1);
  EXPECT_EQ(back.StarvingTimer, 1500);
  ASSERT_EQ(back.Greenflies.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.Greenflies[i].iNumber, held[i].iNumber);
    EXPECT_EQ(back.Greenflies[i].fHoneydew, held[i].fHoneydew);
    EXPECT_EQ(back.Greenflies[i].bReserved, held[i].bReserved);
  }
  // The reserved one is not offered again; the full one nobody holds is.
  int32_t number = 0;
  EXPECT_EQ(greenflies->FindFullGreenfly(&number), slot);
  EXPECT_EQ(number, 3);
  beetles = dynamic_cast<C_AH_ROOM_OF_BEETLES*>(anthill->GetBuiltRoom(BEETLE_ROOM));
  EXPECT_EQ(beetles->GetPetGroup(beetles->lpGroups->GetFirstSlot())->StarvingTimer, 700);
  EXPECT_EQ(beetles->GetPetGroup(beetles->lpGroups->GetFirstSlot())->bPresent, 0);
  EXPECT_EQ(SaveAnthills(), saved);

  // The greenfly room's records: its count, then the group's two flags, its starving
  // time and its greenfly count.
  const uint32_t header = (CHUNK__AH_PET_RECORDS << 16) | CHUNK_MAGIC;
  std::vector<BYTE> forged = saved;
  size_t at = 0;
  for (size_t i = kBody; i + 4 <= forged.size() && !at; ++i) {
    uint32_t word;
    std::memcpy(&word, forged.data() + i, 4);
    int32_t first;
    std::memcpy(&first, forged.data() + i + 8, 4);
    if (word == header && first == 1 && forged[i + 13] == 1) at = i;  // the greenflies sent out
  }
  ASSERT_NE(at, 0u);
  const int32_t many = 99;
  std::memcpy(forged.data() + at + 8 + 4 + 2 + 4, &many, 4);
  EXPECT_FALSE(LoadAnthills(forged, &reason));
  EXPECT_NE(reason.find("fiche"), std::string::npos) << reason;
}

}  // namespace written_anthill_test

namespace written_anthill_test {

// A place's list walks its objects newest first, and the walk orders the neighbours an
// insect meets there. A load files the objects again in its own order; the ranks the
// save gave them put the walk back as it was, and a save without ranks keeps the order
// the load made.
TEST_F(AnthillSaveTest, APlacesListWalksAgainInTheSavedOrder) {
  C_AH_PLACE* place = Built(GUARD_ROOM, GUARD);
  ASSERT_NE(place, nullptr);
  C_LOCATED_OBJECT a, b, c;
  for (C_LOCATED_OBJECT* o : {&a, &b, &c}) o->iSituation = CAMP + 1;
  for (C_LOCATED_OBJECT* o : {&a, &b, &c}) place->AddLocatedObject(o);
  auto walk = [place] {
    std::vector<C_LOCATED_OBJECT*> out;
    for (int32_t s = place->lpObjectRegister->GetFirstSlot(); s != -1; s = place->lpObjectRegister->GetNextSlot(s))
      out.push_back(*place->lpObjectRegister->C_SLOTLIST_GetPointeurOnSlot(s));
    return out;
  };
  const std::vector<C_LOCATED_OBJECT*> saved = walk();
  ASSERT_EQ(saved, (std::vector<C_LOCATED_OBJECT*>{&c, &b, &a}));
  std::vector<int32_t> ranks;
  for (C_LOCATED_OBJECT* o : {&a, &b, &c}) ranks.push_back(place->LocatedObjectRank(o));
  EXPECT_EQ(ranks, (std::vector<int32_t>{3, 2, 1}));

  // The load's own order, without ranks: kept.
  for (C_LOCATED_OBJECT* o : {&a, &b, &c}) place->RemoveLocatedObject(o);
  for (C_LOCATED_OBJECT* o : {&b, &c, &a}) place->AddLocatedObject(o);
  const std::vector<C_LOCATED_OBJECT*> loaded = {&a, &b, &c};
  C_AH_PLACE::RestoreAllLocatedObjectsOrders(loaded);
  EXPECT_EQ(walk(), (std::vector<C_LOCATED_OBJECT*>{&a, &c, &b}));
  // With the saved ranks: the saved walk.
  a.iLoadedPlaceRank = ranks[0];
  b.iLoadedPlaceRank = ranks[1];
  c.iLoadedPlaceRank = ranks[2];
  C_AH_PLACE::RestoreAllLocatedObjectsOrders(loaded);
  EXPECT_EQ(walk(), saved);
  for (C_LOCATED_OBJECT* o : {&a, &b, &c}) {
    EXPECT_EQ(o->iLoadedPlaceRank, 0);
    EXPECT_EQ(o->iSituation_Index, place->INT_ID);
    place->RemoveLocatedObject(o);
  }
}

}  // namespace written_anthill_test

namespace written_anthill_test {

// A lay cycle keeps the groups working for it in the order they joined: its end sends
// them back from their jobs. An older save, which does not hold them, gives each cycle
// the groups whose jobs name it; a list for a cycle the anthill lacks is refused.
// Where a chunk of the anthills' body starts, found by its header from the end.
size_t ChunkAt(const std::vector<BYTE>& saved, uint32_t id) {
  const uint32_t header = (id << 16) | CHUNK_MAGIC;
  size_t at = saved.size() - 4;
  while (at > kBody && std::memcmp(saved.data() + at, &header, 4) != 0) --at;
  return at;
}

// The saved anthills as a save that ended their body at `at` (the chunks from there
// on left out): what an older layout wrote.
std::vector<BYTE> EndedAt(const std::vector<BYTE>& saved, size_t at) {
  const size_t end = saved.size() - 4;
  std::vector<BYTE> older = saved;
  older.erase(older.begin() + static_cast<std::ptrdiff_t>(at), older.begin() + static_cast<std::ptrdiff_t>(end));
  uint32_t outer = 0;
  std::memcpy(&outer, older.data() + CHUNK_SIGNATURE_SIZE + 4, 4);
  outer -= static_cast<uint32_t>(end - at);
  std::memcpy(older.data() + CHUNK_SIGNATURE_SIZE + 4, &outer, 4);
  return older;
}

TEST_F(AnthillSaveTest, ALayCycleKeepsItsWorkersInTheOrderTheyJoined) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  GroupOfWorkers* a = NewGroup<GroupOfWorkers>();
  GroupOfWorkers* b = NewGroup<GroupOfWorkers>();
  const int32_t cycle = anthill->LayCycles->GetLayCycleAt(0);
  ASSERT_NE(cycle, -1);
  ASSERT_EQ(b->JoinLayCycle(cycle), 1);
  ASSERT_EQ(a->JoinLayCycle(cycle), 1);
  const std::vector<int32_t> joined = {b->GetId(), a->GetId()};
  ASSERT_EQ(anthill->LayCycles->GetLayCycle(cycle)->WorkersOfCycle, joined);
  const std::vector<BYTE> saved = SaveAnthills();

  ASSERT_TRUE(LoadAnthills(saved));
  anthill = lpTheAnthills->GetAnthill(CAMP);
  EXPECT_EQ(anthill->LayCycles->GetLayCycle(cycle)->WorkersOfCycle, joined);
  EXPECT_EQ(SaveAnthills(), saved);

  // The same stream as an older save: the body ends before the cycles' chunk.
  const size_t at = ChunkAt(saved, CHUNK__AH_CYCLE_WORKERS);
  ASSERT_GT(at, kBody);
  ASSERT_TRUE(LoadAnthills(EndedAt(saved, at)));
  anthill = lpTheAnthills->GetAnthill(CAMP);
  std::vector<int32_t> byIndex = joined;
  std::sort(byIndex.begin(), byIndex.end());
  EXPECT_EQ(anthill->LayCycles->GetLayCycle(cycle)->WorkersOfCycle, byIndex);

  // The chunk's body: the count, then the cycle's camp and id.
  std::vector<BYTE> forged = saved;
  const int32_t absent = C_AH_THE_LAY_CYCLES::MAX_LAY_CYCLES - 1;
  ASSERT_EQ(anthill->LayCycles->GetLayCycle(absent), nullptr);
  std::memcpy(forged.data() + at + 8 + 8, &absent, 4);
  std::string reason;
  EXPECT_FALSE(LoadAnthills(forged, &reason));
  EXPECT_NE(reason.find("cycle de ponte"), std::string::npos) << reason;
}

}  // namespace written_anthill_test

namespace written_anthill_test {

TEST_F(AnthillSaveTest, TheWorkPreferencesKeepTheirBuildTurnAndTheZonesTheyFoundReachable) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  C_AH_THE_WORK_PREFERENCES& work = *anthill->m_cWorkThePreferences;
  // The turn stands on queue 3: the next pass serves queue 17 first, a fresh one 3.
  work.Tab_Pref[WORK_BUILDING].BuildListCursor = 3;
  // A zone found out of reach stays so even when a path opens later.
  const std::map<int32_t, bool> known = {{-7, false}, {12, true}, {40000, false}};
  work.ZoneReachable = known;
  const std::vector<BYTE> saved = SaveAnthills();

  ASSERT_TRUE(LoadAnthills(saved));
  anthill = lpTheAnthills->GetAnthill(CAMP);
  const C_AH_THE_WORK_PREFERENCES& loaded = *anthill->m_cWorkThePreferences;
  EXPECT_EQ(loaded.Tab_Pref[WORK_BUILDING].BuildListCursor, 3);
  EXPECT_EQ(loaded.ZoneReachable, known);
  EXPECT_EQ(SaveAnthills(), saved);

  const size_t at = ChunkAt(saved, CHUNK__AH_WORK_STATE);
  ASSERT_GT(at, kBody);
  ASSERT_TRUE(LoadAnthills(EndedAt(saved, at))) << "an older save";
  anthill = lpTheAnthills->GetAnthill(CAMP);
  EXPECT_EQ(anthill->m_cWorkThePreferences->Tab_Pref[WORK_BUILDING].BuildListCursor, -1);
  EXPECT_TRUE(anthill->m_cWorkThePreferences->ZoneReachable.empty());

  // Body: the count of anthills, the camp, ten cursors, the count of zones, the pairs.
  const size_t body = at + CHUNK_HEADER_SIZE;
  const struct {
    const char* name;
    size_t offset;
    int32_t value;
    const char* reason;
  } forged[] = {
      {"another camp", 4, CAMP + 1, "etat de travail du camp"},
      {"a cursor past the lists", 8 + 4 * WORK_BUILDING, C_AH_ANTHILL::NB_BUILD_LISTS, "liste de construction"},
      {"a cursor below -1", 8, -2, "liste de construction"},
      {"a negative zone count", 48, -1, "zones atteignables"},
      {"a zone neither reachable nor not", 52 + 12, 2, "zone atteignable"},
      {"the same zone twice", 52 + 8, -7, "zone atteignable"},
  };
  for (const auto& f : forged) {
    std::vector<BYTE> bytes = saved;
    std::memcpy(bytes.data() + body + f.offset, &f.value, 4);
    std::string reason;
    EXPECT_FALSE(LoadAnthills(bytes, &reason)) << f.name;
    EXPECT_NE(reason.find(f.reason), std::string::npos) << f.name << ": " << reason;
  }
}

}  // namespace written_anthill_test

namespace written_anthill_test {

// Each anthill has one record of its work state: a second record naming a camp already
// read is refused, as a record of no anthill is.
TEST_F(AnthillSaveTest, TwoWorkStatesOfOneCampAreRefused) {
  BuildColony();
  ASSERT_FALSE(HasFailure());
  constexpr int32_t OTHER = 8;
  lpTheAnthills->CreateAnthill(3, 3, 100.0f, 100.0f, OTHER);
  ASSERT_NE(lpTheAnthills->GetAnthill(OTHER), nullptr);
  anthill->m_cWorkThePreferences->ZoneReachable.clear();
  const std::vector<BYTE> saved = SaveAnthills();
  ASSERT_TRUE(LoadAnthills(saved));

  // Body: the count, then each record: its camp, ten cursors, its count of zones (none).
  const size_t body = ChunkAt(saved, CHUNK__AH_WORK_STATE) + CHUNK_HEADER_SIZE;
  const auto word = [](const std::vector<BYTE>& bytes, size_t at) {
    int32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
  };
  const size_t second = 4 + 4 + 4 * NB_WORK_PREFERENCES + 4;
  ASSERT_EQ(word(saved, body), 2);
  ASSERT_EQ(word(saved, body + 4), CAMP);
  ASSERT_EQ(word(saved, body + second), OTHER);
  std::vector<BYTE> twice = saved;
  std::memcpy(twice.data() + body + second, &CAMP, 4);
  std::string reason;
  EXPECT_FALSE(LoadAnthills(twice, &reason));
  EXPECT_NE(reason.find("etat de travail du camp 0"), std::string::npos) << reason;
}

}  // namespace written_anthill_test

// A princess turning into a queen when the game was saved: once the anthills are read
// back, her transformation stands again where it stood, in the place where her insect
// is; without a princess, an insect or a built place there it is left alone.
namespace {

enum { PRINCESS_QUEEN_ROOM = 0, PRINCESS_QUEEN = 2, PRINCESS_EMPTY_SPOT = 5 };

class PrincessAfterLoadTest : public AnthillSceneFixture {
 protected:
  void SetUp() override {
    AnthillSceneFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* name : PRINCESS_MORPH_MODELS) {
      std::string path(name + 2);  // without ".\"
      for (char& ch : path)
        if (ch == '\\') ch = '/';
      folder.Write(path + ".o3d", render3d_test::ModelFile(render3d_test::kInsect));
      folder.Write(path + ".a3d", render3d_test::AnimationFile(render3d_test::kInsect));
    }
    ASSERT_NE(Built(PRINCESS_QUEEN_ROOM, PRINCESS_QUEEN), nullptr);
  }
  // A princess in the first stage of her transformation, whose model stands at the
  // origin as the groups' load leaves it, with the position the save kept.
  GroupOfPrincess* Mutating(bool withInsect, int32_t standsIn) {
    auto* princess = NewGroup<GroupOfPrincess>();
    if (withInsect) {
      auto* insect = new ElementGroupe("", princess, nullptr);
      EXPECT_NE(princess->AddMember(insect), GroupMemberList::NO_SLOT);
      insect->iSituation_Index = standsIn;
    }
    princess->iMutationStage = 0;
    princess->bMutating = 1;
    princess->lpCurrentMorphAnimation.reset(new C_ANIMATION(PRINCESS_MORPH_MODELS[0], PRINCESS_MORPH_MODELS[0], 0));
    C_ANIMATION& animation = *princess->lpCurrentMorphAnimation;
    const float at[4] = {120.0f, -40.0f, 15.0f, 0.0f};
    std::copy(at, at + 4, animation.Position);
    animation.lpModel->SetPosition(0.0f, 0.0f, 0.0f);
    animation.lpModel->Hide(1);
    return princess;
  }
};

TEST_F(PrincessAfterLoadTest, TheTransformationStandsAgainWhereItStoodInHerPlace) {
  const struct {
    const char* name;
    bool insect;
    int32_t standsIn;
    bool namedByTheAnthill;  // else a workers group's index is saved
    bool putBack;
  } cases[] = {
      {"in the queen's room", true, PRINCESS_QUEEN_ROOM, true, true},
      {"on a spot with no built place", true, PRINCESS_EMPTY_SPOT, true, false},
      {"outside every place", true, -1, true, false},
      {"without an insect", false, PRINCESS_QUEEN_ROOM, true, false},
      {"the index of a group that is no princess", true, PRINCESS_QUEEN_ROOM, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GroupOfPrincess* princess = Mutating(c.insect, c.standsIn);
    ASSERT_FALSE(HasFatalFailure());
    anthill->iPrincessMutating = c.namedByTheAnthill ? princess->GetId() : NewGroup<GroupOfWorkers>()->GetId();
    ASSERT_TRUE(LoadAnthills(SaveAnthills()));
    anthill = lpTheAnthills->GetAnthill(CAMP);
    ASSERT_NE(anthill, nullptr);
    const ObjetSarvek3D* model = princess->lpCurrentMorphAnimation->lpModel;
    if (c.putBack) {
      EXPECT_FLOAT_EQ(model->fPosX, 120.0f);
      EXPECT_FLOAT_EQ(model->fPosY, -40.0f);
      EXPECT_FLOAT_EQ(model->fPosZ, 15.0f);
      EXPECT_EQ(model->bHidden, 0);
    } else {
      EXPECT_FLOAT_EQ(model->fPosX, 0.0f);
      EXPECT_FLOAT_EQ(model->fPosY, 0.0f);
      EXPECT_EQ(model->bHidden, 1);
    }
    anthill->iPrincessMutating = -1;
    groups.clear();
  }
}

// Between two stages of her transformation, and once the last is over, a princess has
// a stage and no animation; at the end of a stage her animation stands past its last
// frame; while she grows, her model's scale rises step by step. Each state loads, and
// comes back as it was saved.
TEST_F(PrincessAfterLoadTest, EveryStageOfTheTransformationLoadsAsItWasSaved) {
  const struct {
    const char* name;
    int32_t stage;
    bool animation;
    int32_t pastTheLastFrame;  // the current frame, counted from the last one
  } cases[] = {
      {"in the first stage", 0, true, -2},           {"at the end of the first stage", 0, true, 1},
      {"between the first two stages", 0, false, 0}, {"growing", 1, true, -5},
      {"grown, before the last stage", 1, false, 0}, {"at the end of the last stage", 2, true, 1},
      {"the last stage over", 2, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* princess = NewGroup<GroupOfPrincess>();
    princess->bMutating = 1;
    princess->iMutationStage = c.stage;
    princess->iPrincessActionStep = 4;
    const char* name = PRINCESS_MORPH_MODELS[c.stage];
    int32_t frame = 0;
    if (c.animation) {
      princess->lpCurrentMorphAnimation.reset(new C_ANIMATION(name, name, 0));
      C_ANIMATION& animation = *princess->lpCurrentMorphAnimation;
      ASSERT_GT(animation.iNbFrames, 2);
      frame = animation.iCurrentFrame = animation.iNbFrames + c.pastTheLastFrame;
      animation.iTime = 17;
      ASSERT_NE(animation.lpModel, nullptr);
      animation.lpModel->SetScale(4.25f + static_cast<float>(c.stage));
    }
    C_GROUP_CONSTRUCTOR group{GROUP_PRINCESS, princess};
    const std::vector<BYTE> stream = memory_save::SaveChunk(1, C_GROUP_CONSTRUCTOR__SaveLoad, &group);

    // Read back over another state: no animation where one stood, one where none did.
    princess->iMutationStage = -1;
    princess->iPrincessActionStep = 0;
    princess->lpCurrentMorphAnimation.reset(c.animation ? nullptr : new C_ANIMATION(name, name, 0));
    ASSERT_TRUE(memory_save::LoadChunk(stream, 1, C_GROUP_CONSTRUCTOR__SaveLoad, &group));
    EXPECT_EQ(princess->iMutationStage, c.stage);
    EXPECT_EQ(princess->iPrincessActionStep, 4);
    ASSERT_EQ(princess->lpCurrentMorphAnimation != nullptr, c.animation);
    if (c.animation) {
      EXPECT_EQ(princess->lpCurrentMorphAnimation->iCurrentFrame, frame);
      EXPECT_EQ(princess->lpCurrentMorphAnimation->iTime, 17);
      EXPECT_EQ(princess->lpCurrentMorphAnimation->lpModel->fScale, 4.25f + static_cast<float>(c.stage));
    }
    EXPECT_EQ(memory_save::SaveChunk(1, C_GROUP_CONSTRUCTOR__SaveLoad, &group), stream)
        << "saved again, the same bytes";
    groups.clear();
  }
}

// A save that holds no scale for the growing princess's model (its spare word 0, as in
// older saves) leaves the model at its own scale.
TEST_F(PrincessAfterLoadTest, AnOlderGrowingPrincessKeepsHerModelsOwnScale) {
  auto* princess = NewGroup<GroupOfPrincess>();
  princess->bMutating = 1;
  princess->iMutationStage = 1;
  const char* name = PRINCESS_MORPH_MODELS[1];
  princess->lpCurrentMorphAnimation.reset(new C_ANIMATION(name, name, 0));
  const float own = princess->lpCurrentMorphAnimation->lpModel->fScale;
  princess->lpCurrentMorphAnimation->lpModel->SetScale(6.5f);
  C_GROUP_CONSTRUCTOR group{GROUP_PRINCESS, princess};
  std::vector<BYTE> stream = memory_save::SaveChunk(1, C_GROUP_CONSTRUCTOR__SaveLoad, &group);
  // The spare word is the only one that holds 6.5.
  const BYTE bytes[4] = {0x00, 0x00, 0xD0, 0x40};
  const auto at = std::search(stream.begin(), stream.end(), bytes, bytes + 4);
  ASSERT_NE(at, stream.end());
  ASSERT_EQ(std::search(at + 1, stream.end(), bytes, bytes + 4), stream.end());
  std::fill(at, at + 4, BYTE{0});
  ASSERT_TRUE(memory_save::LoadChunk(stream, 1, C_GROUP_CONSTRUCTOR__SaveLoad, &group));
  ASSERT_NE(princess->lpCurrentMorphAnimation, nullptr);
  EXPECT_EQ(princess->lpCurrentMorphAnimation->lpModel->fScale, own);
}

}  // namespace
