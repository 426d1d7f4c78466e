/*
 * Creates the members of flying groups and moves them through the air. SetUpFlyingKind and
 * CreateFlyingMembers do the work common to the kinds, which add their own icons and default
 * orders. Orders such as SetDestination, FollowWaypoints and Stop write targets and saved states
 * into the members; FlightStep then picks the end of a curve for each one and puts the next point
 * of that curve in NextPosition. Landing is decided through bLandAtTarget and bNearTarget, which
 * belong to the group, so one member's approach changes what the others do.
 */
#include "world/GroupOfFlying.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>

#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Maths.h"
#include "insects/Beetle.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "insects/InsecteVolant.h"
#include "net/Reseau.h"
#include "render/CameraSarvekliere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/Terrain.h"
#include "world/CodedAction.h"
#include "world/IconizedObject.h"
#include "world/TheCamps.h"

namespace {

// A member within this distance of its point makes its last approach.
constexpr float NEAR2 = 625.0f;
// The root of NEAR2, so a step of this length from beyond that distance cannot pass the
// destination.
constexpr float FAR_STEP = 25.0f;
constexpr float HOVER_HEIGHT = 25.0f;
// Deeper water than this is never landed on.
constexpr float LANDING_DEPTH = 0.5f;
// Just under half of a 100-unit grid cell.
constexpr float SPOT_RADIUS = 49.9f;
// 60 degrees in radians.
constexpr float SPOT_TURN = 1.0471976f;
// The same value as ORDER_UNLOAD in GroupOfBeetles.h; the two have to change together.
constexpr int32_t ORDER_BEETLE_LAND = 31;
constexpr float SHADOW_HEIGHT = 15.0f;

bool IsGnatClass(int32_t classIndex) { return classIndex >= 64 && classIndex <= 66; }

// Passes over empty slots and members without a flying part, so f gets a valid pointer.
template <class F>
void ForEachFlyer(GroupeDravonel* group, F f) {
  for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* m = group->Members.Get(slot))
      if (m->lpFlyingPart) f(m->lpFlyingPart);
}

float GroundOrWater(float x, float y) { return sol ? sol->GetHauteurSolEau(x, y) : 0.0f; }

void ClampToMap(float* x, float* y) {
  if (!sol) return;
  V3E_VECTOR point{*x, *y, 0.0f, 0.0f};
  sol->ClampToMap(&point);
  *x = point.x;
  *y = point.y;
}

void SetHoverCentre(InsecteVolant* v, float x, float y) {
  v->HoverCentre[0] = x;
  v->HoverCentre[1] = y;
  v->HoverCentre[2] = GroundOrWater(x, y) + HOVER_HEIGHT;
  v->HoverCentre[3] = 0.0f;
}

void SetFlightTargetToPosition(InsecteVolant* v) {
  v->FlightTarget[0] = v->x;
  v->FlightTarget[1] = v->y;
  v->FlightTarget[2] = v->z;
  v->FlightTarget[3] = 0.0f;
}

// How far the water over the point stands above the ground; 0 or less on land.
float WaterDepthAt(float x, float y) {
  const Niveau* grid = sol ? sol->lpNiveau : nullptr;
  if (!grid) return 0.0f;
  // Adding half a cell rounds to the nearest one, so cells are centred on multiples of 100: x 149
  // falls in cell 1, x 150 in cell 2.
  const NiveauCell* cell =
      grid->GetCell(static_cast<int32_t>((x + 50.0f) / 100.0f), static_cast<int32_t>((y + 50.0f) / 100.0f));
  if (!cell || (!IsWaterKind(cell->kind) && !IsFlowingWaterKind(cell->kind))) return 0.0f;
  const int32_t river = codage_riviere ? static_cast<int32_t>(codage_riviere->GetWaterLevel()) : 0;
  // A cell of level 2 with the river at 0 has its water at 30; over ground at 10 the depth is 20.
  // The result is a whole number, so against LANDING_DEPTH a depth of 0 allows a landing and 1
  // forbids it.
  return static_cast<float>(river + cell->level * 30 - 30 - static_cast<int32_t>(sol->GetHauteur(x, y)));
}

bool IsWaterAt(float x, float y) {
  const Niveau* grid = sol ? sol->lpNiveau : nullptr;
  const NiveauCell* cell =
      grid ? grid->GetCell(static_cast<int32_t>((x + 50.0f) / 100.0f), static_cast<int32_t>((y + 50.0f) / 100.0f))
           : nullptr;
  return cell && (IsWaterKind(cell->kind) || IsFlowingWaterKind(cell->kind));
}

}  // namespace

