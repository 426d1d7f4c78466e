// The helper behind every writer of a player's or the game's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/SafeFile.h"
#include "tests/support/TestSupport.h"

namespace {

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
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/SAVE/a.sav.tmp"));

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
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/SAVE/b.sav.tmp"));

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
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/SAVE/a.sav.tmp"));
}

}  // namespace
