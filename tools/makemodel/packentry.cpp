/*
 * Appends the parts of a model pack to a growing byte vector, so the order of the calls is the
 * order in the file. The sizes stored in an entry and in an animation record count the 8-byte
 * prefix that PutPackBlock writes ahead of the data, so these functions must change together.
 */
#include "tools/makemodel/packentry.h"

#include <cstring>

#include "tools/DescriptionFile.h"

void PutModelEntry(std::vector<uint8_t>& out, size_t o3dSize, int32_t records, int32_t race, int32_t classIndex,
                   const std::string& name) {
  Put32(out, uint32_t(o3dSize + 8));
  Put32(out, uint32_t(records));
  out.push_back(uint8_t(race));
  out.push_back(uint8_t(race >> 8));
  out.push_back(uint8_t(classIndex));
  out.push_back(uint8_t(classIndex >> 8));
  Put32(out, 0);  // carried word
  const float scale = 1.0f;
  uint32_t bits;
  std::memcpy(&bits, &scale, 4);
  Put32(out, bits);
  Put32(out, 0);
  char text[16] = {};
  // A name of 16 bytes or more is cut and fills the field without a terminating zero; a shorter
  // one is zero-padded.
  std::memcpy(text, name.data(), name.size() < 16 ? name.size() : 16);
  out.insert(out.end(), text, text + 16);
  out.insert(out.end(), 16, 0);  // carried bytes
}

void PutPackBlock(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  Put32(out, uint32_t(bytes.size()));
  Put32(out, 0);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void PutAnimationRecord(std::vector<uint8_t>& out, uint32_t flags, size_t dataSize, const S_PACK_MOTION& motion) {
  // Without the data flag the size is 0 whatever dataSize holds.
  Put32(out, flags & MKP_RECORD_DATA ? uint32_t(dataSize + 8) : 0);
  Put32(out, uint32_t(motion.splinePeriod));
  Put32(out, flags);
  Put32(out, uint32_t(motion.stripPeriod));
  Put32(out, 0);
  Put32(out, 0);
  const int32_t words[4] = {motion.speedWord, motion.turnRateWord, 0, 0};
  for (int32_t word : words) Put32(out, uint32_t(word));
  out.insert(out.end(), 32, 0);
}
