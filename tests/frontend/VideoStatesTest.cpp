// The video states 5, 6 and 7 on a headless screen, over small videos written for each
// test: the playlists, the pace and the picture, the skip keys, the videos turned off,
// the mission video's file, and what the states push when they are done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/MainWindow.h"
#include "core/Options.h"
#include "frontend/ScrollingText.h"
#include "frontend/Video.h"
#include "platform/video/VideoFile.h"
#include "platform/win/Time.h"
#include "tests/render/DisplayFixture.h"
#include "world/Niveaux.h"

namespace {

std::vector<std::string> g_videoStateLog;
void VideoTestEnterMission() { g_videoStateLog.push_back("enter 2"); }
void VideoTestEnterMenu() { g_videoStateLog.push_back("enter 4"); }
void VideoTestLeaveMenu() { g_videoStateLog.push_back("leave 4"); }
void VideoTestLeaveMission() {}
void VideoTestFrame() {}

// A w × h video whose frame f is filled with `colour + f`.
std::string VideoBytes(uint32_t w, uint32_t h, int frames, uint32_t period, uint16_t colour = 0x0841) {
  VideoContent v;
  v.width = w;
  v.height = h;
  v.periodMs = period;
  for (int f = 0; f < frames; ++f) v.frames.emplace_back(size_t(w) * h, uint16_t(colour + f));
  const std::vector<uint8_t> bytes = WriteVideoFile(v);
  return std::string(bytes.begin(), bytes.end());
}

class VideoStatesTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    savedTable[0] = GameStateTable[STATE_MISSION];
    savedTable[1] = GameStateTable[STATE_MENU];
    for (int s = STATE_INTRO_VIDEOS; s <= STATE_MISSION_VIDEO; ++s)
      savedVideo[s - STATE_INTRO_VIDEOS] = GameStateTable[s];
    GameStateTable[STATE_MISSION] = {VideoTestFrame, VideoTestEnterMission, VideoTestLeaveMission};
    GameStateTable[STATE_MENU] = {VideoTestFrame, VideoTestEnterMenu, VideoTestLeaveMenu};
    GameStateTable[STATE_INTRO_VIDEOS] = {Video_Frame, IntroVideos_Init, Video_Close};
    GameStateTable[STATE_CREDITS_VIDEO] = {Video_Frame, CreditsVideo_Init, Video_Close};
    GameStateTable[STATE_MISSION_VIDEO] = {Video_Frame, MissionVideo_Init, Video_Close};
    ResetStateMachine();
    g_videoStateLog.clear();
    savedWindow = lpWndSarvek;
    lpWndSarvek = &window;
    savedVideosOn = bVideosOn;
    savedLarge = bLargeVideoMemory;
    bVideosOn = 1;
    bLargeVideoMemory = 1;
    bScrollGreetingsNext = 0;
    clock.tickCount = 10000;
    SetManualClock(&clock);
  }
  void TearDown() override {
    PopAllStates();
    ResetStateMachine();
    SetManualClock(nullptr);
    lpWndSarvek = savedWindow;
    bVideosOn = savedVideosOn;
    bLargeVideoMemory = savedLarge;
    GameStateTable[STATE_MISSION] = savedTable[0];
    GameStateTable[STATE_MENU] = savedTable[1];
    for (int s = STATE_INTRO_VIDEOS; s <= STATE_MISSION_VIDEO; ++s)
      GameStateTable[s] = savedVideo[s - STATE_INTRO_VIDEOS];
    DisplayTest::TearDown();
  }
  // One program frame `ms` later.
  void Frames(int n, DWORD ms) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(ms);
      StepState();
    }
  }
  // A key let go, as the main window hands it to its hooks: true when a hook took it.
  bool KeyUp(WPARAM key, UINT message = WM_KEYUP) { return !window.CallHooks(message, key, 0); }
  static std::string Stack() {
    std::string s;
    for (int i = 0; i < GetStateDepth(); ++i) s += (s.empty() ? "" : " ") + std::to_string(GetStackedState(i));
    return s;
  }
  static std::string Log() {
    std::string s;
    for (const std::string& e : g_videoStateLog) s += (s.empty() ? "" : ", ") + e;
    return s;
  }
  void WriteIntro(int logoFrames = 3, int addonFrames = 2) {
    folder.Write("bik/dravonel.bik", VideoBytes(4, 4, logoFrames, 100, 0x0100));
    folder.Write("bik/intro_addon.bik", VideoBytes(4, 4, addonFrames, 100, 0x0200));
  }
  const char* Playing() const { return hVideoBink ? szVideoPlaylist[iVideoCount] : ""; }

  CMainWindow window;
  CMainWindow* savedWindow = nullptr;
  ManualClock clock;
  GameStateRow savedTable[2], savedVideo[3];
  uint8_t savedVideosOn = 1;
  int32_t savedLarge = 0;
};

