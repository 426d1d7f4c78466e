// CD music, the mixer lines and the voice files: when the music step plays or stops
// a track, a track that cannot be measured, the volumes as line gains, the names of
// the voices.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/CosmeticRandom.h"
#include "core/GameSettings.h"
#include "tests/sound/SoundPlayFixture.h"
#include "world/Niveaux.h"

namespace {

using namespace soundtest;

enum { START = 10, MAIN = 11, SOLO = 12, OTHER = 13 };

// CD tracks on disk and no DirectSound device (the CD plays to nobody then, and its
// step runs the same): the music step alone.
class SoundMusicTest : public SoundPlayTest {
 protected:
  void SetUp() override {
    SoundPlayTest::SetUp();
    WriteGuid("{00000000-0000-0000-0000-000000000001}");
    StartPage = START;
    MainPage = MAIN;
    SoloMenuPage = SOLO;
    CDSOUNDVOLUME = 80;
    PushState(STATE_SURFACE);
  }
  void TearDown() override {
    StartPage = MainPage = SoloMenuPage = -1;
    CDSOUNDVOLUME = 0;
    delete lpNiveaux;
    lpNiveaux = nullptr;
    SoundPlayTest::TearDown();
  }
  void WriteTracks(int ms) {
    for (const char* name : {"CDAUDIO/TRACK02.WAV", "CDAUDIO/TRACK03.WAV", "CDAUDIO/TRACK04.WAV"})
      folder.Write(name, Text(Tone(ms, 22050, 1, 8)));
  }
  std::unique_ptr<cSoundKernel> CDKernel() {
    auto kernel = Kernel("");
    ClearMessageBoxRecords();
    EXPECT_TRUE(kernel->bCDOpen);
    return kernel;
  }
};

struct MusicCase {
  const char* name;
  int volume;
  bool menus;
  int page;
  int state;
  int tutorial;  // -1: no level list
  bool plays;
};

TEST_F(SoundMusicTest, TheMusicStepPlaysOrStops) {
  WriteTracks(1000);
  const MusicCase cases[] = {
      {"surface", 80, false, -1, STATE_SURFACE, 0, true},
      {"anthill", 1, false, -1, STATE_ANTHILL, 0, true},
      {"volume 0", 0, false, -1, STATE_SURFACE, 0, false},
      {"start page", 80, true, START, STATE_MENU, 0, true},
      {"main page", 80, true, MAIN, STATE_MENU, 0, true},
      {"solo menu", 80, true, SOLO, STATE_MENU, 0, true},
      {"other page", 80, true, OTHER, STATE_MENU, 0, false},
      {"no page", 80, true, -1, STATE_MENU, 0, false},
      {"intro videos", 80, false, -1, STATE_INTRO_VIDEOS, 0, false},
      {"credits", 80, false, -1, STATE_CREDITS_VIDEO, 0, false},
      {"mission video", 80, false, -1, STATE_MISSION_VIDEO, 0, false},
      {"tutorial", 80, false, -1, STATE_SURFACE, 1, false},
      {"no level list", 80, false, -1, STATE_SURFACE, -1, true},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE(c.name);
    CDSOUNDVOLUME = c.volume;
    MenuMusic.bActive = c.menus;
    MenuMusic.iPage = c.page;
    ResetStateMachine();
    PushState(c.state);
    delete lpNiveaux;
    lpNiveaux = nullptr;
    if (c.tutorial >= 0) {
      lpNiveaux = new cNiveaux;
      lpNiveaux->iTutorial = c.tutorial;
    }
    auto kernel = CDKernel();
    kernel->Update(20);
    EXPECT_EQ(kernel->iCDTrack != -1, c.plays);
    EXPECT_EQ(CDAudioPlayingTrack() != 0, c.plays);
    if (c.plays) {
      EXPECT_TRUE(kernel->iCDTrack == 2 || kernel->iCDTrack == 3);
      EXPECT_EQ(kernel->iCDLength, 1000);
      EXPECT_EQ(kernel->bCDLoop, 0);
    }
  }
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

// A playing track stops at the next update when music is no longer allowed; one that
// ends is followed by another in the next update; the tracks are drawn from the
// cosmetic generator, one draw each.
TEST_F(SoundMusicTest, TracksFollowOneAnotherAndStop) {
  WriteTracks(1000);
  auto kernel = CDKernel();
  CosmeticRandom.Seed(7);
  cCosmeticRandom copy(7);
  kernel->Update(10);
  EXPECT_EQ(kernel->iCDTrack, 2 + copy.Next() % 2);
  kernel->Update(989);
  EXPECT_EQ(kernel->iCDPlayed, 989);
  kernel->Update(11);
  EXPECT_EQ(kernel->iCDTrack, -1);
  EXPECT_EQ(kernel->iCDLength, 0);
  kernel->Update(10);
  EXPECT_EQ(kernel->iCDTrack, 2 + copy.Next() % 2);
  EXPECT_EQ(CosmeticRandom.State, copy.State);
  MenuMusic.bActive = true;
  MenuMusic.iPage = OTHER;
  kernel->Update(10);
  EXPECT_EQ(kernel->iCDTrack, -1);
  EXPECT_EQ(CDAudioPlayingTrack(), 0);
  MenuMusic.iPage = MAIN;
  kernel->Update(10);
  EXPECT_NE(kernel->iCDTrack, -1);
  CDSOUNDVOLUME = 0;
  kernel->Update(10);
  EXPECT_EQ(kernel->iCDTrack, -1);
  // A looped track starts again at its end.
  ASSERT_TRUE(kernel->CD_PlayTrack(4, 1));
  CDSOUNDVOLUME = 80;
  kernel->Update(1000);
  EXPECT_EQ(kernel->iCDTrack, 4);
  EXPECT_EQ(kernel->iCDPlayed, 0);
}

// A track whose length cannot be read is not played: one box, and no other try until
// the page or the state changes.
TEST_F(SoundMusicTest, AnUnreadableTrackHoldsTheMusicUntilThePageChanges) {
  folder.Write("CDAUDIO/TRACK02.WAV", "RIFF....WAVEnothing");
  folder.Write("CDAUDIO/TRACK03.WAV", "RIFF....WAVEnothing");
  auto kernel = CDKernel();
  MenuMusic.bActive = true;
  MenuMusic.iPage = START;
  for (int i = 0; i < 5; ++i) kernel->Update(20);
  EXPECT_EQ(kernel->iCDTrack, -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "The requested file was not found. Check that the path and filename are correct. "});
  MenuMusic.iPage = MAIN;
  kernel->Update(20);
  kernel->Update(20);
  EXPECT_EQ(BoxTexts().size(), 2u);
  ResetStateMachine();
  PushState(STATE_ANTHILL);
  MenuMusic.bActive = false;
  kernel->Update(20);
  EXPECT_EQ(BoxTexts().size(), 3u);
}

// The length is read from the track's header: 3 minutes 20 seconds and 15 frames is
// 200200 ms, whatever follows the header.
TEST_F(SoundMusicTest, TheTrackLengthComesFromItsHeader) {
  std::vector<uint8_t> head = Tone(10, 22050, 1, 16);
  const auto bytes = static_cast<uint32_t>(200200ull * 2 * 22050 / 1000);  // 16-bit mono
  for (int i = 0; i < 4; ++i) head[40 + i] = static_cast<uint8_t>(bytes >> (8 * i));
  folder.Write("CDAUDIO/TRACK07.WAV", Text(head));
  auto kernel = CDKernel();
  EXPECT_EQ(kernel->iCDTrackCount, 7);
  int m = 0, s = 0, f = 0;
  EXPECT_EQ(CDAudioTrackLength(7, &m, &s, &f), 0u);
  EXPECT_EQ(m * 100 + s, 320);
  EXPECT_EQ(f, 15);
  ASSERT_TRUE(kernel->CD_PlayTrack(7, 0));
  EXPECT_EQ(kernel->iCDLength, 200200);
  EXPECT_EQ(CDAudioTrackLength(8, &m, &s, &f), MCIERR_FILE_NOT_FOUND);
  kernel->CloseCD();
  EXPECT_EQ(CDAudioTrackLength(7, &m, &s, &f), MCIERR_DEVICE_NOT_OPEN);
}

// A track started again (in turn with another, every few seconds all game long) is
// not read again while the CD stays open: it still plays, as long, once its file is
// gone. Opened again, the CD reads its tracks again.
TEST_F(SoundMusicTest, ATrackPlayedAgainIsNotReadAgainUntilTheCDIsOpenedAgain) {
  WriteTracks(1000);
  auto kernel = CDKernel();
  ASSERT_TRUE(kernel->CD_PlayTrack(2, 0));
  ASSERT_TRUE(kernel->CD_PlayTrack(3, 0));
  ASSERT_EQ(std::remove((folder.Path() + "/CDAUDIO/TRACK02.WAV").c_str()), 0);
  kernel->iCDLength = 0;
  EXPECT_TRUE(kernel->CD_PlayTrack(2, 0));
  EXPECT_EQ(kernel->iCDTrack, 2);
  EXPECT_EQ(kernel->iCDLength, 1000);
  EXPECT_EQ(CDAudioPlayingTrack(), 2);
  kernel->CloseCD();
  ASSERT_TRUE(kernel->OpenCD());
  EXPECT_FALSE(kernel->CD_PlayTrack(2, 0));
  EXPECT_TRUE(kernel->CD_PlayTrack(3, 0));
}

// The volume preferences become the master, CD and wave lines; closing the kernel puts
// back the lines it found.
TEST_F(SoundMusicTest, VolumesBecomeLineGainsAndAreRestored) {
  MixerSetLineVolume(MIXER_LINE_SYNTHESIZER, 1234);
  {
    auto kernel = CDKernel();
    lpSoundKernel = kernel.get();
    GLOBALSOUNDVOLUME = 50;
    CDSOUNDVOLUME = 80;
    SFXSOUNDVOLUME = 100;
    ApplySoundVolumes();
    lpSoundKernel = nullptr;
    DWORD v = 0;
    MixerGetLineVolume(MIXER_LINE_SPEAKERS, &v);
    EXPECT_EQ(v, 32767u);
    MixerGetLineVolume(MIXER_LINE_COMPACTDISC, &v);
    EXPECT_EQ(v, 52428u);
    MixerGetLineVolume(MIXER_LINE_WAVEOUT, &v);
    EXPECT_EQ(v, 65535u);
    EXPECT_EQ(CDAudioGain(), 128 * 32767 / 65535 * 52428 / 65535);
    EXPECT_EQ(kernel->SetMixerVolume(5, 100), -1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The hmxobj parameter specifies an invalid device identifier."});
    GLOBALSOUNDVOLUME = SFXSOUNDVOLUME = 0;
  }
  DWORD v = 0;
  MixerGetLineVolume(MIXER_LINE_SPEAKERS, &v);
  EXPECT_EQ(v, 65535u);
  MixerGetLineVolume(MIXER_LINE_SYNTHESIZER, &v);
  EXPECT_EQ(v, 1234u);
  MixerSetLineVolume(MIXER_LINE_SYNTHESIZER, 65535);
}

struct VoiceCase {
  int tutorial;
  int mission;
  int page;
  int result;
  const char* name;
};

TEST_F(SoundMusicTest, VoiceFileNames) {
  BriefingPage = 20;
  VictoryPage = 21;
  char name[64] = "x";
  EXPECT_EQ(GetVoiceFileName(0, 20, name, sizeof name), -1);  // no level list
  lpNiveaux = new cNiveaux;
  lpNiveaux->nb = 13;
  const VoiceCase cases[] = {
      {0, 0, 20, 1, ".\\WAVES\\VOICES\\briefing_01.wav"},
      {0, 11, 21, 1, ".\\WAVES\\VOICES\\debriefing_12.wav"},
      {0, 12, 20, 1, ".\\WAVES\\VOICES\\briefing_13.wav"},
      {0, 13, 20, -1, ""},
      {0, -1, 20, -1, ""},
      {0, 3, 22, -1, ""},
      {1, 11, 7, 1, ".\\WAVES\\VOICES\\scenarii_7.wav"},
      {2, 12, 0, 1, ".\\WAVES\\VOICES\\scenarii_0.wav"},
      {1, 11, 20, -1, ""},
      {1, 11, 21, -1, ""},
  };
  for (const VoiceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mission << " " << c.page);
    lpNiveaux->iTutorial = c.tutorial;
    EXPECT_EQ(GetVoiceFileName(c.mission, c.page, name, sizeof name), c.result);
    EXPECT_STREQ(name, c.name);
  }
  char small[8];
  lpNiveaux->iTutorial = 0;
  EXPECT_EQ(GetVoiceFileName(0, 20, small, sizeof small), 1);
  EXPECT_STREQ(small, ".\\WAVES");
  BriefingPage = VictoryPage = -1;
}

}  // namespace
