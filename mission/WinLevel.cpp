#include "mission/WinLevel.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "mission/Niveaux.h"

void WinLevel() {
  bOpenMenusRequest = 1;
  iNextPage = VictoryPage;
  if (bSkirmish || !lpNiveaux) return;
  lpNiveaux->SetMissionCompleted(iCurrentMission);
  lpNiveaux->SaveProgress();
}
