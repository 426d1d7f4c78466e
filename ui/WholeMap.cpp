/*
 * Draws the level's map large over the game view and keeps the small map of the player's anthill.
 * The large map is drawn straight into the back buffer, its square and scale coming from one
 * geometry function that the mouse and unit conversions share. The anthill map goes through
 * stages: places are painted into AnthillPicture, RescaleImage enlarges that into AnthillZoomed,
 * DrawAnthillMap cuts a window out of it into AnthillComposed and adds the marks, and
 * BlitAnthillMap shows the result. A change to one stage is seen only once the later ones have
 * run. The window and screen positions stored on the way are what the anthill coordinate
 * conversions rely on.
 */
#include "ui/WholeMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "net/Reseau.h"
#include "platform/engine3d/V3e.h"
#include "render/CameraSarvekliere.h"
#include "render/PanelHeight.h"
#include "render/Primitives2D.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "surface/NetworkModules.h"
#include "surface/Niveau.h"
#include "surface/ReinforcementBranches.h"
#include "surface/Terrain.h"
#include "ui/Controle.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// The anthill picture's square: +-2500 world units around the anthill's origin.
constexpr int32_t kAnthillSide = 256;
constexpr float kAnthillHalf = 2500.0f;
// 256 pixels over 5000 world units; one pixel is therefore 19.53125 units.
constexpr float kPixelsPerUnit = 0.0512f;
constexpr int32_t kAnthillMaxZoom = 1000;

// The square's side S, its left edge and the playable side D; false without a whole map.
bool WholeMapGeometry(int32_t* side, int32_t* left, float* d) {
  // The square fills the height above the control panel and is centred across the screen: a side
  // of 600 on a width of 800 starts at 100. When the result is false, the left edge and D may be
  // unset, so callers leave before reading them.
  const Niveau* level = sol ? sol->GetCodageTerrain() : nullptr;
  *side = ControleScreenHeight() - CONTROL_PANEL_HEIGHT;
  if (!level || *side <= 0) return false;
  *left = (ControleScreenWidth() - *side) / 2;
  *d = static_cast<float>(level->iSize * 100 - 600);
  // Callers divide by D, so a level with iSize of 6 or less, where it is zero or negative, has no
  // whole map.
  return *d > 0.0f;
}

}  // namespace

bool IsWholeMapHeldOpen() { return InterfaceJeu && bShiftKeyDown && InterfaceJeu->MiniMap.bWholeMap; }

bool MaxiMapToWorld(int32_t x, int32_t y, float* wx, float* wy) {
  int32_t side, left;
  float d;
  if (!WholeMapGeometry(&side, &left, &d)) return false;
  // World y grows upwards and screen y downwards, hence the subtraction below. With side 600, left
  // 100 and D 9400, the pixel (400, 300) is the world point (4950, 4950).
  if (x < left || x >= left + side || y < 0 || y >= side) return false;
  const float s = static_cast<float>(side);
  *wx = static_cast<float>(x - left) * d / s + 250.0f;
  *wy = d - static_cast<float>(y) * d / s + 250.0f;
  return true;
}

bool WorldToMaxiMap(float x, float y, int32_t* sx, int32_t* sy) {
  int32_t side, left;
  float d;
  if (!WholeMapGeometry(&side, &left, &d)) return false;
  // Written as a negated test so that a coordinate that is not a number is refused as well.
  if (!(x >= 250.0f && x < 250.0f + d && y >= 250.0f && y < 250.0f + d)) return false;
  const float s = static_cast<float>(side);
  *sx = left + static_cast<int32_t>((x - 250.0f) * s / d);
  *sy = side - static_cast<int32_t>((y - 250.0f) * s / d);
  return true;
}

// ---------------------------------------------------------------------------------
// The whole map

