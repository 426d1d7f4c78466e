/*
 * Checks reading of registry values, which are kept in a settings file named by an environment
 * variable and placed in a temporary folder. Set stores a value through the registry calls; the
 * read functions then put its bytes in the global szRegistryBuffer and return a number for the
 * outcome. Tests look at both, because a refused read returns 0 and must leave the buffer alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/RegistryValues.h"
#include "platform/win/Registry.h"
#include "tests/support/TestSupport.h"

namespace {

class RegistryValuesTest : public ::testing::Test {
 protected:
  // The folder is a member, so it exists before SetUp runs and until TearDown has removed the
  // variable.
  void SetUp() override { setenv("SARVEK_REGISTRY_FILE", (folder.Path() + "/config/registry.txt").c_str(), 1); }
  void TearDown() override { unsetenv("SARVEK_REGISTRY_FILE"); }

  void Set(const char* keyPath, const char* name, DWORD type, const std::string& data) {
    HKEY key;
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(
        RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size())),
        ERROR_SUCCESS);
    RegCloseKey(key);
  }

  TempDataFolder folder;
};

TEST_F(RegistryValuesTest, StringSizesAtTheBufferLimit) {
  const char* key = "Software\\Dravonel\\Vodizoz";
  std::string fits(1022, 'k');
  fits.push_back('\0');  // 1023 bytes, the terminating zero counted
  std::string tooLong(1023, 'k');
  tooLong.push_back('\0');  // 1024 bytes
  Set(key, "Fits", REG_SZ, fits);
  Set(key, "TooLong", REG_SZ, tooLong);
  Set(key, "Empty", REG_SZ, "");
  Set(key, "Binary", REG_BINARY, "abc");

  // A marker that any write would replace. The refused reads come before "Fits", which overwrites
  // it.
  std::strcpy(szRegistryBuffer, "before");
  struct Case {
    const char* name;
    int expected;
  } cases[] = {{"TooLong", 0}, {"Empty", 0}, {"Binary", 0}, {"Missing", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReadRegistryValue(c.name), c.expected) << c.name;
    EXPECT_STREQ(szRegistryBuffer, "before") << c.name << " leaves the buffer as it was";
  }
  EXPECT_EQ(ReadRegistryValue("Fits"), 1);
  EXPECT_EQ(std::string(szRegistryBuffer), fits.substr(0, 1022));
}

TEST_F(RegistryValuesTest, NumbersAndTheDebugKey) {
  uint32_t v = 0x01020304;
  std::string bytes(reinterpret_cast<const char*>(&v), 4);
  Set("Software\\Dravonel\\Vodizoz\\Debug", "Scale_Plantes", REG_DWORD, bytes);
  EXPECT_EQ(ReadRegistryValue("Scale_Plantes"), 0) << "the value lives under the Debug subkey only";
  EXPECT_EQ(ReadRegistryDebugValue("Scale_Plantes"), 2);
  uint32_t read;
  // The buffer holds characters, so the number is copied out and not read through a cast pointer.
  std::memcpy(&read, szRegistryBuffer, 4);
  EXPECT_EQ(read, v);
}

TEST_F(RegistryValuesTest, NoSettingsFileGivesZero) { EXPECT_EQ(ReadRegistryValue("Keyboard"), 0); }

TEST_F(RegistryValuesTest, ValuesSurviveInTheSettingsFile) {
  // The length 8 counts seven characters and the zero. The text holds an equals sign, a line break
  // and brackets, which must come back from the settings file unchanged.
  Set("Software\\Dravonel\\Vodizoz", "Keyboard", REG_SZ, std::string("a=b\n[c]\0", 8));
  EXPECT_EQ(ReadRegistryValue("keyboard"), 1) << "value names match whatever their case";
  EXPECT_EQ(std::string(szRegistryBuffer), "a=b\n[c]");
}

}  // namespace
