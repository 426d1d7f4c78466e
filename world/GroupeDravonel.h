// The base of every group of insects: a band of insects of one class that moves,
// fights, eats and takes orders together. Every group kind fills the same family of
// virtual operations; the kinds are made only by CreateGroup (world/GroupCreation.h).
#pragma once
#include <cstdint>
#include <memory>

#include "core/SlotList.h"
#include "insects/WayPoint.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupMemberList.h"
#include "world/NetworkedObject.h"
#include "world/ObjetMonde.h"

class C_AH_ANTHILL;
class C_INSECT_FEATURES;
struct S_ANTHILL_ROUTE;
class ElementGroupe;
class Insecte;
class GroupeCombattantesDravonel;
class GroupeInsectesVolants;
class GroupOfPets;

enum {
  TARGET_LIST_SIZE = 32,
  REFLEX_MEMORY_STEPS = 40,
};

// The idle states of a group, and two states the computer players look for: a princess
// group in her special state, which they never send to a fight, and a threatening group.
enum {
  STATE_NONE = 0,
  STATE_WANDER = 9,
  STATE_GUARD = 10,
  STATE_HOLD = 11,
  STATE_PRINCESS = 15,
  STATE_THREATENING = 21
};

// The kinds of a group's movement plan.
enum { PLAN_FOLLOW = 1, PLAN_GO = 3, PLAN_GUARD = 5, PLAN_WANDER = 6, PLAN_HOLD = 7 };
// A member's movement state, and the way point of a group that aims at none.
enum { MOVE_PENDING = 1, MOVE_FOLLOW = 2, MOVE_STILL = 4, NO_WAYPOINT_AIMED = 2048 };

// What killed the members of a group that KillAllMembers kills.
enum { DEATH_BY_BLOOD_LUST = 1, DEATH_BY_HUNGER_OR_WINTER = 2, DEATH_BY_SCENARIO = 4 };

// The widest wander radius a group takes from a message or a save: beyond every map and
// anthill, and small enough for the hold's wandering to scale it in whole numbers.
constexpr float MAX_WANDER_RADIUS = 1000000.0f;
inline bool IsWanderRadius(float r) { return r >= 0.0f && r <= MAX_WANDER_RADIUS; }

class GroupeDravonel : public cNetworkedObject, public ObjetMonde {
 public:
  explicit GroupeDravonel(const S_GROUP_CREATION* record);
  ~GroupeDravonel() override;

