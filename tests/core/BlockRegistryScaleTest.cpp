// The block array and the registry over thousands of entries: addresses, growth and
// the registry's order stay those of a few entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/BlockArray.h"

namespace {

TEST(C_BLOCK_ARRAY, EveryEntryOfAThousandBlocksIsItsOwnAndFollowsTheChain) {
  C_BLOCK_ARRAY<int32_t> array;
  const int32_t n = 64 * 1000;
  for (int32_t i = n - 1; i >= 0; i -= 7) *array.GetEntry(i) = i + 1;
  EXPECT_EQ(array.iNbBlocks, 1000);
  EXPECT_EQ(array.maxIndexPlus1, n);
  // The entry of an index lies in the block the chain reaches after index / 64 links.
  int32_t index = 0;
  for (auto* block = array.lpFirst; block; block = block->next)
    for (int32_t k = 0; k < 64; ++k, ++index) {
      ASSERT_EQ(array.GetEntry(index), &block->entries[k]) << index;
      ASSERT_EQ(block->entries[k], (n - 1 - index) % 7 == 0 ? index + 1 : 0) << index;
    }
  EXPECT_EQ(index, n);
  EXPECT_EQ(array.iNbBlocks, 1000);
}

struct Registered {
  int32_t iRegistryIndex = -1;
  int32_t* lpiRegistryCount = nullptr;
};

std::vector<int32_t> Walk(C_BLOCK_REGISTRY<Registered>& registry, const std::vector<Registered>& objects) {
  std::vector<int32_t> out;
  Registered* o = nullptr;
  registry.ResetIteration();
  while (registry.GetNext(o)) out.push_back(static_cast<int32_t>(o - objects.data()));
  return out;
}

// Holes of every width, at block edges and inside blocks, are skipped by the walk and
// filled lowest first.
TEST(C_BLOCK_REGISTRY, EightThousandObjectsWithHolesKeepTheirOrder) {
  const int32_t n = 8000;
  C_BLOCK_REGISTRY<Registered> registry;
  std::vector<Registered> objects(n + 100);
  for (int32_t i = 0; i < n; ++i) ASSERT_EQ(registry.Register(&objects[i]), i);

  std::vector<bool> freed(n, false);
  for (int32_t i = 0; i < n; ++i)
    if (i % 3 == 1 || (i >= 640 && i < 1000) || i % 64 == 63) freed[i] = true;
  std::vector<int32_t> expected;
  for (int32_t i = 0; i < n; ++i) {
    if (freed[i])
      registry.Unregister(&objects[i]);
    else
      expected.push_back(i);
  }
  EXPECT_EQ(registry.GetCount(), static_cast<int32_t>(expected.size()));
  EXPECT_EQ(registry.firstFree, 1);
  EXPECT_EQ(registry.lastUsed, n - 2);  // 7999 is the end of a block
  EXPECT_EQ(Walk(registry, objects), expected);
  EXPECT_EQ(registry.GetObject(n - 1), nullptr);
  EXPECT_EQ(registry.GetObject(n + 5000), nullptr);
  EXPECT_EQ(registry.used.iNbBlocks, (n + 63) / 64);  // a look-up does not grow it

  // New objects take the freed indices in increasing order, then the ones above.
  std::vector<int32_t> freedIndices;
  for (int32_t i = 0; i < n; ++i)
    if (freed[i]) freedIndices.push_back(i);
  for (int32_t k = 0; k < static_cast<int32_t>(freedIndices.size()); ++k) {
    Registered& fresh = objects[static_cast<size_t>(freedIndices[static_cast<size_t>(k)])];
    fresh = Registered();
    ASSERT_EQ(registry.Register(&fresh), freedIndices[static_cast<size_t>(k)]) << k;
  }
  EXPECT_EQ(registry.firstFree, n);
  EXPECT_EQ(registry.lastUsed, n - 1);
  EXPECT_EQ(registry.Register(&objects[n]), n);
  EXPECT_EQ(registry.GetCount(), n + 1);
  EXPECT_EQ(Walk(registry, objects).size(), static_cast<size_t>(n + 1));

  // Emptied from the top down, then from the bottom up.
  for (int32_t i = n; i >= n / 2; --i) registry.Unregister(&objects[i]);
  EXPECT_EQ(registry.lastUsed, n / 2 - 1);
  for (int32_t i = 0; i < n / 2; ++i) registry.Unregister(&objects[i]);
  EXPECT_EQ(registry.lastUsed, -1);
  EXPECT_EQ(registry.firstFree, 0);
  EXPECT_EQ(registry.GetCount(), 0);
  EXPECT_TRUE(Walk(registry, objects).empty());
}

// Objects filed at chosen indices, as a loaded world puts back its saved order: the
// walk follows the indices, a taken or negative index files nothing, and the next
// plain registration takes the lowest hole left.
TEST(C_BLOCK_REGISTRY, ObjectsFiledAtChosenIndicesWalkInThatOrderAndLeaveTheirHoles) {
  C_BLOCK_REGISTRY<Registered> registry;
  std::vector<Registered> objects(6);
  EXPECT_TRUE(registry.RegisterAt(&objects[0], 130));  // past the first block
  EXPECT_TRUE(registry.RegisterAt(&objects[1], 2));
  EXPECT_TRUE(registry.RegisterAt(&objects[2], 0));
  EXPECT_FALSE(registry.RegisterAt(&objects[3], 2)) << "taken";
  EXPECT_FALSE(registry.RegisterAt(&objects[3], -1));
  EXPECT_EQ(objects[3].iRegistryIndex, -1);
  EXPECT_EQ(registry.GetCount(), 3);
  EXPECT_EQ(registry.lastUsed, 130);
  EXPECT_EQ(objects[0].lpiRegistryCount, &registry.count);
  EXPECT_EQ(Walk(registry, objects), (std::vector<int32_t>{2, 1, 0}));
  EXPECT_EQ(registry.Register(&objects[3]), 1);
  EXPECT_EQ(registry.Register(&objects[4]), 3);
  EXPECT_TRUE(registry.RegisterAt(&objects[5], 4));
  EXPECT_EQ(registry.firstFree, 5);
  EXPECT_EQ(Walk(registry, objects), (std::vector<int32_t>{2, 3, 1, 4, 5, 0}));
}

// A look ahead from any point of a walk names the objects the walk gives next, in its
// order, holes and block edges skipped, and leaves the walk where it was.
TEST(C_BLOCK_REGISTRY, PeekNextNamesWhatTheWalkGivesNext) {
  const int32_t n = 300;
  C_BLOCK_REGISTRY<Registered> registry;
  std::vector<Registered> objects(n);
  for (Registered& o : objects) registry.Register(&o);
  // Holes alone, a run across two block edges, the last entry of a block, the top.
  for (int32_t i = 0; i < n; ++i)
    if (i % 5 == 2 || (i >= 60 && i < 140) || i == 191 || i >= n - 3) registry.Unregister(&objects[i]);
  const std::vector<int32_t> order = Walk(registry, objects);
  ASSERT_FALSE(order.empty());

  Registered* ahead[4] = {};
  registry.cursor = -1;
  EXPECT_EQ(registry.PeekNext(ahead, 4), 0) << "no walk started";
  registry.ResetIteration();
  for (size_t k = 0; k <= order.size(); ++k) {
    const int32_t found = registry.PeekNext(ahead, 4);
    ASSERT_EQ(found, static_cast<int32_t>(std::min<size_t>(4, order.size() - k))) << k;
    for (int32_t j = 0; j < found; ++j)
      ASSERT_EQ(ahead[j] - objects.data(), order[k + static_cast<size_t>(j)]) << k << " + " << j;
    Registered* o = nullptr;
    ASSERT_EQ(registry.GetNext(o), k < order.size()) << k;
    if (k < order.size()) {
      ASSERT_EQ(o - objects.data(), order[k]) << k;
    }
  }
  EXPECT_EQ(registry.PeekNext(ahead, 4), 0) << "the walk has ended";
}

}  // namespace
