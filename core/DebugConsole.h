// The tester's console, which the in-game controller's console key opens. The console
// reaches into every part of the game, so it lives with the program; the controller
// asks for it through this service (core/Service.h).
#pragma once

#include "core/Service.h"

class IDebugConsole {
 public:
  virtual ~IDebugConsole() = default;
  // Opens the console's line when the program allows the console; nothing otherwise.
  virtual void ShowCheatMenu() = 0;
};
extern cServiceSlot<IDebugConsole> DebugConsole;
