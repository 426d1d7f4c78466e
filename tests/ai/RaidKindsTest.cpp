// The raids on an enemy anthill: the general attack, the blitz on the queen and the
// massive attack, on a scripted world where the test moves the groups along.
#include "ai/RaidKinds.h"
#include "tests/ai/KindsFixture.h"
#include "world/GroupOfQueen.h"

namespace {

// Builds raids in any state against the human anthill at (300, 300). The tests place an objective
// with engaged groups, call its manage function once per step and let the groups arrive or die in
// between. What matters is both the objective's state and score and where its groups end up:
// engaged, handed to another objective, or back in the pool without a tag.
class RaidKindsTest : public KindsFixture {
 protected:
  // The place number of the queen's room in the human anthill; the orders to enter the room carry
  // it as a parameter.
  enum { ROOM = 1 };

  // The human camp's anthill gets a queen room with a queen in it.
  GroupeDravonel* QueenInRoom() {
    C_AH_ANTHILL* theirs = human->GetAnthill();
    // A test may call this several times on the same anthill, so a room that is already there is
    // used again.
    C_AH_PLACE* room = theirs->GetBuiltPlace(ROOM);
    if (!room) room = theirs->CreateBuiltPlace(ROOM, 0, HUMAN, 1, -1.0f);
    // ASSERT_NE cannot be used in a function that returns a value, so the test goes on after a
    // failure here; that is why the room is checked again before the queen is added.
    EXPECT_NE(room, nullptr);
    // The raids find the queen's room through this field; tests set it to -1 to take the room
    // away.
    theirs->RoomOfQueenWhereQueenIs = ROOM;
    S_GROUP_CREATION record;
    record.camp = HUMAN;
    auto* queen = new GroupeDravonel(&record);
    queen->SetKindFlag(KIND_QUEEN);
    if (room) room->AddInsect(queen);
    return queen;
  }

  // A running blitz on the human camp's queen with `n` groups far from the anthill.
  S_ARMY_OBJECTIVE* Blitz(int32_t target, int32_t n) {
    S_ARMY_OBJECTIVE* blitz = Objective(4, S_ARMY_OBJECTIVE::RUNNING);
    blitz->target = target;
    blitz->x = blitz->y = 300.0f;
    // Engaged moves each group from the pool to the engaged list and tags it with kind 4, as a
    // launch would have done.
    for (int32_t i = 0; i < n; ++i) Engaged(blitz, 2000.0f + 100.0f * i, 2000.0f);
    return blitz;
  }

