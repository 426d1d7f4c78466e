/*
 * Keeps a room's health and turns it into work pace, wear and light colour, and manages the heaps
 * lying in the rooms that have them. ChangeHealth is the hub: it clamps the health, derives
 * Efficiency from it, refreshes the light through UpdateDegradation and passes the change on to
 * the neighbouring corridors. Update advances the timers each frame, wears the room when
 * DegradationPeriod has run out and then hands over to the virtual Manage, where a room kind does
 * its own work. InitRoom must come before Update, since it sets the health, periods, timers and
 * heap list that the rest relies on. In rooms with heaps, a heap is added empty, filled one
 * element at a time, and gets its 3D object only while the anthill is in view.
 */
#include "anthill/Room.h"

#include <cmath>
#include <cstring>

#include "anthill/Anthill.h"
#include "anthill/Corridor.h"
#include "anthill/DiscoMode.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "core/HeldNumber.h"
#include "render/Animation.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

namespace {

// Codes of the guard rooms, which never wear.
enum { CODE_GUARD_1 = 13, CODE_GUARD_2 = 14 };
const int32_t WORN_LIGHT[3] = {192, 64, 0};
const int32_t SOUND_LIGHT[3] = {255, 255, 255};
const int32_t HEAP_LIGHT[3] = {255, 0, 0};
const float HEAP_LIGHT_HEIGHT = 100.0f;

bool IsTutorialLevel() { return lpNiveaux && lpNiveaux->iTutorial != 0; }

// The parts of a model whose names carry `part` from their second character, in the
// whole tree under `node`.
void ForEachDoorPart(V3E_OBJECT* node, const char* part, bool show) {
  // Siblings are walked by the loop and children by the recursion, so a null node simply ends a
  // branch. The length test leaves one leading character plus the three compared: "xca1_b" matches
  // "ca1", and what follows the fourth character is ignored.
  for (; node; node = node->sibling) {
    if (std::strlen(node->name) >= 4 && std::strncmp(node->name + 1, part, 3) == 0) {
      if (show)
        V3e_Object_Unhide(node, 0);
      else
        V3e_Object_Hide(node, 0);
    }
    ForEachDoorPart(node->child, part, show);
  }
}

}  // namespace

C_AH_ROOM::~C_AH_ROOM() { DeleteIcon(); }

// The bounds are inclusive and tested from the lowest up. With a maximum of 200, health 50 gives
// 3, 51 gives 2 and 150 gives 1. A room whose maximum is 0 has health 0 and so gives 3.
int32_t C_AH_ROOM::GetDegradationLevel() {
  const float max = GetMaxHealth();
  if (fHealth <= max * 0.25f) return 3;
  if (fHealth <= max * 0.5f) return 2;
  if (fHealth <= max * 0.75f) return 1;
  if (fHealth <= max) return 0;
  return -1;
}

// Reads Efficiency, so it must run after that has been brought up to date, as ChangeHealth does.
void C_AH_ROOM::UpdateDegradation() {
  C_AH_PLACE::UpdateDegradation();
  if (IsTutorialLevel()) return;
  C_AH_LIGHT* light = GetFirstLight();
  if (!light) return;
  const CameraSarvekliere* camera = lpCameraSarvekliere;
  // Once a camera exists, the light is touched only while the view shows this camp's own anthill.
  // Without a camera the colour is set whatever the state.
  if (camera && !(GetCurrentState() == STATE_ANTHILL && camera->iAnthillId == iCamp)) return;
  const int32_t* wanted = Efficiency < WORN_EFFICIENCY ? WORN_LIGHT : SOUND_LIGHT;
  int r, g, b;
  light->GetColor(&r, &g, &b);
  // The colour is written only when it differs, so repeated calls leave an already correct light
  // alone.
  if (r != wanted[0] || g != wanted[1] || b != wanted[2]) light->SetColor(wanted[0], wanted[1], wanted[2]);
}

