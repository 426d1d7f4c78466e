/*
 * Runs a place of an anthill from digging site to finished room or corridor. Init ties it to a
 * lattice slot, room code and camp and gives it empty registers; InitConstruction restarts the
 * count of materials, and ConstructionStep then takes one delivery at a time until the building
 * animation ends. Landslides and lights work from anthill-local positions to which the anthill's
 * origin is added. Objects and insects are filed in two slot lists, and each filed item carries
 * its own slot number, so list and item must change together. After a load, the restore functions
 * put both lists back in their saved order.
 */
#include "anthill/Place.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/BuildMarker.h"
#include "anthill/Room.h"
#include "anthill/RoomFeatures.h"
#include "anthill/RoomTypes.h"
#include "anthill/TheAnthills.h"
#include "core/CosmeticRandom.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "render/Animation.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngineServices.h"
#include "world/GroupeDravonel.h"
#include "world/LocatedObject.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

int32_t iLastNbMaterialForConstruction = 0;

namespace {

// Room codes that keep landslides off the middle of their floor.
enum { CODE_QUEEN = 2, CODE_STOCK_1 = 6, CODE_STOCK_2 = 7 };
// How often a landslide point is drawn before the centre of the place is taken.
const int32_t MAX_LANDSLIDE_DRAWS = 16;
// Every animation step of a site lasts this long whatever time has passed, so the progress of the
// building follows deliveries and catch-up steps, not the clock.
const int32_t CONSTRUCTION_FRAME_MS = 33;
// The race whose construction models every camp uses.
const int32_t CONSTRUCTION_MODEL_RACE = 5;

// Codes that are not listed give 0, which the first point drawn meets, so their landslides may
// fall anywhere on the floor.
float MinLandslideDistance(int32_t code) {
  switch (code) {
    case CODE_QUEEN: return 18.0f;
    case CODE_STOCK_1: return 15.0f;
    case CODE_STOCK_2: return 35.0f;
    default: return 0.0f;
  }
}

// The base name of the construction animation of a room code.
const char* ConstructionBase(int32_t code) {
  // The strings are templates: callers pass the copied name through ReplaceRacesByRaceCode before
  // an animation is made from it.
  switch (code) {
    case 13:
    case 14: return ".\\O3D\\AH\\R\\RACES\\S1_CONST";
    case 1:
    case 4:
    case 7: return ".\\O3D\\AH\\R\\RACES\\S3_CONST";
    default: return ".\\O3D\\AH\\R\\RACES\\S2_CONST";
  }
}

}  // namespace

// Works out again which model a half-built site shows, without the worker that ConstructionStep
// relies on. The choice must agree with ConstructionStep, or a corridor under construction would
// change its model after a load.
void C_AH_PLACE::GetSavedSiteAnimationName(const C_AH_ANTHILL* anthill, char name[128]) const {
  if (PlaceType == ROOM_CODE_CORRIDOR) {
    // A corridor read from a save climbs toward its first built neighbour when that
    // one lies deeper.
    const C_AH_PLACE* neighbour = nullptr;
    // The search ends at the first built neighbour. Without an anthill or a built neighbour the
    // pointer stays null and the descending model is taken.
    for (int32_t i = 0; anthill && i < 2 && !neighbour; ++i)
      if (const C_AH_JUNCTION* junction = GetJunction(i)) neighbour = anthill->GetBuiltPlace(junction->Adjacent);
    const bool up = neighbour && neighbour->level > level;
    std::strcpy(name, up ? ".\\O3D\\AH\\R\\RACES\\COU_MONT" : ".\\O3D\\AH\\R\\RACES\\COU_DESC");
  } else {
    std::strcpy(name, ConstructionBase(PlaceType));
  }
  ReplaceRacesByRaceCode(name, CONSTRUCTION_MODEL_RACE);
}

namespace {}  // namespace

C_AH_PLACE::~C_AH_PLACE() {
  // The flag is set by Init once it has made the registers, so a place that never went through
  // Init deletes none.
  if (BMustDeleteMyC_SlotLists) {
    delete lpObjectRegister;
    delete lpInsectRegister;
  }
  if (Lights) {
    // The lights are stored inside the list itself, so each one is released while its slot still
    // exists, before the list is deleted.
    for (int32_t s = Lights->GetFirstSlot(); s != -1; s = Lights->GetNextSlot(s))
      Lights->C_SLOTLIST_GetPointeurOnSlot(s)->Release();
    delete Lights;
  }
  if (BuildMarker) BuildMarker->Release();
  delete BuildMarker;
  delete Model;
  delete MiniModel;
  delete lpManageObjectMush;
  ReleaseAnimation(AnimationPlaceBuilding);
  for (C_ANIMATION*& landslide : Landslides) ReleaseAnimation(landslide);
}

