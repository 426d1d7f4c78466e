/*
 * Draws the mouse pointer in software on the back buffer and turns mouse messages into zone
 * callbacks. While the cursor is active, a hook on the main window hands each message to Message,
 * which moves the pointer, redraws it and passes events to DispatchZones. Two save-unders are kept
 * apart, one for redraws on moves and one around each flip, each with the corner it was taken at.
 * In both, the order is save, draw, then restore before the next save, or the cursor's own pixels
 * would be saved as background.
 */
#include "ui/CurseurSouris.h"

#include <memory>

#include "core/Erreur.h"
#include "core/Globals.h"
#include "core/MainWindow.h"
#include "platform/win/Cursor.h"
#include "ui/Controle.h"

BYTE bMouseClick = 1;
int iMouseWheel = 0;

namespace {

std::unique_ptr<AtomSurface> NouvelleSurface(int w, int h) {
  ATOM_SURFACE_CREATION c{lpScreen, w > 0 ? w : 1, h > 0 ? h : 1, 1};
  return std::make_unique<AtomSurface>(&c);
}

LPDIRECTDRAWSURFACE BackBuffer() { return lpScreen ? lpScreen->GetBackBuffer() : nullptr; }

// The right and bottom edges are exclusive, so zones that share an edge never both hold the
// pointer: with x0 = 0 and x1 = 10, x = 9 is inside and x = 10 is not.
bool Dans(const ZONE_ECRAN& z, int x, int y) { return x >= z.x0 && x < z.x1 && y >= z.y0 && y < z.y1; }

int Modificateurs(WPARAM wParam) { return ((wParam & MK_CONTROL) ? 1 : 0) | ((wParam & MK_SHIFT) ? 2 : 0); }

}  // namespace

cCurseurSouris::cCurseurSouris(PakGraf* pack)
    : Unit(pack),
      iForme(0),
      bFlags(0),
      lpSauvegarde(nullptr),
      lpSauvegardeDouble(nullptr),
      lpSauvegardeFlip(nullptr),
      iHookSlot(-1),
      bActive(0),
      lpZones(nullptr) {
  // The three surfaces are the cursor's only once all of them exist.
  auto sauvegarde = NouvelleSurface(iMaxWidth, iMaxHeight);
  auto sauvegardeDouble = NouvelleSurface(2 * iMaxWidth, 2 * iMaxHeight);
  auto sauvegardeFlip = NouvelleSurface(iMaxWidth, iMaxHeight);
  // Until here the unique_ptrs own the surfaces, because the destructor does not run for an object
  // whose constructor throws. From here on the destructor deletes them.
  lpSauvegarde = sauvegarde.release();
  lpSauvegardeDouble = sauvegardeDouble.release();
  lpSauvegardeFlip = sauvegardeFlip.release();
}

cCurseurSouris::~cCurseurSouris() {
  // Comes first so that neither the window's hook nor the screen still holds this object when its
  // surfaces go.
  ActiveCurseur(0);
  delete lpSauvegarde;
  delete lpSauvegardeDouble;
  delete lpSauvegardeFlip;
}

int cCurseurSouris::SetShape(int shape) {
  // A refused shape leaves the current one in place. Both limits count: with only 10 atoms in the
  // pack, shape 10 is refused although it is below 15.
  if (shape < 0 || shape >= NB_FORMES_CURSEUR || shape >= iNbAtomes) return -1;
  iForme = shape;
  AtomCourant = shape;
  return 0;
}

// Hands the corner back through x and y because the pointer will have moved by the time the area
// is restored.
void cCurseurSouris::Sauve(AtomSurface* surface, int& x, int& y) {
  x = iCoinX;
  y = iCoinY;
  if (surface) surface->GetSurfaceData(BackBuffer(), x, y);
}

void cCurseurSouris::Restaure(AtomSurface* surface, int x, int y) {
  LPDIRECTDRAWSURFACE back = BackBuffer();
  // No colour key here, unlike in Dessine: the saved background has to cover the whole rectangle,
  // whatever its colours.
  if (surface && back) surface->AfficheSurface(back, x, y, 0);
}