namespace {

// A primitive drawn straight into the screen's back buffer.
PRIMITIVE_2D WholeMapPrimitive(uint16_t* buffer, int32_t pixelMode) {
  // A template that callers copy or fill in; the fields not set here stay zero. The caller must
  // have checked lpScreen.
  PRIMITIVE_2D p{};
  p.lpBuffer = buffer;
  // The pitch is turned from bytes into 16-bit pixels: 1600 bytes make 800.
  p.iPitch = static_cast<int32_t>(lpScreen->GetPitch() / 2);
  p.iWidth = lpScreen->GetWidth();
  p.iHeight = lpScreen->GetHeight();
  p.b565 = pixelMode == 1 ? 1 : 0;
  return p;
}

}  // namespace

void Minimap::DrawBranchesOnWholeMap(const C_REINFORCEMENT_BRANCHES& branches, bool bright) {
  int32_t side, left;
  float d;
  // iSide is tested here because the radius below divides by it.
  if (!WholeMapGeometry(&side, &left, &d) || !lpScreen || iSide <= 0) return;
  auto* buffer = static_cast<uint16_t*>(lpScreen->GetBuffer());
  if (!buffer) return;
  const float s = static_cast<float>(side);
  PRIMITIVE_2D p = WholeMapPrimitive(buffer, iPixelMode);
  // Whole divisions, left to right: a side of 600 with iSide 100 gives 6, then a radius of 3.
  p.iRayon = side / iSide / 2;
  p.iSegments = 16;
  p.bOpacite = bright ? 255 : 128;
  for (int32_t i = 0; i < branches.GetCount(); ++i) {
    const C_REINFORCEMENT_BRANCH* branch = branches.GetBranch(i);
    if (!branch || !IsFogExplored(branch->fX, branch->fY)) continue;
    // The same primitive serves all branches: colour and centre are replaced on each turn, while
    // radius, segments and opacity stay.
    ReinforcementBranchColour(*branch, &p.bRouge, &p.bVert, &p.bBleu);
    p.x0 = left + static_cast<int32_t>(s * (branch->fX - 250.0f) / d);
    p.y0 = static_cast<int32_t>(s * (d - (branch->fY - 250.0f)) / d);
    DrawBlendedCircle(&p);
  }
}

