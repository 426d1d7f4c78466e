// The gauges of a group that decide its behaviour without an order: perception
// totals, health, aggressivity, stress, hunger and starvation, blood lust, and the
// experience that earns an upgrade.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/HeldNumber.h"
#include "core/IniVariables.h"
#include "core/Sender.h"
#include "core/Trace.h"
#include "insects/CombatServices.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "net/Reseau.h"
#include "world/CampCivilized.h"
#include "world/GroupeDravonel.h"
#include "world/Niveaux.h"
#include "world/PlayerMessages.h"
#include "world/TheCamps.h"

namespace {

// Upgrade kinds are numbered from 1, because RegisterHit adds 1 to its draw; -1 marks a group that
// has earned none yet.
enum { NB_UPGRADE_KINDS = 7, UPGRADE_FIRE_DISTANCE = 3, UPGRADE_FIRE_POWER = 6, UPGRADE_NONE = -1 };
enum { CLASS_WORKER_SPARED = 32, CLASS_GNATS = 109, CLASS_BEETLES = 108 };
enum { EVENT_STARVING_DEATH = 0x40011, DEATH_BY_HUNGER = 2 };
// The world index of the group that the designated level spares from hunger.
constexpr int32_t HUNGER_EXEMPT_ID = 400;
// A squared distance, compared with dx * dx + dy * dy: 10000 is 100 world units, the width of one
// map cell in ComputeStressVariation.
constexpr float WORKER_NEAR_ANTHILL2 = 10000.0f;
constexpr float NETWORK_HUNGER_THRESHOLD = 10.0f;

bool IsWildCamp(int32_t camp) { return camp >= NB_CIVILIZED_CAMPS; }

// Walks the slots up to the highest one used. Slots left empty give null and are skipped, as are
// members already dead but still in the list.
template <class F>
void ForEachLiveMember(GroupeDravonel* g, F f) {
  for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* m = g->Members.Get(slot); m && m->status != STATE_DEAD) f(m);
}

bool HasMemberInTheAir(GroupeDravonel* g) {
  bool flying = false;
  ForEachLiveMember(g, [&](ElementGroupe* m) { flying = flying || m->bFlying; });
  return flying;
}

// The mean hunger of the live members over the member count.
float MeanHunger(GroupeDravonel* g) {
  float sum = 0.0f;
  ForEachLiveMember(g, [&](ElementGroupe* m) { sum += m->fHunger; });
  const int32_t n = g->GetMemberCount();
  return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

float OrderInfluence(const GroupeDravonel* g,
                     const float table[cIniVariables::NB_ORDER_LEVELS][cIniVariables::NB_ACTION_CODES]) {
  // The cast is there because the group is const here. A group without an order, or with a level
  // or code outside the table, adds nothing to the variation.
  const cCodedAction* order = const_cast<GroupeDravonel*>(g)->GetCodedAction(g->iCurrentAction);
  if (!order) return 0.0f;
  if (order->level < 0 || order->level >= cIniVariables::NB_ORDER_LEVELS || order->code < 0 ||
      order->code >= cIniVariables::NB_ACTION_CODES)
    return 0.0f;
  return table[order->level][order->code];
}

}  // namespace

// ---------------------------------------------------------------------------------
// Perception

float GroupeDravonel::GetVisibilityRange() const {
  ElementGroupe* leader = LeaderInsect();
  return leader ? static_cast<float>(leader->GetVisibilityRange()) : 0.0f;
}

float GroupeDravonel::GetFeatureVisibilityRange() const {
  ElementGroupe* leader = LeaderInsect();
  const C_INSECT_FEATURES* f = leader ? leader->GetFeatures() : nullptr;
  return f ? static_cast<float>(f->VisibilityRange) : 0.0f;
}

namespace {
// The strengths a perception sums stay within an int: a crowd of strong groups
// saturates the sum rather than wrapping it round to weakness.
void AddStrength(int32_t& sum, int32_t strength) {
  // The sum is made in 64 bits before the clamp: 2147483000 + 1000 gives 2147484000, which is held
  // at 2147483647.
  sum = static_cast<int32_t>(std::clamp<int64_t>(int64_t{sum} + strength, INT32_MIN, INT32_MAX));
}
}  // namespace

