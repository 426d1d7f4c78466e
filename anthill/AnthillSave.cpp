// The anthills in a saved game: the table of anthills by camp, and each anthill's
// rows in their fixed order. A load builds new anthills beside the running ones and
// only puts them in their place once the whole chunk was accepted.
//
// A check chunk that is missing or of another id, or a value out of its range, refuses
// the whole game (one box naming the file), and the running anthills stay: the rows
// have no lengths of their own, so past such a fault every later row lands in the
// wrong field, and an anthill kept with its set-up values in place of the saved ones
// would be another game than the one saved, reported as loaded.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Corridor.h"
#include "anthill/LayCycle.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/RoomKinds.h"
#include "anthill/SaveInternal.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/GameSettings.h"
#include "insects/CombatServices.h"
#include "insects/ElementGroupe.h"
#include "render/Animation.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupOfQueen.h"
#include "world/GroupOfWorkers.h"
#include "world/PlayerPanels.h"
#include "world/TheCamps.h"

namespace {
using anthill_save::Finite;
using anthill_save::MoveRaw;
using anthill_save::Refuse;

// Values that live only while a row moves, kept where a failed load may still put
// their bytes back.
struct S_ROW_VALUES {
  int32_t BuildFifoCounter;
  int32_t iQueenId;
} Rows;

// The place kinds of the place tables: the ten room kinds and the corridor. Plain
// rooms and plain places are never made by a room code.
constexpr uint32_t kPlaceKinds = ((1u << 10) - 1) | (1u << MULTICLASS_CORRIDOR);

// Far more resource zones than a level holds.
constexpr int32_t MOST_KNOWN_ZONES = 1 << 16;

// The routines of the kinds of the tables an anthill keeps.
void InstallSaveRoutines() {
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM_OF_EGGS, C_AH_ROOM_OF_EGGS::C_AH_ROOM_OF_EGGS__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM_OF_QUEEN, C_AH_ROOM_OF_QUEEN::C_AH_ROOM_OF_QUEEN__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM_OF_HATCHING, C_AH_ROOM_OF_HATCHING::C_AH_ROOM_OF_HATCHING__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM_OF_STOCK, C_AH_ROOM_OF_STOCK::C_AH_ROOM_OF_STOCK__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM_OF_MYCELIUM, C_AH_ROOM_OF_MYCELIUM::C_AH_ROOM_OF_MYCELIUM__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM_OF_BEETLES, C_AH_ROOM_OF_BEETLES::C_AH_ROOM_OF_BEETLES__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM_OF_GREENFLIES,
                                   C_AH_ROOM_OF_GREENFLIES::C_AH_ROOM_OF_GREENFLIES__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM_OF_GNATS, C_AH_ROOM_OF_GNATS::C_AH_ROOM_OF_GNATS__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM_OF_GOURDS, C_AH_ROOM_OF_GOURDS::C_AH_ROOM_OF_GOURDS__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM_OF_GUARD, C_AH_ROOM_OF_GUARD::C_AH_ROOM_OF_GUARD__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM, C_AH_ROOM::C_AH_ROOM__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_CORRIDOR, C_AH_CORRIDOR::C_AH_CORRIDOR__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ANTHILL, C_AH_ANTHILL::C_AH_ANTHILL__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_PLACE, C_AH_PLACE::C_AH_PLACE__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_ROOM_FEATURES, C_AH_ROOM_FEATURES::C_AH_ROOM_FEATURES__SaveLoad);
}

int BuildQueue__SaveLoad(C_FILE_CHUNKED* stream, void* fifo) {
  return C_FIFO__SaveLoad(stream, static_cast<C_FIFO<int32_t>*>(fifo));
}

// A place index that the anthill has built, in a table of `kinds`.
bool BuiltOfKind(const C_AH_ANTHILL& anthill, int32_t place, int32_t kind) {
  return Within(place, 0, NB_AH_PLACES - 1) && anthill.m_lpmclPlacesBuilt.GetType(place) == kind;
}

