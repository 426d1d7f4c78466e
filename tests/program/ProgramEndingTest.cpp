// How the program ends: on a fatal error, on a signal from the terminal, and on
// damaged data files.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The first line holding `text` comes before the first line holding `later`.
bool Before(const std::string& output, const std::string& text, const std::string& later) {
  size_t a = output.find(text), b = output.find(later);
  return a != std::string::npos && b != std::string::npos && a < b;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

TEST(ProgramEnding, FatalErrorEndsWithStatusOneAfterTheUsualExit) {
  struct Case {
    const char* name;
    const char* damagedFile;  // relative to the data folder; emptied. Null: no data at all
    const char* arguments;
    const char* shown;  // part of the message the player is shown
  } cases[] = {
      // Thrown during the program's start.
      {"no data folder", nullptr, "", "qsp.ini"},
      {"empty font pack", "FNT/NORMALE.GRK", "", "Exception :"},
      // Thrown while the first state (the mission) is entered.
      {"empty cursor pack", "GRK/CURSORS.GRK", "/M", "Exception :"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataCopy data;
    if (c.damagedFile) {
      std::ofstream(fs::path(data.Path()) / c.damagedFile, std::ios::trunc);
    } else {
      for (const auto& entry : fs::directory_iterator(data.Path())) fs::remove_all(entry.path());
    }
    ChildProgram run(data.Path(), {"SARVEK_IDLE_PASSES=20"}, {c.arguments});
    EXPECT_EQ(run.Finish(60s), 1) << run.Output();
    EXPECT_FALSE(HasSanitizerReport(run.Output())) << run.Output();
    EXPECT_NE(run.Output().find(c.shown), std::string::npos) << run.Output();
    // The application object is destroyed as usual, its window and log closed.
    EXPECT_TRUE(Before(run.Output(), "Fatal error : exit", "Fin du progromme : CloseOutputFile()")) << run.Output();
  }
}

TEST(ProgramEnding, OutsideADataFolderTheMessageSaysSo) {
  TempDataFolder empty;
  ChildProgram run(empty.Path(), {"SARVEK_IDLE_PASSES=20"}, {});
  EXPECT_EQ(run.Finish(60s), 1) << run.Output();
  const std::string& out = run.Output();
  EXPECT_NE(out.find("No game data in the folder \"" + empty.Path() + "\""), std::string::npos) << out;
  EXPECT_NE(out.find(".\\INI\\qsp.ini is missing"), std::string::npos) << out;
  EXPECT_EQ(out.find("SizeOfQspSquare"), std::string::npos) << "no blame on a value that was never read\n" << out;
}

// Ctrl+C in the terminal and a polite kill close the program through its own close,
// as the window's close button does, and end with status 0.
TEST(ProgramEnding, SignalsCloseTheProgramAsTheWindowDoes) {
  struct Case {
    int signal;
    const char* arguments;
    const char* startedWhen;
  } cases[] = {
      {SIGINT, "", "InitSarvek : OK"},
      {SIGTERM, "", "InitSarvek : OK"},
      {SIGINT, "/M", "InitPackInterface : OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + " " + c.arguments);
    DataCopy data;
    // No idle limit: without the signal the run would go on for ever.
    ChildProgram run(data.Path(), {}, {c.arguments});
    ASSERT_TRUE(run.WaitForOutput(c.startedWhen, 60s)) << run.Output();
    run.Signal(c.signal);
    EXPECT_EQ(run.Finish(60s), 0) << run.Output();
    EXPECT_FALSE(run.TimedOut()) << "the signal was ignored\n" << run.Output();
    EXPECT_FALSE(HasSanitizerReport(run.Output())) << run.Output();
    EXPECT_TRUE(Before(run.Output(), "ClosePackSAVELOAD : OK", "ClosePackMemoire : OK")) << run.Output();
    EXPECT_NE(run.Output().find("Fin du progromme : CloseOutputFile()"), std::string::npos) << run.Output();
  }
}

// Every data file in turn cut to half its size, then emptied: the program ends with
// status 0 or 1, names the file when it stops, and has no memory fault on the way.
TEST(ProgramEnding, DamagedDataFilesNeverCrashTheProgram) {
  struct Damage {
    std::string file;  // relative, with '/'
    bool empty;        // else cut to half
  };
  std::vector<Damage> damages;
  for (const auto& entry : fs::recursive_directory_iterator(BuiltDataFolder())) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), BuiltDataFolder()).generic_string();
    damages.push_back({relative, false});
    damages.push_back({relative, true});
  }
  std::sort(damages.begin(), damages.end(),
            [](const Damage& a, const Damage& b) { return a.file != b.file ? a.file < b.file : a.empty < b.empty; });
  ASSERT_GT(damages.size(), 20u) << "the sample data is there";

  std::mutex lock;
  std::vector<std::string> failures;
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < damages.size(); i = next++) {
      const Damage& d = damages[i];
      DataCopy data;
      const fs::path file = fs::path(data.Path()) / d.file;
      fs::resize_file(file, d.empty ? 0 : fs::file_size(file) / 2);
      ChildProgram run(data.Path(), {"SARVEK_IDLE_PASSES=10"}, {"/M"});
      const int status = run.Finish(120s);
      const std::string& out = run.Output();
      std::string fault;
      if (status != 0 && status != 1)
        fault = run.TimedOut() ? "did not end" : "status " + std::to_string(status);
      else if (HasSanitizerReport(out))
        fault = "sanitizer report";
      else if (status == 1 && Lower(out).find(Lower(fs::path(d.file).filename().string())) == std::string::npos)
        fault = "stopped without naming the file";
      if (fault.empty()) continue;
      // A sanitizer's report, or else the end of the output, tells where it went wrong.
      const size_t report = std::min(out.find("ERROR: "), out.find("runtime error:"));
      std::string tail = report != std::string::npos ? out.substr(report, 3000)
                         : out.size() > 800          ? out.substr(out.size() - 800)
                                                     : out;
      std::lock_guard<std::mutex> guard(lock);
      failures.push_back(d.file + (d.empty ? " emptied: " : " cut to half: ") + fault + "\n" + tail);
    }
  };
  const unsigned threads = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  std::sort(failures.begin(), failures.end());
  std::string summary;
  for (const auto& f : failures) summary += f.substr(0, f.find('\n')) + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " damaged files end badly:\n"
                                << summary << "\nDetails:\n"
                                << [&] {
                                     std::string all;
                                     for (const auto& f : failures) all += "---- " + f + "\n";
                                     return all;
                                   }();
}

}  // namespace
