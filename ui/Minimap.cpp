/*
 * Keeps the fog of war over the level and composes the surface minimap from it. Update moves the
 * zoom and has BuildImage render the ground when something changed; DrawSurfaceMap then cuts a
 * window out of that image through the fog and draws anthills, view, units and crossings on it,
 * and BlitWithEvents sends a copy to the screen. IsDiscovered and InSight share one layout, 8
 * columns by 4 rows for each level cell. WorldToMinimap depends on iSide, iZoom and the window's
 * corner, so the window is placed before anything is drawn by world position. The rest saves and
 * loads this state.
 */
#include "ui/Minimap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "core/Maths.h"
#include "core/Sender.h"
#include "frontend/MenuPreferences.h"
#include "insects/Crossing.h"
#include "net/Reseau.h"
#include "platform/display/V3a.h"
#include "platform/engine3d/V3e.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/PanelHeight.h"
#include "render/Primitives2D.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "save/SaveLoad.h"
#include "surface/NetworkModules.h"
#include "surface/Niveau.h"
#include "surface/ReinforcementBranches.h"
#include "surface/Terrain.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "ui/AnthillMapDots.h"
#include "ui/CameraTrackMode.h"
#include "ui/Controle.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/MinimapSlot.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {
// Past so many runs set since a pass, the next pass clears the whole in-sight grid.
constexpr size_t kMostInSightRuns = size_t{1} << 16;

// Events sent when the player discovers a zone or an anthill.
constexpr int32_t EVENT_MATERIAL_ZONE_FOUND = 0x40015;
constexpr int32_t EVENT_FOOD_ZONE_FOUND = 0x40016;
// The black of a blitted map: not 0, which the screen shows as see-through.
constexpr uint16_t kOpaqueBlack = 1;

// A key's place is the relation number that UnitColour indexes with, and Update takes entries 0, 1
// and 4 for the anthill view, so the order matters as much as the spelling.
const char* const kUnitKeys[Minimap::NB_UNIT_COLOURS] = {"Player", "Domestic", "Allied", "PreyPred", "Ennemy"};
// BuildZoneRectangles indexes the colours read under these keys with its ZONE_ states, so the
// order here has to follow those constants.
const char* const kZoneKeys[Minimap::NB_ZONE_COLOURS] = {"Neutral",          "OccupiedByMe", "OccupiedByAllied",
                                                         "OccupiedByEnnemi", "Forbidden",    "Empty"};

// Up to `count` numbers 0..255 separated by commas, blanks ignored; false when the text
// holds anything else or a different count.
bool ReadNumbers(const char* text, int* out, int count) {
  // `value` is -1 while no digit of the current number has been seen, which tells an empty item
  // from a 0: "12,,3" fails at its second comma. Blanks are skipped even between digits, so "1 2"
  // reads as 12.
  int n = 0;
  int value = -1;
  for (const char* p = text;; ++p) {
    const char c = *p;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      // Tested after every digit, so the value stays below 2560 and a long run of digits cannot
      // overflow.
      if (value > 255) return false;
    } else if (c == ',' || c == '\0') {
      // The count is tested before the write, so `out` is never overrun. On a failure the numbers
      // already stored stay there, which is why ReadIni puts its defaults back.
      if (value < 0 || n >= count) return false;
      out[n++] = value;
      value = -1;
      if (c == '\0') break;
    } else {
      return false;
    }
  }
  return n == count;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Aims a drawing primitive at a 16-bit picture, with a pitch counted in pixels. It holds a bare
// pointer into the vector, so it is good only until that vector is resized or replaced.
PRIMITIVE_2D PrimitiveOn(std::vector<uint16_t>& picture, int32_t width, int32_t height, int32_t mode) {
  PRIMITIVE_2D p{};
  p.lpBuffer = picture.data();
  p.iPitch = width;
  p.iWidth = width;
  p.iHeight = height;
  p.b565 = mode == 1 ? 1 : 0;
  return p;
}

// Clips to the picture, so callers may pass points off the map: the camera marker and the units
// near an edge rely on it.
void PutPixel(std::vector<uint16_t>& picture, int32_t width, int32_t height, int32_t x, int32_t y, uint16_t c) {
  if (x >= 0 && y >= 0 && x < width && y < height) picture[static_cast<size_t>(y) * width + x] = c;
}

// The primitive comes by value: corners and colour set here do not leak into the caller's copy,
// which it goes on using for other shapes.
void Outline(PRIMITIVE_2D p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
  p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
  p.dwCouleur = colour;
  DrawRectangle(&p);
}

void Line(PRIMITIVE_2D p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
  p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
  p.dwCouleur = colour;
  DrawLine(&p);
}

// Gives every vertex the same colour and opacity, so the Gouraud fill comes out flat. The caller's
// vertex array is written to; only its positions are kept.
void FillBlended(PRIMITIVE_2D p, SOMMET_GOURAUD* v, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  for (int i = 0; i < count; ++i) v[i].bRouge = r, v[i].bVert = g, v[i].bBleu = b, v[i].bOpacite = a;
  FillPolygonGouraud(v, count, &p);
}

// The anthill discovered by the player: once, with its event and its map mark.
void DiscoverAnthill(C_AH_ANTHILL* anthill) {
  // A false result ends it here, so no mark is added for an anthill whose state did not change.
  if (!anthill->SetDiscoveredByPlayer()) return;
  // A level cell is 100 world units wide and centred on a multiple of 100, so cell times 100 is
  // the middle of the cell.
  if (lpTheMapEvents) lpTheMapEvents->AddEvent(0, anthill->iMapX * 100, anthill->iMapY * 100);
}

Niveau* CurrentLevel() { return lpCodageNiveau; }

}  // namespace

// Packs a colour as 5-6-5 bits in mode 1 and as 5-5-5 otherwise. For 255, 128, 0 that gives 31<<11
// | 32<<5 = 0xFC00 in mode 1 and 31<<10 | 16<<5 = 0x7E00 in the other.
uint16_t MakeColor16(int mode, int red, int green, int blue) {
  // Components wrap instead of saturating: 256 becomes 0, so callers that brighten must cap their
  // values first.
  red &= 255, green &= 255, blue &= 255;
  if (mode == 1) return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
  return static_cast<uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
}

// Reads kinds, a colon, then the low and the high colour: "3,5-7:10,20,30,40,50,60" sets kinds 3,
// 5, 6 and 7, low 10,20,30 and high 40,50,60. Entries of `kinds` are set and never cleared, so the
// caller passes them zeroed. The outputs are written only after the whole text has been accepted.
bool ParseMinimapGroup(const char* text, uint8_t kinds[256], uint8_t low[3], uint8_t high[3]) {
  const char* colon = std::strchr(text, ':');
  if (!colon) return false;
  int colours[6];
  if (!ReadNumbers(colon + 1, colours, 6)) return false;
  uint8_t listed[256] = {};
  int first = -1, value = -1;
  bool range = false, any = false;
  for (const char* p = text;; ++p) {
    const char c = *p;
    if (c == ' ' || c == '\t') continue;
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 255) return false;
    } else if (c == '-') {
      // Refuses a dash without a number before it and a second dash in one item. An item that ends
      // on its dash, as "5-", fails at the next separator because `value` is -1 again.
      if (value < 0 || range) return false;
      first = value, value = -1, range = true;
    } else if (c == ',' || c == ':') {
      if (value < 0) return false;
      const int from = range ? first : value;
      // A reversed range such as "7-5" makes the whole group malformed rather than being swapped.
      if (from > value) return false;
      for (int k = from; k <= value; ++k) listed[k] = 1;
      any = true;
      value = -1, range = false;
      if (c == ':') break;
    } else {
      return false;
    }
  }
  if (!any) return false;
  for (int k = 0; k < 256; ++k)
    if (listed[k]) kinds[k] = 1;
  for (int i = 0; i < 3; ++i) low[i] = static_cast<uint8_t>(colours[i]), high[i] = static_cast<uint8_t>(colours[i + 3]);
  return true;
}

// ---------------------------------------------------------------------------------
// Creation

Minimap::Minimap() {
  // Settled before ReadIni, which converts the configured colours to this pixel layout. Without a
  // screen the 5-5-5 layout is taken.
  iPixelMode = lpScreen && lpScreen->FormatPixel.iKind == 1 ? 1 : 0;
  // The front end's minimap-detail preference: its bit 0 smooths the ground's colours.
  bSmoothing = HIGHMINIMAPDETAILS & 1;
  // DiscoverAnthill reaches the marks through this global, which is null while no minimap exists.
  lpTheMapEvents = &MapEvents;
  // Gives XSiz and YSiz, which size the two pictures and the fog grids below.
  ReadIni();
  Picture.assign(static_cast<size_t>(XSiz) * YSiz, 0);
  Scratch.assign(static_cast<size_t>(XSiz) * YSiz, 0);
  // MapEvents gets a raw pointer into Scratch, so it must be told again whenever that vector may
  // have moved; BlitWithEvents does so before each drawing.
  MapEvents.SetPicture(Scratch.data(), XSiz, YSiz);
  const Niveau* level = CurrentLevel();
  // A side of 0 is fine: the grids then take the size that the picture calls for, and BuildImage
  // enlarges them once a level is there.
  FitFogToLevel(level ? level->iSize : 0);
  if (level && level->iSize > 0) BuildImage(*level);
  if (MinimapSlot* slot = GetMiniMapControl()) slot->iSections = iSeasonSections;
  // The places the player's anthill already has.
  if (const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr)
    for (int32_t i = 0; i < C_AH_ANTHILL::NB_PLACES; ++i) {
      if (anthill->GetBuiltPlace(i))
        MarkAnthillPlace(i);
      else if (anthill->GetBuildingPlace(i))
        FillAnthillPlace(i, 8);
    }
}

