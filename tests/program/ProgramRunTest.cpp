#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(ProgramRun, HeadlessRunStartsIdlesAndClosesCleanly) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  ProgramRun run = RunProgram(folder.Path(), "SARVEK_IDLE_PASSES=50", "");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  std::vector<std::string> lines = Lines(run.output);
  auto at = [&](const std::string& l) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == l) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GE(at("InitSarvek : OK"), 0) << run.output;
  EXPECT_GT(at("ClosePackScreen : OK"), at("InitSarvek : OK")) << run.output;
}

}  // namespace
