/*
 * Works out one insect's own state: its fighting and life values, growth, turning, visibility,
 * wandering inside an anthill place, and the animation of its model. Values start from a class
 * record reached through GetFeatures, which prefers the private copy that Metamorphose fills, so
 * growth shows in them at once; group upgrades are applied on reading and not stored. SetAnimation
 * picks a playable record, StartAnimation installs it and takes the base speed from the movement
 * record, and Animate advances it and passes the pose to the model. A new base speed reaches
 * fSpeed through ApplyScale, and Metamorphose's fGrowthScale reaches the model through
 * ApplyGrowthScale.
 */
#include "insects/Insecte.h"

#include <cmath>
#include <cstdio>

#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/HeldNumber.h"
#include "core/IniVariables.h"
#include "core/Maths.h"
#include "core/Options.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

namespace {

// What an animation record's words mean to an insect: the first motion value is the
// walking (or flying) speed, the second the turn rate, which is also the tilt speed
// in radians per ms; the word at offset 4 is the spline's period and the word at
// offset 12 the texture strip's, both in ms per frame.
enum { RECORD_STRIP = 2, RECORD_SPLINE = 4 };
float RecordSpeed(const S_ANIM3D& a) { return a.fMotion[0]; }
float RecordTurnRate(const S_ANIM3D& a) { return a.fMotion[1]; }
float RecordTiltSpeed(const S_ANIM3D& a) { return a.fMotion[1]; }
float RecordSplinePeriod(const S_ANIM3D& a) { return static_cast<float>(a.iWord4); }
float RecordStripPeriod(const S_ANIM3D& a) { return static_cast<float>(a.iWord12); }

// Compares two headings modulo a full turn, so -pi and pi are the same. The test is exact, with no
// tolerance. A tiny negative difference can round up to exactly TWO_PI_F once the full turn is
// added, hence the second comparison.
bool SameHeading(float a, float b) {
  float d = std::fmod(a - b, TWO_PI_F);
  if (d < 0.0f) d += TWO_PI_F;
  return d == 0.0f || d == TWO_PI_F;
}

// Moves by at most one step and lands exactly on the target: from 0.9 toward 1.0 by 0.25 gives
// 1.0. It knows nothing of wrapping, so it suits pitch and roll but not headings.
float StepToward(float current, float target, float step) {
  if (current < target) return current + step >= target ? target : current + step;
  if (current > target) return current - step <= target ? target : current - step;
  return current;
}

// Goes from class number to model name to definition. Null when the globals or the engine are not
// there, the class is out of range or the model is not found; Metamorphose then counts the scale
// as 1.
DefObjet3D* FindModelOfClass(int32_t classIndex) {
  if (!lpGlobals || !lpS3DEngine || classIndex < 0 || classIndex >= NB_INSECT_CLASSES) return nullptr;
  DefObjet3D* d = nullptr;
  return lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[classIndex][S_CLASS_TABLE::MODEL], &d) ? d : nullptr;
}

}  // namespace

// The next position and the targets all start at the insect's own position, so a new insect has
// nowhere to go. The definition may be null, which is why each use of it here is guarded.
Insecte::Insecte(DefObjet3D* definition) : Unit3D(definition) {
  lpOwner = this;
  NextPosition[0] = x;
  NextPosition[1] = y;
  NextPosition[2] = z;
  Destination[0] = SteerTarget[0] = SavedTarget[0] = x;
  Destination[1] = SteerTarget[1] = SavedTarget[1] = y;
  OrdreAnim.Anim_after = ANIM_STAND;
  m_dwDateOfBirth = Time.GetElapsed();
  bGestionComplete = 1;
  bUnitViewable = 1;
  // A model without a walk record, or whose walking speed is 0, gives an insect that cannot move.
  // The saved flag must agree from the start, since StepTurn restores bCanMove from it.
  const S_ANIM3D* walk = RecordOf(ANIM_WALK);
  bCanMove = walk && RecordSpeed(*walk) > 0.0f ? 1 : 0;
  bSavedCanMove = bCanMove;
  bBigInsect = fSize >= IniVariables.MIN_SIZE_TO_MANAGE_COLLISION ? 1 : 0;
  bBigShooter = definition && definition->Carried40[0] == 1 ? 1 : 0;
  if (definition && lpInsecteTypes) {
    // Metamorphose adds to the life only the change since this value, so it has to hold the
    // class's starting maximum before the first growth step.
    if (C_INSECT_FEATURES* f = lpInsecteTypes->GetFeatures(definition->iClasse)) m_iCurrentGrowingMaxLife = f->vie;
  }
}

