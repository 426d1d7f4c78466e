/*
 * Builds packed files in memory and checks what C_FILE_PACKED and the buffer helpers make of them.
 * Test contents go through Compress, PackedFile puts a 124-byte header before the stream, and the
 * result is read back either from a file in a temporary folder or straight from a memory buffer.
 * Unpack must return the same bytes, or a null buffer, size 0 and one message box. The message box
 * records are shared by all tests, so each test that counts them clears them first and leaves them
 * empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/FilePacked.h"
#include "platform/win/MessageBox.h"
#include "tests/support/TestSupport.h"

namespace {

// Writes v low byte first whatever the byte order of the host: 0x01020304 becomes 04 03 02 01. The
// string must already reach at + 4, since bytes are replaced and not appended.
void PutU32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A save-like buffer: chunk tags, counts and text, 100 KB.
std::string SaveContents() {
  std::string s;
  // The loop ends with the first chunk that reaches 100000 bytes, so the size is a little above
  // that. There is no random input: two calls give equal strings.
  for (int i = 0; s.size() < 100000; ++i) {
    s += "CHUNK";
    s.push_back(static_cast<char>(i & 0xFF));
    s.push_back(static_cast<char>((i * 7) >> 3));
    // 37 and 1001 share no factor, so the group numbers take 1001 different values before they
    // repeat: 0, 37, 74, and at i = 28, 1036 % 1001 = 35.
    s += "group " + std::to_string(i * 37 % 1001) + ";";
  }
  return s;
}

std::string Compress(const std::string& contents) {
  // The room is 1.2 times the contents plus 1024 bytes, so empty contents still get 1024. The
  // variable goes in as the capacity and comes back as the stream length, which the resize below
  // depends on.
  DWORD size = static_cast<DWORD>(contents.size() * 12 / 10 + 1024);
  std::string out(size, '\0');
  EXPECT_TRUE(CompressBuffer(reinterpret_cast<const BYTE*>(contents.data()), static_cast<DWORD>(contents.size()),
                             reinterpret_cast<BYTE*>(out.data()), &size));
  out.resize(size);
  return out;
}

std::string PackedFile(const std::string& contents, const char* version = "V1.0") {
  std::string stream = Compress(contents);
  // Zero filling ends the version text at offset 16 and leaves the bytes not set below at 0. The
  // stream length goes to offset 32, the contents length to 36, and the stream itself starts at
  // 124.
  std::string file(124, '\0');
  std::memcpy(file.data(), "PACKED", 6);
  std::memcpy(file.data() + 16, version, std::strlen(version));
  PutU32(file, 32, static_cast<uint32_t>(stream.size()));
  PutU32(file, 36, static_cast<uint32_t>(contents.size()));
  return file + stream;
}

S_FILE_OPEN ReadFileDescriptor(const char* name) {
  S_FILE_OPEN d;
  d.dwFlags = S_FILE_OPEN::NAMED_FILE;
  std::strcpy(d.szName, name);
  return d;
}

TEST(PackedFile, RoundTripOfASaveFromFileAndMemory) {
  TempDataFolder folder;
  const std::string contents = SaveContents();
  std::string packed = PackedFile(contents);
  // Shows that the contents were really compressed, as a stream that merely stored them would also
  // survive the round trip.
  EXPECT_LT(packed.size(), contents.size() / 2);
  folder.Write("SAVEGAME/Bob/Game1.SAV", packed);
  ClearMessageBoxRecords();
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "file" : "memory");
    S_FILE_OPEN d = ReadFileDescriptor(".\\SAVEGAME\\Bob\\Game1.SAV");
    if (kind == 1) {
      d = S_FILE_OPEN{};
      d.dwFlags = S_FILE_OPEN::MEMORY_BUFFER;
      // The descriptor points into packed, which is declared outside the loop and so outlives p.
      d.lpBuffer = reinterpret_cast<BYTE*>(packed.data());
      d.dwBufferSize = static_cast<DWORD>(packed.size());
    }
    C_FILE_PACKED p(d);
    ASSERT_EQ(p.IsPacked(), 1);
    EXPECT_EQ(p.Tell(), 0);  // rewound after the header check
    S_FILE_IO out{};
    ASSERT_TRUE(p.Unpack(out));
    ASSERT_EQ(out.dwSize, contents.size());
    EXPECT_EQ(std::memcmp(out.lpBuffer, contents.data(), contents.size()), 0);
  }
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

TEST(PackedFile, PlainSaveIsNotPackedAndOldVersionStillLoads) {
  TempDataFolder folder;
  // The explicit length 12 keeps the five zeros after the seven letters. At 212 bytes the file is
  // longer than a packed header, so its content and not its length makes IsPacked answer 0.
  folder.Write("PLAIN.SAV", std::string("CHUNKED\0\0\0\0\0", 12) + std::string(200, 'x'));
  folder.Write("OLD.SAV", PackedFile("old contents", "V0.9"));
  folder.Write("EMPTY.SAV", PackedFile(""));
  ClearMessageBoxRecords();
  {
    C_FILE_PACKED p(ReadFileDescriptor(".\\PLAIN.SAV"));
    EXPECT_EQ(p.IsPacked(), 0);
  }
  EXPECT_TRUE(GetMessageBoxRecords().empty());
  {
    C_FILE_PACKED p(ReadFileDescriptor(".\\OLD.SAV"));
    // The version box is already there before Unpack is called, so the constructor raises it; it
    // is a warning only, and the contents still unpack.
    ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
    EXPECT_EQ(GetMessageBoxRecords()[0].text,
              "Probleme Mauvaise version de fichier, le fichier charge est plus ancien!\n");
    EXPECT_EQ(GetMessageBoxRecords()[0].caption, "PACKED FILE ERROR: .\\OLD.SAV");
    S_FILE_IO out{};
    ASSERT_TRUE(p.Unpack(out));
    EXPECT_EQ(std::string(static_cast<char*>(out.lpBuffer), out.dwSize), "old contents");
  }
  {
    C_FILE_PACKED p(ReadFileDescriptor(".\\EMPTY.SAV"));
    S_FILE_IO out{};
    ASSERT_TRUE(p.Unpack(out));
    EXPECT_EQ(out.dwSize, 0u);
    // Empty contents give a real buffer of size 0, so a null buffer keeps its meaning of a refused
    // file.
    EXPECT_NE(out.lpBuffer, nullptr);
  }
  ClearMessageBoxRecords();
}

// Broken packed files are refused with the packed-file box, never read past their
// end nor given what a forged header asks for.
TEST(PackedFile, TruncatedAndForgedFilesAreRefused) {
  const std::string contents = SaveContents();
  const std::string good = PackedFile(contents);
  const uint32_t stream = static_cast<uint32_t>(good.size() - 124);
  struct Case {
    const char* what;
    std::string file;
  };
  std::vector<Case> cases = {
      {"header cut", good.substr(0, 60)},
      {"stream cut", good.substr(0, good.size() - 10)},
      {"one byte short", good.substr(0, good.size() - 1)},
  };
  // Each call starts from a fresh copy of the good file, so a case has one wrong header field and
  // no other.
  auto forged = [&](const char* what, size_t at, uint32_t v) {
    std::string f = good;
    PutU32(f, at, v);
    cases.push_back({what, f});
  };
  forged("compressed size beyond the file", 32, 0xFFFFFFF0u);
  forged("compressed size one too many", 32, stream + 1);
  forged("uncompressed size absurd", 36, 0xFFFFFFFFu);
  forged("uncompressed size one too many", 36, static_cast<uint32_t>(contents.size() + 1));
  forged("uncompressed size one too few", 36, static_cast<uint32_t>(contents.size() - 1));
  std::string damaged = good;
  // Changes one byte in the middle of the stream and leaves both sizes right, so only the
  // unpacking itself can notice.
  damaged[124 + stream / 2] ^= 0x55;
  cases.push_back({"damaged stream", damaged});
  std::string garbage = good.substr(0, 124) + std::string(stream, '\x7F');
  cases.push_back({"not a zlib stream", garbage});

  TempDataFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("BAD.SAV", c.file);
    ClearMessageBoxRecords();
    C_FILE_PACKED p(ReadFileDescriptor(".\\BAD.SAV"));
    // Even the file cut at 60 bytes counts as packed, so a caller goes on to Unpack and does not
    // take it for a plain save.
    ASSERT_EQ(p.IsPacked(), 1);
    // Starts with a size and a pointer that are not zero, so the checks below prove that Unpack
    // clears both on failure.
    S_FILE_IO out{1, &out};
    EXPECT_FALSE(p.Unpack(out));
    EXPECT_EQ(out.dwSize, 0u);
    EXPECT_EQ(out.lpBuffer, nullptr);
    ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
    EXPECT_EQ(GetMessageBoxRecords()[0].caption, "PACKED FILE ERROR: .\\BAD.SAV");
  }
  ClearMessageBoxRecords();
}

TEST(PackedFile, BufferHelpersCheckSizes) {
  const std::string contents = SaveContents();
  const std::string stream = Compress(contents);
  // One byte more than the contents, so that the call with n + 1 stays inside the vector.
  std::vector<BYTE> out(contents.size() + 1);
  const auto* src = reinterpret_cast<const BYTE*>(stream.data());
  const DWORD len = static_cast<DWORD>(stream.size());
  const DWORD n = static_cast<DWORD>(contents.size());
  EXPECT_TRUE(UncompressBuffer(src, len, out.data(), n));
  EXPECT_EQ(std::memcmp(out.data(), contents.data(), n), 0);
  // The stated size must match exactly: one more and one less are both refused, and so is a stream
  // without its last byte.
  EXPECT_FALSE(UncompressBuffer(src, len, out.data(), n + 1));
  EXPECT_FALSE(UncompressBuffer(src, len, out.data(), n - 1));
  EXPECT_FALSE(UncompressBuffer(src, len - 1, out.data(), n));

  // One byte less than the same contents needed above, the largest buffer that must still fail.
  std::vector<BYTE> small(stream.size() - 1);
  DWORD size = static_cast<DWORD>(small.size());
  EXPECT_FALSE(CompressBuffer(reinterpret_cast<const BYTE*>(contents.data()), n, small.data(), &size));
}

}  // namespace
