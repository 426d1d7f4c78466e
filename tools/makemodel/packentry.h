// The pieces of a model pack that the insect makers write alike: a model's entry, a
// block of embedded data and an animation record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum { MKP_RECORD_NONE = 1, MKP_RECORD_DATA = 4 };

// The spline and strip periods and the motion words every shipped animation carries.
struct S_PACK_MOTION {
  int32_t splinePeriod = 33;
  int32_t stripPeriod = 100;
  int32_t speedWord = 30;
  int32_t turnRateWord = 10;
};

// The 56-byte entry of a model whose embedded model is `o3dSize` bytes, at scale 1.
void PutModelEntry(std::vector<uint8_t>& out, size_t o3dSize, int32_t records, int32_t race, int32_t classIndex,
                   const std::string& name);
// A size-prefixed block of embedded data.
void PutPackBlock(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes);
// An animation record: its data follows when the flags hold MKP_RECORD_DATA.
void PutAnimationRecord(std::vector<uint8_t>& out, uint32_t flags, size_t dataSize, const S_PACK_MOTION& motion);
