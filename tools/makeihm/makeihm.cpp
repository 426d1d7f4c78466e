// makeihm: draws the pictures of the in-game interface (panel, tabs, buttons, gauges,
// HUD symbols, icon decorations) for makegrk to pack.
//
//   makeihm <description> <work folder>
//
// The description, one picture a line ("#" starts a comment):
//   <pack> <kind> <width> <height> <glyph> [<x> <y>]
// pack: the pack's path in the data folder, which names the work files (its "/" and
// "." become "_"); kind: panel (one framed frame), bar (a see-through frame with a
// sunk groove along its bottom for a line of text), tab (off, on), button (off, on,
// greyed, dragged), border (the six pieces of a pop-up's frame), row (the three pieces
// of a list row, plain then lit), icon (one frame on a round background), symbol (one
// frame placed on the screen at x, y by its hot spot; a list "a,b" makes one frame of
// each), gauge (one frame), drain <frames> (a gauge full at frame 0, a step less at each
// frame), rise <frames> (a gauge empty at frame 0, full at the last), flying (a flying
// icon: four sizes from the given one down, nearest first, each a normal and a
// highlighted frame), strip (one flying-icon frame of the given size per glyph of the
// list), arrows (eight arrows, frame k pointing 45 x k degrees clockwise from up),
// pointers (the same eight arrows, each frame's hot spot on its tip),
// marker (one round target, its hot spot in the middle), box, boxlit, boxgrey (a menu
// field: sunk, lit or greyed, with its glyph; an optional last number leaves that many
// top rows transparent), caret (a plain bar), cursor (the menus'
// mouse pointer), backdrop (a menu background, "menu" or "briefing", drawn scaled to
// the screen), background (the camps' colours under the flying icons: per
// camp, one frame per size of the flying icons); glyph: what is drawn on it ("picture+mark" on flying icons adds a
// small mark). A gauge stands when it is taller than wide. For each picture the work folder gets <name>.png and
// <name>.txt, the description that makegrk reads. Magenta is the transparent key of every picture.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
  uint8_t r, g, b;
};
const Rgb KEY{255, 0, 255};
const Rgb FRAME_LIGHT{186, 160, 104}, FRAME_DARK{70, 52, 30}, FACE{112, 86, 52}, FACE_ON{150, 122, 70},
    FACE_GREY{96, 96, 96}, INK{250, 240, 200}, INK_GREY{170, 170, 170};

class Canvas {
 public:
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, KEY) {}
  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = c;
  }
  Rgb Get(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void Fill(int x0, int y0, int w, int h, Rgb c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) Set(x, y, c);
  }
  // A bevelled frame: light top-left edges, dark bottom-right, face inside.
  void Bevel(int x0, int y0, int w, int h, Rgb face, bool sunk) {
    Fill(x0, y0, w, h, face);
    const Rgb a = sunk ? FRAME_DARK : FRAME_LIGHT, b = sunk ? FRAME_LIGHT : FRAME_DARK;
    for (int i = 0; i < 2; ++i) {
      Fill(x0 + i, y0 + i, w - 2 * i, 1, a);
      Fill(x0 + i, y0 + i, 1, h - 2 * i, a);
      Fill(x0 + i, y0 + h - 1 - i, w - 2 * i, 1, b);
      Fill(x0 + w - 1 - i, y0 + i, 1, h - 2 * i, b);
    }
  }
  void Disc(double cx, double cy, double r, Rgb c) {
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
      for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x)
        if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) Set(x, y, c);
  }
  // The upper half of a disc, down to its centre line.
  void Dome(double cx, double cy, double r, Rgb c) {
    for (int y = static_cast<int>(cy - r) - 1; y < static_cast<int>(cy); ++y)
      for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x)
        if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) Set(x, y, c);
  }
  void Ring(double cx, double cy, double r, double t, Rgb c) {
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
      for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
        const double d = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
        if (d <= r && d >= r - t) Set(x, y, c);
      }
  }
  // An ellipse of half-axes a and b turned by `angle` radians.
  void Ellipse(double cx, double cy, double a, double b, double angle, Rgb c) {
    const double r = a > b ? a : b, co = std::cos(angle), si = std::sin(angle);
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
      for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double u = dx * co + dy * si, v = -dx * si + dy * co;
        if ((u * u) / (a * a) + (v * v) / (b * b) <= 1) Set(x, y, c);
      }
  }
  void Line(double x0, double y0, double x1, double y1, double t, Rgb c) {
    const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2) + 1;
    for (int i = 0; i <= steps; ++i) {
      const double f = static_cast<double>(i) / steps;
      Disc(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, t / 2, c);
    }
  }
  void Triangle(double ax, double ay, double bx, double by, double cx, double cy, Rgb c) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by);
        const double d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy);
        const double d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay);
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) Set(x, y, c);
      }
  }
  bool WritePng(const std::string& path) const {
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (const Rgb& c : pixels) rgb.insert(rgb.end(), {c.r, c.g, c.b});
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
  }

  int width, height;
  std::vector<Rgb> pixels;
};

