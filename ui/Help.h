// The help object: the scenario's freeze and unfreeze elements hold the game here while
// the scenario alone runs (a tutorial pause); the in-game frame reads it once a frame.
#pragma once
#include "platform/win/Win.h"

class cHelp {
 public:
  virtual ~cHelp() = default;

  // The scenario pause: 1 from a freeze element to the next unfreeze element. It is
  // not reset between missions.
  BYTE bMode = 0;
  // A frozen grey picture of the screen shown instead of the game. Nothing sets it:
  // it stays 0.
  BYTE bFreeze = 0;

  // Copies the frozen grey picture of the screen onto the back buffer.
  void DrawFrozenPicture();
};

// From InitPackHelp to ClosePackHelp; null when the object could not be made.
extern cHelp* lpHelp;

void InitPackHelp();
void ClosePackHelp();
