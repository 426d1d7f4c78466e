#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "insects/InsecteTypes.h"
#include "mission/LoadMission.h"
#include "mission/Objectives.h"
#include "platform/win/MessageBox.h"
#include "render/LoadingBar.h"
#include "tests/app/MissionFixture.h"
#include "world/CampCivilized.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// The sample level TEST, started as the program starts it.
class LoadMissionTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    if (HasFatalFailure()) return;
    ClearMessageBoxRecords();
  }

  // The groups of a camp, by world index.
  static std::vector<GroupeDravonel*> GroupsOfCamp(int32_t camp) {
    std::vector<GroupeDravonel*> groups;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
      if (GroupeDravonel* g = GetGroupFromWorldId(id); g && g->Camp == camp) groups.push_back(g);
    return groups;
  }

  // A units file of the level's folder, and its name as the loader is given it.
  std::string LevelFile(const std::string& name, const std::string& text) {
    folder.Write("NIVEAUX/TEST/" + name, text);
    return "..\\NIVEAUX\\TEST\\" + name;
  }

  static float Distance(const GroupeDravonel* g, float x, float y) {
    return std::hypot(g->Position[0] - x, g->Position[1] - y);
  }
};

TEST_F(LoadMissionTest, TheSampleLevelStartsBothCampsAtTheirAnthillsWithTheirUnits) {
  PushState(STATE_MISSION);
  ASSERT_NE(lpTheCamps, nullptr);
  struct Expected {
    int32_t camp, kind, cellX, cellY;
  };
  // The player takes the first race-5 site of the map, the computer's race-5 file the
  // second.
  for (const Expected& e : {Expected{0, CAMP_HUMAN, 8, 8}, Expected{8, CAMP_COMPUTER, 40, 60}}) {
    SCOPED_TRACE(e.camp);
    const C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(e.camp);
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->iCampType, e.kind);
    EXPECT_EQ(camp->iRace, 5);
    EXPECT_EQ(camp->iMapX, e.cellX);
    EXPECT_EQ(camp->iMapY, e.cellY);
    ASSERT_NE(lpTheAnthills, nullptr);
    EXPECT_NE(lpTheAnthills->GetAnthill(e.camp), nullptr);
    // The start units stand beside the anthill; its queen is a group of the camp too.
    int32_t near = 0;
    for (const GroupeDravonel* g : GroupsOfCamp(e.camp))
      if (Distance(g, e.cellX * 100.0f, e.cellY * 100.0f) < 300.0f) ++near;
    EXPECT_GE(near, 2);
  }
  EXPECT_EQ(GetMessageBoxRecords().size(), 0u);
  ASSERT_NE(lpListOfObjectives, nullptr);
  EXPECT_EQ(lpListOfObjectives->GetCount(), 2);
  EXPECT_NE(lpUnitsAddIni, nullptr);

  PopAllStates();
  EXPECT_EQ(lpListOfObjectives, nullptr);
  EXPECT_EQ(lpUnitsAddIni, nullptr);
  EXPECT_EQ(lpTheCamps, nullptr);
}

// The start moves the loading bar once per step of a one-player game, 43 of its 44;
// the close deletes it.
TEST_F(LoadMissionTest, TheLoadingBarCountsTheSteps) {
  PushState(STATE_MISSION);
  ASSERT_NE(lpLoadingBar, nullptr);
  EXPECT_EQ(lpLoadingBar->iNbSteps, 44);
  EXPECT_EQ(lpLoadingBar->iStepsDone, 43);
  PopAllStates();
  EXPECT_EQ(lpLoadingBar, nullptr);
}

// Two missions in a row: the second starts as the first did.
TEST_F(LoadMissionTest, ASecondMissionStartsLikeTheFirst) {
  std::vector<int32_t> ids[2];
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    PushState(STATE_MISSION);
    ASSERT_NE(lpTheCamps, nullptr);
    EXPECT_NE(lpTheCamps->GetCivilizedCamp(0), nullptr);
    EXPECT_NE(lpTheCamps->GetCivilizedCamp(8), nullptr);
    for (int32_t camp : {0, 8})
      for (const GroupeDravonel* g : GroupsOfCamp(camp)) ids[run].push_back(g->GetId());
    PopAllStates();
    EXPECT_EQ(GroupsOfCamp(0).size() + GroupsOfCamp(8).size(), 0u) << "no group outlives its mission";
  }
  EXPECT_FALSE(ids[0].empty());
  EXPECT_EQ(ids[0], ids[1]);
}

