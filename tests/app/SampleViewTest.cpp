// The outdoor camera over the sample game's ground, as the mission start lays them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "app/Services.h"
#include "render/CameraSarvek.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/TestSupport.h"

namespace {

std::string ReadBuilt(const std::string& relative) {
  std::ifstream in(BuiltDataFolder() + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SampleViewTest : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    InstallServices();
    V3e_Scene_Set_Resolution(Scene(), 0.0f, 0.0f, 640.0f, 480.0f, 640, 1.0f, 1.0f, 1000000.0f);
    for (const char* file : {"INI/CAMERAS.INI", "DTA/OBJECTS.DTA"}) folder.Write(file, ReadBuilt(file));
    const std::string level = ReadBuilt("NIVEAUX/TEST/TEST.NIV");
    grid.ChargerNiveau(std::span(reinterpret_cast<const uint8_t*>(level.data()), level.size()), "TEST.NIV");
    ASSERT_EQ(grid.iSize, 64);
    previousGrid = lpCodageNiveau;
    lpCodageNiveau = &grid;
    InitPackCamera();
    InitPackTerrain(terrain);
  }
  void TearDown() override {
    ClosePackTerrain();
    ClosePackCamera();
    lpCodageNiveau = previousGrid;
    Engine3DTest::TearDown();
  }
  int VisibleBlocks() const {
    int n = 0;
    for (const BlockRecord& b : sol->Blocks) n += b.bVisible;
    return n;
  }

  Niveau grid;
  Terrain terrain;
  Niveau* previousGrid = nullptr;
};

TEST_F(SampleViewTest, TheTerrainStartsTheCameraOverTheMapCentre) {
  const CameraSarvek& camera = *lpCameraSarvek;
  EXPECT_FLOAT_EQ(camera.Target.x, 3198.0f);
  EXPECT_FLOAT_EQ(camera.Target.y, 3200.0f);
  // Placed at once: the eye stands back from the target, above it.
  EXPECT_NE(camera.Eye.y, camera.Target.y);
  EXPECT_GT(camera.Eye.z, camera.Target.z);
}

// The terrain holds at most 255 blocks: wherever the sample's camera looks, at its
// nearest and its farthest zoom, the blocks it sees must fit, or the far ones never
// load and the ground ends in a ragged edge.
TEST_F(SampleViewTest, TheViewFitsTheTerrainsBlocksAtEveryZoom) {
  CameraSarvek& camera = *lpCameraSarvek;
  int topColumn = 0, topRow = 0;
  for (int row = 0; row < grid.iSize; ++row)
    for (int column = 0; column < grid.iSize; ++column)
      if (grid.GetCell(column, row)->level > grid.GetCell(topColumn, topRow)->level) topColumn = column, topRow = row;
  const struct {
    const char* name;
    float x, y;
  } places[] = {{"the map's centre", 3198.0f, 3200.0f},
                {"the highest hill", float(topColumn * 100), float(topRow * 100)},
                {"a corner", 250.0f, 250.0f},
                {"the far corner", 6050.0f, 6050.0f}};
  for (const auto& place : places)
    for (float zoom : {-camera.OUTCAM_MIN_ZOOM, -camera.OUTCAM_MAX_ZOOM}) {
      SCOPED_TRACE(testing::Message() << place.name << ", zoom " << zoom);
      camera.CenterOn(place.x, place.y);
      camera.fZoom = zoom;
      camera.Update(0);
      sol->ComputeVisibleBlocks();
      EXPECT_LE(VisibleBlocks(), int(Terrain::NB_SLOTS));
      EXPECT_GE(VisibleBlocks(), 40);
    }
}

}  // namespace
