// The container of saved games and of the network state: a stream of tagged,
// size-prefixed chunks that nest freely.
//
//   0  "CHUNKED\0"   8  "V1.0\0\0\0\0"   16  chunks ...   end  43 4B FF FF
//
// A chunk is its header (id << 16) | 0x4B43, its body size (u32, the 8 header bytes
// not counted) and its body: inline data, then whatever its routine writes (raw
// values and further chunks). All integers are little-endian.
//
// Reading is checked: a bad signature, a read past the end of the stream or of the
// chunk being read, a chunk whose size runs past its container, a chunk other than
// the one asked for, or a body that does not fill its chunk exactly marks the stream
// failed. The first failure shows one box naming the stream and the reason; from then
// on every operation does nothing, so no byte of a broken stream reaches an object.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/FileBase.h"

enum : uint32_t {
  CHUNK_MAGIC = 0x4B43,
  CHUNK__END = 0xFFFF,
  CHUNK__RESERVED = 0xDA7E,
  CHUNK_END_MARKER = (CHUNK__END << 16) | CHUNK_MAGIC,
  CHUNK_SIGNATURE_SIZE = 16,
  CHUNK_HEADER_SIZE = 8
};

class C_FILE_CHUNKED;
// A save/load routine: moves the fields of `user` through the save/load object and
// returns the bytes it wrote (0 when reading, 0 for a null stream).
typedef int (*CHUNK_ROUTINE)(C_FILE_CHUNKED* stream, void* user);

struct S_CHUNK_DESCRIPTOR {
  enum { DATA = 1, ROUTINE = 2, CHECK_ID = 4, USER = 8 };
  uint32_t dwFlags = 0;
  // The id in the low 16 bits; a read with CHECK_ID leaves the whole expected header.
  uint32_t dwId = 0;
  uint32_t dwSize = 0;  // bytes of inline data
  void* lpData = nullptr;
  CHUNK_ROUTINE lpRoutine = nullptr;
  void* lpUser = nullptr;
};

class C_FILE_CHUNKED : public C_FILE_BASE {
 public:
  // Writing: writes the signature. Reading: reads and checks it (a wrong signature
  // fails the stream; a wrong version only warns). A file that cannot be opened
  // throws, as the file layer does.
  //
  // A named file is moved whole: read at once here and walked in memory, or built in
  // memory and written at once by Close. A save is some hundred thousand small fields,
  // and a system call for each, with a seek back for every chunk's size, costs far more
  // than the game's own work on them.
  explicit C_FILE_CHUNKED(const S_FILE_OPEN& descriptor);
  // Closes the base stream; writes nothing (see Close).
  ~C_FILE_CHUNKED() override;
  // A box with the caption "CHUNK FILE ERROR: <name>".
  void ShowError(const char* text) override;

  // A written stream gets its end marker here, once; a named file then receives what
  // was built, unless the stream failed. A write error throws.
  void Close();

  // Writes one chunk and returns 8 + its body's bytes; 0 when refused (a reserved id
  // with CHECK_ID, a missing routine, a full buffer, a routine whose count differs
  // from the bytes it wrote) or when the stream has already failed.
  int WriteChunk(S_CHUNK_DESCRIPTOR& descriptor);
  int WriteChunkBody(S_CHUNK_DESCRIPTOR& descriptor);
  // Reads one chunk into the inline block and/or through the routine; true when the
  // whole chunk was read as asked.
  bool ReadChunk(S_CHUNK_DESCRIPTOR& descriptor);
  bool ReadChunkBody(S_CHUNK_DESCRIPTOR& descriptor);
  // From the position, skips whole chunks of the current level until the one of the
  // descriptor's id (DATA must be set): 1 with the position at its header, else 0.
  // Reaching the end marker or the end of the container is not a failure.
  int SeekChunk(const S_CHUNK_DESCRIPTOR& descriptor);
  // Enters the chunk at the position without checking its id: 1, or 0 (failed).
  int ReadChunkHeader();
  // An open-ended chunk: the header and a placeholder size; EndChunk writes the size.
  int BeginChunk(const S_CHUNK_DESCRIPTOR& descriptor, int* sizePosition);
  void EndChunk(int size, int sizePosition);
  // Reads the end marker that closes the stream's last chunk; false (failed) when
  // something else is there.
  bool ReadEndMarker();

  // Raw bytes at the position, inside the chunk being read or written.
  bool ReadBytes(void* data, uint32_t size);
  bool WriteBytes(const void* data, uint32_t size);

  // Passes over what is left of the chunk being read, for a reader that keeps none of
  // it.
  bool SkipRestOfChunk();
  // The bytes of the chunk being read that lie past the position (0 outside a chunk
  // and when writing): a reader of a chunk whose newer writers append a block reads the
  // block only where one is there.
  uint64_t BytesLeftInChunk() {
    if (bWriting || bFailed || ChunkEnds.size() < 2) return 0;
    const uint64_t at = Position();
    return Limit() > at ? Limit() - at : 0;
  }

  // Marks the stream failed; the first failure shows its box.
  void Fail(const std::string& reason);
  bool Failed() const { return bFailed; }
  const std::string& Reason() const { return szReason; }
  bool IsWriting() const { return bWriting; }

 private:
  bool ReadU32(uint32_t& value);
  bool WriteU32(uint32_t value);
  // Where the innermost chunk being read ends (the stream's end outside chunks).
  uint64_t Limit() const { return ChunkEnds.back(); }
  uint64_t Position() { return static_cast<uint64_t>(Tell()); }

  // A named file being written: it receives the bytes at Close, and the base stream
  // writes to memory until then.
  void BuildInMemory();
  // Room for size more bytes at the position of a stream built in memory.
  void MakeRoom(uint32_t size);

  bool bWriting = false;
  bool bClosed = false;
  // A named file's bytes: the whole file read, or the stream being built.
  std::vector<uint8_t> Contents;
  // The file that receives the built stream at Close (null for other streams).
  FichierEcriture* lpTarget = nullptr;
  bool bFailed = false;
  std::string szReason;
  std::vector<uint64_t> ChunkEnds;
};
