// The civilized camps: creation, their lists and queries, controlled zones, the
// per-frame and 400 ms updates and the end of a skirmish.
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ai/AnthillIA.h"
#include "ai/ArmyManager.h"
#include "ai/Statistiques.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/RoomTypes.h"
#include "anthill/WorkPreferences.h"
#include "core/GameSettings.h"
#include "core/IniVariables.h"
#include "core/Sender.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "platform/win/CrtRandom.h"
#include "render/CameraSarvekliere.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/world/CampsFixture.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupOfQueen.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/Niveaux.h"

namespace {

using Log = std::vector<std::string>;

class CampsCivilizedTest : public CampsFixture {
 protected:
  void TearDown() override {
    for (GroupeDravonel* group : groups) delete group;
    groups.clear();
    for (S_ANTHILL_WATCHING& entry : AnthillWatching) entry = {-1, 0};
    delete lpNiveaux, lpNiveaux = nullptr;
    CampsFixture::TearDown();
  }

  template <class T>
  T* Make(int32_t camp, int32_t members = 1, int32_t situation = 0) {
    S_GROUP_CREATION record;
    record.camp = camp;
    T* group = new T(&record);
    // Counted members, as a saved game puts them back: the camps read only the count.
    for (int32_t i = 0; i < members; ++i) group->Members.Add(nullptr, i);
    group->iSituation = situation;
    groups.push_back(group);
    return group;
  }

  std::vector<GroupeDravonel*> groups;
};

TEST_F(CampsCivilizedTest, AnthillsLieOutsideTheMapOneRowPerCamp) {
  for (int32_t i = 0; i < 4; ++i) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 10 + i, 20 + i, -1, 0), i);
  for (int32_t i = 0; i < 4; ++i) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 0, 0, -1, 0), 8 + i);
  struct Case {
    int32_t camp;
    float x, y;
  };
  const Case cases[] = {
      {0, 50000.0f, 50000.0f}, {3, 50000.0f, 20000.0f}, {8, 60000.0f, 50000.0f}, {11, 60000.0f, 20000.0f}};
  for (const Case& c : cases) {
    const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(c.camp);
    ASSERT_NE(anthill, nullptr) << c.camp;
    EXPECT_EQ(anthill->OrigineAH[0], c.x) << c.camp;
    EXPECT_EQ(anthill->OrigineAH[1], c.y) << c.camp;
    EXPECT_EQ(anthill->iCamp, c.camp);
    EXPECT_EQ(Civilized(c.camp)->GetAnthill(), anthill);
  }
  EXPECT_EQ(lpTheAnthills->GetAnthill(3)->iMapX, 13);
  EXPECT_EQ(lpTheAnthills->GetAnthill(3)->iMapY, 23);
  EXPECT_EQ(Civilized(3)->iMapX, 13);
  EXPECT_EQ(lpTheAnthills->NbAnthills, 8);

  const C_CAMP_CIVILIZED* camp = Civilized(3);
  for (int32_t c = 0; c < NB_CAMPS; ++c) EXPECT_EQ(camp->Allied[c], c == 3 ? 1 : 0) << c;
  EXPECT_EQ(camp->dwTimeSinceLastStarvingDeath, 0u);
}

