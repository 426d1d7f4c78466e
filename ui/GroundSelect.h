// The ground-selection marker (least form until the interface is built).
#pragma once

// Per-frame update of the marker.
void UpdateGroundSelect(int ms);
