#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "render/ObjetSarvek3D.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/Terrain.h"
#include "tests/render/Render3DFixture.h"
#include "tests/surface/TerrainFixture.h"

namespace {

class RiviereTest : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    folder.Write("O3D/5_5.O3D", terrain_test::WaterTileModel());
    grid.SetSize(4);
    grid.GetCell(2, 1)->level = 2;
    terrain.lpNiveau = &grid;
    previous = sol;
    sol = &terrain;
  }
  void TearDown() override {
    delete river;
    sol = previous;
    Engine3DTest::TearDown();
  }
  void Make(int fadeTo) {
    folder.Write("INI/ZEDI.INI",
                 std::string("[RiviereDetails]\r\nFadeTo=").append(std::to_string(fadeTo)).append("\r\n"));
    river = new Riviere;
  }
  // A 256 x 64 texture of four flat frames.
  void GiveTexture(const uint16_t frames[4]) {
    texture.resize(256 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 256; ++x) texture[size_t(y * 256 + x)] = frames[x / 64];
    river->lpTexture = texture.data();
    river->iTextureWidth = 256;
    river->iTextureHeight = 64;
  }
  static std::vector<float> Heights(const ObjetSarvek3D* tile) {
    std::vector<float> z;
    for (int i = 0; i < tile->lpObject->vertexCount; ++i) z.push_back(tile->lpObject->vertices[i].z);
    return z;
  }

  Niveau grid;
  Terrain terrain;
  Terrain* previous = nullptr;
  Riviere* river = nullptr;
  std::vector<uint16_t> texture;
};

TEST_F(RiviereTest, TheTargetIsKeptWithinItsRangeAndTheLockHoldsIt) {
  Make(1);
  EXPECT_EQ(river->fLevel, 0.0f);
  EXPECT_EQ(river->fTarget, -4.0f);
  enum Change { SET, RAISE, LOWER };
  const struct {
    Change change;
    float before, amount, after;
  } cases[] = {{SET, 0, 30, 21},   {SET, 0, -10, -4},   {SET, 0, 6, 6},
               {RAISE, 6, 16, 21}, {RAISE, -4, 16, 12}, {LOWER, 6, 16, -4}};
  for (const auto& c : cases) {
    river->fTarget = c.before;
    if (c.change == SET) river->SetLevel(c.amount);
    if (c.change == RAISE) river->RaiseLevel(c.amount);
    if (c.change == LOWER) river->LowerLevel(c.amount);
    EXPECT_EQ(river->fTarget, c.after) << c.before << " by " << c.amount;
  }
  // Locked, a rain does not move the target; the level still eases toward it.
  river->SetLevel(12);
  river->SetCanChangeRiverLevel(0);
  river->RaiseLevel(16);
  river->SetLevel(-4);
  EXPECT_EQ(river->fTarget, 12.0f);
  river->UpdateLevel();
  EXPECT_FLOAT_EQ(river->fLevel, 12 * 0.03125f);
  river->SetCanChangeRiverLevel(1);
  river->SetLevel(-4);
  EXPECT_EQ(river->fTarget, -4.0f);
}

TEST_F(RiviereTest, TheLevelEasesWithoutOvershootAndTheTilesFollowIt) {
  Make(1);
  MaillonObjet3D* low = river->AddTile(0, 0);
  MaillonObjet3D* high = river->AddTile(2, 1);
  EXPECT_EQ(river->lpTiles, high) << "newest first";
  EXPECT_EQ(low->lpObjet->fPosZ, -30.0f);
  EXPECT_EQ(high->lpObjet->fPosX, 200.0f);
  EXPECT_EQ(high->lpObjet->fPosZ, 30.0f);
  river->SetLevel(21);
  UpdateRiviere(river);
  EXPECT_FLOAT_EQ(river->fLevel, 0.65625f);
  EXPECT_FLOAT_EQ(low->lpObjet->fPosZ, -30 + 0.65625f);
  EXPECT_FLOAT_EQ(high->lpObjet->fPosZ, 30 + 0.65625f);
  for (int i = 0; i < 2000; ++i) UpdateRiviere(river);
  EXPECT_LE(river->fLevel, 21.0f);
  EXPECT_NEAR(river->fLevel, 21.0f, 1e-3);
  river->RemoveTile(low);
  EXPECT_EQ(river->iNbTiles, 1);
  EXPECT_EQ(river->lpTiles, high);
  EXPECT_EQ(high->prev, nullptr);
}

