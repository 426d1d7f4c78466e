// The mission state: its start, its frame and its close.
#pragma once
#include <cstdint>

#include "render/LookAt.h"

void MainGeneral();
void MainGeneral_Frame();
void CloseSarvekJeu();
void InitVars();
// In a skirmish, the alliances chosen in its set-up: each checked computer slot i is
// allied both ways with the player's camp as camp i + 7; when any was, the unchecked
// computer slots are allied with each other.
void MakeSkirmishAlliances();
// A CRC-32 of the game's step, the random sequences, every group and member of the
// world (their groups counted into `groups` when given), the anthills' stocks and
// places and the resource zones; PrintWorldChecksum writes it to the log when
// SARVEK_WORLD_CHECKSUM is 1.
uint32_t WorldChecksum(int32_t* groups = nullptr);
void PrintWorldChecksum();

// Steps of the start and close order that hold no state of their own.
void InitPackFlyingIcon2Foreground();
void ClosePackFlyingIcon2Foreground();
void InitPackDebugLookAtList();
void ClosePackDebugLookAtList();
