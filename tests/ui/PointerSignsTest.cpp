// The script's pointer signs on the screen: the arrow's place and frame by direction,
// its blinking, the marker on a group well inside the view.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "render/PanelHeight.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "ui/PointerSigns.h"

namespace {

// The smallest screen: its view ends above the control panel.
const int32_t W = 640, H = 480, HV = H - CONTROL_PANEL_HEIGHT;

TEST(PointerSigns, EachSectorHasItsFrameAndCorner) {
  const int Hv = 390;
  const struct {
    float angle;
    int frame, x, y;
  } cases[] = {
      {0.0f, 2, 576, 163},   {22.4f, 2, 576, 163},  {22.5f, 1, 576, 0},    {67.5f, 0, 288, 0},
      {112.5f, 7, 0, 0},     {157.5f, 6, 0, 163},   {202.5f, 5, 0, 326},   {247.5f, 4, 288, 326},
      {292.5f, 3, 576, 326}, {337.5f, 3, 576, 326}, {337.6f, 2, 576, 163}, {359.9f, 2, 576, 163},
  };
  for (const auto& c : cases) {
    const S_SIGN_ARROW a = SignArrowAt(c.angle, W, Hv);
    EXPECT_EQ(a.frame, c.frame) << c.angle;
    EXPECT_EQ(a.x, c.x) << c.angle;
    EXPECT_EQ(a.y, c.y) << c.angle;
  }
  // Directions from the view's middle (320, 195): right, above, left, below.
  EXPECT_NEAR(SignAngle(1000.0f, 195.0f, W, Hv), 0.0f, 0.01f);
  EXPECT_NEAR(SignAngle(320.0f, -500.0f, W, Hv), 90.0f, 0.01f);
  EXPECT_NEAR(SignAngle(-10.0f, 195.0f, W, Hv), 180.0f, 0.01f);
  EXPECT_NEAR(SignAngle(320.0f, 900.0f, W, Hv), 270.0f, 0.01f);
  EXPECT_NEAR(SignAngle(1000.0f, 875.0f, W, Hv), 315.0f, 0.01f);
}

TEST(PointerSigns, TheArrowIsHiddenForASecondThenShownAndHiddenASecondEach) {
  cRecordingPlayerInterface screen;
  S_POINTER_SIGN sign;
  sign.iArrowPicture = 3;
  std::vector<size_t> draws;
  for (int step = 1; step <= 90; ++step) {
    // Off the view to the left.
    EXPECT_EQ(ShowPointerSign(sign, -50.0f, HV / 2.0f, 50, W, H, screen), SIGN_ARROW);
    draws.push_back(screen.pictureDraws.size());
  }
  EXPECT_EQ(sign.Arrow.frame, 6);
  // The counter must pass 1000: the arrow shows from the 22nd update to the 42nd, and
  // again from the 64th to the 84th.
  size_t expected = 0;
  for (int step = 1; step <= 90; ++step) {
    if ((step >= 22 && step <= 42) || (step >= 64 && step <= 84)) ++expected;
    EXPECT_EQ(draws[static_cast<size_t>(step - 1)], expected) << step;
  }
  ASSERT_FALSE(screen.pictureDraws.empty());
  EXPECT_EQ(screen.pictureDraws[0], (cRecordingPlayerInterface::PictureDraw{3, 6, 0, HV / 2 - 32}));
}

TEST(PointerSigns, APointInViewEndsAnArrowSignAndIsMarkedWellInsideByAMarkerSign) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    bool marker;
    float x, y;
    int32_t shown;
    int32_t arrowFrame;  // -1: no arrow placed
    bool markerDrawn;
  } cases[] = {
      {false, 320.0f, 200.0f, SIGN_IN_VIEW, -1, false},
      {false, 20.0f, 200.0f, SIGN_IN_VIEW, -1, false},
      {false, 320.0f, HV + 1.0f, SIGN_ARROW, 4, false},  // below the view, over the panel
      {true, 320.0f, 200.0f, SIGN_IN_VIEW, -1, true},
      {true, 20.0f, 200.0f, SIGN_ARROW, 6, false},  // within the margin: the left edge's arrow
      {false, std::numeric_limits<float>::quiet_NaN(), 10.0f, SIGN_NOT_SHOWN, -1, false},
      {true, 10.0f, inf, SIGN_NOT_SHOWN, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.marker << " " << c.x << ", " << c.y);
    cRecordingPlayerInterface screen;
    S_POINTER_SIGN sign;
    sign.bMarker = c.marker;
    sign.iArrowPicture = 0;
    sign.iMarkerPicture = c.marker ? 1 : -1;
    sign.bBlink = 1;  // in the arrow's shown second
    EXPECT_EQ(ShowPointerSign(sign, c.x, c.y, 50, W, H, screen), c.shown);
    EXPECT_EQ(sign.Arrow.frame, c.arrowFrame);
    std::vector<cRecordingPlayerInterface::PictureDraw> wanted;
    if (c.markerDrawn) wanted.push_back({1, 0, static_cast<int32_t>(c.x), static_cast<int32_t>(c.y)});
    if (c.arrowFrame >= 0) wanted.push_back({0, c.arrowFrame, sign.Arrow.x, sign.Arrow.y});
    EXPECT_EQ(screen.pictureDraws, wanted);
  }
}

}  // namespace
