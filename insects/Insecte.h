// One living insect: a body with a class, a group, life, three attack cooldowns, a
// target, a state, its animations and the bookkeeping of its growth into an adult.
#pragma once
#include <cstdint>

#include "core/LinesAhead.h"
#include "insects/Unit3D.h"

class C_INSECT_FEATURES;
class GroupeDravonel;
struct S_ANIM3D;

// Animation numbers of the insect models.
enum { ANIM_WALK = 0, ANIM_STAND = 1, ANIM_DEATH = 2, ANIM_STRIKE = 3, ANIM_FLIGHT = 5, ANIM_NONE = 0xFFFF };
// Attack kinds.
enum { ATTACK_MELEE = 0, ATTACK_CHARGE = 1, ATTACK_FIRE = 2 };
// Animation flag: the current animation plays once.
enum { ANIMATION_ONCE = 8 };
// A steer target x that means none.
constexpr float NO_STEER_TARGET = -32768.0f;

class Insecte : public Unit3D {
 public:
  explicit Insecte(DefObjet3D* definition);
  // Deletes the own features.
  ~Insecte() override;

  // Death (insects/InsecteDamage.cpp): leaves the group and its place, hands the
  // body to the engine's dead-body list and turns to state 4.
  virtual void Die();
  // Caches the hunger period of the current features.
  virtual void ReloadFeatures();
  // The kinds whose abdomen shows their state scale it again after each new frame of
  // their model's animation; nothing for the others.
  virtual void UpdateAbdomenScale() {}

  int32_t GetType() const { return iClassIndex; }
  int32_t GetModelKind() const;
  // The own features during a metamorphosis, else the class's.
  C_INSECT_FEATURES* GetFeatures();

  // Effective values under the group's upgrade and blood lust.
  int32_t GetAttackPower(int32_t attackKind);
  int32_t GetShield(int32_t attackKind);
  int32_t GetVisibilityRange();
  int32_t GetMaxLife();

  // One member step of the group, which stands for 8 steps of 50 ms.
  void RegenerateLife();
  void UpdateAttackCooldowns();
  // Speed, size and fire range for the scene the insect is in.
  void ApplyScale();
  // An on-the-spot turn: TurnTo starts it, StepTurn advances it.
  void TurnTo(float heading);
  void StepTurn(float step);
  // Growth toward the adult class.
  void Metamorphose();
  void ApplyGrowthScale();
  void UpdateDrawFlag();
  // Seen only from the view it stands in (anthill or surface, outside a network
  // game), when the camera of that view has its point on view.
  void UpdateVisibility();

  // Movement (insects/InsecteMovement.cpp): one step of a ground insect toward its
  // next position, for the group's full update.
  void Move();
  // The step vector and its distance D from the current position.
  float ComputeStep(float* vx, float* vy);
  void CheckArrival(float d);
  float ComputeSpeed(float d, float* vx, float* vy);
  void ApplyStep(float speed, float d, float vx, float vy);
  void UpdatePause();
  void ChooseWanderPoint();
  // A point inside the insect's anthill place for it to walk to: around the centre of
  // a room, along the middle of a corridor. A lone member only stands still.
  void ChooseTargetInPlace();
  // The ground's attitude and height at the next position (the body's own form
  // poses it where it stands).
  void UpdateGroundHeight();
  // Contacts, water and terrain obstacles (insects/InsecteContacts.cpp).
  // A shown model is hidden while the insect walks in a tunnel.
  void UpdateHiddenModel();
  void HandleContacts();
  void HandleContactsBig();
  void AvoidObstacles();
  bool IsCellBlocked();
  // True when the insect stood inside the obstacle ahead (it is put on its rim).
  bool AvoidTerrainObstacle();
  // The other's melee blow, then its charge, when it aims at this insect; false when
  // this one died of them.
  bool SufferBlowsOf(Insecte* other);
  void SeparateFrom(Insecte* other);
  void MeleeHit(Insecte* target);
  void ChargeHit(Insecte* target);
  void SetPositionChecked(float px, float py);

  // Blows and death (insects/InsecteDamage.cpp). Each damage operation returns the
  // damage of the blow.
  int32_t ComputeDamage(int32_t kind, Insecte* target);
  int32_t Attack(int32_t kind, Insecte* target, int32_t targetCamp);
  int32_t DealDamage(int32_t kind, Insecte* target, int32_t targetCamp, bool apply);
  int32_t ReceiveAttack(int32_t kind, int32_t impact, int32_t power, int32_t attackerCamp,
                        GroupeDravonel* attackerGroup);
  int32_t TakeDamage(int32_t kind, int32_t impact, int32_t power, int32_t attackerCamp, bool apply,
                     GroupeDravonel* attackerGroup);
  void Kill();
  int32_t GetDeathSound() const;
  void AddPreyFoodToStock(int32_t foodValue);
  // The impact of an attack kind under the current features; 0 without features.
  int32_t GetImpact(int32_t kind);

  // Animations.
  void SetAnimation(int32_t n, int32_t loop, int32_t next);
  void ClearAnimation();
  int32_t GetAnimation() const { return iCurrentAnimation; }
  void Animate(int32_t ms);
  void FinishAnimation();

