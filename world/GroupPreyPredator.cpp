/*
 * Drives wild groups, predators and prey: where they roam, when they change home zone, what they
 * attack and how prey feed. A derived constructor calls Settle, which places the group, sizes its
 * roaming area and joins it to a wild camp; the destructor frees its slot there. Evaluate picks a
 * reaction by priority, flight first, and SetDefaultAction supplies the patrol. The home zone is
 * kept as an index, linked and eating zones as ids, so FindWildZoneById translates the latter
 * before use. Feeding is a state machine that StepFeed advances by at most one state per call.
 */
#include "world/GroupPreyPredator.h"

#include <algorithm>
#include <cmath>

#include "core/Chronos.h"
#include "core/Random.h"
#include "insects/GroundInsects.h"
#include "insects/InsectFeatures.h"
#include "net/Reseau.h"
#include "save/SaveLoad.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/TheCamps.h"
#include "world/WildZones.h"

// Gives the index of the zone with this id, or -1 for a negative id or no match.
int32_t FindWildZoneById(int32_t id) {
  if (id < 0) return -1;
  const int32_t n = GetNbWildZones();
  for (int32_t i = 0; i < n; ++i)
    if (const S_WILD_ZONE* z = GetWildZone(i); z && z->iId == id) return i;
  return -1;
}

namespace {

constexpr int32_t FIRST_WILD_CAMP = 16;
constexpr int32_t LAST_WILD_CAMP = 255;
constexpr float ROAM_HALF_SIDE = 200.0f;
constexpr float ROAM_LOW_EDGE = 50.0f;

// Index -1 gives null, so callers can pass an unset zone and test only the result.
const S_WILD_ZONE* ZoneAt(int32_t index) { return index >= 0 ? GetWildZone(index) : nullptr; }

bool Contains(const S_WILD_ZONE& z, float x, float y) {
  return x >= z.fXMin && x <= z.fXMax && y >= z.fYMin && y <= z.fYMax;
}

// A coordinate drawn in [low, low + extent) from the shared table; a zone without
// extent gives its low edge.
float RandomCoordinate(float low, float extent) {
  // The draw moves in whole units: an extent of 300 gives low + 0 to low + 299. An extent that
  // rounds to zero or less skips the draw.
  const int32_t n = static_cast<int32_t>(std::lround(extent));
  return n > 0 ? low + static_cast<float>(GetRandomModulo(n)) : low;
}

}  // namespace

// ---------------------------------------------------------------------------------
// The wild base

GroupPreyPredator::GroupPreyPredator(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
  SetKindFlag(KIND_PREY_PREDATOR);
  // A start between 0 and 63 spreads the first migration checks of groups created together.
  iMigrationCountdown = Random() & 63;
}

GroupPreyPredator::~GroupPreyPredator() {
  C_CAMP* camp = lpTheCamps ? lpTheCamps->GetCamp(Camp) : nullptr;
  auto* wild = dynamic_cast<C_CAMP_UNCIVILIZED*>(camp);
  // The slot is emptied only if it still holds this group, so another group's entry is never
  // removed.
  if (wild && iCampSlot != -1 && wild->GetGroup(iCampSlot) == this) wild->RemoveGroup(iCampSlot);
}

void GroupPreyPredator::Settle(int32_t kindBit, int32_t campKind, const S_GROUP_CREATION* record) {
  SetKindFlag(kindBit);
  if (record && record->count >= 1) {
    if (const C_INSECT_FEATURES* f = LeaderFeatures())
      MaxUnitInGroup = std::clamp<int32_t>(f->MaxUnit, 0, MAX_GROUP_MEMBERS);
    Position[0] = record->x;
    Position[1] = record->y;
    SetPosition(record->x, record->y);
    // The rectangle is built from Position, and the radius falls back on the rectangle when there
    // is no home zone, so these three steps keep this order.
    SetRoamRectAroundPosition();
    SetWanderRadiusFromZone();
  }
  if (!IsLoadingSavedGame()) JoinWildCamp(campKind, record);
  CreateIcon(0);
  IconType = 0;
}

