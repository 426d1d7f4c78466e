#include "platform/win/GlobalMemory.h"

#include <cstdlib>
#include <cstring>

namespace {
// Each block is preceded by a header that records its size; 16 bytes keep the
// caller's address aligned for any type.
const size_t HEADER = 16;
const SIZE_T LARGEST_BLOCK = 0x7FFFFFFF;

unsigned char* HeaderOf(HGLOBAL block) { return static_cast<unsigned char*>(block) - HEADER; }
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (bytes > LARGEST_BLOCK) return nullptr;
  unsigned char* raw = static_cast<unsigned char*>(std::malloc(HEADER + bytes));
  if (!raw) return nullptr;
  std::memcpy(raw, &bytes, sizeof(bytes));
  if (flags & GMEM_ZEROINIT) std::memset(raw + HEADER, 0, bytes);
  return raw + HEADER;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  if (!block) return nullptr;
  std::free(HeaderOf(block));
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL block) {
  if (!block) return 0;
  SIZE_T bytes;
  std::memcpy(&bytes, HeaderOf(block), sizeof(bytes));
  return bytes;
}
