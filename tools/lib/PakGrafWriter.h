// Writing "GRK " image packs (the build's tools make the game's packs with it).
#pragma once
#include <cstdint>
#include <vector>

// One image of a pack: 5-6-5 pixels, row after row.
struct GrkImage {
  int32_t width = 0, height = 0, hotX = 0, hotY = 0;
  uint32_t flags = 0;
  std::vector<uint16_t> pixels;
};

// A sprite is a run of images chained by their "more" byte; empty sprites are skipped.
std::vector<unsigned char> BuildGrkPack(const std::vector<std::vector<GrkImage>>& sprites);
bool WriteGrkPack(const char* path, const std::vector<std::vector<GrkImage>>& sprites);
