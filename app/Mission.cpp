#include "app/Mission.h"

#include "core/GameState.h"
#include "app/Globals.h"
#include "app/SarvekApp.h"

void MainGeneral() {
  InitPackGlobals();
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
}

// Whenever the mission state is on top, the view to play goes over it; when a view
// is popped the other one comes next.
void MainGeneral_Frame() {
  PushState(i_LocalOptionLancement == 0 ? STATE_ANTHILL : STATE_SURFACE);
}

void CloseSarvekJeu() {
  ClosePackGlobals();
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 0;
}
