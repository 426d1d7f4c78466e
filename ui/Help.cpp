#include "ui/Help.h"

#include <new>

cHelp* lpHelp = nullptr;

// Nothing in the game sets the freeze byte (a tutorial pause holds the world through
// the pause byte and keeps drawing it), so no frozen picture is ever taken and there
// is nothing to copy.
void cHelp::DrawFrozenPicture() {}

void InitPackHelp() {
  delete lpHelp;
  lpHelp = new (std::nothrow) cHelp;
}

void ClosePackHelp() {
  delete lpHelp;
  lpHelp = nullptr;
}
