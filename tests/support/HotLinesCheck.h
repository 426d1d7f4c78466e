// Checks a hot field list against the lines asked for it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/LinesAhead.h"

// A block of lines for objects to be placed in by address only, never built.
alignas(MEMORY_LINE_BYTES) inline unsigned char HotLinesArena[256 * MEMORY_LINE_BYTES];

// The lines asked for an object at `start` bytes into the arena, from the arena's start.
template <auto List>
std::vector<uintptr_t> HotLinesAskedAt(size_t start) {
  using Lines = FieldLines<List>;
  uintptr_t out[Lines::MOST_LINES];
  const auto* object = reinterpret_cast<const typename Lines::Class*>(HotLinesArena + start);
  const size_t n = Lines::Lines(object, out);
  std::vector<uintptr_t> lines;
  for (size_t k = 0; k < n; ++k) lines.push_back(out[k] - reinterpret_cast<uintptr_t>(HotLinesArena));
  return lines;
}

// For an object at every start its alignment allows: each byte of each field lies on
// an asked line, each asked line holds a byte of a field and none is asked twice; for
// one that starts a line, the lines are no more than the list allows. Returns the
// failures.
template <auto List>
std::vector<std::string> CheckHotLines() {
  using Lines = FieldLines<List>;
  static_assert(sizeof(typename Lines::Class) + MEMORY_LINE_BYTES <= sizeof(HotLinesArena));
  std::vector<std::string> failures;
  for (size_t s = 0; s < Lines::STARTS; ++s) {
    const size_t start = s * alignof(typename Lines::Class);
    const std::vector<uintptr_t> asked = HotLinesAskedAt<List>(start);
    const std::set<uintptr_t> distinct(asked.begin(), asked.end());
    std::set<uintptr_t> needed;
    for (const HotField& f : List.Fields)
      for (size_t byte = 0; byte < f.Bytes; ++byte)
        needed.insert((start + f.Offset + byte) / MEMORY_LINE_BYTES * MEMORY_LINE_BYTES);
    const std::string at = "at start " + std::to_string(start) + ": ";
    if (distinct.size() != asked.size()) failures.push_back(at + "a line asked twice");
    if (distinct != needed) failures.push_back(at + "the lines asked are not the fields' lines");
    if (start == 0 && asked.size() > List.LineBudget)
      failures.push_back(at + std::to_string(asked.size()) + " lines, more than the " +
                         std::to_string(List.LineBudget) + " allowed");
  }
  return failures;
}
