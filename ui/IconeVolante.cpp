/*
 * Places, sizes and draws the icons that float over objects in the 3D view, and moves them between
 * a visible and a hidden list as the fog of war changes. SelectIconFrame turns the camera distance
 * into a band and a size; placement and gauges then read that band, so it must be current before
 * they run. An icon's Draw only raises an event, which its manager answers. The zone's Draw
 * applies the fog rules first and then draws the icons that are still its children. iHiddenSlot
 * ties an icon to the zone's lists: -1 while visible, otherwise its slot in the hidden list.
 */
#include "ui/IconeVolante.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "anthill/TheAnthills.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "insects/ElementGroupe.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/PanelHeight.h"
#include "render/Sprite.h"
#include "surface/Terrain.h"
#include "surface/ZoneRessource.h"
#include "ui/ControlManager.h"
#include "ui/IconsAssociations.h"
#include "ui/Ihm.h"
#include "ui/IhmControles.h"
#include "ui/Minimap.h"
#include "world/ArmeeDravonel.h"
#include "world/CampCivilized.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/IconizedObject.h"
#include "world/TheCamps.h"

uint8_t bIconsOnBorderOnly = 0;

int32_t View3DWidth() { return ControleScreenWidth(); }
int32_t View3DHeight() { return ControleScreenHeight() - CONTROL_PANEL_HEIGHT; }

namespace {

// A projection the camera could not make (behind it, degenerate) is sent far off on the
// near side, where the clamp pins it to the view's border.
float Finite(float v) {
  // NaN fails every comparison, so it needs its own test. The bound of ten million also fits an
  // int32_t, which keeps the later casts to integer defined.
  if (std::isnan(v)) return -1.0e7f;
  if (v > 1.0e7f) return 1.0e7f;
  if (v < -1.0e7f) return -1.0e7f;
  return v;
}

// Null when the parent is not an icon zone; hiding and revealing then do nothing.
ZoneIcones* ZoneOf(const IconeVolante* icon) { return dynamic_cast<ZoneIcones*>(icon->lpParent); }

}  // namespace

// ---------------------------------------------------------------------------------
// RessourceIconeVolante

RessourceIconeVolante::~RessourceIconeVolante() { delete[] Thresholds; }

// Gives one threshold to each pair of frames after setting two frames aside: 10 frames give (10 -
// 2) / 2 = 4 bands, read from d0 to d3. A missing sprite counts as 0 frames and ends up with one
// band. The old array is freed first, so the thresholds can be read again.
void RessourceIconeVolante::ReadThresholds(cIniFile& file, const char* section) {
  const int32_t frames = lpUnit ? lpUnit->iNbAtomes : 0;
  iNbThresholds = (frames - 2) / 2;
  if (iNbThresholds < 1) iNbThresholds = 1;  // every icon has a band
  delete[] Thresholds;
  Thresholds = new int32_t[static_cast<size_t>(iNbThresholds)];
  for (int32_t i = 0; i < iNbThresholds; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "d%d", i);
    Thresholds[i] = file.GetInt(section, key, 0);
  }
}

// ---------------------------------------------------------------------------------
// IconeVolante

IconeVolante::IconeVolante(ControleConteneur* parent, int32_t type, int32_t graphic, C_ICONIZED_OBJECT* object)
    : Controle(parent, type, nullptr), lpParent(parent), iGraphic(graphic), lpObject(object) {
  // The resource must be set before the size is taken, because GetSprite goes through it. A
  // graphic number out of range gets no resource here.
  if (ihm && graphic >= 0 && graphic < ihm->GetRessourceCount()) lpRessource = ihm->Ressources[graphic];
  if (const Unit* unit = GetSprite()) {
    iDX = unit->iMaxWidth;
    iDY = unit->iMaxHeight;
  }
  if (ihm && ihm->bFlyingIconsHidden) bMasked = 1;
  // The icon enters the parent's child list by itself, so the creator must neither add it again
  // nor delete it.
  if (parent) parent->AddChild(this);
  // An object with a negative icon type gets no manager here. The compass has no object at all and
  // receives its row from the zone.
  if (object && object->GetIconType() >= 0) SetManager(new C_CONTROL_MANAGER(IconRow(object->GetIconType()), this));
}

