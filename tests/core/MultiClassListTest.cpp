// The table of objects of several kinds.
#include <gtest/gtest.h>

#include <vector>

#include "core/MultiClassList.h"

namespace {

// Counted by the callbacks below, which are plain functions with no state of their own; tests
// reset both before relying on them.
int created = 0;
int deleted = 0;
struct Thing {
  int kind;
};
// The factory takes no argument, so the kind is fixed at compile time and stored in the object,
// where a test can check which factory made it.
template <int K>
void* MakeThing() {
  ++created;
  return new Thing{K};
}
void DeleteThing(void* object) {
  ++deleted;
  delete static_cast<Thing*>(object);
}

// Kinds are installed on the class, not on one list, so they outlast `list` and have to be removed
// after each test. Kinds 0 and 16 are the two ends of the accepted range, and 64 slots means 0 to
// 63.
struct MultiClassFixture : ::testing::Test {
  C_MULTICLASSLIST list;
  MultiClassFixture() {
    created = deleted = 0;
    C_MULTICLASSLIST::SetKind(0, MakeThing<0>, DeleteThing);
    C_MULTICLASSLIST::SetKind(3, MakeThing<3>, DeleteThing);
    C_MULTICLASSLIST::SetKind(16, MakeThing<16>, DeleteThing);
    list.Init(64);
  }
  ~MultiClassFixture() override {
    // Objects go first, while DeleteThing is still installed for their kinds; only then are the
    // kinds cleared for the next test.
    list.DeleteAll();
    for (int k = 0; k < MULTICLASS_NB_KINDS; ++k) C_MULTICLASSLIST::SetKind(k, nullptr, nullptr);
  }

