#include "platform/win/Bitmap.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/win/Path.h"

namespace {

uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool Decode(const std::vector<unsigned char>& f, Bitmap& out) {
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return false;
  uint32_t dataOffset = Le32(&f[10]);
  uint32_t headerSize = Le32(&f[14]);
  if (headerSize < 40 || 14ull + headerSize > f.size()) return false;
  int32_t w = static_cast<int32_t>(Le32(&f[18]));
  int32_t h = static_cast<int32_t>(Le32(&f[22]));
  uint16_t bpp = Le16(&f[28]);
  uint32_t compression = Le32(&f[30]);
  uint32_t colorsUsed = Le32(&f[46]);
  if (compression != 0 && !(compression == 3 && bpp == 32)) return false;
  if (w <= 0 || h == 0 || w > 16384 || h > 16384 || h < -16384) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  bool topDown = h < 0;
  int height = topDown ? -h : h;

  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    uint32_t count = colorsUsed ? colorsUsed : (1u << bpp);
    if (count > 256) return false;
    size_t palOff = 14 + headerSize;
    if (palOff + count * 4ull > f.size()) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const unsigned char* p = &f[palOff + i * 4];
      palette.push_back(0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0]);
    }
  }
  size_t rowBytes = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  if (dataOffset > f.size() || rowBytes * height > f.size() - dataOffset) return false;

  out.width = w;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(w) * height, 0xFF000000u);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = &f[dataOffset + rowBytes * y];
    int dstY = topDown ? y : height - 1 - y;
    uint32_t* dst = &out.pixels[static_cast<size_t>(dstY) * w];
    for (int x = 0; x < w; ++x) {
      uint32_t c = 0;
      switch (bpp) {
        case 32: c = 0xFF000000u | (row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) | row[x * 4]; break;
        case 24: c = 0xFF000000u | (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3]; break;
        default: {
          unsigned idx;
          if (bpp == 8)
            idx = row[x];
          else if (bpp == 4)
            idx = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
          else
            idx = (row[x / 8] >> (7 - (x & 7))) & 1;
          c = idx < palette.size() ? palette[idx] : 0xFF000000u;
        }
      }
      dst[x] = c;
    }
  }
  return true;
}

}  // namespace

HBITMAP LoadImage(HINSTANCE, const char* name, UINT type, int, int, UINT) {
  if (type != IMAGE_BITMAP || !name) return nullptr;
  std::ifstream in(ResolvePath(name), std::ios::binary);
  if (!in) return nullptr;
  std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto* bmp = new Bitmap;
  if (!Decode(f, *bmp)) {
    delete bmp;
    return nullptr;
  }
  return reinterpret_cast<HBITMAP>(bmp);
}

BOOL DeleteObject(HBITMAP bitmap) {
  if (!bitmap) return FALSE;
  delete reinterpret_cast<Bitmap*>(bitmap);
  return TRUE;
}

const Bitmap* GetBitmapData(HBITMAP bitmap) { return reinterpret_cast<const Bitmap*>(bitmap); }

bool WriteBmpFile(const char* path, const Bitmap& bmp) {
  size_t rowBytes = ((static_cast<size_t>(bmp.width) * 3 + 3) / 4) * 4;
  size_t dataSize = rowBytes * bmp.height;
  std::vector<unsigned char> f(54 + dataSize, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, static_cast<uint32_t>(f.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(bmp.width));
  put32(22, static_cast<uint32_t>(bmp.height));
  f[26] = 1;
  f[28] = 24;
  put32(34, static_cast<uint32_t>(dataSize));
  for (int y = 0; y < bmp.height; ++y) {
    unsigned char* row = &f[54 + rowBytes * (bmp.height - 1 - y)];
    for (int x = 0; x < bmp.width; ++x) {
      uint32_t c = bmp.pixels[static_cast<size_t>(y) * bmp.width + x];
      row[x * 3] = c & 0xFF;
      row[x * 3 + 1] = (c >> 8) & 0xFF;
      row[x * 3 + 2] = (c >> 16) & 0xFF;
    }
  }
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  bool ok = std::fwrite(f.data(), 1, f.size(), out) == f.size();
  return std::fclose(out) == 0 && ok;
}
