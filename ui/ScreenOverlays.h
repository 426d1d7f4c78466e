// The pieces of what the simulation shows over the view that the screen draws
// pixel by pixel.
#pragma once
#include <cstdint>

class cWinterCounter;

// Blends the winter countdown's flakes of one layer (behind: layer below zero) into a
// 16-bit buffer of `pitchPixels` pixels a row: a white centre, and in front cyan arms
// at half the weight; a flake fades out over the 30 rows below the box.
void DrawWinterFlakes(const cWinterCounter& counter, uint16_t* pixels, int pitchPixels, int width, int height,
                      bool is555, bool behind);