// Later steps paint over earlier ones, so the order of the numbered steps decides what stays
// visible: units lie over zones and crossings, and map events over everything. The shift key is
// read once, so one picture never mixes the strong and the faint opacities.
void Minimap::DrawWholeMap() {
  int32_t side, left;
  float d;
  if (!WholeMapGeometry(&side, &left, &d) || !lpScreen) return;
  auto* buffer = static_cast<uint16_t*>(lpScreen->GetBuffer());
  if (!buffer) return;
  const bool bright = bShiftKeyDown != 0;
  const float s = static_cast<float>(side);
  PRIMITIVE_2D p = WholeMapPrimitive(buffer, iPixelMode);
  // Works on a copy, so the template p keeps no colour or coordinates from one line to the next.
  auto blended = [&p](int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    PRIMITIVE_2D q = p;
    q.x0 = x0, q.y0 = y0, q.x1 = x1, q.y1 = y1;
    q.bRouge = r, q.bVert = g, q.bBleu = b, q.bOpacite = a;
    DrawBlendedLine(&q);
  };
  // Unlike WorldToMaxiMap this makes no range test: a point off the map gives a position outside
  // the square, and a step that cares must clip it itself.
  auto toScreen = [&](float x, float y, int32_t* sx, int32_t* sy) {
    *sx = left + static_cast<int32_t>(s * (x - 250.0f) / d);
    *sy = static_cast<int32_t>(s * (d - (y - 250.0f)) / d);
  };
  const uint16_t white = MakeColor16(iPixelMode, 255, 255, 255);

  // 1. The frame.
  const int32_t right = left + side - 1, bottom = side - 1;
  if (bright) {
    PRIMITIVE_2D q = p;
    q.x0 = left, q.y0 = 0, q.x1 = right, q.y1 = bottom, q.dwCouleur = white;
    DrawRectangle(&q);
  } else {
    // Without shift only the corners are marked, two strokes each: a side of 600 gives arms of 60
    // pixels.
    const int32_t arm = side / 10;
    blended(left, 0, left + arm, 0, 255, 255, 255, 128);
    blended(left, 0, left, arm, 255, 255, 255, 128);
    blended(right - arm, 0, right, 0, 255, 255, 255, 128);
    blended(right, 0, right, arm, 255, 255, 255, 128);
    blended(left, bottom, left + arm, bottom, 255, 255, 255, 128);
    blended(left, bottom - arm, left, bottom, 255, 255, 255, 128);
    blended(right - arm, bottom, right, bottom, 255, 255, 255, 128);
    blended(right, bottom - arm, right, bottom, 255, 255, 255, 128);
  }
  // 2. The camera trapezoid (its corners are world points + 50).
  {
    SOMMET_GOURAUD v[4];
    for (int i = 0; i < 4; ++i) {
      toScreen(Trapezoid[i][0] - 50.0f, Trapezoid[i][1] - 50.0f, &v[i].x, &v[i].y);
      v[i].bRouge = 0, v[i].bVert = 96, v[i].bBleu = 255, v[i].bOpacite = bright ? 192 : 128;
    }
    FillPolygonGouraud(v, 4, &p);
  }
  // 3. The reinforcement branches of a network game; otherwise the anthills and the zones.
  if (IsNetworkGame()) {
    if (const C_REINFORCEMENT_BRANCHES* branches = GetNetworkLevelModules().lpReinforcements)
      DrawBranchesOnWholeMap(*branches, bright);
  } else {
    if (lpTheAnthills)
      for (int32_t camp = 0; camp < C_AH_THE_ANTHILLS::NB_CAMPS; ++camp) {
        const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp);
        if (!anthill) continue;
        // The anthill's map position counts in steps of 100 world units: 42 becomes 4200.
        const float wx = static_cast<float>(anthill->iMapX) * 100.0f, wy = static_cast<float>(anthill->iMapY) * 100.0f;
        if (!IsFogExplored(wx, wy)) continue;
        int32_t x, y;
        toScreen(wx, wy, &x, &y);
        // A triangle pointing up, 20 pixels wide and 20 high, around the anthill's position.
        SOMMET_GOURAUD v[3] = {{x, y - 11, 0, 0, 0, 0}, {x + 10, y + 9, 0, 0, 0, 0}, {x - 10, y + 9, 0, 0, 0, 0}};
        const bool own = camp == CampJoueur, ally = !own && CampsAllied(CampJoueur, camp);
        // The player's anthill is green, an ally's blue and any other red. Ownership is settled
        // first, so the player's own never turns blue.
        for (SOMMET_GOURAUD& c : v)
          c.bRouge = own || ally ? 0 : 255, c.bVert = own ? 255 : 0, c.bBleu = ally ? 255 : 0,
          c.bOpacite = bright ? 128 : 64;
        FillPolygonGouraud(v, 3, &p);
      }
    for (int32_t i = 0; i < iNbZoneRects; ++i) {
      const S_ZONE_RECT& z = ZoneRects[i];
      // The centre alone decides: a zone whose middle is still in the fog is left out whole, even
      // if a corner has been explored.
      if (!IsFogExplored((z.xMin + z.xMax) / 2.0f, (z.yMin + z.yMax) / 2.0f)) continue;
      int32_t x0, y0, x1, y1;
      // The y axis is flipped, so the zone's yMax gives the top edge on the screen and yMin the
      // bottom one.
      toScreen(z.xMin, z.yMax, &x0, &y0);
      toScreen(z.xMax, z.yMin, &x1, &y1);
      x0 = std::max(x0, left), y0 = std::max(y0, 0), x1 = std::min(x1, right), y1 = std::min(y1, bottom);
      // A zone wholly off the map ends up with crossed edges after the clamping: one that stops 5
      // pixels before the left edge has x0 = left and x1 = left - 5.
      if (x0 > x1 || y0 > y1) continue;
      PRIMITIVE_2D q = p;
      q.x0 = x0, q.y0 = y0, q.x1 = x1, q.y1 = y1;
      q.bRouge = z.colour.r, q.bVert = z.colour.g, q.bBleu = z.colour.b, q.bOpacite = bright ? 255 : 128;
      DrawBlendedRectangle(&q);
    }
  }
  // 4. The crossings.
  {
    PRIMITIVE_2D q = p;
    // This function goes on when iSide is zero, so the divisor is held at 1 or more. The radius is
    // half that of a branch, before rounding.
    q.iRayon = side / std::max(iSide, 1) / 4;
    q.iSegments = 16;
    q.bRouge = 0, q.bVert = 255, q.bBleu = 255, q.bOpacite = bright ? 255 : 128;
    for (const S_POINT3& c : Crossings) {
      if (!IsFogExplored(c.x, c.y)) continue;
      toScreen(c.x, c.y, &q.x0, &q.y0);
      DrawBlendedCircle(&q);
    }
  }
  // 5. The units.
  for (ObjetMonde* object : ObjetMondeTable) {
    int32_t relation = 0;
    bool lit = false;
    if (!IsMapDot(object, &relation, &lit)) continue;
    const GroupeDravonel* group = object->lpGroup;
    const float wx = object->vCurrentPos[0], wy = object->vCurrentPos[1];
    const uint16_t colour = UnitColour(relation, lit);
    int32_t x, y;
    // Here the conversion that checks its range is used, so a unit outside the playable square
    // gets no dot.
    if (!WorldToMaxiMap(wx, wy, &x, &y)) continue;
    PRIMITIVE_2D q = p;
    q.dwCouleur = colour;
    if (relation == UNIT_PREY_PRED) {
      q.x0 = x - 2, q.y0 = y - 2, q.x1 = x + 2, q.y1 = y + 2;
      DrawLine(&q);
      q.x0 = x - 2, q.y0 = y + 2, q.x1 = x + 2, q.y1 = y - 2;
      DrawLine(&q);
    } else {
      q.x0 = x, q.y0 = y, q.x1 = x + 1, q.y1 = y + 1;
      // These pixels are written to the buffer directly, so each is checked against the screen's
      // size. The rectangle drawn next, from x - 1 to x + 2, closes around the four of them.
      for (int32_t yy = y; yy <= y + 1; ++yy)
        for (int32_t xx = x; xx <= x + 1; ++xx)
          if (xx >= 0 && yy >= 0 && xx < q.iWidth && yy < q.iHeight) buffer[yy * q.iPitch + xx] = colour;
      q.x0 = x - 1, q.y0 = y - 1, q.x1 = x + 2, q.y1 = y + 2;
      DrawRectangle(&q);
    }
    bool selected = object->lpIcon && object->lpIcon->bSelected;
    // A unit also counts as selected through the icon of its group's army. The army may no longer
    // be found, hence the test on the pointer.
    if (!selected && group->iArmyID != WORLD_ID_NONE)
      if (ObjetMonde* army = GetObjetMonde(group->iArmyID)) selected = army->lpIcon && army->lpIcon->bSelected;
    if (object->WasAttackedRecently() || selected) {
      q.x0 = x - 2, q.y0 = y - 3, q.x1 = x + 3, q.y1 = y + 2;
      // An attack wins over the selection: a selected unit that was hit recently gets the 0xF800
      // frame, not the white one.
      q.dwCouleur = object->WasAttackedRecently() ? 0xF800 : white;
      DrawRectangle(&q);
    }
  }
  // 6. The map events.
  MapEvents.DrawAllOnWholeMap();
}

