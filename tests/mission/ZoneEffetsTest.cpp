// Zone effects: the catalogue and its refusals, the timing of activation, repeats and
// following effects, whom an effect reaches, and what it does to them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anthill/TheAnthills.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "insects/CombatServices.h"
#include "mission/ZoneEffets.h"
#include "platform/win/MessageBox.h"
#include "render/ObjetSarvek3D.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/insects/CombatFixture.h"

namespace zone_effects_test {

// Every kind hits (action 3) unless it says otherwise, so that a group's hit count
// tells how often it was reached.
const char* const kCatalogue =
    "; 0: spread over a second in 20 actions\n"
    "[Spread]\nDef_ZoneAction=3\nTimeDuration=1000\nTimeToRepeat=0\nWhoIsAffected=0\n"
    "; 1: waits 500 ms, then one action after its period of 100\n"
    "[Late]\nDef_ZoneAction=3\nTimeToActivate=500\nTimeDuration=100\nWhoIsAffected=0\n"
    "; 2: follows its source for 10 s\n"
    "[Follow]\nDef_ZoneAction=3\nRayon=50\nTimeDuration=10000\nTimeToRepeat=10\nFlagMouvement=1\nWhoIsAffected=4\n"
    "; 3-7: at once, within 50, for each WhoIsAffected\n"
    "[Who0]\nDef_ZoneAction=3\nRayon=50\nWhoIsAffected=0\n"
    "[Who1]\nDef_ZoneAction=3\nRayon=50\nWhoIsAffected=1\n"
    "[Who2]\nDef_ZoneAction=3\nRayon=50\nWhoIsAffected=2\n"
    "[Who3]\nDef_ZoneAction=3\nRayon=50\nWhoIsAffected=3\n"
    "[Who4]\nDef_ZoneAction=3\nRayon=50\nWhoIsAffected=4\n"
    "; 8: no repeat comes out of 40 ms: refused\n"
    "[Broken]\nTimeDuration=40\nTimeToRepeat=0\n"
    "; 9-11: life, speed and stress on everyone within 50\n"
    "[Life]\nDef_ZoneAction=0\nRayon=50\nWhoIsAffected=4\n"
    "[Speed]\nDef_ZoneAction=1\nRayon=50\nWhoIsAffected=4\n"
    "[Stress]\nDef_ZoneAction=2\nRayon=50\nWhoIsAffected=4\n"
    "; 12: a model twice its size, shown for 10 s\n"
    "[Shown]\nNameO3d=.\\O3D\\impact\\imp1.o3d\nScale=2\nTimeDuration=10000\nWhoIsAffected=4\n";

// These values are the positions of the sections in kCatalogue, so a section inserted or moved
// there shifts every number after it. WHO0 stands for a run of five kinds, reached as WHO0 + who
// for 0 to 4.
enum { SPREAD = 0, LATE = 1, FOLLOW = 2, WHO0 = 3, BROKEN = 8, LIFE = 9, SPEED = 10, STRESS = 11, SHOWN = 12 };
enum { EVENT_STOCK_FULL = 0x40008 };

class ZoneEffects : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // set-up would go on with a half-built world.
    if (HasFatalFailure()) return;
    ClearMessageBoxRecords();
    // The catalogue is read while C_The_ZoneEffets is constructed, so the file has to be written
    // first.
    folder.Write("INI/RefTypeZoneEffetsBase.ini", kCatalogue);
    effects = std::make_unique<C_The_ZoneEffets>();
    lpSender = &sender;
    receiver = sender.AddReceiver(S_RECEIVER{&ZoneEffects::OnEvent, this, nullptr, nullptr});
    // The loop asks for number 0 of each category and names no single event; the prey test relies
    // on EVENT_STOCK_FULL arriving through it.
    for (int32_t category = 0; category < Sender::NB_CATEGORIES; ++category)
      sender.Subscribe(receiver, SENDER_EVENT_ID(category, 0));
  }
  void TearDown() override {
    // Members are destroyed only after TearDown has returned, so the effects are dropped here,
    // ahead of the base fixture's own clean-up. The global pointer is cleared for the same reason:
    // sender dies with the fixture.
    effects.reset();
    lpSender = nullptr;
    ClearMessageBoxRecords();
    CombatTest::TearDown();
  }
  // A static function has no this, so the fixture travels in the receiver's Owner, set in SetUp.
  // The event is copied because the list is read long after the call has ended.
  static void OnEvent(S_EVENEMENTSENT* event, S_RECEIVER* r) {
    static_cast<ZoneEffects*>(r->Owner)->events.push_back(*event);
  }
  int Events(int32_t id) const {
    int n = 0;
    for (const S_EVENEMENTSENT& e : events) n += e.Id == id;
    return n;
  }

  // One step is 50 ms of game time, so 20 steps make a second.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) effects->Update(50);
  }
  // The one live effect.
  C_ZoneEffets* Live() const {
    // Empty slots hold null. With several effects live this gives the one in the lowest slot, and
    // with none it gives null, so callers check before using it.
    for (int32_t slot = 0; slot < C_The_ZoneEffets::MAX_ACTIVE; ++slot)
      if (C_ZoneEffets* e = effects->GetActive(slot)) return e;
    return nullptr;
  }

  std::unique_ptr<C_The_ZoneEffets> effects;
  Sender sender;
  S_RECEIVER* receiver = nullptr;
  std::vector<S_EVENEMENTSENT> events;
};

