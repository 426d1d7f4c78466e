// A flying fighter strikes a flying target within reach of it, at its melee cadence,
// and lands on a target that walks.
#include <gtest/gtest.h>

#include "insects/InsecteVolant.h"
#include "tests/insects/CombatFixture.h"
#include "world/GroupOfFlying.h"

namespace {

class AirStrikeTest : public CombatTest {
 protected:
  // A flying fighter group of one insect at (x, y), on the ground.
  GroupeInsectesVolants* Flyers(int32_t camp, float x, float y) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = 1;
    record.lpModel = model;
    GroupeDravonel* g = CreateGroup(GROUP_FLYING_FIGHTERS, CLASS, &record);
    First(g)->iLife = Features().vie;
    return g->lpFlightPart;
  }
};

TEST_F(AirStrikeTest, AMemberStrikesAFlyingTargetInReachAndLandsOnAWalkingOne) {
  Features().corps_a_corps_vitesse = 12;  // the member's melee cadence
  const struct {
    const char* what;
    int32_t state, cooldown;
    bool targetFlies;
    float dz;  // the target's height over the member
    bool strikes, landAtTarget;
  } cases[] = {{"melee in reach", STATE_MELEE, 0, true, 2, true, false},
               {"charging in reach", STATE_CHARGING, 0, true, -2, true, false},
               {"shooting does not strike", STATE_SHOOTING, 0, true, 0, false, false},
               {"cooling down", STATE_MELEE, 3, true, 0, false, false},
               {"too far above", STATE_MELEE, 0, true, 40, false, false},
               {"a walking target is landed on", STATE_MELEE, 0, false, 0, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GroupeInsectesVolants* g = Flyers(0, 1500, 1500);
    GroupeInsectesVolants* enemy = Flyers(1, 1505, 1500);
    InsecteVolant* v = First(g)->lpFlyingPart;
    InsecteVolant* target = First(enemy)->lpFlyingPart;
    v->bFlying = 1;
    target->bFlying = c.targetFlies ? 1 : 0;
    v->fSize = target->fSize = 2.0f;  // in reach within 6 on each axis
    target->x = v->x + 3, target->y = v->y, target->z = v->z + c.dz;
    v->status = c.state;
    v->Cooldowns[ATTACK_MELEE] = c.cooldown;
    v->dwInsectCible = target;
    target->iLastAttackerCamp = -1;
    g->UpdateMemberTarget(v);
    // A blow marks its target with the striker's camp.
    EXPECT_EQ(target->iLastAttackerCamp, c.strikes ? 0 : -1);
    EXPECT_EQ(v->Cooldowns[ATTACK_MELEE], c.strikes ? 12 : c.cooldown);
    EXPECT_EQ(g->bLandAtTarget, c.landAtTarget ? 1 : 0);
    // It heads for its target.
    EXPECT_EQ(v->Destination[0], target->x);
  }
}

}  // namespace
