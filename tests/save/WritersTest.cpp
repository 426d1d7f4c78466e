// Every writer of a player's or the game's files, made to fail part-way by a file-size
// limit (the way a full disk cuts a write): the old file stays byte for byte, nothing
// is left beside it, and the failure names the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ai/ArmyManager.h"
#include "ai/IASFile.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Profile.h"
#include "platform/win/Registry.h"
#include "surface/MapModifs.h"
#include "surface/Niveau.h"
#include "surface/PlanteMonde.h"
#include "tests/support/TestSupport.h"
#include "world/Niveaux.h"

namespace {

// What the program told while a call ran: its trace lines, its message boxes (text
// and caption) and what it printed on stderr (through a pipe, which no file-size
// limit cuts).
std::string Told(const std::function<void()>& call) {
  static std::string traced;
  traced.clear();
  ClearMessageBoxRecords();
  TRACE_HOOK hook = SetTraceHook([](const char* text) { traced += text; });
  int pipes[2];
  EXPECT_EQ(pipe(pipes), 0);
  const int savedError = dup(2);
  dup2(pipes[1], 2);
  call();
  dup2(savedError, 2);
  close(savedError);
  close(pipes[1]);
  std::string told = traced;
  char buffer[4096];
  for (ssize_t got; (got = read(pipes[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<size_t>(got));
  close(pipes[0]);
  SetTraceHook(hook);
  for (const MessageBoxRecord& box : GetMessageBoxRecords()) told += box.caption + "\n" + box.text + "\n";
  ClearMessageBoxRecords();
  return told;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(entry.path().lexically_relative(folder).string());
  return names;
}

class WritersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("INI/MNAMES.INI", Crlf("[Levels]\nnb=1\n[0]\nNAME=T\n"));
    folder.Write("NIVEAUX/T/MISSTP.INI", "");
    folder.Write("SAVEGAME/Jo/.keep", "");
    InitPackNiveaux();
    iCurrentMission = -1;
    std::strcpy(szMissionName, "T");
    std::strcpy(szPlayerName, "Jo");
    setenv("SARVEK_REGISTRY_FILE", (folder.Path() + "/config/registry.txt").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SARVEK_REGISTRY_FILE");
    szPlayerName[0] = 0;
    szMissionName[0] = 0;
    iCurrentMission = 0;
    bSkirmish = 0;
    ClosePackNiveaux();
  }

  TempDataFolder folder;
};

struct Writer {
  const char* name;
  // The file as the folder holds it, and as the message names it.
  const char* file;
  const char* named;
  // Makes the writer's former file (by a first write through the writer when it can).
  std::function<void(TempDataFolder&)> before;
  // Writes the file anew, with other contents than before.
  std::function<void()> write;
};

void SetRegistryValue(const char* name, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Dravonel\\Vodizoz", 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(value.data()), DWORD(value.size()));
  RegCloseKey(key);
}

TEST_F(WritersTest, AWriteCutPartWayKeepsTheOldFileAndNamesIt) {
  Niveau grid;
  grid.SetSize(6);
  grid.fPlantDensity = 2.0f;
  grid.iClusteredPlants = 50;
  const Writer writers[] = {
      {"campaign progress", "SAVEGAME/Jo/cmp.ftc", "cmp.ftc",
       [](TempDataFolder& f) { f.Write("SAVEGAME/Jo/cmp.ftc", std::string(180, '\1')); },
       [] { lpNiveaux->SaveProgress(); }},
      {"computer players' adaptation", "SAVEGAME/Jo.IAS", "Jo.IAS",
       [](TempDataFolder& f) { f.Write("SAVEGAME/Jo.IAS", std::string(52, '\7')); },
       [] {
         // One manager slot, empty: the mean written is 13 zeros.
         bSkirmish = 1;
         NbArmyManager = 1;
         WriteIASFile();
         NbArmyManager = 0;
         bSkirmish = 0;
       }},
      {"registry", "config/registry.txt", "registry.txt", [](TempDataFolder&) { SetRegistryValue("Old", "kept"); },
       [] { SetRegistryValue("New", std::string(40, 'x')); }},
      {"profile", "INI/ZEDI.INI", "ZEDI.INI",
       [](TempDataFolder& f) { f.Write("INI/ZEDI.INI", Crlf("[Setup]\nDone=0\n[Video]\nDriver=1\n")); },
       [] { WritePrivateProfileString("Setup", "Done", "1", "INI\\ZEDI.INI"); }},
      {"plant placement", "NIVEAUX/T/p.set", "p.set",
       [](TempDataFolder& f) { f.Write("NIVEAUX/T/p.set", "short, so placed anew"); },
       [&grid] {
         PlanteMonde plants(nullptr);
         plants.iNbTypes = 4;
         plants.SetGrid(&grid, nullptr);
         plants.PlacePlants();
       }},
      {"map changes", "NIVEAUX/T/MapModifs.MMC", "MapModifs.MMC",
       [](TempDataFolder& f) { f.Write("NIVEAUX/T/MapModifs.MMC", std::string(36 * 12, '\xff')); },
       [] {
         cMapModifs changes(36, nullptr);
         changes.SetBlock(0, 0, 1, 0, 0);
         changes.SaveFile();
       }},
      {"processor description", "TXT/CPU.TXT", "CPU.TXT", [](TempDataFolder& f) { f.Write("TXT/CPU.TXT", "old"); },
       [] { InitPackOptions(""); }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    w.before(folder);
    const std::string old = folder.Read(w.file);
    ASSERT_FALSE(old.empty());
    const std::vector<std::string> files = FilesIn(folder.Path());
    std::string told;
    {
      FileSizeLimit limit(8);
      told = Told(w.write);
    }
    EXPECT_EQ(folder.Read(w.file), old);
    EXPECT_EQ(FilesIn(folder.Path()), files) << "a temporary file is left";
    EXPECT_NE(told.find(w.named), std::string::npos) << told;
    EXPECT_NE(told.find("not written"), std::string::npos) << told;

    // Without the limit the same writer replaces the file.
    Told(w.write);
    EXPECT_NE(folder.Read(w.file), old);
    EXPECT_EQ(FilesIn(folder.Path()), files);
  }
}

}  // namespace