TEST_F(ZoneEffects, TheCatalogueKeepsEachSectionsIndexAndRefusesARowWithoutRepeats) {
  // The refused section is counted too: it keeps its place at 8, which is why LIFE is still found
  // at 9.
  ASSERT_EQ(effects->Types.size(), 13u);
  EXPECT_EQ(effects->Types[SPREAD].TimeToRepeat, 20u) << "1000 / 50";
  EXPECT_EQ(effects->Types[LATE].TimeToRepeat, 1u) << "the default";
  EXPECT_EQ(effects->Types[LIFE].IdTypeBase, LIFE);
  EXPECT_EQ(effects->Types[LIFE].NameO3d, "NONE");
  // A TimeToRepeat of 0 is replaced by the duration divided by 50 in whole numbers. 1000 gives 20,
  // but 40 gives 0, and a kind with no action to carry out is refused.
  EXPECT_TRUE(effects->Types[BROKEN].bRefused);
  // SetUp empties the records just before building the catalogue, so this one box can only come
  // from the refused row.
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  const std::string text = GetMessageBoxRecords()[0].text;
  EXPECT_NE(text.find("RefTypeZoneEffetsBase.ini"), std::string::npos) << text;
  EXPECT_NE(text.find("Broken"), std::string::npos) << text;

  // A refused kind, a kind outside the catalogue and a full list start nothing.
  GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f);
  // 13 is the first index past the end, as the catalogue holds 0 to 12.
  for (const int32_t type : {int32_t{BROKEN}, int32_t{-1}, int32_t{13}})
    effects->CreateZoneEffect(type, 1.0f, 1000.0f, 1000.0f, 0, First(g));
  EXPECT_EQ(effects->GetNbActive(), 0);
  Steps(1);
  // No update runs inside this loop, so no effect can end and free a slot; the one call too many
  // must be dropped.
  for (int i = 0; i < C_The_ZoneEffets::MAX_ACTIVE + 1; ++i)
    effects->CreateZoneEffect(SPREAD, 0.0f, 1000.0f, 1000.0f, 0, nullptr);
  EXPECT_EQ(effects->GetNbActive(), C_The_ZoneEffets::MAX_ACTIVE);
}

