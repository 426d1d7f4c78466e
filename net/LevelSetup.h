// The set-up of a network game (least form until network play is built).
#pragma once
#include <cstdint>
#include <vector>

class C_LEVEL_SETUP {
 public:
  // The 50 ms step of the set-up modules.
  void Update(int ms);
  // A start point of the level's network lists, in cells.
  void AddStartPoint(int column, int row);
  // The modules' state, as a resynchronisation hands it from the host to every
  // machine: written into `buffer` (its size is the state's), and read back.
  void Pack(std::vector<uint8_t>& buffer);
  void Unpack(const uint8_t* buffer, int size);
};

// Null outside network games.
extern C_LEVEL_SETUP* lpLevelSetup;

// The last step of a network game's start: start points shuffled, the camps and their
// start units made, the teams allied.
void StarGameRezo();
