// Starting sounds: the repeat guard, the play limit, volumes, the save refusal, the
// listener's range and pan, loops, deletion and the extended voice, files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "save/SaveLoad.h"
#include "sound/Sound.h"
#include "sound/SoundBankElement.h"
#include "tests/sound/SoundPlayFixture.h"

namespace {

using namespace soundtest;

// A second start of one sound 100 ms after the first is refused and leaves the timer
// running; 150 ms after the first it plays. A start refused for want of a slot still
// resets the timer.
TEST_F(SoundPlayTest, TheRepeatGuardCountsFromTheLastAcceptedStart) {
  WriteTones(2, 50);
  auto kernel = Kernel(".\\DTA\\SOUNDS.DTA", 1);
  EXPECT_EQ(kernel->PlaySound(0, 0), -1);  // timers start at 0
  kernel->Update(150);
  EXPECT_EQ(kernel->PlaySound(0, 0), 0);
  kernel->Update(100);
  EXPECT_EQ(kernel->PlaySound(0, 0), -1);
  EXPECT_EQ(kernel->lpBankTimers[0], 100u);
  kernel->Update(50);
  // 150 ms after the first: the slot is still taken, so it is refused, but the guard
  // passed and the timer starts again.
  EXPECT_EQ(kernel->PlaySound(0, 0), -1);
  EXPECT_EQ(kernel->lpBankTimers[0], 0u);
  kernel->StopAllSounds();
  kernel->Update(149);
  EXPECT_EQ(kernel->PlaySound(0, 0), -1);
  kernel->Update(1);
  EXPECT_EQ(kernel->PlaySound(0, 0), 0);
  // The other sound's timer ran all along.
  EXPECT_EQ(kernel->PlaySound3D(1, 0.0f, 10.0f, 0.0f, 0, nullptr), -1);  // no free slot
  EXPECT_EQ(kernel->lpBankTimers[1], 0u);
}

// Sounds outside the bank are refused whatever their index, and so is everything
// while a game is saved or loaded, but only for the unpositioned sounds.
TEST_F(SoundPlayTest, IndicesOutsideTheBankAndARunningSaveAreRefused) {
  WriteTones(2, 50);
  folder.Write("WAVES/a.wav", Text(Tone(50)));
  auto kernel = Kernel();
  kernel->Update(1000);
  for (int index : {-1, 2, 1 << 30, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(kernel->PlaySound(index, 0), -1);
    EXPECT_EQ(kernel->PlaySound3D(index, 0.0f, 10.0f, 0.0f, 0, nullptr), -1);
  }
  C_SAVELOAD save;
  save.Open(SAVELOAD_COUNT, nullptr);
  lpSaveLoad = &save;
  EXPECT_EQ(kernel->PlaySound(0, 0), -1);
  EXPECT_EQ(kernel->lpBankTimers[0], 1000u);  // refused before the guard
  EXPECT_GE(kernel->PlaySound3D(1, 0.0f, 10.0f, 0.0f, 0, nullptr), 0);
  EXPECT_GE(kernel->PlayFile(".\\WAVES\\a.wav", 0, 50, 0, 0, 0, 0, 0), 0);
  lpSaveLoad = nullptr;
  EXPECT_GE(kernel->PlaySound(0, 0), 0);
}

struct VolumeCase {
  int volume;
  LONG expected;
};

// Volume 0 keeps the bank's (80 -> -600); 1 to 100 are set; others are held to 0..100.
TEST_F(SoundPlayTest, VolumesOfTheCaller) {
  std::vector<bank::Entry> entries(1);
  entries[0].Image = Tone(50);
  entries[0].Volume = 80;
  WriteBank(entries);
  auto kernel = Kernel();
  const VolumeCase cases[] = {{0, -600}, {1, -2970}, {100, 0}, {50, -1500}, {250, 0}, {-7, -3000}};
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.volume);
    kernel->Update(150);
    const int slot = kernel->PlaySound(0, c.volume);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(VolumeOf(kernel->GetSound(slot)), c.expected);
    kernel->ReleaseSound(slot);
  }
}

