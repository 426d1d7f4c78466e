// An anthill of a camp of race 5 (the local player's camp 0) whose room types are a
// small fixture: eggs (OEU1, two heaps), queen (REI1), stock (ENT1), gourds (GOU1), guards (GAR1,
// GAR2) and corridors (COU1), each with a flat floor and a maximum health of 100.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/Room.h"
#include "anthill/TheAnthills.h"
#include "core/IniFile.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/anthill/GroundFile.h"
#include "tests/support/TestSupport.h"
#include "world/GroupOfQueen.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

inline const char* kRoomTypesIni =
    "[OEU1]\nHeapnumber=2\nDtActionEff0=3000\nDtActionEff100=1000\nDtDegMin=1000\nDtDegMax=5000\n"
    "NbConstructionSamples=100\njunc0_y=-60\njunc1_x=52\njunc1_y=30\njunc2_x=-52\njunc2_y=30\n"
    "[REI1]\nHeapnumber=1\nDtDegMin=1000\nDtDegMax=5000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[ENT1]\nHeapnumber=100\nDtDegMin=1000\nDtDegMax=5000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[GAR1]\nDtDegMin=1000\nDtDegMax=5000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[GAR2]\nDtDegMin=1000\nDtDegMax=5000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[GOU1]\nHeapnumber=6\nDtDegMin=1000\nDtDegMax=5000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[COU1]\njunc0_y=-10\n";

class RoomsFixture : public ::testing::Test {
 protected:
  static constexpr int32_t CAMP = 0;

  // The race's room types and the number of codes they define (one floor grid each).
  virtual std::string RoomTypesIni() const { return kRoomTypesIni; }
  virtual int32_t NbRoomCodes() const { return 6; }

  void SetUp() override {
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    ResetResourceTypeValues();
    ResourceTypeValues[2].material = 10;  // 10 samples of 10: a health of 100
    folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
    folder.Write("INI/ROUSSES_ROOM_TYPES.INI", RoomTypesIni());
    folder.Write("DTA/ANTHILL_ROUSSES.DTA", GroundFile(std::vector<GroundEntry>(static_cast<size_t>(NbRoomCodes()))));
    C_AH_THE_ANTHILLS_InitPack();
    sol = new Terrain;
    sol->lpNiveau = new Niveau;
    sol->lpNiveau->SetSize(16);
    ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
    CampJoueur = 0;
    bSkirmish = 0;
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), CAMP);
    anthill = lpTheAnthills->GetAnthill(CAMP);
    ASSERT_NE(anthill, nullptr);
  }

  void TearDown() override {
    // The world owns the groups in a mission; here the test does.
    if (anthill) delete anthill->lpQueenGroup, anthill->lpQueenGroup = nullptr;
    C_THE_CAMPS_ClosePack();
    C_AH_THE_ANTHILLS_ClosePack();
    delete sol->lpNiveau;
    delete sol, sol = nullptr;
    delete lpNiveaux, lpNiveaux = nullptr;
    ResetResourceTypeValues();
    CampJoueur = 0;
  }

  C_AH_ROOM* BuiltRoom(int32_t index, int32_t code) {
    return dynamic_cast<C_AH_ROOM*>(anthill->CreateBuiltPlace(index, code, CAMP, 1, -1.0f));
  }

  TempDataFolder folder;
  C_AH_ANTHILL* anthill = nullptr;
};