TEST_F(CampsCivilizedTest, AComputerCampGetsItsAIInOrderAndLosesItOnClose) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  const C_CAMP_CIVILIZED* human = Civilized(0);
  EXPECT_NE(human->lpTerritoire, nullptr);
  EXPECT_NE(human->IA_Observator, nullptr);
  // A human camp gets no computer player.
  for (const void* ai : {static_cast<const void*>(human->IA_Manager), static_cast<const void*>(human->IA_Anthill),
                         static_cast<const void*>(human->IA_Eggs), static_cast<const void*>(human->IA_Preference),
                         static_cast<const void*>(human->IA_General_AH)})
    EXPECT_EQ(ai, nullptr);
  EXPECT_EQ(human->lpStatistiques->iCamp, 0);

  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 0, 0, -1, 0), 8);
  {
    const C_CAMP_CIVILIZED* camp = Civilized(8);
    ASSERT_NE(camp->IA_Eggs, nullptr);
    ASSERT_NE(camp->IA_Manager, nullptr);
    ASSERT_NE(camp->IA_Anthill, nullptr);
    EXPECT_NE(camp->IA_Preference, nullptr);
    EXPECT_NE(camp->IA_General_AH, nullptr);
    EXPECT_NE(camp->IA_Observator, nullptr);
    // The planner builds in the camp's anthill; the army manager is stepped every frame
    // and holds the territory made before it.
    EXPECT_EQ(camp->IA_Anthill->lpAnthill, lpTheAnthills->GetAnthill(8));
    ASSERT_EQ(NbArmyManager, 1);
    EXPECT_EQ(ArmyManagers[0], camp->IA_Manager);
    EXPECT_EQ(camp->IA_Manager->lpTerritoire, camp->lpTerritoire);
  }
  const C_CAMP_CIVILIZED* computer = Civilized(8);
  ASSERT_NE(computer->lpFreeWorkersListByCaste, nullptr);  // race 5 lists free workers by caste
  EXPECT_EQ(Civilized(0)->lpFreeWorkersListByCaste, nullptr);
  for (T_SLOTLIST* list : {computer->lpWorkersList, computer->lpFreeWorkersList, computer->lpFightersList,
                           computer->lpFreeWorkersListByCaste[3]})
    EXPECT_EQ(list->ListMaxSize, NB_CAMP_LIST_SLOTS);
  EXPECT_EQ(computer->lpListOfIDOfPrincesses->iCapacity, NB_CAMP_LIST_SLOTS);
  EXPECT_EQ(computer->lpFreeFightersListForExt->iCapacity, NB_CAMP_LIST_SLOTS);

  log.clear();
  C_THE_CAMPS_ClosePack();
  EXPECT_EQ(NbArmyManager, 0) << "a closed camp's army manager is stepped no more";
  // The anthills belong to their own module.
  EXPECT_NE(lpTheAnthills->GetAnthill(8), nullptr);
}

TEST_F(CampsCivilizedTest, ANetworkGameHasNoAnthillTerritoryOrObserver) {
  StartNetworkGame(0, 2);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 0, 0, -1, 0), 8);
  const C_CAMP_CIVILIZED* camp = Civilized(8);
  EXPECT_EQ(lpTheAnthills->GetAnthill(8), nullptr);
  EXPECT_EQ(lpTheAnthills->GetRoomTypes(4), nullptr);
  EXPECT_EQ(camp->lpTerritoire, nullptr);
  EXPECT_EQ(camp->IA_Observator, nullptr);
  EXPECT_NE(camp->IA_Manager, nullptr);
  EXPECT_NE(camp->IA_General_AH, nullptr);
  EXPECT_NE(camp->lpStatistiques, nullptr);
  EXPECT_EQ(camp->iManagingPlayer, 0);  // 8 mod 2
}

TEST_F(CampsCivilizedTest, RoomTypesAreLoadedOncePerRaceFromTheRacesFile) {
  TempDataFolder data;
  data.Write("INI/ROUGES_ROOM_TYPES.INI", "[OEU1]\nHeapnumber=4\n[REI1]\n[COU1]\n[XXX1]\n");
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  C_AH_ROOM_TYPES* types = lpTheAnthills->GetRoomTypes(4);
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->iNbCodes, 3);
  EXPECT_TRUE(types->HasCode(0));
  EXPECT_TRUE(types->HasCode(2));
  EXPECT_TRUE(types->HasCode(15));
  EXPECT_FALSE(types->HasCode(1));
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 0, 0, -1, 0), 8);
  EXPECT_EQ(lpTheAnthills->GetRoomTypes(4), types);
  // A value that is no race loads nothing.
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 12, 0, 0, -1, 0), 1);
  for (int32_t race = 0; race < 8; ++race) {
    // Race 5's are loaded with the anthills.
    if (race == 4 || race == C_AH_THE_ANTHILLS::FIRST_LOADED_RACE) continue;
    EXPECT_EQ(lpTheAnthills->GetRoomTypes(race), nullptr) << race;
  }
}

