// What a walking insect meets: water and flowing water ahead, the round terrain
// obstacles, plants, and other insects, which it strikes (melee and charge blows) or
// pushes aside; and the check that keeps a pushed insect on the floor of its place.
#include <cmath>
#include <cstdlib>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Maths.h"
#include "core/Trace.h"
#include "insects/InsectFeatures.h"
#include "insects/Insecte.h"
#include "insects/WayPoint.h"
#include "net/Reseau.h"
#include "render/ObjetSarvek3D.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/Spots.h"
#include "surface/Terrain.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

namespace {

// Tested with exact equality in SetPositionChecked, so even a slightly rounded value here would no
// longer match.
constexpr float NO_FLOOR = -99.98f;
// A group of this caste, or an insect of this model kind, fights everyone.
constexpr int32_t FIGHTS_EVERYONE = 22;
// In ChargeHit this kind strikes again and again while charging, where the others turn to melee.
constexpr int32_t RAMMING_MODEL_KIND = 9;
constexpr int32_t DROWNING_BLOW = 100;

// A lone insect or a group without a current action yields ORDER_NONE, so MeleeHit and ChargeHit,
// which demand ORDER_ATTACK, then strike nothing.
int32_t OrderCode(const Insecte* m) {
  if (!m->lpGroup) return ORDER_NONE;
  const cCodedAction* action = m->lpGroup->GetCodedAction(m->lpGroup->iCurrentAction);
  return action ? action->code : ORDER_NONE;
}

// The test is not symmetrical: the other counts by its group's caste, this one by its own model
// kind. Swapping the arguments can change the answer.
bool IsOpponent(const Insecte* self, const Insecte* other) {
  if (other->lpGroup && other->lpGroup->iCaste == FIGHTS_EVERYONE) return true;
  if (self->GetModelKind() == FIGHTS_EVERYONE) return true;
  return !CampsAllied(CampOf(self), CampOf(other));
}

bool IsWorkerMember(const Insecte* m) { return m->lpGroup && m->lpGroup->IsWorkerGroup(); }

// Without a terrain the point stays as it was.
void ClampToMap(float* px, float* py) {
  if (!sol) return;
  V3E_VECTOR point{*px, *py, 0.0f, 0.0f};
  sol->ClampToMap(&point);
  *px = point.x;
  *py = point.y;
}

// The mean of two headings, turned back by half a turn when they lie more than half a
// turn apart.
float MeanHeading(float a, float b) {
  float mean = (a + b) * 0.5f;
  // Headings 3.0 and -3.0 both point near the negative x axis, yet their plain mean is 0, the
  // opposite way; taking off PI gives -3.14. The result may fall below -PI, which makes no
  // difference to the cos and sin it goes into.
  if (std::fabs(a - b) > PI_F) mean -= PI_F;
  return mean;
}

// A detour of the group round something at `centre`: one point beside it, then the
// group's destination. Only while the group has not passed its second waypoint and is
// not idling.
void PlanDetour(GroupeDravonel* group, float cx, float cy, float dx, float dy) {
  if (!group || group->WayPoint.NextWayPoint >= 2) return;
  const cCodedAction* action = group->GetCodedAction(group->iCurrentAction);
  if (action && action->code == ORDER_IDLE) return;
  // The detour point lies halfway between the direction of the destination and that of the group,
  // both seen from the centre. With the destination at heading 0 and the group at PI/2, it is
  // placed at PI/4, on the side where the group already is.
  const float a = MeanHeading(std::atan2(group->Destination[1] - cy, group->Destination[0] - cx),
                              std::atan2(group->Barycentre[1] - cy, group->Barycentre[0] - cx));
  group->WayPoint.Clear(false);
  group->WayPoint.AddPoint(cx + std::cos(a) * dx, cy + std::sin(a) * dy);
  group->WayPoint.AddPoint(group->Destination[0], group->Destination[1]);
  group->bPathStarted = 0;
}

// Positive when b turns from a the way the x axis turns to the y axis. The callers use only the
// sign, to choose side 2 (zero included) or side 1.
float Cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

}  // namespace

int32_t CampOf(const Insecte* m) { return m->lpGroup ? m->lpGroup->Camp : -1; }

