#include "world/ObjetMonde.h"

#include <cmath>

#include "anthill/Place.h"
#include "core/Chronos.h"
#include "core/CosmeticRandom.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "save/SaveLoad.h"
#include "surface/Terrain.h"
#include "world/ArmeeDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/PlayerIcons.h"
#include "world/TheCamps.h"

ObjetMonde* ObjetMondeTable[NB_WORLD_IDS];
int32_t IdGenerator = 1024;
int32_t NextIdToAllow = 1024;

namespace {

// Ids handed out by allocation: 0..8191 (8192 only ever as a fixed id).
const int32_t NB_ALLOCATED_IDS = 8192;
// Fixed ids a campaign or network level may ask for.
const int32_t NB_RESERVED_IDS = 1024;

}  // namespace

void InitPackObjetMonde() {
  for (ObjetMonde*& entry : ObjetMondeTable) entry = nullptr;
}

int32_t Objet_Monde__InitPack() {
  IdGenerator = NextIdToAllow = bSkirmish ? 2048 : 1024;
  return IdGenerator;
}

bool IsWorldFull() {
  if (monde && monde->Registry.GetCount() >= NB_ALLOCATED_IDS) return true;
  // The search for a free entry starts where the next allocation will: it normally
  // stops at once.
  int32_t a = NextIdToAllow;
  if (a < 0 || a >= NB_ALLOCATED_IDS) a = 0;
  for (int32_t tested = 0; tested < NB_ALLOCATED_IDS; ++tested, a = (a + 1) % NB_ALLOCATED_IDS)
    if (!ObjetMondeTable[a]) return false;
  return true;
}

int32_t WorldRoomLeft() { return NB_ALLOCATED_IDS - (monde ? monde->Registry.GetCount() : 0); }

ObjetMonde* GetObjetMonde(int32_t id) {
  if (id < 0 || id >= NB_WORLD_IDS) return nullptr;
  return ObjetMondeTable[id];
}

GroupeDravonel* GetGroupFromWorldId(int32_t id) {
  ObjetMonde* object = GetObjetMonde(id);
  return object ? object->lpGroup : nullptr;
}

ArmeeDravonel* GetArmyFromWorldId(int32_t id) {
  ObjetMonde* object = GetObjetMonde(id);
  return object ? object->lpArmy : nullptr;
}

namespace {

// The references to each id 0..8192, and at the last entry those holding any other id
// but 8193 (references to no object are on no list).
const int32_t OTHER_IDS = NB_WORLD_IDS;
WorldIdRef* ReferencesTo[NB_WORLD_IDS + 1];

int32_t ReferenceList(int32_t id) {
  if (id == WORLD_ID_NONE) return -1;
  return id >= 0 && id < NB_WORLD_IDS ? id : OTHER_IDS;
}

}  // namespace

WorldIdRef& WorldIdRef::operator=(int32_t id) {
  // A reference is on the list of its id from its construction on.
  if (id == iId) return *this;
  Unlink();
  iId = id;
  const int32_t list = ReferenceList(id);
  if (list < 0) return *this;
  lpNext = ReferencesTo[list];
  if (lpNext) lpNext->lpPrev = this;
  ReferencesTo[list] = this;
  return *this;
}

void WorldIdRef::Unlink() {
  const int32_t list = ReferenceList(iId);
  if (list < 0) return;
  if (lpPrev)
    lpPrev->lpNext = lpNext;
  else
    ReferencesTo[list] = lpNext;
  if (lpNext) lpNext->lpPrev = lpPrev;
  lpPrev = lpNext = nullptr;
}

void WorldIdRef::ClearReferencesTo(int32_t id) {
  const int32_t list = ReferenceList(id);
  if (list < 0 || !monde) return;
  for (WorldIdRef* ref = ReferencesTo[list]; ref;) {
    WorldIdRef* next = ref->lpNext;
    ObjetMonde* owner = ref->lpOwner;
    if (ref->iId == id && owner && owner->lpGroup && monde->Registry.GetObject(owner->iRegistryIndex) == owner)
      *ref = WORLD_ID_NONE;
    ref = next;
  }
}

namespace {

// The next free entry from NextIdToAllow on, wrapping round the allocated range.
// An object that finds the table full is refused: it keeps the id 8193 so that no
// two objects ever share an id, and its creator sees the refusal.
void AllocateId(ObjetMonde* object) {
  int32_t a = NextIdToAllow;
  if (a < 0 || a >= NB_ALLOCATED_IDS) a = 0;
  // Over a full table the search comes back to where it started.
  for (int32_t tested = 0; tested < NB_ALLOCATED_IDS && ObjetMondeTable[a]; ++tested) a = (a + 1) % NB_ALLOCATED_IDS;
  if (ObjetMondeTable[a]) {
    object->Id = WORLD_ID_NONE;
  } else {
    ObjetMondeTable[a] = object;
    object->Id = a;
  }
  NextIdToAllow = a + 1 == NB_ALLOCATED_IDS ? 0 : a + 1;
  object->iUniqueId = IdGenerator++;
}

void TakeFixedId(ObjetMonde* object, int32_t w) {
  ObjetMondeTable[w] = object;
  object->Id = w;
  object->iUniqueId = w;
}

void TakeWorldId(ObjetMonde* object, int32_t w) {
  if (bSkirmish) {
    if (w < 0)
      AllocateId(object);
    else if (w < NB_WORLD_IDS && !ObjetMondeTable[w])
      // The unique id of a fixed object is its id, as in a campaign: attacks that
      // compare unique ids then tell it from every other object.
      TakeFixedId(object, w);
    else
      object->Id = WORLD_ID_NONE;
    return;
  }
  if (w == -1)
    AllocateId(object);
  else if (w >= 0 && w < NB_RESERVED_IDS && !ObjetMondeTable[w])
    TakeFixedId(object, w);
  else
    object->Id = WORLD_ID_NONE;
}

}  // namespace