TEST_F(CampsCivilizedTest, TheShippedRoomTypeFilesDefineTheirRooms) {
  TempDataFolder data;
  CopyBuiltData(data.Path());
  for (int32_t race : {3, 5}) {
    C_AH_ROOM_TYPES types;
    types.Load(0, 40, 0.0f, GetRoomTypesIniName(race), race);
    EXPECT_GE(types.iNbCodes, 4) << race;
    EXPECT_TRUE(types.HasCode(2)) << race;   // the queen's room
    EXPECT_TRUE(types.HasCode(15)) << race;  // corridors
  }
}

TEST_F(CampsCivilizedTest, ListsGiveTheirGroupsOfTheRightKindOnly) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  C_CAMP_CIVILIZED* camp = Civilized(0);
  EXPECT_EQ(camp->GetFirstWorkerGroup(), nullptr);
  EXPECT_EQ(camp->GetFirstFighterGroup(), nullptr);
  EXPECT_EQ(camp->FindWorkerGroupForJob(3), nullptr);

  GroupOfWorkers* worker = Make<GroupOfWorkers>(0, 4, 1);
  GroupOfWorkers* outside = Make<GroupOfWorkers>(0, 3, 0);
  GroupeCombattantesDravonel* fighter = Make<GroupeCombattantesDravonel>(0, 5, 1);
  GroupeCombattantesDravonel* fighter2 = Make<GroupeCombattantesDravonel>(0, 2, 2);
  GroupeCombattantesDravonel* fighter3 = Make<GroupeCombattantesDravonel>(0, 7, 0);
  GroupOfPrincess* princess = Make<GroupOfPrincess>(0, 1, 1);

  // Worker groups list themselves as they are made, newest first, and are free until
  // they take a job.
  worker->UnregisterFree();
  EXPECT_EQ(camp->GetFirstWorkerGroup(), outside);
  EXPECT_EQ(camp->GetFreeWorkerGroupCount(), 1);
  EXPECT_EQ(camp->FindWorkerGroupForJob(3), outside);
  EXPECT_EQ(camp->GetFreeWorkerGroupCountOfCaste(5), 0);  // not race 5

  // Workers inside the camp's own anthill (situation camp + 1), -1 standing for it too:
  // those on the surface are not counted.
  EXPECT_EQ(camp->CountWorkersInAnthill(0), 4);
  EXPECT_EQ(camp->CountWorkersInAnthill(-1), 4);
  EXPECT_EQ(camp->CountWorkersInAnthill(1), 0);

  // Fighter groups, the princess among them, list themselves in their camp as they
  // are made; newest first.
  EXPECT_EQ(camp->GetFirstFighterGroup(), princess);
  EXPECT_EQ(camp->GetNextFighterGroup(princess), fighter3);
  EXPECT_EQ(camp->GetNextFighterGroup(fighter3), fighter2);
  EXPECT_EQ(camp->GetNextFighterGroup(fighter2), fighter);
  EXPECT_EQ(camp->GetNextFighterGroup(fighter), nullptr);
  EXPECT_EQ(camp->GetNextFighterGroup(nullptr), nullptr);
  EXPECT_EQ(camp->CountFightersInAnthill(-1), 8);
  EXPECT_EQ(camp->CountFightersInAnthill(0), 6);
  EXPECT_EQ(camp->CountFightersInAnthill(1), 2);

  // An id of another kind, or of no object, gives null.
  GroupeCombattantesDravonel* stray = Make<GroupeCombattantesDravonel>(0);
  stray->IdInFightersList = 600;
  EXPECT_EQ(camp->GetNextFighterGroup(stray), nullptr);
  WorldIdList_add(camp->lpWorkersList, fighter->Id);
  EXPECT_EQ(camp->GetFirstWorkerGroup(), nullptr);
  WorldIdList_add(camp->lpFightersList, 5000);
  EXPECT_EQ(camp->GetFirstFighterGroup(), nullptr);

  // The princess listed herself as she was made.
  for (int32_t id : {fighter->Id, princess->Id}) {
    const int32_t slot = camp->lpListOfIDOfPrincesses->InsertElement();
    *camp->lpListOfIDOfPrincesses->C_SLOTLIST_GetPointeurOnSlot(slot) = id;
  }
  EXPECT_EQ(camp->GetPrincessGroupCount(), 3);
  int32_t cursor = -5;
  EXPECT_EQ(camp->GetFirstPrincessGroup(&cursor), princess);
  EXPECT_NE(cursor, -1);
  EXPECT_EQ(camp->GetNextPrincessGroup(&cursor), nullptr);  // a fighter's id
  EXPECT_NE(cursor, -1);
  EXPECT_EQ(camp->GetNextPrincessGroup(&cursor), princess);
  EXPECT_EQ(camp->GetNextPrincessGroup(&cursor), nullptr);
  EXPECT_EQ(cursor, -1);
  EXPECT_EQ(camp->GetNextPrincessGroup(&cursor), nullptr);
}

