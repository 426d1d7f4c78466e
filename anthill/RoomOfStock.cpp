/*
 * Keeps a stock room's samples, counted by type and by value, in step with its anthill's totals,
 * and moves the pile in its model. Store adds samples and TakeOne removes them; giving, spoiling
 * and paying off residue all go through TakeOne, so counts, kind lists, stocks and totals change
 * together. Each change sets a new target for the pile, and Manage moves the height towards it
 * step by step. Food owed in amounts smaller than a sample gathers in one residue shared by the
 * stock rooms.
 */
#include "anthill/RoomOfStock.h"

#include <algorithm>
#include <cctype>

#include "ai/Statistiques.h"
#include "anthill/Anthill.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/RoomTypes.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkerJob.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "platform/engine3d/V3e.h"
#include "render/ObjetSarvek3D.h"
#include "save/SaveLoad.h"
#include "world/CampCivilized.h"
#include "world/GroupOfWorkers.h"
#include "world/TheCamps.h"

int32_t C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy = 0;

namespace {

// Used as indices: the pointer arrays in Store and TakeOne list materials, food and honeydew in
// this order, so the two must change together.
enum { CLASS_MATERIAL = 0, CLASS_FOOD = 1, CLASS_HONEYDEW = 2 };
// Height moved per Manage call, whatever the time passed: a rise of 1.0 takes ten calls.
const float PILE_STEP = 0.1f;

// Compares four characters without regard to case, so "obj1_a" matches. A shorter name fails at
// its ending zero, before anything past it is read.
bool IsPilePart(const char* name) {
  static const char kPile[] = "OBJ1";
  if (!name) return false;
  for (int i = 0; i < 4; ++i)
    if (std::toupper(static_cast<unsigned char>(name[i])) != kPile[i]) return false;
  return true;
}

void RemoveKind(std::vector<int32_t>& kinds, int32_t type) {
  kinds.erase(std::remove(kinds.begin(), kinds.end(), type), kinds.end());
}

}  // namespace

// The tests run upwards, so each needs only its upper bound. Type 81 is food although it lies past
// the food range. The -1 lets Store and TakeOne refuse a type before it indexes NbSamples.
int32_t C_AH_ROOM_OF_STOCK::ClassOfType(int32_t type) {
  if (type < 0 || type >= E_MAX_RESOURCES) return -1;
  if (type <= LAST_MATERIAL_TYPE) return CLASS_MATERIAL;
  if (type <= LAST_FOOD_TYPE || type == 81) return CLASS_FOOD;
  return CLASS_HONEYDEW;
}

int32_t C_AH_ROOM_OF_STOCK::ValueOfType(int32_t type) {
  return ClassOfType(type) == CLASS_MATERIAL ? GetMaterialValueOfType(type) : GetFoodValueOfType(type);
}

void C_AH_ROOM_OF_STOCK::InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) {
  std::fill(std::begin(NbSamples), std::end(NbSamples), 0);
  TotalNbSamples = StockMiellat = StockFood = StockMaterials = 0;
  FoodKinds.clear();
  MaterialKinds.clear();
  C_AH_ROOM::InitRoom(index, roomCode, camp, bCreate);
  // While a saved game loads, the anthill's list of stock rooms is left alone here.
  C_AH_ANTHILL* anthill = GetAnthill();
  // A rebuilt or completed room registers once.
  if (bCreate && anthill && !IsLoadingSavedGame() &&
      std::find(anthill->StockRooms.begin(), anthill->StockRooms.end(), index) == anthill->StockRooms.end())
    anthill->StockRooms.push_back(index);
  // Already past ALERT_PERIOD, so the first call of Manage runs the efficiency test at once.
  TimeSinceLastEfficiencyTest = 1000000;
  const C_AH_ROOM_TYPES* types = lpTheAnthills ? lpTheAnthills->GetRoomTypes(race) : nullptr;
  EfficiencyThresholdAlert = types ? types->StockEfficiencyThresholdAlert : 0;
  fPileScale = fPileScaleToGo = 1.0f;
  // With nothing stored the target height becomes -20 and the target scale 0.
  UpdatePileTarget();
}

