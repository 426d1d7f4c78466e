// What a save test stands on: a save/load object for a level "A" of the test's data
// folder, at the middle difficulty, with room on the disk and no box shown yet.
#pragma once
#include <cstdio>

#include "core/GameSettings.h"
#include "platform/win/File.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "tests/support/TestSupport.h"
#include "world/Niveaux.h"

inline void StartSaveOnLevelA(TempDataFolder& folder) {
  folder.Write("NIVEAUX/A/MISSTP.INI", "");
  std::snprintf(szMissionName, sizeof szMissionName, "%s", "A");
  Difficulty = 2;
  InitPackSAVELOAD();
  SetDiskFreeSpaceForTests(1LL << 30);
  ClearMessageBoxRecords();
}
