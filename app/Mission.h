// The mission state: its start, its frame and its close.
#pragma once

#include "render/LookAt.h"

void MainGeneral();
void MainGeneral_Frame();
void CloseSarvekJeu();
void InitVars();
// With SARVEK_WORLD_CHECKSUM=1 and a world, prints a CRC-32 of its groups and members.
void PrintWorldChecksum();

// The mission modules that are not built yet (least bodies).
void InitPackSonVodizoz_SENDER();
void ClosePackSonVodizoz_SENDER();
void InitPackZRList();
void ClosePackZRList();
void C_AH_THE_WORK_PREFERENCES_InitPack();
void C_AH_IA_RECEIVER__InitPack();
void C_AH_IA_RECEIVER__ClosePack();
void InitPackArmee();
void ClosePackArmee();
void InitPackProjectiles();
void ClosePackProjectiles();
void InitPackPlante();
void ClosePackPlante();
void InitPackMeteo3D();
void ClosePackMeteo3D();
void InitPackSeasons();
void ClosePackSeasons();
void InitPackFlyingIconsFilter();
void ClosePackFlyingIconsFilter();
void InitPackFlyingIcon2Foreground();
void ClosePackFlyingIcon2Foreground();
void InitPackDebugLookAtList();
void ClosePackDebugLookAtList();
void InitPackZoneTexte();
void ClosePackZoneTexte();
void InitPackAllResources();
void ClosePackAllResources();
void InitPackZRList2();
void InitPackHelix();
void ClosePackHelix();
