// Asking memory ahead for the lines a read is about to take, so that their misses
// overlap the work before them instead of following one another. Two forms: a block,
// every line it spans; and an object's hot fields, the lines those fields lie on.
//
// A class declares once, beside its fields, the fields a hot read takes of it (a
// `HotFieldList`, from `offsetof`), with the most lines they may lie on. The lines to
// ask for are derived from that list for every place in a line the object may start,
// so a field that moves is asked for where it now lies; a field moved away from the
// others makes the list lie on more lines than it allows, which the tests catch.
//
// Asking is a hint: it changes nothing but time, and any address may be given.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

// Memory comes to the cores by lines of this many bytes.
inline constexpr size_t MEMORY_LINE_BYTES = 64;

// Calls `line` with the address of every line of the block `bytes` long at `block`,
// from the one it starts on to the one its last byte lies on: a block that does not
// start a line ends on a line more than its size in lines.
template <class F>
[[gnu::always_inline]] inline void ForEachLineOf(const void* block, size_t bytes, F line) {
  if (bytes == 0) return;
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t last = (start + bytes - 1) & ~uintptr_t{MEMORY_LINE_BYTES - 1};
  for (uintptr_t at = start & ~uintptr_t{MEMORY_LINE_BYTES - 1}; at <= last; at += MEMORY_LINE_BYTES) line(at);
}

// Asks for every line of a block about to be read (or, with `forWrite`, written).
// Always inlined: the compiler drops a call to a function that does nothing but ask
// ahead.
template <bool forWrite = false>
[[gnu::always_inline]] inline void PrefetchBlock(const void* block, size_t bytes) {
  ForEachLineOf(block, bytes,
                [](uintptr_t at) { __builtin_prefetch(reinterpret_cast<const void*>(at), forWrite ? 1 : 0, 3); });
}

// A field of a hot read: its offset in the object and the bytes the read takes.
struct HotField {
  size_t Offset;
  size_t Bytes;
};

// The fields a hot read takes of an object of `Class`, and the most lines they may lie
// on in an object that starts a line: more means a field moved away from the others and
// the layout wants a look. (An object that starts elsewhere, as a class that is a
// virtual base does, may have a field cut by a line's end, and a line more.)
template <class Class, size_t N>
struct HotFieldList {
  using ClassType = Class;
  std::array<HotField, N> Fields;
  size_t LineBudget;
};

template <class Class, class... F>
constexpr HotFieldList<Class, sizeof...(F)> HotFields(size_t lineBudget, F... fields) {
  return {{HotField(fields)...}, lineBudget};
}

// `outer`'s fields and those of `inner`, the list of a member at `offset`.
template <class Class, size_t N, class Member, size_t M>
constexpr HotFieldList<Class, N + M> WithMemberFields(const HotFieldList<Class, N>& outer, size_t offset,
                                                      const HotFieldList<Member, M>& inner) {
  HotFieldList<Class, N + M> all{{}, outer.LineBudget};
  for (size_t i = 0; i < N; ++i) all.Fields[i] = outer.Fields[i];
  for (size_t i = 0; i < M; ++i) all.Fields[N + i] = {offset + inner.Fields[i].Offset, inner.Fields[i].Bytes};
  return all;
}

// A field of `Class` as a whole. `offsetof` of a class with virtual functions is one
// GCC and Clang both give; the lists that take it lie between HOT_FIELDS_BEGIN and
// HOT_FIELDS_END, which say so.
#define HOT_FIELD(Class, member) \
  HotField { offsetof(Class, member), sizeof(std::declval<Class&>().member) }
#define HOT_FIELDS_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define HOT_FIELDS_END _Pragma("GCC diagnostic pop")

// The lines of a list's fields for an object starting `start` bytes into a line:
// their offsets from that line, each once, in increasing order.
template <size_t MostLines>
struct HotLineSet {
  std::array<size_t, MostLines> Offsets{};
  size_t Count = 0;
};

