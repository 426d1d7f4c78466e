// Orders of groups and armies between the machines of a network game: the bytes each
// message carries, that it runs at its turn on every machine alike, and that a message
// a player may not send, or one badly made, changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/world/NetworkFixture.h"

namespace {

// Both fit in a payload's four bytes like any other float, so a receiver has to refuse them by
// value and not by length.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class NetworkOrdersTest : public NetworkFixture {
 protected:
  // The groups are made in a fixed order, which gives them the same world ids each time. The table
  // of refused messages relies on it: it calls TearDown and SetUp between rows and goes on using
  // addresses and ids worked out before.
  void SetUp() override {
    NetworkFixture::SetUp();
    a = Fighters(0, 3, 100.0f, 100.0f);
    b = Fighters(0, 3, 120.0f, 100.0f);
    c = Fighters(0, 3, 140.0f, 100.0f);
    guest = Fighters(GUEST_CAMP, 3, 400.0f, 100.0f);
    guest2 = Fighters(GUEST_CAMP, 3, 420.0f, 100.0f);
    third = Fighters(THIRD_CAMP, 3, 700.0f, 100.0f);
  }

  // The message sent, as the transport would carry it: kind, address, payload.
  void ExpectSent(const char* name, int kind, const cNetworkedObject* object, const std::vector<uint8_t>& payload,
                  int extraTurns = 0) {
    // The assertion keeps sent[0] from being read when nothing was sent. It leaves only this
    // helper, so the caller goes on with its next row.
    ASSERT_EQ(sent.size(), 1u) << name;
    EXPECT_EQ(sent[0].kind, kind) << name;
    EXPECT_EQ(sent[0].object, object) << name;
    EXPECT_EQ(sent[0].address, Address(object)) << name;
    EXPECT_EQ(sent[0].payload, payload) << name;
    EXPECT_EQ(sent[0].extraTurns, extraTurns) << name;
  }