GroupeInsectesVolants::GroupeInsectesVolants(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
  lpFlightPart = this;
}

// ---------------------------------------------------------------------------------
// The flying kinds

namespace {

// The speed of one of the model's animation records, 0 when the model lacks it.
float AnimationSpeed(const Insecte* insect, int32_t n) {
  const DefObjet3D* def = insect->lpDef;
  if (!def || !insect->lpAnimationTable || !lpS3DEngine || !lpS3DEngine->lpAnimations) return 0.0f;
  if (n < 0 || n >= def->iNbAnimations) return 0.0f;
  // The model's table turns its own animation number into an index of the engine's shared list.
  // Both numbers are checked, so a gap in either gives speed 0 instead of a read outside the
  // tables.
  const int32_t index = insect->lpAnimationTable[n];
  if (index < 0 || index >= lpS3DEngine->iMaxAnimations) return 0.0f;
  return lpS3DEngine->lpAnimations[index].fMotion[0];
}

}  // namespace

// Runs from the constructors, before the members exist, because CreateFlyingMembers multiplies by
// the limit set here. A null record or an empty one changes nothing, and a negative iconType makes
// no icon here.
void SetUpFlyingKind(GroupeDravonel* group, const S_GROUP_CREATION* record, int32_t iconType) {
  if (!record || record->count < 1) return;
  const C_INSECT_FEATURES* f = lpInsecteTypes ? lpInsecteTypes->GetFeatures(group->iClassIndex) : nullptr;
  // Features come from INI files: a wild limit is held to what the member list holds.
  if (f) group->MaxUnitInGroup = std::clamp<int32_t>(f->MaxUnit, 0, MAX_GROUP_MEMBERS);
  group->Position[0] = record->x;
  group->Position[1] = record->y;
  group->SetPosition(record->x, record->y);
  group->Camp = record->camp;
  if (iconType >= 0) group->CreateIcon(iconType);
}

template <class T>
GroupeInsectesVolants::CreatedMembers GroupeInsectesVolants::CreateFlyingMembers(S_GROUP_CREATION* record) {
  CreatedMembers made;
  if (!record) return made;
  // A group made on the surface starts in the air; a breeding room's starts on foot.
  const bool airborne = record->place == -1;
  bAirborne = airborne ? 1 : 0;
  DefObjet3D* model = const_cast<DefObjet3D*>(record->lpModel);
  // iSituation is 0 on the surface and the anthill's index plus 1 inside one, so 3 means anthill
  // 2.
  const bool inViewedAnthill =
      GetCurrentState() == STATE_ANTHILL && iSituation >= 1 && IsAnthillWatched(iSituation - 1);
  T* last = nullptr;
  for (int32_t i = 0; i < record->count; ++i) {
    T* insect = new T(record->className, this, model);
    // A full member list refuses the insect: at most 33 members whatever is asked.
    if (AddMember(insect) == GroupMemberList::NO_SLOT) {
      delete insect;
      break;
    }
    if (inViewedAnthill) {
      insect->Land();
      insect->ShowInAnthill();
    }
    made.sumX += insect->x;
    made.sumY += insect->y;
    if (airborne) {
      insect->bFlying = 1;
      insect->SetAnimation(ANIM_FLIGHT, 1, ANIM_NONE);
    }
    if (!insect->bFlying) insect->Land();
    const float at[4] = {insect->x, insect->y, insect->z, 0.0f};
    for (int k = 0; k < 4; ++k) {
      // Both ends of the curve start at the insect's own place with no velocity, so until a target
      // is chosen the curve has nowhere else to lead.
      insect->PreviousFlightTarget[k] = insect->FlightTarget[k] = at[k];
      insect->PreviousVelocity[k] = insect->Velocity[k] = 0.0f;
    }
    insect->PreviousFlightTarget[3] = insect->FlightTarget[3] = 0.0f;
    insect->HoverCentre[0] = insect->x;
    insect->HoverCentre[1] = insect->y;
    insect->HoverCentre[2] = insect->HoverCentre[3] = 0.0f;
    if constexpr (std::is_same_v<T, cFlyingPrey>) insect->iLife = insect->GetMaxLife();
    last = insect;
    ++made.count;
  }
  if (!last) return made;
  // One member is enough to read the speeds from, as all are made from the same class name and
  // model.
  fWalkingSpeed = AnimationSpeed(last, ANIM_WALK);
  fFlyingSpeed = AnimationSpeed(last, ANIM_FLIGHT);
  const C_INSECT_FEATURES* f = last->GetFeatures();
  // Features come from INI files: a wild value saturates instead of overflowing.
  const int64_t life = f ? static_cast<int64_t>(f->vie) * MaxUnitInGroup : 0;
  // Counts the largest group allowed, not the members just made: 100 life with a limit of 20 gives
  // 2000 even for five insects.
  iFullLife = static_cast<int32_t>(std::clamp<int64_t>(life, INT32_MIN, INT32_MAX));
  return made;
}

