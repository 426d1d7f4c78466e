// Acid shots: the scatter and length of a shot, its arc, who it hits where it lands,
// the big shooters' particles, the effect shots' zone effects and the splash shown
// where a landing is seen.
#include <cmath>
#include <memory>
#include <string>

#include "insects/Projectile.h"
#include "net/Reseau.h"
#include "tests/insects/CombatFixture.h"
#include "tests/support/ZoneEffectsRecorder.h"

namespace {

// Fixture for shots stepped by hand. Each test gets a fresh Projectile and insect features of
// force 5 and impact 10. Tests either fire through AddShot or Fire, which read those features, or
// fill in a shot with Flying and step it until it lands.
class ProjectileTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure has to be
    // checked here before its features are touched.
    if (HasFatalFailure()) return;
    Features().tir_puissance = 5;
    Features().tir_impact = 10;
    projectile = std::make_unique<Projectile>();
  }
  void TearDown() override {
    // The shots go before the base fixture takes down the world they were fired in. The two
    // globals are cleared because some tests set them, and lpReseau would otherwise point into a
    // destroyed fixture.
    projectile.reset();
    delete cAcidFireList;
    cAcidFireList = nullptr;
    lpReseau = nullptr;
    CombatTest::TearDown();
  }

  // One shot already in flight from (x, y, z) toward (x + dx, y + dy, z + dz).
  S_TIR* Flying(float x, float y, float z, float dx, float dy, float dz, float length, int32_t camp = 5) {
    // Bypasses AddShot, so there is no scatter and the end point is exact. The length is passed
    // separately from the direction, which lets a test pair a drop of 20 with a length of 0. Force
    // 7 differs from the features' 5, so a life of 93 after a hit shows that the shot's own force
    // was used.
    S_TIR* shot = projectile->NewShot();
    shot->xdep = shot->px = x;
    shot->ydep = shot->py = y;
    shot->zdep = shot->pz = z;
    shot->dx = dx;
    shot->dy = dy;
    shot->dz = dz;
    shot->xdst = x + dx;
    shot->ydst = y + dy;
    shot->zdst = z + dz;
    shot->l = length;
    shot->Camp = camp;
    shot->impacte = 10;
    shot->force = 7;
    shot->iGroupIndex = 8193;
    return shot;
  }
  // Steps until the shot list is empty; the number of steps.
  int StepsToLand(int limit = 1000) {
    // The limit ends the loop if a shot never lands; the count returned is then the limit itself,
    // which fails the callers' comparisons.
    int steps = 0;
    while (projectile->GetFirstShot() && steps < limit) {
      projectile->CalculeTrajectoireTirs(true);
      ++steps;
    }
    return steps;
  }
  void Network(bool on) {
    // Off still leaves lpReseau set: what changes is the started flag, not the presence of the
    // network object.
    reseau.bGameStarted = on ? 1 : 0;
    lpReseau = &reseau;
  }
  // Every block of the level seen or not.
  void SeeTheWholeLevel(bool seen) {
    // The level and the terrain must agree on the side of 64, since the visibility flags are held
    // in one array of 64 * 64 blocks.
    level.SetSize(64);
    terrain.iSide = 64;
    terrain.Blocks.assign(64 * 64, {});
    for (auto& b : terrain.Blocks) b.bVisible = seen ? 1 : 0;
  }

  // Replaced in the middle of some tests to start again with an empty shot list.
  std::unique_ptr<Projectile> projectile;
  Reseau reseau;
};

TEST_F(ProjectileTest, AFlightOf30ArcsUpTo7Point5AndLandsAtTheTwentiethStep) {
  Flying(1000, 1000, 10, 30, 0, 0, 30.0f);
  float apex = 0.0f;
  int apexStep = 0;
  for (int step = 1; step <= 19; ++step) {
    // The flag alternates between steps while the expected positions ignore it, so the flight must
    // not depend on it.
    projectile->CalculeTrajectoireTirs(step % 2 == 0);
    const S_TIR* shot = projectile->GetFirstShot();
    ASSERT_NE(shot, nullptr) << "landed early, at step " << step;
    // A step covers 1.5 units of the length: step 10 gives t = 0.5, step 19 gives 0.95, and step
    // 20 reaches 1, where the shot lands.
    const float t = 1.5f * float(step) / 30.0f;
    EXPECT_NEAR(shot->px, 1000.0f + 30.0f * t, 1e-3f) << step;
    EXPECT_NEAR(shot->pz - 10.0f, std::sin(3.14159265f * t) * 7.5f, 1e-3f) << step;
    if (shot->pz - 10.0f > apex) apex = shot->pz - 10.0f, apexStep = step;
  }
  EXPECT_NEAR(apex, 7.5f, 1e-4f);
  EXPECT_EQ(apexStep, 10);  // t = 0.5
  projectile->CalculeTrajectoireTirs(false);
  EXPECT_EQ(projectile->GetFirstShot(), nullptr);
  EXPECT_EQ(projectile->iParticulesNumber, 0);
}

