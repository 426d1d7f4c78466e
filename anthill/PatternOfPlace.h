// One slot of the lattice of 319 places that every anthill is built on: rooms 0 to
// 135 on levels 0 to 9, corridors 136 to 318 between rooms of neighbouring levels.
// Every place of an anthill starts as a copy of its slot.
#pragma once
#include <cstdint>
#include <memory>

#include "anthill/Junction.h"

enum { NB_AH_ROOMS = 136, NB_AH_PLACES = 319, NB_AH_LEVELS = 10, NB_JUNCTIONS = 3 };

// Room index -> level 0 to 9; -1 for a corridor or an index outside the lattice.
int32_t AnthillLevelOfRoom(int32_t index);

class C_AH_PATTERN_OF_PLACE {
 public:
  C_AH_PATTERN_OF_PLACE() = default;
  virtual ~C_AH_PATTERN_OF_PLACE() = default;
  C_AH_PATTERN_OF_PLACE(const C_AH_PATTERN_OF_PLACE&) = delete;
  C_AH_PATTERN_OF_PLACE& operator=(const C_AH_PATTERN_OF_PLACE&) = delete;

  // The index; a room also its level, depth and parity, a corridor zeros until the
  // lattice is built.
  virtual void InitPattern(int32_t index);

  bool IsRoom() const { return INT_ID >= 0 && INT_ID < NB_AH_ROOMS; }
  bool IsCorridor() const { return INT_ID >= NB_AH_ROOMS; }
  int32_t GetNbJunctions() const;
  C_AH_JUNCTION* GetJunction(int32_t i) const { return i >= 0 && i < NB_JUNCTIONS ? Junctions[i].get() : nullptr; }

  // Index, position, level and parity, and fresh copies of the source's junctions.
  void CopyPattern(const C_AH_PATTERN_OF_PLACE& source);
  // On a lower room: the link up to `upper` through `corridor`, in the first free
  // of the first two entries.
  void AddUpperLink(int32_t upper, int32_t corridor);
  // On an upper room: the link down to `lower` through `corridor`, in the first free
  // entry, and `lower` placed from this room's other links (lattice: the slots by
  // index, for the rooms those links lead to).
  void AddLowerLink(C_AH_PATTERN_OF_PLACE& lower, int32_t corridor, C_AH_PATTERN_OF_PLACE* const* lattice);
  // On a corridor: its two rooms, its middle, its level and its direction code.
  void LinkCorridor(const C_AH_PATTERN_OF_PLACE& upper, const C_AH_PATTERN_OF_PLACE& lower);

  // The direction code of a corridor going from room a down to room b.
  static int32_t DirectionCode(float ax, float ay, float bx, float by);

  int32_t INT_ID = -1;
  float x = 0.0f;  // anthill-local position
  float y = 0.0f;
  float z = 0.0f;
  int32_t level = 0;
  int32_t ParityOrDirection = 0;  // room: level mod 2; corridor: direction code 0 to 5
  std::unique_ptr<C_AH_JUNCTION> Junctions[NB_JUNCTIONS];

 private:
  // The first free entry from `first`, -1 when none.
  int32_t FreeEntry(int32_t first, int32_t last) const;
};
