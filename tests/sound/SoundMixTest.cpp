// What the mixer puts out, read by the post-mix recorder: volumes and pans as gains,
// two sources summed, durations at other sample rates, loops, and the tone that SDL's
// "disk" driver writes to its file. And the sound library of Linux says nothing on the
// terminal of its own when a device cannot be opened: the program alone says whether
// sound is on.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/sound/DSound.h"
#include "sound/SoundKernel.h"
#include "tests/sound/SoundFixture.h"

namespace {

using namespace soundtest;

// A device opened at the program's format, and buffers made from WAV images.
class SoundMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMessageBoxRecords();
    kernel = std::make_unique<cSoundKernel>(nullptr, *Config());
    ASSERT_TRUE(kernel->bDirectSoundReady);
  }
  void TearDown() override {
    for (IDirectSoundBuffer* b : buffers) b->Release();
    kernel.reset();
    EXPECT_TRUE(GetMessageBoxRecords().empty());
  }
  IDirectSoundBuffer* Buffer(const std::vector<uint8_t>& image) {
    IDirectSoundBuffer* b = kernel->CreateBuffer(image.data(), image.size(), nullptr, 1, 1, 0);
    EXPECT_NE(b, nullptr);
    if (b) buffers.push_back(b);
    return b;
  }
  // Records while `ms` of output are mixed.
  std::vector<SoundPeak> Record(int ms) {
    StartSoundRecord();
    return Recorded(ms);
  }
  // Goes on with a record started before, so that a busy machine loses none of a sound
  // started between.
  std::vector<SoundPeak> Recorded(int ms) {
    EXPECT_TRUE(WaitForMixedMs(ms, 10000));
    return StopSoundRecord();
  }
  static SoundPeak Loudest(const std::vector<SoundPeak>& peaks) {
    SoundPeak top{0, 0};
    for (const SoundPeak& p : peaks) top = {std::max(top.left, p.left), std::max(top.right, p.right)};
    return top;
  }
  static int Sounding(const std::vector<SoundPeak>& peaks) {
    return static_cast<int>(
        std::count_if(peaks.begin(), peaks.end(), [](const SoundPeak& p) { return p.left > 1000 || p.right > 1000; }));
  }
  std::unique_ptr<cSoundKernel> kernel;
  std::vector<IDirectSoundBuffer*> buffers;
};

struct Level {
  LONG volume;
  LONG pan;
  int left;
  int right;
};

// A full-scale tone at a volume and pan: 0 dB is the tone itself, -6 dB half of it,
// -100 dB silence; a pan of 10000 silences the left side, -10000 the right.
TEST_F(SoundMixTest, VolumeAndPanBecomeGains) {
  const Level levels[] = {
      {0, 0, 32767, 32767}, {-600, 0, 16384, 16384}, {-10000, 0, 0, 0},
      {0, 10000, 0, 32767}, {0, -10000, 32767, 0},   {-600, 10000, 0, 16384},
  };
  IDirectSoundBuffer* tone = Buffer(Tone(2000, 22050, 1, 16, 1.0, 1000));
  for (const Level& l : levels) {
    SCOPED_TRACE(testing::Message() << l.volume << " " << l.pan);
    ASSERT_EQ(tone->SetVolume(l.volume), DS_OK);
    ASSERT_EQ(tone->SetPan(l.pan), DS_OK);
    ASSERT_EQ(tone->Play(0, 0, 0), DS_OK);
    WaitForMixedMs(60, 5000);
    const SoundPeak top = Loudest(Record(100));
    EXPECT_NEAR(top.left, l.left, 400);
    EXPECT_NEAR(top.right, l.right, 400);
    tone->Stop();
  }
  EXPECT_EQ(DirectSoundVolumeToGain(0), 128);
  EXPECT_EQ(DirectSoundVolumeToGain(-600), 64);
  EXPECT_EQ(DirectSoundVolumeToGain(-10000), 0);
  EXPECT_EQ(DirectSoundVolumeToGain(500), 128);
}