// The template's body is in this source alone, so a kind whose CreateMembers lives in another
// source needs its line here, or it does not link.
template GroupeInsectesVolants::CreatedMembers GroupeInsectesVolants::CreateFlyingMembers<cGnat>(S_GROUP_CREATION*);
template GroupeInsectesVolants::CreatedMembers GroupeInsectesVolants::CreateFlyingMembers<cBeetle>(S_GROUP_CREATION*);

// GroupeDravonel is a virtual base shared by both parts: the most derived class constructs it, and
// the parts' own calls to its constructor are skipped. That is why each kind names it first.
GroupOfFlyingFighters::GroupOfFlyingFighters(const S_GROUP_CREATION* record)
    : GroupeDravonel(record), GroupeInsectesVolants(record), GroupeCombattantesDravonel(record) {
  SetUpFlyingKind(this, record, -1);  // the fighter part made its icon
}

void GroupOfFlyingFighters::CreateMembers(S_GROUP_CREATION* record) {
  const CreatedMembers made = CreateFlyingMembers<cFlyingFighter>(record);
  PlaceAtStart(made.sumX, made.sumY, made.count);
}

// Fills the idle level only when it is empty, so calling it again does not replace an order that
// stands there.
void GroupOfFlyingFighters::SetDefaultAction() {
  if (Actions[LEVEL_IDLE].IsEmpty()) SetCodedAction(ORDER_IDLE, LEVEL_IDLE, 0.0f, 0.0f, 1);
}

GroupOfFlyingWorkers::GroupOfFlyingWorkers(const S_GROUP_CREATION* record)
    : GroupeDravonel(record), GroupeInsectesVolants(record), GroupOfWorkers(record) {
  SetUpFlyingKind(this, record, -1);  // the workers make no icon of their own here
}

void GroupOfFlyingWorkers::CreateMembers(S_GROUP_CREATION* record) {
  const CreatedMembers made = CreateFlyingMembers<cFlyingWorker>(record);
  PlaceAtStart(made.sumX, made.sumY, made.count);
}

void GroupOfFlyingWorkers::SetDefaultAction() {
  if (Actions[LEVEL_IDLE].IsEmpty()) SetCodedAction(ORDER_IDLE, LEVEL_IDLE, 0.0f, 0.0f, 1);
}

GroupOfFlyingPredators::GroupOfFlyingPredators(const S_GROUP_CREATION* record)
    : GroupeDravonel(record), GroupeInsectesVolants(record), GroupPredator(record) {
  SetUpFlyingKind(this, record, 0);
}

void GroupOfFlyingPredators::CreateMembers(S_GROUP_CREATION* record) {
  const CreatedMembers made = CreateFlyingMembers<cFlyingPredator>(record);
  // Guards the division below when no insect could be made.
  if (made.count <= 0) return;
  const float x = made.sumX / static_cast<float>(made.count), y = made.sumY / static_cast<float>(made.count);
  Position[0] = Destination[0] = Barycentre[0] = x;
  Position[1] = Destination[1] = Barycentre[1] = y;
  SetPosition(x, y);
  Barycentre[2] = 0.0f;
  Position[2] = vCurrentPos[2] = GetGroundHeight(x, y);
}

// Predators, like the preys below, patrol around their present place when nothing else is ordered,
// where fighters and workers stay idle.
void GroupOfFlyingPredators::SetDefaultAction() {
  if (Actions[LEVEL_IDLE].IsEmpty()) SetCodedAction(ORDER_PATROL, LEVEL_IDLE, Position[0], Position[1], 1);
}

GroupOfFlyingPreys::GroupOfFlyingPreys(const S_GROUP_CREATION* record)
    : GroupeDravonel(record), GroupeInsectesVolants(record), GroupPrey(record) {
  SetUpFlyingKind(this, record, 0);
}

void GroupOfFlyingPreys::CreateMembers(S_GROUP_CREATION* record) {
  const CreatedMembers made = CreateFlyingMembers<cFlyingPrey>(record);
  PlaceAtStart(made.sumX, made.sumY, made.count);
}

