// Blows between insects and their consequences (sounds, impact, zone effects of
// effect attacks, the wounded reaction, alerts, experience, growth food, prey food,
// scores and statistics), and the death of an insect.
#include <algorithm>
#include <cmath>

#include "ai/Statistiques.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/Maths.h"
#include "core/Sender.h"
#include "core/Trace.h"
#include "insects/CombatServices.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/Insecte.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "platform/win/CrtRandom.h"
#include "render/CameraSarvek.h"
#include "render/LookAt.h"
#include "render/S3DEngine.h"
#include "sound/SoundKernel.h"
#include "world/CampCivilized.h"
#include "world/GroupeDravonel.h"
#include "world/PlayerIcons.h"
#include "world/PlayerMessages.h"
#include "world/PlayerSelection.h"
#include "world/TheCamps.h"

namespace {

enum {
  SOUND_CHARGE = 54,
  SOUND_FIRST_BLOW = 31,
  // DealDamage adds a random number below this count to SOUND_FIRST_BLOW, so the blow sounds run
  // from 31 to 39 and must stay contiguous.
  NB_BLOW_SOUNDS = 9,
  SOUND_WOUNDED = 76,
  CASTE_WORKERS_ALERT = 4,
  CHAT_ATTACKED = 8,
  MODEL_KIND_NO_SHAKE = 48,
  EVENT_STOCK_FULL = 0x40008,
  EVENT_PREY_FOOD_STORED = 0x40027,
  EVENT_FLYING_ICON_LOST = 2,
  RACE_PREY = 8,
  RACE_PREDATORS = 9,
};
// RaiseAlert stays silent at exactly this age too; a new alert needs more than 10000 ms.
constexpr uint32_t ALERT_INTERVAL_MS = 10000;

// 0 human, 1 computer, 2 predators, 3 prey.
int32_t CampKind(int32_t camp) {
  // The camp's own type wins. The number ranges below serve when the table or the camp is absent:
  // 0-7, 8-15, 16-48, then 49 and up. A negative camp gives -1, which is neither a colony nor an
  // animal camp.
  if (lpTheCamps)
    if (const C_CAMP* c = lpTheCamps->GetCamp(camp)) return c->iCampType;
  if (camp < 0) return -1;
  if (camp < 8) return CAMP_HUMAN;
  if (camp < 16) return CAMP_COMPUTER;
  return camp <= 48 ? CAMP_PREDATORS : CAMP_PREY;
}
bool IsColonyCamp(int32_t camp) {
  const int32_t kind = CampKind(camp);
  return kind == CAMP_HUMAN || kind == CAMP_COMPUTER;
}
bool IsAnimalCamp(int32_t camp) {
  const int32_t kind = CampKind(camp);
  return kind == CAMP_PREDATORS || kind == CAMP_PREY;
}

// The event lives on this function's stack, so a receiver may read it during Send but must not
// keep the pointer.
void SendBusEvent(int32_t id, int32_t camp) {
  if (!lpSender) return;
  S_EVENEMENTSENT event{id, camp, 0};
  lpSender->Send(&event);
}

// The damage of a blow of power p and impact i against shield s.
int32_t DamageRule(int32_t p, int32_t i, int32_t s) {
  // An impact that reaches the shield, or a shield of zero, lets the full power through; the zero
  // test also protects the division below. Otherwise power is scaled by impact over shield: power
  // 50, impact 20, shield 30 gives 1000 / 30 = 33.
  if (i >= s || s == 0) return p;
  // The product is formed in 64 bits so that large power and impact values can't overflow before
  // the division.
  const int32_t d = static_cast<int32_t>(static_cast<int64_t>(p) * i / s);
  // A blow weakened by the shield still costs at least 1: power 3, impact 1, shield 10 divides to
  // 0 and becomes 1.
  return d <= 0 ? 1 : d;
}

// A GenericPowerExp of -1 means that no separate experience value is set, and GenericPower is used
// instead. FoodValue applies the same convention to GenericPowerFaim.
int32_t ExperienceValue(const C_INSECT_FEATURES* f) {
  if (!f) return 0;
  return f->GenericPowerExp == -1 ? f->GenericPower : f->GenericPowerExp;
}
int32_t FoodValue(const C_INSECT_FEATURES* f) {
  if (!f) return 0;
  return f->GenericPowerFaim == -1 ? f->GenericPower : f->GenericPowerFaim;
}

// Camps outside the civilized range are ignored, so callers can pass an animal camp without
// testing it first.
void CountStatistic(int32_t camp, int32_t counter) {
  if (camp < 0 || camp >= NB_CIVILIZED_CAMPS || !lpTheCamps) return;
  C_CAMP_CIVILIZED* c = lpTheCamps->GetCivilizedCamp(camp);
  if (c && c->lpStatistiques) c->lpStatistiques->AddValue(counter, 1);
}

void AddNetworkScores(int32_t camp, const C_INSECT_FEATURES* victim) {
  if (!IsNetworkGame() || !IsColonyCamp(camp) || !victim) return;
  // Bits 2 and 4 are independent, so one kill can add to both scores. The second uses whole
  // division: a victim of power 25 adds 250 and 2, and one of power 9 adds 90 and 0.
  const int32_t flags = GetMultiplayerModuleFlags();
  if (flags & 2) AddToScore(camp, 9, 10 * victim->GenericPower);
  if (flags & 4) AddToScore(camp, 10, victim->GenericPower / 10);
}

// The wounded group tells the local player, at most once in ten seconds.
void RaiseAlert(Insecte* target, int32_t localJudgeCamp, int32_t attackerCamp) {
  GroupeDravonel* group = target->lpGroup;
  if (!group) return;
  const cCodedAction* order = group->GetCodedAction(group->iCurrentAction);
  // A group already fighting on the player's own order needs no warning. Leaving here also keeps
  // its alert clock untouched.
  if (IsFighting(target->status) && order && order->level == LEVEL_PLAYER) return;
  const uint32_t now = static_cast<uint32_t>(Time.MotionTime);
  // Zero means no attack has been timed yet. The first hit just starts the clock, so the earliest
  // message comes with a hit more than ten seconds later.
  if (group->dwLastAttackTime == 0) {
    group->SetLastAttackTime(now);
    return;
  }
  if (group->GetTimeSinceLastAttack() <= ALERT_INTERVAL_MS) return;
  // The message is for the local player as victim, and blows from the player's own camp are not
  // announced. The clock is not restarted in these cases.
  if (localJudgeCamp != CampJoueur || attackerCamp == CampJoueur) return;
  group->SetLastAttackTime(now);
  const bool animal = IsAnimalCamp(attackerCamp);
  int32_t mapEvent = -1, busEvent = 0;
  if (group->IsWorkerGroup()) {
    mapEvent = animal ? 5 : 4;
    busEvent = animal ? 0x4001E : 0x4001F;
  } else if (!order || order->code != ORDER_ATTACK) {
    // A group that is not of workers and carries an attack order expects blows: mapEvent stays -1
    // and nothing is sent, although the clock has been restarted above.
    mapEvent = animal ? 3 : 2;
    busEvent = animal ? 0x40020 : 0x40021;
  }
  if (mapEvent < 0) return;
  PlayerMessages->AddMapEvent(mapEvent, static_cast<int32_t>(group->Position[0]),
                              static_cast<int32_t>(group->Position[1]));
  SendBusEvent(busEvent, CampJoueur);
}

// A class that shows its wounds plays its strike animation when hit.
void WoundedReaction(Insecte* target) {
  if (!C_THE_INSECT_TYPES::HasHitAnimation(target->iClassIndex)) return;
  const int32_t current = target->GetAnimation();
  // A dying insect must not be pulled out of its death animation, and repeated hits must not
  // restart a strike already playing.
  if (current == ANIM_DEATH || current == ANIM_STRIKE) return;
  target->SetAnimation(ANIM_STRIKE, 0, ANIM_STAND);
}

// The attacking group stores the id of the group it has hit, whatever the field name suggests,
// together with the current motion step.
void RememberHit(GroupeDravonel* attacker, const Insecte* target) {
  if (!attacker || !target->lpGroup) return;
  attacker->iLastAttacker = target->lpGroup->GetId();
  attacker->iLastHitStep = Time.MotionStep;
}

}  // namespace