void C_AH_ROOM::CreateLight() {
  C_AH_PLACE::CreateLight();
  UpdateDegradation();
}

float C_AH_ROOM::GetMaxHealth() { return Features ? Features->MaxHealth : 0.0f; }

// The logarithm is 0 at efficiency 0 and ln 11 at 100. ActionEffSlope was divided by ln 11 when
// loaded, so the time runs exactly from the file's DtActionEff0 to its DtActionEff100. With 10000
// and 2000, efficiency 50 gives about 4022: most of the gain comes early. The negated comparison
// also sends a NaN to MIN_ACTION_TIME.
int32_t C_AH_ROOM::ComputeActionTime() {
  const float slope = Features ? Features->ActionEffSlope : 0.0f;
  const float eff0 = Features ? Features->DtActionEff0 : 0.0f;
  const float t = std::log(1.0f + 0.1f * static_cast<float>(Efficiency)) * slope + eff0;
  // Times of the file beyond the int are held at its bound.
  ActionTime = !(t >= static_cast<float>(MIN_ACTION_TIME)) ? MIN_ACTION_TIME : HeldToInt(t);
  return ActionTime;
}

// A straight line over the level's temperature, lengthened by the mycelium value times the room's
// coefficient. A line value of 30000, a coefficient of 100 and a mycelium value of 50 give 35000
// ms.
int32_t C_AH_ROOM::ComputeDegradationPeriod() {
  const float t = static_cast<float>(GetLevelTemperature());
  const float c = Features ? Features->MycDegCoef : 0.0f;
  const float period = (Features ? Features->GetDegradationPeriodAt(t) : 0.0f) + c * fMyceliumValue;
  const int32_t minimum = lpTheAnthills ? lpTheAnthills->DtDegradationMin : 0;
  // A value too large for an int is as good as never: the minimum bounds it below.
  const float ceiling = 2147483520.0f;
  // Written as a negated test so that a NaN falls to the minimum. The ceiling is the largest float
  // below 2^31, which keeps the cast to int defined.
  DegradationPeriod = !(period >= static_cast<float>(minimum)) ? minimum
                      : period > ceiling                       ? static_cast<int32_t>(ceiling)
                                                               : static_cast<int32_t>(period);
  return DegradationPeriod;
}

void C_AH_ROOM::Manage(C_AH_ANTHILL*, int32_t) {}

// The order matters: ChangeHealth sets Efficiency, which ComputeActionTime then reads. InitHeaps
// is virtual, so each room kind builds its own lists at this point.
void C_AH_ROOM::InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t) {
  SetKindFlag(KIND_ANTHILL_ROOM);
  Efficiency = 0;
  C_AH_PLACE::Init(index, roomCode, camp);
  iIconCamp = camp;
  ChangeHealth(GetMaxHealth(), GetAnthill());
  ComputeDegradationPeriod();
  PeriodTimer = TimeSinceLastDegradation = 0;
  ComputeActionTime();
  ActionTimeTimer = ActionTimer = 0;
  InitHeaps();
  const C_AH_PATTERN_OF_PLACE* slot = lpTheAnthills ? lpTheAnthills->GetLatticePlace(index) : nullptr;
  fIconX = slot ? slot->x : 0.0f;
  fIconY = slot ? slot->y : 0.0f;
  bFull = 0;
  CreateIcon(4);
  fLightPhase = 0.0f;
  LightBase[0] = LightBase[1] = -1.0f;
  NbWorkersForMaintenance = NbWorkersBringingFood = NbWorkersTakingEggs = NbWorkersOnHeaps = 0;
}

void C_AH_ROOM::InitHeaps() {}

int32_t C_AH_ROOM::GetFoodPercentage() { return -1; }