// ---------------------------------------------------------------------------------
// Water

void Insecte::AvoidObstacles() {
  Niveau* grid = sol ? sol->lpNiveau : nullptr;
  if (!grid) return;
  // The cell tested lies five velocity vectors ahead, so the insect reacts before it stands in the
  // water.
  float px = x + 5.0f * Velocity[0];
  float py = y + 5.0f * Velocity[1];
  ClampToMap(&px, &py);
  const int32_t column = CellOf(px), row = CellOf(py);
  const NiveauCell* cell = grid->GetCell(column, row);
  if (!cell) return;
  const bool water = IsWaterKind(cell->kind);
  const bool flowing = IsFlowingWaterKind(cell->kind);
  if (!water && !flowing) return;
  const int32_t river = codage_riviere ? static_cast<int32_t>(codage_riviere->GetWaterLevel()) : 0;
  // Each level is worth 30 units of height and level 1 starts at 0: level 3 with a river level of
  // 5 gives 3 * 30 - 30 + 5 = 65.
  const float surface = static_cast<float>(30 * cell->level - 30 + river);
  // A water cell can hold dry ground: with a surface at 65, ground at 67 or higher does not stop
  // the insect.
  if (sol->GetHauteur(px, py) >= surface + 2.0f) return;

  GroupeDravonel* group = lpGroup;
  int32_t waterSide = 0;
  float midX = 0.0f, midY = 0.0f;
  if (group) {
    group->bBlockedByWater = water ? 1 : 0;
    if (flowing && group->WayPoint.NextWayPoint < 2) {
      // Preset to the cell itself, so the midpoint below is defined even if the call leaves them
      // alone.
      int32_t nextColumn = column, nextRow = row;
      sol->GetFlowNeighbour(column, row, &nextColumn, &nextRow);
      // 2 when both cells share a column, 1 otherwise. The detour at the end uses it to reach 100
      // units along the line joining the two cells and 50 across it.
      waterSide = nextColumn == column ? 2 : 1;
      // Cell centres lie at multiples of 100, so the sum times 50 is the point midway: columns 4
      // and 5 give 450.
      midX = static_cast<float>(column + nextColumn) * 50.0f;
      midY = static_cast<float>(row + nextRow) * 50.0f;
    }
    group->bBlocked = 1;
  }

  // Under water: the insect chokes and looks for another spot.
  const float under = IsNetworkGame() ? sol->GetHauteur(x, y) : z;
  if (surface - 2.0f > under) {
    ChooseWanderPoint();
    // The blow has no attacker, hence camp -1 and no group. It can kill, so the state is read
    // again before any steering.
    ReceiveAttack(ATTACK_MELEE, DROWNING_BLOW, DROWNING_BLOW, -1, nullptr);
    if (status == STATE_DEAD) return;
  }

  // The way to the shore is worked out once for the cell of the group's centre and kept in
  // iBlockingCell, which all members share; it is computed again only when that centre enters
  // another cell.
  if (status != STATE_IDLE && group) {
    const int32_t bc = CellOf(group->Barycentre[0]), br = CellOf(group->Barycentre[1]);
    const int32_t cellIndex = (br * grid->iSize + bc) & 0xFFFF;
    if (group->iBlockingCell == -1 || (group->iBlockingCell & 0xFFFF) != cellIndex) {
      float ex = 0.0f, ey = 0.0f;
      WaterCellEdgePoint(bc, br, &ex, &ey);
      // The offset from the cell's centre is packed as a signed byte: an edge 20 units to the left
      // becomes 236 and is read back as -20. A cell reaches 50 units either side of its centre, so
      // offsets inside it fit.
      const auto ox =
          static_cast<uint8_t>(static_cast<int8_t>(static_cast<int32_t>(ex - static_cast<float>(bc) * 100.0f)));
      const auto oy =
          static_cast<uint8_t>(static_cast<int8_t>(static_cast<int32_t>(ey - static_cast<float>(br) * 100.0f)));
      // Layout: x offset in the top byte, y offset in the next, cell index in the low 16 bits. The
      // decoding below depends on it.
      group->iBlockingCell = static_cast<int32_t>((uint32_t(ox) << 24) | (uint32_t(oy) << 16) | uint32_t(cellIndex));
    }
    int32_t ox = static_cast<int8_t>(static_cast<uint32_t>(group->iBlockingCell) >> 24);
    int32_t oy = static_cast<int8_t>((static_cast<uint32_t>(group->iBlockingCell) >> 16) & 0xFF);
    if ((ox == 0 && oy == 0) || br * 100 + oy == 0) {
      // No shore point: head for the cell's centre instead.
      float vx = static_cast<float>(bc) * 100.0f - x, vy = static_cast<float>(br) * 100.0f - y;
      const float l = std::sqrt(vx * vx + vy * vy);
      // Capped at 50 units, the size of a shore offset, so that the division by 10 below gives a
      // step of at most 5.
      if (l > 50.0f) {
        vx *= 50.0f / l;
        vy *= 50.0f / l;
      }
      ox = static_cast<int32_t>(vx);
      oy = static_cast<int32_t>(vy);
    }
    // The offset serves as a direction from the insect, not as a place to reach: 30 gives a target
    // 3 units away. The division is between integers, so an offset under 10 gives no movement on
    // that axis.
    SteerTarget[0] = x + static_cast<float>(ox / 10);
    SteerTarget[1] = y + static_cast<float>(oy / 10);
  }

  // waterSide is set only when there is a group. The detour comes last, after the drowning blow,
  // so an insect that died of it plans none.
  if (flowing && waterSide != 0) {
    if (waterSide == 1)
      PlanDetour(group, midX, midY, 100.0f, 50.0f);
    else
      PlanDetour(group, midX, midY, 50.0f, 100.0f);
  }
}

