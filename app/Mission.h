// The mission state: its start, its frame and its close, around the simulation's
// world (mission/MissionWorld.h).
#pragma once
#include <cstdint>

#include "mission/MissionWorld.h"

void MainGeneral();
void MainGeneral_Frame();
void CloseSarvekJeu();
// The per-mission reset of the frame counter and the last view.
void InitVars();

// A step of the start and close order that holds no state of its own.
void InitPackFlyingIcon2Foreground();
void ClosePackFlyingIcon2Foreground();