Minimap::~Minimap() {
  // Cleared only if it still points at this object's marks: a minimap created in the meantime has
  // put its own there.
  if (lpTheMapEvents == &MapEvents) lpTheMapEvents = nullptr;
}

// Reads sizes and colours, each with a fallback, so a missing or damaged entry still leaves a
// usable map. iPixelMode must already be set.
void Minimap::ReadIni() {
  cIniFile ini("MINIMAP.INI", nullptr, 16);
  XSiz = Clamp(ini.GetInt("Minimap", "TailleX", 180), MIN_SIDE, MAX_SIDE);
  YSiz = Clamp(ini.GetInt("Minimap", "TailleY", 78), MIN_SIDE, MAX_SIDE);
  char text[256];
  for (int i = 0; i < NB_UNIT_COLOURS; ++i) {
    ini.GetString("Units", kUnitKeys[i], "255,255,255", text);
    int rgb[3] = {255, 255, 255};
    // ReadNumbers may have stored part of a bad line: "12,400,0" leaves 12 before it fails. All
    // three components therefore go back to white.
    if (!ReadNumbers(text, rgb, 3)) rgb[0] = rgb[1] = rgb[2] = 255;
    UnitColours[i] = MakeColor16(iPixelMode, rgb[0], rgb[1], rgb[2]);
  }
  for (int i = 0; i < NB_ZONE_COLOURS; ++i) {
    ini.GetString("Ressource", kZoneKeys[i], "255,255,255,100", text);
    int rgba[4] = {255, 255, 255, 100};
    // The fourth number is a percentage, so one above 100 refuses the whole line, though
    // ReadNumbers accepts up to 255.
    if (!ReadNumbers(text, rgba, 4) || rgba[3] > 100) rgba[0] = rgba[1] = rgba[2] = 255, rgba[3] = 100;
    // Turns the percentage into an opacity of 0 to 255: 100 gives 255 and 50 gives 127. The cap
    // above keeps the result within a byte.
    ZoneColours[i] = {static_cast<uint8_t>(rgba[0]), static_cast<uint8_t>(rgba[1]), static_cast<uint8_t>(rgba[2]),
                      static_cast<uint8_t>(rgba[3] * 255 / 100)};
  }
  // Groups are numbered from 0 without gaps: the first number with no text ends the reading, and
  // any group after a gap is not seen.
  for (int g = 0;; ++g) {
    // Sixteen characters hold "GROUP", ten digits and the final zero, the longest key a
    // non-negative counter can make.
    char key[16];
    std::snprintf(key, sizeof key, "GROUP%d", g);
    if (ini.GetString("RGBColors", key, "", text) != 0 || !text[0]) break;
    uint8_t kinds[256] = {}, low[3], high[3];
    // A malformed group colours nothing; the groups after it still count.
    if (!ParseMinimapGroup(text, kinds, low, high)) continue;
    // When two groups list the same kind the later one wins. Listed kinds from NB_KINDS up have no
    // row in the ground tables and are passed over.
    for (int k = 0; k < NB_KINDS; ++k)
      if (kinds[k]) std::copy(low, low + 3, GroundLow[k]), std::copy(high, high + 3, GroundHigh[k]);
  }
  const int section = ini.GetInt("Saison", "section", 1);
  iSeasonSections = section < 1 ? 1 : section;
}

void Minimap::FitFogToLevel(int32_t n) {
  // Each level cell needs 8 x 4 = 32 fog cells. The picture's own size sets a floor because a save
  // always holds that many: 180 x 78 x 32 = 449280 cells, while a level of side 128 needs 524288.
  const size_t cells = std::max(static_cast<size_t>(XSiz) * YSiz, static_cast<size_t>(n) * n) * 32;
  // The grids grow but never shrink, and resize keeps the cells already there, so what was
  // explored survives a call with a larger side.
  if (IsDiscovered.size() >= cells) return;
  const uint8_t start = FogOfWarOption ? 0 : 1;
  IsDiscovered.resize(cells, start);
  InSight.resize(cells, start);
  // New cells may start as 1, which no recorded run covers, so the next pass has to clear the grid
  // as a whole.
  iInSightSetEnd = InSight.size();
  bInSightRunsAll = false;
}

// ---------------------------------------------------------------------------------
// The base image

uint32_t Minimap::ShadeAt(const Niveau& level, int32_t x, int32_t y) const {
  // Map coordinates have 1024 units to a level cell: the shift gives the cell, and the low ten
  // bits the place inside it.
  const int32_t cx = x >> 10, cy = y >> 10;
  auto colourOf = [&](int32_t col, int32_t row, const uint8_t* fallback) -> const uint8_t* {
    const NiveauCell* cell = level.GetCell(col, row);
    if (!cell) return fallback;
    return GroundColours[cell->kind][Clamp(cell->level, 0, NB_SHADES - 1)];
  };
  // A place outside the level takes the first shade of kind 0; the neighbours below fall back on
  // this cell's own colour, so the level's edge does not fade towards a foreign one.
  const uint8_t* own = colourOf(cx, cy, GroundColours[0][0]);
  int rgb[3] = {own[0], own[1], own[2]};
  if (bSmoothing & 1) {
    const uint8_t* left = colourOf(cx - 1, cy, own);
    const uint8_t* lower = colourOf(cx, cy - 1, own);
    const uint8_t* lowerLeft = colourOf(cx - 1, cy - 1, own);
    // Weights between this cell and its left and lower neighbours. With own 200, left 100 and fx
    // 256 the blend is (200 * 256 + 100 * 768) >> 10 = 125. A cell starts at its neighbour's
    // colour and ends near its own, where the next cell starts, so no seam shows.
    const int fx = x & 1023, fy = y & 1023;
    for (int c = 0; c < 3; ++c) {
      const int top = (own[c] * fx + left[c] * (1024 - fx)) >> 10;
      const int bottom = (lower[c] * fx + lowerLeft[c] * (1024 - fx)) >> 10;
      rgb[c] = (top * fy + bottom * (1024 - fy)) >> 10;
    }
  }
  return static_cast<uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
}

// Renders the whole level at the current zoom into Image, from which DrawSurfaceMap copies its
// window. A smaller iZoom makes a larger image. The caller must draw the surface map afterwards,
// as the window's corner is reset here.
void Minimap::BuildImage(const Niveau& level) {
  const int32_t n = level.iSize;
  if (n <= 0) return;
  // Comes before iSide takes the new side, so the fog grids are large enough by the time FogIndex
  // uses it.
  FitFogToLevel(n);
  // The zoom limits and the table of shades are worked out the first time and when the level's
  // side changes, not at every rebuild.
  if (iMinZoom == -1 || iSide != n) {
    iSide = n;
    iMinZoom = (n == 32 || n == 64 || n == 128 || n == 256) ? 256 : 512;
    iZoomStep = 2 * n;
    int32_t top = 0;
    for (const NiveauCell& cell : level.Cells) top = std::max(top, cell.level);
    // The highest ground in the level becomes the top of the colour ramp, held within the table.
    top = std::min(top, NB_SHADES - 1);
    for (int k = 0; k < NB_KINDS; ++k)
      for (int s = 0; s < NB_SHADES; ++s)
        for (int c = 0; c < 3; ++c) {
          // Shades run from the low to the high colour up to `top`: from 40 to 100 with top 6,
          // shade 3 gives 40 + 60 * 3 / 6 = 70. Shade 0 and those above `top` take the low colour,
          // and a flat level never divides by zero.
          const int lowC = GroundLow[k][c], highC = GroundHigh[k][c];
          GroundColours[k][s][c] =
              static_cast<uint8_t>(top == 0 || s == 0 || s > top ? lowC : lowC + (highC - lowC) * s / top);
        }
  }
  // Keeps the divisor above zero and the image at least as large as the picture.
  iZoom = Clamp(iZoom, 1, 1024);
  // At 1024 the whole level fits the picture. With a 180 x 78 picture a zoom of 512 gives an image
  // of 360 x 156.
  iZoomedWidth = XSiz * 1024 / iZoom;
  iZoomedHeight = YSiz * 1024 / iZoom;
  iWindowX = iWindowY = 0;
  // Nobody looking, the image is only given its size: the picture made from it is not
  // made either.
  if (IsDisplayUnwatched()) {
    Image.resize(static_cast<size_t>(iZoomedWidth) * iZoomedHeight);
    // The pixels were not made, so the key is emptied: no later key can equal it, and the first
    // watched build renders for real.
    BuiltFrom.clear();
    return;
  }
  // The image is rebuilt (every few seconds, when the zones are) only when something it
  // is made from changed: its size, the pixel mode, the smoothing, the ground colours
  // or a cell's kind or shade.
  BuildKey.clear();
  // Each number goes in as four bytes, low byte first, so that the whole key compares as one
  // string of bytes.
  for (const int32_t v : {n, iZoomedWidth, iZoomedHeight, iPixelMode, static_cast<int32_t>(bSmoothing)})
    for (int b = 0; b < 4; ++b) BuildKey.push_back(static_cast<uint8_t>(v >> (8 * b)));
  const uint8_t* colours = &GroundColours[0][0][0];
  BuildKey.insert(BuildKey.end(), colours, colours + sizeof GroundColours);
  for (int32_t row = 0; row < n; ++row)
    for (int32_t col = 0; col < n; ++col) {
      const NiveauCell* cell = level.GetCell(col, row);
      BuildKey.push_back(cell ? cell->kind : 0);
      // The 0xFF keeps a missing cell from looking like a cell of kind 0 and shade 0, which would
      // hide the change.
      BuildKey.push_back(cell ? static_cast<uint8_t>(Clamp(cell->level, 0, NB_SHADES - 1)) : 0xFF);
    }
  if (BuildKey == BuiltFrom && Image.size() == static_cast<size_t>(iZoomedWidth) * iZoomedHeight) return;
  // Swapping keeps both buffers' storage, so the next key is built without allocating again.
  BuiltFrom.swap(BuildKey);
  Image.assign(static_cast<size_t>(iZoomedWidth) * iZoomedHeight, 0);
  // Held in 64 bits because it is multiplied by a pixel number: the smallest zoom makes an image
  // far too wide for that product to fit in 32.
  const int64_t span = static_cast<int64_t>(n) * 1024;
  for (int32_t r = iZoomedHeight - 1; r >= 0; --r) {
    // Image rows run downwards while map y grows upwards, so the last row shows y 0.
    const int32_t y = static_cast<int32_t>((iZoomedHeight - 1 - r) * span / iZoomedHeight);
    for (int32_t c = 0; c < iZoomedWidth; ++c) {
      const int32_t x = static_cast<int32_t>(c * span / iZoomedWidth);
      uint16_t& out = Image[static_cast<size_t>(r) * iZoomedWidth + c];
      // Two cells (2 x 1024 units) along each side of the level are left black as a border.
      if (x < 2048 || y < 2048 || x >= span - 2048 || y >= span - 2048) {
        out = 0;
        continue;
      }
      const uint32_t rgb = ShadeAt(level, x, y);
      int red = rgb >> 16 & 255, green = rgb >> 8 & 255, blue = rgb & 255;
      // The upper half darkens towards the top: the factor goes from 64/256 at row 0 to 256/256 at
      // the middle. In an image 156 rows high, row 39 gets 64 + 96 = 160, or 62.5% of its colour.
      if (r < iZoomedHeight / 2) {
        const int f = 64 + 384 * r / iZoomedHeight;
        red = red * f / 256, green = green * f / 256, blue = blue * f / 256;
      }
      out = MakeColor16(iPixelMode, red, green, blue);
    }
  }
}

