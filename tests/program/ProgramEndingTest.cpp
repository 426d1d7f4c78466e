// How the program ends: on a fatal error, on a signal from the terminal, and on
// damaged data files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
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

// One run of the program to its end, as several checks read it.
struct Outcome {
  int status = -1;
  bool timedOut = false;
  std::string output;
  std::string folder;  // where it ran, since removed
};

Outcome RunToTheEnd(const std::string& folder, const std::vector<std::string>& environment,
                    const std::vector<std::string>& arguments,
                    std::chrono::milliseconds limit = kLoadedMachineLimit * 2) {
  ChildProgram run(folder, environment, arguments);
  Outcome o;
  o.status = run.Finish(limit);
  o.timedOut = run.TimedOut();
  o.output = run.Output();
  return o;
}

// The run in a folder without any game data, made once for the checks that read it.
const Outcome& RunWithoutData() {
  static const Outcome outcome = [] {
    DataCopy empty;
    for (const auto& entry : fs::directory_iterator(empty.Path())) fs::remove_all(entry.path());
    Outcome o = RunToTheEnd(empty.Path(), {"SARVEK_IDLE_PASSES=20"}, {});
    o.folder = empty.Path();
    return o;
  }();
  return outcome;
}

// A data file cut to half its size, or emptied.
struct Damage {
  std::string file;  // relative, with '/'
  bool empty;
  bool operator<(const Damage& o) const { return file != o.file ? file < o.file : empty < o.empty; }
};

// The mission started on a copy of the data with one file damaged, run once for every
// check that reads it.
const Outcome& DamagedRun(const Damage& d) {
  static std::mutex lock;
  static std::map<Damage, std::shared_future<Outcome>> runs;
  std::promise<Outcome> promise;
  std::shared_future<Outcome> run;
  bool mine = false;
  {
    std::lock_guard<std::mutex> guard(lock);
    auto [at, made] = runs.try_emplace(d);
    if (made) at->second = promise.get_future().share();
    run = at->second;
    mine = made;
  }
  if (mine) {
    DataCopy data;
    const std::string file = data.Own(d.file);
    fs::resize_file(file, d.empty ? 0 : fs::file_size(file) / 2);
    // On the fixed-step clock ten passes are ten steps however slow the machine: on the
    // frame clock a busy machine's frames grow longer than the steps they run, and the
    // mission would never reach its tenth pass.
    promise.set_value(RunToTheEnd(data.Path(), {"SARVEK_IDLE_PASSES=10", "SARVEK_FIXED_STEP_MS=50"}, {"/M"}));
  }
  // The map keeps the result for the rest of the tests.
  return run.get();
}

// What went wrong with a run that must end with status 0 or 1 without a sanitizer's
// report, naming `file` when it stops; empty when nothing did, else the fault and the
// part of the output that tells where.
std::string EndingFault(const Outcome& o, const std::string& file) {
  std::string fault;
  if (o.status != 0 && o.status != 1)
    fault = o.timedOut ? "did not end" : "status " + std::to_string(o.status);
  else if (HasSanitizerReport(o.output))
    fault = "sanitizer report";
  else if (o.status == 1 && Lower(o.output).find(Lower(fs::path(file).filename().string())) == std::string::npos)
    fault = "stopped without naming the file";
  if (fault.empty()) return fault;
  const size_t report = std::min(o.output.find("ERROR: "), o.output.find("runtime error:"));
  const std::string tail = report != std::string::npos ? o.output.substr(report, 3000)
                           : o.output.size() > 800     ? o.output.substr(o.output.size() - 800)
                                                       : o.output;
  return fault + "\n" + tail;
}

