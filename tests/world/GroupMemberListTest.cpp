// The member list of a group: slots, the free-slot hint, the highest used slot and
// the 33-member limit.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "world/GroupMemberList.h"

namespace {

struct Member {
  int n;
};
using List = GroupMemberListOf<Member>;

std::vector<int> Walk(List& list) {
  std::vector<int> seen;
  Member* m = nullptr;
  for (bool more = list.First(&m); more; more = list.Next(&m)) seen.push_back(m->n);
  return seen;
}

TEST(GroupMemberListTest, AddsFillTheLowestFreeSlotAndRemovalLowersTheHighest) {
  Member members[6] = {{0}, {1}, {2}, {3}, {4}, {5}};
  List list;
  EXPECT_EQ(list.Leader(), nullptr);
  EXPECT_EQ(list.GetHighestSlot(), -1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.Add(&members[i]), i);
  EXPECT_EQ(list.Leader(), &members[0]);

  // A hole in the middle is filled first.
  EXPECT_TRUE(list.Remove(&members[1]));
  EXPECT_EQ(list.Add(&members[5]), 1);
  EXPECT_EQ(Walk(list), (std::vector<int>{0, 5, 2, 3, 4}));

  // Removing the highest slot walks the highest used slot down past the holes.
  EXPECT_TRUE(list.Remove(&members[3]));
  EXPECT_TRUE(list.Remove(&members[4]));
  EXPECT_EQ(list.GetHighestSlot(), 2);
  EXPECT_TRUE(list.Remove(&members[2]));
  EXPECT_EQ(list.GetHighestSlot(), 1);

  // A member that is not in the list changes nothing.
  EXPECT_FALSE(list.Remove(&members[4]));
  EXPECT_EQ(list.GetCount(), 2);

  // The leader is the member of the first used slot.
  EXPECT_TRUE(list.Remove(&members[0]));
  EXPECT_EQ(list.Leader(), &members[5]);
  EXPECT_TRUE(list.Remove(&members[5]));
  EXPECT_EQ(list.GetHighestSlot(), -1);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(Walk(list).empty());
}

// The leader is kept as the slots change: after every add, removal and arrangement
// it is the member of the first used slot, as a scan of the slots finds it.
TEST(GroupMemberListTest, TheLeaderIsTheFirstUsedSlotAfterEveryChange) {
  std::vector<Member> members(40);
  for (int i = 0; i < 40; ++i) members[static_cast<size_t>(i)].n = i;
  List list;
  std::mt19937 rng(5);
  auto scanned = [&]() -> Member* {
    for (int32_t slot = 0; slot <= list.GetHighestSlot(); ++slot)
      if (list.IsPresent(slot)) return list.Get(slot);
    return nullptr;
  };
  for (int step = 0; step < 2000; ++step) {
    Member* m = &members[rng() % members.size()];
    switch (rng() % 3) {
      case 0: list.Add(m); break;
      case 1: list.Remove(m); break;
      default: {
        // The members put back into slots of a saved mask, as a load does.
        uint64_t mask = 0;
        for (int32_t placed = 0; placed < list.GetCount();) {
          const int32_t slot = static_cast<int32_t>(rng() % 33);
          if (!((mask >> slot) & 1)) mask |= uint64_t{1} << slot, ++placed;
        }
        EXPECT_TRUE(list.Arrange(mask));
      }
    }
    ASSERT_EQ(list.Leader(), scanned()) << "step " << step;
  }
}

TEST(GroupMemberListTest, ThirtyThreeMembersFillTheListAndTheThirtyFourthIsRefused) {
  std::vector<Member> members(34);
  List list;
  for (int i = 0; i < 33; ++i) ASSERT_EQ(list.Add(&members[i]), i);
  EXPECT_EQ(list.GetChunkCount(), 2);
  // The rest of the second chunk holds no one.
  for (int slot : {33, 40, 63}) {
    EXPECT_FALSE(list.IsPresent(slot)) << slot;
    EXPECT_EQ(list.Get(slot), nullptr) << slot;
  }
  EXPECT_EQ(list.Add(&members[33]), List::NO_SLOT);
  EXPECT_EQ(list.GetCount(), 33);
  EXPECT_EQ(list.GetHighestSlot(), 32);
  // A freed slot takes a member again.
  EXPECT_TRUE(list.Remove(&members[7]));
  EXPECT_EQ(list.Add(&members[33]), 7);
}

TEST(GroupMemberListTest, TheCursorCanBeReadAndSetForTheSave) {
  Member members[3] = {{0}, {1}, {2}};
  List list;
  for (Member& m : members) list.Add(&m);
  list.Remove(&members[1]);
  Member* m = nullptr;
  ASSERT_TRUE(list.First(&m));
  ASSERT_TRUE(list.Next(&m));
  EXPECT_EQ(list.GetCursor(), 2);
  list.SetCursor(0);
  ASSERT_TRUE(list.Next(&m));
  EXPECT_EQ(m, &members[2]);
  EXPECT_FALSE(list.Next(&m));
}

}  // namespace