// The four timers advance together but are reset separately. ActionTimer is only counted here; the
// Manage of a room kind compares it with ActionTime and resets it.
void C_AH_ROOM::Update(int32_t ms, C_AH_ANTHILL* anthill) {
  ActionTimeTimer += ms;
  PeriodTimer += ms;
  TimeSinceLastDegradation += ms;
  ActionTimer += ms;
  if (PeriodTimer > RECOMPUTE_PERIOD) {
    PeriodTimer = 0;
    ComputeDegradationPeriod();
  }
  if (ActionTimeTimer > RECOMPUTE_PERIOD) {
    ActionTimeTimer = 0;
    ComputeActionTime();
  }
  // One step of wear takes 1 % of the maximum health, so a full room of 500 loses 5 each time. The
  // timer restarts from 0 rather than keeping the excess, so a long frame costs one step at most.
  // Guard rooms restart the timer too but lose nothing.
  if (DegradationPeriod < TimeSinceLastDegradation) {
    TimeSinceLastDegradation = 0;
    if (PlaceType != CODE_GUARD_1 && PlaceType != CODE_GUARD_2) ChangeHealth(fHealth - GetMaxHealth() * 0.01f, anthill);
  }
  Manage(anthill, ms);
  if (iDiscoMode != 0) AnimateLight(ms);
}

// All values derive from the single phase a. The multiplier swings between 1 and 3, the absolute
// values keep each colour component within 0 to 255, and the light circles its base position at a
// radius of 40, at angle 2a.
void C_AH_ROOM::AnimateLight(int32_t ms) {
  C_AH_LIGHT* light = GetFirstLight();
  if (!light) return;
  C_AH_ANTHILL* anthill = GetAnthill();
  const float a = StepShowLight(light, &fLightPhase, LightBase, anthill, 0.0f, ms) * 0.001f;
  light->SetMultiplier(std::fabs(std::sin(a / 2.0f) + 2.0f));
  light->SetRange(60.0f, 120.0f, 0.0f, 0.0f);
  light->SetColor(static_cast<int>(std::fabs(std::cos(a / 3.0f)) * 255.0f),
                  static_cast<int>(std::fabs(std::sin(a / 2.0f)) * 255.0f),
                  static_cast<int>(std::fabs(std::cos(a - static_cast<float>(M_PI) / 2.0f)) * 255.0f));
  const V3E_VECTOR position{LightBase[0] + 40.0f * std::cos(2.0f * a), LightBase[1] + 40.0f * std::sin(2.0f * a),
                            LightBase[2], 0.0f};
  light->SetPosition(&position);
  EndShowLightIfSwitchedOff(light, LightBase, anthill);
}

// The second test catches what the clamp lets through: a NaN fails both comparisons, and a
// negative maximum would leave a negative health. Both end at 0.
void C_AH_ROOM::ChangeHealth(float health, C_AH_ANTHILL* anthill) {
  const float max = GetMaxHealth();
  fHealth = health < 0.0f ? 0.0f : health > max ? max : health;
  if (!(fHealth >= 0.0f)) fHealth = 0.0f;
  // A room that costs nothing to build has no health to measure: it works at nothing.
  if (max > 0.0f) {
    // The percentage is truncated, not rounded: health 99 of 400 is 24.75 %, stored as 24, which
    // is already below WORN_EFFICIENCY and turns the light to its worn colour.
    const float percent = fHealth * 100.0f / max;
    Efficiency = percent >= 100.0f ? 100 : static_cast<int32_t>(percent);
  } else {
    Efficiency = 0;
  }
  UpdateDegradation();
  // Corridors are refreshed last, once this room's health and Efficiency are final. With a null
  // anthill the neighbours are left as they were. The IsCorridor test is what makes the
  // static_cast valid.
  for (int32_t i = 0; anthill && i < NB_JUNCTIONS; ++i) {
    const C_AH_JUNCTION* junction = GetJunction(i);
    C_AH_PLACE* corridor = junction ? anthill->GetBuiltPlace(junction->Adjacent) : nullptr;
    if (corridor && corridor->IsCorridor()) static_cast<C_AH_CORRIDOR*>(corridor)->UpdateHealth(anthill);
  }
}

