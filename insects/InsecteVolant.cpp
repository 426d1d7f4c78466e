/*
 * Carries an insect through the air along curved segments, each running from PreviousFlightTarget
 * to FlightTarget with PreviousVelocity and Velocity as its handles and fCurveT as the place on
 * it. NextWanderPoint and SetFlightTarget open a segment by moving the old end into its start, so
 * both rely on what the last call left. SetVelocity turns a displacement into the model's
 * orientation and keeps it in LastStep, which a fall then continues: StartFall, StartFalling, then
 * FallStep until it returns true. The classes at the end join this part to a ground kind over one
 * shared ElementGroupe.
 */
#include "insects/InsecteVolant.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/Globals.h"
#include "core/Maths.h"
#include "core/SlotList.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Terrain.h"

namespace {

constexpr float QUARTER_PI = 0.7853982f;
// A hover draw this close to the centre on one axis is doubled, so that the insect
// does not hang over one point.
constexpr int32_t HOVER_MIN = 4;
// Compared with the x and y components separately in SetVelocity: below it on both axes a
// displacement gives no usable heading.
constexpr float STILL = 0.1f;

constexpr float FALL_SLOWDOWN = 0.01f;
// Added to the downward step at each FallStep, so the fall accelerates: from a level start, ten
// steps drop the body by 0.05 * (1 + 2 + ... + 10) = 2.75.
constexpr float FALL_GRAVITY = 0.05f;
constexpr float ABOVE_GROUND = 0.1f;

float GroundUnder(float x, float y) { return sol ? sol->GetHauteur(x, y) : 0.0f; }

// The worker's strip on one node of its model.
void ShiftWorkerStrip(cWorker* worker, V3E_OBJECT* node) {
  ShiftStrip(node, worker->lpDef ? worker->lpDef->Path : "", worker->iSampleTexture);
}

// Keeps what the last step overran, so a new segment starts at 0.25 when the old one ended at
// 1.25. Values below 1 come back unchanged.
float Fraction(float t) {
  while (t >= 1.0f) t -= 1.0f;
  return t;
}

}  // namespace

InsecteVolant::InsecteVolant(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition) {
  bFlyer = 1;
  // ElementGroupe is a virtual base, from which static_cast cannot reach down; this pointer gives
  // code that holds the insect by a base the way to its flying part.
  lpFlyingPart = this;
}

InsecteVolant::~InsecteVolant() { DeleteShadow(); }

void InsecteVolant::RemoveFromScene() {
  // The shown state is asked before the base call, which may change the answer.
  if (IsShown()) DeleteShadow();
  ElementGroupe::RemoveFromScene();
}

void InsecteVolant::DeleteShadow() {
  delete lpShadow;
  // The null makes a second call harmless and lets the next TakeOff create a new shadow.
  lpShadow = nullptr;
}

void InsecteVolant::TakeOff() {
  if (!lpShadow && lpGlobals && lpGlobals->lpOmbre) lpShadow = new ObjetSarvek3D(*lpGlobals->lpOmbre);
  // A slot is taken only when none is held, so a repeated call does not register the insect twice.
  // When the list gives none, the insect still flies, but AnimateWingMeshes does not find it.
  if (iFlyerSlot < 0 && lpModel && lpS3DEngine && lpS3DEngine->lpFlyerList) {
    T_SLOTLIST* list = lpS3DEngine->lpFlyerList;
    const int32_t slot = SlotList_alloc(list);
    if (slot >= 0) {
      reinterpret_cast<S_UNIT_SLOT*>(list->slots + size_t(slot) * size_t(list->SlotSize))->lpUnit = this;
      iFlyerSlot = slot;
    }
  }
  SetAnimation(ANIM_FLIGHT, 1, ANIM_NONE);
  ApplyScale();
}

void InsecteVolant::Land() {
  DeleteShadow();
  if (iFlyerSlot >= 0) {
    if (T_SLOTLIST* list = lpS3DEngine ? lpS3DEngine->lpFlyerList : nullptr) {
      // The pointer is cleared before the slot goes back, as AnimateWingMeshes follows the
      // pointers it finds in the list and skips null ones.
      reinterpret_cast<S_UNIT_SLOT*>(list->slots + size_t(iFlyerSlot) * size_t(list->SlotSize))->lpUnit = nullptr;
      SlotList_release(list, iFlyerSlot);
    }
    iFlyerSlot = -1;
  }
  SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  ApplyScale();
}

void InsecteVolant::StartFall() {
  // The flag is set before the body joins the engine's list, so a second call cannot add it again.
  if (bFalling) return;
  bFalling = 1;
  if (lpS3DEngine) lpS3DEngine->AddFallingObject(this);
  PreviousFlightTarget[0] = x;
  PreviousFlightTarget[1] = y;
  PreviousFlightTarget[2] = z;
  PreviousFlightTarget[3] = 0.0f;
  for (int i = 0; i < 4; ++i) PreviousVelocity[i] = LastStep[i];
  FlightTarget[2] = sol ? sol->GetHauteur(x, y) : 0.0f;
  fCurveT = 0.0f;
}