void C_AH_ROOM_OF_STOCK::CreateLight() {
  C_AH_ROOM::CreateLight();
  const auto markStockChanged = [this] {
    if (C_AH_ANTHILL* anthill = GetAnthill()) anthill->bStockChanged = 1;
  };
  lpPilePart = nullptr;
  for (V3E_OBJECT* node = Model ? Model->lpObject : nullptr; node;) {
    if (IsPilePart(V3e_Object_Get_Name(node))) {
      lpPilePart = node;
      break;
    }
    V3E_OBJECT* next = V3e_Object_Get_Next(node);
    node = next ? next : V3e_Object_Get_First_Child(node);
  }
  if (!lpPilePart) {
    markStockChanged();
    return;
  }
  // The pile moves in its parent's frame, from where the model put it. Its height is
  // the room's own, moved on whether the room is shown or not: the model only shows it.
  V3E_VECTOR base;
  V3e_Object_Get_Local_Position(lpPilePart, &base);
  PileBase[0] = base.x;
  PileBase[1] = base.y;
  PileBase[2] = base.z;
  PileBase[3] = 0.0f;
  UpdatePileTarget();
  // The scale takes its target at once, while the height keeps the point ScaleActu had reached.
  fPileScale = fPileScaleToGo;
  V3e_Object_Set_Local_Scale(lpPilePart, fPileScale, fPileScale, fPileScale);
  V3e_Object_Set_Local_Position(lpPilePart, PileBase[0], PileBase[1], PileBase[2] + ScaleActu);
  markStockChanged();
}

// The total adds values, not numbers of samples. A total of 1500 gives -(500) * 0.01 = -5, an
// empty room gives -20, and 2000 or more gives 0. At 10 or less the pile is scaled to nothing.
void C_AH_ROOM_OF_STOCK::UpdatePileTarget() {
  const int32_t total = StockMiellat + StockFood + StockMaterials;
  // Below the model's pile by a hundredth a sample short of 2000: the same in a room
  // whose model was never made.
  ScaleToGo = std::min(0.0f, -static_cast<float>(2000 - total) * 0.01f);
  fPileScaleToGo = total > 10 ? 1.0f : 0.0f;
}

void C_AH_ROOM_OF_STOCK::RefreshLocalPlayer() {
  C_AH_ANTHILL* anthill = GetAnthill();
  if (anthill && iCamp == CampJoueur) anthill->UpdateUsedFoodOnLastPeriod();
}

int32_t C_AH_ROOM_OF_STOCK::Store(int32_t type, int32_t countInStatistics, int32_t n, GroupOfWorkers* worker) {
  const int32_t kind = ClassOfType(type);
  const int32_t capacity = Features ? Features->Heapnumber : 0;
  int32_t c = n;
  // With a capacity of 100 and 95 samples held, a request for 10 stores 5. Without Features the
  // capacity is 0 and nothing is stored.
  if (TotalNbSamples + n > capacity) c = capacity - TotalNbSamples;
  // Returns before anything has changed, so the worker keeps its whole load.
  if (bFull || c <= 0 || kind < 0) return 0;
  // Only what is stored leaves the worker's load: a full room must not swallow samples
  // it never counts.
  if (worker)
    for (int32_t i = 0; i < c; ++i) worker->Job.RemoveCarriedItem();
  // The count before storing tells whether the type is new here; a type is listed only when it
  // goes from none to some, which keeps it in its list once.
  const int32_t before = NbSamples[type];
  NbSamples[type] += c;
  TotalNbSamples += c;
  const int32_t g = c * ValueOfType(type);
  C_AH_ANTHILL* anthill = GetAnthill();
  int32_t* own[] = {&StockMaterials, &StockFood, &StockMiellat};
  *own[kind] += g;
  if (anthill) {
    int32_t* totals[] = {&anthill->TotalMaterialsStock, &anthill->TotalFoodStock, &anthill->TotalMiellatStock};
    int32_t* samples[] = {&anthill->TotalMaterialsSamples, &anthill->TotalFoodSamples, &anthill->TotalMiellatSamples};
    *totals[kind] += g;
    *samples[kind] += c;
  }
  // Materials score 10 a sample whatever their value, so 3 samples add 30; food and honeydew score
  // their value.
  if (countInStatistics) {
    const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(iCamp) : nullptr;
    if (camp && camp->lpStatistiques)
      camp->lpStatistiques->AddValue(STATS_SCORE_STORED, kind == CLASS_MATERIAL ? c * 10 : g);
  }
  if (before <= 0) {
    if (kind == CLASS_FOOD) FoodKinds.push_back(type);
    if (kind == CLASS_MATERIAL) MaterialKinds.push_back(type);
  }
  UpdatePileTarget();
  if (TotalNbSamples >= capacity) bFull = 1;
  RefreshLocalPlayer();
  return c;
}

