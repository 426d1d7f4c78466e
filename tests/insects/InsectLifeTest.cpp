// Insect life: effective values under upgrades and blood lust, regeneration,
// cooldowns, scene scale, turning on the spot and growth into an adult class.
#include <cmath>
#include <string>

#include "core/GameState.h"
#include "core/Maths.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/CameraServices.h"
#include "tests/insects/InsectFixture.h"
#include "tests/support/FlatCameraWorld.h"

namespace {

// The shared insects and coefficients for the tests below. Each upgrade gets a coefficient of its
// own, apart from the 1.5 that the hit points share with the blood lust, so a value computed from
// the wrong one misses its expected number.
class InsectLifeTest : public InsectTest {
 protected:
  void SetUp() override {
    InsectTest::SetUp();
    // The whole record is copied, so a test may change any setting, as the scale test does with
    // Outdoor, and TearDown puts it back before the base fixture restores its own three.
    saved = IniVariables;
    IniVariables.BloodLustStrengthMultiplicator = 1.5f;
    IniVariables.CoefUpgradeFirePower = 1.25f;
    IniVariables.CoefUpgradeMeleePower = 1.1f;
    IniVariables.CoefUpgradeMeleeShield = 1.3f;
    IniVariables.CoefUpgradeFireShield = 1.7f;
    IniVariables.CoefUpgradeDetectionDistance = 2.0f;
    IniVariables.CoefUpgradeMaxHitPoints = 1.5f;
    IniVariables.CoefUpgradeFireDistance = 3.0f;
  }
  void TearDown() override {
    IniVariables = saved;
    InsectTest::TearDown();
  }

  // An insect with features of its own that the test fills.
  Insecte* NewInsect(const TestAnim& walk = {SPLINE, 4, 10, 0, 2.0f, 0.02f}) {
    insects.push_back(std::make_unique<Insecte>(Def({{0, walk}})));
    Insecte* insect = insects.back().get();
    // With features of its own the insect needs no class record, which is why these tests can run
    // without the insect types being built.
    insect->lpOwnFeatures = new C_INSECT_FEATURES;
    return insect;
  }

  cIniVariables saved;
  // Emptied when the fixture is destroyed, after TearDown, unless a test class clears it sooner.
  // As a member of the derived class it goes before the base's models, so the definitions outlive
  // the insects built on them.
  std::vector<std::unique_ptr<Insecte>> insects;
};

TEST_F(InsectLifeTest, UpgradesAndBloodLustGiveTheEffectiveValues) {
  struct Case {
    int upgrade;
    bool bloodLust;
    // The arrays are indexed by attack kind: 0 melee, 1 charge, 2 fire.
    int power[3], shield[3], visibility, maxLife;
  };
  // Each upgrade touches a single value: 5 gives 100 × 1.1 = 110 in melee, 6 gives 300 × 1.25 =
  // 375 in fire, 1 and 2 raise the melee and fire shields to 13 and 51, 4 doubles the sight and 7
  // gives 50 × 1.5 = 75 life. Blood lust multiplies all three powers by 1.5 and replaces the power
  // upgrade instead of adding to it: 150 in melee, not 165.
  const Case cases[] = {
      {0, false, {100, 200, 300}, {10, 20, 30}, 1000, 50},
      {5, false, {110, 200, 300}, {10, 20, 30}, 1000, 50},
      {6, false, {100, 200, 375}, {10, 20, 30}, 1000, 50},
      {1, false, {100, 200, 300}, {13, 20, 30}, 1000, 50},
      {2, false, {100, 200, 300}, {10, 20, 51}, 1000, 50},
      {3, false, {100, 200, 300}, {10, 20, 30}, 1000, 50},  // fire distance changes no value
      {4, false, {100, 200, 300}, {10, 20, 30}, 2000, 50},
      {7, false, {100, 200, 300}, {10, 20, 30}, 1000, 75},
      {0, true, {150, 300, 450}, {10, 20, 30}, 1000, 50},
      {5, true, {150, 300, 450}, {10, 20, 30}, 1000, 50},  // blood lust wins over the upgrade
      {6, true, {150, 300, 450}, {10, 20, 30}, 1000, 50},
      {1, true, {150, 300, 450}, {13, 20, 30}, 1000, 50},  // and leaves the shields alone
  };
  Insecte* insect = NewInsect();
  C_INSECT_FEATURES& f = *insect->lpOwnFeatures;
  f.corps_a_corps_puissance = 100, f.charge_puissance = 200, f.tir_puissance = 300;
  f.corps_a_corps_bouclier = 10, f.charge_bouclier = 20, f.tir_bouclier = 30;
  f.VisibilityRange = 1000;
  f.vie = 50;
  f.portee_tir = 100;
  GroupeDravonel* group = NewGroup(0.0f, 0.0f);
  insect->lpGroup = group;
  // One insect serves every case, so the effective values must be worked out afresh from the
  // features; a result written back into them would spoil the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE("upgrade " + std::to_string(c.upgrade) + (c.bloodLust ? " in blood lust" : ""));
    group->iUpgradeKind = c.upgrade;
    group->bIsInBloodLust = c.bloodLust;
    for (int kind = 0; kind < 3; ++kind) {
      EXPECT_EQ(insect->GetAttackPower(kind), c.power[kind]) << kind;
      EXPECT_EQ(insect->GetShield(kind), c.shield[kind]) << kind;
    }
    EXPECT_EQ(insect->GetVisibilityRange(), c.visibility);
    EXPECT_EQ(insect->GetMaxLife(), c.maxLife);
    insect->iSituation = 0;
    insect->ApplyScale();
    // Situation 0 scales by Outdoor, which the base fixture sets to 1.0, so the range stays 100
    // even under upgrade 3, whose coefficient is 3.0.
    EXPECT_EQ(insect->iScaledFireRange, 100);
  }
}