// ---------------------------------------------------------------------------------
// Fog of war

int32_t Minimap::FogIndex(float x, float y) const {
  // Before the first image is built iSide is not usable, so the current level's side stands in.
  const int32_t n = iSide > 0 ? iSide : (CurrentLevel() ? CurrentLevel()->iSize : 0);
  // World units to fog columns and rows, shifted by 50 because cells are centred on multiples of
  // 100. With a side of 64, x 130 and y -20 give 14.4 and 1.2, so the index is 1 * 512 + 14 = 526.
  const float fx = (x + 50.0f) * 8.0f / 100.0f, fy = (y + 50.0f) * 4.0f / 100.0f;
  // Written as "not at least zero" so that a NaN is refused too, before it reaches the conversion
  // to an integer.
  if (!(fx >= 0.0f) || !(fy >= 0.0f) || fx >= 8.0f * n || fy >= 4.0f * n) return -1;
  const int64_t index = static_cast<int64_t>(fy) * 8 * n + static_cast<int64_t>(fx);
  return index < static_cast<int64_t>(IsDiscovered.size()) ? static_cast<int32_t>(index) : -1;
}

// A point off the map counts as unexplored, which keeps anything standing there from being drawn.
bool Minimap::IsFogExplored(float x, float y) const {
  const int32_t i = FogIndex(x, y);
  return i >= 0 && IsDiscovered[i] != 0;
}

// Counts over the 4 rows of 8 fog cells that make up one level cell, so the answer lies between 0
// and 32.
int32_t Minimap::CountUnexploredCells(int32_t column, int32_t row) const {
  const int64_t n = iSide > 0 ? iSide : (CurrentLevel() ? CurrentLevel()->iSize : 0);
  const int64_t size = static_cast<int64_t>(IsDiscovered.size());
  int32_t unexplored = 0;
  // A block inside the map and the grid (every block of the terrain) reads its four
  // runs of eight cells without a test a cell.
  if (column >= 0 && row >= 0 && column < n && row < n &&
      (4 * int64_t{row} + 3) * 8 * n + 8 * int64_t{column} + 8 <= size) {
    for (int64_t fy = 4 * int64_t{row}; fy < 4 * int64_t{row} + 4; ++fy) {
      const uint8_t* cells = IsDiscovered.data() + fy * 8 * n + 8 * int64_t{column};
      for (int i = 0; i < 8; ++i) unexplored += cells[i] == 0;
    }
    return unexplored;
  }
  // The slow path for blocks that stick out: a cell outside the map or the grid counts as
  // unexplored, so a block wholly outside gives 32.
  for (int64_t fy = 4 * int64_t{row}; fy < 4 * int64_t{row} + 4; ++fy)
    for (int64_t fx = 8 * int64_t{column}; fx < 8 * int64_t{column} + 8; ++fx) {
      const int64_t index = fy * 8 * n + fx;
      if (fx < 0 || fy < 0 || fx >= 8 * n || fy >= 4 * n || index >= size || !IsDiscovered[index]) ++unexplored;
    }
  return unexplored;
}

bool Minimap::IsFogInSight(float x, float y) const {
  const int32_t i = FogIndex(x, y);
  return i >= 0 && InSight[i] != 0;
}

// With the fog off, or before the interface exists, nothing is unexplored. IsFogExplored alone
// would say the opposite for a point off the map, so callers should ask here.
bool IsUnexplored(float x, float y) {
  if (!FogOfWarOption || !InterfaceJeu) return false;
  return !InterfaceJeu->MiniMap.IsFogExplored(x, y);
}

int32_t CountUnexploredInBlock(int32_t column, int32_t row) {
  if (!FogOfWarOption || !InterfaceJeu) return 0;
  return InterfaceJeu->MiniMap.CountUnexploredCells(column, row);
}

bool IsOutOfSight(float x, float y) {
  if (!FogOfWarOption || !InterfaceJeu) return false;
  return !InterfaceJeu->MiniMap.IsFogInSight(x, y);
}

bool IsPrincessFlyingOff(const C_ICONIZED_OBJECT* object) {
  if (!object || !object->HasKindFlag(KIND_PRINCESS)) return false;
  // The flag alone does not prove the class, so the cast is checked before bMutating is read.
  const auto* princess = dynamic_cast<const GroupOfPrincess*>(object);
  return princess && princess->bMutating;
}

// Marks a disk as explored and in sight, then looks for anthills and zones under the level cells
// it touched. `a` and `b` are the centre's fog column and row. `d` is the half-width in columns
// and half of it the height in rows, since a fog cell is twice as tall as wide.
void Minimap::RevealDisk(int32_t a, int32_t b, int32_t d) {
  const int32_t n = iSide > 0 ? iSide : (CurrentLevel() ? CurrentLevel()->iSize : 0);
  if (n <= 0 || d <= 0) return;
  // Logged before clipping, as the save stores these disks and replays them through this same
  // method.
  SightDisks.push_back({a, b, d});
  const int32_t columns = 8 * n, rows = 4 * n;
  const int32_t r = d / 2;
  const size_t levelCells = static_cast<size_t>(n) * static_cast<size_t>(n);
  // The tables hold one stamp for each level cell. A change of side makes old stamps refer to
  // other cells, so they restart with the counter.
  if (CellListedFor.size() != levelCells) {
    CellListedFor.assign(levelCells, 0);
    CellLookedAt.assign(levelCells, 0);
    CellSettledAt.assign(levelCells, 0);
    iDisk = 0;
  }
  // A cell counts as listed when its stamp equals iDisk. If the counter comes back round to 0 the
  // stamps are wiped, or one left from long ago could match a new disk.
  if (++iDisk == 0) {
    std::fill(CellListedFor.begin(), CellListedFor.end(), 0);
    iDisk = 1;
  }
  TouchedCells.clear();
  auto mark = [&](int32_t row, int32_t w) {
    if (row < 0 || row >= rows) return;
    const int64_t first = static_cast<int64_t>(row) * columns;
    const int64_t cells = static_cast<int64_t>(IsDiscovered.size());
    const int32_t from = std::max(a - w, 0);
    // Clipped to the map's last column and to the end of the grid as well, so the fills below stay
    // inside both arrays.
    const int32_t to = static_cast<int32_t>(std::min<int64_t>(std::min(a + w, columns - 1), cells - 1 - first));
    if (to < from) return;
    const auto explored = IsDiscovered.begin() + first;
    // The change counter moves only when an unexplored cell turns explored. A disk over known
    // ground leaves it alone, which lets the cell checks further down be skipped.
    if (!bOnlySight && std::find(explored + from, explored + to + 1, uint8_t{0}) != explored + to + 1) {
      std::fill(explored + from, explored + to + 1, uint8_t{1});
      ++iExploredChanges;
    }
    std::fill(InSight.begin() + first + from, InSight.begin() + first + to + 1, uint8_t{1});
    // Remembers how far anything was set, so a full clear also reaches cells beyond the level's
    // own grid.
    iInSightSetEnd = std::max(iInSightSetEnd, static_cast<size_t>(first + to + 1));
    if (bInSightRunsAll && InSightRuns.size() < kMostInSightRuns) {
      // Recorded runs let the next pass clear just what was set. They are valid only while every
      // run has been recorded, hence the flag dropped in the other branch.
      InSightRuns.emplace_back(static_cast<size_t>(first + from), static_cast<size_t>(first + to + 1));
    } else {
      bInSightRunsAll = false;
      InSightRuns.clear();
    }
    // The fog cells the row's run crosses, from left to right, each listed once.
    for (int32_t col = from / 8; col <= to / 8; ++col) {
      // Four fog rows and eight fog columns make a level cell: row 9 and column 20 fall in cell
      // row 2, column 2.
      const int32_t cell = (row / 4) * n + col;
      if (CellListedFor[cell] == iDisk) continue;
      CellListedFor[cell] = iDisk;
      TouchedCells.push_back(cell);
    }
  };
  for (int32_t i = 0; i < r; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(r);
    const int32_t w = static_cast<int32_t>(std::sqrt(1.0f - t * t) * static_cast<float>(d));
    // The half-width follows an ellipse. For d 16 there are 8 steps: the middle row gets 16
    // columns each way, and the row 4 away gets sqrt(0.75) * 16 = 13.
    mark(b - i, w);
    // The middle row is its own mirror, so it is marked once.
    if (i != 0) mark(b + i, w);
  }
  // Network games discover nothing through the fog, and a replayed sight must not fire discoveries
  // again.
  if (IsNetworkGame() || bOnlySight) return;
  for (int32_t cell : TouchedCells) {
    // During a pass, disks overlap and would look under the same cells again and again. A cell is
    // skipped when nothing was explored since its last look, or when it had nothing pending and no
    // discovery has happened since. Outside a pass it is looked under every time.
    if (bInVisibilityPass && (CellLookedAt[cell] == iExploredChanges || CellSettledAt[cell] == iDiscoveries)) continue;
    bool pending = false;
    if (DiscoverCell(cell, &pending)) {
      // What a discovery's receivers do is not known here: every cell is looked under
      // again after one.
      ++iExploredChanges;
      ++iDiscoveries;
      continue;
    }
    CellLookedAt[cell] = iExploredChanges;
    // A pending cell has a zone whose centre is still unexplored. It is not settled, so it is
    // looked under again once more ground is explored.
    if (!pending) CellSettledAt[cell] = iDiscoveries;
  }
}

