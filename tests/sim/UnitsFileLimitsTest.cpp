// Units files asking for more than the world holds: every loader of groups ends, and
// makes the groups the world can take.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "anthill/Anthill.h"
#include "core/IniFile.h"
#include "insects/InsecteTypes.h"
#include "mission/LoadMission.h"
#include "platform/win/MessageBox.h"
#include "tests/sim/SampleWorld.h"
#include "tests/support/TestSupport.h"
#include "world/CampCivilized.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

class UnitsFileLimitsTest : public SampleWorldFixture {
 protected:
  // A units file of the level's folder, and its name as the loaders are given it. The
  // scripted loaders read the section from the level's UNITS_ADD.ini, which also puts it
  // into the first room the computer camp's anthill has built.
  std::string LevelFile(const std::string& name, const std::string& keys) {
    const C_CAMP_CIVILIZED* computer = lpTheCamps ? lpTheCamps->GetCivilizedCamp(COMPUTER_CAMP) : nullptr;
    int32_t room = -1;
    for (int32_t i = 0; computer && computer->GetAnthill() && i < C_AH_ANTHILL::NB_PLACES && room < 0; ++i)
      if (computer->GetAnthill()->GetBuiltPlace(i)) room = i;
    EXPECT_GE(room, 0) << "the sample level's computer camp has a room";
    folder.Write("NIVEAUX/TEST/" + name, "[mSoldateRousse]\n" + keys);
    folder.Write("NIVEAUX/TEST/ADD_" + name, "[mSoldateRousse]\n" + keys + "[mSoldateRousse1]\n" + keys +
                                                 "ROOM=" + std::to_string(room) +
                                                 "\nAHCAMP=" + std::to_string(COMPUTER_CAMP) + "\n");
    CloseKendroSituation();  // the mission's own units script gives way to the test's
    lpUnitsAddIni = new cIniFile(("..\\NIVEAUX\\TEST\\ADD_" + name).c_str(), nullptr, 64);
    return "..\\NIVEAUX\\TEST\\" + name;
  }

  static constexpr int32_t COMPUTER_CAMP = 8;

  struct Loader {
    const char* name;
    std::function<void(cLoadMission&, const std::string&)> load;
    // It loads the level's units files at the mission start, rather than the script's
    // groups while the game runs.
    bool level = false;
  };
  const Loader loaders[5] = {
      {"around the map centre", [](cLoadMission& l, const std::string& path) { l.LoadUnitsFile(path.c_str(), 3, 1); },
       true},
      {"by the script", [](cLoadMission& l, const std::string&) { l.CreateGroupFromScript("mSoldateRousse"); }},
      {"by the script at a point",
       [](cLoadMission& l, const std::string&) { l.CreateGroupAt("mSoldateRousse", 0, 0); }},
      {"by the script in a room",
       [](cLoadMission& l, const std::string&) { l.CreateGroupFromScript("mSoldateRousse1"); }},
      {"around a cell",
       [](cLoadMission& l, const std::string& path) { l.LoadUnitsFileAround(path.c_str(), 2, 20, 20); }, true},
  };
};

// Each further group of a section wants the next world index: from the top of the int
// range there is none, and the groups are made without one.
TEST_F(UnitsFileLimitsTest, TheLastWorldIndexHasNoNext) {
  ASSERT_FALSE(Start().bRefused);
  const std::string path = LevelFile("TOP.ini", "Nombre=2\nID=2147483647\nCamp=0\nPosition=-2000,-2000\n");
  for (const Loader& l : loaders) {
    SCOPED_TRACE(l.name);
    const int32_t before = monde->Registry.GetCount();
    cLoadMission loader;
    l.load(loader, path);
    EXPECT_EQ(monde->Registry.GetCount(), before + 2);
  }
}

// A script's section whose groups would have no camp (a number that names none, or
// the key left out) makes none, with a box that names the section and the key: its
// groups' save could not be loaded. A level's loaders give the groups their own camp.
TEST_F(UnitsFileLimitsTest, AScriptSectionWhoseCampIsNoCampMakesNoGroup) {
  ASSERT_FALSE(Start().bRefused);
  for (const char* camp : {"Camp=2147483647\n", "Camp=-1\n", "Camp=256\n", ""}) {
    const std::string path = LevelFile("NOCAMP.ini", std::string("Nombre=2\n") + camp + "Position=-2000,-2000\n");
    for (const Loader& l : loaders) {
      SCOPED_TRACE(std::string(l.name) + " " + camp);
      ClearMessageBoxRecords();
      const int32_t before = monde->Registry.GetCount();
      cLoadMission loader;
      l.load(loader, path);
      EXPECT_EQ(monde->Registry.GetCount(), l.level ? before + 2 : before);
      if (l.level) continue;
      ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
      const std::string& text = GetMessageBoxRecords()[0].text;
      EXPECT_NE(text.find("UNITS_ADD.ini [mSoldateRousse"), std::string::npos) << text;
      EXPECT_NE(text.find("] Camp="), std::string::npos) << text;
    }
  }
}

// A load that goes on for ever ends the test program with a message instead of
// holding it: the section of groups without end must end within the deadline.
class LoadDeadline {
 public:
  explicit LoadDeadline(unsigned seconds) {
    std::signal(SIGALRM, &Expired);
    alarm(seconds);
  }
  ~LoadDeadline() {
    alarm(0);
    std::signal(SIGALRM, SIG_DFL);
  }