void GroupeDravonel::PerceiveFriend(GroupeDravonel* other) {
  ++iFriendsSeen;
  AddStrength(iFriendStrength, other->GetStrength());
}

namespace {

// A group that cannot shoot may not take an enemy with a member in the air for its
// closest, and finding that out reads every member of the enemy, each far from the
// others in memory. Checking each enemy nearer than the closest so far, as it is met,
// reads several enemies' members in a perception; the enemies are noted instead, and
// once all are seen they are checked from the nearest until one will do: mostly the
// first. The choice is the same: the nearest that will do, the first met of equals.
struct ClosestCandidate {
  float d2;
  GroupeDravonel* group;
};

// One perception runs at a time: the candidates are those of one group.
struct ClosestCandidates {
  GroupeDravonel* lpOwner = nullptr;
  std::vector<ClosestCandidate> List;
};

ClosestCandidates& Candidates() {
  static ClosestCandidates candidates;
  return candidates;
}

}  // namespace

// Called once per enemy seen, before EndPerception. The count, strength and centre add to what the
// fields already hold, so they have to be cleared before a new perception; EnemyCentre is a plain
// sum until EndPerception divides it.
void GroupeDravonel::PerceiveEnemy(GroupeDravonel* other) {
  ++iEnemiesSeen;
  AddStrength(iEnemyStrength, other->GetStrength());
  EnemyCentre[0] += other->vCurrentPos[0];
  EnemyCentre[1] += other->vCurrentPos[1];
  const float dx = other->vCurrentPos[0] - vCurrentPos[0];
  const float dy = other->vCurrentPos[1] - vCurrentPos[1];
  const float d2 = dx * dx + dy * dy;
  // The comparison is strict, so of two enemies at the same distance the first met stays the
  // closest.
  if (d2 >= fClosestEnemyDist2) return;
  const C_INSECT_FEATURES* f = LeaderFeatures();
  // A group that can shoot may take a flying enemy, so its closest is recorded at once. For the
  // others fClosestEnemyDist2 does not shrink here, and each enemy nearer than that bound goes
  // into the list.
  if (f && f->competence_tirer) {
    fClosestEnemyDist2 = d2;
    iClosestEnemy = other->Id;
    return;
  }
  ClosestCandidates& candidates = Candidates();
  // The list is shared by all groups. If another group still owns it, its choice is settled first;
  // that empties the list, so candidates of two groups never mix.
  if (candidates.lpOwner != this) {
    if (candidates.lpOwner) candidates.lpOwner->SettleClosestEnemy();
    candidates.lpOwner = this;
  }
  candidates.List.push_back({d2, other});
}

void GroupeDravonel::SettleClosestEnemy() {
  ClosestCandidates& candidates = Candidates();
  if (candidates.lpOwner != this) return;
  std::vector<ClosestCandidate>& list = candidates.List;
  // Each turn takes the nearest candidate left and drops it if it has a member in the air. With
  // squared distances 25 (flying), 49 and 100, the 25 is erased, the 49 is chosen and the members
  // of the 100 are not read.
  while (!list.empty()) {
    size_t nearest = 0;
    // The strict comparison keeps the earliest of equals, which works only while the list stays in
    // the order of meeting; erase below preserves that order, a swap with the last entry would
    // not.
    for (size_t i = 1; i < list.size(); ++i)
      if (list[i].d2 < list[nearest].d2) nearest = i;
    const ClosestCandidate c = list[nearest];
    if (!HasMemberInTheAir(c.group)) {
      // Whether or not this candidate beats the recorded distance, the search ends: those left are
      // no nearer.
      if (c.d2 < fClosestEnemyDist2) {
        fClosestEnemyDist2 = c.d2;
        iClosestEnemy = c.group->Id;
      }
      break;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(nearest));
  }
  ForgetClosestCandidates();
}

