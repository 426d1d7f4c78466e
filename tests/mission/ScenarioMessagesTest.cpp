// The script talking to the player: messages given to a font to type out, the wait for
// a key, and the pointer signs towards a group.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "mission/ScenarioMessages.h"
#include "mission/VodizoZcenario.h"
#include "tests/render/DisplayFixture.h"
#include "tests/sound/SoundFixture.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/world/GroupsFixture.h"
#include "tools/lib/SceText.h"
#include "world/Niveaux.h"

namespace {

class ScenarioMessage : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    folder.Write("INI/SCENARII_TRAD.INI", "[7]\nSTRING=\"Gather food\"\n[8]\nSTRING=OK\n");
    lpVodizoZcenarioList = &list;
  }
  void TearDown() override {
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    DisplayTest::TearDown();
  }
  // A message of text `text`, flags 0, at `position`, shown `time` ms, in font `f`.
  cVodizoZcenarioMessage& Fire(int text, int position, int time, int f = kFont) {
    list.Clear();
    const std::string line = "0 -1 -1 0 0 " + std::to_string(text) + " 0 " + std::to_string(position) + " " +
                             std::to_string(time) + " " + std::to_string(f) + " \"\"\n";
    EXPECT_EQ(list.LoadBytes(SceFromText(line), "MSG.SCE"), 0);
    list.Update(50);
    return *static_cast<cVodizoZcenarioMessage*>(list.lpScenariolist[0]);
  }
  uint32_t State() const { return list.lpScenariolist[0]->m_dwEventState; }
  cRecordingPlayerOverlays::Text& Given(const cVodizoZcenarioMessage& m) {
    return screen.texts[static_cast<size_t>(m.m_iFontSlot)];
  }

  static constexpr int kFont = 5;
  cInstalled<cRecordingPlayerOverlays> screen;
  cVodizoZcenarioList list;
};

TEST_F(ScenarioMessage, TheTextIsGivenToItsFontToBeWrappedAndCentred) {
  const struct {
    int text, position;
    const char* shown;
    LONG right, bottom;  // the box: the whole screen at position 1, its top left quarter else
  } cases[] = {
      {7, 1, "Gather food", 640, 480}, {7, 2, "Gather food", 320, 240}, {99, 1, "NULL", 640, 480},  // no such text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    cVodizoZcenarioMessage& m = Fire(c.text, c.position, 1000);
    ASSERT_GE(m.m_iFontSlot, 0);
    EXPECT_EQ(Given(m).text, c.shown);
    EXPECT_EQ(Given(m).font, kFont);
    EXPECT_EQ(m.m_lpText, c.shown);
    EXPECT_NE(Given(m).flags & OVERLAY_TEXT_MULTILINE, 0u);
    EXPECT_EQ(Given(m).time, 1000);
    EXPECT_EQ(Given(m).box.right, c.right);
    EXPECT_EQ(Given(m).box.bottom, c.bottom);
  }
}