// Discovers what lies under one level cell and tells whether anything was found. `pending` is set
// when a zone is there but its centre is still in the fog, so a later look may succeed.
bool Minimap::DiscoverCell(int32_t cell, bool* pending) {
  const int32_t n = iSide;
  bool discovered = false;
  if (lpTheAnthills)
    for (int32_t camp = 0; camp < C_AH_THE_ANTHILLS::NB_CAMPS; ++camp) {
      C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp);
      // The player's own anthill and those already found are passed over, so the events come once.
      if (!anthill || camp == CampJoueur || anthill->bIsDiscoveredByPlayer) continue;
      if (anthill->iMapY * n + anthill->iMapX == cell) {
        DiscoverAnthill(anthill);
        discovered = true;
      }
    }
  if (!lpZRList) return discovered;
  for (int32_t index : lpZRList->GetCellZones(cell)) {
    auto* zone = dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(index));
    if (!zone || !zone->IsFoodOrMaterial() || zone->IsDiscovered(CampJoueur)) continue;
    // Touching a zone is not enough: its centre has to be explored. With the fog off this test
    // never holds a zone back.
    if (IsUnexplored(zone->fCentreX, zone->fCentreY)) {
      if (pending) *pending = true;
      continue;
    }
    // Set before the event is sent, so a receiver that asks finds the zone already discovered, and
    // a nested look under this cell skips it.
    zone->SetDiscovered(CampJoueur, true);
    discovered = true;
    if (zone->lpIcon) zone->lpIcon->RevealFromFog();
    if (lpSender) {
      S_EVENEMENTSENT e = {zone->iType == ZONE_MATERIAL ? EVENT_MATERIAL_ZONE_FOUND : EVENT_FOOD_ZONE_FOUND, CampJoueur,
                           0};
      lpSender->Send(&e);
    }
    MapEvents.AddEvent(0, static_cast<int32_t>(zone->fCentreX), static_cast<int32_t>(zone->fCentreY));
  }
  return discovered;
}

// Rebuilds what is in sight: clears the last pass's cells, then reveals a disk around each unit,
// anthill and cleared box that counts for the player. Explored cells are left as they are, for
// they accumulate from pass to pass.
void Minimap::UpdateVisibility() {
  // Only the level's grid of fog cells is revealed and read: the cells past it are
  // cleared once, not at every pass, unless something has set them since.
  const int64_t n = iSide > 0 ? iSide : (CurrentLevel() ? CurrentLevel()->iSize : 0);
  // 32 fog cells for each of the n x n level cells, held to the real size of the grid.
  const size_t grid = static_cast<size_t>(std::clamp<int64_t>(32 * n * n, 0, static_cast<int64_t>(InSight.size())));
  // The quick clear undoes just the recorded runs. The other branch clears up to the furthest cell
  // ever set, for when the runs were given up or the grid was filled by other means.
  if (bInSightRunsAll)
    for (const auto& [begin, end] : InSightRuns) std::fill(InSight.begin() + begin, InSight.begin() + end, 0);
  else
    std::fill(InSight.begin(), InSight.begin() + std::min(std::max(grid, iInSightSetEnd), InSight.size()), 0);
  InSightRuns.clear();
  bInSightRunsAll = true;
  iInSightSetEnd = grid;
  SightDisks.clear();
  // The cells looked under in earlier passes are looked under again: the world has
  // stepped since.
  ++iExploredChanges;
  ++iDiscoveries;
  bInVisibilityPass = true;
  // The player sees through the units of its own camp and of allied civilized camps. Without the
  // camps' table only its own count.
  auto seen = [](int32_t camp) {
    return camp == CampJoueur || (lpTheCamps && lpTheCamps->GetCivilizedCamp(camp) && CampsAllied(CampJoueur, camp));
  };
  auto disk = [this](float x, float y, int32_t diameter) {
    RevealDisk(static_cast<int32_t>((x + 50.0f) * 0.08f), static_cast<int32_t>((y + 50.0f) * 0.04f), diameter);
  };
  for (ObjetMonde* object : ObjetMondeTable) {
    // Members of an army are left out, as are objects without a group and the dead.
    if (!object || object->lpArmy || !object->lpGroup || object->mort || !seen(object->Camp)) continue;
    const GroupeDravonel* group = object->lpGroup;
    if (group->iSituation >= 1) continue;  // inside an anthill
    // The unit's range becomes a half-width in fog columns, held to 5..30: a range of 80 gives 22,
    // and even a nearly blind unit clears a small disk.
    const int32_t d = Clamp(static_cast<int32_t>(group->GetVisibilityRange() * 0.28f), 5, 30);
    disk(object->vCurrentPos[0], object->vCurrentPos[1], d);
  }
  if (!IsNetworkGame() && lpTheAnthills)
    for (int32_t camp = 0; camp < C_AH_THE_ANTHILLS::NB_CAMPS; ++camp) {
      C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp);
      // Another camp's anthill gives sight while the player has groups inside it, since those
      // groups were left out of the loop above.
      if (anthill && (camp == CampJoueur || anthill->GetNbPlayerGroupsInside() > 0))
        disk(static_cast<float>(anthill->iMapX) * 100.0f, static_cast<float>(anthill->iMapY) * 100.0f, 16);
    }
  // The box a mission script keeps free of fog, seen from its middle. RevealDisk's 16
  // spans 16 fog columns either side of the middle row and 8 rows up and down: a fog
  // column is half as wide as a row is tall, so this is a round disk of 200 world units
  // (two level cells) of radius, the same disk as an anthill's.
  if (sol && sol->bNoFog) {
    const float* box = sol->NoFogBox;
    disk((box[0] + box[2]) / 2.0f, (box[1] + box[3]) / 2.0f, 16);
  }
  // Must be put back, or disks revealed between two passes would skip cells by stamps that are out
  // of date.
  bInVisibilityPass = false;
}

// Replaces what is in sight with the given disks, without exploring or discovering anything.
// Loading a game uses it to show the saved sight until the next pass.
void Minimap::ShowInSight(const std::vector<std::array<int32_t, 3>>& disks) {
  std::fill(InSight.begin(), InSight.end(), 0);
  InSightRuns.clear();
  bInSightRunsAll = true;
  // Starts at 0 because the whole grid has just been cleared; RevealDisk raises it again as it
  // marks.
  iInSightSetEnd = 0;
  SightDisks.clear();
  bOnlySight = true;
  for (const auto& [a, b, d] : disks) RevealDisk(a, b, d);
  bOnlySight = false;
}

// Lifts the fog for the rest of the game: everything is explored and in sight, and the option is
// switched off, which also stops Update's passes. The zones become discovered silently, with no
// event and no map mark.
void Minimap::ResetVisibility() {
  if (Niveau* level = CurrentLevel()) std::fill(level->UnknownArea.begin(), level->UnknownArea.end(), 0xFF);
  std::fill(IsDiscovered.begin(), IsDiscovered.end(), 1);
  std::fill(InSight.begin(), InSight.end(), 1);
  iInSightSetEnd = InSight.size();
  // The grid was filled outside RevealDisk, so the runs no longer describe what is set.
  bInSightRunsAll = false;
  FogOfWarOption = 0;
  if (!lpZRList) return;
  for (int32_t i = 0; i < lpZRList->GetNbSlots(); ++i) {
    auto* zone = dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(i));
    if (!zone || !zone->IsFoodOrMaterial()) continue;
    zone->SetDiscovered(CampJoueur, true);
    if (zone->lpIcon) zone->lpIcon->RevealFromFog();
  }
}

// Takes a copy of each food or material zone's bounds and colour. Update calls it again from time
// to time, because owners and stocks change after the copy. Zones past MAX_ZONE_RECTS get no
// rectangle.
void Minimap::BuildZoneRectangles() {
  iNbZoneRects = 0;
  for (S_ZONE_RECT& r : ZoneRects) r = S_ZONE_RECT{};
  if (!lpZRList) return;
  for (int32_t i = 0; i < lpZRList->GetNbSlots() && iNbZoneRects < MAX_ZONE_RECTS; ++i) {
    auto* zone = dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(i));
    if (!zone || !zone->IsFoodOrMaterial()) continue;
    int state;
    // The order of the tests decides the colour: an empty zone shows as empty whoever owns it, and
    // the forbidden colour is given only to the player's own zones.
    if (zone->IsEmpty())
      state = ZONE_EMPTY;
    else if (zone->iOwner < 0)
      state = ZONE_NEUTRAL;
    else if (zone->iOwner == CampJoueur)
      state = zone->IsForbidden(CampJoueur) ? ZONE_FORBIDDEN : ZONE_MINE;
    else if (CampsAllied(CampJoueur, zone->iOwner))
      state = ZONE_ALLIED;
    else
      state = ZONE_ENNEMI;
    ZoneRects[iNbZoneRects++] = {zone->fXMin, zone->fYMin, zone->fXMax, zone->fYMax, ZoneColours[state]};
  }
}