// The point is given on the call that finds the timer at zero, and that call also reloads it to
// 24. Three more calls run it down by 8 each, so a point comes every fourth call: 4 × 8 = 32
// steps, not 24.
TEST_F(InsectLifeTest, APeriodOf24GivesALifePointEvery32Steps) {
  Insecte* insect = NewInsect();
  insect->lpOwnFeatures->vie = 10;
  insect->lpOwnFeatures->recuperation_vie = 24;
  insect->iLife = 5;
  std::vector<int> timers, lives;
  for (int call = 0; call < 9; ++call) {  // each call stands for 8 steps
    insect->RegenerateLife();
    timers.push_back(insect->iRegenerationTimer);
    lives.push_back(insect->iLife);
  }
  EXPECT_EQ(timers, (std::vector<int>{24, 16, 8, 0, 24, 16, 8, 0, 24}));
  EXPECT_EQ(lives, (std::vector<int>{6, 6, 6, 6, 7, 7, 7, 7, 8}));
  // The last call of the loop left the timer at 24; at full life a further call neither heals nor
  // counts it down to 16.
  insect->iLife = 10;  // full: the timer stops
  insect->RegenerateLife();
  EXPECT_EQ(insect->iLife, 10);
  EXPECT_EQ(insect->iRegenerationTimer, 24);
}

TEST_F(InsectLifeTest, CooldownsRunDownByEightToZeroExceptForTheDead) {
  Insecte* insect = NewInsect();
  // The three start values cover a plain step (20 - 8 = 12), one that would pass below zero (5 is
  // held at 0) and a cooldown already at rest.
  insect->Cooldowns[0] = 20, insect->Cooldowns[1] = 5, insect->Cooldowns[2] = 0;
  insect->UpdateAttackCooldowns();
  EXPECT_EQ(insect->Cooldowns[0], 12);
  EXPECT_EQ(insect->Cooldowns[1], 0);
  EXPECT_EQ(insect->Cooldowns[2], 0);
  insect->status = STATE_DEAD;
  insect->UpdateAttackCooldowns();
  EXPECT_EQ(insect->Cooldowns[0], 12);
}

