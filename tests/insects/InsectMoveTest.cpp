// One insect's movement step: legs of 24 units with scatter, arrival, pause and
// wandering, charge speed and the shooter that holds its place.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Options.h"
#include "core/Random.h"
#include "insects/Crossing.h"
#include "insects/ElementGroupe.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/world/GroupsFixture.h"

namespace {

class InsectMoveTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);  // the same draws at every run
    lpInsecteTypes->lpFeatures[CLASS]->MaxUnit = 20;
    S_GROUP_CREATION record;
    record.x = 100;
    record.y = 100;
    record.count = 1;
    record.lpModel = &model;
    group = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
    group->fSpeed = 10.0f;
    group->fSpreadRadius = 6.0f;
    insect = group->LeaderInsect();
    insect->x = insect->y = 100.0f;
    insect->bCanMove = 1;
  }
  void TearDown() override {
    bMarche = 1;
    FreeRandomTable();
    GroupsFixture::TearDown();
  }
  // Points the insect's own draws at a table value whose low 7 bits are (or are not) at
  // most 15.
  void NextDrawPauses(bool pause) {
    for (int32_t i = 0; i < RANDOM_TABLE_SIZE; ++i)
      if (((RandomTable->Values[i] & 127) <= 15) == pause) {
        insect->Self_RndIndex = i;
        return;
      }
    FAIL() << "no such draw";
  }
  DefObjet3D model{};
  GroupeDravonel* group = nullptr;
  ElementGroupe* insect = nullptr;
};

TEST_F(InsectMoveTest, TheStepGoesByLegsAndArrivesWithinFour) {
  float vx = 0, vy = 0;
  // 3.9 units from a steer target that is its destination: it arrives.
  insect->status = STATE_MOVING;
  insect->Destination[0] = insect->SteerTarget[0] = 103.9f;
  insect->Destination[1] = insect->SteerTarget[1] = 100.0f;
  EXPECT_NEAR(insect->ComputeStep(&vx, &vy), 3.9f, 1e-4f);
  // Steering round a target insect near by: it keeps walking.
  S_GROUP_CREATION record;
  record.camp = 9;
  record.x = record.y = 100;
  record.count = 1;
  record.lpModel = &model;
  ElementGroupe& enemy = *CreateGroup(GROUP_FIGHTERS, CLASS, &record)->LeaderInsect();
  enemy.x = 102.0f, enemy.y = 100.0f, enemy.fSize = 1.0f;
  enemy.iSituation = insect->iSituation;
  insect->status = STATE_MELEE;
  insect->dwInsectCible = &enemy;
  insect->SteerTarget[0] = 101.0f;
  EXPECT_EQ(insect->ComputeStep(&vx, &vy), 8.0f);
  insect->dwInsectCible = nullptr;

  // 100 units off: a leg of 24 with a scatter of at most 3 on each axis (6 x 0.5) on
  // the surface; 0.6 (3 x 0.2) for prey and predators inside an anthill.
  const struct {
    int32_t situation;
    bool prey;
    float scatter;
  } cases[] = {{0, false, 3.0f}, {1, true, 0.6f}};
  for (const auto& c : cases) {
    if (c.prey) group->SetKindFlag(KIND_PREY_PREDATOR);
    insect->iSituation = c.situation;
    for (int i = 0; i < 20; ++i) {
      insect->status = STATE_MOVING;
      insect->Destination[0] = 200.0f, insect->Destination[1] = 100.0f;
      insect->SteerTarget[0] = NO_STEER_TARGET;
      insect->ComputeStep(&vx, &vy);
      EXPECT_LE(std::fabs(vx - 24.0f), c.scatter + 1e-4f) << c.situation;
      EXPECT_LE(std::fabs(vy), c.scatter + 1e-4f) << c.situation;
      EXPECT_EQ(insect->SteerTarget[0], 100.0f + vx);
    }
  }
}

TEST_F(InsectMoveTest, ChargingRaisesTheSpeed) {
  float vx = 30.0f, vy = 0.0f;
  insect->status = STATE_CHARGING;
  insect->iChargeCounter = 20;
  EXPECT_NEAR(insect->ComputeSpeed(30.0f, &vx, &vy), 11.0f, 1e-4f);
  EXPECT_NEAR(vx, 11.0f, 1e-4f);
  // A model without a walking speed plays its animation at its own pace.
  insect->fBaseSpeed = 0.0f;
  insect->ComputeSpeed(30.0f, &vx, &vy);
  EXPECT_EQ(insect->Vitesse, 1.0f);
}

