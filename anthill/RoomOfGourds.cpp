/*
 * Keeps a room's gourds in a slot table and runs food through them: AddFoodToGourd puts it in,
 * Manage has the gourds turn it into units, and GiveUnitTo and TakeFood draw units out. InitRoom
 * must size the table first, and PlaceGourdSpots must turn the spots into world positions before
 * AddGourd places a group on one. Searches begin at a random slot, which spreads the work over the
 * gourds.
 */
#include "anthill/RoomOfGourds.h"

#include <algorithm>
#include <cmath>

#include "anthill/Anthill.h"
#include "anthill/ResourceTypeValues.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "world/GroupCreation.h"
#include "world/GroupOfGourds.h"
#include "world/GroupOfWorkers.h"

// Value that TakeFood has paid out without a whole unit to cover it. It can grow in one room and
// be worked off in another.
int32_t C_AH_ROOM_OF_GOURDS::FoodValueResidueToDestroy = 0;

// Three floor positions, each used twice: slots 3 to 5 repeat 0 to 2 with the heading turned by
// pi.
const float C_AH_ROOM_OF_GOURDS::Spots[MAX_GOURDS][4] = {
    {16.9f, -10.35f, 0.0f, 0.0f},        {-18.5f, -10.2f, 0.0f, 0.0f},        {-1.1f, 20.2f, 0.0f, 0.0f},
    {16.9f, -10.35f, 0.0f, 3.14159265f}, {-18.5f, -10.2f, 0.0f, 3.14159265f}, {-1.1f, 20.2f, 0.0f, 3.14159265f}};

void C_AH_ROOM_OF_GOURDS::InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) {
  C_AH_ROOM::InitRoom(index, roomCode, camp, bCreate);
  C_AH_ANTHILL* anthill = GetAnthill();
  if (bCreate && anthill && !IsLoadingSavedGame() &&
      std::find(anthill->GourdRooms.begin(), anthill->GourdRooms.end(), index) == anthill->GourdRooms.end())
    anthill->GourdRooms.push_back(index);
  iStockMiellat = 0;
  // No gourd can take food yet.
  bFull = 1;
  // Held to the rows of Spots: a Heapnumber of 8 gives 6 places, missing Features give none.
  // Gourds gets this length, which bounds the later slot searches.
  iNbGourdPlaces = std::clamp(Features ? Features->Heapnumber : 0, 0, static_cast<int32_t>(MAX_GOURDS));
  for (int32_t i = 0; i < MAX_GOURDS; ++i)
    for (int32_t k = 0; k < 4; ++k) GourdSpots[i][k] = Spots[i][k];
  Gourds.assign(static_cast<size_t>(iNbGourdPlaces), nullptr);
}

void C_AH_ROOM_OF_GOURDS::PlaceGourdSpots(C_AH_ANTHILL* anthill) {
  if (!anthill) return;
  // Starts from the local Spots, not from GourdSpots, so a second run does not shift values that
  // are already in world units. The fourth value keeps the heading copied by InitRoom.
  for (int32_t i = 0; i < iNbGourdPlaces; ++i) {
    V3E_VECTOR point{};
    float height = 0.0f;
    anthill->GetGroundPoint(INT_ID, Spots[i][0], Spots[i][1], &point, &height);
    const V3E_VECTOR world = anthill->LocalToWorld(point);
    GourdSpots[i][0] = world.x;
    GourdSpots[i][1] = world.y;
    GourdSpots[i][2] = world.z;
  }
}

int32_t C_AH_ROOM_OF_GOURDS::InsertGourd(GroupOfGourds* gourd) {
  for (size_t slot = 0; slot < Gourds.size(); ++slot)
    if (!Gourds[slot]) {
      Gourds[slot] = gourd;
      if (gourd) gourd->SetStorage(static_cast<int32_t>(slot), INT_ID, gourd->iRawFill, gourd->iStoredUnits);
      bFull = 0;
      return static_cast<int32_t>(slot);
    }
  return -1;
}

bool C_AH_ROOM_OF_GOURDS::AddGourd() {
  const auto free = std::find(Gourds.begin(), Gourds.end(), nullptr);
  if (free == Gourds.end()) return false;
  const size_t slot = static_cast<size_t>(free - Gourds.begin());
  const int32_t type = race == GOURD_RACE ? GOURD_TYPE : OTHER_GOURD_TYPE;
  S_GROUP_CREATION record;
  record.camp = iCamp;
  record.x = GourdSpots[slot][0];
  record.y = GourdSpots[slot][1];
  record.count = 1;
  record.place = INT_ID;
  DefObjet3D* model = nullptr;
  if (lpGlobals && lpS3DEngine && type < NB_INSECT_CLASSES)
    lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[type][S_CLASS_TABLE::MODEL], &model);
  record.lpModel = model;
  auto* gourd = dynamic_cast<GroupOfGourds*>(CreateGroup(GROUP_GOURDS, type, &record));
  if (!gourd) return false;
  return InsertGourd(gourd) != -1;
}

int32_t C_AH_ROOM_OF_GOURDS::GetNbGourds() const {
  return static_cast<int32_t>(std::count_if(Gourds.begin(), Gourds.end(), [](GroupOfGourds* g) { return g; }));
}