  // Gives the ids sorted, so the tests compare which targets a group has and not the slots they
  // landed in.
  static std::vector<int32_t> Targets(const GroupeDravonel* g) {
    std::vector<int32_t> ids;
    const auto* list = g->lpslTargetID.get();
    for (int32_t s = list->GetFirstSlot(); s != -1; s = list->GetNextSlot(s))
      ids.push_back(*list->C_SLOTLIST_GetPointeurOnSlot(s));
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // The world owns these groups. SetUp points the members at new ones, so a pointer copied from
  // them does not outlast a TearDown.
  GroupeDravonel *a = nullptr, *b = nullptr, *c = nullptr;
  GroupeDravonel *guest = nullptr, *guest2 = nullptr, *third = nullptr;
};

TEST_F(NetworkOrdersTest, EveryKindCarriesItsFieldsLittleEndianAfterItsObjectsAddress) {
  ArmeeDravonel* army = ArmyOf({a, b});
  ASSERT_NE(army, nullptr);
  ASSERT_GT(army->Id, 255);  // the id's bytes show its order
  // These values come back in the payloads below. The wander goes with the group's patrol and with
  // the army's, since a is its first group; c's id goes with both attacks on the order's targets.
  a->WanderCentre[0] = 250.0f;
  a->WanderCentre[1] = -2.0f;
  a->fWanderRadius = 3.0f;
  a->AddOrderTarget(c->Id);
  const std::vector<uint8_t> armyId = Payload().I32(army->Id);
  cNetworkArmyManager* manager = GetNetworkArmyManager();
  const int32_t ids[] = {a->Id, b->Id};
  struct Case {
    const char* name;
    std::function<void()> send;
    int kind;
    const cNetworkedObject* object;
    // A group order is code, level, a, b and c, four bytes each, 20 in all. A patrol adds the
    // wander's centre and radius, making 32. An attack on the target list adds a count and then
    // the ids, and the count is there even when it is 0. For example 1.5f is 3fc00000, sent as 00
    // 00 c0 3f, and 8194.0f is 46000800, sent as 00 08 00 46.
    std::vector<uint8_t> payload;
    // Turns added to the usual delay. Only the player's departure has any, 80 of them.
    int extraTurns;
  } cases[] = {
      {"order", [&] { a->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 1.5f, -2.0f, 7); }, NET_GROUP_ORDER, a,
       Hex("03 00 00 00 09 00 00 00 00 00 c0 3f 00 00 00 c0 07 00 00 00"), 0},
      {"patrol order", [&] { a->GiveOrder(ORDER_PATROL, LEVEL_ARMY_AI, 100.0f, 0.0f, 0); }, NET_GROUP_ORDER, a,
       Hex("06 00 00 00 03 00 00 00 00 00 c8 42 00 00 00 00 00 00 00 00 "
           "00 00 7a 43 00 00 00 c0 00 00 40 40"),
       0},
      {"attack on the order's targets", [&] { a->GiveOrder(ORDER_ATTACK, LEVEL_COLONY, 8194.0f, 3.0f, 1); },
       NET_GROUP_ORDER, a, Payload().Order(ORDER_ATTACK, LEVEL_COLONY, 8194.0f, 3.0f, 1).I32(1).I32(c->Id), 0},
      {"attack bytes", [&] { b->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, 8194.0f, 0.0f, 0); }, NET_GROUP_ORDER, b,
       Hex("01 00 00 00 09 00 00 00 00 08 00 46 00 00 00 00 00 00 00 00 00 00 00 00"), 0},
      {"merge", [&] { a->MergeWith(b->Id); }, NET_GROUP_MERGE, a, Payload().I32(b->Id), 0},
      {"blood lust", [&] { a->StartBloodLust(); }, NET_BLOOD_LUST, a, {}, 0},
      {"player left", [&] { SendPlayerLeft(2); }, NET_PLAYER_LEFT, GetNetworkedRoot(), Hex("02 00 00 00"), 80},
      {"build army", [&] { manager->SendBuildArmy(3, 2, ids); }, NET_BUILD_ARMY, manager,
       Payload().I32(3).I32(2).I32(a->Id).I32(b->Id), 0},
      {"build army, lowest number", [&] { manager->SendBuildArmy(0xffff, 1, ids); }, NET_BUILD_ARMY, manager,
       Payload().I32(0xffff).I32(1).I32(a->Id), 0},
      {"dissolve armies", [&] { manager->SendDissolveArmies(1, &army->Id); }, NET_DISSOLVE_ARMIES, manager,
       Payload().I32(1).I32(army->Id), 0},
      {"move", [&] { army->OrderMove(1.5f, 100.0f); }, NET_ARMY_MOVE, manager,
       Payload().I32(army->Id).F32(1.5f).F32(100.0f), 0},
      {"attack", [&] { army->OrderAttack(c->Id, 1); }, NET_ARMY_ATTACK, manager,
       Payload().I32(army->Id).I32(c->Id).I32(1), 0},
      {"attack on the order's targets", [&] { army->OrderAttack(WORLD_ID_TARGET_LIST, 0); }, NET_ARMY_ATTACK, manager,
       Payload().I32(army->Id).I32(8194).I32(0).I32(1).I32(c->Id), 0},
      {"patrol", [&] { army->OrderPatrol(1.5f, 100.0f); }, NET_ARMY_PATROL, manager,
       Payload().I32(army->Id).F32(1.5f).F32(100.0f).F32(250.0f).F32(-2.0f).F32(3.0f), 0},
      {"hold", [&] { army->Order7(-2.0f, 3.0f); }, NET_ARMY_HOLD, manager, Payload().I32(army->Id).F32(-2.0f).F32(3.0f),
       0},
      {"stop", [&] { army->OrderStop(); }, NET_ARMY_STOP, manager, armyId, 0},
  };
  for (const Case& k : cases) {
    // ExpectSent wants exactly one message, so those of the row before must go.
    sent.clear();
    k.send();
    ExpectSent(k.name, k.kind, k.object, k.payload, k.extraTurns);
  }
  // Nothing ran here: every order waits for its turn.
  EXPECT_EQ(a->Actions[LEVEL_PLAYER].code, ORDER_NONE);
  // The army has been sent a move, attacks, a patrol and a hold by now, and still stands as it was
  // built.
  EXPECT_EQ(army->StatusCapitaine, ArmeeDravonel::STATUS_STOP);
  EXPECT_EQ(a->bIsInBloodLust, 0);
}

// An order sent while the group heard orders, that comes at its turn when the group
// hears none (beetles whose riders are boarding), is dropped as it would have been
// when given.
TEST_F(NetworkOrdersTest, AnOrderArrivingWhileTheGroupHearsNoneIsDropped) {
  loopback = true;
  a->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 50.0f, 60.0f, 0);
  // SetCodedAction stores the guard at once, without a message. It is there to show that the
  // dropped order leaves the other levels alone too.
  a->SetCodedAction(ORDER_GUARD, LEVEL_COLONY, 1.0f, 2.0f, 0);
  // Switched off after the sending, so the refusal can only happen when the message runs, not when
  // the order is given.
  a->SetCodeActionAllowed(0);
  RunSteps(DELAY);
  EXPECT_EQ(a->Actions[LEVEL_PLAYER].code, ORDER_NONE);
  EXPECT_EQ(a->Actions[LEVEL_COLONY].code, ORDER_GUARD) << "nothing was wiped";
  // The same order, given and arriving while the group hears orders, does land. That shows the
  // first was dropped because of the switch.
  a->SetCodeActionAllowed(1);
  a->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 50.0f, 60.0f, 0);
  RunSteps(DELAY);
  EXPECT_EQ(a->Actions[LEVEL_PLAYER].code, ORDER_MOVE);
}