void cCurseurSouris::Dessine() {
  if (!IsPointerInWindow()) return;
  AtomGraf* atom = AtomCourant >= 0 && AtomCourant < iNbAtomes ? TabAtomes[AtomCourant] : nullptr;
  LPDIRECTDRAWSURFACE back = BackBuffer();
  if (atom && atom->lpSurface && back)
    atom->lpSurface->AfficheSurface(back, iCoinX, iCoinY, atom->dwAttributs & AFFICHE_COLORKEY);
}

void cCurseurSouris::ActiveCurseur(BYTE flag) {
  if (flag && !bActive) {
    POINT p{0, 0};
    GetCursorPos(&p);
    InitPosition(p.x, p.y);
    // The hook keeps a bare pointer to this object, so it must be removed before the object dies.
    // Slot -1 means there is nothing to remove.
    iHookSlot = lpWndSarvek ? lpWndSarvek->AddHook(&cCurseurSouris::OnMouseMessage, this) : -1;
    if (!(bFlags & CURSEUR_CACHE)) {
      Sauve(lpSauvegarde, iSauveX, iSauveY);
      bSauve = true;
      Dessine();
    }
    if (lpScreen) lpScreen->SetCurseur(this);
    // A move event without a move, so that zones already under the pointer get their enter call at
    // once.
    DispatchZones(0, 0);
    // Without a mouse the corner given above is a place no one points at.
    if (!IsCursorPosKnown()) ForgetMousePosition();
    bActive = 1;
  } else if (!flag && bActive) {
    // Another cursor may have taken the screen since, and that one must stay registered.
    if (lpScreen && lpScreen->GetCurseur() == this) lpScreen->SetCurseur(nullptr);
    if (lpWndSarvek && iHookSlot >= 0) lpWndSarvek->RemoveHook(iHookSlot);
    iHookSlot = -1;
    bActive = 0;
  }
}

void cCurseurSouris::Show(BYTE flag) {
  if (flag && (bFlags & CURSEUR_CACHE)) {
    Sauve(lpSauvegarde, iSauveX, iSauveY);
    bSauve = true;
    Dessine();
    bFlags &= static_cast<BYTE>(~CURSEUR_CACHE);
  } else if (!flag && !(bFlags & CURSEUR_CACHE)) {
    // Without a valid save, for instance after PictureRedrawn, there is nothing correct to put
    // back and only the flag changes.
    if (bSauve) Restaure(lpSauvegarde, iSauveX, iSauveY);
    bSauve = false;
    bFlags |= CURSEUR_CACHE;
  }
}

void cCurseurSouris::PictureRedrawn() {
  // What the moves saved under the cursor is stale, and the cursor they drew is gone:
  // putting the save back would leave a patch of an older picture.
  bSauve = false;
}

void cCurseurSouris::DrawBeforeFlip() {
  // Outside the window the system's pointer shows where it is: the game's stays undrawn
  // rather than standing where it was last seen, or at the corner before any move.
  if ((bFlags & CURSEUR_CACHE) || !IsPointerInWindow()) return;
  // Uses its own surface and corner, so the background saved by the last move stays valid through
  // the flip.
  Sauve(lpSauvegardeFlip, iFlipX, iFlipY);
  bFlipSauve = true;
  Dessine();
}

void cCurseurSouris::RestoreAfterFlip() {
  if (bFlags & CURSEUR_CACHE) return;
  if (bFlipSauve) Restaure(lpSauvegardeFlip, iFlipX, iFlipY);
  bFlipSauve = false;
}

void cCurseurSouris::AddZone(const ZONE_ECRAN* zone) {
  if (!lpZones || !zone || lpZones->iNbZones < 0 || lpZones->iNbZones >= NB_ZONES_MAX) return;
  // The whole record is copied, state bytes included: an enter call needs bDedans to start at 0,
  // and a press needs its button byte at 0. The slot number becomes the iIndex that callbacks
  // receive.
  lpZones->Zones[lpZones->iNbZones++] = *zone;
}

