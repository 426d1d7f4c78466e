/*
 * Tests the older save layout and the ways into the chunked one on real files in a temporary data
 * folder. Most tests set the level name and mission index, write a file, change those globals and
 * read the file back, so that a restored value can only come from the file. Refused files must
 * leave the globals alone. The last tests run the root chunks on an open stream and pass the
 * network state through a memory buffer. The fixture starts the level list and the save/load
 * object in order and puts the shared globals back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "platform/ByteStream.h"
#include "platform/win/File.h"
#include "platform/win/MessageBox.h"
#include "save/SavFile.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "surface/Seasons.h"
#include "tests/support/TestSupport.h"
#include "world/Niveaux.h"

namespace {

// A file that cannot be opened gives an empty vector, so callers check the size before they look
// at the bytes.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A data folder with three levels (the third the outdoor tutorial) and the save/load
// object, as the program starts them.
class SavFileFixture : public ::testing::Test {
 protected:
  // The level files are written before InitPackNiveaux, which builds the level list from them. The
  // mission starts as B at index 1, because index 2 is the outdoor tutorial, where saving is
  // refused.
  void SetUp() override {
    folder.Write("INI/MNAMES.INI", Crlf("[Levels]\nnb=3\ntutorialOutdoor=2\ntutorialIndoor=7\n[0]\nNAME=A\n[1]\n"
                                        "NAME=B\n[2]\nNAME=C\n"));
    for (const char* level : {"A", "B", "C"}) folder.Write(std::string("NIVEAUX/") + level + "/MISSTP.INI", "");
    InitPackNiveaux();
    InitPackSAVELOAD();
    ResetStateMachine();
    // Fixes the reported free space at 1 GiB, so that the outcome of a save does not depend on the
    // disk of the machine running the tests.
    SetDiskFreeSpaceForTests(1LL << 30);
    ClearMessageBoxRecords();
    std::snprintf(szMissionName, sizeof szMissionName, "B");
    iCurrentMission = 1;
    bSkirmish = 0;
  }
  void TearDown() override {
    ClosePackSAVELOAD();
    ClosePackNiveaux();
    ResetStateMachine();
    SetDiskFreeSpaceForTests(-1);
    ClearMessageBoxRecords();
    std::snprintf(szMissionName, sizeof szMissionName, "A");
    iCurrentMission = 0;
  }
  std::string At(const char* relative) const { return folder.Path() + "/" + relative; }

  TempDataFolder folder;
};

TEST_F(SavFileFixture, TheOlderLayoutIsWrittenAndReadBack) {
  C_SAV_WRITER().Write("old.sav");
  const std::vector<uint8_t> bytes = FileBytes(At("old.sav"));
  ASSERT_EQ(bytes.size(), 144u) << "24-byte header, 64-byte level name, seven empty {offset, size} pairs";
  ByteReader in(bytes.data(), bytes.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 4), "SAV_");
  in.Skip(4);
  // The five words after the magic. The fourth is the mission index, 1 for level B.
  for (int32_t expected : {7, 0, 1, 1, 0}) EXPECT_EQ(in.I32(), expected);
  EXPECT_EQ(in.FixedString(64), "B");
  for (int i = 0; i < 56; ++i) EXPECT_EQ(in.U8(), 0) << "directory byte " << i;

  // Moves both globals away from what the file holds; otherwise a reader that did nothing would
  // pass.
  std::snprintf(szMissionName, sizeof szMissionName, "A");
  iCurrentMission = 0;
  EXPECT_EQ(ReadSavHeader("old.sav"), 1);
  EXPECT_STREQ(szMissionName, "B");
  EXPECT_EQ(iCurrentMission, 1);

  // The reader takes the level name and the directory of a file that has one.
  std::vector<uint8_t> withDirectory = bytes;
  ByteWriter pairs;
  // Gives each pair its own numbers: entry 6 gets offset 144 + 60 = 204 and size 7, so a shifted
  // or swapped pair would show.
  for (int i = 0; i < SAV_DIRECTORY_ENTRIES; ++i) {
    pairs.I32(144 + 10 * i);
    pairs.I32(i + 1);
  }
  std::memcpy(withDirectory.data() + SAV_DIRECTORY_AT, pairs.Data().data(), pairs.Tell());
  folder.Write("dir.sav", std::string(withDirectory.begin(), withDirectory.end()));
  C_SAV_READER reader;
  ASSERT_TRUE(reader.ReadSavFile("dir.sav"));
  EXPECT_EQ(reader.Contents.size(), 144u);
  EXPECT_STREQ(reader.szLevelName, "B");
  EXPECT_EQ(reader.Directory[0].iOffset, 144);
  EXPECT_EQ(reader.Directory[6].iOffset, 204);
  EXPECT_EQ(reader.Directory[6].iSize, 7);

  // A file of another kind is read whole and gives no name or directory.
  folder.Write("other.sav", std::string(200, 'x'));
  C_SAV_READER other;
  // Reading succeeds although the magic does not match; the empty name and zero sizes are how a
  // caller can tell.
  ASSERT_TRUE(other.ReadSavFile("other.sav"));
  EXPECT_EQ(other.Contents.size(), 200u);
  EXPECT_STREQ(other.szLevelName, "");
  EXPECT_EQ(other.Directory[0].iSize, 0);
}

TEST_F(SavFileFixture, AHeaderThatIsNotOneChangesNothing) {
  // Builds a header with a chosen magic, mission and name length. For a length of 0 it writes one
  // byte of name and takes it off again, which leaves the 24-byte header alone.
  auto header = [](uint32_t magic, int32_t mission, size_t nameBytes) {
    ByteWriter out;
    out.U32(magic);
    for (int32_t v : {7, 0, 1, mission, 0}) out.I32(v);
    out.FixedString("C", nameBytes ? nameBytes : 1);
    std::vector<uint8_t> bytes = out.Take();
    if (!nameBytes) bytes.pop_back();
    return std::string(bytes.begin(), bytes.end());
  };
  // Apart from the missing and the cut files, each case alters one field of a valid header. With
  // three levels, mission 3 is the first index past the list.
  struct Case {
    const char* name;
    std::string contents;
    bool present;
  } cases[] = {
      {"missing file", "", false},
      {"shorter than the header", "SAV_\x07", true},
      {"header without the level name", header(S_SAV_HEADER::MAGIC, 2, 0), true},
      {"another magic", header(0x5F564154, 2, 64), true},
      {"mission past the level list", header(S_SAV_HEADER::MAGIC, 3, 64), true},
      {"negative mission", header(S_SAV_HEADER::MAGIC, -1, 64), true},
  };
  for (const Case& c : cases) {
    // Removes the file of the case before, so that one marked as not present really is missing.
    std::remove(At("bad.sav").c_str());
    if (c.present) folder.Write("bad.sav", c.contents);
    EXPECT_EQ(ReadSavHeader("bad.sav"), 0) << c.name;
    EXPECT_STREQ(szMissionName, "B") << c.name;
    EXPECT_EQ(iCurrentMission, 1) << c.name;
  }
  // The same builder with nothing altered is accepted, so the refusals above come from the altered
  // parts. It has no directory, which the header reader does not need.
  folder.Write("good.sav", header(S_SAV_HEADER::MAGIC, 2, 64));
  EXPECT_EQ(ReadSavHeader("good.sav"), 1);
  EXPECT_STREQ(szMissionName, "C");
  EXPECT_EQ(iCurrentMission, 2);
}

// The global record says while the header reader runs, and only then.
TEST_F(SavFileFixture, TheGlobalRecordMarksTheHeaderReaderWhileItRuns) {
  cGlobals globals;
  cGlobals* kept = lpGlobals;
  lpGlobals = &globals;
  // The trace hook is a plain function pointer, so its lambda cannot capture; the list has to be
  // static, and is emptied in case the test runs more than once.
  static std::vector<int> seen;
  seen.clear();
  const TRACE_HOOK former = SetTraceHook([](const char*) { seen.push_back(lpGlobals->bReadingSavHeader); });
  // A missing file makes the reader trace its failure, which gives the hook a moment to look at
  // the mark from inside the call.
  EXPECT_EQ(ReadSavHeader("absent.sav"), 0);
  SetTraceHook(former);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 1) << "while the failure was traced";
  // The mark must be taken back on the failing path as well as on the successful one below.
  EXPECT_EQ(globals.bReadingSavHeader, 0);
  C_SAV_WRITER().Write("marked.sav");
  EXPECT_EQ(ReadSavHeader("marked.sav"), 1);
  EXPECT_EQ(globals.bReadingSavHeader, 0);
  lpGlobals = kept;
}

// Checks the quick save by its signature, then loads it through the ordinary Load.
TEST_F(SavFileFixture, QuickSaveIsAPlainSaveOfItsOwnFile) {
  ASSERT_TRUE(QuickSave({}).Done());
  const std::vector<uint8_t> bytes = FileBytes(At("SAVEGAME/QUICKSAVE.SAV"));
  ASSERT_GT(bytes.size(), 16u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 7), "CHUNKED");
  std::snprintf(szMissionName, sizeof szMissionName, "A");
  ASSERT_TRUE(lpSaveLoad->Load({}, "SAVEGAME\\QUICKSAVE.SAV").Done());
  EXPECT_STREQ(szMissionName, "B");

  // It is refused where every save is: in a tutorial.
  std::filesystem::remove(At("SAVEGAME/QUICKSAVE.SAV"));
  // Index 2 is the level that the fixture's level list names as the outdoor tutorial.
  iCurrentMission = 2;
  EXPECT_EQ(QuickSave({}).iResult, S_SAVELOAD_OUTCOME::REFUSED);
  EXPECT_FALSE(std::filesystem::exists(At("SAVEGAME/QUICKSAVE.SAV")));
}

TEST_F(SavFileFixture, TheDevelopersRoundTripReadsQuickSaveOutBackThroughRestartedModules) {
  // Without the file: nothing is read, and the restarted modules are there.
  EXPECT_EQ(QuickSaveTest(), 0);
  // The round trip restarts the modules even when there is no file to read, so both globals must
  // point at fresh objects afterwards.
  ASSERT_NE(lpSaveLoad, nullptr);
  ASSERT_NE(lpNiveaux, nullptr);
  EXPECT_EQ(lpNiveaux->nb, 3);

  // The file names the second level; the restart alone would not.
  folder.Write("SAVEGAME/keep", "");
  std::snprintf(szMissionName, sizeof szMissionName, "B");
  iCurrentMission = 1;
  C_SAV_WRITER().Write(".\\SAVEGAME\\QuickSave.OUT");
  ASSERT_TRUE(std::filesystem::exists(At("SAVEGAME/QuickSave.OUT")));
  // Set to the first level, so that the B and 1 found below must have been read from the file.
  std::snprintf(szMissionName, sizeof szMissionName, "A");
  iCurrentMission = 0;
  EXPECT_EQ(QuickSaveTest(), 1);
  EXPECT_STREQ(szMissionName, "B");
  EXPECT_EQ(iCurrentMission, 1);
  ASSERT_NE(lpSaveLoad, nullptr);
  EXPECT_EQ(lpSaveLoad->GetMode(), 8);
  EXPECT_EQ(lpNiveaux->nb, 3);
}

// Runs each root routine twice on the same file, first writing and then reading; the mode in which
// the stream was opened decides which way it goes.
TEST_F(SavFileFixture, TheRootChunksRunOnTheCurrentStreamAndTheFileLands) {
  struct Case {
    const char* name;
    int (*run)();
    uint32_t header;
    bool network;
  } cases[] = {
      {"game", [] { return lpSaveLoad->SaveLoadCurrentFile({}); }, 0x00004B43u, false},
      {"network state", [] { return lpSaveLoad->SaveLoadNetworkToFile({}); }, 0x4E204B43u, true},
  };
  // Asked for before any stream is open, and compared with the bytes really written: the size
  // keeps 200 bytes more than the chunk needs.
  const int networkSize = lpSaveLoad->SizeNetworkState({});
  for (const Case& c : cases) {
    std::filesystem::remove(At("root.sav"));
    ASSERT_TRUE(lpSaveLoad->Open(SAVELOAD_WRITE_FILE, "root.sav")) << c.name;
    const int bytes = c.run();
    // After writing, the run itself has closed the file and let go of it, so the bytes can be read
    // from disk at once.
    EXPECT_EQ(lpSaveLoad->lpCurrentFile, nullptr) << c.name;
    const std::vector<uint8_t> file = FileBytes(At("root.sav"));
    // The returned count includes the chunk's own header, so only the 16 bytes of signature and
    // the 4 of the end marker are added.
    ASSERT_EQ(file.size(), 16u + static_cast<size_t>(bytes) + 4u) << c.name << ": signature, chunk, end marker";
    // The low half, 0x4B43, is the same in both headers and in the end marker; the high half tells
    // them apart.
    EXPECT_EQ(ByteReader::Load32(file.data() + 16), c.header) << c.name;
    EXPECT_EQ(ByteReader::Load32(file.data() + file.size() - 4), 0xFFFF4B43u) << c.name;
    if (c.network) {
      EXPECT_EQ(bytes + 200, networkSize);
    }

    ASSERT_TRUE(lpSaveLoad->Open(SAVELOAD_READ_FILE, "root.sav")) << c.name;
    // A read returns 0 and no byte count. The stream stays open after it, hence the Reset that
    // follows.
    EXPECT_EQ(c.run(), 0) << c.name;
    lpSaveLoad->Reset();
  }
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

// The network state holds the calendar of the world it is handed, written from that
// world's and read back into the receiving world's, whatever calendar the seasons'
// global names meanwhile.
TEST_F(SavFileFixture, TheNetworkStateCarriesTheSeasonsOfTheWorldItIsHanded) {
  // Three calendars: one to write from, one to read into, and one that only the global names. Had
  // either routine used the global, the third would have changed or the second stayed at its
  // start.
  cSeasons sent, received, named;
  for (cSeasons* calendar : {&sent, &received, &named}) calendar->iNbDayPerSeason = 4;
  sent.iYearCount = 3;
  sent.iSeason = cSeasons::AUTUMN;
  sent.iDay = 2;
  cSeasons* const kept = lpSeasons;
  lpSeasons = &named;
  const S_SAVED_PARTS from{.lpSeasons = &sent}, into{.lpSeasons = &received};
  std::vector<BYTE> state(static_cast<size_t>(lpSaveLoad->SizeNetworkState(from)));
  const bool written = lpSaveLoad->SaveNetworkState(from, state.data(), static_cast<DWORD>(state.size()));
  const bool read = written && lpSaveLoad->LoadNetworkState(into, state.data(), static_cast<DWORD>(state.size()));
  // Put back before the assertions, since a failing one returns at once and the global would be
  // left pointing at a local.
  lpSeasons = kept;
  ASSERT_TRUE(written);
  ASSERT_TRUE(read);
  EXPECT_EQ(received.iYearCount, 3);
  EXPECT_EQ(received.iSeason, cSeasons::AUTUMN);
  EXPECT_EQ(received.iDay, 2);
  EXPECT_EQ(named.iYearCount, 0);
  EXPECT_EQ(named.iDay, 0);
}

}  // namespace
