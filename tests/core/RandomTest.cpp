/*
 * Checks the run-time generator, the table of 2000 numbers drawn from it, and the two ways of
 * reading that table: a shared cursor, and objects that each keep their own. CreateRandomTable
 * seeds the generator and draws twice for each value, so table contents can be worked out from the
 * known Windows draws. The table, its cursor, the object counter and the generator are global,
 * which is why the fixture rebuilds the table for each test and tests set the cursor before they
 * rely on it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/Random.h"
#include "platform/win/CrtRandom.h"

namespace {

// The first draws of the Windows run-time after srand(1).
const int kWindowsSeed1[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};

TEST(CrtRandom, GivesTheWindowsSequence) {
  win::srand(1);
  for (int expected : kWindowsSeed1) EXPECT_EQ(win::rand(), expected);

  // A thread that never seeded starts as if seeded with 1.
  std::vector<int> fresh;
  // The main thread has already drawn ten numbers, so getting 41 here shows that each thread has
  // its own generator state. The join comes before fresh is read.
  std::thread([&] {
    for (int i = 0; i < 3; ++i) fresh.push_back(win::rand());
  }).join();
  EXPECT_EQ(fresh, (std::vector<int>{41, 18467, 6334}));

  win::srand(12345);
  int first = win::rand();
  win::srand(12345);
  EXPECT_EQ(win::rand(), first);
  for (int i = 0; i < 10000; ++i) {
    int r = win::rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, win::RandMax);
  }
}

class RandomTableTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateRandomTable(true); }
  void TearDown() override {
    FreeRandomTable();
    // The counter is static and outlives the table, so it is put back for tests outside this
    // fixture too.
    C_SELFRANDOM::ResetCounter();
  }
};

TEST_F(RandomTableTest, NetworkTableIsMadeFromSeedOne) {
  ASSERT_NE(RandomTable, nullptr);
  EXPECT_EQ(RandomTable->Cursor, 0);
  // Two 15-bit draws make one value, the first as the high part: 41 * 32768 + 18467 = 1361955. The
  // largest possible is 32767 * 32768 + 32767 = 1073741823, the bound checked below.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(RandomTable->Values[i], kWindowsSeed1[2 * i] * 32768 + kWindowsSeed1[2 * i + 1]) << i;
  EXPECT_EQ(RandomTable->Values[0], 1361955);
  for (int32_t v : RandomTable->Values) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 1073741823);
  }

  // Every machine, every time: the same table.
  std::vector<int32_t> first(RandomTable->Values, RandomTable->Values + RANDOM_TABLE_SIZE);
  C_SELFRANDOM::iOuOnEnEst = 500;
  CreateRandomTable(true);
  EXPECT_EQ(std::vector<int32_t>(RandomTable->Values, RandomTable->Values + RANDOM_TABLE_SIZE), first);
  EXPECT_EQ(C_SELFRANDOM::iOuOnEnEst, 0);
}

TEST_F(RandomTableTest, SharedCursorAdvancesAndWraps) {
  const int32_t* v = RandomTable->Values;
  EXPECT_EQ(GetRandom(), v[0]);
  EXPECT_EQ(GetRandom(), v[1]);
  EXPECT_EQ(RandomTable->Cursor, 2);

  // The last of the 2000 entries: it is still handed out, and the cursor then goes back to 0.
  RandomTable->Cursor = 1999;
  EXPECT_EQ(GetRandom(), v[1999]);
  EXPECT_EQ(RandomTable->Cursor, 0);
  EXPECT_EQ(GetRandom(), v[0]);
}

TEST_F(RandomTableTest, ModuloIsTheSignedRemainderAndZeroDrawsNothing) {
  // The remainder takes the sign of the table value, which is never negative, so -7 gives the same
  // result as 7. With 2147483647, above every table value, the value comes back unchanged.
  for (int32_t n : {1, 2, 7, 360, 1000, -7, 2147483647}) {
    RandomTable->Cursor = 10;
    EXPECT_EQ(GetRandomModulo(n), RandomTable->Values[10] % n) << n;
    EXPECT_EQ(RandomTable->Cursor, 11) << n;
  }
  RandomTable->Cursor = 10;
  EXPECT_EQ(GetRandomModulo(0), 0);
  EXPECT_EQ(RandomTable->Cursor, 10);
}

TEST_F(RandomTableTest, SystemModuloDrawsFromTheGeneratorNotTheTable) {
  // The table took 4000 draws after srand(1); the next draw is the 4001st.
  win::srand(1);
  // Replays the 4000 draws that fill the table, so next is what the generator gives right after
  // CreateRandomTable.
  for (int i = 0; i < 2 * RANDOM_TABLE_SIZE; ++i) win::rand();
  int next = win::rand();
  CreateRandomTable(true);
  EXPECT_EQ(GetSystemRandomModulo(1000), next % 1000);
  EXPECT_EQ(RandomTable->Cursor, 0);
  EXPECT_EQ(GetSystemRandomModulo(0), 0);
}

TEST(RandomWithoutTable, EverythingGivesZero) {
  FreeRandomTable();
  C_SELFRANDOM object;
  int32_t index = object.Self_RndIndex;
  EXPECT_EQ(GetRandom(), 0);
  EXPECT_EQ(GetRandomModulo(10), 0);
  EXPECT_EQ(GetSystemRandomModulo(10), 0);
  EXPECT_EQ(object.Random(), 0);
  EXPECT_EQ(object.RandomModulo(10), 0);
  EXPECT_EQ(object.Self_RndIndex, index);
  C_SELFRANDOM::ResetCounter();
}

TEST_F(RandomTableTest, NewObjectsStart97ApartAndWrapBy1999) {
  struct Case {
    int32_t counterBefore;
    int32_t index;
    int32_t counterAfter;
  };
  // The start index is the counter modulo 1999, and the counter becomes that index plus 97: 2095 %
  // 1999 = 96, then 193. Entry 1999 is therefore never a starting point.
  const Case cases[] = {
      {0, 0, 97}, {97, 97, 194}, {1998, 1998, 2095}, {2095, 96, 193}, {1999, 0, 97}, {2000, 1, 98},
  };
  for (const Case& c : cases) {
    C_SELFRANDOM::iOuOnEnEst = c.counterBefore;
    C_SELFRANDOM object;
    EXPECT_EQ(object.Self_RndIndex, c.index) << c.counterBefore;
    EXPECT_EQ(C_SELFRANDOM::iOuOnEnEst, c.counterAfter) << c.counterBefore;
  }
  C_SELFRANDOM::ResetCounter();
  C_SELFRANDOM first, second, third;
  EXPECT_EQ(first.Self_RndIndex, 0);
  EXPECT_EQ(second.Self_RndIndex, 97);
  EXPECT_EQ(third.Self_RndIndex, 194);
}

TEST_F(RandomTableTest, EachObjectDrawsAtItsOwnCursor) {
  const int32_t* v = RandomTable->Values;
  C_SELFRANDOM a, b;  // 0 and 97
  EXPECT_EQ(a.Random(), v[0]);
  EXPECT_EQ(b.Random(), v[97]);
  EXPECT_EQ(GetRandom(), v[98]);  // the shared cursor is left after b's draw
  EXPECT_EQ(a.Random(), v[1]);    // a's stream is not disturbed by others
  EXPECT_EQ(a.RandomModulo(100), v[2] % 100);
  EXPECT_EQ(a.Self_RndIndex, 3);
  EXPECT_EQ(a.RandomModulo(0), 0);
  EXPECT_EQ(a.Self_RndIndex, 3);

  a.Self_RndIndex = 1999;  // the last value, then the first
  EXPECT_EQ(a.Random(), v[1999]);
  EXPECT_EQ(a.Self_RndIndex, 0);
  EXPECT_EQ(a.Random(), v[0]);
}

TEST_F(RandomTableTest, CursorOutsideTheTableRestartsAtZero) {
  const int32_t* v = RandomTable->Values;
  // The lowest 32-bit number is written as a difference because 2147483648 does not fit an int.
  // The cursor ends at 1 since entry 0 has been drawn.
  for (int32_t bad : {-1, 2000, 123456, -2147483647 - 1}) {
    C_SELFRANDOM object;
    object.Self_RndIndex = bad;
    EXPECT_EQ(object.Random(), v[0]) << bad;
    EXPECT_EQ(object.Self_RndIndex, 1) << bad;
  }
}

}  // namespace
