// The rooms of the brood: a queen room (twelve eggs on the floor at most), eggs rooms
// and hatching rooms of four heaps, a stock room, in the anthill of the local
// player's camp of race 5. Every room works at a fixed pace of one action per
// second and never wears during a test. The insect types of the race lay batches of
// their group size; the requests of the laying rows and the events sent are the
// test's.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "anthill/LayCycle.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/RoomKinds.h"
#include "anthill/WorkPreferences.h"
#include "core/Chronos.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "tests/anthill/RoomsFixture.h"

inline const char* kBroodRoomTypesIni =
    "[OEU1]\nHeapnumber=4\nDtActionEff0=1000\nDtActionEff100=1000\nDtDegMin=100000000\nDtDegMax=100000000\n"
    "NbConstructionSamples=100\njunc0_y=-60\nCentreAx=-20\nCentreAy=-20\nCentreBx=20\nCentreBy=-20\n"
    "CentreCx=20\nCentreCy=20\nCentreDx=-20\nCentreDy=20\n"
    "[REI1]\nHeapnumber=12\nDtActionEff0=1000\nDtActionEff100=1000\nDtDegMin=100000000\nDtDegMax=100000000\n"
    "NbConstructionSamples=100\njunc0_y=-60\nFoodForLunch=10\nDtLunch=10000\nInitialFood=25\nMaxFoodInRoom=100\n"
    "PenaltyPerUnsatisfiedLunch=20\nQueenStopsLayingThreshold=50\n"
    "[ECL1]\nHeapnumber=4\nDtActionEff0=1000\nDtActionEff100=1000\nDtDegMin=100000000\nDtDegMax=100000000\n"
    "NbConstructionSamples=100\njunc0_y=-60\nPoint0x=5\nPoint0y=5\n"
    "[ENT1]\nHeapnumber=100\nDtDegMin=100000000\nDtDegMax=100000000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[GOU1]\nHeapnumber=6\nDtDegMin=100000000\nDtDegMax=100000000\nNbConstructionSamples=100\njunc0_y=-60\n"
    "[COU1]\njunc0_y=-10\n";

class BroodFixture : public RoomsFixture {
 protected:
  enum { QUEEN_ROOM = 0, EGGS_ROOM = 1, HATCHING_ROOM = 2, STOCK_ROOM = 3, SECOND_EGGS_ROOM = 4 };
  enum { OEU1 = 0, REI1 = 2, ECL1 = 3, ENT1 = 6 };
  // The first types of race 5's laying list, and their batches.
  enum { TYPE_A = 22, TYPE_B = 23, BATCH = 10 };

  std::string RoomTypesIni() const override { return kBroodRoomTypesIni; }
  int32_t NbRoomCodes() const override { return 6; }

  void SetUp() override {
    RoomsFixture::SetUp();
    lpGlobals = new cGlobals;
    testing::internal::CaptureStdout();
    InitPackInsecteTypes();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(lpInsecteTypes, nullptr);
    // Each type lays a batch of 10 in 10 s at the room's pace: one egg a second.
    for (int32_t type = anthill->FirstTypeOfRace; type <= anthill->LastTypeOfRace; ++type) {
      lpInsecteTypes->lpFeatures[type]->MaxUnit = BATCH;
      lpInsecteTypes->lpFeatures[type]->LayTime_Multiplicator = 10.0f;
    }
    CreateRandomTableFromSeed(7);
    lpSender = &sender;
    receiver = sender.AddReceiver(S_RECEIVER{&BroodFixture::OnEvent, this, nullptr, nullptr});
    sender.Subscribe(receiver, SENDER_EVENT_ID(4, 0));
    requests.clear();
    lpGetCartridgeLayCount = &BroodFixture::Request;
    current = this;
    Time.dwCurrent = 1000;
  }

  void TearDown() override {
    lpGetCartridgeLayCount = GetCartridgeLayCount;
    current = nullptr;
    lpSender = nullptr;
    FreeRandomTable();
    ClosePackInsecteTypes();
    delete lpGlobals;
    lpGlobals = nullptr;
    RoomsFixture::TearDown();
  }

  // The request of each laying row; rows not given ask for nothing.
  static int32_t Request(int32_t row) {
    auto it = current->requests.find(row);
    return it == current->requests.end() ? 0 : it->second;
  }
  static void OnEvent(S_EVENEMENTSENT* event, S_RECEIVER* r) {
    static_cast<BroodFixture*>(r->Owner)->events.push_back(event->Id);
  }
  int32_t Events(int32_t id) const {
    int32_t n = 0;
    for (int32_t e : events) n += e == id;
    return n;
  }

  C_AH_ROOM_OF_QUEEN* QueenRoom() {
    auto* room = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(BuiltRoom(QUEEN_ROOM, REI1));
    if (room) room->QueenArrives(nullptr);
    return room;
  }
  // The room at that index, built the first time.
  C_AH_ROOM_OF_EGGS* EggsRoom(int32_t index = EGGS_ROOM) { return Room<C_AH_ROOM_OF_EGGS>(index, OEU1); }
  C_AH_ROOM_OF_HATCHING* HatchingRoom(int32_t index = HATCHING_ROOM) {
    return Room<C_AH_ROOM_OF_HATCHING>(index, ECL1);
  }
  template <class T>
  T* Room(int32_t index, int32_t code) {
    if (C_AH_PLACE* place = anthill->GetBuiltPlace(index)) return dynamic_cast<T*>(place);
    return dynamic_cast<T*>(BuiltRoom(index, code));
  }
  // The row of a type in the laying list.
  int32_t Row(int32_t type) const { return anthill->CThePreferencesOfLaying->GetIndexOfType(type); }
  // The room's update for `ms`, in steps of `step` ms.
  static void Run(C_AH_ROOM* room, C_AH_ANTHILL* anthill, int32_t ms, int32_t step = 100) {
    for (int32_t t = 0; t < ms; t += step) room->Update(step, anthill);
  }

  static inline BroodFixture* current = nullptr;
  std::map<int32_t, int32_t> requests;
  Sender sender;
  S_RECEIVER* receiver = nullptr;
  std::vector<int32_t> events;
};