TEST_F(NetworkOrdersTest, OnlyTheColonysTheComputersAndThePlayersLevelsTravelTheOthersAreStoredAtOnce) {
  for (int32_t level = 0; level < NB_ORDER_LEVELS; ++level) {
    sent.clear();
    // Without this an action stored for an earlier level would remain while the next one is
    // checked.
    a->ClearAllCodedActions();
    a->GiveOrder(ORDER_MOVE, level, 1.0f, 2.0f, 0);
    // For these three levels one message leaves and the level stays empty until its turn. For the
    // others nothing leaves and the action is there as soon as GiveOrder returns.
    const bool travels = level == LEVEL_COLONY || level == LEVEL_ARMY_AI || level == LEVEL_PLAYER;
    EXPECT_EQ(sent.size(), travels ? 1u : 0u) << level;
    EXPECT_EQ(a->Actions[level].code, travels ? ORDER_NONE : ORDER_MOVE) << level;
  }
  // An army gives its orders at its own level, on every machine alike: nothing travels.
  sent.clear();
  ArmeeDravonel* army = ArmyOf({a, b});
  // DoMove is the form each machine runs by itself when the army's order comes due. If it sent
  // messages, every machine would send the same order again.
  army->DoMove(5.0f, 6.0f);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(a->Actions[LEVEL_ARMY].code, ORDER_MOVE);
}

TEST_F(NetworkOrdersTest, AGroupOrderRunsAtItsTurnWithTheSendersWanderAndTargetsAsTheyWereSent) {
  loopback = true;
  const int sentAt = Time.MotionStep;
  // The patrol must carry 10, 20 and 30, and the attack the two guest groups, as they stand when
  // GiveOrder is called. The changes made after it must not reach the orders under way.
  a->WanderCentre[0] = 10.0f;
  a->WanderCentre[1] = 20.0f;
  a->fWanderRadius = 30.0f;
  a->GiveOrder(ORDER_PATROL, LEVEL_PLAYER, 50.0f, 60.0f, 0);
  b->AddOrderTarget(guest->Id);
  b->AddOrderTarget(guest2->Id);
  b->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, 8194.0f, 3.0f, 1);
  // Changes after the sending travel only with a new order.
  a->WanderCentre[0] = -1.0f;
  a->fWanderRadius = 5.0f;
  b->ClearOrderTargets();
  b->AddOrderTarget(third->Id);
  // Puts the third group among b's current targets as well. The arriving order has to replace that
  // list, not add to it: only the two guest groups may be left.
  b->AddTarget(third->Id);
  // One step short of the delay, where nothing may have changed yet; the single step after it is
  // the turn itself. Together they pin the order to one exact step.
  RunSteps(DELAY - 1);
  EXPECT_EQ(a->Actions[LEVEL_PLAYER].code, ORDER_NONE);
  EXPECT_EQ(b->Actions[LEVEL_PLAYER].code, ORDER_NONE);
  NetworkStep();
  ASSERT_EQ(Time.MotionStep, sentAt + DELAY);
  EXPECT_EQ(a->Actions[LEVEL_PLAYER].code, ORDER_PATROL);
  EXPECT_EQ(a->Actions[LEVEL_PLAYER].a, 50.0f);
  EXPECT_EQ(a->WanderCentre[0], 10.0f);
  EXPECT_EQ(a->WanderCentre[1], 20.0f);
  EXPECT_EQ(a->fWanderRadius, 30.0f);
  EXPECT_EQ(b->Actions[LEVEL_PLAYER].code, ORDER_ATTACK);
  EXPECT_EQ(b->Actions[LEVEL_PLAYER].c, 1);
  EXPECT_EQ(Targets(b), (std::vector<int32_t>{guest->Id, guest2->Id}));
  // An attack on a list names no single target. The group is left with none and with bRetarget
  // set.
  EXPECT_EQ(int32_t(b->iTargetID), WORLD_ID_NONE);
  EXPECT_EQ(b->bRetarget, 1);
}

