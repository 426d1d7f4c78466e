// Two machines of one network game, run one after the other in this process: the
// first gives the players' orders and army requests (and a hostile player's) as its
// interface would, the second only receives the same messages, all at once and in
// the opposite order. Their worlds must agree at every step.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/world/NetworkFixture.h"

namespace {

class NetworkLockstepTest : public NetworkFixture {
 protected:
  static constexpr int STEPS = 160, LEFT_AT = 45;

  void MakeGroups() {
    a = Fighters(0, 3, 100.0f, 100.0f);
    b = Fighters(0, 3, 120.0f, 100.0f);
    c = Fighters(0, 3, 140.0f, 100.0f);
    guest = Fighters(GUEST_CAMP, 3, 400.0f, 100.0f);
    guest2 = Fighters(GUEST_CAMP, 3, 420.0f, 100.0f);
    third = Fighters(THIRD_CAMP, 3, 700.0f, 100.0f);
    // What the patrols and the third's attack take along.
    guest->WanderCentre[0] = 11.0f;
    guest->fWanderRadius = 12.0f;
    a->WanderCentre[1] = 21.0f;
    a->fWanderRadius = 22.0f;
    third->AddOrderTarget(a->Id);
  }

  static ArmeeDravonel* ArmyOfCamp(int32_t camp) {
    for (ArmeeDravonel* army = lpArmeeManager->GetFirstArmy(); army; army = army->lpNextArmy)
      if (army->Camp == camp) return army;
    return nullptr;
  }

  // What `player`'s machine sends when it does `action`.
  void As(int player, const std::function<void()>& action) {
    const int16_t local = lpReseau->iLocalIndex;
    lpReseau->iLocalIndex = static_cast<int16_t>(player);
    action();
    lpReseau->iLocalIndex = local;
  }

  // The scripted game, step by step from its start: what each player does.
  void Script(int step) {
    switch (step) {
      case 0:
        As(0, [&] { a->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 100.0f, 200.0f, 0); });
        As(1, [&] { guest->GiveOrder(ORDER_PATROL, LEVEL_PLAYER, 300.0f, 310.0f, 0); });
        As(2, [&] { third->GiveOrder(ORDER_ATTACK, LEVEL_ARMY_AI, 8194.0f, 3.0f, 1); });
        break;
      case 2:
        As(0, [&] {
          ui.ClearSelection();
          for (GroupeDravonel* g : {a, b, c}) {
            if (!g->lpIcon) g->CreateIcon(0);
            ui.SelectIcon(g->lpIcon);
          }
          lpArmeeManager->MakeArmyFromSelection(ArmeeDravonel::NUMBER_NONE);
        });
        break;
      case 5: {
        const int32_t ids[] = {guest->Id, guest2->Id};
        As(1, [&] { GetNetworkArmyManager()->SendBuildArmy(ArmeeDravonel::NUMBER_NONE, 2, ids); });
        break;
      }
      case 10:
        // A hostile guest orders the host's group and leaves the world a wrong level.
        As(1, [&] { a->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 666.0f, 666.0f, 0); });
        As(1, [&] {
          const std::vector<uint8_t> bad = Payload().Order(ORDER_MOVE, LEVEL_ARMY, 1, 2, 0);
          SendNetworkedMessage(NET_GROUP_ORDER, guest, bad.data(), static_cast<int>(bad.size()));
        });
        break;
      case 25:
        As(0, [&] { ArmyOfCamp(0)->OrderMove(500.0f, 600.0f); });
        As(1, [&] { ArmyOfCamp(1)->Order7(50.0f, 60.0f); });
        break;
      case 26:
        As(0, [&] {
          ArmeeDravonel* army = ArmyOfCamp(0);
          army->ClearOrderTargets();
          army->AddOrderTarget(guest->Id);
          army->OrderAttack(WORLD_ID_TARGET_LIST, 1);
        });
        // The hostile guest turns the host's army round and ejects a player.
        As(1, [&] { ArmyOfCamp(0)->OrderMove(-1.0f, -1.0f); });
        As(1, [&] { SendPlayerLeft(2); });
        break;
      case 27: As(0, [&] { ArmyOfCamp(0)->OrderPatrol(70.0f, 80.0f); }); break;
      case 31:
        As(1, [&] { guest2->StartBloodLust(); });
        As(0, [&] { c->MergeWith(b->Id); });
        break;
      case 40:
        As(0, [&] {
          ui.ClearSelection();
          ui.SelectIcon(ArmyOfCamp(0)->lpIcon);
          lpArmeeManager->MakeArmyFromSelection(ArmeeDravonel::NUMBER_NONE);
        });
        break;
      case 41:
        // Dissolved before this order's turn.
        As(0, [&] { ArmyOfCamp(0)->OrderStop(); });
        break;
      case LEFT_AT: As(0, [&] { SendPlayerLeft(2); }); break;
      default: break;
    }
  }

  static std::vector<int32_t> Targets(const GroupeDravonel* g) {
    std::vector<int32_t> ids;
    const auto* list = g->lpslTargetID.get();
    for (int32_t s = list->GetFirstSlot(); s != -1; s = list->GetNextSlot(s))
      ids.push_back(*list->C_SLOTLIST_GetPointeurOnSlot(s));
    return ids;
  }

  GroupeDravonel *a = nullptr, *b = nullptr, *c = nullptr;
  GroupeDravonel *guest = nullptr, *guest2 = nullptr, *third = nullptr;
};

