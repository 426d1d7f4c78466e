// The resources of the surface world (least form until the surface world is built).
#pragma once

// Per-frame update of the resource zones and their resources.
void UpdateAllResources(int ms, bool winterStarted);