TEST_F(ZoneEffects, AMissingCatalogueIsEmpty) {
  // The file is emptied, not deleted. A second manager is built because the fixture's own has
  // already read the full catalogue, and with no kinds even index 0 is out of range.
  folder.Write("INI/RefTypeZoneEffetsBase.ini", "");
  C_The_ZoneEffets none;
  EXPECT_TRUE(none.Types.empty());
  none.CreateZoneEffect(0, 1.0f, 0.0f, 0.0f, 0, nullptr);
  EXPECT_EQ(none.GetNbActive(), 0);
}

// The field live tells whether the effect is still in the list after the given steps; an effect
// leaves it in the same step as its last action.
struct TimingCase {
  const char* name;
  int32_t type;
  int steps;
  int32_t hits;
  bool live;
};

TEST_F(ZoneEffects, ActivationAndRepeatsFollowTheTimingTable) {
  // Spread acts on the even steps: 38 / 2 = 19 hits after 39 steps, and the 20th at step 40 ends
  // it. The time beyond the period is not carried over, or step 3 would already bring a second
  // hit.
  const TimingCase cases[] = {
      // 20 actions, one every second 50 ms step (the period of 50 must be exceeded).
      {"spread, 1 step", SPREAD, 1, 0, true},
      {"spread, 2 steps", SPREAD, 2, 1, true},
      {"spread, 3 steps", SPREAD, 3, 1, true},
      {"spread, 39 steps", SPREAD, 39, 19, true},
      {"spread, 40 steps", SPREAD, 40, 20, false},
      // Activated at 550 ms; the action comes when 100 is exceeded after that: 700 ms.
      {"late, 11 steps", LATE, 11, 0, true},
      {"late, 13 steps", LATE, 13, 0, true},
      {"late, 14 steps", LATE, 14, 1, false},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new group for each case starts its hit count at 0. Groups of earlier cases stand on the
    // same spot, but both kinds reach only their source.
    GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f);
    effects->CreateZoneEffect(c.type, 0.0f, 1000.0f, 1000.0f, 0, First(g));
    Steps(c.steps);
    EXPECT_EQ(g->iHitCount, c.hits);
    EXPECT_EQ(effects->GetNbActive(), c.live ? 1 : 0);
    // A new manager throws away an effect that is still live, which would otherwise be counted in
    // the next case.
    effects = std::make_unique<C_The_ZoneEffets>();
  }
}

TEST_F(ZoneEffects, AFollowingEffectMovesWithItsSourceAndEndsWhenItDiesOrIsFreed) {
  // A killed source is still an object that can be asked for its state, while a freed one is not,
  // so both endings are tried.
  for (const bool freed : {false, true}) {
    SCOPED_TRACE(freed ? "freed" : "dead");
    GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f);
    ElementGroupe* source = First(g);
    // The effect is created at (0, 0), away from the group, so its position can only match the
    // source's if it really follows.
    effects->CreateZoneEffect(FOLLOW, 0.0f, 0.0f, 0.0f, 0, source);
    Steps(1);
    ASSERT_NE(Live(), nullptr);
    EXPECT_FLOAT_EQ(Live()->PosX, source->x);
    EXPECT_FLOAT_EQ(Live()->PosY, source->y);
    if (freed) {
      // The group and its insects are gone from memory: the effect must not use them.
      g->RemoveFromWorld();
      monde->DeleteScheduledObjects();
    } else {
      source->Kill();
    }
    Steps(1);
    // The kind lasts 10 s and only 100 ms have passed, so it is the loss of the source that ends
    // it, not its time.
    EXPECT_EQ(effects->GetNbActive(), 0);
  }
}

