/*
 * Implements the parts of the reader and writer that are not inline. Reads of every width go
 * through Take, the one place where a read moves Position, so its bounds check covers them all.
 * Floats travel as the integers holding the same bits, which gives them the byte order of U32 and
 * U64.
 */
#include "platform/ByteStream.h"

#include <algorithm>
#include <cstring>

const uint8_t* ByteReader::Take(size_t n) {
  // Comparing n with what remains, instead of adding it to Position, cannot overflow; Short throws
  // before Position moves.
  if (n > Remaining()) Short(n);
  const uint8_t* p = Data + Position;
  Position += n;
  return p;
}

void ByteReader::Short(size_t wanted) const {
  throw ByteStreamError(What + ": " + std::to_string(wanted) + " bytes wanted at offset " + std::to_string(Position) +
                        ", " + std::to_string(Remaining()) + " left");
}

float ByteReader::F32() {
  uint32_t bits = U32();
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

double ByteReader::F64() {
  uint64_t bits = U64();
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

void ByteReader::Bytes(void* out, size_t n) {
  const uint8_t* p = Take(n);
  if (n) std::memcpy(out, p, n);
}

std::string ByteReader::FixedString(size_t n) {
  const uint8_t* p = Take(n);
  const uint8_t* end = std::find(p, p + n, 0);
  return std::string(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(end));
}

void ByteReader::Seek(size_t position) {
  if (position > Length) {
    throw ByteStreamError(What + ": offset " + std::to_string(position) + " beyond the " + std::to_string(Length) +
                          " bytes there are");
  }
  Position = position;
}

uint32_t ByteReader::Count(uint64_t count, uint64_t minItemSize, uint64_t limit) {
  // With 4000 bytes left and items of at least 8, 500 pass and 501 throw.
  if (count > limit || !Holds(count, minItemSize)) {
    throw ByteStreamError(What + ": count " + std::to_string(count) + " at offset " + std::to_string(Position) +
                          " is more than the data can hold");
  }
  return static_cast<uint32_t>(count);
}

void ByteWriter::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  U32(bits);
}

void ByteWriter::F64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  U64(bits);
}

void ByteWriter::Bytes(const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (n) Buffer.insert(Buffer.end(), p, p + n);
}

void ByteWriter::FixedString(std::string_view text, size_t n) {
  if (n == 0) return;
  // One byte is kept for a zero: with n = 8, a text of ten characters gives seven and a zero.
  size_t length = std::min(text.size(), n - 1);
  Bytes(text.data(), length);
  Zeros(n - length);
}

void ByteWriter::PatchU32(size_t at, uint32_t v) {
  // The first test keeps the subtraction of the second from wrapping below zero.
  if (at > Buffer.size() || Buffer.size() - at < 4) throw ByteStreamError("patch beyond the written bytes");
  for (int i = 0; i < 4; ++i) Buffer[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
