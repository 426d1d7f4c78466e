// Worker groups in an anthill of race 5: the load and the look it gives the members,
// the end and the abandon of a job, the camp's free lists and the orders a worker
// group carries out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/Jobs.h"
#include "anthill/LayCycle.h"
#include "anthill/RoomKinds.h"
#include "anthill/WorkPreferences.h"
#include "core/Random.h"
#include "insects/GroundInsects.h"
#include "net/Reseau.h"
#include "render/S3DEngine.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/anthill/RoomsFixture.h"
#include "world/CampCivilized.h"
#include "world/GroupCreation.h"
#include "world/GroupOfWorkers.h"

namespace {

// Drives worker groups through taking up, finishing and losing jobs, and checks the effect on the
// group, its members' look, the rooms, the work preferences and the camp's lists. The fixture
// builds two rooms, and Workers() creates groups that are on the free list once made. StartJob()
// then puts a group to work: it sets the work kind counts to 1, gives the colony order, takes the
// group off the free list and sets the job code. After the job ends, Lowered() reports the kinds
// whose count is at 0. The groups of one test share one camp, so a count of its lists takes in
// groups made earlier in that test.
enum { EGGS_CODE = 0, STOCK_CODE = 6, ROOM_A = 3, ROOM_B = 0 };
// Worker classes: slot 0 (race 0) and the castes of race 5 (slots 5 to 8).
enum { CLASS_RACE0 = 0, CLASS_SLOT5 = 31, CLASS_SLOT8 = 24 };

class WorkersTest : public RoomsFixture {
 protected:
  // The base fixture goes first because the rooms, the camp and the anthill used here come from
  // its world. A room that could not be built stops the test before its pointer is used.
  void SetUp() override {
    RoomsFixture::SetUp();
    CreateRandomTableFromSeed(5);
    roomA = BuiltRoom(ROOM_A, STOCK_CODE);
    roomB = BuiltRoom(ROOM_B, EGGS_CODE);
    ASSERT_NE(roomA, nullptr);
    ASSERT_NE(roomB, nullptr);
    camp = lpTheCamps->GetCivilizedCamp(CAMP);
  }
  void TearDown() override {
    // The groups are destroyed while the base fixture's world still stands, since they are filed
    // in the lists of its camp.
    groups.clear();
    FreeRandomTable();
    RoomsFixture::TearDown();
  }

  // A worker group of a class with `members` workers.
  GroupOfWorkers* Workers(int32_t classIndex = CLASS_RACE0, int32_t members = 2) {
    // The class index is carried by a model made for this group alone, and it decides whether the
    // group gets a caste slot. With `members` at 0 the group is still filed in the camp's lists,
    // which is enough for the tests that only count those.
    auto model = std::make_unique<DefObjet3D>();
    model->iClasse = static_cast<int16_t>(classIndex);
    S_GROUP_CREATION record;
    record.camp = CAMP;
    record.count = members;
    record.lpModel = model.get();
    auto group = std::make_unique<GroupOfWorkers>(&record);
    // The members need no model of their own.
    record.lpModel = nullptr;
    group->CreateMembers(&record);
    // The group was built from a raw pointer to this model, so the fixture keeps the model alive
    // for as long as the group.
    models.push_back(std::move(model));
    groups.push_back(std::move(group));
    // The raw pointer stays valid when more groups are added: growing the vector moves the owning
    // pointers, not the groups.
    return groups.back().get();
  }
  static std::vector<int32_t> Looks(GroupOfWorkers* g) {
    std::vector<int32_t> looks;
    // The highest slot is itself a valid index, hence `<=`. Empty slots and members that are not
    // workers are skipped, so a group of two workers gives two entries.
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
      if (auto* w = dynamic_cast<cWorker*>(g->Members.Get(slot))) looks.push_back(w->iSampleTexture);
    return looks;
  }
  int32_t FreeCount() const { return WorldIdList_count(camp->lpFreeWorkersList); }
  // Castes 5 to 8 map to indices 0 to 3, so `caste` must stay in that range.
  int32_t CasteCount(int32_t caste) const { return WorldIdList_count(camp->lpFreeWorkersListByCaste[caste - 5]); }
  // The work kinds the preferences were told to lower, in order.
  std::vector<std::string> Lowered() const {
    // Each work kind held one worker when the job started: the kinds now at 0.
    std::vector<std::string> found;
    // The result means something only after StartJob() has set the counts to 1: a kind lowered
    // once then reads 0. Entries come out by ascending kind number, and a camp without an anthill
    // or preferences gives an empty list.
    const C_AH_ANTHILL* home = lpTheAnthills->GetAnthill(CAMP);
    const C_AH_THE_WORK_PREFERENCES* preferences = home ? home->m_cWorkThePreferences : nullptr;
    for (int32_t kind = 0; preferences && kind < NB_WORK_PREFERENCES; ++kind)
      if (preferences->NbOfOtherWorkersAffectedToPreference[kind] == 0)
        found.push_back(std::string("C_AH_THE_WORK_PREFERENCES::LowerJobCount ").append(std::to_string(kind)));
    return found;
  }
  // A job under way: the level-1 order and the job code.
  void StartJob(GroupOfWorkers* g, int32_t code, float a = ROOM_A, float b = ROOM_B) {
    // Setting the counts to 1 again wipes what an earlier job in the same test lowered, so
    // Lowered() shows the latest job only.
    if (C_AH_ANTHILL* home = lpTheAnthills->GetAnthill(CAMP); home && home->m_cWorkThePreferences)
      for (int32_t& count : home->m_cWorkThePreferences->NbOfOtherWorkersAffectedToPreference) count = 1;
    g->GiveOrder(code, LEVEL_COLONY, a, b, 0);
    // Giving the order and setting the job are done by hand here, so the group is also taken off
    // the free list by hand. Tests that expect it back there after the job rely on this.
    g->UnregisterFree();
    g->SetJob(code);
  }