IconeVolante::~IconeVolante() {
  // The object may already point to another icon, so its link is cleared only if it still names
  // this one.
  if (lpObject && lpObject->lpIcon == this) lpObject->lpIcon = nullptr;
  if (ihm) ihm->ForgetControl(this);
}

int32_t IconeVolante::GetFrame() const { return 2 * iBand + (bHighlighted ? 1 : 0); }

const char* IconeVolante::GetInfoBulle() {
  // Another human player's group shows that player's name: player c plays camp c.
  if (IsNetworkGame() && lpObject && lpObject->lpGroup && lpObject->Camp >= 0 &&
      lpObject->Camp < lpReseau->iNbPlayers && lpObject->Camp < Reseau::MAX_PLAYERS && lpObject->Camp != CampJoueur)
    return lpReseau->Players[lpObject->Camp].szName.c_str();
  return Controle::GetInfoBulle();
}

int32_t IconeVolante::CollectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Controle** out, int32_t mode,
                                    int32_t capacity) {
  // The capacity is tested first because a match writes out[0].
  if (capacity <= 0 || bTooFar) return 0;
  bool wanted = false;
  // Mode 0 takes any icon, 1 those the player may select, 2 those whose object is an enemy of the
  // local player. Another mode matches nothing.
  switch (mode) {
    case 0: wanted = true; break;
    case 1: wanted = CanBeSelected(); break;
    case 2: wanted = lpObject && lpObject->IsEnemyOf(CampJoueur); break;
    default: break;
  }
  if (!wanted || iX < x0 - iDX || iX > x1 || iY < y0 - iDX || iY > y1) return 0;
  out[0] = this;
  return 1;
}

Controle* IconeVolante::Capture(int32_t px, int32_t py) {
  // The zone tests the point first; a plain container does not.
  if (bMasked || bTooFar || bArmyMember || !IsInside(px, py)) return nullptr;
  // Keeps where inside the icon the press fell, relative to its anchor.
  iCaptureX = px - iX;
  iCaptureY = py - iY;
  return this;
}

void IconeVolante::Draw(int32_t, int32_t) {
  if (!bMasked) RaiseEvent(CONTROL_EVENT_ICON_DRAWN);
}

void IconeVolante::DrawDragged(int32_t mx, int32_t my) {
  if (bMasked) return;
  // With the drag mark the picture sits right at the mouse; otherwise it keeps the offset iDragX,
  // iDragY from it.
  const int32_t x = bDragMark ? mx : mx - iDragX, y = bDragMark ? my : my - iDragY;
  if (lpObject && CampTypeOf(lpObject->Camp) == CAMP_HUMAN && ihm)
    DrawPicture(ihm->GetSprite(IHM_IFD), CampJoueur + 1, x, y);
  // Frame 3 is the highlighted picture of band 1 (2 x 1 + 1), so a dragged icon keeps one size
  // whatever its distance.
  DrawPicture(GetSprite(), 3, x, y);
}

// The icon leaves the visible list before it takes a hidden slot, so that it is never in both.
// Detaching does not delete it: ownership passes to the hidden list, or back to the children if no
// slot is free.
void IconeVolante::HideInFog() {
  ZoneIcones* zone = ZoneOf(this);
  if (!zone || iHiddenSlot != -1) return;
  if (ihm) ihm->ForgetControl(this);
  zone->DetachChild(this);
  iHiddenSlot = zone->AddHidden(this);
  if (iHiddenSlot == -1) zone->AddChild(this);  // no room: it stays in sight
}

void IconeVolante::RevealFromFog() {
  ZoneIcones* zone = ZoneOf(this);
  if (!zone || iHiddenSlot == -1) return;
  // The slot is given back while its number is still known; only then is iHiddenSlot reset, which
  // marks the icon as visible again.
  zone->ReleaseHidden(iHiddenSlot);
  iHiddenSlot = -1;
  zone->AddChild(this);
}

// ---------------------------------------------------------------------------------
// Projection, frame and gauges