// The build queues: how many exist, then each with its index.
int BuildQueues(C_SAVELOAD& s, C_FILE_CHUNKED* stream, C_AH_ANTHILL& a) {
  int bytes = 0;
  Rows.BuildFifoCounter = 0;
  for (const auto& queue : a.ListIndiceOfPlaceToBuild) Rows.BuildFifoCounter += queue ? 1 : 0;
  bytes += s.ChunkData(CHUNK__AH_CHECK, &Rows.BuildFifoCounter, 4);
  if (s.IsSaving()) {
    for (int32_t i = 0; i < C_AH_ANTHILL::NB_BUILD_LISTS; ++i) {
      if (!a.ListIndiceOfPlaceToBuild[i]) continue;
      int32_t iSlotInListOfFifos = i;
      bytes += s.Scratch(&iSlotInListOfFifos, 4);
      bytes += s.ChunkCall(CHUNK__AH_CHECK, BuildQueue__SaveLoad, a.ListIndiceOfPlaceToBuild[i].get());
    }
    return bytes;
  }
  if (stream->Failed()) return 0;
  if (!Within(Rows.BuildFifoCounter, 0, C_AH_ANTHILL::NB_BUILD_LISTS))
    return Refuse(s, std::to_string(Rows.BuildFifoCounter) + " files de construction");
  int32_t previous = -1;
  for (int32_t n = 0; n < Rows.BuildFifoCounter && !stream->Failed(); ++n) {
    int32_t index = -1;
    s.Scratch(&index, 4);
    if (stream->Failed()) return 0;
    // The queues come in ascending order, each once.
    if (!Within(index, previous + 1, C_AH_ANTHILL::NB_BUILD_LISTS - 1))
      return Refuse(s, "la file de construction " + std::to_string(index));
    previous = index;
    auto& queue = a.ListIndiceOfPlaceToBuild[index];
    queue = std::make_unique<C_FIFO<int32_t>>(C_AH_ANTHILL::BUILD_LIST_ENTRIES);
    s.ChunkCall(CHUNK__AH_CHECK, BuildQueue__SaveLoad, queue.get());
    if (stream->Failed()) return 0;
    for (int32_t slot = queue->GetFirstSlot(); slot != -1; slot = queue->GetNextSlot(slot))
      if (!Within(*queue->C_SLOTLIST_GetPointeurOnSlot(slot), 0, NB_AH_PLACES - 1))
        return Refuse(s, "une place de la file de construction " + std::to_string(index));
  }
  return 0;
}
}  // namespace

