// Random numbers of the game logic.
//
// The game draws from one table of 2000 pre-drawn numbers instead of a running
// generator. A network game fills it from seed 1, so every machine holds the same
// table, and each object that draws keeps its own cursor into it (C_SELFRANDOM):
// the numbers an object gets then depend only on its own history.
#pragma once
#include <cstdint>

constexpr int32_t RANDOM_TABLE_SIZE = 2000;

struct S_RANDOM_TABLE {
  int32_t Values[RANDOM_TABLE_SIZE];  // each 0 to 1073741823
  int32_t Cursor;                     // the shared cursor, 0 to 1999
};

// The table; null until CreateRandomTable and after FreeRandomTable.
extern S_RANDOM_TABLE* RandomTable;

// Replaces the table: seed 1 in a network game (every peer builds the same
// table), the calendar time otherwise. Resets the counter of new objects.
// The core cannot see the network manager, so the caller says which game runs.
void CreateRandomTable(bool networkGame);
// The same from a given seed (a one-player game run twice alike).
void CreateRandomTableFromSeed(unsigned int seed);
void FreeRandomTable();

// The value at the shared cursor, which then advances (wrapping at 2000); 0
// without a table.
int32_t GetRandom();
// The same modulo n (signed remainder); 0 without advancing when n is 0 or there
// is no table.
int32_t GetRandomModulo(int32_t n);
// The generator's own next draw modulo n, for what need not be the same on every
// machine; 0 when n is 0 or there is no table.
int32_t GetSystemRandomModulo(int32_t n);

// The per-object cursor into the table.
class C_SELFRANDOM {
 public:
  C_SELFRANDOM();
  ~C_SELFRANDOM() {}

  // Draws at the object's own cursor; the shared cursor is left after the draw.
  int32_t Random();
  int32_t RandomModulo(int32_t n);

  // New objects start again at 0, 97, 194...
  static void ResetCounter();

  int32_t Self_RndIndex;
  // Where the next new object starts; saved with the game. It steps by 97 after each
  // object and wraps only before the next one, so it may lie past the table's end.
  static int32_t iOuOnEnEst;
  static constexpr int32_t COUNTER_STEP = 97, COUNTER_WRAP = 1999;
  static constexpr int32_t MOST_COUNTER = COUNTER_WRAP - 1 + COUNTER_STEP;
};
