// An anthill of the local player's camp 0 (race 5) with a room of every kind, built
// and under construction, for the saved-game tests: the room types of the colony
// fixture plus gourds and the second guard room, an eight-egg queen room and the
// anthills chunk written to and read from a memory stream.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/RoomKinds.h"
#include "anthill/TheAnthills.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/anthill/GroundFile.h"
#include "tests/support/TestSupport.h"
#include "world/GroupCreation.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

inline const char* kSavedAnthillsIni =
    "[Mycelium]\r\nCoefPicMyc=7\r\nFreqPicMyc=4\r\nPourcentPropagMyc=50\r\nNbMaxGraphicalMushrooms=20\r\n"
    "StepValMycUpdate=1\r\nStepValMycGraphicalUpdate=1\r\nReducSize=0.25\r\nGrowthValue=0.25\r\nMaxGrowth=1\r\n"
    "[Anthill Data]\r\nTminAH=5\r\nTmaxAH=25\r\nDT_LEVEL=2\r\n"
    "[Statistics]\r\nNbOfLayCyclesForAverageLayDuration=4\r\nNbOfWorkerAttributionsForAverageGoodAttribution=5\r\n"
    "NbOfBuildingsForAverageConstructionTime=3\r\n";

inline const char* kSavedRoomTypesIni =
    "[OEU1]\nHeapnumber=3\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "junc1_x=52\njunc1_y=30\njunc2_x=-52\njunc2_y=30\n"
    "[REI1]\nHeapnumber=8\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[ECL1]\nHeapnumber=2\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[ENT1]\nHeapnumber=100\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[MYC1]\nHeapnumber=2\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[ELC1]\nHeapnumber=3\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "InitialFood=100\nMaxFoodInRoom=400\nDtLeave=5000\n"
    "[ELP1]\nHeapnumber=2\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[ELM1]\nHeapnumber=3\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "InitialFood=0\nMaxFoodInRoom=200\nDtLeave=3000\n"
    "[GOU1]\nHeapnumber=6\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[GAR1]\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[GAR2]\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[COU1]\njunc0_y=-10\n";

class SavedAnthillFixture : public ::testing::Test {
 public:
  static constexpr int32_t CAMP = 0;
  enum { NB_CODES = 12 };

  void SetUp() override {
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    ResetResourceTypeValues();
    folder.Write("INI/THE_ANTHILLS.INI", kSavedAnthillsIni);
    folder.Write("INI/ROUSSES_ROOM_TYPES.INI", kSavedRoomTypesIni);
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
    ClosePackSAVELOAD();
    InitPackSAVELOAD();
    // Saves written by this system hold the newer layout marker.
    Save105 = 1;
  }

  void TearDown() override {
    ClosePackSAVELOAD();
    Save105 = 0;
    groups.clear();
    FreeRandomTable();
    C_THE_CAMPS_ClosePack();
    C_AH_THE_ANTHILLS_ClosePack();
    delete sol->lpNiveau;
    delete sol, sol = nullptr;
    delete lpNiveaux, lpNiveaux = nullptr;
    ResetResourceTypeValues();
    CampJoueur = 0;
  }

  // A group of class G of the camp, with a world index of its own.
  template <class G>
  G* NewGroup() {
    S_GROUP_CREATION record;
    record.camp = CAMP;
    auto group = std::make_unique<G>(&record);
    G* made = group.get();
    groups.push_back(std::move(group));
    return made;
  }

  template <class Room = C_AH_ROOM>
  Room* Built(int32_t index, int32_t code) {
    return dynamic_cast<Room*>(anthill->CreateBuiltPlace(index, code, CAMP, 1, -1.0f));
  }

  // The anthills chunk alone in a memory stream: signature, chunk, end marker.
  static std::vector<BYTE> SaveAnthills() {
    std::vector<BYTE> buffer(1 << 20);
    lpSaveLoad->Open(SAVELOAD_WRITE_MEMORY, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    const int bytes = SaveLoadAnthillsChunk(*lpSaveLoad);
    lpSaveLoad->lpCurrentFile->Close();
    EXPECT_FALSE(lpSaveLoad->lpCurrentFile->Failed()) << lpSaveLoad->lpCurrentFile->Reason();
    buffer.resize(CHUNK_SIGNATURE_SIZE + static_cast<size_t>(bytes) + 4);
    lpSaveLoad->Reset();
    return buffer;
  }

  // Reads the chunk back: true when it was read whole and accepted. A refusal gives
  // the stream's reason in `reason`.
  static bool LoadAnthills(std::vector<BYTE> stream, std::string* reason = nullptr) {
    lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
    SaveLoadAnthillsChunk(*lpSaveLoad);
    const bool read = !lpSaveLoad->lpCurrentFile->Failed() && lpSaveLoad->lpCurrentFile->ReadEndMarker();
    if (reason) *reason = lpSaveLoad->lpCurrentFile->Reason();
    lpSaveLoad->Reset();
    return read;
  }

  TempDataFolder folder;
  C_AH_ANTHILL* anthill = nullptr;
  std::vector<std::unique_ptr<ObjetMonde>> groups;
};
