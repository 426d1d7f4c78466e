// Linked lists, block arrays, the registry, value rings and small types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BlockArray.h"
#include "core/ListSarvek.h"
#include "core/MaillonObjet3D.h"
#include "core/Point3D.h"
#include "core/Rectangle.h"
#include "core/StatCollection.h"

namespace {

// Collects the values from the head on. It restarts the list's own walk, so a walk under way is
// lost; on an empty list GetFirst fails and v is never read.
std::vector<char> Walk(ListSarvek<char>& list) {
  std::vector<char> out;
  char v;
  for (bool ok = list.GetFirst(v); ok; ok = list.GetNext(v)) out.push_back(v);
  return out;
}

TEST(ListSarvek, IteratesNewestFirst) {
  ListSarvek<char> list;
  char v = 0;
  EXPECT_FALSE(list.GetFirst(v));
  EXPECT_EQ(list.lpCursor, nullptr);
  // Add puts each value at the head, so the tail keeps the oldest, 'A'.
  for (char c : {'A', 'B', 'C'}) list.Add(c);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(Walk(list), (std::vector<char>{'C', 'B', 'A'}));
  EXPECT_EQ(list.lpHead->value, 'C');
  EXPECT_EQ(list.lpTail->value, 'A');
  EXPECT_FALSE(list.GetNext(v));
}

TEST(ListSarvek, RemovingTheCurrentElementKeepsTheWalkGoing) {
  ListSarvek<char> list;
  for (char c : {'A', 'B', 'C'}) list.Add(c);
  char v;
  ASSERT_TRUE(list.GetFirst(v));
  ASSERT_TRUE(list.GetNext(v));
  ASSERT_EQ(v, 'B');
  // The walk stands on B of C B A. Taking B out must not lose the way to A, so the next step
  // cannot depend on the removed node.
  EXPECT_TRUE(list.RemoveCurrent());
  EXPECT_FALSE(list.RemoveCurrent());  // nothing current any more
  ASSERT_TRUE(list.GetNext(v));
  EXPECT_EQ(v, 'A');
  EXPECT_FALSE(list.GetNext(v));
  EXPECT_EQ(Walk(list), (std::vector<char>{'C', 'A'}));
  // With B gone the two neighbours must be joined in both directions.
  EXPECT_EQ(list.lpHead->next, list.lpTail);
  EXPECT_EQ(list.lpTail->prev, list.lpHead);
}

TEST(ListSarvek, RemovingEveryElementDuringTheWalk) {
  ListSarvek<char> list;
  for (char c : {'A', 'B', 'C', 'D'}) list.Add(c);
  std::vector<char> seen;
  char v;
  for (bool ok = list.GetFirst(v); ok; ok = list.GetNext(v)) {
    seen.push_back(v);
    // Each pass removes the head, so the last one also has to clear the tail.
    EXPECT_TRUE(list.RemoveCurrent());
  }
  EXPECT_EQ(seen, (std::vector<char>{'D', 'C', 'B', 'A'}));
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.lpHead, nullptr);
  EXPECT_EQ(list.lpTail, nullptr);
}

