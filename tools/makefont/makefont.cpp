// makefont: writes the glyph sheets of the game's fonts as "GRK " packs, rasterising a
// TrueType font, and the small mask sprite drawn over the cut edge of sliding titles.
//
//   makefont font <ttf file> <pixel height> <r> <g> <b> <output pack>
//   makefont mask <width> <height> <r> <g> <b> <output pack>
//   makefont picture <ttf file> <pixel height> <r> <g> <b> <output bitmap>
//
// A glyph sheet is one image of 16 x 16 cells, one per Windows-1252 code, W x H pixels
// each, separated by one-pixel lines of a separator colour: cell (c mod 16, c / 16)
// starts at ((c mod 16) x (W + 1), (c / 16) x (H + 1)). Black is transparent. The
// reader finds W and H from the black runs at the start of the sheet's first row and
// first column, which is why cell 0 (the typing cursor) keeps its top row and left
// column black. Codes 32 to 255 hold the font's glyphs; codes 0x81, 0x8D, 0x8F, 0x90
// and 0x9D have none in Windows-1252 and stay empty.
//
// The font picture of the rolling 3D texts is a Windows bitmap of 256 x 256 pixels in
// 24 bits: 16 x 16 cells of 16 x 16 pixels, the glyph of code c in cell (c mod 16,
// c / 16) from the top left, centred in its cell on a black ground.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/Bitmap.h"
#include "tools/lib/PakGrafWriter.h"

namespace {

// Unicode code points of Windows-1252 codes 0x80 to 0x9F (0 where the code is unused).
const int Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

const uint16_t SEPARATOR = 0xF81F;

int CodePoint(int code) {
  if (code < 32) return 0;
  if (code >= 0x80 && code < 0xA0) return Cp1252High[code - 0x80];
  return code;
}

uint16_t Pixel565(int r, int g, int b) {
  uint16_t v = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  return v ? v : 0x0001;  // only the key is black
}

bool WritePack(const char* path, int width, int height, const std::vector<uint16_t>& pixels) {
  GrkImage image;
  image.width = width;
  image.height = height;
  image.flags = 4;  // drawn with the colour key
  image.pixels = pixels;
  return WriteGrkPack(path, {{image}});
}

int Fail(const std::string& what) {
  std::cerr << "makefont: " << what << "\n";
  return 1;
}

int MakeMask(int w, int h, int r, int g, int b, const char* out) {
  if (w <= 0 || h <= 0 || w > 256 || h > 256) return Fail("bad mask size");
  std::vector<uint16_t> px(static_cast<size_t>(w) * h);
  // Darker toward the text so that the cut glyphs fade under it.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int k = 256 - x * 128 / w;
      px[static_cast<size_t>(y) * w + x] = Pixel565(r * k / 256, g * k / 256, b * k / 256);
    }
  return WritePack(out, w, h, px) ? 0 : Fail(std::string("cannot write ") + out);
}

int MakeFont(const char* ttf, int size, int r, int g, int b, const char* out) {
  if (size < 6 || size > 64) return Fail("bad pixel height");
  std::ifstream in(ttf, std::ios::binary);
  if (!in) return Fail(std::string("cannot open ") + ttf);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)))
    return Fail(std::string("not a font: ") + ttf);
  const float scale = stbtt_ScaleForPixelHeight(&font, static_cast<float>(size));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  const int baseline = 1 + static_cast<int>(std::lround(ascent * scale));
  const int cellH = baseline + static_cast<int>(std::ceil(-descent * scale)) + 1;

  struct Glyph {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<unsigned char> coverage;
  };
  std::vector<Glyph> glyphs(256);
  int cellW = 4;
  for (int code = 33; code < 256; ++code) {
    const int cp = CodePoint(code);
    if (!cp || !stbtt_FindGlyphIndex(&font, cp)) continue;
    Glyph& gl = glyphs[code];
    int ix0, iy0, ix1, iy1;
    stbtt_GetCodepointBitmapBox(&font, cp, scale, scale, &ix0, &iy0, &ix1, &iy1);
    gl.w = ix1 - ix0;
    gl.h = iy1 - iy0;
    if (gl.w <= 0 || gl.h <= 0) continue;
    gl.x0 = std::max(ix0, 0);
    gl.y0 = baseline + iy0;
    gl.coverage.assign(static_cast<size_t>(gl.w) * gl.h, 0);
    stbtt_MakeCodepointBitmap(&font, gl.coverage.data(), gl.w, gl.h, gl.w, scale, scale, cp);
    cellW = std::max(cellW, gl.x0 + gl.w + 1);
  }

  const int sheetW = 16 * (cellW + 1), sheetH = 16 * (cellH + 1);
  std::vector<uint16_t> px(static_cast<size_t>(sheetW) * sheetH, 0);
  for (int y = 0; y < sheetH; ++y)
    for (int x = 0; x < sheetW; ++x)
      if (x % (cellW + 1) == cellW || y % (cellH + 1) == cellH) px[static_cast<size_t>(y) * sheetW + x] = SEPARATOR;
  auto put = [&](int code, int x, int y, uint16_t v) {
    if (x < 0 || y < 0 || x >= cellW || y >= cellH) return;
    const int sx = (code % 16) * (cellW + 1) + x, sy = (code / 16) * (cellH + 1) + y;
    px[static_cast<size_t>(sy) * sheetW + sx] = v;
  };
  for (int code = 33; code < 256; ++code) {
    const Glyph& gl = glyphs[code];
    for (int y = 0; y < gl.h; ++y)
      for (int x = 0; x < gl.w; ++x) {
        const int a = gl.coverage[static_cast<size_t>(y) * gl.w + x];
        if (a < 48) continue;
        const int k = a >= 128 ? 256 : a * 2;
        put(code, gl.x0 + x, gl.y0 + y, Pixel565(r * k / 256, g * k / 256, b * k / 256));
      }
  }
  // The typing cursor: a bar on the baseline, away from the cell's top row and left column.
  const int barW = std::max(2, cellW / 2);
  for (int x = 1; x <= barW && x < cellW; ++x)
    for (int y = baseline - 1; y <= baseline && y < cellH; ++y) put(0, x, y, Pixel565(r, g, b));
  return WritePack(out, sheetW, sheetH, px) ? 0 : Fail(std::string("cannot write ") + out);
}