bool C_AH_ROOM_OF_STOCK::TakeOne(int32_t type) {
  const int32_t kind = ClassOfType(type);
  // The class is tested first because a type out of range must not index NbSamples.
  if (kind < 0 || NbSamples[type] < 1) return false;
  --NbSamples[type];
  --TotalNbSamples;
  const int32_t value = ValueOfType(type);
  int32_t* own[] = {&StockMaterials, &StockFood, &StockMiellat};
  *own[kind] -= value;
  if (C_AH_ANTHILL* anthill = GetAnthill()) {
    int32_t* totals[] = {&anthill->TotalMaterialsStock, &anthill->TotalFoodStock, &anthill->TotalMiellatStock};
    int32_t* samples[] = {&anthill->TotalMaterialsSamples, &anthill->TotalFoodSamples, &anthill->TotalMiellatSamples};
    *totals[kind] -= value;
    --*samples[kind];
    // Food and honeydew leaving count as used, also when they spoil or pay off residue.
    if (kind != CLASS_MATERIAL) anthill->AddUsedFood(value);
  }
  // The type leaves its list with its last sample, so a random draw does not pick a type the room
  // no longer holds.
  if (NbSamples[type] == 0) {
    if (kind == CLASS_FOOD) RemoveKind(FoodKinds, type);
    if (kind == CLASS_MATERIAL) RemoveKind(MaterialKinds, type);
  }
  UpdatePileTarget();
  bFull = 0;
  RefreshLocalPlayer();
  return true;
}

// Draws among types, not samples: one sample of a type has the same chance as two hundred of
// another.
int32_t C_AH_ROOM_OF_STOCK::RandomFoodKind() const {
  if (FoodKinds.empty()) return -1;
  return FoodKinds[static_cast<size_t>(GetRandomModulo(static_cast<int32_t>(FoodKinds.size())))];
}

// For v = 25 and samples worth 10, two leave the room, the third would make 30, so 5 is added to
// the residue and 25 is returned. A room that runs out returns less than v.
int32_t C_AH_ROOM_OF_STOCK::TakeFromStockRoom(C_AH_ROOM_OF_STOCK* room, int32_t v) {
  if (!room) return 0;
  int32_t taken = 0;
  while (taken < v) {
    int32_t type = room->RandomFoodKind();
    if (type == -1 && room->NbSamples[HONEYDEW] > 0) type = HONEYDEW;
    if (type == -1) break;
    const int32_t value = GetFoodValueOfType(type);
    if (taken + value > v) {
      FoodValueResidueToDestroy += v - taken;
      taken = v;
    } else {
      // A sample worth nothing would never end the loop.
      if (value <= 0 || !room->TakeOne(type)) break;
      taken += value;
    }
  }
  room->DestroyFoodResidue();
  return taken;
}

void C_AH_ROOM_OF_STOCK::DestroyFoodResidue() {
  if (FoodValueResidueToDestroy < 10) return;
  while (FoodValueResidueToDestroy > 0) {
    int32_t type = RandomFoodKind();
    if (type == -1 && NbSamples[HONEYDEW] > 0) type = HONEYDEW;
    if (type == -1) return;
    const int32_t value = GetFoodValueOfType(type);
    // Only whole samples pay the debt: a residue of 12 and a sample worth 10 leave 2 owed, and the
    // next sample worth 10 stops the loop.
    if (FoodValueResidueToDestroy < value || value <= 0 || !TakeOne(type)) return;
    FoodValueResidueToDestroy -= value;
  }
}

