// Runs one save/load routine as one chunk of a memory stream: counted, written, and
// read back into an object, as a camp's routine runs it inside a saved game.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "save/FileChunked.h"
#include "save/SaveLoad.h"

namespace save_chunk {

enum { CHUNK_ID = 0xCCCC, SIGNATURE = 16, HEADER = 8 };

// The save/load object for one test.
struct Scope {
  Scope() { InitPackSAVELOAD(); }
  ~Scope() { ClosePackSAVELOAD(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

// The whole stream: signature, the chunk, end marker; `counted` receives the count.
inline std::vector<BYTE> Save(CHUNK_ROUTINE routine, void* object, int* counted = nullptr) {
  lpSaveLoad->Open(SAVELOAD_COUNT, nullptr);
  const int bytes = lpSaveLoad->ChunkCall(CHUNK_ID, routine, object);
  lpSaveLoad->Reset();
  if (counted) *counted = bytes;
  std::vector<BYTE> buffer(static_cast<size_t>(bytes) + 200);
  lpSaveLoad->Open(SAVELOAD_WRITE_MEMORY, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  lpSaveLoad->ChunkCall(CHUNK_ID, routine, object);
  lpSaveLoad->lpCurrentFile->Close();
  lpSaveLoad->Reset();
  return buffer;
}

// Empty when the load went through, else the stream's reason.
inline std::string Load(std::vector<BYTE> buffer, CHUNK_ROUTINE routine, void* object) {
  lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  lpSaveLoad->ChunkCall(CHUNK_ID, routine, object);
  const bool failed = lpSaveLoad->lpCurrentFile->Failed();
  std::string reason = failed ? lpSaveLoad->lpCurrentFile->Reason() : "";
  if (failed && reason.empty()) reason = "failed";
  lpSaveLoad->Reset();
  return reason;
}

// The 32-bit value at offset o of the chunk's body.
inline int32_t Body32(const std::vector<BYTE>& buffer, size_t o) {
  const BYTE* p = buffer.data() + SIGNATURE + HEADER + o;
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}
inline void SetBody32(std::vector<BYTE>& buffer, size_t o, int32_t v) {
  BYTE* p = buffer.data() + SIGNATURE + HEADER + o;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(static_cast<uint32_t>(v) >> (8 * i));
}

// The size the chunk's header gives its body.
inline size_t BodySize(const std::vector<BYTE>& buffer) {
  const BYTE* p = buffer.data() + SIGNATURE + 4;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<size_t>(p[3]) << 24;
}

// The stream with the chunk's body cut to its first `keep` bytes.
inline std::vector<BYTE> CutBody(const std::vector<BYTE>& buffer, size_t keep) {
  std::vector<BYTE> cut(buffer.begin(), buffer.begin() + SIGNATURE + HEADER + static_cast<std::ptrdiff_t>(keep));
  cut.resize(cut.size() + 200);
  for (int i = 0; i < 4; ++i) cut[SIGNATURE + 4 + i] = static_cast<BYTE>(keep >> (8 * i));
  return cut;
}

}  // namespace save_chunk