TEST_F(ProjectileTest, TheScatteredAimGivesTheFlightLengthOfTheGame) {
  // 40 across and 30 below after the scatter: 40 when peers agree on the horizontal
  // only, 50 alone.
  struct Case {
    bool network;
    float length;
  } cases[] = {{true, 40.0f}, {false, 50.0f}};
  for (const Case& c : cases) {
    Network(c.network);
    GroupeDravonel* g = Fighters(0, 1000, 1000);
    ElementGroupe* shooter = First(g);
    shooter->fSize = 32.0f;  // the mouth 1 above the body
    // A copy of the shooter's random state draws the same numbers as the coming shot without
    // advancing the shooter's own. The draws must keep this order, x then y; each offset lies
    // between -15 and 14.
    C_SELFRANDOM probe = *shooter;
    const float sx = float(probe.RandomModulo(30)) - 15.0f;
    const float sy = float(probe.RandomModulo(30)) - 15.0f;
    const float z0 = shooter->z + 1.0f;
    // The known scatter is taken off the aim beforehand, so the shot ends up exactly 40 across.
    // The aim is 28 below the mouth and the expected fall is 30, so the shot goes 2 below the
    // aimed height. Alone, the length is sqrt(40 * 40 + 30 * 30) = 50.
    projectile->AddShot(shooter, shooter->x + 40.0f - sx, shooter->y - sy, z0 - 28.0f, 100);
    const S_TIR* shot = projectile->GetFirstShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->dx, 40.0f) << c.network;
    EXPECT_NEAR(shot->dy, 0.0f, 1e-3f) << c.network;
    EXPECT_NEAR(shot->dz, -30.0f, 1e-3f) << c.network;
    EXPECT_NEAR(shot->l, c.length, 1e-3f) << c.network;
    EXPECT_EQ(shot->Camp, 0);
    EXPECT_EQ(shot->iGroupIndex, g->GetId());
    EXPECT_EQ(shot->force, 5);
    EXPECT_EQ(shot->impacte, 10);
    EXPECT_EQ(shot->prechargetime, 100);
    EXPECT_EQ(shot->bBigAcidFire, 0);
    // Drops this case's shot, so that GetFirstShot returns the next case's.
    projectile = std::make_unique<Projectile>();
  }
}

TEST_F(ProjectileTest, ADelayedShotWaitsItsDelayBeforeItFlies) {
  S_TIR* shot = Flying(1000, 1000, 10, 30, 0, 0, 30.0f);
  shot->prechargetime = 120;
  projectile->CalculeTrajectoireTirs(true);  // 70
  projectile->CalculeTrajectoireTirs(true);  // 20
  projectile->CalculeTrajectoireTirs(true);  // -30: it leaves
  // The step that uses up the delay does not move the shot, so the full 20 steps of flight are
  // still to come.
  EXPECT_EQ(shot->pos_ligne, 0.0f);
  EXPECT_EQ(StepsToLand(), 20);
}

TEST_F(ProjectileTest, AShotStraightDownLandsOnItsAimedPoint) {
  // A horizontal length of 0 (straight down in a network game): no direction to fly.
  GroupeDravonel* target = Fighters(9, 1200, 1200);
  ElementGroupe* victim = First(target);
  victim->fSize = 1.0f;
  // Starts 20 above the victim and falls 20, so the end point is the victim's own position.
  S_TIR* shot = Flying(victim->x, victim->y, victim->z + 20.0f, 0, 0, -20.0f, 0.0f);
  EXPECT_EQ(StepsToLand(), 1);
  EXPECT_EQ(victim->iLife, 100 - 7);
  (void)shot;
}