ObjetMonde::ObjetMonde(const S_GROUP_CREATION* record) {
  for (S_PERCEIVED& p : TabObjetMondePercus) p = {static_cast<int16_t>(WORLD_ID_NONE), -9999.0f};
  lpQspOwner = this;
  // A saved game's load gives the index and the unique id itself.
  if (!IsLoadingSavedGame())
    TakeWorldId(this, record ? record->id : -1);
  else
    Id = WORLD_ID_NONE;
  if (monde) monde->RegisterObject(this);
  bIsObjetMonde = 1;
}

ObjetMonde::~ObjetMonde() {
  // This object's own references went with its group part.
  WorldIdRef::ClearReferencesTo(Id);
  if (HasWorldId()) ObjetMondeTable[Id] = nullptr;
  iUniqueId = -1;
  if (monde) {
    if (bMustBeRemovedFromWorld) monde->UnregisterObject(this);
    // An object deleted by its owner while it waits on the deletion list must not be
    // deleted a second time there.
    if (bMustBeFreed) monde->ForgetScheduled(this);
  }
  if (lpQspSquare) QspSquare::Remove(this);
  // An anthill place must not keep a deleted group in its list.
  C_AH_PLACE::LeaveFiledPlace(this);
}

void ObjetMonde::SetPosition(float x, float y) {
  if (mort) return;
  const int32_t n = TerrainSide();
  if (iSituation == 0) {
    if (!(x >= 0.0f)) x = 0.0f;
    if (!(y >= 0.0f)) y = 0.0f;
    // Without a level grid there is no upper bound to clamp to.
    if (n > 0) {
      const float top = static_cast<float>((n - 1) * 100);
      if (x > top) x = top;
      if (y > top) y = top;
    }
  }
  vCurrentPos[0] = x;
  vCurrentPos[1] = y;
  // A filed object goes to the leaf that covers where it now stands: one filed before
  // it was put there (a group leaving an anthill, or placed) would stay out of reach
  // of the searches around it.
  if (iSituation == 0 && lpQspSquare) QspSquare::Move(this);
}

void ObjetMonde::GetPosition(float* x, float* y) const {
  *x = vCurrentPos[0];
  *y = vCurrentPos[1];
}

uint32_t ObjetMonde::GetTimeSinceLastAttack() const {
  return static_cast<uint32_t>(Time.MotionTime) - dwLastAttackTime;
}

int32_t ObjetMonde::GetRelationToPlayer() const {
  if (!lpGroup) return -1;
  if (Camp == CampJoueur) return 0;
  const int32_t cls = lpGroup->iClassIndex;
  const int32_t race = lpGlobals && cls >= 0 && cls < NB_INSECT_CLASSES ? lpGlobals->ClassTable.Race[cls] : -1;
  if (race == 8 || race == 9) return 3;
  if (race == 10) return 1;
  return CampsAllied(CampJoueur, Camp) ? 2 : 4;
}

int32_t ObjetMonde::GetSelectionSound() const {
  // Only a sound is chosen, on the machine whose player selected: the draws come from
  // the view's own generator, never from the table nor the C run-time sequence, which
  // the world draws from on every machine of a network game alike.
  const GroupeDravonel* group = lpGroup;
  if (lpArmy) {
    const int32_t n = lpArmy->GetNbGroups();
    if (n == 0) return -1;
    group = lpArmy->GetGroup(CosmeticDraw(n));
  }
  if (!group) return -1;
  const int32_t r = CosmeticDraw(2);
  switch (group->iClassIndex) {
    case 22: return 12 + r;
    case 25: return 16 + r;
    case 27: return 20 + r;
    case 32: return 20;
    case 34: return 8 + CosmeticDraw(3);
    case 35: return 23 + r;
    case 36: return 18;
    case 37: return 26;
    case 38: return 29;
    case 39: return 28;
    case 40: return 27;
    case 108: return 14 + r;
    case 109: return 22;
    default: return 19;
  }
}

bool ObjetMonde::IsIconSelectable() const { return lpIcon && PlayerIcons->CanIconBeSelected(lpIcon); }

void ObjetMonde::ResetPerception() {
  GroupeDravonel* group = lpGroup;
  if (!group) return;
  group->ForgetClosestCandidates();
  group->fClosestEnemyDist2 = 999999.0f;
  group->iClosestEnemy = WORLD_ID_NONE;
  group->iFriendsSeen = group->iFriendStrength = 0;
  group->iEnemiesSeen = group->iEnemyStrength = 0;
  group->EnemyCentre[0] = group->EnemyCentre[1] = 0.0f;
}

void ObjetMonde::Perceive(ObjetMonde* other) {
  GroupeDravonel* group = lpGroup;
  GroupeDravonel* seen = other ? other->lpGroup : nullptr;
  if (!group || !seen || iSituation < 0) return;
  // On the surface most neighbours of the walked leaves are out of sight: they are
  // left on the distance, read beside the position, before any field further in.
  if (iSituation == 0) {
    const float dx = other->vCurrentPos[0] - vCurrentPos[0];
    const float dy = other->vCurrentPos[1] - vCurrentPos[1];
    const float range = group->GetFeatureVisibilityRange();
    if (!(dx * dx + dy * dy < range * range)) return;
  }
  if (group->IsMasked() || seen->IsMasked()) return;
  const bool allied = CampsAllied(Camp, other->Camp);
  const bool isFriend = iSituation >= 1 ? allied : (allied && seen->iCaste != 22) || group->iCaste == 22;
  if (isFriend)
    group->PerceiveFriend(seen);
  else
    group->PerceiveEnemy(seen);
}