// ---------------------------------------------------------------------------------
// Coordinates

void Minimap::WorldToMinimap(float x, float y, int32_t* px, int32_t* py) const {
  // The window is iSide * iZoom map units wide and fills XSiz pixels. With side 64, zoom 512, a
  // window at 3072 and a 180 x 78 map, world 950 is map 10240 and falls on column 7168 * 180 /
  // 32768 = 39; the same y falls on row 77 - 17 = 60. The result may lie off the picture.
  const float span = static_cast<float>(std::max(iSide, 1)) * static_cast<float>(iZoom);
  *px = static_cast<int32_t>(((x + 50.0f) * 1024.0f / 100.0f - static_cast<float>(iWindowX)) *
                             static_cast<float>(XSiz) / span);
  *py = YSiz - 1 -
        static_cast<int32_t>(((y + 50.0f) * 1024.0f / 100.0f - static_cast<float>(iWindowY)) *
                             static_cast<float>(YSiz) / span);
}

void Minimap::MinimapToWorld(int32_t px, int32_t py, float out[4]) const {
  // The no-point mark is set first, so every early return leaves it; callers test out[0].
  out[0] = out[1] = out[3] = MINIMAP_NO_POINT;
  out[2] = 0.0f;
  if (px < 0 || py < 0 || px >= XSiz || py >= YSiz || iSide <= 0) return;
  const float n = static_cast<float>(iSide), zoom = static_cast<float>(iZoom);
  // The inverse of WorldToMinimap, to within a pixel: column 39 with side 64, zoom 512, a window
  // at 3072 and width 180 comes back as about 943, where one pixel covers some 18 world units.
  const float x = ((static_cast<float>(px) * n / static_cast<float>(XSiz)) * zoom / 1024.0f +
                   static_cast<float>(iWindowX) / 1024.0f) *
                      100.0f -
                  50.0f;
  const float y = ((static_cast<float>(YSiz - py) * n / static_cast<float>(YSiz)) * zoom / 1024.0f +
                   static_cast<float>(iWindowY) / 1024.0f) *
                      100.0f -
                  50.0f;
  const float end = n * 100.0f - 50.0f;
  // Phrased so that a NaN is refused along with points beyond the level's edges, which lie half a
  // cell outside its first and last centres.
  if (!(x > -50.0f && x < end && y > -50.0f && y < end)) return;
  out[0] = x, out[1] = y, out[3] = 0.0f;
}

// The columns alone decide whether the click is the map's. Inside them it is taken, and true
// returned, even when it falls on no world point and the camera stays put.
bool Minimap::JumpCameraTo(int32_t sx, int32_t sy) {
  if (sx < iScreenX || sx >= iScreenX + XSiz) return false;
  float point[4];
  MinimapToWorld(sx - iScreenX, sy - iScreenY, point);
  if (point[0] == MINIMAP_NO_POINT) return true;
  MapEvents.AddEvent(MAP_EVENT_CLICK, static_cast<int32_t>(point[0]), static_cast<int32_t>(point[1]));
  PlayerTakesTheCamera();
  if (lpCameraSarvek) {
    // The target takes the terrain's height at the point, or 0 without a terrain.
    lpCameraSarvek->Target = V3E_VECTOR{point[0], point[1], sol ? sol->GetHauteur(point[0], point[1]) : 0.0f, 0.0f};
    if (lpCameraSarvek->lpCamera) V3e_Camera_Set_Target(lpCameraSarvek->lpCamera, &lpCameraSarvek->Target);
  }
  UpdateFogOfWarLight(0);
  return true;
}

