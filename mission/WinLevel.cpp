#include "mission/WinLevel.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "mission/MissionNetwork.h"
#include "save/SaveLoad.h"
#include "world/Niveaux.h"

bool MissionKeepsALastGame() { return !(lpNiveaux && lpNiveaux->iTutorial) && !MissionNetwork->IsGameStarted(); }

void WinLevel() {
  bOpenMenusRequest = 1;
  iNextPage = VictoryPage;
  // The win counts now, not when the victory page is left: a program ended on that
  // page must not offer to continue the game from before the win. A tutorial and a
  // network game never touch the last game.
  if (MissionKeepsALastGame()) DropLastGame();
  // Only a mission of the level list has a place in the player's progress.
  if (bSkirmish || !lpNiveaux || iCurrentMission < 0 || iCurrentMission >= lpNiveaux->nb) return;
  lpNiveaux->SetMissionCompleted(iCurrentMission);
  lpNiveaux->SaveProgress();
}