TEST_F(ScenarioMessage, TheDisplayTimeRunsOnlyOnceTheTextIsWhollyShown) {
  cVodizoZcenarioMessage& m = Fire(8, 1, 100);
  ASSERT_GE(m.m_iFontSlot, 0);
  for (int i = 0; i < 10; ++i) list.Update(50);
  EXPECT_EQ(m.m_iDisplayTime, 100) << "still typing";
  EXPECT_EQ(State(), SCENARIO_ACTIVATED);
  Given(m).progress = OVERLAY_TEXT_SHOWN;
  list.Update(50);  // 50 left
  list.Update(50);  // 0 left: not yet below
  EXPECT_EQ(State(), SCENARIO_ACTIVATED);
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  EXPECT_EQ(m.m_iDisplayTime, -1);
  // The lowest int: spent at the first update once shown, not run past the int range.
  cVodizoZcenarioMessage& spent = Fire(8, 1, INT32_MIN);
  ASSERT_GE(spent.m_iFontSlot, 0);
  Given(spent).progress = OVERLAY_TEXT_SHOWN;
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

TEST_F(ScenarioMessage, AMessageWithoutItsFontsTextEndsAtItsNextUpdate) {
  // The font drops the text early.
  cVodizoZcenarioMessage& m = Fire(7, 1, 60000);
  ASSERT_GE(m.m_iFontSlot, 0);
  Given(m).progress = OVERLAY_TEXT_GONE;
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  // A font number outside 0..19: no slot is given.
  for (int f : {20, -1}) {
    SCOPED_TRACE(f);
    cVodizoZcenarioMessage& none = Fire(7, 1, 60000, f);
    EXPECT_EQ(none.m_iFontSlot, -1);
    list.Update(50);
    EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  }
}

TEST(ScenarioVoice, AVoiceRaisesTheDisplayTimeToOneAndAFifthItsLength) {
  const struct {
    int32_t time, voice, result;
  } cases[] = {{2000, 3000, 3600}, {5000, 3000, 5000}, {3600, 3000, 3600}, {1000, 0, 1000}};
  for (const auto& c : cases) EXPECT_EQ(VoiceRaisedDisplayTime(c.time, c.voice), c.result) << c.time;
}

// Through the element: a tutorial's 3-second voice file raises a display time of 2000
// to 3600 ms; the second the kernel keeps the voice's slot for does not count.
TEST_F(ScenarioMessage, ATutorialVoiceRaisesTheDisplayTimeByItsOwnLength) {
  folder.Write("WAVES/VOICES/scenarii_7.wav", soundtest::Text(soundtest::Tone(3000)));
  auto kernel = std::make_unique<cSoundKernel>(nullptr, *soundtest::Config());
  lpSoundKernel = kernel.get();
  lpNiveaux = new cNiveaux;
  lpNiveaux->nb = 1;
  const int32_t savedMission = iCurrentMission;
  iCurrentMission = 0;
  const struct { int tutorial, time, result; } cases[] = {{1, 2000, 3600}, {1, 5000, 5000}, {0, 2000, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    lpNiveaux->iTutorial = c.tutorial;
    kernel->StopAllSounds();
    kernel->iVoiceSlot = -1;
    const cVodizoZcenarioMessage& m = Fire(7, 1, c.time);
    EXPECT_EQ(m.m_iDisplayTime, c.result);
    EXPECT_EQ(kernel->iVoiceSlot != -1, c.tutorial != 0);
  }
  list.Clear();
  iCurrentMission = savedMission;
  delete lpNiveaux;
  lpNiveaux = nullptr;
  lpSoundKernel = nullptr;
}

// A voice still speaking (a page's, or an earlier message's) is never talked over: the
// next message is shown unspoken, with its own time, and the voice keeps its slot.
TEST_F(ScenarioMessage, AMessageDoesNotSpeakOverAVoiceStillPlaying) {
  folder.Write("WAVES/VOICES/scenarii_7.wav", soundtest::Text(soundtest::Tone(3000)));
  folder.Write("WAVES/VOICES/scenarii_8.wav", soundtest::Text(soundtest::Tone(3000)));
  folder.Write("INI/SCENARII_TRAD.INI", "[7]\nSTRING=\"Gather food\"\n[8]\nSTRING=\"Dig a room\"\n");
  auto kernel = std::make_unique<cSoundKernel>(nullptr, *soundtest::Config());
  lpSoundKernel = kernel.get();
  lpNiveaux = new cNiveaux;
  lpNiveaux->nb = 1;
  lpNiveaux->iTutorial = 1;
  const int32_t savedMission = iCurrentMission;
  iCurrentMission = 0;

  const int32_t first = Fire(7, 1, 2000).m_iDisplayTime;
  const int voice = kernel->iVoiceSlot;
  ASSERT_NE(voice, -1);
  EXPECT_EQ(first, 3600);
  const uint32_t playing = kernel->GetSoundNumber(voice);
  const cVodizoZcenarioMessage& second = Fire(8, 1, 2000);
  EXPECT_EQ(second.m_iDisplayTime, 2000) << "unspoken: its own time";
  EXPECT_EQ(kernel->iVoiceSlot, voice);
  EXPECT_EQ(kernel->GetSoundNumber(voice), playing) << "the first voice still plays";
  EXPECT_EQ(UpdateSoundKernel(0), 1) << "one sound only";

  // Once the voice is over, the next message speaks again.
  kernel->StopAllSounds();
  ASSERT_EQ(kernel->iVoiceSlot, -1);
  EXPECT_EQ(Fire(8, 1, 2000).m_iDisplayTime, 3600);
  EXPECT_NE(kernel->iVoiceSlot, -1);

  list.Clear();
  iCurrentMission = savedMission;
  delete lpNiveaux;
  lpNiveaux = nullptr;
  lpSoundKernel = nullptr;
}

TEST(ScenarioPaths, AScriptsPathStaysInTheDataFolder) {
  const struct {
    const char* path;
    bool kept;
  } cases[] = {
      {".\\WAVES\\Orage.wav", true}, {"GRK\\PIC.GRK", true}, {"..\\secret.wav", false}, {".\\WAVES\\..\\..\\x", false},
      {"\\etc\\passwd", false},      {"/etc/passwd", false}, {"C:\\x.wav", false},      {"", false},
      {".\\a..b\\c.wav", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsScriptDataPath(c.path), c.kept) << c.path;
}

class ScenarioSign : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    lpVodizoZcenarioList = &list;
    group = Group(0, 100.0f, 100.0f);
  }
  void TearDown() override {
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    GroupsFixture::TearDown();
  }
  cVodizoZcenarioCreateSign& Fire(int type, int32_t id, int32_t maxTime) {
    list.Clear();
    const std::string line = std::to_string(type) + " -1 -1 0 0 " + std::to_string(id) + " " + std::to_string(maxTime);
    EXPECT_EQ(list.LoadBytes(SceFromText(line + "\n"), "SIGN.SCE"), 0);
    list.Update(50);
    return *static_cast<cVodizoZcenarioCreateSign*>(list.lpScenariolist[0]);
  }
  uint32_t State() const { return list.lpScenariolist[0]->m_dwEventState; }

  cVodizoZcenarioList list;
  GroupeDravonel* group = nullptr;
};

// Each update hands the interface the group's point: where it stands for type 3, the
// middle of its members for type 4's marker. Type 3 ends once the interface has it in
// view; type 4 goes on.
TEST_F(ScenarioSign, ASignEndsWhenItsGroupIsInViewGoneOrItsTimeIsOut) {
  cInstalled<cRecordingPlayerOverlays> screen;
  group->Position[0] = 11.0f, group->Position[1] = 12.0f, group->Position[2] = 13.0f;
  group->Barycentre[0] = 21.0f, group->Barycentre[1] = 22.0f, group->Barycentre[2] = 23.0f;
  const struct {
    int type;
    int32_t answer;
    bool marker, done;
    float x;
  } cases[] = {
      {3, SIGN_ARROW, false, false, 11.0f},  {3, SIGN_NOT_SHOWN, false, false, 11.0f},
      {3, SIGN_IN_VIEW, false, true, 11.0f}, {4, SIGN_ARROW, true, false, 21.0f},
      {4, SIGN_IN_VIEW, true, false, 21.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.answer);
    screen.signAnswer = SIGN_ARROW;
    Fire(c.type, group->GetId(), 100000);
    screen.signs.clear();
    screen.signAnswer = c.answer;
    list.Update(50);
    ASSERT_EQ(screen.signs.size(), 1u);
    EXPECT_EQ(screen.signs[0].marker, c.marker);
    EXPECT_EQ(screen.signs[0].point[0], c.x);
    EXPECT_EQ(screen.signs[0].point[1], c.x + 1.0f);
    EXPECT_EQ(screen.signs[0].point[2], c.x + 2.0f);
    EXPECT_EQ(screen.signs[0].ms, 50);
    EXPECT_EQ(State(), c.done ? SCENARIO_ACTIVATED | SCENARIO_DONE : SCENARIO_ACTIVATED);
  }

  // No time, or the lowest int (a time spent stays spent): done at the first update
  // after firing.
  for (int32_t time : {0, INT32_MIN}) {
    Fire(4, group->GetId(), time);
    list.Update(50);
    EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE) << time;
  }
  // Another group at the id: done at the next update, nothing shown.
  Fire(3, group->GetId(), 100000);
  group->iUniqueId += 100000;
  screen.signs.clear();
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  EXPECT_TRUE(screen.signs.empty());
  // No group at firing: activated and done at once.
  Fire(3, 8000, 100000);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

// The sign's pictures come from the interface with the element and go with it.
TEST_F(ScenarioSign, TheSignsPicturesComeFromTheInterfaceWithTheElement) {
  cInstalled<cRecordingPlayerOverlays> screen;
  const cVodizoZcenarioCreateSign& arrow = Fire(3, group->GetId(), 100000);
  ASSERT_EQ(screen.pictures.size(), 1u);
  EXPECT_EQ(screen.pictures[0].path, ".\\GRK\\SIGN.GRK");
  EXPECT_EQ(arrow.m_Sign.iArrowPicture, 0);
  EXPECT_EQ(arrow.m_Sign.iMarkerPicture, -1);
  const cVodizoZcenarioCreateSign& marked = Fire(4, group->GetId(), 100000);  // the type 3 element goes
  EXPECT_TRUE(screen.pictures[0].released);
  ASSERT_EQ(screen.pictures.size(), 3u);
  EXPECT_EQ(screen.pictures[2].path, ".\\GRK\\SIGN2.GRK");
  EXPECT_EQ(marked.m_Sign.iMarkerPicture, 2);
  list.Clear();
  EXPECT_TRUE(screen.pictures[1].released);
  EXPECT_TRUE(screen.pictures[2].released);
}

// The sign needs the overlays and nothing else of the player's interface: with every
// other role's slot empty, a call to any of them would throw.
TEST_F(ScenarioSign, ASignLivesOnTheOverlaysAlone) {
  const cNoPlayerInterface none;
  cInstalled<cRecordingPlayerOverlays> screen;
  for (int type : {3, 4}) {
    SCOPED_TRACE(type);
    screen.signAnswer = SIGN_IN_VIEW;
    EXPECT_NO_THROW(Fire(type, group->GetId(), 100000));
    EXPECT_NO_THROW(list.Update(50));
    EXPECT_FALSE(screen.signs.empty());
  }
  EXPECT_NO_THROW(list.Clear());
  EXPECT_EQ(screen.pictures.size(), 3u);
  for (const auto& picture : screen.pictures) EXPECT_TRUE(picture.released) << picture.path;
  EXPECT_THROW(PlayerMessages->RefreshPlayerCounters(), std::logic_error);
}

TEST_F(ScenarioSign, WaitForKeyEndsOnceTheKeyCleared) {
  list.Clear();
  ASSERT_EQ(list.LoadBytes(SceFromText("34 -1 -1 0 0\n"), "KEY.SCE"), 0);
  list.Update(50);
  EXPECT_EQ(lpGlobals->bWaitForKey, 1);
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED);
  lpGlobals->bWaitForKey = 0;  // what the keyboard hook does at the next key
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

}  // namespace
