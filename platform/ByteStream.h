// The one little-endian byte reader and writer behind every file and message
// format of the program.
//
// A reader walks a buffer it does not own. Every read is bounded: asking for
// more bytes than remain throws ByteStreamError, naming what was being read, and
// leaves the position unchanged. A count read from the input is checked with
// Count() against what the remaining bytes can hold before anything is allocated
// for it, so a forged count costs nothing.
//
// A writer appends to a byte vector it owns, field by field, at the widths the
// format gives. Records holding pointer-sized slots are written field by field
// too: there is no call that writes a struct's memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class ByteStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ByteReader {
 public:
  ByteReader(const void* data, size_t size, std::string_view what = "data")
      : Data(static_cast<const uint8_t*>(data)), Length(data ? size : 0), What(what) {}
  explicit ByteReader(std::span<const uint8_t> bytes, std::string_view what = "data")
      : ByteReader(bytes.data(), bytes.size(), what) {}

  size_t Size() const { return Length; }
  size_t Tell() const { return Position; }
  size_t Remaining() const { return Length - Position; }
  bool AtEnd() const { return Position == Length; }
  // Whether `count` items of `itemSize` bytes each fit in what remains.
  bool Holds(uint64_t count, uint64_t itemSize) const { return itemSize == 0 ? true : count <= Remaining() / itemSize; }

  uint8_t U8() { return Take(1)[0]; }
  int8_t I8() { return static_cast<int8_t>(U8()); }
  uint16_t U16() {
    const uint8_t* p = Take(2);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() { return Load32(Take(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64() {
    const uint8_t* p = Take(8);
    return static_cast<uint64_t>(Load32(p)) | static_cast<uint64_t>(Load32(p + 4)) << 32;
  }
  int64_t I64() { return static_cast<int64_t>(U64()); }
  float F32();
  double F64();

  // Copies the next n bytes.
  void Bytes(void* out, size_t n);
  // The next n bytes, in place.
  std::span<const uint8_t> View(size_t n) { return {Take(n), n}; }
  // A text field of n bytes: the characters before the first zero.
  std::string FixedString(size_t n);
  void Skip(size_t n) { Take(n); }
  // Moves to an absolute position, at most the end.
  void Seek(size_t position);

  // A count just read from the input, checked: its items of at least
  // `minItemSize` bytes each must fit in what remains, and it must not exceed
  // `limit`. Throws otherwise.
  uint32_t Count(uint64_t count, uint64_t minItemSize, uint64_t limit = UINT32_MAX);

  // Reads a little-endian value of any integral or float type of the widths above.
  template <typename T>
  T Read();

  static uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
  }

 private:
  // The next n bytes, or ByteStreamError when fewer remain.
  const uint8_t* Take(size_t n);
  [[noreturn]] void Short(size_t wanted) const;

  const uint8_t* Data;
  size_t Length;
  size_t Position = 0;
  std::string What;
};

template <typename T>
T ByteReader::Read() {
  if constexpr (std::is_same_v<T, float>)
    return F32();
  else if constexpr (std::is_same_v<T, double>)
    return F64();
  else if constexpr (sizeof(T) == 1)
    return static_cast<T>(U8());
  else if constexpr (sizeof(T) == 2)
    return static_cast<T>(U16());
  else if constexpr (sizeof(T) == 4)
    return static_cast<T>(U32());
  else {
    static_assert(sizeof(T) == 8, "ByteReader reads 1, 2, 4 or 8 bytes");
    return static_cast<T>(U64());
  }
}

class ByteWriter {
 public:
  ByteWriter() = default;

  void U8(uint8_t v) { Buffer.push_back(v); }
  void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
  }
  void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
  void F32(float v);
  void F64(double v);
  void Bytes(const void* data, size_t n);
  // A text field of exactly n bytes: the text cut to n - 1 characters, zero-filled.
  void FixedString(std::string_view text, size_t n);
  void Zeros(size_t n) { Buffer.insert(Buffer.end(), n, 0); }
  // Rewrites four bytes already written (a size or offset known only later).
  void PatchU32(size_t at, uint32_t v);

  template <typename T>
  void Write(T v) {
    if constexpr (std::is_same_v<T, float>)
      F32(v);
    else if constexpr (std::is_same_v<T, double>)
      F64(v);
    else if constexpr (sizeof(T) == 1)
      U8(static_cast<uint8_t>(v));
    else if constexpr (sizeof(T) == 2)
      U16(static_cast<uint16_t>(v));
    else if constexpr (sizeof(T) == 4)
      U32(static_cast<uint32_t>(v));
    else {
      static_assert(sizeof(T) == 8, "ByteWriter writes 1, 2, 4 or 8 bytes");
      U64(static_cast<uint64_t>(v));
    }
  }

  size_t Tell() const { return Buffer.size(); }
  const std::vector<uint8_t>& Data() const { return Buffer; }
  std::vector<uint8_t> Take() { return std::move(Buffer); }

 private:
  std::vector<uint8_t> Buffer;
};