int C_AH_ANTHILL::C_AH_ANTHILL__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* anthill = static_cast<C_AH_ANTHILL*>(object);
  if (!stream || !anthill || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_AH_ANTHILL& a = *anthill;
  C_AH_ANTHILL* outer = anthill_save::lpCurrentAnthill;
  anthill_save::lpCurrentAnthill = anthill;
  struct Restore {
    C_AH_ANTHILL* outer;
    ~Restore() { anthill_save::lpCurrentAnthill = outer; }
  } restore{outer};
  const bool loading = s.IsLoading();

  // Rows 1 to 6, then Init with them.
  int bytes = s.ChunkData(CHUNK__AH_CHECK, &a.iMapX, 4);
  bytes += MoveRaw(s, a.iMapY) + MoveRaw(s, a.iCamp) + MoveRaw(s, a.fRadius) + MoveRaw(s, a.OrigineAH[0]) +
           MoveRaw(s, a.OrigineAH[1]);
  if (loading) {
    if (stream->Failed()) return 0;
    if (!lpTheAnthills || !Within(a.iCamp, 0, C_AH_THE_ANTHILLS::NB_CAMPS - 1) ||
        lpTheAnthills->GetAnthill(a.iCamp) != anthill)
      return Refuse(s, "la fourmiliere du camp " + std::to_string(a.iCamp) + " hors de sa case");
    if (!IsSiteCell(a.iMapX, a.iMapY))
      return Refuse(s, "la case " + std::to_string(a.iMapX) + ", " + std::to_string(a.iMapY) +
                           " de la fourmiliere du camp " + std::to_string(a.iCamp));
    if (!Finite(a.fRadius) || a.fRadius < 0.0f || !Finite(a.OrigineAH[0]) || !Finite(a.OrigineAH[1]))
      return Refuse(s, "l'origine de la fourmiliere du camp " + std::to_string(a.iCamp));
    a.Init(a.iMapX, a.iMapY, a.iCamp, a.fRadius, a.OrigineAH[0], a.OrigineAH[1]);
  }
  bytes += MoveRaw(s, a.bWorkersStayInAnthill) + MoveRaw(s, a.bIsDiscoveredByPlayer);
  bytes += BuildQueues(s, stream, a);
  if (stream->Failed()) return 0;

  Rows.iQueenId = a.lpQueenGroup ? static_cast<ObjetMonde*>(a.lpQueenGroup)->GetId() : -1;
  bytes += s.ChunkData(CHUNK__AH_CHECK, &Rows.iQueenId, 4);
  if (loading && !stream->Failed()) {
    if (Rows.iQueenId != -1 && !Within(Rows.iQueenId, 0, NB_WORLD_IDS - 1))
      return Refuse(s, "la reine " + std::to_string(Rows.iQueenId));
    a.lpQueenGroup = anthill_save::GroupOrNone<GroupOfQueen>(Rows.iQueenId);
  }

  // The places under construction first, then the built ones from the highest slot:
  // while the sites load, nothing is built yet.
  bytes += MoveRaw(s, a.NbBuildingRooms);
  anthill_save::ReadJunctionStates.clear();
  bytes += C_MULTICLASSLIST__SaveLoad(stream, &a.m_lpmclPlacesBuilding, kPlaceKinds);
  bytes += s.ChunkData(CHUNK__AH_CHECK, &a.NbBuiltRooms, 4);
  a.m_lpmclPlacesBuilt.SetReverseOrder({S_MULTICLASS_REVERSE_ORDER::SET, 1});
  bytes += C_MULTICLASSLIST__SaveLoad(stream, &a.m_lpmclPlacesBuilt, kPlaceKinds);
  for (const auto& [junction, state] : anthill_save::ReadJunctionStates) junction->StateTemp = state;
  anthill_save::ReadJunctionStates.clear();
  if (stream->Failed()) return 0;

  bytes += s.ChunkData(CHUNK__AH_CHECK, a.IndicePlaceBuildingEnCours, sizeof a.IndicePlaceBuildingEnCours);
  bytes += MoveRaw(s, a.m_isaveIndiceSlotBuilding) + MoveRaw(s, a.m_isaveIndiceSlotBuilt) +
           MoveRaw(s, a.m_isaveIndiceSlotRoom);
  if (loading && !stream->Failed()) {
    for (int32_t place : a.IndicePlaceBuildingEnCours)
      if (!Within(place, -1, NB_AH_PLACES - 1)) return Refuse(s, "la place en construction " + std::to_string(place));
    if (!Within(a.NbBuildingRooms, 0, 1000000) || !Within(a.NbBuiltRooms, 0, 1000000) ||
        !Within(a.m_isaveIndiceSlotRoom, -1, NB_AH_PLACES - 1))
      return Refuse(s, "les comptes de salles");
  }
  bytes += C_AH_THE_WORK_PREFERENCES::C_AH_THE_WORK_PREFERENCES__SaveLoad(stream, a.m_cWorkThePreferences);
  if (stream->Failed()) return 0;
  bytes += C_AH_THE_LAY_CYCLES::C_AH_THE_LAY_CYCLES__SaveLoad(stream, a.LayCycles.get());
  if (stream->Failed()) return 0;

  // The stock and gourd rooms, each a built room of its kind, once, in build order.
  const auto once = [&a](const std::vector<int32_t>& list, int32_t kind) {
    return [&a, &list, kind](int32_t place) {
      return BuiltOfKind(a, place, kind) && std::count(list.begin(), list.end(), place) == 1;
    };
  };
  bytes += anthill_save::SaveLoadIndices(stream, &a.StockRooms, NB_AH_ROOMS, "une salle de stock",
                                         once(a.StockRooms, MULTICLASS_ROOM_OF_STOCK));
  bytes += anthill_save::SaveLoadIndices(stream, &a.GourdRooms, NB_AH_ROOMS, "une salle de gourdes",
                                         once(a.GourdRooms, MULTICLASS_ROOM_OF_GOURDS));
  bytes += s.ChunkData(CHUNK__AH_CHECK, &a.bAlreadyOneStockBuilt, 1);
  bytes += MoveRaw(s, a.TotalFoodStock) + MoveRaw(s, a.TotalFoodSamples) + MoveRaw(s, a.TotalMiellatStock) +
           MoveRaw(s, a.TotalMiellatSamples) + MoveRaw(s, a.TotalMaterialsStock) + MoveRaw(s, a.TotalMaterialsSamples);
  if (stream->Failed()) return 0;

  // The food used, as {amount, time} pairs.
  std::vector<std::pair<int32_t, int32_t>> used;
  if (!loading)
    for (const S_USED_FOOD& u : a.UsedFood) used.emplace_back(u.amount, static_cast<int32_t>(u.time));
  bytes += CT_SAVELOAD__STL_VECTOR__SaveLoad(stream, &used, 1 << 16);
  if (loading && !stream->Failed()) {
    a.UsedFood.clear();
    for (const auto& [amount, time] : used) a.UsedFood.push_back({amount, static_cast<uint32_t>(time)});
  }
  bytes += MoveRaw(s, a.TimeSinceLastAHFoodNeedsUpdate) + MoveRaw(s, a.UsedFoodOnLastPeriod) +
           MoveRaw(s, a.AverageOfLayCycleDuration);
  // The ring has the length THE_ANTHILLS.INI gives: a save of another length goes
  // out of step here and the next check chunk refuses it.
  for (int32_t& duration : a.DurationsOfLastLayCycles) bytes += MoveRaw(s, duration);
  bytes += s.ChunkData(CHUNK__AH_CHECK, &a.iIndexOnDurationsOfLayCycles, 4);
  if (loading && !stream->Failed()) {
    const int32_t ring = static_cast<int32_t>(a.DurationsOfLastLayCycles.size());
    if (!Within(a.iIndexOnDurationsOfLayCycles, 0, std::max(ring - 1, 0)) || a.TotalFoodStock < 0 ||
        a.TotalFoodSamples < 0 || a.TotalMiellatStock < 0 || a.TotalMiellatSamples < 0 || a.TotalMaterialsStock < 0 ||
        a.TotalMaterialsSamples < 0 || !Within(a.bAlreadyOneStockBuilt, 0, 1))
      return Refuse(s, "les stocks ou les durees de ponte");
  }
  bytes += cStatCollection__SaveLoad(stream, a.lpStatCollectionAdaptWorker.get());
  bytes += cStatCollection__SaveLoad(stream, a.lpStatCollectionBuildRoomTime.get());
  bytes += s.ChunkData(CHUNK__AH_CHECK, a.lpStartConstructionDate, sizeof a.lpStartConstructionDate);
  bytes += C_AH_THE_PREFERENCES_OF_LAYING::C_AH_THE_PREFERENCES_OF_LAYING__SaveLoad(stream, a.CThePreferencesOfLaying);
  if (stream->Failed()) return 0;

  bytes += MoveRaw(s, a.RoomOfQueenWhereQueenIs);
  bytes += s.ChunkData(CHUNK__AH_CHECK, &a.iPrincessMutating, 4);
  if (loading && !stream->Failed()) {
    if (a.RoomOfQueenWhereQueenIs != -1 && !BuiltOfKind(a, a.RoomOfQueenWhereQueenIs, MULTICLASS_ROOM_OF_QUEEN))
      return Refuse(s, "la salle de la reine " + std::to_string(a.RoomOfQueenWhereQueenIs));
    if (a.iPrincessMutating != -1 && !Within(a.iPrincessMutating, 0, NB_WORLD_IDS - 1))
      return Refuse(s, "la princesse " + std::to_string(a.iPrincessMutating));
  }
  if (loading) a.InAndOutPlaceID = 0;
  bytes += s.ChunkData(CHUNK__AH_ROOM_ES, &a.InAndOutPlaceID, 4);
  if (loading && !stream->Failed() && !Within(a.InAndOutPlaceID, 0, NB_AH_PLACES - 1))
    return Refuse(s, "l'entree " + std::to_string(a.InAndOutPlaceID));
  return bytes;
}

