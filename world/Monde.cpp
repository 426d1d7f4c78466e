#include "world/Monde.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>

#include "core/Chronos.h"
#include "core/IniVariables.h"
#include "core/LinesAhead.h"
#include "core/Trace.h"
#include "insects/ElementGroupe.h"
#include "net/Reseau.h"
#include "sound/SoundKernel.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/GroupOfBurst.h"
#include "world/GroupOfGourdNurse.h"
#include "world/GroupPreyPredator.h"
#include "world/GroupeDravonel.h"
#include "world/LocatedObject.h"
#include "world/ObjetMonde.h"
#include "world/PlayerSelection.h"

Monde* monde = nullptr;

namespace {

const int STEP_MS = cChronos::MOTION_STEP_MS;
// A group's full update and its member motion run with a step just short of 50 ms.
const int GROUP_TURN_MS = 49;
const int GROUP_TURNS = 8;
const uint32_t SELECTION_LIGHTS_MS = 1000;
const int BLOOD_LUST_DEATH_SOUND = 52;
const int32_t DEATH_BY_BLOOD_LUST = 1;

}  // namespace

void ResetQuadtreeRoot(QspSquare* root) {
  // The mission start files its trees once the level grid is read, before the terrain
  // is made from it; a world set on a terrain alone takes the terrain's grid.
  const int32_t n = lpCodageNiveau ? lpCodageNiveau->iSize : TerrainSide();
  QspSetTreeSize(n, IniVariables.SizeOfQspSquare);
  root->ResetRoot(n);
}

Monde::Monde() {
  ResetQuadtreeRoot(&QspRoot);
  Registry.pointers.AddBlock();
  Registry.used.AddBlock();
  DeletionList.reserve(DELETION_LIST_SIZE);
}

Monde::~Monde() {
  // Objects still registered lose their links into the manager going away.
  ForEachRegistered([](ObjetMonde* object) {
    object->iRegistryIndex = -1;
    object->lpiRegistryCount = nullptr;
    object->lpQspSquare = nullptr;
  });
}

void Monde::RegisterObject(ObjetMonde* object) { Registry.Register(object); }

void Monde::UnregisterObject(ObjetMonde* object) { Registry.Unregister(object); }

void Monde::RestoreRegistryOrder() {
  std::vector<ObjetMonde*> objects;
  ForEachRegistered([&objects](ObjetMonde* object) { objects.push_back(object); });
  std::unordered_set<int32_t> taken;
  bool placeable = true;
  for (const ObjetMonde* object : objects)
    if (object->iLoadedRegistryIndex >= 0 && !taken.insert(object->iLoadedRegistryIndex).second) placeable = false;
  if (placeable && !taken.empty()) {
    for (ObjetMonde* object : objects) Registry.Unregister(object);
    for (ObjetMonde* object : objects)
      if (object->iLoadedRegistryIndex >= 0) Registry.RegisterAt(object, object->iLoadedRegistryIndex);
    for (ObjetMonde* object : objects)
      if (object->iLoadedRegistryIndex < 0) Registry.Register(object);
  }
  for (ObjetMonde* object : objects) object->iLoadedRegistryIndex = -1;
}

void Monde::RestoreCellOrder() {
  std::vector<std::pair<int32_t, ObjetMonde*>> order;
  ForEachRegistered([&order](ObjetMonde* object) {
    if (object->iLoadedCellRank >= 0 && object->iSituation == 0 && !object->mort)
      order.emplace_back(object->iLoadedCellRank, object);
    object->iLoadedCellRank = -1;
  });
  // Each goes back to the leaf that held it, when the save says which.
  // A leaf's list keeps the newest first: filing the objects from the highest place to
  // the lowest puts those of each leaf in their saved order. They are filed now, not at
  // their first step, which would file them in the registry's order.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [place, object] : order) {
    if (object->lpQspSquare) QspSquare::Remove(object);
    if (object->iLoadedLeafPath >= 0)
      QspSquare::InsertAlong(&QspRoot, object, static_cast<uint16_t>(object->iLoadedLeafPath));
    else
      QspSquare::Insert(&QspRoot, object);
  }
  ForEachRegistered([](ObjetMonde* object) { object->iLoadedLeafPath = -1; });
}