// Outdoors the size and range follow the factor 1.5 while the speed stays at its base of 2.0;
// indoors the factor 0.5 applies to all three.
TEST_F(InsectLifeTest, TheSceneScalesSpeedSizeAndFireRange) {
  Insecte* insect = NewInsect();
  insect->lpOwnFeatures->portee_tir = 101;
  insect->fSize = 3.0f;
  insect->fBaseSpeed = 2.0f;
  IniVariables.Outdoor = 1.5f;
  insect->iSituation = 0;
  insect->ApplyScale();
  EXPECT_FLOAT_EQ(insect->fSpeed, 2.0f);
  EXPECT_FLOAT_EQ(insect->fSize, 4.5f);
  EXPECT_EQ(insect->iScaledFireRange, 151);  // 151.5 truncated
  insect->iSituation = 1;
  // 3.0 × 0.5 = 1.5. Scaling the current 4.5 again would give 2.25, so repeated calls must start
  // from the base size. The range is 50.5 truncated.
  insect->ApplyScale();  // the size keeps its first base
  EXPECT_FLOAT_EQ(insect->fSpeed, 1.0f);
  EXPECT_FLOAT_EQ(insect->fSize, 1.5f);
  EXPECT_EQ(insect->iScaledFireRange, 50);
}

TEST_F(InsectLifeTest, ATurnOnTheSpotStopsWalkingUntilTheHeadingIsReached) {
  Insecte* walker = NewInsect();
  Insecte* still = NewInsect({SPLINE, 4, 10, 0, 0.0f, 0.0f});  // never walks
  ASSERT_EQ(walker->bCanMove, 1);
  ASSERT_EQ(still->bCanMove, 0);
  for (Insecte* insect : {walker, still}) {
    // Kept because the turn clears bCanMove: at the end the walker must get back 1, and the insect
    // without a walking speed must stay at 0.
    const uint8_t canMove = insect->bCanMove;
    insect->bUnitViewable = 0;
    insect->TurnTo(PI_F / 2.0f);
    EXPECT_EQ(insect->bTurning, 1);
    EXPECT_EQ(insect->bCanMove, 0);
    insect->TurnTo(PI_F);  // a turn under way is not changed
    EXPECT_FLOAT_EQ(insect->Angle[2], PI_F / 2.0f);
    // Three steps of 0.5 make 1.5, just short of pi / 2 (about 1.571). The fourth would reach 2.0
    // and is stopped exactly on the heading.
    for (int i = 0; i < 3; ++i) insect->StepTurn(0.5f);
    EXPECT_EQ(insect->bTurning, 1);
    insect->StepTurn(0.5f);
    EXPECT_FLOAT_EQ(insect->AngleCourant[2], PI_F / 2.0f);
    EXPECT_EQ(insect->bTurning, 0);
    EXPECT_EQ(insect->bCanMove, canMove);
  }
  walker->TurnTo(PI_F / 2.0f + TWO_PI_F);  // the same heading modulo 2 pi
  EXPECT_EQ(walker->bTurning, 0);
  EXPECT_EQ(walker->bCanMove, 1);
}

// Growth tests over the real table of types, with classes 0 to 2 filled by hand: 0 grows into 1,
// and 2 has no adult class.
class MetamorphosisTest : public InsectLifeTest {
 protected:
  void SetUp() override {
    InsectLifeTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(InitPackInsecteTypes(), nullptr);
    larva = lpInsecteTypes->lpFeatures[0];
    adult = lpInsecteTypes->lpFeatures[1];
    larva->vie = 100;
    larva->ADULT_TYPE_INSECT = 1;
    larva->GROWTH_TIME = 60000;
    larva->GEN_POWER_FAIM_MAX = 0;
    // An odd sum with the larva's 100, so that the halfway life of 150.5 shows the truncation.
    adult->vie = 201;
    lpInsecteTypes->lpFeatures[2]->ADULT_TYPE_INSECT = -1;
  }
  void TearDown() override {
    // The insects go first, while the type records they look their class up in still exist.
    insects.clear();
    ClosePackInsecteTypes();
    InsectLifeTest::TearDown();
  }
  Insecte* Larva(int32_t classIndex = 0) {
    insects.push_back(std::make_unique<Insecte>(Def({})));
    Insecte* insect = insects.back().get();
    insect->iClassIndex = classIndex;
    // Growth adds to the life the difference between the new maximum and this one, so it has to
    // start at the class's own life.
    insect->m_iCurrentGrowingMaxLife = lpInsecteTypes->lpFeatures[classIndex]->vie;
    insect->iLife = 80;
    return insect;
  }

