/*
 * Decides at each update whether a sign's point is in view and otherwise blinks an arrow at the
 * view's edge. ShowPointerSign takes the direction from SignAngle, SignArrowAt turns it into one
 * of eight frames and corners, and the blink state lives in the caller's sign.
 */
#include "ui/PointerSigns.h"

#include <algorithm>
#include <cmath>

#include "render/PanelHeight.h"

namespace {

enum { SIGN_BLINK_MS = 1000, SIGN_MARKER_MARGIN = 32 };

}  // namespace

float SignAngle(float sx, float sy, int32_t viewWidth, int32_t viewHeight) {
  const float dx = static_cast<float>(viewWidth / 2) - sx;
  const float dy = static_cast<float>(viewHeight / 2) - sy;
  const float d = std::sqrt(dx * dx + dy * dy);
  // The view's very middle has no direction: it points right.
  if (d == 0.0f) return 0.0f;
  // The clamp keeps rounding from leaving acos's domain. Acos covers only 0 to 180, so points
  // below the middle are mirrored: straight down gives 90, then 270.
  const float t = std::acos(std::clamp(-dx / d, -1.0f, 1.0f)) * 57.295776f;
  return dy < 0.0f ? 360.0f - t : t;
}

S_SIGN_ARROW SignArrowAt(float t, int32_t W, int32_t Hv) {
  // Each sector spans 45 degrees. This one wraps past zero, so 350 and 10 both point right.
  if (t < 22.5f || t > 337.5f) return {2, W - 64, Hv / 2 - 32};
  if (t < 67.5f) return {1, W - 64, 0};
  if (t < 112.5f) return {0, W / 2 - 32, 0};
  if (t < 157.5f) return {7, 0, 0};
  if (t < 202.5f) return {6, 0, Hv / 2 - 32};
  if (t < 247.5f) return {5, 0, Hv - 64};
  if (t < 292.5f) return {4, W / 2 - 32, Hv - 64};
  return {3, W - 64, Hv - 64};
}

int32_t ShowPointerSign(S_POINTER_SIGN& sign, float sx, float sy, int32_t ms, int32_t W, int32_t height,
                        IPlayerOverlays& screen) {
  if (!std::isfinite(sx) || !std::isfinite(sy)) return SIGN_NOT_SHOWN;
  const int32_t Wv = W, Hv = height - CONTROL_PANEL_HEIGHT;
  if (!sign.bMarker) {
    if (sx > 0.0f && sx < static_cast<float>(Wv) && sy > 0.0f && sy < static_cast<float>(Hv)) return SIGN_IN_VIEW;
  } else {
    const float m = static_cast<float>(SIGN_MARKER_MARGIN);
    // A marker closer than 32 pixels to an edge already becomes an arrow.
    if (sx > m && sx < static_cast<float>(Wv) - m && sy > m && sy < static_cast<float>(Hv) - m) {
      if (sign.iMarkerPicture >= 0)
        screen.DrawPicture(sign.iMarkerPicture, 0, static_cast<int32_t>(sx), static_cast<int32_t>(sy));
      return SIGN_IN_VIEW;
    }
  }
  sign.Arrow = SignArrowAt(SignAngle(sx, sy, Wv, Hv), W, Hv);
  // A picture without that frame keeps the previous one.
  if (sign.iArrowPicture >= 0 && sign.Arrow.frame < screen.PictureFrameCount(sign.iArrowPicture))
    sign.iArrowFrame = sign.Arrow.frame;
  // Hidden for the first second, then shown and hidden a second each.
  sign.iBlinkingCounter += ms;
  if (sign.bBlink) {
    if (sign.iArrowPicture >= 0) screen.DrawPicture(sign.iArrowPicture, sign.iArrowFrame, sign.Arrow.x, sign.Arrow.y);
    // Updates of 400 ms toggle at the third, at 1200; the excess is dropped.
    if (sign.iBlinkingCounter > SIGN_BLINK_MS) {
      sign.bBlink = 0;
      sign.iBlinkingCounter = 0;
    }
  } else if (sign.iBlinkingCounter > SIGN_BLINK_MS) {
    sign.bBlink = 1;
    sign.iBlinkingCounter = 0;
  }
  return SIGN_ARROW;
}
