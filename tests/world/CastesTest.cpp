// The anthill's castes that stay home, in an anthill of race 5 with a queen room and
// a gourd room: the queen in her room, the princess that turns into a queen, the
// gourds that fill and the gourd nurses that heal.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "anthill/RoomKinds.h"
#include "anthill/RoomOfGourds.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "insects/GroundInsects.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "render/CameraSarvekliere.h"
#include "render/S3DEngine.h"
#include "tests/anthill/RoomsFixture.h"
#include "tests/support/AnthillViewShown.h"
#include "tests/support/ZoneEffectsRecorder.h"
#include "world/CampCivilized.h"
#include "world/GroupOfGourdNurse.h"
#include "world/GroupOfGourds.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupOfQueen.h"

namespace {

// Puts groups into a small built anthill, drives them by hand and reads their fields back. The
// base fixture loads the insect types, builds two rooms and sets round numbers that make every sum
// easy to check. Two fixtures derived from it add a nurse near a hurt group and a princess under
// orders. The tests set the clock and call each step or update themselves, so one stage can be
// checked before the next begins. Groups must be destroyed before the insect types, camps and
// anthill, because a princess still writes to her camp and anthill as she goes.
enum { QUEEN_CODE = 2, GOURDS_CODE = 12, QUEEN_ROOM = 0, GOURD_ROOM = 3, HONEYDEW = 79, CLASS = 1 };

// The two room pointers are borrowed from the anthill, while the groups built by Make belong to
// the lists below. A queen built by CreateQueen is in none of these lists and is reached through
// anthill->lpQueenGroup.
class CastesTest : public RoomsFixture {
 protected:
  void SetUp() override {
    RoomsFixture::SetUp();
    lpGlobals = new cGlobals;
    // Loading the types may print to stdout; capturing it keeps that out of the test log.
    testing::internal::CaptureStdout();
    InitPackInsecteTypes();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(lpInsecteTypes, nullptr);
    model.iClasse = CLASS;
    queenRoom = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(BuiltRoom(QUEEN_ROOM, QUEEN_CODE));
    gourdRoom = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(BuiltRoom(GOURD_ROOM, GOURDS_CODE));
    ASSERT_NE(queenRoom, nullptr);
    ASSERT_NE(gourdRoom, nullptr);
    // With these values a gourd holds 50 raw food and one unit of honeydew costs 3 of it. The food
    // values below make a honeydew unit count as 10 in the stocks and one load of type 20 add 10
    // raw food.
    lpTheAnthills->MAX_RAW_IN_GOURD = 50;
    lpTheAnthills->EQUI_MIELLAT_AND_RAW = 3;
    ResourceTypeValues[HONEYDEW].food = 10;
    ResourceTypeValues[20].food = 10;
    Time.dwCurrent = 0;
  }
  // The groups go first, while the types, camps and anthill they refer to still exist. The base
  // fixture goes last for the same reason.
  void TearDown() override {
    princesses.clear();
    fighters.clear();
    nurses.clear();
    gourds.clear();
    ClosePackInsecteTypes();
    delete lpGlobals;
    lpGlobals = nullptr;
    Time.dwCurrent = 0;
    RoomsFixture::TearDown();
  }

  C_INSECT_FEATURES& Features() { return *lpInsecteTypes->lpFeatures[CLASS]; }

  // The record points at the fixture's own model, so it must not outlive the fixture. Height and
  // heading are left at their defaults, which the test of a queen outside the anthill relies on.
  S_GROUP_CREATION Record(int32_t count, float x = 0.0f, float y = 0.0f) {
    S_GROUP_CREATION record;
    record.camp = CAMP;
    record.count = count;
    record.x = x;
    record.y = y;
    record.lpModel = &model;
    return record;
  }
  // Building a group takes two calls with the same record: the constructor makes the group, then
  // CreateMembers fills it. The list owns the result; the returned pointer stays good when the
  // list grows, because only the unique_ptr moves, but not after the list is cleared.
  template <class T>
  T* Make(std::vector<std::unique_ptr<T>>& owner, int32_t count, float x = 0.0f, float y = 0.0f) {
    S_GROUP_CREATION record = Record(count, x, y);
    owner.push_back(std::make_unique<T>(&record));
    owner.back()->CreateMembers(&record);
    return owner.back().get();
  }
  GroupOfGourds* Gourd() {
    GroupOfGourds* gourd = Make(gourds, 1);
    const int32_t slot = gourdRoom->InsertGourd(gourd);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_NE(slot, -1);
    gourd->SetStorage(slot, GOURD_ROOM, 0, 0);
    return gourd;
  }