void ProjectIcon(IconeVolante* icon, int32_t keepOffScreen) {
  if (!icon || !icon->lpObject) return;
  const float* p = icon->lpObject->vCurrentPos;
  const V3E_VECTOR point{p[0], p[1], p[2], p[3]};
  float sx = 0.0f, sy = 0.0f;
  // Each view has its own camera. If the one needed does not exist, the icon keeps its last
  // position.
  if (GetCurrentState() == STATE_ANTHILL) {
    if (!lpCameraSarvekliere) return;
    lpCameraSarvekliere->ProjectPoint(&point, &sx, &sy);
  } else {
    if (!lpCameraSarvek) return;
    lpCameraSarvek->ProjectPoint(&point, &sx, &sy);
  }
  PlaceProjectedIcon(icon, sx, sy, keepOffScreen);
}

void PlaceProjectedIcon(IconeVolante* icon, float sx, float sy, int32_t keepOffScreen) {
  sx = Finite(sx);
  sy = Finite(sy);
  const float screenW = static_cast<float>(ControleScreenWidth()), screenH = static_cast<float>(ControleScreenHeight());
  // In border-only mode an icon whose object is on the screen is only flagged; its old iX and iY
  // stay as they were.
  if (bIconsOnBorderOnly && sx > 0 && sx < screenW && sy > 0 && sy < screenH) {
    icon->bOnScreen = 1;
    return;
  }
  icon->bOnScreen = 0;
  // This test uses the whole screen, not the 3D view. A point over the control panel is therefore
  // not off screen, and goes on to be pinned above the panel.
  if (keepOffScreen && (sx < 0 || sy < 0 || sx > screenW || sy > screenH)) {
    icon->iX = static_cast<int32_t>(sx);
    icon->iY = static_cast<int32_t>(sy);
    return;
  }
  // The limits depend on the size and hot point of the current frame, so the band must have been
  // chosen before. Without a frame the icon is treated as a point.
  const AtomGraf* frame = Picture(icon->GetSprite(), icon->GetFrame());
  const float w = frame ? static_cast<float>(frame->Header.iWidth) : 0.0f;
  const float h = frame ? static_cast<float>(frame->Header.iHeight) : 0.0f;
  const float hx = frame ? static_cast<float>(frame->Header.iHotX) : 0.0f;
  const float hy = frame ? static_cast<float>(frame->Header.iHotY) : 0.0f;
  const int32_t wv = View3DWidth(), hv = View3DHeight();
  const float cx = static_cast<float>(wv / 2), cy = static_cast<float>(hv / 2);
  // Slides the point along the line to the view's centre. With the centre at (400, 300), the point
  // (-400, 100) meets x = 0 at y = 100 + 400 x 200 / 800 = 200. The anchor is then set to the hot
  // point's x, so that the picture starts at the border.
  if (sx < hx) {
    sy = sy - sx * (cy - sy) / (cx - sx);
    sx = hx;
  }
  // Works on the values the left side may already have changed, so a point beyond a corner is
  // corrected twice. The order of the four tests matters for that reason.
  if (sy < hy) {
    sx = sx - sy * (cx - sx) / (cy - sy);
    sy = hy;
  }
  // The anchor at which the picture's right edge touches the view's: with a view of 800, a width
  // of 40 and a hot point at 20, it is 780.
  const float right = hx + static_cast<float>(wv) - w;
  if (sx > right) {
    sy = sy + (cy - sy) * (sx - right) / (sx - cx);
    sx = right;
  }
  const float bottom = hy + static_cast<float>(hv) - h;
  if (sy > bottom) {
    sx = sx + (cx - sx) * (sy - bottom) / (sy - cy);
    sy = bottom;
  }
  // The divisions above can give huge or undefined values, so both are bounded again before the
  // cast.
  icon->iX = static_cast<int32_t>(Finite(sx));
  icon->iY = static_cast<int32_t>(Finite(sy));
}