void GroupOfFlyingPreys::SetDefaultAction() {
  if (Actions[LEVEL_IDLE].IsEmpty()) SetCodedAction(ORDER_PATROL, LEVEL_IDLE, Position[0], Position[1], 1);
}

void GroupOfFlyingPets::SetDefaultAction() {
  if (Actions[LEVEL_IDLE].IsEmpty()) SetCodedAction(ORDER_IDLE, LEVEL_IDLE, Position[0], Position[1], 1);
}

void GroupeInsectesVolants::SetFlying(uint8_t flag) {
  bAccesParAir = flag;
  // The wish is stored in any case, but members get take-off or landing requests only on the
  // surface and only if the group is not in that state already. bAirborne itself is not changed
  // here.
  if (iSituation != 0 || flag == bAirborne) return;
  ForEachFlyer(this, [&](InsecteVolant* v) {
    // The requests are set as opposites, so a new call cancels the one before it.
    v->bTakeOffPending = flag;
    v->bDeferredLanding = !flag;
    v->bLandingRequest = !flag;
    v->iPauseTimer = 0;
    v->iSavedState = v->status;
    for (int i = 0; i < 2; ++i) v->SteerTarget[i] = v->SavedTarget[i] = v->Destination[i];
    SetHoverCentre(v, v->Destination[0], v->Destination[1]);
    SetFlightTargetToPosition(v);
    v->NextWanderPoint();
  });
}

// Puts the whole group on foot around its own place. FlightStep calls it when an airborne group
// finds itself inside an anthill; clearing bAirborne here keeps that from happening again at the
// next step.
void GroupeInsectesVolants::Scatter() {
  iMoveKind = 0;
  iState = STATE_NONE;
  iBlockingCell = -1;
  iStuckCounter = 2;
  Destination[0] = Position[0];
  Destination[1] = Position[1];
  bAirborne = 0;
  ClearTargets();
  const int32_t side = static_cast<int32_t>(fSpreadRadius);
  for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot) {
    ElementGroupe* m = Members.Get(slot);
    if (!m) continue;
    const int32_t r1 = Random(), r2 = Random();
    // A spread radius of 60 gives offsets from -30 to 29 for draws of 0 or more; a radius below 1
    // sends the members to the group's own point, and the test avoids a remainder by zero.
    m->SavedTarget[0] = Position[0] + static_cast<float>((side > 0 ? r1 % side : 0) - side / 2);
    m->SavedTarget[1] = Position[1] + static_cast<float>((side > 0 ? r2 % side : 0) - side / 2);
    if (m->status != STATE_MOVING) {
      m->iPauseTimer = 0;
      m->iSavedState = STATE_MOVING;
      m->status = STATE_MOVING;
    }
    m->dwInsectCible = nullptr;
    m->bTakeOffPending = 0;
    m->bLandingRequest = 0;
    if (m->bFlying) {
      if (m->lpFlyingPart) m->lpFlyingPart->Land();
      m->bFlying = 0;
    }
  }
}

void GroupeInsectesVolants::MoveTo(float x, float y, uint8_t c) {
  const bool landing = HasKindFlag(KIND_BEETLES) && Actions[LEVEL_PLAYER].code == ORDER_BEETLE_LAND;
  // The last argument asks for a landing on arrival, which only beetles under the player's unload
  // order get; the others arrive flying.
  PlanMove(PLAN_GO, x, y, WORLD_ID_NONE, 0, c, landing ? 1 : 0);
}

// Members stop where each one stands, while the group's destination becomes its barycentre. The
// flight flags are left alone, so insects in the air go on hovering as idle ones in FlightStep.
void GroupeInsectesVolants::Stop() {
  iMoveKind = 0;
  iState = STATE_NONE;
  iBlockingCell = -1;
  iStuckCounter = 2;
  Destination[0] = Barycentre[0];
  Destination[1] = Barycentre[1];
  ClearTargets();
  for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot) {
    ElementGroupe* m = Members.Get(slot);
    if (!m) continue;
    m->status = STATE_IDLE;
    m->iSavedState = STATE_IDLE;
    m->iPauseTimer = 0;
    m->SteerTarget[0] = m->SavedTarget[0] = m->x;
    m->SteerTarget[1] = m->SavedTarget[1] = m->y;
    m->dwInsectCible = nullptr;
  }
}