// Projects the screen's four corners onto the plane at the height of the ground under the camera's
// target. Without a scene or camera the last corners are kept.
void Minimap::ComputeTrapezoid() {
  if (!lpS3DEngine || !lpS3DEngine->lpScene || !lpCameraSarvek) return;
  const Niveau* level = CurrentLevel();
  const V3E_VECTOR& target = lpCameraSarvek->Target;
  const NiveauCell* cell = level ? level->GetCell(static_cast<int32_t>((target.x + 50.0f) / 100.0f),
                                                  static_cast<int32_t>((target.y + 50.0f) / 100.0f))
                                 : nullptr;
  const float depth = static_cast<float>(cell ? cell->level : 0) * 30.0f;
  const float w = static_cast<float>(ControleScreenWidth()), h = static_cast<float>(ControleScreenHeight());
  const float corners[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
  for (int i = 0; i < 4; ++i) {
    V3E_VECTOR out{0.0f, 0.0f, 0.0f, 0.0f};
    V3e_Scene_Convert_2d_To_3d_z(lpS3DEngine->lpScene, corners[i][0], corners[i][1], depth, &out);
    // Stored shifted by 50, so 0 is the level's edge and not the middle of its first cell.
    // DrawSurfaceMap averages these values as they are and takes the 50 off before calling
    // WorldToMinimap.
    Trapezoid[i][0] = out.x + 50.0f, Trapezoid[i][1] = out.y + 50.0f, Trapezoid[i][2] = out.z, Trapezoid[i][3] = out.w;
  }
}

// ---------------------------------------------------------------------------------
// The surface picture

uint16_t Minimap::UnitColour(int32_t relation, bool bright) const {
  // The clamp keeps any relation number inside the table.
  const uint16_t c = UnitColours[Clamp(relation, 0, NB_UNIT_COLOURS - 1)];
  if (!bright) return c;
  const int greenBits = iPixelMode == 1 ? 6 : 5, redShift = iPixelMode == 1 ? 11 : 10;
  const int red = std::min((c >> redShift & 31) + 24, 31);
  // Each part is raised by about three quarters of its range and capped, so it cannot spill into
  // its neighbour: red 10 becomes 31, and a six-bit green of 10 becomes 58.
  const int green = std::min((c >> 5 & ((1 << greenBits) - 1)) + (greenBits == 6 ? 48 : 24), (1 << greenBits) - 1);
  const int blue = std::min((c & 31) + 24, 31);
  return static_cast<uint16_t>(red << redShift | green << 5 | blue);
}

// Gathers the passages once: DrawSurfaceMap calls this while iNbCrossings is -1, and the count set
// at the end, even 0, stops further searches of the level.
void Minimap::CollectCrossings(const Niveau& level) {
  Crossings.clear();
  if (lpCrossing)
    for (int32_t row = 0; row < level.iSize; ++row)
      for (int32_t col = 0; col < level.iSize; ++col)
        if (const cCrossingObject* passage = lpCrossing->GetPassage(col, row))
          Crossings.push_back({passage->fPosX, passage->fPosY, 0.0f});
  iNbCrossings = static_cast<int32_t>(Crossings.size());
}

// Places the window around the camera, copies that part of Image through the fog into Picture,
// then draws the marks from the bottom layer up. BuildImage must have run for this side and zoom.
void Minimap::DrawSurfaceMap(const Niveau& level) {
  if (iSide <= 0 || Image.empty()) return;
  if (iNbCrossings == -1) CollectCrossings(level);
  const bool surface = GetCurrentState() == STATE_SURFACE;
  const int64_t span = static_cast<int64_t>(iSide) * 1024;
  const int64_t window = static_cast<int64_t>(iSide) * iZoom;
  float cx, cy;
  if (surface) {
    cx = (Trapezoid[0][0] + Trapezoid[1][0] + Trapezoid[2][0] + Trapezoid[3][0]) / 4.0f;
    cy = (Trapezoid[0][1] + Trapezoid[1][1] + Trapezoid[2][1] + Trapezoid[3][1]) / 4.0f;
  } else {
    cx = lpCameraSarvek ? lpCameraSarvek->Target.x + 50.0f : 0.0f;
    cy = lpCameraSarvek ? lpCameraSarvek->Target.y + 50.0f : 0.0f;
  }
  // Cells of 100 world units become 1024 map units; half the window is taken off to reach its
  // lower left corner.
  const int64_t ox = static_cast<int64_t>(cx * 1024.0f / 100.0f) - window / 2;
  const int64_t oy = static_cast<int64_t>(cy * 1024.0f / 100.0f) - window / 2;
  // The window stays three cells (3072 units) from each edge, out of the black border. With side
  // 64 and zoom 512 the limit is 65536 - 32768 - 3072 = 29696. The max keeps it from dropping
  // below 3072, as std::clamp needs its bounds in order.
  const int64_t hi = std::max<int64_t>(span - window - 3072, 3072);
  iWindowX = static_cast<int32_t>(std::clamp<int64_t>(ox, 3072, hi));
  iWindowY = static_cast<int32_t>(std::clamp<int64_t>(oy, 3072, hi));
  // When the window is held back at an edge, the marker leaves the middle by the same distance: a
  // corner wanted at 1072 but held at 3072, in a window of 32768 and a width of 180, moves it 10
  // pixels left, from 90 to 80.
  iMarkerX = XSiz / 2 + static_cast<int32_t>((ox - iWindowX) * XSiz / window);
  iMarkerY = YSiz / 2 - static_cast<int32_t>((oy - iWindowY) * YSiz / window);
  // The window's place (read by the clicks on the map) and the events' places are kept
  // even when nobody looks; the picture is not made then.
  if (IsDisplayUnwatched()) {
    MapEvents.UpdatePositions(MAP_VIEW_SURFACE);
    return;
  }

  // The window in the base image's pixels.
  const int32_t left = static_cast<int32_t>(static_cast<int64_t>(iWindowX) * iZoomedWidth / span);
  const int32_t bottom = static_cast<int32_t>(static_cast<int64_t>(iWindowY) * iZoomedHeight / span);
  const int greenHalf = iPixelMode == 1 ? 16 : 8, greenMask = iPixelMode == 1 ? 63 : 31;
  const int redShift = iPixelMode == 1 ? 11 : 10;
  // Pixels skipped below stay 0, which BlitWithEvents later turns into opaque black.
  std::fill(Picture.begin(), Picture.end(), 0);
  // The fog square of a pixel is its column's plus its row's: both are found once for
  // the whole picture rather than once a pixel.
  auto world = [](int64_t map) { return static_cast<float>(map) * 100.0f / 1024.0f - 50.0f; };
  const int32_t n = iSide;
  const int64_t fogCells = static_cast<int64_t>(IsDiscovered.size());
  // -1 marks a column with nothing to draw, either off the image or off the fog grid. The pixel
  // loop relies on it and does not test imageCol again.
  FogColumns.assign(static_cast<size_t>(XSiz), -1);
  for (int32_t px = 0; px < XSiz; ++px) {
    const int32_t imageCol = left + px;
    if (imageCol < 0 || imageCol >= iZoomedWidth) continue;
    const float fx = (world(iWindowX + static_cast<int64_t>(px) * window / XSiz) + 50.0f) * 8.0f / 100.0f;
    if (fx >= 0.0f && fx < 8.0f * n) FogColumns[px] = static_cast<int64_t>(fx);
  }
  for (int32_t py = 0; py < YSiz; ++py) {
    // `bottom` counts from the map's low edge and image rows from the top. With 156 image rows,
    // bottom 7 and a picture of 78, the last picture row reads image row 155 - 7 = 148.
    const int32_t imageRow = iZoomedHeight - 1 - (bottom + YSiz - 1 - py);
    if (imageRow < 0 || imageRow >= iZoomedHeight) continue;
    const int64_t mapY = iWindowY + static_cast<int64_t>(YSiz - 1 - py) * window / YSiz;
    const float fy = (world(mapY) + 50.0f) * 4.0f / 100.0f;
    if (!(fy >= 0.0f) || fy >= 4.0f * n) continue;
    const int64_t fogRow = static_cast<int64_t>(fy) * 8 * n;
    for (int32_t px = 0; px < XSiz; ++px) {
      const int32_t imageCol = left + px;
      if (FogColumns[px] < 0) continue;
      const int64_t fog = fogRow + FogColumns[px];
      if (fog >= fogCells || !IsDiscovered[fog]) continue;
      uint16_t c = Image[static_cast<size_t>(imageRow) * iZoomedWidth + imageCol];
      if (!InSight[fog]) {
        // Explored ground out of sight is halved and lifted by a quarter of the range, which greys
        // it: red 31 becomes 23 and red 0 becomes 8. The sums stay within their bits.
        const int red = (c >> redShift & 31) / 2 + 8;
        const int green = (c >> 5 & greenMask) / 2 + greenHalf;
        const int blue = (c & 31) / 2 + 8;
        c = static_cast<uint16_t>(red << redShift | green << 5 | blue);
      }
      Picture[static_cast<size_t>(py) * XSiz + px] = c;
    }
  }
  PRIMITIVE_2D p = PrimitiveOn(Picture, XSiz, YSiz, iPixelMode);
  if (!IsNetworkGame()) DrawAnthills();
  // The view's outline is left out once the window covers three quarters of the level or more, and
  // when another view than the surface is open.
  if (surface && iZoom < 768) {
    SOMMET_GOURAUD v[4];
    for (int i = 0; i < 4; ++i) WorldToMinimap(Trapezoid[i][0] - 50.0f, Trapezoid[i][1] - 50.0f, &v[i].x, &v[i].y);
    FillBlended(p, v, 4, 0, 0, 255, 128);
  }
  const uint16_t red = iPixelMode == 1 ? 0xF800 : 0x7C00;
  static const int32_t kCross[5][2] = {{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (const auto& d : kCross) PutPixel(Picture, XSiz, YSiz, iMarkerX + d[0], iMarkerY + d[1], red);
  if (lpCameraSarvek) {
    const float a = 3.14159265f - lpCameraSarvek->fHeading;
    PutPixel(Picture, XSiz, YSiz, iMarkerX + static_cast<int32_t>(std::cos(a) * 16.0f),
             iMarkerY + static_cast<int32_t>(std::sin(a) * 8.0f), red);
  }
  DrawUnits();
  if (IsNetworkGame())
    if (const C_REINFORCEMENT_BRANCHES* branches = GetNetworkLevelModules().lpReinforcements)
      DrawReinforcementBranches(*branches);
  DrawCrossings(level);
  // Comes after the window is placed; the branch for an unwatched display does the same, so the
  // marks' places follow the window either way.
  MapEvents.UpdatePositions(MAP_VIEW_SURFACE);
}

void Minimap::DrawAnthills() {
  if (!lpTheAnthills) return;
  PRIMITIVE_2D p = PrimitiveOn(Picture, XSiz, YSiz, iPixelMode);
  for (int32_t camp = 0; camp < C_AH_THE_ANTHILLS::NB_CAMPS; ++camp) {
    const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp);
    if (!anthill) continue;
    const float wx = static_cast<float>(anthill->iMapX) * 100.0f, wy = static_cast<float>(anthill->iMapY) * 100.0f;
    // Anthills on unexplored ground stay hidden, the player's own included.
    if (!IsFogExplored(wx, wy)) continue;
    int32_t x, y;
    WorldToMinimap(wx, wy, &x, &y);
    SOMMET_GOURAUD v[3] = {{x, y - 5, 0, 0, 0, 0}, {x + 5, y + 5, 0, 0, 0, 0}, {x - 5, y + 5, 0, 0, 0, 0}};
    if (camp == CampJoueur)
      FillBlended(p, v, 3, 0, 255, 0, 128);
    else if (CampsAllied(CampJoueur, camp))
      FillBlended(p, v, 3, 0, 0, 255, 128);
    else
      FillBlended(p, v, 3, 255, 0, 0, 128);
  }
}

// Decides whether an object gets a dot. Armies' members, the dead and groups inside an anthill get
// none, and a unit that is not the player's must be in sight, not just on explored ground.
// `bright` is written only when the answer is true.
bool Minimap::IsMapDot(const ObjetMonde* object, int32_t* relation, bool* bright) const {
  if (!object || object->lpArmy || !object->lpGroup || object->mort) return false;
  const GroupeDravonel* group = object->lpGroup;
  if (group->iSituation >= 1) return false;
  *relation = object->GetRelationToPlayer();
  if (*relation < 0) return false;
  if (*relation != 0 && !IsFogInSight(object->vCurrentPos[0], object->vCurrentPos[1])) return false;
  // The action's index is checked against its range before it is used on Actions.
  const bool specific = *relation == 0 && group->iCurrentAction >= 0 && group->iCurrentAction < NB_ORDER_LEVELS &&
                        group->Actions[group->iCurrentAction].code == ORDER_SPECIFIC;
  *bright = (object->lpIcon && object->lpIcon->IsHighlighted()) || specific;
  return true;
}

void Minimap::DrawUnits() {
  PRIMITIVE_2D p = PrimitiveOn(Picture, XSiz, YSiz, iPixelMode);
  const uint16_t white = MakeColor16(iPixelMode, 255, 255, 255);
  for (ObjetMonde* object : ObjetMondeTable) {
    int32_t relation = 0;
    bool bright = false;
    if (!IsMapDot(object, &relation, &bright)) continue;
    const GroupeDravonel* group = object->lpGroup;
    const float wx = object->vCurrentPos[0], wy = object->vCurrentPos[1];
    const uint16_t colour = UnitColour(relation, bright);
    int32_t x, y;
    WorldToMinimap(wx, wy, &x, &y);
    // Prey and predators are drawn as a 5 x 5 diagonal cross, other units as a 2 x 2 square.
    if (relation == UNIT_PREY_PRED) {
      Line(p, x - 2, y - 2, x + 2, y + 2, colour);
      Line(p, x - 2, y + 2, x + 2, y - 2, colour);
    } else {
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) PutPixel(Picture, XSiz, YSiz, x + dx, y + dy, colour);
    }
    // A recent attack takes the frame before selection does, so a selected unit under attack shows
    // the alarm colour.
    if (object->WasAttackedRecently()) {
      Outline(p, x - 1, y - 1, x + 2, y + 2, 0xF811);
    } else {
      bool selected = object->lpIcon && object->lpIcon->bSelected;
      // A unit may be selected through its army, whose icon then carries the flag; the lookup can
      // fail, so its result is tested.
      if (!selected && group->iArmyID != WORLD_ID_NONE)
        if (ObjetMonde* army = GetObjetMonde(group->iArmyID)) selected = army->lpIcon && army->lpIcon->bSelected;
      if (selected) Outline(p, x - 1, y - 1, x + 2, y + 2, white);
    }
  }
}

// An exhausted branch is black whoever holds it. Otherwise it is white without an owner, green for
// the player and allies, and red for the rest.
void ReinforcementBranchColour(const C_REINFORCEMENT_BRANCH& branch, uint8_t* r, uint8_t* g, uint8_t* b) {
  *r = *g = *b = 0;
  if (branch.IsExhausted()) return;
  if (branch.iOwner < 0)
    *r = *g = *b = 255;
  else if (branch.iOwner == CampJoueur || CampsAllied(CampJoueur, branch.iOwner))
    *g = 255;
  else
    *r = 255;
}

void Minimap::DrawReinforcementBranches(const C_REINFORCEMENT_BRANCHES& branches) {
  PRIMITIVE_2D p = PrimitiveOn(Picture, XSiz, YSiz, iPixelMode);
  p.iRayon = 5;
  p.iSegments = 16;
  for (int32_t i = 0; i < branches.GetCount(); ++i) {
    const C_REINFORCEMENT_BRANCH* branch = branches.GetBranch(i);
    if (!branch || !IsFogExplored(branch->fX, branch->fY)) continue;
    uint8_t r, g, b;
    ReinforcementBranchColour(*branch, &r, &g, &b);
    p.dwCouleur = MakeColor16(iPixelMode, r, g, b);
    WorldToMinimap(branch->fX, branch->fY, &p.x0, &p.y0);
    DrawCircle(&p);
  }
}

void Minimap::DrawCrossings(const Niveau& level) {
  if (Crossings.empty() || level.iSize <= 0) return;
  PRIMITIVE_2D p = PrimitiveOn(Picture, XSiz, YSiz, iPixelMode);
  // A quarter of a cell's height when the level fills the screen above the panel, in whole pixels:
  // 480 rows and a side of 32 give 480 / 32 / 4 = 3.
  p.iRayon = (ControleScreenHeight() - CONTROL_PANEL_HEIGHT) / level.iSize / 4;
  p.iSegments = 16;
  p.dwCouleur = iPixelMode == 1 ? 0x07FF : 0x03FF;
  for (const S_POINT3& c : Crossings) {
    if (!IsFogExplored(c.x, c.y)) continue;
    WorldToMinimap(c.x, c.y, &p.x0, &p.y0);
    DrawCircle(&p);
  }
}

void Minimap::Blit(int32_t x, int32_t y) { BlitWithEvents(Picture, MAP_VIEW_SURFACE, x, y); }

void Minimap::BlitWithEvents(const std::vector<uint16_t>& picture, int32_t view, int32_t x, int32_t y) {
  // Kept even when nobody looks, because JumpCameraTo subtracts this corner from a click's
  // position.
  iScreenX = x, iScreenY = y;
  if (IsDisplayUnwatched()) return;
  // The marks are drawn on a copy. The picture itself is redrawn only every few frames, and marks
  // drawn straight into it would pile up between two redraws.
  Scratch = picture;
  MapEvents.SetPicture(Scratch.data(), XSiz, YSiz);
  MapEvents.DrawAll(view);
  Portrait.Affiche(picture.data(), Scratch.data(), XSiz, YSiz);
  // The screen lets the 3D frame through a 0 pixel: the map's black (unexplored ground,
  // the border) goes out as the darkest blue so that the map stays opaque.
  // Written without a branch so that it is done by blocks of pixels.
  uint16_t* pixels = Scratch.data();
  // For a 0 pixel the comparison gives 1, whose negative is 0xFFFF, so the pixel becomes 1. For
  // any other pixel the mask is 0 and the value is unchanged.
  for (size_t i = 0, n = Scratch.size(); i < n; ++i)
    pixels[i] = static_cast<uint16_t>(pixels[i] | (kOpaqueBlack & -static_cast<uint16_t>(pixels[i] == 0)));
  if (!lpScreen || !(lpScreen->dwEtat & SCREEN_MODE_SET)) return;
  const BLOCK_BUFFER block = {Scratch.data(), XSiz, YSiz, x, y};
  lpScreen->AfficheBuffer(&block);
}

// ---------------------------------------------------------------------------------
// The frame step

void Minimap::MoveZoom(int32_t maxZoom) {
  // One step for each full 50 ms carried over. With a side of 64 iZoomStep is 128, so a speed of 1
  // moves the target by 32 a step; 120 ms makes two steps, and Update keeps the other 20.
  for (int32_t t = iCarriedMs; t >= 50; t -= 50) ZoomDest += iZoomSpeed * iZoomStep / 4;
  // The lower limit is applied last, so it wins should maxZoom fall below it.
  ZoomDest = std::max(std::min(ZoomDest, maxZoom), iMinZoom);
  iPreviousZoom = iZoom;
  // Covers half the remaining distance each frame: from 512 towards 1000 it goes 756, 878, 939.
  // The division truncates, so the zoom comes to rest one short of its target, and Update stops
  // rebuilding once it no longer moves.
  iZoom += (ZoomDest - iZoom) / 2;
}

void Minimap::Update(int ms) {
  const bool surface = GetCurrentState() == STATE_SURFACE;
  const bool wholeMap = surface && bWholeMap;
  // The back buffer is locked only around what draws on it, so that a flip copies
  // only the rows drawn on.
  if (!lpScreen || !(lpScreen->dwEtat & SCREEN_MODE_SET) || lpScreen->iLock) return;
  // Reached only when the screen is ready and unlocked, so time spent before that is dropped and
  // not caught up.
  iCarriedMs += ms;
  ++dwFrame;
  if (surface) ComputeTrapezoid();
  // A rebuild of the image sets dwFrame back to 0, so while the zoom is moving the next fog pass
  // waits until eight frames after the last rebuild.
  if (dwFrame % 8 == 0 && FogOfWarOption) UpdateVisibility();
  MapEvents.Update();
  const int32_t tab = ihm ? ihm->iCurrentTab : -1;
  if (!IsNetworkGame() && dwFrame % 64 == 0 && (wholeMap || tab == 0)) {
    BuildZoneRectangles();
    bImageDirty = 1;
  }
  if (wholeMap && lpScreen->LockBack()) {
    DrawWholeMap();
    lpScreen->UnlockBack();
  }
  Niveau* level = CurrentLevel();
  if (tab == 0 && level && level->iSize > 0) {
    // The limit leaves room for the three-cell margins on both sides: with a side of 64 it is 927,
    // the window 59328 units, and the upper bound in DrawSurfaceMap 3136, just above its lower
    // one.
    MoveZoom(1023 - 6144 / level->iSize);
    if (iZoom != iPreviousZoom || bImageDirty || iSide != level->iSize) {
      BuildImage(*level);
      // BuildImage has reset the window's corner; frame 0 passes the test below, so the surface
      // map is drawn at once and places the window again.
      dwFrame = 0;
    }
    if (dwFrame % 4 == 0 || bImageDirty) {
      level->OldUnknownArea = level->UnknownArea;
      DrawSurfaceMap(*level);
    }
    bImageDirty = 0;
  }
  if (!IsNetworkGame() && lpCameraSarvekliere && lpCameraSarvekliere->iMode == CameraSarvekliere::MODE_WHOLE_ANTHILL &&
      GetCurrentState() == STATE_ANTHILL && Ihm::GetCurrentAnthill() == CampJoueur && lpTheAnthills)
    if (const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(CampJoueur))
      if (lpScreen->LockBack()) {
        // The buffer may be missing even after a successful lock, and the unlock below has to run
        // in either case.
        if (auto* buffer = static_cast<uint16_t*>(lpScreen->GetBuffer())) {
          const uint16_t dots[NB_MAXIMAP_COLOURS] = {UnitColours[0], UnitColours[1], UnitColours[4]};
          std::vector<C_AH_ANTHILL::S_MAXIMAP_INSECT> insects;
          anthill->GetMaxiMapInsects(insects);
          // The pitch comes in bytes and is halved because the buffer is addressed in 16-bit
          // pixels.
          DrawMaxiMapInsects(insects, *lpCameraSarvekliere, buffer, static_cast<int32_t>(lpScreen->GetPitch() / 2),
                             lpScreen->GetWidth(), lpScreen->GetHeight(), dots);
        }
        lpScreen->UnlockBack();
      }
  UpdateAnthillMapStep(tab);
  Portrait.Update(iCarriedMs);
  // Keeps the part below 50 ms for the next frame. It has to follow MoveZoom and the portrait,
  // which both read the full amount.
  iCarriedMs %= 50;
}

// ---------------------------------------------------------------------------------
// Saved games

namespace {
// The zooms a save gives are those the map can stand at, or the save is refused.
bool SavedZoomsFit(C_SAVELOAD& s, int32_t zoom, int32_t zoomAH) {
  if (Within(zoom, Minimap::LEAST_ZOOM, Minimap::FIRST_ZOOM) &&
      Within(zoomAH, Minimap::LEAST_AH_ZOOM, Minimap::MOST_AH_ZOOM))
    return true;
  s.Refuse("Probleme: zoom de minimap sauve invalide: " + std::to_string(zoom) + ", " + std::to_string(zoomAH) + "\n");
  return false;
}
}  // namespace

namespace {
// After the map, the invasion alert's count of enemies from its last update, its clock,
// and the time from the marks' last update to the save (-1 none yet): a loaded game
// tells of an invasion already under way no more than the saved one would, and its
// marks age on as the saved game's. Older saves end before them and start afresh.
// What the fog pass last showed in sight, after the invasion alert: the disks revealed
// since the pass began, as many as the world has groups and anthills at most. The map
// of a loaded game shows in sight what the saved game's did until its next pass, which
// comes a few frames on; a save made before the disks went shows nothing in sight until
// then, as it did. The network digest leaves them out: what a machine sees is its own.
int SaveLoadSightDisks(C_SAVELOAD& s, C_FILE_CHUNKED* stream, Minimap* map) {
  constexpr int32_t MOST_DISKS = 9000;
  std::vector<std::array<int32_t, 3>> disks;
  if (map && !(s.IsSaving() && s.bDigest)) disks = map->SightDisks;
  int32_t count = static_cast<int32_t>(std::min<size_t>(disks.size(), MOST_DISKS));
  // A count, then three 32-bit numbers (12 bytes) for each disk.
  if (s.IsSaving()) return s.Scratch(&count, 4) + s.Scratch(disks.data(), count * 12);
  if (stream->Failed() || stream->BytesLeftInChunk() == 0) return 0;
  s.Scratch(&count, 4);
  if (stream->Failed()) return 0;
  // Checked before the resize, so a damaged count cannot ask for a huge block of memory or a
  // negative size.
  if (!Within(count, 0, MOST_DISKS)) {
    s.Refuse("Probleme: minimap sauvee avec " + std::to_string(count) + " disques en vue\n");
    return 0;
  }
  disks.resize(static_cast<size_t>(count));
  s.Scratch(disks.data(), count * 12);
  if (stream->Failed()) return 0;
  // Every disk is checked before a single one is shown, so a refused save leaves the sight as it
  // was. The bounds also keep RevealDisk's sums far from overflow.
  for (const auto& [a, b, d] : disks)
    if (!Within(a, -(1 << 20), 1 << 20) || !Within(b, -(1 << 20), 1 << 20) || !Within(d, 0, 64)) {
      s.Refuse("Probleme: minimap sauvee avec un disque en vue invalide\n");
      return 0;
    }
  // The disks have been read to keep the stream in step, and are then dropped when there is no map
  // or the game is on a network.
  if (!map || IsNetworkGame()) return 0;
  map->ShowInSight(disks);
  return 0;
}

int SaveLoadInvasionAlert(C_SAVELOAD& s, C_FILE_CHUNKED* stream, C_TheMapEvents* events) {
  int32_t alert[3] = {events ? events->iLastEnemies : 0, events ? events->iAlertMs : 0, -1};
  // With an update behind it the gap is the time since then. A loaded game that has not updated
  // yet passes on the gap it was loaded with, so saving again at once does not lose it.
  if (events && events->iLastUpdate != -1)
    alert[2] = std::max(0, static_cast<int32_t>(Time.GetNow()) - events->iLastUpdate);
  else if (events)
    alert[2] = events->iResumeSince;
  // The network digest leaves them out: the time since the last update is this
  // machine's own frame clock.
  if (s.IsSaving() && s.bDigest) alert[0] = alert[1] = 0, alert[2] = -1;
  if (s.IsSaving()) return s.Scratch(alert, sizeof alert);
  if (stream->Failed() || stream->BytesLeftInChunk() == 0) return 0;
  s.Scratch(alert, sizeof alert);
  if (stream->Failed()) return 0;
  if (alert[0] < 0 || alert[1] < 0 || alert[2] < -1) {
    s.Refuse("Probleme: alerte d'invasion sauvee invalide: " + std::to_string(alert[0]) + ", " +
             std::to_string(alert[1]) + "\n");
    return 0;
  }
  if (events) {
    // The four fields are handed to Remember while they still hold their old values, so these
    // calls must stay ahead of the assignments.
    s.Remember(&events->iLastEnemies, 4);
    s.Remember(&events->iAlertMs, 4);
    s.Remember(&events->iLastUpdate, 4);
    s.Remember(&events->iResumeSince, 4);
    events->iLastEnemies = alert[0];
    events->iAlertMs = alert[1];
    // A time on the saving machine's clock means nothing here, so the last update goes back to
    // none and iResumeSince carries the elapsed time.
    events->iLastUpdate = -1;
    events->iResumeSince = alert[2];
  }
  return 0;
}
}  // namespace

// One routine for both directions, so the order of the calls is the format of the save: width,
// height, explored cells, the two zoom targets, the alert, the disks.
int Minimap::MiniMap__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* map = static_cast<Minimap*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  int32_t w = map->XSiz, h = map->YSiz;
  int bytes = s.Raw(&w, 4);
  bytes += s.Raw(&h, 4);
  if (s.IsLoading()) {
    if (stream->Failed()) return 0;
    // The number of cells that follows depends on these sizes, so a mismatch is refused before any
    // cell is read.
    if (w != map->XSiz || h != map->YSiz) {
      s.Refuse("Probleme: minimap sauvee de " + std::to_string(w) + " x " + std::to_string(h) + ", celle du jeu " +
               std::to_string(map->XSiz) + " x " + std::to_string(map->YSiz) + "\n");
      return 0;
    }
  }
  // The save keeps the first W x H x 32 cells; a larger level's grids keep the rest.
  bytes += s.Raw(map->IsDiscovered.data(), map->XSiz * map->YSiz * 32);
  // The zooms pass through locals, so a value out of range is refused without ever reaching the
  // map.
  int32_t zoom = map->ZoomDest, zoomAH = map->ZoomDestAH;
  bytes += s.Scratch(&zoom, 4);
  bytes += s.Scratch(&zoomAH, 4);
  if (s.IsLoading() && !stream->Failed() && SavedZoomsFit(s, zoom, zoomAH)) {
    s.Remember(&map->ZoomDest, 4);
    s.Remember(&map->ZoomDestAH, 4);
    map->ZoomDest = zoom;
    map->ZoomDestAH = zoomAH;
  }
  bytes += SaveLoadInvasionAlert(s, stream, &map->MapEvents);
  return bytes + SaveLoadSightDisks(s, stream, map);
}