// Draws the glyph in the box (x0, y0, s x s).
bool Glyph(Canvas& c, const std::string& g, double x0, double y0, double s, Rgb ink) {
  const double m = s / 2, cx = x0 + m, cy = y0 + m, t = s / 8 + 1;
  if (g == "none") return true;
  if (g == "apple") {
    c.Disc(cx - s * 0.15, cy + s * 0.08, s * 0.3, Rgb{200, 30, 30});
    c.Disc(cx + s * 0.15, cy + s * 0.08, s * 0.3, Rgb{200, 30, 30});
    c.Line(cx, cy - s * 0.2, cx + s * 0.1, y0 + s * 0.05, t * 0.7, Rgb{90, 60, 20});
    c.Disc(cx + s * 0.22, y0 + s * 0.15, s * 0.1, Rgb{60, 160, 40});
  } else if (g == "leaf") {
    c.Ellipse(cx, cy, s * 0.45, s * 0.22, -0.785, Rgb{50, 150, 40});
    c.Line(x0 + s * 0.2, y0 + s * 0.8, x0 + s * 0.75, y0 + s * 0.25, t * 0.5, Rgb{200, 230, 120});
  } else if (g == "predator") {
    c.Disc(cx, cy, s * 0.42, Rgb{120, 20, 20});
    c.Triangle(cx - s * 0.3, cy - s * 0.1, cx - s * 0.05, cy - s * 0.1, cx - s * 0.18, cy + s * 0.25, INK);
    c.Triangle(cx + s * 0.05, cy - s * 0.1, cx + s * 0.3, cy - s * 0.1, cx + s * 0.18, cy + s * 0.25, INK);
  } else if (g == "zedi") {
    c.Disc(cx, cy, s * 0.42, Rgb{220, 180, 40});
    c.Line(cx - s * 0.2, cy - s * 0.2, cx + s * 0.2, cy - s * 0.2, t, Rgb{60, 40, 10});
    c.Line(cx + s * 0.2, cy - s * 0.2, cx - s * 0.2, cy + s * 0.2, t, Rgb{60, 40, 10});
    c.Line(cx - s * 0.2, cy + s * 0.2, cx + s * 0.2, cy + s * 0.2, t, Rgb{60, 40, 10});
  } else if (g == "upgrade") {
    c.Triangle(cx, y0 + s * 0.1, x0 + s * 0.15, cy, x0 + s * 0.85, cy, Rgb{60, 200, 60});
    c.Fill(static_cast<int>(cx - s * 0.15), static_cast<int>(cy), static_cast<int>(s * 0.3) + 1,
           static_cast<int>(s * 0.4), Rgb{60, 200, 60});
  } else if (g == "blust") {
    c.Disc(cx, cy + s * 0.12, s * 0.3, Rgb{180, 0, 0});
    c.Triangle(cx, y0 + s * 0.08, cx - s * 0.27, cy + s * 0.05, cx + s * 0.27, cy + s * 0.05, Rgb{180, 0, 0});
  } else if (g == "alarm") {
    c.Triangle(cx, y0 + s * 0.05, x0 + s * 0.05, y0 + s * 0.92, x0 + s * 0.95, y0 + s * 0.92, Rgb{230, 40, 20});
    c.Line(cx, y0 + s * 0.35, cx, y0 + s * 0.65, t, INK);
    c.Disc(cx, y0 + s * 0.8, t * 0.6, INK);
  } else if (g == "cross" || g == "crossgrey") {
    const Rgb colour = g == "cross" ? Rgb{220, 30, 30} : Rgb{150, 150, 150};
    c.Line(x0 + s * 0.2, y0 + s * 0.2, x0 + s * 0.8, y0 + s * 0.8, t, colour);
    c.Line(x0 + s * 0.8, y0 + s * 0.2, x0 + s * 0.2, y0 + s * 0.8, t, colour);
  } else if (g == "patrol") {
    c.Ring(cx, cy, s * 0.36, t, ink);
    c.Triangle(cx + s * 0.36, cy - s * 0.2, cx + s * 0.18, cy + s * 0.05, cx + s * 0.5, cy + s * 0.05, ink);
    c.Triangle(cx - s * 0.36, cy + s * 0.2, cx - s * 0.18, cy - s * 0.05, cx - s * 0.5, cy - s * 0.05, ink);
  } else if (g == "army") {
    for (int i = 0; i < 3; ++i) c.Disc(x0 + s * (0.22 + 0.28 * i), cy + (i == 1 ? -s * 0.15 : s * 0.1), s * 0.12, ink);
    c.Line(x0 + s * 0.15, y0 + s * 0.8, x0 + s * 0.85, y0 + s * 0.8, t, ink);
  } else if (g == "merge") {
    c.Line(x0 + s * 0.15, y0 + s * 0.2, cx, cy, t, ink);
    c.Line(x0 + s * 0.15, y0 + s * 0.8, cx, cy, t, ink);
    c.Line(cx, cy, x0 + s * 0.7, cy, t, ink);
    c.Triangle(x0 + s * 0.9, cy, x0 + s * 0.65, cy - s * 0.15, x0 + s * 0.65, cy + s * 0.15, ink);
  } else if (g == "beetle") {
    c.Ellipse(cx, cy + s * 0.05, s * 0.28, s * 0.34, 0, ink);
    c.Disc(cx, y0 + s * 0.2, s * 0.12, ink);
    c.Line(cx, y0 + s * 0.32, cx, y0 + s * 0.85, t * 0.5, Rgb{10, 10, 10});
    c.Triangle(cx, y0 + s * 0.98, cx - s * 0.12, y0 + s * 0.84, cx + s * 0.12, y0 + s * 0.84, ink);
  } else if (g == "door") {
    c.Ring(cx, cy, s * 0.34, t, ink);
    c.Line(x0 + s * 0.3, y0 + s * 0.5, x0 + s * 0.7, y0 + s * 0.5, t * 1.5, ink);
  } else if (g == "view") {
    c.Disc(cx, cy, s * 0.38, ink);
    c.Disc(cx, cy, s * 0.2, Rgb{40, 90, 160});
    c.Disc(cx, cy, s * 0.08, Rgb{10, 10, 10});
  } else if (g == "zoomin" || g == "zoomout") {
    c.Ring(cx - s * 0.08, cy - s * 0.08, s * 0.3, t, ink);
    c.Line(cx + s * 0.12, cy + s * 0.12, x0 + s * 0.9, y0 + s * 0.9, t * 1.3, ink);
    c.Line(cx - s * 0.22, cy - s * 0.08, cx + s * 0.06, cy - s * 0.08, t * 0.8, ink);
    if (g == "zoomin") c.Line(cx - s * 0.08, cy - s * 0.22, cx - s * 0.08, cy + s * 0.06, t * 0.8, ink);
  } else if (g == "rotl" || g == "rotr") {
    const double dir = g == "rotl" ? -1 : 1;
    c.Ring(cx, cy, s * 0.34, t, ink);
    c.Fill(static_cast<int>(x0), static_cast<int>(cy), static_cast<int>(s), static_cast<int>(s * 0.5), KEY);
    c.Triangle(cx + dir * s * 0.34, cy + s * 0.2, cx + dir * s * 0.16, cy - s * 0.02, cx + dir * s * 0.5, cy - s * 0.02,
               ink);
  } else if (g == "ant") {
    // Side view: antennae, head, thorax, abdomen and three pairs of legs.
    for (int side = -1; side <= 1; side += 2) {
      c.Line(cx - s * 0.3, cy, cx - s * 0.46, cy + side * s * 0.3, t * 0.4, ink);
      for (int leg = 0; leg < 3; ++leg)
        c.Line(cx - s * 0.06, cy, cx - s * 0.22 + leg * s * 0.2, cy + side * s * 0.4, t * 0.45, ink);
    }
    c.Disc(cx - s * 0.3, cy, s * 0.12, ink);
    c.Disc(cx - s * 0.06, cy, s * 0.1, ink);
    c.Ellipse(cx + s * 0.24, cy, s * 0.22, s * 0.15, 0, ink);
  } else if (g == "hill") {
    c.Disc(cx, cy + s * 0.3, s * 0.42, ink);
    c.Fill(static_cast<int>(x0), static_cast<int>(cy + s * 0.3), static_cast<int>(s) + 1, static_cast<int>(s), KEY);
    c.Disc(cx, cy + s * 0.18, s * 0.09, Rgb{40, 25, 10});
  } else if (g == "indoors") {
    // The hill, an arrow going down into its mouth.
    c.Disc(cx, cy + s * 0.4, s * 0.4, ink);
    c.Fill(static_cast<int>(x0), static_cast<int>(cy + s * 0.4), static_cast<int>(s) + 1, static_cast<int>(s), KEY);
    c.Line(cx, y0 + s * 0.08, cx, cy + s * 0.02, t, Rgb{220, 40, 30});
    c.Triangle(cx, cy + s * 0.26, cx - s * 0.16, cy + s * 0.02, cx + s * 0.16, cy + s * 0.02, Rgb{220, 40, 30});
  } else if (g == "map") {
    c.Fill(static_cast<int>(x0 + s * 0.15), static_cast<int>(y0 + s * 0.2), static_cast<int>(s * 0.7),
           static_cast<int>(s * 0.6), Rgb{90, 150, 70});
    c.Line(x0 + s * 0.2, y0 + s * 0.7, x0 + s * 0.8, y0 + s * 0.3, t * 0.7, Rgb{60, 110, 200});
  } else if (g == "diary") {
    c.Fill(static_cast<int>(x0 + s * 0.2), static_cast<int>(y0 + s * 0.15), static_cast<int>(s * 0.6),
           static_cast<int>(s * 0.7), INK);
    for (int i = 0; i < 3; ++i)
      c.Line(x0 + s * 0.3, y0 + s * (0.35 + 0.15 * i), x0 + s * 0.7, y0 + s * (0.35 + 0.15 * i), 1, FRAME_DARK);
  } else if (g == "quit") {
    // A door left open, an arrow going out of it.
    c.Fill(static_cast<int>(x0 + s * 0.12), static_cast<int>(y0 + s * 0.12), static_cast<int>(s * 0.42),
           static_cast<int>(s * 0.76), FRAME_DARK);
    c.Triangle(x0 + s * 0.12, y0 + s * 0.12, x0 + s * 0.36, y0 + s * 0.22, x0 + s * 0.12, y0 + s * 0.88, ink);
    c.Triangle(x0 + s * 0.36, y0 + s * 0.22, x0 + s * 0.36, y0 + s * 0.8, x0 + s * 0.12, y0 + s * 0.88, ink);
    c.Line(cx - s * 0.05, cy, x0 + s * 0.72, cy, t, Rgb{220, 40, 30});
    c.Triangle(x0 + s * 0.92, cy, x0 + s * 0.7, cy - s * 0.18, x0 + s * 0.7, cy + s * 0.18, Rgb{220, 40, 30});
  } else if (g == "left" || g == "right") {
    // A triangle pointing left or right.
    for (int col = 0; col < static_cast<int>(s * 0.6); ++col) {
      const double half = (g == "left" ? col : s * 0.6 - col) * 0.6;
      c.Fill(static_cast<int>(x0 + s * 0.2 + col), static_cast<int>(cy - half), 1, static_cast<int>(2 * half) + 1, ink);
    }
  } else if (g == "tick") {
    c.Line(x0 + s * 0.2, cy, x0 + s * 0.42, y0 + s * 0.78, t, ink);
    c.Line(x0 + s * 0.42, y0 + s * 0.78, x0 + s * 0.82, y0 + s * 0.2, t, ink);
  } else if (g == "up" || g == "down") {
    // A triangle pointing up or down.
    for (int row = 0; row < static_cast<int>(s * 0.6); ++row) {
      const double half = (g == "up" ? row : s * 0.6 - row) * 0.6;
      c.Fill(static_cast<int>(cx - half), static_cast<int>(y0 + s * 0.2 + row), static_cast<int>(2 * half) + 1, 1, ink);
    }
  } else {
    return false;
  }
  return true;
}