void GroupPreyPredator::JoinWildCamp(int32_t campKind, const S_GROUP_CREATION* record) {
  if (!lpTheCamps) return;
  const int32_t wanted = record ? record->camp : -1;
  int32_t id;
  if (wanted < FIRST_WILD_CAMP || wanted > LAST_WILD_CAMP) {
    // No wild camp given: the class's own, made when it does not exist yet. The record
    // takes it too: it is the caller's own, made to be written, and a flying kind takes
    // its camp from it after this part, so a spawned flyer would otherwise have none.
    id = lpTheCamps->AddCamp(campKind, iClassIndex, 0, 0, -1, 0);
    if (record && id >= 0) const_cast<S_GROUP_CREATION*>(record)->camp = id;
  } else if (lpTheCamps->GetCamp(wanted))
    id = wanted;
  else
    // The named camp is made, unless the class has a wild camp already, which the
    // group then joins.
    id = lpTheCamps->AddCamp(campKind, iClassIndex, 0, 0, wanted, 0);
  // Without a camp the group is marked refused and Camp keeps its earlier value.
  C_CAMP* camp = id >= 0 ? lpTheCamps->GetCamp(id) : nullptr;
  if (!camp) {
    bRefused = 1;
    return;
  }
  Camp = id;
  // At least one player is assumed, so the modulo never divides by zero. With 4 players camp 18
  // goes to player 2; outside a network game the result is 0.
  const int32_t players = IsNetworkGame() && lpReseau->iNbPlayers > 0 ? lpReseau->iNbPlayers : 1;
  camp->iManagingPlayer = id % players;
}

// The square reaches 200 to each side, cut at 50 below and at the map's size above when a level is
// loaded. At x = 1000 it spans 800 to 1200; at x = 120 the low side would be -80 and becomes 50.
void GroupPreyPredator::SetRoamRectAroundPosition() {
  const float x = Position[0], y = Position[1];
  float high = 0.0f;
  const bool bounded = sol && sol->lpNiveau;
  if (bounded) high = static_cast<float>(sol->lpNiveau->iSize) * 100.0f;
  auto low = [](float v) { return static_cast<int32_t>(std::max(v - ROAM_HALF_SIDE, ROAM_LOW_EDGE)); };
  auto top = [&](float v) {
    return static_cast<int32_t>(bounded ? std::min(v + ROAM_HALF_SIDE, high) : v + ROAM_HALF_SIDE);
  };
  Zone[ZONE_X1] = low(x);
  Zone[ZONE_X2] = top(x);
  Zone[ZONE_Y1] = low(y);
  Zone[ZONE_Y2] = top(y);
}

// The radius is a quarter of width plus height, half the mean side: a 400 by 400 area gives 200.
void GroupPreyPredator::SetWanderRadiusFromZone() {
  if (const S_WILD_ZONE* z = ZoneAt(iHomeZone))
    fWanderRadius = ((z->fXMax - z->fXMin) + (z->fYMax - z->fYMin)) * 0.25f;
  else
    fWanderRadius = static_cast<float>((Zone[ZONE_X2] + Zone[ZONE_Y2] - Zone[ZONE_Y1] - Zone[ZONE_X1]) / 4);
}

void GroupPreyPredator::RoamCentre(float* x, float* y) const {
  *x = static_cast<float>((Zone[ZONE_X1] + Zone[ZONE_X2]) / 2);
  *y = static_cast<float>((Zone[ZONE_Y1] + Zone[ZONE_Y2]) / 2);
}

