/*
 * Keeps a list of short-lived marks and draws each as a shape computed from its age. AddEvent
 * files a mark under the surface or the anthill view according to its point, and Update ages the
 * marks and deletes those past their kind's lifetime. UpdatePositions has to run before DrawAll,
 * because Draw uses the projected point it stores; DrawAllOnWholeMap projects anew and writes
 * straight to the screen buffer. The per-view counters hold only if marks enter through AddEvent
 * and leave through Update.
 */
#include "ui/MapEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/Sender.h"
#include "net/Reseau.h"
#include "render/Primitives2D.h"
#include "render/Screen.h"
#include "sound/SoundKernel.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "ui/InterfaceJeu.h"
#include "ui/Minimap.h"
#include "ui/WholeMap.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

C_TheMapEvents* lpTheMapEvents = nullptr;

// Indexed by kind. Kinds 2 and 3 have equal rows, as do 4 and 5, yet such marks do not merge with
// each other, because AddEvent compares kinds.
const S_MAP_EVENT_KIND MapEventKinds[MAP_EVENT_KINDS] = {
    {0, 0xFFFF, 3000, -1}, {1, 0xF800, 3000, -1}, {3, 0xF800, 3000, -1},  {3, 0xF800, 3000, -1},
    {2, 0xF800, 3000, -1}, {2, 0xF800, 3000, -1}, {4, 0xFFFF, 1000, 132},
};

namespace {

// Sent on every update while enemies are inside the player's anthill.
constexpr int32_t EVENT_ANTHILL_INVADED = 0x40022;
// The invasion marks come back no sooner than this after the last ones.
constexpr int32_t kAlertPeriodMs = 10000;

// Strictly inside the surface map; anthill coordinates lie outside it.
bool IsOnSurfaceMap(float x, float y) {
  // Without the terrain object the bounds come from the level size: 64 cells give the open range
  // -50 to 6350. With no level either, both bounds are -50 and no point counts as on the surface.
  if (sol) return sol->IsInsideMap(x, y);
  const int32_t n = lpCodageNiveau ? lpCodageNiveau->iSize : 0;
  const float end = static_cast<float>(n * 100 - 50);
  return x > -50.0f && x < end && y > -50.0f && y < end;
}

// The primitive comes by value, so what is set here does not leak into the caller's next shape.
void Circle(PRIMITIVE_2D p, int32_t radius, int32_t segments) {
  p.iRayon = radius;
  p.iSegments = segments;
  DrawCircle(&p);
}

void Segment(PRIMITIVE_2D p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
  DrawLine(&p);
}

}  // namespace

// ---------------------------------------------------------------------------------
// One event

void C_MapEvent::Set(int32_t kind, int32_t shape, int32_t x, int32_t y, uint8_t view, uint16_t colour,
                     uint16_t* picture, int32_t rowLength, int32_t height) {
  iKind = kind;
  iShape = shape;
  iAge = 0;
  iColour = colour;
  iWorldX = x, iWorldY = y;
  bView = view;
  lpPicture = picture;
  iRowLength = iWidth = rowLength;
  iHeight = height;
  // The return comes before the sound, so an event with an unknown shape stays silent until the
  // next Update removes it.
  if (shape < 0 || shape > 4) {
    bExpired = 1;
    return;
  }
  if (kind >= 0 && kind < MAP_EVENT_KINDS && MapEventKinds[kind].iSound >= 0 && lpSoundKernel)
    lpSoundKernel->PlaySound(MapEventKinds[kind].iSound, 0);
}

void C_MapEvent::UpdatePosition(int32_t view) {
  if (view != bView || !InterfaceJeu) return;
  const Minimap& map = InterfaceJeu->MiniMap;
  if (view == MAP_VIEW_SURFACE)
    map.WorldToMinimap(static_cast<float>(iWorldX), static_cast<float>(iWorldY), &iX, &iY);
  else
    map.AnthillToMinimap(static_cast<float>(iWorldX), static_cast<float>(iWorldY), &iX, &iY);
}

void C_MapEvent::Draw(int32_t view) {
  if (view != bView || bExpired || !lpPicture) return;
  DrawShape(lpPicture, iRowLength, iWidth, iHeight, iX, iY);
}

void C_MapEvent::DrawOnWholeMap() {
  if (bView != MAP_VIEW_SURFACE || bExpired || !lpScreen) return;
  int32_t x, y;
  if (!WorldToMaxiMap(static_cast<float>(iWorldX), static_cast<float>(iWorldY), &x, &y)) return;
  auto* buffer = static_cast<uint16_t*>(lpScreen->GetBuffer());
  if (!buffer) return;
  // The pitch is halved because DrawShape counts rows in 16-bit pixels, not bytes.
  DrawShape(buffer, static_cast<int32_t>(lpScreen->GetPitch() / 2), lpScreen->GetWidth(), lpScreen->GetHeight(), x, y);
}

