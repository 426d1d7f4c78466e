// The script talking to the player: messages given to a font to type out, the wait for
// a key, and the pointer signs' arrow at the edge of the view.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "mission/Niveaux.h"
#include "mission/ScenarioMessages.h"
#include "mission/VodizoZcenario.h"
#include "tests/render/DisplayFixture.h"
#include "tests/sound/SoundFixture.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/world/GroupsFixture.h"
#include "tools/lib/SceText.h"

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

TEST(ScenarioSignArrow, EachSectorHasItsFrameAndCorner) {
  const int W = 640, Hv = 390;
  const struct {
    float angle;
    int frame, x, y;
  } cases[] = {
      {0.0f, 2, 576, 163},   {22.4f, 2, 576, 163},  {22.5f, 1, 576, 0},    {67.5f, 0, 288, 0},
      {112.5f, 7, 0, 0},     {157.5f, 6, 0, 163},   {202.5f, 5, 0, 326},   {247.5f, 4, 288, 326},
      {292.5f, 3, 576, 326}, {337.5f, 3, 576, 326}, {337.6f, 2, 576, 163}, {359.9f, 2, 576, 163},
  };
  for (const auto& c : cases) {
    const S_SIGN_ARROW a = SignArrowAt(c.angle, W, Hv);
    EXPECT_EQ(a.frame, c.frame) << c.angle;
    EXPECT_EQ(a.x, c.x) << c.angle;
    EXPECT_EQ(a.y, c.y) << c.angle;
  }
  // Directions from the view's middle (320, 195): right, above, left, below.
  EXPECT_NEAR(SignAngle(1000.0f, 195.0f, W, Hv), 0.0f, 0.01f);
  EXPECT_NEAR(SignAngle(320.0f, -500.0f, W, Hv), 90.0f, 0.01f);
  EXPECT_NEAR(SignAngle(-10.0f, 195.0f, W, Hv), 180.0f, 0.01f);
  EXPECT_NEAR(SignAngle(320.0f, 900.0f, W, Hv), 270.0f, 0.01f);
  EXPECT_NEAR(SignAngle(1000.0f, 875.0f, W, Hv), 315.0f, 0.01f);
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

TEST_F(ScenarioSign, TheArrowIsHiddenForASecondThenBlinksASecondEach) {
  cVodizoZcenarioCreateSign& sign = Fire(3, group->GetId(), 100000);
  ASSERT_EQ(State(), SCENARIO_ACTIVATED);
  EXPECT_EQ(sign.m_iOnlyID, group->iUniqueId);
  std::vector<int> shown;
  for (int step = 1; step <= 90; ++step) {
    sign.Show(-50.0f, 195.0f, 50);  // off the view to the left
    shown.push_back(sign.m_bBlink);
  }
  EXPECT_EQ(sign.m_Arrow.frame, 6);
  // The counter must pass 1000: the flag turns at the 21st step, back at the 42nd...
  for (int step = 1; step <= 90; ++step) {
    const int phase = step < 21 ? 0 : step < 42 ? 1 : step < 63 ? 0 : step < 84 ? 1 : 0;
    EXPECT_EQ(shown[step - 1], phase) << step;
  }
}

TEST_F(ScenarioSign, ASignEndsWhenItsGroupIsInViewGoneOrItsTimeIsOut) {
  // Type 3: in view ends it; type 4 puts its marker there and goes on.
  cVodizoZcenarioCreateSign& three = Fire(3, group->GetId(), 100000);
  three.Show(320.0f, 200.0f, 50);
  EXPECT_LT(three.m_iMaxTime(), 0);
  cVodizoZcenarioCreateSign& four = Fire(4, group->GetId(), 100000);
  four.Show(320.0f, 200.0f, 50);
  EXPECT_GT(four.m_iMaxTime(), 0);
  EXPECT_EQ(four.m_Arrow.frame, -1) << "the marker, no arrow";
  // Type 4, 20 pixels inside the left edge: the arrow at the left edge.
  four.Show(20.0f, 200.0f, 50);
  EXPECT_EQ(four.m_Arrow.frame, 6);
  EXPECT_EQ(four.m_Arrow.x, 0);
  // A point that is not a number shows nothing and ends nothing.
  Fire(3, group->GetId(), 100000).Show(std::numeric_limits<float>::quiet_NaN(), 10.0f, 50);
  EXPECT_GT(static_cast<cVodizoZcenarioCreateSign*>(list.lpScenariolist[0])->m_iMaxTime(), 0);
  EXPECT_EQ(static_cast<cVodizoZcenarioCreateSign*>(list.lpScenariolist[0])->m_Arrow.frame, -1);

  // No time: done at the first update after firing.
  Fire(4, group->GetId(), 0);
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  // Another group at the id: done at the next update.
  Fire(3, group->GetId(), 100000);
  group->iUniqueId += 100000;
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  // No group at firing: activated and done at once.
  Fire(3, 8000, 100000);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

// The sign's pictures come from the interface with the element and go with it; the
// arrow is drawn in its blinking phase only, the marker where the group is.
TEST_F(ScenarioSign, TheSignsPicturesAreDrawnThroughTheInterface) {
  cInstalled<cRecordingPlayerOverlays> screen;
  cVodizoZcenarioCreateSign& arrow = Fire(3, group->GetId(), 100000);
  ASSERT_EQ(screen.pictures.size(), 1u);
  EXPECT_EQ(screen.pictures[0].path, ".\\GRK\\SIGN.GRK");
  for (int step = 1; step <= 21; ++step) arrow.Show(-50.0f, 195.0f, 50);
  EXPECT_TRUE(screen.pictureDraws.empty()) << "hidden for the first second";
  arrow.Show(-50.0f, 195.0f, 50);
  ASSERT_EQ(screen.pictureDraws.size(), 1u);
  EXPECT_EQ(screen.pictureDraws[0], (cRecordingPlayerOverlays::PictureDraw{0, 6, 0, 163}));

  screen.pictureDraws.clear();
  cVodizoZcenarioCreateSign& marked = Fire(4, group->GetId(), 100000);  // the type 3 element goes
  EXPECT_TRUE(screen.pictures[0].released);
  ASSERT_EQ(screen.pictures.size(), 3u);
  EXPECT_EQ(screen.pictures[2].path, ".\\GRK\\SIGN2.GRK");
  marked.Show(320.0f, 200.0f, 50);
  EXPECT_EQ(screen.pictureDraws, (std::vector<cRecordingPlayerOverlays::PictureDraw>{{2, 0, 320, 200}}));
  list.Clear();
  EXPECT_TRUE(screen.pictures[1].released);
  EXPECT_TRUE(screen.pictures[2].released);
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
