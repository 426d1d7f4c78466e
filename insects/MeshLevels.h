// The mesh variants of the insect models (least form until the insects are built).
#pragma once

// The wing beat of the flying insects shown this frame.
void AnimateWingMeshes();