  DefObjet3D model{};
  C_AH_ROOM_OF_QUEEN* queenRoom = nullptr;
  C_AH_ROOM_OF_GOURDS* gourdRoom = nullptr;
  std::vector<std::unique_ptr<GroupOfGourds>> gourds;
  std::vector<std::unique_ptr<GroupOfGourdNurse>> nurses;
  std::vector<std::unique_ptr<GroupeCombattantesDravonel>> fighters;
  std::vector<std::unique_ptr<GroupOfPrincess>> princesses;
};

// --- The queen. ---

TEST_F(CastesTest, TheQueenStandsOnHerRoomsFloorTurnedToItAndStaysThere) {
  ASSERT_EQ(anthill->CreateQueen(QUEEN_ROOM), 1);
  GroupOfQueen* queen = anthill->lpQueenGroup;
  ASSERT_NE(queen, nullptr);
  ASSERT_EQ(queen->GetMemberCount(), 1);
  ElementGroupe* her = queen->LeaderInsect();
  // The position is compared with a tolerance, but the height must be the ground height at the
  // room's exact centre. Her heading is the room's rotation less a quarter turn, and the princess
  // tests use the same angle.
  EXPECT_NEAR(queen->Position[0], queenRoom->fXWorld, 0.01f);
  EXPECT_NEAR(queen->Position[1], queenRoom->fYWorld, 0.01f);
  EXPECT_FLOAT_EQ(queen->Position[2], anthill->GetGroundHeight(QUEEN_ROOM, queenRoom->fXWorld, queenRoom->fYWorld));
  EXPECT_FLOAT_EQ(her->Angle[2], queenRoom->fZRotation - 1.5707964f);
  EXPECT_EQ(her->bCanMove, 0);
  EXPECT_EQ(queen->fWalkingSpeed, 0.0f);
  // She never chooses an order of her own.
  queen->Evaluate();
  queen->SetDefaultAction();
  for (int32_t level = 0; level < NB_ORDER_LEVELS; ++level) EXPECT_TRUE(queen->Actions[level].IsEmpty());
}

TEST_F(CastesTest, QueensAndGourdsStayOutOfAnAnthillViewThatShowsAnotherAnthill) {
  // The player's own camp, but the view shows another camp's anthill.
  cAnthillViewShown shown(CAMP + 1);
  ASSERT_EQ(anthill->CreateQueen(QUEEN_ROOM), 1);
  GroupOfQueen* queen = anthill->lpQueenGroup;
  ASSERT_NE(queen, nullptr);
  ElementGroupe* her = queen->LeaderInsect();
  EXPECT_FALSE(her->IsShown());
  // Angle is the heading to reach and AngleCourant the present one. Unseen, she is given the first
  // while the second stays at 0.
  EXPECT_EQ(her->AngleCourant[2], 0.0f) << "not turned at once";
  EXPECT_FLOAT_EQ(her->Angle[2], queenRoom->fZRotation - 1.5707964f);
  GroupOfGourds* gourd = Gourd();
  EXPECT_FALSE(gourd->LeaderInsect()->IsShown());
}

TEST_F(CastesTest, AQueenOutsideAnyAnthillPlaceKeepsTheRecordsHeightAndHeading) {
  // This list is local, so the queen is destroyed when the test body ends, before TearDown takes
  // the anthill away.
  std::vector<std::unique_ptr<GroupOfQueen>> queens;
  // Far from every room of the anthill.
  GroupOfQueen* queen = Make(queens, 1, 5000.0f, 5000.0f);
  EXPECT_EQ(queen->Position[2], 0.0f);
  EXPECT_EQ(queen->LeaderInsect()->Angle[2], 0.0f);
}

TEST_F(CastesTest, TheQueensDeathMakesHerAnthillForgetHer) {
  ASSERT_EQ(anthill->CreateQueen(QUEEN_ROOM), 1);
  // The test takes ownership here, because her death clears the anthill's pointer and nothing else
  // in the test could then free the group.
  std::unique_ptr<GroupOfQueen> queen(anthill->lpQueenGroup);
  ElementGroupe* her = queen->LeaderInsect();
  // An anthill is written as its camp number plus one, so this places her inside her own.
  her->iSituation = CAMP + 1;
  her->Die();
  EXPECT_EQ(anthill->lpQueenGroup, nullptr);
  EXPECT_EQ(anthill->RoomOfQueenWhereQueenIs, -1);
  EXPECT_EQ(her->status, STATE_DEAD);
}

// --- Gourds. ---

TEST_F(CastesTest, AGourdSwellsAsItFillsAndRefusesWhatItCannotTakeOrGive) {
  GroupOfGourds* gourd = Gourd();
  EXPECT_FALSE(gourd->TakeUnit());   // nothing stored yet
  EXPECT_FALSE(gourd->StoreUnit());  // no raw food
  gourd->iRawFill = 50;
  // Ten units at 3 raw each use 30 of the 50, leaving 20. The fill counts both forms: 20 raw + 10
  // x 3 stored = 50, which is 100 percent.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(gourd->StoreUnit());
  EXPECT_EQ(gourd->iRawFill, 20);
  EXPECT_EQ(gourd->iStoredUnits, 10);
  EXPECT_FLOAT_EQ(gourd->fFillPercent, 100.0f);
  EXPECT_FLOAT_EQ(gourd->fCurrentScale, 6.0f);
  EXPECT_FALSE(gourd->AddFood(20));
  EXPECT_TRUE(gourd->TakeUnit());
  // One unit fewer leaves 20 + 9 x 3 = 47 of 50, or 94 percent. The scale drops by 0.27 for those
  // 6 points, 0.045 a point. The room's stock is 9 units x 10 food = 90.
  EXPECT_NEAR(gourd->fFillPercent, 94.0f, 1e-4f);
  EXPECT_NEAR(gourd->fCurrentScale, 5.73f, 1e-5f);
  EXPECT_EQ(gourdRoom->iStockMiellat, 90);
  EXPECT_EQ(anthill->TotalMiellatSamples, 9);
  // A value that is no resource type is refused even with room left.
  for (int32_t type : {-1, 88, 1000}) EXPECT_FALSE(gourd->AddFood(type)) << type;
  EXPECT_EQ(gourd->iRawFill, 20);
  // Accepted because 47 is below 50 before the load, although the 10 it adds brings the total to
  // 57. Only a gourd that is already full refuses.
  EXPECT_TRUE(gourd->AddFood(20));
  EXPECT_EQ(gourd->iRawFill, 30);
}

TEST_F(CastesTest, ADyingGourdTakesItsHoneydewOutOfTheStocksAndFreesItsSpot) {
  GroupOfGourds* gourd = Gourd();
  // Exactly enough for four units at 3 raw each; they enter the stocks as 4 x 10 = 40, all of
  // which must leave again at her death.
  gourd->iRawFill = 12;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(gourd->StoreUnit());
  ASSERT_EQ(anthill->TotalMiellatStock, 40);
  gourd->LeaderInsect()->Die();
  EXPECT_EQ(gourdRoom->iStockMiellat, 0);
  EXPECT_EQ(anthill->TotalMiellatStock, 0);
  EXPECT_EQ(anthill->TotalMiellatSamples, 0);
  EXPECT_EQ(gourdRoom->GetGourdGroup(gourd->iIndiceInRoomList), nullptr);
}

// The hook is a plain function with no state of its own, so the lines are gathered here. The list
// outlives a test and has to be cleared before each use.
std::vector<std::string> traced;
void KeepTrace(const char* text) { traced.emplace_back(text); }

TEST_F(CastesTest, ANonPositiveGourdCapacityOrUnitPriceIsReportedAndItsDefaultUsed) {
  folder.Write("INI/THE_ANTHILLS.INI",
               "[Mycelium]\r\nGrowthValue=1\r\nMaxGrowth=10\r\nNbMaxGraphicalMushrooms=4\r\n"
               "[Anthill Data]\r\nTminAH=5\r\nTmaxAH=25\r\nDT_LEVEL=2\r\nMAX_RAW_IN_GOURD=0\r\n"
               "EQUI_MIELLAT_AND_RAW=-2\r\n");
  traced.clear();
  // The former hook is put back before the first expectation, so a failing check cannot leave this
  // one installed.
  const TRACE_HOOK former = SetTraceHook(KeepTrace);
  testing::internal::CaptureStdout();
  // A second object reads the file just written. The fixture's 50 and 3 were set on lpTheAnthills,
  // so the same values found here can only be the defaults.
  const auto reread = std::make_unique<C_AH_THE_ANTHILLS>();
  testing::internal::GetCapturedStdout();
  SetTraceHook(former);
  EXPECT_EQ(reread->MAX_RAW_IN_GOURD, 50);
  EXPECT_EQ(reread->EQUI_MIELLAT_AND_RAW, 3);
  int reports = 0;
  // A line counts only if it names both the file and one of the two keys, so other trace output
  // does not disturb the total: one report for the 0 and one for the -2.
  for (const std::string& line : traced)
    reports +=
        line.find("THE_ANTHILLS.INI") != std::string::npos &&
        (line.find("MAX_RAW_IN_GOURD") != std::string::npos || line.find("EQUI_MIELLAT_AND_RAW") != std::string::npos);
  EXPECT_EQ(reports, 2);
}

// --- Gourd nurses. ---

class NurseTest : public CastesTest {
 protected:
  // The features are set before the groups are made, so anything read at creation is already in
  // place. The fill gains 10 per update and reaches its stages at 30 and 60. The hurt group stands
  // 100 units off, within the sight of 500, with one member at half life. The clock starts at 5000
  // so that the delay between heals does not hold back the first one.
  void SetUp() override {
    CastesTest::SetUp();
    Features().SpeedOfGeneration = 10.0f;
    Features().SizeLevel1 = 30.0f;
    Features().SizeLevel2 = 60.0f;
    Features().VisibilityRange = 500;
    Features().vie = 100;
    Features().ParamOfEffectZoneAtDeath = 7.0f;
    nurse = Make(nurses, 1);
    wounded = Make(fighters, 2, 100.0f, 0.0f);
    for (ElementGroupe* m : {wounded->Members.Get(0), wounded->Members.Get(1)}) m->iLife = 100;
    wounded->Members.Get(1)->iLife = 50;
    wounded->iFriendStrength = 1;
    nurse->iFriendStrength = 1;
    Time.dwCurrent = 5000;
  }
  std::vector<int32_t> Levels() {
    std::vector<int32_t> levels;
    // The highest slot is included, and slots may be empty: dynamic_cast of a null pointer gives
    // null, so gaps are skipped along with members that are not nurses.
    for (int32_t slot = 0; slot <= nurse->Members.GetHighestSlot(); ++slot)
      if (auto* n = dynamic_cast<cGourdNurse*>(nurse->Members.Get(slot))) levels.push_back(n->iFillLevel);
    return levels;
  }
  int Heals() const { return effects.Count(12); }