// ---------------------------------------------------------------------------------
// Terrain obstacles and plants

bool Insecte::AvoidTerrainObstacle() {
  iAvoidSide = 0;
  Niveau* grid = sol ? sol->lpNiveau : nullptr;
  if (!grid) return false;
  float dx = Destination[0] - x, dy = Destination[1] - y;
  const float l = std::sqrt(dx * dx + dy * dy);
  if (l > 0.0f) {
    // The probe lies 10 units toward the destination, whatever the present velocity; on the
    // destination itself it is the insect's own position.
    dx *= 10.0f / l;
    dy *= 10.0f / l;
  }
  float px = x + dx, py = y + dy;
  ClampToMap(&px, &py);
  const SpotRecord* obstacle = sol->Spots.GetSpot(*grid, CellOf(px), CellOf(py));
  if (!obstacle) return false;
  const float cx = obstacle->fCentreX, cy = obstacle->fCentreY;
  // Groups with this flag may come nearer to the centre: a radius of 50 keeps them out of 33.5
  // units, the others out of 45.
  const float r = obstacle->fRayon * (lpGroup && lpGroup->HasKindFlag(KIND_PREY_PREDATOR) ? 0.67f : 0.9f);

  const float ddx = Destination[0] - cx, ddy = Destination[1] - cy;
  const float dd = std::sqrt(ddx * ddx + ddy * ddy);
  if (dd < r) {
    // A destination inside: moved out beyond the rim.
    if (dd > 0.0f) {
      // The direction from the centre is kept and the distance becomes 1.25 r, so with r = 45 the
      // new destination is 56.25 units out. The insect itself has not been moved, hence the false
      // returned.
      Destination[0] = cx + ddx * 1.25f * r / dd;
      Destination[1] = cy + ddy * 1.25f * r / dd;
    } else {
      // A destination exactly on the centre has no direction to keep, so it goes out along x.
      Destination[0] = cx + 1.25f * r;
    }
    return false;
  }
  const float ix = x - cx, iy = y - cy;
  const float id = std::sqrt(ix * ix + iy * iy);
  if (id >= r) return false;

  // Side 2 when the destination lies to the positive side of the line from the insect through the
  // centre. Insect at (-10, 0), centre at (0, 0), destination (50, 30): the cross product is 10 *
  // 30 = 300, so side 2.
  iAvoidSide = Cross(cx - x, cy - y, Destination[0] - cx, Destination[1] - cy) >= 0.0f ? 2 : 1;
  if (id > 0.0f) {
    x = cx + ix * r / id;
    y = cy + iy * r / id;
  } else {
    x = cx + r;
  }
  // The detour point stands at 1.1 r, just outside the rim on which the insect was put.
  PlanDetour(lpGroup, cx, cy, 1.1f * r, 1.1f * r);
  // The old steer target may lie across the obstacle: the next step starts a fresh leg,
  // turned to the side chosen above.
  SteerTarget[0] = NO_STEER_TARGET;
  return true;
}