// The play limit compares with the count of the last update: sounds started since are
// not counted; a refusal still resets the repeat timer.
TEST_F(SoundPlayTest, ThePlayLimitReadsTheLastUpdatesCount) {
  WriteTones(4, 2000, 1);
  auto kernel = Kernel();
  kernel->Update(150);
  EXPECT_GE(kernel->PlaySound(0, 0), 0);
  EXPECT_GE(kernel->PlaySound(1, 0), 0);
  EXPECT_GE(kernel->PlaySound(2, 0), 0);  // still 0 counted
  EXPECT_EQ(kernel->Update(150), 3);
  EXPECT_EQ(kernel->PlaySound(3, 0), -1);  // 3 playing, limit 1
  EXPECT_EQ(kernel->lpBankTimers[3], 0u);
  EXPECT_EQ(kernel->FindFreeSlot(), 3);  // the refused sound left no slot taken
}

struct RangeCase {
  float x;
  float y;
  bool played;
};

// Within 400 units of the surface camera's base eye point (heights ignored) a sound
// starts; beyond, or at no finite place, or with no camera, it does not.
TEST_F(SoundPlayTest, PositionedSoundsStartWithin400Units) {
  WriteTones(1, 50);
  auto kernel = Kernel();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const RangeCase cases[] = {{400.0f, 0.0f, true},   {0.0f, -400.0f, true},   {400.01f, 0.0f, false},
                             {240.0f, 320.0f, true}, {240.0f, 321.0f, false}, {nan, 0.0f, false},
                             {inf, 0.0f, false},     {-inf, inf, false},      {3e38f, 3e38f, false}};
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    kernel->StopAllSounds();
    kernel->Update(150);
    EXPECT_EQ(kernel->PlaySound3D(0, c.x, c.y, 5000.0f, 0, nullptr) >= 0, c.played);
  }
  camera->bActive = 0;
  kernel->Update(150);
  kernel->StopAllSounds();
  EXPECT_EQ(kernel->PlaySound3D(0, 0.0f, 10.0f, 0.0f, 0, nullptr), -1);
}

struct PanCase {
  float x;
  float y;
  LONG pan;
  LONG volume;
};

// The camera looks along +y from the origin: ahead is the middle, a right angle is a
// side, and each unit of distance costs 10 hundredths of a decibel down to -10000.
TEST_F(SoundPlayTest, PanAndVolumeFollowTheListener) {
  WriteTones(1, 3000);
  auto kernel = Kernel();
  const PanCase cases[] = {{0.0f, 100.0f, 0, -1000},  {100.0f, 0.0f, 10000, -1000}, {-100.0f, 0.0f, -10000, -1000},
                           {0.0f, -100.0f, 0, -1000}, {30.0f, 40.0f, 6000, -500},   {0.5f, 0.0f, 10000, 0},
                           {0.0f, 0.0f, 0, 0},        {282.0f, 282.0f, 7071, -3980}};
  for (const PanCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    kernel->StopAllSounds();
    kernel->Update(150);
    const int slot = kernel->PlaySound3D(0, c.x, c.y, 0.0f, 0, nullptr);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(PanOf(kernel->GetSound(slot)), c.pan);
    EXPECT_EQ(VolumeOf(kernel->GetSound(slot)), c.volume);
  }
  // A sound that stays in its slot while the camera turns follows it at each update.
  camera->Target = {100.0f, 0.0f, 0.0f, 1.0f};
  kernel->StopAllSounds();
  kernel->Update(150);
  const int slot = kernel->PlaySound3D(0, 0.0f, 100.0f, 0.0f, 0, nullptr);
  EXPECT_EQ(PanOf(kernel->GetSound(slot)), -10000);
  camera->Target = {0.0f, 100.0f, 0.0f, 1.0f};
  kernel->Update(10);
  EXPECT_EQ(PanOf(kernel->GetSound(slot)), 0);
  // Without a camera the callback leaves pan and volume as they were.
  camera->bActive = 0;
  camera->Target = {100.0f, 0.0f, 0.0f, 1.0f};
  kernel->Update(10);
  EXPECT_EQ(PanOf(kernel->GetSound(slot)), 0);
  EXPECT_EQ(VolumeOf(kernel->GetSound(slot)), -1000);
}

