/*
 * Takes the engine's file callbacks through open, read and close for each source of bytes: blocks
 * in memory, the texture lookup, a file on disk and a pack. Global settings choose the source, so
 * the tests put the memory pointers and the pack mode back when done.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/EngineFile.h"
#include "core/Fichier.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds a block: four bytes of length, lowest first, four zero bytes, then the data.
std::string Block(const std::string& bytes) {
  std::string b(8, '\0');
  uint32_t n = static_cast<uint32_t>(bytes.size());
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(n >> (8 * i));
  return b + bytes;
}

TEST(EngineFile, MemorySourceHandsOutItsBlocksInTurn) {
  std::string mem = Block(std::string(12, 'a')) + Block(std::string(20, 'b'));
  lpEngineMemorySource = reinterpret_cast<const BYTE*>(mem.data());
  lpEngineMemorySourceEnd = lpEngineMemorySource + mem.size();
  S_ENGINE_FILE* r = Open_File("", "rb");
  BYTE* bytes = nullptr;
  DWORD size = 0;
  ASSERT_EQ(Read_File(r, &bytes, &size), 1);
  EXPECT_EQ(size, 12u);
  // The result points into the source itself, just behind the 8-byte header.
  EXPECT_EQ(bytes, lpEngineMemorySource + 8);
  ASSERT_EQ(Read_File(r, &bytes, &size), 1);
  EXPECT_EQ(size, 20u);
  // The first block takes 8 + 12 = 20 bytes, then comes the second header.
  EXPECT_EQ(bytes, lpEngineMemorySource + 20 + 8);
  Close_File(r);

  // A block that claims more than the source holds is refused.
  std::string bad = Block("abc");
  // Claims 100 bytes where 3 follow.
  bad[0] = 100;
  lpEngineMemorySource = reinterpret_cast<const BYTE*>(bad.data());
  lpEngineMemorySourceEnd = lpEngineMemorySource + bad.size();
  r = Open_File("", "rb");
  EXPECT_EQ(Read_File(r, &bytes, &size), 0);  // the record is freed
  lpEngineMemorySource = lpEngineMemorySourceEnd = nullptr;
}

// The texture files as the cache would hand them: these bytes, or none.
struct FakeTextureSource : IDMFSource {
  BYTE* GetDMFData(const char*, DWORD*) override { return bytes; }
  BYTE* bytes = nullptr;
};

TEST(EngineFile, TexturesComeFromTheCacheOnly) {
  TempDataFolder folder;  // empty: nothing on disk
  static BYTE pixels[4] = {1, 2, 3, 4};
  FakeTextureSource source;
  cScopedService<IDMFSource> installed(DMFSource, &source);
  source.bytes = pixels;
  S_ENGINE_FILE* r = Open_File("dmf\\Sol.dmf", "rb");
  BYTE* bytes = nullptr;
  // An arbitrary mark: the texture reader must leave the size untouched.
  DWORD size = 77;
  ASSERT_EQ(Read_File(r, &bytes, &size), 1);
  EXPECT_EQ(bytes, pixels);
  EXPECT_EQ(size, 77u);
  Close_File(r);
  source.bytes = nullptr;
  EXPECT_THROW(Open_File("dmf\\Sol.DMF", "rb"), const char*);
}

TEST(EngineFile, FilesAreReadWholeOrFromThePackInTurn) {
  TempDataFolder folder;
  folder.Write("MODELS/Ant.o3d", "model bytes");
  S_ENGINE_FILE* r = Open_File(".\\models\\ANT.O3D", "rb");
  BYTE* bytes = nullptr;
  DWORD size = 0;
  ASSERT_EQ(Read_File(r, &bytes, &size), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), "model bytes");
  Close_File(r);
  EXPECT_THROW(Open_File(".\\models\\NONE.O3D", "rb"), const char*);

  // The explicit 13 keeps the zero bytes in the string: 8 of header, 5 of data.
  std::string pack = Block("first") + Block("second!") + std::string("\x40\0\0\0\0\0\0\0short", 13);
  folder.Write("MODELS/PACK.MKP", pack);
  Fichier f(".\\MODELS\\PACK.MKP");
  // From here on the name given to Open_File no longer matters; each read takes the next block
  // from this handle.
  SetPackedFileMode(true, f.hFile);
  const char* expected[] = {"first", "second!"};
  for (const char* e : expected) {
    r = Open_File("ignored", "rb");
    ASSERT_EQ(Read_File(r, &bytes, &size), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), e);
    Close_File(r);
  }
  r = Open_File("ignored", "rb");
  EXPECT_EQ(Read_File(r, &bytes, &size), 0);  // announces 64 bytes, holds 5
  // Left on, the mode would send later opens to a handle that closes with f.
  SetPackedFileMode(false, INVALID_HANDLE_VALUE);
  EXPECT_EQ(f.bOpen, 1);  // the pack's handle stays with its reader
}

}  // namespace
