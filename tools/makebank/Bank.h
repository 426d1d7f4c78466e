// The sound bank file: "DAT ", the count, then each sound's 24-byte entry and its
// RIFF/WAVE image padded to 8 bytes. Header-only, so that tests write their bank
// fixtures with the tool's own writer.
#pragma once
#include <cstdint>
#include <vector>

namespace bank {

struct Entry {
  std::vector<uint8_t> Image;
  uint32_t PlayLimit = 64;
  uint32_t Volume = 100;
  uint8_t Loop = 0;
  uint8_t VolumeControl = 1;
  uint8_t PanControl = 1;
  uint8_t Hardware = 0;
  int64_t StatedSize = -1;  // a fixture's false data size; -1: the image's
};

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The file; `statedCount` (when not -1) is written in place of the real count.
inline std::vector<uint8_t> Write(const std::vector<Entry>& entries, int64_t statedCount = -1) {
  std::vector<uint8_t> out = {'D', 'A', 'T', ' '};
  Put32(out, statedCount >= 0 ? static_cast<uint32_t>(statedCount) : static_cast<uint32_t>(entries.size()));
  Put32(out, 0);
  Put32(out, 0);
  for (const Entry& e : entries) {
    Put32(out, e.StatedSize >= 0 ? static_cast<uint32_t>(e.StatedSize) : static_cast<uint32_t>(e.Image.size()));
    Put32(out, e.PlayLimit);
    Put32(out, e.Volume);
    Put32(out, 0);
    Put32(out, 0);
    out.insert(out.end(), {e.Loop, e.VolumeControl, e.PanControl, e.Hardware});
    out.insert(out.end(), e.Image.begin(), e.Image.end());
    while (out.size() % 8 != 0) out.push_back(0);
  }
  return out;
}

}  // namespace bank