Insecte::~Insecte() {
  // Only the private copy made by Metamorphose belongs to the insect; the class record it was
  // copied from stays with the table.
  delete lpOwnFeatures;
  lpOwnFeatures = nullptr;
}

void Insecte::ReloadFeatures() {
  // The hunger period is a cached copy, so a change in the feature record reaches it only through
  // this call.
  if (C_INSECT_FEATURES* f = GetFeatures()) fHungerPeriod = f->HgrIncreaseTime;
}

int32_t Insecte::GetModelKind() const { return lpDef ? lpDef->iCarried12 & 0xFFFF : 0; }

C_INSECT_FEATURES* Insecte::GetFeatures() {
  // The private copy wins over the class record, so a growing insect's interpolated values serve
  // the getters below without special handling.
  if (lpOwnFeatures) return lpOwnFeatures;
  return lpInsecteTypes ? lpInsecteTypes->GetFeatures(iClassIndex, this) : nullptr;
}

// An insect of no group answers 8193, not a negative number; callers must test for that value.
int32_t Insecte::GetGroupIndex() const { return lpGroup ? lpGroup->GetId() : 8193; }

// An insect of no group is nobody's enemy.
bool Insecte::IsEnemyOfCamp(int32_t camp) const { return lpGroup && !CampsAllied(lpGroup->Camp, camp); }

bool Insecte::GetGroupShowFlag() const { return lpGroup && lpGroup->IsMarked(); }

// The mark is kept by the group, so setting it through one insect changes what the whole group's
// members report.
void Insecte::SetGroupShowFlag(bool flag) {
  if (lpGroup) lpGroup->SetMarked(flag);
}

bool Insecte::IsGroupIconEnabled() const { return lpGroup && lpGroup->IsIconSelectable(); }

// ---------------------------------------------------------------------------------
// Effective values

int32_t Insecte::GetAttackPower(int32_t kind) {
  const C_INSECT_FEATURES* f = GetFeatures();
  if (!f || kind < ATTACK_MELEE || kind > ATTACK_FIRE) return 0;
  // Indexed by kind, so the order must follow the ATTACK_ constants: melee, charge, fire.
  const int32_t power[3] = {f->corps_a_corps_puissance, f->charge_puissance, f->tir_puissance};
  const int32_t upgrade = lpGroup ? lpGroup->iUpgradeKind : 0;
  // Blood lust is tested first and returns, so it replaces the fire or melee upgrade and does not
  // multiply with it. It is also the only bonus here that touches the charge.
  if (lpGroup && lpGroup->bIsInBloodLust)
    return RoundAway(static_cast<float>(power[kind]) * IniVariables.BloodLustStrengthMultiplicator);
  if (kind == ATTACK_FIRE && upgrade == 6)
    return RoundAway(static_cast<float>(power[kind]) * IniVariables.CoefUpgradeFirePower);
  if (kind == ATTACK_MELEE && upgrade == 5)
    return RoundAway(static_cast<float>(power[kind]) * IniVariables.CoefUpgradeMeleePower);
  return power[kind];
}

int32_t Insecte::GetShield(int32_t kind) {
  const C_INSECT_FEATURES* f = GetFeatures();
  if (!f || kind < ATTACK_MELEE || kind > ATTACK_FIRE) return 0;
  const int32_t shield[3] = {f->corps_a_corps_bouclier, f->charge_bouclier, f->tir_bouclier};
  // The group holds a single upgrade kind, so at most one shield is raised at a time; the charge
  // shield comes straight from the record.
  const int32_t upgrade = lpGroup ? lpGroup->iUpgradeKind : 0;
  if (kind == ATTACK_MELEE && upgrade == 1)
    return RoundAway(static_cast<float>(shield[kind]) * IniVariables.CoefUpgradeMeleeShield);
  if (kind == ATTACK_FIRE && upgrade == 2)
    return RoundAway(static_cast<float>(shield[kind]) * IniVariables.CoefUpgradeFireShield);
  return shield[kind];
}