  GroupOfGourdNurse* nurse = nullptr;
  GroupeCombattantesDravonel* wounded = nullptr;
  ZoneEffectsRecorder effects;
};

TEST_F(NurseTest, TheFillRisesByStagesAndTheFirstStageHealsOnceThenFallsBack) {
  // The third update brings the timer to 30, the first stage: the nurse heals and the timer drops
  // to 0 in the same call, while the state still reads 1 until the next update. The clock moves
  // 2000 ms a round, so the delay between heals never interferes.
  const struct {
    float timer;
    int32_t state, heals;
  } steps[] = {{10, 0, 0}, {20, 0, 0}, {0, 1, 1}, {10, 0, 1}, {20, 0, 1}};
  for (const auto& s : steps) {
    nurse->UpdateNurse();
    EXPECT_FLOAT_EQ(nurse->fFillTimer, s.timer);
    EXPECT_EQ(nurse->iFillState, s.state);
    EXPECT_EQ(Levels(), std::vector<int32_t>{s.state});
    EXPECT_EQ(Heals(), s.heals);
    Time.dwCurrent += 2000;
  }
}

TEST_F(NurseTest, AFullNurseHealsAtMostOnceEvery1001Ms) {
  nurse->fFillTimer = 1000.0f;
  nurse->UpdateNurse();
  EXPECT_EQ(nurse->iFillState, 2);
  EXPECT_EQ(Heals(), 1);
  // The heal stands on the wounded group, with the nurses' parameter, for their camp.
  const ZoneEffectsRecorder::Started& heal = effects.started[0];
  EXPECT_EQ(heal.x, wounded->Position[0]);
  EXPECT_EQ(heal.y, wounded->Position[1]);
  EXPECT_EQ(heal.param, 7.0f);
  EXPECT_EQ(heal.camp, nurse->Camp);
  EXPECT_EQ(heal.source, nurse->LeaderInsect());
  // A full nurse falls back to 30, the first stage's threshold, and not to empty.
  EXPECT_FLOAT_EQ(nurse->fFillTimer, 30.0f);
  // Refilled so that only the clock can hold back the next heal. At 6000, 1000 ms have passed
  // since the heal at 5000 and nothing happens; at 6001 it is allowed.
  nurse->fFillTimer = 1000.0f;
  Time.dwCurrent = 6000;
  nurse->UpdateNurse();
  EXPECT_EQ(Heals(), 1);
  Time.dwCurrent = 6001;
  nurse->UpdateNurse();
  EXPECT_EQ(Heals(), 2);
  EXPECT_EQ(nurse->dwLastHeal, 6001);
}

TEST_F(NurseTest, OnlyAWoundedGroupInSightWithFriendsAroundIsHealed) {
  // The first row meets every condition and each other row breaks just one. At 600 the group is
  // beyond the sight of 500.
  const struct {
    const char* name;
    float x;
    int32_t life, strength;
    bool healed;
  } cases[] = {{"wounded in sight", 100.0f, 50, 1, true},
               {"unhurt", 100.0f, 100, 1, false},
               {"out of sight", 600.0f, 50, 1, false},
               {"no friend perceived", 100.0f, 50, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    effects.started.clear();
    wounded->Position[0] = c.x;
    wounded->Members.Get(1)->iLife = c.life;
    wounded->iFriendStrength = c.strength;
    // A heal spends the timer and stamps the clock, so both are reset for each row; otherwise a
    // refusal could come from the row before.
    nurse->fFillTimer = 1000.0f;
    nurse->dwLastHeal = 0;
    nurse->UpdateNurse();
    EXPECT_EQ(Heals(), c.healed ? 1 : 0);
  }
}

// --- Princesses. ---

class PrincessTest : public CastesTest {
 protected:
  GroupOfPrincess* Princess() {
    GroupOfPrincess* p = Make(princesses, 1);
    p->LeaderInsect()->bCanMove = 1;  // free to walk until she takes the room
    // The room number travels as a float in the order's first parameter.
    p->GiveOrder(ORDER_PRINCESS_TO_QUEEN, LEVEL_COLONY, static_cast<float>(QUEEN_ROOM), 0.0f, 0);
    return p;
  }
  // Runs one step of the colony-level order directly and returns true once that order is over,
  // whether it succeeded or was given up.
  bool Step(GroupOfPrincess* p) { return p->StepMutate(&p->Actions[LEVEL_COLONY]); }
  // The level-2 move or walk the step gave is over.
  static void Arrive(GroupOfPrincess* p) { p->ClearLevel(LEVEL_WORKER_ROOM); }
};

TEST_F(PrincessTest, APrincessWalksIntoTheEmptyQueenRoomTurnsAndEndsAsTheQueen) {
  GroupOfPrincess* p = Princess();
  EXPECT_NE(p->iPrincessSlot, -1);
  // Each step hands a lower-level order to the group and moves the counter on: 2 while she goes to
  // the room, 3 while she moves inside it, 4 once she faces its way.
  EXPECT_FALSE(Step(p));
  EXPECT_EQ(p->bMutating, 1);
  EXPECT_EQ(p->iPrincessActionStep, 2);
  EXPECT_EQ(p->Actions[LEVEL_WORKER_ROOM].code, ORDER_GO_TO_PLACE);
  EXPECT_EQ(p->Actions[LEVEL_WORKER_ROOM].a, static_cast<float>(QUEEN_ROOM));
  Arrive(p);
  EXPECT_FALSE(Step(p));
  EXPECT_EQ(p->iPrincessActionStep, 3);
  EXPECT_EQ(p->Actions[LEVEL_WORKER_ROOM].code, ORDER_MOVE);
  Arrive(p);
  ElementGroupe* leader = p->LeaderInsect();
  leader->AngleCourant[2] = queenRoom->fZRotation - 1.5707964f;  // already facing the room's way
  EXPECT_FALSE(Step(p));
  EXPECT_EQ(p->iPrincessActionStep, 4);
  // The anthill is marked with her group's id only now, not when the order is given or while she
  // walks.
  EXPECT_EQ(anthill->iPrincessMutating, p->Id);
  EXPECT_EQ(leader->bCanMove, 0);
  EXPECT_FALSE(Step(p));  // the animations are not over
  // Set by hand in place of playing the animations; this is the stage at which the step ends the
  // order, kills the princess and clears all mutation state.
  p->iMutationStage = 2;
  EXPECT_TRUE(Step(p));
  EXPECT_EQ(leader->status, STATE_DEAD);
  EXPECT_EQ(anthill->iPrincessMutating, -1);
  EXPECT_EQ(p->iPrincessActionStep, 0);
  EXPECT_EQ(p->bMutating, 0);
  EXPECT_EQ(p->iMutationStage, -1);
}

TEST_F(PrincessTest, AnOrderWithoutAFreeQueenRoomEndsAtOnceWithoutEffect) {
  const struct {
    const char* name;
    float room;
  } cases[] = {{"no room", -1.0f}, {"not a queen room", static_cast<float>(GOURD_ROOM)}, {"no place", 100.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GroupOfPrincess* p = Make(princesses, 1);
    p->GiveOrder(ORDER_PRINCESS_TO_QUEEN, LEVEL_COLONY, c.room, 0.0f, 0);
    // A refusal may come at once or only after the walk, so a second step is allowed; either way
    // she must be alive and idle with no mark left.
    bool done = Step(p);
    if (!done) {
      Arrive(p);
      done = Step(p);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(p->bMutating, 0);
    EXPECT_EQ(anthill->iPrincessMutating, -1);
    EXPECT_EQ(p->LeaderInsect()->status, STATE_IDLE);
  }
}

TEST_F(PrincessTest, OfTwoPrincessesForOneRoomTheSecondEndsWithoutMutating) {
  GroupOfPrincess* first = Princess();
  GroupOfPrincess* second = Princess();
  // Both are brought to the point where the next step claims the anthill. Neither has claimed it
  // yet, so both could walk in, and the order of the two steps below decides who wins.
  for (GroupOfPrincess* p : {first, second}) {
    Step(p);
    Arrive(p);
    Step(p);
    Arrive(p);
    p->LeaderInsect()->AngleCourant[2] = queenRoom->fZRotation - 1.5707964f;
  }
  EXPECT_FALSE(Step(first));
  EXPECT_EQ(first->iPrincessActionStep, 4);
  EXPECT_TRUE(Step(second));
  EXPECT_EQ(second->bMutating, 0);
  // The refused princess must leave the winner's mark alone, and she keeps her freedom to move
  // because she never reached the standing stage.
  EXPECT_EQ(anthill->iPrincessMutating, first->Id);
  EXPECT_EQ(second->LeaderInsect()->bCanMove, 1);
}

TEST_F(PrincessTest, APlayersOrderAbandonsTheMutationAndFreesTheAnthill) {
  GroupOfPrincess* p = Princess();
  Step(p);
  Arrive(p);
  Step(p);
  Arrive(p);
  p->LeaderInsect()->AngleCourant[2] = queenRoom->fZRotation - 1.5707964f;
  Step(p);
  ASSERT_EQ(anthill->iPrincessMutating, p->Id);
  // A player's order sits on another level than the mutation, which is dropped by the time
  // ExecuteCodedAction has run.
  p->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 10.0f, 10.0f, 0);
  p->ExecuteCodedAction();
  EXPECT_EQ(anthill->iPrincessMutating, -1);
  EXPECT_EQ(p->bMutating, 0);
  EXPECT_EQ(p->iPrincessActionStep, 0);
  EXPECT_EQ(p->iMutationStage, -1);
  // She walks again: facing the room had taken her legs.
  EXPECT_EQ(p->LeaderInsect()->bCanMove, 1);
  // Another princess may now take the room.
  GroupOfPrincess* other = Princess();
  Step(other);
  Arrive(other);
  Step(other);
  EXPECT_EQ(other->iPrincessActionStep, 3);
}

// However the mutation ends before the queen comes, the princess who stood still for it
// walks again.
TEST_F(PrincessTest, APrincessWhoseMutationEndsWithoutAQueenWalksAgain) {
  // Three ways out of stage 4, held in std::function because the last one captures the fixture to
  // reach the anthill and Step.
  const struct {
    const char* name;
    std::function<void(GroupOfPrincess*)> end;
  } cases[] = {
      {"a player's order",
       [](GroupOfPrincess* p) {
         p->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 10.0f, 10.0f, 0);
         p->ExecuteCodedAction();
       }},
      {"the transformation's files missing", [](GroupOfPrincess* p) { p->UpdateMutation(50); }},
      {"the anthill's mark lost",
       [this](GroupOfPrincess* p) {
         anthill->iPrincessMutating = -1;
         EXPECT_TRUE(Step(p));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GroupOfPrincess* p = Princess();
    Step(p);
    Arrive(p);
    Step(p);
    Arrive(p);
    ElementGroupe* leader = p->LeaderInsect();
    leader->AngleCourant[2] = queenRoom->fZRotation - 1.5707964f;
    Step(p);
    // Checked first, so that a bCanMove of 1 afterwards proves she was released and not that she
    // had never been stopped.
    ASSERT_EQ(p->iPrincessActionStep, 4);
    ASSERT_EQ(leader->bCanMove, 0);
    c.end(p);
    EXPECT_EQ(p->bMutating, 0);
    EXPECT_EQ(anthill->iPrincessMutating, -1);
    EXPECT_EQ(leader->bCanMove, 1);
    // Removes this row's princess from the camp before the next row makes its own.
    princesses.clear();
  }
}

TEST_F(PrincessTest, MissingTransformationFilesEndTheMutationAndThePrincessStays) {
  GroupOfPrincess* p = Princess();
  Step(p);
  Arrive(p);
  Step(p);
  Arrive(p);
  p->LeaderInsect()->AngleCourant[2] = queenRoom->fZRotation - 1.5707964f;
  Step(p);
  // The test folder holds no transformation files, so this update finds no animation to play and
  // cancels the mutation.
  p->UpdateMutation(50);
  EXPECT_EQ(p->lpCurrentMorphAnimation, nullptr);
  EXPECT_EQ(p->bMutating, 0);
  EXPECT_EQ(anthill->iPrincessMutating, -1);
  EXPECT_EQ(anthill->lpQueenGroup, nullptr);
  EXPECT_EQ(p->LeaderInsect()->status, STATE_IDLE);
  // She stays a princess who walks.
  EXPECT_EQ(p->LeaderInsect()->bCanMove, 1);
}

TEST_F(PrincessTest, ThePrincessLeavesTheCampsListAndTheAnthillsMarkWhenDeleted) {
  GroupOfPrincess* p = Princess();
  C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(CAMP);
  EXPECT_EQ(camp->GetPrincessGroupCount(), 1);
  // Set directly, as only the destructor is under test. A mark left behind would keep other
  // princesses from mutating, and the camp would go on counting a deleted group.
  anthill->iPrincessMutating = p->Id;
  princesses.clear();
  EXPECT_EQ(camp->GetPrincessGroupCount(), 0);
  EXPECT_EQ(anthill->iPrincessMutating, -1);
}

}  // namespace