// A race 5 camp takes the caste the job asks for, then caste 5, then one of the
// castes 6 to 8 allowed to do the job, starting at a random one.
TEST_F(CampsCivilizedTest, ARace5CampChoosesItsWorkerByCaste) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), 0);
  C_CAMP_CIVILIZED* camp = Civilized(0);
  C_AH_THE_WORK_PREFERENCES* preferences = camp->GetAnthill()->m_cWorkThePreferences;
  const int32_t job = 20;  // tending eggs: caste 6's work
  GroupOfWorkers* byCaste[4];
  for (GroupOfWorkers*& group : byCaste) group = Make<GroupOfWorkers>(0);
  auto list = [camp](int32_t caste) { return camp->lpFreeWorkersListByCaste[caste - 5]; };
  // With no kind of work switched on that suits castes 6 to 8, any of them may do
  // any job.
  auto reset = [&]() {
    for (int32_t caste = 5; caste <= 8; ++caste) SlotList_clear(list(caste));
    for (int32_t kind = 3; kind <= 8; ++kind) preferences->SetWorkEnabled(kind, false);
  };

  reset();
  WorldIdList_add(list(6), byCaste[1]->Id);
  WorldIdList_add(list(5), byCaste[0]->Id);
  EXPECT_EQ(camp->FindWorkerGroupForJob(job), byCaste[1]);
  EXPECT_EQ(camp->GetFreeWorkerGroupCountOfCaste(6), 1);
  EXPECT_EQ(camp->GetFreeWorkerGroupCountOfCaste(9), 0);

  reset();
  WorldIdList_add(list(5), byCaste[0]->Id);
  EXPECT_EQ(camp->FindWorkerGroupForJob(job), byCaste[0]);

  // Caste 8 alone has a group: found from any start; once building is on, caste 8
  // keeps its last free group for it.
  reset();
  WorldIdList_add(list(8), byCaste[3]->Id);
  EXPECT_EQ(camp->FindWorkerGroupForJob(job), byCaste[3]);
  preferences->SetWorkEnabled(5, true);
  EXPECT_EQ(camp->FindWorkerGroupForJob(job), nullptr);

  // Castes 7 and 8 both have one: the random start decides, 6 -> 7 -> 8 -> 6.
  for (unsigned seed = 1; seed < 6; ++seed) {
    reset();
    WorldIdList_add(list(7), byCaste[2]->Id);
    WorldIdList_add(list(8), byCaste[3]->Id);
    win::srand(seed);
    const int32_t start = 6 + win::rand() % 3;
    win::srand(seed);
    EXPECT_EQ(camp->FindWorkerGroupForJob(job), start == 8 ? byCaste[3] : byCaste[2]) << seed;
  }
  win::srand(1);
}