void GroupeInsectesVolants::SetDestination(float x, float y, uint8_t arriveFlag, uint8_t keepTargets) {
  // Gnats, and groups whose iState is still set, fly and do not ask for a landing at the end.
  if (IsGnatClass(iClassIndex) || iState != STATE_NONE) {
    bAccesParAir = 1;
    arriveFlag = 0;
  } else {
    const float d = std::max(std::fabs(Position[0] - x), std::fabs(Position[1] - y));
    // The larger of the two axis distances decides. From (0, 0) to (3, 4) it is 4, which is not
    // enough to take off, so a short move keeps the way of travel chosen before.
    if (d > 4.0f && iSituation == 0) bAccesParAir = 1;
    // Inside an anthill the group walks.
    if (iSituation != 0) bAccesParAir = 0;
  }
  const cCodedAction* chosen = CurrentCodedAction();
  if ((!chosen || chosen->code != ORDER_FLEE) && !keepTargets) ClearTargets();
  if (!keepTargets) iStuckCounter = 2;
  bPathStarted = 1;
  iState = STATE_NONE;
  Destination[0] = x;
  Destination[1] = y;
  // A path that ends in a transition forces the landing, whatever the caller asked for.
  bLandAtTarget = bPathEndsInTransition ? 1 : arriveFlag;
  ForEachFlyer(this, [&](InsecteVolant* v) {
    v->iPauseTimer = 1;
    v->iSavedState = STATE_MOVING;
    v->dwInsectCible = nullptr;
    v->bNewMove = 1;
    if (!bAccesParAir) {
      v->SavedTarget[0] = x;
      v->SavedTarget[1] = y;
      if (v->bFlying) v->bDeferredLanding = 1;
    } else {
      if (bLandAtTarget) {
        v->SavedTarget[0] = x;
        v->SavedTarget[1] = y;
      } else {
        // Fliers that will not land spread out by -20 to 19 on each axis for draws of 0 or more,
        // so they do not all aim at one point. Those that land keep the exact point.
        const int32_t r1 = Random(), r2 = Random();
        v->SavedTarget[0] = x + static_cast<float>(r1 % 40 - 20);
        v->SavedTarget[1] = y + static_cast<float>(r2 % 40 - 20);
      }
      if (!v->bFlying) {
        // An insect on foot begins its flight from where it stands, with no velocity. Setting the
        // curve to its end makes the next FlightStep choose a new target at once instead of
        // following an old curve.
        SetFlightTargetToPosition(v);
        for (float& c : v->Velocity) c = 0.0f;
        v->fCurveT = 1.0f;
        v->bTakeOffPending = 1;
      }
    }
    if (v->bFlying) v->UpdatePause();
  });
  iMoveKind = MOVE_PENDING;
}

void GroupeInsectesVolants::FollowWaypoints(int32_t approach) {
  GroupeDravonel* target = GetLiveGroup(iTargetID);
  // Nothing has been changed yet, so a lost target leaves the group as it was.
  if (!target) return;
  // Gnats chase only what flies.
  if (IsGnatClass(iClassIndex) && !target->bAirborne) return;
  Destination[0] = target->Barycentre[0];
  Destination[1] = target->Barycentre[1];
  iPendingState = bPlanFlag ? iState : 0;
  bPathStarted = 1;
  iStuckCounter = 2;
  bRetarget = 1;
  iState = STATE_NONE;
  float c = target->Position[0], d = target->Position[1];
  const int32_t side = static_cast<int32_t>(fSpreadRadius);
  // Approach 3 means not chosen yet: the first living member chooses, and the others follow the
  // same choice.
  bool chosen = approach != 3;
  for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot) {
    ElementGroupe* m = Members.Get(slot);
    if (!m || !IsAlive(m)) continue;
    m->iPauseTimer = 1;
    m->dwInsectCible = nullptr;
    if (!chosen) {
      approach = ChooseApproach();
      chosen = true;
    }
    const C_INSECT_FEATURES* f = m->GetFeatures();
    const bool canFire = f && f->competence_tirer;
    // A shooting approach falls back to melee for members that cannot fire. Melee members get no
    // point here, as UpdateMemberTarget leads them to their insect.
    m->iSavedState = approach == 1 ? STATE_CHARGING : approach == 2 && canFire ? STATE_SHOOTING : STATE_MELEE;
    if (m->iSavedState != STATE_MELEE) {
      // Shooters look for a place within 60 percent of their range, cut to a whole number: a range
      // of 50 gives 30. A charge uses a fixed 25.
      const float h = approach == 2
                          ? static_cast<float>(static_cast<int32_t>(0.6f * static_cast<float>(m->iScaledFireRange)))
                          : 25.0f;
      float ox = m->x - target->Barycentre[0], oy = m->y - target->Barycentre[1];
      SetLength2D(&ox, &oy, h / 2.0f);
      // High ground is searched on the surface and outside network games only. c and d keep the
      // point found, so the next member's search begins there.
      if (m->iSituation == 0 && !IsNetworkGame() && target->iSituation == 0 && sol) {
        float hx = c, hy = d;
        if (sol->FindHighestPoint(&hx, &hy, h)) c = hx, d = hy;
      }
      if (approach == 2) {
        const int32_t r1 = Random(), r2 = Random();
        m->SavedTarget[0] = c + static_cast<float>((side > 0 ? r1 % side : 0) - side / 2);
        m->SavedTarget[1] = d + static_cast<float>((side > 0 ? r2 % side : 0) - side / 2);
      } else {
        // The offset points from the target to the member and is subtracted, so the goal lies 12.5
        // beyond the target's centre on the far side and the charge runs through the group.
        m->SavedTarget[0] = target->Barycentre[0] - ox;
        m->SavedTarget[1] = target->Barycentre[1] - oy;
      }
    }
    if (m->bFlying && m->lpFlyingPart) m->lpFlyingPart->UpdatePause();
  }
  iMoveKind = MOVE_FOLLOW;
}