// Takes the pointer by reference and nulls the caller's own copy, so a second call on the same
// member or deque entry does nothing.
void C_AH_PLACE::ReleaseAnimation(C_ANIMATION*& animation) {
  if (!animation) return;
  animation->Release();
  delete animation;
  animation = nullptr;
}

int32_t C_AH_PLACE::GetDegradationLevel() { return -1; }

C_AH_ANTHILL* C_AH_PLACE::GetAnthill() const { return lpTheAnthills ? lpTheAnthills->GetAnthill(iCamp) : nullptr; }

// Can run again on a place already in use: the models, registers, mushrooms, marker and animations
// of the earlier use are freed before new ones are made or the pointers are nulled. The order
// matters, since the camp gives the race, the race gives the room types, and these give the
// features from which doors and construction samples are read.
void C_AH_PLACE::Init(int32_t index, int32_t roomCode, int32_t camp) {
  iCamp = camp;
  InitPattern(index);
  fMyceliumValue = 0.0f;
  fMycValueWhenLastGraphicalUpdate = 0.0f;
  IdInListOfGeneralAH = -1;
  race = lpTheCamps ? lpTheCamps->GetCampRace(camp) : -1;
  PlaceType = roomCode;
  C_AH_ROOM_TYPES* types = lpTheAnthills ? lpTheAnthills->GetRoomTypes(race) : nullptr;
  Features = types ? types->GetFeatures(roomCode) : nullptr;
  delete Model, Model = nullptr;
  delete MiniModel, MiniModel = nullptr;
  bIndicMycChanged = 0;
  fHealth = 0.0f;
  iDegradationStep = 0;
  TimeSinceLastLandslide = 0;
  TimeBetweenTwoLandslides = lpTheAnthills ? lpTheAnthills->DtLandslideAtBestHealth : 0;
  if (Features) {
    const float doors[NB_JUNCTIONS][2] = {{Features->junc0_x, Features->junc0_y},
                                          {Features->junc1_x, Features->junc1_y},
                                          {Features->junc2_x, Features->junc2_y}};
    std::memcpy(DoorPoints, doors, sizeof(DoorPoints));
    ConstructionSamples = Features->ConstructionSamples;
  } else {
    std::memset(DoorPoints, 0, sizeof(DoorPoints));
    ConstructionSamples = 0;
  }
  if (BMustDeleteMyC_SlotLists) {
    delete lpObjectRegister;
    delete lpInsectRegister;
  }
  delete lpManageObjectMush;
  // The cast gives null for a place that is no room, so the mushroom manager is made for corridors
  // too, but without a room.
  lpManageObjectMush = new C_MANAGE_OBJECT_SETTING(
      lpTheAnthills ? std::max(lpTheAnthills->NbMaxGraphicalMushrooms, 0) : 0, dynamic_cast<C_AH_ROOM*>(this));
  lpObjectRegister = new C_SLOTLIST<C_LOCATED_OBJECT*>(REGISTER_SLOTS);
  lpInsectRegister = new C_SLOTLIST<ObjetMonde*>(REGISTER_SLOTS);
  BMustDeleteMyC_SlotLists = 1;
  delete BuildMarker, BuildMarker = nullptr;
  ReleaseAnimation(AnimationPlaceBuilding);
  fXWorld = fYWorld = fZWorld = 0.0f;
  for (C_ANIMATION*& landslide : Landslides) ReleaseAnimation(landslide);
  Landslides.clear();
}

// Progress goes back to zero, and a count of 0 is what makes the next ConstructionStep do its
// first-delivery setup. Init must come before this, because the world position needs the camp set
// there.
void C_AH_PLACE::InitConstruction() {
  NbMaterialForConstruction = 0;
  NbMaterialForGraphics = 0;
  EtapeConstruction = 0.0f;
  SetWorldX();
  SetWorldY();
  SetWorldZ();
}

