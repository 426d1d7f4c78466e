// The sound bank: entries and their padding, files cut short or lying about their
// counts and sizes, volumes, and the RIFF walk that turns each image into a buffer.
#include <gtest/gtest.h>

#include "sound/SoundBankElement.h"
#include "tests/sound/SoundFixture.h"

namespace {

using namespace soundtest;

class SoundBankTest : public SoundFolder {};

// Data sizes that are not a multiple of 8 are padded: the sound after an image of 13
// bytes (read as 16), one of 16 (as it stands) and an empty one is still found.
TEST_F(SoundBankTest, EntriesFollowTheirPaddedData) {
  bank::Entry thirteen, sixteen, empty, tone;
  thirteen.Image.assign(13, 0x11);
  sixteen.Image.assign(16, 0x22);
  tone.Image = Tone(200);
  tone.PlayLimit = 7;
  tone.Volume = 50;
  tone.Loop = 1;
  WriteBank({thirteen, sixteen, empty, tone});
  auto kernel = Kernel();
  ASSERT_TRUE(kernel->bDirectSoundReady);
  ASSERT_EQ(kernel->iBankCount, 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kernel->GetBankElement(i)->lpBuffer, nullptr) << i;
  const cSoundBankElement* e = kernel->GetBankElement(3);
  ASSERT_NE(e->lpBuffer, nullptr);
  EXPECT_EQ(e->iLength, 200);
  EXPECT_EQ(e->dwPlayLimit, 7u);
  EXPECT_EQ(e->iVolume, -1500);
  EXPECT_EQ(e->bLoop, 1);
  EXPECT_EQ(e->bVolumeControl, 1);
  EXPECT_EQ(e->bPanControl, 1);
  EXPECT_EQ(kernel->GetBankElement(4), nullptr);
  EXPECT_EQ(kernel->GetBankElement(-1), nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(kernel->lpBankTimers[i], 0u);
  EXPECT_TRUE(BoxTexts().empty());
}

// Bank volumes of 0..100 become -3000..0 hundredths of a decibel; more than 100 is
// full volume, not louder.
TEST_F(SoundBankTest, VolumesAreClampedAndConverted) {
  std::vector<bank::Entry> entries(3);
  const uint32_t volumes[] = {0, 100, 250};
  for (int i = 0; i < 3; ++i) {
    entries[i].Image = Tone(20);
    entries[i].Volume = volumes[i];
  }
  WriteBank(entries);
  auto kernel = Kernel();
  EXPECT_EQ(kernel->GetBankElement(0)->iVolume, -3000);
  EXPECT_EQ(kernel->GetBankElement(1)->iVolume, 0);
  EXPECT_EQ(kernel->GetBankElement(2)->iVolume, 0);
}

struct BadBank {
  const char* name;
  std::string contents;  // empty: no file
  const char* box;
};

// Files that are no bank leave the bank empty with their box; the kernel goes on.
TEST_F(SoundBankTest, FilesThatAreNoBankLeaveItEmpty) {
  bank::Entry tone;
  tone.Image = Tone(20);
  std::string wrongMagic = Text(bank::Write({tone}));
  wrongMagic[3] = 'X';
  const BadBank cases[] = {
      {"missing", "", "E_SOUND_KERNEL_DTA_LOADING"},
      {"wrong magic", wrongMagic, "E_SOUND_KERNEL_DTA_BAD_HEADER"},
      {"header cut short", "DAT \x01", "E_SOUND_KERNEL_DTA_BAD_HEADER"},
      {"forged count", Text(bank::Write({tone}, 0x7FFFFFFF)), "E_SOUND_KERNEL_DTA_BAD_HEADER"},
      {"count one past the entries", Text(bank::Write({}, 1)), "E_SOUND_KERNEL_DTA_BAD_HEADER"},
  };
  for (const BadBank& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessageBoxRecords();
    if (c.contents.empty()) {
      std::remove("DTA/SOUNDS.DTA");
    } else {
      folder.Write("DTA/SOUNDS.DTA", c.contents);
    }
    auto kernel = Kernel();
    EXPECT_EQ(kernel->iBankCount, 0);
    EXPECT_EQ(kernel->GetBankElement(0), nullptr);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
    EXPECT_EQ(kernel->FindFreeSlot(), 0);
    EXPECT_EQ(kernel->Update(50), 0);
  }
}

// A file cut inside a sound's data keeps the sounds before it whole; that sound and
// every later one have no buffer. So does a sound whose stated size passes the end.
TEST_F(SoundBankTest, AFileCutShortKeepsTheSoundsBeforeTheCut) {
  std::vector<bank::Entry> entries(4);
  for (int i = 0; i < 4; ++i) entries[i].Image = Tone(100 + 20 * i);
  const std::string whole = Text(bank::Write(entries));
  auto padded = [](size_t n) { return (n + 7) & ~size_t{7}; };
  const size_t third = 16 + 24 + padded(entries[0].Image.size()) + 24 + padded(entries[1].Image.size());
  const size_t cuts[] = {third + 24 + 100, third + 10, third};
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    folder.Write("DTA/SOUNDS.DTA", whole.substr(0, cut));
    auto kernel = Kernel();
    ASSERT_EQ(kernel->iBankCount, 4);
    EXPECT_EQ(kernel->GetBankElement(0)->iLength, 100);
    EXPECT_EQ(kernel->GetBankElement(1)->iLength, 120);
    EXPECT_NE(kernel->GetBankElement(1)->lpBuffer, nullptr);
    EXPECT_EQ(kernel->GetBankElement(2)->lpBuffer, nullptr);
    EXPECT_EQ(kernel->GetBankElement(3)->lpBuffer, nullptr);
  }
  entries[1].StatedSize = 0x7FFFFFF0;
  WriteBank(entries);
  auto kernel = Kernel();
  ASSERT_EQ(kernel->iBankCount, 4);
  EXPECT_NE(kernel->GetBankElement(0)->lpBuffer, nullptr);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(kernel->GetBankElement(i)->lpBuffer, nullptr) << i;
  EXPECT_TRUE(BoxTexts().empty());
}

// Images for the walk: the format, the chunks in order.
std::vector<uint8_t> Walk(const std::vector<wav::Chunk>& chunks) { return wav::Image(chunks); }

wav::Chunk Data(size_t bytes) { return {"data", std::vector<uint8_t>(bytes, 0x40), -1}; }

struct WalkCase {
  const char* name;
  std::vector<uint8_t> image;
  int length;  // ms, or -1: no buffer
};

// The walk finds "fmt " wherever it stands before "data", steps over odd chunks by
// their padding, stays inside the image, and takes only PCM it can play.
TEST_F(SoundBankTest, TheWalkFindsTheFormatAndTheDataInsideTheImage) {
  const wav::Format mono16{1, 1, 11025, 16};
  const wav::Format stereo8{1, 2, 22050, 8};
  const wav::Chunk list{"LIST", std::vector<uint8_t>(10, 'x'), -1};
  const wav::Chunk odd{"junk", std::vector<uint8_t>(3, 'y'), -1};
  auto format = [](uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    return wav::FormatChunk(wav::Format{tag, channels, rate, bits});
  };
  std::vector<uint8_t> noWave = Walk({wav::FormatChunk(mono16), Data(22050)});
  noWave[8] = 'X';
  std::vector<uint8_t> cutData = Walk({wav::FormatChunk(mono16), Data(22050)});
  cutData.resize(cutData.size() - 1);
  wav::Chunk longFormat = wav::FormatChunk(mono16);
  longFormat.StatedSize = 1 << 30;
  wav::Chunk shortFormat = wav::FormatChunk(mono16);
  shortFormat.Bytes.resize(14);
  const WalkCase cases[] = {
      {"plain", Walk({wav::FormatChunk(mono16), Data(22050)}), 1000},
      {"8-bit stereo", Walk({wav::FormatChunk(stereo8), Data(8820)}), 200},
      {"late fmt", Walk({list, wav::FormatChunk(mono16), Data(2205 * 2)}), 200},
      {"odd chunk before data", Walk({wav::FormatChunk(mono16), odd, Data(441 * 2)}), 40},
      {"odd chunk before fmt", Walk({odd, wav::FormatChunk(stereo8), Data(441 * 2)}), 20},
      {"no data", Walk({wav::FormatChunk(mono16), list}), -1},
      {"data before fmt", Walk({Data(100), wav::FormatChunk(mono16)}), -1},
      {"empty data", Walk({wav::FormatChunk(mono16), Data(0)}), -1},
      {"data past the image", cutData, -1},
      {"chunk past the image", Walk({longFormat, Data(100)}), -1},
      {"short fmt", Walk({shortFormat, Data(100)}), -1},
      {"not WAVE", noWave, -1},
      {"not RIFF", std::vector<uint8_t>(64, 'R'), -1},
      {"float samples", Walk({format(3, 1, 22050, 16), Data(100)}), -1},
      {"three channels", Walk({format(1, 3, 22050, 16), Data(120)}), -1},
      {"no channels", Walk({format(1, 0, 22050, 16), Data(100)}), -1},
      {"24 bits", Walk({format(1, 1, 22050, 24), Data(120)}), -1},
      {"rate 0", Walk({format(1, 1, 0, 16), Data(100)}), -1},
      {"rate 192001", Walk({format(1, 1, 192001, 16), Data(100)}), -1},
      {"rate 192000", Walk({format(1, 1, 192000, 16), Data(3840)}), 10},
      {"rate 1", Walk({format(1, 1, 1, 8), Data(3)}), 3000},
  };
  auto kernel = Kernel("");
  ASSERT_TRUE(kernel->bDirectSoundReady);
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    int length = -7;
    IDirectSoundBuffer* buffer = kernel->CreateBuffer(c.image.data(), c.image.size(), &length, 1, 1, 0);
    if (c.length < 0) {
      EXPECT_EQ(buffer, nullptr);
    } else {
      ASSERT_NE(buffer, nullptr);
      EXPECT_EQ(length, c.length);
      buffer->Release();
    }
  }
  EXPECT_TRUE(BoxTexts().empty());
}

// A buffer asked for in hardware is asked for again without (the mixer has no
// hardware voices); without a device there is no buffer and no box.
TEST_F(SoundBankTest, HardwareIsRetriedAndNoDeviceMakesNoBuffer) {
  bank::Entry hardware;
  hardware.Image = Tone(30);
  hardware.Hardware = 1;
  WriteBank({hardware});
  auto kernel = Kernel();
  EXPECT_NE(kernel->GetBankElement(0)->lpBuffer, nullptr);
  EXPECT_EQ(kernel->GetBankElement(0)->bHardware, 1);
  EXPECT_TRUE(BoxTexts().empty());
  cSoundKernel none;
  const std::vector<uint8_t> tone = Tone(30);
  EXPECT_EQ(none.CreateBuffer(tone.data(), tone.size(), nullptr, 0, 0, 0), nullptr);
}

}  // namespace