  C_AH_ROOM* roomA = nullptr;
  C_AH_ROOM* roomB = nullptr;
  C_CAMP_CIVILIZED* camp = nullptr;
  // Declared before the groups on purpose: members are destroyed in reverse order, so the models
  // outlive the groups even without TearDown().
  std::vector<std::unique_ptr<DefObjet3D>> models;
  std::vector<std::unique_ptr<GroupOfWorkers>> groups;
};

TEST_F(WorkersTest, TheLoadHoldsThirtyTwoItemsAndTheFirstOneSetsTheLook) {
  GroupOfWorkers* g = Workers();
  EXPECT_EQ(Looks(g), (std::vector<int32_t>{6, 6}));
  EXPECT_TRUE(g->AddCarriedItem(5));
  EXPECT_TRUE(g->AddCarriedItem(40));
  // Item 40 alone would show look 0, so a look of 3 proves that item 5, added first, still counts.
  EXPECT_EQ(Looks(g), (std::vector<int32_t>{3, 3}));  // the first item decides
  // Two items are in already and the loop adds 30 more, which makes 32. The next one is refused
  // and leaves the load at 32.
  for (int32_t i = 2; i < 32; ++i) EXPECT_TRUE(g->AddCarriedItem(40)) << i;
  EXPECT_FALSE(g->AddCarriedItem(40));
  EXPECT_EQ(g->Job.iNbLoad, 32);
  // Taking 31 of the 32 items leaves one, and the look must hold until that last one goes.
  // Removing from an empty load returns -1.
  for (int32_t i = 0; i < 31; ++i) EXPECT_EQ(g->RemoveCarriedItem(), 1);
  EXPECT_EQ(Looks(g), (std::vector<int32_t>{3, 3}));
  EXPECT_EQ(g->RemoveCarriedItem(), 1);
  EXPECT_EQ(Looks(g), (std::vector<int32_t>{6, 6}));
  EXPECT_EQ(g->RemoveCarriedItem(), -1);
}

TEST_F(WorkersTest, EachKindOfItemShowsItsStripStep) {
  // The kinds sit on the edges of the ranges: 0 and 11 give look 3, 12 and 78 give look 0, and 80
  // gives look 1 between 79 and 81, which both give 5. Kind -1 gives 6, the look of an
  // empty-handed worker.
  const struct {
    int32_t kind, look;
  } cases[] = {{-1, 6}, {0, 3}, {11, 3}, {12, 0}, {78, 0}, {79, 5}, {80, 1}, {81, 5}, {87, 5}};
  GroupOfWorkers* g = Workers();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // The load must be emptied first, because an item added to a load that already holds one does
    // not change the look.
    g->ClearCarriedItems();
    EXPECT_EQ(Looks(g), (std::vector<int32_t>{6, 6}));
    g->AddCarriedItem(c.kind);
    EXPECT_EQ(Looks(g), (std::vector<int32_t>{c.look, c.look}));
    // The second argument is only stored in iCarriedObject; the look follows the kind, so 7 must
    // not show up in it.
    g->SetCarriedLook(c.kind, 7);
    EXPECT_EQ(g->iCarriedObject, 7);
    EXPECT_EQ(Looks(g), (std::vector<int32_t>{c.look, c.look}));
  }
}