TEST_F(ZoneEffects, AnEffectOnItsSourceActsOnNothingOnceTheSourceIsGone) {
  // The second insect keeps a living member in the source's group, and the other group stands 10
  // away: a hit passed on to either would show in the sum.
  GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f, 2);
  GroupeDravonel* near = Fighters(0, 1010.0f, 1000.0f);
  ElementGroupe* source = First(g);
  effects->CreateZoneEffect(WHO0, 0.0f, 1000.0f, 1000.0f, 0, source);
  // The source dies after the effect is created but before its first step, so the effect has to
  // look at the source again when it acts.
  source->Kill();
  Steps(1);
  EXPECT_EQ(g->iHitCount + near->iHitCount, 0);
  EXPECT_EQ(effects->GetNbActive(), 0);
}

struct WhoCase {
  int32_t who;
  bool allied;  // camps 0 and 1 allied
  bool source, friendly, enemy;
};

TEST_F(ZoneEffects, WhoIsReachedFollowsWhoIsAffectedAndTheAlliances) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 3, 0, -1, 0), 1);
  const WhoCase cases[] = {
      {0, false, true, false, false}, {1, false, true, true, false}, {2, false, false, false, true},
      {3, false, false, true, true},  {4, false, true, true, true},  {1, true, true, true, true},
      {2, true, false, false, false},
  };
  for (const WhoCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "who " << c.who << (c.allied ? " allied" : ""));
    // The camps last through the whole loop, so each case sets the alliance either way. Only camp
    // 0's view of camp 1 is set, camp 0 being the effect's camp.
    if (c.allied)
      lpTheCamps->MakeAllies(0, 1);
    else
      lpTheCamps->BreakAlliance(0, 1);
    // Against a radius of 50, the source stands at the centre, the friendly and the enemy groups
    // 30 away, and the last group 80 away, out of reach.
    GroupeDravonel* source = Fighters(0, 1000.0f, 1000.0f);
    GroupeDravonel* friendly = Fighters(0, 1030.0f, 1000.0f);
    GroupeDravonel* enemy = Fighters(1, 1000.0f, 1030.0f);
    GroupeDravonel* far = Fighters(1, 1080.0f, 1000.0f);
    effects->CreateZoneEffect(WHO0 + c.who, 0.0f, 1000.0f, 1000.0f, 0, First(source));
    Steps(1);
    EXPECT_EQ(source->iHitCount, c.source ? 1 : 0);
    EXPECT_EQ(friendly->iHitCount, c.friendly ? 1 : 0);
    EXPECT_EQ(enemy->iHitCount, c.enemy ? 1 : 0);
    EXPECT_EQ(far->iHitCount, 0) << "beyond the radius";
    EXPECT_EQ(effects->GetNbActive(), 0);
    // The next case puts its groups on the same points, so these are taken away. The effect has
    // already ended, so nothing still refers to the source.
    for (GroupeDravonel* g : {source, friendly, enemy, far}) g->RemoveFromWorld();
    monde->DeleteScheduledObjects();
  }
}

TEST_F(ZoneEffects, LifeIsCappedAndAKillByTheEffectCountsAsViolent) {
  GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f);
  ElementGroupe* m = First(g);
  m->iLife = 50;
  // Kind LIFE reaches everyone in its radius, so it needs no source. 30.9 is cut to 30, and 50 +
  // 30 = 80.
  effects->CreateZoneEffect(LIFE, 30.9f, 1000.0f, 1000.0f, 0, nullptr);
  Steps(1);
  EXPECT_EQ(m->iLife, 80) << "truncated to 30";
  effects->CreateZoneEffect(LIFE, 500.0f, 1000.0f, 1000.0f, 0, nullptr);
  Steps(1);
  EXPECT_EQ(m->iLife, Features().vie);
  effects->CreateZoneEffect(LIFE, -1000.0f, 1000.0f, 1000.0f, 0, nullptr);
  Steps(1);
  EXPECT_EQ(m->status, STATE_DEAD);
  EXPECT_EQ(m->iDeathCause, 3);
}

