// The movement of one ground insect: the step toward its steer target in legs of 24
// units with a little scatter, its arrival, pause and wandering round the group's
// destination, its speed and the turn of its heading.
#include <cmath>

#include "anthill/PatternOfPlace.h"
#include "core/Maths.h"
#include "core/Options.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteVolant.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/Terrain.h"
#include "world/GroupeDravonel.h"

namespace {

// Squared, so that the distance of 4 units can be tested without a square root.
constexpr float ARRIVAL_RADIUS2 = 16.0f;
constexpr float LEG = 24.0f;
constexpr float LEG2 = LEG * LEG;
// Distance reported for an insect idling inside an anthill. Being above 4, it keeps CheckArrival
// from treating the insect as arrived.
constexpr float IDLE_DISTANCE = 577.0f;
constexpr float SIDE_STEP = 0.78539816f;
constexpr float TWO_PI = 6.2831853f;
// Speed gained per point of iChargeCounter: a counter of 15 gives a factor of 1.075.
constexpr float CHARGE_GAIN = 0.005f;
constexpr float HEADING_TURN_FACTOR = 400.0f;
constexpr int32_t WANDER_TRIES = 5;

bool GroupHas(const Insecte* m, int32_t kind) { return m->lpGroup && m->lpGroup->HasKindFlag(kind); }
bool HasSteerTarget(const Insecte* m) { return m->SteerTarget[0] != NO_STEER_TARGET; }

// On the surface the situation alone decides; inside an anthill both insects must also be in the
// same place.
bool SameSituation(const Insecte* a, const Insecte* b) {
  if (a->iSituation != b->iSituation) return false;
  return a->iSituation == 0 || a->iSituation_Index == b->iSituation_Index;
}

// Whether an insect may stand at (x, y) of the level grid: not on water, unless the
// ground there stands more than 2 above the water's surface.
bool IsDryPoint(float x, float y) {
  const Niveau* grid = sol ? sol->lpNiveau : nullptr;
  if (!grid) return true;
  // Cells are 100 units wide and centred on multiples of 100: x = 149 falls in column 1 and x =
  // 150 in column 2.
  const int32_t column = static_cast<int32_t>((x + 50.0f) / 100.0f);
  const int32_t row = static_cast<int32_t>((y + 50.0f) / 100.0f);
  const NiveauCell* cell = grid->GetCell(column, row);
  if (!cell || (!IsWaterKind(cell->kind) && !IsFlowingWaterKind(cell->kind))) return true;
  const int32_t river = codage_riviere ? static_cast<int32_t>(codage_riviere->GetWaterLevel()) : 0;
  // Each level adds 30 units: level 3 with a river height of 5 puts the surface at 65, so the
  // ground must stand above 67.
  const float surface = static_cast<float>(30 * cell->level - 30 + river);
  return sol->GetHauteur(x, y) > surface + 2.0f;
}

}  // namespace

// One movement step. ComputeStep gives a vector and distance, CheckArrival may change the status,
// ComputeSpeed cuts the vector to the speed for that status, and ApplyStep writes the next
// position. A wander point chosen on arrival therefore steers from the next call on.
void Insecte::Move() {
  if (!bInTunnel) HandleContacts();
  // Contacts can kill the insect, and so can obstacle avoidance below; a dead one must not go on
  // moving.
  if (status == STATE_DEAD) return;
  if (iSituation == 0 && !bInTunnel) {
    const C_INSECT_FEATURES* f = GetFeatures();
    if (!f || !f->AMPHIBIAN) {
      AvoidObstacles();
      if (status == STATE_DEAD) return;
    }
    IsCellBlocked();
  }
  float vx = 0.0f, vy = 0.0f;
  const float d = ComputeStep(&vx, &vy);
  CheckArrival(d);
  const float speed = ComputeSpeed(d, &vx, &vy);
  ApplyStep(speed, d, vx, vy);
}