TEST(ProgramEnding, FatalErrorEndsWithStatusOneAfterTheUsualExit) {
  struct Case {
    const char* name;
    const char* damagedFile;  // relative to the data folder; emptied. Null: no data at all
    const char* shown;        // part of the message the player is shown
    bool world;               // the mission's world was being started
  } cases[] = {
      // Thrown during the program's start.
      {"no data folder", nullptr, "qsp.ini", false},
      {"empty font pack", "FNT/NORMALE.GRK", "Exception :", false},
      // Thrown while the first state (the mission) is entered, its world half started.
      {"empty cursor pack", "GRK/CURSORS.GRK", "Exception :", true},
  };
  // The damaged runs are those of the damaged-files test, made by whichever test asks
  // first.
  std::vector<const Outcome*> outcomes(std::size(cases));
  ForEachInParallel(std::size(cases), [&](size_t i) {
    outcomes[i] = cases[i].damagedFile ? &DamagedRun({cases[i].damagedFile, true}) : &RunWithoutData();
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string& out = outcomes[i]->output;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outcomes[i]->status, 1) << out;
    EXPECT_FALSE(HasSanitizerReport(out)) << out;
    EXPECT_NE(out.find(c.shown), std::string::npos) << out;
    // The application object is destroyed as usual, its window and log closed.
    EXPECT_TRUE(Before(out, "Fatal error : exit", "Fin du progromme : CloseOutputFile()")) << out;
    // What of the world was started is closed before the exit, once.
    const size_t closed = out.find("ClosePackMonde : OK");
    if (c.world) {
      EXPECT_TRUE(Before(out, "Fatal error : exit", "ClosePackMonde : OK")) << out;
      EXPECT_TRUE(Before(out, "ClosePackMonde : OK", "Fin du progromme : CloseOutputFile()")) << out;
      EXPECT_EQ(out.find("ClosePackMonde : OK", closed + 1), std::string::npos) << out;
    } else {
      EXPECT_EQ(closed, std::string::npos) << out;
    }
  }
}

TEST(ProgramEnding, OutsideADataFolderTheMessageSaysSo) {
  const Outcome& run = RunWithoutData();
  const std::string& out = run.output;
  EXPECT_EQ(run.status, 1) << out;
  EXPECT_NE(out.find("No game data in the folder \"" + run.folder + "\""), std::string::npos) << out;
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
  struct Result {
    bool started = false;
    Outcome outcome;
  };
  std::vector<Result> results(std::size(cases));
  ForEachInParallel(std::size(cases), [&](size_t i) {
    const Case& c = cases[i];
    DataCopy data;
    // No idle limit: without the signal the run would go on for ever.
    ChildProgram run(data.Path(), {}, {c.arguments});
    results[i].started = run.WaitForOutput(c.startedWhen, kLoadedMachineLimit);
    if (results[i].started) run.Signal(c.signal);
    results[i].outcome.status = run.Finish(results[i].started ? kLoadedMachineLimit : 0s);
    results[i].outcome.timedOut = run.TimedOut();
    results[i].outcome.output = run.Output();
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Outcome& o = results[i].outcome;
    SCOPED_TRACE(std::string(strsignal(c.signal)) + " " + c.arguments);
    ASSERT_TRUE(results[i].started) << o.output;
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_FALSE(o.timedOut) << "the signal was ignored\n" << o.output;
    EXPECT_FALSE(HasSanitizerReport(o.output)) << o.output;
    EXPECT_TRUE(Before(o.output, "ClosePackSAVELOAD : OK", "ClosePackMemoire : OK")) << o.output;
    // A mission under way is closed first, before the engine it stands on.
    if (std::string(c.arguments) == "/M") {
      EXPECT_TRUE(Before(o.output, "ClosePackMonde : OK", "ClosePackS3DEngine : OK")) << o.output;
    }
    EXPECT_NE(o.output.find("Fin du progromme : CloseOutputFile()"), std::string::npos) << o.output;
  }
}

// The damaged files a run in CI tries: the first file of every kind (extension), as
// the files of a kind share their reader, and the files whose readers the first of
// their kind does not reach: the level's units file and its keys, and the packs whose
// loss is fatal. SARVEK_ALL_DAMAGED_FILES=1 in the environment tries every file of the
// built data, as a change to a reader deserves (several minutes).
bool EveryDamageAsked() {
  const char* all = std::getenv("SARVEK_ALL_DAMAGED_FILES");
  return all && *all && std::string(all) != "0";
}

std::vector<Damage> DamagesToTry() {
  const bool everyFile = EveryDamageAsked();
  const std::set<std::string> named = {"NIVEAUX/TEST/HUM0.ini", "NIVEAUX/TEST/MISSTP.INI", "FNT/NORMALE.GRK",
                                       "GRK/CURSORS.GRK"};
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(BuiltDataFolder()))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), BuiltDataFolder()).generic_string());
  std::sort(files.begin(), files.end());
  std::set<std::string> kindsSeen;
  std::vector<Damage> damages;
  for (const std::string& file : files) {
    const bool firstOfKind = kindsSeen.insert(Lower(fs::path(file).extension().string())).second;
    if (!everyFile && !firstOfKind && !named.count(file)) continue;
    damages.push_back({file, false});
    damages.push_back({file, true});
  }
  return damages;
}

