// A group's target lists and its choice of the best target among them.
#include <memory>
#include <vector>

#include "tests/world/GroupsFixture.h"
#include "world/ArmeeDravonel.h"

namespace {

// Tests how a group collects target ids and picks one of them. Every test has a human camp 0, to
// which self belongs, and a computer camp 8 that supplies the enemies. Enemies are built on the x
// axis, their ids are put in with AddTarget, and the result is read back through FindBestTarget,
// Targets or the list's own count. Groups passed through Own belong to the fixture and live until
// TearDown. A group made by the factory or an army made with new stays outside that ownership.
class GroupTargetsTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    // The numbers returned are the camp indices the groups are made with, so setup stops here if
    // the camps land in other slots.
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 3, 0, -1, 0), 8);
    self = Own(Group(0));
  }
  void TearDown() override {
    // The groups must go before the base teardown, which empties and closes the world they live
    // in.
    owned.clear();
    GroupsFixture::TearDown();
  }
  // The raw pointer stays valid when the vector grows, because only the unique_ptr moves.
  GroupeDravonel* Own(GroupeDravonel* g) {
    owned.emplace_back(g);
    return g;
  }
  // An enemy group of some kind at (x, 0).
  GroupeDravonel* Enemy(int32_t kindBit, float x, bool targetsSelf = false) {
    GroupeDravonel* g = Own(Group(8, x, 0.0f));
    if (kindBit >= 0) g->SetKindFlag(kindBit);
    if (targetsSelf) g->iTargetID = self->Id;
    return g;
  }
  std::vector<int32_t> Targets() const {
    std::vector<int32_t> ids;
    for (int32_t s = self->lpslTargetID->GetFirstSlot(); s != -1; s = self->lpslTargetID->GetNextSlot(s))
      ids.push_back(*self->lpslTargetID->C_SLOTLIST_GetPointeurOnSlot(s));
    return ids;
  }
  std::vector<std::unique_ptr<GroupeDravonel>> owned;
  GroupeDravonel* self = nullptr;
};

// Self stands at (0, 0), so the size of x is the distance. Kind comes first: workers at 90 beat
// prey at 10. In the truncation case 10.2 and 10.9 both become 10, so the newer wins the tie,
// where untruncated values would pick the first. 60000 squared is 3,600,000,000, above the signed
// 32-bit limit of 2,147,483,647.
TEST_F(GroupTargetsTest, TheBestTargetRanksByKindThenByDistance) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, float>> targets;  // kind bit (-1 plain), x
    int32_t best;                                    // index in targets, -1 none
  } cases[] = {
      {"no target", {}, -1},
      {"prey below a worker group", {{KIND_PREY, 10}, {KIND_WORKERS, 90}}, 1},
      {"a worker group below predators", {{KIND_WORKERS, 10}, {KIND_PREDATORS, 90}}, 1},
      {"predators below any other", {{KIND_PREDATORS, 10}, {-1, 90}}, 1},
      {"equal ranks: the nearer", {{-1, 90}, {-1, 10}, {-1, 50}}, 1},
      // The list is walked newest first; a tie keeps the one found first.
      {"equal distance: the newest", {{-1, 10}, {-1, -10}}, 1},
      {"differences are truncated before squaring", {{-1, 10.2f}, {-1, 10.9f}}, 1},
      // Anthills lie far off the map: the squares do not fit 32 bits.
      {"far away", {{-1, 60000.0f}, {-1, 50000.0f}}, 1},
  };
  for (const Case& c : cases) {
    std::vector<GroupeDravonel*> groups;
    // Groups of earlier cases live on in the world until TearDown, so the list has to be emptied
    // for them not to compete.
    self->ClearTargets();
    for (const auto& [bit, x] : c.targets) {
      groups.push_back(Enemy(bit, x));
      self->AddTarget(groups.back()->Id);
    }
    const int32_t expected = c.best < 0 ? WORLD_ID_NONE : groups[c.best]->Id;
    EXPECT_EQ(self->FindBestTarget(), expected) << c.name;
  }
}