  // --- The family of virtual operations, in slot order. ---
  // 0, 1: the networked-object part.
  void GetNetworkId(uint8_t address[NETWORK_ADDRESS_SIZE]) const override;
  bool ProcessMessages() override;
  // 2: nothing in any kind.
  virtual void SpecificHook() {}
  // 3: creates the members and places the group; nothing in the base.
  virtual void CreateMembers(S_GROUP_CREATION* record);
  // 4 to 10: the gauges.
  virtual void UpdateAgressivite(float value);
  virtual void UpdateStress(float value);
  virtual void ComputeAgressiviteVariation();
  virtual void ComputeStressVariation();
  virtual void IncreaseHunger(int32_t ms);
  virtual void ReloadMembersFeatures();
  virtual void FeedMembers(float amount);
  // 11: the reflexes (flee, reflex attack).
  virtual void Evaluate();
  // 12 to 15: the orders.
  virtual void ExecuteCodedAction();
  virtual int32_t ChooseCurrentAction();
  virtual void SetDefaultAction();
  virtual void SetCodedAction(int32_t code, int32_t level, float a, float b, uint8_t c);
  // 16 to 35: moves and order starts.
  virtual void MoveTo(float x, float y, uint8_t c);
  virtual void StartMoveTo(cCodedAction* action);
  virtual void StartGoToPlace(cCodedAction* action);
  virtual void FollowTarget(int32_t approach, uint8_t c);
  virtual void StartAttack(cCodedAction* action);
  virtual void WanderAt(float x, float y);
  virtual void StartPatrol(cCodedAction* action);
  virtual void GuardAt(float x, float y);
  virtual void StartGuard(cCodedAction* action);
  virtual void Flee();
  virtual void StartFlee(cCodedAction* action);
  virtual void StartJoin(cCodedAction* action);
  virtual void Stop();
  virtual void StartIdle(cCodedAction* action);
  virtual bool DoSpecificAction() { return false; }
  virtual void StartSpecificAction(cCodedAction* action);
  virtual void StartBoard(cCodedAction* action);
  virtual void StartUnboard(cCodedAction* action);
  virtual void StartMoveToReact(cCodedAction* action);
  virtual void StartJoinTimed(cCodedAction* action);
  // 36 to 48: order steps; true when the order is finished.
  virtual bool StepMoveTo(cCodedAction* action);
  virtual bool StepGoToPlace(cCodedAction* action);
  virtual bool StepAttack(cCodedAction* action);
  virtual bool StepPatrol(cCodedAction*) { return false; }
  virtual bool StepGuard(cCodedAction*) { return false; }
  virtual bool StepFlee(cCodedAction* action);
  virtual bool StepJoin(cCodedAction* action);
  virtual bool StepIdle(cCodedAction*) { return false; }
  virtual bool StepSpecificAction(cCodedAction*) { return true; }
  virtual bool StepBoard(cCodedAction* action);
  virtual bool StepUnboard(cCodedAction* action);
  virtual bool StepMoveToReact(cCodedAction* action) { return StepMoveTo(action); }
  virtual bool StepJoinTimed(cCodedAction* action);
  // 49 to 55: destinations, paths and the anthill's door.
  virtual void SetDestination(float x, float y, uint8_t arriveFlag, uint8_t keepTargets);
  virtual void SetDestination2(float x, float y, uint8_t arriveFlag, uint8_t keepTargets) {
    SetDestination(x, y, arriveFlag, keepTargets);
  }
  virtual void FollowWaypoints(int32_t approach);
  virtual void SetIdleWander(float x, float y);
  virtual void SetGuardState(float x, float y);
  virtual void LeaveAnthill(int32_t anthill);
  virtual void EnterAnthill(int32_t anthill, int32_t place);
  // 56 to 58: following another group.
  virtual bool SetFollowedGroup(int32_t id);
  virtual void StartFollowGroup(cCodedAction* action);
  virtual bool StepFollowGroup(cCodedAction* action);

  // --- Orders. ---
  // The entry of every giver of orders but the group's own reflexes.
  void GiveOrder(int32_t code, int32_t level, float a, float b, uint8_t c);
  // Runs the start or step operation of an order's code; the step's result, false
  // for a code without one.
  bool RunStep(cCodedAction* action);
  // False for a code without a start operation.
  bool RunStart(cCodedAction* action);
  // The close of a kind's own step of its order: a finished order is recorded and its
  // level cleared (null); otherwise the order chosen now, or null when it is the one
  // last started. The caller starts it and remembers it in LastActionDone.
  cCodedAction* NextOrderToStart(const cCodedAction* action, bool done);
  void ClearAllCodedActions();
  // The opening of every kind's constructor: its kind bit, the size its leader's
  // features allow, and the creation record's point (when there is a record).
  void TakeKindAndPlace(int32_t kindBit, const S_GROUP_CREATION* record);
  // Stores an order at its level, its time now, as new; its extra word is 0.
  cCodedAction& StoreOrder(int32_t code, int32_t level, float a, float b, uint8_t c);
  void ClearCurrentCodedAction();
  void ClearCodedActionCode(int32_t code);
  void ClearArmyAndPlayerOrders();
  void ClearLevel(int32_t level);
  // Null outside 0..10.
  cCodedAction* GetCodedAction(int32_t level);
  cCodedAction* CurrentCodedAction() { return GetCodedAction(iCurrentAction); }
  cCodedAction* GetScenarioAction() { return &Actions[LEVEL_SCENARIO]; }
  bool HasScenarioAction() const { return !Actions[LEVEL_SCENARIO].IsEmpty(); }
  int32_t GetLastDoneCode() const { return iLastCodeDone; }
  // The level-1 order, null when empty.
  cCodedAction* GetColonyOrder() { return Actions[LEVEL_COLONY].IsEmpty() ? nullptr : &Actions[LEVEL_COLONY]; }
  void ReissueMove();
  bool IsSameReflexOrder(const cCodedAction& order) const;
  bool IsTargetStale(int32_t id) const;
  // The two reflexes of Evaluate.
  bool CheckFlee();
  void ReflexAttack();
  bool IsCodeActionAllowed() const { return bCodeActionAllowed != 0; }
  void SetCodeActionAllowed(int32_t allowed) { bCodeActionAllowed = allowed ? 1 : 0; }

