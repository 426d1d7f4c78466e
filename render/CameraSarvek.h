// The camera of the surface view (least form until the outdoor camera is built): the
// eye that the surface lights follow.
#pragma once
#include "platform/engine3d/V3e.h"

// The outdoor camera's eye. Least body: there is no outdoor camera yet, so the eye
// stands at the origin.
void GetOutdoorCameraEye(V3E_VECTOR* eye);
