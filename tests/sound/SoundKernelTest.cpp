// The kernel: the device it opens by SOUNDGUID, its update without a device, an
// empty slot table, and the slots and voice slot freed by the update and by stopping
// everything.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sound/Sound.h"
#include "sound/SoundBankElement.h"
#include "tests/sound/SoundFixture.h"

namespace {

using namespace soundtest;

class SoundKernelTest : public SoundFolder {
 protected:
  void WriteToneBank(int count, int ms) {
    std::vector<bank::Entry> entries(static_cast<size_t>(count));
    for (auto& e : entries) e.Image = Tone(ms);
    WriteBank(entries);
  }
};

struct GuidCase {
  const char* text;
  bool ready;
};

// "NULL" in any case and the default device's GUID in either case open the device; a
// text that is no GUID falls back to the default device; a GUID of no device here is
// DSERR_NODRIVER: one box, no device, and the game goes on.
TEST_F(SoundKernelTest, SoundGuidChoosesTheDevice) {
  const GuidCase cases[] = {
      {"NULL", true},
      {"null", true},
      {"{DEF00000-9C6D-47ED-AAF1-4DDA8F2B5C03}", true},
      {"{def00000-9c6d-47ed-aaf1-4dda8f2b5c03}", true},
      {"{DEF00000-9C6D-47ED-AAF1-4DDA8F2B5C0}", true},
      {"{DEF00000-9C6D-47ED-AAF1-4DDA8F2B5CG3}", true},
      {"DEF00000-9C6D-47ED-AAF1-4DDA8F2B5C03", true},
      {"{DEF00000+9C6D-47ED-AAF1-4DDA8F2B5C03}", true},
      {"speakers", true},
      {"", true},
      {"{00000000-0000-0000-0000-000000000001}", false},
      {"{def00000-9c6d-47ed-aaf1-4dda8f2b5c04}", false},
  };
  for (const GuidCase& c : cases) {
    SCOPED_TRACE(c.text);
    ClearMessageBoxRecords();
    WriteGuid(c.text);
    auto kernel = Kernel("");
    EXPECT_EQ(kernel->bDirectSoundReady, c.ready);
    EXPECT_EQ(kernel->lpDirectSound != nullptr, c.ready);
    EXPECT_EQ(kernel->lpPrimaryBuffer != nullptr, c.ready);
    EXPECT_EQ(kernel->dwSampleRate, c.ready ? 22050u : 0u);
    EXPECT_EQ(BoxTexts(), c.ready ? std::vector<std::string>{} : std::vector<std::string>{"DSERR_NODRIVER"});
  }
  GUID g{};
  EXPECT_TRUE(ParseSoundGuid("{0123abcd-EF01-2345-6789-aBcDeF012345}", &g));
  EXPECT_EQ(g.Data1, 0x0123ABCDu);
  EXPECT_EQ(g.Data2, 0xEF01);
  EXPECT_EQ(g.Data3, 0x2345);
  EXPECT_EQ(g.Data4[0], 0x67);
  EXPECT_EQ(g.Data4[7], 0x45);
}

// Without a device the bank still loads (its sounds have no buffers), the timers
// still run, and the update counts nothing.
TEST_F(SoundKernelTest, WithoutADeviceTheTimersRunAndNothingPlays) {
  WriteGuid("{00000000-0000-0000-0000-000000000001}");
  WriteToneBank(3, 50);
  ASSERT_TRUE(InitPack_cSoundKernel(nullptr));
  ASSERT_NE(lpSoundKernel, nullptr);
  EXPECT_FALSE(lpSoundKernel->bDirectSoundReady);
  ASSERT_EQ(lpSoundKernel->iBankCount, 3);
  EXPECT_EQ(lpSoundKernel->GetBankElement(0)->lpBuffer, nullptr);
  EXPECT_EQ(lpSoundKernel->GetBankElement(0)->iVolume, 0);
  // A sound put in a slot is not updated, nor counted, without a device.
  lpSoundKernel->lpSlots[4] = new cSound(lpSoundKernel, 0);
  EXPECT_EQ(UpdateSoundKernel(100), 0);
  EXPECT_EQ(UpdateSoundKernel(60), 0);
  EXPECT_EQ(lpSoundKernel->lpBankTimers[2], 160u);
  EXPECT_EQ(lpSoundKernel->GetSound(4)->iPosition, -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"DSERR_NODRIVER"});
  ClosePack_cSoundKernel();
  EXPECT_EQ(lpSoundKernel, nullptr);
  EXPECT_EQ(UpdateSoundKernel(10), 0);
}