TEST_F(NetworkOrdersTest, AMergeAndBloodLustWaitForTheirTurn) {
  loopback = true;
  // A merge with itself, or with an id that holds no group, is refused on the spot: false is
  // returned and nothing is sent.
  EXPECT_FALSE(a->MergeWith(a->Id));
  EXPECT_FALSE(a->MergeWith(8000));
  EXPECT_TRUE(sent.empty());
  // True means only that the request was sent. The groups stay apart until the turn, when a's
  // three members become six and b is dead.
  EXPECT_TRUE(a->MergeWith(b->Id));
  c->StartBloodLust();
  RunSteps(DELAY - 1);
  EXPECT_EQ(a->GetMemberCount(), 3);
  EXPECT_EQ(c->bIsInBloodLust, 0);
  NetworkStep();
  EXPECT_EQ(a->GetMemberCount(), 6);
  EXPECT_EQ(b->mort, 1);
  EXPECT_EQ(c->bIsInBloodLust, 1);
}

TEST_F(NetworkOrdersTest, ArmyRequestsRunTheLocalFormsAtTheirTurn) {
  loopback = true;
  // The selection makes an army through the network.
  ui.ClearSelection();
  // The selection works on icons, so each group needs one before it can be picked.
  for (GroupeDravonel* g : {a, b, c}) {
    g->CreateIcon(0);
    ui.SelectIcon(g->lpIcon);
  }
  lpArmeeManager->MakeArmyFromSelection(ArmeeDravonel::NUMBER_NONE);
  // The request has only been sent: the army must not exist on this machine before it does on the
  // others.
  EXPECT_EQ(lpArmeeManager->GetFirstArmy(), nullptr);
  RunSteps(DELAY);
  ArmeeDravonel* army = lpArmeeManager->GetFirstArmy();
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->NbGroup, 3);
  // NUMBER_NONE leaves the number open, and the first army gets 0.
  EXPECT_EQ(army->numero, 0);

  // The steps run in turn on the same army, each starting from what the last one left, so their
  // order matters. `order` sends the request and `check` looks at the world once it has run.
  struct Step {
    const char* name;
    std::function<void()> order;
    std::function<void()> check;
  } steps[] = {
      {"move", [&] { army->OrderMove(300.0f, 400.0f); },
       [&] {
         EXPECT_EQ(army->StatusCapitaine, ArmeeDravonel::STATUS_MOVE);
         for (GroupeDravonel* g : {a, b, c}) EXPECT_EQ(g->Actions[LEVEL_ARMY].a, 300.0f);
       }},
      {"attack on three targets",
       [&] {
         army->ClearOrderTargets();
         // The three targets must reach every group of the army whole, not shared out among them.
         // They are sorted for the comparison because Targets sorts too.
         for (GroupeDravonel* t : {guest, guest2, third}) army->AddOrderTarget(t->Id);
         army->OrderAttack(WORLD_ID_TARGET_LIST, 1);
       },
       [&] {
         EXPECT_EQ(army->StatusCapitaine, ArmeeDravonel::STATUS_ATTACK);
         EXPECT_EQ(army->bAutoReact, 1);
         std::vector<int32_t> three = {guest->Id, guest2->Id, third->Id};
         std::sort(three.begin(), three.end());
         for (GroupeDravonel* g : {a, b, c}) EXPECT_EQ(Targets(g), three);
       }},
      {"patrol with the first group's wander",
       [&] {
         // Only a, the first group, is given the wander. Finding it in b and c shows that the
         // army's patrol passed it on to them.
         a->WanderCentre[0] = 7.0f;
         a->WanderCentre[1] = 8.0f;
         a->fWanderRadius = 9.0f;
         army->OrderPatrol(50.0f, 60.0f);
       },
       [&] {
         EXPECT_EQ(army->StatusCapitaine, ArmeeDravonel::STATUS_PATROL);
         for (GroupeDravonel* g : {b, c}) {
           EXPECT_EQ(g->WanderCentre[0], 7.0f);
           EXPECT_EQ(g->WanderCentre[1], 8.0f);
           EXPECT_EQ(g->fWanderRadius, 9.0f);
         }
       }},
      {"hold", [&] { army->Order7(1.0f, 2.0f); },
       [&] { EXPECT_EQ(army->StatusCapitaine, ArmeeDravonel::STATUS_HOLD); }},
      {"stop", [&] { army->OrderStop(); }, [&] { EXPECT_EQ(b->Actions[LEVEL_ARMY].code, ORDER_IDLE); }},
  };
  for (const Step& s : steps) {
    s.order();
    // Taken after the order is given, so it also covers the sender's own changes, such as the new
    // wander. It must hold for DELAY - 1 steps, and the step after them runs the order.
    const std::string before = Fingerprint();
    RunSteps(DELAY - 1);
    EXPECT_EQ(Fingerprint(), before) << s.name;
    NetworkStep();
    // Names the step in failures reported inside check, whose own assertions do not say which step
    // they belong to.
    SCOPED_TRACE(s.name);
    s.check();
  }

  // An order whose army was dissolved before its turn does nothing; neither does a
  // build of no group.
  const int32_t id = army->Id;
  ui.ClearSelection();
  ui.SelectIcon(army->lpIcon);
  lpArmeeManager->MakeArmyFromSelection(ArmeeDravonel::NUMBER_NONE);
  // Puts the move one turn behind the dissolving. After DELAY steps in all the army is gone, and
  // the next step runs a move for an id that no longer exists, along with the build of no group.
  NetworkStep();
  army->OrderMove(1.0f, 1.0f);
  // A count of 0 with no list can be sent; it has to come to nothing at its turn as well.
  GetNetworkArmyManager()->SendBuildArmy(ArmeeDravonel::NUMBER_NONE, 0, nullptr);
  RunSteps(DELAY - 1);
  EXPECT_EQ(GetArmyFromWorldId(id), nullptr);
  NetworkStep();
  EXPECT_EQ(lpArmeeManager->GetFirstArmy(), nullptr);
  for (GroupeDravonel* g : {a, b, c}) EXPECT_EQ(g->Actions[LEVEL_ARMY].code, ORDER_NONE);
}

