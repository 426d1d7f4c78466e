// Errors thrown as texts, their catch blocks, the traces and the display error box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../support/TestSupport.h"
#include "core/Erreur.h"
#include "platform/win/MessageBox.h"

namespace {

// Holds the captured texts one after another with no separator. TraceCapture empties it on
// construction, so a test compares only what was logged during its own life.
std::string traced;
void Capture(const char* text) { traced += text; }

// Installs the capture for the life of a test.
struct TraceCapture {
  // The hook that SetTraceHook replaced. The destructor puts it back even when an assertion ends
  // the test early, so later tests do not log into traced.
  TRACE_HOOK former;
  TraceCapture() : former(SetTraceHook(Capture)) { traced.clear(); }
  ~TraceCapture() { SetTraceHook(former); }
};

TEST(ThrowText, KeepsTheMessageWhole) {
  static const char message[] = "InitSarvek : (FAILED(CoInitialize(NULL)))";
  const char* text = ThrowText(message);
  // Compares addresses, not characters: ThrowText must hand back the very pointer it was given, so
  // the thrown text has to outlive the throw. A literal or a static array does.
  EXPECT_EQ(text, message);
  EXPECT_STREQ(message, "InitSarvek : (FAILED(CoInitialize(NULL)))");
}

// A low-level operation logs its error and throws it on, as file and image loading do.
void LowLevelOperation() {
  try {
    // ThrowText only returns the text, and the throw happens here. The exception is therefore a
    // const char*, which is the type the handlers must name to catch it.
    throw ThrowText("cFichier::Open : fopen");
  } catch (const char* text) {
    LogException(text);
    // The bare throw passes on the same exception, so the outer handler gets the original pointer
    // after the text has been logged.
    throw;
  }
}

TEST(ThrowText, ReachesTheTopLevelCatchWithItsText) {
  TraceCapture capture;
  std::string caught;
  try {
    LowLevelOperation();
  } catch (const char* text) {
    caught = text;
  }
  EXPECT_EQ(caught, "cFichier::Open : fopen");
  // A search rather than an equality, because LogException puts its own words around the text, as
  // in "Exception : bad pack" below.
  EXPECT_NE(traced.find("cFichier::Open : fopen"), std::string::npos) << traced;
}

TEST(WriteLog, PrintsToStdoutAndTheHook) {
  TraceCapture capture;
  ::testing::internal::CaptureStdout();
  WriteLog("InitPackMemoire : OK\n\n");
  // A null text is accepted and adds nothing to either output, which is why both still equal the
  // first text alone.
  WriteLog(nullptr);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "InitPackMemoire : OK\n\n");
  EXPECT_EQ(traced, "InitPackMemoire : OK\n\n");
}

TEST(OutputFile, TracesGoToTheLogFile) {
  TempDataFolder folder;
  folder.Write("txt/keep", "");  // the folder exists, in another letter case
  // The folder was created as "txt" and is asked for as "TXT". The log must land in the existing
  // folder, where the test reads it back.
  OpenOutputFile(".\\TXT\\INIT.TXT");
  WriteLog("InitPackReseau : OK\n");
  LogException("bad pack");
  CloseOutputFile();
  // Written after the close, so it must not reach the file: the expected content ends with the
  // line that CloseOutputFile itself adds.
  WriteLog("after close\n");
  EXPECT_EQ(folder.Read("txt/INIT.TXT"),
            "InitPackReseau : OK\nException : bad pack\nFin du progromme : CloseOutputFile()\n");
}

TEST(OutputFile, MissingFolderLeavesTracesOnStdout) {
  TempDataFolder folder;
  // With no TXT folder the opening fails without throwing. It is done before the capture starts,
  // so the comparison covers just the two calls that follow.
  OpenOutputFile(".\\TXT\\INIT.TXT");
  ::testing::internal::CaptureStdout();
  WriteLog("still here\n");
  CloseOutputFile();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "still here\nFin du progromme : CloseOutputFile()\n");
}

using ErreurDeathTest = ::testing::Test;

// The top of a start-up path: log, then end the program with status 1, with the
// text of the throw site in the log.
TEST_F(ErreurDeathTest, TopLevelCatchEndsWithStatusOne) {
  TempDataFolder folder;
  folder.Write("TXT/keep", "");
  // The block runs in a child process, since FatalError ends the program. The log file is the one
  // trace of it that the parent can read afterwards.
  EXPECT_EXIT(
      {
        OpenOutputFile(".\\TXT\\INIT.TXT");
        try {
          LowLevelOperation();
        } catch (const char* text) {
          // LogFatal takes no text. The message of the throw site is already in the log, because
          // LowLevelOperation logged it before throwing it on.
          LogFatal();
          FatalError();
        }
      },
      ::testing::ExitedWithCode(1), "");
  std::string log = folder.Read("TXT/INIT.TXT");
  EXPECT_NE(log.find("Exception : cFichier::Open : fopen\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Fatal error"), std::string::npos) << log;
}