// ---------------------------------------------------------------------------------
// The anthill map

void Minimap::FillAnthillPlace(int32_t index, uint16_t colour) {
  // Changes AnthillPicture alone; the map on the screen follows after RescaleImage.
  if (!lpTheAnthills || AnthillPicture.empty()) return;
  const C_AH_PATTERN_OF_PLACE* place = lpTheAnthills->GetLatticePlace(index);
  if (!place) return;
  // Zero stands for an empty pixel. Rooms overwrite whatever is there, while corridors fill only
  // empty pixels, so a room stays whole whichever of the two is painted first.
  auto put = [this, colour](int32_t x, int32_t y, bool onlyEmpty) {
    if (x < 0 || y < 0 || x >= kAnthillSide || y >= kAnthillSide) return;
    uint16_t& pixel = AnthillPicture[static_cast<size_t>(y) * kAnthillSide + x];
    if (!onlyEmpty || pixel == 0) pixel = colour;
  };
  auto toPixel = [](float v) { return static_cast<int32_t>((v + kAnthillHalf) * kPixelsPerUnit); };
  if (place->IsRoom()) {
    const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(CampJoueur);
    const C_AH_PLACE* built = anthill ? anthill->GetPlace(index) : nullptr;
    // A place without features is painted with a radius of 54: 54 * 0.0512 is 2.76, cut to 2, plus
    // 4 gives a half side of 6 and a square 13 pixels wide.
    const float radius = built && built->Features ? built->Features->Radius : 54.0f;
    const int32_t half = static_cast<int32_t>(radius * kPixelsPerUnit) + 4;
    const int32_t cx = toPixel(place->x), cy = toPixel(place->y);
    for (int32_t r = -half; r <= half; ++r) {
      const int32_t fromEdge = half - std::abs(r);
      // Rounds the corners: with a half side of 6, the outermost rows are 9 pixels wide, the next
      // ones 11 and the others 13.
      const int32_t cut = fromEdge == 0 ? 2 : (fromEdge == 1 ? 1 : 0);
      for (int32_t c = -half + cut; c <= half - cut; ++c) put(cx + c, cy + r, false);
    }
    return;
  }
  // A corridor: three parallel strokes each way, leaving the rooms' pixels alone.
  const C_AH_JUNCTION* a = place->GetJunction(0);
  const C_AH_JUNCTION* b = place->GetJunction(1);
  const C_AH_PATTERN_OF_PLACE* from = a ? lpTheAnthills->GetLatticePlace(a->Adjacent) : nullptr;
  const C_AH_PATTERN_OF_PLACE* to = b ? lpTheAnthills->GetLatticePlace(b->Adjacent) : nullptr;
  // A corridor has no shape of its own here; it is the line between the places at its two
  // junctions, so with either end missing nothing is painted.
  if (!from || !to) return;
  // Exactly one pixel in world units, so the three strokes lie side by side.
  constexpr float kOffset = 19.53125f;
  const float offsets[3] = {-kOffset, 0.0f, kOffset};
  // Shifting a stroke along its own direction does not widen it. Axis 0 shifts y and thickens a
  // horizontal corridor, axis 1 shifts x and thickens a vertical one.
  for (int axis = 0; axis < 2; ++axis)
    for (float o : offsets)
      for (int i = 0; i <= 120; ++i) {
        // Steps of 1/120 stay within a pixel for corridors up to about 2340 units; a much longer
        // one would show gaps.
        const float t = static_cast<float>(i) / 120.0f;
        const float x = from->x + (to->x - from->x) * t + (axis == 1 ? o : 0.0f);
        const float y = from->y + (to->y - from->y) * t + (axis == 0 ? o : 0.0f);
        put(toPixel(x), toPixel(y), true);
      }
}