  HOT_FIELDS_BEGIN
  // What a group's step reads of every member at every step: position, situation, tree
  // leaf, flight slot, state, smoothing, turn and, on the last step of a frame, the
  // class and adult class its growth looks up.
  static constexpr auto StepFields() {
    return HotFields<Insecte>(
        STEP_LINE_BUDGET, HOT_FIELD(Insecte, x), HOT_FIELD(Insecte, y), HOT_FIELD(Insecte, z),
        HOT_FIELD(Insecte, iSituation), HOT_FIELD(Insecte, lpQspSquare), HOT_FIELD(Insecte, iFlyerSlot),
        HOT_FIELD(Insecte, status), HOT_FIELD(Insecte, iClassIndex), HOT_FIELD(Insecte, iUpdateSituation),
        HOT_FIELD(Insecte, StepIncrement), HOT_FIELD(Insecte, bSkipUpdate), HOT_FIELD(Insecte, bTurning),
        HOT_FIELD(Insecte, fTurnRate), HOT_FIELD(Insecte, m_iAdultTypeInsect));
  }
  // What a perception reads of a seen band's leader: its features, or its class when
  // it has none of its own.
  static constexpr auto LookFields() {
    return HotFields<Insecte>(LOOK_LINE_BUDGET, HOT_FIELD(Insecte, lpOwnFeatures), HOT_FIELD(Insecte, iClassIndex));
  }
  HOT_FIELDS_END
  // The lines the lists above may lie on: the step's fields lie on the body's first
  // line and three lines together further on; what a perception reads of a leader,
  // on one.
  static constexpr size_t STEP_LINE_BUDGET = 4;
  static constexpr size_t LOOK_LINE_BUDGET = 1;
  // Asks the memory for the lines of a group's step, so that they come while the group
  // before it steps.
  [[gnu::always_inline]] void PrefetchStep() const { AskForLines<StepFields()>(this); }

  // The group's helpers: its world index (8193 without a group), and whether its
  // camp is not allied to a camp.
  int32_t GetGroupIndex() const;
  bool IsEnemyOfCamp(int32_t camp) const;
  // The group's pick mark (false without a group), and whether the group's flying
  // icon exists and can be used.
  bool GetGroupShowFlag() const;
  void SetGroupShowFlag(bool flag);
  bool IsGroupIconEnabled() const;

  // Read for every member at every step (smoothing, turn, hunger, health, growth), and
  // for a neighbour's leader at every perception: kept first, together and beside the
  // body's state, down to the growth's fields.
  C_INSECT_FEATURES* lpOwnFeatures = nullptr;
  int32_t iClassIndex = 110;
  float fHunger = 0.0f;
  float fHungerPeriod = 0.0f;
  uint8_t bTurning = 0;
  uint8_t bFlying = 0;
  // The smoothing: the situation at the start of the group's full update, the
  // per-step increment toward the next position, and a member step to skip. Before
  // the first full update nothing is recorded and nothing has changed.
  static constexpr int32_t NO_SITUATION_RECORDED = -1000;
  int32_t iUpdateSituation = NO_SITUATION_RECORDED;
  float StepIncrement[3] = {0.0f, 0.0f, 0.0f};
  uint8_t bSkipUpdate = 0;
  float fTurnRate = 0.0f;
  int32_t iLife = 0;
  GroupeDravonel* lpGroup = nullptr;
  uint8_t bBigShooter = 0;
  int32_t m_iAdultTypeInsect = -1;
  int32_t m_dwGrowthTime = 0;
  int32_t m_dwDateOfBirth = 0;
  float fGrowthScale = 0.0f;
  float fClassModelScale = 0.0f;
  float fAdultModelScale = 0.0f;
  int32_t m_iGenPowerFaimMax = 0;
  int32_t m_iGenPowerFaimEaten = 0;
  int32_t m_iCurrentGrowingMaxLife = 0;
  int32_t dwAnimFlags = 0;
  struct {
    S_ANIM3D* anim = nullptr;
    int32_t Anim_after = ANIM_NONE;
  } OrdreAnim;
  int32_t iCurrentAnimation = ANIM_NONE;
  Insecte* dwInsectCible = nullptr;
  float NextPosition[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float fSpeed = 0.0f;
  float fBaseSpeed = 0.0f;
  float fBaseSize = 0.0f;
  int32_t iScaledFireRange = 0;
  float AnimValues[3] = {0.0f, 0.0f, 0.0f};
  int32_t iWayPointIndex = -1;
  uint8_t bNewMove = 0;  // a new destination: take the group's current waypoint
  uint8_t bCanMove = 1;
  uint8_t bHoldsDoor = 0;  // stands in a doorway, blocking it
  uint8_t bSavedCanMove = 1;
  uint8_t bDyingAnimation = 0;
  uint8_t bBigInsect = 0;
  uint8_t bPushed = 0;
  float Destination[2] = {0.0f, 0.0f};
  float SteerTarget[2] = {0.0f, 0.0f};
  float SavedTarget[2] = {0.0f, 0.0f};
  float Velocity[2] = {0.0f, 0.0f};
  int32_t iPauseTimer = 0;
  int32_t iAvoidSide = 0;
  int32_t iSavedState = 0;
  int32_t iChargeCounter = 0;
  int32_t Cooldowns[3] = {0, 0, 0};
  int32_t iRegenerationTimer = 0;
  float fFlightSpan = 8.0f;
  uint8_t bLandingRequest = 0;
  uint8_t bTakeOffPending = 0;
  uint8_t bFlyer = 0;
  uint8_t bHold = 0;
  int32_t iLastAttackerCamp = -1;
  int32_t iDeathCause = 0;

 private:
  // An adult class outside the class table is reported once.
  uint8_t bUnknownAdultReported = 0;

  void StartAnimation(int32_t n, int32_t loop, int32_t next);
  const S_ANIM3D* RecordOf(int32_t n) const;
  bool HasAnimation(int32_t n) const;
};

// The camp of an insect's group, -1 outside a group.
int32_t CampOf(const Insecte* m);
// A fighting state: melee, shooting or charging.
constexpr bool IsFighting(int32_t state) {
  return state == STATE_MELEE || state == STATE_SHOOTING || state == STATE_CHARGING;
}
