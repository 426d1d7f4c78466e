// The sound kernel (least form until sound is built).
#pragma once

// Per-frame update of the sound kernel, with the raw frame time.
void UpdateSoundKernel(int ms);