TEST_F(WorkersTest, FinishingAJobCountsItUnderItsWorkKindAndFreesTheGroup) {
  // Codes 14 and 26 are left out because they have no job kind. Several codes share one kind, such
  // as 18 to 22 under kind 3.
  const struct {
    int32_t code, kind;
  } cases[] = {{13, 2}, {15, 5}, {16, 4}, {17, 6}, {18, 3}, {19, 3}, {20, 3},
               {21, 3}, {22, 3}, {23, 8}, {24, 8}, {25, 6}, {27, 7}, {28, 7}};
  GroupOfWorkers* g = Workers();
  C_AH_THE_LAY_CYCLES* cycles = lpTheAnthills->GetAnthill(CAMP)->LayCycles.get();
  // One cycle serves the whole loop: finishing a job takes the group out of it but leaves the
  // cycle itself, so the next pass can join again.
  const int32_t cycle = cycles->AddLayCycle(0, -1, -1, -1, -1, -1);
  ASSERT_NE(cycle, -1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    StartJob(g, c.code);
    g->AddCarriedItem(20);
    ASSERT_EQ(g->JoinLayCycle(cycle), 1);
    ASSERT_EQ(FreeCount(), 0);
    EXPECT_EQ(g->FinishJob(), 1);
    // The whole list is compared, so lowering a second kind would fail as well as lowering the
    // wrong one.
    EXPECT_EQ(Lowered(),
              std::vector<std::string>{"C_AH_THE_WORK_PREFERENCES::LowerJobCount " + std::to_string(c.kind)});
    EXPECT_EQ(FreeCount(), 1);
    EXPECT_EQ(g->bFree, 1);
    EXPECT_EQ(g->Job.iJobCode, 0);
    EXPECT_EQ(g->Job.iNbLoad, 0);
    EXPECT_EQ(g->Job.iLayCycle, -1);
    // 10 is the picture that goes with job code 0.
    EXPECT_EQ(g->Job.eIndiceInIconGraph, 10);
    EXPECT_EQ(g->bCounterSide, 1);
    EXPECT_EQ(Looks(g), (std::vector<int32_t>{6, 6}));
    for (int32_t level = 0; level < NB_ORDER_LEVELS; ++level) EXPECT_TRUE(g->Actions[level].IsEmpty()) << level;
    EXPECT_TRUE(cycles->GetLayCycle(cycle)->WorkersOfCycle.empty()) << "the group left its lay cycle";
  }
  // Harvesting food counts under kind 1.
  StartJob(g, 13);
  // The flag is set after the job has started, so FinishJob() must read it at the end to pick kind
  // 1 instead of the kind 2 that code 13 otherwise gives.
  g->Job.bFood = 1;
  EXPECT_EQ(g->FinishJob(), 1);
  EXPECT_EQ(Lowered(), std::vector<std::string>{"C_AH_THE_WORK_PREFERENCES::LowerJobCount 1"});
}

TEST_F(WorkersTest, FinishingWithoutAJobChangesNothing) {
  GroupOfWorkers* g = Workers();
  // No level-1 order; a move; a code with no job; an unknown job code.
  EXPECT_EQ(g->FinishJob(), -1);
  StartJob(g, ORDER_MOVE);
  EXPECT_EQ(g->FinishJob(), -1);
  // Here the order is a real job but the job code is 0, so the order alone is not enough for
  // FinishJob() to act.
  g->GiveOrder(16, LEVEL_COLONY, ROOM_A, ROOM_B, 0);
  g->SetJob(0);
  EXPECT_EQ(g->FinishJob(), -1);
  StartJob(g, 14);
  EXPECT_EQ(g->FinishJob(), -1);
  // A refused finish must leave everything in place: no count lowered, the order still there, and
  // the group still off the free list.
  EXPECT_TRUE(Lowered().empty());
  EXPECT_EQ(g->Actions[LEVEL_COLONY].code, 14);
  EXPECT_EQ(FreeCount(), 0);
}