// While the room has no model of its own, the parts are looked up in the model of its building
// animation. With neither, nothing happens.
void C_AH_ROOM::ShowDoorPart(const char* part, bool show) {
  ObjetSarvek3D* model = Model;
  if (!model && AnimationPlaceBuilding) model = AnimationPlaceBuilding->lpModel;
  if (model && model->lpObject) ForEachDoorPart(model->lpObject, part, show);
}

// Leaves doors 1 and 2 in the same state as SetDoor gives a closed door: "ca" parts shown, "co"
// and "so" parts hidden.
void C_AH_ROOM::ResetDoorParts() {
  for (const char* cover : {"ca1", "ca2"}) ShowDoorPart(cover, true);
  for (const char* opening : {"co1", "co2", "so1", "so2"}) ShowDoorPart(opening, false);
}

// The door is the junction point nearest to the given position. Squared distances are enough for
// comparing, and on a tie the lower index wins.
void C_AH_ROOM::SetDoor(int32_t closed, float px, float py) {
  int32_t nearest = -1;
  float best = 0.0f;
  for (int32_t i = 0; i < NB_JUNCTIONS; ++i) {
    const float dx = DoorPoints[i][0] - px, dy = DoorPoints[i][1] - py;
    const float d = dx * dx + dy * dy;
    if (nearest == -1 || d < best) nearest = i, best = d;
  }
  // Door point 0 has no parts.
  if (nearest <= 0) return;
  // The index becomes the last character of the part names, so door 2 works on "ca2", "co2" and
  // "so2". This holds for single-digit indices only.
  const char digit = static_cast<char>('0' + nearest);
  const char cover[4] = {'c', 'a', digit, 0};
  const char co[4] = {'c', 'o', digit, 0};
  const char so[4] = {'s', 'o', digit, 0};
  ShowDoorPart(cover, closed != 0);
  ShowDoorPart(co, closed == 0);
  ShowDoorPart(so, closed == 0);
}

// Heaps.

void C_AH_HEAP::Init(int32_t slot, int32_t heapType, int32_t futureType, int32_t capacity, int32_t modelIndex) {
  // Flags, camp, position, scale and lay cycle are left alone, which lets AddHeap set several of
  // them before calling this.
  iIndice_SlotList = slot;
  iHeapsType = heapType;
  iFutureType = futureType;
  iNumberElementsToBeFull = capacity;
  iIndexedFile = modelIndex;
  iNumberElements = 0;
  fMaturity = 0.0f;
  WorkerID = -1;
}

// The sum is made in 64 bits so that it can't overflow before the cap: 8 elements of a capacity of
// 10, plus 5, give 10.
int32_t C_AH_HEAP::AddElements(int32_t n) {
  const int64_t count = static_cast<int64_t>(iNumberElements) + n;
  iNumberElements = static_cast<int32_t>(count > iNumberElementsToBeFull ? iNumberElementsToBeFull : count);
  return iNumberElements;
}

int32_t C_AH_HEAP::RemoveElements(int32_t n) {
  const int64_t count = static_cast<int64_t>(iNumberElements) - n;
  iNumberElements = static_cast<int32_t>(count < 0 ? 0 : count);
  return iNumberElements;
}

const char* const C_MANAGE_OBJECT_SETTING::ModelNames[NB_MODEL_NAMES] = {
    ".\\O3D\\AH\\R\\RACES\\CHAMP.O3D", ".\\O3D\\AH\\OEUFS\\OEUF1.O3D", ".\\O3D\\AH\\OEUFS\\OEUF2.O3D",
    ".\\O3D\\AH\\R\\RACES\\TASCHAMP.O3D", ".\\O3D\\AH\\G\\RACES\\GOURD.O3D"};