// Offers one event to each zone in list order. The state bytes of a zone remember what it was last
// told, so enter, leave, press and release are sent on changes only. The zone count is read once,
// so a zone added by a callback waits for the next event.
void cCurseurSouris::DispatchZones(int event, int modifiers) {
  if (!lpZones) return;
  const int n = lpZones->iNbZones < NB_ZONES_MAX ? lpZones->iNbZones : NB_ZONES_MAX;
  for (int i = 0; i < n; ++i) {
    ZONE_ECRAN& z = lpZones->Zones[i];
    const bool dedans = Dans(z, iX, iY);
    auto appel = [&](int kind) {
      // The record lives on the stack for this one call, so a callback that needs it later must
      // copy it.
      INPUT_EVENT e{iX, iY, iX - iOldX, iY - iOldY, modifiers, i, event, kind};
      if (z.lpCallback) z.lpCallback(&e);
    };
    switch (event) {
      case 0:
        // Plain moves are sent even when the pointer is outside the zone. A zone with both flags
        // gets this call before its enter or leave.
        if (z.dwFlags & ZONE_MOUVEMENTS) appel(ZONE_KIND_MOUVEMENT);
        if (z.dwFlags & ZONE_ENTREE_SORTIE) {
          if (z.bDedans == 1 && !dedans) {
            appel(ZONE_KIND_SORTIE);
            z.bDedans = 0;
          } else if (z.bDedans == 0 && dedans) {
            appel(ZONE_KIND_DEDANS);
            z.bDedans = 1;
          }
        }
        break;
      case 1:
      case 2:
      case 3: {
        const int32_t flag = event == 1 ? ZONE_GAUCHE : event == 2 ? ZONE_DROIT : ZONE_MILIEU;
        BYTE& presse = event == 1 ? z.bGauche : event == 2 ? z.bDroit : z.bMilieu;
        if ((z.dwFlags & flag) && dedans && presse == 0) {
          appel(ZONE_KIND_DEDANS);
          presse = 1;
        }
        break;
      }
      case 4:
      case 5: {
        const int32_t flag = event == 4 ? ZONE_GAUCHE : ZONE_DROIT;
        BYTE& presse = event == 4 ? z.bGauche : z.bDroit;
        // The pointer's place is not tested: a zone that took the press gets the release even if
        // the pointer was dragged out of it meanwhile.
        if ((z.dwFlags & flag) && presse == 1) {
          appel(ZONE_KIND_DEDANS);
          presse = 0;
        }
        break;
      }
      case 6:
        if ((z.dwFlags & ZONE_MILIEU) && dedans && z.bMilieu == 1) {
          appel(ZONE_KIND_DEDANS);
          z.bMilieu = 0;
        }
        break;
      // Windows sends the double click in place of the second button down. With the pointer kept
      // inside, a zone gets down, up and double click, and the last button up finds bGauche at 0
      // and calls nothing.
      case 7:
        // Only the left button's state is touched: a right button held during the
        // double click still gets its release.
        if ((z.dwFlags & ZONE_GAUCHE) && dedans && z.bGauche == 0) {
          appel(ZONE_KIND_DEDANS);
          z.bGauche = 0;
        }
        break;
      case 8:
      case 9:
        if ((z.dwFlags & ZONE_EVENEMENTS_8_9) && dedans) appel(ZONE_KIND_DEDANS);
        break;
    }
  }
}

// The user pointer is the object given to AddHook. Thrown texts are stopped here rather than
// unwinding into the window procedure, and FatalError must not return, as no result follows it.
BYTE cCurseurSouris::OnMouseMessage(void* user, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return static_cast<cCurseurSouris*>(user)->Message(message, wParam, lParam);
  } catch (const char*) {
    LogFatal();
    FatalError();
  }
}

