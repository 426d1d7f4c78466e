// Save routines run on their own in memory: one routine as chunk 1 of a memory
// stream, written, then read back into an object.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "insects/InsectSave.h"
#include "platform/win/MessageBox.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "tests/support/TestSupport.h"
#include "world/WorldSave.h"

namespace memory_save {

// Where the routine's bytes begin in a saved stream: the signature, then chunk 1's header.
constexpr size_t kBody = CHUNK_SIGNATURE_SIZE + CHUNK_HEADER_SIZE;

// The whole stream: signature, the routine's chunk under that id and the end marker,
// in a buffer of that many bytes at most.
inline std::vector<BYTE> SaveChunk(uint32_t id, CHUNK_ROUTINE routine, void* object, size_t capacity = 1 << 16) {
  std::vector<BYTE> buffer(capacity);
  lpSaveLoad->Open(SAVELOAD_WRITE_MEMORY, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  const int bytes = lpSaveLoad->ChunkCall(static_cast<int>(id), routine, object);
  lpSaveLoad->lpCurrentFile->Close();
  EXPECT_FALSE(lpSaveLoad->lpCurrentFile->Failed()) << lpSaveLoad->lpCurrentFile->Reason();
  lpSaveLoad->Reset();
  buffer.resize(CHUNK_SIGNATURE_SIZE + static_cast<size_t>(bytes) + 4);
  return buffer;
}
inline std::vector<BYTE> Save(CHUNK_ROUTINE routine, void* object) { return SaveChunk(1, routine, object); }

// The routine's own bytes in a saved stream.
inline std::vector<BYTE> Body(const std::vector<BYTE>& stream) {
  return std::vector<BYTE>(stream.begin() + kBody, stream.end() - 4);
}

// Reads a stream back through the routine under that chunk id, then runs `after` (a
// relink) before the end marker is read: true when it was read whole and accepted.
inline bool LoadChunk(std::vector<BYTE> stream, uint32_t id, CHUNK_ROUTINE routine, void* object,
                      void (*after)() = nullptr) {
  lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
  lpSaveLoad->ChunkCall(static_cast<int>(id), routine, object);
  if (after) after();
  const bool read = !lpSaveLoad->lpCurrentFile->Failed() && lpSaveLoad->lpCurrentFile->ReadEndMarker();
  lpSaveLoad->Reset();
  return read;
}
inline bool Load(std::vector<BYTE> stream, CHUNK_ROUTINE routine, void* object) {
  return LoadChunk(std::move(stream), 1, routine, object);
}

inline void Put32(std::vector<BYTE>& stream, size_t bodyOffset, int32_t value) {
  std::memcpy(stream.data() + kBody + bodyOffset, &value, 4);
}
inline int32_t Get32(const std::vector<BYTE>& stream, size_t bodyOffset) {
  int32_t value;
  std::memcpy(&value, stream.data() + kBody + bodyOffset, 4);
  return value;
}

// The world objects' table under its own chunk id, as a saved game holds it; and its
// read followed by the relink, as the game's rows run them.
inline std::vector<BYTE> SaveWorldObjects() {
  return SaveChunk(CHUNK__ANIMALS, C_ALL_ANIMALS__SaveLoad, nullptr, 1 << 22);
}
inline bool LoadWorldObjects(std::vector<BYTE> stream) {
  return LoadChunk(std::move(stream), CHUNK__ANIMALS, C_ALL_ANIMALS__SaveLoad, nullptr, RelinkInsectsAfterLoad);
}

// A fresh save/load object in an empty data folder, no box shown yet.
class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ClosePackSAVELOAD();
    InitPackSAVELOAD();
    ClearMessageBoxRecords();
  }
  void TearDown() override {
    ClosePackSAVELOAD();
    ClearMessageBoxRecords();
  }
  TempDataFolder folder;
};

}  // namespace memory_save