// The heaps have no destructor that frees their 3D object, so the objects must go here, before the
// slot list is destroyed with its heaps.
C_MANAGE_OBJECT_SETTING::~C_MANAGE_OBJECT_SETTING() {
  for (int32_t s = lpSlotlist.GetFirstSlot(); s != -1; s = lpSlotlist.GetNextSlot(s))
    if (C_AH_HEAP* heap = GetHeap(s)) ReleaseObject(heap);
}

C_AH_HEAP* C_MANAGE_OBJECT_SETTING::GetHeap(int32_t slot) const {
  return lpSlotlist.C_SLOTLIST_GetPointeurOnSlot(slot);
}

// Clearing the pointer makes a second release harmless and lets the other methods see that there
// is no object.
void C_MANAGE_OBJECT_SETTING::ReleaseObject(C_AH_HEAP* heap) {
  if (!heap || !heap->lpObject) return;
  delete heap->lpObject;
  heap->lpObject = nullptr;
}

C_AH_ROOM_WITH_HEAPS::~C_AH_ROOM_WITH_HEAPS() {
  delete lpHeapManager;
  if (lpHeapLight) lpHeapLight->Release();
  delete lpHeapLight;
}

bool C_AH_ROOM_WITH_HEAPS::IsShownInView() const {
  return GetCurrentState() == STATE_ANTHILL && lpCameraSarvekliere && lpCameraSarvekliere->iAnthillId == iCamp;
}

// May be called again: the heap list is rebuilt empty each time, while an existing heap light is
// kept. Rooms of other camps never get a light here, so users of lpHeapLight must test it for
// null.
void C_AH_ROOM_WITH_HEAPS::InitHeaps() {
  delete lpHeapManager;
  iMaxNbHeaps = Features ? Features->Heapnumber : 0;
  if (iMaxNbHeaps < 0) iMaxNbHeaps = 0;
  lpHeapManager = new C_MANAGE_OBJECT_SETTING(iMaxNbHeaps, this);
  if (iCamp != CampJoueur || lpHeapLight) return;
  lpHeapLight = new C_AH_LIGHT;
  const V3E_VECTOR position{fXWorld, fYWorld, fZWorld + HEAP_LIGHT_HEIGHT, 0.0f};
  lpHeapLight->Create(Model, &position, 0);
  lpHeapLight->SetMultiplier(1.0f);
  lpHeapLight->SetColor(HEAP_LIGHT[0], HEAP_LIGHT[1], HEAP_LIGHT[2]);
  for (int32_t i = 0; i < 3; ++i) HeapLightColor[i] = HEAP_LIGHT[i];
}

// Creates the heap empty and without a 3D object; FillHeap makes the object with the first
// element. `position` must hold four floats.
int32_t C_AH_ROOM_WITH_HEAPS::AddHeap(int32_t heapType, int32_t futureType, int32_t capacity, int32_t modelIndex,
                                      float scale, const float position[4]) {
  if (!lpHeapManager) return -1;
  const int32_t slot = lpHeapManager->lpSlotlist.InsertElement();
  if (slot == -1) return -1;
  C_AH_HEAP* heap = GetHeap(slot);
  heap->iCamp = iCamp;
  heap->dwFlags = C_AH_HEAP::FLAG_USED | C_AH_HEAP::FLAG_POSITION;
  for (int32_t i = 0; i < 4; ++i) heap->vPosition[i] = position[i];
  heap->fScale = scale;
  heap->dwFlags |= C_AH_HEAP::FLAG_SCALE;
  heap->Init(slot, heapType, futureType, capacity, modelIndex);
  return slot;
}

