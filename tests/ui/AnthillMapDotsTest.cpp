// The whole-anthill map's insects as dots over the view: where the camera shows each,
// in its race's colour inside a black outline, cut at the picture's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "anthill/Anthill.h"
#include "render/CameraSarvekliere.h"
#include "tests/render/Render3DFixture.h"
#include "ui/AnthillMapDots.h"

namespace {

const uint16_t BACKGROUND = 0x1234;
const uint16_t COLOURS[NB_MAXIMAP_COLOURS] = {0x1111, 0x2222, 0x3333};

class AnthillMapDotsTest : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    Scene()->viewX = Scene()->viewY = 0.0f;
    Scene()->viewWidth = 640.0f;
    Scene()->viewHeight = 480.0f;
    // Looking straight down on the origin from 1,000 up, as the map does.
    camera.lpCamera = V3e_Scene_Create_Camera(Scene());
    ASSERT_NE(camera.lpCamera, nullptr);
    Scene()->active = camera.lpCamera;
    const V3E_VECTOR above{0.0f, 0.0f, 1000.0f, 0.0f};
    V3e_Camera_Set_Polar(camera.lpCamera, 4.712389f, 0.0f);
    V3e_Camera_Set_Position(camera.lpCamera, &above);
    V3e_Camera_Make_Matrix(camera.lpCamera);
    V3e_Camera_Get_Matrix(camera.lpCamera, &camera.Matrix);
  }
  void TearDown() override {
    if (Scene()) Scene()->active = nullptr;
    if (camera.lpCamera) V3e_Camera_Release(Scene(), camera.lpCamera), camera.lpCamera = nullptr;
    Engine3DTest::TearDown();
  }
  // Where the camera shows a ground point, in whole pixels.
  void Project(float x, float y, int32_t* px, int32_t* py) const {
    const V3E_VECTOR at{x, y, 0.0f, 0.0f};
    float sx = 0.0f, sy = 0.0f;
    camera.ProjectPoint(&at, &sx, &sy);
    *px = static_cast<int32_t>(sx);
    *py = static_cast<int32_t>(sy);
  }

  CameraSarvekliere camera;
};

TEST_F(AnthillMapDotsTest, EachInsectIsADotOfItsRacesColourInABlackOutline) {
  const std::vector<C_AH_ANTHILL::S_MAXIMAP_INSECT> insects = {
      {{-60.0f, 0.0f, 0.0f, 0.0f}, 5}, {{0.0f, 0.0f, 0.0f, 0.0f}, 10}, {{60.0f, 0.0f, 0.0f, 0.0f}, 3}};
  const int32_t width = 640, height = 480;
  std::vector<uint16_t> pixels(static_cast<size_t>(width * height), BACKGROUND);
  EXPECT_EQ(DrawMaxiMapInsects(insects, camera, pixels.data(), width, width, height, COLOURS), 3);
  std::map<uint16_t, int> counts;
  for (uint16_t p : pixels) ++counts[p];
  // Each dot: 4 pixels of its colour inside 12 of outline.
  EXPECT_EQ(counts[0x1111], 4);
  EXPECT_EQ(counts[0x2222], 4);
  EXPECT_EQ(counts[0x3333], 4);
  EXPECT_EQ(counts[0x0000], 36);
  // The dot's colour starts at the insect's pixel and its outline one pixel before.
  const uint16_t expected[] = {0x1111, 0x2222, 0x3333};
  for (int i = 0; i < 3; ++i) {
    int32_t x = 0, y = 0;
    Project(insects[i].at.x, insects[i].at.y, &x, &y);
    ASSERT_TRUE(x > 0 && y > 0 && x + 2 < width && y + 2 < height);
    EXPECT_EQ(pixels[static_cast<size_t>(y * width + x)], expected[i]) << i;
    EXPECT_EQ(pixels[static_cast<size_t>((y + 1) * width + x + 1)], expected[i]) << i;
    EXPECT_EQ(pixels[static_cast<size_t>((y - 1) * width + x - 1)], 0x0000) << i;
    EXPECT_EQ(pixels[static_cast<size_t>((y + 2) * width + x + 2)], 0x0000) << i;
  }
}

// A dot on the picture's last pixel keeps only what lies inside: nothing is written
// past the width into the rest of a longer row, nor below the last row; a dot wholly
// beyond the picture's edge is not drawn.
TEST_F(AnthillMapDotsTest, ADotIsCutAtThePicturesEdgesAndOneBeyondThemIsNotDrawn) {
  const std::vector<C_AH_ANTHILL::S_MAXIMAP_INSECT> insect = {{{0.0f, 0.0f, 0.0f, 0.0f}, 5}};
  int32_t x = 0, y = 0;
  Project(0.0f, 0.0f, &x, &y);
  const int32_t pitch = 640;
  const struct {
    int32_t width, height;
    int32_t drawn, inner, outline;
  } cases[] = {
      {x + 1, y + 1, 1, 1, 3},   // the dot's first pixel is the picture's last
      {x + 2, y + 2, 1, 4, 5},   // the outline's right column and bottom row cut
      {x - 5, y + 10, 0, 0, 0},  // wholly to the right of the picture
      {x + 10, y - 5, 0, 0, 0},  // wholly below it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    std::vector<uint16_t> pixels(static_cast<size_t>(pitch * 480), BACKGROUND);
    EXPECT_EQ(DrawMaxiMapInsects(insect, camera, pixels.data(), pitch, c.width, c.height, COLOURS), c.drawn);
    int inner = 0, outline = 0;
    for (int32_t row = 0; row < 480; ++row)
      for (int32_t column = 0; column < pitch; ++column) {
        const uint16_t p = pixels[static_cast<size_t>(row * pitch + column)];
        if (p == BACKGROUND) continue;
        EXPECT_TRUE(column < c.width && row < c.height) << column << ", " << row;
        p == COLOURS[MAXIMAP_PLAYER] ? ++inner : ++outline;
      }
    EXPECT_EQ(inner, c.inner);
    EXPECT_EQ(outline, c.outline);
  }
}

}  // namespace