int MakeFontPicture(const char* ttf, int size, int r, int g, int b, const char* out) {
  const int cell = 16, side = 256;
  if (size < 6 || size > cell) return Fail("bad pixel height");
  std::ifstream in(ttf, std::ios::binary);
  if (!in) return Fail(std::string("cannot open ") + ttf);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)))
    return Fail(std::string("not a font: ") + ttf);
  const float scale = stbtt_ScaleForPixelHeight(&font, static_cast<float>(size));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  // The line's height centred in the cell.
  const int lineH = static_cast<int>(std::lround((ascent - descent) * scale));
  const int baseline = (cell - lineH) / 2 + static_cast<int>(std::lround(ascent * scale));
  Bitmap picture;
  picture.width = side;
  picture.height = side;
  picture.pixels.assign(static_cast<size_t>(side) * side, 0xFF000000u);
  for (int code = 33; code < 256; ++code) {
    const int cp = CodePoint(code);
    if (!cp || !stbtt_FindGlyphIndex(&font, cp)) continue;
    int ix0, iy0, ix1, iy1;
    stbtt_GetCodepointBitmapBox(&font, cp, scale, scale, &ix0, &iy0, &ix1, &iy1);
    const int w = ix1 - ix0, h = iy1 - iy0;
    if (w <= 0 || h <= 0) continue;
    std::vector<unsigned char> coverage(static_cast<size_t>(w) * h, 0);
    stbtt_MakeCodepointBitmap(&font, coverage.data(), w, h, w, scale, scale, cp);
    const int left = (code % 16) * cell + (cell - w) / 2, top = (code / 16) * cell + baseline + iy0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int px = left + x, py = top + y;
        // Nothing leaves its own cell.
        if (px < (code % 16) * cell || px >= (code % 16 + 1) * cell || py < (code / 16) * cell ||
            py >= (code / 16 + 1) * cell)
          continue;
        const int a = coverage[static_cast<size_t>(y) * w + x];
        picture.pixels[static_cast<size_t>(py) * side + px] = 0xFF000000u | static_cast<uint32_t>(r * a / 255) << 16 |
                                                              static_cast<uint32_t>(g * a / 255) << 8 |
                                                              static_cast<uint32_t>(b * a / 255);
      }
  }
  return WriteBmpFile(out, picture) ? 0 : Fail(std::string("cannot write ") + out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 8 && std::string(argv[1]) == "font")
    return MakeFont(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), argv[7]);
  if (argc == 8 && std::string(argv[1]) == "mask")
    return MakeMask(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                    argv[7]);
  if (argc == 8 && std::string(argv[1]) == "picture")
    return MakeFontPicture(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                           argv[7]);
  std::cerr << "usage: makefont font <ttf> <pixel height> <r> <g> <b> <output>\n"
               "       makefont mask <width> <height> <r> <g> <b> <output>\n"
               "       makefont picture <ttf> <pixel height> <r> <g> <b> <output>\n";
  return 2;
}
