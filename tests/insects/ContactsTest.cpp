// What a walking insect meets: other insects, which it strikes or pushes aside,
// water ahead, terrain obstacles, and the floor of its anthill place.
#include <cmath>
#include <string>
#include <vector>

#include "insects/WayPoint.h"
#include "surface/Spots.h"
#include "tests/insects/CombatFixture.h"

namespace {

class ContactsTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Features().corps_a_corps_puissance = 10;
    Features().corps_a_corps_impact = 10;
    Features().corps_a_corps_bouclier = 10;
    Features().charge_puissance = 7;
    Features().charge_impact = 10;
    Features().charge_bouclier = 10;
    Features().corps_a_corps_vitesse = 20;
    Features().charge_vitesse = 30;
  }
};

// Two fighters side by side, 1.5 apart (both of size 1, so touching), and what the
// first one's contacts do to them.
TEST_F(ContactsTest, TouchingNeighboursStrikeOrPushByTheTable) {
  struct Case {
    const char* name;
    int32_t campB;
    int32_t casteB;     // caste of B's group
    int32_t modelKind;  // A's model kind
    int32_t stateA, stateB;
    bool aTargetsB, bTargetsA, attackOrder, big, worker;
    int32_t meleeCooldownA;
    int32_t lifeA, lifeB;  // after the contacts
    int32_t stateAfter;    // A's state after
    bool pushed;           // B was moved away
  };
  const Case cases[] = {
      // An ally that A aims at is only pushed aside.
      {"allied", 0, 0, 0, STATE_MELEE, STATE_IDLE, true, false, true, false, false, 0, 100, 100, STATE_MELEE, true},
      {"enemy in melee", 9, 0, 0, STATE_MELEE, STATE_IDLE, true, false, true, false, false, 0, 100, 90, STATE_MELEE,
       true},
      {"melee cooldown", 9, 0, 0, STATE_MELEE, STATE_IDLE, true, false, true, false, false, 8, 100, 100, STATE_MELEE,
       true},
      {"no attack order", 9, 0, 0, STATE_MELEE, STATE_IDLE, true, false, false, false, false, 0, 100, 100, STATE_MELEE,
       true},
      {"caste 22 ally", 0, 22, 0, STATE_MELEE, STATE_IDLE, true, false, true, false, false, 0, 100, 90, STATE_MELEE,
       true},
      {"model kind 22", 0, 0, 22, STATE_MELEE, STATE_IDLE, true, false, true, false, false, 0, 100, 90, STATE_MELEE,
       true},
      // A charge strikes with kind 1 and ends in melee, whose blow waits for the
      // next contacts; a big insect reads its state afresh and strikes both.
      {"charge", 9, 0, 0, STATE_CHARGING, STATE_IDLE, true, false, true, false, false, 0, 100, 93, STATE_MELEE, true},
      {"big charge", 9, 0, 0, STATE_CHARGING, STATE_IDLE, true, false, true, true, false, 0, 100, 83, STATE_MELEE,
       true},
      // The neighbour in melee that aims at this insect strikes it.
      {"struck back", 9, 0, 0, STATE_MELEE, STATE_MELEE, false, true, true, false, false, 0, 90, 100, STATE_MELEE,
       true},
      // Workers never push nor get pushed.
      {"workers", 9, 0, 0, STATE_MELEE, STATE_IDLE, true, false, true, false, true, 0, 100, 90, STATE_MELEE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupeDravonel* ga = Fighters(0, 1000.0f, 1000.0f);
    GroupeDravonel* gb = Fighters(c.campB, 1000.0f, 1000.0f);
    ElementGroupe* a = First(ga);
    ElementGroupe* b = First(gb);
    a->x = 1000.0f, a->y = 1000.0f;
    b->x = 1001.5f, b->y = 1000.0f;
    a->fSize = b->fSize = 1.0f;
    a->UpdateQuadtree();
    b->UpdateQuadtree();
    gb->iCaste = c.casteB;
    const int32_t savedKind = model->iCarried12;
    model->iCarried12 = c.modelKind;
    a->bBigInsect = c.big;
    if (c.worker) ga->SetKindFlag(KIND_WORKERS);
    ga->iEnemyStrength = 1;
    a->status = c.stateA;
    b->status = c.stateB;
    a->dwInsectCible = c.aTargetsB ? b : nullptr;
    b->dwInsectCible = c.bTargetsA ? a : nullptr;
    if (c.attackOrder) {
      Attacking(ga);
      Attacking(gb);
    }
    a->Cooldowns[ATTACK_MELEE] = c.meleeCooldownA;
    a->iChargeCounter = 15;

    a->HandleContacts();

    EXPECT_EQ(a->iLife, c.lifeA);
    EXPECT_EQ(b->iLife, c.lifeB);
    EXPECT_EQ(a->status, c.stateAfter);
    const float d = std::hypot(b->x - a->x, b->y - a->y);
    if (c.pushed) {
      EXPECT_FLOAT_EQ(d, 2.0f);  // the sum of both sizes
      EXPECT_TRUE(a->bPushed || b->bPushed);
    } else {
      EXPECT_FLOAT_EQ(d, 1.5f);
    }
    if (c.stateA == STATE_CHARGING) {
      EXPECT_EQ(a->iChargeCounter, 10);
      EXPECT_EQ(a->Cooldowns[ATTACK_CHARGE], 30);
    }
    if (c.lifeB == 90 && !c.big) {
      EXPECT_EQ(a->Cooldowns[ATTACK_MELEE], 20);
      EXPECT_EQ(a->GetAnimation(), ANIM_STRIKE);
    }
    model->iCarried12 = savedKind;
    monde->DeleteObjetsMonde();
  }
}

TEST_F(ContactsTest, NoEnemyInSightMeansNoContacts) {
  GroupeDravonel* ga = Fighters(0, 1000.0f, 1000.0f);
  GroupeDravonel* gb = Fighters(9, 1000.0f, 1000.0f);
  ElementGroupe* a = First(ga);
  ElementGroupe* b = First(gb);
  a->x = b->x = 1000.0f;
  a->y = b->y = 1000.0f;
  b->x += 1.0f;
  a->UpdateQuadtree();
  b->UpdateQuadtree();
  Attacking(ga);
  a->status = STATE_MELEE;
  a->dwInsectCible = b;
  a->bBigInsect = 0;
  ga->iEnemyStrength = 0;
  a->HandleContacts();
  EXPECT_EQ(b->iLife, 100);
  EXPECT_FLOAT_EQ(b->x, 1001.0f);
}

TEST_F(ContactsTest, ABlowThatKillsEndsTheScanAndCreditsTheKiller) {
  GroupeDravonel* ga = Fighters(0, 1000.0f, 1000.0f);
  GroupeDravonel* gb = Fighters(9, 1000.0f, 1000.0f, 2);
  ElementGroupe* a = First(ga);
  a->x = 1000.0f, a->y = 1000.0f;
  a->UpdateQuadtree();
  for (ElementGroupe* b : MembersOf(gb)) {
    b->x = 1001.0f, b->y = 1000.0f;
    b->status = STATE_MELEE;
    b->dwInsectCible = a;
    b->UpdateQuadtree();
  }
  Attacking(gb);
  ga->iEnemyStrength = 1;
  a->bBigInsect = 0;
  a->status = STATE_MELEE;
  a->iLife = 5;
  a->HandleContacts();
  EXPECT_EQ(a->status, STATE_DEAD);
  EXPECT_EQ(a->iDeathCause, 3);
  EXPECT_EQ(ga->mort, 1);  // its group emptied leaves the world
  // Only the first neighbour struck: the scan stopped with the death.
  EXPECT_EQ(gb->iHitCount, 1);
}

// The look-ahead for water: a cell whose ground stands more than 2 above its water
// surface is walked on; one lower blocks the group and steers toward the shore; an
// insect 3 under the surface takes a drowning blow.
TEST_F(ContactsTest, WaterAheadBlocksOrDrowns) {
  level.SetSize(16);
  terrain.iSide = 16;
  terrain.iWorldSize = 1600;
  NiveauCell* cell = level.GetCell(5, 5);
  cell->kind = 40;  // standing water, level 2: the surface at 30, the block's base at 60
  cell->level = 2;
  std::vector<int8_t> heights(128 * 128);
  terrain.HeightMaps[40] = heights.data();
  struct Case {
    const char* name;
    int8_t texel;  // the ground is 60 + texel / 4
    float z;       // the insect's height
    bool blocked;
    int32_t life;
  };
  const Case cases[] = {
      {"3 above", -108, 33.0f, false, 110},
      {"1 above", -116, 31.0f, true, 110},
      {"3 below", -116, 27.0f, true, 10},  // 100 damage: impact 100 is not below shield 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(heights.begin(), heights.end(), c.texel);
    GroupeDravonel* g = Fighters(0, 500.0f, 480.0f);
    ElementGroupe* m = First(g);
    m->x = 500.0f, m->y = 480.0f, m->z = c.z;
    m->Velocity[0] = 0.0f, m->Velocity[1] = 4.0f;  // looks at (500, 500)
    m->status = STATE_MOVING;
    m->iLife = 110;
    m->SteerTarget[0] = NO_STEER_TARGET;
    g->Barycentre[0] = 500.0f, g->Barycentre[1] = 480.0f;
    m->AvoidObstacles();
    EXPECT_EQ(g->bBlocked, c.blocked ? 1 : 0);
    if (c.blocked) {
      EXPECT_EQ(g->bBlockedByWater, 1);
      EXPECT_NE(m->SteerTarget[0], NO_STEER_TARGET);
    }
    EXPECT_EQ(m->iLife, c.life);
    monde->DeleteObjetsMonde();
  }
  terrain.HeightMaps[40] = nullptr;
}

TEST_F(ContactsTest, ADestinationInsideAnObstacleMovesBeyondItsRim) {
  level.SetSize(16);
  terrain.iSide = 16;
  terrain.iWorldSize = 1600;
  // One small spot across cells (5, 5) and (6, 5).
  level.GetCell(5, 5)->kind = 122;
  level.GetCell(5, 5)->orientation = 1;  // the anchor, across to its right
  level.GetCell(6, 5)->kind = 122;
  level.GetCell(6, 5)->orientation = 2;
  terrain.ResetSpots();
  SpotRecord* spot = terrain.Spots.GetSpot(level, 5, 5);
  ASSERT_NE(spot, nullptr);
  spot->fCentreX = 550.0f, spot->fCentreY = 500.0f, spot->fRayon = 10.0f;
  struct Case {
    const char* name;
    int32_t kind;
    float expected;  // distance of the destination from the centre
  };
  const Case cases[] = {{"prey", KIND_PREY_PREDATOR, 8.375f}, {"fighters", KIND_FIGHTERS, 11.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupeDravonel* g = Fighters(0, 530.0f, 500.0f);
    g->SetKindFlag(c.kind);
    ElementGroupe* m = First(g);
    m->x = 530.0f, m->y = 500.0f;
    m->Destination[0] = 551.0f, m->Destination[1] = 500.0f;
    EXPECT_FALSE(m->AvoidTerrainObstacle());
    EXPECT_FLOAT_EQ(std::hypot(m->Destination[0] - 550.0f, m->Destination[1] - 500.0f), c.expected);
    // An insect that stands inside is put on the rim and told which way round.
    m->x = 548.0f;
    m->Destination[0] = 600.0f, m->Destination[1] = 520.0f;
    m->SteerTarget[0] = 560.0f, m->SteerTarget[1] = 500.0f;  // across the obstacle
    EXPECT_TRUE(m->AvoidTerrainObstacle());
    EXPECT_NE(m->iAvoidSide, 0);
    // It walks a fresh leg from the rim rather than on toward its old point.
    EXPECT_EQ(m->SteerTarget[0], NO_STEER_TARGET);
    monde->DeleteObjetsMonde();
  }
}

// A plant within reach: the insect is told which way round it goes, walks a fresh leg,
// and, when standing idle, is pushed clear of it.
TEST_F(ContactsTest, APlantCloseByTurnsTheInsectAsideAndPushesItOnlyWhenIdle) {
  level.SetSize(16);
  terrain.iSide = 16;
  terrain.iWorldSize = 1600;
  terrain.PlantMask.assign(size_t(16 * 25) * size_t(16 * 25) / 8, 0);
  terrain.SetPlantMaskBit(504.0f, 500.0f);  // the sub-cell centred on (504, 500)
  struct Case {
    const char* name;
    int32_t status;
    float destinationY;
    int32_t side;
    float x;  // where the insect stands afterwards
  };
  // Size 2: reach 5, so an idle insect ends 5.05 from the plant.
  const Case cases[] = {
      {"moving, destination to the left", STATE_MOVING, 520.0f, 2, 500.0f},
      {"moving, destination to the right", STATE_MOVING, 480.0f, 1, 500.0f},
      {"idle", STATE_IDLE, 520.0f, 2, 498.95f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupeDravonel* g = Fighters(0, 500.0f, 500.0f);
    ElementGroupe* m = First(g);
    m->x = 500.0f, m->y = 500.0f;
    m->fSize = 2.0f;
    m->status = c.status;
    m->Destination[0] = 600.0f, m->Destination[1] = c.destinationY;
    m->SteerTarget[0] = 520.0f, m->SteerTarget[1] = 500.0f;
    EXPECT_TRUE(m->IsCellBlocked());
    EXPECT_EQ(m->iAvoidSide, c.side);
    EXPECT_EQ(m->SteerTarget[0], NO_STEER_TARGET);
    EXPECT_NEAR(m->x, c.x, 1e-3f);
    EXPECT_FLOAT_EQ(m->y, 500.0f);
    monde->DeleteObjetsMonde();
  }
  // Out of reach, nothing happens.
  GroupeDravonel* g = Fighters(0, 490.0f, 500.0f);
  ElementGroupe* m = First(g);
  m->x = 490.0f, m->y = 500.0f;
  m->fSize = 2.0f;
  m->SteerTarget[0] = 520.0f;
  EXPECT_FALSE(m->IsCellBlocked());
  EXPECT_EQ(m->iAvoidSide, 0);
  EXPECT_EQ(m->SteerTarget[0], 520.0f);
  monde->DeleteObjetsMonde();
  terrain.PlantMask.clear();
}

}  // namespace
