// What the sound tests share: bank and WAV fixtures made with the tools' writers, a
// kernel built as the program builds it, and the message boxes it showed.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/MessageBox.h"
#include "sound/SoundKernel.h"
#include "tests/support/TestSupport.h"
#include "tools/makebank/Bank.h"
#include "tools/makewav/Wav.h"

namespace soundtest {

// A WAV image of a tone of `ms` at `rate`, `channels`, `bits`.
inline std::vector<uint8_t> Tone(int ms, uint32_t rate = 22050, uint16_t channels = 1, uint16_t bits = 16,
                                 double amplitude = 0.5, double frequency = 1000) {
  wav::Sound s;
  s.Shape = {1, channels, rate, bits};
  s.Ms = ms;
  s.Amplitude = amplitude;
  s.AttackMs = 0;
  s.ReleaseMs = 0;
  s.Voices = {{"tone", frequency, frequency}};
  return wav::File(s.Shape, wav::Synthesise(s));
}

inline std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline std::unique_ptr<S_SOUND_KERNEL_CONFIG> Config(const char* bank = "", uint32_t slots = 64) {
  auto c = std::make_unique<S_SOUND_KERNEL_CONFIG>();
  std::memset(c.get(), 0, sizeof(S_SOUND_KERNEL_CONFIG));
  c->dwSize = sizeof(S_SOUND_KERNEL_CONFIG);
  c->dwFlags = 13;
  c->dwCooperativeLevel = 3;
  c->dwChannels = 2;
  c->dwSampleRate = 22050;
  c->dwBlockAlign = 4;
  c->dwBitsPerSample = 16;
  std::strncpy(c->szBankPath, bank, sizeof(c->szBankPath) - 1);
  c->dwSlotCount = slots;
  return c;
}

// The texts of the boxes shown, in order.
inline std::vector<std::string> BoxTexts() {
  std::vector<std::string> texts;
  for (const auto& box : GetMessageBoxRecords()) {
    EXPECT_EQ(box.caption, "SoundKernel error");
    texts.push_back(box.text);
  }
  return texts;
}

// A temporary data folder, with ZEDI.INI saying `soundGuid` when it is not null.
class SoundFolder : public ::testing::Test {
 protected:
  void SetUp() override { ClearMessageBoxRecords(); }
  void TearDown() override { ClearMessageBoxRecords(); }
  void WriteGuid(const std::string& guid) { folder.Write("INI/ZEDI.INI", "[INIT]\r\nSOUNDGUID=" + guid + "\r\n"); }
  void WriteBank(const std::vector<bank::Entry>& entries, int64_t statedCount = -1) {
    folder.Write("DTA/SOUNDS.DTA", Text(bank::Write(entries, statedCount)));
  }
  std::unique_ptr<cSoundKernel> Kernel(const char* bank = ".\\DTA\\SOUNDS.DTA", uint32_t slots = 64) {
    return std::make_unique<cSoundKernel>(nullptr, *Config(bank, slots));
  }
  TempDataFolder folder;
};

}  // namespace soundtest
