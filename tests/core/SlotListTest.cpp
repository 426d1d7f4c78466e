// Slot tables, their element lists and queues.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/FileBase.h"
#include "core/SlotList.h"

namespace {

// Follows the used slots from the newest through their next links. The size test stops a chain
// that loops: a table of 4 slots gives at most 5 entries, one too many to match any right answer.
std::vector<int32_t> WalkForward(const T_SLOTLIST* list) {
  std::vector<int32_t> out;
  for (int32_t s = list->FirstSlot; s != -1 && out.size() <= static_cast<size_t>(list->ListMaxSize);
       s = SlotList_next(list, s))
    out.push_back(s);
  return out;
}

// Takes the same slots from the other end through the prev links. Comparing both walks shows that
// the two directions agree.
std::vector<int32_t> WalkBackward(const T_SLOTLIST* list) {
  std::vector<int32_t> out;
  for (int32_t s = list->iLastSlot; s != -1 && out.size() <= static_cast<size_t>(list->ListMaxSize);
       s = SlotList_prev(list, s))
    out.push_back(s);
  return out;
}

// Free slots reuse the next link and start at FirstHole, so SlotList_next serves both chains. The
// first entry is the slot that the next allocation returns.
std::vector<int32_t> FreeChain(const T_SLOTLIST* list) {
  std::vector<int32_t> out;
  for (int32_t s = list->FirstHole; s != -1 && out.size() <= static_cast<size_t>(list->ListMaxSize);
       s = SlotList_next(list, s))
    out.push_back(s);
  return out;
}

// Slots of 12 bytes, 4 of them, with the links at offset 0. Each test gets a new table.
struct SlotListFixture : ::testing::Test {
  T_SLOTLIST* list = SlotList_init(12, 4, 0);
  ~SlotListFixture() override { SlotList_destroy(list); }
};

TEST_F(SlotListFixture, NewTableAllocatesInOrderAndWalksNewestFirst) {
  EXPECT_EQ(FreeChain(list), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(list->FirstSlot, -1);
  EXPECT_EQ(list->iLastSlot, -1);
  EXPECT_EQ(SlotList_alloc(list), 0);
  EXPECT_EQ(SlotList_alloc(list), 1);
  EXPECT_EQ(SlotList_alloc(list), 2);
  // An allocated slot goes to the front of the used chain, so the oldest stays at the tail, where
  // iLastSlot points.
  EXPECT_EQ(WalkForward(list), (std::vector<int32_t>{2, 1, 0}));
  EXPECT_EQ(WalkBackward(list), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(list->iLastSlot, 0);
  EXPECT_EQ(list->NbInsertedSlots, 3);
}

// A small script of allocations and releases with the result each step must give.
struct SlotStep {
  char op;  // 'a' alloc, 'r' release, 'c' clear
  // The slot to release; the other two operations do not use it.
  int32_t arg;
  // An allocation gives the slot, or -1 when full. A release gives the number of slots still used,
  // or the capacity 4 for a slot outside the table. A clear gives -1.
  int32_t expected;
};
struct SlotScript {
  const char* name;
  std::vector<SlotStep> steps;
};

// Makes the test framework print the script's name in its messages and not the bytes of the
// structure.
void PrintTo(const SlotScript& s, std::ostream* os) { *os << s.name; }

class SlotListScript : public ::testing::TestWithParam<SlotScript> {};

TEST_P(SlotListScript, GivesTheExpectedSlots) {
  T_SLOTLIST* list = SlotList_init(12, 4, 0);
  int n = 0;
  for (const SlotStep& step : GetParam().steps) {
    int32_t got = step.op == 'a'   ? SlotList_alloc(list)
                  : step.op == 'r' ? SlotList_release(list, step.arg)
                                   : SlotList_clear(list);
    EXPECT_EQ(got, step.expected) << "step " << n << " (" << step.op << " " << step.arg << ")";
    ++n;
  }
  // Whatever happened, every slot is either used or free, exactly once.
  std::vector<int32_t> all = WalkForward(list), free = FreeChain(list);
  EXPECT_EQ(static_cast<int32_t>(all.size()), list->NbInsertedSlots);
  // Both chains are joined and sorted. A slot that was lost, or that sits in both chains, makes
  // the result differ from 0, 1, 2, 3.
  all.insert(all.end(), free.begin(), free.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int32_t>{0, 1, 2, 3}));
  SlotList_destroy(list);
}

// Releases and clears both push slots on the front of the free chain. In LastReleasedFirstReused
// the chain becomes 2, 0, 3, so 2 comes back before 0. In ClearAfterRelease the walk is 2, 0 and
// the free chain 1, 3; pushing 2 and then 0 gives 0, 2, 1, 3, the order of the last four steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotListScript,
    ::testing::Values(
        SlotScript{"ReleasedSlotIsReusedFirst", {{'a', 0, 0}, {'a', 0, 1}, {'a', 0, 2}, {'r', 1, 2}, {'a', 0, 1}}},
        SlotScript{"LastReleasedFirstReused",
                   {{'a', 0, 0}, {'a', 0, 1}, {'a', 0, 2}, {'r', 0, 2}, {'r', 2, 1}, {'a', 0, 2}, {'a', 0, 0}}},
        SlotScript{"ReleaseOutsideReturnsCapacity", {{'a', 0, 0}, {'r', -1, 4}, {'r', 4, 4}, {'a', 0, 1}}},
        SlotScript{"FullTableGivesMinusOne",
                   {{'a', 0, 0}, {'a', 0, 1}, {'a', 0, 2}, {'a', 0, 3}, {'a', 0, -1}, {'r', 3, 3}, {'a', 0, 3}}},
        // Clear hands the used slots out again oldest first, then the free ones.
        SlotScript{
            "ClearReusesOldestFirst",
            {{'a', 0, 0}, {'a', 0, 1}, {'a', 0, 2}, {'c', 0, -1}, {'a', 0, 0}, {'a', 0, 1}, {'a', 0, 2}, {'a', 0, 3}}},
        SlotScript{"ClearAfterRelease",
                   {{'a', 0, 0},
                    {'a', 0, 1},
                    {'a', 0, 2},
                    {'r', 1, 2},
                    {'c', 0, -1},
                    {'a', 0, 0},
                    {'a', 0, 2},
                    {'a', 0, 1},
                    {'a', 0, 3}}},
        // A slot released twice must not tie the free chain into a loop.
        SlotScript{
            "DoubleReleaseIsIgnored",
            {{'a', 0, 0}, {'a', 0, 1}, {'r', 0, 1}, {'r', 0, 1}, {'a', 0, 0}, {'a', 0, 2}, {'a', 0, 3}, {'a', 0, -1}}},
        SlotScript{"ReleaseOfNeverUsedSlotIsIgnored", {{'a', 0, 0}, {'r', 3, 1}, {'a', 0, 1}}}),
    [](const ::testing::TestParamInfo<SlotScript>& test) { return std::string(test.param.name); });

TEST_F(SlotListFixture, ReleaseOutsideChangesNothing) {
  SlotList_alloc(list);
  SlotList_alloc(list);
  T_SLOTLIST before = *list;
  // The capacity as an answer cannot be taken for a count, because a real release from this table
  // leaves at most 3 slots used.
  EXPECT_EQ(SlotList_release(list, -1), 4);
  EXPECT_EQ(SlotList_release(list, 4), 4);
  EXPECT_EQ(list->NbInsertedSlots, before.NbInsertedSlots);
  EXPECT_EQ(list->FirstSlot, before.FirstSlot);
  EXPECT_EQ(list->FirstHole, before.FirstHole);
  EXPECT_EQ(list->iLastSlot, before.iLastSlot);
}

TEST_F(SlotListFixture, FullTableKeepsItsCount) {
  for (int i = 0; i < 4; ++i) SlotList_alloc(list);
  EXPECT_EQ(list->FirstHole, -1);
  // A refused allocation must leave the count at 4, or the count would no longer match the chain.
  EXPECT_EQ(SlotList_alloc(list), -1);
  EXPECT_EQ(list->NbInsertedSlots, 4);
}

TEST_F(SlotListFixture, ReleasingEndsFixesHeadAndTail) {
  for (int i = 0; i < 4; ++i) SlotList_alloc(list);  // walk 3 2 1 0
  SlotList_release(list, 3);
  EXPECT_EQ(list->FirstSlot, 2);
  // Slot 0 is the tail, so the slot before it in the walk, 1, must take over as iLastSlot.
  SlotList_release(list, 0);
  EXPECT_EQ(list->iLastSlot, 1);
  EXPECT_EQ(WalkForward(list), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(WalkBackward(list), (std::vector<int32_t>{1, 2}));
  // Emptying the table must set both ends to -1; a leftover end would send a walk into the free
  // chain.
  SlotList_release(list, 2);
  SlotList_release(list, 1);
  EXPECT_EQ(list->FirstSlot, -1);
  EXPECT_EQ(list->iLastSlot, -1);
  EXPECT_EQ(list->NbInsertedSlots, 0);
}

// Long random runs against a plain model: used list newest first, free chain last
// released first.
TEST(SlotList, MatchesModelOverRandomRuns) {
  // The constant seed repeats the same run each time, so a failure can be reproduced.
  std::mt19937 rng(1234);
  // The links start 8 bytes into slots of 20, which tests that they are found by the offset and
  // not at the start of a slot.
  T_SLOTLIST* list = SlotList_init(20, 16, 8);
  std::deque<int32_t> used, free;
  for (int32_t i = 0; i < 16; ++i) free.push_back(i);
  for (int step = 0; step < 4000; ++step) {
    // Rolls 0 to 4 allocate, 5 to 8 release and 9 clears, so the table meets both its full and its
    // empty state.
    unsigned roll = rng() % 10;
    if (roll < 5) {
      int32_t expected = free.empty() ? -1 : free.front();
      ASSERT_EQ(SlotList_alloc(list), expected);
      if (expected != -1) {
        free.pop_front();
        used.push_front(expected);
      }
    } else if (roll < 9) {
      // With nothing to release the step changes nothing, so the checks at the end of the loop are
      // skipped.
      if (used.empty()) continue;
      size_t at = rng() % used.size();
      int32_t slot = used[at];
      used.erase(used.begin() + static_cast<long>(at));
      free.push_front(slot);
      // The model has already dropped the slot, so its size is the count that the release must
      // return.
      ASSERT_EQ(SlotList_release(list, slot), static_cast<int32_t>(used.size()));
    } else {
      ASSERT_EQ(SlotList_clear(list), -1);
      // The walk is newest first, and each push goes to the front, so the oldest used slot ends up
      // first in the free chain.
      for (int32_t s : used) free.push_front(s);
      used.clear();
    }
    ASSERT_EQ(WalkForward(list), std::vector<int32_t>(used.begin(), used.end()));
    ASSERT_EQ(WalkBackward(list), std::vector<int32_t>(used.rbegin(), used.rend()));
    ASSERT_EQ(FreeChain(list), std::vector<int32_t>(free.begin(), free.end()));
  }
  SlotList_destroy(list);
}

TEST(SlotList, NegativeOffsetUsesTheGlobalHeap) {
  // The sign bit selects the heap and the low bits still carry the offset, so 4 remains once the
  // bit is taken off.
  T_SLOTLIST* list = SlotList_init(12, 3, INT32_MIN | 4);
  EXPECT_EQ(list->OffsetListFields, 4);
  EXPECT_EQ(SlotList_alloc(list), 0);
  EXPECT_EQ(SlotList_alloc(list), 1);
  EXPECT_EQ(WalkForward(list), (std::vector<int32_t>{1, 0}));
  SlotList_destroy(list);
}

TEST(SlotList, CapacityIsAtLeastOne) {
  T_SLOTLIST* list = SlotList_init(12, 0, 0);
  // A requested capacity of 0 is raised to 1: the first allocation works and the second finds the
  // table full.
  EXPECT_EQ(list->ListMaxSize, 1);
  EXPECT_EQ(SlotList_alloc(list), 0);
  EXPECT_EQ(SlotList_alloc(list), -1);
  SlotList_destroy(list);
}

// Elements that count their destructions, through a virtual destructor.
struct Counted {
  static int alive;
  Counted() { ++alive; }
  virtual ~Counted() { --alive; }
  int value = 0;
};
// Shared by all tests that use Counted, so they set it themselves before they count.
int Counted::alive = 0;

TEST(C_SLOTLIST, InsertsOwnedElementsUntilFull) {
  Counted::alive = 0;
  {
    C_SLOTLIST<Counted> list(3);
    EXPECT_EQ(list.iUniqueListId, -1);
    EXPECT_EQ(list.iCapacity, 3);
    for (int32_t s = 0; s < 3; ++s) EXPECT_EQ(list.C_SLOTLIST_GetPointeurOnSlot(s), nullptr);
    for (int32_t s = 0; s < 3; ++s) {
      ASSERT_EQ(list.InsertElement(), s);
      list.C_SLOTLIST_GetPointeurOnSlot(s)->value = 10 * s;
    }
    // A refused insertion must not create an element either, which the count of 3 living objects
    // below confirms.
    EXPECT_EQ(list.InsertElement(), -1);
    EXPECT_EQ(list.iNb_Slot_Inserted, 3);
    EXPECT_EQ(Counted::alive, 3);
    EXPECT_EQ(list.C_SLOTLIST_GetPointeurOnSlot(3), nullptr);
    EXPECT_EQ(list.C_SLOTLIST_GetPointeurOnSlot(-1), nullptr);
  }
  // The list has left its scope with three elements still in it; its destructor must have
  // destroyed each of them.
  EXPECT_EQ(Counted::alive, 0);
}

// Tables are made and freed by the thousand and a new one takes the storage of the
// last one freed: it must start as empty as the first one did.
TEST(C_SLOTLIST, AListMadeWhereAFullOneWasFreedStartsEmpty) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // The list of the previous round is destroyed at the end of its loop body, so this allocation
    // may well receive the same storage with its old links and pointers.
    auto list = std::make_unique<C_SLOTLIST<int32_t>>(32);
    EXPECT_EQ(list->GetFirstSlot(), -1);
    EXPECT_EQ(list->m_lpslotlist->NbInsertedSlots, 0);
    std::vector<int32_t> chain;
    for (int32_t s = 0; s < 32; ++s) chain.push_back(s);
    EXPECT_EQ(FreeChain(list->m_lpslotlist), chain);
    for (int32_t s = 0; s < 32; ++s) {
      EXPECT_EQ(list->C_SLOTLIST_GetPointeurOnSlot(s), nullptr);
      EXPECT_FALSE(SlotList_isUsed(list->m_lpslotlist, s));
    }
    for (int32_t s = 0; s < 32; ++s) {
      ASSERT_EQ(list->InsertElement(), s);
      *list->C_SLOTLIST_GetPointeurOnSlot(s) = 100 + s;
    }
    // Leaves the table with 31 used slots and slot 7 as its whole free chain, a state very
    // different from that of a new one.
    list->DeleteElement(7);
  }
}

