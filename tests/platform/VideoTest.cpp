// The video files and the calls that play them: what a file must be to be played, the
// pace of the frames on the platform clock, the copy into 16-bit buffers in both pixel
// layouts and wherever it lands, and the sound track.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sound/DSound.h"
#include "platform/video/Bink.h"
#include "platform/video/VideoFile.h"
#include "platform/win/File.h"
#include "platform/win/Handle.h"
#include "platform/win/Time.h"
#include "tests/support/TestSupport.h"

namespace {

// Frame f of a w × h video: every pixel holds f + 1 in its low bits and its position.
VideoContent MakeVideo(uint32_t w, uint32_t h, int frames, uint32_t period) {
  VideoContent v;
  v.width = w;
  v.height = h;
  v.periodMs = period;
  for (int f = 0; f < frames; ++f) {
    std::vector<uint16_t> pixels(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint16_t((f + 1) | (i << 5));
    v.frames.push_back(pixels);
  }
  return v;
}

std::string VidBytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Opens a file of the folder as the game does and hands its handle to the library.
struct OpenedVideo {
  explicit OpenedVideo(const char* name) {
    file = CreateFile(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) bink = BinkOpen(file, BINKFILEHANDLE | BINKNOSKIP);
  }
  ~OpenedVideo() {
    BinkClose(bink);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  HANDLE file = INVALID_HANDLE_VALUE;
  HBINK bink = nullptr;
};

TEST(VideoFile, WrittenFilesReadBackFrameByFrame) {
  VideoContent v = MakeVideo(5, 3, 3, 40);
  v.sound = {8000, 1, 16, std::vector<uint8_t>(200, 7)};
  const std::vector<uint8_t> bytes = WriteVideoFile(v);
  ASSERT_FALSE(bytes.empty());
  VideoFileInfo info;
  std::string why;
  ASSERT_TRUE(ReadVideoFile(bytes.data(), bytes.size(), info, &why)) << why;
  EXPECT_EQ(info.width, 5u);
  EXPECT_EQ(info.height, 3u);
  EXPECT_EQ(info.frameCount, 3u);
  EXPECT_EQ(info.periodMs, 40u);
  EXPECT_EQ(info.sound.rate, 8000u);
  EXPECT_EQ(info.sound.pcm, v.sound.pcm);
  for (int f = 0; f < 3; ++f) {
    std::vector<uint16_t> pixels(15);
    ASSERT_TRUE(InflateVideoFrame(bytes.data() + info.frames[f].first, info.frames[f].second, pixels));
    EXPECT_EQ(pixels, v.frames[f]);
  }
}

// Whatever is wrong with a file, it is refused whole, before anything is played.
TEST(VideoFile, FilesThatAreNotOursOrDamagedAreRefused) {
  const std::vector<uint8_t> good = WriteVideoFile(MakeVideo(4, 4, 2, 100));
  ASSERT_FALSE(good.empty());
  auto patched32 = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(value >> (8 * i));
    return b;
  };
  std::vector<uint8_t> flipped = good;
  flipped[VIDEO_HEADER_BYTES + 4 + 3] ^= 0x5A;  // inside the first frame's stream
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  std::vector<uint8_t> noisy = good;
  std::memcpy(noisy.data(), "RIFF", 4);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"another kind of file", noisy},
      {"empty", {}},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"another version", patched32(4, 2)},
      {"width 0", patched32(8, 0)},
      {"width 1025", patched32(8, 1025)},
      {"height 1025", patched32(12, 1025)},
      {"no frames", patched32(16, 0)},
      {"more frames than the file holds", patched32(16, 3)},
      {"a count the size of the input's wish", patched32(16, 0xFFFFFFFF)},
      {"period 0", patched32(20, 0)},
      {"sound of 3 channels", patched32(28, 3 | 8u << 16)},
      {"sound bytes with no rate", patched32(32, 4)},
      {"a frame's stream damaged", flipped},
      {"a frame's size past the end", patched32(VIDEO_HEADER_BYTES, 0x10000)},
      {"bytes after the last frame", longer},
      {"cut in the last frame", std::vector<uint8_t>(good.begin(), good.end() - 3)},
  };
  TempDataFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VideoFileInfo info;
    std::string why;
    EXPECT_FALSE(ReadVideoFile(c.bytes.data(), c.bytes.size(), info, &why));
    EXPECT_FALSE(why.empty());
    folder.Write("bik/v.bik", VidBytes(c.bytes));
    OpenedVideo opened(".\\bik\\v.bik");
    EXPECT_EQ(opened.bink, nullptr);
  }
  // The writer refuses content outside the limits.
  EXPECT_TRUE(WriteVideoFile(MakeVideo(1025, 1, 1, 10)).empty());
  EXPECT_TRUE(WriteVideoFile(MakeVideo(4, 4, 0, 10)).empty());
  EXPECT_TRUE(WriteVideoFile(MakeVideo(4, 4, 1, 0)).empty());
}