  // --- Members. ---
  ElementGroupe* LeaderInsect() const { return Members.Leader(); }
  int32_t GetMemberCount() const { return Members.GetCount(); }
  // The leader's class features; null for an empty group.
  const C_INSECT_FEATURES* LeaderFeatures() const;
  // Puts the member in the list and makes it this group's; its slot, or NO_SLOT when
  // the list is full (the caller keeps the member).
  int32_t AddMember(ElementGroupe* member);
  // The shared member creation of every kind, with the kind's insect class: `count`
  // insects (at most what the list holds), then the group at their centre.
  template <class T>
  void CreateMembersOf(S_GROUP_CREATION* record);
  void DeleteMembers();
  void ScatterMembersAtStart();
  void SnapPositions();
  void KillAllMembers();
  void KillAndHideAllMembers(bool toOrigin);
  void CollectMembers();
  void MetamorphoseMembers();

  // --- Targets. ---
  void ClearTargets();
  void ClearOrderTargets();
  void AddTarget(int32_t id);
  void AddOrderTarget(int32_t id);
  // Every member aiming at the insect drops it and stops where it stands.
  void ForgetTargetInsect(const Insecte* insect);
  int32_t FindBestTarget();
  bool CanMergeWith(int32_t id) const;
  bool MergeWith(int32_t id);
  bool DoMerge(int32_t id);
  void RemoveFromWorld();

  // --- Accessors. ---
  ArmeeDravonel* GetArmy() const;
  bool IsLethalWinter() const { return BLethalWinter != 0; }
  void SetLethalWinter(int32_t v) { BLethalWinter = v; }
  void SetLethalHunger(int32_t v) { BLethalHunger = v; }
  void SetAgressivite(float v) { Agressivite = v; }
  int32_t GetStrength() const;
  int32_t GetPanicLevel() const;
  int32_t GetAttackLevel() const;
  int32_t GetAttackRavenousLevel() const;
  bool IsReadyForPickUp(const GroupeDravonel* carrier) const;
  bool IsFighterGroup() const { return HasKindFlag(KIND_FIGHTERS); }
  bool IsWorkerGroup() const { return HasKindFlag(KIND_WORKERS); }
  // The group as a pets' group, null for any other kind (the breeding rooms ask it of
  // their groups each frame).
  virtual GroupOfPets* AsPets() { return nullptr; }

