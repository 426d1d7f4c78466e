// What the player's clicks on the panels' cartridges, the camera and map buttons, the
// view button, the statistics controls and the quit button do.
#pragma once
#include <cstdint>

// Puts these controls' hooks into the function table.
void InstallControlCallbackRows();

// Least bodies, until network play and the worker jobs are built: leaving a network
// game and releasing the workers busy with a kind of work note their calls.
void SendGameOver();
void StopWorkersOfPreference(int32_t camp, int32_t kind);
