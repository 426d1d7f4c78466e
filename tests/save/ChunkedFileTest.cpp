/*
 * Exercises the chunked save stream in both directions, against memory buffers, named files and a
 * stream that only counts. Small helpers build the open requests and chunk descriptors, and one
 * routine, TwoChunks, both writes and reads a nested pair, so a save made by NestedStream can be
 * read back, overwritten at known offsets or cut short. A writer must be closed before its length
 * is taken, because Close adds the end marker. Failures show up as return values, as the stream's
 * Failed and Reason, and as recorded message boxes, which the fixture clears around each test so
 * that they can be counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/MessageBox.h"
#include "save/FileChunked.h"
#include "tests/support/TestSupport.h"

namespace {

// The request carries the vector's own storage, so the vector must outlive the stream and must not
// be resized before Close. Mode 1 writes and mode 0 reads. An empty vector gives a null pointer
// with size 0, which the cut-stream test uses at length 0.
S_FILE_OPEN MemoryOpen(std::vector<BYTE>& buffer, int mode) {
  S_FILE_OPEN d;
  d.dwFlags = S_FILE_OPEN::MEMORY_BUFFER;
  d.iMode = mode;
  d.lpBuffer = buffer.empty() ? nullptr : buffer.data();
  d.dwBufferSize = static_cast<DWORD>(buffer.size());
  return d;
}

// With neither MEMORY_BUFFER nor NAMED_FILE set, a writing stream has nowhere to put its bytes and
// only advances its count.
S_FILE_OPEN CountOpen() {
  S_FILE_OPEN d;
  d.iMode = 1;
  return d;
}

S_CHUNK_DESCRIPTOR Data(uint32_t id, void* data, uint32_t size) {
  S_CHUNK_DESCRIPTOR d;
  d.dwFlags = S_CHUNK_DESCRIPTOR::DATA | S_CHUNK_DESCRIPTOR::CHECK_ID;
  d.dwId = id;
  d.lpData = data;
  d.dwSize = size;
  return d;
}

// USER is set only when there is a pointer to pass, so a routine such as Miscounting, which
// ignores its second argument, is requested without it.
S_CHUNK_DESCRIPTOR Call(uint32_t id, CHUNK_ROUTINE routine, void* user = nullptr) {
  S_CHUNK_DESCRIPTOR d;
  d.dwFlags = S_CHUNK_DESCRIPTOR::ROUTINE | S_CHUNK_DESCRIPTOR::CHECK_ID | (user ? S_CHUNK_DESCRIPTOR::USER : 0);
  d.dwId = id;
  d.lpRoutine = routine;
  d.lpUser = user;
  return d;
}

// Two nested chunks of 10 and 20 bytes of data (ids 1 and 2), in both directions.
struct Pair {
  // Both members are byte arrays, so the struct has no padding and its 30 bytes can be compared
  // with one memcmp.
  BYTE a[10];
  BYTE b[20];
};
int TwoChunks(C_FILE_CHUNKED* f, void* user) {
  Pair* p = static_cast<Pair*>(user);
  S_CHUNK_DESCRIPTOR first = Data(1, p->a, sizeof p->a), second = Data(2, p->b, sizeof p->b);
  // A writing routine must return the bytes it wrote, nested headers included: (8 + 10) + (8 + 20)
  // = 46. When reading, the results are dropped and 0 is returned, so a failed inner read is known
  // only from the stream's own state.
  if (f->IsWriting()) return f->WriteChunk(first) + f->WriteChunk(second);
  f->ReadChunk(first);
  f->ReadChunk(second);
  return 0;
}

// Reads a little-endian word; the caller must leave four bytes from `at`. The top byte is widened
// to unsigned before its shift, since a value of 0x80 or more would otherwise be shifted into the
// sign bit of an int.
uint32_t U32At(const std::vector<BYTE>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// A memory save: signature, chunk 0 holding the two nested chunks, end marker.
std::vector<BYTE> NestedStream(Pair& values) {
  std::vector<BYTE> buffer(256);
  C_FILE_CHUNKED out(MemoryOpen(buffer, 1));
  S_CHUNK_DESCRIPTOR outer = Call(0, TwoChunks, &values);
  out.WriteChunk(outer);
  // Close comes before Tell so that the end marker is counted: 16 + 8 + 46 + 4 = 74 of the 256
  // bytes are kept. The vector is shrunk only once the stream has finished with it.
  out.Close();
  buffer.resize(static_cast<size_t>(out.Tell()));
  return buffer;
}

// The message box records outlive a single stream, so they are cleared on both sides of a test;
// otherwise a box from an earlier test would upset the exact counts checked here.
class ChunkedFile : public ::testing::Test {
 protected:
  void SetUp() override { ClearMessageBoxRecords(); }
  void TearDown() override { ClearMessageBoxRecords(); }
};

TEST_F(ChunkedFile, LayoutOfSignatureChunksAndEndMarker) {
  // The 0xEE fill makes skipped bytes visible: the zeros that pad the signature and version must
  // really be written, not merely be left over from a fresh buffer.
  std::vector<BYTE> buffer(64, 0xEE);
  {
    C_FILE_CHUNKED out(MemoryOpen(buffer, 1));
    S_CHUNK_DESCRIPTOR empty = Data(0x0200, nullptr, 0);
    EXPECT_EQ(out.WriteChunk(empty), 8);
    out.Close();
    EXPECT_EQ(out.Tell(), 16 + 8 + 4);
  }
  // The first 16 bytes are the signature and the version, each padded to 8. A chunk header is the
  // two magic bytes, a 16-bit id with its low byte first, and a 32-bit size. The end marker is the
  // magic with id 0xFFFF and no size, hence 4 bytes instead of 8.
  const BYTE expected[] = {'C', 'H', 'U',  'N',  'K',  'E',  'D', 0, 'V', '1', '.',  '0',  0,    0,
                           0,   0,   0x43, 0x4B, 0x00, 0x02, 0,   0, 0,   0,   0x43, 0x4B, 0xFF, 0xFF};
  ASSERT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + sizeof expected),
            std::vector<BYTE>(expected, expected + sizeof expected));
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

TEST_F(ChunkedFile, NestedChunksCountTheirHeaders) {
  Pair values{};
  std::vector<BYTE> stream = NestedStream(values);
  // The outer header stands at 16, so its size is at 20. The first inner header follows at 24,
  // where magic and id read as one word give the id in the high half: id 1 becomes 0x00014B43.
  EXPECT_EQ(U32At(stream, 20), 46u);  // 8 + 10 + 8 + 20
  EXPECT_EQ(U32At(stream, 24), 0x00014B43u);
  EXPECT_EQ(U32At(stream, 28), 10u);
  EXPECT_EQ(stream.size(), 16u + 8 + 46 + 4);
}

TEST_F(ChunkedFile, CountingStreamCountsWhatAFileWouldHold) {
  for (uint32_t body : {0u, 5u, 300u}) {
    // One byte more than the body keeps data() pointing at real storage when the body is 0 bytes
    // long.
    std::vector<BYTE> data(body + 1);
    C_FILE_CHUNKED count(CountOpen());
    S_CHUNK_DESCRIPTOR d = Data(7, data.data(), body);
    EXPECT_EQ(count.WriteChunk(d), static_cast<int>(8 + body));
    EXPECT_EQ(count.Tell(), static_cast<int>(16 + 8 + body)) << body;
    count.Close();
    EXPECT_EQ(count.Tell(), static_cast<int>(16 + 8 + body + 4)) << body;
  }
}

TEST_F(ChunkedFile, NestedChunksReadBackFromFileAndMemory) {
  Pair values;
  // The two ranges, 1 to 10 and 100 to 119, hold no zero and do not overlap, so neither an unread
  // field nor a swapped pair could pass the comparison.
  for (int i = 0; i < 10; ++i) values.a[i] = static_cast<BYTE>(i + 1);
  for (int i = 0; i < 20; ++i) values.b[i] = static_cast<BYTE>(100 + i);
  std::vector<BYTE> stream = NestedStream(values);

  TempDataFolder folder;
  folder.Write("nested.sav", std::string(stream.begin(), stream.end()));
  S_FILE_OPEN fromFile;
  fromFile.dwFlags = S_FILE_OPEN::NAMED_FILE;
  std::strcpy(fromFile.szName, "nested.sav");
  S_FILE_OPEN fromMemory = MemoryOpen(stream, 0);
  for (const S_FILE_OPEN* open : {&fromFile, &fromMemory}) {
    Pair read{};
    C_FILE_CHUNKED in(*open);
    S_CHUNK_DESCRIPTOR outer = Call(0, TwoChunks, &read);
    EXPECT_TRUE(in.ReadChunk(outer));
    // ReadChunk leaves the header word it read in dwId: id 0 in the high half and the magic 0x4B43
    // in the low half. The descriptor no longer holds the id that was asked for, so it is built
    // anew for each stream.
    EXPECT_EQ(outer.dwId, 0x4B43u);
    EXPECT_TRUE(in.ReadEndMarker());
    EXPECT_FALSE(in.Failed()) << in.Reason();
    EXPECT_EQ(std::memcmp(&read, &values, sizeof read), 0);
  }
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

TEST_F(ChunkedFile, ReservedIdsAreRefusedOnlyWithTheCheck) {
  // 0xFFFF is the id the end marker carries, so a chunk written under it could be taken for the
  // end of the stream. With CHECK_ID the write returns 0 and the position stays at 16, just after
  // the signature.
  for (uint32_t id : {0xFFFFu, 0xDA7Eu}) {
    std::vector<BYTE> buffer(64);
    C_FILE_CHUNKED out(MemoryOpen(buffer, 1));
    S_CHUNK_DESCRIPTOR checked = Data(id, nullptr, 0);
    EXPECT_EQ(out.WriteChunk(checked), 0);
    EXPECT_TRUE(out.Failed());
    EXPECT_EQ(out.Tell(), 16) << "nothing written";

    C_FILE_CHUNKED unchecked(MemoryOpen(buffer, 1));
    S_CHUNK_DESCRIPTOR plain = checked;
    plain.dwFlags = S_CHUNK_DESCRIPTOR::DATA;
    EXPECT_EQ(unchecked.WriteChunk(plain), 8);
  }
}

// Writes 4 bytes but reports 3, to provoke the check of a routine's result against what really
// went into the stream.
int Miscounting(C_FILE_CHUNKED* f, void*) {
  BYTE four[4] = {};
  f->WriteBytes(four, 4);
  return 3;
}

TEST_F(ChunkedFile, WritingFailuresAreResults) {
  // A routine that misreports its bytes would leave a size no reader can follow.
  std::vector<BYTE> buffer(64);
  C_FILE_CHUNKED out(MemoryOpen(buffer, 1));
  S_CHUNK_DESCRIPTOR miscount = Call(3, Miscounting);
  EXPECT_EQ(out.WriteChunk(miscount), 0);
  EXPECT_TRUE(out.Failed());

  // A buffer too small for the chunk.
  std::vector<BYTE> small(20);
  // After the 16-byte signature only 4 of the 20 bytes are left, while the chunk needs 8 for its
  // header and 8 for its data.
  C_FILE_CHUNKED tight(MemoryOpen(small, 1));
  BYTE data[8] = {};
  S_CHUNK_DESCRIPTOR d = Data(3, data, sizeof data);
  EXPECT_EQ(tight.WriteChunk(d), 0);
  EXPECT_TRUE(tight.Failed());

  S_CHUNK_DESCRIPTOR noRoutine = Call(3, nullptr);
  C_FILE_CHUNKED third(MemoryOpen(buffer, 1));
  EXPECT_EQ(third.WriteChunk(noRoutine), 0);
  EXPECT_TRUE(third.Failed());
  EXPECT_EQ(GetMessageBoxRecords().size(), 3u) << "one box for each failed stream";
}

// Two nested chunks, then one of 300,000 bytes: more than any first guess of a
// buffer's size.
int WriteSample(C_FILE_CHUNKED& out, Pair& values, std::vector<BYTE>& large) {
  S_CHUNK_DESCRIPTOR outer = Call(0, TwoChunks, &values);
  S_CHUNK_DESCRIPTOR big = Data(5, large.data(), static_cast<uint32_t>(large.size()));
  return out.WriteChunk(outer) + out.WriteChunk(big);
}

// A named file is built in memory and written at Close: it holds the bytes a memory
// stream holds, its former self stays until the stream is committed, and a stream
// that failed leaves the former file as it was and nothing beside it.
TEST_F(ChunkedFile, ANamedFileIsWrittenWholeAtCloseWithTheBytesOfAMemoryStream) {
  Pair values;
  for (int i = 0; i < 10; ++i) values.a[i] = static_cast<BYTE>(i + 1);
  for (int i = 0; i < 20; ++i) values.b[i] = static_cast<BYTE>(100 + i);
  std::vector<BYTE> large(300000);
  // Adding i / 251 keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256 is
  // 1792 + 1, which is 1 as a BYTE. A block copied to the wrong place would therefore be noticed.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<BYTE>(i * 7 + i / 251);
  std::vector<BYTE> memory(large.size() + 256);
  {
    C_FILE_CHUNKED out(MemoryOpen(memory, 1));
    EXPECT_EQ(WriteSample(out, values, large), 8 + 46 + 8 + 300000);
    out.Close();
    memory.resize(static_cast<size_t>(out.Tell()));
  }
  TempDataFolder folder;
  folder.Write("game.sav", "former");
  S_FILE_OPEN d;
  d.dwFlags = S_FILE_OPEN::NAMED_FILE | S_FILE_OPEN::REPLACE_WHOLE;
  d.iMode = 1;
  std::strcpy(d.szName, "game.sav");
  {
    C_FILE_CHUNKED out(d);
    EXPECT_EQ(WriteSample(out, values, large), 8 + 46 + 8 + 300000);
    out.Close();
    EXPECT_FALSE(out.Failed()) << out.Reason();
    // Close alone does not touch the existing file. It is replaced only by Commit, so a caller
    // that stops between the two still has its former save.
    EXPECT_EQ(folder.Read("game.sav"), "former");
    out.Commit();
  }
  const std::string written = folder.Read("game.sav");
  // The strings are compared inside EXPECT_TRUE so that a mismatch reports a size instead of
  // printing 300,000 bytes.
  EXPECT_TRUE(written == std::string(memory.begin(), memory.end())) << written.size() << " bytes";
  {
    // The scope ends the failed stream before the folder is examined, so the check for leftover
    // temporary files also covers what its destructor does.
    C_FILE_CHUNKED out(d);
    S_CHUNK_DESCRIPTOR miscount = Call(3, Miscounting);
    EXPECT_EQ(out.WriteChunk(miscount), 0);
    out.Close();
    EXPECT_TRUE(out.Failed());
  }
  EXPECT_TRUE(folder.Read("game.sav") == written);
  EXPECT_TRUE(TemporaryFilesIn(folder.Path()).empty());
  ClearMessageBoxRecords();

  // Read back whole from the file.
  S_FILE_OPEN in;
  in.dwFlags = S_FILE_OPEN::NAMED_FILE;
  std::strcpy(in.szName, "game.sav");
  C_FILE_CHUNKED back(in);
  Pair read{};
  std::vector<BYTE> readLarge(large.size());
  S_CHUNK_DESCRIPTOR outer = Call(0, TwoChunks, &read);
  S_CHUNK_DESCRIPTOR big = Data(5, readLarge.data(), static_cast<uint32_t>(readLarge.size()));
  EXPECT_TRUE(back.ReadChunk(outer));
  EXPECT_TRUE(back.ReadChunk(big));
  EXPECT_TRUE(back.ReadEndMarker());
  EXPECT_EQ(std::memcmp(&read, &values, sizeof read), 0);
  EXPECT_TRUE(readLarge == large);
}

TEST_F(ChunkedFile, SeekSkipsWholeChunksOfTheLevel) {
  Pair values{};
  values.b[0] = 42;
  std::vector<BYTE> stream = NestedStream(values);
  C_FILE_CHUNKED in(MemoryOpen(stream, 0));
  S_CHUNK_DESCRIPTOR outer;
  outer.dwFlags = S_CHUNK_DESCRIPTOR::DATA;
  outer.dwId = 0;
  // Seeking stops in front of the header, not behind it, so the position stays at 16 and the chunk
  // can still be read or entered.
  EXPECT_EQ(in.SeekChunk(outer), 1);
  EXPECT_EQ(in.Tell(), 16) << "the first chunk is found where it stands";
  // Reading the header enters chunk 0, and later searches then run among its nested chunks.
  // Looking for id 2 passes over chunk 1 whole, its 8-byte header and 10 bytes of data, and stops
  // at 42.
  EXPECT_EQ(in.ReadChunkHeader(), 1);
  S_CHUNK_DESCRIPTOR second = outer;
  second.dwId = 2;
  EXPECT_EQ(in.SeekChunk(second), 1);
  EXPECT_EQ(in.Tell(), 16 + 8 + 8 + 10);
  BYTE b[20] = {};
  S_CHUNK_DESCRIPTOR read = Data(2, b, sizeof b);
  EXPECT_TRUE(in.ReadChunk(read));
  EXPECT_EQ(b[0], 42);
  // Nothing more inside chunk 0: the search ends without failing.
  S_CHUNK_DESCRIPTOR absent = outer;
  absent.dwId = 9;
  EXPECT_EQ(in.SeekChunk(absent), 0);
  EXPECT_FALSE(in.Failed());
  // A request without inline data finds nothing.
  S_CHUNK_DESCRIPTOR none;
  EXPECT_EQ(in.SeekChunk(none), 0);
}

TEST_F(ChunkedFile, BadSignatureFailsWithOneBoxAndVersionOnlyWarns) {
  Pair values{};
  std::vector<BYTE> stream = NestedStream(values);
  std::vector<BYTE> badSignature = stream;
  badSignature[0] = 'X';
  {
    S_FILE_OPEN d = MemoryOpen(badSignature, 0);
    std::strcpy(d.szName, "x");
    C_FILE_CHUNKED in(d);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.Reason(), "Probleme Fichier non File-Chunked!\n");
    Pair read{};
    S_CHUNK_DESCRIPTOR outer = Call(0, TwoChunks, &read);
    // A stream that failed on opening refuses later reads without reporting again, which is why a
    // single box is expected below.
    EXPECT_FALSE(in.ReadChunk(outer));
  }
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_EQ(GetMessageBoxRecords()[0].text, "Probleme Fichier non File-Chunked!\n");
  ClearMessageBoxRecords();

  std::vector<BYTE> oldVersion = stream;
  // Byte 9 is the digit after the 'V', so the stream now claims V0.0. That raises a box but does
  // not stop the chunks from being read.
  oldVersion[9] = '0';
  C_FILE_CHUNKED in(MemoryOpen(oldVersion, 0));
  Pair read{};
  S_CHUNK_DESCRIPTOR outer = Call(0, TwoChunks, &read);
  EXPECT_TRUE(in.ReadChunk(outer));
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_EQ(GetMessageBoxRecords()[0].text,
            "Probleme Mauvaise version de fichier, le fichier charge est plus ancien!\n");
}

// Each broken stream fails the read, names its reason, and moves no byte of it into
// the destination after the failure.
TEST_F(ChunkedFile, BrokenStreamsFailTheRead) {
  Pair values{};
  std::memset(values.b, 7, sizeof values.b);
  const std::vector<BYTE> good = NestedStream(values);
  // In a good stream the outer header is at 16, the first inner header at 24 with its data from
  // 32, and the second inner header at 42. An inner size of 40 would run from 32 to 72, past the
  // end of the outer chunk at 24 + 46 = 70.
  struct Case {
    const char* name;
    size_t at;       // where the bytes are changed
    uint32_t value;  // the u32 put there
  } cases[] = {
      {"wrong outer id", 16, 0x00054B43u},
      {"outer size past the end", 20, 1000u},
      {"inner size past its chunk", 28, 40u},
      {"inner size short of its data", 28, 4u},
      {"second chunk's id", 16 + 8 + 8 + 10, 0x00034B43u},
      {"end marker instead of the second chunk", 16 + 8 + 8 + 10, 0xFFFF4B43u},
      {"no chunk magic", 16 + 8 + 8 + 10, 0x12345678u},
  };
  for (const Case& c : cases) {
    ClearMessageBoxRecords();
    std::vector<BYTE> stream = good;
    for (int i = 0; i < 4; ++i) stream[c.at + i] = static_cast<BYTE>(c.value >> (8 * i));
    C_FILE_CHUNKED in(MemoryOpen(stream, 0));
    Pair read{};
    S_CHUNK_DESCRIPTOR outer = Call(0, TwoChunks, &read);
    // The end marker is tried only if the chunk was read. TwoChunks returns 0 whatever its inner
    // reads did, so the failure has to come from the stream itself.
    EXPECT_FALSE(in.ReadChunk(outer) && in.ReadEndMarker()) << c.name;
    EXPECT_TRUE(in.Failed()) << c.name;
    EXPECT_FALSE(in.Reason().empty()) << c.name;
    EXPECT_EQ(GetMessageBoxRecords().size(), 1u) << c.name;
    // The good stream holds 7 throughout b and `read` starts as zeros, so a 7 here would mean that
    // data was delivered after the fault.
    EXPECT_NE(read.b[0], 7) << c.name << ": the second chunk was not read";
  }
}

TEST_F(ChunkedFile, CutStreamsFailAtEveryLength) {
  Pair values{};
  const std::vector<BYTE> good = NestedStream(values);
  for (size_t length = 0; length < good.size(); ++length) {
    ClearMessageBoxRecords();
    std::vector<BYTE> cut(good.begin(), good.begin() + length);
    C_FILE_CHUNKED in(MemoryOpen(cut, 0));
    Pair read{};
    S_CHUNK_DESCRIPTOR outer = Call(0, TwoChunks, &read);
    bool ok = in.ReadChunk(outer);
    // ReadEndMarker stands before && so that it is called even after a failed read, which shows
    // that a second attempt adds no box. For lengths 70 to 73 the chunk is whole and only the
    // marker is cut.
    ok = in.ReadEndMarker() && ok;
    EXPECT_FALSE(ok) << length;
    EXPECT_EQ(GetMessageBoxRecords().size(), 1u) << length;
  }
}

}  // namespace
