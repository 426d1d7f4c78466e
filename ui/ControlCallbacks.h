// What the player's clicks on the panels' cartridges, the camera and map buttons, the
// view button, the statistics controls and the quit button do.
#pragma once
#include <cstdint>

// Puts these controls' hooks into the function table.
void InstallControlCallbackRows();

// What the view button does: an open panel closes, a room being placed is dropped, the
// control panel shows the other view's tab (1 for the anthill, 0 for the surface) and
// the game switches to that view of the player's anthill.
void SwitchViewWithPanel();

// Leaving a network game: broadcasts the order without payload for the root object,
// which ends the game on every machine at its turn.
void SendGameOver();
