// Files read whole into memory.
#pragma once
#include "platform/win/Win.h"

// Reads the file whole into a new zero-filled buffer one byte longer than the file
// (text files come out terminated), to be freed with delete[]. A missing file, or
// one that could not be read to its end, gives a null buffer, size 0 and false.
bool ReadWholeFile(const char* path, BYTE** buffer, DWORD* size);

class cFile {
 public:
  explicit cFile(const char* path);
  virtual ~cFile();
  cFile(const cFile&) = delete;
  cFile& operator=(const cFile&) = delete;

  // Copies min(n, bytes left) bytes and advances; returns 0.
  int Read(void* destination, DWORD n);

  BYTE* lpBuffer;
  DWORD dwSize;
  BYTE* lpRead;
  DWORD dwPosition;
};