class BinkTest : public testing::Test {
 protected:
  void SetUp() override {
    clock.tickCount = 5000;
    SetManualClock(&clock);
  }
  void TearDown() override { SetManualClock(nullptr); }
  void Write(const VideoContent& v) { folder.Write("bik/v.bik", VidBytes(WriteVideoFile(v))); }

  ManualClock clock;
  TempDataFolder folder;
};

// A frame is due one period after the one before: a caller that asks early waits, and
// one that was late keeps the cadence or, more than a period late, starts a new one.
TEST_F(BinkTest, FramesComeOnePeriodApartOnThePlatformClock) {
  Write(MakeVideo(2, 2, 5, 100));
  OpenedVideo v(".\\bik\\v.bik");
  ASSERT_NE(v.bink, nullptr);
  EXPECT_EQ(v.bink->Frames, 5u);
  EXPECT_EQ(v.bink->FrameNum, 0u);
  EXPECT_EQ(BinkWait(v.bink), 0) << "the first frame is due at once";
  ASSERT_EQ(BinkDoFrame(v.bink), 0);
  const struct {
    DWORD advance;
    int waits;
  } steps[] = {{0, 1}, {99, 1}, {1, 0}};
  for (const auto& s : steps) {
    clock.Advance(s.advance);
    EXPECT_EQ(BinkWait(v.bink), s.waits) << "at +" << clock.tickCount - 5000;
  }
  // Decoded 20 ms late: the next is still due 100 ms after the one before.
  clock.Advance(20);
  BinkNextFrame(v.bink);
  ASSERT_EQ(BinkDoFrame(v.bink), 0);
  clock.Advance(79);
  EXPECT_EQ(BinkWait(v.bink), 1);
  clock.Advance(1);
  EXPECT_EQ(BinkWait(v.bink), 0);
  // Far behind: no rush of frames to catch up.
  clock.Advance(1000);
  ASSERT_EQ(BinkDoFrame(v.bink), 0);
  clock.Advance(99);
  EXPECT_EQ(BinkWait(v.bink), 1);
}

TEST_F(BinkTest, FramesCountFromZeroAndTheLastIsFramesLessOne) {
  Write(MakeVideo(2, 1, 3, 10));
  OpenedVideo v(".\\bik\\v.bik");
  ASSERT_NE(v.bink, nullptr);
  std::vector<uint16_t> row(2);
  for (uint32_t f : {0u, 1u, 2u, 0u}) {
    EXPECT_EQ(v.bink->FrameNum, f);
    ASSERT_EQ(BinkDoFrame(v.bink), 0);
    ASSERT_EQ(BinkCopyToBuffer(v.bink, row.data(), 4, 1, 0, 0, BINKSURFACE565), 0);
    EXPECT_EQ(row[0] & 0x1F, f + 1) << "frame " << f << " shown";
    BinkNextFrame(v.bink);
  }
}