// Returns the distance left and fills the vector. An idle insect keeps its velocity indoors and
// heads for its steer target outdoors; the others walk to the steer target and, within 4 units of
// it, pick the next leg toward Destination.
float Insecte::ComputeStep(float* vx, float* vy) {
  *vx = *vy = 0.0f;
  if (status == STATE_IDLE) {
    if (iSituation >= 1) {
      *vx = Velocity[0];
      *vy = Velocity[1];
      if (!GroupHas(this, KIND_QUEEN) && iCurrentAnimation != ANIM_STAND) SetAnimation(ANIM_STAND, 1, ANIM_NONE);
      return IDLE_DISTANCE;
    }
    if (!HasSteerTarget(this)) return 0.0f;
    *vx = SteerTarget[0] - x;
    *vy = SteerTarget[1] - y;
    return std::sqrt(*vx * *vx + *vy * *vy);
  }

  float d = 0.0f;
  float d2 = 0.0f;
  if (HasSteerTarget(this)) {
    *vx = SteerTarget[0] - x;
    *vy = SteerTarget[1] - y;
    d2 = *vx * *vx + *vy * *vy;
  }
  if (status == STATE_SHOOTING && bHold) {
    *vx = *vy = 0.0f;
    d = 0.0f;
    if (iCurrentAnimation == ANIM_WALK) SetAnimation(ANIM_STAND, 1, ANIM_NONE);
  } else if (d2 >= ARRIVAL_RADIUS2) {
    d = std::sqrt(d2);
  } else {
    // Near the steer target: the next leg.
    if (iCurrentAnimation == ANIM_STAND) SetAnimation(ANIM_WALK, 1, ANIM_NONE);
    *vx = Destination[0] - x;
    *vy = Destination[1] - y;
    Insecte* target = dwInsectCible;
    if (IsFighting(status) && !bInTunnel && target) {
      if (target->status == STATE_DEAD) {
        // With its target dead the insect gives up the chase and makes its own position the
        // destination, so it stops there.
        dwInsectCible = nullptr;
        *vx = *vy = 0.0f;
        Destination[0] = x;
        Destination[1] = y;
      } else if (SameSituation(this, target)) {
        // The destination follows the target's centre, refreshed each time a leg is chosen, so a
        // moving target is pursued.
        Destination[0] = target->x;
        Destination[1] = target->y;
        const bool inside = iSituation >= 1;
        if (inside && (target->GetModelKind() == 9 || iSituation_Index >= NB_AH_ROOMS)) {
          *vx = target->x - x;
          *vy = target->y - y;
        } else {
          // Aims at one of 32 points on a circle of the target's size, which spreads attackers
          // round it: a draw of 8 is a quarter turn. The case above goes for the centre instead.
          const float angle = static_cast<float>(Random() & 31) * TWO_PI / 32.0f;
          *vx = target->x + target->fSize * std::cos(angle) - x;
          *vy = target->y + target->fSize * std::sin(angle) - y;
        }
      }
    }
    const float l2 = *vx * *vx + *vy * *vy;
    // A longer way is cut to 24 units and scattered. Outdoors the draw is -6 to 6, halved to at
    // most 3 units per axis; indoors it is at most 1.5. Prey and predators use 0.2, so 1.2 and
    // 0.6. The last leg has no scatter and can end on the destination.
    if (l2 >= LEG2) {
      const float l = std::sqrt(l2);
      *vx *= LEG / l;
      *vy *= LEG / l;
      const int32_t s = iSituation >= 1 ? 6 : 12;
      const float f = GroupHas(this, KIND_PREY_PREDATOR) ? 0.2f : 0.5f;
      *vx += static_cast<float>(RandomModulo(s + 1) - s / 2) * f;
      *vy += static_cast<float>(RandomModulo(s + 1) - s / 2) * f;
    }
    SteerTarget[0] = x + *vx;
    SteerTarget[1] = y + *vy;
    d = std::sqrt(*vx * *vx + *vy * *vy);
    // A short hop to a point other than the destination, such as one beside an enemy, must not
    // look like an arrival; 8 lifts it above CheckArrival's limit of 4.
    if (d < 4.0f && (SteerTarget[0] != Destination[0] || SteerTarget[1] != Destination[1])) d = 8.0f;
  }

  // Steps aside by 45 degrees at the same length: (10, 0) with side 1 becomes about (7.1, -7.1).
  // SteerTarget is unchanged, so the insect heads back to it once the side is 0.
  if (iSituation == 0 && iAvoidSide != 0) {
    const float heading = std::atan2(*vy, *vx) + (iAvoidSide == 1 ? -SIDE_STEP : SIDE_STEP);
    *vx = d * std::cos(heading);
    *vy = d * std::sin(heading);
  }
  return d;
}

void Insecte::CheckArrival(float d) {
  if (d >= 4.0f || !bMarche) return;
  if (status == STATE_CHARGING && GetModelKind() != 9) status = STATE_MELEE;
  if (status == STATE_SHOOTING) {
    if (bHold && dwInsectCible)
      Angle[2] = GetVectorHeading(dwInsectCible->x - x, dwInsectCible->y - y);
    else if (!bHold)
      SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  }
  // Only an idle or moving insect with no pause running and no waypoint left goes on to wander or
  // rest.
  if (!((status == STATE_IDLE || status == STATE_MOVING) && iPauseTimer == 0 && iWayPointIndex == -1)) return;
  if (iSavedState == STATE_IDLE) status = STATE_IDLE;
  if (status != STATE_IDLE || (lpGroup && lpGroup->bPathEndsInTransition) || iSituation >= 1) return;
  // 112 of the 128 draws wander, so about one arrival in eight leads to a pause.
  if ((Random() & 127) > 15) {
    ChooseWanderPoint();
    return;
  }
  if (iSavedState != STATE_IDLE) return;
  // UpdatePause restores this destination when the pause ends.
  SavedTarget[0] = Destination[0];
  SavedTarget[1] = Destination[1];
  // Gives 16 to 47. UpdatePause takes off 8 per call, so the pause lasts two to six calls.
  iPauseTimer = (Random() & 31) + 16;
  SteerTarget[0] = x;
  SteerTarget[1] = y;
  status = STATE_IDLE;
  iSavedState = STATE_IDLE;
  if (GetModelKind() != 4) SetAnimation(ANIM_STAND, 1, ANIM_NONE);
}