int cSurfaceSaveInterface::SaveLoadMinimap(C_FILE_CHUNKED* stream) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  if (InterfaceJeu) {
    Minimap& map = InterfaceJeu->MiniMap;
    const int bytes = Minimap::MiniMap__SaveLoad(stream, &map);
    // A loaded game's map shows at once at its saved zoom, its picture built: the first
    // frame neither zooms nor rebuilds, and the map keeps the pace of its updates.
    if (s.IsLoading() && !stream->Failed()) {
      // The save holds the zoom aimed at. Giving it to both fields leaves MoveZoom nothing to
      // move, and BuildImage reads iZoom, so this comes first.
      map.iZoom = map.iPreviousZoom = map.ZoomDest;
      if (const Niveau* level = CurrentLevel()) {
        map.BuildImage(*level);
        map.bImageDirty = 0;
      }
    }
    return bytes;
  }
  // Without a minimap a default record goes, all unexplored; one read is checked and
  // kept nowhere.
  int32_t w = 180, h = 78, zoom = Minimap::FIRST_ZOOM, zoomAH = 512;
  int bytes = s.Scratch(&w, 4) + s.Scratch(&h, 4);
  // The bounds are checked before w and h size the buffer below.
  if (s.IsLoading() && !stream->Failed() &&
      (w < Minimap::MIN_SIDE || w > Minimap::MAX_SIDE || h < Minimap::MIN_SIDE || h > Minimap::MAX_SIDE)) {
    s.Refuse("Probleme: minimap sauvee de " + std::to_string(w) + " x " + std::to_string(h) + "\n");
    return 0;
  }
  if (stream->Failed()) return 0;
  std::vector<uint8_t> cells(static_cast<size_t>(w) * static_cast<size_t>(h) * 32, 0);
  bytes += s.Scratch(cells.data(), static_cast<int>(cells.size()));
  bytes += s.Scratch(&zoom, 4) + s.Scratch(&zoomAH, 4);
  if (s.IsLoading() && !stream->Failed() && !SavedZoomsFit(s, zoom, zoomAH)) return 0;
  bytes += SaveLoadInvasionAlert(s, stream, nullptr);
  return bytes + SaveLoadSightDisks(s, stream, nullptr);
}