TEST_F(InsectMoveTest, AnArrivingIdleInsectPausesOneTimeInEightElseWanders) {
  const struct {
    const char* what;
    bool walking, pauseDraw;
    bool pauses, wanders;
  } cases[] = {
      {"low draw: pause", true, true, true, false},
      {"high draw: a new wander point", true, false, false, true},
      {"walking option off", false, true, false, false},
  };
  for (const auto& c : cases) {
    bMarche = c.walking ? 1 : 0;
    insect->status = STATE_IDLE;
    insect->iSavedState = STATE_IDLE;
    insect->iPauseTimer = 0;
    insect->iWayPointIndex = -1;
    insect->SteerTarget[0] = 100.0f, insect->SteerTarget[1] = 100.0f;
    group->Destination[0] = 500.0f, group->Destination[1] = 500.0f;
    NextDrawPauses(c.pauseDraw);
    insect->CheckArrival(1.0f);
    EXPECT_EQ(insect->iPauseTimer >= 16 && insect->iPauseTimer <= 47, c.pauses) << c.what;
    EXPECT_EQ(insect->iPauseTimer == 0, !c.pauses) << c.what;
    const bool near = std::fabs(insect->SteerTarget[0] - 500.0f) <= 12.0f;
    EXPECT_EQ(near, c.wanders) << c.what;
  }
  // The pause runs out by 8 per full update and the insect takes up its saved move.
  insect->iPauseTimer = 16;
  insect->iSavedState = STATE_MOVING;
  insect->SavedTarget[0] = 300.0f;
  insect->UpdatePause();
  EXPECT_EQ(insect->status, STATE_IDLE);
  insect->UpdatePause();
  EXPECT_EQ(insect->status, STATE_MOVING);
  EXPECT_EQ(insect->Destination[0], 300.0f);
  EXPECT_EQ(insect->iPauseTimer, 0);
}

// A wander point is tested for water where it lies on the map, the strip outside the
// playable area included: water there refuses it (more draws follow), land takes it
// at its first two draws.
TEST_F(InsectMoveTest, AWanderPointIsTestedForWaterWhereItLiesOnTheMap) {
  sol->Create(sol->lpNiveau, nullptr);
  // The water's bed lies 32 below its block's base, the surface 30 below it.
  const std::vector<int8_t> bed(129 * 129, -128);
  sol->HeightMaps[28] = bed.data();
  group->Destination[0] = group->Destination[1] = 50.0f;
  for (const bool water : {false, true}) {
    SCOPED_TRACE(water);
    // The map's corner, outside the playable area.
    for (int32_t column = 0; column <= 1; ++column)
      for (int32_t row = 0; row <= 1; ++row) {
        NiveauCell* cell = sol->lpNiveau->GetCell(column, row);
        cell->kind = water ? 28 : 0;
      }
    const int32_t before = insect->Self_RndIndex;
    insect->ChooseWanderPoint();
    const int32_t draws = insect->Self_RndIndex - before;
    if (water)
      EXPECT_GT(draws, 2);
    else
      EXPECT_EQ(draws, 2);
  }
  sol->HeightMaps[28] = nullptr;
}

TEST_F(InsectMoveTest, AHoldingShooterNeitherMovesNorTurns) {
  insect->status = STATE_SHOOTING;
  insect->bHold = 1;
  insect->Destination[0] = insect->SteerTarget[0] = 200.0f;
  insect->Destination[1] = insect->SteerTarget[1] = 150.0f;
  insect->NextPosition[0] = 100.0f, insect->NextPosition[1] = 100.0f;
  insect->Angle[2] = 1.0f;
  insect->fTurnRate = 1.0f;
  insect->Move();
  EXPECT_EQ(insect->NextPosition[0], 100.0f);
  EXPECT_EQ(insect->NextPosition[1], 100.0f);
  EXPECT_EQ(insect->Angle[2], 1.0f);
  // Not holding, it walks toward its steer target.
  insect->bHold = 0;
  insect->Move();
  EXPECT_GT(insect->NextPosition[0], 100.0f);
}

}  // namespace