// The place's own x, y and z are relative to its anthill. These three setters store the sum with
// the origin, so they have to be called again if either side changes. Without an anthill the local
// value is used as it is.
void C_AH_PLACE::SetWorldX() {
  const C_AH_ANTHILL* anthill = GetAnthill();
  fXWorld = (anthill ? anthill->OrigineAH[0] : 0.0f) + x;
}
void C_AH_PLACE::SetWorldY() {
  const C_AH_ANTHILL* anthill = GetAnthill();
  fYWorld = (anthill ? anthill->OrigineAH[1] : 0.0f) + y;
}
void C_AH_PLACE::SetWorldZ() {
  const C_AH_ANTHILL* anthill = GetAnthill();
  fZWorld = (anthill ? anthill->OrigineAH[2] : 0.0f) + z;
}

// Turns only the models that are loaded; fZRotation keeps its value.
void C_AH_PLACE::SetModelRotation(float angle) {
  if (Model) Model->SetRotationZ(angle);
  if (MiniModel) MiniModel->SetRotationZ(angle);
}

// Derives the landslide period by dividing the best-health period by (step + 1) to the power
// DtDiminution. With a best period of 900, step 2 and power 2, the divisor is 3 * 3 = 9 and the
// period 100. Step 0 leaves the divisor at 1 and so the full period.
void C_AH_PLACE::UpdateDegradation() {
  // A place that is no room has no level: it wears as a new one.
  iDegradationStep = GetDegradationLevel();
  if (iDegradationStep < 0) iDegradationStep = 0;
  const int32_t best = lpTheAnthills ? lpTheAnthills->DtLandslideAtBestHealth : 0;
  const int32_t power = lpTheAnthills ? lpTheAnthills->DtDiminution : 0;
  int64_t divisor = 1;
  // A power of 1 is 1 however many times it is taken: a huge exponent from the file
  // does not keep the loop going.
  for (int32_t i = 0; i < power && divisor <= best && iDegradationStep > 0; ++i) divisor *= iDegradationStep + 1;
  // The loop stops as soon as the divisor exceeds the best period, and the division then gives 0:
  // with best 100 and step 3 the divisor runs 4, 16, 64, 256. A period of 0 means the time
  // condition is met at each update.
  TimeBetweenTwoLandslides = static_cast<int32_t>(best / divisor);
}

void C_AH_PLACE::SetDoor(int32_t, float, float) {}
void C_AH_PLACE::SetHealth(float health) { fHealth = health; }
float C_AH_PLACE::GetMaxHealth() { return -1.0f; }

float C_AH_PLACE::GetRadius() const { return Features ? Features->Radius : 0.0f; }

// Starts a new landslide when the period has run out, then advances those in progress and drops
// the finished ones.
void C_AH_PLACE::UpdateLandslides(int32_t ms) {
  TimeSinceLastLandslide += ms;
  const int32_t limit = lpTheAnthills ? lpTheAnthills->MaxNbLandslidesInAPlace : 0;
  if (TimeSinceLastLandslide >= TimeBetweenTwoLandslides && static_cast<int32_t>(Landslides.size()) <= limit) {
    // The wait starts over even when no prototype is found below, so a missing animation is asked
    // for once per period and not at each update.
    TimeSinceLastLandslide = 0;
    const C_ANIMATION* prototype =
        lpTheAnthills ? lpTheAnthills->GetLandslideAnimation(CosmeticDraw(C_AH_THE_ANTHILLS::NB_LANDSLIDES)) : nullptr;
    if (prototype) {
      C_ANIMATION* landslide = new C_ANIMATION(*prototype);
      Landslides.push_back(landslide);
      const C_AH_ANTHILL* anthill = GetAnthill();
      // Starts as the centre of the place, which remains the position if no draw is accepted. It
      // stays in anthill-local coordinates until the origin is added after the loop.
      V3E_VECTOR point{x, y, z, 0.0f};
      const float minimum = MinLandslideDistance(PlaceType);
      float height = 0.0f;
      bool found = false;
      for (int32_t draw = 0; draw < MAX_LANDSLIDE_DRAWS && !found && anthill; ++draw) {
        V3E_VECTOR p{0, 0, 0, 0};
        // A failed draw still uses up one of the tries, so the loop ends even where the floor
        // gives no point.
        if (!anthill->GetRandomAHPos(INT_ID, &p, 0.0f, 0.0f, 0.9f, &height, CosmeticDraw)) continue;
        const float dx = p.x - x, dy = p.y - y;
        if (dx * dx + dy * dy >= minimum) point = p, found = true;
      }
      if (anthill) {
        point.x += anthill->OrigineAH[0];
        point.y += anthill->OrigineAH[1];
        point.z += anthill->OrigineAH[2];
      }
      landslide->SetPosition(&point, this);
      if (IsRoom() && landslide->lpModel) landslide->lpModel->SetScale(2.0f);
      landslide->Animate(ms, false);
    }
  }
  // A nonzero result from Animate marks a landslide that has ended. Its model is hidden and its
  // animation freed before the entry is erased, and the walk goes on from the iterator that erase
  // returns, since the old one is no longer valid.
  for (auto it = Landslides.begin(); it != Landslides.end();) {
    if (!(*it)->Animate(ms, false)) {
      ++it;
      continue;
    }
    if ((*it)->lpModel) (*it)->lpModel->Hide(1);
    ReleaseAnimation(*it);
    it = Landslides.erase(it);
  }
}