// A gauge: a dark trough with a bar of the glyph's colour.
bool GaugeColour(const std::string& g, Rgb& colour) {
  static const struct {
    const char* name;
    Rgb colour;
  } colours[] = {{"life1", {40, 200, 40}},    {"life2", {200, 200, 40}},   {"life3", {230, 130, 30}},
                 {"life4", {220, 30, 30}},    {"stress1", {60, 120, 230}}, {"stress2", {110, 90, 220}},
                 {"stress3", {170, 60, 200}}, {"stress4", {220, 40, 160}}, {"sgauge", {230, 210, 90}}};
  for (const auto& c : colours)
    if (g == c.name) {
      colour = c.colour;
      return true;
    }
  return false;
}

// The flying icons: four sizes by the camera's distance, nearest first.
const int NB_BANDS = 4;
int BandSide(int side, int band) {
  static const int sixteenths[NB_BANDS] = {16, 13, 10, 8};
  return side * sixteenths[band] / 16;
}

// The colours of the camps under their players' icons.
const int NB_CAMP_COLOURS = 8;
const Rgb CampColours[NB_CAMP_COLOURS] = {{40, 110, 230},  {220, 40, 30},  {40, 180, 60},  {230, 200, 30},
                                          {200, 120, 220}, {30, 200, 200}, {240, 140, 30}, {230, 230, 230}};