int32_t Insecte::GetVisibilityRange() {
  const C_INSECT_FEATURES* f = GetFeatures();
  if (!f) return 0;
  if (lpGroup && lpGroup->iUpgradeKind == 4)
    return RoundAway(static_cast<float>(f->VisibilityRange) * IniVariables.CoefUpgradeDetectionDistance);
  return f->VisibilityRange;
}

int32_t Insecte::GetMaxLife() {
  const C_INSECT_FEATURES* f = GetFeatures();
  if (!f) return 0;
  if (lpGroup && lpGroup->iUpgradeKind == 7)
    return RoundAway(static_cast<float>(f->vie) * IniVariables.CoefUpgradeMaxHitPoints);
  return f->vie;
}

// ---------------------------------------------------------------------------------
// Life

void Insecte::RegenerateLife() {
  const C_INSECT_FEATURES* f = GetFeatures();
  if (!f || iLife >= f->vie) return;
  // Counts down by 8 a call and gives one point of life when it runs out. With recuperation_vie at
  // 80, the point is given, ten calls bring the timer from 80 to 0, and the eleventh gives the
  // next. At full life the timer stands still.
  if (iRegenerationTimer <= 0) {
    iRegenerationTimer += f->recuperation_vie;
    ++iLife;
  } else {
    iRegenerationTimer -= 8;
  }
}

void Insecte::UpdateAttackCooldowns() {
  if (status == STATE_DEAD) return;
  // Each cooldown loses 8 a call and stops at 0: 20, 12, 4, 0.
  for (int32_t& c : Cooldowns)
    if (c > 0) c = c > 8 ? c - 8 : 0;
}

void Insecte::ApplyScale() {
  // The unscaled size is taken once, on the first call. Size and speed are then always computed
  // from base values, so repeated calls or moves between surface and anthill do not pile the
  // factors up.
  if (fBaseSize == 0.0f) fBaseSize = fSize;
  const C_INSECT_FEATURES* f = GetFeatures();
  const float range = f ? static_cast<float>(f->portee_tir) : 0.0f;
  if (iSituation < 1) {
    // On the surface the speed stays at its base value; only the size and the fire range take the
    // Outdoor factor.
    fSpeed = fBaseSpeed;
    fSize = fBaseSize * IniVariables.Outdoor;
    iScaledFireRange = HeldToInt(range * IniVariables.Outdoor);
  } else {
    fSpeed = fBaseSpeed * IniVariables.Indoor;
    fSize = fBaseSize * IniVariables.Indoor;
    iScaledFireRange = HeldToInt(range * IniVariables.Indoor);
  }
}

void Insecte::TurnTo(float heading) {
  // A turn already under way is not replaced. Without this test a second call would save the
  // bCanMove of 0 set below, and the insect would stay stuck after turning.
  if (bTurning || SameHeading(AngleCourant[2], heading)) return;
  bSavedCanMove = bCanMove;
  bCanMove = 0;
  bTurning = 1;
  Angle[2] = heading;
}

void Insecte::StepTurn(float step) {
  // Out of view the heading is left alone, except in a network game or during a turn from TurnTo,
  // which has to finish to give the movement back.
  if (!bUnitViewable && !IsNetworkGame() && !bTurning) return;
  AngleCourant[2] = TurnHeadingToward(AngleCourant[2], Angle[2], step);
  if (bTurning && SameHeading(AngleCourant[2], Angle[2])) {
    bTurning = 0;
    bCanMove = bSavedCanMove;
  }
}