TEST_F(WorkersTest, FinishingLowersTheRoomCountOnlyDownToZero) {
  GroupOfWorkers* g = Workers();
  // From 2 the count goes to 1; from 0 it stays at 0 rather than turning negative. The order's
  // second value is ROOM_B by default, which is why roomB is the room watched.
  for (int32_t start : {2, 0}) {
    roomB->NbWorkersForMaintenance = start;
    StartJob(g, 16);
    EXPECT_EQ(g->FinishJob(), 1);
    EXPECT_EQ(roomB->NbWorkersForMaintenance, start > 0 ? start - 1 : 0);
  }
}

TEST_F(WorkersTest, AHarvestsZoneCountIsLoweredOutsideNetworkGamesOnly) {
  C_AH_THE_WORK_PREFERENCES* preferences = lpTheAnthills->GetAnthill(CAMP)->m_cWorkThePreferences;
  C_AH_IA_OBSERVATOR* observer = camp->IA_Observator;
  ASSERT_NE(observer, nullptr);
  // The observer counts the groups sent to its ranked zones: zone 9, then zone 4.
  lpZRList = new cZRList(std::vector<S_RESOURCE_RECORD>{});
  // Zone 9 gets index 0 and zone 4 index 1, the same positions their entries have in RankedZones.
  for (int32_t id : {9, 4}) {
    auto* zone = new cZRFood(10, 1);
    zone->iId = id;
    zone->iIndex = static_cast<int32_t>(lpZRList->lplpResourceList.size());
    lpZRList->lplpResourceList.push_back(zone);
  }
  observer->iNbRankedZones = 2;
  auto sent = [&](int32_t nine, int32_t four) {
    observer->RankedZones[0] = {0, 2.0f, nine};
    observer->RankedZones[1] = {1, 1.0f, four};
  };
  sent(1, 1);
  GroupOfWorkers* g = Workers();
  // The first pass takes the count from 1 to 0. The second starts at 0 and must stay there, which
  // is why both expect 0.
  for (int32_t left : {0, 0}) {  // lowered to 0, then not below
    StartJob(g, 13);
    g->Job.iZone = 9;
    EXPECT_EQ(g->FinishJob(), 1);
    EXPECT_EQ(preferences->GetZoneWorkerCount(9), left);
    EXPECT_EQ(observer->RankedZones[0].nbSent, left);
    EXPECT_EQ(observer->RankedZones[1].nbSent, 1) << "another zone keeps its count";
  }
  sent(1, 1);
  InitPackReseau();
  lpReseau->bNetworkSession = 1;
  lpReseau->bGameStarted = 1;
  // The job is set up without StartJob(), so the work kind counts stay as the last pass left them,
  // with one kind at 0. That is the single entry expected from Lowered() below.
  g->SetCodedAction(13, LEVEL_COLONY, ROOM_A, ROOM_B, 0);
  g->SetJob(13);
  g->Job.iZone = 9;
  EXPECT_EQ(g->FinishJob(), 1);
  // The count was put back to 1 before the network game began, and finishing must leave it at 1.
  EXPECT_EQ(preferences->GetZoneWorkerCount(9), 1);
  EXPECT_EQ(Lowered().size(), 1u);
  ClosePackReseau();
  // The list is a global, so the pointer is cleared to keep later code from reaching the deleted
  // list.
  delete lpZRList, lpZRList = nullptr;
}

// What each job holds is released on the real rooms in the brood jobs' tests.
TEST_F(WorkersTest, AbandoningInsideTheAnthillEndsEachJobAndFreesTheGroup) {
  const struct { int32_t code, subState; } cases[] = {{18, 3}, {27, 2}, {27, 12}, {27, 18}, {27, 5}, {16, 3}};
  GroupOfWorkers* g = Workers();
  // A situation of camp number plus one places the group inside that camp's anthill, with the
  // index naming the room; 0 is the surface.
  g->iSituation = CAMP + 1;
  g->iSituation_Index = ROOM_A;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.subState);
    StartJob(g, c.code);
    // The job step is written straight into the job, so abandoning can be tried halfway without
    // playing the steps before it.
    g->Job.iJobStep = c.subState;
    g->Job.iSlot = 1;
    g->iCurrentAction = LEVEL_COLONY;
    g->AbandonJob();
    EXPECT_EQ(g->Job.iJobCode, 0);
    EXPECT_TRUE(g->Actions[LEVEL_COLONY].IsEmpty());
    EXPECT_EQ(g->bFree, 1);
  }
  // The group was put in the room through its fields alone, so they are set back by hand before
  // TearDown() destroys it.
  g->iSituation = -1;
  g->iSituation_Index = -1;
}

