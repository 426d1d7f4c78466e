// A computer camp (8, race 5, anthill at cell 10, 10) and a human camp (0, race 5, at
// cell 3, 3) on a 32-cell level named "TEST", with a small set of room types, the
// event bus, the shared random table from a fixed seed, and the calls of the services
// not built yet and the AI's traces in one log. Each test writes the AI files it needs
// before it makes the camps.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/AnthillIA.h"
#include "ai/ArmyManager.h"
#include "ai/EggsManager.h"
#include "ai/Initiative.h"
#include "ai/Observator.h"
#include "ai/PreferencesManager.h"
#include "ai/ResourceZones.h"
#include "ai/Territoire.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/Room.h"
#include "anthill/TheAnthills.h"
#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "core/Trace.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/anthill/GroundFile.h"
#include "tests/support/TestSupport.h"
#include "world/CampCivilized.h"
#include "world/GroupOfQueen.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

// Room types of race 5 for the planners: every code the planner asks for.
inline const char* kAIRoomTypesIni =
    "[OEU1]\nHeapnumber=2\nMinLevel=1\nMaxLevel=3\n"
    "[OEU2]\nHeapnumber=2\nMinLevel=1\nMaxLevel=3\n"
    "[REI1]\nHeapnumber=1\nMinLevel=2\nMaxLevel=4\n"
    "[ECL2]\nHeapnumber=2\nMinLevel=1\nMaxLevel=3\n"
    "[SOL1]\nHeapnumber=2\nMinLevel=1\nMaxLevel=3\n"
    "[ENT1]\nHeapnumber=100\nMinLevel=1\nMaxLevel=2\n"
    "[ENT2]\nHeapnumber=100\nMinLevel=1\nMaxLevel=2\n"
    "[GAR1]\nSalleAmie=-1\nAltitudeSouhaite=-1\n"
    "[GAR2]\nSalleAmie=-1\nAltitudeSouhaite=-1\n"
    "[COU1]\n"
    "[ELC1]\nMinLevel=1\nMaxLevel=3\nSalleAmie=0\nAltitudeSouhaite=0\nPrivilegierProximite=0\n"
    "[ELP1]\nMinLevel=1\nMaxLevel=3\nSalleAmie=0\nAltitudeSouhaite=0\nPrivilegierProximite=1\n"
    "[ELM1]\nMinLevel=1\nMaxLevel=12\n";

// The food and material zones of a test.
class ZoneTable : public IResourceZonesForAI {
 public:
  // Counts slots rather than zones: an entry whose type is 0 is still counted here, and GetZone
  // answers false for it, so callers must check that answer.
  int32_t GetNbSlots() const override { return static_cast<int32_t>(Zones.size()); }
  bool GetZone(int32_t index, S_AI_RESOURCE_ZONE* zone) const override {
    // Type 0 marks an empty slot. On this path, as for an index out of range, *zone is left as the
    // caller had it.
    if (index < 0 || index >= GetNbSlots() || Zones[static_cast<size_t>(index)].type == 0) return false;
    *zone = Zones[static_cast<size_t>(index)];
    // Add does not set an index, so the copy gets its own from its position in Zones.
    zone->index = index;
    return true;
  }
  // Packs the pair into one number that a test can compare: zone 2 worked by camp 8 is recorded as
  // 208. The two parts stay distinct while the camp is below 100.
  void UpdateExploitation(int32_t index, int32_t camp) override { Exploitation.push_back(index * 100 + camp); }
  // A zone of `size` units square centred at (x, y).
  void Add(float x, float y, float size, int32_t richness, int32_t base, int32_t owner = -1,
           int32_t type = AI_ZONE_FOOD) {
    S_AI_RESOURCE_ZONE zone;
    zone.type = type;
    // The rectangle reaches half the size to each side: x = 10 with size 4 covers 8 to 12.
    zone.fXMin = x - size * 0.5f, zone.fXMax = x + size * 0.5f;
    zone.fYMin = y - size * 0.5f, zone.fYMax = y + size * 0.5f;
    zone.centreX = x, zone.centreY = y;
    zone.richness = richness, zone.baseQuantity = base, zone.owner = owner;
    Zones.push_back(zone);
  }
  std::vector<S_AI_RESOURCE_ZONE> Zones;
  std::vector<int32_t> Exploitation;
};

class AIFixture : public ::testing::Test {
 protected:
  static constexpr int32_t COMPUTER = 8;
  static constexpr int32_t HUMAN = 0;
  static constexpr int32_t SIZE = 32;