TEST_F(CampsCivilizedTest, ControlledZonesSendTheirEventsAndTheLocalPlayersMapEvents) {
  InitSender();
  cInstalled<cRecordingPlayerMessages> ui;
  using MapEvent = cRecordingPlayerMessages::MapEvent;
  static std::vector<S_EVENEMENTSENT> received;
  received.clear();
  S_RECEIVER receiver = {[](S_EVENEMENTSENT* e, S_RECEIVER*) { received.push_back(*e); }, nullptr, nullptr, nullptr};
  S_RECEIVER* handle = lpSender->AddReceiver(receiver);
  lpSender->Subscribe(handle, EVENT_CONTROLLED_ZONE_LOST);
  lpSender->Subscribe(handle, EVENT_CONTROLLED_ZONE_GAINED);

  CampJoueur = 1;
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 1);
  C_CAMP_CIVILIZED* other = Civilized(0);
  C_CAMP_CIVILIZED* local = Civilized(1);

  log.clear();
  EXPECT_EQ(other->AddControlledZone(30, 100.0f, 200.0f), 0);
  EXPECT_EQ(local->AddControlledZone(31, 1250.7f, 300.0f), 0);
  EXPECT_EQ(local->AddControlledZone(32, -10000.0f, -10000.0f), 1);
  EXPECT_EQ(local->AddControlledZone(31, -10000.0f, 5.0f), 2);
  EXPECT_EQ(local->GetControlledZoneCount(), 3);
  // Only the local camp's zones that have a point mark the maps.
  EXPECT_EQ(ui.mapEvents, (std::vector<MapEvent>{{0, 1250, 300}, {0, -10000, 5}}));

  EXPECT_EQ(local->RemoveControlledZone(31, 10.0f, 20.0f), 0);  // the first of two
  EXPECT_EQ(local->ControlledZoneIds, (std::vector<int32_t>{32, 31}));
  EXPECT_EQ(local->RemoveControlledZone(77, -10000.0f, -10000.0f), -1);
  EXPECT_EQ(other->RemoveControlledZone(30, 10.0f, 20.0f), 0);
  EXPECT_EQ(other->GetControlledZoneCount(), 0);

  struct Sent {
    int32_t id, camp;
  };
  const Sent sent[] = {{0x40026, 0}, {0x40026, 1}, {0x40026, 1}, {0x40026, 1},
                       {0x40025, 1}, {0x40025, 1}, {0x40025, 0}};
  ASSERT_EQ(received.size(), std::size(sent));
  for (size_t i = 0; i < received.size(); ++i) {
    EXPECT_EQ(received[i].Id, sent[i].id) << i;
    EXPECT_EQ(received[i].a, sent[i].camp) << i;
  }
  EXPECT_EQ(ui.mapEvents, (std::vector<MapEvent>{{0, 1250, 300}, {0, -10000, 5}, {0, 10, 20}}));

  CloseSender();
}

// In a network game the princess's destructor leaves the anthill's mark: the camps'
// update drops a mark that names no princess of the camp still changing, so the colony
// can crown another, and a group that took the dead princess's id is never run as her.
TEST_F(CampsCivilizedTest, AMarkLeftByAPrincessKilledWhileChangingIsDroppedInANetworkGame) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 1);
  StartNetworkGame(0, 2);
  C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(0);
  struct Case {
    const char* name;
    // Leaves the mark naming something that is no changing princess of camp 0.
    std::function<void(GroupOfPrincess*)> end;
  };
  const Case cases[] = {
      {"killed while changing",
       [this](GroupOfPrincess* p) {
         std::erase(groups, p);
         delete p;
       }},
      {"the id now a princess who is not changing", [](GroupOfPrincess* p) { p->bMutating = 0; }},
      {"the id now another camp's princess", [](GroupOfPrincess* p) { p->Camp = 1; }},
  };
  for (const Case& c : cases) {
    GroupOfPrincess* princess = Make<GroupOfPrincess>(0);
    princess->bMutating = 1;
    princess->iPrincessActionStep = 4;
    const int32_t id = princess->Id;
    anthill->iPrincessMutating = id;
    c.end(princess);
    EXPECT_EQ(anthill->iPrincessMutating, id) << c.name;
    UpdateCivilizedCamps(10);
    EXPECT_EQ(anthill->iPrincessMutating, -1) << c.name;
  }
}