TEST_F(ProjectileTest, ItHitsOtherCampsWithinTheirSizePlusOneOrPlusThreeForFlyers) {
  struct Case {
    float distance;  // from the landing point, for an insect of size 2
    bool flyer;
    bool ownCamp;
    bool hit;
  } cases[] = {
      {2.9f, false, false, true}, {3.1f, false, false, false}, {4.9f, true, false, true},
      {5.1f, true, false, false}, {0.0f, false, true, false},  {0.0f, true, true, false},
  };
  const float lx = 2000.0f, ly = 2000.0f;
  for (const Case& c : cases) {
    GroupeDravonel* g = Fighters(c.ownCamp ? 5 : 9, lx, ly);
    ElementGroupe* m = First(g);
    m->fSize = 2.0f;
    m->bFlyer = c.flyer ? 1 : 0;  // whether or not it is in the air
    m->SetPosition(lx + c.distance, ly, m->z, 0.0f);
    // Lands exactly on (2000, 2000). With size 2 the reach is 2 + 1 = 3 on foot and 2 + 3 = 5 for
    // a flyer, so the distances in the table lie 0.1 to either side of it.
    Flying(lx - 30.0f, ly, 0.0f, 30.0f, 0.0f, 0.0f, 30.0f, 5);
    EXPECT_EQ(StepsToLand(), 20);
    EXPECT_EQ(m->iLife, c.hit ? 93 : 100) << c.distance << (c.flyer ? " flyer" : "") << (c.ownCamp ? " own" : "");
    m->iLife = 100;
    m->SetPosition(lx + 500.0f, ly + 500.0f, m->z, 0.0f);  // out of the next cases' way
  }
}

TEST_F(ProjectileTest, ABigShooterFiresItsParticlesEachTimesTheAttackFactor) {
  // CoefAttack is a percentage: 1000 makes the factor 10, so a big particle carries 5 * 10 = 50.
  folder.Write("INI/MISC.INI", "[BigAcidFire]\r\nNbParticulesParTir=3\r\nCoefAttack=1000\r\n");
  projectile->ReadSettings();
  GroupeDravonel* g = Fighters(0, 1000, 1000);
  ElementGroupe* shooter = First(g);
  projectile->Fire(shooter, 1100, 1000, 0, 50);
  EXPECT_EQ(projectile->iParticulesNumber, 1);
  shooter->bBigShooter = 1;
  projectile->Fire(shooter, 1100, 1000, 0, 50);
  // One ordinary particle from the first call plus three from the second.
  EXPECT_EQ(projectile->iParticulesNumber, 4);
  int big = 0;
  for (const S_TIR* s = projectile->GetFirstShot(); s; s = s->lpNext) {
    EXPECT_EQ(s->force, s->bBigAcidFire ? 50 : 5);
    big += s->bBigAcidFire;
  }
  EXPECT_EQ(big, 3);
  // Without the section: one particle, factor 10.
  folder.Write("INI/MISC.INI", "[Scale]\r\nOutdoor=1.0\r\n");
  Projectile defaults;
  defaults.ReadSettings();
  EXPECT_EQ(defaults.NbParticulesParTir, 1);
  EXPECT_EQ(defaults.iBigAttackFactor / 256, 10);
  // The factor in 256ths of a wild percentage saturates at the int's bounds.
  const struct {
    const char* coef;
    // The factor is the percentage * 256 / 100, so 1000 gives 2560. For 8388608 the product is
    // 2147483648, one more than an int32_t holds, yet the quotient 21474836 fits and must come out
    // unharmed.
    int32_t factor;
  } cases[] = {{"1000", 2560}, {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"8388608", 21474836}};
  for (const auto& c : cases) {
    folder.Write("INI/MISC.INI", std::string("[BigAcidFire]\r\nCoefAttack=") + c.coef + "\r\n");
    Projectile wild;
    wild.ReadSettings();
    EXPECT_EQ(wild.iBigAttackFactor, c.factor) << c.coef;
  }
}

