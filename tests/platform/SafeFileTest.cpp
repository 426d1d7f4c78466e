// The helper behind every writer of a player's or the game's files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/SafeFile.h"
#include "tests/support/TestSupport.h"

namespace {

// The folder's entries, by name.
std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A file written in steps with a size filled in afterwards, a failure at each step,
// and a name that is a link.
TEST(SafeFile, ReplacesWholeOrNotAtAll) {
  TempDataFolder folder;
  folder.Write("SAVE/a.sav", "old contents");
  {
    cSafeFile file(".\\save\\A.SAV");  // any letter case, backslashes
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Write("size:....;body", 14));
    EXPECT_EQ(file.Seek(5, 0), 5);
    EXPECT_TRUE(file.Write("0014", 4));
    EXPECT_EQ(folder.Read("SAVE/a.sav"), "old contents") << "nothing replaced before the commit";
    EXPECT_TRUE(file.Commit());
  }
  EXPECT_EQ(folder.Read("SAVE/a.sav"), "size:0014;body");

  {
    cSafeFile dropped(".\\SAVE\\A.SAV");
    EXPECT_TRUE(dropped.Write("half", 4));
  }
  EXPECT_EQ(folder.Read("SAVE/a.sav"), "size:0014;body") << "no commit, no change";
  EXPECT_EQ(Entries(folder.Path() + "/SAVE"), std::set<std::string>{"a.sav"}) << "no temporary file left";

  struct Case {
    const char* what;
    const char* name;
    std::function<void()> inTheWay;
    const char* step;
  } cases[] = {
      {"no folder", ".\\NONE\\b.sav", [] {}, "its temporary file could not be created"},
      {"a folder where the file goes", ".\\SAVE\\b.sav", [&] { folder.Write("SAVE/b.sav/x", ""); },
       "it could not take the old file's place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.inTheWay();
    std::string error;
    EXPECT_FALSE(WriteFileSafely(c.name, "x", 1, &error));
    EXPECT_EQ(error.rfind(std::string(c.name) + " not written : ", 0), 0u) << error;
    EXPECT_NE(error.find(c.step), std::string::npos) << error;
  }
  EXPECT_EQ(Entries(folder.Path() + "/SAVE"), (std::set<std::string>{"a.sav", "b.sav"}));

  // A link keeps pointing at the file, which is replaced.
  std::filesystem::create_symlink("a.sav", folder.Path() + "/SAVE/link.sav");
  ASSERT_TRUE(WriteFileSafely(".\\SAVE\\link.sav", "new", 3));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() + "/SAVE/link.sav"));
  EXPECT_EQ(folder.Read("SAVE/a.sav"), "new");

  // A write cut part-way.
  std::string error;
  {
    FileSizeLimit limit(2);
    EXPECT_FALSE(WriteFileSafely(".\\SAVE\\a.sav", "longer than two", 15, &error));
  }
  EXPECT_EQ(folder.Read("SAVE/a.sav"), "new");
  EXPECT_NE(error.find("a write failed"), std::string::npos) << error;
  EXPECT_EQ(Entries(folder.Path() + "/SAVE"), (std::set<std::string>{"a.sav", "b.sav", "link.sav"}));
}

// Names of the temporaries this process makes, in turn: "AAAAAA", "BBBBBB", ...
class FixedLetters {
 public:
  FixedLetters() : previous(SafeFileTemporaryLetters) {
    next = 'A';
    SafeFileTemporaryLetters = [] { return std::string(6, next++); };
  }
  ~FixedLetters() { SafeFileTemporaryLetters = previous; }
  static std::string Name(const std::string& file, char letter) {
    return file + "." + std::to_string(::getpid()) + "." + std::string(6, letter) + ".tmp";
  }

 private:
  static inline char next = 'A';
  std::string (*previous)();
};

// A link or a file planted where the temporary goes is never written through nor
// reused: the file is written under another name, the link's target and the planted
// file keep their bytes. The name earlier versions used is no way in either.
TEST(SafeFile, ATemporaryNeverFollowsALinkNorReusesAFile) {
  TempDataFolder folder;
  folder.Write("victim.txt", "victim");
  folder.Write("SAVE/old.SAV", "old save");
  const std::string save = folder.Path() + "/SAVE/";
  std::filesystem::create_symlink("../victim.txt", save + "old.SAV.tmp");
  ASSERT_TRUE(WriteFileSafely(".\\SAVE\\old.SAV", "new save", 8));
  EXPECT_EQ(folder.Read("victim.txt"), "victim");
  EXPECT_FALSE(std::filesystem::is_symlink(save + "old.SAV"));
  EXPECT_EQ(folder.Read("SAVE/old.SAV"), "new save");

  FixedLetters letters;
  std::filesystem::create_symlink("../victim.txt", save + FixedLetters::Name("old.SAV", 'A'));
  folder.Write("SAVE/" + FixedLetters::Name("old.SAV", 'B'), "planted");
  ASSERT_TRUE(WriteFileSafely(".\\SAVE\\old.SAV", "newer save", 10));
  EXPECT_EQ(folder.Read("victim.txt"), "victim");
  EXPECT_EQ(folder.Read("SAVE/" + FixedLetters::Name("old.SAV", 'B')), "planted");
  EXPECT_FALSE(std::filesystem::is_symlink(save + "old.SAV"));
  EXPECT_EQ(folder.Read("SAVE/old.SAV"), "newer save");
  EXPECT_EQ(Entries(save),
            (std::set<std::string>{"old.SAV", FixedLetters::Name("old.SAV", 'A'), FixedLetters::Name("old.SAV", 'B')}))
      << "the third name was taken, and renamed";
}

// The temporaries that processes ended on the way left behind go at the next write in
// their folder; those of running processes, files of other names and other folders stay.
TEST(SafeFile, TheNextWriteRemovesTheTemporariesOfEndedProcesses) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::string ended = std::to_string(child), running = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());

  TempDataFolder folder;
  const std::set<std::string> stale = {"S1.SAV." + ended + ".abcdef.tmp", "S2.SAV." + ended + ".Z09xyz.tmp",
                                       "S1.SAV.tmp"};
  const std::set<std::string> kept = {
      "S3.SAV." + running + ".abcdef.tmp", "S3.SAV." + self + ".abcdef.tmp",  "S4.SAV.tmp", "notes.tmp",
      "S5.SAV." + ended + ".abc.tmp",      "S5.SAV.x" + ended + ".abcdef.tmp"};
  for (const std::string& name : stale) folder.Write("SAVE/" + name, "left");
  for (const std::string& name : kept) folder.Write("SAVE/" + name, "kept");
  folder.Write("OTHER/S1.SAV." + ended + ".abcdef.tmp", "elsewhere");

  ASSERT_TRUE(WriteFileSafely(".\\SAVE\\S1.SAV", "save", 4));
  std::set<std::string> expected = kept;
  expected.insert("S1.SAV");
  EXPECT_EQ(Entries(folder.Path() + "/SAVE"), expected);
  EXPECT_EQ(Entries(folder.Path() + "/OTHER"), std::set<std::string>{"S1.SAV." + ended + ".abcdef.tmp"});
}

}  // namespace