bool C_AH_ROOM_OF_STOCK::GiveSampleTo(GroupOfWorkers* worker) {
  const int32_t type = NbSamples[HONEYDEW] > 0 ? HONEYDEW : RandomFoodKind();
  if (type == -1 || !TakeOne(type)) return false;
  // Without a worker the sample still leaves the room.
  if (worker) worker->Job.AddCarriedItem(type);
  return true;
}

bool C_AH_ROOM_OF_STOCK::GiveFoodAsHoneydewTo(GroupOfWorkers* worker) {
  int32_t type;
  int32_t carried = HONEYDEW;
  if (NbSamples[HONEYDEW] > 0) {
    const int32_t count = static_cast<int32_t>(FoodKinds.size());
    // The extra draw value stands for honeydew: with three food types it has one chance in four,
    // and with none it is certain.
    const int32_t draw = GetRandomModulo(count + 1);
    type = draw < count ? FoodKinds[static_cast<size_t>(draw)] : HONEYDEW;
    if (type != HONEYDEW) carried = type;
  } else {
    type = RandomFoodKind();
  }
  if (type == -1 || !TakeOne(type)) return false;
  if (worker) worker->Job.AddCarriedItem(carried);
  return true;
}

bool C_AH_ROOM_OF_STOCK::GiveMaterialTo(GroupOfWorkers* worker) {
  if (MaterialKinds.empty()) return false;
  const int32_t type = MaterialKinds[static_cast<size_t>(GetRandomModulo(static_cast<int32_t>(MaterialKinds.size())))];
  if (!TakeOne(type)) return false;
  if (worker) worker->Job.AddCarriedItem(type);
  return true;
}

void C_AH_ROOM_OF_STOCK::Manage(C_AH_ANTHILL* anthill, int32_t ms) {
  if (ActionTimer >= ActionTime) {
    ActionTimer = 0;
    // Food spoils at one sample per action time.
    if (StockFood > 0) {
      // Honeydew and materials do not spoil: the draw is among food types only.
      const int32_t type = RandomFoodKind();
      if (type != -1) TakeOne(type);
    }
    UpdatePileTarget();
  }
  TimeSinceLastEfficiencyTest += ms;
  if (TimeSinceLastEfficiencyTest > ALERT_PERIOD) {
    TimeSinceLastEfficiencyTest = 0;
    // An empty room raises no efficiency alert.
    if (Efficiency < EfficiencyThresholdAlert && (StockMiellat > 0 || StockFood > 0 || StockMaterials > 0))
      SendCampEvent(EVENT_BAD_STATE, iCamp);
  }
  if (bFull && anthill) {
    bool allFull = true;
    for (int32_t index : anthill->StockRooms) {
      // Places that are missing or are not stock rooms do not count against the alert.
      const auto* other = dynamic_cast<const C_AH_ROOM_OF_STOCK*>(anthill->GetBuiltPlace(index));
      if (other && !other->bFull) allFull = false;
    }
    if (allFull) SendCampEvent(EVENT_ALL_FULL, iCamp);
  }
  // Each step is cut at the target, so the pile lands on it exactly instead of swinging around it.
  if (ScaleActu < ScaleToGo)
    ScaleActu = std::min(ScaleToGo, ScaleActu + PILE_STEP);
  else if (ScaleActu > ScaleToGo)
    ScaleActu = std::max(ScaleToGo, ScaleActu - PILE_STEP);
  if (lpPilePart) {
    // The scale is either 0 or 1 and jumps, so it is set only when it changes.
    if (fPileScaleToGo != fPileScale) {
      fPileScale = fPileScaleToGo;
      V3e_Object_Set_Local_Scale(lpPilePart, fPileScale, fPileScale, fPileScale);
    }
    V3e_Object_Set_Local_Position(lpPilePart, PileBase[0], PileBase[1], PileBase[2] + ScaleActu);
  }
}
