#include "mission/WinLevel.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "world/Niveaux.h"

void WinLevel() {
  bOpenMenusRequest = 1;
  iNextPage = VictoryPage;
  // Only a mission of the level list has a place in the player's progress.
  if (bSkirmish || !lpNiveaux || iCurrentMission < 0 || iCurrentMission >= lpNiveaux->nb) return;
  lpNiveaux->SetMissionCompleted(iCurrentMission);
  lpNiveaux->SaveProgress();
}