void SelectIconFrame(IconeVolante* icon) {
  if (!icon) return;
  float camX = 0.0f, camY = 0.0f;
  if (GetCurrentState() == STATE_ANTHILL) {
    if (lpCameraSarvekliere) {
      camX = lpCameraSarvekliere->Position.x;
      camY = lpCameraSarvekliere->Position.y;
    }
  } else if (lpCameraSarvek) {
    camX = lpCameraSarvek->Eye.x;
    camY = lpCameraSarvek->Eye.y;
  }
  // Only the ground distance counts; the camera's height plays no part.
  const double dx = static_cast<double>(icon->fWorldX) - camX, dy = static_cast<double>(icon->fWorldY) - camY;
  const double root = std::sqrt(dx * dx + dy * dy);
  // A root too large, or NaN, fails the comparison and becomes two thousand million, which fits
  // the integer and marks the icon as too far.
  icon->iDistance = root < 2.0e9 ? static_cast<int32_t>(root) : 2000000000;
  const auto* resource = dynamic_cast<const RessourceIconeVolante*>(icon->lpRessource);
  const int32_t n = resource ? resource->iNbThresholds : 1;
  // A distance equal to a threshold belongs to the band above it; the last band
  // takes everything beyond. Read as strict intervals, a distance exactly on an inner
  // threshold would fall to the last band, and an icon passing it would flash its
  // farthest picture for a frame.
  int32_t band = 0;
  // The loop does not stop at the first match: the highest threshold reached wins, so the
  // thresholds are expected in ascending order.
  for (int32_t i = 0; i < n && resource; ++i)
    if (icon->iDistance >= resource->Thresholds[i]) band = i + 1;
  // The last threshold opens no band of its own. With 100, 300 and 600, a distance of 350 gives
  // band 2, and 650 gives 3, which is brought back to 2.
  if (band > n - 1) band = n - 1;
  if (band < 0) band = 0;
  icon->iBand = band;
  icon->bTooFar = icon->iDistance > ICON_TOO_FAR;
  // The size comes from the normal frame of the band, so highlighting an icon does not change its
  // hit area.
  const AtomGraf* frame = Picture(icon->GetSprite(), 2 * band);
  icon->iDX = frame ? frame->Header.iWidth : 0;
  icon->iDY = frame ? frame->Header.iHeight : 0;
  // Width weighs more than distance: a width of 32 at distance 500 gives 10000000 - 3200000 - 500
  // = 6799500. Up to ICON_TOO_FAR the distance cannot outweigh one pixel of width.
  icon->iDepthKey = 10000000 - icon->iDX * 100000 - icon->iDistance;
  // The sprite belongs to the resource, which icons with the same graphic share, so the current
  // frame it holds is that of the last icon treated.
  if (Unit* unit = icon->GetSprite())
    if (icon->GetFrame() < unit->iNbAtomes) unit->AtomCourant = icon->GetFrame();
}

namespace {

// The gauge sprite of the icon's band, LIFE1..4 or STRS1..4: the bands past the
// fourth use the fourth.
Unit* GaugeSprite(const IconeVolante* icon, int32_t first) {
  // Adding the band to the first number requires the four gauge sprites to be numbered in
  // sequence.
  int32_t b = icon->iBand;
  if (b < 0) b = 0;
  if (b > 3) b = 3;
  return ihm ? ihm->GetSprite(first + b) : nullptr;
}

int32_t Clamp(int32_t frame, int32_t frames) { return frame < 0 ? 0 : frame > frames - 1 ? frames - 1 : frame; }

}  // namespace

// The fuller the health, the lower the frame. With 10 frames, health 100 gives frame 0, 35 gives
// 65 x 10 / 100 = 6, and 0 gives 10, clamped to 9. An army shows the average of its groups; with
// none the value is 0, hence the last frame.
void DrawLifeGauge(IconeVolante* icon, int32_t x, int32_t y) {
  if (!icon || !icon->lpObject) return;
  Unit* gauge = GaugeSprite(icon, IHM_LIFE1);
  if (!gauge || gauge->iNbAtomes <= 0) return;
  int32_t value = 0;
  if (const GroupeDravonel* group = icon->lpObject->lpGroup) {
    value = group->iHealth;
  } else if (const ArmeeDravonel* army = icon->lpObject->lpArmy) {
    int64_t sum = 0;
    int32_t n = 0;
    for (int32_t i = 0; i < army->GetNbGroups(); ++i)
      if (const GroupeDravonel* g = army->GetGroup(i)) {
        sum += g->iHealth;
        ++n;
      }
    value = n ? static_cast<int32_t>(sum / n) : 0;
  } else {
    return;
  }
  const int32_t frames = gauge->iNbAtomes;
  if (icon->iBand == 1) x -= 2;
  // The product is computed in 64 bits and bounded before it is narrowed, so an extreme health
  // value cannot overflow.
  DrawPicture(
      gauge,
      Clamp(static_cast<int32_t>(std::clamp<int64_t>((100 - int64_t{value}) * frames / 100, -1, frames)), frames), x,
      y);
}