// A panel frame's edge thickness, and the width of a list row's middle tile, which the
// frame's top and bottom edges repeat across.
constexpr int kEdge = 6;
constexpr int kRowTile = 8;
// The width of a list row's right end, where its cost or counts and their symbol stand.
constexpr int kRowFigures = 56;

struct Box {
  int x, y, w, h;
};

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) parts.push_back(part);
  if (parts.empty()) parts.push_back(text);
  return parts;
}

// A small mark in the lower right quarter of a glyph's box.
bool Mark(Canvas& c, const std::string& m, double x0, double y0, double s) {
  const double cx = x0 + s / 2, cy = y0 + s / 2, t = s / 5 + 0.6;
  const Rgb steel{210, 220, 235}, gold{250, 210, 40}, red{220, 40, 30};
  if (m == "sword") {
    c.Line(x0 + s * 0.1, y0 + s * 0.9, x0 + s * 0.9, y0 + s * 0.1, t, steel);
    c.Line(x0 + s * 0.15, y0 + s * 0.55, x0 + s * 0.45, y0 + s * 0.85, t, gold);
  } else if (m == "dot") {
    c.Disc(cx, cy, s * 0.3, red);
  } else if (m == "dots") {
    c.Disc(x0 + s * 0.3, cy, s * 0.22, red);
    c.Disc(x0 + s * 0.75, cy, s * 0.22, red);
  } else if (m == "eye") {
    c.Ellipse(cx, cy, s * 0.45, s * 0.25, 0, steel);
    c.Disc(cx, cy, s * 0.16, Rgb{30, 60, 140});
  } else if (m == "star") {
    c.Triangle(cx, y0, x0 + s * 0.1, y0 + s * 0.75, x0 + s * 0.9, y0 + s * 0.75, gold);
    c.Triangle(cx, y0 + s, x0 + s * 0.1, y0 + s * 0.3, x0 + s * 0.9, y0 + s * 0.3, gold);
  } else if (m == "shield") {
    c.Fill(static_cast<int>(x0 + s * 0.15), static_cast<int>(y0 + s * 0.05), static_cast<int>(s * 0.7) + 1,
           static_cast<int>(s * 0.5) + 1, steel);
    c.Triangle(x0 + s * 0.15, y0 + s * 0.5, x0 + s * 0.85, y0 + s * 0.5, cx, y0 + s * 0.98, steel);
  } else if (m == "crown") {
    c.Fill(static_cast<int>(x0 + s * 0.1), static_cast<int>(y0 + s * 0.55), static_cast<int>(s * 0.8) + 1,
           static_cast<int>(s * 0.35) + 1, gold);
    for (int i = 0; i < 3; ++i)
      c.Triangle(x0 + s * (0.1 + 0.27 * i), y0 + s * 0.6, x0 + s * (0.37 + 0.27 * i), y0 + s * 0.6,
                 x0 + s * (0.235 + 0.27 * i), y0 + s * 0.1, gold);
  } else if (m == "bomb") {
    c.Disc(cx, cy + s * 0.1, s * 0.35, Rgb{40, 40, 40});
    c.Line(cx + s * 0.2, cy - s * 0.2, x0 + s * 0.9, y0 + s * 0.05, t * 0.6, gold);
  } else if (m == "fist") {
    c.Disc(cx, cy, s * 0.38, Rgb{230, 120, 40});
    c.Ring(cx, cy, s * 0.38, t * 0.5, Rgb{90, 40, 10});
  } else if (m == "ring") {
    c.Ring(cx, cy, s * 0.42, t, gold);
  } else if (m == "drop") {
    c.Disc(cx, cy + s * 0.15, s * 0.3, Rgb{120, 200, 90});
    c.Triangle(cx, y0, cx - s * 0.28, cy + s * 0.05, cx + s * 0.28, cy + s * 0.05, Rgb{120, 200, 90});
  } else if (m == "bar") {
    c.Fill(static_cast<int>(x0 + s * 0.05), static_cast<int>(cy - s * 0.15), static_cast<int>(s * 0.9) + 1,
           static_cast<int>(s * 0.3) + 1, gold);
  } else if (m == "wings") {
    c.Ellipse(x0 + s * 0.3, cy, s * 0.32, s * 0.16, -0.6, Rgb{200, 230, 250});
    c.Ellipse(x0 + s * 0.7, cy, s * 0.32, s * 0.16, 0.6, Rgb{200, 230, 250});
  } else {
    return false;
  }
  return true;
}