void Monde::ScheduleDelete(ObjetMonde* object) {
  if (!object || object->bMustBeFreed) return;
  DeletionList.push_back(object);
  object->bMustBeFreed = 1;
}

void Monde::ForgetScheduled(ObjetMonde* object) {
  // The list's own deletions have taken their object off already: searching the list
  // for each of them would make a step that deletes many objects quadratic.
  if (object == lpDeleting) return;
  for (ObjetMonde*& entry : DeletionList)
    if (entry == object) entry = nullptr;
}

namespace {

// Deleting a group reads it, then each of its members, all over memory: the objects a
// few places further down the list are asked of memory ahead of their turn, in
// stages, so that their misses overlap the deletions before them. Each stage reads what
// the stage before asked for one deletion earlier: the object (DELETE_AHEAD_OBJECT
// places ahead), then the group it is (its object's line names it), then its members'
// engine parts and the word after them, where their destructors read, its leaf of the
// world tree and its target tables (its group's lines name them), one place apart each:
// a deletion takes long enough for the lines asked a place earlier to have come.
// Prefetches only: they change nothing but time.
const size_t DELETE_AHEAD_MEMBERS = 1;
const size_t DELETE_AHEAD_GROUP = 2;
const size_t DELETE_AHEAD_OBJECT = 3;

// The group an entry of the list is, when it is one.
[[gnu::always_inline]] inline const GroupeDravonel* ScheduledGroup(const std::vector<ObjetMonde*>& list, size_t at) {
  if (at >= list.size() || !list[at]) return nullptr;
  const GroupeDravonel* group = list[at]->lpGroup;
  return group && group == list[at] ? group : nullptr;
}

[[gnu::always_inline]] inline void PrefetchScheduled(const std::vector<ObjetMonde*>& list, size_t i) {
  if (i + DELETE_AHEAD_OBJECT < list.size() && list[i + DELETE_AHEAD_OBJECT])
    PrefetchBlock(list[i + DELETE_AHEAD_OBJECT], sizeof(ObjetMonde));
  if (const GroupeDravonel* group = ScheduledGroup(list, i + DELETE_AHEAD_GROUP))
    PrefetchBlock(group, sizeof(GroupeDravonel));
  if (const GroupeDravonel* group = ScheduledGroup(list, i + DELETE_AHEAD_MEMBERS)) {
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
      if (const ElementGroupe* member = group->Members.Get(slot)) PrefetchBlock(member, sizeof(Unit3D) + sizeof(void*));
    PrefetchBlock(group->lpQspSquare, sizeof(QspSquare));
    PrefetchBlock(group->lpslTargetID.get(), sizeof(C_SLOTLIST<int32_t>));
    PrefetchBlock(group->lpslOrderTargetID.get(), sizeof(C_SLOTLIST<int32_t>));
  }
}

}  // namespace

void Monde::DeleteScheduledObjects() {
  // The frame's tests follow the order of the step's calls through the trace.
  NoteTrace("Monde::DeleteScheduledObjects");
  // By index: a destructor may take another listed object off the list, or list one.
  for (size_t i = 0; i < DeletionList.size(); ++i) {
    PrefetchScheduled(DeletionList, i);
    ObjetMonde* object = DeletionList[i];
    if (!object) continue;
    DeletionList[i] = nullptr;
    if (!object->bMustBeFreed) continue;
    lpDeleting = object;
    delete object;
    lpDeleting = nullptr;
  }
  DeletionList.clear();
}

void Monde::DeleteObjetsMonde() {
  ForEachRegistered([](ObjetMonde* object) { delete object; });
}

bool Monde::UpdateTimers(bool flags[NB_PERIODIC_FLAGS]) {
  NoteTrace("Monde::UpdateTimers");
  const int32_t periods[NB_PERIODIC_FLAGS] = {IniVariables.IA_MANAGE_TIME, IniVariables.AGR_UPDATE_FREQUENCY,
                                              IniVariables.STRESS_UPDATE_FREQUENCY,
                                              IniVariables.HUNGER_UPDATE_FREQUENCY};
  bool any = false;
  for (int i = 0; i < NB_PERIODIC_FLAGS; ++i) {
    Timers[i] += STEP_MS;
    flags[i] = Timers[i] > periods[i];
    if (!flags[i]) continue;
    any = true;
    // A period of 0 fires every step; the counter then stays at 0 instead of growing.
    Timers[i] = periods[i] > 0 ? Timers[i] - periods[i] : 0;
  }
  return any;
}