// Shows stress as a share of the panic level. With 8 frames, stress 30 and panic level 60, a group
// gets frame 8 x 30 / 60 = 4; at or above a positive level it gets the last frame.
void DrawStressGauge(IconeVolante* icon, int32_t x, int32_t y) {
  if (!icon || !icon->lpObject) return;
  Unit* gauge = GaugeSprite(icon, IHM_STRS1);
  if (!gauge || gauge->iNbAtomes <= 0) return;
  const int32_t frames = gauge->iNbAtomes;
  int32_t frame = 0;
  if (const GroupeDravonel* group = icon->lpObject->lpGroup) {
    const float s = group->Stress;
    const int32_t p = group->GetPanicLevel();
    if (s > static_cast<float>(p))
      frame = frames - 1;
    else if (p != 0)
      frame = Clamp(static_cast<int32_t>(std::clamp(static_cast<float>(frames) * s / static_cast<float>(p), -1.0f,
                                                    static_cast<float>(frames))),
                    frames);
    if (icon->iBand == 1) y -= 2;
  } else if (const ArmeeDravonel* army = icon->lpObject->lpArmy) {
    int32_t stress = 0, panic = 0, n = 0;
    for (int32_t i = 0; i < army->GetNbGroups(); ++i)
      if (const GroupeDravonel* g = army->GetGroup(i)) {
        // Each group's stress loses its fraction before it is summed, and the averages are whole
        // numbers too, so an army's gauge is coarser than a group's.
        stress += static_cast<int32_t>(g->Stress);
        panic += g->GetPanicLevel();
        ++n;
      }
    const int32_t s = n ? stress / n : 0, p = n ? panic / n : 0;
    if (s > p)
      frame = frames - 1;
    else if (p != 0)
      frame = Clamp(s * frames / p, frames);
    if (icon->iBand == 1) x -= 2;
  } else {
    return;
  }
  DrawPicture(gauge, frame, x, y);
}

// ---------------------------------------------------------------------------------
// The compass

void CompassDraw(Controle* owner) {
  auto* icon = dynamic_cast<IconeVolante*>(owner);
  if (!icon) return;
  const float pi = 3.14159265f;
  float a = 0.0f;
  if (GetCurrentState() != STATE_ANTHILL) {
    if (!lpCameraSarvek) return;
    // Heading 0 gives -pi, the middle of the right border. A quarter turn gives -3pi/2, raised to
    // pi/2, the middle of the bottom border.
    a = -lpCameraSarvek->fHeading - pi;
    if (a < -pi) a += 2 * pi;
  } else {
    if (!lpCameraSarvekliere) return;
    a = lpCameraSarvekliere->fTheta + 2 * pi;
  }
  // It is drawn where the previous draw placed it.
  const int32_t drawX = icon->iX, drawY = icon->iY;
  // The icon's size is taken off the view so that the picture stays inside it at the right and
  // bottom borders.
  CompassPosition(a, View3DWidth() - icon->iDX, View3DHeight() - icon->iDY, &icon->iX, &icon->iY);
  DrawPicture(icon->GetSprite(), 0, drawX, drawY);
  if (icon->b3DInfo && ihm) ihm->DrawTooltip(drawX, drawY, icon->GetInfoBulle());
}

// The angle, expected between -pi and pi, walks round the border: the top from right to left, the
// left side downwards, the bottom from left to right, then the right side upwards. Angle 0 gives x
// = 0 and y = height / 2.
void CompassPosition(float a, int32_t width, int32_t height, int32_t* outX, int32_t* outY) {
  const float pi = 3.14159265f;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // This is 2 / pi: a quarter turn covers exactly one side, whatever its length.
  const float k = 0.63661975f;
  float x = 0.0f, y = 0.0f;
  if (a >= -3 * pi / 4 && a < -pi / 4) {
    x = w - (a + 3 * pi / 4) * k * w;
    y = 0.0f;
  } else if (a >= -pi / 4 && a < pi / 4) {
    x = 0.0f;
    y = (a + pi / 4) * k * h;
  } else if (a >= pi / 4 && a < 3 * pi / 4) {
    x = (a - pi / 4) * k * w;
    y = h;
  } else {
    x = w;
    // The right side is split where the angle jumps from pi to -pi. Both halves give height / 2
    // there, so the compass does not leap.
    y = a >= 0 ? h - (a - 3 * pi / 4) * k * h : -(a + 3 * pi / 4) * k * h;
  }
  *outX = static_cast<int32_t>(x);
  *outY = static_cast<int32_t>(y);
}