TEST(UnitsPosition, ReadsTwoSignedNumbersOrNothing) {
  struct Case {
    const char* text;
    bool valid;
    int32_t dx, dy;
  };
  const Case cases[] = {
      {"-100,250", true, -100, 250},
      {" 30 ,\t-40", true, 30, -40},
      {"1-2", true, -12, 0},
      {"7", true, 7, 0},
      {"", true, 0, 0},
      {"5,6,7", true, 5, 6},
      {"100;50", false, 0, 0},
      {"1.5,2", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t dx = 99, dy = 99;
    EXPECT_EQ(ParseUnitsPosition(c.text, &dx, &dy), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
}

// Section names lose their trailing digits; an unknown model (or a name of digits
// only) is reported once and the other sections still load.
TEST_F(LoadMissionTest, AnUnknownModelIsReportedAndTheOtherSectionsLoad) {
  PushState(STATE_MISSION);
  const size_t before = GroupsOfCamp(3).size();
  const std::string path = LevelFile("U.ini",
                                     "[mSoldateRousse12]\nNombre=1\nPosition=-2000,-2000\n"
                                     "[mInconnue3]\nNombre=1\n"
                                     "[42]\nNombre=1\n"
                                     "[mSoldateRousse]\nNombre=2\nNbElement=3\nPosition=-2000,-2000\n");
  cLoadMission loader;
  EXPECT_EQ(loader.LoadUnitsFile(path.c_str(), 3, 1), 0);
  const auto groups = GroupsOfCamp(3);
  EXPECT_EQ(groups.size(), before + 3);
  // A group stands where its members do, each placed up to 20 from the section's point.
  for (const GroupeDravonel* g : groups) EXPECT_LT(Distance(g, 1200.0f, 1200.0f), 25.0f);
  const auto& boxes = GetMessageBoxRecords();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].text.find("'mInconnue'"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[1].text.find("''"), std::string::npos) << boxes[1].text;
  EXPECT_EQ(boxes[0].caption, "cLoadMission");
}

// With force 1 the camp given wins; with force 0 the section's own Camp does, and a
// section without one under camp -1 gives camp -1. The keys reach the group.
TEST_F(LoadMissionTest, TheCampOfASectionFollowsTheForce) {
  PushState(STATE_MISSION);
  struct Case {
    const char* camp;
    int32_t argument, force, expected;
  };
  const Case cases[] = {{"Camp=5\n", 4, 1, 4}, {"Camp=5\n", 4, 0, 5}, {"", -1, 0, -1}, {"", 4, 0, 4}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const int32_t id = 300 + 10 * n;
    const std::string path =
        LevelFile(std::string("F").append(std::to_string(n++)).append(".ini"),
                  std::string("[mSoldateRousse]\nNombre=1\nNbElement=2\nID=") + std::to_string(id) +
                      "\nHIVER_MORTEL=0\n" + c.camp + "Position=-2000,-2000\n");
    cLoadMission().LoadUnitsFile(path.c_str(), c.argument, c.force);
    GroupeDravonel* g = GetGroupFromWorldId(id);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Camp, c.expected);
    EXPECT_EQ(g->GetMemberCount(), 2);
    EXPECT_FALSE(g->IsLethalWinter());
  }
}

// Around a cell: the indices start at ID + 50 x camp, each group on a ring of 50 to
// 59 units (the group then stands its members on the ground, a few units away).
TEST_F(LoadMissionTest, GroupsAroundACellStandOnARing) {
  PushState(STATE_MISSION);
  const std::string path = LevelFile("R.ini", "[mSoldateRousse]\nNombre=3\nID=5\n");
  cLoadMission().LoadUnitsFileAround(path.c_str(), 2, 20, 20);
  for (int32_t id = 105; id <= 107; ++id) {
    SCOPED_TRACE(id);
    GroupeDravonel* g = GetGroupFromWorldId(id);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Camp, 2);
    const float r = Distance(g, 2000.0f, 2000.0f);
    EXPECT_GE(r, 45.0f);
    EXPECT_LT(r, 64.0f);
  }
}