// A table of no slots is kernel error -9997: nothing finds a slot.
TEST_F(SoundKernelTest, NoSlotsIsAnErrorAndNoSlotIsEverFree) {
  auto kernel = Kernel("", 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"E_SOUND_KERNEL_EMPTY_PLAYING_SOUNDS_LIST"});
  EXPECT_EQ(kernel->FindFreeSlot(), -1);
  EXPECT_EQ(kernel->GetSound(0), nullptr);
  EXPECT_FALSE(kernel->IsSlotUsed(0));
  EXPECT_EQ(kernel->Update(20), 0);
  kernel->StopAllSounds();
  kernel->ReleaseSound(0);
}

// Stopping everything deletes exactly the occupied slots, gaps between them, and
// frees the voice slot.
TEST_F(SoundKernelTest, StopAllSoundsFreesEverySlotOverGaps) {
  WriteToneBank(2, 400);
  auto kernel = Kernel(".\\DTA\\SOUNDS.DTA", 8);
  for (int slot : {1, 3, 7}) {
    kernel->lpSlots[slot] = new cSound(kernel.get(), slot == 3 ? 1 : 0);
    EXPECT_EQ(kernel->lpSlots[slot]->Play(), 0);
  }
  kernel->iVoiceSlot = 3;
  EXPECT_EQ(kernel->FindFreeSlot(), 0);
  EXPECT_TRUE(kernel->IsSlotUsed(1));
  EXPECT_FALSE(kernel->IsSlotUsed(2));
  EXPECT_FALSE(kernel->IsSlotUsed(8));
  EXPECT_FALSE(kernel->IsSlotUsed(-1));
  EXPECT_TRUE(kernel->IsSoundPlaying(7));
  EXPECT_EQ(kernel->Update(10), 3);
  kernel->StopAllSounds();
  for (int slot = 0; slot < 8; ++slot) EXPECT_FALSE(kernel->IsSlotUsed(slot)) << slot;
  EXPECT_EQ(kernel->iVoiceSlot, -1);
  EXPECT_EQ(kernel->Update(10), 0);
}

// A finished sound is deleted by the update that finds it done, and the voice slot
// it held is cleared in that update; releasing a slot clears it too.
TEST_F(SoundKernelTest, AFinishedVoiceFreesItsSlotAndTheVoiceSlot) {
  WriteToneBank(1, 40);
  auto kernel = Kernel(".\\DTA\\SOUNDS.DTA", 4);
  kernel->lpSlots[2] = new cSound(kernel.get(), 0);
  ASSERT_EQ(kernel->lpSlots[2]->Play(), 0);
  kernel->iVoiceSlot = 2;
  EXPECT_EQ(kernel->Update(200), 1);  // position 200 < 40 + 200
  EXPECT_EQ(kernel->iVoiceSlot, 2);
  ASSERT_TRUE(WaitForMixedMs(150, 5000));
  EXPECT_EQ(kernel->Update(40), 0);
  EXPECT_FALSE(kernel->IsSlotUsed(2));
  EXPECT_EQ(kernel->iVoiceSlot, -1);

  kernel->lpSlots[0] = new cSound(kernel.get(), 0);
  kernel->iVoiceSlot = 0;
  kernel->ReleaseSound(1);
  EXPECT_EQ(kernel->iVoiceSlot, 0);
  kernel->ReleaseSound(0);
  EXPECT_EQ(kernel->iVoiceSlot, -1);
  EXPECT_FALSE(kernel->IsSlotUsed(0));
}

