// The work preferences: the order of the kinds, the workers that suit each job, the
// passes that wait each emplacement's delay, the one free group a pass can give
// work to, and the building kind's cap.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/Observator.h"
#include "anthill/Jobs.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/anthill/BroodFixture.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupOfWorkers.h"

namespace {

enum { NO_FOOD_ZONE = 0x40018, NO_MATERIAL_ZONE = 0x40019, KIND_CORRIDOR = 15, STOCK_MATERIAL = 2 };

class WorkPreferencesTest : public BroodFixture {
 protected:
  void SetUp() override {
    BroodFixture::SetUp();
    preferences = anthill->m_cWorkThePreferences;
    camp = lpTheCamps->GetCivilizedCamp(CAMP);
    ASSERT_NE(camp, nullptr);
  }
  void TearDown() override {
    workers.clear();
    for (int32_t& delay : WorkPreferenceDelays) delay = 10;
    BroodFixture::TearDown();
  }
  std::vector<int32_t> Order() const {
    std::vector<int32_t> order;
    for (int32_t e = 0; e < NB_WORK_PREFERENCES; ++e) order.push_back(preferences->GetPreferenceAtEmplacement(e));
    return order;
  }
  // A free worker group of a worker kind (5 to 8).
  GroupOfWorkers* FreeWorker(int32_t kind) {
    S_GROUP_CREATION record;
    record.camp = CAMP;
    workers.push_back(std::make_unique<GroupOfWorkers>(&record));
    GroupOfWorkers* group = workers.back().get();
    // Made free as a group of no kind; freed again as one of that kind.
    group->UnregisterFree();
    group->iClassIndex = C_THE_INSECT_TYPES::GetWorkerType(kind);
    group->iWorkerSlot = C_THE_INSECT_TYPES::GetWorkerIndex(group->iClassIndex);
    group->RegisterFree();
    return group;
  }
  // The corridor of the lattice between two neighbour rooms.
  static int32_t Between(int32_t a, int32_t b) {
    const C_AH_PATTERN_OF_PLACE* room = lpTheAnthills->GetLatticePlace(a);
    for (int32_t j = 0; j < NB_JUNCTIONS; ++j)
      if (room->GetJunction(j) && room->GetJunction(j)->OtherSide == b) return room->GetJunction(j)->Adjacent;
    return -1;
  }
  static std::vector<int32_t> Neighbours(int32_t room) {
    std::vector<int32_t> out;
    const C_AH_PATTERN_OF_PLACE* p = lpTheAnthills->GetLatticePlace(room);
    for (int32_t j = 0; j < NB_JUNCTIONS; ++j)
      if (p->GetJunction(j)) out.push_back(p->GetJunction(j)->OtherSide);
    return out;
  }
  void Join(int32_t a, int32_t b) {
    ASSERT_NE(anthill->CreateBuiltPlace(Between(a, b), KIND_CORRIDOR, CAMP, 1, -1.0f), nullptr);
  }
  const cCodedAction& Order(const GroupOfWorkers* group) const { return group->Actions[LEVEL_COLONY]; }

