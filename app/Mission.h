// The mission state: its start, its frame and its close, around the simulation's
// world (mission/MissionWorld.h).
#pragma once
#include <cstdint>

#include "mission/MissionWorld.h"

void MainGeneral();
// The mission state's world, made anew with the program's turns in its start and
// close (a world still there is dropped first, as not played); CloseSarvekJeu closes
// and drops it.
cMissionWorld& NewMissionWorld();
// Closes the mission's world, when one stands (`played` as cMissionWorld::Close), and
// deletes it. Every end of the program calls it before the program's own modules
// close: the mission state's close, the window's close (Ctrl+C, a signal, the close
// button) and a fatal error.
void DropMissionWorld(bool played);
void MainGeneral_Frame();
void CloseSarvekJeu();
// The per-mission reset of the frame counter and the last view.
void InitVars();

// A step of the start and close order that holds no state of its own.
void InitPackFlyingIcon2Foreground();
void ClosePackFlyingIcon2Foreground();
