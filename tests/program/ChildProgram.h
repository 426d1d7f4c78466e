// The program run as a child process that a test can watch and signal: its output is
// read as it comes, and a run that does not end in time is killed.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// What a test allows a program run for an event that takes a few seconds on a quiet
// machine (starting up, joining, a few hundred steps): a loaded 2-core machine, with
// the sanitizers, may stretch it tenfold and more. A limit, never a time to wait.
inline constexpr std::chrono::milliseconds kLoadedMachineLimit{60000};

class ChildProgram {
 public:
  // Starts the program in `folder`, headless, with extra "NAME=value" settings
  // added to the environment and the given arguments.
  ChildProgram(const std::string& folder, const std::vector<std::string>& environment,
               const std::vector<std::string>& arguments);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Reads the output until it holds `text`; false when the program ended or the time
  // ran out first.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit);
  void Signal(int signal);
  // Reads everything up to the end and waits for the program; a program still
  // running after `limit` is killed. Returns the exit status, -1 when it did not
  // exit by itself (killed by a signal or for taking too long).
  int Finish(std::chrono::milliseconds limit);

  const std::string& Output() const { return output; }
  bool TimedOut() const { return timedOut; }

 private:
  // Reads what is there within `ms`; false at the end of the output.
  bool ReadSome(int ms);

  pid_t pid = -1;
  int fd = -1;
  bool ended = false;
  bool timedOut = false;
  int status = -1;
  std::string output;
};

// The copy of the built data folder a run works in, removed afterwards. Its folders
// are its own and its files are links to the built ones, which makes a copy cheap:
// only the files the program writes are copied, so that no run writes into the
// built data, and a test takes the file it damages with Own. Unlike TempDataFolder it
// leaves the current folder alone, so that runs can go on in parallel threads.
class DataCopy {
 public:
  DataCopy();
  ~DataCopy();
  DataCopy(const DataCopy&) = delete;
  DataCopy& operator=(const DataCopy&) = delete;
  const std::string& Path() const { return path; }
  // Makes the file at `relative` ('/'-separated) a copy of its own, which the test may
  // change, cut or replace; returns its path.
  std::string Own(const std::string& relative) const;
  // Replaces the file at `relative` by `contents`.
  void Write(const std::string& relative, const std::string& contents) const;

 private:
  std::string path;
};

// True for a file of the data folder (relative, '/') that the program may write
// into, which every DataCopy owns: the INI files (profile calls rewrite them in
// place), the saved games, the text reports and the levels' overrides files.
bool TheProgramMayWrite(const std::string& relative);

// Size and time of every file of the built data folder: two calls give the same
// answer unless a run wrote through a link.
std::string BuiltDataSnapshot();

// Calls f(i) for each i below `count` on a few threads: a run of the program waits on
// its child most of the time.
void ForEachInParallel(size_t count, const std::function<void(size_t)>& f);

// True when the output holds a report of AddressSanitizer, LeakSanitizer or
// UndefinedBehaviorSanitizer.
bool HasSanitizerReport(const std::string& output);

// The "Network state <step> : <hash>" lines of a network run's output, by step.
std::map<int, std::string> StepHashes(const std::string& output);
