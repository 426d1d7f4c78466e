// The mission script's state in a saved game: how far each element got, and what the
// kinds that keep more than that keep.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/GameSettings.h"
#include "mission/MissionWorld.h"
#include "mission/ScenarioKinds.h"
#include "mission/ScenarioMessages.h"
#include "mission/VodizoZcenario.h"
#include "platform/win/File.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/support/SaveOnALevel.h"
#include "tests/support/TestSupport.h"
#include "tools/lib/SceText.h"
#include "world/Niveaux.h"

namespace {

// The game saved or loaded with the script the test made current.
S_SAVED_PARTS CurrentScript() { return {.lpVodizoZcenarioList = lpVodizoZcenarioList}; }

// A rain, a sign (four values), a wait for killed groups (two lists), a wait for
// years (one value), a wait for a button (its name) and a camera lock (nothing more).
const char* const kScript =
    "2 -1 100 0 0 5000\n"
    "3 0 0 0 1 7 8\n"
    "17 -1 0 0 2 1 2 3 4\n"
    "41 -1 0 0 3 2\n"
    "60 -1 0 0 4 \"BOUTON\"\n"
    "9 4 0 0 5\n";

class ScenarioSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartSaveOnLevelA(folder);
    lpVodizoZcenarioList = &list;
  }
  void TearDown() override {
    lpVodizoZcenarioList = nullptr;
    ClosePackSAVELOAD();
    SetDiskFreeSpaceForTests(-1);
    ClearMessageBoxRecords();
    szMissionName[0] = 0;
  }
  static void Script(cVodizoZcenarioList& into, const std::string& text) {
    into.Clear();
    ASSERT_EQ(into.LoadBytes(SceFromText(text), "SAVE.SCE"), 0);
  }
  // Each element's trigger, delay and state.
  static std::vector<int64_t> States(const cVodizoZcenarioList& of) {
    std::vector<int64_t> values{of.iMissionPercentSuccessCounter};
    for (const cVodizoZcenario* e : of.lpScenariolist) {
      if (!e) break;
      values.insert(values.end(), {e->m_lWaitForEvent, e->m_lTimeBeforeActivate, e->m_dwEventState});
    }
    return values;
  }
  TempDataFolder folder;
  cVodizoZcenarioList list;
};