// The first delivery sets the site up: entry place, animation, junctions and model. Each delivery,
// the first included, then counts one material and plays one animation step. The site is complete
// when the animation ends, not at a fixed count of materials.
int32_t C_AH_PLACE::ConstructionStep(GroupeDravonel* worker) {
  if (BuildMarker) {
    // The rotation is read before the marker is deleted, because the building model made below is
    // turned by it.
    fZRotation = BuildMarker->GetRotation();
    BuildMarker->Release();
    delete BuildMarker;
    BuildMarker = nullptr;
  }
  C_AH_ANTHILL* anthill = GetAnthill();
  // The setup has to run before the counter goes up further down, as the counter is its only
  // guard.
  if (NbMaterialForConstruction == 0) {
    // The place the site is entered from. A worker that brought its load onto the site
    // itself came in through the built place it touches, else from where it stood before.
    ConstructionEntryPlace = worker ? worker->iSituation_Index : -1;
    if (worker && ConstructionEntryPlace == INT_ID) {
      ConstructionEntryPlace = worker->Old_iSituation_Index;
      for (int32_t i = 0; anthill && i < NB_JUNCTIONS; ++i) {
        const C_AH_JUNCTION* junction = GetJunction(i);
        if (junction && anthill->GetBuiltPlace(junction->Adjacent)) {
          ConstructionEntryPlace = junction->Adjacent;
          break;
        }
      }
    }
    char base[128];
    if (IsCorridor()) {
      const C_AH_PATTERN_OF_PLACE* entry =
          lpTheAnthills ? lpTheAnthills->GetLatticePlace(ConstructionEntryPlace) : nullptr;
      // Entered from its lower room the corridor climbs, from its upper one it goes down.
      const bool up = entry && level < entry->level;
      std::strcpy(base, up ? ".\\O3D\\AH\\R\\RACES\\COU_MONT" : ".\\O3D\\AH\\R\\RACES\\COU_DESC");
    } else {
      std::strcpy(base, ConstructionBase(PlaceType));
    }
    ReplaceRacesByRaceCode(base, CONSTRUCTION_MODEL_RACE);
    ReleaseAnimation(AnimationPlaceBuilding);
    AnimationPlaceBuilding = new C_ANIMATION(base, base, 0);
    AnimationPlaceBuilding->SetInPlace(this);
    if (AnimationPlaceBuilding->lpModel) AnimationPlaceBuilding->lpModel->SetRotationZ(fZRotation);
    // Every junction except the entry is cut, on the site's side and on the neighbour's. Clearing
    // one side only would leave the neighbour showing a junction toward a place that no longer has
    // it.
    for (int32_t i = 0; i < NB_JUNCTIONS; ++i) {
      C_AH_JUNCTION* junction = GetJunction(i);
      if (!junction || junction->Adjacent == ConstructionEntryPlace) continue;
      junction->StateTemp = C_AH_JUNCTION::STATE_NOTHING;
      C_AH_PLACE* other = anthill ? anthill->GetPlace(junction->Adjacent) : nullptr;
      for (int32_t k = 0; other && k < NB_JUNCTIONS; ++k) {
        C_AH_JUNCTION* back = other->GetJunction(k);
        if (back && back->Adjacent == INT_ID) back->StateTemp = C_AH_JUNCTION::STATE_NOTHING;
      }
    }
    // The site's other junctions are gone: it turns to the place it is entered from.
    if (anthill) anthill->TurnRooms();
    // Each delivery moves EtapeConstruction on by a hundredth of the sample count: 50 samples give
    // 0.5 per material.
    StepFrameConstruction = static_cast<float>(ConstructionSamples) * 0.01f;
    if (anthill) anthill->LoadPlaceModel(this);
  }
  // Taken before the increment, so it holds the number of materials that came before this one: 0
  // after a site's first delivery.
  iLastNbMaterialForConstruction = NbMaterialForConstruction;
  ++NbMaterialForConstruction;
  EtapeConstruction += StepFrameConstruction;
  if (AnimationPlaceBuilding && AnimationPlaceBuilding->Animate(CONSTRUCTION_FRAME_MS, false)) {
    // The animation is freed here, so UpdateConstructionSite stops stepping a finished site.
    ReleaseAnimation(AnimationPlaceBuilding);
    return 1;
  }
  return 0;
}