// An unknown kind or missing features give impact 0, which DamageRule turns into a blow of 1
// against a positive shield.
int32_t Insecte::GetImpact(int32_t kind) {
  const C_INSECT_FEATURES* f = GetFeatures();
  if (!f) return 0;
  switch (kind) {
    case ATTACK_MELEE: return f->corps_a_corps_impact;
    case ATTACK_CHARGE: return f->charge_impact;
    case ATTACK_FIRE: return f->tir_impact;
    default: return 0;
  }
}

// Works out a blow without playing a sound or removing life itself. The power comes straight from
// the features, while DealDamage asks GetAttackPower.
int32_t Insecte::ComputeDamage(int32_t kind, Insecte* target) {
  const C_INSECT_FEATURES* f = GetFeatures();
  if (!f || !target) return 0;
  const int32_t power[3] = {f->corps_a_corps_puissance, f->charge_puissance, f->tir_puissance};
  // The kind indexes the power table, so it must be checked before the lookup below.
  if (kind < ATTACK_MELEE || kind > ATTACK_FIRE) return 0;
  return DamageRule(power[kind], GetImpact(kind), target->GetShield(kind));
}

int32_t Insecte::Attack(int32_t kind, Insecte* target, int32_t targetCamp) {
  return DealDamage(kind, target, targetCamp, true);
}