void CompassRightPress(Controle*) {
  if (ihm) ihm->OnMiddleButtonUp();
}

// ---------------------------------------------------------------------------------
// ZoneIcones

ZoneIcones::ZoneIcones(ControleConteneur* parent, RessourceControle* resource)
    : ControleConteneur(parent, CONTROLE_ZONE_ICONES, resource) {
  // The child list must exist before the compass is built, because the icon's constructor adds
  // itself to it.
  CreateChildList(ZONE_NB_ICONES);
  lpHidden = SlotList_init(static_cast<int32_t>(sizeof(SLOT)), ZONE_NB_ICONES, 0);
  if (ihm && COMPASS_RESOURCE < ihm->GetRessourceCount()) {
    lpCompass = new IconeVolante(this, CONTROLE_ICONE_VOLANTE, COMPASS_RESOURCE, nullptr);
    lpCompass->SetManager(new C_CONTROL_MANAGER(COMPASS_ROW, lpCompass));
    lpCompass->ForbidSelection();
  }
}

ZoneIcones::~ZoneIcones() {
  if (lpHidden) {
    // Hidden icons are not children, so the zone has to delete them itself. The next slot is read
    // before the current icon goes.
    for (int32_t slot = lpHidden->FirstSlot; slot != -1;) {
      const int32_t next = SlotList_next(lpHidden, slot);
      delete GetHiddenIcon(slot);
      slot = next;
    }
    SlotList_destroy(lpHidden);
    lpHidden = nullptr;
  }
}

IconeVolante* ZoneIcones::GetHiddenIcon(int32_t slot) const {
  if (!lpHidden || !SlotList_isUsed(lpHidden, slot)) return nullptr;
  SLOT s;
  std::memcpy(&s, lpHidden->slots + static_cast<size_t>(slot) * sizeof(SLOT), sizeof(SLOT));
  return static_cast<IconeVolante*>(s.element);
}

int32_t ZoneIcones::AddHidden(IconeVolante* icon) {
  if (!lpHidden) return -1;
  const int32_t slot = SlotList_alloc(lpHidden);
  if (slot == -1) return -1;
  // The slot is read, changed and written back whole, so that what the allocation put in its other
  // fields survives.
  SLOT s;
  std::memcpy(&s, lpHidden->slots + static_cast<size_t>(slot) * sizeof(SLOT), sizeof(SLOT));
  s.element = icon;
  std::memcpy(lpHidden->slots + static_cast<size_t>(slot) * sizeof(SLOT), &s, sizeof(SLOT));
  return slot;
}

// Frees only the slot. The icon is neither deleted nor told, so the caller must reset iHiddenSlot
// if the icon lives on.
void ZoneIcones::ReleaseHidden(int32_t slot) {
  if (!lpHidden || !SlotList_isUsed(lpHidden, slot)) return;
  SLOT s;
  std::memcpy(&s, lpHidden->slots + static_cast<size_t>(slot) * sizeof(SLOT), sizeof(SLOT));
  s.element = nullptr;
  std::memcpy(lpHidden->slots + static_cast<size_t>(slot) * sizeof(SLOT), &s, sizeof(SLOT));
  SlotList_release(lpHidden, slot);
}

void ZoneIcones::DetachChild(Controle* child) {
  const int32_t slot = child ? child->GetIndex() : -1;
  // Skips a child that its recorded slot no longer holds, so another control's slot is not
  // released by mistake.
  if (GetChild(slot) != child) return;
  SLOT s;
  std::memcpy(&s, lpChildren->slots + static_cast<size_t>(slot) * sizeof(SLOT), sizeof(SLOT));
  s.element = nullptr;
  std::memcpy(lpChildren->slots + static_cast<size_t>(slot) * sizeof(SLOT), &s, sizeof(SLOT));
  SlotList_release(lpChildren, slot);
  child->SetIndex(-1);
}

