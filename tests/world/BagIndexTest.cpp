// The base of the things that move: a random stream and a location, in that order.
#include <gtest/gtest.h>

#include <type_traits>

#include "world/BagIndex.h"

namespace {

struct Mover;

TEST(BagIndex, StartsNowhereWithItsOwnRandomStream) {
  static_assert(std::is_base_of_v<C_SELFRANDOM, BagIndex<Mover*>>);
  static_assert(std::is_base_of_v<C_LOCATED_OBJECT, BagIndex<Mover*>>);
  C_SELFRANDOM::ResetCounter();
  BagIndex<Mover*> first;
  BagIndex<Mover*> second;
  EXPECT_EQ(second.Self_RndIndex - first.Self_RndIndex, 97);
  EXPECT_EQ(first.iSituation, -1);
  EXPECT_EQ(first.iSituation_Index, -1);
  EXPECT_EQ(first.Old_iSituation, -1);
  EXPECT_EQ(first.bIsObjetMonde, 0);
  // The random stream comes first in the object.
  const void* whole = &first;
  EXPECT_EQ(static_cast<const void*>(static_cast<C_SELFRANDOM*>(&first)), whole);
}

}  // namespace