TEST_F(CampsCivilizedTest, TheFrameUpdateRunsTheAIThenTheAnthillOfEachCampInIdOrder) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 0, 0, -1, 0), 8);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 50, 0, 0, -1, 0), 49);
  GroupOfPrincess* princess = Make<GroupOfPrincess>(8);
  lpTheAnthills->GetAnthill(8)->iPrincessMutating = princess->Id;
  // A princess in the room, ready for her first transformation animation, which this
  // fixture has no files for: the update that runs her ends her mutation.
  princess->iPrincessActionStep = 4;
  princess->bMutating = 1;
  AnthillWatching[0] = {8, 1};
  // A built room whose landslide timer shows whether the landslides ran.
  C_AH_PLACE* room = lpTheAnthills->GetAnthill(8)->CreateBuiltPlace(0, 2, 8, 1, -1.0f);
  ASSERT_NE(room, nullptr);

  log.clear();
  UpdateCivilizedCamps(70);
  // Camp 0 first (its anthill only), then camp 8 (its AI, then its anthill, whose
  // built rooms also run their landslides); the prey camp has neither.
  EXPECT_TRUE(
      CallsInOrder(log, {"UpdateCivilizedCamps 70", "C_AH_ANTHILL::UpdatePlacesUnderConstruction 70",
                         "C_AH_ANTHILL::UpdateBuiltPlaces 70", "C_AH_IA::Update 70",
                         "C_AH_ANTHILL::UpdatePlacesUnderConstruction 70", "C_AH_ANTHILL::UpdateBuiltPlaces 70"}));
  EXPECT_EQ(princess->bMutating, 0);
  EXPECT_EQ(lpTheAnthills->GetAnthill(8)->iPrincessMutating, -1);
  EXPECT_EQ(LoggedWith("C_AH_ANTHILL::UpdateBuiltPlaces").size(), 2u);
  EXPECT_EQ(room->TimeSinceLastLandslide, 70);

  // The mutating mark naming no princess group runs nothing and is dropped.
  lpTheAnthills->GetAnthill(8)->iPrincessMutating = 7000;
  princess->iPrincessActionStep = 4;
  princess->bMutating = 1;
  log.clear();
  UpdateCivilizedCamps(10);
  EXPECT_EQ(princess->bMutating, 1);
  EXPECT_EQ(lpTheAnthills->GetAnthill(8)->iPrincessMutating, -1);

  // Landslides: only for a watched anthill of a level that is no tutorial.
  struct Case {
    int32_t watched;
    int32_t active;
    int32_t tutorial;
    bool landslides;
  };
  const Case cases[] = {{8, 1, 0, true}, {8, 1, 2, false}, {8, 0, 0, false}, {5, 1, 0, false}};
  lpNiveaux = new cNiveaux;
  for (const Case& c : cases) {
    AnthillWatching[0] = {c.watched, c.active};
    lpNiveaux->iTutorial = c.tutorial;
    const int32_t before = room->TimeSinceLastLandslide;
    UpdateCivilizedCamps(20);
    EXPECT_EQ(room->TimeSinceLastLandslide - before, c.landslides ? 20 : 0)
        << c.watched << " " << c.active << " " << c.tutorial;
  }

  // Without camps no AI and no anthill is updated.
  C_THE_CAMPS_ClosePack();
  log.clear();
  UpdateCivilizedCamps(20);
  EXPECT_TRUE(Logged("UpdateCivilizedCamps 20"));
  EXPECT_TRUE(LoggedWith("C_AH_").empty());
}