TEST_F(ScenarioSaveTest, EveryElementsProgressComesBackOverTheLevelsScript) {
  Script(list, kScript);
  list.Update(50);
  list.Update(50);
  list.iMissionPercentSuccessCounter = 40;
  list.lpScenariolist[3]->m_lTimeBeforeActivate = 1234;
  list.lpScenariolist[5]->m_dwEventState = SCENARIO_ACTIVATED;
  const std::vector<int64_t> saved = States(list);
  ASSERT_TRUE(lpSaveLoad->Save(CurrentScript(), "game.sav").Done());

  // The level's script anew, its button named otherwise; the save brings the state back.
  cVodizoZcenarioList fresh;
  Script(fresh, std::string(kScript).replace(std::string(kScript).find("BOUTON"), 6, "AUTRE"));
  ASSERT_NE(States(fresh), saved);
  lpVodizoZcenarioList = &fresh;
  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(CurrentScript(), "game.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  EXPECT_EQ(States(fresh), saved);
  EXPECT_EQ(static_cast<cVodizoZcenarioWords*>(fresh.lpScenariolist[4])->m_szText, "BOUTON");
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

// Tutorial controls of one control, clicked before the load.
class cOneButtonControls : public cQuietTutorialControls {
 public:
  Controle* FindControl(const char* name) override {
    return std::string(name) == "BOUTON" ? reinterpret_cast<Controle*>(&dwStateBits) : nullptr;
  }
  void ClearControlStateBits(Controle* control) override {
    if (control == reinterpret_cast<Controle*>(&dwStateBits)) dwStateBits = 0;
  }
  bool TestControlStateBit(const Controle*, int32_t bit) override { return dwStateBits & (1u << (bit - 1)); }
  uint32_t dwStateBits = 1;
};

// A wait for a click on a button finds its control as the save is loaded and clears
// its state bits: a click from before the load does not end the wait. A name no
// control has clears nothing.
TEST_F(ScenarioSaveTest, ALoadedWaitForAClickForgetsClicksFromBeforeTheLoad) {
  cInstalled<cOneButtonControls> ui;
  for (const char* name : {"BOUTON", "AUTRE"}) {
    SCOPED_TRACE(name);
    Script(list, std::string(kScript).replace(std::string(kScript).find("BOUTON"), 6, name));
    ASSERT_TRUE(lpSaveLoad->Save(CurrentScript(), "game.sav").Done());
    ui.dwStateBits = 1;
    ASSERT_TRUE(lpSaveLoad->Load(CurrentScript(), "game.sav").Done());
    EXPECT_EQ(ui.dwStateBits, std::string(name) == "BOUTON" ? 0u : 1u);
  }
}

// A message on screen comes back in its font's slot as far as the font had written it,
// with the time it had left: the loaded script goes on when the saved one would. A
// message whose text the font had dropped comes back with its slot empty; a save that
// names an element that is no message on screen is refused.
TEST_F(ScenarioSaveTest, AMessageOnScreenComesBackWithItsTextAndItsTimeLeft) {
  cInstalled<cRecordingPlayerOverlays> screen;
  // A message shown 1000 ms in font 5, then a rain that waits for it.
  const std::string script = "0 -1 -1 0 0 8 0 1 1000 5 \"\"\n2 0 0 0 1 5000\n";
  Script(list, script);
  list.Update(50);
  auto* message = dynamic_cast<cVodizoZcenarioMessage*>(list.lpScenariolist[0]);
  ASSERT_NE(message, nullptr);
  ASSERT_TRUE(message->IsShowing());
  ASSERT_GE(message->m_iFontSlot, 0);
  // The font has written the text out and the time left has begun to run.
  cRecordingPlayerOverlays::Text& shown = screen.texts[static_cast<size_t>(message->m_iFontSlot)];
  shown.progress = OVERLAY_TEXT_SHOWN;
  shown.state.lNumberOfCharacterToDraw = shown.state.iMaxCharOnX;
  shown.state.lTime = 640;
  list.Update(300);
  ASSERT_EQ(message->m_iDisplayTime, 700);
  const int32_t slot = message->m_iFontSlot;
  const S_OVERLAY_TEXT saved = shown.state;
  ASSERT_TRUE(lpSaveLoad->Save(CurrentScript(), "game.sav").Done());

  // A new program: nothing on screen, the level's script anew.
  screen.texts.clear();
  cVodizoZcenarioList fresh;
  Script(fresh, script);
  lpVodizoZcenarioList = &fresh;
  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(CurrentScript(), "game.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  auto* back = dynamic_cast<cVodizoZcenarioMessage*>(fresh.lpScenariolist[0]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_iFontSlot, slot);
  EXPECT_EQ(back->m_iDisplayTime, 700);
  ASSERT_GT(screen.texts.size(), static_cast<size_t>(slot));
  const S_OVERLAY_TEXT& put = screen.texts[static_cast<size_t>(slot)].state;
  EXPECT_EQ(put.Bytes, saved.Bytes);
  EXPECT_EQ(put.lTime, 640);
  EXPECT_EQ(put.lNumberOfCharacterToDraw, saved.lNumberOfCharacterToDraw);
  EXPECT_EQ(put.dwFlags, saved.dwFlags);
  // It ends after the 700 ms it had left, and the element waiting for it then starts.
  fresh.Update(650);
  EXPECT_FALSE(back->IsDone());
  fresh.Update(100);
  EXPECT_TRUE(back->IsDone());

  // The font had dropped the text: the slot comes back empty and the message ends.
  Script(list, script);
  lpVodizoZcenarioList = &list;
  screen.texts.clear();
  list.Update(50);
  message = dynamic_cast<cVodizoZcenarioMessage*>(list.lpScenariolist[0]);
  screen.texts[static_cast<size_t>(message->m_iFontSlot)].progress = OVERLAY_TEXT_GONE;
  ASSERT_TRUE(lpSaveLoad->Save(CurrentScript(), "gone.sav").Done());
  Script(fresh, script);
  lpVodizoZcenarioList = &fresh;
  screen.PutText(5, message->m_iFontSlot, &saved);
  ASSERT_TRUE(lpSaveLoad->Load(CurrentScript(), "gone.sav").Done());
  back = dynamic_cast<cVodizoZcenarioMessage*>(fresh.lpScenariolist[0]);
  EXPECT_EQ(screen.TextProgress(5, back->m_iFontSlot), OVERLAY_TEXT_GONE);
  fresh.Update(50);
  EXPECT_TRUE(back->IsDone());
  lpVodizoZcenarioList = &list;
}

TEST_F(ScenarioSaveTest, EachKindWritesItsOwnRowsAfterTheCommonOnes) {
  Script(list, kScript);
  C_FILE_CHUNKED* count = lpSaveLoad->Open(SAVELOAD_COUNT, nullptr);
  // Counter and count; three values per element; the sign's four, the two lists
  // of four in their chunks, the year, the button's 2048-byte name; the count of
  // messages on screen.
  EXPECT_EQ(cVodizoZcenarioList::cVodizoZcenarioList__SaveLoad(count, &list),
            8 + 6 * 12 + 16 + 2 * (8 + 16) + 4 + 2048 + 4);
  // Without a script an empty one is written.
  EXPECT_EQ(cVodizoZcenarioList::cVodizoZcenarioList__SaveLoad(count, nullptr), 8 + 4);
  EXPECT_EQ(cVodizoZcenarioList::cVodizoZcenarioList__SaveLoad(nullptr, &list), 0);
  lpSaveLoad->Reset();
}

TEST_F(ScenarioSaveTest, ASaveThatDoesNotFitTheScriptChangesNothing) {
  struct Case {
    const char* name;
    std::string script;  // the level's script at the load
    int32_t counter;     // the success counter saved
  } cases[] = {
      {"more elements than the script", "2 -1 100 0 0 5000\n3 0 0 0 1 7 8\n", 10},
      {"counter above 100", kScript, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(list, kScript);
    list.iMissionPercentSuccessCounter = c.counter;
    ASSERT_TRUE(lpSaveLoad->Save(CurrentScript(), "game.sav").Done());

    cVodizoZcenarioList fresh;
    Script(fresh, c.script);
    fresh.Update(50);
    const std::vector<int64_t> before = States(fresh);
    lpVodizoZcenarioList = &fresh;
    ClearMessageBoxRecords();
    const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(CurrentScript(), "game.sav");
    lpVodizoZcenarioList = &list;
    EXPECT_FALSE(loaded.Done());
    // The load shows no box of its own: the page that asked for it shows one, with
    // the cause the load gives.
    EXPECT_TRUE(GetMessageBoxRecords().empty());
    EXPECT_EQ(loaded.szCause, SAVE_DAMAGED);
    EXPECT_FALSE(loaded.szReason.empty());
    EXPECT_EQ(States(fresh), before);
  }
}

// The script lowers the counter without a floor (type 51): a game saved with it below
// 0 loads with it as it stood.
TEST_F(ScenarioSaveTest, ASuccessCounterTheScriptLoweredBelowZeroComesBack) {
  for (const int32_t counter : {-1, -10, INT32_MIN, 100}) {
    SCOPED_TRACE(counter);
    Script(list, kScript + std::string("51 -1 0 0 6 ") + std::to_string(counter < 0 ? counter : 0) + "\n");
    list.iMissionPercentSuccessCounter = counter == 100 ? 100 : 0;
    // An element that finishes ends an update pass: a few passes let the last one run.
    for (int pass = 0; pass < 20 && !list.lpScenariolist[6]->IsDone(); ++pass) list.Update(50);
    ASSERT_EQ(list.iMissionPercentSuccessCounter, counter);
    ASSERT_TRUE(lpSaveLoad->Save(CurrentScript(), "game.sav").Done());

    cVodizoZcenarioList fresh;
    Script(fresh, kScript + std::string("51 -1 0 0 6 0\n"));
    lpVodizoZcenarioList = &fresh;
    const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(CurrentScript(), "game.sav");
    lpVodizoZcenarioList = &list;
    ASSERT_TRUE(loaded.Done()) << loaded.szReason;
    EXPECT_EQ(fresh.iMissionPercentSuccessCounter, counter);
  }
}

}  // namespace
