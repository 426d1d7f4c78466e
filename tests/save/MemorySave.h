// Save routines run on their own in memory: one routine as chunk 1 of a memory
// stream, written, then read back into an object.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win/MessageBox.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "tests/support/TestSupport.h"

namespace memory_save {

// Where the routine's bytes begin in a saved stream: the signature, then chunk 1's header.
constexpr size_t kBody = CHUNK_SIGNATURE_SIZE + CHUNK_HEADER_SIZE;

// The whole stream: signature, chunk 1 and the end marker.
inline std::vector<BYTE> Save(CHUNK_ROUTINE routine, void* object) {
  std::vector<BYTE> buffer(1 << 16);
  lpSaveLoad->Open(SAVELOAD_WRITE_MEMORY, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  const int bytes = lpSaveLoad->ChunkCall(1, routine, object);
  lpSaveLoad->lpCurrentFile->Close();
  EXPECT_FALSE(lpSaveLoad->lpCurrentFile->Failed()) << lpSaveLoad->lpCurrentFile->Reason();
  lpSaveLoad->Reset();
  buffer.resize(CHUNK_SIGNATURE_SIZE + static_cast<size_t>(bytes) + 4);
  return buffer;
}

// The routine's own bytes in a saved stream.
inline std::vector<BYTE> Body(const std::vector<BYTE>& stream) {
  return std::vector<BYTE>(stream.begin() + kBody, stream.end() - 4);
}

// Reads a stream back through the routine: true when it was read whole and accepted.
inline bool Load(std::vector<BYTE> stream, CHUNK_ROUTINE routine, void* object) {
  lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
  lpSaveLoad->ChunkCall(1, routine, object);
  const bool read = !lpSaveLoad->lpCurrentFile->Failed() && lpSaveLoad->lpCurrentFile->ReadEndMarker();
  lpSaveLoad->Reset();
  return read;
}

inline void Put32(std::vector<BYTE>& stream, size_t bodyOffset, int32_t value) {
  std::memcpy(stream.data() + kBody + bodyOffset, &value, 4);
}
inline int32_t Get32(const std::vector<BYTE>& stream, size_t bodyOffset) {
  int32_t value;
  std::memcpy(&value, stream.data() + kBody + bodyOffset, 4);
  return value;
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