// Terrain obstacles come first, and plants are searched only when none held the insect. When true
// is returned, iAvoidSide holds the side to pass on and the steer target has been dropped.
bool Insecte::IsCellBlocked() {
  if (AvoidTerrainObstacle()) return true;
  iAvoidSide = 0;
  if (!sol || sol->PlantMask.empty()) return false;
  const int32_t d = static_cast<int32_t>(fSize) + 3;
  // Half-width of the search in plant squares of 4 units, at least 2. A size of 10 gives d = 13
  // and e = 3, a window of 7 by 7 squares.
  const int32_t e = d / 4 > 1 ? d / 4 : 2;
  // The map begins half a cell before the origin, so 50 is added to index the plant squares and
  // taken off again for world positions.
  const float sx = x + 50.0f, sy = y + 50.0f;
  const int32_t ci = static_cast<int32_t>(sx / 4.0f), cj = static_cast<int32_t>(sy / 4.0f);
  // A cell of 100 units holds 25 squares of 4; the clamp keeps the window within the map at its
  // edges.
  const int32_t last = sol->iSide * 25 - 1;
  const auto clamp = [last](int32_t v) { return v < 0 ? 0 : (v > last ? last : v); };
  for (int32_t j = clamp(cj - e); j <= clamp(cj + e); ++j) {
    for (int32_t i = clamp(ci - e); i <= clamp(ci + e); ++i) {
      const float px = static_cast<float>(4 * i + 2), py = static_cast<float>(4 * j + 2);
      if (!sol->IsPlantAt(px - 50.0f, py - 50.0f)) continue;
      const float vx = sx - px, vy = sy - py;
      const float dist = std::sqrt(vx * vx + vy * vy);
      if (dist >= static_cast<float>(d)) continue;
      // The first plant square found in row order decides the side, even when a nearer one
      // follows.
      iAvoidSide = Cross(px - sx, py - sy, Destination[0] + 50.0f - px, Destination[1] + 50.0f - py) >= 0.0f ? 2 : 1;
      // Only an idle insect is moved out; a walking one keeps its position and steers round. The
      // extra 0.05 keeps rounding from leaving it within d of the same square.
      if (status == STATE_IDLE && dist > 0.0f) {
        const float k = (static_cast<float>(d) + 0.05f) / dist;
        x = px + vx * k - 50.0f;
        y = py + vy * k - 50.0f;
      }
      SteerTarget[0] = NO_STEER_TARGET;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------
// Contacts

void Insecte::UpdateHiddenModel() {
  // The flag records that the tunnel hid the model, so Hide is called once on entry and not at
  // each step inside.
  if (!IsShown() || !lpModel) return;
  if (!bInTunnel) {
    // Out again: the visibility pass shows it.
    dwFlags &= ~UNIT_HIDDEN_BY_TUNNEL;
  } else if (!(dwFlags & UNIT_HIDDEN_BY_TUNNEL)) {
    lpModel->Hide(1);
    dwFlags |= UNIT_HIDDEN_BY_TUNNEL;
  }
}

void Insecte::HandleContacts() {
  NoteTrace("Insecte::HandleContacts");
  if (bBigInsect) {
    HandleContactsBig();
    return;
  }
  // Without enemy strength near the group, neither blows nor pushes are handled; big insects have
  // branched off before this test.
  if (!lpGroup || lpGroup->iEnemyStrength == 0) return;
  C_LOCATED_OBJECT::SeparateFromNeighbours(this, 2.0f * fSize + 1.0f);
  // Taken before the loop: a charge that ChargeHit turns into melee strikes its first melee blow
  // at a later call, unlike in HandleContactsBig.
  const bool charging = status == STATE_CHARGING;
  const bool melee = status == STATE_MELEE;
  const int32_t n = UnitVusCourant;
  for (int32_t k = 0; k < n; ++k) {
    Insecte* other = Neighbours[k] ? Neighbours[k]->lpOwner : nullptr;
    if (!other || other == this || other->status == STATE_DEAD || other->bFlying) continue;
    const bool opponent = IsOpponent(this, other);
    const float dx = other->x - x, dy = other->y - y;
    const float d2 = dx * dx + dy * dy;
    bool considered = false;
    if (Insecte* target = dwInsectCible) {
      const float tx = target->x - x, ty = target->y - y;
      // The distance measured is to the target, not to this neighbour: close to its target the
      // insect deals with every neighbour, friends included, so that they spread out around it.
      // Sizes 5 and 8 give a reach of 8 + 20 = 28.
      const float reach = target->fSize + 4.0f * fSize;
      considered = tx * tx + ty * ty < reach * reach;
    }
    if (!considered) considered = opponent && (charging || melee);
    if (!considered) continue;
    const float sizes = fSize + other->fSize;
    if (d2 > sizes * sizes + 1.0f) continue;
    if (opponent) {
      if (charging && dwInsectCible == other) ChargeHit(other);
      if (melee && dwInsectCible == other) MeleeHit(other);
      if (!SufferBlowsOf(other)) return;
    }
    // A death on either side ends the whole pass; the remaining neighbours wait for the next call.
    if (status == STATE_DEAD || other->status == STATE_DEAD) return;
    SeparateFrom(other);
  }
}

// Unlike the ordinary pass, this one needs no enemy strength and no nearby target: each living,
// grounded neighbour that overlaps is handled, and pushed even when it is a friend.
void Insecte::HandleContactsBig() {
  C_LOCATED_OBJECT::SeparateFromNeighbours(this, 2.0f * fSize + 1.0f);
  const int32_t n = UnitVusCourant;
  for (int32_t k = 0; k < n; ++k) {
    Insecte* other = Neighbours[k] ? Neighbours[k]->lpOwner : nullptr;
    if (!other || other == this || other->status == STATE_DEAD || other->bFlying) continue;
    const float dx = other->x - x, dy = other->y - y;
    const float sizes = fSize + other->fSize;
    if (dx * dx + dy * dy >= sizes * sizes) continue;
    if (IsOpponent(this, other)) {
      // The state is read afresh: a charge that ends in melee strikes at once.
      if (status == STATE_CHARGING && dwInsectCible == other) ChargeHit(other);
      if (status == STATE_MELEE && dwInsectCible == other) MeleeHit(other);
      if (!SufferBlowsOf(other)) return;
    }
    if (status == STATE_DEAD || other->status == STATE_DEAD) return;
    SeparateFrom(other);
  }
}

// Blows are struck from the victim's pass too, so a fight does not depend on which insect is
// handled first. The attacker's cooldown, set by the blow, holds back a second one in its own
// pass. Melee is tested before the charge, so a charge that turns to melee here does not strike
// twice.
bool Insecte::SufferBlowsOf(Insecte* other) {
  if (other->dwInsectCible == this && other->status == STATE_MELEE) {
    other->MeleeHit(this);
    if (status == STATE_DEAD) return false;
  }
  if (other->dwInsectCible == this && other->status == STATE_CHARGING) {
    other->ChargeHit(this);
    if (status == STATE_DEAD) return false;
  }
  return true;
}

void Insecte::SeparateFrom(Insecte* other) {
  if (!other || IsWorkerMember(this) || IsWorkerMember(other)) return;
  const float sizes = fSize + other->fSize;
  // The smaller gives way, and between equals this one does. If this one cannot move, the other is
  // pushed whatever its size.
  if (bCanMove && other->fSize >= fSize) {
    if (bPushed) return;
    if (iSituation != 0) {
      // Inside, the other pushes this one when it handles its own contacts.
      bPushed = 0;
      return;
    }
    const float dx = x - other->x, dy = y - other->y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 0.0f) {
      // Puts this one at exactly the sum of both sizes, along the line between them: sizes 5 and 8
      // leave 13 units. On the same point there is no direction, and neither moves.
      x = other->x + dx * sizes / d;
      y = other->y + dy * sizes / d;
    }
    // While this mark stands, SeparateFrom does not push the insect again, so several neighbours
    // cannot throw it about.
    bPushed = 1;
    return;
  }
  if (other->bPushed || !other->bCanMove) return;
  const float dx = other->x - x, dy = other->y - y;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d > 0.0f) {
    const float px = x + dx * sizes / d, py = y + dy * sizes / d;
    if (other->iSituation == 0) {
      other->x = px;
      other->y = py;
    } else {
      // Inside an anthill a free push could go through a wall, so the place has to accept the new
      // position.
      other->SetPositionChecked(px, py);
    }
  }
  other->bPushed = 1;
}

void Insecte::MeleeHit(Insecte* target) {
  if (OrderCode(this) != ORDER_ATTACK) return;
  if (!target || target->status == STATE_DEAD) {
    dwInsectCible = nullptr;
    return;
  }
  // A blow still cooling down leaves the target and state untouched, so the insect strikes at a
  // later contact.
  if (Cooldowns[ATTACK_MELEE] != 0) return;
  if (target->bFlying) {
    const C_INSECT_FEATURES* f = GetFeatures();
    // A flying target is out of reach of melee: the insect shoots if its features allow it and
    // otherwise turns idle, as it does without features.
    status = f && f->competence_tirer != 0 ? STATE_SHOOTING : STATE_IDLE;
    return;
  }
  SetAnimation(ANIM_STRIKE, 0, ANIM_WALK);
  Attack(ATTACK_MELEE, target, CampOf(target));
  const C_INSECT_FEATURES* f = GetFeatures();
  Cooldowns[ATTACK_MELEE] = f ? f->corps_a_corps_vitesse : 0;
}

void Insecte::ChargeHit(Insecte* target) {
  if (OrderCode(this) != ORDER_ATTACK || !target || target->status == STATE_DEAD) return;
  const C_INSECT_FEATURES* f = GetFeatures();
  const int32_t cadence = f ? f->charge_vitesse : 0;
  if (GetModelKind() == RAMMING_MODEL_KIND) {
    if (Cooldowns[ATTACK_CHARGE] != 0) return;
    SetAnimation(ANIM_STRIKE, 0, ANIM_STAND);
    Attack(ATTACK_CHARGE, target, CampOf(target));
    Cooldowns[ATTACK_CHARGE] = cadence;
    return;
  }
  if (Cooldowns[ATTACK_CHARGE] == 0) {
    Attack(ATTACK_CHARGE, target, CampOf(target));
    Cooldowns[ATTACK_CHARGE] = cadence;
  }
  // Other kinds go over to melee on contact even when the cooldown held the charge blow back.
  status = STATE_MELEE;
  iChargeCounter -= 5;
}

void Insecte::SetPositionChecked(float px, float py) {
  // iSituation is 0 on the surface and the anthill's number plus one inside, so this check serves
  // only insects inside.
  if (iSituation < 1 || !lpTheAnthills) return;
  C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(iSituation - 1);
  C_AH_PLACE* place = anthill ? anthill->GetPlace(iSituation_Index) : nullptr;
  if (!place) return;
  if (place->IsPointInsideOrNeighbour(px, py, fSize)) {
    x = px;
    y = py;
    return;
  }
  if (iSituation_Index >= NB_AH_ROOMS) {
    // A corridor: only along its floor.
    const float floor = GetPlaceFloorHeight(px, py);
    // The floor must lie within 0.5 of the insect's height, which keeps a push from moving it onto
    // a floor at another level.
    if (floor != NO_FLOOR && std::fabs(floor - z) < 0.5f) {
      x = px;
      y = py;
    }
    return;
  }
  // The circle left to the insect's centre in a room: radius 100 and size 10 give 85 - 10 = 75. A
  // point beyond it is drawn back to that circle in the same direction, so the push is shortened
  // and not refused.
  const float r = 0.85f * place->GetRadius() - fSize;
  const float dx = px - place->fXWorld, dy = py - place->fYWorld;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d < r) {
    x = px;
    y = py;
  } else if (d > 0.0f) {
    x = place->fXWorld + dx * r / d;
    y = place->fYWorld + dy * r / d;
  }
}
