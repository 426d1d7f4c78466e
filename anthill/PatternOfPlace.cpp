#include "anthill/PatternOfPlace.h"

#include <cmath>

namespace {

const float LEVEL_DEPTH = -38.0f;
// The half-height of a level band: rooms closer than this in y lie "level" with each
// other for the direction of a corridor.
const float SAME_ROW = 49.4f;
const float COS60 = 0.5f;
const float SIN60 = 0.8660254f;

}  // namespace

int32_t AnthillLevelOfRoom(int32_t index) {
  if (index < 0 || index >= NB_AH_ROOMS) return -1;
  // Level 0 holds room 0; level n holds 3n rooms.
  int32_t last = 0;
  for (int32_t level = 0; level < NB_AH_LEVELS; ++level) {
    if (level > 0) last += 3 * level;
    if (index <= last) return level;
  }
  return -1;
}

void C_AH_PATTERN_OF_PLACE::InitPattern(int32_t index) {
  INT_ID = index;
  x = y = z = 0.0f;
  level = 0;
  ParityOrDirection = 0;
  if (index >= 0 && index < NB_AH_ROOMS) {
    level = AnthillLevelOfRoom(index);
    z = static_cast<float>(level) * LEVEL_DEPTH;
    ParityOrDirection = level % 2;
  }
}

int32_t C_AH_PATTERN_OF_PLACE::GetNbJunctions() const {
  int32_t n = 0;
  for (const auto& junction : Junctions)
    if (junction) ++n;
  return n;
}

void C_AH_PATTERN_OF_PLACE::CopyPattern(const C_AH_PATTERN_OF_PLACE& source) {
  INT_ID = source.INT_ID;
  x = source.x;
  y = source.y;
  z = source.z;
  level = source.level;
  ParityOrDirection = source.ParityOrDirection;
  for (int32_t i = 0; i < NB_JUNCTIONS; ++i) {
    Junctions[i].reset();
    const C_AH_JUNCTION* from = source.Junctions[i].get();
    if (!from) continue;
    Junctions[i] = std::make_unique<C_AH_JUNCTION>();
    Junctions[i]->Init(from->OtherSide, from->Adjacent, from->Kind, from->StateTemp);
  }
}

int32_t C_AH_PATTERN_OF_PLACE::FreeEntry(int32_t first, int32_t last) const {
  for (int32_t i = first; i <= last; ++i)
    if (!Junctions[i]) return i;
  return -1;
}

void C_AH_PATTERN_OF_PLACE::AddUpperLink(int32_t upper, int32_t corridor) {
  const int32_t entry = FreeEntry(0, 1);
  if (entry < 0) return;
  Junctions[entry] = std::make_unique<C_AH_JUNCTION>();
  Junctions[entry]->Init(upper, corridor, C_AH_JUNCTION::KIND_UP, C_AH_JUNCTION::STATE_NOTHING);
}

void C_AH_PATTERN_OF_PLACE::AddLowerLink(C_AH_PATTERN_OF_PLACE& lower, int32_t corridor,
                                         C_AH_PATTERN_OF_PLACE* const* lattice) {
  // Room 0 has no link up, so its links down take the entries from 0; every other
  // room keeps entry 0 (and 1 when it has two) for its links up.
  const int32_t entry = FreeEntry(0, NB_JUNCTIONS - 1);
  if (entry < 0) return;
  Junctions[entry] = std::make_unique<C_AH_JUNCTION>();
  Junctions[entry]->Init(lower.INT_ID, corridor, C_AH_JUNCTION::KIND_DOWN, C_AH_JUNCTION::STATE_NOTHING);

  auto room = [lattice](const C_AH_JUNCTION* j) -> const C_AH_PATTERN_OF_PLACE* {
    return j && j->OtherSide >= 0 && j->OtherSide < NB_AH_ROOMS ? lattice[j->OtherSide] : nullptr;
  };
  const int32_t n = GetNbJunctions();
  const C_AH_PATTERN_OF_PLACE* q = room(Junctions[0].get());
  if (n == 2 && q) {
    // The vertex a turned 60 degrees clockwise from the first neighbour.
    const float dx = x - q->x, dy = y - q->y;
    lower.x = x + (COS60 * dx + SIN60 * dy);
    lower.y = y + (COS60 * dy - SIN60 * dx);
  } else if (n == 3) {
    const C_AH_PATTERN_OF_PLACE* r = room(Junctions[1].get());
    if (q && r) {
      // The three neighbours of a vertex of the net sum to three times the vertex.
      lower.x = 3.0f * x - q->x - r->x;
      lower.y = 3.0f * y - q->y - r->y;
    }
  }
}

int32_t C_AH_PATTERN_OF_PLACE::DirectionCode(float ax, float ay, float bx, float by) {
  const bool level = std::fabs(by - ay) < SAME_ROW;
  // A corridor whose rooms share x within a hundredth counts as going left: the
  // rounding of the two positions must not turn its model.
  if (ax < bx && std::fabs(bx - ax) >= 0.01f) return level ? 0 : (by > ay ? 1 : 5);
  return level ? 3 : (by > ay ? 2 : 4);
}

void C_AH_PATTERN_OF_PLACE::LinkCorridor(const C_AH_PATTERN_OF_PLACE& upper, const C_AH_PATTERN_OF_PLACE& lower) {
  Junctions[0] = std::make_unique<C_AH_JUNCTION>();
  Junctions[0]->Init(upper.INT_ID, upper.INT_ID, C_AH_JUNCTION::KIND_UP, C_AH_JUNCTION::STATE_NOTHING);
  Junctions[1] = std::make_unique<C_AH_JUNCTION>();
  Junctions[1]->Init(lower.INT_ID, lower.INT_ID, C_AH_JUNCTION::KIND_DOWN, C_AH_JUNCTION::STATE_NOTHING);
  x = (upper.x + lower.x) * 0.5f;
  y = (upper.y + lower.y) * 0.5f;
  z = (upper.z + lower.z) * 0.5f;
  level = upper.level;
  ParityOrDirection = DirectionCode(upper.x, upper.y, lower.x, lower.y);
}