// Data files cut to half their size, then emptied: the program ends with status 0 or
// 1, names the file when it stops, and has no memory fault on the way.
TEST(ProgramEnding, DamagedDataFilesNeverCrashTheProgram) {
  const std::vector<Damage> damages = DamagesToTry();
  ASSERT_GT(damages.size(), 20u) << "the sample data is there";
  const std::string before = BuiltDataSnapshot();

  std::mutex lock;
  std::vector<std::string> failures;
  ForEachInParallel(damages.size(), [&](size_t i) {
    const Damage& d = damages[i];
    const std::string fault = EndingFault(DamagedRun(d), d.file);
    if (fault.empty()) return;
    std::lock_guard<std::mutex> guard(lock);
    failures.push_back(d.file + (d.empty ? " emptied: " : " cut to half: ") + fault);
  });

  std::sort(failures.begin(), failures.end());
  std::string summary, details;
  for (const auto& f : failures) {
    summary += f.substr(0, f.find('\n')) + "\n";
    details += "---- " + f + "\n";
  }
  EXPECT_TRUE(failures.empty()) << failures.size() << " damaged files end badly:\n"
                                << summary << "\nDetails:\n"
                                << details;
  EXPECT_EQ(BuiltDataSnapshot(), before) << "a run wrote into the built data through a link: the file belongs "
                                            "with TheProgramMayWrite";
}

// Levels made by hand with values no reader may take as they are: each run ends as a
// damaged file's does, and a grid that cannot be used is named. A section of more
// groups than the world can hold is refused, naming the file, before any is made.
TEST(ProgramEnding, BadLevelsEndCleanly) {
  DataCopy sample;
  std::string grid;
  {
    std::ifstream in(fs::path(sample.Path()) / "NIVEAUX/TEST/TEST.NIV", std::ios::binary);
    grid.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GE(grid.size(), 24u);
  auto i32 = [](int32_t v) {
    std::string bytes(4, '\0');
    for (int b = 0; b < 4; ++b) bytes[b] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * b)) & 0xff);
    return bytes;
  };
  int32_t side = 0;
  std::memcpy(&side, grid.data() + 4, 4);
  ASSERT_GT(side, 0);
  // Every cell of the level raised past anything its height can hold.
  std::string raised = grid;
  for (int32_t cell = 0; cell < side * side; ++cell)
    raised.replace(16 + 8 * static_cast<size_t>(cell), 4, i32(INT32_MAX));
  std::string overrides;
  for (int32_t cell = 0; cell < side * side; ++cell) overrides += i32(0) + i32(0) + i32(INT32_MAX);
  const std::string units = "[mSoldateRousse1]\nPosition=-2290,-2310\n";
  struct Case {
    const char* name;
    const char* file;
    std::string contents;
    int status;  // the ending expected
  } cases[] = {
      {"grid of the highest levels", "NIVEAUX/TEST/TEST.NIV", raised, 1},
      {"overrides of the highest heights", "NIVEAUX/TEST/MapModifs.MMC", overrides, 0},
      {"units: groups without end", "NIVEAUX/TEST/HUM0.ini", units + "Nombre=2147483647\n", 1},
      {"units: the last world index and one past it", "NIVEAUX/TEST/HUM0.ini", units + "Nombre=2\nID=2147483647\n", 0},
      {"units: groups of the most insects", "NIVEAUX/TEST/HUM0.ini", units + "Nombre=2\nNbElement=2147483647\n", 0},
  };
  std::vector<Outcome> outcomes(std::size(cases));
  ForEachInParallel(std::size(cases), [&](size_t i) {
    DataCopy data;
    data.Write(cases[i].file, cases[i].contents);
    outcomes[i] = RunToTheEnd(data.Path(), {"SARVEK_IDLE_PASSES=10", "SARVEK_FIXED_STEP_MS=20"}, {"/M"}, 600s);
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(EndingFault(outcomes[i], cases[i].file), "");
    EXPECT_EQ(outcomes[i].status, cases[i].status) << outcomes[i].output;
  }
}

}  // namespace
