// A game saved and loaded between two frames of the running sample: the records a
// save holds come back, and the world goes on drawing the numbers it would have drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Chronos.h"
#include "core/GameState.h"
#include "core/Random.h"
#include "platform/win/CrtRandom.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "save/SaveLoad.h"
#include "tests/app/MissionFixture.h"

namespace {

class SaveBetweenFramesTest : public PlayedMissionFixture {
 protected:
  void SetUp() override {
    PlayedMissionFixture::SetUp();
    InitPackSAVELOAD();
  }
  void TearDown() override {
    PopAllStates();
    ClosePackSAVELOAD();
    PlayedMissionFixture::TearDown();
  }
  void Frame() {
    clock.Advance(400);
    StepState();
    if (GetCurrentState() == STATE_MENU) PopState();
  }
};

std::vector<int32_t> WorldDraws() {
  std::vector<int32_t> out;
  for (int i = 0; i < 4; ++i) out.push_back(GetRandom());
  for (int i = 0; i < 4; ++i) out.push_back(win::rand());
  return out;
}

TEST_F(SaveBetweenFramesTest, TheSavedRecordsComeBackAndTheWorldDrawsAsTheSavedGame) {
  PushState(STATE_MISSION);
  StepState();
  for (int i = 0; i < 20; ++i) Frame();
  ASSERT_NE(lpSaveLoad, nullptr);
  ASSERT_NE(lpCameraSarvek, nullptr);
  ASSERT_TRUE(lpSaveLoad->Save("between.sav").Done());
  const int32_t steps = Time.MotionStep;
  const V3E_VECTOR target = lpCameraSarvek->Target;
  ASSERT_NE(lpCameraSarvekliere, nullptr);
  const int32_t anthill = lpCameraSarvekliere->iAnthillId;
  const std::vector<int32_t> draws = WorldDraws();

  // The game plays on, the camera moves, then the save comes back.
  for (int i = 0; i < 5; ++i) Frame();
  lpCameraSarvek->Target.x += 500.0f;
  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load("between.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  EXPECT_EQ(Time.MotionStep, steps);
  EXPECT_EQ(Time.MotionTime, steps * cChronos::MOTION_STEP_MS);
  EXPECT_EQ(lpCameraSarvek->Target.x, target.x);
  EXPECT_EQ(lpCameraSarvek->Target.y, target.y);
  ASSERT_NE(lpCameraSarvekliere, nullptr);
  EXPECT_EQ(lpCameraSarvekliere->iAnthillId, anthill);
  EXPECT_EQ(WorldDraws(), draws);
  // And the game goes on from there.
  Frame();
  EXPECT_GT(Time.MotionStep, steps);
}

}  // namespace