// Two full-scale sources add up and are clipped, never wrapped around.
TEST_F(SoundMixTest, TwoFullScaleSourcesAreClipped) {
  IDirectSoundBuffer* a = Buffer(Tone(1000, 22050, 1, 16, 1.0, 500));
  IDirectSoundBuffer* b = Buffer(Tone(1000, 22050, 1, 16, 1.0, 500));
  ASSERT_EQ(a->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  WaitForMixedMs(60, 5000);
  const std::vector<SoundPeak> peaks = Record(200);
  for (const SoundPeak& p : peaks) {
    if (p.left == 0) continue;  // the sources ended
    EXPECT_GE(p.left, 32000);
  }
  EXPECT_GE(Loudest(peaks).left, 32767);
}

// A sound lasts as long at 11025 and at 44100 Hz as its samples say; a looped one goes
// on until stopped; the status follows.
TEST_F(SoundMixTest, DurationsAtOtherRatesAndLoops) {
  for (uint32_t rate : {11025u, 44100u}) {
    SCOPED_TRACE(rate);
    IDirectSoundBuffer* tone = Buffer(Tone(200, rate, 2, 16, 0.5, 700));
    StartSoundRecord();
    ASSERT_EQ(tone->Play(0, 0, 0), DS_OK);
    DWORD status = 0;
    tone->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    const int blocks = Sounding(Recorded(400));
    EXPECT_GE(blocks, 17);
    EXPECT_LE(blocks, 22);
    tone->GetStatus(&status);
    EXPECT_EQ(status, 0u);
  }
  IDirectSoundBuffer* loop = Buffer(Tone(50, 22050, 1, 16, 0.5, 700));
  StartSoundRecord();
  ASSERT_EQ(loop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  const std::vector<SoundPeak> looped = Recorded(300);
  EXPECT_GE(Sounding(looped), 25);
  DWORD status = 0;
  loop->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  loop->Stop();
  loop->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  WaitForMixedMs(50, 5000);
  EXPECT_EQ(Sounding(Record(100)), 0);
}

// Duplicates share the samples and play on their own channels; releasing the
// original leaves the duplicate playing.
TEST_F(SoundMixTest, DuplicatesPlayOnTheirOwn) {
  IDirectSoundBuffer* original = Buffer(Tone(500, 22050, 1, 16, 0.5, 700));
  IDirectSoundBuffer* copy = kernel->DuplicateBuffer(original);
  ASSERT_NE(copy, nullptr);
  buffers.pop_back();
  original->Release();
  StartSoundRecord();
  ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);
  EXPECT_GE(Sounding(Recorded(200)), 15);
  buffers.push_back(copy);
}

// Through SDL's "disk" driver the tone played is in the file the driver writes.
TEST(SoundDiskTest, TheDiskDriverWritesTheTonePlayed) {
  TempDataFolder folder;
  const std::string path = folder.Path() + "/out.raw";
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string previous = before ? before : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  {
    auto kernel = std::make_unique<cSoundKernel>(nullptr, *Config());
    ASSERT_TRUE(kernel->bDirectSoundReady);
    const std::vector<uint8_t> image = Tone(300, 22050, 1, 16, 0.8, 1000);
    IDirectSoundBuffer* tone = kernel->CreateBuffer(image.data(), image.size(), nullptr, 1, 1, 0);
    ASSERT_NE(tone, nullptr);
    ASSERT_EQ(tone->Play(0, 0, 0), DS_OK);
    EXPECT_TRUE(WaitForMixedMs(400, 10000));
    tone->Release();
  }
  if (before) {
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int peak = 0;
  int crossings = 0;
  int16_t last = 0;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    int16_t left;
    std::memcpy(&left, &bytes[i], 2);
    peak = std::max(peak, std::abs(static_cast<int>(left)));
    if ((last < 0) != (left < 0)) ++crossings;
    last = left;
  }
  EXPECT_NEAR(peak, 26214, 600);
  // 1000 Hz for 300 ms crosses zero about 600 times.
  EXPECT_GE(crossings, 560);
  EXPECT_LE(crossings, 640);
}

TEST(SoundLibrary, ADeviceThatCannotOpenWritesNothingOnTheTerminal) {
  void* library = dlopen("libasound.so.2", RTLD_NOW);
  if (!library) GTEST_SKIP() << "no sound library on this machine";
  using Open = int (*)(void**, const char*, int, int);
  using Close = int (*)(void*);
  const auto open = reinterpret_cast<Open>(dlsym(library, "snd_pcm_open"));
  const auto close = reinterpret_cast<Close>(dlsym(library, "snd_pcm_close"));
  ASSERT_NE(open, nullptr);
  QuietSoundLibrary();

  // The terminal's error stream goes to a file while a card that no machine has is
  // opened.
  std::fflush(stderr);
  FILE* caught = std::tmpfile();
  ASSERT_NE(caught, nullptr);
  const int saved = dup(2);
  dup2(fileno(caught), 2);
  void* device = nullptr;
  const int result = open(&device, "hw:31,0", 0, 0);
  std::fflush(stderr);
  dup2(saved, 2);
  ::close(saved);
  if (result >= 0 && close) close(device);
  std::string text;
  std::rewind(caught);
  for (int c; (c = std::fgetc(caught)) != EOF;) text += static_cast<char>(c);
  std::fclose(caught);
  dlclose(library);

  EXPECT_LT(result, 0) << "a card numbered 31";
  EXPECT_EQ(text, "");
}

}  // namespace