TEST_F(RiviereTest, AtFiveTheWaterIsStillAndJustAboveItRipples) {
  Make(0);
  const ObjetSarvek3D* tile = river->AddTile(1, 1)->lpObjet;
  const uint16_t frames[4] = {1, 2, 3, 4};
  GiveTexture(frames);  // the tiles ripple only with a texture to show
  const std::vector<float> flat(25, 0.0f);
  river->fLevel = river->fTarget = 5.0f;
  for (int i = 0; i < 3; ++i) Riviere::AnimateTexture(river, 50);
  EXPECT_EQ(Heights(tile), flat);
  EXPECT_EQ(river->iWavePhase, 32) << "the phases still advance, one step for every 50 ms past the first";
  river->fLevel = river->fTarget = 5.01f;
  Riviere::AnimateTexture(river, 50);
  ASSERT_EQ(river->iWavePhase, 48);
  // The amplitude is a quarter of the level: about 1.25.
  for (int i = 0; i < 25; ++i)
    EXPECT_NEAR(Heights(tile)[size_t(i)], 5.01f * 0.25f * std::sin((48 + 170.66f * (i % 5)) * 2 * float(M_PI) / 1024),
                1e-5)
        << "vertex " << i;
  // The amplitude is a quarter of the level, within 0.2 .. 2.
  river->fLevel = 21;
  Riviere::AnimateTexture(river, 50);
  EXPECT_NEAR(Heights(tile)[0], 2.0f * std::sin(64 * 2 * float(M_PI) / 1024), 1e-5);
  // In a long game the phase is taken within its period: no drift.
  const std::vector<float> now = Heights(tile);
  river->iWavePhase += 1024 * 100000;
  river->iTimer = 0;
  Riviere::AnimateTexture(river, 50);
  EXPECT_EQ(Heights(tile), now);
}

// Near the int32 limit the wave phase steps back by whole periods of the ripples and
// the sway instead of overflowing: the water moves as it would have.
TEST_F(RiviereTest, TheWavePhaseNeverOverflowsAndTheWaterMovesOnTheSame) {
  Make(0);
  const ObjetSarvek3D* tile = river->AddTile(1, 1)->lpObjet;
  const uint16_t frames[4] = {1, 2, 3, 4};
  GiveTexture(frames);
  river->fLevel = river->fTarget = 10.0f;
  const int32_t highest = INT32_MAX - 8;
  // One step from the same phase within the first period, then from the highest.
  river->iWavePhase = highest % Riviere::WAVE_PERIOD;
  river->iTimer = 1;
  Riviere::AnimateTexture(river, 50);
  const std::vector<float> expected = Heights(tile);
  river->iWavePhase = highest;
  river->iTimer = 1;
  Riviere::AnimateTexture(river, 50);
  EXPECT_GE(river->iWavePhase, 0);
  EXPECT_EQ(river->iWavePhase % Riviere::WAVE_PERIOD, (highest % Riviere::WAVE_PERIOD + 16) % Riviere::WAVE_PERIOD);
  EXPECT_EQ(Heights(tile), expected);
  // Below the limit it counts on as before.
  EXPECT_EQ(Riviere::NextWavePhase(INT32_MAX - 16), INT32_MAX);
  EXPECT_EQ(Riviere::NextWavePhase(4096), 4112);
}