// Paints the place in the colour held by its features; a place without features is left as it was.
void Minimap::MarkAnthillPlace(int32_t index) {
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  const C_AH_PLACE* place = anthill ? anthill->GetPlace(index) : nullptr;
  if (!place || !place->Features) return;
  const C_AH_ROOM_FEATURES& f = *place->Features;
  FillAnthillPlace(index, MakeColor16(iPixelMode, f.MiniMapColorR, f.MiniMapColorG, f.MiniMapColorB));
}

void Minimap::RescaleImage() {
  // -1 means that no zoom limits have been set yet.
  if (iAHMinZoom == -1) iAHMinZoom = 256, iAHZoomStep = 64;
  // The lower bound of 1 keeps the divisions below valid.
  iAHZoom = std::clamp(iAHZoom, 1, kAnthillMaxZoom);
  // A smaller zoom number gives a larger image: with XSiz 100, zoom 256 makes it 400 wide and zoom
  // 1000 makes it 102. As the maximum stays under 1024, the image is never smaller than the
  // window.
  iAHZoomedWidth = XSiz * 1024 / iAHZoom;
  iAHZoomedHeight = YSiz * 1024 / iAHZoom;
  AnthillZoomed.assign(static_cast<size_t>(iAHZoomedWidth) * iAHZoomedHeight, 0);
  for (int32_t r = 0; r < iAHZoomedHeight; ++r) {
    // AnthillPicture keeps its lowest world y in row 0, so the rows are turned over here: at a
    // height of 400, row 0 reads source row 255 and row 399 reads row 0.
    const int32_t source = (iAHZoomedHeight - 1 - r) * kAnthillSide / iAHZoomedHeight;
    for (int32_t c = 0; c < iAHZoomedWidth; ++c) {
      const int32_t column = c * kAnthillSide / iAHZoomedWidth;
      if (source >= 0 && source < kAnthillSide && column < kAnthillSide)
        AnthillZoomed[static_cast<size_t>(r) * iAHZoomedWidth + c] =
            AnthillPicture[static_cast<size_t>(source) * kAnthillSide + column];
    }
  }
  DrawAnthillMap();
}

