// A mission's worth of camps for the camp tests: the camps manager, the anthills
// module, a small level grid and the world-object table, with the traces of the
// camps' updates noted in one log.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "anthill/TheAnthills.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Trace.h"
#include "net/Reseau.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/support/TestSupport.h"
#include "world/CampCivilized.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

class CampsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    folder = std::make_unique<TempDataFolder>();
    folder->Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
    lpTheAnthills = new C_AH_THE_ANTHILLS;
    lpTheAnthills->BuildLattice();
    sol = new Terrain;
    sol->lpNiveau = new Niveau;
    sol->lpNiveau->SetSize(16);
    ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
    CampJoueur = 0;
    bSkirmish = 0;
    bEndOfGame = 0;
    iNextPage = -1;
    lpTraceLog = &log;
  }

  void TearDown() override {
    lpTraceLog = nullptr;
    C_THE_CAMPS_ClosePack();
    delete lpTheAnthills, lpTheAnthills = nullptr;
    delete sol->lpNiveau;
    delete sol, sol = nullptr;
    ClosePackReseau();
    CampJoueur = 0;
    bSkirmish = 0;
    bEndOfGame = 0;
    iNextPage = -1;
    folder.reset();
  }

  void StartNetworkGame(int32_t localPlayer, int32_t players) {
    InitPackReseau();
    lpReseau->bNetworkSession = 1;
    lpReseau->bGameStarted = 1;
    lpReseau->iLocalPlayer = localPlayer;
    lpReseau->iNbPlayers = players;
  }

  C_CAMP_CIVILIZED* Civilized(int32_t id) const { return lpTheCamps->GetCivilizedCamp(id); }

  bool Logged(const std::string& call) const { return std::find(log.begin(), log.end(), call) != log.end(); }
  // The logged calls that start with `prefix`, in order.
  std::vector<std::string> LoggedWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : log)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }

  std::unique_ptr<TempDataFolder> folder;
  std::vector<std::string> log;
};