TEST_F(CampsCivilizedTest, The400MsUpdateRunsEachCampsServicesAndAgesTheStarvingClock) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 0, 0, -1, 0), 8);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREDATORS, 40, 0, 0, -1, 0), 16);
  Civilized(8)->dwTimeSinceLastStarvingDeath = 100;

  log.clear();
  for (int i = 0; i < 3; ++i) UpdateCamps(400);
  const Log once = {"cTerritoire::Update 400", "C_AH_IA_OBSERVATOR::Update 400",
                    "C_AH_ANTHILL::UpdateWorkAndFoodNeeds 400"};
  Log expected;
  for (int i = 0; i < 3; ++i) {
    expected.push_back("UpdateCamps 400");
    for (int32_t camp : {0, 8}) {
      expected.insert(expected.end(), once.begin(), once.end());
      expected.push_back("cStatistiques::TakeSample " + std::to_string(camp));
    }
  }
  EXPECT_TRUE(CallsInOrder(log, expected));
  EXPECT_EQ(LoggedWith("cStatistiques::TakeSample").size(), 6u) << "the predators' camp takes no sample";
  EXPECT_EQ(Civilized(0)->dwTimeSinceLastStarvingDeath, 1200u);
  EXPECT_EQ(Civilized(8)->dwTimeSinceLastStarvingDeath, 1300u);

  // In a network game only the clock runs.
  StartNetworkGame(0, 2);
  log.clear();
  UpdateCamps(400);
  EXPECT_TRUE(Logged("UpdateCamps 400"));
  for (const char* service : {"cTerritoire", "C_AH_IA_OBSERVATOR", "C_AH_ANTHILL", "cStatistiques"})
    EXPECT_TRUE(LoggedWith(service).empty()) << service;
  EXPECT_EQ(Civilized(0)->dwTimeSinceLastStarvingDeath, 1600u);
}

// The food need of a period: population x food cost of every laid type, scaled from
// the laying cartridges' period to the evaluation period, rounded half away from 0.
TEST_F(CampsCivilizedTest, FoodNeedAddsEveryLaidTypesPopulationTimesItsCost) {
  TempDataFolder data;
  lpGlobals = new cGlobals;
  testing::internal::CaptureStdout();
  ASSERT_NE(InitPackInsecteTypes(), nullptr);
  testing::internal::GetCapturedStdout();
  lpInsecteTypes->GetFeatures(0)->FoodCostPerPeriod = 7;
  lpInsecteTypes->GetFeatures(3)->FoodCostPerPeriod = 5;
  const int32_t savedEvaluation = IniVariables.FoodNeedEvaluationTime;
  const int32_t savedCartridges = IniVariables.FoodNeedEvalTimeInLayCartridges;

  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  C_CAMP_CIVILIZED* camp = Civilized(0);
  EXPECT_EQ(camp->GetFoodNeedPerPeriod(), 0);  // no insects
  C_AH_THE_PREFERENCES_OF_LAYING* laying = camp->GetAnthill()->CThePreferencesOfLaying;
  laying->AddType(0);
  laying->AddType(3);
  laying->AddType(109);
  EXPECT_EQ(camp->GetFoodNeedPerPeriod(), 0);
  laying->AddPopulation(0, 3);
  laying->AddPopulation(3, 2);

  struct Case {
    int32_t evaluation, cartridges, need;
  };
  const Case cases[] = {{60000, 40000, 47}, {40000, 40000, 31}, {10000, 40000, 8}, {1, 3, 10}, {60000, 0, 0}};
  for (const Case& c : cases) {
    IniVariables.FoodNeedEvaluationTime = c.evaluation;
    IniVariables.FoodNeedEvalTimeInLayCartridges = c.cartridges;
    EXPECT_EQ(camp->GetFoodNeedPerPeriod(), c.need) << c.evaluation << " / " << c.cartridges;
  }
  // The population of a class is that of the worker type the insect types give.
  EXPECT_EQ(camp->CountInsectsOfType(1), 2);  // worker slot 1 is class 3
  EXPECT_EQ(camp->CountInsectsOfType(0), 3);
  EXPECT_EQ(camp->CountInsectsOfType(40), 0);
  EXPECT_EQ(Civilized(5), nullptr);

  IniVariables.FoodNeedEvaluationTime = savedEvaluation;
  IniVariables.FoodNeedEvalTimeInLayCartridges = savedCartridges;
  ClosePackInsecteTypes();
  delete lpGlobals, lpGlobals = nullptr;
}

