/*
 * Turns BMP files into 32-bit pictures with the top row first, and writes such pictures back as
 * 24-bit BMP. A bitmap handle is the address of a Bitmap on the heap: LoadImage gives it to the
 * caller, GetBitmapData looks through it without taking ownership, and DeleteObject frees it,
 * which ends the life of any pointer got from GetBitmapData.
 */
#include "platform/win/Bitmap.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>

#include "platform/ByteStream.h"
#include "platform/win/Path.h"

namespace {

// Decodes the file's bytes; false (and `out` untouched) for anything but an
// uncompressed BMP of the kinds above. Every field is read through a bounded
// reader, so that a forged size or offset is a refusal, not a read past the file.
bool Decode(const std::vector<unsigned char>& f, Bitmap& out) {
  try {
    ByteReader r(f.data(), f.size(), "BMP");
    if (r.U8() != 'B' || r.U8() != 'M') return false;
    r.Skip(8);  // file size, reserved words
    const uint32_t dataOffset = r.U32();
    const uint32_t headerSize = r.U32();
    if (headerSize < 40 || !r.Holds(headerSize - 4, 1)) return false;
    const int32_t w = r.I32();
    const int32_t h = r.I32();
    r.Skip(2);  // planes
    const uint16_t bpp = r.U16();
    const uint32_t compression = r.U32();
    r.Skip(12);  // image size, resolutions
    const uint32_t colorsUsed = r.U32();
    if (compression != 0 && !(compression == 3 && bpp == 32)) return false;
    // A negative height marks rows stored top first. The bounds also keep -h and the pixel count
    // (at most 2^28) from overflowing.
    if (w <= 0 || h == 0 || w > 16384 || h > 16384 || h < -16384) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    const bool topDown = h < 0;
    const int height = topDown ? -h : h;

    std::vector<uint32_t> palette;
    if (bpp <= 8) {
      // A count of 0 stands for the full palette, 16 entries at 4 bits.
      const uint32_t count = colorsUsed ? colorsUsed : (1u << bpp);
      if (count > 256) return false;
      // The palette follows the 14-byte file header and an information header of any accepted
      // length; a 40-byte one puts it at 54.
      r.Seek(14 + size_t(headerSize));
      r.Count(count, 4);
      for (uint32_t i = 0; i < count; ++i) {
        const uint8_t b = r.U8(), g = r.U8(), red = r.U8();
        r.Skip(1);
        // Entries are stored blue, green, red and a spare byte; the alpha is set to opaque.
        palette.push_back(0xFF000000u | (uint32_t(red) << 16) | (uint32_t(g) << 8) | b);
      }
    }
    // Rows are padded to whole 4-byte words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes.
    const size_t rowBytes = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    r.Seek(dataOffset);
    r.Count(static_cast<uint64_t>(height), rowBytes);

    Bitmap bmp;
    bmp.width = w;
    bmp.height = height;
    bmp.pixels.assign(static_cast<size_t>(w) * height, 0xFF000000u);
    for (int y = 0; y < height; ++y) {
      const std::span<const uint8_t> row = r.View(rowBytes);
      const int dstY = topDown ? y : height - 1 - y;
      uint32_t* dst = &bmp.pixels[static_cast<size_t>(dstY) * w];
      for (int x = 0; x < w; ++x) {
        uint32_t c = 0;
        switch (bpp) {
          case 32: c = 0xFF000000u | (row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) | row[x * 4]; break;
          case 24: c = 0xFF000000u | (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3]; break;
          // The leftmost pixel sits in the highest bits. At 1 bit, pixel 10 is bit 7 - 2 = 5 of
          // byte 1; at 4 bits, even pixels take the upper half of the byte.
          default: {
            unsigned idx;
            if (bpp == 8)
              idx = row[x];
            else if (bpp == 4)
              idx = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
            else
              idx = (row[x / 8] >> (7 - (x & 7))) & 1;
            // The palette may be shorter than the pixel values reach; such pixels become opaque
            // black.
            c = idx < palette.size() ? palette[idx] : 0xFF000000u;
          }
        }
        dst[x] = c;
      }
    }
    out = std::move(bmp);
    return true;
  } catch (const ByteStreamError&) {
    return false;
  }
}

}  // namespace

// The wanted size and the flags are ignored: the picture keeps the file's own size.
HBITMAP LoadImage(HINSTANCE, const char* name, UINT type, int, int, UINT) {
  if (type != IMAGE_BITMAP || !name) return nullptr;
  std::ifstream in(ResolvePath(name), std::ios::binary);
  if (!in) return nullptr;
  std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto bmp = std::make_unique<Bitmap>();
  if (!Decode(f, *bmp)) return nullptr;
  return reinterpret_cast<HBITMAP>(bmp.release());
}

BOOL DeleteObject(HBITMAP bitmap) {
  if (!bitmap) return FALSE;
  // The handle must come from LoadImage and must not be used again.
  delete reinterpret_cast<Bitmap*>(bitmap);
  return TRUE;
}

const Bitmap* GetBitmapData(HBITMAP bitmap) { return reinterpret_cast<const Bitmap*>(bitmap); }

bool WriteBmpFile(const char* path, const Bitmap& bmp) {
  // 5 pixels make 15 bytes, padded to 16.
  size_t rowBytes = ((static_cast<size_t>(bmp.width) * 3 + 3) / 4) * 4;
  size_t dataSize = rowBytes * bmp.height;
  // The zero fill also supplies the header fields not set below, among them the compression, and
  // the padding of the rows.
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
    // The height is written positive, so the rows must go bottom first.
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
  // fclose stands first so that the file is closed after a short write too; its result counts
  // because buffered bytes may only reach the disk then.
  return std::fclose(out) == 0 && ok;
}
