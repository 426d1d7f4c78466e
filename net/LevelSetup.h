// The set-up of a network game (least form until network play is built).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class C_LEVEL_SETUP {
 public:
  // The 50 ms step of the set-up modules.
  void Update(int ms);
  // A start point of the level's network lists, in cells.
  void AddStartPoint(int column, int row);
  // The state of the modules for a resynchronisation. Unpack takes only a buffer of
  // the size Pack gives for the set-up's camps, else changes nothing and is false.
  int PackedSize() const;
  void Pack(std::vector<uint8_t>& out) const;
  bool Unpack(const uint8_t* buffer, size_t size);
};

// Null outside network games.
extern C_LEVEL_SETUP* lpLevelSetup;

// The last step of a network game's start: start points shuffled, the camps and their
// start units made, the teams allied.
void StarGameRezo();