void Insecte::Metamorphose() {
  if (!lpInsecteTypes) return;
  // Asks for the class record directly. Through GetFeatures the second growth step would start
  // from the already grown copy, and the growth would compound.
  C_INSECT_FEATURES* own = lpInsecteTypes->GetFeatures(iClassIndex);
  if (!own) return;
  int32_t adult = own->ADULT_TYPE_INSECT;
  // The class's adult type comes first, then the insect's own; -1 in both means it does not grow.
  if (adult == -1) adult = m_iAdultTypeInsect;
  if (adult == -1) return;
  C_INSECT_FEATURES* grown = lpInsecteTypes->GetFeatures(adult);
  // An adult class that the class table does not hold (a wrong INI or script value)
  // grows into nothing.
  if (!grown) {
    // The flag limits the message to one per insect, however often growth is tried.
    if (!bUnknownAdultReported) {
      char text[96];
      std::snprintf(text, sizeof text, "Insecte::Metamorphose : classe adulte %d inconnue (classe %d)\n", int(adult),
                    int(iClassIndex));
      WriteLog(text);
      bUnknownAdultReported = 1;
    }
    return;
  }
  // The copy and the two model scales are set up on the first growth step only; later steps reuse
  // them.
  if (!lpOwnFeatures) {
    lpOwnFeatures = new C_INSECT_FEATURES();
    lpOwnFeatures->CopyFrom(*own);
    const DefObjet3D* classModel = FindModelOfClass(iClassIndex);
    const DefObjet3D* adultModel = FindModelOfClass(adult);
    fClassModelScale = classModel ? classModel->fScale : 1.0f;
    fAdultModelScale = adultModel ? adultModel->fScale : 1.0f;
  }
  const float now = static_cast<float>(Time.GetElapsed());
  const int32_t growthTime = own->GROWTH_TIME != 0 ? own->GROWTH_TIME : m_dwGrowthTime;
  // Time and food add up: half the growth time gone and a quarter of the food eaten give 0.75. A
  // growth time of 0 in both the class and the insect leaves growth to food alone, and the sum is
  // held between 0 and 1.
  float t = growthTime != 0 ? (now - static_cast<float>(m_dwDateOfBirth)) / static_cast<float>(growthTime) : 0.0f;
  const int32_t foodNeeded = own->GEN_POWER_FAIM_MAX > 0 ? own->GEN_POWER_FAIM_MAX : m_iGenPowerFaimMax;
  if (foodNeeded > 0) t += static_cast<float>(m_iGenPowerFaimEaten) / static_cast<float>(foodNeeded);
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  lpOwnFeatures->Interpolate(*own, *grown, t);
  // Adds only the rise of the maximum, so wounds are kept: 30 of 50 becomes 40 of 60. The new
  // maximum must be stored afterwards, or the next call would add the same gain again.
  iLife += lpOwnFeatures->vie - m_iCurrentGrowingMaxLife;
  m_iCurrentGrowingMaxLife = lpOwnFeatures->vie;
  fGrowthScale = fClassModelScale + (fAdultModelScale - fClassModelScale) * t;
}

void Insecte::ApplyGrowthScale() {
  if (m_iAdultTypeInsect == -1 || !lpModel) return;
  lpModel->SetScale(fGrowthScale * (iSituation >= 1 ? IniVariables.Indoor : IniVariables.Outdoor));
}

void Insecte::UpdateDrawFlag() {
  // An insect in melee or charging is fully handled even out of view; being in a tunnel overrides
  // both reasons.
  const bool busy = status == STATE_MELEE || status == STATE_CHARGING || bUnitViewable;
  bGestionComplete = busy && !bInTunnel ? 1 : 0;
}

void Insecte::UpdateVisibility() {
  if (!IsNetworkGame()) {
    const int view = GetCurrentState();
    // Outside a network game, an insect inside an anthill cannot be seen from the surface view,
    // nor one on the surface from the anthill view, so the camera is not asked.
    if ((iSituation >= 1 && view == STATE_SURFACE) || (iSituation == 0 && view == STATE_ANTHILL)) {
      bUnitViewable = 0;
      return;
    }
  }
  // The place code names the anthill and the place; a point of the surface, or of a
  // network game, is looked for by the surface camera.
  int32_t code = -1;
  // For example, situation 2 and place 5 give 65541. Situations count anthills from 1, hence the
  // subtraction.
  if (!IsNetworkGame() && iSituation >= 1 && iSituation_Index >= 0) code = (iSituation - 1) * 65536 + iSituation_Index;
  bUnitViewable = IsPointInView(x, y, code) ? 1 : 0;
}