// Plays extra steps while the progress lags behind the materials. With 0.5 per step, four
// deliveries in a row here leave the last count at 3 and EtapeConstruction at 2.0; two calls bring
// it to 3.0, and the third finds nothing to do.
void C_AH_PLACE::UpdateConstructionSite(int32_t ms) {
  if (BuildMarker) BuildMarker->Update(ms);
  if (AnimationPlaceBuilding && static_cast<float>(iLastNbMaterialForConstruction) > EtapeConstruction) {
    AnimationPlaceBuilding->Animate(CONSTRUCTION_FRAME_MS, false);
    EtapeConstruction += StepFrameConstruction;
  }
}

bool C_AH_PLACE::IsPointInside(float px, float py, float insectSize) {
  if (IsRoom()) {
    // A room is a circle around its world position, drawn in by the wall margin and the insect's
    // size. With radius 100 and size 5, the limit is 85 - 5 = 80.
    const float r = 0.85f * GetRadius() - insectSize;
    const float dx = px - fXWorld, dy = py - fYWorld;
    return r * r > dx * dx + dy * dy;
  }
  const C_AH_ANTHILL* anthill = GetAnthill();
  // A corridor has no such circle: a point is inside when the anthill finds floor under it, and
  // insectSize plays no part.
  return anthill && anthill->GetGroundHeight(INT_ID, px, py) != AH_NO_FLOOR;
}

// The place itself is tried first, so the neighbours are searched only for a point outside it.
// Junctions whose adjacent place the anthill does not have are skipped.
bool C_AH_PLACE::IsPointInsideOrNeighbour(float px, float py, float insectSize) {
  if (IsPointInside(px, py, insectSize)) return true;
  const C_AH_ANTHILL* anthill = GetAnthill();
  for (int32_t i = 0; anthill && i < NB_JUNCTIONS; ++i) {
    const C_AH_JUNCTION* junction = GetJunction(i);
    C_AH_PLACE* other = junction ? anthill->GetPlace(junction->Adjacent) : nullptr;
    if (other && other->IsPointInside(px, py, insectSize)) return true;
  }
  return false;
}

