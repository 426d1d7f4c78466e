// The civilized camps (least form until the camps are built).
#pragma once

// Per-frame update of the civilized camps, with the frame's game time.
void UpdateCivilizedCamps(int ms);
// The camps' heavy update, on every eighth 50 ms step with 400 ms.
void UpdateCamps(int ms);