void GroupeInsectesVolants::SetIdleWander(float x, float y) {
  // The blocking cell is put back after the base's work, so going idle does not lose it;
  // SetGuardState does the same.
  const int32_t cell = iBlockingCell;
  GroupeDravonel::SetIdleWander(x, y);
  iBlockingCell = cell;
}

void GroupeInsectesVolants::SetGuardState(float x, float y) {
  const int32_t cell = iBlockingCell;
  GroupeDravonel::SetGuardState(x, y);
  iBlockingCell = cell;
}

// ---------------------------------------------------------------------------------
// The flight step

void GroupeInsectesVolants::UpdateFlyingMember(InsecteVolant* member, uint8_t orient) {
  FlightStep(member, true, orient != 0);
}

// The same flight without the random shift of far points, and without turning the insect along its
// curve.
void GroupeInsectesVolants::StepFlyingMember(InsecteVolant* member, uint8_t) { FlightStep(member, false, false); }

// Ends either early, through Scatter or a landing, or with the next place in NextPosition. It does
// not write x, y and z itself, so a caller has to tell the two endings apart before using
// NextPosition.
void GroupeInsectesVolants::FlightStep(InsecteVolant* v, bool jitter, bool orient) {
  const float p[3] = {v->x, v->y, v->z};
  float h = 0.0f;
  if (bAirborne && iSituation >= 1) {
    Scatter();
    return;
  }
  UpdateMemberTarget(v);
  v->fCurveT += v->fSpeed;
  v->UpdatePause();

  // A new end is chosen only once the curve is used up. With fSpeed at 0.1 that is about every ten
  // steps; in between, the member follows the curve it has.
  if (v->status != STATE_IDLE && v->fCurveT >= 1.0f) {
    float dx = v->Destination[0] - p[0], dy = v->Destination[1] - p[1];
    v->iAvoidSide = 0;
    float q[3];
    const bool far = dx * dx + dy * dy > NEAR2;
    if (!far) {
      v->SteerTarget[0] = v->Destination[0];
      v->SteerTarget[1] = v->Destination[1];
      // bNearTarget is set further down, at the first near approach. A member therefore goes idle
      // at a later one, or at once if another member of the group has already come near.
      if (bNearTarget && !bLandAtTarget && v->status == STATE_MOVING) {
        v->status = STATE_IDLE;
        SetHoverCentre(v, v->Destination[0], v->Destination[1]);
        SetFlightTargetToPosition(v);
        v->NextWanderPoint();
      }
      // Has to stand before bNearTarget is set: only the first approach checks whether the
      // target's group is on the ground and, if so, makes this one land.
      if (!bNearTarget && v->dwInsectCible && v->dwInsectCible->lpGroup && !v->dwInsectCible->lpGroup->bAirborne)
        bLandAtTarget = 1;
      bNearTarget = 1;
      if (bLandAtTarget) {
        // Water deeper than LANDING_DEPTH cancels the landing for the whole group, as the flag is
        // shared, and the members stay in the air.
        if (!IsWaterAt(v->Destination[0], v->Destination[1]) ||
            WaterDepthAt(v->Destination[0], v->Destination[1]) <= LANDING_DEPTH)
          v->bLandingRequest = 1;
        else
          bLandAtTarget = 0;
      }
      // The end of a path into a transition asks for a landing even where water has just cancelled
      // the one at the target.
      if (!bLandAtTarget && bPathEndsInTransition) v->bLandingRequest = 1;
      q[0] = v->Destination[0];
      q[1] = v->Destination[1];
      ClampToMap(&q[0], &q[1]);
      if (v->bLandingRequest && !v->bFinalApproach) v->bFinalApproach = bLandAtTarget ? 1 : 0;
      if (v->bFinalApproach) {
        if (v->dwInsectCible || bLandAtTarget) {
          v->bFlying = 0;
          v->bTakeOffPending = 0;
          v->bFinalApproach = 0;
          if (bLandAtTarget && v->status == STATE_MOVING) v->status = STATE_IDLE;
          if (orient) v->SetVelocity(v->LastStep[0], v->LastStep[1], v->LastStep[2]);
          v->Land();
          return;
        }
      } else if (!v->bLandingRequest) {
        // Without a landing request the curve ends at cruise height; with one, h stays 0 and the
        // curve ends on the ground or water.
        h = v->fCruiseHeight;
      }
    } else {
      // Shortens the way to 25 along the same line: (300, 400) becomes (15, 20).
      SetLength2D(&dx, &dy, FAR_STEP);
      bNearTarget = 0;
      q[0] = p[0] + dx;
      q[1] = p[1] + dy;
      if (jitter) {
        q[0] += static_cast<float>(v->Random() % 16 - 8);
        q[1] += static_cast<float>(v->Random() % 16 - 8);
      }
      ClampToMap(&q[0], &q[1]);
      h = v->fCruiseHeight;
    }
    q[2] = GroundOrWater(q[0], q[1]) + h;
    // AvoidSpot comes first in the test so that it runs for far members too: it may turn q, and
    // they fly to the turned point. A near member takes the point only if it was left as it is.
    if (!AvoidSpot(v, q) || far) v->SetFlightTarget(q[0], q[1], q[2], 0.0f);
  }

  if (v->status == STATE_IDLE) {
    // The centre moves with the insect, so an idle one drifts instead of returning to a fixed
    // place.
    SetHoverCentre(v, p[0], p[1]);
    if (v->fCurveT >= 1.0f) {
      v->iAvoidSide = 0;
      // An idle insect lands only at the end of its curve, and the request is used up by it.
      if (v->bLandingRequest) {
        v->bLandingRequest = 0;
        v->bFlying = 0;
        v->SetVelocity(v->LastStep[0], v->LastStep[1], v->LastStep[2]);
        v->Land();
        return;
      }
      v->NextWanderPoint();
    }
  }

  S_POINT4 b{};
  const S_POINT4 from{v->PreviousFlightTarget[0], v->PreviousFlightTarget[1], v->PreviousFlightTarget[2], 0.0f};
  const S_POINT4 leaving{v->PreviousVelocity[0], v->PreviousVelocity[1], v->PreviousVelocity[2], 0.0f};
  const S_POINT4 to{v->FlightTarget[0], v->FlightTarget[1], v->FlightTarget[2], 0.0f};
  const S_POINT4 arriving{v->Velocity[0], v->Velocity[1], v->Velocity[2], 0.0f};
  BezierPoint3D(&b, from, leaving, to, arriving, v->fCurveT);
  // The heading comes from the curve's own step, before the clamp; only the stored position is
  // held to the map.
  if (orient) v->SetVelocity(b.x - p[0], b.y - p[1], b.z - p[2]);
  ClampToMap(&b.x, &b.y);
  v->NextPosition[0] = b.x;
  v->NextPosition[1] = b.y;
  v->NextPosition[2] = b.z;
}