  // Turns the objective's group ids into pointers, in slot order. Take this list before the step
  // under test when that step may kill groups or empty the slots.
  std::vector<GroupeCombattantesDravonel*> GroupsOf(const S_ARMY_OBJECTIVE* objective) {
    std::vector<GroupeCombattantesDravonel*> groups;
    for (int32_t i = 0; i < objective->nbGroups; ++i) groups.push_back(kinds::LiveFighter(objective->groups[i]));
    return groups;
  }
};

TEST_F(RaidKindsTest, TheDefendersOfAnAnthillAreHalfTheGroupsInsideAndTheGroupsAtItsDoorAtLeastOne) {
  EXPECT_FLOAT_EQ(DefenderEstimate(HUMAN), 1.0f) << "no fighter group";
  // A situation of camp + 1 puts the group inside that camp's anthill; such a group is not filed
  // in the quadtree, so its position does not matter here.
  Fighter(HUMAN, 50000.0f, 50000.0f, HUMAN + 1);
  EXPECT_FLOAT_EQ(DefenderEstimate(HUMAN), 1.0f) << "one half is raised to one";
  Fighter(HUMAN, 50010.0f, 50000.0f, HUMAN + 1);
  Fighter(HUMAN, 50020.0f, 50000.0f, HUMAN + 1);
  // The human anthill's cell is (3, 3): 99 units away counts, 100 does not.
  Fighter(HUMAN, 399.0f, 300.0f);
  Fighter(HUMAN, 300.0f, 201.0f);
  Fighter(HUMAN, 400.0f, 300.0f);
  Fighter(HUMAN, 1500.0f, 1500.0f);
  Fighter(COMPUTER, 300.0f, 300.0f);
  // Three groups inside count 3 / 2 = 1.5, and the two at 99 units count 1 each, together 3.5. The
  // groups at 100 units, far away and of the other camp add nothing.
  EXPECT_FLOAT_EQ(DefenderEstimate(HUMAN), 3.5f);
}

// Follows a blitz to its end: state 3 orders a gathering, state 4 waits for it, pass counts the
// gatherings done, and after the second the groups go into the room in state 8.
TEST_F(RaidKindsTest, ABlitzGathersTwiceEntersTheQueenRoomAndAttacksTheQueen) {
  GroupeDravonel* queen = QueenInRoom();
  S_ARMY_OBJECTIVE* blitz = Blitz(queen->Id, 3);
  // The pointers are kept from the start, because the groups are still checked after the blitz has
  // released them.
  const auto groups = GroupsOf(blitz);

  ManageBlitzOnQueen(initiative, blitz);
  ASSERT_EQ(blitz->state, 4);
  // A copy, not a reference: the order of the first group is compared with the others and used
  // again for the distance below.
  const cCodedAction first = groups[0]->Actions[LEVEL_ARMY_AI];
  for (GroupeCombattantesDravonel* g : groups) {
    EXPECT_EQ(g->params_army->value, kinds::ARMY_GATHERING);
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].a, first.a) << "one meeting point for all";
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].b, first.b);
  }
  // Halfway from the first group to the anthill, shifted by 400 units.
  const float mx = (2000.0f + 300.0f) * 0.5f, my = (2000.0f + 300.0f) * 0.5f;
  // The middle is (1150, 1150). Only the distance from it is checked, so the side to which the
  // point is shifted is left open.
  EXPECT_NEAR(std::hypot(first.a - mx, first.b - my), 400.0f, 1.0f);

  // Nothing moves on while a group is still on its way.
  Arrive(groups[0]);
  Arrive(groups[1]);
  ManageBlitzOnQueen(initiative, blitz);
  EXPECT_EQ(blitz->state, 4);
  Arrive(groups[2]);
  ManageBlitzOnQueen(initiative, blitz);
  EXPECT_EQ(blitz->state, 3);
  EXPECT_EQ(blitz->pass, 1);

  // The second gathering is at the anthill's cell itself.
  ManageBlitzOnQueen(initiative, blitz);
  EXPECT_EQ(groups[1]->Actions[LEVEL_ARMY_AI].a, 300.0f);
  EXPECT_EQ(groups[1]->Actions[LEVEL_ARMY_AI].b, 300.0f);
  // When the second gathering is complete, a single call both moves to state 8 and gives the
  // orders to enter the room; there is no stop in state 3 as after the first.
  ArriveAll(blitz);
  ManageBlitzOnQueen(initiative, blitz);
  ASSERT_EQ(blitz->state, 8);
  for (GroupeCombattantesDravonel* g : groups) {
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_GO_TO_PLACE);
    // The order's parameters are the place number and the camp that owns the anthill.
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].a, static_cast<float>(ROOM));
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].b, static_cast<float>(HUMAN));
    EXPECT_EQ(g->params_army->value, kinds::ARMY_ATTACKING);
  }

  ArriveAll(blitz);
  // Arrival in the room, the attack orders and the release of the groups all happen in this one
  // call.
  ManageBlitzOnQueen(initiative, blitz);
  EXPECT_EQ(blitz->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_EQ(blitz->score, 65);
  for (GroupeCombattantesDravonel* g : groups) {
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_ATTACK);
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].a, static_cast<float>(queen->Id));
    // The groups keep their attack but are the pool's again.
    EXPECT_TRUE(InPool(g));
    EXPECT_EQ(g->iObjectiveKind, -1);
    EXPECT_EQ(g->params_army->value, kinds::ARMY_FREE);
  }
}

