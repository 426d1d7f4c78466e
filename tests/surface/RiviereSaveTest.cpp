// The river in a saved game: whether its level may change, then its level, target
// and phases, and the bodies a load refuses.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "save/SaveLoad.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/SurfaceSave.h"
#include "surface/Terrain.h"
#include "tests/render/Render3DFixture.h"
#include "tests/save/MemorySave.h"
#include "tests/surface/TerrainFixture.h"

using memory_save::Body;
using memory_save::Get32;
using memory_save::Put32;

namespace {

class RiviereSave : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    folder.Write("O3D/5_5.O3D", terrain_test::WaterTileModel());
    grid.SetSize(4);
    terrain.lpNiveau = &grid;
    previous = sol;
    sol = &terrain;
    ClosePackSAVELOAD();
    InitPackSAVELOAD();
    saved = new Riviere;
    loaded = new Riviere;
  }
  void TearDown() override {
    delete saved;
    delete loaded;
    ClosePackSAVELOAD();
    sol = previous;
    Engine3DTest::TearDown();
  }
  Niveau grid;
  Terrain terrain;
  Terrain* previous = nullptr;
  Riviere* saved = nullptr;
  Riviere* loaded = nullptr;
};

TEST_F(RiviereSave, TheLockLevelTargetAndPhasesComeBackAndTheTexturesPointerGoesAsZero) {
  saved->SetCanChangeRiverLevel(0);
  saved->fLevel = 3.5f, saved->fTarget = 12.0f, saved->iWavePhase = 4096, saved->iTexturePhase = 272;
  const std::vector<BYTE> stream = memory_save::Save(Riviere__SaveLoad, saved);
  ASSERT_EQ(Body(stream).size(), 24u);
  EXPECT_EQ(Get32(stream, 0), 0);
  EXPECT_EQ(std::bit_cast<float>(Get32(stream, 4)), 3.5f);
  EXPECT_EQ(std::bit_cast<float>(Get32(stream, 8)), 12.0f);
  EXPECT_EQ(Get32(stream, 12), 4096);
  EXPECT_EQ(Get32(stream, 16), 272);
  EXPECT_EQ(Get32(stream, 20), 0);

  ASSERT_TRUE(memory_save::Load(stream, Riviere__SaveLoad, loaded));
  EXPECT_EQ(loaded->bCanChangeRiverLevel, 0);
  EXPECT_EQ(loaded->fLevel, 3.5f);
  EXPECT_EQ(loaded->fTarget, 12.0f);
  EXPECT_EQ(loaded->iWavePhase, 4096);
  EXPECT_EQ(loaded->iTexturePhase, 272);
  EXPECT_EQ(memory_save::Save(Riviere__SaveLoad, loaded), stream);
}

TEST_F(RiviereSave, ALockOtherThan0Or1ALevelNotFiniteOrAPhasePastItsCycleIsRefusedUntouched) {
  const std::vector<BYTE> stream = memory_save::Save(Riviere__SaveLoad, saved);
  for (auto [at, value] : {std::pair<size_t, int32_t>{0, 2},
                           {4, static_cast<int32_t>(0x7FC00000)},
                           {8, static_cast<int32_t>(0xFF800000)},
                           {16, Riviere::TEXTURE_CYCLE}}) {
    loaded->fLevel = 1.25f;
    std::vector<BYTE> forged = stream;
    Put32(forged, at, value);
    EXPECT_FALSE(memory_save::Load(forged, Riviere__SaveLoad, loaded)) << at;
    EXPECT_EQ(loaded->fLevel, 1.25f) << at;
    EXPECT_EQ(loaded->bCanChangeRiverLevel, 1) << at;
  }
}

}  // namespace
