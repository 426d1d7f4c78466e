// The tester's console: a line typed during a game whose first word names a command.
// It exists only when the program was started with "/58"; its commands act through
// the operations the game itself uses.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/DebugConsole.h"
#include "platform/win/Window.h"

// Runs a console line: 0 when its first word named a command, -1 for an empty line or
// an unknown word. The first word ends at the first blank and is cut at 127
// characters; it is matched whatever its letter case.
int32_t CheatDispatch(const char* line);
// What the last line run answered when it could not do what it was asked (an unknown
// command, a class that does not exist...): also printed on stderr and shown over the
// top of the view for a few seconds. Empty when it had nothing to say.
const std::string& GetCheatAnswer();

// Opens the console's line over the game window and waits for it: Enter runs what was
// typed (at most 255 characters), Escape closes it. The game's clock stands still
// while it is open, so no frame passes. Nothing without "/58" or in a network game.
void ShowCheatMenu();

// The console's one-line input: the stand-in for the dialog's edit field.
class cCheatLine {
 public:
  enum { MAX_TEXT = 255 };
  enum eResult { GOES_ON, OK, CANCEL };

  // Typed characters, Backspace, Enter (OK) and Escape (Cancel); other messages are
  // not the line's and leave it as it is.
  eResult Feed(const MSG& msg);
  const std::string& Text() const { return text; }
  // The line over the top of the back buffer, then shown.
  void Draw() const;

 private:
  std::string text;
};

// The console as the controller's service.
class cDebugConsole : public IDebugConsole {
 public:
  void ShowCheatMenu() override { ::ShowCheatMenu(); }
};

// The console's in-memory save, kept between "SynchroSave" and "SynchroLoad"; null
// when there is none.
const std::vector<uint8_t>* GetCheatSynchroBuffer();
void FreeCheatSynchroBuffer();