  // The data files are written before the anthill pack is initialised, and the level and the
  // global pointers are set before a test can make camps. Files that a test adds itself must be
  // written before it calls MakeCamps.
  void SetUp() override {
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    ResetResourceTypeValues();
    folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
    folder.Write("INI/ROUSSES_ROOM_TYPES.INI", kAIRoomTypesIni);
    folder.Write("DTA/ANTHILL_ROUSSES.DTA", GroundFile(std::vector<GroundEntry>(13)));
    std::snprintf(szMissionName, sizeof szMissionName, "%s", "TEST");
    std::snprintf(szLevelsFolder, sizeof szLevelsFolder, "%s", ".\\NIVEAUX\\");
    std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "J");
    C_AH_THE_ANTHILLS_InitPack();
    sol = new Terrain;
    sol->lpNiveau = new Niveau;
    sol->lpNiveau->SetSize(SIZE);
    // The level size is held twice, in the Niveau and in this global, so both must be given the
    // same value.
    iTailleNiveau = SIZE;
    lpSender = &sender;
    // A fixed seed makes the random draws the same from one run to the next.
    CreateRandomTableFromSeed(1);
    ResetTerritoireIni();
    // Puts the count of army managers back to 0, so the first manager that a test makes reads
    // INI/army.ini again.
    C_ARMY_MANAGER__InitPack();
    lpResourceZonesForAI = &zones;
    CampJoueur = HUMAN;
    bSkirmish = 0;
    lpTraceLog = &log;
  }

  void TearDown() override {
    // The log is detached first, so that the calls made while closing are not traced into it.
    lpTraceLog = nullptr;
    C_AH_IA_RECEIVER__ClosePack();
    // A test that did not call MakeCamps has no camps manager. Otherwise the queen groups are
    // freed while their anthills can still be reached, including that of the second computer camp
    // that some tests add.
    if (lpTheCamps)
      for (int32_t c : {HUMAN, COMPUTER, COMPUTER + 1})
        if (C_AH_ANTHILL* a = lpTheAnthills ? lpTheAnthills->GetAnthill(c) : nullptr)
          delete a->lpQueenGroup, a->lpQueenGroup = nullptr;
    // Closing runs in the reverse of the order of creation: camps, then anthills, then the
    // terrain.
    C_THE_CAMPS_ClosePack();
    C_AH_THE_ANTHILLS_ClosePack();
    delete sol->lpNiveau;
    delete sol, sol = nullptr;
    iTailleNiveau = 0;
    lpSender = nullptr;
    lpResourceZonesForAI = nullptr;
    FreeRandomTable();
    ResetResourceTypeValues();
    ResetTerritoireIni();
    CampJoueur = 0;
    bSkirmish = 0;
    // Tests write the skirmish choices straight into this global array, so it is zeroed for the
    // next test.
    for (int32_t& n : iNombreIA) n = 0;
  }

  // The camps manager with the human camp and the computer camp.
  void MakeCamps() {
    // A failing ASSERT returns from this function alone, and the calling test goes on. The ids
    // checked below are what the tests rely on: the first human camp gets 0 and the first computer
    // camp 8.
    ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 3, 3, -1, 0), HUMAN);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 10, 10, -1, 0), COMPUTER);
    // These pointers are borrowed from the camps manager and are of no use once TearDown has
    // closed it.
    camp = lpTheCamps->GetCivilizedCamp(COMPUTER);
    human = lpTheCamps->GetCivilizedCamp(HUMAN);
    anthill = camp->GetAnthill();
    ASSERT_NE(anthill, nullptr);
  }

  C_AH_PLACE* Built(int32_t index, int32_t code) { return anthill->CreateBuiltPlace(index, code, COMPUTER, 1, -1.0f); }
  C_AH_PLACE* Building(int32_t index, int32_t code) { return anthill->CreateBuildingPlace(index, code, COMPUTER, 1); }

  // Compares the entire logged text, whereas LoggedWith needs just its beginning and keeps the
  // order of the log.
  int32_t Count(const std::string& call) const {
    return static_cast<int32_t>(std::count(log.begin(), log.end(), call));
  }
  std::vector<std::string> LoggedWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : log)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }

  TempDataFolder folder;
  Sender sender;
  ZoneTable zones;
  std::vector<std::string> log;
  C_CAMP_CIVILIZED* camp = nullptr;
  C_CAMP_CIVILIZED* human = nullptr;
  C_AH_ANTHILL* anthill = nullptr;
};

// Counts the AI events the bus carries, by {event, camp}.
class EventCounter {
 public:
  // The receiver keeps this object's address as its owner, which is why copying is deleted. The
  // bus must outlive the counter, since the destructor removes the receiver from it.
  explicit EventCounter(Sender& bus) : lpBus(&bus) {
    lpReceiver = bus.AddReceiver(S_RECEIVER{Callback, this, nullptr, nullptr});
    bus.Subscribe(lpReceiver, SENDER_EVENT_ID(4, 0));
  }
  ~EventCounter() { lpBus->RemoveReceiver(lpReceiver); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;
  int32_t Of(int32_t event, int32_t campId) const {
    // Looks the pair up without operator[], which would insert an entry and could not be used in a
    // const method. A pair that was not received counts as 0.
    auto it = Counts.find({event, campId});
    return it == Counts.end() ? 0 : it->second;
  }
  std::map<std::pair<int32_t, int32_t>, int32_t> Counts;

 private:
  static void Callback(S_EVENEMENTSENT* event, S_RECEIVER* receiver) {
    // Being static, the callback finds its counter through the receiver's owner. operator[] starts
    // a new {event, camp} pair at 0 before the increment.
    ++static_cast<EventCounter*>(receiver->Owner)->Counts[{event->Id, event->a}];
  }
  Sender* lpBus;
  S_RECEIVER* lpReceiver;
};