TEST_F(ZoneEffects, SpeedIsImposedNegativeAndStressIsSet) {
  GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f);
  // The speed is read from the insect and the result is set on its group: 4 x 0.5 = 2, negated to
  // -2.
  First(g)->fSpeed = 4.0f;
  effects->CreateZoneEffect(SPEED, 0.5f, 1000.0f, 1000.0f, 0, nullptr);
  effects->CreateZoneEffect(STRESS, 7.5f, 1000.0f, 1000.0f, 0, nullptr);
  Steps(1);
  EXPECT_FLOAT_EQ(g->fSpeed, -2.0f);
  EXPECT_FLOAT_EQ(g->StressVariation, 7.5f);
}

TEST_F(ZoneEffects, AModelIsTurnedByOneDrawHiddenAndShownAtTheEffectFromItsFirstStep) {
  // To count the draws, the test takes the number that follows the creation, then restarts from
  // the same seed, discards one number and compares the next. No draw, or two, would leave the
  // sequences out of step.
  CreateRandomTableFromSeed(5);
  effects->CreateZoneEffect(SHOWN, 0.0f, 1200.0f, 1300.0f, 0, nullptr);
  const int32_t next = GetRandom();
  CreateRandomTableFromSeed(5);
  GetRandom();
  EXPECT_EQ(next, GetRandom()) << "one draw for the turn";
  C_ZoneEffets* e = Live();
  ASSERT_NE(e, nullptr);
  ASSERT_NE(e->lpModel, nullptr);
  EXPECT_TRUE(e->lpModel->bHidden);
  Steps(1);
  EXPECT_FALSE(e->lpModel->bHidden);
  EXPECT_FLOAT_EQ(e->lpModel->fPosX, 1200.0f);
  EXPECT_FLOAT_EQ(e->lpModel->fPosY, 1300.0f);
  EXPECT_FLOAT_EQ(e->lpModel->fScale, 2.0f) << "on the surface, the kind's scale";
}

struct PreyCase {
  const char* name;
  int32_t victimRace;
  bool withSource;
  int stockRequests;
};

TEST_F(ZoneEffects, AKilledPreyFeedsTheSourcesAnthillAndAKilledAntNothing) {
  folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
  // The anthills' module without the landslides' models, which need a scene.
  V3E_SCENE* scene = lpS3DEngine->lpScene;
  lpS3DEngine->lpScene = nullptr;
  lpTheAnthills = new C_AH_THE_ANTHILLS;
  lpS3DEngine->lpScene = scene;
  lpTheAnthills->FoodPointsByHuntedGenericPowerPoint = 100.0f;
  iHuntedFoodDivisor = 4;
  const PreyCase cases[] = {
      {"prey", 8, true, 1}, {"predator", 9, true, 1}, {"ant", 5, true, 0}, {"prey, no source", 8, false, 0}};
  for (const PreyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Events are counted for each case alone, so those of the case before are dropped.
    events.clear();
    // The hunter stands far outside the effect's radius of 50, so only the victim is killed and
    // the source is alive when the kill is credited.
    GroupeDravonel* hunter = Fighters(0, 3000.0f, 3000.0f);
    hunter->iRace = 5;
    GroupeDravonel* victim = Fighters(60, 1000.0f, 1000.0f);
    victim->iRace = c.victimRace;
    effects->CreateZoneEffect(LIFE, -1000.0f, 1000.0f, 1000.0f, 0, c.withSource ? First(hunter) : nullptr);
    Steps(1);
    // The death is checked in every case, so that a count of 0 cannot come from an effect that
    // missed.
    EXPECT_EQ(victim->mort, 1);
    // Without a stock room the hunter's anthill says it is full: the food was offered.
    EXPECT_EQ(Events(EVENT_STOCK_FULL), c.stockRequests);
  }
  // The divisor and the module's pointer are globals that outlive this test, so both are cleared.
  // The module was created here, so it is deleted here too.
  iHuntedFoodDivisor = 0;
  delete lpTheAnthills;
  lpTheAnthills = nullptr;
}

}  // namespace zone_effects_test
