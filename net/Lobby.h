// Start-up from a network lobby program. No such program hands this one a session on
// Linux, so the start-up never takes this way and the menus' page that waits for a
// lobby's connection goes back to the first page.
#pragma once

// True when the program was started by a network lobby (the levels folder then
// becomes ".\NIVEAUX\MP\"); false here, always.
bool StartFromLobby();