// The copy lands at any place of the buffer; what falls outside it is left out and
// nothing around it is touched; 5-5-5 drops green's lowest bit.
TEST_F(BinkTest, CopiesInBothLayoutsClippedToTheBuffer) {
  VideoContent video;
  video.width = 4;
  video.height = 3;
  video.periodMs = 10;
  std::vector<uint16_t> pixels(12);
  for (size_t i = 0; i < 12; ++i) pixels[i] = uint16_t(0xF800 | (i << 5) | i);  // red, green i, blue i
  video.frames.push_back(pixels);
  Write(video);
  OpenedVideo v(".\\bik\\v.bik");
  ASSERT_NE(v.bink, nullptr);
  std::vector<uint16_t> buffer(3 * 8);
  EXPECT_EQ(BinkCopyToBuffer(v.bink, buffer.data(), 6, 3, 0, 0, BINKSURFACE565), -1) << "nothing decoded yet";
  ASSERT_EQ(BinkDoFrame(v.bink), 0);
  const struct {
    const char* what;
    int32_t x, y;
    uint32_t format;
  } cases[] = {
      {"centred, larger than the buffer", -1, -1, BINKSURFACE565},
      {"past the right and bottom edges", 2, 1, BINKSURFACE565},
      {"inside, 5-5-5", 0, 0, BINKSURFACE555},
      {"wholly outside", 5, 0, BINKSURFACE565},
  };
  // The buffer: 3 rows of 3 pixels (a pitch of 6 bytes) inside a larger block whose
  // last row stands for what follows the buffer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(buffer.begin(), buffer.end(), 0xABCD);
    ASSERT_EQ(BinkCopyToBuffer(v.bink, buffer.data(), 6, 3, c.x, c.y, c.format), 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        const int sx = x - c.x, sy = y - c.y;
        uint16_t want = 0xABCD;
        if (sx >= 0 && sx < 4 && sy >= 0 && sy < 3) {
          const uint16_t p = pixels[size_t(sy) * 4 + size_t(sx)];
          want = c.format == BINKSURFACE565 ? p : uint16_t(((p >> 1) & 0x7FE0) | (p & 0x1F));
        }
        EXPECT_EQ(buffer[size_t(y) * 3 + size_t(x)], want) << x << "," << y;
      }
    for (size_t i = 9; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xABCD) << "past the buffer";
  }
  EXPECT_EQ(BinkCopyToBuffer(v.bink, buffer.data(), 6, 3, 0, 0, 7), -1) << "unknown layout";
}

TEST_F(BinkTest, OpensOnlyFromAHandle) {
  Write(MakeVideo(2, 2, 1, 10));
  HANDLE file = CreateFile(".\\bik\\v.bik", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(BinkOpen(file, 0), nullptr);
  EXPECT_EQ(BinkOpen(INVALID_HANDLE_VALUE, BINKFILEHANDLE), nullptr);
  CloseHandle(file);
}

// The sound track plays through the DirectSound object the library was given, from
// when the sound is switched on, and stops with the video.
TEST_F(BinkTest, TheSoundTrackPlaysThroughTheSoundOutput) {
  VideoContent video = MakeVideo(2, 2, 2, 10);
  video.sound = {11025, 1, 8, std::vector<uint8_t>(11025, 128)};
  Write(video);
  IDirectSound* sound = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
  ASSERT_EQ(BinkSetSoundSystem(BinkOpenDirectSound, reinterpret_cast<uintptr_t>(sound)), 1);
  {
    OpenedVideo v(".\\bik\\v.bik");
    ASSERT_NE(v.bink, nullptr);
    ASSERT_NE(v.bink->Sound, nullptr);
    DWORD status = 0;
    v.bink->Sound->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u) << "silent until switched on";
    BinkSetSoundOnOff(v.bink, 1);
    v.bink->Sound->GetStatus(&status);
    EXPECT_NE(status & DSBSTATUS_PLAYING, 0u);
    BinkSetSoundOnOff(v.bink, 0);
    v.bink->Sound->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
  }
  // Without a sound output a video plays silent.
  BinkSetSoundSystem(BinkOpenDirectSound, 0);
  {
    OpenedVideo v(".\\bik\\v.bik");
    ASSERT_NE(v.bink, nullptr);
    EXPECT_EQ(v.bink->Sound, nullptr);
  }
  sound->Release();
}

}  // namespace