void C_AH_ANTHILL::AfterLoad() {
  // The princess becoming a queen: her animation where her first insect stands.
  if (auto* princess = anthill_save::GroupOrNone<GroupOfPrincess>(iPrincessMutating)) {
    const ElementGroupe* leader = princess->LeaderInsect();
    C_AH_PLACE* place = leader ? GetBuiltPlace(leader->iSituation_Index) : nullptr;
    if (C_ANIMATION* animation = princess->lpCurrentMorphAnimation.get(); animation && place) {
      const V3E_VECTOR position{animation->Position[0], animation->Position[1], animation->Position[2],
                                animation->Position[3]};
      animation->SetPosition(&position, place);
    }
  }
  // Run once the entrance is read, so that the workers walk back to the real one.
  if (bWorkersStayInAnthill) KeepWorkersInAnthill();
  if (iCamp == CampJoueur) {
    PlayerPanels->ShowWorkersKeptInside(bWorkersStayInAnthill != 0);
    // The units panel takes the loaded list: each type's row at its entry's place, with
    // the request the player had set on it and the mark of the entry being laid.
    const C_AH_THE_PREFERENCES_OF_LAYING& laying = *CThePreferencesOfLaying;
    for (int32_t i = 0; i < laying.GetNbTypes(); ++i) {
      const C_AH_PREFERENCE_OF_LAYING& entry = laying.Types[static_cast<size_t>(i)];
      if (entry.type == -1) continue;
      PlayerPanels->PlaceLayingRow(i, entry.type, entry.iAskedCount);
      PlayerPanels->SetLayingRowMark(i, i == laying.CurrentLayingPosition);
    }
    RefreshLayCounts();
    for (const C_AH_PREFERENCE_OF_LAYING& entry : CThePreferencesOfLaying->Types)
      if (entry.type != -1) RefreshUnitCount(entry.type);
    PlayerPanels->RefreshLayingList();
  }
}