// Messages a player may not send, or badly made ones: each changes nothing at its turn,
// while the same message made right does change the world.
TEST_F(NetworkOrdersTest, AMessageFromAPlayerWhoMayNotSendItOrBadlyMadeChangesNothing) {
  ArmeeDravonel* army = ArmyOf({a, b});
  ArmeeDravonel* guestArmy = ArmyOf({guest, guest2});
  ASSERT_NE(army, guestArmy);
  const cNetworkArmyManager* m = GetNetworkArmyManager();
  // The rows keep ids and address bytes, not pointers, so they still fit after the world has been
  // made again. That holds only while the armies are rebuilt in this same order.
  const int32_t armyId = army->Id;
  const auto move = Payload().Order(ORDER_MOVE, LEVEL_PLAYER, 1.0f, 2.0f, 0);
  struct Case {
    const char* name;
    int from;
    int kind;
    std::vector<uint8_t> address;  // the objects are made again after a change
    std::vector<uint8_t> payload;
    // A message is taken whole or not at all: "dissolve, id -5" first names an army its sender may
    // dissolve, yet that army stays. The rows marked right show that the near misses beside them
    // fail for the one thing they change. Code 37 is still taken, for example, and 38 is not.
    bool changes;
  } cases[] = {
      // Group orders.
      {"order, right", 0, NET_GROUP_ORDER, Address(a), move, true},
      {"order to another's group", 1, NET_GROUP_ORDER, Address(a), move, false},
      {"order to a camp another player plays", 0, NET_GROUP_ORDER, Address(third), move, false},
      {"order from the player of the third camp", 2, NET_GROUP_ORDER, Address(third), move, true},
      {"order at level 6", 0, NET_GROUP_ORDER, Address(a), Payload().Order(ORDER_MOVE, LEVEL_ARMY, 1, 2, 0), false},
      {"order at level 0", 0, NET_GROUP_ORDER, Address(a), Payload().Order(ORDER_MOVE, 0, 1, 2, 0), false},
      {"order at level 10", 0, NET_GROUP_ORDER, Address(a), Payload().Order(ORDER_MOVE, 10, 1, 2, 0), false},
      {"order at level 2", 0, NET_GROUP_ORDER, Address(a), Payload().Order(ORDER_MOVE, 2, 1, 2, 0), false},
      {"code 37", 0, NET_GROUP_ORDER, Address(a), Payload().Order(37, LEVEL_PLAYER, 1, 2, 0), true},
      {"code 38", 0, NET_GROUP_ORDER, Address(a), Payload().Order(38, LEVEL_PLAYER, 1, 2, 0), false},
      {"code -1", 0, NET_GROUP_ORDER, Address(a), Payload().Order(-1, LEVEL_PLAYER, 1, 2, 0), false},
      {"a not a number", 0, NET_GROUP_ORDER, Address(a), Payload().Order(ORDER_MOVE, LEVEL_PLAYER, kNaN, 2, 0), false},
      {"b infinite", 0, NET_GROUP_ORDER, Address(a), Payload().Order(ORDER_MOVE, LEVEL_PLAYER, 1, kInf, 0), false},
      {"order short", 0, NET_GROUP_ORDER, Address(a), Payload().I32(ORDER_MOVE).I32(LEVEL_PLAYER).F32(1).F32(2).U8(0), false},
      {"order long", 0, NET_GROUP_ORDER, Address(a), Payload(move).I32(0), false},
      {"patrol, right", 0, NET_GROUP_ORDER, Address(a),
       Payload().Order(ORDER_PATROL, LEVEL_PLAYER, 1, 2, 0).F32(5).F32(6).F32(7), true},
      {"patrol without its wander", 0, NET_GROUP_ORDER, Address(a), Payload().Order(ORDER_PATROL, LEVEL_PLAYER, 1, 2, 0),
       false},
      {"patrol, negative radius", 0, NET_GROUP_ORDER, Address(a),
       Payload().Order(ORDER_PATROL, LEVEL_PLAYER, 1, 2, 0).F32(5).F32(6).F32(-7), false},
      {"patrol, radius not a number", 0, NET_GROUP_ORDER, Address(a),
       Payload().Order(ORDER_PATROL, LEVEL_PLAYER, 1, 2, 0).F32(5).F32(6).F32(kNaN), false},
      {"patrol, centre infinite", 0, NET_GROUP_ORDER, Address(a),
       Payload().Order(ORDER_PATROL, LEVEL_PLAYER, 1, 2, 0).F32(kInf).F32(6).F32(7), false},
      {"patrol, radius beyond every map", 0, NET_GROUP_ORDER, Address(a),
       Payload().Order(ORDER_PATROL, LEVEL_PLAYER, 1, 2, 0).F32(5).F32(6).F32(4e6f), false},
      {"targets, right", 0, NET_GROUP_ORDER, Address(a),
       Payload().Order(ORDER_ATTACK, LEVEL_PLAYER, 8194.0f, 3, 0).I32(1).I32(guest->Id), true},
      {"33 targets", 0, NET_GROUP_ORDER, Address(a),
       [&] {
         // The count agrees with the ids that follow, so the length is right and it is the number
         // of targets that is refused.
         Payload p = Payload().Order(ORDER_ATTACK, LEVEL_PLAYER, 8194.0f, 3, 0).I32(33);
         for (int i = 0; i < 33; ++i) p.I32(guest->Id);
         return p;
       }(),
       false},
      {"negative count of targets", 0, NET_GROUP_ORDER, Address(a),
       Payload().Order(ORDER_ATTACK, LEVEL_PLAYER, 8194.0f, 3, 0).I32(-1), false},
      {"count beyond the targets", 0, NET_GROUP_ORDER, Address(a),
       Payload().Order(ORDER_ATTACK, LEVEL_PLAYER, 8194.0f, 3, 0).I32(2).I32(guest->Id), false},
      {"target 9000", 0, NET_GROUP_ORDER, Address(a),
       Payload().Order(ORDER_ATTACK, LEVEL_PLAYER, 8194.0f, 3, 0).I32(1).I32(9000), false},
      {"targets without a count", 0, NET_GROUP_ORDER, Address(a), Payload().Order(ORDER_ATTACK, LEVEL_PLAYER, 8194.0f, 3, 0),
       false},
      {"unknown kind", 0, 5, Address(a), move, false},
      {"army kind to a group", 0, NET_ARMY_STOP, Address(a), Payload().I32(armyId), false},
      // Merges and blood lust.
      {"merge, right", 0, NET_GROUP_MERGE, Address(a), Payload().I32(b->Id), true},
      {"merge from another player", 1, NET_GROUP_MERGE, Address(a), Payload().I32(b->Id), false},
      {"merge of another camp's group", 0, NET_GROUP_MERGE, Address(a), Payload().I32(third->Id), false},
      {"merge into another camp's group", 1, NET_GROUP_MERGE, Address(guest), Payload().I32(a->Id), false},
      {"merge short", 0, NET_GROUP_MERGE, Address(a), Payload().U8(1).U8(4).U8(0), false},
      {"blood lust, right", 0, NET_BLOOD_LUST, Address(a), {}, true},
      {"blood lust from another player", 1, NET_BLOOD_LUST, Address(a), {}, false},
      {"blood lust with a payload", 0, NET_BLOOD_LUST, Address(a), Payload().I32(0), false},
      // Armies.
      {"build, right", 0, NET_BUILD_ARMY, Address(m), Payload().I32(5).I32(2).I32(c->Id).I32(a->Id), true},
      {"build of another's groups", 1, NET_BUILD_ARMY, Address(m), Payload().I32(5).I32(2).I32(c->Id).I32(a->Id), false},
      {"build, number 9", 0, NET_BUILD_ARMY, Address(m), Payload().I32(9).I32(2).I32(c->Id).I32(a->Id), false},
      {"build, number -1", 0, NET_BUILD_ARMY, Address(m), Payload().I32(-1).I32(2).I32(c->Id).I32(a->Id), false},
      {"build, 51 groups", 0, NET_BUILD_ARMY, Address(m),
       [&] {
         // 51 ids that really follow, all of groups the sender may use, so nothing but their
         // number is wrong.
         Payload p = Payload().I32(5).I32(51);
         for (int i = 0; i < 51; ++i) p.I32(i % 2 ? a->Id : c->Id);
         return p;
       }(),
       false},
      {"build, count beyond the ids", 0, NET_BUILD_ARMY, Address(m), Payload().I32(5).I32(2).I32(c->Id), false},
      {"build, id 9000", 0, NET_BUILD_ARMY, Address(m), Payload().I32(5).I32(3).I32(c->Id).I32(a->Id).I32(9000), false},
      {"dissolve, right", 0, NET_DISSOLVE_ARMIES, Address(m), Payload().I32(1).I32(armyId), true},
      {"dissolve another's army", 1, NET_DISSOLVE_ARMIES, Address(m), Payload().I32(1).I32(armyId), false},
      {"dissolve, count beyond the ids", 0, NET_DISSOLVE_ARMIES, Address(m), Payload().I32(2).I32(armyId), false},
      {"dissolve, id -5", 0, NET_DISSOLVE_ARMIES, Address(m), Payload().I32(2).I32(armyId).I32(-5), false},
      {"move, right", 0, NET_ARMY_MOVE, Address(m), Payload().I32(armyId).F32(1).F32(2), true},
      {"move another's army", 1, NET_ARMY_MOVE, Address(m), Payload().I32(armyId).F32(1).F32(2), false},
      {"move a group", 0, NET_ARMY_MOVE, Address(m), Payload().I32(a->Id).F32(1).F32(2), false},
      {"move army 9000", 0, NET_ARMY_MOVE, Address(m), Payload().I32(9000).F32(1).F32(2), false},
      {"move to no number", 0, NET_ARMY_MOVE, Address(m), Payload().I32(armyId).F32(kNaN).F32(2), false},
      {"move short", 0, NET_ARMY_MOVE, Address(m), Payload().I32(armyId).F32(1), false},
      {"attack, right", 0, NET_ARMY_ATTACK, Address(m), Payload().I32(armyId).I32(guest->Id).I32(0), true},
      {"attack target 8193", 0, NET_ARMY_ATTACK, Address(m), Payload().I32(armyId).I32(8193).I32(0), false},
      {"attack target 9000", 0, NET_ARMY_ATTACK, Address(m), Payload().I32(armyId).I32(9000).I32(0), false},
      {"attack long", 0, NET_ARMY_ATTACK, Address(m), Payload().I32(armyId).I32(guest->Id).I32(0).I32(0), false},
      {"attack list, right", 0, NET_ARMY_ATTACK, Address(m), Payload().I32(armyId).I32(8194).I32(0).I32(1).I32(guest->Id),
       true},
      {"attack list, 51 ids", 0, NET_ARMY_ATTACK, Address(m),
       [&] {
         // An army's list is refused at 51 ids, here with the right length and a valid target each
         // time.
         Payload p = Payload().I32(armyId).I32(8194).I32(0).I32(51);
         for (int i = 0; i < 51; ++i) p.I32(guest->Id);
         return p;
       }(),
       false},
      {"attack list, id 9000", 0, NET_ARMY_ATTACK, Address(m), Payload().I32(armyId).I32(8194).I32(0).I32(1).I32(9000),
       false},
      {"attack list without a count", 0, NET_ARMY_ATTACK, Address(m), Payload().I32(armyId).I32(8194).I32(0), false},
      {"patrol, right", 0, NET_ARMY_PATROL, Address(m), Payload().I32(armyId).F32(1).F32(2).F32(3).F32(4).F32(5), true},
      {"patrol, negative radius", 0, NET_ARMY_PATROL, Address(m),
       Payload().I32(armyId).F32(1).F32(2).F32(3).F32(4).F32(-5), false},
      {"patrol, radius beyond every map", 0, NET_ARMY_PATROL, Address(m),
       Payload().I32(armyId).F32(1).F32(2).F32(3).F32(4).F32(4e6f), false},
      {"patrol short", 0, NET_ARMY_PATROL, Address(m), Payload().I32(armyId).F32(1).F32(2).F32(3).F32(4), false},
      {"hold, right", 0, NET_ARMY_HOLD, Address(m), Payload().I32(armyId).F32(1).F32(2), true},
      {"hold another's army", 1, NET_ARMY_HOLD, Address(m), Payload().I32(armyId).F32(1).F32(2), false},
      {"stop, right", 0, NET_ARMY_STOP, Address(m), Payload().I32(armyId), true},
      {"stop long", 0, NET_ARMY_STOP, Address(m), Payload().I32(armyId).I32(0), false},
      {"kind 12", 0, 12, Address(m), Payload().I32(armyId), false},
      // The root.
      {"player left, by the host", 0, NET_PLAYER_LEFT, Address(GetNetworkedRoot()), Payload().I32(2), true},
      {"player left, ejected by a guest", 1, NET_PLAYER_LEFT, Address(GetNetworkedRoot()), Payload().I32(2), false},
      {"player left, the host ejected by a guest", 2, NET_PLAYER_LEFT, Address(GetNetworkedRoot()), Payload().I32(0),
       false},
      {"player left, index 99", 0, NET_PLAYER_LEFT, Address(GetNetworkedRoot()), Payload().I32(99), false},
  };
  // Moving armies whose order has settled: a step changes nothing by itself.
  army->DoMove(5.0f, 5.0f);
  guestArmy->DoMove(5.0f, 5.0f);
  // The moves must have settled first; otherwise a step could change the fingerprint by itself and
  // a refused message would seem to have had an effect.
  RunSteps(2);
  for (const Case& k : cases) {
    const std::string before = Fingerprint();
    // Filled in by hand because the address is given as bytes, which lets a row name an object and
    // a kind that do not go together.
    SentMessage message;
    message.kind = k.kind;
    message.address = k.address;
    message.payload = k.payload;
    message.from = k.from;
    // Due at the very next step: in time, so the step must return true even when the message is
    // refused.
    message.turn = Time.MotionStep + 1;
    Deliver(message);
    EXPECT_TRUE(NetworkStep()) << k.name;
    // Checked both ways: a refused message must leave the fingerprint as it was, and a right one
    // must alter it.
    EXPECT_EQ(Fingerprint() != before, k.changes) << k.name;
    // Back to where every row starts.
    if (!k.changes) continue;
    // Reached only by rows that changed the world; after a refused message it is still at its
    // starting point. The armies are made and moved exactly as before the loop, so the next row
    // starts from the same state.
    TearDown();
    SetUp();
    army = ArmyOf({a, b});
    guestArmy = ArmyOf({guest, guest2});
    // The payloads still to come hold the first army's id. If the rebuilt army had another, they
    // would be refused for the wrong reason.
    ASSERT_EQ(army->Id, armyId) << k.name;
    army->DoMove(5.0f, 5.0f);
    guestArmy->DoMove(5.0f, 5.0f);
    RunSteps(2);
  }
}

}  // namespace