void GroupeDravonel::ForgetClosestCandidates() {
  ClosestCandidates& candidates = Candidates();
  if (candidates.lpOwner == this) {
    candidates.List.clear();
    candidates.lpOwner = nullptr;
  }
  // The list holds plain pointers, so a group must also be dropped as a candidate of another owner
  // before it is destroyed.
  std::erase_if(candidates.List, [this](const ClosestCandidate& c) { return c.group == this; });
}

void GroupeDravonel::EndPerception() {
  NoteTrace("GroupeDravonel::EndPerception", Id);
  // Settling comes after the last enemy has been noted. The group's own strength then joins the
  // friends' side without raising iFriendsSeen, and the centre becomes a mean: enemies at x 100
  // and 300 give 200.
  SettleClosestEnemy();
  AddStrength(iFriendStrength, GetStrength());
  if (iEnemiesSeen > 0) {
    EnemyCentre[0] /= static_cast<float>(iEnemiesSeen);
    EnemyCentre[1] /= static_cast<float>(iEnemiesSeen);
  }
}

// ---------------------------------------------------------------------------------
// Health, aggressivity and stress

void GroupeDravonel::UpdateMorale(const bool flags[4]) {
  NoteTrace("GroupeDravonel::UpdateMorale", Id);
  // The health comes first because both variations read the change it leaves between
  // iPreviousHealth and iHealth. They are only computed here; the stress and aggressivity steps
  // below apply them, and a call without flags[0] applies the last ones again.
  if (flags[0]) {
    UpdateGlobalHealth();
    ComputeAgressiviteVariation();
    ComputeStressVariation();
    ReloadMembersFeatures();
    Evaluate();
  }
  if (flags[2]) UpdateStress(0.0f);
  if (flags[1]) UpdateAgressivite(0.0f);
}

void GroupeDravonel::UpdateGlobalHealth() {
  iPreviousHealth = iHealth;
  int64_t sum = 0;
  ForEachLiveMember(this, [&](ElementGroupe* m) { sum += m->iLife; });
  const C_INSECT_FEATURES* f = LeaderFeatures();
  // Health is a percentage of a full group at full life, so lost members lower it too. With vie
  // 100 and MaxUnitInGroup 20, ten members at 50 give 500 * 100 / 2000 = 25. Without a divisor the
  // raw sum of lives is kept.
  const int64_t divisor = f ? static_cast<int64_t>(f->vie) * MaxUnitInGroup : 0;
  int64_t health = divisor != 0 ? sum * 100 / divisor : sum;
  // The integer division can round a weak group down to 0, as 5 * 100 / 2000 does; a group not
  // marked dead shows at least 1.
  if (health == 0 && !mort) health = 1;
  iHealth = static_cast<int32_t>(std::clamp<int64_t>(health, INT32_MIN, INT32_MAX));
  // The first update has no earlier value to compare with, so the change is made 0 rather than a
  // sudden jump.
  if (FirstGlobalHealthUpdate) {
    iPreviousHealth = iHealth;
    FirstGlobalHealthUpdate = 0;
  }
}

void GroupeDravonel::ComputeAgressiviteVariation() {
  const C_INSECT_FEATURES* f = LeaderFeatures();
  if (!f) return;
  // A loss makes delta negative, and subtracting it raises the result: health going from 80 to 70
  // with an influence of 0.5 adds 5. Healing lowers it by the same rule.
  const float delta = static_cast<float>(iHealth - iPreviousHealth);
  float v = static_cast<float>(iEnemyStrength) * f->AgrFoesInfluence - delta * f->AgrHealthInfluence -
            static_cast<float>(iFriendStrength) * f->AgrFriendsInfluence - f->AgrDecreaseTime +
            OrderInfluence(this, IniVariables.AgrVariationTable);
  if (fHunger >= static_cast<float>(f->HgrAgressivityLevel)) v += f->HgrAgressivityInfluence;
  const float coef = IniVariables.AGR_COEF_WHEN_ENNEMY_IN_MY_AH;
  // iSituation is the anthill's camp plus one, so 3 means inside the anthill of camp 2. The first
  // case is a group in another camp's anthill, the second a group at home with enemies counted
  // inside; they exclude each other.
  if (iSituation >= 1) {
    const int32_t anthillCamp = iSituation - 1;
    if (anthillCamp != Camp && Camp != CampJoueur && Camp >= 8 && Camp < NB_CIVILIZED_CAMPS)
      v += static_cast<float>(iEnemyStrength) * coef;
    if (anthillCamp == Camp && CountEnemiesInAnthill(Camp) > 0) v += static_cast<float>(iEnemyStrength) * coef;
  }
  const float limit = IniVariables.AGR_MAX_VARIATION;
  AgressiviteVariation = std::clamp(v, -limit, limit);
}