  // --- The world manager's per-step calls. ---
  void UpdatePosition() override;
  // The range its leader insect sees at, with the upgrades, and the plain one of its
  // features; a group without members sees nothing.
  float GetVisibilityRange() const;
  float GetFeatureVisibilityRange() const;
  bool IsMasked() const { return bMasked != 0; }
  // --- The gauges (world/GroupGauges.cpp). ---
  void PerceiveFriend(GroupeDravonel* other);
  void PerceiveEnemy(GroupeDravonel* other);
  // Takes the closest of the enemies seen since the perception began that it may fight,
  // once they have all been seen (PerceiveEnemy leaves that choice pending when it reads
  // other groups' members); forgets them after.
  void SettleClosestEnemy();
  // Forgets the enemies pending that choice, unchecked, and this group as another's
  // pending one: the perception starts again or the group goes.
  void ForgetClosestCandidates();
  void EndPerception();
  void UpdateGlobalHealth();
  void UpdateHungerState();
  // What was not found of the amount.
  int32_t TakeFoodFromStocks(int32_t amount);
  void CheckStarvingDeath(int32_t camp);
  void StartBloodLust();
  void DoStartBloodLust();
  void UpdateBloodLust(int ms);
  // The full update, once every eight steps on the group's turn.
  void Update(int ms);
  // The army's slowest (indoor-scaled below the surface) or the leader's speed, raised
  // by blood lust.
  float GetSpeed() const;
  void UpdateMember(ElementGroupe* member);
  void UpdateIdleWander();
  void UpdateHoldWander();
  void MoveMembers(int ms);
  void StepMembers(int ms);
  void ComputeBarycentre();
  void RecoverFromBlocking();
  // A group stuck at still water: a way round it, or back to its shore.
  void Unstick();
  // An order or a merge sent to every machine and applied at its execution turn.
  void SendOrderMessage(int32_t code, int32_t level, float a, float b, uint8_t c);
  void SendMergeMessage(int32_t id);
  void SmoothMembers();
  void SmoothGroup();
  HOT_FIELDS_BEGIN
  // What the schedule's step reads of every band at every step: its kind and state,
  // its member list, its blood lust, its smoothing and position, and its lights.
  static constexpr auto StepFields() {
    return WithMemberFields(
        HotFields<GroupeDravonel>(STEP_LINE_BUDGET, HOT_FIELD(GroupeDravonel, dwObjectType),
                                  HOT_FIELD(GroupeDravonel, Id), HOT_FIELD(GroupeDravonel, mort),
                                  HOT_FIELD(GroupeDravonel, lpGroup), HOT_FIELD(GroupeDravonel, lpArmy),
                                  HOT_FIELD(GroupeDravonel, iSituation), HOT_FIELD(GroupeDravonel, bIsInBloodLust),
                                  HOT_FIELD(GroupeDravonel, PositionStep), HOT_FIELD(GroupeDravonel, Position),
                                  HOT_FIELD(GroupeDravonel, Barycentre), HOT_FIELD(GroupeDravonel, dwLightsTime),
                                  HOT_FIELD(GroupeDravonel, bLightsOn)),
        offsetof(GroupeDravonel, Members), GroupMemberList::WalkFields());
  }
  // What a perception reads of a band it sees: whether it is masked, its caste, what
  // its strength is made of (health, size and its leader).
  static constexpr auto LookFields() {
    return WithMemberFields(HotFields<GroupeDravonel>(
                                LOOK_LINE_BUDGET, HOT_FIELD(GroupeDravonel, bMasked), HOT_FIELD(GroupeDravonel, iCaste),
                                HOT_FIELD(GroupeDravonel, iHealth), HOT_FIELD(GroupeDravonel, MaxUnitInGroup)),
                            offsetof(GroupeDravonel, Members), GroupMemberList::LeaderFields());
  }
  HOT_FIELDS_END
  // The lines the lists above may lie on. The step's fields lie on nine lines spread
  // over the band (gathering them beside the member slots measured the same); what a
  // perception reads of a seen band is kept on one line, as each line is a wait for
  // every neighbour of every perception.
  static constexpr size_t STEP_LINE_BUDGET = 9;
  static constexpr size_t LOOK_LINE_BUDGET = 1;
  // Asks the memory early for the lines of the schedule's step. Always inline, as every
  // helper that only reads ahead: the compiler drops a call to one as a call without
  // effect.
  [[gnu::always_inline]] void PrefetchStep() const { AskForLines<StepFields()>(this); }

  void UpdateMorale(const bool flags[4]);
  // Experience toward an upgrade.
  void RegisterHit(int32_t amount);

  // --- Attack targets of the members (world/OrderHandlers.cpp). ---
  void AssignMemberTargets();
  void ResetMemberTargets();
  void UpdateMemberFights();
  bool CanSeeTarget(int32_t id);
  // 0 walk, 1 charge, 2 fire.
  int32_t ChooseApproach();
  void PruneTargets();

  // --- Paths, the anthill's door and placement (world/GroupPlacement.cpp). ---
  // Puts the group at the centre of its members (the sums of their x and y over n).
  void PlaceAtStart(float sumX, float sumY, int32_t n);