void GroupPreyPredator::UpdateMigration() {
  if (iMigrationCountdown > 0) {
    iMigrationCountdown -= MIGRATION_STEP;
    return;
  }
  // Restarted before the conditions are tested, so a group that cannot migrate now waits a whole
  // period before the next try.
  iMigrationCountdown = MIGRATION_PERIOD;
  const S_WILD_ZONE* home = ZoneAt(iHomeZone);
  if (!home || iFriendStrength < MIGRATION_MIN_STRENGTH || GetNbWildZones() < 2) return;

  const float x = Position[0], y = Position[1];
  int32_t candidates[256];
  int32_t count = 0;
  const int32_t n = GetNbWildZones();
  for (int32_t i = 0; i < n && count < 256; ++i) {
    const S_WILD_ZONE* z = GetWildZone(i);
    // Only another zone of the home's own type can become the new home.
    if (i == iHomeZone || !z || z->iType != home->iType) continue;
    const float d =
        std::min({std::fabs(x - z->fXMin), std::fabs(x - z->fXMax), std::fabs(y - z->fYMin), std::fabs(y - z->fYMax)});
    if (d < MIGRATION_RANGE) candidates[count++] = i;
  }
  if (count == 0) return;
  // The count is above zero here, as the modulo needs, and each candidate was found non-null in
  // the scan.
  iHomeZone = candidates[RandomModulo(count)];
  const S_WILD_ZONE* z = GetWildZone(iHomeZone);
  // The roaming rectangle, centre and radius follow the new home together; otherwise the group
  // would go on patrolling around the old one.
  Zone[ZONE_X1] = static_cast<int32_t>(z->fXMin);
  Zone[ZONE_X2] = static_cast<int32_t>(z->fXMax);
  Zone[ZONE_Y1] = static_cast<int32_t>(z->fYMin);
  Zone[ZONE_Y2] = static_cast<int32_t>(z->fYMax);
  WanderCentre[0] = static_cast<float>(Zone[ZONE_X1] + Zone[ZONE_X2]) * 0.5f;
  WanderCentre[1] = static_cast<float>(Zone[ZONE_Y1] + Zone[ZONE_Y2]) * 0.5f;
  fWanderRadius = ((z->fXMax - z->fXMin) + (z->fYMax - z->fYMin)) * 0.25f;
  GiveOrder(ORDER_MOVE, LEVEL_ARMY_AI, WanderCentre[0], WanderCentre[1], 0);
}

// True means there is a visible enemy and enough aggressiveness to attack it, even when no new
// order was needed. GroupPrey::Evaluate relies on this to put an attack before hunger.
bool GroupPreyPredator::EvaluateAttack() {
  const int32_t enemy = iClosestEnemy;
  if (enemy == WORLD_ID_NONE || !(Agressivite > static_cast<float>(GetAttackLevel())) || !CanSeeTarget(enemy))
    return false;
  // Built only for the comparison, so its code and values must match those given to SetCodedAction
  // below.
  cCodedAction order;
  order.code = ORDER_ATTACK;
  order.a = static_cast<float>(enemy);
  order.b = 3.0f;
  if (!IsSameReflexOrder(order) && IsTargetStale(enemy))
    SetCodedAction(ORDER_ATTACK, LEVEL_REFLEX, static_cast<float>(enemy), 3.0f, 0);
  return true;
}

// ---------------------------------------------------------------------------------
// Predators

GroupPredator::GroupPredator(const S_GROUP_CREATION* record) : GroupeDravonel(record), GroupPreyPredator(record) {
  Settle(KIND_PREDATORS, CAMP_PREDATORS, record);
}

void GroupPredator::CreateMembers(S_GROUP_CREATION* record) { CreateMembersOf<cPredator>(record); }

void GroupPredator::Evaluate() {
  if (CheckFlee()) return;
  EvaluateAttack();
}

void GroupPredator::SetDefaultAction() {
  float x, y;
  RoamCentre(&x, &y);
  SetCodedAction(ORDER_PATROL, LEVEL_IDLE, x, y, 0);
}

// ---------------------------------------------------------------------------------
// Prey

GroupPrey::GroupPrey(const S_GROUP_CREATION* record) : GroupeDravonel(record), GroupPreyPredator(record) {
  Settle(KIND_PREY, CAMP_PREY, record);
}

void GroupPrey::CreateMembers(S_GROUP_CREATION* record) { CreateMembersOf<cPrey>(record); }

void GroupPrey::Evaluate() {
  if (CheckFlee()) return;
  if (EvaluateAttack()) return;
  // Restricting this to FEED_LOOK keeps a feeding round under way from being ordered again;
  // without a home zone StepFeed would end at once.
  if (iHomeZone >= 0 && iFeedState == FEED_LOOK && fHunger >= static_cast<float>(GetAttackRavenousLevel()))
    SetCodedAction(ORDER_SPECIFIC, LEVEL_COLONY, 0.0f, 0.0f, 0);
}

void GroupPrey::SetDefaultAction() {
  float x, y;
  if (const S_WILD_ZONE* home = iHomeZone >= 0 ? ZoneAt(iHomeZone) : nullptr) {
    x = (home->fXMin + home->fXMax) * 0.5f;
    y = (home->fYMin + home->fYMax) * 0.5f;
  } else {
    RoamCentre(&x, &y);
  }
  SetCodedAction(ORDER_PATROL, LEVEL_IDLE, x, y, 0);
}