void GroupeDravonel::UpdateAgressivite(float) {
  // Blood lust pins the value at 100 and leaves the variation alone.
  if (bIsInBloodLust) {
    Agressivite = 100.0f;
    return;
  }
  // The floors hold only for civilized camps, and only while wandering or holding: at 22 with a
  // variation of -5 and a floor of 20, the result is 20.
  float floor = 0.0f;
  if (Camp >= 0 && Camp < NB_CIVILIZED_CAMPS) {
    if (iState == STATE_WANDER) floor = fAgrFloorIdle;
    if (iState == STATE_HOLD) floor = fAgrFloorHold;
  }
  Agressivite = std::clamp(Agressivite + AgressiviteVariation, floor, 100.0f);
}

void GroupeDravonel::ComputeStressVariation() {
  const C_INSECT_FEATURES* f = LeaderFeatures();
  if (!f) return;
  // Healing does not calm a group: only losses count.
  const float delta = static_cast<float>(std::min(0, iHealth - iPreviousHealth));
  float v = static_cast<float>(iEnemyStrength) * f->StrFoesInfluence - delta * f->StrHealthInfluence -
            static_cast<float>(iFriendStrength) * f->StrFriendsInfluence - f->StrDecreaseTime +
            OrderInfluence(this, IniVariables.StressVariationTable);
  if (fHunger >= static_cast<float>(f->HgrStressLevel)) v -= f->HgrStressInfluence;
  if (static_cast<float>(iHealth) <= f->StrFleeLifeRate) v += f->StrFleeInfluence;
  if (IsWorkerGroup() && lpTheCamps) {
    if (const C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(Camp)) {
      const float dx = Barycentre[0] - static_cast<float>(camp->iMapX) * 100.0f;
      const float dy = Barycentre[1] - static_cast<float>(camp->iMapY) * 100.0f;
      // Near its camp's map position a worker group's whole variation is replaced by -10, whatever
      // enemies or losses gave. The limit below still applies to it.
      if (dx * dx + dy * dy < WORKER_NEAR_ANTHILL2) v = -10.0f;
    }
  }
  const float limit = IniVariables.STRESS_MAX_VARIATION;
  StressVariation = std::clamp(v, -limit, limit);
}

void GroupeDravonel::UpdateStress(float) {
  if (bIsInBloodLust) {
    Stress = 0.0f;
    return;
  }
  Stress = std::clamp(Stress + StressVariation, 0.0f, 100.0f);
}

// ---------------------------------------------------------------------------------
// Hunger

void GroupeDravonel::IncreaseHunger(int32_t) {
  fPreviousHunger = fHunger;
  // Each member hungers at its own rate within 0 to 100; the group's value is then recomputed from
  // the members, never raised directly.
  ForEachLiveMember(this,
                    [](ElementGroupe* m) { m->fHunger = std::clamp(m->fHunger + m->fHungerPeriod, 0.0f, 100.0f); });
  fHunger = MeanHunger(this);
}

void GroupeDravonel::FeedMembers(float amount) {
  const int32_t n = GetMemberCount();
  // Equal shares, with no passing on of what a member cannot use: 30 points among ten members give
  // 3 each, and one at 2 stops at 0.
  const float share = n > 0 ? amount / static_cast<float>(n) : 0.0f;
  ForEachLiveMember(this, [share](ElementGroupe* m) { m->fHunger = std::clamp(m->fHunger - share, 0.0f, 100.0f); });
  fHunger = MeanHunger(this);
}