void Monde::SetTimersAtStep(int32_t steps) {
  const int32_t periods[NB_PERIODIC_FLAGS] = {IniVariables.IA_MANAGE_TIME, IniVariables.AGR_UPDATE_FREQUENCY,
                                              IniVariables.STRESS_UPDATE_FREQUENCY,
                                              IniVariables.HUNGER_UPDATE_FREQUENCY};
  for (int i = 0; i < NB_PERIODIC_FLAGS; ++i) {
    const int64_t period = periods[i], n = steps;
    int64_t timer = 0;
    if (n <= 0 || period <= 0)
      timer = 0;  // a period of 0 or less fires every step and resets the timer
    else if (period < STEP_MS)
      timer = n * (STEP_MS - period);  // each step fires once and keeps the excess
    else
      timer = (n * STEP_MS - 1) % period + 1;  // the timer stays in 1..period
    // The int the stepping timer holds, wrapped as it would wrap.
    Timers[i] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(timer)));
  }
}

void Monde::ResetTimers() {
  for (int32_t& timer : Timers) timer = 0;
  iPerceptionAccumulator = 0;
  iPerceptionCursor = 0;
}

void Monde::UpdateMonde(int ms) {
  NoteTrace("Monde::UpdateMonde", ms);
  UpdatePerception(ms);
}

namespace {

void PerceiveObject(ObjetMonde* object) {
  if (object->mort) return;
  object->ResetPerception();
  GroupeDravonel* group = object->lpGroup;
  if (!group) return;
  C_LOCATED_OBJECT::PerceiveNeighbours(object, group->GetVisibilityRange());
  group->EndPerception();
}

}  // namespace

void Monde::UpdatePerception(int ms) {
  const int32_t n = Registry.GetCount();
  if (n <= 0) return;
  // The share per object is a fraction of a millisecond once more than 1000 objects
  // are registered: it is taken in floating point.
  const int32_t budget = ms + iPerceptionAccumulator;
  int32_t d = static_cast<int32_t>(static_cast<double>(budget) / (1000.0 / static_cast<double>(n)));
  iPerceptionAccumulator = budget - static_cast<int32_t>(static_cast<int64_t>(d) * 1000 / n);
  if (d > n) d = n;

  const int32_t c = iPerceptionCursor;
  int32_t wrapped = c == 0 ? d : (c + d > n ? (c + d) % n : 0);
  int32_t rest = d - wrapped;
  const bool network = IsNetworkGame();

  Registry.ResetIteration();
  ObjetMonde* object;
  for (int32_t i = 0; Registry.GetNext(object); ++i) {
    if (!network || object->lpGroup) object->UpdatePosition();
    if (wrapped > 0) {
      --wrapped;
      PerceiveObject(object);
    } else if (i >= c && rest > 0) {
      --rest;
      PerceiveObject(object);
    }
  }
  iPerceptionCursor = (c + d) % n;
}

void Monde::UpdateObjectCell(ObjetMonde* object) {
  if (!object || object->iSituation != 0 || object->mort) return;
  QspSquare::Move(object);
}