// Resolves a blow struck by this insect. With apply false it still records the attacker's camp and
// may play a sound, but returns the damage before life, alerts or rewards are touched.
int32_t Insecte::DealDamage(int32_t kind, Insecte* target, int32_t targetCamp, bool apply) {
  if (!target || target->status == STATE_DEAD) return 0;
  const int32_t impact = GetImpact(kind);
  const int32_t d = DamageRule(GetAttackPower(kind), impact, target->GetShield(kind));
  const int32_t camp = CampOf(this);

  Impact hit(target->x, target->y);
  target->iLastAttackerCamp = camp;
  if (kind == ATTACK_CHARGE) {
    CombatPlaySound3D(SOUND_CHARGE, target->x, target->y, target->z);
  } else if (!(lpGroup && lpGroup->GetMemberCount() > 1) || win::rand() % 3 == 0) {
    CombatPlaySound3D(SOUND_FIRST_BLOW + RandomModulo(NB_BLOW_SOUNDS), target->x, target->y, target->z);
  }
  if (!apply) return d;

  GroupeDravonel* targetGroup = target->lpGroup;
  if (d > 0) {
    // An effect attack takes no life directly: its harm is left to the zone effect created at the
    // target's position. The effect type and parameter are chosen by the kind of attack, with
    // melee for a kind out of range.
    if (impact == EFFECT_ATTACK_IMPACT) {
      const C_INSECT_FEATURES* f = GetFeatures();
      const int32_t types[3] = {f->corps_a_corps_effet, f->charge_effet, f->tir_effet};
      const float params[3] = {f->corps_a_corps_effet_param, f->charge_effet_param, f->tir_effet_param};
      const int32_t k = kind >= ATTACK_MELEE && kind <= ATTACK_FIRE ? kind : ATTACK_MELEE;
      // The camera shakes only for a viewable attacker, by a hundredth of the effect parameter: 50
      // gives 0.5.
      if (bUnitViewable && GetModelKind() != MODEL_KIND_NO_SHAKE && lpCameraSarvek)
        lpCameraSarvek->Shake(params[k] * 0.01f);
      CreateZoneEffect(types[k], params[k], target->x, target->y, camp, this);
    } else {
      target->iLife -= d;
    }
    if (CampKind(camp) == CAMP_COMPUTER && targetGroup && targetGroup->iCaste == CASTE_WORKERS_ALERT &&
        targetGroup->Camp == CampJoueur && !CampsAllied(camp, CampJoueur))
      SendArmyChatMessage(camp, CHAT_ATTACKED);
    RememberHit(lpGroup, target);
    WoundedReaction(target);
    RaiseAlert(target, targetCamp, camp);
  }
  // From here on the blow was fatal. Scores, experience, food and statistics are settled before
  // Kill, because Die clears the victim's group.
  if (target->iLife > 0) return d;
  target->iLife = 0;

  const C_INSECT_FEATURES* victim = target->GetFeatures();
  AddNetworkScores(camp, victim);
  if (lpGroup) lpGroup->RegisterHit(ExperienceValue(victim));
  if (!IsNetworkGame()) {
    const C_INSECT_FEATURES* own = lpInsecteTypes ? lpInsecteTypes->GetFeatures(iClassIndex) : nullptr;
    // The class maximum is preferred if positive, otherwise the insect's own. Growth food stops at
    // that maximum: with 100 needed and 90 eaten, a victim worth 25 brings it to 100.
    const int32_t needed = own && own->GEN_POWER_FAIM_MAX > 0 ? own->GEN_POWER_FAIM_MAX : m_iGenPowerFaimMax;
    const int32_t food = FoodValue(victim);
    if (needed > 0 && m_iGenPowerFaimEaten < needed)
      m_iGenPowerFaimEaten = std::min(needed, m_iGenPowerFaimEaten + food);
    // The stock gains food only when a colony kills prey or predators; a kill between colonies
    // just feeds the attacker's growth counter.
    if (IsColonyCamp(camp) && targetGroup && (targetGroup->iRace == RACE_PREY || targetGroup->iRace == RACE_PREDATORS))
      AddPreyFoodToStock(food);
  }
  // Counter 0 goes to the killer's camp and counter 1 to the victim's.
  CountStatistic(camp, 0);
  CountStatistic(targetCamp, 1);
  // The cause must be set before Kill, because Die reads it to decide on the zone effect at death;
  // 3 is among the causes that allow it.
  target->iDeathCause = 3;
  target->Kill();
  // Drops the attacking group's reference to the dead target, which may now belong to the engine's
  // corpse list.
  if (lpGroup) lpGroup->ForgetTargetInsect(target);
  return d;
}