float Insecte::ComputeSpeed(float d, float* vx, float* vy) {
  float speed = lpGroup ? std::fabs(lpGroup->fSpeed) : 0.0f;
  if (status == STATE_CHARGING) speed *= 1.0f + CHARGE_GAIN * static_cast<float>(iChargeCounter);
  // With no way to go, Velocity and the animation rate keep their previous values.
  if (d <= 0.0f) return speed;
  if (status == STATE_IDLE) speed *= 0.5f;
  const float length = std::sqrt(*vx * *vx + *vy * *vy);
  // The step never overshoots: at speed 10 with 6 units left it is 6 long, while the returned
  // speed stays 10.
  const float wanted = std::min(d, speed);
  if (length > 0.0f) {
    *vx *= wanted / length;
    *vy *= wanted / length;
  }
  if (iSituation == 0 && iCurrentAnimation == ANIM_STAND) SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  Velocity[0] = *vx;
  Velocity[1] = *vy;
  // A model without a walking speed plays at its own pace.
  Vitesse = fBaseSpeed > 0.0f && speed != fBaseSpeed ? speed / fBaseSpeed : 1.0f;
  return speed;
}

void Insecte::ApplyStep(float speed, float, float vx, float vy) {
  if (!bCanMove) return;
  // An insect idling indoors keeps its next position, although its heading may still turn below.
  if (iSituation == 0 || status != STATE_IDLE) {
    NextPosition[0] = x + vx;
    NextPosition[1] = y + vy;
  }
  // A shooter already at its steer target keeps its heading, so small corrections don't turn it
  // away from its aim.
  if (status == STATE_SHOOTING && HasSteerTarget(this)) {
    const float dx = SteerTarget[0] - x, dy = SteerTarget[1] - y;
    if (dx * dx + dy * dy < ARRIVAL_RADIUS2) return;
  }
  if (speed > 0.1f && (vx != 0.0f || vy != 0.0f))
    Angle[2] = TurnHeadingToward(Angle[2], GetVectorHeading(vx, vy), fTurnRate * HEADING_TURN_FACTOR);
}

void Insecte::UpdatePause() {
  if (iPauseTimer <= 0) return;
  const int32_t was = iPauseTimer;
  iPauseTimer -= 8;
  // The call that finds 8 or less left ends the pause. Steering to its own position makes a moving
  // insect choose a fresh leg toward the restored destination.
  if (was > 8) return;
  iPauseTimer = 0;
  SteerTarget[0] = x;
  SteerTarget[1] = y;
  Destination[0] = SavedTarget[0];
  Destination[1] = SavedTarget[1];
  status = iSavedState;
  if (status == STATE_CHARGING) iChargeCounter = 15;
  // Cleared only after the saved status has been put back above.
  iSavedState = STATE_IDLE;
  // A take-off requested earlier waits for the end of the pause.
  if (bTakeOffPending && !bFlying && lpFlyingPart) {
    bFlying = 1;
    lpFlyingPart->TakeOff();
  }
}

void Insecte::ChooseWanderPoint() {
  GroupeDravonel* group = lpGroup;
  if (!group) return;
  const float r = group->fSpreadRadius;
  // The points fill a square round the group's destination: a radius of 30 gives offsets from -60
  // to 59 on each axis.
  const int32_t m = static_cast<int32_t>(4.0f * r);
  bool searchedHigh = false;
  for (int32_t tries = 0; tries < WANDER_TRIES; ++tries) {
    SteerTarget[0] = group->Destination[0] + static_cast<float>(RandomModulo(m)) - 2.0f * r;
    SteerTarget[1] = group->Destination[1] + static_cast<float>(RandomModulo(m)) - 2.0f * r;
    float px = SteerTarget[0], py = SteerTarget[1];
    if (sol) {
      // The clamped copy serves the water test; SteerTarget itself keeps the raw point.
      V3E_VECTOR point{px, py, 0.0f, 0.0f};
      sol->ClampToMap(&point);
      px = point.x;
      py = point.y;
    }
    if (IsDryPoint(px, py)) return;
    // After five wet points, the highest ground near SavedTarget becomes the destination of the
    // whole group and the tries start again, once. The loop thus ends after ten points at most,
    // leaving the last one in SteerTarget even if it is wet.
    if (tries == WANDER_TRIES - 1 && !searchedHigh && sol) {
      searchedHigh = true;
      float hx = SavedTarget[0], hy = SavedTarget[1];
      if (sol->FindHighestPoint(&hx, &hy, 2.0f * static_cast<float>(static_cast<int32_t>(r)))) {
        group->Destination[0] = hx;
        group->Destination[1] = hy;
        tries = -1;
      }
    }
  }
}

// Samples the ground at NextPosition, so it depends on the step already being set. The first two
// results go to Angle in swapped order, and the heading in Angle[2] is left alone.
void Insecte::UpdateGroundHeight() {
  GetGroundOrientation(NextPosition[0], NextPosition[1], orientation);
  Angle[1] = orientation[0];
  Angle[0] = orientation[1];
  NextPosition[2] = orientation[2];
}