void cCurseurSouris::LeaveZones() {
  if (!lpZones) return;
  const int n = lpZones->iNbZones < NB_ZONES_MAX ? lpZones->iNbZones : NB_ZONES_MAX;
  for (int i = 0; i < n; ++i) {
    ZONE_ECRAN& z = lpZones->Zones[i];
    if (!(z.dwFlags & ZONE_ENTREE_SORTIE) || z.bDedans != 1) continue;
    // Cleared before the call, so a callback that dispatches events cannot cause a second leave.
    // Button bytes are left alone, so a pending release can still arrive.
    z.bDedans = 0;
    INPUT_EVENT e{iX, iY, 0, 0, 0, i, 0, ZONE_KIND_SORTIE};
    if (z.lpCallback) z.lpCallback(&e);
  }
}

BYTE cCurseurSouris::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  // A pointer outside the window stands in no zone (the last place it was seen at may
  // be a screen edge, whose zone scrolls the camera); coming back, it enters again.
  if (message == WM_MOUSELEAVE) {
    LeaveZones();
    // Makes the next move count even at the same coordinates; otherwise the zones would get no
    // enter call and the cursor would stay undrawn.
    bLeftWindow = true;
    if (bSauve && !(bFlags & CURSEUR_CACHE)) Restaure(lpSauvegarde, iSauveX, iSauveY);
    bSauve = false;
    return 1;
  }
  // WM_MOUSELEAVE lies above this range, which is why it is handled first.
  if (message < WM_MOUSEMOVE || message > WM_MOUSEWHEEL) return 1;
  if (lpGlobals) {
    lpGlobals->iLeftButton = static_cast<int32_t>(wParam & MK_LBUTTON);
    lpGlobals->iRightButton = static_cast<int32_t>(wParam & MK_RBUTTON);
  }
  const bool bouton = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONDOWN ||
                      message == WM_RBUTTONUP || message == WM_MBUTTONDOWN || message == WM_MBUTTONUP ||
                      message == WM_LBUTTONDBLCLK;
  // Moves and wheel turns still work while clicks are off, and the button states above are kept up
  // to date.
  if (bMouseClick == 0 && bouton) return 1;
  const int modifiers = Modificateurs(wParam);
  int event = -1;
  switch (message) {
    case WM_MOUSEMOVE: {
      const int x = LOWORD(lParam), y = HIWORD(lParam);
      if (x == iX && y == iY && !bLeftWindow) return 1;
      bLeftWindow = false;
      // The position comes first because DispatchZones tests the zones against iX and iY.
      SetPosition(x, y);
      DispatchZones(0, modifiers);
      if (!(bFlags & CURSEUR_CACHE)) {
        // The old background goes back before the new save, which overwrites both the surface and
        // its corner.
        if (bSauve) Restaure(lpSauvegarde, iSauveX, iSauveY);
        Sauve(lpSauvegarde, iSauveX, iSauveY);
        bSauve = true;
        Dessine();
      }
      if ((bFlags & CURSEUR_RELATIF) && lpScreen) {
        const int cx = lpScreen->iWidth / 2, cy = lpScreen->iHeight / 2;
        SetCursorPos(cx, cy);
        // SetCursorPos causes a move message of its own; with the centre already recorded, that
        // message matches iX, iY and is dropped above.
        SetPosition(cx, cy);
      }
      return 1;
    }
    case WM_LBUTTONDOWN: event = 1; break;
    case WM_LBUTTONUP: event = 4; break;
    case WM_LBUTTONDBLCLK: event = 7; break;
    case WM_RBUTTONDOWN: event = 2; break;
    case WM_RBUTTONUP: event = 5; break;
    case WM_MBUTTONDOWN: event = 3; break;
    case WM_MBUTTONUP: event = 6; break;
    // Integer division truncates: a delta of 240 gives 2, -120 gives -1 and 60 gives 0.
    case WM_MOUSEWHEEL: iMouseWheel = GET_WHEEL_DELTA_WPARAM(wParam) / 120; return 0;
    default: return 1;
  }
  DispatchZones(event, modifiers);
  return 0;
}