// Six numbers for each part: the four sides of its rectangle, then its x and y. SetSeasonStrip
// reads them back in this order.
bool cSurfaceSaveInterface::GetSeasonStrip(int32_t first[6], int32_t second[6]) {
  const MinimapSlot* slot = GetMiniMapControl();
  if (!slot) return false;
  for (auto [part, out] : {std::pair{slot->lpRect1, first}, std::pair{slot->lpRect2, second}}) {
    const int32_t values[6] = {part->rect.left, part->rect.top, part->rect.right, part->rect.bottom, part->x, part->y};
    std::copy(values, values + 6, out);
  }
  return true;
}

void cSurfaceSaveInterface::SetSeasonStrip(const int32_t first[6], const int32_t second[6]) {
  MinimapSlot* slot = GetMiniMapControl();
  if (!slot) return;
  for (auto [part, in] : {std::pair{slot->lpRect1, first}, std::pair{slot->lpRect2, second}}) {
    part->rect = RECT{in[0], in[1], in[2], in[3]};
    part->x = in[4];
    part->y = in[5];
  }
}

// Without the control the clock is written as zeros and false returned, so the caller never reads
// unset numbers.
bool cSurfaceSaveInterface::GetStripClock(int32_t clock[2]) {
  const MinimapSlot* slot = GetMiniMapControl();
  clock[0] = slot ? slot->iAccumulator : 0;
  clock[1] = slot ? slot->iPeriod : 0;
  return slot != nullptr;
}

void cSurfaceSaveInterface::SetStripClock(const int32_t clock[2]) {
  if (MinimapSlot* slot = GetMiniMapControl()) {
    slot->iAccumulator = clock[0];
    slot->iPeriod = clock[1];
  }
}

int32_t cSurfaceSaveInterface::GetMinimapFrame() {
  return InterfaceJeu ? static_cast<int32_t>(InterfaceJeu->MiniMap.dwFrame) : 0;
}

void cSurfaceSaveInterface::SetMinimapFrame(int32_t frame) {
  if (InterfaceJeu) InterfaceJeu->MiniMap.dwFrame = static_cast<uint32_t>(frame);
}

// ---------------------------------------------------------------------------------

// The minimap's whole frame work is its own step, run by the controller's update; the
// surface view's idle step has nothing left to add.
void MiniMapIdleStep() {}

// The same rule as in the Minimap's constructor; the two must agree, or colours made with this
// mode would not fit the map's pictures.
int cMinimapPixelMode::GetPixelMode() { return lpScreen && lpScreen->FormatPixel.iKind == 1 ? 1 : 0; }
