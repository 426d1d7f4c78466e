// Start-up from a network lobby (least form until network play is built).
#pragma once

// True when the program was started by a network lobby (the levels folder then
// becomes ".\NIVEAUX\MP\").
bool StartFromLobby();