  std::vector<int32_t> UsedChain() const {
    std::vector<int32_t> out;
    for (int32_t s = list.GetFirstSlot(); s != -1; s = list.GetNextSlot(s)) out.push_back(s);
    return out;
  }
  // Follows the backward links, so a slot joined in one direction only shows up as a difference
  // from UsedChain.
  std::vector<int32_t> UsedChainBackward() const {
    std::vector<int32_t> out;
    for (int32_t s = list.GetLastSlot(); s != -1; s = list.GetPrevSlot(s)) out.push_back(s);
    return out;
  }
};

// Slots are filled in descending order to show that chains follow slot numbers, not creation
// order. Each object is on two chains: one of all used slots and one of its own kind.
TEST_F(MultiClassFixture, ChainsRunInSlotOrder) {
  EXPECT_EQ(list.CreateObject(40, 3), 40);
  EXPECT_EQ(list.CreateObject(10, 0), 10);
  EXPECT_EQ(list.CreateObject(5, 3), 5);
  EXPECT_EQ(iLastCreatedSlotMultiClass, 5);
  EXPECT_EQ(list.m_iNbSlotInserted, 3);
  EXPECT_EQ(list.FindKind(3), 5);
  EXPECT_EQ(list.GetNextOfKind(5), 40);
  EXPECT_EQ(list.GetPrevOfKind(40), 5);
  // 40 is the last of kind 3, so the cyclic step wraps to the first, 5, where GetNextOfKind would
  // give -1.
  EXPECT_EQ(list.GetNextOfKindCyclic(40), 5);
  EXPECT_EQ(list.GetNextOfKindCyclic(10), 10);  // alone of its kind
  EXPECT_EQ(list.GetFirstSlot(), 5);
  EXPECT_EQ(list.GetNextSlot(5), 10);
  EXPECT_EQ(UsedChain(), (std::vector<int32_t>{5, 10, 40}));
  EXPECT_EQ(UsedChainBackward(), (std::vector<int32_t>{40, 10, 5}));
  EXPECT_EQ(static_cast<Thing*>(list.GetObject(10))->kind, 0);
  EXPECT_EQ(list.GetType(40), 3);

  // 2 is also the number of objects left; deleting the free slot again below returns the same.
  EXPECT_EQ(list.Delete(10), 2);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(list.GetNextSlot(5), 40);
  EXPECT_EQ(list.GetPrevSlot(40), 5);
  EXPECT_EQ(list.GetObject(10), nullptr);
  EXPECT_EQ(list.GetType(10), -1);
  EXPECT_EQ(list.FindKind(0), -1);
  EXPECT_EQ(list.Delete(10), 2);  // already free
}

// Slot 7 has to be linked between 6 and 8 after 4 has left the middle of the chain. Slot 5 is of
// kind 0, so it appears among the used slots but not in the chain of kind 3.
TEST_F(MultiClassFixture, KindChainAfterDeletionsAndRefills) {
  for (int32_t s : {2, 8, 4, 6}) list.CreateObject(s, 3);
  list.CreateObject(5, 0);
  list.Delete(4);
  list.CreateObject(7, 3);
  std::vector<int32_t> kind3;
  for (int32_t s = list.FindKind(3); s != -1; s = list.GetNextOfKind(s)) kind3.push_back(s);
  EXPECT_EQ(kind3, (std::vector<int32_t>{2, 6, 7, 8}));
  EXPECT_EQ(UsedChain(), (std::vector<int32_t>{2, 5, 6, 7, 8}));
  EXPECT_EQ(list.GetNextOfKindCyclic(8), 2);
}

struct RefusedCase {
  const char* name;
  int32_t slot;
  int32_t kind;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class MultiClassRefused : public MultiClassFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(MultiClassRefused, LeavesTheTableUnchanged) {
  list.CreateObject(7, 3);
  // Reset after the setup object, so that a refused call which still ran a factory would be
  // noticed.
  created = 0;
  EXPECT_EQ(list.CreateObject(GetParam().slot, GetParam().kind), -1);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(list.m_iNbSlotInserted, 1);
  EXPECT_EQ(UsedChain(), (std::vector<int32_t>{7}));
  EXPECT_EQ(list.GetType(7), 3);
}

// 64 is the first slot past the capacity. Kind 5 lies in range but has no factory, unlike -1 and
// 17, which are out of range.
INSTANTIATE_TEST_SUITE_P(Cases, MultiClassRefused,
                         ::testing::Values(RefusedCase{"UsedSlot", 7, 0}, RefusedCase{"NegativeSlot", -1, 0},
                                           RefusedCase{"SlotAtCapacity", 64, 0}, RefusedCase{"NegativeKind", 1, -1},
                                           RefusedCase{"KindAbove16", 1, 17}, RefusedCase{"KindNotInstalled", 1, 5}),
                         [](const auto& test) { return std::string(test.param.name); });

// Slot 3 is inside the table but free, the others lie outside; both read as empty. A free slot has
// no cyclic successor, not even itself, unlike a lone object.
TEST_F(MultiClassFixture, FreeAndOutsideSlotsGiveNothing) {
  EXPECT_EQ(list.GetObject(-1), nullptr);
  EXPECT_EQ(list.GetObject(3), nullptr);
  EXPECT_EQ(list.GetObject(1000), nullptr);
  EXPECT_EQ(list.GetFirstSlot(), -1);
  EXPECT_EQ(list.GetLastSlot(), -1);
  EXPECT_EQ(list.GetNextSlot(3), -1);
  EXPECT_EQ(list.GetNextOfKindCyclic(3), -1);
}

TEST_F(MultiClassFixture, ClearAndDeleteAllDeleteEveryObject) {
  list.CreateObject(1, 0);
  list.CreateObject(2, 16);
  EXPECT_EQ(list.Clear(), 1);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(list.m_iNbSlotInserted, 0);
  EXPECT_EQ(list.GetObject(1), nullptr);

  // The table can be set up again with another capacity; slot 3 is the last of 4. The deletion
  // count runs on, 2 + 2 = 4.
  list.Init(4);
  list.CreateObject(0, 0);
  list.CreateObject(3, 3);
  list.DeleteAll();
  EXPECT_EQ(deleted, 4);
  EXPECT_EQ(list.m_lplien, nullptr);
  EXPECT_EQ(list.GetFirstSlot(), -1);
  // DeleteAll gave up the slot array, so even slot 0 is refused.
  EXPECT_EQ(list.CreateObject(0, 0), -1);
}

// Clear has to reset the kind heads and the links in each entry as well as the objects, or a later
// insertion could join a chain of deleted slots.
TEST_F(MultiClassFixture, ClearLeavesNoChainBehind) {
  list.CreateObject(40, 3);
  list.CreateObject(10, 0);
  list.CreateObject(5, 3);
  EXPECT_EQ(list.Clear(), 1);
  EXPECT_EQ(deleted, 3);
  for (int32_t head : list.HeadOfKind) EXPECT_EQ(head, -1);
  for (int32_t s : {5, 10, 40}) {
    EXPECT_EQ(list.GetType(s), -1);
    EXPECT_EQ(list.m_lplien[s].Type, -1);
    EXPECT_EQ(list.m_lplien[s].iNextUsed, -1);
    EXPECT_EQ(list.m_lplien[s].iNextOfKind, -1);
  }
  // A new object starts chains of its own, and the old slots can be used again.
  EXPECT_EQ(list.CreateObject(20, 3), 20);
  EXPECT_EQ(list.FindKind(3), 20);
  EXPECT_EQ(list.GetNextOfKind(20), -1);
  EXPECT_EQ(list.GetPrevOfKind(20), -1);
  EXPECT_EQ(UsedChain(), (std::vector<int32_t>{20}));
  // Slot 5 was used before Clear; it now goes in front of 20 and becomes the head that the cyclic
  // step from 20 returns to.
  EXPECT_EQ(list.CreateObject(5, 3), 5);
  EXPECT_EQ(list.GetNextOfKind(5), 20);
  EXPECT_EQ(list.GetNextOfKindCyclic(20), 5);
  // Each object is deleted once: three by Clear, two now.
  list.DeleteAll();
  EXPECT_EQ(deleted, 5);
  EXPECT_EQ(created, 5);
}

// Runs without the fixture, so it resets the counters and installs kind 0 itself. The inner block
// ends the list's life before the count is read, and the kind is removed only afterwards because
// the destructor needs DeleteThing.
TEST(C_MULTICLASSLIST, DestructorDeletesTheObjects) {
  created = deleted = 0;
  C_MULTICLASSLIST::SetKind(0, MakeThing<0>, DeleteThing);
  {
    C_MULTICLASSLIST list;
    list.Init(16);
    list.CreateObject(3, 0);
    list.CreateObject(9, 0);
  }
  EXPECT_EQ(deleted, 2);
  C_MULTICLASSLIST::SetKind(0, nullptr, nullptr);
}

}  // namespace
