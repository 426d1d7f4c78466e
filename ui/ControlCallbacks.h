// What the player's clicks on the panels' cartridges, the camera and map buttons, the
// view button, the statistics controls and the quit button do.
#pragma once
#include <cstdint>

// Puts these controls' hooks into the function table.
void InstallControlCallbackRows();

// Least body, until network play is built: leaving a network game notes its call.
void SendGameOver();
