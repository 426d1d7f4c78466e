// The benchmarks' main: the game's code runs with the screen's interface installed,
// as in the program.
#include <benchmark/benchmark.h>

#include "ui/ScreenPlayerInterface.h"

int main(int argc, char** argv) {
  cScreenPlayerInterface screen;
  InstallPlayerInterface(&screen);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemovePlayerInterface();
  return 0;
}