// ---------------------------------------------------------------------------------
// A point in the insect's place

namespace {

constexpr float CORRIDOR_STEP = 0.009708738f;  // 1/103
constexpr float CORRIDOR_START = 0.4f;

// The anthill-local ends of a corridor: the openings of its two junctions. A corridor
// whose ends are not both set yet has its own point at both ends.
void CorridorEnds(const C_AH_PLACE& corridor, float a[2], float b[2]) {
  const C_AH_JUNCTION* first = corridor.GetJunction(0);
  const C_AH_JUNCTION* second = corridor.GetJunction(1);
  // Only DoorX is tested; it stands for both coordinates of the opening.
  const auto set = [](const C_AH_JUNCTION* j) { return j && j->DoorX != C_AH_JUNCTION::NO_DOOR; };
  if (!set(first) || !set(second)) {
    a[0] = b[0] = corridor.x;
    a[1] = b[1] = corridor.y;
    return;
  }
  a[0] = first->DoorX, a[1] = first->DoorY;
  b[0] = second->DoorX, b[1] = second->DoorY;
}

}  // namespace

void Insecte::ChooseTargetInPlace() {
  GroupeDravonel* group = lpGroup;
  if (!group) return;
  // The only member of a group does not wander: it goes idle before any place is looked up.
  if (group->GetMemberCount() == 1) {
    status = STATE_IDLE;
    return;
  }
  C_AH_ANTHILL* anthill = iSituation >= 1 && lpTheAnthills ? lpTheAnthills->GetAnthill(iSituation - 1) : nullptr;
  const C_AH_PLACE* place = anthill ? anthill->GetPlace(iSituation_Index) : nullptr;
  if (!place) return;
  status = STATE_MOVING;
  float px = 0.0f, py = 0.0f;
  if (place->IsRoom()) {
    float r = place->GetRadius();
    // Keeps the wandering within the group's spread in a large room. With Indoor at 1 and a spread
    // of 2, a room of radius 5 is cut to 1.9.
    if (r >= IniVariables.Indoor * group->fSpreadRadius) r = IniVariables.Indoor * (group->fSpreadRadius - 0.1f);
    const int32_t a = group->Random();
    const int32_t b = group->Random();
    // Draws of 0 to 15 are divided by 15, so 0 and 15 give the same direction, while the distance
    // runs from the centre to the full r.
    const float angle = static_cast<float>(a & 15) * TWO_PI_F / 15.0f;
    const float distance = static_cast<float>(b & 15) * r / 15.0f;
    px = anthill->OrigineAH[0] + place->x + distance * std::cos(angle);
    py = anthill->OrigineAH[1] + place->y + distance * std::sin(angle);
  } else {
    float first[2], second[2];
    CorridorEnds(*place, first, second);
    // t runs from 0.4 to about 0.701 (31/103 + 0.4), so the point stays in the middle stretch,
    // away from both openings. When CorridorEnds gives the same point twice, any t yields that
    // point.
    const float t = static_cast<float>(group->Random() & 31) * CORRIDOR_STEP + CORRIDOR_START;
    px = first[0] + t * (second[0] - first[0]) + anthill->OrigineAH[0];
    py = first[1] + t * (second[1] - first[1]) + anthill->OrigineAH[1];
  }
  Destination[0] = SteerTarget[0] = SavedTarget[0] = px;
  Destination[1] = SteerTarget[1] = SavedTarget[1] = py;
  iPauseTimer = 0;
  iSavedState = STATE_IDLE;
}

// ---------------------------------------------------------------------------------
// Animations