void ZoneIcones::RemoveChild(Controle* child) {
  auto* icon = dynamic_cast<IconeVolante*>(child);
  if (icon && icon->iHiddenSlot != -1) {
    // A hidden icon is unknown to the base class, so it is removed here. Its slot number is saved
    // first, since it cannot be read from a deleted icon.
    const int32_t slot = icon->iHiddenSlot;
    if (icon == lpCompass) lpCompass = nullptr;
    delete icon;
    ReleaseHidden(slot);
    return;
  }
  if (child == lpCompass) lpCompass = nullptr;
  ControleConteneur::RemoveChild(child);
}

Controle* ZoneIcones::Capture(int32_t px, int32_t py) {
  if (bMasked) return nullptr;
  iCaptureX = px - iX;
  iCaptureY = py - iY;
  // Children are tested in coordinates relative to the zone. One that contains the point may still
  // refuse it, for instance when too far or an army member, and the search goes on to the next;
  // the first that accepts wins.
  for (int32_t slot = FirstSlot(); slot != -1; slot = NextSlot(slot))
    if (Controle* child = GetChild(slot))
      if (child->IsInside(px - iX, py - iY))
        if (Controle* hit = child->Capture(px - iX, py - iY)) return hit;
  return nullptr;
}

void ZoneIcones::Draw(int32_t ox, int32_t oy) {
  if (bMasked) return;
  // Runs before the children are drawn, so an icon whose object has just gone into the fog is not
  // shown for one more frame. A masked zone does not update its fog.
  UpdateFogVisibility();
  ControleConteneur::Draw(ox, oy);
}

const cZoneRessource* IconeVolante::GetResourceZone() const { return lpObject ? lpObject->AsResourceZone() : nullptr; }

namespace {

// Where an object stands for the fog rules: a zone's centre, any other object's position.
void FogPosition(const C_ICONIZED_OBJECT* object, const cZoneRessource* zone, float* x, float* y) {
  if (zone) {
    *x = zone->fCentreX, *y = zone->fCentreY;
    return;
  }
  *x = object->vCurrentPos[0], *y = object->vCurrentPos[1];
}

// Whether one of the army's groups stands on explored ground, by the place of its
// first member; false without groups or members.
bool ArmyTouchesExplored(const C_ICONIZED_OBJECT* object) {
  const ArmeeDravonel* army = object->lpArmy;
  if (!army) return false;
  for (int32_t i = 0; i < army->GetNbGroups(); ++i) {
    const GroupeDravonel* g = army->GetGroup(i);
    const ElementGroupe* first = g ? g->LeaderInsect() : nullptr;
    if (first && !IsUnexplored(first->x, first->y)) return true;
  }
  return false;
}

// Surface view, an icon shown: whether the fog now hides its object.
bool HiddenOnSurface(const C_ICONIZED_OBJECT* object, const cZoneRessource* zone) {
  float x, y;
  FogPosition(object, zone, &x, &y);
  // A resource zone depends on exploration alone: once its centre is explored it stays shown, even
  // out of sight. This comes before the camp test, so the camp plays no part for zones.
  if (zone) return IsUnexplored(x, y);
  if (object->Camp == CampJoueur) return false;
  // An army has members in several places, so one group on explored ground is enough to keep its
  // icon.
  if (object->lpArmy && !object->lpGroup) return !ArmyTouchesExplored(object);
  return !object->HasKindFlag(KIND_PASSAGE) && IsOutOfSight(x, y);
}

// Surface view, an icon hidden: whether its object comes back.
bool ShownOnSurface(const C_ICONIZED_OBJECT* object, const cZoneRessource* zone) {
  float x, y;
  FogPosition(object, zone, &x, &y);
  if (zone) return !IsUnexplored(x, y);
  // An anthill comes back when it is in sight, or when the player has a group inside it even if
  // the place itself is out of sight.
  if (object->HasKindFlag(KIND_ANTHILL))
    return (lpTheAnthills && lpTheAnthills->GetNbPlayerGroupsInAnthill(object->Camp) > 0) || !IsOutOfSight(x, y);
  if (object->lpArmy && !object->lpGroup) return object->Camp != CampJoueur && ArmyTouchesExplored(object);
  return !IsOutOfSight(x, y);
}

}  // namespace

