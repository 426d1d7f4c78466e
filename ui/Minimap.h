// The minimap of the control panel and the fog of war of the surface.
//
// The minimap is a picture of the level grid, scrolled so that the outdoor camera stays
// in its middle, with the camera's view, the anthills, the crossings, the units and the
// map events on it. It also keeps the two fog grids of the surface: what the player has
// ever explored and what the player's and allied units see now; exploring ground
// discovers enemy anthills and resource zones.
//
// A fog cell is 12.5 world units wide and 25 high: the fog cell of a world point
// (x, y) is column (x + 50) x 8 / 100 and row (y + 50) x 4 / 100, and a level of N x N
// cells has 8N x 4N of them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/BMPInfo.h"
#include "surface/SurfaceSave.h"
#include "ui/MapEvents.h"

class C_FILE_CHUNKED;
class C_ICONIZED_OBJECT;
class Niveau;
class C_REINFORCEMENT_BRANCH;
class C_REINFORCEMENT_BRANCHES;
class ObjetMonde;
struct V3E_VECTOR;

// A colour packed to the pixel mode: 1 is 5-6-5, anything else 5-5-5.
uint16_t MakeColor16(int mode, int red, int green, int blue);

// One "GROUP%d" value of MINIMAP.INI: cell kinds (single kinds and ranges "a-b",
// separated by commas) ended by a colon, then the low colour and the high colour as
// six numbers 0..255 separated by commas; blanks are ignored. Sets kinds[k] to 1 for
// every listed kind. False, with nothing usable, when the text is malformed.
bool ParseMinimapGroup(const char* text, uint8_t kinds[256], uint8_t low[3], uint8_t high[3]);

// A point the minimap could not place: outside the picture or outside the map.
constexpr float MINIMAP_NO_POINT = -32000.0f;

// A reinforcement branch's colour on the maps: black once it has given all its units,
// white while nobody holds it, green held by the player or an ally, red otherwise.
void ReinforcementBranchColour(const C_REINFORCEMENT_BRANCH& branch, uint8_t* r, uint8_t* g, uint8_t* b);

class Minimap {
 public:
  enum {
    NB_UNIT_COLOURS = 5,
    NB_ZONE_COLOURS = 6,
    NB_KINDS = 256,
    NB_SHADES = 32,
    MAX_ZONE_RECTS = 512,
    FIRST_ZOOM = 1023,
    // The zooms a map can stand at: a smaller one would ask for a picture of
    // gigabytes. The anthill map's zoom has its own bounds.
    LEAST_ZOOM = 256,
    LEAST_AH_ZOOM = 1,
    MOST_AH_ZOOM = 1000,
    // Bounds of the picture's sides read from MINIMAP.INI.
    MIN_SIDE = 16,
    MAX_SIDE = 512,
  };
  // Relations to the player, the unit colours' index.
  enum { UNIT_PLAYER = 0, UNIT_DOMESTIC = 1, UNIT_ALLIED = 2, UNIT_PREY_PRED = 3, UNIT_ENNEMY = 4 };
  // Zone states, the zone colours' index.
  enum { ZONE_NEUTRAL = 0, ZONE_MINE = 1, ZONE_ALLIED = 2, ZONE_ENNEMI = 3, ZONE_FORBIDDEN = 4, ZONE_EMPTY = 5 };