TEST_F(WorkersTest, AbandoningDropsTheCarriedEggsOfALayCycleOnlyInsideTheAnthill) {
  GroupOfWorkers* g = Workers();
  // The surface comes first, then the anthill. Each pass uses its own cycle of 5 eggs and a load
  // of two items: on the surface the cycle keeps 5, inside it drops to 5 - 2 = 3.
  for (int32_t situation : {0, CAMP + 1}) {
    SCOPED_TRACE(situation);
    g->iSituation = situation;
    C_AH_THE_LAY_CYCLES* cycles = lpTheAnthills->GetAnthill(CAMP)->LayCycles.get();
    ASSERT_NE(cycles, nullptr);
    const int32_t id = cycles->AddLayCycle(0, -1, -1, -1, -1, -1);
    ASSERT_NE(id, -1);
    cycles->GetLayCycle(id)->iNbEggs = 5;
    StartJob(g, 21);
    // The cycle is written straight into the job instead of through JoinLayCycle(), so the group
    // is not listed among the cycle's workers.
    g->Job.iLayCycle = id;
    g->AddCarriedItem(80);
    g->AddCarriedItem(80);
    g->AbandonJob();
    EXPECT_EQ(cycles->GetLayCycle(id)->iNbEggs, situation > 0 ? 3 : 5) << "the two carried eggs are lost inside";
    cycles->RemoveLayCycle(id);
    EXPECT_EQ(g->Job.iNbLoad, 0);
    EXPECT_EQ(g->Job.iLayCycle, -1);
  }
  g->iSituation = -1;
}

TEST_F(WorkersTest, OnlyTheCastesOfRaceFiveTakeAFreeSlotOfTheirCaste) {
  GroupOfWorkers* plain = Workers(CLASS_RACE0, 0);
  GroupOfWorkers* first = Workers(CLASS_SLOT5, 0);
  GroupOfWorkers* last = Workers(CLASS_SLOT8, 0);
  EXPECT_EQ(plain->iWorkerSlot, 0);
  EXPECT_EQ(plain->iCasteFreeSlot, -1);
  // The three groups are on the general free list right after creation; the two with a caste are
  // on their caste's list as well.
  EXPECT_EQ(FreeCount(), 3);
  EXPECT_EQ(CasteCount(5), 1);
  EXPECT_EQ(CasteCount(8), 1);
  EXPECT_EQ(CasteCount(6) + CasteCount(7), 0);
  // A second registration keeps the slots it has.
  first->RegisterFree();
  EXPECT_EQ(FreeCount(), 3);
  EXPECT_EQ(CasteCount(5), 1);
  first->UnregisterFree();
  last->UnregisterFree();
  // Only the group without a caste is left: 3 - 2 = 1. A busy group leaves the free lists but
  // stays in the camp's list of workers, which still holds 3.
  EXPECT_EQ(FreeCount(), 1);
  EXPECT_EQ(CasteCount(5) + CasteCount(8), 0);
  EXPECT_EQ(first->bFree, 0);
  EXPECT_EQ(WorldIdList_count(camp->lpWorkersList), 3);
  // Leaving the world leaves every list.
  plain->LeaveWorkerLists();
  EXPECT_EQ(FreeCount(), 0);
  EXPECT_EQ(WorldIdList_count(camp->lpWorkersList), 2);
}

TEST_F(WorkersTest, TheNextWorkerGroupFollowsTheCampsListAndEndsWithNull) {
  std::vector<GroupOfWorkers*> made = {Workers(CLASS_RACE0, 0), Workers(CLASS_RACE0, 0), Workers(CLASS_RACE0, 0)};
  std::vector<GroupOfWorkers*> walked;
  // The limit of 5 ends the walk if the list ever looped back on itself; the size check then fails
  // instead of the test hanging.
  for (GroupOfWorkers* g = camp->GetFirstWorkerGroup(); g && walked.size() < 5; g = g->GetNextWorkerGroup())
    walked.push_back(g);
  ASSERT_EQ(walked.size(), 3u);
  // The order of the walk is left open. Three entries with each of the three groups found means
  // none is missing or repeated.
  for (GroupOfWorkers* g : made) EXPECT_NE(std::find(walked.begin(), walked.end(), g), walked.end());
}