// The start-up playlist: the maker's logo, then the introduction, each frame one
// period after the one before, and the menus when both are done.
TEST_F(VideoStatesTest, StartUpVideosPlayInTurnAtTheirPaceThenTheMenus) {
  OpenScreen(0);
  WriteIntro(3, 2);
  window.bGameLoop = 0;
  PushState(STATE_INTRO_VIDEOS);
  EXPECT_STREQ(Playing(), ".\\bik\\dravonel.bik");
  EXPECT_EQ(window.bGameLoop, 1) << "the idle processing steps the video";
  EXPECT_NE(iVideoHookSlot, -1);
  const int flips = GetV3aHost().flips;
  Frames(1, 0);
  EXPECT_EQ(Back()->GetPixel(0, 0), 0x0100) << "the first frame at once";
  EXPECT_EQ(GetV3aHost().flips, flips + 1);
  Frames(1, 99);
  EXPECT_EQ(GetV3aHost().flips, flips + 1) << "not yet time";
  Frames(1, 1);
  EXPECT_EQ(Back()->GetPixel(3, 3), 0x0101);
  Frames(1, 100);
  EXPECT_EQ(Back()->GetPixel(0, 0), 0x0102);
  EXPECT_STREQ(Playing(), ".\\bik\\intro_addon.bik") << "the last frame ends the logo";
  Frames(1, 100);
  EXPECT_EQ(Back()->GetPixel(0, 0), 0x0200);
  EXPECT_EQ(Stack(), "5");
  Frames(1, 100);
  EXPECT_EQ(Stack(), "4");
  EXPECT_EQ(Log(), "enter 4");
  EXPECT_EQ(window.bGameLoop, 0) << "given back as it was";
  EXPECT_EQ(window.NbHooks, 0);
}

// Through the frame surface the frame is stretched from 640 × 480 to the screen; on a
// screen without room for it in video memory it goes straight into the front buffer,
// centred and cut to the screen. Both in the screen's own pixel layout.
TEST_F(VideoStatesTest, FramesReachTheScreenStretchedOrCentredInItsPixelLayout) {
  const struct {
    const char* what;
    int resolution;
    bool rgb555;
    int32_t large;
    uint32_t w, h;
    int x, y;    // a screen pixel the frame covers
    int ox, oy;  // one it does not
  } cases[] = {
      {"stretched, 5-6-5", 1, false, 1, 64, 48, 79, 59, 80, 60},
      {"stretched, 5-5-5", 1, true, 1, 64, 48, 0, 0, 80, 0},
      {"centred, 5-6-5", 0, false, 0, 40, 20, 300, 230, 299, 229},
      {"centred, 5-5-5", 0, true, 0, 40, 20, 339, 249, 340, 250},
      {"centred and wider than the screen", 0, false, 0, 700, 4, 0, 238, 0, 237},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenScreen(c.resolution, c.rgb555);
    bLargeVideoMemory = c.large;
    const uint16_t colour = 0xF81F | 0x07E0;  // white: every bit of 5-6-5
    folder.Write("bik/dravonel.bik", VideoBytes(c.w, c.h, 2, 50, colour));
    PushState(STATE_INTRO_VIDEOS);
    ASSERT_TRUE(bVideoOpen);
    Frames(1, 0);
    LPDIRECTDRAWSURFACE shown = c.large ? Back() : Front();
    EXPECT_EQ(shown->GetPixel(c.x, c.y), c.rgb555 ? 0x7FFF : 0xFFFF);
    EXPECT_EQ(shown->GetPixel(c.ox, c.oy), 0);
    PopAllStates();
    ClosePackScreen();
  }
}

// Space or Escape let go skips to the next video, and past the last to the menus; a
// key pressed down or another key does nothing. A skip stops what rolls with it.
TEST_F(VideoStatesTest, SpaceOrEscapeSkipsToTheNextVideo) {
  OpenScreen(0);
  WriteIntro(50, 50);
  PushState(STATE_INTRO_VIDEOS);
  Frames(2, 100);
  EXPECT_FALSE(KeyUp(VK_SPACE, WM_KEYDOWN));
  EXPECT_FALSE(KeyUp(VK_RETURN));
  EXPECT_STREQ(Playing(), ".\\bik\\dravonel.bik");
  EXPECT_TRUE(KeyUp(VK_SPACE));
  EXPECT_STREQ(Playing(), ".\\bik\\intro_addon.bik");
  EXPECT_EQ(window.NbHooks, 1) << "one hook, the new video's";
  Frames(1, 100);
  EXPECT_TRUE(KeyUp(VK_ESCAPE));
  EXPECT_EQ(Stack(), "4");
  EXPECT_EQ(Log(), "enter 4");
  EXPECT_EQ(window.NbHooks, 0);
  EXPECT_FALSE(KeyUp(VK_SPACE)) << "no video, no hook";
}

