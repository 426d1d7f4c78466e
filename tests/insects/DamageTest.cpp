// Blows between insects and what follows them: the damage rule, effect attacks,
// alerts, the bookkeeping of a kill, prey food, and the death of an insect.
#include <string>

#include "ai/Statistiques.h"
#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/Sender.h"
#include "insects/CombatServices.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/insects/CombatFixture.h"
#include "tests/support/ZoneEffectsRecorder.h"

namespace {

class DamageTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    lpSender = &sender;
    receiver = sender.AddReceiver(S_RECEIVER{&DamageTest::OnEvent, this, nullptr, nullptr});
    for (int32_t category = 0; category < Sender::NB_CATEGORIES; ++category)
      sender.Subscribe(receiver, SENDER_EVENT_ID(category, 0));
    Time.MotionTime = 50000;
  }
  void TearDown() override {
    lpSender = nullptr;
    Time.MotionTime = 0;
    CombatTest::TearDown();
  }
  static void OnEvent(S_EVENEMENTSENT* event, S_RECEIVER* r) {
    static_cast<DamageTest*>(r->Owner)->events.push_back(*event);
  }
  int Events(int32_t id) const {
    int n = 0;
    for (const S_EVENEMENTSENT& e : events) n += e.Id == id;
    return n;
  }

  Sender sender;
  S_RECEIVER* receiver = nullptr;
  std::vector<S_EVENEMENTSENT> events;
};

TEST_F(DamageTest, TheDamageRuleComparesImpactWithShield) {
  struct Case {
    int32_t power, impact, shield, damage;
  };
  const Case cases[] = {
      {40, 30, 60, 20},     // below the shield: p x i / s
      {1, 1, 3, 1},         // at least 1
      {40, 60, 60, 40},     // at the shield: the whole power
      {40, 999, 1000, 39},  // an effect attack is compared like any number
      {0, 60, 60, 0},
  };
  GroupeDravonel* ga = Fighters(0, 1000.0f, 1000.0f);
  GroupeDravonel* gb = Fighters(1, 1000.0f, 1000.0f);
  ElementGroupe* a = First(ga);
  ElementGroupe* b = First(gb);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.power) + "/" + std::to_string(c.impact) + "/" + std::to_string(c.shield));
    for (int32_t kind : {ATTACK_MELEE, ATTACK_CHARGE, ATTACK_FIRE}) {
      Features().corps_a_corps_puissance = Features().charge_puissance = Features().tir_puissance = c.power;
      Features().corps_a_corps_impact = Features().charge_impact = Features().tir_impact = c.impact;
      Features().corps_a_corps_bouclier = Features().charge_bouclier = Features().tir_bouclier = c.shield;
      EXPECT_EQ(a->ComputeDamage(kind, b), c.damage) << kind;
      EXPECT_EQ(a->DealDamage(kind, b, 1, false), c.damage) << kind;
      EXPECT_EQ(b->TakeDamage(kind, c.impact, c.power, 0, false, nullptr), c.damage) << kind;
    }
    EXPECT_EQ(b->iLife, 100);  // nothing applied
  }
}

TEST_F(DamageTest, AnEffectAttackMakesItsZoneInsteadOfDamage) {
  Features().corps_a_corps_puissance = 40;
  Features().corps_a_corps_impact = EFFECT_ATTACK_IMPACT;
  Features().corps_a_corps_bouclier = 1000;
  Features().corps_a_corps_effet = 7;
  Features().corps_a_corps_effet_param = 250.0f;
  ElementGroupe* a = First(Fighters(0, 1000.0f, 1000.0f));
  ElementGroupe* b = First(Fighters(1, 1000.0f, 1000.0f));
  ZoneEffectsRecorder effects;
  EXPECT_EQ(a->Attack(ATTACK_MELEE, b, 1), 39);
  // The attacker's effect, with its parameter, where the target stands, for its camp.
  ASSERT_EQ(effects.started.size(), 1u);
  const ZoneEffectsRecorder::Started& zone = effects.started[0];
  EXPECT_EQ(zone.type, 7);
  EXPECT_EQ(zone.param, 250.0f);
  EXPECT_EQ(zone.x, b->x);
  EXPECT_EQ(zone.y, b->y);
  EXPECT_EQ(zone.camp, 0);
  EXPECT_EQ(zone.source, a);
  EXPECT_EQ(b->iLife, 100);
  EXPECT_EQ(b->iLastAttackerCamp, 0);
  EXPECT_EQ(CountImpacts(), 1);  // the hit flashes
  // A shot of impact 999 makes its zone itself: the target loses nothing either.
  EXPECT_EQ(b->ReceiveAttack(ATTACK_FIRE, EFFECT_ATTACK_IMPACT, 40, 0, nullptr), 40);
  EXPECT_EQ(b->iLife, 100);
}

