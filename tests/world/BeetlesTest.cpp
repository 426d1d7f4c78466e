// Transport beetles: how their orders are stored and chosen, the pick-up, unload and
// drop orders phase by phase with their failures, what a dying beetle takes with it,
// and which groups they may carry.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/GameState.h"
#include "core/Random.h"
#include "insects/Beetle.h"
#include "insects/GroundInsects.h"
#include "render/S3DEngine.h"
#include "tests/world/GroupsFixture.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfBurst.h"
#include "world/GroupOfGnats.h"

namespace {

// Gives each test three beetles at (400, 300) and three fighters at (500, 300), both of camp 0.
// Most tests call one Step method at a time and set dwBeetleState, bAirborne and the barycentre by
// hand where the world would change them. One test near the end runs the real group steps instead,
// to show that the phases also follow each other unaided.
class BeetlesTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);
    lpInsecteTypes->lpFeatures[CLASS]->MaxUnit = 12;
    sol->Create(sol->lpNiveau, nullptr);  // 16 cells of flat ground
    model.iClasse = CLASS;
    beetles = dynamic_cast<GroupOfBeetles*>(Make(GROUP_BEETLES, 400, 300));
    riders = Make(GROUP_FIGHTERS, 500, 300);
  }
  void TearDown() override {
    PopAllStates();
    FreeRandomTable();
    GroupsFixture::TearDown();
  }
  // Only the beetles have a model: the others are never shown, so that setting them
  // down needs no model file.
  GroupeDravonel* Make(int32_t code, float x, float y, int32_t camp = 0) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = 3;
    record.lpModel = code == GROUP_BEETLES ? &model : nullptr;
    return CreateGroup(code, CLASS, &record);
  }
  // The riders walk up to the landed beetles and get aboard.
  void Board() {
    // Boarding is done in one call: the beetles are put on the ground and each rider is placed on
    // their barycentre, so a single StepBoard finds the whole group in reach. The order is a local
    // passed straight to the step, not one stored in the riders' slots. A failed ASSERT here
    // leaves only this helper, and the calling test goes on.
    beetles->bAirborne = 0;
    for (ElementGroupe* m : MembersOf(riders)) m->x = beetles->Barycentre[0], m->y = beetles->Barycentre[1];
    cCodedAction board;
    board.code = ORDER_BOARD;
    board.a = static_cast<float>(beetles->Id);
    ASSERT_TRUE(riders->StepBoard(&board));
  }
  // The pointer returned is the live player slot, not a copy. A later Give writes over what it
  // points to, and an order that was refused shows up there as ORDER_NONE.
  cCodedAction* Give(int32_t code, float a, float b = 0.0f) {
    beetles->SetCodedAction(code, LEVEL_PLAYER, a, b, 0);
    return &beetles->Actions[LEVEL_PLAYER];
  }
  static int32_t LiveMembers(GroupeDravonel* g) {
    int32_t n = 0;
    // The comparison adds 1 for a member that is not dead and 0 for one that is, so dead members
    // still in the list do not count.
    for (ElementGroupe* m : MembersOf(g)) n += m->status != STATE_DEAD;
    return n;
  }

  DefObjet3D model{};
  GroupOfBeetles* beetles = nullptr;
  GroupeDravonel* riders = nullptr;
};

TEST_F(BeetlesTest, APlayersOrderWipesTheOthersAndAnAnthillOrderOnlyOnTheWayHome) {
  // With bGoingHome unset, the anthill's order is stored beside the scenario and colony ones, and
  // both survive it.
  beetles->SetCodedAction(ORDER_MOVE, LEVEL_SCENARIO, 1, 2, 0);
  beetles->SetCodedAction(ORDER_IDLE, LEVEL_COLONY, 0, 0, 0);
  beetles->SetCodedAction(ORDER_MOVE, LEVEL_ANTHILL_AI, 3, 4, 0);
  EXPECT_EQ(beetles->Actions[LEVEL_SCENARIO].code, ORDER_MOVE);
  EXPECT_EQ(beetles->Actions[LEVEL_COLONY].code, ORDER_IDLE);
  // The same call with bGoingHome set empties the scenario and colony slots, and the new values 5
  // and 6 replace the anthill's earlier 3 and 4.
  beetles->bGoingHome = 1;
  beetles->SetCodedAction(ORDER_MOVE, LEVEL_ANTHILL_AI, 5, 6, 0);
  EXPECT_TRUE(beetles->Actions[LEVEL_SCENARIO].IsEmpty());
  EXPECT_TRUE(beetles->Actions[LEVEL_COLONY].IsEmpty());
  EXPECT_EQ(beetles->Actions[LEVEL_ANTHILL_AI].a, 5.0f);
  // The player's: everything else goes, and a transport order starts from its first phase.
  beetles->dwBeetleState = GroupOfBeetles::PICKUP_BOARDING;
  // The phase and this flag both start at values the order has to change, so the two checks at the
  // end cannot pass on leftovers.
  beetles->bNewOrder = 0;
  Give(ORDER_PICK_UP, static_cast<float>(riders->Id));
  EXPECT_TRUE(beetles->Actions[LEVEL_ANTHILL_AI].IsEmpty());
  EXPECT_EQ(beetles->Actions[LEVEL_PLAYER].code, ORDER_PICK_UP);
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::IDLE);
  EXPECT_EQ(beetles->bNewOrder, 1);
}

