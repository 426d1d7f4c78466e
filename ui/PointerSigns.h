// The script's pointer signs on the screen: an arrow at the edge of the 3D view turned
// towards a group off screen, blinking, and for a marker sign a marker on the group
// while it is well inside the view.
#pragma once

#include <cstdint>

#include "world/PlayerOverlays.h"

// The direction of a screen point seen from the middle of a view `viewWidth` by
// `viewHeight`, in degrees: 0 to the right, 90 above, 180 to the left, 270 below.
float SignAngle(float sx, float sy, int32_t viewWidth, int32_t viewHeight);

// The arrow's frame and top-left corner for a direction, on a screen `screenWidth`
// wide over a view `viewHeight` high.
S_SIGN_ARROW SignArrowAt(float angle, int32_t screenWidth, int32_t viewHeight);

// One update of a sign whose point the camera shows at (sx, sy), `ms` milliseconds
// after the last, on a screen `screenWidth` by `screenHeight` whose view ends above the
// control panel; its pictures drawn through `screen`. A point that is not a number
// shows nothing. SIGN_*.
int32_t ShowPointerSign(S_POINTER_SIGN& sign, float sx, float sy, int32_t ms, int32_t screenWidth, int32_t screenHeight,
                        IPlayerOverlays& screen);