// Tests the group's own position, edges included; an unknown zone counts as outside.
bool GroupPrey::IsInside(int32_t zoneIndex) const {
  const S_WILD_ZONE* z = ZoneAt(zoneIndex);
  return z && Contains(*z, Position[0], Position[1]);
}

void GroupPrey::MoveToRandomPointOf(int32_t zoneIndex) {
  const S_WILD_ZONE* z = ZoneAt(zoneIndex);
  if (!z) return;
  const float x = RandomCoordinate(z->fXMin, z->fXMax - z->fXMin);
  const float y = RandomCoordinate(z->fYMin, z->fYMax - z->fYMin);
  GiveOrder(ORDER_MOVE, LEVEL_WORKER_ROOM, x, y, 0);
}

// Returns false while the round goes on and true when it ends. A full round goes from FEED_LOOK
// through FEED_CHECK, FEED_START, FEED_EAT, FEED_GO_HOME and FEED_BACK to FEED_LOOK.
bool GroupPrey::StepFeed(cCodedAction*) {
  const S_WILD_ZONE* home = ZoneAt(iHomeZone);
  if (!home) return true;
  const int32_t now = Time.MotionTime;
  switch (iFeedState) {
    case FEED_LOOK: {
      // Links end at the first -1. A group already standing in a linked zone goes straight to the
      // check without a walk.
      for (int32_t k = 0; k < S_WILD_ZONE::NB_LINKS && home->LinkedZones[k] != -1; ++k) {
        if (IsInside(FindWildZoneById(home->LinkedZones[k]))) {
          iEatingZone = home->LinkedZones[k];
          iFeedState = FEED_CHECK;
          return false;
        }
      }
      // Otherwise the first link is the target, or without links the food zone nearest the home's
      // reference point, not the group.
      int32_t eating;
      if (home->LinkedZones[0] != -1)
        eating = FindWildZoneById(home->LinkedZones[0]);
      else
        eating = GetNearestWildZone(home->RefPoint[0], home->RefPoint[1], ZONE_FOOD);
      const S_WILD_ZONE* z = ZoneAt(eating);
      if (!z) return true;
      iEatingZone = z->iId;
      MoveToRandomPointOf(eating);
      iFeedState = FEED_CHECK;
      return false;
    }
    case FEED_CHECK: {
      float x = 0.0f, y = 0.0f;
      int32_t item = -1;
      const int32_t eating = FindWildZoneById(iEatingZone);
      // The index is tested before the item is asked for. A group no longer hungry enough, or a
      // zone without an item, sends the group home unfed.
      if (fHunger < static_cast<float>(GetAttackRavenousLevel()) || eating < 0 ||
          !GetFirstItemOfWildZone(eating, &x, &y, &item)) {
        iFeedState = FEED_GO_HOME;
        return false;
      }
      GiveOrder(ORDER_MOVE, LEVEL_WORKER_ROOM, x, y, 1);
      iItemId = item;
      iFeedState = FEED_START;
      return false;
    }
    case FEED_START:
      for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot)
        if (ElementGroupe* m = Members.Get(slot); m && !m->bFlying) m->SetAnimation(ANIM_WALK, 1, ANIM_NONE);
      // The meal clock starts here, so FEED_EAT counts only time after this step.
      iLastClock = now;
      iEatingTime = 0;
      iFeedState = FEED_EAT;
      return false;
    case FEED_EAT:
      // Adds the motion time since the last call: calls at 1000, 1400 and 1900 after a start at
      // 1000 make 0, 400 and 900.
      iEatingTime += now - iLastClock;
      iLastClock = now;
      if (iEatingTime <= MEAL_MS) return false;
      // Hunger is cleared for the group and its members alike, and only after the whole meal.
      fHunger = 0.0f;
      for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot)
        if (ElementGroupe* m = Members.Get(slot)) m->fHunger = 0.0f;
      iFeedState = FEED_GO_HOME;
      return false;
    case FEED_GO_HOME:
      if (IsInside(iHomeZone)) {
        iFeedState = FEED_LOOK;
        return false;
      }
      MoveToRandomPointOf(iHomeZone);
      iFeedState = FEED_BACK;
      return false;
    // FEED_BACK has no case of its own and ends the round here, forgetting the eating zone.
    default:
      iFeedState = FEED_LOOK;
      iEatingZone = -1;
      return true;
  }
}