namespace {

// A band runs its full update and member motion one step in eight, on its id's turn.
bool IsOnTurn(const GroupeDravonel* g) { return g->Id % GROUP_TURNS == Time.MotionStep % GROUP_TURNS; }

// Each group's step waits on lines of its own, its members' lines scattered over the
// heap. While one group steps, the memory is asked for the lines of the ones after it,
// in stages, each reading what the stage before asked for a group earlier: the next
// group's members (its member list came the step before), the lines of the group after
// it (its header came the step before) and the header of the one after that: the
// registry is read SCHEDULE_AHEAD objects ahead. A band on its turn reads most of its
// own lines and of its members': all of them are asked for.
const int32_t SCHEDULE_AHEAD = 2;

[[gnu::always_inline]] inline void AskForLinesAhead(const C_BLOCK_REGISTRY<ObjetMonde>& registry,
                                                    const ObjetMonde* next) {
  ObjetMonde* ahead[SCHEDULE_AHEAD] = {nullptr, nullptr};
  const int32_t n = registry.PeekNext(ahead, SCHEDULE_AHEAD);
  if (n > 1) AskForLines<ObjetMonde::ScheduleFields()>(ahead[1]);
  if (n > 0 && ahead[0]->lpGroup) ahead[0]->lpGroup->PrefetchStep();
  if (const GroupeDravonel* group = next->lpGroup) {
    const bool turn = IsOnTurn(group);
    if (turn) PrefetchBlock(group, sizeof(GroupeDravonel));
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
      if (const ElementGroupe* m = group->Members.Get(slot)) {
        m->PrefetchStep();
        if (turn) PrefetchBlock(m, sizeof(ElementGroupe));
      }
  }
}

bool IsGone(const GroupeDravonel* group) { return group->iSituation == SITUATION_CARRIED || group->mort; }

void UpdateGroup(GroupeDravonel* g, bool lastStep, bool anyFlag, const bool flags[Monde::NB_PERIODIC_FLAGS]) {
  if (g->HasKindFlag(KIND_BURST))
    if (GroupOfBurst* burst = dynamic_cast<GroupOfBurst*>(g)) burst->UpdateBurst();
  if (g->HasKindFlag(KIND_GOURD_NURSE))
    if (GroupOfGourdNurse* nurse = dynamic_cast<GroupOfGourdNurse*>(g)) nurse->UpdateNurse();
  if (flags[3]) g->UpdateHungerState();
  if (g->mort) return;

  if (g->bIsInBloodLust) {
    g->UpdateBloodLust(STEP_MS);
    if (static_cast<int64_t>(g->dwBloodLustTimer) > IniVariables.BloodLustTime) {
      g->iDeathCause = DEATH_BY_BLOOD_LUST;
      g->KillAllMembers();
      if (lpSoundKernel)
        lpSoundKernel->PlaySound3D(BLOOD_LUST_DEATH_SOUND, g->Position[0], g->Position[1], g->Position[2], 0, nullptr);
    }
  }
  if (IsGone(g)) return;

  g->CollectMembers();
  if (IsOnTurn(g)) {
    g->Update(GROUP_TURN_MS);
    if (IsGone(g)) return;
    if (g->bMembersGestionComplete || IsNetworkGame())
      g->MoveMembers(GROUP_TURN_MS);
    else
      g->StepMembers(GROUP_TURN_MS);
    if (!g->mort) {
      g->ComputeBarycentre();
      g->RecoverFromBlocking();
      g->SmoothMembers();
    }
  }
  g->SmoothGroup();

  if (lastStep) {
    // Signed: in a network game the step reads its motion time, which may stand a
    // little before the frame's time the interface lit the group at.
    if (g->bLightsOn && static_cast<int32_t>(static_cast<uint32_t>(Time.GetElapsed()) - g->dwLightsTime) >
                            static_cast<int32_t>(SELECTION_LIGHTS_MS))
      PlayerSelection->ExcludeGroupFromSelectionLights(g);
    g->MetamorphoseMembers();
  }
  if (anyFlag) g->UpdateMorale(flags);
  if (IsNetworkGame()) g->UpdatePosition();
}

}  // namespace

void Monde::UpdateGroups(bool lastStep, bool anyFlag, const bool flags[NB_PERIODIC_FLAGS]) {
  NoteTrace(lastStep ? "Monde::UpdateGroups last" : "Monde::UpdateGroups");
  Registry.ResetIteration();
  ObjetMonde* next = nullptr;
  bool more = Registry.GetNext(next);
  while (more) {
    ObjetMonde* object = next;
    more = Registry.GetNext(next);
    if (more) AskForLinesAhead(Registry, next);
    if (object->lpArmy || object->mort || !object->lpGroup) continue;
    UpdateGroup(object->lpGroup, lastStep, anyFlag, flags);
  }
}

void InitPackMonde() {
  delete monde;
  monde = new Monde;
}

void ClosePackMonde() {
  delete monde;
  monde = nullptr;
}
