// Highlighting of the resource zones (least form until the surface world is built).
#pragma once

// Per-frame blinking of the highlighted resource zones.
void C_ZR_BLINKING_MODE_Update();