// Far and non-finite sources: the floor and the middle, never an overflow.
TEST(SoundListenerMath, FarAndNonFiniteSources) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(ComputeSoundDistanceVolume(100.0f), -1000);
  EXPECT_EQ(ComputeSoundDistanceVolume(999.9f), -9990);
  EXPECT_EQ(ComputeSoundDistanceVolume(1000.0f), -10000);
  EXPECT_EQ(ComputeSoundDistanceVolume(3e38f), -10000);
  EXPECT_EQ(ComputeSoundDistanceVolume(inf), -10000);
  EXPECT_EQ(ComputeSoundDistanceVolume(nan), -10000);
  EXPECT_EQ(ComputeSoundPan(0.0f, 1.0f, nan, 1.0f), 0);
  EXPECT_EQ(ComputeSoundPan(0.0f, 1.0f, inf, 1.0f), 0);
  EXPECT_EQ(ComputeSoundPan(0.0f, 0.0f, 1.0f, 1.0f), 0);
  EXPECT_EQ(ComputeSoundPan(0.0f, 1.0f, 3e38f, 0.0f), 10000);
  EXPECT_EQ(ComputeSoundPan(0.0f, 1e-30f, -1e-30f, 0.0f), -10000);
}

// A looped sound of 1000 ms counts a loop every 1200 ms of updates and stays; a
// sound played once is deleted in the first update past its length + 200 ms once
// its buffer is done.
TEST_F(SoundPlayTest, LoopsCountAndOnceSoundsAreDeleted) {
  std::vector<bank::Entry> entries(2);
  entries[0].Image = Tone(1000);
  entries[0].Loop = 1;
  entries[1].Image = Tone(40);
  WriteBank(entries);
  auto kernel = Kernel();
  kernel->Update(150);
  const int loop = kernel->PlaySound(0, 0);
  const int once = kernel->PlaySound(1, 0);
  ASSERT_GE(loop, 0);
  ASSERT_GE(once, 0);
  ASSERT_TRUE(WaitForMixedMs(150, 5000));  // the short sound's buffer is done
  for (int i = 0; i < 6; ++i) kernel->Update(400);
  EXPECT_EQ(kernel->GetSound(loop)->iLoopCount, 2);
  EXPECT_FALSE(kernel->IsSlotUsed(once));
  kernel->Update(1200 * 8);
  EXPECT_EQ(kernel->GetSound(loop)->iLoopCount, 3);  // one loop counted per update at most
  EXPECT_TRUE(kernel->IsSoundPlaying(loop));
}

