/*
 * Shows a still picture with a bar of repeated sprite pieces along the bottom edge. The
 * constructor loads the sprites and copies the picture into a surface of its own. Each Step
 * repaints the whole view from that copy, flips the screen and, in a synchronised session, meets
 * the other machines.
 */
#include "render/LoadingBar.h"

#include <memory>

#include "core/Erreur.h"

cServiceSlot<ILoadingNetwork> LoadingNetwork("loading network");
cLoadingBar* lpLoadingBar = nullptr;

cLoadingBar::cLoadingBar(const char* packPath, int steps, AtomSurface* picture)
    : lpUnit1(nullptr),
      lpUnit2(nullptr),
      iNbSteps(steps),
      iStepsDone(0),
      iLeft(0),
      iRight(0),
      iY(0),
      iScreenHeight(0),
      lpCopie(nullptr),
      lpBackBuffer(nullptr) {
  PakGraf pack(packPath);
  // The unique_ptrs free both sprites if the surface creation throws, since the destructor does
  // not run for an object whose constructor failed.
  std::unique_ptr<Unit> first(new Unit(&pack));
  std::unique_ptr<Unit> piece(new Unit(&pack));
  iRight = lpScreen->iWidth;
  iScreenHeight = lpScreen->iHeight;
  iY = iScreenHeight - piece->iMaxHeight;
  lpBackBuffer = lpScreen->Display.lpBackBuffer;
  ATOM_SURFACE_CREATION c{lpScreen, lpScreen->iWidth, lpScreen->iHeight, 0};
  try {
    lpCopie = new AtomSurface(&c);
  } catch (const char*) {
    throw ThrowText("cMenus::GraphicFreezeGame : in create surface");
  }
  if (picture && picture->lpSurface) lpCopie->GetSurfaceData(picture->lpSurface, 0, 0);
  lpUnit1 = first.release();
  lpUnit2 = piece.release();
}

cLoadingBar::~cLoadingBar() {
  // The sprites go in the reverse order of their making, so the atom table's next-free
  // index comes back down past both.
  delete lpUnit2;
  delete lpUnit1;
  delete lpCopie;
}

int cLoadingBar::Step() {
  if (iStepsDone > iNbSteps) return 0;
  const int k = ++iStepsDone;
  AtomGraf* first = lpUnit2->TabAtomes[0];
  const int pieceWidth = first ? first->Header.iWidth : 0;
  // Whole pieces only: 640 pixels, 10 steps and a 16-pixel piece give 640 x 3 / 160 = 12 pieces at
  // step 3.
  const int n = iNbSteps > 0 && pieceWidth > 0 ? (iRight - iLeft) * k / (iNbSteps * pieceWidth) : 0;
  lpCopie->AfficheSurface(nullptr, 0, 0, 0);
  for (int i = 0; i < n; ++i) {
    lpUnit2->InitPosition(iLeft + i * pieceWidth, iY);
    AtomGraf* a = lpUnit2->AtomeCourant();
    if (a && a->lpSurface) a->lpSurface->AfficheSurface(nullptr, lpUnit2->iCoinX, lpUnit2->iCoinY, a->dwAttributs);
  }
  const int result = lpScreen->SwapScreen();
  ILoadingNetwork& net = *LoadingNetwork;
  BYTE* synchronised = net.ChargementSynchronise();
  if (*synchronised && net.EnSession()) {
    // A failed barrier clears the flag, so later steps skip the network unless it is set again.
    if (!net.Barriere()) *synchronised = 0;
    net.TraiteMessages();
  }
  return result;
}