void GroupeInsectesVolants::UpdateMemberTarget(InsecteVolant* v) {
  Insecte* target = v->dwInsectCible;
  if (target) {
    v->Destination[0] = target->x;
    v->Destination[1] = target->y;
    // A member still pausing before a fight keeps its saved goal on the moving target, so it does
    // not set off to where the target was.
    if (v->iPauseTimer > 0 && IsFighting(v->iSavedState)) {
      v->SavedTarget[0] = target->x;
      v->SavedTarget[1] = target->y;
    }
  }
  if (!IsFighting(v->status) || !target) return;
  // A dead target is let go, but Destination keeps its last place for this pass. A target on foot
  // makes the group land, since hits in the air need a flying one.
  if (target->status == STATE_DEAD) {
    v->dwInsectCible = nullptr;
  } else if (!target->bFlying) {
    bLandAtTarget = 1;
  } else if ((v->status == STATE_MELEE || v->status == STATE_CHARGING) && v->Cooldowns[ATTACK_MELEE] == 0) {
    AirMeleeHit(v);
  }
}

void GroupeInsectesVolants::AirMeleeHit(InsecteVolant* v) {
  Insecte* target = v->dwInsectCible;
  if (!target || !target->lpFlyingPart) return;
  // Compared on each axis apart, so the reach is a box: sizes 5 and 3 give 10, and a target 9 away
  // on all three axes is hit although it is more than 15 away in a straight line.
  const float reach = target->fSize + v->fSize + 2.0f;
  if (std::fabs(target->x - v->x) >= reach || std::fabs(target->y - v->y) >= reach ||
      std::fabs(target->z - v->z) >= reach)
    return;
  v->DealDamage(ATTACK_MELEE, target, target->lpGroup ? target->lpGroup->Camp : -1, true);
  const C_INSECT_FEATURES* f = v->GetFeatures();
  // The cooldown restarts after a hit only; a target out of reach returned above, so the next step
  // can try again.
  v->Cooldowns[ATTACK_MELEE] = f ? f->corps_a_corps_vitesse : 0;
}

