// The interface's markers in the 3D view: the destination marker of a move order with
// its turning animation, the small marker of the ground ring, and the branch that the
// selection lights hang from.
#pragma once

// `kind` is "desti", "select" or "branche"; "-" skips a file; only the destination
// marker has an animation.
int MakeMarker(const char* kind, const char* modelPath, const char* animationPath);
