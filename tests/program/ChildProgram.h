// The program run as a child process that a test can watch and signal: its output is
// read as it comes, and a run that does not end in time is killed.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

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

// The copy of the built data folder a run works in, removed afterwards. Unlike
// TempDataFolder it leaves the current folder alone, so that runs can go on in
// parallel threads.
class DataCopy {
 public:
  DataCopy();
  ~DataCopy();
  DataCopy(const DataCopy&) = delete;
  DataCopy& operator=(const DataCopy&) = delete;
  const std::string& Path() const { return path; }

 private:
  std::string path;
};

// True when the output holds a report of AddressSanitizer, LeakSanitizer or
// UndefinedBehaviorSanitizer.
bool HasSanitizerReport(const std::string& output);