TEST_F(BeetlesTest, AnAttackKeepsItsTargetsUniqueIdOrIsDropped) {
  // The order's a holds the Id, and extra must hold iUniqueId, which the caller does not pass:
  // SetCodedAction has to look the group up to fill it in.
  EXPECT_EQ(Give(ORDER_ATTACK, static_cast<float>(riders->Id))->extra, riders->iUniqueId);
  // These are an Id that no group has, a negative one, and a float far too large for an int32_t,
  // whose conversion would be undefined behaviour. The slot still holds the attack on the riders
  // when the first is given, so a refusal must also empty it.
  for (float nothing : {5000.0f, -3.0f, 1e20f}) {
    SCOPED_TRACE(nothing);
    EXPECT_EQ(Give(ORDER_ATTACK, nothing)->code, ORDER_NONE);
  }
}

TEST_F(BeetlesTest, TheChosenLevelFollowsTheTransportPhase) {
  // Each row fills the listed slots and names the index expected: 1 is the colony, 5 the reflex, 9
  // the player, 10 the scenario, and 0 means no order. Joining with slots 1 and 9 filled gives 1,
  // although 9 is higher, because the transport step writes its own helper order into the colony
  // slot and that one has to run first.
  const struct {
    const char* what;
    int32_t state;
    std::initializer_list<int32_t> levels;
    float stress;
    int32_t chosen;
  } cases[] = {
      {"boarding keeps the player's order", GroupOfBeetles::PICKUP_BOARDING, {LEVEL_PLAYER, LEVEL_SCENARIO}, 0, 9},
      {"releasing keeps the player's order", GroupOfBeetles::UNLOAD_RELEASING, {LEVEL_PLAYER, LEVEL_SCENARIO}, 0, 9},
      {"otherwise the highest", GroupOfBeetles::IDLE, {LEVEL_PLAYER, LEVEL_SCENARIO}, 0, 10},
      {"joining runs the colony's join", GroupOfBeetles::JOINING, {LEVEL_COLONY, LEVEL_PLAYER}, 0, 1},
      {"flying to unload runs the move", GroupOfBeetles::UNLOAD_FLYING, {LEVEL_COLONY, LEVEL_PLAYER}, 0, 1},
      {"landed, the player's again", GroupOfBeetles::LANDED, {LEVEL_COLONY, LEVEL_PLAYER}, 0, 9},
      {"in panic, the reflex", GroupOfBeetles::JOINING, {LEVEL_REFLEX, LEVEL_COLONY, LEVEL_PLAYER}, PANIC + 1, 5},
      {"calm, no reflex", GroupOfBeetles::IDLE, {LEVEL_REFLEX, LEVEL_PLAYER}, PANIC, 9},
      {"nothing", GroupOfBeetles::IDLE, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    beetles->ClearAllCodedActions();
    for (int32_t level : c.levels) beetles->Actions[level].code = ORDER_MOVE;
    beetles->dwBeetleState = c.state;
    // The rows lie on both sides of the limit: PANIC + 1 lets the reflex win, while a stress of
    // exactly PANIC still counts as calm.
    beetles->Stress = c.stress;
    EXPECT_EQ(beetles->ChooseCurrentAction(), c.chosen);
  }
}

TEST_F(BeetlesTest, APickUpJoinsLandsCallsTheRidersAboardAndTakesOff) {
  cCodedAction* order = Give(ORDER_PICK_UP, static_cast<float>(riders->Id));
  // The first step moves nobody. It writes a join into the colony slot and enters JOINING, a phase
  // in which ChooseCurrentAction prefers that slot, so the join runs while the player's order
  // waits in its own.
  EXPECT_FALSE(beetles->StepPickUpGroup(order));
  const cCodedAction& join = beetles->Actions[LEVEL_COLONY];
  EXPECT_EQ(join.code, ORDER_JOIN);
  EXPECT_EQ(join.a, static_cast<float>(riders->Id));
  EXPECT_EQ(join.b, 1.0f);  // down on the riders' own barycentre
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::JOINING);

  // Being called again while JOINING is taken to mean that the join is over. LANDED is therefore
  // only the next phase and no proof of being down, which is why bAirborne is tested separately
  // below.
  EXPECT_FALSE(beetles->StepPickUpGroup(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::LANDED);
  // Nobody is called while a beetle is still in the air.
  beetles->bAirborne = 1;
  EXPECT_FALSE(beetles->StepPickUpGroup(order));
  EXPECT_TRUE(riders->Actions[LEVEL_PLAYER].IsEmpty());
  beetles->bAirborne = 0;
  // This scenario order is planted to be wiped. Calling the riders aboard goes in at the player's
  // level, which clears their other orders, so nothing else can draw them away from the beetles.
  riders->SetCodedAction(ORDER_MOVE, LEVEL_SCENARIO, 0, 0, 0);
  EXPECT_FALSE(beetles->StepPickUpGroup(order));
  EXPECT_EQ(riders->Actions[LEVEL_PLAYER].code, ORDER_BOARD);
  EXPECT_EQ(riders->Actions[LEVEL_PLAYER].a, static_cast<float>(beetles->Id));
  EXPECT_TRUE(riders->Actions[LEVEL_SCENARIO].IsEmpty());
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::PICKUP_BOARDING);

  // While the riders board, the beetles hear no order.
  beetles->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 900, 900, 0);
  // The move to (900, 900) was refused, so the slot still holds the pick-up. Had it got through,
  // the riders would be walking towards beetles that no longer wait for them.
  EXPECT_EQ(beetles->Actions[LEVEL_PLAYER].code, ORDER_PICK_UP);
  EXPECT_FALSE(beetles->StepPickUpGroup(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::PICKUP_BOARDING);

  Board();
  EXPECT_EQ(beetles->iCarriedGroupID, riders->Id);
  EXPECT_EQ(riders->iCarrierID, beetles->Id);
  // With the riders aboard, this step sends the beetles up and lets them hear orders again. The
  // order itself ends one call later, when the step returns true and the phase is back at IDLE.
  EXPECT_FALSE(beetles->StepPickUpGroup(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::TAKEN_OFF);
  EXPECT_EQ(beetles->bAccesParAir, 1);
  EXPECT_TRUE(beetles->IsCodeActionAllowed());
  EXPECT_TRUE(beetles->StepPickUpGroup(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::IDLE);
}

TEST_F(BeetlesTest, APickUpEndsAtOnceWhenTheRidersCannotComeAboard) {
  // Each row names the phase the pick-up has reached and a function that spoils it. In all of them
  // the step must return true at once, with the phase IDLE and the beetles hearing orders, since a
  // pick-up that waited on would keep them deaf.
  const struct {
    const char* what;
    int32_t state;
    void (*spoil)(GroupeDravonel* riders, GroupOfBeetles* beetles);
  } cases[] = {
      {"in another anthill, joining", GroupOfBeetles::JOINING,
       [](GroupeDravonel* r, GroupOfBeetles*) { r->iSituation = 2; }},
      {"in another anthill, landed", GroupOfBeetles::LANDED,
       [](GroupeDravonel* r, GroupOfBeetles*) { r->iSituation = 2; }},
      {"boarding already", GroupOfBeetles::JOINING,
       [](GroupeDravonel* r, GroupOfBeetles*) { r->SetCodedAction(ORDER_BOARD, LEVEL_PLAYER, 1, 0, 0); }},
      {"gone, landed", GroupOfBeetles::LANDED, [](GroupeDravonel* r, GroupOfBeetles*) { r->RemoveFromWorld(); }},
      {"gone while boarding", GroupOfBeetles::PICKUP_BOARDING,
       [](GroupeDravonel* r, GroupOfBeetles*) { r->RemoveFromWorld(); }},
      // The riders were told something else: the beetles must not stay deaf.
      {"no longer boarding these beetles", GroupOfBeetles::PICKUP_BOARDING,
       [](GroupeDravonel* r, GroupOfBeetles*) { r->SetCodedAction(ORDER_MOVE, LEVEL_PLAYER, 1, 1, 0); }},
      {"boarding other beetles", GroupOfBeetles::PICKUP_BOARDING,
       [](GroupeDravonel* r, GroupOfBeetles* b) {
         r->SetCodedAction(ORDER_BOARD, LEVEL_PLAYER, static_cast<float>(b->Id + 1), 0, 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cCodedAction* order = Give(ORDER_PICK_UP, static_cast<float>(riders->Id));
    beetles->bAirborne = 0;
    // The phase is set after Give, because storing a transport order puts dwBeetleState back to
    // IDLE.
    beetles->dwBeetleState = c.state;
    // The boarding phase also means deaf beetles and riders holding a board order for them. Both
    // are set up here so that the spoiling function breaks just one thing.
    if (c.state == GroupOfBeetles::PICKUP_BOARDING) {
      beetles->SetCodeActionAllowed(0);
      riders->SetCodedAction(ORDER_BOARD, LEVEL_PLAYER, static_cast<float>(beetles->Id), 0, 0);
    }
    c.spoil(riders, beetles);
    EXPECT_TRUE(beetles->StepPickUpGroup(order));
    EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::IDLE);
    EXPECT_TRUE(beetles->IsCodeActionAllowed());
    // Some rows take the riders out of the world, and mort tells which. Those need a new group,
    // while the others only have their situation and orders put back for the next row.
    if (riders->mort) riders = Make(GROUP_FIGHTERS, 500, 300);
    riders->iSituation = 0;
    riders->ClearAllCodedActions();
  }
}

TEST_F(BeetlesTest, AnUnloadFliesThereLandsAndSetsTheRidersDown) {
  Board();
  ASSERT_EQ(riders->bAboard, 1);
  cCodedAction* order = Give(ORDER_UNLOAD, 900, 320);
  // As with the pick-up, the player's order stays where it is and a helper order goes into the
  // colony slot, here a move to the ordered point (900, 320).
  EXPECT_FALSE(beetles->StepUnloadGroup(order));
  const cCodedAction& move = beetles->Actions[LEVEL_COLONY];
  EXPECT_EQ(move.code, ORDER_MOVE);
  EXPECT_EQ(move.a, 900.0f);
  EXPECT_EQ(move.b, 320.0f);
  EXPECT_EQ(move.c, 1);
  EXPECT_FALSE(beetles->StepUnloadGroup(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::LANDED);
  // Over deep water the beetles cannot land: the order never finishes.
  beetles->bAirborne = 1;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(beetles->StepUnloadGroup(order));
  EXPECT_EQ(riders->bAboard, 1);

  beetles->bAirborne = 0;
  beetles->Barycentre[0] = 880, beetles->Barycentre[1] = 330;
  // The riders are set down in this step, but it still returns false. UNLOAD_RELEASING lasts one
  // more call, and that call finishes the order.
  EXPECT_FALSE(beetles->StepUnloadGroup(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::UNLOAD_RELEASING);
  EXPECT_EQ(riders->iCarrierID, -1);
  EXPECT_FALSE(beetles->IsCarrying());
  for (ElementGroupe* m : MembersOf(riders)) {
    EXPECT_EQ(m->iBeetleID, -1);
    // Members stand spaced out round the point, so x may lie anywhere from 820 to 940.
    EXPECT_NEAR(m->x, 880.0f, 60.0f);
  }
  EXPECT_TRUE(beetles->StepUnloadGroup(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::IDLE);
}

TEST_F(BeetlesTest, AnUnloadWhoseCargoIsGoneEnds) {
  // The cargo can vanish before the release or during it. Both phases must end the order and
  // forget the carried group, or the beetles would wait for riders that no longer exist. Each pass
  // boards a new group, because the last one was removed.
  for (int32_t state : {GroupOfBeetles::LANDED, GroupOfBeetles::UNLOAD_RELEASING}) {
    SCOPED_TRACE(state);
    Board();
    cCodedAction* order = Give(ORDER_UNLOAD, 900, 320);
    beetles->dwBeetleState = state;
    riders->RemoveFromWorld();
    EXPECT_TRUE(beetles->StepUnloadGroup(order));
    EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::IDLE);
    EXPECT_FALSE(beetles->IsCarrying());
    riders = Make(GROUP_FIGHTERS, 500, 300);
  }
}

TEST_F(BeetlesTest, ADropNeedsABurstGroupAboardAndATargetToFlyOver) {
  GroupeDravonel* enemy = Make(GROUP_FIGHTERS, 900, 900, 1);
  // Carrying anything but a burst group, the order ends at once.
  Board();
  cCodedAction* order = Give(ORDER_DROP_BURST, static_cast<float>(enemy->Id));
  // LANDED is planted as a marker. A drop refused for its cargo returns true without touching the
  // phase, so the marker must still be there afterwards.
  beetles->dwBeetleState = GroupOfBeetles::LANDED;
  EXPECT_TRUE(beetles->StepDropBurst(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::LANDED);

  // Pointing riders at a burst group lets Board put that group aboard in place of the fighters.
  riders = Make(GROUP_BURST, 420, 300);
  Board();
  order = Give(ORDER_DROP_BURST, static_cast<float>(enemy->Id));
  // Board left the beetles on the ground, so the first step has to send them up as well as write
  // the join. The join's b is 0 here, where the pick-up passes 1 to come down on the group.
  EXPECT_FALSE(beetles->StepDropBurst(order));
  EXPECT_EQ(beetles->bAccesParAir, 1);  // up into the air
  const cCodedAction& join = beetles->Actions[LEVEL_COLONY];
  EXPECT_EQ(join.code, ORDER_JOIN);
  EXPECT_EQ(join.a, static_cast<float>(enemy->Id));
  EXPECT_EQ(join.b, 0.0f);
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::JOINING);

  // Over the target, with the way flown: the drop.
  beetles->bAirborne = 1;
  // Being in the air is not enough: while iMoveKind is not 0 the phase stays JOINING, and the drop
  // waits for the flight to end.
  beetles->iMoveKind = 1;
  EXPECT_FALSE(beetles->StepDropBurst(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::JOINING);
  beetles->iMoveKind = 0;
  EXPECT_FALSE(beetles->StepDropBurst(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::DROP_OVER_TARGET);
  // The height is planted on the leader, and 31 must then turn up in each burst member's z,
  // fFallHeight and fModelHeight. This shows that the fall starts from the leader's height and not
  // from the ground.
  beetles->LeaderInsect()->z = 31.0f;
  EXPECT_TRUE(beetles->StepDropBurst(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::IDLE);
  EXPECT_FALSE(beetles->IsCarrying());
  EXPECT_EQ(riders->iCarrierID, -1);
  for (ElementGroupe* m : MembersOf(riders)) EXPECT_EQ(m->z, 31.0f);
  // The burst insects fall from the beetles' height onto the target's position.
  auto* burst = dynamic_cast<GroupOfBurst*>(riders);
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->bDropping, 1);
  // The target's Id is kept as a float, as in an order's a, and the drop point is kept beside it.
  EXPECT_EQ(burst->fDropTarget, static_cast<float>(enemy->Id));
  EXPECT_EQ(burst->DropPoint[0], enemy->Barycentre[0]);
  EXPECT_EQ(burst->DropPoint[1], enemy->Barycentre[1]);
  for (ElementGroupe* m : MembersOf(riders)) {
    auto* falling = dynamic_cast<cBurst*>(m);
    ASSERT_NE(falling, nullptr);
    EXPECT_EQ(falling->fFallHeight, 31.0f);
    EXPECT_EQ(falling->fModelHeight, 31.0f);
  }

  // A target gone while joining ends the order.
  Board();
  order = Give(ORDER_DROP_BURST, static_cast<float>(enemy->Id));
  // Give has put the phase back to IDLE, so JOINING is set again before the target is removed. The
  // step must notice the loss by itself and end the order.
  beetles->dwBeetleState = GroupOfBeetles::JOINING;
  enemy->RemoveFromWorld();
  EXPECT_TRUE(beetles->StepDropBurst(order));
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::IDLE);
}

TEST_F(BeetlesTest, TheLastBeetleToDieTakesItsCargoWithIt) {
  Board();
  // The list is taken once, before the first death, so that the three indices keep naming the same
  // beetles while the group shrinks.
  std::vector<ElementGroupe*> carriers = MembersOf(beetles);
  carriers[0]->Die();
  carriers[1]->Die();
  // Two of three carriers are dead and the cargo is untouched. The cargo dies with the last one
  // and not in proportion to the losses.
  EXPECT_EQ(LiveMembers(riders), 3);
  carriers[2]->Die();
  EXPECT_EQ(LiveMembers(riders), 0);
  EXPECT_EQ(riders->iDeathCause, 3);
}

TEST_F(BeetlesTest, TheLastBeetleToDieWhileRidersBoardKillsThoseAboard) {
  cCodedAction* order = Give(ORDER_PICK_UP, static_cast<float>(riders->Id));
  // No step runs in this test, so the current level and the boarding phase are set by hand before
  // the beetles die.
  beetles->iCurrentAction = LEVEL_PLAYER;
  beetles->dwBeetleState = GroupOfBeetles::PICKUP_BOARDING;
  (void)order;
  std::vector<ElementGroupe*> walking = MembersOf(riders);
  // Boarding is marked member by member through iBeetleID. The group as a whole is not yet
  // carried, so the deaths have to follow this mark: the first rider dies and the two still
  // walking live.
  walking[0]->iBeetleID = beetles->Id;  // the first is aboard already
  for (ElementGroupe* carrier : MembersOf(beetles)) carrier->Die();
  EXPECT_EQ(walking[0]->status, STATE_DEAD);
  EXPECT_NE(walking[1]->status, STATE_DEAD);
  EXPECT_NE(walking[2]->status, STATE_DEAD);
}

TEST_F(BeetlesTest, CanCarryOnlyItsOwnCampsOrdinaryGroups) {
  std::unique_ptr<GroupeDravonel> workers(Make(GROUP_WORKERS, 0, 0));
  std::unique_ptr<GroupeDravonel> foreign(Make(GROUP_FIGHTERS, 0, 0, 1));
  std::unique_ptr<GroupeDravonel> gnats(Make(GROUP_GNATS, 0, 0));
  std::unique_ptr<GroupeDravonel> others(Make(GROUP_BEETLES, 0, 0));
  std::unique_ptr<GroupeDravonel> keepers(Make(GROUP_DOORKEEPERS, 0, 0));
  std::unique_ptr<GroupeDravonel> burst(Make(GROUP_BURST, 0, 0));
  // The beetles accept fighters and burst insects of their own camp. They refuse workers, gnats,
  // doorkeepers, other beetles, themselves, a foreign group and null, so a caller may pass the
  // result of a failed lookup.
  const struct {
    GroupeDravonel* group;
    bool carried;
  } cases[] = {{riders, true},         {workers.get(), false}, {burst.get(), true},
               {foreign.get(), false}, {gnats.get(), false},   {others.get(), false},
               {keepers.get(), false}, {beetles, false},       {nullptr, false}};
  for (const auto& c : cases) EXPECT_EQ(beetles->CanCarry(c.group), c.carried) << (c.group ? c.group->iGroupCode : 0);
  // The same riders were accepted a line earlier, so the army flag alone turns the answer round.
  riders->SetKindFlag(KIND_ARMY);
  EXPECT_FALSE(beetles->CanCarry(riders));
}

TEST_F(BeetlesTest, ANetworkGameNeverCarriesClassTwentyNine) {
  riders->iClassIndex = 29;
  EXPECT_TRUE(beetles->CanCarry(riders));
  StartNetworkGame(0, 2);
  EXPECT_FALSE(beetles->CanCarry(riders));
  // Class 28 is accepted in the same network game, which shows that the refusal depends on the
  // class and not on the network alone.
  riders->iClassIndex = 28;
  EXPECT_TRUE(beetles->CanCarry(riders));
}

// The whole transport in the world's group steps: the beetles fly to the riders and
// land, the riders walk aboard and vanish, the beetles take off with them, fly to a
// point, land, and the riders get off there.
TEST_F(BeetlesTest, BeetlesCarryARiderGroupThroughTheGroupSteps) {
  PushState(STATE_ANTHILL);  // nobody on the surface is seen: the groups step their members
  auto* carriers = dynamic_cast<GroupOfBeetles*>(MovingGroup(GROUP_BEETLES, &model, 0, 3, 300, 300, 0.25f));
  GroupeDravonel* soldiers = MovingGroup(GROUP_FIGHTERS, nullptr, 5, 3, 700, 320, 10.0f);
  ASSERT_NE(carriers, nullptr);
  carriers->GiveOrder(ORDER_PICK_UP, LEVEL_PLAYER, static_cast<float>(soldiers->Id), 0, 0);
  // The loop stops after 8 * 400 = 3200 steps, so a transport stuck in one phase fails with that
  // phase in the message instead of hanging the run.
  int steps = 0;
  while (!carriers->Actions[LEVEL_PLAYER].IsEmpty() && steps < 8 * 400) Step(), ++steps;
  ASSERT_TRUE(carriers->Actions[LEVEL_PLAYER].IsEmpty()) << "phase " << carriers->dwBeetleState;
  EXPECT_EQ(carriers->iCarriedGroupID, soldiers->Id);
  EXPECT_EQ(soldiers->bAboard, 1);
  EXPECT_EQ(soldiers->iCarrierID, carriers->Id);
  EXPECT_TRUE(carriers->IsCodeActionAllowed());
  // Picked up where the soldiers stood.
  EXPECT_LT(std::hypot(carriers->Barycentre[0] - 700.0f, carriers->Barycentre[1] - 320.0f), 40.0f);

  carriers->GiveOrder(ORDER_UNLOAD, LEVEL_PLAYER, 1200, 900, 0);
  steps = 0;
  bool flew = false;
  while (!carriers->Actions[LEVEL_PLAYER].IsEmpty() && steps < 8 * 400) {
    Step(), ++steps;
    // The beetles are down again when the order ends, so having flown must be noted during the
    // loop and cannot be read afterwards.
    flew = flew || carriers->bAirborne;
  }
  ASSERT_TRUE(carriers->Actions[LEVEL_PLAYER].IsEmpty()) << "phase " << carriers->dwBeetleState;
  EXPECT_TRUE(flew);
  EXPECT_FALSE(carriers->IsCarrying());
  EXPECT_EQ(soldiers->iCarrierID, -1);
  for (ElementGroupe* m : MembersOf(soldiers)) {
    EXPECT_EQ(m->iBeetleID, -1);
    // The drop point is about 766 from the pick-up point (500 across, 580 down), so riders left
    // behind could not come within 40 of it.
    EXPECT_LT(std::hypot(m->x - 1200.0f, m->y - 900.0f), 40.0f);
  }
}

// Groups that never carry out a board order (workers, whatever a script names) are
// not picked up: the beetles would wait for them for good, deaf to every order.
TEST_F(BeetlesTest, APickUpOfGroupsThatNeverBoardEndsAtOnce) {
  for (const int32_t code : {GROUP_WORKERS, GROUP_GNATS, GROUP_BEETLES}) {
    SCOPED_TRACE(code);
    GroupeDravonel* walkers = Make(code, 500, 300);
    cCodedAction* order = Give(ORDER_PICK_UP, static_cast<float>(walkers->Id));
    beetles->bAirborne = 0;
    // On the ground and LANDED is the moment when riders would be called aboard. The refusal must
    // come before that call, so the walkers must not hold a board order afterwards.
    beetles->dwBeetleState = GroupOfBeetles::LANDED;
    EXPECT_TRUE(beetles->StepPickUpGroup(order));
    EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::IDLE);
    EXPECT_TRUE(beetles->IsCodeActionAllowed());
    EXPECT_NE(walkers->Actions[LEVEL_PLAYER].code, ORDER_BOARD);
    walkers->RemoveFromWorld();
  }
}

// Whatever wipes the trip home (a player's order, an anthill order on the way, a
// script clearing every order), the pets show again and go home the next time they
// must eat.
TEST_F(BeetlesTest, ATripHomeWipedByAnotherOrderLetsThePetsGoHomeAgain) {
  auto* gnats = dynamic_cast<GroupOfGnats*>(Make(GROUP_GNATS, 600, 300));
  ASSERT_NE(gnats, nullptr);
  // The two kinds keep the trip home in different fields, bGoingHome for beetles and bGoBackToEat
  // for gnats. The lambda lets one loop check both.
  const auto goingHome = [&](bool beetleCase) { return beetleCase ? beetles->bGoingHome : gnats->bGoBackToEat; };
  const struct {
    const char* what;
    bool beetleCase;
    int32_t level;  // -1: every order cleared
  } cases[] = {{"beetles, a player's order", true, LEVEL_PLAYER},
               {"beetles, an anthill order", true, LEVEL_ANTHILL_AI},
               {"beetles, a script", true, -1},
               {"gnats, a script", false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GroupeDravonel* pets = c.beetleCase ? static_cast<GroupeDravonel*>(beetles) : gnats;
    const auto goHome = [&] { c.beetleCase ? beetles->GoHome() : gnats->GoHome(); };
    // GoHome is expected to write an order to go to a place, so both groups are given one again on
    // each pass.
    beetles->iRoomPlace = gnats->iRoomPlace = 4;
    goHome();
    ASSERT_EQ(goingHome(c.beetleCase), 1);
    ASSERT_EQ(pets->Actions[LEVEL_COLONY].code, ORDER_GO_TO_PLACE);
    if (c.level < 0)
      pets->ClearAllCodedActions();
    else
      pets->SetCodedAction(ORDER_MOVE, c.level, 900, 900, 0);
    EXPECT_TRUE(pets->Actions[LEVEL_COLONY].IsEmpty());
    EXPECT_EQ(goingHome(c.beetleCase), 0);
    EXPECT_TRUE(pets->IsIconShown());
    goHome();
    EXPECT_EQ(pets->Actions[LEVEL_COLONY].code, ORDER_GO_TO_PLACE);
    EXPECT_EQ(goingHome(c.beetleCase), 1);
    // Entering the room ends the second trip, and clearing the orders leaves the pets ready for
    // the next row.
    c.beetleCase ? beetles->OnEnterHomeRoom() : gnats->OnEnterHomeRoom();
    pets->ClearAllCodedActions();
  }
}

// Beetles carrying a group that leave the world another way than by dying (merged into
// other beetles, taken out by a script) set their riders down where they are.
TEST_F(BeetlesTest, CarryingBeetlesMergedAwayOrRemovedSetTheirRidersDown) {
  for (const bool merged : {true, false}) {
    SCOPED_TRACE(merged ? "merged away" : "removed");
    Board();
    ASSERT_EQ(riders->bAboard, 1);
    // The riders boarded at the beetles' old place near x = 400. Moving the barycentre to 610
    // means the check below (550 to 670) passes only if they are set down where the beetles are
    // now.
    beetles->Barycentre[0] = 610, beetles->Barycentre[1] = 330;
    if (merged) {
      auto* others = dynamic_cast<GroupOfBeetles*>(Make(GROUP_BEETLES, 600, 320));
      // The group whose Id is passed is the one that disappears: the carrying beetles end with
      // mort set and the others take them in.
      ASSERT_TRUE(others->DoMerge(beetles->Id));
      ASSERT_EQ(beetles->mort, 1);
    } else {
      beetles->RemoveFromWorld();
    }
    EXPECT_EQ(riders->bAboard, 0);
    EXPECT_EQ(riders->iCarrierID, -1);
    EXPECT_EQ(riders->iSituation, 0);
    EXPECT_TRUE(riders->IsIconShown());
    for (ElementGroupe* m : MembersOf(riders)) {
      EXPECT_EQ(m->iBeetleID, -1);
      EXPECT_NEAR(m->x, 610.0f, 60.0f);
    }
    // Both ways out use up the beetles, so the next pass needs new ones. The riders survive and
    // are used again.
    beetles = dynamic_cast<GroupOfBeetles*>(Make(GROUP_BEETLES, 400, 300));
  }
}

// The deafness of beetles whose riders board lasts as long as the pick-up: a script
// that clears every order of theirs makes them hear orders again.
TEST_F(BeetlesTest, BeetlesWhosePickUpIsClearedHearOrdersAgain) {
  cCodedAction* order = Give(ORDER_PICK_UP, static_cast<float>(riders->Id));
  (void)order;
  beetles->dwBeetleState = GroupOfBeetles::PICKUP_BOARDING;
  // The pick-up step would set this itself on entering the boarding phase. It is done by hand so
  // that the phase and the deafness are both left behind when the orders are cleared.
  beetles->SetCodeActionAllowed(0);
  beetles->ClearAllCodedActions();
  // No order is left to run, so no pick-up step could tidy up. ExecuteCodedAction has to see the
  // abandoned phase and put back both the hearing and IDLE.
  beetles->ExecuteCodedAction();
  EXPECT_TRUE(beetles->IsCodeActionAllowed());
  EXPECT_EQ(beetles->dwBeetleState, GroupOfBeetles::IDLE);
  beetles->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 900, 900, 0);
  EXPECT_EQ(beetles->Actions[LEVEL_PLAYER].code, ORDER_MOVE);
}

// Riders part aboard beetles that leave the world before all are aboard step down
// again: none stays marked aboard a carrier that is gone.
TEST_F(BeetlesTest, RidersPartAboardBeetlesThatLeaveStepDownAgain) {
  std::vector<ElementGroupe*> walking = MembersOf(riders);
  // Just the first rider is moved onto the beetles. The others stay near x = 500, about 100 away,
  // so StepBoard takes one aboard and returns false.
  walking[0]->x = beetles->Barycentre[0], walking[0]->y = beetles->Barycentre[1];
  riders->SetCodedAction(ORDER_BOARD, LEVEL_PLAYER, static_cast<float>(beetles->Id), 0, 0);
  cCodedAction* board = &riders->Actions[LEVEL_PLAYER];
  EXPECT_FALSE(riders->StepBoard(board));
  ASSERT_EQ(walking[0]->iBeetleID, beetles->Id);
  beetles->RemoveFromWorld();
  // The order still names the Id of beetles that are gone. The step must end instead of waiting,
  // and take the mark off the rider already aboard, who would otherwise belong to a carrier that
  // can no longer set him down.
  EXPECT_TRUE(riders->StepBoard(board));
  for (ElementGroupe* m : walking) EXPECT_EQ(m->iBeetleID, -1);
  EXPECT_EQ(riders->bAboard, 0);
}

}  // namespace
