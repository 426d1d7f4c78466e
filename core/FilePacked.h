// Packed save files: a 124-byte header followed by one zlib stream.
//
//   0  char[16] "PACKED"      16 char[16] "V1.0"
//  32  u32 compressed size    36 u32 uncompressed size    40..123 zero
#pragma once
#include "core/FileBase.h"

// Deflate at level 9 of the whole source; true when the stream ended within
// *destinationLength bytes, which then receives the compressed length.
bool CompressBuffer(const BYTE* source, DWORD length, BYTE* destination, DWORD* destinationLength);
// Inflate; true only when the stream ended cleanly with exactly expectedLength bytes.
bool UncompressBuffer(const BYTE* source, DWORD length, BYTE* destination, DWORD expectedLength);

class C_FILE_PACKED : public C_FILE_BASE {
 public:
  enum { HEADER_SIZE = 124 };

  explicit C_FILE_PACKED(const S_FILE_OPEN& descriptor);
  ~C_FILE_PACKED() override;
  void ShowError(const char* text) override;

  int IsPacked() const { return bPacked; }
  // Inflates the contents into a buffer the object keeps and hands out its size and
  // address. A truncated file, a header announcing more than the file can hold or
  // a stream that does not inflate to the announced size shows the packed-file box
  // and gives false with an empty result.
  bool Unpack(S_FILE_IO& out);

  DWORD dwUncompressedSize;
  BYTE* lpContents;
  DWORD dwCompressedSize;
  BYTE* lpCompressed;
  int bPacked;

 private:
  // Reads and checks the header; false when it did not all arrive.
  bool ReadHeader(char* signature, char* version);
};
