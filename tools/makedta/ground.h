// The ground blocks of the terrain pack, made from their heights: each block kind gets
// a 128 x 128 height map drawn by a shape (plain ground, meadow, hill, a water basin
// open to the shores its kind names, a river channel, an anthill entrance mound, a
// slope up to the next level) and
// a mesh built on those heights.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/ModelWriter.h"

struct GroundBlock {
  std::vector<int8_t> heights;  // 128 x 128, row after row; one step is 0.25 units
  ModelDescription model;
};

// Shapes: plain, meadow, hill, basin, channel, mound, flat, and the slopes between
// two levels: ramp, corner, inner. `kind` varies the shape
// from one kind to the next (and, for a basin, gives its shore's shape). False with a
// message for an unknown shape.
bool MakeGroundBlock(const std::string& shape, int kind, const std::string& texture, GroundBlock& out,
                     std::string& error);