// Looks for the nearest far room among all junctions first and asks only then whether that
// junction is built. If an unbuilt one lies at 50 and a built one at 80, the result is -1, not the
// built one. Far rooms come from the lattice, so they have a position even when nobody has dug
// them.
int32_t C_AH_PLACE::GetNearestOpenJunction(const V3E_VECTOR& point) const {
  int32_t best = -1;
  // Compared with squared distances, so a far room some 3162 units away or more is not chosen. On
  // a tie the lower junction index stays.
  float bestDistance = 10000000.0f;
  for (int32_t i = 0; i < NB_JUNCTIONS; ++i) {
    const C_AH_JUNCTION* junction = GetJunction(i);
    const C_AH_PATTERN_OF_PLACE* other =
        junction && lpTheAnthills ? lpTheAnthills->GetLatticePlace(junction->OtherSide) : nullptr;
    if (!other) continue;
    const float dx = other->x - point.x, dy = other->y - point.y;
    const float d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  if (best == -1 || GetJunction(best)->StateTemp != C_AH_JUNCTION::STATE_BUILT) return -1;
  return best;
}

// The object's former slot number is overwritten, so an object still filed in another place must
// be taken out there first. With a full register the object ends with slot -1 and its
// iSituation_Index is left as it was.
void C_AH_PLACE::AddLocatedObject(C_LOCATED_OBJECT* object) {
  if (!object || !lpObjectRegister) return;
  const int32_t slot = lpObjectRegister->InsertElement();
  object->iSlotInPlaceList = slot;
  if (slot == -1) return;
  *lpObjectRegister->C_SLOTLIST_GetPointeurOnSlot(slot) = object;
  object->iSituation_Index = INT_ID;
}

// Counts along the walk from the first slot, so the third entry met has rank 3. An object that
// carries a slot number of some other place's list is not met here and gets 0.
int32_t C_AH_PLACE::LocatedObjectRank(const C_LOCATED_OBJECT* object) const {
  if (!object || !lpObjectRegister || object->iSlotInPlaceList == -1) return 0;
  int32_t rank = 1;
  for (int32_t slot = lpObjectRegister->GetFirstSlot(); slot != -1; slot = lpObjectRegister->GetNextSlot(slot), ++rank)
    if (const auto* entry = lpObjectRegister->C_SLOTLIST_GetPointeurOnSlot(slot); entry && *entry == object)
      return rank;
  return 0;
}

// iSituation holds the camp number plus one, so 3 means the anthill of camp 2, and values below 1
// mean no anthill.
int32_t C_AH_PLACE::RankInItsPlace(const C_LOCATED_OBJECT& object) {
  if (object.iSituation < 1 || !lpTheAnthills) return 0;
  const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(object.iSituation - 1);
  const C_AH_PLACE* place = anthill ? anthill->GetPlace(object.iSituation_Index) : nullptr;
  return place ? place->LocatedObjectRank(&object) : 0;
}

void C_AH_PLACE::RestoreLocatedObjectsOrder(const std::unordered_set<const C_LOCATED_OBJECT*>& loaded) {
  if (!lpObjectRegister) return;
  // Only the loaded objects are read: the list may still name objects of the world the
  // load replaced, which are compared, never read.
  std::vector<C_LOCATED_OBJECT*> listed;
  bool ranked = false;
  for (int32_t slot = lpObjectRegister->GetFirstSlot(); slot != -1; slot = lpObjectRegister->GetNextSlot(slot))
    if (const auto* entry = lpObjectRegister->C_SLOTLIST_GetPointeurOnSlot(slot); entry && loaded.count(*entry)) {
      listed.push_back(*entry);
      ranked = ranked || (*entry)->iLoadedPlaceRank > 0;
    }
  if (ranked) {
    std::stable_sort(listed.begin(), listed.end(), [](const C_LOCATED_OBJECT* a, const C_LOCATED_OBJECT* b) {
      // An object without a rank has 0, and 0 - 1 as unsigned is the largest value, which sorts it
      // last. Ranks 0, 2, 1 become the keys 4294967295, 1, 0. The stable sort keeps objects
      // without a rank in the order they had.
      const uint32_t ra = static_cast<uint32_t>(a->iLoadedPlaceRank - 1),
                     rb = static_cast<uint32_t>(b->iLoadedPlaceRank - 1);
      return ra < rb;
    });
    // All are taken out before any is filed again, so that the new order comes from the refiling
    // alone. Removal sets iSituation_Index to -1, and filing again puts this place's index back.
    for (C_LOCATED_OBJECT* object : listed) RemoveLocatedObject(object);
    // Each one filed goes to the head of the walk: the oldest first.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) AddLocatedObject(*it);
  }
  // Cleared even when nothing was sorted, so that a rank cannot be taken up again by a later
  // restore.
  for (C_LOCATED_OBJECT* object : listed) object->iLoadedPlaceRank = 0;
}

void C_AH_PLACE::RestoreAllLocatedObjectsOrders(const std::vector<C_LOCATED_OBJECT*>& loaded) {
  if (!lpTheAnthills || loaded.empty()) return;
  // Built once for all the places, which makes the test for a loaded object a quick lookup in each
  // list.
  const std::unordered_set<const C_LOCATED_OBJECT*> set(loaded.begin(), loaded.end());
  for (int32_t camp = 0; camp < C_AH_THE_ANTHILLS::NB_CAMPS; ++camp)
    if (C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp))
      for (int32_t index = 0; index < NB_AH_PLACES; ++index)
        if (C_AH_PLACE* place = anthill->GetPlace(index)) place->RestoreLocatedObjectsOrder(set);
}

// Frees whatever entry the object's slot number points to, without checking that it is this
// object. The caller must know that it is filed here; LeaveListedPlace makes that check.
void C_AH_PLACE::RemoveLocatedObject(C_LOCATED_OBJECT* object) {
  if (!object) return;
  if (object->iSlotInPlaceList != -1 && lpObjectRegister) lpObjectRegister->DeleteElement(object->iSlotInPlaceList);
  object->iSituation_Index = -1;
  object->iSlotInPlaceList = -1;
}