struct DirectDrawCase {
  const char* name;
  int operation;
  // Kept unsigned because a value such as 0x887601C2 does not fit a signed 32-bit type, and braces
  // refuse the narrowing. The test casts it to HRESULT at the call.
  DWORD code;
  const char* first;
  const char* second;
};
// googletest finds this by argument type and prints the case name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const DirectDrawCase& c, std::ostream* os) { *os << c.name; }

class DirectDrawError : public ::testing::TestWithParam<DirectDrawCase> {};

TEST_P(DirectDrawError, ShowsTwoBoxes) {
  const DirectDrawCase& c = GetParam();
  ClearMessageBoxRecords();
  ShowDirectDrawError(c.operation, static_cast<HRESULT>(c.code));
  const auto& boxes = GetMessageBoxRecords();
  // An ASSERT, so that a wrong number of boxes stops the test before boxes[1] is read.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, c.first);
  EXPECT_EQ(boxes[1].text, c.second);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.caption, "DX ERROR");
    EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
  }
  ClearMessageBoxRecords();
}

// Operations 0 to 4 have a text of their own; 5, 7, 9 and -1 share "DX ERROR ON: ". A code that is
// not known makes the second box repeat the first, as 0x12345678 with operation 2 does. The case
// names become test names, so they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectDrawError,
    ::testing::Values(DirectDrawCase{"Lock", 0, 0x887601C2u, "DX ERROR ON LOCK", "SURFACE LOST\n"},
                      DirectDrawCase{"Unlock", 1, 0x88760248u, "DX ERROR ON UNLOCK", "NOT LOCKED\n"},
                      DirectDrawCase{"IsLost", 2, 0x8007000Eu, "DX ERROR ON ISLOST", "OUT OF MEMORY\n"},
                      DirectDrawCase{"Restore", 3, 0x8876024Cu, "DX ERROR ON RESTORE", "IMPLICITLYCREATED\n"},
                      DirectDrawCase{"VideoMemory", 4, 0x80004005u, "DX ERROR ON GETAVAILABLEVIDMEM", "GENERIC\n"},
                      DirectDrawCase{"OperationAboveTable", 7, 0x887601C2u, "DX ERROR ON: ", "SURFACE LOST\n"},
                      DirectDrawCase{"OperationFive", 5, 0x80004001u, "DX ERROR ON: ", "UNSUPPORTED\n"},
                      DirectDrawCase{"NegativeOperation", -1, 0x80070057u, "DX ERROR ON: ", "INVALID PARAMS\n"},
                      DirectDrawCase{"UnknownCode", 2, 0x12345678u, "DX ERROR ON ISLOST", "DX ERROR ON ISLOST"},
                      DirectDrawCase{"UnknownBoth", 9, 0u, "DX ERROR ON: ", "DX ERROR ON: "}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace

// With a display and no headless run the trace stays in the log file, unless the run asks
// for it on the terminal.
TEST(OutputFile, AWindowedRunKeepsItsTraceInTheLogFileUnlessAsked) {
  // A null entry means the variable is unset. A trace of "0" counts as not asked for, while a
  // headless run prints without asking.
  const struct {
    const char* headless;
    const char* trace;
    bool printed;
  } cases[] = {{nullptr, nullptr, false}, {nullptr, "1", true}, {"1", nullptr, true}, {nullptr, "0", false}};
  const char* saved = std::getenv("SARVEK_HEADLESS");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards saved is tested for
  // null only, to tell an unset variable from an empty one.
  const std::string kept = saved ? saved : "";
  const char* savedDisplay = std::getenv("DISPLAY");
  const std::string keptDisplay = savedDisplay ? savedDisplay : "";
  for (const auto& c : cases) {
    TempDataFolder folder;
    folder.Write("TXT/keep", "");
    // A display is named in every case, so that the headless and trace variables alone decide
    // whether the trace is printed.
    setenv("DISPLAY", ":99", 1);
    c.headless ? setenv("SARVEK_HEADLESS", c.headless, 1) : unsetenv("SARVEK_HEADLESS");
    c.trace ? setenv("SARVEK_TRACE", c.trace, 1) : unsetenv("SARVEK_TRACE");
    OpenOutputFile(".\\TXT\\INIT.TXT");
    ::testing::internal::CaptureStdout();
    WriteLog("InitPackScreen : OK\n");
    CloseOutputFile();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Only the terminal output varies between the cases; the log file must hold the same two lines
    // in all of them.
    EXPECT_EQ(out.empty(), !c.printed) << (c.headless ? c.headless : "-") << (c.trace ? c.trace : "-") << out;
    EXPECT_EQ(folder.Read("TXT/INIT.TXT"), "InitPackScreen : OK\nFin du progromme : CloseOutputFile()\n");
  }
  savedDisplay ? setenv("DISPLAY", keptDisplay.c_str(), 1) : unsetenv("DISPLAY");
  unsetenv("SARVEK_TRACE");
  saved ? setenv("SARVEK_HEADLESS", kept.c_str(), 1) : unsetenv("SARVEK_HEADLESS");
}
