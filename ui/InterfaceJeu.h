// The in-game controller (least form until the interface is built): the game speed,
// the software cursor and the minimap.
#pragma once
#include <cstdint>

#include "ui/CurseurSouris.h"
#include "ui/Minimap.h"

class cInterfaceJeu {
 public:
  // The integer game speed by which the frame's elapsed time is multiplied; 1 normal.
  int32_t iGameSpeed = 1;
  cCurseurSouris Curseur;
  MinimapSlot Minimap;

  // Runs the queued interface actions.
  void RunPendingActions();
};

extern cInterfaceJeu* InterfaceJeu;

// The controller's per-frame step and overlays.
void UpdateInterfaceJeu(int ms);