void InsecteVolant::StartFalling() {
  // The horizontal step keeps its direction and takes the length fSpeed; the zero vertical step
  // lets gravity build up from level flight.
  SetLength2D(&LastStep[0], &LastStep[1], fSpeed);
  LastStep[2] = 0.0f;
}

bool InsecteVolant::FallStep() {
  // Held at 0 during the fall, so the time since death counts from the landing.
  TimeSinceDeath = 0;
  fSpeed -= FALL_SLOWDOWN;
  SetLength2D(&LastStep[0], &LastStep[1], fSpeed);
  LastStep[2] -= FALL_GRAVITY;
  V3E_VECTOR p{x + LastStep[0], y + LastStep[1], z + LastStep[2], 0.0f};
  // The clamp comes before the position is stored, and the tree update after it, because searches
  // such as the one for a shot's targets go through that tree.
  if (sol) sol->ClampToMap(&p);
  x = p.x, y = p.y, z = p.z;
  UpdateQuadtree();
  // With the ground at 5, a body at 5.3 goes on falling, while one at 5.05 has arrived and is set
  // at 5.1.
  if (GroundUnder(x, y) + ABOVE_GROUND < z) return false;
  LieOnGround();
  return true;
}

void InsecteVolant::LieOnGround() {
  z = GroundUnder(x, y) + ABOVE_GROUND;
  DeleteShadow();
}

void InsecteVolant::UpdatePause() {
  if (iPauseTimer <= 0) return;
  // The timer loses 8 per call: 20 becomes 12, then 4, and the third call ends the pause. A timer
  // already at 0 leaves the state untouched.
  iPauseTimer -= 8;
  if (iPauseTimer > 0) return;
  iPauseTimer = 0;
  Destination[0] = SavedTarget[0];
  Destination[1] = SavedTarget[1];
  status = iSavedState;
  iSavedState = STATE_IDLE;
  bLandingRequest = bDeferredLanding;
  bDeferredLanding = 0;
  // The curve is restarted where the insect is, with a level handle along its heading. With
  // fCurveT at 1 the segment counts as finished, and the next target chosen starts from this point
  // at parameter 0.
  FlightTarget[0] = x;
  FlightTarget[1] = y;
  FlightTarget[2] = z;
  FlightTarget[3] = 0.0f;
  const float heading = Angle[2];
  Velocity[0] = std::cos(heading) * fFlightSpan;
  Velocity[1] = std::sin(heading) * fFlightSpan;
  Velocity[2] = 0.0f;
  fCurveT = 1.0f;
}

void InsecteVolant::NextWanderPoint() {
  for (int i = 0; i < 4; ++i) {
    PreviousVelocity[i] = Velocity[i];
    PreviousFlightTarget[i] = FlightTarget[i];
  }
  fCurveT = Fraction(fCurveT);
  // With a span of 10, c is 20 and m is 10: the x and y offsets run from -10 to 9, and the height
  // offset, halved, from -5 to 4.5.
  const int32_t c = 2 * static_cast<int32_t>(fFlightSpan);
  const int32_t m = c / 2;
  int32_t rx = RandomModulo(c) - m;
  int32_t ry = RandomModulo(c) - m;
  const float rz = static_cast<float>(RandomModulo(c) - m) * 0.5f;
  // A draw of 3 becomes 6 and -3 becomes -6; 4 is kept, and 0 stays 0.
  if (std::abs(rx) < HOVER_MIN) rx *= 2;
  if (std::abs(ry) < HOVER_MIN) ry *= 2;
  FlightTarget[0] = HoverCentre[0] + static_cast<float>(rx);
  FlightTarget[1] = HoverCentre[1] + static_cast<float>(ry);
  FlightTarget[2] = HoverCentre[2] + rz;
  // The handle points the way the new point lies from the centre, so the insect arrives moving
  // outwards; its length is then set to the span.
  Velocity[0] = static_cast<float>(rx);
  Velocity[1] = static_cast<float>(ry);
  Velocity[2] = rz;
  SetLength3D(&Velocity[0], &Velocity[1], &Velocity[2], fFlightSpan);
}

