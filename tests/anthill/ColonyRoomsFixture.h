// An anthill of the local player's camp 0 (race 5) whose room types hold the rooms
// that breed and grow: eggs (OEU1), queen (REI1), hatching (ECL1), stock (ENT1),
// mushrooms (MYC1, two heaps), beetles (ELC1), greenflies (ELP1), gnats (ELM1), guards
// (GAR1) and corridors (COU1). Every room's floor is a hollow 10 units deep, as the mushrooms
// and heaps want; a corridor's floor is flat. The mycelium values are chosen so that
// each figure is exact: the highest value is (1 - 0.25) x 200 / 0.25 = 600.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/Room.h"
#include "anthill/TheAnthills.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/anthill/GroundFile.h"
#include "tests/support/TestSupport.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

inline const char* kColonyAnthillsIni =
    "[Mycelium]\r\nCoefPicMyc=7\r\nFreqPicMyc=4\r\nPourcentPropagMyc=50\r\nNbMaxGraphicalMushrooms=200\r\n"
    "StepValMycUpdate=1\r\nStepValMycGraphicalUpdate=1\r\nReducSize=0.25\r\nGrowthValue=0.25\r\nMaxGrowth=1\r\n"
    "[Anthill Data]\r\nTminAH=5\r\nTmaxAH=25\r\nDT_LEVEL=2\r\n"
    "[Hunger]\r\nFoodPointsPerHungerPoint=10\r\nFoodPointsPerHungerPointForPets=10\r\nHungerForLunch=5\r\n";

inline const char* kColonyRoomTypesIni =
    "[OEU1]\nHeapnumber=2\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "junc1_x=52\njunc1_y=30\njunc2_x=-52\njunc2_y=30\n"
    "[REI1]\nHeapnumber=1\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "PenaltyPerUnsatisfiedLunch=50\n"
    "[ECL1]\nHeapnumber=2\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[ENT1]\nHeapnumber=100\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[MYC1]\nHeapnumber=2\nDtActionEff0=1000\nDtActionEff100=1000\nDtDegMin=100000\nDtDegMax=100000\n"
    "NbConstructionSamples=100\njunc0_y=-60\n"
    "[ELC1]\nHeapnumber=3\nDtActionEff0=1000\nDtActionEff100=1000\nDtDegMin=100000\nDtDegMax=100000\n"
    "NbConstructionSamples=100\njunc0_y=-60\nInitialFood=100\nMaxFoodInRoom=400\nDtLeave=5000\n"
    "BeetlesTimeStarvingBeforeLeaving=2000\n"
    "[ELP1]\nHeapnumber=2\nDtActionEff0=1000\nDtActionEff100=1000\nDtDegMin=100000\nDtDegMax=100000\n"
    "NbConstructionSamples=100\njunc0_y=-60\n"
    "[ELM1]\nHeapnumber=3\nDtActionEff0=1000\nDtActionEff100=1000\nDtDegMin=100000\nDtDegMax=100000\n"
    "NbConstructionSamples=100\njunc0_y=-60\nInitialFood=0\nMaxFoodInRoom=200\nDtLeave=3000\n"
    "GnatsTimeStarvingBeforeLeaving=1000\n"
    "[GAR1]\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[COU1]\njunc0_y=-10\n";

class ColonyRoomsFixture : public ::testing::Test {
 protected:
  static constexpr int32_t CAMP = 0;
  enum { EGGS = 0, QUEEN = 2, HATCHING = 3, STOCK = 6, MUSHROOMS = 8, BEETLES = 9, GREENFLIES = 10, GNATS = 11 };
  enum { GUARD = 13, CORRIDOR = 15, NB_CODES = 10 };
  // Room 0 and room 1 joined by corridor 136.
  enum { UPPER_ROOM = 0, LINK = 136, LOWER_ROOM = 1 };

  void SetUp() override {
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    ResetResourceTypeValues();
    ResourceTypeValues[2].material = 10;
    folder.Write("INI/THE_ANTHILLS.INI", AnthillsIni());
    folder.Write("INI/ROUSSES_ROOM_TYPES.INI", kColonyRoomTypesIni);
    std::vector<GroundEntry> grounds(NB_CODES);
    for (size_t i = 0; i + 1 < grounds.size(); ++i) grounds[i].height = [](int32_t, int32_t) { return -10.0f; };
    folder.Write("DTA/ANTHILL_ROUSSES.DTA", GroundFile(grounds));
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
    CreateRandomTableFromSeed(7);
  }

  void TearDown() override {
    FreeRandomTable();
    C_THE_CAMPS_ClosePack();
    C_AH_THE_ANTHILLS_ClosePack();
    delete sol->lpNiveau;
    delete sol, sol = nullptr;
    delete lpNiveaux, lpNiveaux = nullptr;
    ResetResourceTypeValues();
    CampJoueur = 0;
  }

  virtual std::string AnthillsIni() const { return kColonyAnthillsIni; }

  // The logged calls that start with `prefix`, in order.
  std::vector<std::string> LoggedWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : log)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }

  template <class Room = C_AH_ROOM>
  Room* Built(int32_t index, int32_t code) {
    return dynamic_cast<Room*>(anthill->CreateBuiltPlace(index, code, CAMP, 1, -1.0f));
  }

  TempDataFolder folder;
  C_AH_ANTHILL* anthill = nullptr;
  std::vector<std::string> log;
};