namespace {

// The anthills of the table, in slot order: only what the table holds as an anthill
// has places, lay cycles and work preferences.
std::vector<const C_AH_ANTHILL*> AnthillsOfTable(const C_AH_THE_ANTHILLS& anthills) {
  std::vector<const C_AH_ANTHILL*> all;
  for (int32_t camp = anthills.lpMultiClassList.GetFirstSlot(); camp != -1;
       camp = anthills.lpMultiClassList.GetNextSlot(camp))
    if (anthills.lpMultiClassList.GetType(camp) == MULTICLASS_ANTHILL)
      all.push_back(anthills.lpMultiClassList.GetObjectAsAnthill(camp));
  return all;
}

// Every place's group list that is not as a fresh one: camp, place, the used slots in
// walk order each with its group's world id, then the free slots handed out first.
int SaveLoadGroupLists(C_FILE_CHUNKED* stream, void* object) {
  auto* anthills = static_cast<C_AH_THE_ANTHILLS*>(object);
  if (!stream || !anthills || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  std::vector<C_AH_PLACE::S_SAVED_GROUP_LIST> lists;
  // The network digest compares what the machines hold, not the order they walk it in.
  if (s.IsSaving() && !s.bDigest) {
    for (const C_AH_ANTHILL* anthill : AnthillsOfTable(*anthills)) {
      for (int32_t index = 0; index < NB_AH_PLACES; ++index) {
        const C_AH_PLACE* place = anthill->GetPlace(index);
        if (!place || !place->lpInsectRegister) continue;
        C_AH_PLACE::S_SAVED_GROUP_LIST list;
        list.iCamp = anthill->iCamp;
        list.iPlace = index;
        SlotList_GetChains(place->lpInsectRegister->m_lpslotlist, &list.Slots, &list.FreeFirst);
        if (list.Slots.empty() && list.FreeFirst.empty()) continue;
        for (int32_t slot : list.Slots) {
          ObjetMonde* const* entry = place->lpInsectRegister->C_SLOTLIST_GetPointeurOnSlot(slot);
          list.Ids.push_back(entry && *entry ? (*entry)->GetId() : static_cast<int32_t>(WORLD_ID_NONE));
        }
        lists.push_back(std::move(list));
      }
    }
  }
  int32_t count = static_cast<int32_t>(lists.size());
  int bytes = s.Scratch(&count, 4);
  if (s.IsLoading() && !stream->Failed() &&
      !Within(count, 0, int32_t{C_AH_THE_ANTHILLS::NB_CAMPS} * int32_t{NB_AH_PLACES}))
    return Refuse(s, std::to_string(count) + " listes de groupes");
  if (s.IsLoading()) lists.resize(static_cast<size_t>(std::max(count, 0)));
  const int32_t capacity = C_AH_PLACE::REGISTER_SLOTS;
  for (C_AH_PLACE::S_SAVED_GROUP_LIST& list : lists) {
    if (stream->Failed()) return 0;
    int32_t used = static_cast<int32_t>(list.Slots.size());
    bytes += s.Scratch(&list.iCamp, 4) + s.Scratch(&list.iPlace, 4) + s.Scratch(&used, 4);
    if (s.IsLoading() && !stream->Failed() &&
        (!Within(list.iCamp, 0, C_AH_THE_ANTHILLS::NB_CAMPS - 1) || !Within(list.iPlace, 0, NB_AH_PLACES - 1) ||
         !Within(used, 0, capacity)))
      return Refuse(s, "la liste de groupes de la place " + std::to_string(list.iPlace));
    if (s.IsLoading()) {
      list.Slots.assign(static_cast<size_t>(std::max(used, 0)), -1);
      list.Ids.assign(list.Slots.size(), -1);
    }
    for (size_t i = 0; i < list.Slots.size(); ++i) bytes += s.Scratch(&list.Slots[i], 4) + s.Scratch(&list.Ids[i], 4);
    int32_t free = static_cast<int32_t>(list.FreeFirst.size());
    bytes += s.Scratch(&free, 4);
    if (s.IsLoading() && !stream->Failed() && !Within(free, 0, capacity - used))
      return Refuse(s, "la liste de groupes de la place " + std::to_string(list.iPlace));
    if (s.IsLoading()) list.FreeFirst.assign(static_cast<size_t>(std::max(free, 0)), -1);
    for (int32_t& slot : list.FreeFirst) bytes += s.Scratch(&slot, 4);
    if (!s.IsLoading() || stream->Failed()) continue;
    for (int32_t slot : list.Slots)
      if (!Within(slot, 0, capacity - 1)) return Refuse(s, "la case de groupe " + std::to_string(slot));
    for (int32_t id : list.Ids)
      if (!Within(id, 0, NB_WORLD_IDS - 1)) return Refuse(s, "le groupe " + std::to_string(id));
    for (int32_t slot : list.FreeFirst)
      if (!Within(slot, 0, capacity - 1)) return Refuse(s, "la case libre " + std::to_string(slot));
  }
  if (s.IsLoading() && !stream->Failed()) C_AH_PLACE::LoadedGroupLists = std::move(lists);
  return bytes;
}

// The lay cycle of a camp's anthill, or null.
C_AH_LAY_CYCLE* CycleOfCamp(const C_AH_THE_ANTHILLS& anthills, int32_t camp, int32_t id) {
  const C_AH_ANTHILL* anthill = anthills.GetAnthill(camp);
  return anthill && anthill->LayCycles ? anthill->LayCycles->GetLayCycle(id) : nullptr;
}

// The groups working for each lay cycle, in the order they joined: the cycle's end
// (its batch hatched or lost) sends them back from their jobs in that order, and a
// cycle that forgot them would leave them at a job that is over. Every cycle that has
// any: its camp, its id, then the groups' world indices.
int SaveLoadCycleWorkers(C_FILE_CHUNKED* stream, void* object) {
  auto* anthills = static_cast<C_AH_THE_ANTHILLS*>(object);
  if (!stream || !anthills || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  std::vector<C_AH_LAY_CYCLE*> cycles;
  if (s.IsSaving())
    for (const C_AH_ANTHILL* anthill : AnthillsOfTable(*anthills)) {
      if (!anthill->LayCycles) continue;
      for (int32_t id : anthill->LayCycles->Order)
        if (C_AH_LAY_CYCLE* cycle = anthill->LayCycles->GetLayCycle(id); cycle && !cycle->WorkersOfCycle.empty())
          cycles.push_back(cycle);
    }
  int32_t count = static_cast<int32_t>(cycles.size());
  int bytes = s.Scratch(&count, 4);
  if (s.IsLoading() && !stream->Failed() &&
      !Within(count, 0, int32_t{C_AH_THE_ANTHILLS::NB_CAMPS} * C_AH_THE_LAY_CYCLES::MAX_LAY_CYCLES))
    return Refuse(s, std::to_string(count) + " cycles de ponte avec des ouvrieres");
  for (int32_t i = 0; i < count && !stream->Failed(); ++i) {
    C_AH_LAY_CYCLE* cycle = s.IsSaving() ? cycles[static_cast<size_t>(i)] : nullptr;
    int32_t camp = cycle ? cycle->iCamp : -1, id = cycle ? cycle->iId : -1;
    bytes += s.Scratch(&camp, 4) + s.Scratch(&id, 4);
    if (stream->Failed()) return 0;
    if (s.IsLoading()) cycle = CycleOfCamp(*anthills, camp, id);
    if (!cycle) return Refuse(s, "les ouvrieres du cycle de ponte " + std::to_string(id));
    bytes +=
        anthill_save::SaveLoadIndices(stream, &cycle->WorkersOfCycle, NB_WORLD_IDS, "une ouvriere de cycle de ponte",
                                      [](int32_t group) { return Within(group, 0, NB_WORLD_IDS - 1); });
  }
  return bytes;
}

// What each anthill's work preferences learned while the game ran: where the building
// work's turn over the build lists stands, and which zones its walking harvesters were
// found to reach or not. A load that started them again would serve another build list
// first and look for paths on a map that has changed since. Every anthill: its camp,
// the cursor of each saved kind, the count of zones known, then each zone's id and
// whether it is reachable, in id order.
int SaveLoadWorkState(C_FILE_CHUNKED* stream, void* object) {
  auto* anthills = static_cast<C_AH_THE_ANTHILLS*>(object);
  if (!stream || !anthills || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  std::vector<C_AH_THE_WORK_PREFERENCES*> all;
  if (s.IsSaving())
    for (const C_AH_ANTHILL* anthill : AnthillsOfTable(*anthills))
      if (anthill->m_cWorkThePreferences) all.push_back(anthill->m_cWorkThePreferences);
  int32_t count = static_cast<int32_t>(all.size());
  int bytes = s.Scratch(&count, 4);
  if (s.IsLoading() && !stream->Failed() && !Within(count, 0, int32_t{C_AH_THE_ANTHILLS::NB_CAMPS}))
    return Refuse(s, std::to_string(count) + " etats de travail");
  // Each anthill has one record: a second naming the same camp is refused.
  std::vector<const C_AH_THE_WORK_PREFERENCES*> read;
  for (int32_t i = 0; i < count && !stream->Failed(); ++i) {
    C_AH_THE_WORK_PREFERENCES* w = s.IsSaving() ? all[static_cast<size_t>(i)] : nullptr;
    int32_t camp = w ? w->iCamp : -1;
    bytes += s.Scratch(&camp, 4);
    if (stream->Failed()) return 0;
    if (s.IsLoading()) {
      const C_AH_ANTHILL* anthill = anthills->GetAnthill(camp);
      w = anthill ? anthill->m_cWorkThePreferences : nullptr;
      if (std::find(read.begin(), read.end(), w) != read.end()) w = nullptr;
      read.push_back(w);
    }
    if (!w) return Refuse(s, "l'etat de travail du camp " + std::to_string(camp));
    int32_t cursors[NB_WORK_PREFERENCES];
    for (int32_t k = 0; k < NB_WORK_PREFERENCES; ++k) cursors[k] = w->Tab_Pref[k].BuildListCursor;
    bytes += s.Scratch(cursors, sizeof cursors);
    int32_t zones = static_cast<int32_t>(w->ZoneReachable.size());
    bytes += s.Scratch(&zones, 4);
    if (stream->Failed()) return 0;
    if (s.IsLoading()) {
      for (int32_t cursor : cursors)
        if (!Within(cursor, -1, C_AH_ANTHILL::NB_BUILD_LISTS - 1))
          return Refuse(s, "la liste de construction " + std::to_string(cursor));
      if (!Within(zones, 0, MOST_KNOWN_ZONES)) return Refuse(s, std::to_string(zones) + " zones atteignables");
    }
    std::map<int32_t, bool> known;
    auto entry = w->ZoneReachable.begin();
    for (int32_t z = 0; z < zones && !stream->Failed(); ++z) {
      int32_t pair[2] = {0, 0};
      if (s.IsSaving()) {
        pair[0] = entry->first;
        pair[1] = entry->second ? 1 : 0;
        ++entry;
      }
      bytes += s.Scratch(pair, sizeof pair);
      if (s.IsSaving() || stream->Failed()) continue;
      if (!Within(pair[1], 0, 1) || !known.emplace(pair[0], pair[1] != 0).second)
        return Refuse(s, "la zone atteignable " + std::to_string(pair[0]));
    }
    if (s.IsSaving() || stream->Failed()) continue;
    for (int32_t k = 0; k < NB_WORK_PREFERENCES; ++k) w->Tab_Pref[k].BuildListCursor = cursors[k];
    w->ZoneReachable = std::move(known);
  }
  return bytes;
}

// A save without the cycles' groups: each group of workers goes under the cycle its
// job names, in the order of the world's table.
void ListCycleWorkersFromTheirJobs(const C_AH_THE_ANTHILLS& anthills) {
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    const auto* group = dynamic_cast<const GroupOfWorkers*>(GetGroupFromWorldId(id));
    C_AH_LAY_CYCLE* cycle = group ? CycleOfCamp(anthills, group->Camp, group->Job.iLayCycle) : nullptr;
    if (cycle &&
        std::find(cycle->WorkersOfCycle.begin(), cycle->WorkersOfCycle.end(), id) == cycle->WorkersOfCycle.end())
      cycle->WorkersOfCycle.push_back(id);
  }
}
}  // namespace

int C_AH_THE_ANTHILLS::C_AH_THE_ANTHILLS__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* anthills = static_cast<C_AH_THE_ANTHILLS*>(object);
  if (!stream || !anthills || !lpSaveLoad) return 0;
  InstallAnthillKinds();
  InstallSaveRoutines();
  if (lpSaveLoad->IsLoading()) {
    anthills->lpMultiClassList.DeleteAll();
    anthills->lpMultiClassList.Init(NB_CAMPS);
  }
  int bytes = C_MULTICLASSLIST__SaveLoad(stream, &anthills->lpMultiClassList, 1u << MULTICLASS_ANTHILL);
  // After the anthills, the material count the construction sites share, which their
  // pictures follow, then three chunks of what the rows above do not hold: the places'
  // group lists (0x4452), the groups working for each lay cycle (0x4453) and the work
  // preferences' turn and known zones (0x4454); without them a loaded game would walk,
  // free and build otherwise than the saved one. Each is read only while the chunk has
  // bytes left, so older saves that lack some or all of them still load: the count
  // stays as it was and the rest is rebuilt as the load files the groups.
  if (lpSaveLoad->IsSaving())
    return bytes + lpSaveLoad->Scratch(&iLastNbMaterialForConstruction, 4) +
           lpSaveLoad->ChunkCall(CHUNK__AH_GROUP_LISTS, SaveLoadGroupLists, anthills) +
           lpSaveLoad->ChunkCall(CHUNK__AH_CYCLE_WORKERS, SaveLoadCycleWorkers, anthills) +
           lpSaveLoad->ChunkCall(CHUNK__AH_WORK_STATE, SaveLoadWorkState, anthills);
  C_AH_PLACE::LoadedGroupLists.clear();
  if (stream->BytesLeftInChunk() > 0) {
    int32_t count = 0;
    if (stream->BytesLeftInChunk() < 4) {
      anthill_save::Refuse(*lpSaveLoad, "le compte de materiaux");
      return 0;
    }
    lpSaveLoad->Scratch(&count, 4);
    if (!stream->Failed()) {
      lpSaveLoad->Remember(&iLastNbMaterialForConstruction, 4);
      iLastNbMaterialForConstruction = count;
    }
  }
  if (stream->BytesLeftInChunk() > 0) lpSaveLoad->ChunkCall(CHUNK__AH_GROUP_LISTS, SaveLoadGroupLists, anthills);
  if (stream->BytesLeftInChunk() > 0)
    lpSaveLoad->ChunkCall(CHUNK__AH_CYCLE_WORKERS, SaveLoadCycleWorkers, anthills);
  else if (!stream->Failed())
    ListCycleWorkersFromTheirJobs(*anthills);
  // Older saves start the work preferences' turn and zones afresh.
  if (stream->BytesLeftInChunk() > 0) lpSaveLoad->ChunkCall(CHUNK__AH_WORK_STATE, SaveLoadWorkState, anthills);
  anthills->NbAnthills = anthills->lpMultiClassList.m_iNbSlotInserted;
  return bytes;
}

namespace {
int SkipAnthills(C_FILE_CHUNKED* stream, void*) {
  if (stream) stream->SkipRestOfChunk();
  return 0;
}

void SwapTables(C_MULTICLASSLIST& a, C_MULTICLASSLIST& b) {
  std::swap(a.HeadOfKind, b.HeadOfKind);
  std::swap(a.m_iNbSlotInserted, b.m_iNbSlotInserted);
  std::swap(a.iCapacity, b.iCapacity);
  std::swap(a.m_lplien, b.m_lplien);
  std::swap(a.bReverseOrder, b.bReverseOrder);
}
}  // namespace

int SaveLoadAnthillsChunk(C_SAVELOAD& s) {
  if (!s.lpCurrentFile) return 0;
  // Without anthills the chunk stays empty, and a game read where no anthills were set
  // up has nowhere to put them: it reads past.
  if (!lpTheAnthills) return s.ChunkCall(CHUNK__ANTHILLS, SkipAnthills, nullptr);
  C_AH_THE_ANTHILLS& all = *lpTheAnthills;
  if (s.IsSaving()) return s.ChunkCall(CHUNK__ANTHILLS, C_AH_THE_ANTHILLS::C_AH_THE_ANTHILLS__SaveLoad, &all);
  // The running anthills step aside while the saved ones are read in their table, and
  // come back on every way out but a whole read: a refused stream, or a model that
  // cannot be loaded and throws.
  struct Aside {
    C_AH_THE_ANTHILLS& all;
    C_SAVELOAD& s;
    C_MULTICLASSLIST running;
    int32_t runningCount;
    uint8_t wasLoadingGame;
    bool bRead = false;
    ~Aside() {
      if (!bRead) {
        SwapTables(all.RefusedAnthills, all.lpMultiClassList);
        SwapTables(all.lpMultiClassList, running);
        all.NbAnthills = runningCount;
      }
      s.bLoadingSavedGame = wasLoadingGame;
    }
  };
  all.RefusedAnthills.DeleteAll();
  Aside aside{all, s, {}, all.NbAnthills, s.bLoadingSavedGame};
  SwapTables(aside.running, all.lpMultiClassList);
  s.bLoadingSavedGame = 1;
  s.ChunkCall(CHUNK__ANTHILLS, C_AH_THE_ANTHILLS::C_AH_THE_ANTHILLS__SaveLoad, &all);
  if (s.lpCurrentFile->Failed()) return 0;
  aside.bRead = true;
  for (int32_t camp = all.lpMultiClassList.GetFirstSlot(); camp != -1; camp = all.lpMultiClassList.GetNextSlot(camp))
    all.lpMultiClassList.GetObjectAsAnthill(camp)->AfterLoad();
  return 0;
}
