// The help object (least form until the interface is built).
#pragma once
#include "platform/win/Win.h"

class cHelp {
 public:
  BYTE bFreeze = 0;  // its frozen grey picture of the screen is shown
  BYTE bMode = 0;    // 1: help mode

  // Copies the frozen grey picture of the screen onto the back buffer.
  void DrawFrozenPicture();
};

extern cHelp* lpHelp;

void InitPackHelp();
void ClosePackHelp();