  struct S_RGBA {
    uint8_t r = 255, g = 255, b = 255, a = 255;
  };
  struct S_ZONE_RECT {
    float xMin = 0.0f, yMin = 0.0f, xMax = 0.0f, yMax = 0.0f;
    S_RGBA colour;
  };
  struct S_POINT3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
  };

  // Reads MINIMAP.INI, makes the pictures and the fog grids (unexplored while the fog
  // option is on, else explored), builds the image of the current level once and
  // becomes the map events' owner. The pixel mode is the screen's.
  Minimap();
  ~Minimap();
  Minimap(const Minimap&) = delete;
  Minimap& operator=(const Minimap&) = delete;

  // The per-frame step.
  void Update(int ms);
  // Rebuilds the base image of the whole level at the current zoom.
  void BuildImage(const Niveau& level);
  // Recomputes the in-sight grid and extends the explored grid.
  void UpdateVisibility();
  // Marks a disk of fog cells seen and explored and discovers what lies under it.
  void RevealDisk(int32_t column, int32_t row, int32_t diameter);
  // InSight holds those disks alone, marked without exploring or discovering anything.
  void ShowInSight(const std::vector<std::array<int32_t, 3>>& disks);
  // The disks revealed since the last pass cleared InSight, {column, row, diameter}
  // each: a saved game keeps them, and its load sets InSight from them again.
  std::vector<std::array<int32_t, 3>> SightDisks;
  // Reveals the whole map and turns the fog option off.
  void ResetVisibility();
  // The food and material zones as rectangles coloured by their state.
  void BuildZoneRectangles();
  // Composes the W x H picture of the surface around the camera.
  void DrawSurfaceMap(const Niveau& level);
  // The composed picture with the map events and the portrait, to the screen at (x, y).
  void Blit(int32_t x, int32_t y);
  // The picture pixel of a world point (it may lie outside the picture).
  void WorldToMinimap(float x, float y, int32_t* px, int32_t* py) const;
  // The world point of a picture pixel: (x, y, 0, 0), or MINIMAP_NO_POINT in x, y and
  // w outside the picture or outside the map.
  void MinimapToWorld(int32_t px, int32_t py, float out[4]) const;
  // A click at a screen point on the picture: the camera jumps there. False when x is
  // outside the picture's horizontal extent.
  bool JumpCameraTo(int32_t sx, int32_t sy);
  // The camera trapezoid: the outdoor camera's view of the ground.
  void ComputeTrapezoid();
  // The whole map over the 3D view, into the locked back buffer.
  void DrawWholeMap();
  // The anthill map's zoom and picture while the panel shows its tab.
  void UpdateAnthillMapStep(int32_t tab);
  // Paints a place of the player's anthill in its own colour (built) or a given one
  // (under construction): rooms as squares with cut corners, corridors as strokes
  // that leave painted pixels alone. Pixels outside the picture are skipped.
  void MarkAnthillPlace(int32_t index);
  void FillAnthillPlace(int32_t index, uint16_t colour);
  // Rebuilds the anthill map's zoomed copy and redraws it.
  void RescaleImage();
  void DrawAnthillMap();
  void BlitAnthillMap(int32_t x, int32_t y);
  // The anthill-local point (x, y, z, 0) under a screen point of the anthill map.
  void AnthillMapToLocal(int32_t sx, int32_t sy, float out[4]) const;
  // The anthill map pixel of a world point of the player's anthill.
  void AnthillToMinimap(float x, float y, int32_t* px, int32_t* py) const;

  // The fog cell index of a world point; -1 off the map or past the grids' end.
  int32_t FogIndex(float x, float y) const;
  bool IsFogExplored(float x, float y) const;
  // The fog cells of the ground block at (column, row) never explored; a cell off the
  // grid counts as unexplored.
  int32_t CountUnexploredCells(int32_t column, int32_t row) const;
  bool IsFogInSight(float x, float y) const;
  // The network game's reinforcement branches on explored ground, as circles of radius
  // 5: white with no holder, green held by the player or an ally, red by another camp,
  // black once the branch has given all its units.
  void DrawReinforcementBranches(const C_REINFORCEMENT_BRANCHES& branches);
  // The same branches on the whole map, into the locked back buffer: blended circles,
  // opaque while Shift is held.
  void DrawBranchesOnWholeMap(const C_REINFORCEMENT_BRANCHES& branches, bool bright);
  // Whether a world object shows as a unit on the maps: a live group on the surface
  // that the player knows of, in sight unless it is the player's own. Gives its
  // relation to the player, and whether it is drawn bright (its icon highlighted, or
  // one of the player's groups on its specific order).
  bool IsMapDot(const ObjetMonde* object, int32_t* relation, bool* bright) const;

  // The explored grid, the sizes and the two zooms' targets in a saved game. A load
  // whose sizes differ from the running minimap's is refused.
  static int MiniMap__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  // The groups' colour for a relation to the player, brightened or not.
  uint16_t UnitColour(int32_t relation, bool bright) const;

  int32_t XSiz = 180, YSiz = 78;  // W and H
  int32_t iPixelMode = 1;
  C_TheMapEvents MapEvents;
  CBMPInfo Portrait;
  uint8_t bImageDirty = 1;
  uint8_t bSmoothing = 0;
  int32_t iMarkerX = 0, iMarkerY = 0;
  int32_t iWindowX = 0, iWindowY = 0;  // the picture window's origin, 1/1024 cell units
  std::vector<S_POINT3> Crossings;
  int32_t iNbCrossings = -1;
  uint16_t UnitColours[NB_UNIT_COLOURS] = {};
  S_RGBA ZoneColours[NB_ZONE_COLOURS];
  // Per cell kind, 32 shades of {r, g, b}.
  uint8_t GroundColours[NB_KINDS][NB_SHADES][3] = {};
  uint8_t GroundLow[NB_KINDS][3] = {};
  uint8_t GroundHigh[NB_KINDS][3] = {};
  S_ZONE_RECT ZoneRects[MAX_ZONE_RECTS];
  int32_t iNbZoneRects = 0;
  std::vector<uint16_t> Image;    // zoomed width x zoomed height
  std::vector<uint16_t> Picture;  // W x H
  std::vector<uint16_t> Scratch;  // W x H
  // One byte per fog cell; max(W x H, N x N) x 32 bytes, so that every level fits.
  std::vector<uint8_t> IsDiscovered;
  std::vector<uint8_t> InSight;
  // The fog column of each of the picture's W columns, -1 off the map.
  std::vector<int64_t> FogColumns;
  float Trapezoid[4][4] = {};
  int32_t iScreenX = 0, iScreenY = 0;
  int32_t iZoom = FIRST_ZOOM, iPreviousZoom = FIRST_ZOOM, ZoomDest = FIRST_ZOOM;
  int32_t iZoomStep = 0;
  int32_t iMinZoom = -1;
  int32_t iZoomSpeed = 0;
  int32_t iZoomedWidth = 0, iZoomedHeight = 0;
  int32_t iSide = 0;  // N of the level the image was built on
  int32_t iCarriedMs = 0;
  uint32_t dwFrame = 0;
  // MINIMAP.INI [Saison] section, at least 1: the season strip's sections.
  int32_t iSeasonSections = 1;
  // The anthill map's target zoom, kept in saved games with the surface one.
  int32_t ZoomDestAH = 512;

  // The anthill map: a 256 x 256 picture of the player's anthill (0 = empty), over
  // +-2500 world units around its origin, its zoomed copy and the composed picture.
  std::vector<uint16_t> AnthillPicture = std::vector<uint16_t>(256 * 256, 0);
  std::vector<uint16_t> AnthillZoomed;
  std::vector<uint16_t> AnthillComposed;
  int32_t iAHWindowX = 0, iAHWindowY = 0;
  int32_t iAHMarkerX = 0, iAHMarkerY = 0;
  int32_t iAHZoom = 512, iAHPreviousZoom = 512, iAHZoomStep = 0, iAHMinZoom = -1, iAHZoomSpeed = 0;
  int32_t iAHZoomedWidth = 0, iAHZoomedHeight = 0;

  uint8_t bWholeMap = 0;        // shown over the 3D view
  uint8_t bWholeMapPinned = 0;  // by its button, whatever the key

 private:
  // The picture with the map events drawn on a copy and the portraits blended, blitted
  // to the screen at (x, y).
  void BlitWithEvents(const std::vector<uint16_t>& picture, int32_t view, int32_t x, int32_t y);
  void ReadIni();
  // Grows the fog grids to hold a level of side n, new cells as the fog option says.
  void FitFogToLevel(int32_t n);
  void MoveZoom(int32_t maxZoom);
  // Every cell of InSight from there on is 0.
  size_t iInSightSetEnd = SIZE_MAX;
  // The runs of InSight the disks set since the last pass cleared it, [begin, end) each,
  // while nothing else has set any: the next pass then clears only them.
  std::vector<std::pair<size_t, size_t>> InSightRuns;
  bool bInSightRunsAll = false;
  // While set, RevealDisk only marks what is in sight: it explores and discovers nothing.
  bool bOnlySight = false;
  // What the base image was last built from, and the same for the build asked now:
  // a build from the same leaves the image as it is.
  std::vector<uint8_t> BuiltFrom, BuildKey;
  uint32_t ShadeAt(const Niveau& level, int32_t x, int32_t y) const;
  void DrawAnthills();
  void DrawUnits();
  void DrawCrossings(const Niveau& level);
  void CollectCrossings(const Niveau& level);
  // Whether it discovered anything; `pending` tells whether a zone there is left to
  // discover, its middle still unexplored.
  bool DiscoverCell(int32_t cell, bool* pending = nullptr);
  // RevealDisk's scratch: the level cells a disk crosses, in order, and the disk each
  // cell was last listed for.
  std::vector<int32_t> TouchedCells;
  std::vector<uint32_t> CellListedFor;
  uint32_t iDisk = 0;
  // Within a visibility pass a cell looked under finds nothing more until the explored
  // grid grows or something is discovered: each cell keeps the count of such changes
  // it was last looked under at. A cell with nothing left to discover finds nothing
  // more until something is discovered: it keeps the count of passes and discoveries
  // it was found so at.
  std::vector<uint64_t> CellLookedAt, CellSettledAt;
  uint64_t iExploredChanges = 0, iDiscoveries = 0;
  bool bInVisibilityPass = false;
};