void GroupeDravonel::UpdateHungerState() {
  NoteTrace("GroupeDravonel::UpdateHungerState", Id);
  // Wild groups only grow hungrier here; they neither draw on stocks nor build up starving time.
  if (IsWildCamp(Camp)) {
    IncreaseHunger(0);
    return;
  }
  if (HasKindFlag(KIND_QUEEN) || iClassIndex == 18 || iClassIndex == 28 || iClassIndex == 107) return;
  if (Id == HUNGER_EXEMPT_ID && lpNiveaux && lpNiveaux->iDesignatedLevel != -1 &&
      iCurrentMission == lpNiveaux->iDesignatedLevel)
    return;
  const bool network = IsNetworkGame();
  const float threshold = lpTheAnthills ? static_cast<float>(lpTheAnthills->HungerForLunch) : 0.0f;
  const bool eats = network ? fHunger > NETWORK_HUNGER_THRESHOLD : fHunger >= threshold;
  const uint32_t now = static_cast<uint32_t>(Time.MotionTime);
  if (!eats) {
    IncreaseHunger(0);
    // The time moves on even without a meal, so that starving time later counts only from the last
    // update and not from the last meal.
    dwLastHungerTime = now;
    return;
  }
  bool ate = false;
  if (iClassIndex == CLASS_GNATS || iClassIndex == CLASS_BEETLES) {
    ate = EatOwnWay(this);
  } else if (!network) {
    const float perPoint = lpTheAnthills ? lpTheAnthills->FoodPointsPerHungerPoint : 0.0f;
    // The rates come from THE_ANTHILLS.INI: a wild one is held to the int's range.
    const int32_t hunger = HeldToInt(fHunger * static_cast<float>(GetMemberCount()));
    if (perPoint <= 0.0f) {
      // A rate of nothing (reported at start): eating costs nothing.
      FeedMembers(static_cast<float>(hunger));
      ate = hunger > 0;
    } else {
      // The stocks answer with what they could not give. A mean hunger of 12 over ten members is
      // 120 points; at 0.5 food per point the need is 60, and if 20 are missing, 40 / 0.5 = 80
      // points are fed, 8 a member.
      const int32_t need = HeldToInt(static_cast<float>(hunger) * perPoint);
      const int32_t missing = TakeFoodFromStocks(need);
      const float fed = static_cast<float>(need - missing) / perPoint;
      FeedMembers(fed);
      ate = fed > 0.0f;
    }
  } else {
    ate = FeedFromFoodBudget(this);
  }
  if (!ate) {
    // Unsigned subtraction gives the right interval even when the clock wraps round. One meal,
    // however partial, sets the total back to 0.
    dwStarvingTime += now - dwLastHungerTime;
    CheckStarvingDeath(Camp);
  } else {
    dwStarvingTime = 0;
  }
  dwLastHungerTime = now;
  IncreaseHunger(0);
}

int32_t GroupeDravonel::TakeFoodFromStocks(int32_t amount) { return TakeFoodFromAnthillStocks(Camp, amount); }