GroupOfGourds* C_AH_ROOM_OF_GOURDS::GetGourdGroup(int32_t slot) const {
  return slot >= 0 && slot < static_cast<int32_t>(Gourds.size()) ? Gourds[static_cast<size_t>(slot)] : nullptr;
}

namespace {

// From a random slot on, cycling, the first gourd that passes the test; -1 when none.
template <class F>
int32_t FirstGourdFromRandom(const std::vector<GroupOfGourds*>& gourds, F test) {
  const int32_t n = static_cast<int32_t>(gourds.size());
  // An empty list must return before the modulo by n. With 6 slots and a start of 4 the order is
  // 4, 5, 0, 1, 2, 3.
  if (n == 0) return -1;
  const int32_t start = GetRandomModulo(n);
  for (int32_t k = 0; k < n; ++k) {
    const int32_t slot = (start + k) % n;
    GroupOfGourds* gourd = gourds[static_cast<size_t>(slot)];
    if (gourd && test(*gourd)) return slot;
  }
  return -1;
}

void CopySpot(const float spot[4], float point[4]) {
  for (int k = 0; k < 4; ++k) point[k] = spot[k];
}

}  // namespace

int32_t C_AH_ROOM_OF_GOURDS::GetSpotToFill(float point[4]) {
  const int32_t slot = FirstGourdFromRandom(Gourds, [](const GroupOfGourds& g) { return g.fFillPercent < 100.0f; });
  if (slot != -1) CopySpot(GourdSpots[slot], point);
  return slot;
}

GroupOfGourds* C_AH_ROOM_OF_GOURDS::PickGourdWithUnits() {
  const int32_t slot = FirstGourdFromRandom(Gourds, [](const GroupOfGourds& g) { return g.iStoredUnits >= 1; });
  return GetGourdGroup(slot);
}

int32_t C_AH_ROOM_OF_GOURDS::GetSpotToTake(float point[4]) {
  GroupOfGourds* gourd = PickGourdWithUnits();
  if (!gourd) return -1;
  // The slot is the one recorded in the gourd, so it must agree with its place in Gourds; the
  // range test protects the read of GourdSpots.
  const int32_t slot = gourd->iIndiceInRoomList;
  if (slot < 0 || slot >= MAX_GOURDS) return -1;
  CopySpot(GourdSpots[slot], point);
  return slot;
}

bool C_AH_ROOM_OF_GOURDS::AddFoodToGourd(int32_t slot, int32_t type) {
  GroupOfGourds* gourd = GetGourdGroup(slot);
  if (!gourd || !gourd->AddFood(type)) return false;
  const bool room =
      std::any_of(Gourds.begin(), Gourds.end(), [](GroupOfGourds* g) { return g && g->fFillPercent < 100.0f; });
  bFull = room ? 0 : 1;
  return true;
}

bool C_AH_ROOM_OF_GOURDS::GiveUnitTo(GroupOfWorkers* worker, int32_t slot) {
  GroupOfGourds* gourd = GetGourdGroup(slot);
  // The unit leaves the gourd before the worker receives it, so a failed take loads nothing. With
  // a null worker the unit is still used up.
  if (!gourd || !gourd->TakeUnit()) return false;
  if (worker) worker->Job.AddCarriedItem(HONEYDEW);
  bFull = 0;
  return true;
}

bool C_AH_ROOM_OF_GOURDS::TakeUnitFromAnyGourd() {
  GroupOfGourds* gourd = PickGourdWithUnits();
  return gourd && gourd->TakeUnit();
}

int32_t C_AH_ROOM_OF_GOURDS::TakeFood(int32_t v) {
  const int32_t u = GetFoodValueOfType(HONEYDEW);
  // Units worth nothing would never pay anything.
  if (u <= 0) return 0;
  int32_t taken = 0;
  while (taken < v && iStockMiellat > 0) {
    // The last unit would overshoot, so the rest is paid at once and owed. With u = 10 and v = 25,
    // two units give 20, the residue grows by 5 and 25 is returned. A unit is destroyed for the
    // debt once it exceeds 10, so a debt of 15 drops to 5.
    if (taken + u > v) {
      FoodValueResidueToDestroy += v - taken;
      while (FoodValueResidueToDestroy > u && TakeUnitFromAnyGourd()) FoodValueResidueToDestroy -= u;
      return v;
    }
    if (!TakeUnitFromAnyGourd()) break;
    taken += u;
  }
  while (FoodValueResidueToDestroy > u && TakeUnitFromAnyGourd()) FoodValueResidueToDestroy -= u;
  return taken;
}

int32_t C_AH_ROOM_OF_GOURDS::GetAverageFill() const {
  // Free places count as empty: three gourds at 50 percent in a room of 6 places give 150 / 6 =
  // 25.
  const int32_t places = Features ? Features->Heapnumber : 0;
  if (places <= 0) return 0;
  float sum = 0.0f;
  for (GroupOfGourds* gourd : Gourds)
    if (gourd) sum += gourd->fFillPercent;
  return std::min(100, static_cast<int32_t>(std::lround(sum / static_cast<float>(places))));
}

void C_AH_ROOM_OF_GOURDS::Manage(C_AH_ANTHILL*, int32_t) {
  if (ActionTimer < ActionTime) return;
  // Time beyond ActionTime is dropped, so a late call still stores once per gourd.
  ActionTimer = 0;
  for (GroupOfGourds* gourd : Gourds)
    if (gourd) gourd->StoreUnit();
}