// Returns 1 when an element was added, -1 for an empty slot or a full heap. Overrides rely on
// these values to decide whether to go on.
int32_t C_AH_ROOM_WITH_HEAPS::FillHeap(int32_t slot) {
  C_AH_HEAP* heap = GetHeap(slot);
  if (!heap || heap->IsFull()) return -1;
  // FLAG_SHOWN is set even when the view is elsewhere, so the heap is marked as visible although
  // its object isn't made now.
  if (heap->GetCount() == 0) {
    heap->dwFlags |= C_AH_HEAP::FLAG_SHOWN;
    if (IsShownInView()) lpHeapManager->MakeObject(heap);
  }
  heap->AddElements(1);
  // The room is full only when every heap place holds a full heap. With 6 places, five full heaps
  // and a sixth lacking one element, this call sets bFull.
  if (CountFullHeaps() == iMaxNbHeaps) bFull = 1;
  return 1;
}

// An emptied heap keeps its slot here; releasing it is left to the caller or an override.
int32_t C_AH_ROOM_WITH_HEAPS::TakeFromHeap(int32_t slot) {
  C_AH_HEAP* heap = GetHeap(slot);
  if (!heap || heap->GetCount() == 0) return -1;
  heap->RemoveElements(1);
  bFull = 0;
  return 1;
}

void C_AH_ROOM_WITH_HEAPS::GetDropPoint(V3E_VECTOR*) {}

// The 3D object must be released before the slot is deleted, as the heap holds the pointer to it.
// Only the first entry of the heap's lay cycle is removed from the list.
void C_AH_ROOM_WITH_HEAPS::ReleaseHeap(int32_t slot) {
  C_AH_HEAP* heap = GetHeap(slot);
  if (!heap) return;
  for (auto it = LayCyclesOfRoom.begin(); it != LayCyclesOfRoom.end(); ++it)
    if (*it == heap->iLayCycle) {
      LayCyclesOfRoom.erase(it);
      break;
    }
  lpHeapManager->ReleaseObject(heap);
  heap->dwFlags &= ~static_cast<uint32_t>(C_AH_HEAP::FLAG_SHOWN);
  heap->iIndexedFile = -1;
  lpHeapManager->lpSlotlist.DeleteElement(slot);
}

// GetHeap's result is used untested: the walk relies on the slot list giving only occupied slots.
int32_t C_AH_ROOM_WITH_HEAPS::CountFullHeaps() const {
  if (!lpHeapManager) return 0;
  int32_t full = 0;
  for (int32_t s = lpHeapManager->lpSlotlist.GetFirstSlot(); s != -1; s = lpHeapManager->lpSlotlist.GetNextSlot(s))
    if (GetHeap(s)->IsFull()) ++full;
  return full;
}

// Heaps that became full while they had no 3D object were skipped by IncludeHeapInLight; this
// takes in all full heaps that have one now.
void C_AH_ROOM_WITH_HEAPS::IncludeFullHeapsInLight() {
  if (!lpHeapLight || !lpHeapManager) return;
  for (int32_t s = lpHeapManager->lpSlotlist.GetFirstSlot(); s != -1; s = lpHeapManager->lpSlotlist.GetNextSlot(s))
    if (GetHeap(s)->IsFull()) IncludeHeapInLight(s);
}

void C_AH_ROOM_WITH_HEAPS::IncludeHeapInLight(int32_t slot) {
  C_AH_HEAP* heap = GetHeap(slot);
  if (lpHeapLight && heap && heap->lpObject) lpHeapLight->IncludeObject(heap->lpObject->lpObject);
}

void C_AH_ROOM_WITH_HEAPS::ExcludeHeapFromLight(int32_t slot) {
  C_AH_HEAP* heap = GetHeap(slot);
  if (lpHeapLight && heap && heap->lpObject) lpHeapLight->ExcludeObject(heap->lpObject->lpObject);
}

// The scale is stored even without an object, so the heap keeps its size while it isn't displayed.
void C_AH_ROOM_WITH_HEAPS::SetHeapScale(C_AH_HEAP* heap, float scale) {
  if (!heap) return;
  heap->fScale = scale;
  heap->dwFlags |= C_AH_HEAP::FLAG_SCALE;
  if (heap->lpObject) heap->lpObject->SetScale(scale);
}
