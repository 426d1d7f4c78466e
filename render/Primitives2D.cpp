/*
 * Draws 2D shapes straight into the 16-bit pixel buffer described by a PRIMITIVE_2D. Most public
 * functions pair a shape walker (StepLine, Circle or Outline) with a pixel writer: PutPlain for a
 * ready-made colour, PutBlend for one mixed with the pixel already there. The writers drop pixels
 * outside the buffer but do not test lpBuffer, so their callers must do that first.
 * FillPolygonGouraud works row by row instead, blending a colour and opacity interpolated between
 * the vertices.
 */
#include "render/Primitives2D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool Inside(const PRIMITIVE_2D* p, int x, int y) { return x >= 0 && y >= 0 && x < p->iWidth && y < p->iHeight; }

void PutPlain(const PRIMITIVE_2D* p, int x, int y) {
  if (Inside(p, x, y)) p->lpBuffer[static_cast<size_t>(y) * p->iPitch + x] = static_cast<WORD>(p->dwCouleur);
}

// Moves old toward colour by opacity / 256, the shift rounding down. At opacity 255, going from 0
// toward 31 gives 7905 >> 8 = 30, while going from 31 toward 0 adds -7905 >> 8 = -31 and gives 0.
int Channel(int old, int colour, int opacity, int max) {
  int v = old + (((colour - old) * opacity) >> 8);
  return v < 0 ? 0 : v > max ? max : v;
}

// Blends a colour already reduced to the buffer's channel widths.
void PutBlendReduced(const PRIMITIVE_2D* p, int x, int y, int r, int g, int b, int opacity) {
  if (!Inside(p, x, y)) return;
  WORD& px = p->lpBuffer[static_cast<size_t>(y) * p->iPitch + x];
  if (p->b565) {
    int nr = Channel(px >> 11, r, opacity, 31), ng = Channel((px >> 5) & 63, g, opacity, 63),
        nb = Channel(px & 31, b, opacity, 31);
    px = static_cast<WORD>((nr << 11) | (ng << 5) | nb);
  } else {
    int nr = Channel((px >> 10) & 31, r, opacity, 31), ng = Channel((px >> 5) & 31, g, opacity, 31),
        nb = Channel(px & 31, b, opacity, 31);
    px = static_cast<WORD>((nr << 10) | (ng << 5) | nb);
  }
}

void PutBlend(const PRIMITIVE_2D* p, int x, int y) {
  PutBlendReduced(p, x, y, p->bRouge >> 3, p->b565 ? p->bVert >> 2 : p->bVert >> 3, p->bBleu >> 3, p->bOpacite);
}

// Steps from (x0, y0) toward (x1, y1), the end excluded, along the longer axis with the
// other coordinate in 8.8 fixed point.
template <typename Put>
void StepLine(const PRIMITIVE_2D* p, int x0, int y0, int x1, int y1, Put put) {
  const int w = p->iWidth, h = p->iHeight;
  if (!p->lpBuffer || w <= 0 || h <= 0) return;
  if (x0 == x1 && y0 == y1) {
    put(p, x0, y0);
    return;
  }
  // Drops a line wholly beyond one side. The loop below counts on this: with both ends left of the
  // buffer, the moved start would already be past a1 and the != test would not stop it there.
  if ((x0 < 0 && x1 < 0) || (x0 >= w && x1 >= w) || (y0 < 0 && y1 < 0) || (y0 >= h && y1 >= h)) return;
  const int dx = x1 - x0, dy = y1 - y0;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  // Major axis a (size na), minor axis b (size nb).
  int a0 = alongX ? x0 : y0, a1 = alongX ? x1 : y1;
  const int b0 = alongX ? y0 : x0;
  const int da = alongX ? dx : dy, db = alongX ? dy : dx;
  const int na = alongX ? w : h, nb = alongX ? h : w;
  const int sa = da > 0 ? 1 : -1;
  // Minor-axis step per pixel, in 1/256ths: (0, 0) to (10, 5) gives 5 * 256 / 10 = 128, so the
  // rows run 0, 0, 1, 1, 2 and so on up to 4.
  const long long inc = static_cast<long long>(db) * 256 / std::abs(da);
  long long b = static_cast<long long>(b0) * 256;
  // A start off the buffer is moved along the line onto its edge.
  long long skip = 0;
  // A start at -4 with a step of 128 skips 4 pixels and adds 512, two rows, to b, so the visible
  // part keeps its slope and place.
  if (sa > 0 && a0 < 0) skip = -static_cast<long long>(a0);
  if (sa < 0 && a0 >= na) skip = static_cast<long long>(a0) - (na - 1);
  a0 += static_cast<int>(skip * sa);
  b += inc * skip;
  // The end is clamped to the buffer.
  if (sa > 0)
    a1 = std::min(a1, na);
  else
    a1 = std::max(a1, -1);
  for (int a = a0; a != a1; a += sa, b += inc) {
    const long long bb = b >> 8;
    // Skips rather than stops, since a slanted line may enter the buffer further on. The shift
    // rounds down, so -0.5 falls on row -1 and is left out.
    if (bb < 0 || bb >= nb) continue;
    if (alongX)
      put(p, a, static_cast<int>(bb));
    else
      put(p, static_cast<int>(bb), a);
  }
}