TEST(C_SLOTLIST, DeleteElementIgnoresEmptyAndFreeSlots) {
  Counted::alive = 0;
  C_SLOTLIST<Counted> list(4);
  list.DeleteElement(0);  // empty list
  int32_t a = list.InsertElement();
  // Deleting a slot that holds no element, or one outside the table, is ignored and leaves the
  // count at 1.
  list.DeleteElement(2);   // free slot
  list.DeleteElement(-1);  // outside
  list.DeleteElement(99);
  EXPECT_EQ(list.iNb_Slot_Inserted, 1);
  list.DeleteElement(a);
  EXPECT_EQ(list.iNb_Slot_Inserted, 0);
  EXPECT_EQ(list.C_SLOTLIST_GetPointeurOnSlot(a), nullptr);
  EXPECT_EQ(Counted::alive, 0);
  list.DeleteElement(a);  // deleted twice
  EXPECT_EQ(list.iNb_Slot_Inserted, 0);
  // The element list and its table count separately. The repeated delete must lower neither of
  // them below 0.
  EXPECT_EQ(list.m_lpslotlist->NbInsertedSlots, 0);
}

TEST(C_SLOTLIST, DeletingDuringTheWalkIsSafe) {
  C_SLOTLIST<int> list(8);
  for (int i = 0; i < 8; ++i) *list.C_SLOTLIST_GetPointeurOnSlot(list.InsertElement()) = i;
  std::vector<int> seen;
  for (int32_t s = list.GetFirstSlot(); s != -1;) {
    // Read before the deletion, because a released slot uses its next link for the free chain, and
    // the walk would go on into free slots.
    int32_t next = list.GetNextSlot(s);
    int v = *list.C_SLOTLIST_GetPointeurOnSlot(s);
    seen.push_back(v);
    if (v % 2 == 0) list.DeleteElement(s);
    s = next;
  }
  EXPECT_EQ(seen, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
  std::vector<int> left;
  for (int32_t s = list.GetFirstSlot(); s != -1; s = list.GetNextSlot(s))
    left.push_back(*list.C_SLOTLIST_GetPointeurOnSlot(s));
  EXPECT_EQ(left, (std::vector<int>{7, 5, 3, 1}));
  EXPECT_EQ(list.iNb_Slot_Inserted, 4);
}

TEST(C_SLOTLIST, ListOfPointersOwnsOnlyThePointerCells) {
  Counted object;
  // Set by hand, as the constructor of object has just raised a count that earlier tests may have
  // left at any value.
  Counted::alive = 1;
  {
    C_SLOTLIST<Counted*> list(2);
    int32_t s = list.InsertElement();
    *list.C_SLOTLIST_GetPointeurOnSlot(s) = &object;
    EXPECT_EQ(*list.C_SLOTLIST_GetPointeurOnSlot(s), &object);
  }
  // The list is gone but object still counts as alive: an element here is the pointer cell, not
  // what it points to.
  EXPECT_EQ(Counted::alive, 1);
}

TEST(C_SLOTLIST, CreateElementAtFillsARestoredSlot) {
  Counted::alive = 0;
  C_SLOTLIST<Counted> list(4);
  EXPECT_EQ(list.CreateElementAt(-1), -1);
  EXPECT_EQ(list.CreateElementAt(4), -1);
  EXPECT_EQ(list.iNb_Slot_Inserted, 0);
  // The table is restored first; then each element is created in its slot.
  EXPECT_EQ(SlotList_alloc(list.m_lpslotlist), 0);
  EXPECT_EQ(list.CreateElementAt(0), 0);
  EXPECT_EQ(list.CreateElementAt(0), 0);  // already there: nothing more
  EXPECT_EQ(list.iNb_Slot_Inserted, 1);
  EXPECT_EQ(Counted::alive, 1);
  list.DeleteAllAndRelease();
  EXPECT_EQ(Counted::alive, 0);
  // After the release there is no table, yet GetFirstSlot still answers -1, so a walk ends before
  // it begins.
  EXPECT_EQ(list.m_lpslotlist, nullptr);
  EXPECT_EQ(list.GetFirstSlot(), -1);
}

TEST(C_FIFO, QueuesOldestFirstAndRefusesWhenFull) {
  C_FIFO<int> fifo(3);
  EXPECT_TRUE(fifo.IsEmpty());
  EXPECT_EQ(fifo.Front(), nullptr);
  for (int v : {11, 22, 33}) {
    // Push creates the entry and returns its slot; the value is then written through the slot.
    int32_t slot = fifo.Push();
    ASSERT_NE(slot, -1);
    *fifo.C_SLOTLIST_GetPointeurOnSlot(slot) = v;
  }
  EXPECT_EQ(fifo.Push(), -1);
  int links = 0;
  // Counts the links of the queue. A refused Push must not leave a link behind, so there are as
  // many links as entries.
  for (auto* l = fifo.lpFirst; l; l = l->next) ++links;
  EXPECT_EQ(links, fifo.iNb_Slot_Inserted);

  EXPECT_EQ(*fifo.Front(), 11);
  fifo.Pop();
  // The freed slot comes back, at the back of the queue.
  int32_t slot = fifo.Push();
  // The oldest entry was in slot 0, which is free again and reused at once. Queue order follows
  // the links and not the slot numbers, so 44 comes out after 33.
  EXPECT_EQ(slot, 0);
  *fifo.C_SLOTLIST_GetPointeurOnSlot(slot) = 44;
  std::vector<int> order;
  while (!fifo.IsEmpty()) {
    order.push_back(*fifo.Front());
    fifo.Pop();
  }
  EXPECT_EQ(order, (std::vector<int>{22, 33, 44}));
  EXPECT_EQ(fifo.iNb_Slot_Inserted, 0);
  fifo.Pop();  // empty: nothing
}

TEST(C_FIFO, DestructionFreesQueuedEntries) {
  Counted::alive = 0;
  {
    C_FIFO<Counted> fifo(20);
    // The entries are never popped, so the destructor of the queue has to free both the links and
    // the elements.
    for (int i = 0; i < 5; ++i) fifo.Push();
    EXPECT_EQ(Counted::alive, 5);
  }
  EXPECT_EQ(Counted::alive, 0);
}

// ---------------------------------------------------------------------------------
// The save-game form: 12-byte slots in the file whatever the pointer size here.

TEST(C_SLOTLIST, SavesTwelveByteSlotsAndLoadsTheChainsBack) {
  C_SLOTLIST<int32_t> list(4);
  list.iUniqueListId = 77;
  for (int i = 0; i < 3; ++i) *list.C_SLOTLIST_GetPointeurOnSlot(list.InsertElement()) = 10 + i;
  list.DeleteElement(1);  // used chain 2 -> 0, free chain 1 -> 3
  ByteWriter out;
  list.SaveSlots(out);
  const std::vector<uint8_t> bytes = out.Data();
  // 8 bytes for the list's identifier and count, 28 for the seven numbers of the table and 12 for
  // each of the 4 slots, 84 in all.
  ASSERT_EQ(bytes.size(), 8u + 28u + 4u * 12u);
  ByteReader header(bytes.data(), bytes.size());
  // The table part starts with the third number: capacity 4, two slots used, 12 bytes a slot,
  // first used slot 2, first free slot 1.
  const int32_t expected[] = {77, 2, 4, 2, 12, 2, 1, 0, 0};  // id, count, capacity, count, slot size, ...
  for (int32_t v : expected) EXPECT_EQ(header.I32(), v);
  // Slot 0: next -1, prev 2, element word 0.
  EXPECT_EQ(header.I32(), -1);
  EXPECT_EQ(header.I32(), 2);
  // The element word is written as 0 although slot 0 holds the value 10: the slots carry the
  // chains, and the elements have to be saved apart from them.
  EXPECT_EQ(header.I32(), 0);

  C_SLOTLIST<int32_t> back(4);
  ASSERT_EQ(back.InsertElement(), 0);  // elements there before the load are freed
  ByteReader in(bytes.data(), bytes.size());
  // Returns how many elements the caller must now create. The list itself counts 0 until
  // CreateElementAt is called for each used slot.
  EXPECT_EQ(back.LoadSlots(in), 2);
  EXPECT_EQ(back.iUniqueListId, 77);
  EXPECT_EQ(back.iNb_Slot_Inserted, 0);
  EXPECT_EQ(WalkForward(back.m_lpslotlist), (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(FreeChain(back.m_lpslotlist), (std::vector<int32_t>{1, 3}));
  for (int32_t s = 0; s < 4; ++s) EXPECT_EQ(back.C_SLOTLIST_GetPointeurOnSlot(s), nullptr);
  EXPECT_EQ(back.CreateElementAt(2), 2);
  // The free chain came back as 1, 3, so a new element goes into slot 1, as it would have in the
  // saved list.
  EXPECT_EQ(back.InsertElement(), 1);
}

TEST(C_SLOTLIST, BrokenTablesAreRefusedAndLeaveTheListEmpty) {
  C_SLOTLIST<int32_t> list(3);
  list.InsertElement();
  list.InsertElement();
  ByteWriter out;
  list.SaveSlots(out);
  const std::vector<uint8_t> good = out.Data();
  // Returns a copy of the good bytes with one number replaced, low byte first. An offset beyond
  // the data is reported as a test failure and nothing is written.
  auto with = [&](size_t at, int32_t v) {
    std::vector<uint8_t> b = good;
    if (at + 4 > b.size()) {
      ADD_FAILURE() << "no field at " << at;
      return b;
    }
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
    return b;
  };
  // A slot in the file is its next link, its prev link and the element word, 4 bytes each, so slot
  // n starts at slots + 12 * n.
  const size_t table = 8, slots = table + 28;
  // In the good table slots 0 and 1 are used, with the walk 1, 0, and slot 2 is free. Writing 1 at
  // slots + 12 makes slot 1 its own successor; slots + 28 is the prev link of slot 2, which must
  // be -1 in a free slot.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"other capacity", with(table, 4)},
      {"pointer-sized slots", with(table + 8, 16)},
      {"count beyond the capacity", with(table + 4, 9)},
      {"element count beyond the used slots", with(4, 3)},
      {"first slot outside", with(table + 12, 3)},
      {"link outside", with(slots, 7)},
      {"used chain looping on itself", with(slots + 12, 1)},
      {"free slot with a back link", with(slots + 2 * 12 + 4, 0)},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
  };
  for (const Case& c : cases) {
    C_SLOTLIST<int32_t> back(3);
    // Gives the list an element first, so that finding it empty afterwards shows the refused load
    // emptied it.
    back.InsertElement();
    ByteReader in(c.bytes.data(), c.bytes.size());
    EXPECT_THROW(back.LoadSlots(in), ByteStreamError) << c.what;
    EXPECT_EQ(back.GetFirstSlot(), -1) << c.what;
    // All three slots must be free again, so the list can still be used after the refusal.
    EXPECT_EQ(FreeChain(back.m_lpslotlist).size(), 3u) << c.what;
  }
}

// Only values whose memory is their file form may be moved whole.
struct TwelveBytes {
  int32_t a, b, c;
  static constexpr size_t FILE_BYTES = 12;
};
// With 8-byte pointers this takes 16 bytes in memory against 12 in the file, and an address has no
// meaning in a file anyway.
struct SlotWithPointer {
  int32_t next, prev;
  void* element;
  static constexpr size_t FILE_BYTES = 12;
};
// Alignment rounds this up to 8 bytes in memory while the file form has 5, so copying it whole
// would write padding.
struct Padded {
  int32_t a;
  int8_t b;
  static constexpr size_t FILE_BYTES = 5;
};
// Checked while compiling: a change that lets a pointer or a padded type through stops the build
// before any test runs.
static_assert(RawFileValue<int32_t> && RawFileValue<float> && RawFileValue<TwelveBytes>);
static_assert(!RawFileValue<C_SLOTLIST<int32_t>::C_SLOT>);
static_assert(!RawFileValue<SlotWithPointer>);
static_assert(!RawFileValue<Padded>);
static_assert(!RawFileValue<T_SLOTLIST>);
static_assert(!RawFileValue<void*>);

// The chains told in short and set again: a table with a past (slots freed in some
// order, some never used) set from its description walks and hands out slots as the
// table it was taken from.
TEST(SlotListChains, ATableSetFromItsDescriptionHandsOutTheSameSlotsInTheSameOrder) {
  std::mt19937 draws(5);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    T_SLOTLIST* original = SlotList_init(12, 16, 0);
    std::vector<int32_t> used;
    for (int i = 0; i < 30; ++i) {
      // About one step in three releases a slot, so the table tends to fill up. An allocation that
      // finds it full gives -1 and is not recorded.
      if (used.empty() || draws() % 3 != 0) {
        const int32_t slot = SlotList_alloc(original);
        if (slot != -1) used.push_back(slot);
      } else {
        const size_t k = draws() % used.size();
        SlotList_release(original, used[k]);
        used.erase(used.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }
    std::vector<int32_t> walk, freeFirst;
    SlotList_GetChains(original, &walk, &freeFirst);
    EXPECT_EQ(walk, WalkForward(original));
    // What is left out of the free chain runs up to the last slot one by one.
    const std::vector<int32_t> chain = FreeChain(original);
    ASSERT_LE(freeFirst.size(), chain.size());
    // The description holds only the start of the free chain. With the chain 7, 2, 13, 14, 15 in a
    // table of 16, the part 13, 14, 15 can be left out: at i = 2 the formula below gives 16 - (5 -
    // 2) = 13.
    EXPECT_TRUE(std::equal(freeFirst.begin(), freeFirst.end(), chain.begin()));
    for (size_t i = freeFirst.size(); i < chain.size(); ++i)
      EXPECT_EQ(chain[i], 16 - static_cast<int32_t>(chain.size() - i));

    T_SLOTLIST* copy = SlotList_init(12, 16, 0);
    // Leaves one slot in use, so that SetChains has to replace the old chains and cannot merely
    // add to empty ones.
    SlotList_alloc(copy);  // a table filed afresh, as a load does
    ASSERT_TRUE(SlotList_SetChains(copy, walk, freeFirst));
    EXPECT_EQ(WalkForward(copy), WalkForward(original));
    EXPECT_EQ(WalkBackward(copy), WalkBackward(original));
    EXPECT_EQ(FreeChain(copy), chain);
    EXPECT_EQ(copy->NbInsertedSlots, original->NbInsertedSlots);
    // Both tables move one step at each turn, so this compares the order in which the next four
    // slots are handed out, including -1 once they are full.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SlotList_alloc(copy), SlotList_alloc(original));
    SlotList_destroy(copy);
    SlotList_destroy(original);
  }
}

TEST(SlotListChains, ADescriptionNamingASlotTwiceOrOutsideTheTableIsRefused) {
  T_SLOTLIST* list = SlotList_init(12, 4, 0);
  SlotList_alloc(list);
  // In turn: slot 1 used twice, slot 1 both used and free, slot 4 just past the end, and -1 in the
  // free part.
  const struct { std::vector<int32_t> used, freeFirst; } bad[] = {{{1, 1}, {}}, {{1}, {1}}, {{4}, {}}, {{0}, {-1}}};
  for (const auto& b : bad) {
    EXPECT_FALSE(SlotList_SetChains(list, b.used, b.freeFirst));
    // A refused description must leave the table as it was, with slot 0 used and the others free
    // in order.
    EXPECT_EQ(WalkForward(list), (std::vector<int32_t>{0}));
    EXPECT_EQ(FreeChain(list), (std::vector<int32_t>{1, 2, 3}));
  }
  SlotList_destroy(list);

  // The element list makes an empty element in each used slot, the old ones destroyed.
  C_SLOTLIST<int32_t> elements(4);
  *elements.C_SLOTLIST_GetPointeurOnSlot(elements.InsertElement()) = 5;
  // Slot 0 is named in neither list, so it is free and comes after the named slot 2. That is why
  // the insertions below give 2 and then 0.
  ASSERT_TRUE(elements.SetChains({3, 1}, {2}));
  EXPECT_EQ(elements.iNb_Slot_Inserted, 2);
  EXPECT_EQ(elements.C_SLOTLIST_GetPointeurOnSlot(0), nullptr);
  ASSERT_NE(elements.C_SLOTLIST_GetPointeurOnSlot(3), nullptr);
  EXPECT_EQ(*elements.C_SLOTLIST_GetPointeurOnSlot(3), 0);
  EXPECT_EQ(elements.InsertElement(), 2);
  EXPECT_EQ(elements.InsertElement(), 0);
}

TEST(RawFileValue, MovesOnlyFileShapedValuesWhole) {
  // Exactly the 12 bytes of the structure and the 4 of the number written below.
  BYTE buffer[16] = {};
  S_FILE_OPEN d;
  d.dwFlags = S_FILE_OPEN::MEMORY_BUFFER;
  d.lpBuffer = buffer;
  d.dwBufferSize = sizeof(buffer);
  C_FILE_BASE stream(d);
  EXPECT_EQ(stream.WriteValue(TwelveBytes{1, -2, 3}), 12u);
  EXPECT_EQ(stream.WriteValue(int32_t{0x01020304}), 4u);
  // Reads the buffer directly and not through the stream, so the layout of the bytes is checked
  // apart from ReadValue.
  ByteReader r(buffer, sizeof(buffer));
  EXPECT_EQ(r.I32(), 1);
  EXPECT_EQ(r.I32(), -2);
  EXPECT_EQ(r.I32(), 3);
  EXPECT_EQ(r.U32(), 0x01020304u);
  // The two writes have moved the stream to its end; reading has to start again from the first
  // byte.
  stream.Seek(0, 0);
  TwelveBytes back{};
  EXPECT_EQ(stream.ReadValue(back), 12u);
  EXPECT_EQ(back.b, -2);
}
}  // namespace
