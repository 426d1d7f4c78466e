// The common in-game frame (state 3): the frame's variable-rate updates and, within
// them, the fixed-rate simulation in steps of exactly 50 ms of game time.
#pragma once
#include <cstdint>

#include "mission/MissionWorld.h"

// Frames of the running mission; the mission start sets 0, which marks its first frame.
extern int32_t iFrameCounter;
// Set by a mission started on a saved game: its first frame keeps the loaded step.
extern uint8_t bMissionOnSave;

void MainJeu_Frame();
// One frame of updates: `dt` is the frame time scaled by the game speed, `rawDt` the
// frame time itself.
void MainJeu_Update(int dt, int rawDt);
// The fixed-rate loop: the world's steps that `dt` completes.
void MainJeu_Tick(int dt, bool simulate);
// A network game whose connection was lost ends: every state is left and the menu
// opens on the disconnection page.
void GoToMenuAfterDisconnection();