 private:
  static void Expired(int) {
    static const char text[] = "\nA units file's groups without end did not end: the load goes on for ever\n";
    [[maybe_unused]] const ssize_t written = write(2, text, sizeof text - 1);
    _exit(1);
  }
};

// A level's units file that asks for more groups than the world can still take is
// refused, naming the file and the section, before any group of the section is made;
// a count the world can take is made whole.
TEST_F(UnitsFileLimitsTest, ALevelSectionOfMoreGroupsThanTheWorldHoldsIsRefused) {
  ASSERT_FALSE(Start().bRefused);
  const int32_t room = WorldRoomLeft();
  ASSERT_GT(room, 2);
  for (const Loader& l : loaders) {
    if (!l.level) continue;
    SCOPED_TRACE(l.name);
    for (const std::string& count : {std::string("2000000000"), std::to_string(room + 1)}) {
      const std::string path = LevelFile("MANY.ini", "Nombre=" + count + "\nPosition=-2000,-2000\n");
      const int32_t before = monde->Registry.GetCount();
      cLoadMission loader;
      const std::string text = ThrownText([&] { l.load(loader, path); });
      EXPECT_NE(text.find("MANY.ini [mSoldateRousse] Nombre=" + count), std::string::npos) << text;
      EXPECT_EQ(monde->Registry.GetCount(), before);
    }
    const std::string path = LevelFile("FEW.ini", "Nombre=2\nPosition=-2000,-2000\n");
    const int32_t before = monde->Registry.GetCount();
    cLoadMission loader;
    EXPECT_EQ(ThrownText([&] { l.load(loader, path); }), "");
    EXPECT_EQ(monde->Registry.GetCount(), before + 2);
  }
}

// The sample level whose player's units ask for two thousand million groups does not
// start: its start ends on the text that names the file and the section.
TEST_F(UnitsFileLimitsTest, AMissionWhoseUnitsTheWorldCannotHoldDoesNotStart) {
  folder.Write("NIVEAUX/TEST/HUM0.ini", "[mSoldateRousse1]\nNbElement=5\nNombre=2000000000\nPosition=-2290,-2310\n");
  const std::string text = ThrownText([&] { Start(); });
  // The program ends here; the fixture's close takes down what the start had opened.
  EXPECT_NE(text.find("HUM0.ini [mSoldateRousse1] Nombre=2000000000"), std::string::npos) << text;
}

// A section the script asks for while the game runs, of two thousand million groups,
// gets those the world has room for, and its load ends. The world is left three free
// entries: each loader makes three groups. It runs last, as it leaves the world full.
TEST_F(UnitsFileLimitsTest, GroupsWithoutEndStopWhenTheWorldIsFull) {
  ASSERT_FALSE(Start().bRefused);
  // (The most groups a script's section makes.)
  const std::string path = LevelFile("MANY.ini", "Nombre=1024\nCamp=0\nPosition=-2000,-2000\n");
  GroupeDravonel* holder = nullptr;
  for (int32_t id = 0; id < NB_WORLD_IDS && !holder; ++id) holder = GetGroupFromWorldId(id);
  ASSERT_NE(holder, nullptr);
  const LoadDeadline deadline(60);
  int32_t room = 3000;
  for (const Loader& l : loaders) {
    if (l.level) continue;
    SCOPED_TRACE(l.name);
    for (int32_t id = 0; id < 8192; ++id)
      if (!ObjetMondeTable[id] && (id < room || id >= room + 3)) ObjetMondeTable[id] = holder;
    const int32_t before = monde->Registry.GetCount();
    cLoadMission loader;
    l.load(loader, path);
    EXPECT_EQ(monde->Registry.GetCount(), before + 3);
    EXPECT_TRUE(IsWorldFull());
    for (int32_t id = 0; id < 8192; ++id)
      if (ObjetMondeTable[id] == holder && id != holder->GetId()) ObjetMondeTable[id] = nullptr;
    room += 10;
  }
}

// A script's section of more groups than its world ids reach makes none: a box names
// the file, the section and the key, and the game goes on.
TEST_F(UnitsFileLimitsTest, AScriptSectionOfMoreThan1024GroupsMakesNone) {
  ASSERT_FALSE(Start().bRefused);
  for (const char* count : {"1025", "2147483647"}) {
    const std::string path = LevelFile("MANY.ini", std::string("Nombre=") + count + "\nPosition=-2000,-2000\n");
    for (const Loader& l : loaders) {
      if (l.level) continue;
      SCOPED_TRACE(std::string(l.name) + " " + count);
      ClearMessageBoxRecords();
      const int32_t before = monde->Registry.GetCount();
      cLoadMission loader;
      l.load(loader, path);
      EXPECT_EQ(monde->Registry.GetCount(), before);
      ASSERT_EQ(GetMessageBoxRecords().size(), size_t(1));
      EXPECT_NE(GetMessageBoxRecords()[0].text.find(std::string("UNITS_ADD.ini [mSoldateRousse")), std::string::npos)
          << GetMessageBoxRecords()[0].text;
      EXPECT_NE(GetMessageBoxRecords()[0].text.find(std::string("Nombre=") + count), std::string::npos)
          << GetMessageBoxRecords()[0].text;
    }
  }
  ClearMessageBoxRecords();
}

}  // namespace