const S_ANIM3D* Insecte::RecordOf(int32_t n) const {
  // Two lookups, each checked: the model's animation number gives an index in lpAnimationTable,
  // and that index a record of the engine. Null means the model lacks the animation, which the
  // callers rely on to choose a fallback.
  if (!lpDef || !lpAnimationTable || !lpS3DEngine || !lpS3DEngine->lpAnimations) return nullptr;
  if (n < 0 || n >= lpDef->iNbAnimations) return nullptr;
  const int32_t index = lpAnimationTable[n];
  if (index < 0 || index >= lpS3DEngine->iMaxAnimations) return nullptr;
  return &lpS3DEngine->lpAnimations[index];
}

bool Insecte::HasAnimation(int32_t n) const { return RecordOf(n) != nullptr; }

void Insecte::ClearAnimation() {
  // With no record installed, Animate and FinishAnimation return at once.
  OrdreAnim.anim = nullptr;
  iCurrentAnimation = ANIM_NONE;
}

void Insecte::SetAnimation(int32_t n, int32_t loop, int32_t next) {
  // Death is final: once it plays, no other animation replaces it through this call.
  if (bFreezeAnimations || iCurrentAnimation == ANIM_DEATH) return;
  if (HasMeshLevels()) SetMeshLevelForAnimation(n);
  if (!lpDef || n < 0 || n >= lpDef->iNbAnimations) {
    ClearAnimation();
    return;
  }
  // When the model lacks n, the follow-up plays in its place and is also its own follow-up. If
  // that is missing too, nothing plays, and a failed flight leaves a small speed and turn rate of
  // 0.1.
  if (!HasAnimation(n)) {
    if (next == ANIM_NONE) {
      ClearAnimation();
      return;
    }
    if (!HasAnimation(next)) {
      if (n == ANIM_FLIGHT) {
        fSpeed = 0.1f;
        fTurnRate = 0.1f;
      }
      ClearAnimation();
      return;
    }
    StartAnimation(next, loop, next);
    return;
  }
  StartAnimation(n, loop, next);
}

void Insecte::StartAnimation(int32_t n, int32_t loop, int32_t next) {
  FrameCourante = 0.0f;
  iCurrentAnimation = n;
  OrdreAnim.anim = const_cast<S_ANIM3D*>(RecordOf(n));
  if (loop == 0)
    dwAnimFlags |= ANIMATION_ONCE;
  else
    dwAnimFlags &= ~ANIMATION_ONCE;
  OrdreAnim.Anim_after = next;
  // Speed and turn rate come from the flight or walk record and not from n's own, so an attack
  // animation does not change how fast the insect walks.
  const S_ANIM3D* movement = RecordOf(n == ANIM_FLIGHT ? ANIM_FLIGHT : ANIM_WALK);
  if (n == ANIM_FLIGHT) Vitesse = 1.0f;
  if (movement) {
    fBaseSpeed = RecordSpeed(*movement);
    fTurnRate = RecordTurnRate(*movement);
  }
}

