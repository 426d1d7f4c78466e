// The river in a saved game: whether its level may change, then its level, target
// and phases, and the bodies a load refuses.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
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

// Checks the river's save routine against streams held in memory. The fixture puts a small grid
// and terrain in place as the global ground, then makes two rivers: one is written out, the other
// read into. The first test follows each field through the stream and back. The other two
// overwrite one field of a good stream at a time, so a refusal can only come from that field, and
// check that a refused load leaves the receiving river as it was.
class RiviereSave : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // for here.
    if (HasFatalFailure()) return;
    // The river cannot start without this tile model, so it is written before either river is
    // made.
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
    // The rivers go first, while the ground they were made on is still the global one.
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
  // Six fields of four bytes, at offsets 0 to 20.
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
  // One bad field per row: a lock of 2, a NaN level, a target of minus infinity, and a texture
  // phase equal to the cycle's length, the first value past its end.
  for (auto [at, value] : {std::pair<size_t, int32_t>{0, 2},
                           {4, static_cast<int32_t>(0x7FC00000)},
                           {8, static_cast<int32_t>(0xFF800000)},
                           {16, Riviere::TEXTURE_CYCLE}}) {
    // Differs from the level in the stream, so a load that stored fields before refusing a later
    // one would show.
    loaded->fLevel = 1.25f;
    std::vector<BYTE> forged = stream;
    Put32(forged, at, value);
    EXPECT_FALSE(memory_save::Load(forged, Riviere__SaveLoad, loaded)) << at;
    EXPECT_EQ(loaded->fLevel, 1.25f) << at;
    EXPECT_EQ(loaded->bCanChangeRiverLevel, 1) << at;
  }
}

// Play keeps the target within -4 .. 21, the level, which eases toward it from 0, within
// the same range, and the wave phase at 0 or above: a value past either edge is refused
// and the river keeps its own; the edges themselves come back.
TEST_F(RiviereSave, EveryValueIsHeldToTheRangePlayKeepsItIn) {
  saved->fLevel = 2.0f, saved->fTarget = 6.0f, saved->iWavePhase = 32;
  const std::vector<BYTE> stream = memory_save::Save(Riviere__SaveLoad, saved);
  const auto bits = [](float f) { return std::bit_cast<int32_t>(f); };
  constexpr size_t LEVEL = 4, TARGET = 8, WAVES = 12;
  // The nextafter rows hold the closest float outside each bound, so a check with any tolerance
  // would fail them.
  const struct {
    const char* what;
    size_t at;
    int32_t value;
    bool taken;
  } cases[] = {
      {"a target of 1000", TARGET, bits(1000.0f), false},
      {"a target of -500", TARGET, bits(-500.0f), false},
      {"a target just past 21", TARGET, bits(std::nextafter(21.0f, 22.0f)), false},
      {"a target just below -4", TARGET, bits(std::nextafter(-4.0f, -5.0f)), false},
      {"a level of 1e30", LEVEL, bits(1e30f), false},
      {"a level of -4.5", LEVEL, bits(-4.5f), false},
      {"a wave phase below 0", WAVES, -16, false},
      {"the lowest wave phase", WAVES, INT32_MIN, false},
      {"a target of 21", TARGET, bits(21.0f), true},
      {"a target of -4", TARGET, bits(-4.0f), true},
      {"a level of 21", LEVEL, bits(21.0f), true},
      {"a level of -4", LEVEL, bits(-4.0f), true},
      {"a wave phase of 0", WAVES, 0, true},
      {"the highest wave phase", WAVES, INT32_MAX, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each row, because an accepted row leaves its own values behind; all three
    // differ from the stream's 2, 6 and 32.
    loaded->fLevel = 1.25f, loaded->fTarget = 3.0f, loaded->iWavePhase = 48;
    std::vector<BYTE> forged = stream;
    Put32(forged, c.at, c.value);
    EXPECT_EQ(memory_save::Load(forged, Riviere__SaveLoad, loaded), c.taken);
    if (c.taken) {
      // Comparing whole streams covers the changed field and the ones left alone.
      EXPECT_EQ(memory_save::Save(Riviere__SaveLoad, loaded), forged);
    } else {
      EXPECT_EQ(loaded->fLevel, 1.25f);
      EXPECT_EQ(loaded->fTarget, 3.0f);
      EXPECT_EQ(loaded->iWavePhase, 48);
    }
  }
}

}  // namespace