  // --- Paths, anthill entry and placement (world/GroupPaths.cpp). ---
  // Plans a move of a plan type (1 follow the target, 3 go, 5 guard, 6 wander, 7 hold)
  // to (x, y) or to a target object: straight on the surface, along a route through an
  // anthill, to an anthill's entrance and in, or out and on.
  void PlanMove(int32_t type, float x, float y, int32_t target, int32_t approach, uint8_t flag, uint8_t arriveFlag);
  // The plan's final leg, now.
  void OnMoveFinished();
  // After the group was put in or out of an anthill: the last plan again.
  void ReplayLastPlan();
  // The plan put off while the group was busy; true when it ran.
  bool RunDeferredPlan();
  // Per full update, in this order.
  void UpdateTarget();
  void UpdateWaypoints();
  // The members step along the waypoints; the lowest index one still walks to (2048
  // when none).
  int32_t StepWaypoints();
  // The next waypoint is a door: its keepers are attacked or the order restarts; false
  // for a door without keepers, which is open.
  bool DoorReached(const WAYPOINT* point);
  void EnterAnthillByBlock();
  void HideNearTunnel(ElementGroupe* member);
  void PlaceAt(float x, float y, int32_t place);
  void RemoveFromLocation();
  // Fills the waypoints from an anthill's route between two places.
  void BuildAnthillRoute(C_AH_ANTHILL* anthill, const S_ANTHILL_ROUTE& route);

  CWayPoint WayPoint{this};
  // A plan put off while the group was inside an anthill or in a tunnel.
  struct {
    int32_t type = 0;
    float x = 0.0f, y = 0.0f;
    int32_t target = WORLD_ID_NONE;
    int32_t approach = 0;
    uint8_t flag = 0;
  } DeferredPlan;

  // --- Fields. ---
  GroupeCombattantesDravonel* lpFighterPart = nullptr;
  GroupeInsectesVolants* lpFlightPart = nullptr;
  // What a perceiving neighbour reads of this group, kept beside the member slots: the
  // masked state (set until the members' bodies exist), the caste, and what its
  // strength is made of (health, size and the leader).
  uint8_t bMasked = 0;
  int32_t iCaste = 0;
  int32_t iHealth = 100;
  int32_t MaxUnitInGroup = MAX_GROUP_MEMBERS;
  GroupMemberList Members{this};

  uint8_t Position_a_recalculer = 1;
  uint8_t Previous_Position_a_recalculer = 0;
  uint8_t FirstGlobalHealthUpdate = 1;
  uint8_t bMembersGestionComplete = 0;
  uint8_t bIsInBloodLust = 0;
  uint32_t dwBloodLustTimer = 0;
  int32_t iBloodLustIconStep = -1;
  int32_t bCodeActionAllowed = 1;
  float AgressiviteVariation = 0.0f;
  float StressVariation = 0.0f;

  cCodedAction Actions[NB_ORDER_LEVELS];
  int32_t iCurrentAction = 0;
  cCodedAction LastActionDone;
  int32_t iLastCodeDone = 0;
  int32_t iFollowingGroupID = -1;
  uint8_t bFollowMe = 0;
  uint8_t bIsFollowing = 1;
  float Agressivite = 0.0f;
  float fAgrFloorIdle = 10.0f;
  float fAgrFloorHold = 20.0f;
  uint32_t dwStarvingTime = 0;
  uint32_t dwLastHungerTime = 0;
  float fSpeed = 0.0f;
  int32_t BLethalWinter = 1;
  int32_t BLethalHunger = 1;
  int32_t HigherWayPoint = -1;
  float fFlyingSpeed = 0.0f;  // read by the armies and the computer player