TEST_F(ProjectileTest, AnEffectShotStartsItsZoneEffectWhereverItLandsAndHurtsNoOne) {
  Features().tir_effet = 7;
  Features().tir_effet_param = 40.0f;
  struct Case {
    bool seen;
    bool shooterAlive;
    int effects;
  } cases[] = {{true, true, 1}, {false, true, 1}, {false, false, 0}};
  for (const Case& c : cases) {
    SeeTheWholeLevel(c.seen);
    // Made anew for each case, so the count starts at zero.
    ZoneEffectsRecorder effects;
    GroupeDravonel* shooters = Fighters(0, 1000, 1000);
    ElementGroupe* victim = First(Fighters(9, 1500, 1500));
    victim->fSize = 1.0f;
    S_TIR* shot = Flying(1470, 1500, 0, 30, 0, 0, 30.0f, 0);
    // This impact value marks the shot as an effect shot. The victim stands right at the landing
    // point in another camp, where an ordinary shot would hurt it.
    shot->impacte = Projectile::EFFECT_IMPACT;
    shot->iGroupIndex = shooters->GetId();
    // The shot holds its shooters by group id, so a group that leaves the world during the flight
    // leaves no source for the effect, and none starts.
    if (!c.shooterAlive) shooters->RemoveFromWorld();
    StepsToLand();
    ASSERT_EQ(static_cast<int>(effects.started.size()), c.effects) << c.seen << c.shooterAlive;
    if (c.effects) {
      // Where the shot landed, with the shooters' parameter, for their camp.
      const ZoneEffectsRecorder::Started& zone = effects.started[0];
      EXPECT_EQ(zone.type, 7);
      EXPECT_EQ(zone.param, 40.0f);
      EXPECT_NEAR(zone.x, 1470.0f, 50.0f);
      EXPECT_NEAR(zone.y, 1500.0f, 50.0f);
      EXPECT_EQ(zone.camp, 0);
      EXPECT_EQ(zone.source, shooters->LeaderInsect());
    }
    EXPECT_EQ(victim->iLife, 100);
    // Clears the landing point, because the next case puts its own victim there.
    victim->SetPosition(3000, 3000, 0, 0);
  }
}

TEST_F(ProjectileTest, ASeenLandingLeavesASplashThatCopiesTheLastOne) {
  folder.Write("O3D/IROU01.O3D", render3d_test::ModelFile("material splash_anim4 170 240 80\n"
                                                          "box splash - splash_anim4 0 0 0 6 0.2 6\n"));
  cAcidFireList = new cLookAtList;
  // Set to something other than the 15 restored below, so the frame rate checked on the splashes
  // must come from this global.
  PROJECTILE_FR = 20;
  SeeTheWholeLevel(false);
  Flying(1000, 1000, 0, 30, 0, 0, 30.0f);
  StepsToLand();
  // An unseen landing adds no splash, so the two counted later belong to the two seen shots.
  EXPECT_EQ(cAcidFireList->iCount, 0);
  SeeTheWholeLevel(true);
  Flying(1000, 1000, 0, 30, 0, 0, 30.0f);
  Flying(2000, 1000, 0, 30, 0, 0, 30.0f);
  StepsToLand();
  ASSERT_EQ(cAcidFireList->iCount, 2);
  for (cLookAtList::Node* n = cAcidFireList->lpHead; n; n = n->next) {
    EXPECT_EQ(n->effect->iFrameRate, 20);
    EXPECT_EQ(n->effect->iNbFrames, 4);
  }
  EXPECT_NEAR(cAcidFireList->lpHead->effect->fPosX, 1030.0f, 1e-3f);
  // A global outlives the test, so it is put back for those that follow.
  PROJECTILE_FR = 15;
}

TEST_F(ProjectileTest, ShotsShowTheirModelFromTheirDepartureAndAMissingModelIsNamed) {
  try {
    projectile->LoadModels();
    FAIL() << "no model files, no error";
  } catch (const char* text) {
    EXPECT_NE(std::string(text).find("TIRACIDE.O3D"), std::string::npos) << text;
  }
  folder.Write("O3D/TIRACIDE.O3D", render3d_test::ModelFile("material acid 150 230 60\nbox d - acid 0 0 0 1 1 1\n"));
  folder.Write("O3D/TIRACIDE2.O3D", render3d_test::ModelFile("material acid 110 200 40\nbox d - acid 0 0 0 2 2 2\n"));
  // Starts from a new object after the load that threw.
  projectile = std::make_unique<Projectile>();
  projectile->LoadModels();
  S_TIR* shot = Flying(1000, 1000, 0, 30, 0, 0, 30.0f);
  // One step takes 50 off the delay, so it reaches exactly 0 in the first step: the model appears
  // then, still at the start, and the second step moves it by 1.5 to 1001.5.
  shot->prechargetime = 50;
  S_TIR* big = Flying(1000, 1000, 0, 30, 0, 0, 30.0f);
  big->prechargetime = 50;
  big->bBigAcidFire = 1;
  EXPECT_EQ(shot->lpModel, nullptr);
  projectile->CalculeTrajectoireTirs(true);
  ASSERT_NE(shot->lpModel, nullptr);
  ASSERT_NE(big->lpModel, nullptr);
  // The big shot's model is a box twice the size, so the larger radius shows that each shot took
  // the right one.
  EXPECT_GT(big->lpModel->fRayon, shot->lpModel->fRayon);
  projectile->CalculeTrajectoireTirs(true);
  EXPECT_NEAR(shot->lpModel->fPosX, 1001.5f, 1e-3f);
  // The rest fly on and are deleted with the object.
}

}  // namespace
