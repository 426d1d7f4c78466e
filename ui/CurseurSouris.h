// The software mouse cursor of the game (least form until the cursor is built). It
// belongs to the in-game controller.
#pragma once
#include "platform/win/Win.h"

class cCurseurSouris {
 public:
  // 1: draws the cursor and installs its window hook; 0: takes both away.
  void ActiveCurseur(BYTE flag);
  // 1: draws the cursor again; 0: hides it (the hook stays).
  void Show(BYTE flag);
};