template <typename Put>
void Circle(const PRIMITIVE_2D* p, Put put) {
  if (p->iSegments <= 0) return;
  const float step = 6.28318f / static_cast<float>(p->iSegments);
  const float r = static_cast<float>(p->iRayon);
  float a = 0.0f;
  int px = p->x0 + static_cast<int>(r * std::cos(a)), py = p->y0 + static_cast<int>(r * std::sin(a));
  for (int i = 0; i < p->iSegments; ++i) {
    a += step;
    int nx = p->x0 + static_cast<int>(r * std::cos(a)), ny = p->y0 + static_cast<int>(r * std::sin(a));
    // StepLine leaves out the chord's end, which is where the next chord starts.
    StepLine(p, px, py, nx, ny, put);
    px = nx;
    py = ny;
  }
}

template <typename Put>
void Outline(const PRIMITIVE_2D* p, Put put) {
  if (!p->lpBuffer) return;
  const int l = std::min(p->x0, p->x1), r = std::max(p->x0, p->x1);
  const int t = std::min(p->y0, p->y1), b = std::max(p->y0, p->y1);
  if (r < 0 || b < 0 || l >= p->iWidth || t >= p->iHeight) return;
  // The four corners are left out: with l = 9 and r = 12 only columns 10 and 11 are drawn.
  for (int x = l + 1; x < r; ++x) {
    put(p, x, t);
    put(p, x, b);
  }
  for (int y = t + 1; y < b; ++y) {
    put(p, l, y);
    put(p, r, y);
  }
}

}  // namespace

void DrawLine(const PRIMITIVE_2D* p) { StepLine(p, p->x0, p->y0, p->x1, p->y1, PutPlain); }
void DrawBlendedLine(const PRIMITIVE_2D* p) { StepLine(p, p->x0, p->y0, p->x1, p->y1, PutBlend); }
void DrawCircle(const PRIMITIVE_2D* p) { Circle(p, PutPlain); }
void DrawBlendedCircle(const PRIMITIVE_2D* p) { Circle(p, PutBlend); }

void PlotPoint(const PRIMITIVE_2D* p) {
  if (!p->lpBuffer || !Inside(p, p->x0, p->y0)) return;
  PutPlain(p, p->x0, p->y0);
  PutPlain(p, p->x0 + 1, p->y0);
  PutPlain(p, p->x0, p->y0 + 1);
  PutPlain(p, p->x0 + 1, p->y0 + 1);
}

void PlotCross(const PRIMITIVE_2D* p) {
  if (!p->lpBuffer) return;
  const int x = p->x0, y = p->y0;
  if (x < 1 || y < 1 || x > p->iWidth - 2 || y > p->iHeight - 2) return;
  PutPlain(p, x, y);
  PutPlain(p, x - 1, y - 1);
  PutPlain(p, x + 1, y - 1);
  PutPlain(p, x - 1, y + 1);
  PutPlain(p, x + 1, y + 1);
}

void DrawRectangle(const PRIMITIVE_2D* p) { Outline(p, PutPlain); }
void DrawBlendedRectangle(const PRIMITIVE_2D* p) { Outline(p, PutBlend); }

// At x0 = 10 the dot takes columns 10 and 11 and the frame columns 9 and 12, so the two touch
// without overlapping.
void DrawMarker(const PRIMITIVE_2D* p) {
  PlotPoint(p);
  PRIMITIVE_2D r = *p;
  r.x0 = p->x0 - 1;
  r.y0 = p->y0 - 1;
  r.x1 = p->x0 + 2;
  r.y1 = p->y0 + 2;
  DrawRectangle(&r);
}