// The pictures of the flying icons that the interface glyphs do not have.
bool IconGlyph(Canvas& c, const std::string& g, double x0, double y0, double s, Rgb ink) {
  const double m = s / 2, cx = x0 + m, cy = y0 + m, t = s / 8 + 1;
  if (g.rfind("hill", 0) == 0 && g.size() == 5) {
    // An anthill of kind 0..7: a mound in the kind's colour.
    const Rgb colour = CampColours[(g[4] - '0') & 7];
    c.Dome(cx, cy + s * 0.3, s * 0.5, colour);
    c.Disc(cx, cy + s * 0.15, s * 0.12, Rgb{40, 25, 10});
    c.Fill(static_cast<int>(x0), static_cast<int>(cy + s * 0.3), static_cast<int>(s) + 1, static_cast<int>(t), ink);
  } else if (g == "bug") {
    for (int i = 0; i < 3; ++i)
      c.Line(x0 + s * (0.25 + 0.25 * i), y0 + s * 0.1, x0 + s * (0.25 + 0.25 * i), y0 + s * 0.9, t * 0.45, ink);
    c.Ellipse(cx, cy, s * 0.3, s * 0.38, 0, Rgb{120, 160, 60});
    c.Disc(cx, y0 + s * 0.1, s * 0.12, ink);
  } else if (g == "beetle") {
    for (int i = 0; i < 3; ++i)
      c.Line(x0 + s * 0.05, y0 + s * (0.3 + 0.2 * i), x0 + s * 0.95, y0 + s * (0.3 + 0.2 * i), t * 0.45, ink);
    c.Ellipse(cx, cy + s * 0.05, s * 0.36, s * 0.42, 0, Rgb{60, 90, 170});
    c.Line(cx, cy - s * 0.3, cx, cy + s * 0.45, t * 0.4, Rgb{20, 30, 60});
    c.Disc(cx, y0 + s * 0.08, s * 0.14, ink);
  } else if (g == "tunnel") {
    // A mouth in a bank over the water.
    c.Dome(cx, cy + s * 0.3, s * 0.48, Rgb{150, 110, 60});
    c.Dome(cx, cy + s * 0.3, s * 0.26, Rgb{20, 15, 10});
    c.Fill(static_cast<int>(x0), static_cast<int>(cy + s * 0.3), static_cast<int>(s) + 1, static_cast<int>(s * 0.25),
           Rgb{40, 90, 190});
  } else if (g == "compass") {
    c.Triangle(cx, y0, cx - s * 0.2, cy, cx + s * 0.2, cy, Rgb{220, 40, 30});
    c.Triangle(cx, y0 + s, cx - s * 0.2, cy, cx + s * 0.2, cy, ink);
    c.Disc(cx, cy, s * 0.08, FRAME_DARK);
  } else if (g == "question") {
    c.Ring(cx, y0 + s * 0.32, s * 0.26, t, ink);
    c.Fill(static_cast<int>(x0), static_cast<int>(y0 + s * 0.32), static_cast<int>(cx - x0), static_cast<int>(s * 0.3),
           FACE);
    c.Line(cx, y0 + s * 0.55, cx, y0 + s * 0.7, t, ink);
    c.Disc(cx, y0 + s * 0.88, t * 0.6, ink);
  } else if (g == "egg") {
    c.Ellipse(cx, cy, s * 0.28, s * 0.4, 0, Rgb{245, 240, 220});
  } else if (g == "gourd") {
    c.Disc(cx, cy + s * 0.12, s * 0.36, Rgb{230, 170, 40});
    c.Disc(cx, y0 + s * 0.2, s * 0.14, ink);
  } else if (g == "mushroom") {
    c.Fill(static_cast<int>(cx - s * 0.1), static_cast<int>(cy), static_cast<int>(s * 0.2) + 1,
           static_cast<int>(s * 0.45), ink);
    c.Dome(cx, cy + 1, s * 0.42, Rgb{200, 60, 40});
  } else if (g == "hammer") {
    c.Line(x0 + s * 0.2, y0 + s * 0.85, x0 + s * 0.65, y0 + s * 0.4, t, Rgb{150, 100, 50});
    c.Line(x0 + s * 0.45, y0 + s * 0.2, x0 + s * 0.85, y0 + s * 0.6, t * 1.8, Rgb{170, 170, 180});
  } else if (g == "ball") {
    c.Disc(cx, cy, s * 0.42, Rgb{230, 60, 60});
    c.Disc(cx - s * 0.12, cy - s * 0.12, s * 0.1, ink);
  } else {
    return Glyph(c, g, x0, y0, s, ink) || Mark(c, g, x0, y0, s);
  }
  return true;
}

// One frame of a flying icon in the box: a round badge (lit when highlighted) with its
// picture, "picture+mark" adding a mark at its lower right. The badge leaves a rim where
// the camp's colour shows for a human player's objects.
bool FlyingIcon(Canvas& c, const Box& b, const std::string& glyph, bool lit) {
  const double side = b.w < b.h ? b.w : b.h, cx = b.x + b.w / 2.0, cy = b.h / 2.0;
  c.Disc(cx, cy, side / 2 - 1.5, lit ? Rgb{255, 235, 60} : FRAME_DARK);
  c.Disc(cx, cy, side / 2 - 3, lit ? FACE_ON : FACE);
  const size_t plus = glyph.find('+');
  const std::string base = glyph.substr(0, plus);
  const double inner = side * 0.62, x0 = cx - inner / 2, y0 = cy - inner / 2;
  bool known = base == "none" || IconGlyph(c, base, x0, y0, inner, INK);
  if (plus != std::string::npos)
    known = Mark(c, glyph.substr(plus + 1), x0 + inner * 0.5, y0 + inner * 0.5, inner * 0.55) && known;
  return known;
}

