// What the message, sign and condition kinds keep in a saved game: a save loaded over
// the level's script and saved again gives the same bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "mission/MissionWorld.h"
#include "mission/ScenarioMessages.h"
#include "mission/VodizoZcenario.h"
#include "save/SaveLoad.h"
#include "tests/support/SaveOnALevel.h"
#include "tests/support/TestSupport.h"
#include "tests/world/GroupsFixture.h"
#include "tools/lib/SceText.h"

namespace {

// The game saved or loaded with the script the test made current.
S_SAVED_PARTS CurrentScript() { return {.lpVodizoZcenarioList = lpVodizoZcenarioList}; }

std::string FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScenarioKindsSave : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    StartSaveOnLevelA(*folder);
    lpVodizoZcenarioList = &list;
  }
  void TearDown() override {
    lpVodizoZcenarioList = nullptr;
    list.Clear();
    ClosePackSAVELOAD();
    SetDiskFreeSpaceForTests(-1);
    ClearMessageBoxRecords();
    szMissionName[0] = 0;
    GroupsFixture::TearDown();
  }
  static void Script(cVodizoZcenarioList& into, const std::string& text) {
    into.Clear();
    ASSERT_EQ(into.LoadBytes(SceFromText(text), "KINDS.SCE"), 0);
  }
  cVodizoZcenarioList list;
};

TEST_F(ScenarioKindsSave, EachKindsSaveReadsBackByteEqual) {
  // Groups of a kind the game makes, since a whole save carries them too.
  GroupeDravonel* a = MovingGroup(GROUP_FIGHTERS, nullptr, 5, 1, 100.0f, 100.0f, 1.0f);
  GroupeDravonel* b = MovingGroup(GROUP_FIGHTERS, nullptr, 5, 1, 200.0f, 100.0f, 1.0f);
  const std::string script = "0 -1 -1 0 0 7 0 1 5000 5 \"\"\n" + ("3 -1 -1 0 1 " + std::to_string(a->GetId())) +
                             " 30000\n" + ("4 -1 -1 0 2 " + std::to_string(b->GetId())) + " 40000\n" + "17 -1 -1 0 3 " +
                             std::to_string(a->GetId()) + " -1 " + std::to_string(b->GetId()) + " 8000\n" +
                             "34 -1 -1 0 4\n41 -1 -1 0 5 3\n46 -1 -1 0 6 9\n53 -1 -1 0 7 \"12\"\n";
  Script(list, script);
  list.Update(50);
  auto* sign = static_cast<cVodizoZcenarioCreateSign*>(list.lpScenariolist[1]);
  sign->m_Sign.iBlinkingCounter = 700;  // what the arrow had blinked of its second
  list.iMissionPercentSuccessCounter = 35;
  // The load makes the groups anew: what is asked of them afterwards is known now.
  const int32_t signedGroup = a->iUniqueId;
  ASSERT_TRUE(lpSaveLoad->Save(CurrentScript(), "first.sav").Done());

  // The level's script anew: its run-time values are the defaults until the load.
  cVodizoZcenarioList fresh;
  Script(fresh, script);
  lpVodizoZcenarioList = &fresh;
  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(CurrentScript(), "first.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  const auto* back = static_cast<cVodizoZcenarioCreateSign*>(fresh.lpScenariolist[1]);
  EXPECT_EQ(back->m_iOnlyID, signedGroup);
  EXPECT_EQ(back->m_Sign.iBlinkingCounter, 700);
  ASSERT_TRUE(lpSaveLoad->Save(CurrentScript(), "second.sav").Done());
  const std::string first = FileBytes("first.sav"), second = FileBytes("second.sav");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  lpVodizoZcenarioList = &list;
}

TEST_F(ScenarioKindsSave, TheKindsKeepTheirRowsWidths) {
  // Sign 16 bytes; the killed-groups lists two chunks of 16; a year 4; a count 4; the
  // message, the key and the sound nothing. The list ends with its count of messages on
  // screen (none before the script runs).
  const struct {
    const char* line;
    int own;
  } cases[] = {
      {"3 -1 0 0 0 1 2", 16}, {"4 -1 0 0 0 1 2", 16},   {"17 -1 0 0 0 1 2 3 4", 2 * (8 + 16)},
      {"41 -1 0 0 0 1", 4},   {"46 -1 0 0 0 1", 4},     {"0 -1 0 0 0 1 0 1 10 5 \"\"", 0},
      {"34 -1 0 0 0", 0},     {"53 -1 0 0 0 \"1\"", 0}, {"29 -1 0 0 0 1 1.0 2.0 3.0 4.0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Script(list, std::string(c.line) + "\n");
    C_FILE_CHUNKED* count = lpSaveLoad->Open(SAVELOAD_COUNT, nullptr);
    EXPECT_EQ(cVodizoZcenarioList::cVodizoZcenarioList__SaveLoad(count, &list), 8 + 12 + c.own + 4);
    lpSaveLoad->Reset();
  }
}

}  // namespace