class CampsSkirmishTest : public CampsCivilizedTest {
 protected:
  void SetUp() override {
    CampsCivilizedTest::SetUp();
    bSkirmish = 1;
    savedVictoryPage = VictoryMultiPage;
    VictoryMultiPage = 42;
  }
  void TearDown() override {
    VictoryMultiPage = savedVictoryPage;
    CampsCivilizedTest::TearDown();
  }
  bool Won() const { return bEndOfGame == 1 && iNextPage == 42; }
  int savedVictoryPage = -1;
};

TEST_F(CampsSkirmishTest, TheGameIsWonWhenNoEnemyHasAQueenOrAFighterGroup) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 0, 0, -1, 0), 8);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 0, 0, -1, 0), 9);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 50, 0, 0, -1, 0), 49);
  C_AH_ANTHILL* anthill8 = lpTheAnthills->GetAnthill(8);
  anthill8->lpQueenGroup = Make<GroupOfQueen>(8);
  GroupeCombattantesDravonel* fighter = Make<GroupeCombattantesDravonel>(9);
  ASSERT_NE(fighter->IdInFightersList, -1);

  UpdateCamps(400);
  EXPECT_FALSE(Won());
  anthill8->lpQueenGroup = nullptr;
  UpdateCamps(400);
  EXPECT_FALSE(Won());  // camp 9 still has its fighters
  SlotList_release(Civilized(9)->lpFightersList, fighter->IdInFightersList);
  fighter->IdInFightersList = -1;
  // The player's own fighters and the wild camps do not count.
  WorldIdList_add(Civilized(0)->lpFightersList, fighter->Id);
  UpdateCamps(400);
  EXPECT_TRUE(Won());
}

TEST_F(CampsSkirmishTest, OutsideASkirmishNobodyWins) {
  bSkirmish = 0;
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 0, 0, -1, 0), 8);
  UpdateCamps(400);
  EXPECT_EQ(bEndOfGame, 0);
  EXPECT_EQ(iNextPage, -1);
}

TEST_F(CampsSkirmishTest, TheLastAllyIsTurnedIntoAnEnemyBeforeTheGameIsWon) {
  TempDataFolder data;
  CopyBuiltData(data.Path());
  data.Write("INI/Scenarii_TRAD.ini", "[3000]\nMSG=\"Trahison !\"\n");
  cInstalled<cRecordingPlayerOverlays> screen;

  CampJoueur = 1;
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 3), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 3), 1);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 0, 0, -1, 0), 8);
  // Camp 8 counts the player as an ally, the player does not count camp 8.
  lpTheCamps->MakeAllies(8, 1);
  // The ally has its queen: allies never keep the game going.
  lpTheAnthills->GetAnthill(0)->lpQueenGroup = Make<GroupOfQueen>(0);

  UpdateCamps(400);
  EXPECT_FALSE(Won());
  EXPECT_FALSE(lpTheCamps->AreAllied(0, 1));
  EXPECT_FALSE(lpTheCamps->AreAllied(1, 0));
  EXPECT_FALSE(lpTheCamps->AreAllied(8, 1));
  EXPECT_TRUE(lpTheCamps->AreAllied(1, 1));
  // One line of font 5, centred on the screen, shown at once for 3 seconds.
  ASSERT_EQ(screen.texts.size(), 1u);
  const cRecordingPlayerOverlays::Text& line = screen.texts[0];
  EXPECT_EQ(line.font, 5);
  EXPECT_EQ(line.text, "Trahison !");
  EXPECT_EQ(line.flags, 0x80Fu);
  EXPECT_EQ(line.time, 3000);
  EXPECT_EQ(line.delay, -1);
  EXPECT_EQ(line.box.right, 200);
  EXPECT_EQ(line.box.bottom, 400);

  // Camp 0 is an enemy now, and its queen keeps the game going.
  UpdateCamps(400);
  EXPECT_FALSE(Won());
  lpTheAnthills->GetAnthill(0)->lpQueenGroup = nullptr;
  UpdateCamps(400);
  EXPECT_TRUE(Won());
  EXPECT_EQ(screen.texts.size(), 1u) << "shown once only";
}

}  // namespace