  C_INSECT_FEATURES* larva = nullptr;
  C_INSECT_FEATURES* adult = nullptr;
};

// At 30000 of 60000 the maximum goes from 100 to 150, and the life gains the same 50: 80 + 50 =
// 130. At 90000 the fraction 1.5 is held to 1, and the life gains 201 - 150 = 51 more.
TEST_F(MetamorphosisTest, HalfTheGrowthTimeGivesTheMeanOfTheTwoLivesAndRaisesTheLife) {
  Insecte* insect = Larva();
  Time.dwCurrent = 30000;
  insect->Metamorphose();
  ASSERT_NE(insect->lpOwnFeatures, nullptr);
  EXPECT_EQ(insect->lpOwnFeatures->vie, 150);  // (100 + 201) / 2 truncated
  EXPECT_EQ(insect->iLife, 130);
  EXPECT_EQ(insect->GetFeatures(), insect->lpOwnFeatures);
  EXPECT_EQ(insect->GetType(), 0);  // the class stays the larva's
  Time.dwCurrent = 90000;           // past the growth time: the adult's values, no further
  insect->Metamorphose();
  EXPECT_EQ(insect->lpOwnFeatures->vie, 201);
  EXPECT_EQ(insect->iLife, 181);
}

TEST_F(MetamorphosisTest, TheScriptsGrowthTimeAndFoodStandInForTheClasssOwn) {
  struct Case {
    const char* what;
    int32_t classGrowth, ownGrowth, classFood, ownFood, eaten, now;
    int32_t life;  // 100 + 101 t, truncated
  };
  // Time and food each give a fraction, and t is their sum. For "time and food add up", 10000 /
  // 40000 + 50 / 100 = 0.75, so 100 + 75.75 gives 175. In "the class's food" the class's 100 takes
  // precedence over the insect's 200, hence 50 / 100. With neither, t is 0 and the insect still
  // gets features of its own, equal to the larva's.
  const Case cases[] = {
      {"own growth time", 0, 40000, 0, 0, 0, 10000, 125},
      {"food alone", 0, 0, 0, 200, 50, 10000, 125},
      {"the class's food", 0, 0, 100, 200, 50, 0, 150},
      {"time and food add up", 0, 40000, 0, 100, 50, 10000, 175},
      {"neither", 0, 0, 0, 0, 0, 10000, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    larva->GROWTH_TIME = c.classGrowth;
    larva->GEN_POWER_FAIM_MAX = c.classFood;
    Insecte* insect = Larva();
    insect->m_dwGrowthTime = c.ownGrowth;
    insect->m_iGenPowerFaimMax = c.ownFood;
    insect->m_iGenPowerFaimEaten = c.eaten;
    Time.dwCurrent = DWORD(c.now);
    insect->Metamorphose();
    ASSERT_NE(insect->lpOwnFeatures, nullptr);
    EXPECT_EQ(insect->lpOwnFeatures->vie, c.life);
  }
}

TEST_F(MetamorphosisTest, AnAdultClassThatIsNoClassIsReportedAndGrowsNothing) {
  Insecte* insect = Larva(2);
  // Class 2 names no adult, so the insect's own value is the one used, and 150 is no class.
  insect->m_iAdultTypeInsect = 150;
  testing::internal::CaptureStdout();
  insect->Metamorphose();
  // The second call must stay silent: the expected output holds the message a single time.
  insect->Metamorphose();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Insecte::Metamorphose : classe adulte 150 inconnue (classe 2)\n");  // once
  EXPECT_EQ(insect->lpOwnFeatures, nullptr);
  EXPECT_EQ(insect->iLife, 80);
  Insecte* plain = Larva(2);  // no adult class at all: nothing, silently
  plain->Metamorphose();
  EXPECT_EQ(plain->lpOwnFeatures, nullptr);
}

}  // namespace

