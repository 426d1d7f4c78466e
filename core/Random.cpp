/*
 * Fills a table with pseudo-random numbers once, then serves draws from it through a cursor.
 * Global and per-object draws both end in DrawAtCursor: an object lends its own index to the
 * shared cursor for one draw and takes the advanced value back. Draws give 0 until a table is
 * built, and building one also restarts the start positions of new objects.
 */
#include "core/Random.h"

#include <ctime>
#include <new>

#include "platform/win/CrtRandom.h"

S_RANDOM_TABLE* RandomTable = nullptr;
int32_t C_SELFRANDOM::iOuOnEnEst = 0;

void CreateRandomTable(bool networkGame) {
  CreateRandomTableFromSeed(networkGame ? 1u : static_cast<unsigned int>(std::time(nullptr)));
}

void CreateRandomTableFromSeed(unsigned int seed) {
  FreeRandomTable();
  RandomTable = new (std::nothrow) S_RANDOM_TABLE;
  if (RandomTable) {
    RandomTable->Cursor = 0;
    win::srand(seed);
    for (int32_t i = 0; i < RANDOM_TABLE_SIZE; ++i) {
      int32_t first = win::rand();
      int32_t second = win::rand();
      // Two draws of 0 to 32767 make one 30-bit value, at most 32767 * 32768 + 32767 = 1073741823,
      // so the sum stays positive. Separate statements fix which draw is the high part.
      RandomTable->Values[i] = first * 32768 + second;
    }
  }
  C_SELFRANDOM::ResetCounter();
}

void FreeRandomTable() {
  delete RandomTable;
  RandomTable = nullptr;
}

namespace {

// The value at the shared cursor, advancing it. A cursor outside the table (an
// object index restored from a damaged save) restarts at 0 instead of reading
// past the table.
int32_t DrawAtCursor() {
  int32_t cursor = RandomTable->Cursor;
  if (cursor < 0 || cursor >= RANDOM_TABLE_SIZE) cursor = 0;
  int32_t value = RandomTable->Values[cursor];
  ++cursor;
  if (cursor >= RANDOM_TABLE_SIZE) cursor = 0;
  RandomTable->Cursor = cursor;
  return value;
}

}  // namespace

int32_t GetRandom() {
  if (!RandomTable) return 0;
  return DrawAtCursor();
}

int32_t GetRandomModulo(int32_t n) {
  if (n == 0 || !RandomTable) return 0;
  return DrawAtCursor() % n;
}

int32_t GetSystemRandomModulo(int32_t n) {
  if (n == 0 || !RandomTable) return 0;
  return win::rand() % n;
}

C_SELFRANDOM::C_SELFRANDOM() {
  // 1999, not 2000: successive passes over the table start one value later.
  if (iOuOnEnEst >= COUNTER_WRAP) iOuOnEnEst -= COUNTER_WRAP;
  Self_RndIndex = iOuOnEnEst;
  // After an object starting at 1940 the counter holds 2037; the next constructor wraps that to
  // 38.
  iOuOnEnEst += COUNTER_STEP;
}

int32_t C_SELFRANDOM::Random() {
  if (!RandomTable) return 0;
  RandomTable->Cursor = Self_RndIndex;
  int32_t value = GetRandom();
  Self_RndIndex = RandomTable->Cursor;
  return value;
}

int32_t C_SELFRANDOM::RandomModulo(int32_t n) {
  if (!RandomTable) return 0;
  RandomTable->Cursor = Self_RndIndex;
  int32_t value = GetRandomModulo(n);
  Self_RndIndex = RandomTable->Cursor;
  return value;
}

void C_SELFRANDOM::ResetCounter() { iOuOnEnEst = 0; }