void Insecte::Animate(int32_t ms) {
  if (!lpAnimationTable || !OrdreAnim.anim) return;
  // Cleared before the visibility test, so a hidden insect does not keep the flag from an earlier
  // tick.
  bMoved = 0;
  if (!IsShown()) return;
  const S_ANIM3D& record = *OrdreAnim.anim;
  const bool once = (dwAnimFlags & ANIMATION_ONCE) != 0;
  const int32_t next = OrdreAnim.Anim_after;
  const float elapsed = static_cast<float>(ms);
  // A record with neither spline nor strip has no end to wait for, so a one-shot goes straight to
  // its follow-up.
  if (!(record.iFlags & (RECORD_SPLINE | RECORD_STRIP)) && once && next != ANIM_NONE) {
    SetAnimation(next, 1, ANIM_NONE);
    return;
  }
  if (record.iFlags & RECORD_SPLINE) {
    const float period = RecordSplinePeriod(record);
    const int32_t before = static_cast<int32_t>(FrameCourante);
    // A period of 0 or less advances nothing.
    if (period > 0.0f) FrameCourante += elapsed * Vitesse / period;
    const int32_t n = record.iNbFrames;
    if (n < 2) {
      // A spline of fewer than two frames holds its first.
      FrameCourante = 0.0f;
    } else if (FrameCourante >= static_cast<float>(n - 1)) {
      if (!once) {
        const float span = static_cast<float>(n - 1);
        // Drops whole passes at once, so a long tick is handled: with 10 frames the span is 9, and
        // 20.5 becomes 2.5.
        FrameCourante -= span * std::floor(FrameCourante / span);
      } else if (next != ANIM_NONE) {
        SetAnimation(next, 1, ANIM_NONE);
        // The return is needed: SetAnimation has installed another record and reset the frame,
        // while record still refers to the old one.
        return;
      } else {
        // A one-shot without follow-up holds here. With 10 frames the counter stays at 8, and
        // since the engine is given the counter plus one, frame 9 is shown. For an insect that
        // does not fly, this also ends the dying animation.
        FrameCourante = static_cast<float>(n - 2);
        if (!bFlying) bDyingAnimation = 0;
      }
    }
    const int32_t after = static_cast<int32_t>(FrameCourante);
    // The mesh is touched only when the whole frame number changes, not on every tick.
    if (after != before && lpModel && record.lpAnimation) {
      V3e_Object_Set_Frame(lpModel->lpObject, record.lpAnimation, static_cast<float>(after + 1));
      lpModel->ApplyScale();
      UpdateAbdomenScale();
    }
  }
  if (record.iFlags & RECORD_STRIP) {
    const float period = RecordStripPeriod(record);
    const int32_t before = static_cast<int32_t>(FrameCouranteMap);
    if (period > 0.0f) FrameCouranteMap += elapsed * Vitesse / period;
    const int32_t after = static_cast<int32_t>(FrameCouranteMap);
    // The strip takes the number of frames passed, so it must be called before the wrap below:
    // 63.5 to 65.2 is 2 frames, and the counter then becomes 1.2.
    if (after != before) AnimateTextureStrip(after - before);
    if (FrameCouranteMap >= 64.0f) {
      if (!once) {
        FrameCouranteMap -= 64.0f;
      } else if (next != ANIM_NONE) {
        SetAnimation(next, 1, ANIM_NONE);
        return;
      } else {
        FrameCouranteMap = 63.0f;
        // A flyer's model is placed here and the method left, so bDyingAnimation is not cleared
        // for it.
        if (bFlying) {
          if (lpModel) {
            lpModel->SetMatrix(&ModelMatrix);
            lpModel->SetPosition(x, y, z);
          }
          return;
        }
        bDyingAnimation = 0;
      }
    }
  }
  if (!bFlying) {
    // The tilt rate is in radians per ms: at 0.002, a tick of 50 ms turns by at most 0.1 radian.
    const float e = elapsed * RecordTiltSpeed(record);
    const float pitch = StepToward(AngleCourant[0], Angle[0], e);
    const float roll = StepToward(AngleCourant[1], Angle[1], e);
    if (pitch != AngleCourant[0] || roll != AngleCourant[1]) {
      AngleCourant[0] = pitch;
      AngleCourant[1] = roll;
      bMoved = 1;
      // Rebuilt before the model is placed below, so the model takes this tick's tilt.
      BuildRotationMatrix();
    }
  }
  if (lpModel) {
    lpModel->SetMatrix(&ModelMatrix);
    lpModel->SetPosition(x, y, z);
  }
}

void Insecte::FinishAnimation() {
  if (!lpAnimationTable || !OrdreAnim.anim) return;
  const S_ANIM3D& record = *OrdreAnim.anim;
  if (record.iFlags & RECORD_SPLINE) {
    const int32_t n = record.iNbFrames;
    // Jumps to the state a finished one-shot holds in Animate: counter n - 2, shown frame n - 1,
    // strip at 63. The follow-up is not started.
    FrameCourante = static_cast<float>(n >= 2 ? n - 2 : 0);
    if (lpModel && record.lpAnimation && n >= 1)
      V3e_Object_Set_Frame(lpModel->lpObject, record.lpAnimation, static_cast<float>(n - 1));
  }
  if (record.iFlags & RECORD_STRIP) FrameCouranteMap = 63.0f;
  if (lpModel) {
    lpModel->SetMatrix(&ModelMatrix);
    lpModel->SetPosition(x, y, z);
  }
}
