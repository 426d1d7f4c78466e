// The sample mission played to its end straight from the command line: its script
// declares it won or lost, shows its end text, and the program closes with status 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ChildProgram.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the first `from` in a file of the data copy, made the copy's own first so
// that the built data stays as it is.
void Edit(const DataCopy& data, const char* file, const std::string& from, const std::string& to) {
  const fs::path path = data.Own(file);
  std::string text = Read(path);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
  text.replace(at, from.size(), to);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(MissionOutcome, TheSampleIsWonOrLostAndTheProgramEndsWithStatusZero) {
  const struct {
    const char* name;
    const char* file;  // what the case changes in the sample, for its end to come soon
    const char* from;
    const char* to;
    const char* outcome;  // the line the end writes
  } cases[] = {
      // The colony starts with its stock already above the goal.
      {"won", "NIVEAUX/TEST/InitialStocks.ini", "InitialFoodValue=1500", "InitialFoodValue=4000",
       "End of the mission : won"},
      // The colony starts without a worker band (the workers' section is the one with
      // two bands).
      {"lost", "NIVEAUX/TEST/HUM0.ini", "Nombre=2", "Nombre=0", "End of the mission : lost"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataCopy data;
    Edit(data, c.file, c.from, c.to);
    ChildProgram run(data.Path(), {"SARVEK_SEED=1", "SARVEK_FIXED_STEP_MS=50", "SARVEK_IDLE_PASSES=4000"}, {"/M"});
    EXPECT_EQ(run.Finish(kLoadedMachineLimit * 5), 0) << run.Output();
    EXPECT_NE(run.Output().find(c.outcome), std::string::npos) << run.Output();
    EXPECT_FALSE(HasSanitizerReport(run.Output())) << run.Output();
  }
}

}  // namespace