void DrawCross(const PRIMITIVE_2D* p) {
  const int x = p->x0, y = p->y0, r = p->iRayon;
  // The + 1 makes up for StepLine's excluded end: radius 2 at (10, 10) runs from (8, 8) to (13,
  // 13) and draws 8 to 12.
  StepLine(p, x - r, y - r, x + r + 1, y + r + 1, PutPlain);
  StepLine(p, x + r, y - r, x - r - 1, y + r + 1, PutPlain);
}

// Fills one span per row, so the polygon must be one that a row crosses only once, as convex ones
// are. The vertex colours are shifted in place even when there is no buffer, so they need setting
// afresh before each call: 255 becomes 31, and a second call would make it 3.
int FillPolygonGouraud(SOMMET_GOURAUD* v, int count, const PRIMITIVE_2D* p) {
  if (count <= 0 || !v) return -1;
  for (int i = 0; i < count; ++i) {
    v[i].bRouge = static_cast<BYTE>(v[i].bRouge >> 3);
    v[i].bVert = static_cast<BYTE>(p->b565 ? v[i].bVert >> 2 : v[i].bVert >> 3);
    v[i].bBleu = static_cast<BYTE>(v[i].bBleu >> 3);
  }
  if (!p->lpBuffer || p->iWidth <= 0 || p->iHeight <= 0) return 0;
  int top = 0, bottomY = v[0].y;
  for (int i = 1; i < count; ++i) {
    if (v[i].y < v[top].y) top = i;
    bottomY = std::max(bottomY, v[i].y);
  }
  struct EdgePoint {
    float x, r, g, b, a;
  };
  // Follows one side of the polygon down from the top vertex, `dir` being +1 or -1.
  auto sideAt = [&](int dir, int y) {
    int i = top;
    for (int guard = 0; guard < count; ++guard) {
      int j = (i + dir + count) % count;
      // Vertices already passed (a horizontal edge included) are stepped over.
      if (v[j].y > y || v[j].y >= bottomY) {
        const float hgt = static_cast<float>(v[j].y - v[i].y == 0 ? 1 : v[j].y - v[i].y);
        float t = static_cast<float>(y - v[i].y) / hgt;
        t = std::clamp(t, 0.0f, 1.0f);
        auto lerp = [t](float a0, float a1) { return a0 + (a1 - a0) * t; };
        return EdgePoint{lerp(static_cast<float>(v[i].x), static_cast<float>(v[j].x)), lerp(v[i].bRouge, v[j].bRouge),
                         lerp(v[i].bVert, v[j].bVert), lerp(v[i].bBleu, v[j].bBleu),
                         lerp(v[i].bOpacite, v[j].bOpacite)};
      }
      i = j;
    }
    return EdgePoint{static_cast<float>(v[top].x), static_cast<float>(v[top].bRouge), static_cast<float>(v[top].bVert),
                     static_cast<float>(v[top].bBleu), static_cast<float>(v[top].bOpacite)};
  };
  const int y0 = std::max(v[top].y, 0), y1 = std::min(bottomY, p->iHeight - 1);
  for (int y = y0; y <= y1; ++y) {
    EdgePoint l = sideAt(1, y), r = sideAt(-1, y);
    // Which side is the left one depends on the vertices' winding; the swap lets either order
    // work.
    if (l.x > r.x) std::swap(l, r);
    const int xl = static_cast<int>(l.x), xr = static_cast<int>(r.x);
    const float span = static_cast<float>(xr - xl == 0 ? 1 : xr - xl);
    for (int x = std::max(xl, 0); x <= std::min(xr, p->iWidth - 1); ++x) {
      // t counts from the unclipped xl, so clipping does not shift the shading: with xl = -10 and
      // xr = 10, column 0 gets t = 0.5.
      const float t = static_cast<float>(x - xl) / span;
      PutBlendReduced(p, x, y, static_cast<int>(l.r + (r.r - l.r) * t), static_cast<int>(l.g + (r.g - l.g) * t),
                      static_cast<int>(l.b + (r.b - l.b) * t), static_cast<int>(l.a + (r.a - l.a) * t));
    }
  }
  return 0;
}