// A place of the local player's anthill on the anthill map: under construction in
// pixel value 8, built in its own colour; the zoomed copy is redone when the anthill
// camera exists. Nothing for another camp's anthill or without a minimap.
void PaintAnthillMapPlace(int32_t camp, int32_t index, bool built);

// The minimap's idle step in the surface view: nothing beyond `Minimap::Update`.
void MiniMapIdleStep();

// The fog tests: false while the fog-of-war option is off; otherwise whether the
// point's fog cell is unexplored (resp. out of sight). A point off the map is both.
bool IsUnexplored(float x, float y);
// The 8 x 4 fog cells of a ground block that IsUnexplored answers true for at their
// middles, read from the grid a row at a time.
int32_t CountUnexploredInBlock(int32_t column, int32_t row);
bool IsOutOfSight(float x, float y);
// Whether something of `camp` at (x, y) is hidden from the local player: never for the
// player's own camp or near an allied anthill (2700 units); else unless one of the
// player's fighter groups stands within 100 units.
bool IsHiddenFromPlayer(float x, float y, int32_t camp);
// A princess group on its way to become a queen: its icon stays in the fog in the
// anthill view, whatever the player's troops see.
bool IsPrincessFlyingOff(const C_ICONIZED_OBJECT* object);

// The surface saves' view of the interface: the running minimap's routine (a default
// record without a minimap) and the minimap control's season strip.
class cSurfaceSaveInterface : public ISurfaceSaveInterface {
 public:
  int SaveLoadMinimap(C_FILE_CHUNKED* stream) override;
  bool GetSeasonStrip(int32_t first[6], int32_t second[6]) override;
  void SetSeasonStrip(const int32_t first[6], const int32_t second[6]) override;
  bool GetStripClock(int32_t clock[2]) override;
  void SetStripClock(const int32_t clock[2]) override;
  int32_t GetMinimapFrame() override;
  void SetMinimapFrame(int32_t frame) override;
};

// The minimap's pixel mode, which the portraits are blended for: 1 on a 5-6-5
// screen, 0 on a 5-5-5 one.
class cMinimapPixelMode : public IMinimapPixelMode {
 public:
  int GetPixelMode() override;
};