void C_MapEvent::DrawShape(uint16_t* picture, int32_t pitch, int32_t width, int32_t height, int32_t x,
                           int32_t y) const {
  PRIMITIVE_2D p{};
  p.lpBuffer = picture;
  p.iPitch = pitch;
  p.iWidth = width;
  p.iHeight = height;
  p.dwCouleur = static_cast<uint16_t>(iColour);
  p.x0 = x, p.y0 = y;
  const int32_t a = iAge;
  // Half-size of the square and the triangle, shrinking for one second: 105 at age 0, 55 at 500,
  // then 5 from 1000 on.
  const int32_t e = a < 1000 ? (1000 - a) / 10 + 5 : 5;
  switch (iShape) {
    case 0:
      p.x0 = x - e, p.y0 = y - e, p.x1 = x + e, p.y1 = y + e;
      DrawRectangle(&p);
      break;
    case 1:
      Segment(p, x, y - e, x - e, y + e);
      Segment(p, x - e, y + e, x + e, y + e);
      Segment(p, x + e, y + e, x, y - e);
      break;
    case 2:
      // The ring closes from radius 108 to 8 in the first second, then blinks: ages 1000 to 1099
      // show it, 1100 to 1199 do not.
      if (a < 1000)
        Circle(p, (1000 - a) / 10 + 8, 32);
      else if (a % 200 < 100)
        Circle(p, 8, 8);
      break;
    case 3: {
      // Eight spokes 45 degrees apart run from radius f to 2f. The angle grows by pi per 1000 ms,
      // a full turn in two seconds, while f falls from 108 to 8 during the first.
      const float f = a < 1000 ? static_cast<float>(1000 - a) * 0.1f + 8.0f : 8.0f;
      for (int k = 0; k < 8; ++k) {
        const float angle = static_cast<float>(a) * 0.0031415927f + static_cast<float>(k) * 0.78539816f;
        const float c = std::cos(angle), s = std::sin(angle);
        Segment(p, x + static_cast<int32_t>(c * f), y + static_cast<int32_t>(s * f),
                x + static_cast<int32_t>(c * 2.0f * f), y + static_cast<int32_t>(s * 2.0f * f));
      }
      break;
    }
    // This ring grows instead: radius 4 at age 0, 9 at 500.
    case 4: Circle(p, a / 100 + 4, 32); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------
// The container

C_TheMapEvents::C_TheMapEvents() = default;

C_TheMapEvents::~C_TheMapEvents() = default;

void C_TheMapEvents::SetPicture(uint16_t* picture, int32_t width, int32_t height) {
  lpPicture = picture;
  iPictureWidth = width;
  iPictureHeight = height;
}

void C_TheMapEvents::AddEvent(int32_t kind, int32_t x, int32_t y) {
  if (GetCount() >= MAP_EVENT_MAX || kind < 0 || kind >= MAP_EVENT_KINDS) return;
  for (int32_t slot = Events.GetFirstSlot(); slot != -1; slot = Events.GetNextSlot(slot)) {
    const C_MapEvent* other = Events.C_SLOTLIST_GetPointeurOnSlot(slot);
    // The larger of the two axis distances decides, so the merge zone is a square: with a mark at
    // (100, 100), one at (124, 110) is dropped and one at (125, 100) is added.
    if (other && other->iKind == kind &&
        std::max(std::abs(other->iWorldX - x), std::abs(other->iWorldY - y)) < MAP_EVENT_MERGE)
      return;
  }
  const int32_t slot = Events.InsertElement();
  C_MapEvent* event = Events.C_SLOTLIST_GetPointeurOnSlot(slot);
  // The view counter and the last position change only once a slot is really held.
  if (!event) return;
  const uint8_t view = IsOnSurfaceMap(static_cast<float>(x), static_cast<float>(y)) ? 1 : 0;
  const S_MAP_EVENT_KIND& k = MapEventKinds[kind];
  event->Set(kind, k.iShape, x, y, view, k.wColour, lpPicture, iPictureWidth, iPictureHeight);
  ++NbEventsOfView[view];
  if (kind != MAP_EVENT_CLICK) iLastX = x, iLastY = y;
}

void C_TheMapEvents::Update() {
  const int32_t now = static_cast<int32_t>(Time.GetNow());
  // The first update starts the clock; a clock gone back (a load) gives no time. The
  // first update of a loaded game goes on from the saved game's last one.
  int32_t elapsed = iLastUpdate == -1 || now < iLastUpdate ? 0 : now - iLastUpdate;
  if (iLastUpdate == -1 && iResumeSince >= 0) elapsed = iResumeSince + (lpGlobals ? lpGlobals->iRealElapsed : 0);
  iResumeSince = -1;
  // In a network game the alert does not run, so its timer and enemy count stay frozen.
  if (!IsNetworkGame()) {
    const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(CampJoueur) : nullptr;
    const int32_t enemies = camp && camp->IA_Observator ? camp->IA_Observator->GetNbEnemiesInAnthill() : 0;
    RunInvasionAlert(elapsed, enemies);
  }
  iLastUpdate = now;
  for (int32_t slot = Events.GetFirstSlot(); slot != -1;) {
    // Taken before the deletion, so that the walk does not ask a deleted slot for its successor.
    const int32_t next = Events.GetNextSlot(slot);
    if (C_MapEvent* event = Events.C_SLOTLIST_GetPointeurOnSlot(slot)) {
      const int32_t kind = event->iKind;
      // The age is tested before this update's time is added, so a mark that crosses its limit
      // stays until the next update: with a lifetime of 3000, 2990 plus 40 gives 3030 and the mark
      // can still be drawn. The kind test also guards the table index.
      if (kind < 0 || kind >= MAP_EVENT_KINDS || event->iAge >= MapEventKinds[kind].iLifetime) event->bExpired = 1;
      event->AddTime(elapsed);
      if (event->bExpired) {
        --NbEventsOfView[event->bView ? 1 : 0];
        Events.DeleteElement(slot);
      }
    }
    slot = next;
  }
}

void C_TheMapEvents::RunInvasionAlert(int32_t elapsed, int32_t enemies) {
  // Time adds up even with no enemies, and starts from 0, so the first marks also wait for more
  // than 10 seconds.
  iAlertMs += elapsed;
  // The colony hears of an invasion when it starts or grows, not on every update while
  // it lasts, or its message would come back at every frame.
  if (enemies > 0 && enemies > iLastEnemies) {
    if (lpSender) {
      S_EVENEMENTSENT e = {EVENT_ANTHILL_INVADED, CampJoueur, 0};
      lpSender->Send(&e);
    }
    // A rise in enemies at 6000 ms sends the event but places no marks, and the timer runs on. The
    // reset comes before the anthill lookup, so it happens even when no mark can be placed.
    if (iAlertMs > kAlertPeriodMs) {
      iAlertMs = 0;
      if (C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr) {
        if (const C_AH_PATTERN_OF_PLACE* place = lpTheAnthills->GetLatticePlace(anthill->InAndOutPlaceID))
          AddEvent(1, static_cast<int32_t>(anthill->OrigineAH[0] + place->x),
                   static_cast<int32_t>(anthill->OrigineAH[1] + place->y));
        // A second mark goes to the anthill's cell on the surface, at 100 units per cell.
        AddEvent(1, anthill->iMapX * 100, anthill->iMapY * 100);
      }
    }
  }
  // Falls are recorded too: counts of 3, 1, 2 raise the alert again at the 2, while 3, 3 does not.
  iLastEnemies = enemies;
}

void C_TheMapEvents::UpdatePositions(int32_t view) {
  for (int32_t slot = Events.GetFirstSlot(); slot != -1; slot = Events.GetNextSlot(slot))
    if (C_MapEvent* event = Events.C_SLOTLIST_GetPointeurOnSlot(slot)) event->UpdatePosition(view);
}

void C_TheMapEvents::DrawAll(int32_t view) {
  for (int32_t slot = Events.GetFirstSlot(); slot != -1; slot = Events.GetNextSlot(slot))
    if (C_MapEvent* event = Events.C_SLOTLIST_GetPointeurOnSlot(slot)) {
      // The picture may have been replaced since the mark was made, so each drawing hands over the
      // current one. One width serves as row length and as drawable width, so rows must have no
      // padding.
      event->lpPicture = lpPicture;
      event->iRowLength = event->iWidth = iPictureWidth;
      event->iHeight = iPictureHeight;
      event->Draw(view);
    }
}

void C_TheMapEvents::DrawAllOnWholeMap() {
  for (int32_t slot = Events.GetFirstSlot(); slot != -1; slot = Events.GetNextSlot(slot))
    if (C_MapEvent* event = Events.C_SLOTLIST_GetPointeurOnSlot(slot)) event->DrawOnWholeMap();
}

bool C_TheMapEvents::GetLastPosition(int32_t* x, int32_t* y) const {
  // Both at -1 means no mark was recorded; the outputs are then left untouched.
  if (iLastX == -1 && iLastY == -1) return false;
  *x = iLastX, *y = iLastY;
  return true;
}