// Sections without an index, as the skirmish's start units are written, let the world
// choose each group's: every group of both camps, the later sections' too, gets an
// index of its own and stands in the camp's lists under it.
TEST_F(LoadMissionTest, GroupsAroundACellWithoutAnIndexEachGetOne) {
  PushState(STATE_MISSION);
  const std::string path =
      LevelFile("N.ini", "[mSoldateRousse1]\nNbElement=2\nNombre=2\n\n[mOuvriereRousse1]\nNbElement=2\nNombre=3\n");
  for (int32_t camp : {0, 1}) {
    SCOPED_TRACE(camp);
    const size_t before = GroupsOfCamp(camp).size();
    cLoadMission().LoadUnitsFileAround(path.c_str(), camp, 20 + 10 * camp, 20);
    const auto groups = GroupsOfCamp(camp);
    EXPECT_EQ(groups.size(), before + 5);
    for (const GroupeDravonel* g : groups) EXPECT_EQ(GetGroupFromWorldId(g->Id), g) << "id " << g->Id;
  }
}

// A scripted creation passes the indices that hold groups; a missing section or a
// room the anthill lacks fails, the room with its box.
TEST_F(LoadMissionTest, ScriptedGroupsTakeTheNextFreeIndices) {
  PushState(STATE_MISSION);
  const std::string taken = LevelFile("T.ini", "[mSoldateRousse]\nNombre=2\nID=10\nPosition=-2000,-2000\n");
  cLoadMission loader;
  loader.LoadUnitsFile(taken.c_str(), 0, 1);
  ASSERT_NE(GetGroupFromWorldId(10), nullptr);
  ASSERT_NE(GetGroupFromWorldId(11), nullptr);

  const std::string script = LevelFile("S.ini",
                                       "[mSoldateRousse1]\nNombre=2\nID=10\nCamp=0\n"
                                       "[mSoldateRousse2]\nNombre=0\n"
                                       "[mSoldateRousse3]\nNombre=1\nCamp=0\nROOM=40\nAHCAMP=0\n");
  CloseKendroSituation();  // the mission's own units script gives way to the test's
  lpUnitsAddIni = new cIniFile(script.c_str(), nullptr, 64);
  GroupeDravonel* last = loader.CreateGroupAt("mSoldateRousse1", -2000.0f, -1900.0f);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last, GetGroupFromWorldId(13));
  ASSERT_NE(GetGroupFromWorldId(12), nullptr);
  EXPECT_LT(Distance(last, 1200.0f, 1300.0f), 15.0f);
  EXPECT_EQ(loader.CreateGroupAt("mSoldateRousse2", 0.0f, 0.0f), nullptr);
  EXPECT_EQ(loader.CreateGroupAt("mInconnue", 0.0f, 0.0f), nullptr);

  EXPECT_FALSE(loader.CreateGroupFromScript("mSoldateRousse3"));
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_NE(GetMessageBoxRecords()[0].text.find("mSoldateRousse3"), std::string::npos);

  CloseKendroSituation();
  EXPECT_FALSE(loader.CreateGroupFromScript("mSoldateRousse1"));
}

// The computer files named base + one character + "." + any extension are counted, and
// tried by number up to the count: a number without its units file is passed over; a
// race without a free site is reported.
TEST_F(LoadMissionTest, ComputerFilesAreCountedWhateverTheirExtension) {
  LevelFile("IA1.ini", "[mSoldateRousse]\nNombre=1\n");
  LevelFile("IA1.txt", "");
  LevelFile("IA12.ini", "");
  PushState(STATE_MISSION);
  ASSERT_NE(lpTheCamps, nullptr);
  // IA1 found the map's two race-5 sites taken: it makes no camp; IA2 is missing.
  EXPECT_NE(lpTheCamps->GetCivilizedCamp(8), nullptr);
  EXPECT_EQ(lpTheCamps->GetCivilizedCamp(9), nullptr);
  const auto& boxes = GetMessageBoxRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("race 5"), std::string::npos) << boxes[0].text;
  // IA0.ini, IA1.ini and IA1.txt; not IA12.ini.
  ClearMessageBoxRecords();
  EXPECT_EQ(cLoadMission().LoadCampaignUnits(), 3);
}