namespace {

// The cameras of both views over a world with anthill 2, whose place 17 alone is
// marked visible.
struct ViewWorld : FlatCameraWorld {
  ViewWorld() : FlatCameraWorld(true) {}
  bool IsNetworkGame() override { return network; }
  bool IsPlaceMarkedVisible(int32_t place) override { return place == 17; }
  bool network = false;
};

TEST_F(InsectLifeTest, EachViewSeesOnlyItsOwnInsectsAndBusyOrSeenInsectsAreDrawnInFull) {
  ViewWorld world;
  // Declared after the world it points to, so it is destroyed before it.
  cScopedService<ICameraWorld> worldService{CameraWorld, &world};
  InitPackCamera();
  InitPackCameraSarvekliere(2);
  const float ex = 3000.0f, ey = 3000.0f;
  lpCameraSarvek->Eye.x = ex;
  lpCameraSarvek->Eye.y = ey;
  struct Case {
    const char* what;
    int view, situation, place;
    float dx;  // from the outdoor camera's eye
    bool network;
    uint8_t viewable;
  };
  // Situation 0 is the surface and an anthill's situation is its number plus one, so anthill 2 is
  // 3. On the surface the distance to the eye decides: 100 is seen, 200 is not. In the anthill
  // view the place's mark decides, so the insect 5000 away in place 17 is seen.
  const Case cases[] = {
      {"anthill insect, surface view", STATE_SURFACE, 3, 17, 0, false, 0},
      {"surface insect, anthill view", STATE_ANTHILL, 0, -1, 0, false, 0},
      {"surface insect near the eye", STATE_SURFACE, 0, -1, 100, false, 1},
      {"surface insect far from the eye", STATE_SURFACE, 0, -1, 200, false, 0},
      {"in a visible place of the anthill shown", STATE_ANTHILL, 3, 17, 5000, false, 1},
      {"in a hidden place of the anthill shown", STATE_ANTHILL, 3, 18, 0, false, 0},
      {"in another anthill", STATE_ANTHILL, 2, 17, 0, false, 0},
      {"network game: asked of the surface camera", STATE_ANTHILL, 3, 17, 100, true, 1},
  };
  Insecte* insect = NewInsect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    render3d_test::ShowView(c.view);
    // In a network game the surface camera answers even while the anthill is shown, so it is the
    // one to activate.
    if (c.view == STATE_ANTHILL && !c.network) {
      lpCameraSarvekliere->Activate();
    } else {
      lpCameraSarvek->Activate();
    }
    world.network = c.network;
    if (c.network) {
      InitPackReseau();
      lpReseau->bGameStarted = 1;
    }
    insect->iSituation = c.situation;
    insect->iSituation_Index = c.place;
    insect->x = ex + c.dx;
    insect->y = ey;
    // Set to the opposite of the expected answer, so a call that writes nothing fails the case.
    insect->bUnitViewable = 1 - c.viewable;
    insect->UpdateVisibility();
    EXPECT_EQ(insect->bUnitViewable, c.viewable);
    if (c.network) ClosePackReseau();
  }
  render3d_test::ShowView(-1);
  ClosePackCameraSarvekliere();
  ClosePackCamera();

  struct Draw {
    int state;
    uint8_t viewable, tunnel, full;
  };
  // Melee and charging force full drawing even out of view; shooting does not, and an idle insect
  // needs to be in view. The last row shows that a tunnel overrides both reasons.
  const Draw draws[] = {{STATE_MELEE, 0, 0, 1}, {STATE_CHARGING, 0, 0, 1}, {STATE_SHOOTING, 0, 0, 0},
                        {STATE_IDLE, 1, 0, 1},  {STATE_IDLE, 0, 0, 0},     {STATE_MELEE, 1, 1, 0}};
  for (const Draw& d : draws) {
    insect->status = d.state;
    insect->bUnitViewable = d.viewable;
    insect->bInTunnel = d.tunnel;
    insect->UpdateDrawFlag();
    EXPECT_EQ(insect->bGestionComplete, d.full) << d.state << " " << int(d.viewable) << " " << int(d.tunnel);
  }
}

}  // namespace
