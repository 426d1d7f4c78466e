#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/MainWindow.h"
#include "platform/win/Registry.h"
#include "tests/render/DisplayFixture.h"
#include "ui/Help.h"
#include "ui/InterfaceJeu.h"
#include "ui/KeyActionTable.h"

namespace {

std::vector<std::string> keyCalls;
void Note(INPUT_EVENT* e) { keyCalls.push_back(std::to_string(e->iIndex) + ":" + std::to_string(e->iKind)); }
void Throws(INPUT_EVENT*) { throw "key failure"; }

const LPARAM REPEAT = 1L << 30;

}  // namespace

class KeyActionTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wnd = std::make_unique<CMainWindow>();
    lpWndSarvek = wnd.get();
    lpGlobals = new cGlobals;
    keyCalls.clear();
    table.SetEntry('A', 40, Note);
    table.SetEntry(VK_AIDE, 17, Note);
    table.SetEntry('S', 23, nullptr);
    table.SetActive(1);
  }
  void TearDown() override {
    table.Uninstall();
    ClosePackHelp();
    delete lpGlobals;
    lpGlobals = nullptr;
    wnd.reset();
    lpWndSarvek = nullptr;
  }
  LRESULT Send(UINT message, WPARAM key, LPARAM lParam = 0) {
    // As the main window routes it: the hooks first; a consumed message ends there.
    return wnd->CallHooks(message, key, lParam) ? wnd->CWnd::WindowProc(message, key, lParam) : 0;
  }

  std::unique_ptr<CMainWindow> wnd;
  cKeyActionTable table;
};

TEST_F(KeyActionTableTest, RepeatsAreDroppedAndKeyMessagesConsumed) {
  EXPECT_EQ(table.bInstalled, 1);
  struct Step {
    UINT message;
    WPARAM key;
    LPARAM lParam;
    std::vector<std::string> calls;
  } steps[] = {
      {WM_KEYDOWN, 'A', 0, {"40:8"}},   {WM_KEYDOWN, 'A', REPEAT, {}},  // auto-repeat of the held key
      {WM_KEYDOWN, 'A', REPEAT, {}},    {WM_KEYUP, 'A', 0, {"40:10"}}, {WM_SYSKEYDOWN, 'A', 0, {"40:24"}},
      {WM_SYSKEYUP, 'A', 0, {"40:10"}}, {WM_KEYDOWN, 'B', 0, {}},  // nothing bound
      {WM_KEYDOWN, 'S', 0, {}},                                    // an action without a handler
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    keyCalls.clear();
    Send(steps[i].message, steps[i].key, steps[i].lParam);
    EXPECT_EQ(keyCalls, steps[i].calls) << i;
  }
  // Key messages stop at the hook whether bound or not; others go on.
  EXPECT_EQ(KeyActionTableTest::table.HookProc(&table, nullptr, WM_KEYDOWN, 'B', 0), 0);
  EXPECT_EQ(table.HookProc(&table, nullptr, WM_KEYUP, 'B', 0), 0);
  EXPECT_EQ(table.HookProc(&table, nullptr, WM_CHAR, 'b', 0), 1);
  bControlKeyDown = 1;
  table.HookProc(&table, nullptr, WM_SYSKEYUP, 'B', 0);
  EXPECT_EQ(bControlKeyDown, 0);
  table.SetActive(0);
  EXPECT_EQ(wnd->NbHooks, 0);
  keyCalls.clear();
  Send(WM_KEYDOWN, 'A');
  EXPECT_TRUE(keyCalls.empty());
}

TEST_F(KeyActionTableTest, WhilePausedOnlyF1HearsTheReleases) {
  InitPackHelp();
  lpHelp->bFreeze = 1;
  Send(WM_KEYDOWN, 'A');
  Send(WM_KEYUP, 'A');
  Send(WM_SYSKEYDOWN, 'A');
  Send(WM_SYSKEYUP, 'A');
  EXPECT_EQ(keyCalls, (std::vector<std::string>{"17:10", "17:26"}));
  lpHelp->bFreeze = 0;
  keyCalls.clear();
  Send(WM_KEYDOWN, 'A');
  EXPECT_EQ(keyCalls, std::vector<std::string>{"40:8"});
}

TEST_F(KeyActionTableTest, AWaitedKeyPressIsTakenByTheScenario) {
  lpGlobals->bWaitForKey = 1;
  EXPECT_NE(table.HookProc(&table, nullptr, WM_KEYDOWN, 'A', 0), 0);  // goes on untouched
  EXPECT_EQ(lpGlobals->bWaitForKey, 0);
  EXPECT_TRUE(keyCalls.empty());
  Send(WM_KEYDOWN, 'A');
  EXPECT_EQ(keyCalls, std::vector<std::string>{"40:8"});
}

TEST_F(KeyActionTableTest, AThrowingActionEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  table.SetEntry('T', 18, Throws);
  EXPECT_EXIT(Send(WM_KEYDOWN, 'T'), testing::ExitedWithCode(1), "");
}

class KeyRowsTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    setenv("SARVEK_REGISTRY_FILE", (folder.Path() + "/registry.txt").c_str(), 1);
    OpenScreen(0);
    CopyBuiltData(folder.Path());
    wnd = std::make_unique<CMainWindow>();
    lpWndSarvek = wnd.get();
  }
  void TearDown() override {
    ClosePackInterface();
    wnd.reset();
    lpWndSarvek = nullptr;
    unsetenv("SARVEK_REGISTRY_FILE");
    DisplayTest::TearDown();
  }
  void SetKeyboard(const std::string& value, DWORD type = REG_SZ) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Dravonel\\Vodizoz", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                             nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "Keyboard", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  std::unique_ptr<CMainWindow> wnd;
};

TEST_F(KeyRowsTest, TheControllerBindsTheBuiltInKeys) {
  InitPackInterface();
  ASSERT_NE(InterfaceJeu, nullptr);
  ASSERT_NE(InterfaceJeu->Curseur, nullptr);
  EXPECT_TRUE(InterfaceJeu->Curseur->bFlags & CURSEUR_CACHE);
  EXPECT_EQ(InterfaceJeu->Curseur->lpZones, &InterfaceJeu->Zones);
  EXPECT_EQ(InterfaceJeu->KeyActionTable.bInstalled, 1);
  const cKeyActionTable& t = InterfaceJeu->KeyActionTable;
  EXPECT_EQ(t.Entries[0x25].iAction, 0);  // left arrow
  EXPECT_EQ(t.Entries[0xE2].iAction, 8);
  EXPECT_EQ(t.Entries[0x46].iAction, 52);  // F: the later row replaces the earlier
  EXPECT_EQ(t.Entries[0x53].iAction, 23);  // S has no handler
  EXPECT_EQ(t.Entries[0x53].lpCallback, nullptr);
  EXPECT_EQ(t.Entries[0x44].iAction, 62);  // D, the last row
  EXPECT_EQ(t.Entries['Q'].iAction, -1);
  // The key table's hook reaches the rows' handlers: F, bound by row 47, queues the
  // merge on its release.
  wnd->CallHooks(WM_KEYDOWN, 'F', 0);
  EXPECT_EQ(InterfaceJeu->PendingActions[0].id, PENDING_ACTION_FREE);
  wnd->CallHooks(WM_KEYUP, 'F', 0);
  EXPECT_EQ(InterfaceJeu->PendingActions[0].id, ACTION_MERGE_GROUPS);
}

// The controller's interface sprite comes from its own pack and goes before the
// controller does.
TEST_F(KeyRowsTest, TheControllerMakesItsSpriteFromTheInterfacePack) {
  InitPackInterface();
  ASSERT_NE(InterfaceJeu, nullptr);
  ASSERT_NE(InterfaceJeu->Sprite, nullptr);
  ASSERT_NE(InterfaceJeu->Sprite->AtomeCourant(), nullptr);
  EXPECT_GT(InterfaceJeu->Sprite->AtomeCourant()->Header.iWidth, 0);
  EXPECT_EQ(InterfaceJeu->Sprite->iX, 0);
  EXPECT_EQ(InterfaceJeu->Sprite->iY, 500);
  ClosePackInterface();
  EXPECT_EQ(InterfaceJeu, nullptr);
}

TEST_F(KeyRowsTest, TheRegistryStringReplacesTheKeys) {
  struct Case {
    std::string value;
    DWORD type;
    std::vector<std::pair<int, int>> entries;  // key, action (-1 none)
  } cases[] = {
      // Rows 0 to 3 move to Q, Z, S and D; lower-case digits count; the rest keep no key.
      {"515a5344", REG_SZ, {{'Q', 0}, {'Z', 1}, {'S', 2}, {'D', 3}, {0x25, -1}, {0x13, -1}, {0x1B, -1}}},
      // An odd length or a character that is no hexadecimal digit: the built-in keys.
      {"515a534", REG_SZ, {{0x25, 0}, {'Q', -1}, {0x1B, 11}}},
      {"515a5G44", REG_SZ, {{0x25, 0}, {'Q', -1}, {0x28, 3}}},
      // A number is not a key string: the built-in one applies.
      {"", REG_DWORD, {{0x25, 0}, {0x1B, 11}}},
  };
  for (const Case& c : cases) {
    if (c.type == REG_DWORD) {
      HKEY key;
      RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Dravonel\\Vodizoz", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                     nullptr);
      const DWORD v = 7;
      RegSetValueEx(key, "Keyboard", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
      RegCloseKey(key);
    } else {
      SetKeyboard(c.value);
    }
    InitPackInterface();
    for (auto [key, action] : c.entries)
      EXPECT_EQ(InterfaceJeu->KeyActionTable.Entries[key].iAction, action) << c.value << " key " << key;
    ClosePackInterface();
  }
  SetKeyboard(std::string(200, '1'));  // longer than the 58 rows: the rest is ignored
  InitPackInterface();
  EXPECT_EQ(InterfaceJeu->KeyActionTable.Entries[0x11].iAction, 62);
  EXPECT_EQ(KeyRows[57].bKey, 0x11);
}