namespace lines_ahead_detail {

template <class Class, size_t N>
constexpr size_t LinesBound(const HotFieldList<Class, N>& list) {
  size_t bound = 0;
  for (const HotField& f : list.Fields) bound += f.Bytes / MEMORY_LINE_BYTES + 2;
  return bound;
}

template <size_t Bound, class Class, size_t N>
constexpr HotLineSet<Bound> LinesFrom(const HotFieldList<Class, N>& list, size_t start) {
  HotLineSet<Bound> set;
  for (const HotField& f : list.Fields) {
    if (f.Bytes == 0) continue;
    const size_t first = (start + f.Offset) / MEMORY_LINE_BYTES;
    const size_t last = (start + f.Offset + f.Bytes - 1) / MEMORY_LINE_BYTES;
    for (size_t line = first; line <= last; ++line) {
      size_t at = 0;
      while (at < set.Count && set.Offsets[at] < line * MEMORY_LINE_BYTES) ++at;
      if (at < set.Count && set.Offsets[at] == line * MEMORY_LINE_BYTES) continue;
      for (size_t k = set.Count; k > at; --k) set.Offsets[k] = set.Offsets[k - 1];
      set.Offsets[at] = line * MEMORY_LINE_BYTES;
      ++set.Count;
    }
  }
  return set;
}

template <auto List>
constexpr size_t STARTS = alignof(typename decltype(List)::ClassType) < MEMORY_LINE_BYTES
                              ? MEMORY_LINE_BYTES / alignof(typename decltype(List)::ClassType)
                              : 1;

template <auto List>
constexpr auto LinesAt(size_t start) {
  return LinesFrom<LinesBound(List)>(List, start);
}

template <auto List>
constexpr size_t MostLines() {
  size_t most = 0;
  for (size_t s = 0; s < STARTS<List>; ++s)
    most = std::max(most, LinesAt<List>(s * alignof(typename decltype(List)::ClassType)).Count);
  return most;
}

// A start's lines as offsets from the line the object starts on; `Padded` repeats the
// last one up to the most of any start.
template <size_t Most>
struct LineRow {
  std::array<uint16_t, Most> Offsets{};
  std::array<uint16_t, Most> Padded{};
  size_t Count = 0;
};

template <auto List>
constexpr auto Rows() {
  constexpr size_t most = MostLines<List>();
  std::array<LineRow<most>, STARTS<List>> rows{};
  for (size_t s = 0; s < STARTS<List>; ++s) {
    const auto set = LinesAt<List>(s * alignof(typename decltype(List)::ClassType));
    rows[s].Count = set.Count;
    for (size_t k = 0; k < most; ++k) {
      rows[s].Offsets[k] = k < set.Count ? static_cast<uint16_t>(set.Offsets[k]) : 0;
      rows[s].Padded[k] = static_cast<uint16_t>(set.Offsets[k < set.Count ? k : set.Count - 1]);
    }
  }
  return rows;
}

}  // namespace lines_ahead_detail

// The lines of a list, derived for each place in a line where an object of the class
// may start (a multiple of its alignment), and the asking for them.
template <auto List>
class FieldLines {
 public:
  using Class = typename decltype(List)::ClassType;
  // The places in a line where an object may start, by steps of its alignment.
  static constexpr size_t STARTS = lines_ahead_detail::STARTS<List>;
  // The most lines the fields lie on, wherever the object starts.
  static constexpr size_t MOST_LINES = lines_ahead_detail::MostLines<List>();
  static_assert(MOST_LINES > 0, "a hot field list without fields");
  static_assert(sizeof(Class) < 65536, "line offsets are kept in 16 bits");

  // The lines the fields lie on in an object that starts a line, which the list's
  // budget bounds.
  static constexpr size_t LINES_FROM_A_LINE_START = lines_ahead_detail::LinesAt<List>(0).Count;

  // The lines of an object starting `start` bytes into a line.
  static constexpr auto LinesAt(size_t start) { return lines_ahead_detail::LinesAt<List>(start); }

  // The addresses of the lines the fields of `object` lie on, each once, into `out`
  // (room for MOST_LINES); their count.
  static size_t Lines(const Class* object, uintptr_t out[]) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(object);
    const auto& row = ROWS[RowOf(at)];
    const uintptr_t base = at & ~uintptr_t{MEMORY_LINE_BYTES - 1};
    for (size_t k = 0; k < row.Count; ++k) out[k] = base + row.Offsets[k];
    return row.Count;
  }

  // Asks for every line of the fields of `object`. The same number of asks wherever it
  // starts, a short row repeating its last line, so that no branch depends on where the
  // object lies.
  [[gnu::always_inline]] static void AskFor(const Class* object) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(object);
    const auto& row = ROWS[RowOf(at)];
    const char* base = reinterpret_cast<const char*>(at & ~uintptr_t{MEMORY_LINE_BYTES - 1});
    for (size_t k = 0; k < MOST_LINES; ++k) __builtin_prefetch(base + row.Padded[k]);
  }

 private:
  static constexpr size_t RowOf(uintptr_t at) { return (at % MEMORY_LINE_BYTES) / alignof(Class) % STARTS; }
  static constexpr auto ROWS = lines_ahead_detail::Rows<List>();
};

// Asks for the lines the fields of `List` lie on in `object`.
template <auto List>
[[gnu::always_inline]] inline void AskForLines(const typename FieldLines<List>::Class* object) {
  FieldLines<List>::AskFor(object);
}