TEST_F(WorkersTest, JobKindsAndIconPicturesFollowTheJobCode) {
  // An icon of -1 means SetJob() must leave the picture alone. The room kind is not always the
  // work kind that finishing lowers: code 17 gives 8 here but lowers kind 6.
  const struct {
    int32_t code, roomKind, icon;
  } cases[] = {{0, -1, 10}, {13, 2, 1}, {14, -1, -1}, {15, 5, 2}, {16, 4, 3}, {17, 8, 4},
               {18, 3, 5},  {19, 3, 7}, {20, 3, 6},   {21, 3, 5}, {22, 3, 6}, {23, 8, 7},
               {24, 8, 7},  {25, 6, 8}, {26, -1, -1}, {27, 7, 9}, {28, 7, 9}, {33, -1, -1}};
  GroupOfWorkers* g = Workers();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // 42 matches no picture in the table, so finding it afterwards proves that SetJob() wrote
    // nothing.
    g->Job.eIndiceInIconGraph = 42;
    g->SetJob(c.code);
    EXPECT_EQ(g->GetJobRoomKind(), c.roomKind);
    EXPECT_EQ(g->Job.eIndiceInIconGraph, c.icon == -1 ? 42 : c.icon);
  }
  // SetJob() picks the picture, so the food flag has to be set before the call; code 13 then gives
  // kind 1 and picture 0 instead of 2 and 1.
  g->Job.bFood = 1;
  g->SetJob(13);
  EXPECT_EQ(g->GetJobRoomKind(), 1);
  EXPECT_EQ(g->Job.eIndiceInIconGraph, 0);
}

TEST_F(WorkersTest, AnAttackOrderIsNeitherStartedNorSteppedAndStays) {
  GroupOfWorkers* g = Workers();
  g->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, 1.0f, 0.0f, 0);
  // A copy is taken, so a change to LastActionDone during the three steps would show.
  const cCodedAction before = g->LastActionDone;
  for (int i = 0; i < 3; ++i) g->ExecuteCodedAction();
  EXPECT_EQ(g->Actions[LEVEL_PLAYER].code, ORDER_ATTACK);
  EXPECT_EQ(g->LastActionDone, before);
  EXPECT_TRUE(g->lpslTargetID->iNb_Slot_Inserted == 0);
}

TEST_F(WorkersTest, AJoinedLayCycleCountsTheGroupAmongItsWorkersUntilItLeaves) {
  GroupOfWorkers* g = Workers();
  // A cycle lists its workers by group id, so a known id is set before joining.
  g->Id = 41;
  C_AH_THE_LAY_CYCLES* cycles = lpTheAnthills->GetAnthill(CAMP)->LayCycles.get();
  ASSERT_NE(cycles, nullptr);
  const int32_t id = cycles->AddLayCycle(0, -1, -1, -1, -1, -1);
  ASSERT_NE(id, -1);
  // A reference to the cycle's own list, so the later joins and leaves show through it; it holds
  // only while the cycle exists.
  const std::vector<int32_t>& workers = cycles->GetLayCycle(id)->WorkersOfCycle;
  EXPECT_EQ(g->LeaveLayCycle(), -1);
  // Neither -1 nor an id past the only cycle exists, and a failed join must leave the job without
  // a cycle.
  for (int32_t missing : {-1, id + 1}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(g->JoinLayCycle(missing), -1);
    EXPECT_EQ(g->Job.iLayCycle, -1);
  }
  EXPECT_EQ(g->JoinLayCycle(id), 1);
  // Joining the same cycle again succeeds but must not add the id a second time.
  EXPECT_EQ(g->JoinLayCycle(id), 1);
  EXPECT_EQ(g->Job.iLayCycle, id);
  EXPECT_EQ(workers, std::vector<int32_t>{41}) << "listed once";
  EXPECT_EQ(g->LeaveLayCycle(), 1);
  EXPECT_EQ(g->Job.iLayCycle, -1);
  EXPECT_TRUE(workers.empty());
}