// The three endings of state 8. The score is 65 only when the last group and the queen are both
// alive as the attack is ordered; the loss of either gives 40.
TEST_F(RaidKindsTest, TheEndOfABlitzIsScoredByItsLastGroupAndTheQueen) {
  struct Case {
    const char* what;
    bool queenDies;
    bool lastGroupDies;
    int32_t score;
  };
  for (const Case& c : {Case{"queen alive", false, false, 65}, Case{"queen dead", true, false, 40},
                        Case{"last group lost", false, true, 40}}) {
    GroupeDravonel* queen = QueenInRoom();
    S_ARMY_OBJECTIVE* blitz = Blitz(queen->Id, 2);
    const auto groups = GroupsOf(blitz);
    // The gatherings are skipped. The groups have not been given an order, and an empty level
    // counts as arrived, so the next call ends the blitz.
    blitz->state = 8;
    if (c.queenDies) Kill(queen);
    if (c.lastGroupDies) Kill(groups[1]);
    ManageBlitzOnQueen(initiative, blitz);
    EXPECT_EQ(blitz->state, S_ARMY_OBJECTIVE::FINISHED) << c.what;
    EXPECT_EQ(blitz->score, c.score) << c.what;
    EXPECT_TRUE(InPool(groups[0])) << c.what;
    // The first group still gets its attack when the last one is lost, although the score is
    // lower; with the queen dead there is nothing to attack and no order is given.
    EXPECT_EQ(groups[0]->Actions[LEVEL_ARMY_AI].code, c.queenDies ? ORDER_NONE : ORDER_ATTACK) << c.what;
  }
}