struct ErrorText {
  HRESULT code;
  const char* text;
};

TEST(SoundKernelErrors, EveryCodeHasItsText) {
  const ErrorText directSound[] = {
      {DSERR_UNSUPPORTED, "DSERR_UNSUPPORTED"},
      {DSERR_GENERIC, "DSERR_GENERIC"},
      {DSERR_NOAGGREGATION, "DSERR_NOAGGREGATION"},
      {DSERR_OUTOFMEMORY, "DSERR_OUTOFMEMORY"},
      {DSERR_INVALIDPARAM, "DSERR_INVALIDPARAM"},
      {DSERR_ALLOCATED, "DSERR_ALLOCATED"},
      {DSERR_INVALIDCALL, "DSERR_INVALIDCALL"},
      {DSERR_PRIOLEVELNEEDED, "DSERR_PRIOLEVELNEEDED"},
      {DSERR_BADFORMAT, "DSERR_BADFORMAT"},
      {DSERR_NODRIVER, "DSERR_NODRIVER"},
      {DSERR_BUFFERLOST, "DSERR_BUFFERLOST"},
      {DSERR_UNINITIALIZED, "DSERR_UNINITIALIZED"},
      {0, "UNKNOWN_DIRECT_X_ERROR"},
      {static_cast<HRESULT>(0x88780001), "UNKNOWN_DIRECT_X_ERROR"},
  };
  for (const ErrorText& e : directSound) EXPECT_STREQ(cSoundKernel::DirectSoundErrorText(e.code), e.text);
  const ErrorText kernel[] = {
      {-10000, "E_SOUND_KERNEL_DTA_LOADING"},           {-9999, "E_SOUND_KERNEL_DTA_BAD_HEADER"},
      {-9998, "Unable to create a performance object"}, {-9997, "E_SOUND_KERNEL_EMPTY_PLAYING_SOUNDS_LIST"},
      {-9996, "E_SOUND_KERNEL_UNKNOWN_ERROR"},          {0, "E_SOUND_KERNEL_UNKNOWN_ERROR"},
  };
  for (const ErrorText& e : kernel) EXPECT_STREQ(cSoundKernel::KernelErrorText(e.code), e.text);
}

// Every general, MCI, video and mixer code the kernel may meet has its own text; the
// codes between them have none.
TEST(SoundKernelErrors, EveryKnownMultimediaCodeHasItsText) {
  const std::string unknown = "UNKNOWN_MMSYSERR";
  std::vector<uint32_t> known = {257, 259, 1024, 1025};
  const std::pair<uint32_t, uint32_t> ranges[] = {{1, 20},    {261, 282}, {284, 284}, {286, 312},
                                                  {320, 329}, {336, 343}, {346, 349}, {612, 620}};
  for (const auto& [first, last] : ranges)
    for (uint32_t code = first; code <= last; ++code) known.push_back(code);
  for (uint32_t code : known) EXPECT_NE(cSoundKernel::MultimediaErrorText(code), unknown) << code;
  for (uint32_t code : {0u, 21u, 256u, 258u, 260u, 283u, 285u, 313u, 319u, 330u, 335u, 344u, 345u, 350u, 611u, 621u,
                        1023u, 1026u, 0xFFFFFFFFu})
    EXPECT_EQ(cSoundKernel::MultimediaErrorText(code), unknown) << code;
  EXPECT_STREQ(cSoundKernel::MultimediaErrorText(3), "MMSYSERR_NOTENABLED");
  EXPECT_STREQ(cSoundKernel::MultimediaErrorText(263), "The specified device is not open nor recognized by MCI. ");
  EXPECT_STREQ(cSoundKernel::MultimediaErrorText(272), cSoundKernel::MultimediaErrorText(278));
  EXPECT_STREQ(cSoundKernel::MultimediaErrorText(310), cSoundKernel::MultimediaErrorText(311));
  EXPECT_STRNE(cSoundKernel::MultimediaErrorText(271), cSoundKernel::MultimediaErrorText(272));
}

}  // namespace
