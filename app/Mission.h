// The mission state: its start, its frame and its close, around the simulation's
// world (mission/MissionWorld.h).
#pragma once
#include <cstdint>

#include "mission/MissionWorld.h"

void MainGeneral();
// The mission state's world, made anew with the program's turns in its start and
// close (a world still there is closed first); CloseSarvekJeu closes and drops it.
cMissionWorld& NewMissionWorld();
void MainGeneral_Frame();
void CloseSarvekJeu();
// The per-mission reset of the frame counter and the last view.
void InitVars();

// A step of the start and close order that holds no state of its own.
void InitPackFlyingIcon2Foreground();
void ClosePackFlyingIcon2Foreground();