TEST(Objectives, TypesAndRacesAreExactTexts) {
  struct Case {
    const char* text;
    int32_t type;
  };
  const Case types[] = {{"Survivre", 3},
                        {"D\xe9truire la race", 5},
                        {"Atteindre la route", 8},
                        {"survivre", OBJECTIVE_UNKNOWN},
                        {"", OBJECTIVE_UNKNOWN}};
  for (const Case& c : types) EXPECT_EQ(C_LIST_OF_OBJECTIVES::FindType(c.text), c.type) << c.text;
  const Case races[] = {{"ROUSSE", 5}, {"DOMESTIQUE", 10}, {"ROUSSES", RACE_UNKNOWN}, {"Rousse", RACE_UNKNOWN}};
  for (const Case& c : races) EXPECT_EQ(C_LIST_OF_OBJECTIVES::FindRace(c.text), c.type) << c.text;
}

// Only the sections 1 to 10 count, skipped when absent or of an unknown type.
TEST_F(LoadMissionTest, ObjectivesAreReadFromTheLevel) {
  folder.Write("NIVEAUX/TEST/MISSTP.INI",
               folder.Read("NIVEAUX/TEST/MISSTP.INI") +
                   "\n[OBJECTIF 3]\nTYPE=Survivre\nPARAM1=600\n"
                   "[OBJECTIF 4]\nTYPE=survivre\n"
                   "[OBJECTIF 5]\nTYPE=\"Tuer toutes les reines d'une race\"\nPARAM1=ROUSES\n"
                   "[OBJECTIF 11]\nTYPE=Survivre\n");
  C_LIST_OF_OBJECTIVES list;
  C_LIST_OF_OBJECTIVES_InitPack(list);
  ASSERT_EQ(lpListOfObjectives, &list);
  std::vector<S_OBJECTIVE> found;
  for (S_OBJECTIVE* o = GetFirstObjective(); o; o = GetNextObjective()) found.push_back(*o);
  ASSERT_EQ(found.size(), 4u);
  struct Expected {
    const char* name;
    int32_t type, param1, param2;
  };
  const Expected expected[] = {{"OBJECTIF 1", 0, 3500, 0},
                               {"OBJECTIF 2", 5, 5, -1},
                               {"OBJECTIF 3", 3, 600, -1},
                               {"OBJECTIF 5", 6, RACE_UNKNOWN, -1}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const S_OBJECTIVE* o = nullptr;
    for (const S_OBJECTIVE& f : found)
      if (f.name == e.name) o = &f;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->type, e.type);
    EXPECT_EQ(o->param1, e.param1);
    EXPECT_EQ(o->param2, e.param2);
  }
  C_LIST_OF_OBJECTIVES_ClosePack();
  EXPECT_EQ(lpListOfObjectives, nullptr);
  EXPECT_EQ(GetFirstObjective(), nullptr);
}

}  // namespace

namespace {

// The checksum line a headless run of the sample level prints at its close.
std::string LoadedChecksumLine(const std::string& output) {
  const size_t at = output.find("World checksum : ");
  if (at == std::string::npos) return "";
  return output.substr(at, output.find('\n', at) - at);
}

// A headless run of one seed on the fixed-step clock gives the same world twice.
TEST(MissionRun, TwoRunsOfOneSeedEndInTheSameWorld) {
  std::string lines[2];
  for (std::string& line : lines) {
    TempDataFolder folder;
    CopyBuiltData(folder.Path());
    const ProgramRun run = RunProgram(
        folder.Path(), "SARVEK_SEED=7 SARVEK_FIXED_STEP_MS=20 SARVEK_IDLE_PASSES=60 SARVEK_WORLD_CHECKSUM=1", "/M");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    line = LoadedChecksumLine(run.output);
    ASSERT_FALSE(line.empty()) << run.output;
    EXPECT_EQ(line.find("(0 groups)"), std::string::npos) << line;
  }
  EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