int32_t Insecte::ReceiveAttack(int32_t kind, int32_t impact, int32_t power, int32_t attackerCamp,
                               GroupeDravonel* attackerGroup) {
  return TakeDamage(kind, impact, power, attackerCamp, true, attackerGroup);
}

// The victim's side of a blow known by its numbers alone, with no attacking insect. The attacking
// group may be null: the damage still counts, but there is no alert, score, experience, food or
// statistic.
int32_t Insecte::TakeDamage(int32_t kind, int32_t impact, int32_t power, int32_t attackerCamp, bool apply,
                            GroupeDravonel* attackerGroup) {
  if (status == STATE_DEAD) return 0;
  if (kind != ATTACK_FIRE) PlaySoundIfVisible(SOUND_WOUNDED, x, y);
  const int32_t d = DamageRule(power, impact, GetShield(kind));
  if (!apply) return d;
  if (d > 0) {
    // As in DealDamage, an effect attack leaves life alone here, though the hit is still
    // remembered and shown.
    if (impact != EFFECT_ATTACK_IMPACT) iLife -= d;
    RememberHit(attackerGroup, this);
    WoundedReaction(this);
    if (attackerGroup) RaiseAlert(this, CampOf(this), attackerCamp);
  }
  if (iLife <= 0) {
    iLife = 0;
    if (attackerGroup) {
      const C_INSECT_FEATURES* victim = GetFeatures();
      AddNetworkScores(attackerGroup->Camp, victim);
      attackerGroup->RegisterHit(ExperienceValue(victim));
      // The victim's race is read from lpGroup, so this must come before Kill. The group's leader
      // stands in for the killer: the food goes to its camp, and its position marks the map event.
      if (!IsNetworkGame() && IsColonyCamp(attackerGroup->Camp) && lpGroup &&
          (lpGroup->iRace == RACE_PREY || lpGroup->iRace == RACE_PREDATORS))
        if (ElementGroupe* leader = attackerGroup->LeaderInsect()) leader->AddPreyFoodToStock(FoodValue(victim));
      CountStatistic(attackerCamp, 0);
      CountStatistic(CampOf(this), 1);
    } else {
      PlaySoundIfVisible(SOUND_WOUNDED, x, y);
    }
    // Cause 6 is not among those Die accepts for a zone effect, so a death through this path
    // doesn't trigger one.
    iDeathCause = 6;
    Kill();
    if (attackerGroup) attackerGroup->ForgetTargetInsect(this);
  }
  iLastAttackerCamp = attackerCamp;
  return d;
}

