/*
 * Turns sprites into the bytes of a pack, either returned in memory or written straight to a file.
 * The image records are gathered first because the 16-byte header in front of them states their
 * total size.
 */
#include "tools/lib/PakGrafWriter.h"

#include <fstream>

namespace {
void Put32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
}  // namespace

std::vector<unsigned char> BuildGrkPack(const std::vector<std::vector<GrkImage>>& sprites) {
  std::vector<unsigned char> data;
  for (const auto& sprite : sprites) {
    for (size_t i = 0; i < sprite.size(); ++i) {
      const GrkImage& f = sprite[i];
      Put32(data, static_cast<uint32_t>(f.width));
      Put32(data, static_cast<uint32_t>(f.height));
      Put32(data, static_cast<uint32_t>(f.hotX));
      Put32(data, static_cast<uint32_t>(f.hotY));
      Put32(data, f.flags);
      data.push_back(16);
      // The last image of a sprite gets 0 here, which ends the chain; three images give 1, 1, 0.
      data.push_back(i + 1 < sprite.size() ? 1 : 0);
      data.push_back(0);
      data.push_back(0);
      // Each record is a 24-byte head plus its pixels, zero-filled to 8 bytes: three pixels make
      // 30, so 32 are stored.
      for (uint16_t v : f.pixels) {
        data.push_back(static_cast<unsigned char>(v & 0xff));
        data.push_back(static_cast<unsigned char>(v >> 8));
      }
      while (data.size() % 8) data.push_back(0);
    }
  }
  std::vector<unsigned char> file = {'G', 'R', 'K', ' '};
  Put32(file, 0);
  Put32(file, static_cast<uint32_t>(data.size()));
  Put32(file, 0);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// A path that cannot be opened leaves the stream failed, so the write gives false.
bool WriteGrkPack(const char* path, const std::vector<std::vector<GrkImage>>& sprites) {
  std::vector<unsigned char> file = BuildGrkPack(sprites);
  std::ofstream out(path, std::ios::binary);
  return static_cast<bool>(
      out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size())));
}