// Turns the point q aside when it falls on a spot and tells whether it did. It can also move the
// member's own destination, even when q is then left alone.
bool GroupeInsectesVolants::AvoidSpot(InsecteVolant* v, float q[3]) {
  Niveau* grid = sol ? sol->lpNiveau : nullptr;
  if (!grid) return false;
  const SpotRecord* spot = sol->Spots.GetSpot(*grid, static_cast<int32_t>((q[0] + 50.0f) / 100.0f),
                                              static_cast<int32_t>((q[1] + 50.0f) / 100.0f));
  if (!spot) return false;
  const float cx = spot->fCentreX, cy = spot->fCentreY, r = SPOT_RADIUS;
  if (std::fabs(q[0] - cx) >= r || std::fabs(q[1] - cy) >= r) return false;
  float ex = v->Destination[0] - cx, ey = v->Destination[1] - cy;
  // A destination inside the spot could not be reached, so it is pushed out along its own
  // direction to 1.25 radii, about 62.4 from the centre.
  if (ex * ex + ey * ey < r * r) {
    SetLength2D(&ex, &ey, 1.25f * r);
    v->Destination[0] = cx + ex;
    v->Destination[1] = cy + ey;
  }
  if ((q[0] - cx) * (q[0] - cx) + (q[1] - cy) * (q[1] - cy) >= r * r) return false;
  const float toCentre = GetHeading(v->x, v->y, cx, cy);
  const float toDestination = GetHeading(v->x, v->y, v->Destination[0], v->Destination[1]);
  float e = toDestination - toCentre;
  // A difference of half a turn or more runs the long way round, so its sign is reversed: headings
  // 3 and -3 differ by 6, but the short way is negative. Only the sign is used below.
  if (std::fabs(e) >= PI_F) e = -e;
  const S_POINT2 turned = RotatePoint2D(q[0] - v->x, q[1] - v->y, e >= 0.0f ? SPOT_TURN : -SPOT_TURN);
  // The step keeps its length and is turned by 60 degrees around the insect.
  q[0] = v->x + turned.x;
  q[1] = v->y + turned.y;
  return true;
}

void GroupeInsectesVolants::UpdateShadow(InsecteVolant* v) {
  if (!v->lpShadow || !v->bFlying || !sol) return;
  V3E_VECTOR at{v->x, v->y, 0.0f, 0.0f};
  sol->ClampToMap(&at);
  // The clamped place goes back into the insect itself, not just into its shadow.
  v->x = at.x;
  v->y = at.y;
  float ground[3];
  sol->GetInclinaison(v->x, v->y, ground);
  V3E_MATRIX aboutX, aboutY, matrix;
  V3e_Matrix_Rotate_X(&aboutX, -ground[1]);
  V3e_Matrix_Rotate_Y(&aboutY, -ground[0]);
  V3e_Matrix_Mul(&matrix, &aboutX, &aboutY);
  v->lpShadow->SetMatrix(&matrix);
  const float g = std::clamp(v->z - sol->GetHauteur(v->x, v->y), 0.0f, SHADOW_HEIGHT);
  // The scale grows with the height above the ground, from 0.2 on it to 0.75 at SHADOW_HEIGHT
  // (15), and stays there higher up.
  v->lpShadow->SetScale(g * 0.03666667f + 0.2f);
  v->lpShadow->SetPosition(v->x, v->y, ground[2] + 2.0f);
}