TEST_F(RaidKindsTest, ABlitzWhoseTargetLosesItsQueenRoomOrThatKnowsNoQueenFreesAllItsGroups) {
  GroupeDravonel* queen = QueenInRoom();
  S_ARMY_OBJECTIVE* blitz = Blitz(queen->Id, 2);
  ManageBlitzOnQueen(initiative, blitz);
  // The room disappears while the groups are still walking to the first meeting point. The next
  // call ends the blitz at once, without waiting for them to arrive.
  human->GetAnthill()->RoomOfQueenWhereQueenIs = -1;
  ManageBlitzOnQueen(initiative, blitz);
  EXPECT_EQ(blitz->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_EQ(blitz->score, 80);
  for (GroupeCombattantesDravonel* g : GroupsOf(blitz)) EXPECT_TRUE(InPool(g));

  // No queen known: the groups are sent into the room and every one of them is free.
  human->GetAnthill()->RoomOfQueenWhereQueenIs = ROOM;
  S_ARMY_OBJECTIVE* blind = Blitz(-1, 3);
  // With one gathering counted and no orders left to wait for, the next call stands right after
  // the second gathering.
  blind->pass = 1;
  blind->state = 4;
  ManageBlitzOnQueen(initiative, blind);
  // Without a queen to attack there is no state 8: the orders into the room are the last thing the
  // blitz does.
  EXPECT_EQ(blind->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_EQ(blind->score, 50);
  for (GroupeCombattantesDravonel* g : GroupsOf(blind)) {
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_GO_TO_PLACE);
    EXPECT_TRUE(InPool(g));
    EXPECT_EQ(g->iObjectiveKind, -1);
  }
  // Checks the whole camp, so a group that either of the two blitzes left engaged would be found.
  EXPECT_EQ(camp->lpNotFreeFightersListForExt->iNb_Slot_Inserted, 0);
}

// Until its time the blitz stays in state 3 and gives no order. The limit is inclusive: 29999
// still waits, 30000 starts the gathering.
TEST_F(RaidKindsTest, AForcedBlitzGathersOnlyOnceItsTimeHasCome) {
  GroupeDravonel* queen = QueenInRoom();
  S_ARMY_OBJECTIVE* blitz = Blitz(queen->Id, 1);
  blitz->forced = 1;
  blitz->timeMark = 30000;
  SetClock(29999);
  ManageBlitzOnQueen(initiative, blitz);
  EXPECT_EQ(blitz->state, 3);
  EXPECT_EQ(GroupsOf(blitz)[0]->Actions[LEVEL_ARMY_AI].code, ORDER_NONE);
  SetClock(30000);
  ManageBlitzOnQueen(initiative, blitz);
  EXPECT_EQ(blitz->state, 4);
  EXPECT_EQ(GroupsOf(blitz)[0]->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
}

// With three groups inside and none at the door, the estimate is 3 / 2 = 1.5, which is cut to 1
// required group.
TEST_F(RaidKindsTest, ABlitzIsProposedAgainstTheFirstQueenInTheRoomOnceWithTheDefendersItFaces) {
  GroupeDravonel* queen = QueenInRoom();
  for (int32_t i = 0; i < 3; ++i) Fighter(HUMAN, 50000.0f, 50000.0f, HUMAN + 1);
  ProposeBlitzOnQueen(initiative);
  // The second call meets a queen who is already a target and must add nothing.
  ProposeBlitzOnQueen(initiative);
  const auto blitzes = ObjectivesOf(4);
  ASSERT_EQ(blitzes.size(), 1u) << "a queen is the target of one blitz";
  EXPECT_EQ(blitzes[0]->target, queen->Id);
  EXPECT_EQ(blitzes[0]->targetCamp, HUMAN);
  EXPECT_EQ(blitzes[0]->required, 1) << "trunc(1.5)";
  EXPECT_EQ(blitzes[0]->x, 300.0f);
  // The own anthill has no queen: nothing holds the blitz back.
  EXPECT_EQ(blitzes[0]->launchValue, 100);
}

TEST_F(RaidKindsTest, AMassiveAttackWantsAGroupForEveryDefenderPlusOne) {
  // Four objects of the human camp stand around its anthill (cell 3, 3), a worker group
  // and a group farther away do not count; two guards and a reserve group inside.
  Fighter(HUMAN, 300.0f, 300.0f);
  Fighter(HUMAN, 150.0f, 150.0f);
  // 240 units from the anthill still counts, while the group at 400 units below does not. This
  // reach is wider than the 100 units used for the estimate of a blitz.
  Fighter(HUMAN, 540.0f, 300.0f);
  Fighter(HUMAN, 300.0f, 540.0f);
  Fighter(HUMAN, 700.0f, 300.0f);
  Fighter(HUMAN, 320.0f, 320.0f)->bIsGroupOfWorker = 1;
  for (int32_t i = 0; i < 2; ++i) {
    // The slot holds no group: the guards are counted by the list's slots, and their contents are
    // not needed.
    const int32_t slot = human->lpNotFreeFightersListForAH->InsertElement();
    *human->lpNotFreeFightersListForAH->C_SLOTLIST_GetPointeurOnSlot(slot) = nullptr;
  }
  human->lpFreeFightersListForAH->InsertElement();
  ProposeMassiveAttack(initiative);
  const auto attacks = ObjectivesOf(5);
  ASSERT_EQ(attacks.size(), 1u);
  // Four groups around the anthill, two guards and one in reserve make 7 defenders, plus one is 8.
  EXPECT_EQ(attacks[0]->required, 8);
  EXPECT_EQ(attacks[0]->target, HUMAN);
  EXPECT_EQ(attacks[0]->forced, 1);
  EXPECT_EQ(attacks[0]->launchValue, 50) << "the human camp has fighter groups";
  // Nine tenths of the way from the own anthill (1000, 1000) to theirs (300, 300).
  EXPECT_NEAR(attacks[0]->x, 370.0f, 0.01f);
  EXPECT_NEAR(attacks[0]->y, 370.0f, 0.01f);
}

// With six groups and two defenders, the first four groups form the blitz and the other two get
// one attack each.
TEST_F(RaidKindsTest, AMassiveAttackSplitsIntoALaterBlitzOfFourAndOneAttackPerDefender) {
  GroupeDravonel* queen = QueenInRoom();
  GroupeCombattantesDravonel* d1 = Fighter(HUMAN, 300.0f, 300.0f);
  GroupeCombattantesDravonel* d2 = Fighter(HUMAN, 500.0f, 300.0f);
  // State 6 is where the groups have gathered, so the first call makes the split.
  S_ARMY_OBJECTIVE* massive = Objective(5, 6);
  massive->target = HUMAN;
  for (int32_t i = 0; i < 6; ++i) Engaged(massive, 600.0f, 600.0f + 10.0f * i);
  // Taken before the split, because afterwards the slots of the massive attack hold -1 and the
  // groups could no longer be found through it.
  const auto groups = GroupsOf(massive);
  SetClock(5000);
  ManageMassiveAttack(initiative, massive);
  EXPECT_EQ(massive->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_EQ(massive->score, 50);

  const auto blitzes = ObjectivesOf(4);
  ASSERT_EQ(blitzes.size(), 1u);
  EXPECT_EQ(blitzes[0]->target, queen->Id);
  EXPECT_EQ(blitzes[0]->nbGroups, 4);
  EXPECT_EQ(blitzes[0]->forced, 1);
  // The blitz is dated 30000 after the split, 5000 + 30000, and being forced it waits until then,
  // while the attacks on the defenders are launched without such a date.
  EXPECT_EQ(blitzes[0]->timeMark, 35000u);
  EXPECT_EQ(blitzes[0]->state, S_ARMY_OBJECTIVE::LAUNCHED);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(blitzes[0]->groups[i], groups[static_cast<size_t>(i)]->Id);
    EXPECT_EQ(groups[static_cast<size_t>(i)]->iObjectiveKind, 4);
  }
  const auto attacks = ObjectivesOf(0);
  ASSERT_EQ(attacks.size(), 2u);
  const int32_t defenders[] = {d1->Id, d2->Id};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(attacks[i]->target, defenders[i]);
    EXPECT_EQ(attacks[i]->forced, 1);
    EXPECT_EQ(attacks[i]->required, 0);
    EXPECT_EQ(attacks[i]->state, S_ARMY_OBJECTIVE::LAUNCHED);
    ASSERT_EQ(attacks[i]->nbGroups, 1);
    // The attacks go on where the blitz stopped: group 4 takes the first defender and group 5 the
    // second.
    EXPECT_EQ(attacks[i]->groups[0], groups[4 + i]->Id);
    EXPECT_EQ(groups[4 + i]->iObjectiveKind, 0);
    EXPECT_EQ(groups[4 + i]->params_army->value, kinds::ARMY_GATHERING);
  }
  for (GroupeCombattantesDravonel* g : groups) EXPECT_TRUE(IsEngaged(g));
  // The slots are emptied as the groups change hands, so the end of the massive attack cannot
  // release groups that now belong to other objectives. The number of slots stays as it was.
  for (int32_t i = 0; i < massive->nbGroups; ++i) EXPECT_EQ(massive->groups[i], -1);
}

// Without defenders there is no reason to hold the blitzes back: each of the three groups gets its
// own, not forced and with the full launch value.
TEST_F(RaidKindsTest, AMassiveAttackWithoutDefendersMakesABlitzPerGroupAndWithoutQueenFreesThem) {
  QueenInRoom();
  S_ARMY_OBJECTIVE* massive = Objective(5, 6);
  massive->target = HUMAN;
  for (int32_t i = 0; i < 3; ++i) Engaged(massive, 2000.0f, 2000.0f + 10.0f * i);
  ManageMassiveAttack(initiative, massive);
  const auto blitzes = ObjectivesOf(4);
  ASSERT_EQ(blitzes.size(), 3u);
  for (const S_ARMY_OBJECTIVE* b : blitzes) {
    EXPECT_EQ(b->nbGroups, 1);
    EXPECT_EQ(b->forced, 0);
    EXPECT_EQ(b->launchValue, 100);
  }

  // The second half takes the queen's room away. The group then has nothing to be given to and
  // must come back to the pool without its tag.
  human->GetAnthill()->RoomOfQueenWhereQueenIs = -1;
  S_ARMY_OBJECTIVE* late = Objective(5, 6);
  late->target = HUMAN;
  GroupeCombattantesDravonel* g = Engaged(late, 2000.0f, 2500.0f);
  ManageMassiveAttack(initiative, late);
  EXPECT_EQ(late->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_TRUE(InPool(g));
  EXPECT_EQ(g->iObjectiveKind, -1);
  // Still the three blitzes from before: the late attack made none.
  EXPECT_EQ(ObjectivesOf(4).size(), 3u);
}

// Each group gets a point of its own at 400 units around the objective's, and is marked as arrived
// one by one; the state moves to 6 only when both are there.
TEST_F(RaidKindsTest, AMassiveAttackGathersEachGroupAroundItsPointAndEndsWhenAllAreLost) {
  S_ARMY_OBJECTIVE* massive = Objective(5, 3);
  massive->target = HUMAN;
  massive->x = massive->y = 1500.0f;
  GroupeCombattantesDravonel* a = Engaged(massive, 2000.0f, 2000.0f);
  GroupeCombattantesDravonel* b = Engaged(massive, 2100.0f, 2000.0f);
  ManageMassiveAttack(initiative, massive);
  EXPECT_EQ(massive->state, 4);
  for (GroupeCombattantesDravonel* g : {a, b}) {
    ASSERT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
    EXPECT_NEAR(std::hypot(g->Actions[LEVEL_ARMY_AI].a - 1500.0f, g->Actions[LEVEL_ARMY_AI].b - 1500.0f), 400.0f, 1.0f);
  }
  Arrive(a);
  ManageMassiveAttack(initiative, massive);
  EXPECT_EQ(a->params_army->value, kinds::ARMY_ARRIVED);
  EXPECT_EQ(b->params_army->value, kinds::ARMY_GATHERING);
  EXPECT_EQ(massive->state, 4);
  Arrive(b);
  ManageMassiveAttack(initiative, massive);
  EXPECT_EQ(massive->state, 6);

  S_ARMY_OBJECTIVE* lost = Objective(5, 4);
  // With its one group dead there is no arrival to wait for, so state 4 has to end the objective
  // instead of staying there for good.
  Kill(Engaged(lost, 2000.0f, 2000.0f));
  ManageMassiveAttack(initiative, lost);
  EXPECT_EQ(lost->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_EQ(lost->score, 50);
}

// The dice are shut out, which leaves the food shortage as the way in, followed by the comparison
// of numbers: 0 > 1.2 x 0 fails and 1 > 1.2 x 0 holds.
TEST_F(RaidKindsTest, AGeneralAttackLaunchesWithMoreGroupsThanTheEnemyAndEndsAtOnce) {
  // Dice that never launch: only the numbers decide.
  manager->Modifiers[3] = -1000;
  S_ARMY_OBJECTIVE* attack = Objective(3, S_ARMY_OBJECTIVE::PROPOSED);
  attack->targetCamp = HUMAN;
  LaunchGeneralAttack(initiative, attack);
  EXPECT_EQ(attack->state, S_ARMY_OBJECTIVE::ABANDONED) << "no dice, no shortage, few groups";
  initiative->bFoodShortage = 1;
  // The failed launch has left the objective abandoned, so it is made a proposal again before the
  // next try.
  attack->state = S_ARMY_OBJECTIVE::PROPOSED;
  LaunchGeneralAttack(initiative, attack);
  EXPECT_EQ(attack->state, S_ARMY_OBJECTIVE::ABANDONED) << "0 groups are not more than 1.2 x 0";
  Fighter(COMPUTER, 1000.0f, 1000.0f);
  attack->state = S_ARMY_OBJECTIVE::PROPOSED;
  LaunchGeneralAttack(initiative, attack);
  EXPECT_EQ(attack->state, S_ARMY_OBJECTIVE::LAUNCHED);

  attack->state = S_ARMY_OBJECTIVE::RUNNING;
  // A general attack has no gathering to wait for: its first managed step already finishes it and
  // clears the initiative's flag.
  ManageGeneralAttack(initiative, attack);
  EXPECT_EQ(attack->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_EQ(attack->score, 50);
  EXPECT_EQ(initiative->bGeneralAttack, 0);
}

// Five groups are free and two are wanted, so the blitz takes 2 x 2 = 4 and leaves one in the pool
// for the second half of the test.
TEST_F(RaidKindsTest, ABlitzTakesUpToTwiceTheGroupsItWantsOrNoneWhenTooFewAreFree) {
  S_ARMY_OBJECTIVE* blitz = Objective(4, S_ARMY_OBJECTIVE::PROPOSED);
  blitz->required = 2;
  blitz->launchValue = 100;
  blitz->x = blitz->y = 1500.0f;
  for (int32_t i = 0; i < 5; ++i) Fighter(COMPUTER, 1200.0f, 1200.0f + 10.0f * i);
  LaunchBlitzOnQueen(initiative, blitz);
  ASSERT_EQ(blitz->state, S_ARMY_OBJECTIVE::LAUNCHED);
  ASSERT_EQ(blitz->nbGroups, 4) << "2 wanted x 2.0";
  for (int32_t i = 0; i < blitz->nbGroups; ++i) {
    const GroupeCombattantesDravonel* g = kinds::LiveFighter(blitz->groups[i]);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(IsEngaged(g));
    EXPECT_EQ(g->iObjectiveKind, 4);
    EXPECT_EQ(g->params_army->value, kinds::ARMY_GATHERING);
  }
  EXPECT_EQ(blitz->army, nullptr) << "a blitz makes no army";

  S_ARMY_OBJECTIVE* big = Objective(4, S_ARMY_OBJECTIVE::PROPOSED);
  big->required = 2;
  big->launchValue = 100;
  big->x = big->y = 1500.0f;
  // One free group cannot serve a blitz that wants two. It is left in the pool rather than engaged
  // in a raid that does not start.
  LaunchBlitzOnQueen(initiative, big);
  EXPECT_EQ(big->state, S_ARMY_OBJECTIVE::ABANDONED) << "one group left for two wanted";
  EXPECT_EQ(camp->lpFreeFightersListForExt->iNb_Slot_Inserted, 1);
}

TEST_F(RaidKindsTest, AMassiveAttackLaunchesAsOneArmyOfTheGroupsItWants) {
  S_ARMY_OBJECTIVE* massive = Objective(5, S_ARMY_OBJECTIVE::PROPOSED);
  massive->target = HUMAN;
  massive->required = 3;
  massive->launchValue = 100;
  massive->x = massive->y = 1500.0f;
  std::vector<GroupeCombattantesDravonel*> pool;
  // From the gathering point (1500, 1500) these stand about 424, 361, 316 and 300 units away, so
  // the first one made is the farthest and the one left over.
  for (int32_t i = 0; i < 4; ++i) pool.push_back(Fighter(COMPUTER, 1200.0f + 100.0f * i, 1200.0f));
  LaunchMassiveAttack(initiative, massive);
  ASSERT_EQ(massive->state, S_ARMY_OBJECTIVE::LAUNCHED);
  ASSERT_EQ(massive->nbGroups, 3);
  // Unlike a blitz, a massive attack joins its groups in an army, which must hold exactly the
  // groups of the objective.
  ASSERT_NE(massive->army, nullptr);
  EXPECT_EQ(massive->army->GetNbGroups(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(kinds::LiveFighter(massive->groups[i])->iObjectiveKind, 5);
  // The nearest groups were taken; the farthest waits in the pool.
  EXPECT_TRUE(InPool(pool[0]));
  EXPECT_EQ(camp->lpFreeFightersListForExt->iNb_Slot_Inserted, 1);
}

// Who a raid tells, by chat: the general attack warns the local player it targets,
// unless allied; the blitz (2 while the own anthill has a queen, 6 without) and the
// massive attack (3) inform the allied local player of a raid on another camp.
TEST_F(RaidKindsTest, RaidsSendTheirChatMessagesUnderTheAllyRule) {
  struct Case {
    const char* what;
    int32_t kind;
    bool onPlayer;
    bool allied;
    bool ownQueen;
    // The kind of message expected, or -1 for none.
    int32_t message;
  };
  const Case cases[] = {
      {"general attack on the player", 3, true, false, false, 7},
      {"general attack on the allied player", 3, true, true, false, -1},
      {"general attack on another camp", 3, false, true, false, -1},
      {"blitz told to the ally, with a queen", 4, false, true, true, 2},
      {"blitz told to the ally, without a queen", 4, false, true, false, 6},
      {"blitz on another camp, player not allied", 4, false, false, false, -1},
      {"blitz on the allied player", 4, true, true, false, -1},
      {"massive attack told to the ally", 5, false, true, false, 3},
      {"massive attack on another camp, player not allied", 5, false, false, false, -1},
      {"massive attack on the allied player", 5, true, true, false, -1},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh world, so it is closed and built again by hand. The first case uses
    // the set-up the test framework has already made, and the framework also closes the last
    // world.
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    // A second computer camp, which becomes camp 9 and serves as the other camp that is raided.
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 25, 25, -1, 0), 9);
    if (c.allied) {
      // The alliance is set on both sides.
      camp->SetAllied(HUMAN);
      human->SetAllied(COMPUTER);
    }
    S_GROUP_CREATION record;
    record.camp = COMPUTER;
    GroupOfQueen* queen = c.ownQueen ? new GroupOfQueen(&record) : nullptr;
    anthill->lpQueenGroup = queen;
    // The shortage lets the general attack through without dice, and the two groups made next
    // outnumber an enemy that has none. The other two raids need them as their free groups.
    initiative->bFoodShortage = 1;
    for (int32_t i = 0; i < 2; ++i) Fighter(COMPUTER, 1200.0f + 100.0f * i, 1200.0f);
    S_ARMY_OBJECTIVE* o = Objective(c.kind, S_ARMY_OBJECTIVE::PROPOSED);
    o->targetCamp = c.onPlayer ? HUMAN : 9;
    o->target = o->targetCamp;
    o->required = 1;
    o->launchValue = 100;
    o->x = o->y = 1500.0f;
    // Sending a message changes the stamp of its kind, so comparing the stamps before and after
    // shows which kinds were sent.
    int64_t before[C_ARMY_MANAGER_INITIATIVE::NB_MESSAGE_KINDS];
    for (int32_t k = 0; k < C_ARMY_MANAGER_INITIATIVE::NB_MESSAGE_KINDS; ++k) before[k] = initiative->LastSent[k];
    if (c.kind == 3) LaunchGeneralAttack(initiative, o);
    if (c.kind == 4) LaunchBlitzOnQueen(initiative, o);
    if (c.kind == 5) LaunchMassiveAttack(initiative, o);
    ASSERT_EQ(o->state, S_ARMY_OBJECTIVE::LAUNCHED);
    // Exactly the expected kind may change. With -1 no index matches, so every stamp has to stay
    // as it was.
    for (int32_t k = 0; k < C_ARMY_MANAGER_INITIATIVE::NB_MESSAGE_KINDS; ++k)
      EXPECT_EQ(initiative->LastSent[k] != before[k], k == c.message) << "message " << k;
    // The queen is taken off the anthill before the world is closed, as she was put there by hand
    // for this case.
    anthill->lpQueenGroup = nullptr;
  }
}

// A full list takes no more objectives: none of the raids proposes one, and the groups
// of a massive attack that no blitz or attack could take go back to the pool rather
// than stay engaged in an objective that ends.
TEST_F(RaidKindsTest, FullListsTakeNoRaidAndTheSplitFreesTheGroupsNoneTook) {
  QueenInRoom();
  // Kind 0 is filled as well, because the split of a massive attack also makes attacks on single
  // defenders.
  for (const int32_t kind : {0, 3, 4, 5})
    while (!initiative->IsListFull(kind)) Objective(kind, S_ARMY_OBJECTIVE::PROPOSED);
  ProposeGeneralAttack(initiative);
  ProposeBlitzOnQueen(initiative);
  ProposeMassiveAttack(initiative);
  for (const int32_t kind : {3, 4, 5}) EXPECT_EQ(ObjectivesOf(kind).size(), 32u) << kind;
  // The two passes cover both ways of splitting: a blitz for each group without defenders, then a
  // blitz and single attacks with one defender.
  for (const bool defended : {false, true}) {
    SCOPED_TRACE(defended ? "with defenders" : "without defenders");
    if (defended) Fighter(HUMAN, 300.0f, 300.0f);
    // The full list takes no new objective, so one of the proposals in it is used; the second pass
    // takes the next, since the first is finished by then.
    S_ARMY_OBJECTIVE* massive = ObjectivesOf(5)[defended ? 1 : 0];
    massive->state = 6;
    massive->target = HUMAN;
    std::vector<GroupeCombattantesDravonel*> groups;
    for (int32_t i = 0; i < 3; ++i) groups.push_back(Engaged(massive, 2000.0f, 2000.0f + 10.0f * i));
    ManageMassiveAttack(initiative, massive);
    EXPECT_EQ(massive->state, S_ARMY_OBJECTIVE::FINISHED);
    for (GroupeCombattantesDravonel* g : groups) {
      EXPECT_TRUE(InPool(g));
      EXPECT_EQ(g->iObjectiveKind, -1);
    }
    // The counts are unchanged, so the split did not squeeze any objective into a full list.
    EXPECT_EQ(ObjectivesOf(4).size(), 32u);
    EXPECT_EQ(ObjectivesOf(0).size(), 32u);
  }
}

}  // namespace