// A file plays from disk in its own element; with the extend flag its slot stays busy
// 1000 ms longer; a missing file or no free slot is refused.
TEST_F(SoundPlayTest, FilesPlayAndTheExtendedVoiceHoldsItsSlot) {
  folder.Write("WAVES/VOICES/v.wav", Text(Tone(100)));
  auto kernel = Kernel("", 2);
  EXPECT_EQ(kernel->PlayFile(".\\WAVES\\missing.wav", 0, 50, 0, 0, 0, 0, 1), -1);
  EXPECT_EQ(kernel->FindFreeSlot(), 0);
  const int slot = kernel->PlayFile(".\\waves\\voices\\V.WAV", 0, 50, 0, 0, 0, 0, 1);
  ASSERT_EQ(slot, 0);
  kernel->SetVoiceSlot(slot);
  EXPECT_EQ(kernel->GetSoundLength(slot), 1100);
  EXPECT_TRUE(kernel->GetSound(slot)->bOwnsElement);
  ASSERT_TRUE(WaitForMixedMs(250, 5000));  // the voice's buffer is done
  kernel->Update(1299);
  EXPECT_TRUE(kernel->IsSlotUsed(slot));
  EXPECT_EQ(kernel->iVoiceSlot, 0);
  kernel->Update(1);
  EXPECT_FALSE(kernel->IsSlotUsed(slot));
  EXPECT_EQ(kernel->iVoiceSlot, -1);
  EXPECT_EQ(kernel->GetSoundLength(slot), 0);
  EXPECT_GE(kernel->PlayFile(".\\WAVES\\VOICES\\v.wav", 0, 50, 0, 0, 1, 0, 0), 0);
  EXPECT_GE(kernel->PlayFile(".\\WAVES\\VOICES\\v.wav", 0, 50, 0, 0, 1, 0, 0), 0);
  EXPECT_EQ(kernel->PlayFile(".\\WAVES\\VOICES\\v.wav", 0, 50, 0, 0, 1, 0, 0), -1);
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

// A file played again is not read again while it is among the last kFileSoundsKept
// played with the same controls: the second play still sounds once the file is gone.
// Each play keeps an element of its own: the first one's extension and volume stay its
// own.
TEST_F(SoundPlayTest, AFilePlayedAgainIsNotReadAgain) {
  folder.Write("WAVES/t.wav", Text(Tone(100)));
  std::vector<std::string> others;
  for (size_t i = 0; i < cSoundKernel::kFileSoundsKept; ++i) {
    others.push_back("WAVES/o" + std::to_string(i) + ".wav");
    folder.Write(others.back(), Text(Tone(50)));
  }
  auto kernel = Kernel("", 4);
  const int first = kernel->PlayFile(".\\WAVES\\t.wav", 0, 50, 1, 0, 0, 0, 1);
  ASSERT_EQ(first, 0);
  ASSERT_EQ(std::remove((folder.Path() + "/WAVES/t.wav").c_str()), 0);
  const int again = kernel->PlayFile(".\\WAVES\\t.wav", 0, 50, 1, 0, 0, 0, 0);
  ASSERT_EQ(again, 1);
  EXPECT_EQ(kernel->GetSoundLength(first), 1100);
  EXPECT_EQ(kernel->GetSoundLength(again), 100);
  EXPECT_NE(kernel->GetSound(first)->lpElement, kernel->GetSound(again)->lpElement);
  kernel->GetSound(first)->SetVolume(-2000);
  EXPECT_EQ(VolumeOf(kernel->GetSound(again)), 0);
  // Samples kept with volume control are not handed to a play without it.
  EXPECT_EQ(kernel->PlayFile(".\\WAVES\\t.wav", 0, 50, 0, 0, 0, 0, 0), -1);
  // One file short of kFileSoundsKept others later it is still kept; one more and it
  // is forgotten.
  for (size_t i = 0; i < others.size(); ++i) {
    kernel->StopAllSounds();
    EXPECT_GE(kernel->PlayFile((".\\" + others[i]).c_str(), 0, 50, 0, 0, 0, 0, 0), 0) << others[i];
    kernel->StopAllSounds();
    const bool kept = i + 1 < others.size();
    EXPECT_EQ(kernel->PlayFile(".\\WAVES\\t.wav", 0, 50, 1, 0, 0, 0, 0) >= 0, kept) << others[i];
  }
}

// Each start gets a new number, so a slot freed and taken again is told apart.
TEST_F(SoundPlayTest, EachStartIsNumbered) {
  WriteTones(1, 50);
  auto kernel = Kernel();
  kernel->Update(150);
  const int slot = kernel->PlaySound(0, 0);
  const uint32_t first = kernel->GetSoundNumber(slot);
  EXPECT_NE(first, 0u);
  kernel->ReleaseSound(slot);
  EXPECT_EQ(kernel->GetSoundNumber(slot), 0u);
  kernel->Update(150);
  EXPECT_EQ(kernel->PlaySound(0, 0), slot);
  EXPECT_NE(kernel->GetSoundNumber(slot), first);
}

}  // namespace