TEST_F(WorkersTest, KeepingTheWorkersInCallsBackTheGatherersAndTheIdleOutsideOnly) {
  // Carrying is what spares the third group: it has the same job code as the second, yet it keeps
  // its job and order.
  const struct {
    const char* name;
    int32_t situation, code;
    bool carrying, called;
  } cases[] = {{"idle outside", 0, 0, false, true},
               {"gathering inside", CAMP + 1, 13, false, true},
               {"carrying outside", 0, 13, true, false},
               {"repairing inside", CAMP + 1, 16, false, false}};
  std::vector<GroupOfWorkers*> made;
  for (const auto& c : cases) {
    GroupOfWorkers* g = Workers();
    g->iSituation = c.situation;
    if (c.code != 0) StartJob(g, c.code);
    if (c.carrying) g->AddCarriedItem(5);
    made.push_back(g);
  }
  C_AH_ANTHILL* home = lpTheAnthills->GetAnthill(CAMP);
  home->KeepWorkersInAnthill();
  const C_AH_PLACE* entrance = home->GetBuiltPlace(home->InAndOutPlaceID);
  ASSERT_NE(entrance, nullptr);
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const cCodedAction& order = made[i]->Actions[LEVEL_COLONY];
    if (cases[i].called) {
      // Being called back ends the gathering job, and the move to the entrance takes the job's
      // place at the colony level.
      EXPECT_EQ(made[i]->Job.iJobCode, 0);
      ASSERT_EQ(order.code, ORDER_MOVE);
      // The order's two values are world coordinates here, not room numbers as in a job order. A
      // distance of up to 60 from the entrance on each axis is accepted.
      EXPECT_NEAR(order.a, entrance->fXWorld, 60.0f);
      EXPECT_NEAR(order.b, entrance->fYWorld, 60.0f);
    } else {
      EXPECT_EQ(made[i]->Job.iJobCode, cases[i].code);
      EXPECT_EQ(order.code, cases[i].code);
    }
  }
  for (GroupOfWorkers* g : made) g->iSituation = -1;
  home->LetWorkersOut();
}

// Every way a job's order goes ends the job: clearing all the orders (a pick-up's
// riders, a script) lowers the counts the job raised and files the group free again.
TEST_F(WorkersTest, ClearingEveryOrderGivesTheJobUp) {
  GroupOfWorkers* g = Workers();
  // StartJob() does not raise the room's count, so it is set to 1 here to give the job something
  // to lower.
  roomB->NbWorkersForMaintenance = 1;
  StartJob(g, 16);
  ASSERT_EQ(FreeCount(), 0);
  g->ClearAllCodedActions();
  EXPECT_EQ(roomB->NbWorkersForMaintenance, 0);
  EXPECT_EQ(Lowered(), std::vector<std::string>{"C_AH_THE_WORK_PREFERENCES::LowerJobCount 4"});
  EXPECT_EQ(g->Job.iJobCode, 0);
  EXPECT_EQ(g->bFree, 1);
  EXPECT_EQ(FreeCount(), 1);
  for (int32_t level = 0; level < NB_ORDER_LEVELS; ++level) EXPECT_TRUE(g->Actions[level].IsEmpty()) << level;
}

// A scripted order takes a free group off the free list while it runs; once it is
// carried out the group is free again, unless a job waits at its own level.
TEST_F(WorkersTest, AScriptedOrderCarriedOutFilesAFreeGroupFreeAgain) {
  for (const bool job : {false, true}) {
    SCOPED_TRACE(job ? "with a job" : "free");
    GroupOfWorkers* g = Workers();
    if (job) StartJob(g, 16);
    // The group of the first pass stays in the camp, so the count is 1 in both passes: the new
    // free group in the first, and that same group in the second, where the new one has a job.
    const int32_t before = FreeCount();
    // A join of nothing is carried out at its first step.
    g->SetCodedAction(ORDER_JOIN, LEVEL_SCENARIO, 9000.0f, 0.0f, 0);
    EXPECT_EQ(g->bFree, 0);
    // A free group takes the count from 1 to 0. A group with a job was off the list already, so
    // the count must not move.
    EXPECT_EQ(FreeCount(), job ? before : before - 1);
    g->ExecuteCodedAction();
    EXPECT_TRUE(g->Actions[LEVEL_SCENARIO].IsEmpty());
    EXPECT_EQ(g->bFree, job ? 0 : 1);
    EXPECT_EQ(FreeCount(), before);
    // The scripted order sits at its own level, so the job's order waits untouched underneath and
    // keeps the group from being filed free.
    EXPECT_EQ(g->Actions[LEVEL_COLONY].code, job ? 16 : ORDER_NONE);
  }
}

}  // namespace