TEST_F(NetworkLockstepTest, AMachineThatGivesTheOrdersAndOneThatOnlyReceivesThemAgreeAtEveryStep) {
  // The first machine: the host, player 0.
  MakeGroups();
  const int start = Time.MotionStep;
  std::vector<std::string> first;
  std::vector<SentMessage> wire;
  for (int step = 0; step < STEPS; ++step) {
    Script(step);
    for (const SentMessage& m : sent) Deliver(m);
    wire.insert(wire.end(), sent.begin(), sent.end());
    sent.clear();
    ASSERT_TRUE(NetworkStep()) << step;
    first.push_back(Fingerprint());
    // Orders at their turn (the armies built two steps later clear the players' level).
    if (step == DELAY - 1) {
      EXPECT_EQ(a->Actions[LEVEL_PLAYER].a, 100.0f);
      EXPECT_EQ(guest->Actions[LEVEL_PLAYER].code, ORDER_PATROL);
      EXPECT_EQ(Targets(third), std::vector<int32_t>{a->Id});
    }
    // The hostile guest's order to the host's group did not land.
    if (step == DELAY + 10 - 1) {
      EXPECT_EQ(a->Actions[LEVEL_PLAYER].code, ORDER_NONE);
    }
    // The host's army went round the patrol with its first group's wander.
    if (step == DELAY + 27 - 1) {
      EXPECT_EQ(c->fWanderRadius, 22.0f);
    }
  }
  // What should have happened did.
  EXPECT_EQ(third->Actions[LEVEL_ARMY_AI].code, ORDER_ATTACK);
  EXPECT_EQ(guest->Actions[LEVEL_ARMY].code, ORDER_HOLD);
  EXPECT_EQ(guest2->bIsInBloodLust, 1);
  EXPECT_EQ(b->mort, 1);
  EXPECT_EQ(ArmyOfCamp(0), nullptr);
  EXPECT_NE(ArmyOfCamp(1), nullptr);
  EXPECT_EQ(a->Actions[LEVEL_ARMY].code, ORDER_NONE);
  EXPECT_EQ(lpReseau->Players[2].dwId, 0u);
  EXPECT_NE(first[DELAY + LEFT_AT + 80 - 2], first[DELAY + LEFT_AT + 80 - 1]);
  EXPECT_EQ(Time.MotionStep, start + STEPS);

  // The second machine: player 1, a guest, receives every message before the game
  // starts, the last sent first.
  TearDown();
  SetUp();
  SetPlayers(3, 1, 0);
  MakeGroups();
  ASSERT_EQ(Time.MotionStep, start);
  for (auto m = wire.rbegin(); m != wire.rend(); ++m) Deliver(*m);
  for (int step = 0; step < STEPS; ++step) {
    ASSERT_TRUE(NetworkStep()) << step;
    ASSERT_EQ(Fingerprint(), first[static_cast<size_t>(step)]) << "step " << step;
  }
}

}  // namespace
