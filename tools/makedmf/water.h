// The ground and river textures of the surface.
#pragma once

// args: <texture file> <side> <r1> <g1> <b1> <r2> <g2> <b2>. Returns the exit status.
int WriteGroundTexture(char** args);
// The river's 256 x 64 texture: the visible 64 x 64 frame (a copy of the first ripple
// frame) and the three ripple frames beside it, a third of a wave apart, so that the
// game's cross-fade runs 1, 2, 3 and back to 1 smoothly. Returns the exit status.
int WriteRiverTexture(const char* path);