void InsecteVolant::SetFlightTarget(float px, float py, float pz, float pw) {
  for (int i = 0; i < 4; ++i) {
    PreviousVelocity[i] = Velocity[i];
    PreviousFlightTarget[i] = FlightTarget[i];
  }
  fCurveT = Fraction(fCurveT);
  FlightTarget[0] = px;
  FlightTarget[1] = py;
  FlightTarget[2] = pz;
  FlightTarget[3] = pw;
  // The old end has just been copied to PreviousFlightTarget, so this is the heading of the new
  // segment from start to end.
  const float d = GetHeading(PreviousFlightTarget[0], PreviousFlightTarget[1], px, py);
  const int32_t u1 = Random() & 255;
  const int32_t u2 = Random() & 255;
  // A draw of 0 to 255 becomes an angle from -45 degrees to just under 45: 192 gives 64 / 128 * 45
  // = 22.5 degrees. One draw tilts the handle up or down, the other swings it about the heading.
  const float a1 = static_cast<float>(u1 - 128) / 128.0f * QUARTER_PI;
  const float a2 = d + static_cast<float>(u2 - 128) / 128.0f * QUARTER_PI;
  Velocity[0] = fFlightSpan * std::cos(a2);
  Velocity[1] = fFlightSpan * std::sin(a2);
  Velocity[2] = fFlightSpan * std::sin(a1);
}

void InsecteVolant::SetVelocity(float dx, float dy, float dz) {
  // The vertical part is not looked at: an insect going straight up or down keeps its former
  // orientation and LastStep.
  if (std::fabs(dx) <= STILL && std::fabs(dy) <= STILL) return;
  LastStep[0] = dx;
  LastStep[1] = dy;
  LastStep[2] = dz;
  fPitch = GetVectorHeading(dx * dx + dy * dy, dz);
  fFlightHeading = GetVectorHeading(dx, dy);
  V3E_MATRIX pitch, heading, turned;
  V3e_Matrix_Rotate_Y(&pitch, -fPitch);
  V3e_Matrix_Rotate_Z(&heading, fFlightHeading);
  // Starting from the definition's matrix at each call keeps successive turns from adding up. The
  // pitch is applied first, then the heading.
  const V3E_MATRIX local = lpDef ? lpDef->Matrix : ModelMatrix;
  V3e_Matrix_Mul(&turned, &local, &pitch);
  V3e_Matrix_Mul(&ModelMatrix, &turned, &heading);
}

void InsecteVolant::Die() {
  // The combined classes below call this after their ground kind's death, so an insect already
  // marked dead there does not run Insecte::Die again from here.
  if (status == STATE_DEAD || !lpGroup) return;
  DeleteShadow();
  Insecte::Die();
}

cFlyingFighter::cFlyingFighter(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition),
      CombattanteDravonel(modelName, group, definition),
      InsecteVolant(modelName, group, definition) {}

void cFlyingFighter::Die() {
  CombattanteDravonel::Die();
  InsecteVolant::Die();
}

cFlyingPet::cFlyingPet(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition),
      cPet(modelName, group, definition),
      InsecteVolant(modelName, group, definition) {}

void cFlyingPet::Die() {
  Insecte::Die();
  InsecteVolant::Die();
}

cFlyingPredator::cFlyingPredator(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition),
      cPredator(modelName, group, definition),
      InsecteVolant(modelName, group, definition) {}

void cFlyingPredator::Die() {
  cPredator::Die();
  InsecteVolant::Die();
}

cFlyingPrey::cFlyingPrey(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition),
      cPrey(modelName, group, definition),
      InsecteVolant(modelName, group, definition) {}

void cFlyingPrey::Die() {
  cPrey::Die();
  InsecteVolant::Die();
}

cFlyingWorker::cFlyingWorker(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition),
      cWorker(modelName, group, definition),
      InsecteVolant(modelName, group, definition) {}

void cFlyingWorker::Die() {
  cWorker::Die();
  InsecteVolant::Die();
}

void cFlyingWorker::UpdateModel() {
  // A model already shown has its strip; only one that this call brings into view needs it set
  // below.
  if (IsShown()) return;
  Unit3D::UpdateModel();
  UpdateSampleTexture();
}

void cFlyingWorker::UpdateSampleTexture() {
  if (!lpModel || !IsShown()) return;
  if (HasMeshLevels()) {
    // Every level is shifted, not just the current one, so the strip does not jump when the wing
    // beat swaps levels.
    for (int32_t level = 0; level < iNbMeshLevels; ++level)
      if (lpMeshLevels[level])
        if (V3E_OBJECT* node = V3e_Object_Get_First_Child(lpMeshLevels[level])) ShiftWorkerStrip(this, node);
    return;
  }
  V3E_OBJECT* node = lpModel->lpObject;
  if (GetModelKind() == 0) {
    // The search goes down whenever a node has a child and never climbs back, so it can end on
    // null; then no strip is shifted.
    while (node && std::strcmp(V3e_Object_Get_Name(node), "culti_miam") != 0) {
      V3E_OBJECT* child = V3e_Object_Get_First_Child(node);
      node = child ? child : V3e_Object_Get_Next(node);
    }
  }
  if (node) ShiftWorkerStrip(this, node);
}

cGnat::cGnat(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition), cFlyingPet(modelName, group, definition) {}
