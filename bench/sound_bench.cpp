// Sixty-four voices for one second of game frames: every slot of the kernel starts a
// looped bank sound (a duplicate of its buffer on its own mixer channel), fifty
// updates of 20 ms follow, then everything stops. The mixing itself runs on the audio
// thread of SDL's "dummy" driver, beside the measured main thread, as in the game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/MessageBox.h"
#include "sound/Sound.h"
#include "sound/SoundKernel.h"
#include "tools/makebank/Bank.h"
#include "tools/makewav/Wav.h"

namespace {

void SixtyFourVoices(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string bankPath = "/tmp/sarvek-bench-sounds-" + std::to_string(getpid()) + ".dta";
  std::vector<bank::Entry> entries(8);
  for (size_t i = 0; i < entries.size(); ++i) {
    wav::Sound s;
    s.Ms = 1000;
    s.Voices = {{i % 2 ? "tone" : "noise", 200.0 + 100.0 * i, 200.0 + 100.0 * i}};
    entries[i].Image = wav::File(s.Shape, wav::Synthesise(s));
    entries[i].Loop = 1;
    entries[i].Volume = 60;
  }
  const std::vector<uint8_t> file = bank::Write(entries);
  std::FILE* f = std::fopen(bankPath.c_str(), "wb");
  if (!f) {
    state.SkipWithError("cannot write the bank");
    return;
  }
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  auto config = std::make_unique<S_SOUND_KERNEL_CONFIG>();
  std::memset(config.get(), 0, sizeof(S_SOUND_KERNEL_CONFIG));
  *config = S_SOUND_KERNEL_CONFIG{sizeof(S_SOUND_KERNEL_CONFIG), 1, 3, 2, 22050, 4, 16, {}, 64, {}};
  std::snprintf(config->szBankPath, sizeof(config->szBankPath), "%s", bankPath.c_str());
  cSoundKernel kernel(nullptr, *config);
  std::remove(bankPath.c_str());
  if (!kernel.bDirectSoundReady || kernel.iBankCount != 8) {
    state.SkipWithError("no sound device");
    return;
  }
  for (auto _ : state) {
    for (int slot = 0; slot < kernel.iSlotCount; ++slot) {
      kernel.lpSlots[slot] = new cSound(&kernel, slot % kernel.iBankCount);
      kernel.lpSlots[slot]->Play();
    }
    int active = 0;
    for (int frame = 0; frame < 50; ++frame) active = kernel.Update(20);
    benchmark::DoNotOptimize(active);
    kernel.StopAllSounds();
  }
  ClearMessageBoxRecords();
}
BENCHMARK(SixtyFourVoices)->Unit(benchmark::kMillisecond);

}  // namespace