// Takes world coordinates and gives a position in the composed window, for the window
// DrawAnthillMap last chose. The result may lie outside it, so whoever draws there must clip. At
// the origin with a zoomed width of 400 and a window at 150, px is 200 - 150 = 50.
void Minimap::AnthillToMinimap(float x, float y, int32_t* px, int32_t* py) const {
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  const float ox = anthill ? anthill->OrigineAH[0] : 0.0f, oy = anthill ? anthill->OrigineAH[1] : 0.0f;
  *px = static_cast<int32_t>((x - ox + kAnthillHalf) * static_cast<float>(iAHZoomedWidth) / 5000.0f) - iAHWindowX;
  *py = iAHZoomedHeight - 1 -
        static_cast<int32_t>((y - oy + kAnthillHalf) * static_cast<float>(iAHZoomedHeight) / 5000.0f) - iAHWindowY;
}

// The way back from a screen position, relative to the anthill's origin, which is not added. It
// depends on the place recorded by the last BlitAnthillMap and on the current window; the sizes
// are held at 1 or more for a call before the first rescale.
void Minimap::AnthillMapToLocal(int32_t sx, int32_t sy, float out[4]) const {
  const float zw = static_cast<float>(std::max(iAHZoomedWidth, 1)),
              zh = static_cast<float>(std::max(iAHZoomedHeight, 1));
  out[0] = static_cast<float>((sx + iAHWindowX - iScreenX) * 2) * kAnthillHalf / zw - kAnthillHalf;
  out[1] = static_cast<float>((iAHZoomedHeight + iScreenY - iAHWindowY - sy) * 2) * kAnthillHalf / zh - kAnthillHalf;
  // The height drops with the distance from the centre: the tangent is about 6.5, so a point 650
  // units out lies at about -100.
  out[2] = -std::sqrt(out[0] * out[0] + out[1] * out[1]) / std::tan(1.418147f);
  out[3] = 0.0f;
}