// Unlike AddLocatedObject, this ignores an insect that still has a slot, so a move needs
// RemoveInsect first. With a full register the slot stays -1 and iSituation_Index is untouched.
void C_AH_PLACE::AddInsect(ObjetMonde* insect) {
  if (!insect || insect->iSlotInPlaceGroupList != -1 || !lpInsectRegister) return;
  const int32_t slot = lpInsectRegister->InsertElement();
  insect->iSlotInPlaceGroupList = slot;
  if (slot == -1) return;
  *lpInsectRegister->C_SLOTLIST_GetPointeurOnSlot(slot) = insect;
  insect->iSituation_Index = INT_ID;
}

std::vector<C_AH_PLACE::S_SAVED_GROUP_LIST> C_AH_PLACE::LoadedGroupLists;

void C_AH_PLACE::RestoreGroupLists() {
  std::vector<S_SAVED_GROUP_LIST> lists;
  // The swap empties the shared list at once, so the saved lists are spent even when the function
  // returns early or skips some of them.
  lists.swap(LoadedGroupLists);
  if (!lpTheAnthills) return;
  for (const S_SAVED_GROUP_LIST& saved : lists) {
    C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(saved.iCamp);
    C_AH_PLACE* place = anthill ? anthill->GetPlace(saved.iPlace) : nullptr;
    C_SLOTLIST<ObjetMonde*>* list = place ? place->lpInsectRegister : nullptr;
    if (!list) continue;
    // The groups filed now must be the saved ones; a list that differs stays as filed.
    std::vector<ObjetMonde*> filed, groups;
    for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot))
      if (ObjetMonde* const* entry = list->C_SLOTLIST_GetPointeurOnSlot(slot)) filed.push_back(*entry);
    for (int32_t id : saved.Ids) groups.push_back(GetObjetMonde(id));
    // Copies are sorted for the comparison because groups must keep the saved order, in which
    // entry i belongs to saved.Slots[i].
    std::vector<ObjetMonde*> a(filed), b(groups);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // The two must hold the same groups, whatever their order, and each group once. A repeated
    // group would end up in two slots while it can remember only one.
    if (a != b || std::adjacent_find(b.begin(), b.end()) != b.end()) continue;
    // The chains are replaced before any group is written. If they are refused, the groups keep
    // the slots they were filed in.
    if (!list->SetChains(saved.Slots, saved.FreeFirst)) continue;
    // Each group goes back to its saved slot and is told its number: with Slots 5, 2 the first
    // group goes to slot 5 and the second to slot 2. Without the second assignment a later
    // RemoveInsect would free the wrong entry.
    for (size_t i = 0; i < groups.size(); ++i) {
      *list->C_SLOTLIST_GetPointeurOnSlot(saved.Slots[i]) = groups[i];
      groups[i]->iSlotInPlaceGroupList = saved.Slots[i];
    }
  }
}

// As with RemoveLocatedObject, the slot number is taken at its word, so the insect must be filed
// in this place.
void C_AH_PLACE::RemoveInsect(ObjetMonde* insect) {
  if (!insect) return;
  if (insect->iSlotInPlaceGroupList != -1 && lpInsectRegister)
    lpInsectRegister->DeleteElement(insect->iSlotInPlaceGroupList);
  insect->iSituation_Index = -1;
  insect->iSlotInPlaceGroupList = -1;
}

// Finds the place from the group's own iSituation and iSituation_Index, so it has to be called
// before these are changed for a move. When the entry does not match, the group's fields are left
// alone.
void C_AH_PLACE::LeaveFiledPlace(ObjetMonde* group) {
  if (!group || group->iSlotInPlaceGroupList == -1 || group->iSituation < 1 || !lpTheAnthills) return;
  C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(group->iSituation - 1);
  C_AH_PLACE* place = anthill ? anthill->GetPlace(group->iSituation_Index) : nullptr;
  if (!place || !place->lpInsectRegister) return;
  // A slot of another place's list must not free an entry of this one.
  ObjetMonde* const* entry = place->lpInsectRegister->C_SLOTLIST_GetPointeurOnSlot(group->iSlotInPlaceGroupList);
  if (entry && *entry == group) place->RemoveInsect(group);
}