// A single node is head, tail and current at once, so its removal has to reset all of these
// pointers.
TEST(ListSarvek, RemovingTheOnlyElementClearsEverything) {
  ListSarvek<char> list;
  list.Add('A');
  char v;
  ASSERT_TRUE(list.GetFirst(v));
  EXPECT_TRUE(list.RemoveCurrent());
  EXPECT_EQ(list.lpHead, nullptr);
  EXPECT_EQ(list.lpTail, nullptr);
  EXPECT_EQ(list.lpCursor, nullptr);
  EXPECT_EQ(list.lpCurrent, nullptr);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(ListSarvek, RemoveTakesTheFirstEqualElement) {
  struct Case {
    const char* name;
    char value;
    bool found;
    std::vector<char> left;
  };
  const Case cases[] = {{"head", 'C', true, {'A', 'B', 'A'}},
                        {"first of two", 'A', true, {'C', 'B', 'A'}},
                        {"middle", 'B', true, {'C', 'A', 'A'}},
                        {"missing", 'Z', false, {'C', 'A', 'B', 'A'}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListSarvek<char> list;
    for (char e : {'A', 'B', 'A', 'C'}) list.Add(e);  // C A B A
    char v;
    // A walk is started so that the check on lpCursor means something: Remove ends the walk even
    // when the value is missing, and the caller has to begin again with GetFirst.
    list.GetFirst(v);
    // Of the two 'A' in C A B A, the one nearer the head goes, which leaves C B A.
    EXPECT_EQ(list.Remove(c.value), c.found);
    EXPECT_EQ(list.lpCursor, nullptr);
    EXPECT_EQ(Walk(list), c.left);
    EXPECT_EQ(list.GetCount(), static_cast<int32_t>(c.left.size()));
    EXPECT_EQ(list.lpTail->value, c.left.back());
  }
}

TEST(ListSarvek, RemoveOfTheCurrentNodeClearsIt) {
  ListSarvek<char> list;
  for (char c : {'A', 'B'}) list.Add(c);
  char v;
  list.GetFirst(v);  // current B
  EXPECT_TRUE(list.Remove('B'));
  // A pointer kept here would refer to a removed node, and RemoveCurrent would take it out a
  // second time.
  EXPECT_EQ(list.lpCurrent, nullptr);
  EXPECT_FALSE(list.RemoveCurrent());
}

// The event bus keeps 16-byte records by value.
struct Receiver {
  int a, b, c, d;
  // Remove finds a record by comparing values, so the element type needs an equality operator.
  bool operator==(const Receiver&) const = default;
};

TEST(ListSarvek, HoldsRecordsByValue) {
  ListSarvek<Receiver> list;
  list.Add({1, 2, 3, 4});
  // AddHead returns the new node for the caller to fill in place; being the head, it is the first
  // one walked.
  list.AddHead()->value = {5, 6, 7, 8};
  Receiver r{};
  ASSERT_TRUE(list.GetFirst(r));
  EXPECT_EQ(r, (Receiver{5, 6, 7, 8}));
  EXPECT_TRUE(list.Remove({1, 2, 3, 4}));
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(C_BLOCK_ARRAY, GetEntryGrowsInZeroFilledBlocks) {
  C_BLOCK_ARRAY<int32_t> array;
  // A block holds 64 entries and 130 = 2 * 64 + 2, so this is entry 2 of the third block, and all
  // three blocks are made by this one call.
  int32_t* entry = array.GetEntry(130);
  EXPECT_EQ(array.iNbBlocks, 3);
  EXPECT_EQ(entry, &array.lpLast->entries[2]);
  EXPECT_EQ(*entry, 0);
  EXPECT_EQ(array.maxIndexPlus1, 131);
  EXPECT_EQ(array.lpFirst->next->next, array.lpLast);
  EXPECT_EQ(array.lpLast->prev->prev, array.lpFirst);

  // Entries keep their address while the array grows.
  *entry = 77;
  *array.GetEntry(0) = 5;
  // 1000 / 64 is 15 and a rest, so 16 blocks are needed; the high mark becomes 1001.
  array.GetEntry(1000);
  EXPECT_EQ(array.iNbBlocks, 16);
  EXPECT_EQ(array.GetEntry(130), entry);
  EXPECT_EQ(*entry, 77);
  EXPECT_EQ(*array.GetEntry(0), 5);
  EXPECT_EQ(*array.GetEntry(999), 0);
  // A lower index leaves the high mark alone.
  EXPECT_EQ(array.maxIndexPlus1, 1001);
  EXPECT_EQ(array.GetEntry(-1), nullptr);
  // AddBlock returns the new number of blocks, here 16 + 1.
  EXPECT_EQ(array.AddBlock(), 17);
}

TEST(C_BLOCK_ARRAY, ByteEntries) {
  C_BLOCK_ARRAY<uint8_t> array;
  // 63 is the last entry of the first block and 64 the first of the second: a block is counted in
  // entries, not in bytes.
  EXPECT_EQ(*array.GetEntry(63), 0);
  EXPECT_EQ(array.iNbBlocks, 1);
  EXPECT_EQ(*array.GetEntry(64), 0);
  EXPECT_EQ(array.iNbBlocks, 2);
}

// The registry writes both fields when it files an object: the index it was given and the address
// of the registry's count. -1 stands for not filed.
struct RegisteredObject {
  int32_t iRegistryIndex = -1;
  int32_t* lpiRegistryCount = nullptr;
};

struct RegistryFixture : ::testing::Test {
  C_BLOCK_REGISTRY<RegisteredObject> registry;
  RegisteredObject objects[8];

  // Returns the visited objects as positions in the objects array. The subtraction of pointers
  // holds only for objects of that array, so no others may be registered when this is called.
  std::vector<int32_t> Visit() {
    std::vector<int32_t> out;
    RegisteredObject* o;
    registry.ResetIteration();
    while (registry.GetNext(o)) out.push_back(static_cast<int32_t>(o - objects));
    return out;
  }
};

TEST_F(RegistryFixture, RegistersAtIncreasingIndices) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(registry.Register(&objects[i]), i);
  EXPECT_EQ(objects[3].iRegistryIndex, 3);
  EXPECT_EQ(objects[3].lpiRegistryCount, &registry.count);
  EXPECT_EQ(registry.GetCount(), 5);
  EXPECT_EQ(registry.lastUsed, 4);
  EXPECT_EQ(registry.firstFree, 5);
  EXPECT_EQ(registry.GetObject(2), &objects[2]);
  EXPECT_EQ(registry.GetObject(5), nullptr);
  EXPECT_EQ(registry.GetObject(-1), nullptr);
  EXPECT_EQ(Visit(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(RegistryFixture, ReusesTheLowestFreeIndex) {
  for (int i = 0; i < 5; ++i) registry.Register(&objects[i]);
  registry.Unregister(&objects[1]);
  registry.Unregister(&objects[3]);
  EXPECT_EQ(registry.GetObject(1), nullptr);
  EXPECT_EQ(Visit(), (std::vector<int32_t>{0, 2, 4}));
  // The holes at 1 and 3 are filled lowest first; only then does the registry grow to index 5.
  EXPECT_EQ(registry.Register(&objects[5]), 1);
  EXPECT_EQ(registry.Register(&objects[6]), 3);
  EXPECT_EQ(registry.Register(&objects[7]), 5);
  EXPECT_EQ(registry.GetCount(), 6);
  // The walk follows the indices, not the time of registration: object 5 sits at index 1, object 6
  // at 3 and object 7 at 5.
  EXPECT_EQ(Visit(), (std::vector<int32_t>{0, 5, 2, 6, 4, 7}));
}

TEST(C_BLOCK_REGISTRY, LastUsedFollowsTheHighestUsedIndex) {
  struct Case {
    const char* name;
    std::vector<int> unregistered;  // in this order
    // -1 once no index is used.
    int32_t lastUsed;
    int32_t firstFree;
  };
  const Case cases[] = {{"top only", {4}, 3, 4},
                        {"top with a free index below", {3, 4}, 2, 3},
                        {"all free", {0, 1, 2, 3, 4}, -1, 0},
                        {"middle", {2}, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    C_BLOCK_REGISTRY<RegisteredObject> registry;
    RegisteredObject objects[5];
    for (RegisteredObject& o : objects) registry.Register(&o);
    // For {3, 4}, freeing 3 leaves lastUsed at 4; freeing 4 then has to step over the hole at 3
    // down to 2, while firstFree stays 3.
    for (int i : c.unregistered) registry.Unregister(&objects[i]);
    EXPECT_EQ(registry.lastUsed, c.lastUsed);
    EXPECT_EQ(registry.firstFree, c.firstFree);
    EXPECT_EQ(registry.GetCount(), 5 - static_cast<int32_t>(c.unregistered.size()));
  }
}

TEST_F(RegistryFixture, IterationEndsAndStaysEnded) {
  RegisteredObject* o = nullptr;
  EXPECT_FALSE(registry.GetNext(o));  // no iteration started
  registry.Register(&objects[0]);
  registry.ResetIteration();
  EXPECT_TRUE(registry.GetNext(o));
  EXPECT_FALSE(registry.GetNext(o));
  // -1 marks that no walk is under way, so a further GetNext fails instead of starting over.
  EXPECT_EQ(registry.cursor, -1);
  EXPECT_FALSE(registry.GetNext(o));
}

TEST_F(RegistryFixture, UnregisteringTwiceCountsOnce) {
  registry.Register(&objects[0]);
  registry.Register(&objects[1]);
  registry.Unregister(&objects[0]);
  registry.Unregister(&objects[0]);
  EXPECT_EQ(registry.GetCount(), 1);
  // An object never registered here.
  RegisteredObject stranger;
  // Index 1 belongs to objects[1]. Going by the index alone would throw that object out, so the
  // entry has to be the same object.
  stranger.iRegistryIndex = 1;
  registry.Unregister(&stranger);
  EXPECT_EQ(registry.GetCount(), 1);
  EXPECT_EQ(registry.GetObject(1), &objects[1]);
}

TEST(cStatCollection, KeepsTheLastValues) {
  cStatCollection<int> stats(3);
  EXPECT_EQ(stats.GetMean(), 0);
  EXPECT_EQ(stats.iPosition, -1);
  // The fourth value goes round to slot 0 and replaces the 10: 40, 20, 30 with mean 90 / 3 = 30.
  // iPosition is the slot written last.
  for (int v : {10, 20, 30, 40}) stats.AddValue(v);
  EXPECT_EQ(stats.TabValues[0], 40);
  EXPECT_EQ(stats.TabValues[1], 20);
  EXPECT_EQ(stats.TabValues[2], 30);
  EXPECT_EQ(stats.iPosition, 0);
  EXPECT_EQ(stats.iCurrentNbElements, 3);
  EXPECT_EQ(stats.GetMean(), 30);
}

TEST(cStatCollection, TruncatesTheMean) {
  struct Case {
    const char* name;
    std::vector<int> values;
    int mean;
  };
  const Case cases[] = {{"partial", {1, 2}, 1},
                        {"negative, toward zero", {-1, -2}, -1},
                        {"no int overflow", {2000000000, 2000000000, 2000000000}, 2000000000},
                        {"wrapped", {1, 1, 1, 1, 9}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cStatCollection<int> stats(4);
    // With room for four, {1, 1, 1, 1, 9} loses its first 1: 12 / 4 = 3. The three values of
    // 2000000000 add up to 6000000000, so the sum needs more than an int.
    for (int v : c.values) stats.AddValue(v);
    EXPECT_EQ(stats.GetMean(), c.mean);
  }
}

TEST(cStatCollection, LargeUnsignedValues) {
  cStatCollection<uint32_t> stats(2);
  stats.AddValue(4000000000u);
  stats.AddValue(4000000001u);
  // The sum 8000000001 is beyond 32 bits; its half is cut to 4000000000.
  EXPECT_EQ(stats.GetMean(), 4000000000u);
}

TEST(cStatCollection, CapacityBelowOneKeepsNothing) {
  for (int capacity : {0, -5}) {
    cStatCollection<int> stats(capacity);
    // With no slot to write to, the value is dropped, and the mean of nothing is 0 rather than a
    // division by zero.
    stats.AddValue(7);
    EXPECT_EQ(stats.iCurrentNbElements, 0);
    EXPECT_EQ(stats.GetMean(), 0);
  }
}

TEST(C_RECTANGLE, OrdersItsCornersAndIncludesItsBounds) {
  C_RECTANGLE r(5, 9, 1, 2);
  EXPECT_EQ(r.xMin, 1);
  EXPECT_EQ(r.yMin, 2);
  EXPECT_EQ(r.xMax, 5);
  EXPECT_EQ(r.yMax, 9);
  struct {
    int x, y;
    bool inside;
  } cases[] = {{5, 9, true}, {1, 2, true}, {3, 5, true}, {0, 5, false}, {6, 5, false}, {3, 1, false}, {3, 10, false}};
  // The four outside points each lie one unit beyond a different side; points on the bounds count
  // as inside.
  for (const auto& c : cases) EXPECT_EQ(r.IsInside(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(Point3D, StartsAtTheOrigin) {
  Point3D p;
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_EQ(p.z, 0.0f);
  // The three floats take only 12 bytes; a change of the total size stops the build.
  static_assert(sizeof(Point3D) == 16);
}

struct Shown {
  // Deleting a derived model through a Shown pointer is defined only with this virtual destructor.
  virtual ~Shown() = default;
};
struct ShownModel : Shown {
  explicit ShownModel(int* deletions) : deleted(deletions) {}
  ~ShownModel() override { ++*deleted; }
  int* deleted;
};

TEST(MaillonObjet3D, ReleaseObjetDeletesThroughTheVirtualDestructor) {
  int deleted = 0;
  T_MAILLON_OBJET3D<Shown> link;
  EXPECT_EQ(link.prev, nullptr);
  EXPECT_EQ(link.next, nullptr);
  link.ReleaseObjet();  // nothing to release
  link.lpObjet = new ShownModel(&deleted);
  link.ReleaseObjet();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(link.lpObjet, nullptr);
  // The first release set the pointer to null, so this one deletes nothing.
  link.ReleaseObjet();
  EXPECT_EQ(deleted, 1);
  MaillonObjet3D plain;
  EXPECT_EQ(plain.lpObjet, nullptr);
}

}  // namespace