TEST_F(RiviereTest, TheVisibleFrameCrossFadesBetweenTheRippleFrames) {
  // 5-6-5 pixels: frame 1 red-ish, frame 2 green-ish, frame 3 blue-ish.
  const uint16_t frames[4] = {0, uint16_t(20 << 11 | 10 << 5 | 4), uint16_t(4 << 11 | 50 << 5 | 8),
                              uint16_t(0 << 11 | 6 << 5 | 30)};
  Make(1);
  river->iTextureFormat = 16;
  river->AddTile(0, 0);
  GiveTexture(frames);
  river->fLevel = river->fTarget = 10;
  river->iTexturePhase = 256 + 48;  // after the next step: pair 2 -> 3, weight 64
  river->iTimer = 50;
  Riviere::AnimateTexture(river, 50);
  ASSERT_EQ(river->iTexturePhase, 256 + 64);
  // Each channel a + (b - a) x 64 / 256, in integers.
  const uint16_t blended =
      uint16_t((4 + (0 - 4) * 64 / 256) << 11 | (50 + (6 - 50) * 64 / 256) << 5 | (8 + (30 - 8) * 64 / 256));
  EXPECT_EQ(texture[0], blended);
  EXPECT_EQ(texture[63 * 256 + 63], blended);
  EXPECT_EQ(texture[64], frames[1]) << "the source frames stay";
  // The pair 3 -> 1 after the phase wraps past 767.
  river->iTexturePhase = 752;
  river->iTimer = 0;
  Riviere::AnimateTexture(river, 60);
  EXPECT_EQ(river->iTexturePhase, 0);
  EXPECT_EQ(texture[0], frames[1]);
  // FadeTo 0: the texture never changes while the tiles still ripple.
  delete river;
  Make(0);
  const ObjetSarvek3D* tile = river->AddTile(0, 0)->lpObjet;
  GiveTexture(frames);
  river->fLevel = 10;
  river->iTimer = 50;
  Riviere::AnimateTexture(river, 50);
  EXPECT_EQ(texture[0], frames[0]);
  EXPECT_NE(Heights(tile), std::vector<float>(25, 0.0f));
}

// Steps of the cycle keep their blends; each step's frame is still the blend of the
// source frames as they stand, in either pixel format, after a change of a source
// pixel or of the whole texture.
TEST_F(RiviereTest, EveryStepShowsTheBlendOfTheSourceFramesAsTheyStand) {
  Make(1);
  river->AddTile(0, 0);
  const uint16_t flat[4] = {0, 0, 0, 0};
  GiveTexture(flat);
  uint32_t seed = 7;
  auto next = [&seed] { return uint16_t((seed = seed * 1103515245u + 12345u) >> 16); };
  for (uint16_t& p : texture) p = next();
  river->fLevel = river->fTarget = 10;
  river->iTimer = 1;
  auto expected = [&](const std::vector<uint16_t>& t, int format) {
    const bool five = format == 15;
    const int s = river->iTexturePhase / 256, w = river->iTexturePhase % 256;
    const int from = 64 * (1 + s), to = 64 * (1 + (s + 1) % 3);
    auto blend = [&](int a, int b, int shift, int bits) {
      const int x = (a >> shift) & ((1 << bits) - 1), y = (b >> shift) & ((1 << bits) - 1);
      return (x + (y - x) * w / 256) << shift;
    };
    std::vector<uint16_t> frame;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const int a = t[size_t(y * 256 + from + x)], b = t[size_t(y * 256 + to + x)];
        frame.push_back(uint16_t(five ? blend(a, b, 10, 5) | blend(a, b, 5, 5) | blend(a, b, 0, 5)
                                      : blend(a, b, 11, 5) | blend(a, b, 5, 6) | blend(a, b, 0, 5)));
      }
    return frame;
  };
  auto shown = [&](const std::vector<uint16_t>& t) {
    std::vector<uint16_t> frame;
    for (int y = 0; y < 64; ++y) frame.insert(frame.end(), t.begin() + y * 256, t.begin() + y * 256 + 64);
    return frame;
  };
  std::vector<uint16_t> other(texture.size());
  for (uint16_t& p : other) p = next();
  for (int step = 0; step < 200; ++step) {
    if (step == 60) texture[size_t(10 * 256 + 64 + 20)] ^= 0x5555;  // one source pixel
    if (step == 110) river->iTextureFormat = 15;
    if (step == 150) river->lpTexture = other.data();  // a texture loaded anew
    Riviere::AnimateTexture(river, 50);
    const std::vector<uint16_t>& t = step < 150 ? texture : other;
    ASSERT_EQ(shown(t), expected(t, river->iTextureFormat)) << "step " << step << ", phase " << river->iTexturePhase;
  }
}

TEST_F(RiviereTest, WithoutTheTileModelTheRiverCannotStart) {
  folder.Write("INI/ZEDI.INI", "[RiviereDetails]\r\nFadeTo=1\r\n");
  folder.Write("O3D/5_5.O3D", "");
  try {
    Riviere made;
    InitPackRiviere(made);
    ADD_FAILURE() << "no model, no river";
  } catch (const char* text) {
    EXPECT_NE(std::string(text).find("5_5.O3D"), std::string::npos) << text;
  }
  EXPECT_EQ(codage_riviere, nullptr);
}

}  // namespace