// The same check for located objects: the slot must hold this very insect before
// RemoveLocatedObject may free it.
void C_AH_PLACE::LeaveListedPlace(C_LOCATED_OBJECT* insect) {
  if (!insect || insect->iSlotInPlaceList == -1 || insect->iSituation < 1 || !lpTheAnthills) return;
  C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(insect->iSituation - 1);
  C_AH_PLACE* place = anthill ? anthill->GetPlace(insect->iSituation_Index) : nullptr;
  if (!place || !place->lpObjectRegister) return;
  C_LOCATED_OBJECT* const* entry = place->lpObjectRegister->C_SLOTLIST_GetPointeurOnSlot(insect->iSlotInPlaceList);
  if (entry && *entry == insect) place->RemoveLocatedObject(insect);
}

// The list is made with the first light and has room for NB_LIGHTS. The returned pointer leads
// into a slot of that list, so callers must not delete it.
C_AH_LIGHT* C_AH_PLACE::NewLight(float multiplier) {
  if (!Lights) Lights = new C_SLOTLIST<C_AH_LIGHT>(NB_LIGHTS);
  const int32_t slot = Lights->InsertElement();
  if (slot == -1) return nullptr;
  C_AH_LIGHT* light = Lights->C_SLOTLIST_GetPointeurOnSlot(slot);
  const C_AH_ANTHILL* anthill = GetAnthill();
  // The light hangs 30 units above the place's centre, first in anthill-local coordinates, then
  // moved by the origin.
  V3E_VECTOR position{x, y, z + 30.0f, 0.0f};
  if (anthill) {
    position.x += anthill->OrigineAH[0];
    position.y += anthill->OrigineAH[1];
    position.z += anthill->OrigineAH[2];
  }
  light->Create(Model, &position, 0);
  // Under the fog of war another camp's places stay dark until the player's insects
  // come in.
  light->SetMultiplier(FogOfWarOption && iCamp != CampJoueur ? 0.0f : multiplier);
  return light;
}

void C_AH_PLACE::CreateLight() {
  C_AH_LIGHT* light = NewLight(1.0f);
  // Only this light is also given the mini model; those made through AddLight are not.
  if (light && MiniModel) light->IncludeObject(MiniModel->lpObject);
}

void C_AH_PLACE::AddLight(float multiplier, C_AH_ANTHILL*) { NewLight(multiplier); }

// Sets every light to the given value with no test of the fog of war, so it also lights places
// that NewLight left dark.
void C_AH_PLACE::SetLightsMultiplier(float multiplier) {
  if (!Lights) return;
  for (int32_t s = Lights->GetFirstSlot(); s != -1; s = Lights->GetNextSlot(s))
    Lights->C_SLOTLIST_GetPointeurOnSlot(s)->SetMultiplier(multiplier);
}

C_AH_LIGHT* C_AH_PLACE::GetFirstLight() const {
  if (!Lights) return nullptr;
  // The slots are handed out from 0, so the first light made is the lowest used slot.
  for (int32_t s = 0; s < NB_LIGHTS; ++s)
    if (C_AH_LIGHT* light = Lights->C_SLOTLIST_GetPointeurOnSlot(s)) return light;
  return nullptr;
}

int32_t C_AH_PLACE::GetLevelTemperature() const {
  return lpTheAnthills ? lpTheAnthills->GetLevelTemperature(level) : 0;
}

void C_AH_PLACE::GetGroundTilt(float px, float py, float out[3]) {
  const C_AH_ANTHILL* anthill = GetAnthill();
  auto height = [&](float qx, float qy) { return anthill ? anthill->GetGroundHeight(INT_ID, qx, qy) : AH_NO_FLOOR; };
  // Also stands in for any corner without floor, so a missing corner near a wall is not read as a
  // steep drop. If the point itself has no floor, AH_NO_FLOOR is returned as the height.
  const float h0 = height(px, py);
  const float sx = Features ? Features->sx : 1.0f;
  const float sy = Features ? Features->sy : 1.0f;
  auto sample = [&](float qx, float qy) {
    const float h = height(qx, qy);
    return h == AH_NO_FLOOR ? h0 : h;
  };
  // Three corners around the point are enough: the first and second differ only in x, the first
  // and third only in y. On level floor both differences are 0, and so are both angles, which are
  // in radians.
  const float hL = sample(px - sx, py - sy);
  const float hR = sample(px + sx, py - sy);
  const float hU = sample(px - sx, py + sy);
  out[0] = std::atan((hR - hL) * sx * 0.5f);
  out[1] = -std::atan((hU - hL) * sy * 0.5f);
  out[2] = h0;
}