  int32_t iReserved = 0;
  int32_t iObjectiveKind = -1;
  float NextPosition[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float PositionStep[3] = {0.0f, 0.0f, 0.0f};
  int32_t iLevelOfOrder7 = -1;
  float PlanX = 0.0f;
  float PlanY = 0.0f;
  uint8_t bPathEndsInTransition = 0;
  uint8_t bPlaced = 0;
  int32_t iPlanType = 0;
  int32_t iPlanTarget = WORLD_ID_NONE;
  int32_t iPlanApproach = 0;
  uint8_t bBlocked = 0;
  uint8_t bPlanFlag = 0;
  int32_t iUpgradeKind = -1;
  int32_t iHitCount = 0;
  int32_t iExperience = 0;
  int32_t iTargetPlace = -1;
  uint8_t bInTunnel = 0;
  uint8_t bPlanDeferred = 0;
  uint8_t bPathStarted = 0;
  uint8_t bNewOrder = 0;
  float Stress = 0.0f;
  float fWalkingSpeed = 0.0f;  // read by the armies and the computer player
  WorldIdRef iTargetID{this};
  int32_t bRetarget = 1;
  int32_t iMoveKind = 0;
  int32_t iBlockingCell = -1;
  int32_t iStuckCounter = 2;
  int32_t iBlockedCountdown = 0;
  uint8_t bBlockedByWater = 0;
  int32_t iWanderPause = 0;
  int32_t iState = STATE_NONE;
  int32_t iPendingState = 0;
  int32_t iTurnSteps = 0;
  float fTurnSign = 1.0f;
  float fHeading = 0.0f;
  float WanderCentre[2] = {0.0f, 0.0f};
  WorldIdRef iArmyID{this};
  uint8_t bAirborne = 0;
  float fWanderRadius = 0.0f;
  int32_t iPreviousHealth = 100;
  float fHunger = 0.0f;
  float fPreviousHunger = 0.0f;
  WorldIdRef iClosestEnemy{this};
  int32_t iEnemyStrength = 0;
  int32_t iFriendStrength = 0;
  int32_t iEnemiesSeen = 0;
  int32_t iFriendsSeen = 0;
  float fClosestEnemyDist2 = 999999.0f;
  float EnemyCentre[2] = {0.0f, 0.0f};
  float Position[3] = {0.0f, 0.0f, 0.0f};
  float Destination[2] = {0.0f, 0.0f};
  int32_t iClassIndex = 0;
  int32_t iRace = 0;
  float fSpreadRadius = 1.0f;
  float Barycentre[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t bAboard = 0;
  int32_t iCarrierID = -1;
  int32_t iGroupCode = 0;
  uint32_t dwLightsTime = 0;
  uint8_t bLightsOn = 0;
  // Set when the player's own click moved the group.
  uint8_t bMovedByPlayer = 0;
  int32_t iLastAttacker = WORLD_ID_NONE;
  int32_t iLastHitStep = 0;
  int32_t iDeathCause = 0;
  int32_t iFullLife = 0;
  // The anthill whose counts hold the group while it stands inside (-1 none), and
  // whether that anthill's camp counted it as an enemy there. What the entry counted is
  // what the exit takes back, whatever the alliances did in between.
  int32_t iCountedInAnthill = -1;
  uint8_t bCountedAsEnemy = 0;

  std::unique_ptr<C_SLOTLIST<int32_t>> lpslTargetID;
  std::unique_ptr<C_SLOTLIST<int32_t>> lpslOrderTargetID;

 private:
  void Init(const S_GROUP_CREATION* record);
  // The order at `level` when that level holds `code`.
  bool LevelHolds(int32_t level, int32_t code) const {
    return level >= 0 && level < NB_ORDER_LEVELS && Actions[level].code == code;
  }
  bool LevelSet(int32_t level) const { return !Actions[level].IsEmpty(); }
  bool AddToList(C_SLOTLIST<int32_t>* list, int32_t id, bool skipCurrentTarget);
};

// The members of the group being updated, copied by CollectMembers.
extern ElementGroupe* CollectedMembers[MAX_GROUP_MEMBERS];
extern int32_t NbCollectedMembers;

// The group that a world id names, when it is a live one (not removed).
GroupeDravonel* GetLiveGroup(int32_t id);

// Calls f(member) for every member of a group, in slot order; f may not remove members.
template <class F>
void ForEachMember(GroupeDravonel* group, F f) {
  for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* member = group->Members.Get(slot)) f(member);
}
