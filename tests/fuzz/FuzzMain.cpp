// One program holds every fuzz target, so that the game's libraries are linked once.
// Each target is a file fuzz_<name>.cpp written as a plain libFuzzer target; the
// build renames its two entry points to FuzzOne_<name> and FuzzInit_<name>. The
// program runs the target its own name gives (the links fuzz_<name> beside it), or
// the one SARVEK_FUZZ_TARGET names; only that target's set-up runs, once, so each
// target behaves exactly as a program of its own would.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "net/MissionNetwork.h"
#include "platform/win/MessageBox.h"
#include "ui/ScreenPlayerInterface.h"

#define FUZZ_TARGET(name)                                          \
  extern "C" int FuzzOne_##name(const uint8_t* data, size_t size); \
  extern "C" __attribute__((weak)) int FuzzInit_##name(int* argc, char*** argv);
#include "fuzz_targets.inc"
#undef FUZZ_TARGET

namespace {

struct Target {
  const char* name;
  int (*one)(const uint8_t*, size_t);
  int (*init)(int*, char***);
};

const Target kTargets[] = {
#define FUZZ_TARGET(name) {#name, FuzzOne_##name, FuzzInit_##name},
#include "fuzz_targets.inc"
#undef FUZZ_TARGET
};

const Target* chosen = nullptr;

const Target* Find(const std::string& name) {
  for (const Target& t : kTargets)
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string name;
  if (const char* env = std::getenv("SARVEK_FUZZ_TARGET"); env && *env) {
    name = env;
  } else if (*argc > 0) {
    const char* base = std::strrchr((*argv)[0], '/');
    base = base ? base + 1 : (*argv)[0];
    if (std::strncmp(base, "fuzz_", 5) == 0) name = base + 5;
  }
  chosen = Find(name);
  if (!chosen) {
    std::fprintf(stderr, "sarvek_fuzz: no target '%s'; run it as fuzz_<name> or set SARVEK_FUZZ_TARGET to one of:",
                 name.c_str());
    for (const Target& t : kTargets) std::fprintf(stderr, " %s", t.name);
    std::fprintf(stderr, "\n");
    std::exit(2);
  }
  // No target opens a window or a sound device, and a message box is only recorded.
  setenv("SARVEK_HEADLESS", "1", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The readers run the game's code as the program does, with the screen's interface.
  static cScreenPlayerInterface screen;
  InstallPlayerInterface(&screen);
  // A mission's world reaches the network game as the program's does.
  static cMissionNetwork missionNetwork;
  MissionNetwork.Install(&missionNetwork);
  return chosen->init ? chosen->init(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int result = chosen->one(data, size);
  // The boxes an input raised are kept for tests only; a long run must not gather them.
  ClearMessageBoxRecords();
  return result;
}
