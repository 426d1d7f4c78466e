/*
 * Loads a regular file whole into a heap buffer, and lets cFile serve reads from that buffer with
 * a cursor that stops at its end.
 */
#include "core/File.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/win/Path.h"

bool ReadWholeFile(const char* path, BYTE** buffer, DWORD* size) {
  *buffer = nullptr;
  *size = 0;
  if (!path) return false;
  std::FILE* f = std::fopen(ResolvePath(path).c_str(), "rb");
  if (!f) return false;
  struct stat st;
  long length = -1;
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {  // a folder opens too, here
    std::fclose(f);
    return false;
  }
  if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
  // The length must fit a DWORD with room for the extra byte.
  if (length < 0 || static_cast<unsigned long>(length) >= 0xFFFFFFFFul || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }
  // An empty file still gets a one-byte buffer, so null means failure only.
  BYTE* data = new BYTE[static_cast<size_t>(length) + 1]();
  size_t got = length ? std::fread(data, 1, static_cast<size_t>(length), f) : 0;
  std::fclose(f);
  if (got != static_cast<size_t>(length)) {
    delete[] data;
    return false;
  }
  *buffer = data;
  *size = static_cast<DWORD>(length);
  return true;
}

cFile::cFile(const char* path) : lpBuffer(nullptr), dwSize(0), lpRead(nullptr), dwPosition(0) {
  // A failed load leaves size 0, so Read then copies nothing.
  ReadWholeFile(path, &lpBuffer, &dwSize);
  lpRead = lpBuffer;
}

cFile::~cFile() { delete[] lpBuffer; }

int cFile::Read(void* destination, DWORD n) {
  // Added in 64 bits: at position 10, n = 0xFFFFFFFF would wrap to 9 and pass as fitting.
  if (dwPosition + static_cast<uint64_t>(n) >= dwSize) n = dwSize - dwPosition;
  if (n) std::memcpy(destination, lpRead, n);
  lpRead += n;
  dwPosition += n;
  return 0;
}