  C_AH_THE_WORK_PREFERENCES* preferences = nullptr;
  C_CAMP_CIVILIZED* camp = nullptr;
  std::vector<std::unique_ptr<GroupOfWorkers>> workers;
};

TEST_F(WorkPreferencesTest, ReorderingMovesOneKindAndShiftsThoseBetween) {
  struct Case {
    int32_t from, to;
    std::vector<int32_t> order;
  };
  const Case cases[] = {{2, 5, {0, 1, 3, 4, 5, 2, 6, 7, 8, 9}},
                        {5, 2, {0, 1, 5, 2, 3, 4, 6, 7, 8, 9}},
                        {0, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
                        {4, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  for (const Case& c : cases) {
    for (int32_t e = 0; e < NB_WORK_PREFERENCES; ++e) preferences->SetPreferenceAtEmplacement(e, e);
    preferences->ReorderPreference(c.from, c.to);
    EXPECT_EQ(Order(), c.order) << c.from << " -> " << c.to;
    for (int32_t e = 0; e < NB_WORK_PREFERENCES; ++e)
      EXPECT_EQ(preferences->Tab_Pref[c.order[static_cast<size_t>(e)]].Emplacement, e);
  }
  EXPECT_EQ(preferences->GetPreferenceAtEmplacement(-1), -1);
  EXPECT_EQ(preferences->GetPreferenceAtEmplacement(10), -1);
}

TEST_F(WorkPreferencesTest, EachJobHasTheWorkerSlotOfItsCaste) {
  // Race 5: castes 0, 14, 11 and 10 are the worker slots 5, 6, 7 and 8.
  const int32_t race5[][2] = {{13, 5}, {14, 8}, {15, 8}, {16, 8}, {17, 7},  {18, 6}, {19, 7}, {20, 6},  {21, 6},
                              {22, 6}, {23, 7}, {24, 7}, {25, 7}, {26, -1}, {27, 7}, {28, 7}, {12, -1}, {29, -1}};
  for (const auto& c : race5) EXPECT_EQ(preferences->GetWorkerTypeForAction(c[0]), c[1]) << c[0];
  // Another race has one worker for every job.
  const C_AH_THE_WORK_PREFERENCES other(3, 2);
  EXPECT_EQ(other.GetWorkerTypeForAction(13), 2);
  EXPECT_EQ(other.GetWorkerTypeForAction(26), 2);
  EXPECT_EQ(other.GetWorkerTypeForAction(30), -1);
  EXPECT_TRUE(other.IsTypeSuitedToPreference(2, WORK_EGGS));

  const struct {
    int32_t worker, kind;
    bool suited;
  } suits[] = {{5, WORK_HARVEST_FOOD, true}, {6, WORK_HARVEST_FOOD, false}, {6, WORK_EGGS, true},
               {7, WORK_EGGS, true},         {8, WORK_EGGS, false},         {8, WORK_BUILDING, true},
               {8, WORK_MAINTENANCE, true},  {7, WORK_BREEDING, true},      {5, WORK_NONE, false}};
  for (const auto& s : suits)
    EXPECT_EQ(preferences->IsTypeSuitedToPreference(s.worker, s.kind), s.suited) << s.worker << " " << s.kind;
  // The plain worker may always work; another caste whenever no work it suits is on.
  EXPECT_TRUE(preferences->CanTypeDoAction(5, 16));
  for (int32_t kind = 0; kind < NB_WORK_PREFERENCES; ++kind) preferences->SetWorkEnabled(kind, false);
  EXPECT_TRUE(preferences->CanTypeDoAction(8, 16));
}

TEST_F(WorkPreferencesTest, EachEmplacementWaitsItsOwnDelayAndRetriesWhenItFindsNothing) {
  ASSERT_NE(BuiltRoom(STOCK_ROOM, ENT1), nullptr);
  FreeWorker(5);
  struct Case {
    const char* ini;  // null: no file
    std::vector<std::vector<int32_t>> passes;
  };
  const Case cases[] = {
      // 10 ms: the first pass only counts its time, then every pass finds no zone.
      {nullptr, {{}, {NO_FOOD_ZONE, NO_MATERIAL_ZONE}, {NO_FOOD_ZONE, NO_MATERIAL_ZONE}}},
      // DT_0 serves emplacement 1 (food), DT_1 emplacement 2 (material).
      // A pass adds the time of the step that completed it (50 ms here).
      {"[PREFERENCES]\nDT_0=100\nDT_1=0\n", {{NO_MATERIAL_ZONE}, {NO_MATERIAL_ZONE}, {NO_FOOD_ZONE, NO_MATERIAL_ZONE}}},
  };
  for (const Case& c : cases) {
    if (c.ini) folder.Write("INI/Preferences.ini", c.ini);
    C_AH_THE_WORK_PREFERENCES_InitPack();
    for (C_AH_WORK_PREFERENCE& p : preferences->Tab_Pref) p.dwTimeSinceLastPref = 0;
    for (size_t pass = 0; pass < c.passes.size(); ++pass) {
      events.clear();
      preferences->Update(150);  // not yet a pass
      EXPECT_TRUE(events.empty());
      preferences->Update(50);
      EXPECT_EQ(events, c.passes[pass]) << (c.ini ? "file" : "none") << " pass " << pass;
    }
  }
  // The anthill runs the passes in its 400 ms step.
  events.clear();
  anthill->UpdateWorkAndFoodNeeds(400);
  EXPECT_EQ(events, (std::vector<int32_t>{NO_FOOD_ZONE, NO_MATERIAL_ZONE}));
}

TEST_F(WorkPreferencesTest, TheFirstEmplacementLooksForWorkAtEveryPass) {
  ASSERT_NE(BuiltRoom(STOCK_ROOM, ENT1), nullptr);
  FreeWorker(5);
  for (int32_t& delay : WorkPreferenceDelays) delay = 1000;
  preferences->ReorderPreference(WORK_HARVEST_FOOD, 0);
  preferences->SetWorkEnabled(WORK_HARVEST_MATERIAL, false);
  for (int pass = 0; pass < 3; ++pass) {
    events.clear();
    preferences->Update(200);
    EXPECT_EQ(events, std::vector<int32_t>{NO_FOOD_ZONE}) << pass;
  }
}

TEST_F(WorkPreferencesTest, EggsAreCarriedOnlyToAnEggsRoomTheQueensRoomLeadsTo) {
  C_AH_ROOM_OF_QUEEN* queen = QueenRoom();
  ASSERT_NE(queen, nullptr);
  ASSERT_NE(queen->LayEgg(TYPE_A), -1);
  ASSERT_NE(Between(QUEEN_ROOM, EGGS_ROOM), -1);
  for (int32_t& delay : WorkPreferenceDelays) delay = 0;
  preferences->ReorderPreference(WORK_EGGS, 0);
  ASSERT_NE(EggsRoom(), nullptr);
  GroupOfWorkers* group = FreeWorker(6);
  for (const bool joined : {false, true}) {
    SCOPED_TRACE(joined);
    if (joined) Join(QUEEN_ROOM, EGGS_ROOM);
    preferences->Update(200);
    if (joined) {
      EXPECT_EQ(Order(group).code, 18);
      EXPECT_EQ(Order(group).b, static_cast<float>(EGGS_ROOM));
    } else {
      EXPECT_TRUE(Order(group).IsEmpty());
    }
  }
}

// A free group on its way home at the colony's level (the walk of workers kept inside)
// has no job: the brood's work takes it on. One that holds a job order not yet begun
// keeps it.
TEST_F(WorkPreferencesTest, AGroupWalkingHomeHasNoJobAndIsGivenWork) {
  C_AH_ROOM_OF_QUEEN* queen = QueenRoom();
  ASSERT_NE(queen, nullptr);
  ASSERT_NE(queen->LayEgg(TYPE_A), -1);
  ASSERT_NE(EggsRoom(), nullptr);
  Join(QUEEN_ROOM, EGGS_ROOM);
  for (int32_t& delay : WorkPreferenceDelays) delay = 0;
  preferences->ReorderPreference(WORK_EGGS, 0);
  struct Case {
    const char* name;
    int32_t code;  // the colony's order the free group holds
    int32_t after;
  };
  const Case cases[] = {{"no order", ORDER_NONE, 18}, {"walking home", ORDER_MOVE, 18}, {"a job order", 19, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    workers.clear();
    queen->NbWorkersTakingEggs = 0;
    GroupOfWorkers* group = FreeWorker(5);
    if (c.code != ORDER_NONE) group->GiveOrder(c.code, LEVEL_COLONY, 1.0f, 2.0f, 0);
    preferences->Update(200);
    EXPECT_EQ(Order(group).code, c.after);
  }
}

TEST_F(WorkPreferencesTest, WithoutFreeGroupsNoPreferenceIsServed) {
  ASSERT_NE(BuiltRoom(STOCK_ROOM, ENT1), nullptr);
  for (int i = 0; i < 3; ++i) preferences->Update(200);
  EXPECT_TRUE(events.empty());
}

TEST_F(WorkPreferencesTest, OneFreeGroupGoesToTheFirstEmplacementThatFindsWork) {
  // A stock room with materials and food, joined to a worn room and to the queen's.
  const std::vector<int32_t> around = Neighbours(STOCK_ROOM);
  ASSERT_GE(around.size(), 2u);
  const int32_t worn = around[0], queenAt = around[1];
  auto* stock = dynamic_cast<C_AH_ROOM_OF_STOCK*>(BuiltRoom(STOCK_ROOM, ENT1));
  ASSERT_NE(stock, nullptr);
  ASSERT_NE(BuiltRoom(worn, OEU1), nullptr);
  auto* queen = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(BuiltRoom(queenAt, REI1));
  ASSERT_NE(queen, nullptr);
  queen->QueenArrives(nullptr);
  Join(worn, STOCK_ROOM);
  Join(queenAt, STOCK_ROOM);
  stock->Store(STOCK_MATERIAL, 0, 5, nullptr);
  stock->Store(C_AH_ROOM_OF_STOCK::HONEYDEW, 0, 5, nullptr);
  anthill->GetBuiltRoom(worn)->ChangeHealth(50.0f, anthill);
  for (int32_t& delay : WorkPreferenceDelays) delay = 0;

  struct Case {
    int32_t first;  // the kind put at emplacement 0
    int32_t worker, job, a, b;
    bool suited;
  };
  const Case cases[] = {{WORK_MAINTENANCE, 8, 16, STOCK_ROOM, worn, true},
                        {WORK_EGGS, 5, 19, STOCK_ROOM, queenAt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    for (int32_t e = 0; e < NB_WORK_PREFERENCES; ++e) preferences->SetPreferenceAtEmplacement(e, e);
    preferences->ReorderPreference(c.first, 0);
    for (int32_t& n : preferences->NbOfAppropriateWorkersAffectedToPreference) n = 0;
    workers.clear();
    for (int32_t& n : preferences->NbOfOtherWorkersAffectedToPreference) n = 0;
    GroupOfWorkers* group = FreeWorker(c.worker);
    preferences->Update(200);
    ASSERT_EQ(Order(group).code, c.job);
    EXPECT_EQ(Order(group).a, static_cast<float>(c.a));
    EXPECT_EQ(Order(group).b, static_cast<float>(c.b));
    // Counted for the kind that sent it, as suited or not, and for no other.
    EXPECT_EQ(group->Job.bWellSuited, c.suited ? 1 : 0);
    EXPECT_EQ(preferences->NbOfAppropriateWorkersAffectedToPreference[c.first], c.suited ? 1 : 0);
    EXPECT_EQ(preferences->NbOfOtherWorkersAffectedToPreference[c.first], c.suited ? 0 : 1);
    int32_t counted = 0;
    for (int32_t k = 0; k < NB_WORK_PREFERENCES; ++k)
      counted += preferences->NbOfAppropriateWorkersAffectedToPreference[k] +
                 preferences->NbOfOtherWorkersAffectedToPreference[k];
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(anthill->lpStatCollectionAdaptWorker->TabValues[anthill->lpStatCollectionAdaptWorker->iPosition],
              c.suited ? 100 : 0);
    SlotList_clear(camp->lpFreeWorkersList);
    for (int32_t k = 0; k < NB_WORKER_CASTES; ++k) SlotList_clear(camp->lpFreeWorkersListByCaste[k]);
  }
}

// The local player's harvest: the ranked zones of the right kind that the camp
// exploits, each while its workers stay within the share; none gives the event.
TEST_F(WorkPreferencesTest, HarvestSendsAGroupToAnExploitedZoneOfItsKindWithinTheShare) {
  ASSERT_NE(BuiltRoom(STOCK_ROOM, ENT1), nullptr);
  C_AH_IA_OBSERVATOR* observer = camp->IA_Observator;
  ASSERT_NE(observer, nullptr);
  lpZRList = new cZRList(std::vector<S_RESOURCE_RECORD>{});
  enum { MATERIAL_ZONE = 0, FOOD_ZONE = 1, OTHER_FOOD_ZONE = 2 };
  const int32_t ids[] = {501, 502, 503};
  for (int32_t i = 0; i < 3; ++i) {
    cZRFoodMaterial* zone = i == MATERIAL_ZONE ? static_cast<cZRFoodMaterial*>(new cZRMaterial(10, 1))
                                               : static_cast<cZRFoodMaterial*>(new cZRFood(10, 1));
    zone->iId = ids[i];
    zone->iIndex = i;
    lpZRList->lplpResourceList.push_back(zone);
  }
  auto exploit = [](int32_t index, bool exploited) {
    static_cast<cZRFoodMaterial*>(lpZRList->GetZone(index))->Exploited[CAMP] = exploited ? 1 : 0;
  };
  struct Case {
    const char* name;
    int32_t ranked;  // zones ranked, in zone-list order
    bool foodExploited, otherExploited;
    int32_t sentToFood;    // groups already sent to the food zone
    int32_t expectedZone;  // -1: no order, the event
  };
  const Case cases[] = {{"nothing ranked", 0, true, false, 0, -1},
                        {"the food zone", 3, true, false, 0, ids[FOOD_ZONE]},
                        {"not exploited", 3, false, false, 0, -1},
                        {"over the share", 3, true, false, 2, -1},
                        {"the next one", 3, true, true, 2, ids[OTHER_FOOD_ZONE]}};
  for (int32_t& delay : WorkPreferenceDelays) delay = 0;
  for (int32_t e = 0; e < NB_WORK_PREFERENCES; ++e) preferences->SetPreferenceAtEmplacement(e, e);
  preferences->ReorderPreference(WORK_HARVEST_FOOD, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer->iNbRankedZones = c.ranked;
    for (int32_t i = 0; i < c.ranked; ++i) observer->RankedZones[i] = {i, 1.0f, i == FOOD_ZONE ? c.sentToFood : 0};
    exploit(MATERIAL_ZONE, true);
    exploit(FOOD_ZONE, c.foodExploited);
    exploit(OTHER_FOOD_ZONE, c.otherExploited);
    observer->SetNbFoodZones((c.foodExploited ? 1 : 0) + (c.otherExploited ? 1 : 0));
    for (int32_t& n : preferences->NbOfAppropriateWorkersAffectedToPreference) n = 0;
    for (int32_t& n : preferences->NbOfOtherWorkersAffectedToPreference) n = 0;
    SlotList_clear(camp->lpFreeWorkersList);
    for (int32_t k = 0; k < NB_WORKER_CASTES; ++k) SlotList_clear(camp->lpFreeWorkersListByCaste[k]);
    workers.clear();
    GroupOfWorkers* group = FreeWorker(5);
    events.clear();
    preferences->Tab_Pref[WORK_HARVEST_FOOD].Update(0, 0);
    if (c.expectedZone == -1) {
      EXPECT_TRUE(Order(group).IsEmpty());
      EXPECT_EQ(events, std::vector<int32_t>{NO_FOOD_ZONE});
      continue;
    }
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(Order(group).code, 13);
    EXPECT_EQ(Order(group).a, static_cast<float>(c.expectedZone));
    EXPECT_EQ(Order(group).b, -1.0f);
    EXPECT_EQ(Order(group).c, 0);  // food
    EXPECT_EQ(preferences->GetZoneWorkerCount(c.expectedZone),
              (c.expectedZone == ids[FOOD_ZONE] ? c.sentToFood : 0) + 1);
    // The count is the observer's, on the chosen zone's ranked entry.
    const int32_t chosen = c.expectedZone == ids[FOOD_ZONE] ? FOOD_ZONE : OTHER_FOOD_ZONE;
    EXPECT_EQ(observer->RankedZones[chosen].nbSent, (chosen == FOOD_ZONE ? c.sentToFood : 0) + 1);
  }
  delete lpZRList, lpZRList = nullptr;
}

// A zone the player forbids sends its empty-handed harvesters home; the others keep on.
TEST_F(WorkPreferencesTest, StoppingTheWorkersOfAZoneReleasesOnlyItsEmptyHandedHarvesters) {
  struct Case {
    const char* name;
    int32_t code, zone;
    bool carrying, stopped;
  } cases[] = {{"empty-handed on the zone", 13, 7, false, true},
               {"carrying from the zone", 13, 7, true, false},
               {"on another zone", 13, 8, false, false},
               {"on another job", 16, 7, false, false}};
  std::vector<GroupOfWorkers*> made;
  for (const Case& c : cases) {
    GroupOfWorkers* group = FreeWorker(5);
    group->GiveOrder(c.code, LEVEL_COLONY, 0.0f, 0.0f, 0);
    group->UnregisterFree();
    group->SetJob(c.code);
    group->Job.iZone = c.zone;
    if (c.carrying) group->AddCarriedItem(20);
    made.push_back(group);
  }
  preferences->StopWorkersOnTarget(7);
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(made[i]->Job.iJobCode, cases[i].stopped ? 0 : cases[i].code);
  }
}

TEST_F(WorkPreferencesTest, BuildersAreCappedAtTenAPlaceAndTheCursorStaysOnTheLists) {
  FreeWorker(8);
  for (int32_t e = 0; e < NB_WORK_PREFERENCES; ++e) preferences->SetWorkEnabled(e, e == WORK_BUILDING);
  for (int32_t& delay : WorkPreferenceDelays) delay = 0;
  C_AH_WORK_PREFERENCE& building = preferences->Tab_Pref[WORK_BUILDING];
  // Nothing under construction: no builder is wanted.
  preferences->Update(200);
  EXPECT_EQ(building.BuildListCursor, -1);
  ASSERT_NE(anthill->CreateBuildingPlace(STOCK_ROOM, ENT1, CAMP, 1), nullptr);
  preferences->NbOfAppropriateWorkersAffectedToPreference[WORK_BUILDING] = 10;
  preferences->Update(200);
  EXPECT_EQ(building.BuildListCursor, -1);
  preferences->NbOfAppropriateWorkersAffectedToPreference[WORK_BUILDING] = 9;
  for (int pass = 0; pass < 45; ++pass) {
    preferences->Update(200);
    EXPECT_GE(building.BuildListCursor, 0);
    EXPECT_LT(building.BuildListCursor, C_AH_ANTHILL::NB_BUILD_LISTS);
  }
}

}  // namespace

namespace {

// Two rooms ordered next to the stock room fill the build lists 0 and 1, each headed by
// the corridor to dig first. Each builder sent takes the list after the last one served,
// round to the first, however far the cursor had gone; from a corridor still to dig,
// the stock room is the one its route starts at.
TEST_F(WorkPreferencesTest, BuildersServeTheListsInTurnFromTheCorridorsToDig) {
  auto* stock = dynamic_cast<C_AH_ROOM_OF_STOCK*>(BuiltRoom(STOCK_ROOM, ENT1));
  ASSERT_NE(stock, nullptr);
  stock->Store(STOCK_MATERIAL, 0, 50, nullptr);
  const std::vector<int32_t> around = Neighbours(STOCK_ROOM);
  ASSERT_GE(around.size(), 2u);
  int32_t corridors[2];
  for (int32_t i = 0; i < 2; ++i) {
    corridors[i] = Between(STOCK_ROOM, around[static_cast<size_t>(i)]);
    const int32_t path[] = {STOCK_ROOM, corridors[i], around[static_cast<size_t>(i)], -1};
    ASSERT_TRUE(anthill->QueueBuildPath(around[static_cast<size_t>(i)], OEU1, CAMP, path));
    ASSERT_EQ(*anthill->ListIndiceOfPlaceToBuild[i]->Front(), corridors[i]);
  }
  for (int32_t e = 0; e < NB_WORK_PREFERENCES; ++e) preferences->SetWorkEnabled(e, e == WORK_BUILDING);
  for (int32_t& delay : WorkPreferenceDelays) delay = 0;
  C_AH_WORK_PREFERENCE& building = preferences->Tab_Pref[WORK_BUILDING];

  const struct { int32_t cursor, list; } cases[] = {{-1, 0}, {0, 1}, {1, 0}, {17, 0}, {29, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cursor);
    building.BuildListCursor = c.cursor;
    GroupOfWorkers* group = FreeWorker(8);
    preferences->Update(200);
    ASSERT_EQ(Order(group).code, 15);
    EXPECT_EQ(Order(group).a, static_cast<float>(STOCK_ROOM));
    EXPECT_EQ(Order(group).b, static_cast<float>(corridors[c.list]));
    EXPECT_EQ(building.BuildListCursor, c.list);
    for (int32_t& n : preferences->NbOfAppropriateWorkersAffectedToPreference) n = 0;
    for (int32_t& n : preferences->NbOfOtherWorkersAffectedToPreference) n = 0;
  }
}

}  // namespace