namespace {

// A player's departure passes the camps its machine ran to the next player still
// playing, on every machine alike: their orders are taken from that player on.
TEST_F(NetworkOrdersTest, TheCampsOfADepartedPlayerTakeOrdersFromTheNextPlayer) {
  // A wild camp whose id names the third player (50 mod 3).
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 4, 0, 0, 50, 0), 50);
  // Set by hand so that the wild camp and the third player's own camp have the same manager when
  // that player goes.
  lpTheCamps->GetCamp(50)->iManagingPlayer = 2;
  // Of three players, 0 follows 2, so both camps pass to player 0. The guest's camp keeps its
  // manager, since its player is still there.
  lpReseau->RemovePlayer(THIRD_CAMP);
  for (int32_t camp : {int32_t(THIRD_CAMP), int32_t(50)}) EXPECT_EQ(lpTheCamps->GetCamp(camp)->iManagingPlayer, 0);
  EXPECT_EQ(lpTheCamps->GetCamp(GUEST_CAMP)->iManagingPlayer, GUEST_CAMP);
  // An order at one of the levels that travel. The third's group now takes it from player 0, who
  // could not have ordered that group while player 2 was in the game.
  const auto move = Payload().Order(ORDER_MOVE, LEVEL_ARMY_AI, 10.0f, 20.0f, 0);
  for (int from : {1, 0}) Deliver(From(from, NET_GROUP_ORDER, third, move));
  NetworkStep();
  EXPECT_EQ(third->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
  EXPECT_EQ(third->Actions[LEVEL_ARMY_AI].a, 10.0f);
  // When the next player leaves too, the camps pass on to the one after.
  lpReseau->RemovePlayer(0);
  // Player 1 follows 0. The camps taken over from player 2 move on a second time, together with
  // player 0's own, so a camp can be handed on more than once.
  for (int32_t camp : {int32_t(0), int32_t(THIRD_CAMP), int32_t(50)})
    EXPECT_EQ(lpTheCamps->GetCamp(camp)->iManagingPlayer, GUEST_CAMP) << camp;
}

}  // namespace