// A gauge filled to `fill` (0..1) of its length: upwards when it stands, rightwards
// when it lies, on a dark trough.
void Gauge(Canvas& c, const Box& b, double fill, Rgb colour) {
  c.Fill(b.x, b.y, b.w, b.h, Rgb{20, 20, 20});
  if (b.h > b.w) {
    const int length = static_cast<int>((b.h - 2) * fill + 0.5);
    c.Fill(b.x + 1, b.y + b.h - 1 - length, b.w - 2, length, colour);
  } else {
    const int length = static_cast<int>((b.w - 2) * fill + 0.5);
    c.Fill(b.x + 1, b.y + 1, length, b.h - 2, colour);
  }
}

[[noreturn]] void Fail(const std::string& where, int line, const std::string& what) {
  std::cerr << "makeihm: " << where << ":" << line << ": " << what << "\n";
  std::exit(1);
}

std::string WorkName(const std::string& pack) {
  std::string name = pack;
  for (char& ch : name)
    if (ch == '/' || ch == '.' || ch == '\\') ch = '_';
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: makeihm <description> <work folder>\n";
    return 2;
  }
  const std::string descPath = argv[1], work = std::string(argv[2]) + "/";
  std::ifstream desc(descPath);
  if (!desc) Fail(descPath, 0, "cannot open the description");
  std::string text;
  int lineNo = 0;
  while (std::getline(desc, text)) {
    ++lineNo;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream in(text);
    std::string pack, kind, glyph;
    int w = 0, h = 0;
    if (!(in >> pack)) continue;
    if (!(in >> kind >> w >> h >> glyph)) Fail(descPath, lineNo, "needs a kind, a size and a glyph");
    if (w <= 0 || h <= 0 || w > 1024 || h > 1024) Fail(descPath, lineNo, "size out of 1..1024");
    int sx = 0, sy = 0;
    if (kind == "symbol" && !(in >> sx >> sy)) Fail(descPath, lineNo, "a symbol needs its screen place");
    // A box may leave its top rows transparent: the menus draw a list's selection a
    // few pixels above its row.
    int top = 0;
    const bool boxKind = kind == "box" || kind == "boxlit" || kind == "boxgrey";
    if (boxKind && (in >> top) && (top < 0 || top >= h))
      Fail(descPath, lineNo, "a box's top margin is out of 0..height");
    // And its right columns: the lobby's eject button is the left half of its picture.
    int right = 0;
    if (boxKind && (in >> right) && (right < 0 || right >= w))
      Fail(descPath, lineNo, "a box's right margin is out of 0..width");
    if (right < 0) right = 0;

    // The frames side by side in one picture, each of its own size.
    std::vector<Box> boxes;
    int frames = 1;
    if (kind == "tab") frames = 2;
    // A tab block draws the frame of its current tab: its panel may have one frame for
    // each tab, all alike.
    if (kind == "panel" && (in >> frames) && (frames < 1 || frames > 8))
      Fail(descPath, lineNo, "a panel's frames are out of 1..8");
    if (frames < 1) frames = 1;
    if (kind == "button") frames = 4;
    if (kind == "border" || kind == "row") frames = 6;
    if (kind == "arrows" || kind == "pointers") frames = 8;
    if (kind == "marker") sx = -w / 2, sy = -h / 2;
    std::vector<std::string> glyphs = Split(glyph, ',');
    if (kind == "flying") {
      // Four distance bands, each a normal and a highlighted frame, nearest largest.
      for (int b = 0; b < NB_BANDS; ++b)
        for (int lit = 0; lit < 2; ++lit) boxes.push_back(Box{0, 0, BandSide(w, b), BandSide(h, b)});
    } else if (kind == "background") {
      // A camp's colour under the icons of its human player: one frame a band and
      // one more, camp after camp.
      for (int c = 0; c < NB_CAMP_COLOURS; ++c)
        for (int b = 0; b <= NB_BANDS - 1; ++b) boxes.push_back(Box{0, 0, BandSide(w, b), BandSide(h, b)});
    } else if (kind == "strip" || kind == "symbol") {
      for (size_t i = 0; i < glyphs.size(); ++i) boxes.push_back(Box{0, 0, w, h});
    } else if (kind == "drain" || kind == "rise") {
      int count = 0;
      if (!(in >> count) || count < 2 || count > 64) Fail(descPath, lineNo, "a gauge needs 2..64 frames");
      for (int i = 0; i < count; ++i) boxes.push_back(Box{0, 0, w, h});
    } else if (kind == "border") {
      // The corners are w wide and a row and an edge high; the edges are kEdge thick and
      // the top and bottom ones as wide as a row's middle tile, so that the frame closes
      // round the rows, arrows included, and ends where its list button starts.
      for (int f = 0; f < frames; ++f) {
        const bool corner = f == 0 || f == 2 || f == 4 || f == 5;
        if (corner) boxes.push_back(Box{0, 0, w, h + kEdge});
        if (f == 1) boxes.push_back(Box{0, 0, kRowTile, kEdge});
        if (f == 3) boxes.push_back(Box{0, 0, kEdge, h});
      }
    } else if (kind == "row") {
      // The left end holds the row's icon, so it is square: as wide as the row is high;
      // the right end holds the row's figures and their symbol.
      for (int f = 0; f < frames; ++f) boxes.push_back(Box{0, 0, f % 3 == 0 ? h : f % 3 == 2 ? kRowFigures : w, h});
    } else {
      for (int f = 0; f < frames; ++f) boxes.push_back(Box{0, 0, w, h});
    }
    int total = 0, tallest = 0;
    for (Box& b : boxes) {
      b.x = total;
      total += b.w;
      tallest = b.h > tallest ? b.h : tallest;
    }
    Canvas canvas(total, tallest);
    const double side = (w < h ? w : h), gx = (w - side) / 2, gy = (h - side) / 2;
    bool known = true;
    if (kind == "panel") {
      for (const Box& b : boxes) {
        canvas.Bevel(b.x, 0, w, h, FACE, false);
        canvas.Bevel(b.x + 6, 6, w - 12, h - 12, Rgb{58, 44, 26}, true);
      }
    } else if (kind == "bar") {
      if (w < 40 || h < 30) Fail(descPath, lineNo, "a bar needs at least 40 x 30");
      canvas.Bevel(8, h - 26, w - 32, 22, Rgb{58, 44, 26}, true);
    } else if (kind == "box" || kind == "boxlit" || kind == "boxgrey") {
      // A sunk field of the menus with its glyph centred: plain, lit (chosen, pressed)
      // or greyed (disabled).
      const Rgb face = kind == "boxlit" ? FACE_ON : kind == "boxgrey" ? FACE_GREY : Rgb{58, 44, 26};
      canvas.Bevel(0, top, w - right, h - top, face, kind != "boxlit");
      const double boxSide = std::min<double>(w - right, h - top), inset = boxSide * 0.15;
      known = Glyph(canvas, glyph, (w - right - boxSide) / 2 + inset, top + (h - top - boxSide) / 2 + inset,
                    boxSide - 2 * inset, kind == "boxgrey" ? INK_GREY : INK);
    } else if (kind == "caret") {
      canvas.Fill(0, 0, w, h, INK);
    } else if (kind == "cursor") {
      // A pointer whose tip is the hot spot at the top left.
      canvas.Triangle(1, 1, 1, h * 0.85, w * 0.85, h * 0.6, FRAME_DARK);
      canvas.Triangle(2.5, 3.5, 2.5, h * 0.75, w * 0.7, h * 0.58, INK);
      canvas.Line(w * 0.3, h * 0.6, w * 0.55, h - 1.5, 2.5, FRAME_DARK);
    } else if (kind == "backdrop") {
      // A menu's background: a sky over the hills, an anthill in the middle and a
      // column of ants walking up to it; the briefing's is a darker dusk.
      const bool dusk = glyph == "briefing";
      known = glyph == "menu" || dusk;
      for (int y = 0; y < h; ++y) {
        const double f = static_cast<double>(y) / h;
        const Rgb sky = dusk ? Rgb{static_cast<uint8_t>(40 + 60 * f), static_cast<uint8_t>(30 + 30 * f),
                                   static_cast<uint8_t>(70 - 20 * f)}
                             : Rgb{static_cast<uint8_t>(70 + 90 * f), static_cast<uint8_t>(120 + 80 * f),
                                   static_cast<uint8_t>(200 - 20 * f)};
        canvas.Fill(0, y, w, 1, sky);
      }
      for (int x = 0; x < w; ++x) {
        const double hill = h * 0.68 + std::sin(x * 0.013) * h * 0.04 + std::sin(x * 0.041 + 1) * h * 0.015;
        for (int y = static_cast<int>(hill); y < h; ++y)
          canvas.Set(x, y, dusk ? Rgb{50, 40, 25} : Rgb{static_cast<uint8_t>(80 + (y - hill) * 0.2), 110, 50});
      }
      canvas.Dome(w * 0.5, h * 0.8, h * 0.22, Rgb{120, 84, 46});
      canvas.Disc(w * 0.5, h * 0.74, h * 0.03, Rgb{40, 25, 10});
      for (int i = 0; i < 7; ++i) {
        const double ax = w * (0.08 + 0.05 * i), ay = h * (0.9 - 0.012 * i);
        Glyph(canvas, "ant", ax, ay - h * 0.025, h * 0.05, Rgb{30, 20, 12});
      }
      // The plank behind the title of a page.
      canvas.Bevel(static_cast<int>(w * 0.25), static_cast<int>(h * 0.145), static_cast<int>(w * 0.5),
                   static_cast<int>(h * 0.075), FACE, false);
    } else if (kind == "tab" || kind == "button") {
      const Rgb faces[4] = {FACE, FACE_ON, FACE_GREY, FACE_ON};
      const Rgb inks[4] = {INK, Rgb{255, 255, 160}, INK_GREY, INK};
      for (int f = 0; f < frames; ++f) {
        canvas.Bevel(f * w, 0, w, h, faces[f], f == 1);
        const double inset = side * 0.15;
        known = Glyph(canvas, glyph, f * w + gx + inset, gy + inset, side - 2 * inset, inks[f]) && known;
      }
      if (kind == "tab") canvas.Fill(w * 0 + 2, h - 2, w - 4, 2, FACE);  // an open bottom edge
    } else if (kind == "border") {
      // A panel's frame in pieces: 0 top-left, 1 top edge, 2 top-right, 3 side edge,
      // 4 bottom-right, 5 bottom-left.
      for (int f = 0; f < frames; ++f) {
        const int x0 = boxes[f].x, bw = boxes[f].w, bh = boxes[f].h;
        canvas.Fill(x0, 0, bw, bh, FACE);
        if (f == 0 || f == 2) canvas.Fill(x0, 0, bw, 2, FRAME_LIGHT);
        if (f == 4 || f == 5) canvas.Fill(x0, bh - 2, bw, 2, FRAME_DARK);
        if (f == 0 || f == 5) canvas.Fill(x0, 0, 2, bh, FRAME_LIGHT);
        if (f == 2 || f == 4) canvas.Fill(x0 + bw - 2, 0, 2, bh, FRAME_DARK);
        if (f == 1) canvas.Fill(x0, 0, bw, 2, FRAME_LIGHT), canvas.Fill(x0, bh - 2, bw, 2, FRAME_DARK);
        if (f == 3) canvas.Fill(x0, 0, 2, bh, FRAME_LIGHT), canvas.Fill(x0 + bw - 2, 0, 2, bh, FRAME_DARK);
      }
    } else if (kind == "row") {
      // A row in pieces: 0 left end, 1 middle tile, 2 right end; 3 to 5 the same lit.
      for (int f = 0; f < frames; ++f) {
        const int x0 = boxes[f].x, bw = boxes[f].w;
        canvas.Fill(x0, 0, bw, h, f < 3 ? Rgb{58, 44, 26} : FACE_ON);
        canvas.Fill(x0, 0, bw, 1, FRAME_LIGHT);
        canvas.Fill(x0, h - 1, bw, 1, FRAME_DARK);
        if (f % 3 == 0) canvas.Fill(x0, 0, 1, h, FRAME_LIGHT);
        if (f % 3 == 2) canvas.Fill(x0 + bw - 1, 0, 1, h, FRAME_DARK);
      }
    } else if (kind == "icon") {
      canvas.Disc(w / 2.0, h / 2.0, side / 2 - 0.5, FRAME_DARK);
      canvas.Disc(w / 2.0, h / 2.0, side / 2 - 2.5, FACE);
      known = Glyph(canvas, glyph, gx + side * 0.2, gy + side * 0.2, side * 0.6, INK);
    } else if (kind == "flying" || kind == "strip") {
      for (size_t f = 0; f < boxes.size(); ++f) {
        const bool lit = kind == "flying" && f % 2 == 1;
        known = FlyingIcon(canvas, boxes[f], kind == "flying" ? glyph : glyphs[f], lit) && known;
      }
    } else if (kind == "background") {
      for (size_t f = 0; f < boxes.size(); ++f) {
        const Box& b = boxes[f];
        canvas.Disc(b.x + b.w / 2.0, b.h / 2.0, (b.w < b.h ? b.w : b.h) / 2.0, CampColours[f / NB_BANDS]);
      }
    } else if (kind == "arrows" || kind == "pointers") {
      for (int f = 0; f < frames; ++f) {
        const double a = (90.0 - 45.0 * f) * 3.14159265358979 / 180.0, ux = std::cos(a), uy = -std::sin(a);
        const double cx = f * w + w / 2.0, cy = h / 2.0, px = -uy, py = ux;
        const Rgb colours[2] = {FRAME_DARK, Rgb{250, 200, 40}};
        for (int layer = 0; layer < 2; ++layer) {
          const double grow = layer == 0 ? side * 0.06 : 0.0;
          const double tipX = cx + ux * (side * 0.44 + grow), tipY = cy + uy * (side * 0.44 + grow);
          const double baseX = cx + ux * (side * 0.02 - grow), baseY = cy + uy * (side * 0.02 - grow);
          const double half = side * 0.26 + grow;
          canvas.Triangle(tipX, tipY, baseX + px * half, baseY + py * half, baseX - px * half, baseY - py * half,
                          colours[layer]);
          canvas.Line(cx - ux * (side * 0.38 + grow), cy - uy * (side * 0.38 + grow), baseX + ux * side * 0.05,
                      baseY + uy * side * 0.05, side * 0.14 + 2 * grow, colours[layer]);
        }
      }
    } else if (kind == "marker") {
      canvas.Ring(w / 2.0, h / 2.0, side / 2 - 1, side * 0.12, FRAME_DARK);
      canvas.Ring(w / 2.0, h / 2.0, side / 2 - 2, side * 0.08, Rgb{250, 200, 40});
      canvas.Fill(w / 2 - 1, h / 4, 2, h / 2, Rgb{250, 200, 40});
      canvas.Fill(w / 4, h / 2 - 1, w / 2, 2, Rgb{250, 200, 40});
    } else if (kind == "symbol") {
      for (size_t f = 0; f < boxes.size(); ++f)
        known = Glyph(canvas, glyphs[f], boxes[f].x + gx, gy, side, INK) && known;
    } else if (kind == "gauge") {
      Rgb colour{};
      known = GaugeColour(glyph, colour);
      canvas.Fill(0, 0, w, h, Rgb{20, 20, 20});
      canvas.Fill(1, 1, w - 2, h - 2, colour);
    } else if (kind == "drain" || kind == "rise") {
      Rgb colour{};
      known = GaugeColour(glyph, colour);
      const int n = static_cast<int>(boxes.size());
      for (int f = 0; f < n; ++f) {
        // A drain is full at frame 0 and loses a step a frame; a rise is empty at
        // frame 0 and full at the last.
        const double fill = kind == "drain" ? static_cast<double>(n - f) / n : static_cast<double>(f) / (n - 1);
        Gauge(canvas, boxes[f], fill, colour);
      }
    } else {
      Fail(descPath, lineNo, "unknown kind " + kind);
    }
    if (!known) Fail(descPath, lineNo, "unknown glyph " + glyph);

    const std::string name = WorkName(pack);
    if (!canvas.WritePng(work + name + ".png")) Fail(work + name + ".png", 0, "cannot write");
    std::ofstream txt(work + name + ".txt");
    txt << "# " << pack << ": " << kind << " " << glyph << "\npicture " << name << ".png\nkey 255 0 255\nsprite\n";
    // A backdrop covers the screen whatever its size, without see-through pixels.
    const char* flags = kind == "backdrop" ? " 32\n" : " 4\n";
    for (size_t f = 0; f < boxes.size(); ++f) {
      const Box& b = boxes[f];
      int hx = -sx, hy = -sy;
      if (kind == "pointers") {
        // The tip of the arrow: 0.49 of the side from the frame's middle, outline included.
        const double a = (90.0 - 45.0 * static_cast<double>(f)) * 3.14159265358979 / 180.0;
        const double reach = (b.w < b.h ? b.w : b.h) * 0.49;
        hx = static_cast<int>(b.w / 2.0 + std::cos(a) * reach);
        hy = static_cast<int>(b.h / 2.0 - std::sin(a) * reach);
      }
      txt << "frame " << b.x << " " << b.y << " " << b.w << " " << b.h << " " << hx << " " << hy << flags;
    }
    if (!txt) Fail(work + name + ".txt", 0, "cannot write");
  }
  return 0;
}
