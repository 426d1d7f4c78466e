/*
 * Checks reading and writing through the file classes: Fichier, FichierEcriture, cFile and
 * C_FILE_BASE, along with the helper ReadWholeFile. Each test first builds a TempDataFolder, puts
 * its files there, and then opens them by relative paths with backslashes. Most checks concern the
 * edges: short reads, seeks, missing files and full buffers. Failures are reported in different
 * ways, by a thrown text, a flag, a null pointer or a message box, and the tests fix which one
 * applies where.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Fichier.h"
#include "core/File.h"
#include "core/FileBase.h"
#include "platform/win/MessageBox.h"
#include "tests/support/TestSupport.h"

namespace {

// Each character shows its own offset, counting on from 9 with A as 10, so an expected text tells
// where a read began: "GHIJ" starts at 16.
const std::string kDigits = "0123456789ABCDEFGHIJ";  // 20 bytes

TEST(Fichier, ReadsSeeksAndReportsShortReads) {
  TempDataFolder folder;
  folder.Write("DTA/Objects.dta", kDigits);
  Fichier f(".\\dta\\OBJECTS.DTA");  // any letter case, backslashes
  ASSERT_EQ(f.bOpen, 1);
  EXPECT_EQ(f.GetSize(), 20u);
  char buf[32] = {};
  f.Lecture(buf, 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  // The second argument is the origin: 0 the start, 1 the current position, 2 the end. After four
  // bytes read, 4 + 6 gives 10; from the end, 20 - 2 gives 18.
  EXPECT_EQ(f.SetPosition(6, 1), 10u);
  EXPECT_EQ(f.SetPosition(-2, 2), 18u);
  EXPECT_EQ(f.Lecture2(buf, 10), 2u);  // only two bytes left
  EXPECT_EQ(std::string(buf, 2), "IJ");
  // At the end of the file Lecture2 reports 0 without throwing. Lecture is the strict form: from
  // 15 only five bytes remain, so asking for ten throws.
  EXPECT_EQ(f.Lecture2(buf, 10), 0u);
  f.SetPosition(15, 0);
  EXPECT_THROW(f.Lecture(buf, 10), const char*);  // a short read is an error
  EXPECT_THROW(f.SetPosition(-100, 0), const char*);
  f.Close();
  EXPECT_EQ(f.bOpen, 0);
}

TEST(Fichier, MissingFileThrowsOrReportsAndTriesTheAlternatePrefix) {
  TempDataFolder folder;
  folder.Write("CD/DTA/PLANTS.DTA", "plants");
  // The file exists only under CD and no prefix is set yet, so the constructor throws. With true
  // as third argument the same failure just leaves bOpen at 0.
  EXPECT_THROW(Fichier f(".\\DTA\\PLANTS.DTA"), const char*);
  {
    Fichier quiet(".\\DTA\\PLANTS.DTA", FILE_FLAG_SEQUENTIAL_SCAN, true);
    EXPECT_EQ(quiet.bOpen, 0);
  }
  const char prefix[] = "CD\\";
  // Allocated with new[] and not deleted here: ClosePackFichier below disposes of the prefix and
  // leaves the pointer null. sizeof counts the ending zero, so four bytes are copied.
  lpAlternateDataPrefix = new char[sizeof(prefix)];
  std::memcpy(lpAlternateDataPrefix, prefix, sizeof(prefix));
  {
    Fichier f("DTA\\PLANTS.DTA");
    EXPECT_EQ(f.bOpen, 1);
    EXPECT_EQ(f.GetSize(), 6u);
  }
  ClosePackFichier();
  EXPECT_EQ(lpAlternateDataPrefix, nullptr);
  // Without the prefix the same name is not found again, so the earlier success came from the
  // prefix alone.
  Fichier again("DTA\\PLANTS.DTA", FILE_FLAG_SEQUENTIAL_SCAN, true);
  EXPECT_EQ(again.bOpen, 0);
}

TEST(FichierEcriture, CreatesTruncatesPositionsAndWrites) {
  TempDataFolder folder;
  folder.Write("TXT/CPU.TXT", "an older and longer text");
  {
    // Opening must empty the existing file: its 24 characters are more than the 14 written here,
    // and the old tail would otherwise remain.
    FichierEcriture w(".\\TXT\\cpu.txt");
    w.EcritureChaine("Processor: ");
    w.Ecriture("x86", 3);
    // A move of 0 from the current position just reports it: 11 + 3 = 14.
    EXPECT_EQ(w.SetPosition(0, 1), 14u);
    w.SetPosition(0, 0);
    w.Ecriture("p", 1);
  }
  EXPECT_EQ(folder.Read("TXT/CPU.TXT"), "processor: x86");
  EXPECT_THROW(FichierEcriture w(".\\NOFOLDER\\X.TXT"), const char*);

  // A failed write keeps its own text: it is the one message a failed save shows.
  FichierEcriture closed(".\\TXT\\B.TXT");
  closed.Close();
  try {
    closed.Ecriture("x", 1);
    ADD_FAILURE() << "no throw";
  } catch (const char* text) {
    EXPECT_STREQ(text, "FichierEcriture::Ecriture : (ok == FALSE || n != (DWORD)len)");
  }
}

TEST(ReadWholeFile, GivesATerminatedCopyOrNothing) {
  TempDataFolder folder;
  folder.Write("EMPTY.TXT", "");
  folder.Write("TEXT.TXT", "abc");
  BYTE* data = nullptr;
  // Starts at a value that is wrong for the empty file, so the 0 below must have been written by
  // the call.
  DWORD size = 7;
  EXPECT_TRUE(ReadWholeFile(".\\empty.txt", &data, &size));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 0u);
  // Even an empty file gives a buffer, holding the ending zero that size does not count. The
  // caller frees it with delete[].
  EXPECT_EQ(data[0], 0);
  delete[] data;
  EXPECT_TRUE(ReadWholeFile(".\\TEXT.TXT", &data, &size));
  EXPECT_EQ(size, 3u);
  EXPECT_STREQ(reinterpret_cast<char*>(data), "abc");
  delete[] data;
  // data still holds the address just freed, so the null below shows that a failure resets both
  // outputs.
  EXPECT_FALSE(ReadWholeFile(".\\NONE.TXT", &data, &size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST(cFile, ReadStopsAtTheEnd) {
  TempDataFolder folder;
  folder.Write("F.BIN", kDigits);
  cFile f(".\\F.BIN");
  char buf[32] = {};
  f.Read(buf, 15);
  EXPECT_EQ(f.dwPosition, 15u);
  // The filler shows how far the next read writes: five bytes remain after 15, and the sixth must
  // stay '-'.
  std::memset(buf, '-', sizeof(buf));
  f.Read(buf, 10);
  EXPECT_EQ(std::string(buf, 6), "FGHIJ-");
  EXPECT_EQ(f.dwPosition, 20u);
  cFile missing(".\\NONE.BIN");
  EXPECT_EQ(missing.lpBuffer, nullptr);
  missing.Read(buf, 4);
  EXPECT_EQ(missing.dwPosition, 0u);
}

// Mode 0 opens for reading and 1 for writing. The name with its ending zero must fit in szName.
S_FILE_OPEN FileDescriptor(const char* name, int mode) {
  S_FILE_OPEN d;
  d.dwFlags = S_FILE_OPEN::NAMED_FILE;
  std::strcpy(d.szName, name);
  d.iMode = mode;
  return d;
}

// The descriptor keeps the pointer, not a copy of the bytes, so the buffer must outlive the stream
// built on it.
S_FILE_OPEN MemoryDescriptor(BYTE* buffer, DWORD size) {
  S_FILE_OPEN d;
  d.dwFlags = S_FILE_OPEN::MEMORY_BUFFER;
  d.lpBuffer = buffer;
  d.dwBufferSize = size;
  return d;
}

// The same reads over a file and over a memory buffer.
TEST(C_FILE_BASE, ReadSeekTellAlikeOnFilesAndMemory) {
  TempDataFolder folder;
  folder.Write("SAVE.SAV", kDigits);
  std::string copy = kDigits;
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "file" : "memory");
    C_FILE_BASE s(kind == 0 ? FileDescriptor(".\\SAVE.SAV", 0)
                            : MemoryDescriptor(reinterpret_cast<BYTE*>(copy.data()), 20));
    char buf[16] = {};
    EXPECT_EQ(s.Read(S_FILE_IO{12, buf}), 12u);
    EXPECT_EQ(s.Tell(), 12);
    s.Seek(-8, 1);
    EXPECT_EQ(s.Tell(), 4);
    EXPECT_EQ(s.Read(S_FILE_IO{2, buf}), 2u);
    EXPECT_EQ(std::string(buf, 2), "45");
    s.Seek(16, 0);
    std::memset(buf, '-', sizeof(buf));
    EXPECT_EQ(s.Read(S_FILE_IO{8, buf}), 4u);  // short: four bytes left
    EXPECT_EQ(std::string(buf, 6), "GHIJ--");
    EXPECT_EQ(s.Read(S_FILE_IO{8, buf}), 0u);
    // The counter advances by the bytes asked for, not those delivered: the seek sets it to 16 and
    // each read adds 8, giving 32 although the data ends at 20.
    EXPECT_EQ(s.iByteCount, 16 + 8 + 8);
  }
}

TEST(C_FILE_BASE, WritesToFilesMemoryOrOnlyCounts) {
  TempDataFolder folder;
  {
    C_FILE_BASE s(FileDescriptor(".\\OUT.SAV", 1));
    EXPECT_STREQ(s.szName, ".\\OUT.SAV");
    EXPECT_EQ(s.Write(S_FILE_IO{5, const_cast<char*>("hello")}), 5u);
    s.Seek(1, 0);
    s.Write(S_FILE_IO{1, const_cast<char*>("a")});
    EXPECT_EQ(s.Tell(), 2);
  }
  EXPECT_EQ(folder.Read("OUT.SAV"), "hallo");

  BYTE mem[6] = {};
  // Only four of the six bytes are announced, so the last two act as a guard: the second write
  // stores 'd', returns 1 and leaves them zero.
  C_FILE_BASE m(MemoryDescriptor(mem, 4));
  EXPECT_EQ(m.Write(S_FILE_IO{3, const_cast<char*>("abc")}), 3u);
  EXPECT_EQ(m.Write(S_FILE_IO{3, const_cast<char*>("def")}), 1u);  // never past the buffer
  EXPECT_EQ(std::string(reinterpret_cast<char*>(mem), 6), std::string("abcd\0\0", 6));

  // A default descriptor names neither file nor buffer, so writes only add up their sizes, 10 + 7
  // = 17, and a null source is accepted. This measures data before it is stored.
  C_FILE_BASE counter{S_FILE_OPEN{}};
  counter.Write(S_FILE_IO{10, nullptr});
  counter.Write(S_FILE_IO{7, nullptr});
  EXPECT_EQ(counter.Tell(), 17);
  counter.Seek(5, 0);
  EXPECT_EQ(counter.Tell(), 5);
}

TEST(C_FILE_BASE, BadModeShowsTheBoxAndMissingFileThrows) {
  TempDataFolder folder;
  folder.Write("X.SAV", "x");
  ClearMessageBoxRecords();
  // Mode 2 is neither reading nor writing: the box appears, nothing is thrown, and the object
  // stays usable with reads that give 0.
  C_FILE_BASE s(FileDescriptor(".\\X.SAV", 2));
  EXPECT_EQ(s.lpReader, nullptr);
  EXPECT_EQ(s.lpWriter, nullptr);
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_EQ(GetMessageBoxRecords()[0].text, "Probleme a l'ouverture du fichier!\n");
  EXPECT_EQ(GetMessageBoxRecords()[0].caption, "BASE FILE ERROR: .\\X.SAV");
  char c;
  EXPECT_EQ(s.Read(S_FILE_IO{1, &c}), 0u);
  ClearMessageBoxRecords();
  EXPECT_THROW(C_FILE_BASE(FileDescriptor(".\\NONE.SAV", 0)), const char*);
}

}  // namespace