void Minimap::DrawAnthillMap() {
  if (AnthillZoomed.empty()) return;
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  const float ox = anthill ? anthill->OrigineAH[0] : 0.0f, oy = anthill ? anthill->OrigineAH[1] : 0.0f;
  const bool inAnthill = GetCurrentState() == STATE_ANTHILL;
  float cx = 0.0f, cy = 0.0f;
  bool quad = false;
  float corners[4][2] = {};
  if (lpCameraSarvekliere) {
    if (inAnthill && lpS3DEngine && lpS3DEngine->lpScene) {
      const CameraSarvekliere& cam = *lpCameraSarvekliere;
      // The height of the point the camera looks at; the screen's corners are projected onto the
      // level plane at that height.
      const float depth = cam.GetEyeHeight() - std::cos(cam.fTheta) * cam.fDistance;
      const float w = static_cast<float>(ControleScreenWidth());
      const float h = static_cast<float>(ControleScreenHeight() - CONTROL_PANEL_HEIGHT);
      const float screen[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
      for (int i = 0; i < 4; ++i) {
        V3E_VECTOR v{0.0f, 0.0f, 0.0f, 0.0f};
        V3e_Scene_Convert_2d_To_3d_z(lpS3DEngine->lpScene, screen[i][0], screen[i][1], depth, &v);
        corners[i][0] = v.x - ox, corners[i][1] = v.y - oy;
        cx += corners[i][0] / 4.0f, cy += corners[i][1] / 4.0f;
      }
      quad = true;
    } else {
      // Outside the anthill view there is no visible area to outline, so the window is centred on
      // the camera's position. With no camera at all it stays on the anthill's origin.
      cx = lpCameraSarvekliere->Position.x - ox, cy = lpCameraSarvekliere->Position.y - oy;
    }
  }
  const int32_t zw = iAHZoomedWidth, zh = iAHZoomedHeight;
  const int32_t centreX = static_cast<int32_t>((cx + kAnthillHalf) * static_cast<float>(zw) / 5000.0f);
  const int32_t centreY = zh - 1 - static_cast<int32_t>((cy + kAnthillHalf) * static_cast<float>(zh) / 5000.0f);
  const int32_t wantX = centreX - XSiz / 2, wantY = centreY - YSiz / 2;
  // The window is kept inside the zoomed image, and the marker takes up the difference. With XSiz
  // 100 and a centre at 30, the window wants to start at -20, is held at 0, and the marker moves
  // from 50 to 30.
  iAHWindowX = std::clamp(wantX, 0, std::max(zw - XSiz, 0));
  iAHWindowY = std::clamp(wantY, 0, std::max(zh - YSiz, 0));
  iAHMarkerX = XSiz / 2 + (wantX - iAHWindowX);
  iAHMarkerY = YSiz / 2 + (wantY - iAHWindowY);
  AnthillComposed.assign(static_cast<size_t>(XSiz) * YSiz, 0);
  for (int32_t y = 0; y < YSiz && iAHWindowY + y < zh; ++y)
    for (int32_t x = 0; x < XSiz && iAHWindowX + x < zw; ++x)
      AnthillComposed[static_cast<size_t>(y) * XSiz + x] =
          AnthillZoomed[static_cast<size_t>(iAHWindowY + y) * zw + iAHWindowX + x];
  // This primitive draws into the composed picture in memory, not on the screen, so its pitch is
  // simply XSiz.
  PRIMITIVE_2D p{};
  p.lpBuffer = AnthillComposed.data();
  p.iPitch = p.iWidth = XSiz;
  p.iHeight = YSiz;
  p.b565 = iPixelMode == 1 ? 1 : 0;
  // The outline of the visible area is left out from zoom 768 up, where the image is at most a
  // third larger than the window.
  if (quad && iAHZoom < 768) {
    SOMMET_GOURAUD v[4];
    for (int i = 0; i < 4; ++i) {
      // AnthillToMinimap takes the origin off, so it is added back first. The call also needs the
      // window set above.
      AnthillToMinimap(corners[i][0] + ox, corners[i][1] + oy, &v[i].x, &v[i].y);
      v[i].bRouge = 0, v[i].bVert = 0, v[i].bBleu = 255, v[i].bOpacite = 128;
    }
    FillPolygonGouraud(v, 4, &p);
  }
  auto put = [this](int32_t x, int32_t y, uint16_t c) {
    if (x >= 0 && y >= 0 && x < XSiz && y < YSiz) AnthillComposed[static_cast<size_t>(y) * XSiz + x] = c;
  };
  if (iAHMarkerX >= 0 && iAHMarkerY >= 0 && iAHMarkerX < XSiz && iAHMarkerY < YSiz) {
    static const int32_t kCross[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : kCross) put(iAHMarkerX + d[0], iAHMarkerY + d[1], 0xF000);
  }
  if (anthill)
    for (int32_t i = 0; i < C_AH_ANTHILL::NB_PLACES; ++i) {
      const C_AH_PLACE* place = anthill->GetBuiltPlace(i);
      // A built place may have no register, and a slot may hold no insect; both are passed over.
      if (!place || !place->lpInsectRegister) continue;
      const C_SLOTLIST<ObjetMonde*>& list = *place->lpInsectRegister;
      for (int32_t slot = list.GetFirstSlot(); slot != -1; slot = list.GetNextSlot(slot)) {
        ObjetMonde* const* entry = list.C_SLOTLIST_GetPointeurOnSlot(slot);
        const ObjetMonde* insect = entry ? *entry : nullptr;
        if (!insect || !insect->IsIconShown()) continue;
        // An insect without a group gets -1 and so falls to the UNIT_ENNEMY colour, like any race
        // other than 5 and 10.
        const int32_t kind = insect->lpGroup ? insect->lpGroup->iRace : -1;
        const uint16_t colour = UnitColours[kind == 5 ? UNIT_PLAYER : (kind == 10 ? UNIT_DOMESTIC : UNIT_ENNEMY)];
        int32_t x, y;
        AnthillToMinimap(insect->vCurrentPos[0], insect->vCurrentPos[1], &x, &y);
        put(x, y, colour), put(x + 1, y, colour), put(x, y + 1, colour), put(x + 1, y + 1, colour);
      }
    }
  // Comes last because the events are placed relative to the window, which may just have moved.
  MapEvents.UpdatePositions(MAP_VIEW_ANTHILL);
}

void Minimap::BlitAnthillMap(int32_t x, int32_t y) {
  // The position is recorded even when nothing is blitted, as AnthillMapToLocal reads it.
  iScreenX = x, iScreenY = y;
  // Holds until DrawAnthillMap has composed a picture of the same size as Scratch.
  if (AnthillComposed.size() != Scratch.size()) return;
  BlitWithEvents(AnthillComposed, MAP_VIEW_ANTHILL, x, y);
}

void Minimap::UpdateAnthillMapStep(int32_t tab) {
  if (tab != 1 || Ihm::GetCurrentAnthill() != CampJoueur) return;
  // One zoom step for each full 50 ms: 120 ms gives two. The loop counts on a copy and leaves
  // iCarriedMs as it is.
  for (int32_t t = iCarriedMs; t >= 50; t -= 50) ZoomDestAH += iAHZoomSpeed * iAHZoomStep / 4;
  ZoomDestAH = std::clamp(ZoomDestAH, std::max(iAHMinZoom, 1), kAnthillMaxZoom);
  iAHPreviousZoom = iAHZoom;
  // Covers half of the remaining way on each call. The division drops the remainder, so going from
  // 300 to 400 the zoom passes 350, 375 and 387 and comes to rest at 399.
  iAHZoom += (ZoomDestAH - iAHZoom) / 2;
  if (iAHZoom != iAHPreviousZoom) {
    RescaleImage();
    // Makes the test below pass, so a new zoom is not held back to the next fourth frame.
    dwFrame = 0;
  }
  if (dwFrame % 4 != 0) return;
  if (AnthillZoomed.empty()) RescaleImage();
  const bool whole = lpCameraSarvekliere && lpCameraSarvekliere->iMode == CameraSarvekliere::MODE_WHOLE_ANTHILL;
  // The picture is left as it is while the camera shows the whole anthill or the portrait is fully
  // shown.
  if (!whole && !Portrait.IsFullyShown()) DrawAnthillMap();
}

// The map shows the player's anthill alone, so places of other camps are ignored.
void PaintAnthillMapPlace(int32_t camp, int32_t index, bool built) {
  if (!InterfaceJeu || camp != CampJoueur) return;
  Minimap& map = InterfaceJeu->MiniMap;
  if (built)
    map.MarkAnthillPlace(index);
  else
    map.FillAnthillPlace(index, 8);
  // Before the anthill camera exists only AnthillPicture is updated; a later rescale takes in the
  // places painted until then.
  if (lpCameraSarvekliere) map.RescaleImage();
}
