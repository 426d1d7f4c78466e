// The loading bar: a still picture with a bar that grows along the bottom edge, one
// step per stage of a mission's loading or of a network resynchronisation.
#pragma once
#include "core/Service.h"
#include "platform/win/Win.h"
#include "render/Screen.h"
#include "render/Sprite.h"

// What a loading step asks of the network layer, which sits above the 2D layer.
class ILoadingNetwork {
 public:
  virtual ~ILoadingNetwork() = default;
  // The synchronised-loading flag, which a failed barrier clears.
  virtual BYTE* ChargementSynchronise() = 0;
  // Whether the network layer is in a session.
  virtual bool EnSession() = 0;
  // The first network barrier (straightsynch1).
  virtual bool Barriere() = 0;
  // Processes the received messages.
  virtual void TraiteMessages() = 0;
};
extern cServiceSlot<ILoadingNetwork> LoadingNetwork;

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