TEST_F(GroupTargetsTest, AGroupTargetingThisOneRanksHighestAndFriendsAreSkipped) {
  GroupeDravonel* worker = Enemy(KIND_WORKERS, 5);
  GroupeDravonel* attacker = Enemy(-1, 80, true);
  GroupeDravonel* friendly = Own(Group(0, 1.0f, 0.0f));
  GroupeDravonel* removed = Enemy(-1, 1);
  // Only the flag changes: the object still exists and its id still leads to it.
  removed->mort = 1;
  for (GroupeDravonel* g : {worker, attacker, friendly, removed}) self->AddTarget(g->Id);
  self->AddTarget(7000);  // no object
  EXPECT_EQ(self->FindBestTarget(), attacker->Id);
  // Caste 22 makes friends fair game, on either side.
  self->ClearTargets();
  self->AddTarget(friendly->Id);
  EXPECT_EQ(self->FindBestTarget(), WORLD_ID_NONE);
  friendly->iCaste = 22;
  EXPECT_EQ(self->FindBestTarget(), friendly->Id);
  // Reset so that the next check rests on self's caste alone.
  friendly->iCaste = 0;
  self->iCaste = 22;
  EXPECT_EQ(self->FindBestTarget(), friendly->Id);
}

TEST_F(GroupTargetsTest, AnArmyAddsItsGroupsAndAFullListOrTheCurrentTargetAddsNothing) {
  S_GROUP_CREATION record;
  ArmeeDravonel* army = new ArmeeDravonel(&record);
  GroupeDravonel* a = Enemy(-1, 10);
  GroupeDravonel* b = Enemy(-1, 20);
  army->AddGroup(a);
  army->AddGroup(b);
  self->AddTarget(army->Id);
  EXPECT_EQ(Targets().size(), 2u);
  // The order-target list is separate, so it expands the army for itself and survives the
  // ClearTargets below.
  self->AddOrderTarget(army->Id);
  EXPECT_EQ(self->lpslOrderTargetID->iNb_Slot_Inserted, 2);

  self->ClearTargets();
  EXPECT_EQ(self->bRetarget, 1);
  self->iTargetID = a->Id;
  // The current target is refused here, while the order list takes it as its third entry after the
  // army's two groups.
  self->AddTarget(a->Id);
  EXPECT_TRUE(Targets().empty());
  self->AddOrderTarget(a->Id);  // the order-target list takes it
  EXPECT_EQ(self->lpslOrderTargetID->iNb_Slot_Inserted, 3);

  // Repeated ids are accepted, so one group can fill the list; the last three additions are
  // dropped.
  for (int i = 0; i < TARGET_LIST_SIZE + 3; ++i) self->AddTarget(b->Id);
  EXPECT_EQ(Targets().size(), static_cast<size_t>(TARGET_LIST_SIZE));
  self->ClearOrderTargets();
  EXPECT_EQ(self->lpslOrderTargetID->iNb_Slot_Inserted, 0);
  // The army was never passed to Own, so it is deleted by hand; its two groups remain the
  // fixture's.
  delete army;
}

TEST_F(GroupTargetsTest, AGroupTakenOutOfTheWorldLeavesItsCampListAndIsDeletedAtTheStepsEnd) {
  S_GROUP_CREATION record;
  record.camp = 0;
  // Not passed to Own, since the world deletes this group and a second owner would delete it
  // again.
  GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
  const int32_t id = g->Id;
  ASSERT_EQ(WorldIdList_count(Civilized(0)->lpFightersList), 1);
  g->RemoveFromWorld();
  EXPECT_EQ(g->mort, 1);
  EXPECT_EQ(WorldIdList_count(Civilized(0)->lpFightersList), 0);
  // Removal only schedules the deletion, so the id still resolves until the scheduled objects are
  // deleted.
  EXPECT_EQ(GetObjetMonde(id), g);
  g->RemoveFromWorld();  // once only
  monde->DeleteScheduledObjects();
  // g dangles by now, which is why the id was saved beforehand.
  EXPECT_EQ(GetObjetMonde(id), nullptr);
}

}  // namespace