// The rule for the anthill view: the player sees his own objects, those near his own side's or an
// ally's anthill, and those near one of his fighter groups. Without a civilized camp for the
// player there are no groups to see with, and the object stays hidden.
bool IsHiddenFromPlayer(float x, float y, int32_t camp) {
  if (camp == CampJoueur) return false;
  const int32_t near = lpTheAnthills ? lpTheAnthills->FindAnthillNear(x, y) : -1;
  if (near >= 0 && CampsAllied(CampJoueur, near)) return false;
  const C_CAMP_CIVILIZED* local = lpTheCamps ? lpTheCamps->GetCivilizedCamp(CampJoueur) : nullptr;
  if (!local) return true;
  for (const GroupeCombattantesDravonel* g = local->GetFirstFighterGroup(); g; g = local->GetNextFighterGroup(g)) {
    const float dx = g->vCurrentPos[0] - x, dy = g->vCurrentPos[1] - y;
    // Compares squares to avoid a root: the reach is 100. Offsets of 60 and 70 give 8500, which is
    // seen; exactly 100 away is not.
    if (dx * dx + dy * dy < 10000.0f) return false;
  }
  return true;
}

void ZoneIcones::UpdateFogVisibility() {
  if (!FogOfWarOption) return;
  const int state = GetCurrentState();
  const bool surface = state == STATE_SURFACE, anthill = state == STATE_ANTHILL;
  for (int32_t slot = FirstSlot(); slot != -1;) {
    // Hiding an icon releases its slot, so the next one is read first. The compass has no object
    // and is passed over.
    const int32_t next = NextSlot(slot);
    Controle* child = GetChild(slot);
    IconeVolante* icon = child ? child->AsIcon() : nullptr;
    const C_ICONIZED_OBJECT* object = icon ? icon->lpObject : nullptr;
    if (object) {
      const int32_t layer = object->GetLayer();
      const cZoneRessource* zone = icon->GetResourceZone();
      float x, y;
      FogPosition(object, zone, &x, &y);
      if ((surface && layer == 1 && HiddenOnSurface(object, zone)) ||
          (anthill && layer == 0 && IsHiddenFromPlayer(x, y, object->Camp)))
        icon->HideInFog();
    }
    slot = next;
  }
  if (!lpHidden) return;
  // Icons hidden by the loop above are already in this list and are examined again at once, so the
  // rules for hiding and for coming back must agree, or an icon would switch lists twice in one
  // update.
  for (int32_t slot = lpHidden->FirstSlot; slot != -1;) {
    const int32_t next = SlotList_next(lpHidden, slot);
    IconeVolante* icon = GetHiddenIcon(slot);
    const C_ICONIZED_OBJECT* object = icon ? icon->lpObject : nullptr;
    if (object) {
      const cZoneRessource* zone = icon->GetResourceZone();
      float x, y;
      FogPosition(object, zone, &x, &y);
      const int32_t layer = object->GetLayer();
      const int32_t kind = CampTypeOf(object->Camp);
      bool back;
      // The order decides: a passage comes back by exploration alone, before its camp is looked
      // at. Other objects must belong to a human or computer camp and to the layer of the current
      // view.
      if (object->HasKindFlag(KIND_PASSAGE))
        back = !IsUnexplored(x, y);
      else if (kind != CAMP_HUMAN && kind != CAMP_COMPUTER)
        back = false;
      else if (surface && layer == 1)
        back = ShownOnSurface(object, zone);
      else
        back = anthill && layer == 0 && !IsHiddenFromPlayer(x, y, object->Camp) && !IsPrincessFlyingOff(object);
      if (back) icon->RevealFromFog();
    }
    slot = next;
  }
}

// Ignores the fog rules, so while the fog option is on, the next update may hide these icons
// again.
void ZoneIcones::RevealCampIcons() {
  auto* zone = ihm ? dynamic_cast<ZoneIcones*>(ihm->FindChildByType(CONTROLE_ZONE_ICONES)) : nullptr;
  if (!zone || !zone->lpHidden) return;
  for (int32_t slot = zone->lpHidden->FirstSlot; slot != -1;) {
    const int32_t next = SlotList_next(zone->lpHidden, slot);
    IconeVolante* icon = zone->GetHiddenIcon(slot);
    if (icon && icon->lpObject) {
      const int32_t kind = CampTypeOf(icon->lpObject->Camp);
      if (kind == CAMP_HUMAN || kind == CAMP_COMPUTER) icon->RevealFromFog();
    }
    slot = next;
  }
}