TEST_F(DamageTest, AlertsComeAtMostOnceInTenSeconds) {
  Features().corps_a_corps_puissance = 1;
  Features().corps_a_corps_impact = 1;
  Features().corps_a_corps_bouclier = 1;
  ElementGroupe* enemy = First(Fighters(9, 1000.0f, 1000.0f));
  GroupeDravonel* mine = Fighters(0, 1000.0f, 1000.0f);
  ElementGroupe* m = First(mine);
  struct Step {
    int32_t time;
    int alerts;  // bus events 0x40021 so far
  };
  // The first blow only starts the clock; then one alert per 10 s at most.
  const Step steps[] = {{50000, 0}, {55000, 0}, {60001, 1}, {65000, 1}, {70001, 1}, {70002, 2}};
  for (const Step& s : steps) {
    Time.MotionTime = s.time;
    enemy->Attack(ATTACK_MELEE, m, 0);
    EXPECT_EQ(Events(0x40021), s.alerts) << s.time;
  }
  EXPECT_EQ(mine->dwLastAttackTime, 70002u);
  // A worker group hit by an animal raises the workers' alert.
  GroupeDravonel* workers = Fighters(0, 1000.0f, 1000.0f);
  workers->SetKindFlag(KIND_WORKERS);
  workers->dwLastAttackTime = 1;
  First(workers)->TakeDamage(ATTACK_MELEE, 1, 1, 60, true, enemy->lpGroup);
  EXPECT_EQ(Events(0x4001E), 1);
}

TEST_F(DamageTest, AKillIsCreditedAndCounted) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 0, 1, 1, 0, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 0, 2, 2, 1, 0), 1);
  Features().corps_a_corps_puissance = 500;
  Features().corps_a_corps_impact = 10;
  Features().corps_a_corps_bouclier = 10;
  Features().GenericPower = 30;
  Features().GEN_POWER_FAIM_MAX = 50;
  GroupeDravonel* ga = Fighters(0, 1000.0f, 1000.0f);
  GroupeDravonel* gb = Fighters(1, 1000.0f, 1000.0f, 2);
  ElementGroupe* a = First(ga);
  a->m_iGenPowerFaimEaten = 40;
  std::vector<ElementGroupe*> victims = MembersOf(gb);
  a->dwInsectCible = victims[0];
  EXPECT_EQ(a->Attack(ATTACK_MELEE, victims[0], 1), 500);
  EXPECT_EQ(victims[0]->status, STATE_DEAD);
  EXPECT_EQ(victims[0]->iLife, 0);
  EXPECT_EQ(victims[0]->iDeathCause, 3);
  EXPECT_EQ(a->dwInsectCible, nullptr);    // the killer's group forgets it
  EXPECT_EQ(ga->iExperience, 30);          // the generic power stands for the experience value
  EXPECT_EQ(a->m_iGenPowerFaimEaten, 50);  // growth food capped at what the class needs
  EXPECT_EQ(gb->GetMemberCount(), 1);
  EXPECT_EQ(lpTheCamps->GetCivilizedCamp(0)->lpStatistiques->GetValue(E_STATS_SCORE, STATS_SCORE_KILLS), 1);
  EXPECT_EQ(lpTheCamps->GetCivilizedCamp(1)->lpStatistiques->GetValue(E_STATS_SCORE, STATS_SCORE_LOSSES), 1);
  // A dead insect takes no more blows.
  EXPECT_EQ(a->Attack(ATTACK_MELEE, victims[0], 1), 0);
  EXPECT_EQ(ga->iExperience, 30);
  // A fall kills without an attacker group: cause 6, nothing credited.
  EXPECT_EQ(victims[1]->ReceiveAttack(ATTACK_MELEE, 100, 100, -1, nullptr), 100);
  EXPECT_EQ(victims[1]->ReceiveAttack(ATTACK_MELEE, 100, 100, -1, nullptr), 0);
  EXPECT_EQ(victims[1]->status, STATE_DEAD);
  EXPECT_EQ(victims[1]->iDeathCause, 6);
  EXPECT_EQ(ga->iExperience, 30);
  EXPECT_EQ(gb->mort, 1);  // emptied, it leaves the world
}