// With the videos off nothing is opened and each state gives way to what follows it.
TEST_F(VideoStatesTest, WithTheVideosOffEachStateGoesStraightOn) {
  OpenScreen(0);
  WriteIntro();
  folder.Write("bik/Credits.bik", VideoBytes(4, 4, 2, 100));
  bVideosOn = 0;
  const struct {
    const char* what;
    std::vector<int> before;
    int pushed;
    const char* stack;
    const char* log;
  } cases[] = {
      {"start-up", {}, STATE_INTRO_VIDEOS, "4", "enter 4"},
      {"credits over the menus", {STATE_MENU}, STATE_CREDITS_VIDEO, "4", "enter 4"},
      {"mission", {}, STATE_MISSION_VIDEO, "2 4", "enter 2, enter 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PopAllStates();
    g_videoStateLog.clear();
    for (int s : c.before) PushState(s);
    window.bGameLoop = 1;
    PushState(c.pushed);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(Log(), c.log);
    EXPECT_FALSE(bVideoOpen);
    EXPECT_EQ(window.bGameLoop, 1) << "the menus go on being stepped";
  }
}

// The credits play over the menus and give them back: the menus are not entered
// again and the stack holds them once; the credits come first again each time.
TEST_F(VideoStatesTest, CreditsOverTheMenusTwiceCreditsFirstEachTime) {
  OpenScreen(0);
  folder.Write("bik/Credits.bik", VideoBytes(4, 4, 2, 100));
  PushState(STATE_MENU);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    PushState(STATE_CREDITS_VIDEO);
    EXPECT_EQ(Stack(), "4 6");
    EXPECT_EQ(bScrollGreetingsNext, 1) << "the credits first, the greetings next";
    Frames(2, 100);
    EXPECT_STREQ(Playing(), ".\\bik\\Credits.bik");
    EXPECT_EQ(bScrollGreetingsNext, 0) << "the greetings second";
    Frames(2, 100);
    EXPECT_EQ(Stack(), "4");
    EXPECT_EQ(GetStateDepth(), 1);
  }
  EXPECT_EQ(Log(), "enter 4");
}

// The mission video is the file the level's MISSTP.INI names; then the mission loads
// and the menus open over it. A level without one, a file that is not a video of
// ours, or a name outside the data folder goes straight to the mission.
TEST_F(VideoStatesTest, TheMissionVideoComesFromTheLevelAndThenTheMission) {
  OpenScreen(0);
  std::snprintf(szMissionName, sizeof szMissionName, "%s", "LVL");
  folder.Write("bik/lvl.bik", VideoBytes(4, 4, 3, 100));
  folder.Write("bik/junk.bik", "not a video at all, but long enough to look like one's header");
  const std::string outside = folder.Path() + "/bik/lvl.bik";
  const struct {
    const char* what;
    const char* misstp;
    bool opens;
  } cases[] = {
      {"named", "[BINK]\r\nFilename=.\\bik\\lvl.bik\r\n", true},
      {"no [BINK]", "[MAP]\r\nFILENAME=LVL.NIV\r\n", false},
      {"not a video", "[BINK]\r\nFilename=.\\bik\\junk.bik\r\n", false},
      {"outside the data folder", nullptr, false},
      {"climbing out of it", "[BINK]\r\nFilename=bik\\..\\..\\bik\\lvl.bik\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PopAllStates();
    g_videoStateLog.clear();
    folder.Write("NIVEAUX/LVL/MISSTP.INI", c.misstp ? c.misstp : "[BINK]\r\nFilename=" + outside + "\r\n");
    PushState(STATE_MISSION_VIDEO);
    EXPECT_EQ(bool(bVideoOpen), c.opens);
    Frames(c.opens ? 3 : 1, 100);
    EXPECT_EQ(Stack(), "2 4");
    EXPECT_EQ(Log(), "enter 2, enter 4");
  }
}

TEST(VideoPath, VideoPathsStayInTheDataFolder) {
  const struct {
    const char* path;
    bool inside;
  } cases[] = {
      {".\\bik\\Credits.bik", true}, {"bik/a.bik", true},   {"bik\\..\\a.bik", true},  {"", false},
      {"\\bik\\a.bik", false},       {"/tmp/a.bik", false}, {"C:\\bik\\a.bik", false}, {"..\\a.bik", false},
      {"bik\\..\\..\\a.bik", false}, {".", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsVideoPathInDataFolder(c.path), c.inside) << c.path;
}

}  // namespace
