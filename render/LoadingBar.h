// The loading bar: a still picture with a bar that grows along the bottom edge, one
// step per stage of a mission's loading or of a network resynchronisation.
#pragma once
#include "platform/win/Win.h"
#include "render/LoadingNetwork.h"
#include "render/Screen.h"
#include "render/Sprite.h"

class cLoadingBar {
 public:
  cLoadingBar(const char* packPath, int steps, AtomSurface* picture);
  ~cLoadingBar();
  cLoadingBar(const cLoadingBar&) = delete;
  cLoadingBar& operator=(const cLoadingBar&) = delete;

  // Returns the result of the flip.
  int Step();

  Unit* lpUnit1;  // kept, never drawn
  Unit* lpUnit2;  // the bar piece
  int iNbSteps;
  int iStepsDone;
  int iLeft;
  int iRight;
  int iY;
  int iScreenHeight;
  AtomSurface* lpCopie;
  LPDIRECTDRAWSURFACE lpBackBuffer;
};

extern cLoadingBar* lpLoadingBar;
