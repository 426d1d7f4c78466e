// Saving and loading the sample's game at step 1200 (seed 7): a save of the whole game
// to a file, a load of that file into the running game, and a load of the same game
// packed. The game is played once, in a copy of the built data folder, by the same
// states the program runs; the benchmarks share it. Counters: the save's size
// ("bytes") and the bytes moved per second.
//
// The system calls of one save or load are counted by hand, for instance with
//   strace -c -f ./bench_save_bench --benchmark_filter=Save --benchmark_min_time=1x
// against a run with --benchmark_filter=None (the set-up alone).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/FilePacked.h"
#include "core/GameState.h"
#include "core/IniVariables.h"
#include "core/Sender.h"
#include "mission/MissionWorld.h"
#include "net/Reseau.h"
#include "platform/win/Time.h"
#include "render/Font.h"
#include "render/Lumiere.h"
#include "save/SaveLoad.h"
#include "tests/support/ProgramModules.h"
#include "ui/Messages.h"
#include "ui/ScreenPlayerInterface.h"

namespace fs = std::filesystem;

namespace {

const int32_t SAVE_STEP = 1200;
const char* const kPlain = "BENCH.SAV";
const char* const kPacked = "PACKED.SAV";

std::vector<BYTE> ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The save's contents under the packed header, as a packed save holds them.
void WritePacked(const std::vector<BYTE>& plain, const char* path) {
  DWORD packedSize = static_cast<DWORD>(plain.size() + plain.size() / 100 + 1024);
  std::vector<BYTE> packed(C_FILE_PACKED::HEADER_SIZE + packedSize);
  if (!CompressBuffer(plain.data(), static_cast<DWORD>(plain.size()), packed.data() + C_FILE_PACKED::HEADER_SIZE,
                      &packedSize))
    std::abort();
  std::memcpy(packed.data(), "PACKED", 6);
  std::memcpy(packed.data() + 16, "V1.0", 4);
  const DWORD sizes[2] = {packedSize, static_cast<DWORD>(plain.size())};
  for (int i = 0; i < 8; ++i) packed[32 + i] = static_cast<BYTE>(sizes[i / 4] >> (8 * (i % 4)));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(packed.data()), C_FILE_PACKED::HEADER_SIZE + packedSize);
}

// The sample's mission played to the save step in a copy of the data folder, with the
// program's modules, tuning, clock and states.
class SampleGame {
 public:
  SampleGame() {
    std::string folder = (fs::temp_directory_path() / "sarvek-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    path = folder;
    fs::copy(SARVEK_DATA_DIR, path, fs::copy_options::recursive);
    fs::current_path(path);
    setenv("SARVEK_SEED", "7", 1);
    if (!StartProgramModules(wnd)) std::abort();
    IniVariables = cIniVariables();
    clock.tickCount = 1;
    clock.counter = 1;
    SetManualClock(&clock);
    InitPackSynchro();
    InitSender();
    InitPackFont();
    InitPackMessages();
    InitPackSAVELOAD();
    PushState(STATE_MISSION);
    StepState();
    while (Time.MotionStep < SAVE_STEP) {
      clock.Advance(Time.MotionStep + 8 <= SAVE_STEP ? 400 : cChronos::MOTION_STEP_MS);
      StepState();
      if (GetCurrentState() == STATE_MENU) PopState();
    }
    if (!lpSaveLoad->Save(SavedPartsOfTheWorld(), kPlain).Done()) std::abort();
    WritePacked(ReadWhole(kPlain), kPacked);
  }
  ~SampleGame() {
    // The benchmarks' main takes its interface away before the game ends here.
    cScreenPlayerInterface screen;
    InstallPlayerInterface(&screen);
    PopAllStates();
    ClosePackSAVELOAD();
    StopProgramModules();
    ClosePackMessages();
    ClosePackFont();
    CloseSender();
    SetManualClock(nullptr);
    unsetenv("SARVEK_SEED");
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(path, ec);
    RemovePlayerInterface();
  }
  SampleGame(const SampleGame&) = delete;
  SampleGame& operator=(const SampleGame&) = delete;

  static SampleGame& Get() {
    static std::unique_ptr<SampleGame> game(new SampleGame);
    return *game;
  }

 private:
  std::string path;
  CWndSarvek wnd;
  ManualClock clock;
};

// Times one save or load of the file per iteration; the counters give the save's size.
void Move(benchmark::State& state, S_SAVELOAD_OUTCOME (C_SAVELOAD::*move)(const S_SAVED_PARTS&, const char*),
          const char* path) {
  SampleGame::Get();
  for (auto _ : state) {
    const S_SAVELOAD_OUTCOME outcome = (lpSaveLoad->*move)(SavedPartsOfTheWorld(), path);
    if (!outcome.Done()) {
      std::fprintf(stderr, "%s : %s\n", path, outcome.szReason.c_str());
      state.SkipWithError("the save or the load failed");
      break;
    }
  }
  const double bytes = static_cast<double>(fs::file_size(kPlain));
  state.counters["bytes"] = bytes;
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void BM_Save(benchmark::State& state) { Move(state, &C_SAVELOAD::Save, kPlain); }
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state, const char* path) { Move(state, &C_SAVELOAD::Load, path); }
BENCHMARK_CAPTURE(BM_Load, plain, kPlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, packed, kPacked)->Unit(benchmark::kMillisecond);

}  // namespace
