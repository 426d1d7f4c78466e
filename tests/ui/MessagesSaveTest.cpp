// The message diary in a saved game: its entries with their ages come back in order,
// replacing the diary of the mission's start; a diary that could not have been kept
// is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/GameSettings.h"
#include "platform/win/File.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "tests/ai/SaveChunk.h"
#include "tests/support/SaveOnALevel.h"
#include "tests/support/TestSupport.h"
#include "ui/Messages.h"
#include "world/Niveaux.h"

namespace {

using Entries = std::vector<cMessages::S_DIARY_ENTRY>;

// Each test fills the global diary directly or through ShowMessage. The save tests then write it
// out, change either the diary or the saved bytes, and load it back. SetUp needs the level and its
// save folder before the message pack opens, and TearDown clears the globals that would otherwise
// leak into the next test.
class MessagesSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartSaveOnLevelA(folder);
    InitPackMessages();
  }
  void TearDown() override {
    ClosePackMessages();
    ClosePackSAVELOAD();
    SetDiskFreeSpaceForTests(-1);
    ClearMessageBoxRecords();
    szMissionName[0] = 0;
  }
  // Order counts, and the size check comes first so that b[i] stays in range.
  static bool Same(const Entries& a, const Entries& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].text != b[i].text || a[i].age != b[i].age) return false;
    return true;
  }
  TempDataFolder folder;
};

TEST_F(MessagesSaveTest, TheDiaryComesBackWithItsAgesInOrder) {
  // The entries cover an age over a minute, a text longer than its field and an empty text.
  const Entries saved{{"The queen lays again", 125000}, {std::string(300, 'x'), 0}, {"", 7}};
  lpMessages->Entries = saved;
  ASSERT_TRUE(lpSaveLoad->Save({}, "game.sav").Done());
  // A different diary stands in memory at load time, so entries left over or appended would show.
  lpMessages->Entries = {{"A new army is ready", 1}};
  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load({}, "game.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  Entries expected = saved;
  expected[1].text.resize(cMessages::TEXT_SIZE - 1);  // a text keeps what its 256 bytes hold
  EXPECT_TRUE(Same(lpMessages->Entries, expected));
  std::string age;
  ASSERT_TRUE(lpMessages->GetDiaryEntry(0, &age, nullptr));
  // 125000 ms is 125 s, or 2 minutes and 5 seconds.
  EXPECT_EQ(age, "2:05");
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

TEST_F(MessagesSaveTest, ADiaryThatCouldNotHaveBeenKeptIsRefused) {
  using namespace save_chunk;
  // Offset of message 1's text: the 4-byte count, then message 0's text and 4-byte age, 4 + 256 +
  // 4 = 264.
  const size_t entry = 4 + cMessages::TEXT_SIZE + 4;
  lpMessages->Entries = {{"one", 1}, {"two", 2}, {"three", 3}, {"four", 4}};
  struct Case {
    int32_t limit;
    size_t offset;
    int32_t value;
    const char* what;
    int words = 1;  // the value written this many times
  } cases[] = {{-1, 0, 201, "201 messages"},
               {3, 0, 4, "4 messages"},
               {-1, 0, -1, "-1 messages"},
               {-1, 4 + cMessages::TEXT_SIZE, -5, "le message 0"},
               {-1, entry, 0x41414141, "le message 1", cMessages::TEXT_SIZE / 4}};
  // The count of 4 is what was saved, so only the limit of 3 refuses it. The last case writes 64
  // words, filling all 256 text bytes and leaving no terminating zero.
  for (const Case& c : cases) {
    lpMessages->iMaxNbMessInDiary = -1;
    std::vector<BYTE> stream = Save(cMessages::cMessages__SaveLoad, lpMessages);
    for (int w = 0; w < c.words; ++w) SetBody32(stream, c.offset + 4 * static_cast<size_t>(w), c.value);
    // The limit is set after saving, so it governs the load alone.
    lpMessages->iMaxNbMessInDiary = c.limit;
    const Entries before = lpMessages->Entries;
    const std::string reason = Load(stream, cMessages::cMessages__SaveLoad, lpMessages);
    EXPECT_NE(reason.find(c.what), std::string::npos) << c.what << ": " << reason;
    EXPECT_TRUE(Same(lpMessages->Entries, before)) << c.what << ": the diary stays as it was";
  }
}

// Without a limit of the file's own, the diary keeps the 200 newest entries.
TEST_F(MessagesSaveTest, WithoutALimitTheDiaryKeepsTwoHundredEntries) {
  lpMessages->iMaxNbMessInDiary = -1;
  Time.dwBegin = 0;
  // Five messages more than the diary holds, each 1 ms after the last.
  for (int32_t i = 0; i < 205; ++i) {
    Time.dwCurrent = 20000 + static_cast<DWORD>(i);
    lpMessages->ShowMessage(17, -1, 100, true);
  }
  EXPECT_EQ(lpMessages->Diary().size(), 200u);
}

}  // namespace
