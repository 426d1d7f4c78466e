/*
 * Checks the 2D drawing routines on a small 16-bit buffer surrounded by guard words. A test takes
 * a PRIMITIVE_2D from Canvas::Block, sets its coordinates and colours, and calls a routine. It
 * then compares the lit pixels with a set worked out by hand, or checks that the guard is
 * unchanged, which shows that clipping kept the writes inside. A pixel counts as lit when it is
 * not 0, so canvases start black.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "render/Primitives2D.h"

namespace {

// A 16 x 12 buffer inside a larger block: the guard pixels around it must never change.
class Canvas {
 public:
  static constexpr int W = 16, H = 12, PITCH = 24, GUARD = 0x5A5A;
  // Two guard rows lie above and two below the picture, and 24 - 16 = 8 guard columns lie to its
  // right. Those columns also catch writes to the left: x = -1 falls on the last guard word of the
  // row before.
  Canvas() : memory(static_cast<size_t>(PITCH) * (H + 4), GUARD) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) At(x, y) = 0;
  }
  // Skips the two upper guard rows, so (0, 0) is word 2 x 24 = 48 of the block. Coordinates are
  // not checked.
  WORD& At(int x, int y) { return memory[static_cast<size_t>(y + 2) * PITCH + x]; }
  PRIMITIVE_2D Block(bool is565 = true) {
    PRIMITIVE_2D p{};
    p.dwCouleur = 0xFFFF;
    p.lpBuffer = &At(0, 0);
    // The pitch counts pixels, not bytes, and is wider than the picture, so a routine that steps
    // rows by iWidth would draw askew.
    p.iPitch = PITCH;
    p.iWidth = W;
    p.iHeight = H;
    p.b565 = is565 ? 1 : 0;
    return p;
  }
  std::set<std::pair<int, int>> Lit() {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (At(x, y)) s.insert({x, y});
    return s;
  }
  // Walks the whole block, guard rows included, and skips the picture itself, where drawing is
  // allowed.
  bool GuardIntact() {
    for (int y = -2; y < H + 2; ++y)
      for (int x = 0; x < PITCH; ++x)
        if ((y < 0 || y >= H || x >= W) && memory[static_cast<size_t>(y + 2) * PITCH + x] != GUARD) return false;
    return true;
  }

 private:
  std::vector<WORD> memory;
};

using Pixels = std::set<std::pair<int, int>>;

}  // namespace

TEST(Primitives2D, LinesClipToTheBuffer) {
  struct Case {
    int x0, y0, x1, y1;
    // A line leaves out its end point: from 3 to 6 it lights 3, 4 and 5. A line whose two ends
    // coincide still lights that one pixel. Clipping must not move the end: from 20 down to 10 the
    // pixels 15 to 11 are lit, and 10 stays dark.
    Pixels expected;
  } cases[] = {
      {3, 3, 3, 3, {{3, 3}}},
      {3, 3, 6, 3, {{3, 3}, {4, 3}, {5, 3}}},
      {-20, -20, -5, 40, {}},
      {2, 12, 9, 30, {}},
      {0, 0, 0, 0, {{0, 0}}},
      {16, 0, 16, 0, {}},
      {5, -3, 5, 2, {{5, 0}, {5, 1}}},
      {15, 11, 30, 11, {{15, 11}}},
      {20, 11, 10, 11, {{15, 11}, {14, 11}, {13, 11}, {12, 11}, {11, 11}}},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    PRIMITIVE_2D p = canvas.Block();
    p.x0 = c.x0, p.y0 = c.y0, p.x1 = c.x1, p.y1 = c.y1;
    DrawLine(&p);
    EXPECT_EQ(canvas.Lit(), c.expected) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    EXPECT_TRUE(canvas.GuardIntact());
  }
  // From (-10, 5) to (10, 5): x = 0 to 9.
  Canvas canvas;
  PRIMITIVE_2D p = canvas.Block();
  p.x0 = -10, p.y0 = 5, p.x1 = 10, p.y1 = 5;
  DrawLine(&p);
  Pixels row;
  for (int x = 0; x < 10; ++x) row.insert({x, 5});
  EXPECT_EQ(canvas.Lit(), row);
}

TEST(Primitives2D, SteepAndShallowLinesAcrossEveryEdgeStayInside) {
  // Starts and ends fall inside, outside and right at the limits: 15 and 11 are the last column
  // and row, 16 and 12 the first ones past them. The same start also serves as the centre of the
  // crosses, circles and markers.
  for (int x0 = -30; x0 <= 45; x0 += 5)
    for (int y0 = -30; y0 <= 40; y0 += 7)
      for (int x1 : {-25, 0, 7, 15, 16, 40})
        for (int y1 : {-25, 0, 6, 11, 12, 33}) {
          Canvas canvas;
          PRIMITIVE_2D p = canvas.Block();
          p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
          p.iRayon = 9;
          p.iSegments = 7;
          DrawLine(&p);
          DrawBlendedLine(&p);
          DrawCross(&p);
          DrawCircle(&p);
          DrawRectangle(&p);
          DrawMarker(&p);
          ASSERT_TRUE(canvas.GuardIntact()) << x0 << "," << y0 << " " << x1 << "," << y1;
        }
}

TEST(Primitives2D, DiagonalLineSteps) {
  Canvas canvas;
  PRIMITIVE_2D p = canvas.Block();
  // 4 columns over 8 rows give 4 x 256 / 8 = 128 a row. At row 3 the sum is 384, which is column 1
  // once the fraction is dropped; row 8, the end, is left out.
  p.x0 = 0, p.y0 = 0, p.x1 = 4, p.y1 = 8;
  DrawLine(&p);
  // Along y, x grows by 128/256 a row.
  EXPECT_EQ(canvas.Lit(), (Pixels{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}}));
}

TEST(Primitives2D, PointsCrossesAndRectanglesAtTheEdges) {
  {
    Canvas canvas;
    PRIMITIVE_2D p = canvas.Block();
    p.x0 = Canvas::W - 1, p.y0 = Canvas::H - 1;
    PlotPoint(&p);
    EXPECT_EQ(canvas.Lit(), (Pixels{{15, 11}}));
    p.x0 = 0, p.y0 = 0;
    PlotPoint(&p);
    // A point is a 2 x 2 dot growing right and down. At (15, 11) only one of its pixels is inside;
    // at (0, 0) all four are, which makes 5.
    EXPECT_EQ(canvas.Lit().size(), 5u);
    p.x0 = -1;
    PlotPoint(&p);
    EXPECT_EQ(canvas.Lit().size(), 5u);
    EXPECT_TRUE(canvas.GuardIntact());
  }
  {
    Canvas canvas;
    PRIMITIVE_2D p = canvas.Block();
    // A cross reaches one pixel diagonally from its centre. With the centre on an edge row or
    // column it is dropped whole, not clipped.
    for (auto [x, y] : {std::pair{0, 5}, {15, 5}, {5, 0}, {5, 11}}) {
      p.x0 = x, p.y0 = y;
      PlotCross(&p);
    }
    EXPECT_TRUE(canvas.Lit().empty());
    // (14, 10) is the last centre whose four arms still fit in the buffer.
    p.x0 = 14, p.y0 = 10;
    PlotCross(&p);
    EXPECT_EQ(canvas.Lit(), (Pixels{{14, 10}, {13, 9}, {15, 9}, {13, 11}, {15, 11}}));
  }
  {
    Canvas canvas;
    PRIMITIVE_2D p = canvas.Block();
    // The corners are given in reverse order and must draw the same outline. The four corner
    // pixels themselves stay dark.
    p.x0 = 5, p.y0 = 5, p.x1 = 2, p.y1 = 2;
    DrawRectangle(&p);
    EXPECT_EQ(canvas.Lit(), (Pixels{{3, 2}, {4, 2}, {3, 5}, {4, 5}, {2, 3}, {2, 4}, {5, 3}, {5, 4}}));
  }
  {
    // Astride the bottom-right corner: only the inside parts.
    Canvas canvas;
    PRIMITIVE_2D p = canvas.Block();
    p.x0 = 13, p.y0 = 9, p.x1 = 20, p.y1 = 20;
    DrawRectangle(&p);
    EXPECT_EQ(canvas.Lit(), (Pixels{{14, 9}, {15, 9}, {13, 10}, {13, 11}}));
    EXPECT_TRUE(canvas.GuardIntact());
  }
  {
    Canvas canvas;
    PRIMITIVE_2D p = canvas.Block();
    p.x0 = 4, p.y0 = 4;
    DrawMarker(&p);
    // The 2 x 2 dot and the 4 x 4 outline around it without its corners.
    EXPECT_EQ(canvas.Lit().size(), 4u + 8u);
    // The dot covers 4 to 5 on both axes, so the outline runs from 3 to 6 and (3, 3) is one of its
    // missing corners.
    EXPECT_FALSE(canvas.Lit().count({3, 3}));
    EXPECT_TRUE(canvas.Lit().count({4, 3}));
  }
}

TEST(Primitives2D, CirclesArePolygonsOfChords) {
  Canvas canvas;
  PRIMITIVE_2D p = canvas.Block();
  // Eight chords put a vertex every 45 degrees, so the four points on the axes, 4 pixels from the
  // centre, are lit. The centre stays dark because the circle is not filled.
  p.x0 = 7, p.y0 = 6, p.iRayon = 4, p.iSegments = 8;
  DrawCircle(&p);
  Pixels lit = canvas.Lit();
  EXPECT_TRUE(lit.count({11, 6}));  // starts at (x0 + radius, y0)
  EXPECT_TRUE(lit.count({7, 10}));
  EXPECT_TRUE(lit.count({3, 6}));
  EXPECT_TRUE(lit.count({7, 2}));
  EXPECT_FALSE(lit.count({7, 6}));
  // Around a corner, only the inside arcs.
  Canvas corner;
  PRIMITIVE_2D q = corner.Block();
  q.x0 = 0, q.y0 = 0, q.iRayon = 5, q.iSegments = 16;
  DrawBlendedCircle(&q);
  EXPECT_TRUE(corner.GuardIntact());
  // With no segments there is no angle step to compute; the call only has to return.
  p.iSegments = 0;
  DrawCircle(&p);
}

TEST(Primitives2D, BlendingInBothFormats) {
  // Colours are first reduced to the bits of the format, then mixed in 256ths with the fraction
  // dropped. Full opacity is 255, so white over black falls just short: 31 x 255 / 256 = 30 and,
  // for 6-bit green, 63 x 255 / 256 = 62. White over white stays at 31, since both shares are
  // added before dividing: (31 x 255 + 31 x 1) / 256 = 31. Opacity 0 leaves the pixel as it was.
  struct Case {
    bool is565;
    WORD old;
    BYTE r, g, b, opacity;
    WORD expected;
  } cases[] = {
      {true, 0x0000, 0, 0, 255, 255, 30},  // blue 31 * 255 / 256
      {true, 0x0000, 255, 255, 255, 255, (30 << 11) | (62 << 5) | 30},
      {true, 0xFFFF, 0, 0, 0, 128, (15 << 11) | (31 << 5) | 15},
      {false, 0x0000, 255, 255, 0, 255, (30 << 10) | (30 << 5)},
      {false, 0x7FFF, 255, 255, 255, 255, 0x7FFF},
      {true, 0x1234, 200, 100, 50, 0, 0x1234},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.At(2, 2) = c.old;
    PRIMITIVE_2D p = canvas.Block(c.is565);
    // Equal ends make a line of one pixel, so (2, 2) is blended exactly once.
    p.x0 = p.x1 = 2, p.y0 = p.y1 = 2;
    p.bRouge = c.r, p.bVert = c.g, p.bBleu = c.b, p.bOpacite = c.opacity;
    DrawBlendedLine(&p);
    EXPECT_EQ(canvas.At(2, 2), c.expected) << c.is565 << " " << c.old;
  }
}

TEST(Primitives2D, GouraudFillsInsideTheBuffer) {
  Canvas canvas;
  PRIMITIVE_2D p = canvas.Block();
  // Each vertex holds x, y, red, green, blue and opacity.
  SOMMET_GOURAUD square[4] = {
      {2, 2, 255, 0, 0, 255}, {6, 2, 255, 0, 0, 255}, {6, 5, 255, 0, 0, 255}, {2, 5, 255, 0, 0, 255}};
  EXPECT_EQ(FillPolygonGouraud(square, 4, &p), 0);
  // The colours were reduced in place.
  EXPECT_EQ(square[0].bRouge, 31);
  Pixels lit = canvas.Lit();
  // Unlike lines, polygons include their far edges: columns 2 to 6 and rows 2 to 5.
  EXPECT_EQ(lit.size(), 5u * 4u);
  EXPECT_EQ(canvas.At(4, 3), 30 << 11);
  EXPECT_TRUE(lit.count({6, 5}));
  EXPECT_FALSE(lit.count({7, 3}));

  Canvas big;
  PRIMITIVE_2D q = big.Block(false);
  // All three vertices lie outside the buffer while the triangle covers it, so each edge has to be
  // clipped.
  SOMMET_GOURAUD tri[3] = {{8, -10, 0, 255, 0, 200}, {40, 30, 0, 255, 0, 200}, {-30, 25, 0, 0, 255, 200}};
  EXPECT_EQ(FillPolygonGouraud(tri, 3, &q), 0);
  EXPECT_TRUE(big.GuardIntact());
  EXPECT_GT(big.Lit().size(), 100u);
  // A polygon without vertices is refused with -1.
  EXPECT_EQ(FillPolygonGouraud(tri, 0, &q), -1);
}