void GroupeDravonel::CheckStarvingDeath(int32_t camp) {
  if (lpNiveaux && lpNiveaux->iTutorial != 0) return;
  if (static_cast<int64_t>(dwStarvingTime) < IniVariables.MaxTimeAtFullHungerBeforeStarving) return;
  C_CAMP_CIVILIZED* civilized = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  // Starving deaths in one civilized camp are spaced out: the camp's timer goes back to 0 below
  // once a group has lost insects, and holds back its other groups until enough time has passed.
  if (civilized && static_cast<int64_t>(civilized->dwTimeSinceLastStarvingDeath) <=
                       IniVariables.MinTimeBetweenTwoStarvingDeathsOfSameCamp)
    return;
  if (IsWorkerGroup() || !BLethalHunger) return;
  CollectMembers();
  const int32_t n = NbCollectedMembers;
  ElementGroupe* members[MAX_GROUP_MEMBERS];
  // The loop works on its own copy, so it does not depend on the shared collected list while Kill
  // runs.
  std::copy(CollectedMembers, CollectedMembers + n, members);
  int32_t cost = 0;
  bool died = false;
  // Insects die until the food they cost reaches the set amount: with a threshold of 5 and a cost
  // of 2 each, three die (2, 4, 6). A member without features adds nothing to the cost.
  for (int32_t i = 0; i < n && cost < IniVariables.iIhmInsectFoodCostToKill; ++i) {
    ElementGroupe* m = members[i];
    if (m->bMustBeFreed || m->status == STATE_DEAD || m->iClassIndex == CLASS_WORKER_SPARED) continue;
    const C_INSECT_FEATURES* f = m->GetFeatures();
    cost += f ? f->FoodCostPerPeriod : 0;
    // The cause is set before Kill so that it is already in place while the death is handled.
    m->iDeathCause = DEATH_BY_HUNGER;
    m->Kill();
    dwStarvingTime = 0;
    died = true;
  }
  // When nobody could be killed the starving time is kept, so the next hungry update tries again.
  if (!died) return;
  if (lpSender) {
    S_EVENEMENTSENT event{EVENT_STARVING_DEATH, camp, 0};
    lpSender->Send(&event);
  }
  if (camp == CampJoueur)
    PlayerMessages->AddMapEvent(0, static_cast<int32_t>(Position[0]), static_cast<int32_t>(Position[1]));
  if (civilized) civilized->dwTimeSinceLastStarvingDeath = 0;
}

// ---------------------------------------------------------------------------------
// Blood lust and experience

void GroupeDravonel::StartBloodLust() {
  // In a network game nothing starts here; only the message is sent.
  if (IsNetworkGame())
    SendBloodLustMessage(this);
  else
    DoStartBloodLust();
}

void GroupeDravonel::DoStartBloodLust() {
  // A second start during blood lust must not put the icon back to its first step or repeat the
  // message or sound.
  if (bIsInBloodLust) return;
  iBloodLustIconStep = 0;
  ShowBloodLustStep(this, 0);
  if (Camp == CampJoueur)
    ShowBloodLustMessage(this);
  else
    PlaySoundIfVisible(51, Position[0], Position[1]);
  // The flag has to be set before the two updates: it makes them pin aggressivity at 100 and
  // stress at 0, whatever argument they get.
  bIsInBloodLust = 1;
  UpdateAgressivite(100.0f);
  UpdateStress(0.0f);
}

void GroupeDravonel::UpdateBloodLust(int ms) {
  dwBloodLustTimer += static_cast<uint32_t>(ms);
  // An eighth of the duration per icon step: 60000 ms gives 7500, so step 3 comes at 22500.
  const int32_t s = static_cast<int32_t>(std::lround(static_cast<double>(IniVariables.BloodLustTime) / 8.0));
  const int32_t before = iBloodLustIconStep;
  // A long interval may pass several steps at once; the loop catches up, stops at step 7, and the
  // icon is redrawn once.
  while (iBloodLustIconStep < 7 && static_cast<int64_t>(iBloodLustIconStep + 1) * s <= dwBloodLustTimer)
    ++iBloodLustIconStep;
  if (iBloodLustIconStep != before) ShowBloodLustStep(this, iBloodLustIconStep);
}

void GroupeDravonel::RegisterHit(int32_t amount) {
  ++iHitCount;
  iExperience += amount;
  // Only one upgrade is held at a time, and experience goes on growing meanwhile.
  if (iUpgradeKind != UPGRADE_NONE || iExperience < IniVariables.GenPowerOfEnnemiesKilledToUpgrade) return;
  iUpgradeKind = RandomModulo(NB_UPGRADE_KINDS) + 1;
  // A group that cannot fire gains nothing from the fire upgrades: drawn again later.
  const C_INSECT_FEATURES* f = LeaderFeatures();
  const bool canFire = f && f->tir_puissance != 0;
  // The experience is not taken back, so the next hit draws again.
  if ((iUpgradeKind == UPGRADE_FIRE_DISTANCE || iUpgradeKind == UPGRADE_FIRE_POWER) && !canFire)
    iUpgradeKind = UPGRADE_NONE;
}