void Insecte::AddPreyFoodToStock(int32_t foodValue) {
  const int32_t camp = CampOf(this);
  const float perPoint = lpTheAnthills ? lpTheAnthills->FoodPointsByHuntedGenericPowerPoint : 0.0f;
  // A level without a divisor gives no samples rather than dividing by zero.
  int32_t amount = 0;
  // Value 30 at 0.5 food per point with divisor 4 gives 3.75, stored as 4.
  if (iHuntedFoodDivisor != 0) {
    const float exact = static_cast<float>(foodValue) * perPoint / static_cast<float>(iHuntedFoodDivisor);
    amount = RoundAway(exact);
  }
  // The room is looked for first: an anthill without one says so whatever the meat
  // is worth.
  if (!StoreInLeastFilledStockRoom(camp, RESOURCE_PREY_FOOD, amount)) {
    SendBusEvent(EVENT_STOCK_FULL, camp);
    return;
  }
  // A non-positive rate (the default) or divisor stores nothing: a kill never takes
  // food out of a room, and nothing stored is not announced.
  if (amount <= 0) return;
  SendBusEvent(EVENT_PREY_FOOD_STORED, camp);
  if (camp == CampJoueur) PlayerMessages->AddMapEvent(0, static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// ---------------------------------------------------------------------------------
// Death

void Insecte::Kill() {
  // Makes a second call harmless: one death must not send the icon event or run Die twice.
  if (status == STATE_DEAD) return;
  if (lpGroup && lpGroup->lpIcon && PlayerIcons->IsIconSelected(lpGroup->lpIcon))
    SendBusEvent(EVENT_FLYING_ICON_LOST, CampOf(this));
  // The death animation is skipped for an unseen walking insect outside network play. Die runs in
  // both cases, so the insect is dead at once and the animation belongs to its corpse.
  if (IsShown() || bUnitViewable || bFlying || IsNetworkGame()) {
    bDyingAnimation = 1;
    SetAnimation(ANIM_DEATH, 0, ANIM_NONE);
    if (bFlying) StartFall(this);
  }
  Die();
}

// Listed classes are matched first, then two class ranges, then the common sound 74: class 25
// gives 102, class 60 gives 78 and class 0 gives 74.
int32_t Insecte::GetDeathSound() const {
  switch (iClassIndex) {
    case 1:
    case 4:
    case 9:
    case 15:
    case 20:
    case 29:
    case 33:
    case 43:
    case 50: return 98;
    case 22: return 75;
    case 23: return 100;
    case 24:
    case 26:
    case 30:
    case 31: return 108;
    case 25: return 102;
    case 27: return 101;
    case 28: return 109;
    case 32: return 107;
    case 34: return 103;
    case 35: return 104;
    case 36: return 105;
    case 107: return 99;
    case 108: return 97;
    case 109: return 106;
    default: break;
  }
  if (iClassIndex >= 53 && iClassIndex <= 73) return 78;
  if (iClassIndex >= 74 && iClassIndex <= 106) return 77;
  return 74;
}

void Insecte::Die() {
  NoteTrace("Insecte::Die");
  GroupeDravonel* group = lpGroup;
  if (group && (iDeathCause == 1 || iDeathCause == 3 || iDeathCause == 4 || iDeathCause == 5)) {
    const C_INSECT_FEATURES* f = GetFeatures();
    // The effect needs a type other than -1 and a SizeLevel1 of exactly -1. It is centred on the
    // group's barycentre, not on the dying insect, and names no attacker.
    if (f && f->EffectZoneAtDeath != -1 && f->SizeLevel1 == -1.0f)
      CreateZoneEffect(f->EffectZoneAtDeath, static_cast<float>(static_cast<int32_t>(f->ParamOfEffectZoneAtDeath)),
                       group->Barycentre[0], group->Barycentre[1], group->Camp, nullptr);
  }
  if (lpSoundKernel) {
    // The local player's queen is heard without a position, so her death is noticed wherever the
    // camera is.
    if (group && group->HasKindFlag(KIND_QUEEN) && group->Camp == CampJoueur)
      CombatPlaySound(GetDeathSound(), 0);
    else
      CombatPlaySound3D(GetDeathSound(), x, y, z);
  }
  if (status == STATE_DEAD || !group) return;
  if (lpModel)
    if (auto* member = dynamic_cast<ElementGroupe*>(this)) PlayerSelection->ExcludeFromSelectionLights(member);
  // iSituation is 0 on the surface and the anthill index plus one inside: 3 means anthill 2, with
  // iSituation_Index naming the place there. The place must drop its reference to the body.
  if (iSituation >= 1 && lpTheAnthills) {
    C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(iSituation - 1);
    if (C_AH_PLACE* place = anthill ? anthill->GetPlace(iSituation_Index) : nullptr) place->RemoveLocatedObject(this);
  }
  // The engine's dead-body list owns the body from now on; without an engine (no
  // scene to lie in) the body stays with its group, which deletes it.
  if (lpS3DEngine) {
    if (auto* member = dynamic_cast<ElementGroupe*>(this)) group->Members.Remove(member);
    // The code below still reads the group, so RemoveFromWorld must leave the object itself alive.
    if (group->GetMemberCount() == 0) group->RemoveFromWorld();
  }
  if (!IsNetworkGame() && group->Camp >= 0 && group->Camp < NB_CIVILIZED_CAMPS && lpTheCamps) {
    C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(group->Camp);
    C_AH_ANTHILL* anthill = camp ? camp->GetAnthill() : nullptr;
    C_AH_THE_PREFERENCES_OF_LAYING* laying = anthill ? anthill->CThePreferencesOfLaying : nullptr;
    // Only types listed in the laying preferences are counted there, so other classes leave the
    // population figures alone.
    if (laying && laying->GetIndexOfType(iClassIndex) != -1) {
      laying->SubPopulation(iClassIndex, 1);
      if (group->Camp == CampJoueur) RefreshUnitCount(iClassIndex);
    }
  }
  lpGroup = nullptr;
  lpGroupLocation = nullptr;
  if (iSituation == 0) UpdateQuadtree();
  if (lpS3DEngine) lpS3DEngine->AddCorpse(this);
  // Set last, because this same status makes Die return early above.
  status = STATE_DEAD;
}