TEST_F(DamageTest, PreyFoodWithoutAStockRoomSaysTheStockIsFullWhateverItIsWorth) {
  folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
  // The anthills' module without the landslides' models, which need a scene.
  V3E_SCENE* scene = lpS3DEngine->lpScene;
  lpS3DEngine->lpScene = nullptr;
  lpTheAnthills = new C_AH_THE_ANTHILLS;
  lpS3DEngine->lpScene = scene;
  Features().corps_a_corps_puissance = 500;
  Features().corps_a_corps_impact = 10;
  Features().corps_a_corps_bouclier = 10;
  Features().GenericPower = 30;
  struct Case {
    const char* name;
    float rate;
    int8_t divisor;
    int stored;  // bus events 0x40027
  };
  const Case cases[] = {{"default rate", -1000.0f, 4, 0},
                        {"rate 0", 0.0f, 4, 0},
                        {"no divisor", 100.0f, 0, 0},
                        {"negative divisor", 100.0f, -4, 0},
                        {"worth something", 100.0f, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lpTheAnthills->FoodPointsByHuntedGenericPowerPoint = c.rate;
    iHuntedFoodDivisor = c.divisor;
    events.clear();
    ElementGroupe* hunter = First(Fighters(0, 1000.0f, 1000.0f));
    GroupeDravonel* prey = Fighters(60, 1000.0f, 1000.0f);
    prey->iRace = 8;
    hunter->Attack(ATTACK_MELEE, First(prey), 60);
    EXPECT_EQ(Events(0x40027), c.stored);
    // Without a stock room the anthill says it is full.
    EXPECT_EQ(Events(0x40008), 1);
  }
  iHuntedFoodDivisor = 0;
  delete lpTheAnthills;
  lpTheAnthills = nullptr;
}

TEST_F(DamageTest, DeathLeavesTheGroupAndLiesInTheEngine) {
  GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f, 2);
  g->SetKindFlag(KIND_QUEEN);
  std::vector<ElementGroupe*> members = MembersOf(g);
  members[0]->iDeathCause = 3;
  members[0]->Kill();
  EXPECT_EQ(members[0]->status, STATE_DEAD);
  EXPECT_EQ(members[0]->lpGroup, nullptr);
  EXPECT_EQ(members[0]->bMustBeFreed, 1);
  EXPECT_EQ(members[0]->GetAnimation(), ANIM_DEATH);
  EXPECT_EQ(g->GetMemberCount(), 1);
  EXPECT_EQ(g->mort, 0);
  // Killing it again changes nothing.
  members[0]->Kill();
  EXPECT_EQ(g->GetMemberCount(), 1);
  EXPECT_EQ(g->mort, 0);
  g->Camp = 3;
  members[1]->Kill();
  EXPECT_EQ(members[1]->status, STATE_DEAD);
  EXPECT_EQ(g->GetMemberCount(), 0);
  EXPECT_EQ(g->mort, 1);
}

TEST_F(DamageTest, DeathSoundsByClass) {
  const std::pair<int32_t, int32_t> cases[] = {{1, 98},    {50, 98},  {22, 75},  {23, 100}, {26, 108}, {25, 102},
                                               {27, 101},  {28, 109}, {32, 107}, {34, 103}, {35, 104}, {36, 105},
                                               {53, 78},   {73, 78},  {74, 77},  {106, 77}, {107, 99}, {108, 97},
                                               {109, 106}, {0, 74},   {40, 74}};
  ElementGroupe* m = First(Fighters(0, 1000.0f, 1000.0f));
  for (const auto& [classIndex, sound] : cases) {
    m->iClassIndex = classIndex;
    EXPECT_EQ(m->GetDeathSound(), sound) << classIndex;
  }
  m->iClassIndex = CLASS;
}

}  // namespace
