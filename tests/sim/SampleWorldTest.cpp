// The sample level's world run by the simulation alone: one seed gives one world, the
// close takes down everything the start made, and a game saved and loaded plays on as
// the game that was never saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/Globals.h"
#include "insects/Crossing.h"
#include "insects/InsecteTypes.h"
#include "insects/Projectile.h"
#include "mission/MissionWorld.h"
#include "mission/Objectives.h"
#include "mission/VodizoZcenario.h"
#include "mission/ZoneEffets.h"
#include "net/Chat.h"
#include "net/Resynchro.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "surface/AllResources.h"
#include "surface/Meteo.h"
#include "surface/Niveau.h"
#include "surface/PlanteMonde.h"
#include "surface/Riviere.h"
#include "surface/Seasons.h"
#include "surface/ZRBlinkingMode.h"
#include "surface/ZRList.h"
#include "tests/sim/SampleWorld.h"
#include "world/ArmeeManager.h"
#include "world/GroupOfDoorkeepers.h"
#include "world/GroupPaths.h"
#include "world/Monde.h"
#include "world/TheCamps.h"

namespace {

enum { HALF_MINUTE = 600, FRAME_STEPS = 8 };

class SampleWorldTest : public SampleWorldFixture {
 protected:
  // `steps` steps in frames of 8.
  static void Step(int32_t steps) {
    for (int32_t done = 0; done < steps; done += FRAME_STEPS) Frame(FRAME_STEPS);
  }
  // The world's checksum after `steps` steps from the level's start, and its groups.
  uint32_t Play(int32_t steps, int32_t* groups) {
    const S_WORLD_START start = Start();
    EXPECT_FALSE(start.bRefused) << start.szReason;
    Step(steps);
    EXPECT_EQ(Time.MotionStep, steps);
    return world->Checksum(groups);
  }
};

TEST_F(SampleWorldTest, OneSeedGivesOneWorldAndTheCloseTakesDownWhatTheStartMade) {
  int32_t groups = 0;
  const uint32_t first = Play(HALF_MINUTE, &groups);
  EXPECT_GT(groups, 0);
  Close(true);
  struct Module {
    const char* name;
    const void* global;
  };
  for (const Module& m :
       {Module{"the world manager", monde}, Module{"the camps", lpTheCamps}, Module{"the anthills", lpTheAnthills},
        Module{"the game record", lpGlobals}, Module{"the terrain", sol}, Module{"the river", codage_riviere},
        Module{"the level grid", lpCodageNiveau}, Module{"the seasons", lpSeasons},
        Module{"the resource zones", lpZRList}, Module{"the armies", lpArmeeManager},
        Module{"the projectiles", lpProjectile}, Module{"the crossings", lpCrossing},
        Module{"the script", lpVodizoZcenarioList}, Module{"the zone effects", The_Zone_Effets},
        Module{"the chat", lpChat}, Module{"the groups' paths", lpDeplacementGroupe},
        Module{"the objectives", lpListOfObjectives}, Module{"the anthill camera", lpCameraSarvekliere}})
    EXPECT_EQ(m.global, nullptr) << m.name << " outlives the close";
  EXPECT_EQ(Time.MotionStep, 0);

  int32_t again = 0;
  EXPECT_EQ(Play(HALF_MINUTE, &again), first);
  EXPECT_EQ(again, groups);
}

// The units panel's doorkeeper row asks the queen for the type 23: the player's colony
// has it, so its eggs hatch as a doorkeeper group of the colony's race, with its model,
// whose members the door orders move.
TEST_F(SampleWorldTest, ThePlayersColonyHatchesDoorkeepersFromTheirUnitsPanelRow) {
  const S_WORLD_START start = Start();
  ASSERT_FALSE(start.bRefused) << start.szReason;
  const int32_t type = 23;
  const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(CampJoueur);
  ASSERT_NE(anthill, nullptr);
  EXPECT_EQ(lpGlobals->ClassTable.Race[type], anthill->iRace);
  ASSERT_EQ(GroupCodeOfClass(type), GROUP_DOORKEEPERS);
  DefObjet3D* model = nullptr;
  lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[type][S_CLASS_TABLE::MODEL], &model);
  EXPECT_NE(model, nullptr) << lpGlobals->ClassTable.Names[type][S_CLASS_TABLE::MODEL];
  S_GROUP_CREATION record;
  record.camp = CampJoueur;
  record.x = 1000.0f;
  record.y = 1000.0f;
  record.count = 3;
  record.lpModel = model;
  auto* keepers = dynamic_cast<GroupOfDoorkeepers*>(CreateGroup(GROUP_DOORKEEPERS, type, &record));
  ASSERT_NE(keepers, nullptr);
  EXPECT_NE(keepers->LeaderInsect(), nullptr);
}

// Two worlds of one seed, one after the other in the process: the first, dropped at
// the end of its scope, leaves nothing that the second reads, which goes through the
// same states at the same steps.
TEST_F(SampleWorldTest, ASecondWorldOnTheSameSeedIsTheFirstOneStepForStep) {
  enum { CHECKS = 4, EVERY = 96 };
  auto play = [](std::vector<uint32_t>* sums, std::vector<int32_t>* groups) {
    for (int32_t check = 0; check < CHECKS; ++check) {
      Step(EVERY);
      int32_t count = 0;
      sums->push_back(lpMissionWorld->Checksum(&count));
      groups->push_back(count);
    }
  };
  // Each object the world owns is the one its global names while the world stands.
  auto namesItsOwn = [](const cMissionWorld& w) {
    struct Owned {
      const char* name;
      const void *global, *member;
    };
    for (const Owned& o : {Owned{"the level grid", lpCodageNiveau, w.lpCodageNiveau.get()},
                           Owned{"the world manager", monde, w.monde.get()},
                           Owned{"the game record", lpGlobals, w.lpGlobals.get()},
                           Owned{"the insect types", lpInsecteTypes, w.lpInsecteTypes.get()},
                           Owned{"the outdoor camera", lpCameraSarvek, w.lpCameraSarvek.get()},
                           Owned{"the resource zones", lpZRList, w.lpZRList.get()},
                           Owned{"the blinking zones", lpZRBlinkingMode, w.lpZRBlinkingMode.get()},
                           Owned{"the anthills", lpTheAnthills, w.lpTheAnthills.get()},
                           Owned{"the camps", lpTheCamps, w.lpTheCamps.get()},
                           Owned{"the river", codage_riviere, w.codage_riviere.get()},
                           Owned{"the terrain", sol, w.sol.get()},
                           Owned{"the groups' paths", lpDeplacementGroupe, w.lpDeplacementGroupe.get()},
                           Owned{"the armies", lpArmeeManager, w.lpArmeeManager.get()},
                           Owned{"the projectiles", lpProjectile, w.lpProjectile.get()},
                           Owned{"the plants", lpPlanteMonde, w.lpPlanteMonde.get()},
                           Owned{"the plants' types", lpPlantTypes, w.lpPlantTypes.get()},
                           Owned{"the weather", lpMeteo3D, w.lpMeteo3D.get()},
                           Owned{"the seasons", lpSeasons, w.lpSeasons.get()},
                           Owned{"the script", lpVodizoZcenarioList, w.lpVodizoZcenarioList.get()},
                           Owned{"the resources", lpAllResources, w.lpAllResources.get()},
                           Owned{"the items' fall", lpHelix[4], w.lpHelix[4].get()},
                           Owned{"the crossings", lpCrossing, w.lpCrossing.get()},
                           Owned{"the objectives", lpListOfObjectives, w.lpListOfObjectives.get()},
                           Owned{"the zone effects", The_Zone_Effets, w.The_Zone_Effets.get()},
                           Owned{"the anthill camera", lpCameraSarvekliere, w.lpCameraSarvekliere.get()}}) {
      EXPECT_NE(o.member, nullptr) << o.name;
      EXPECT_EQ(o.global, o.member) << o.name;
    }
    // The chat is the network library's, behind the world's holder.
    EXPECT_NE(w.lpChat, nullptr);
    EXPECT_NE(lpChat, nullptr);
  };
  std::vector<uint32_t> first, second;
  std::vector<int32_t> firstGroups, secondGroups;
  {
    S_WORLD_START start;
    const std::unique_ptr<cMissionWorld> one = StartedWorld(&start);
    ASSERT_FALSE(start.bRefused) << start.szReason;
    ASSERT_EQ(lpMissionWorld, one.get());
    namesItsOwn(*one);
    play(&first, &firstGroups);
    EXPECT_EQ(Time.MotionStep, CHECKS * EVERY);
  }
  EXPECT_EQ(lpMissionWorld, nullptr);
  struct Gone {
    const char* name;
    const void* global;
  };
  for (const Gone& g : {Gone{"the level grid", lpCodageNiveau},
                        Gone{"the world manager", monde},
                        Gone{"the camps", lpTheCamps},
                        Gone{"the armies", lpArmeeManager},
                        Gone{"the projectiles", lpProjectile},
                        Gone{"the game record", lpGlobals},
                        Gone{"the resource zones", lpZRList},
                        Gone{"the blinking zones", lpZRBlinkingMode},
                        Gone{"the anthills", lpTheAnthills},
                        Gone{"the resources", lpAllResources},
                        Gone{"the crossings", lpCrossing},
                        Gone{"the terrain", sol},
                        Gone{"the insect types", lpInsecteTypes},
                        Gone{"the outdoor camera", lpCameraSarvek},
                        Gone{"the weather", lpMeteo3D},
                        Gone{"the plants", lpPlanteMonde},
                        Gone{"the plants' types", lpPlantTypes},
                        Gone{"the items' fall", lpHelix[4]},
                        Gone{"the river", codage_riviere},
                        Gone{"the groups' paths", lpDeplacementGroupe},
                        Gone{"the seasons", lpSeasons},
                        Gone{"the script", lpVodizoZcenarioList},
                        Gone{"the objectives", lpListOfObjectives},
                        Gone{"the zone effects", The_Zone_Effets},
                        Gone{"the anthill camera", lpCameraSarvekliere},
                        Gone{"the chat", lpChat}})
    EXPECT_EQ(g.global, nullptr) << g.name << " outlives its world";
  EXPECT_EQ(Time.MotionStep, 0);
  {
    S_WORLD_START start;
    const std::unique_ptr<cMissionWorld> two = StartedWorld(&start);
    ASSERT_FALSE(start.bRefused) << start.szReason;
    namesItsOwn(*two);
    play(&second, &secondGroups);
  }
  EXPECT_EQ(second, first);
  EXPECT_EQ(secondGroups, firstGroups);
  // The world moved between the checks: equal sums are not one frozen state.
  EXPECT_NE(first.front(), first.back());
  EXPECT_GT(firstGroups.back(), 0);
}

// A game saved mid-way and loaded into a fresh world is the game that was saved, and
// played on it is the game that was never saved.
// A resynchronisation empties the world and makes its managers anew: the new ones are
// the world's own, under their global names.
TEST_F(SampleWorldTest, TheManagersAResynchronisationMakesAnewAreTheWorldsOwn) {
  S_WORLD_START start;
  const std::unique_ptr<cMissionWorld> w = StartedWorld(&start);
  ASSERT_FALSE(start.bRefused) << start.szReason;
  Step(8);
  // A mark the manager made anew does not carry (the perception budget is no state).
  enum { MARK = 7 };
  w->monde->iPerceptionAccumulator = MARK;
  TearDownWorld();
  struct Owned {
    const char* name;
    const void *global, *member;
  };
  for (const Owned& o :
       {Owned{"the world manager", monde, w->monde.get()}, Owned{"the camps", lpTheCamps, w->lpTheCamps.get()},
        Owned{"the armies", lpArmeeManager, w->lpArmeeManager.get()},
        Owned{"the projectiles", lpProjectile, w->lpProjectile.get()}}) {
    EXPECT_NE(o.member, nullptr) << o.name;
    EXPECT_EQ(o.global, o.member) << o.name;
  }
  EXPECT_NE(w->monde->iPerceptionAccumulator, MARK);
  EXPECT_EQ(w->monde->Registry.GetCount(), 0);
}

TEST_F(SampleWorldTest, AGameSavedAndLoadedPlaysOnAsTheGameNeverSaved) {
  const std::string save = folder.Path() + "/MIDWAY.SAV";
  ASSERT_FALSE(Start().bRefused);
  Step(HALF_MINUTE);
  int32_t savedGroups = 0;
  const uint32_t saved = world->Checksum(&savedGroups);
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), save.c_str()).Done());
  Step(HALF_MINUTE);
  int32_t straightGroups = 0;
  const uint32_t straight = world->Checksum(&straightGroups);
  Close(false);

  const S_WORLD_START start = Start(save);
  ASSERT_FALSE(start.bRefused) << start.szReason;
  EXPECT_TRUE(start.bOnSave);
  // The load made the anthill camera, in the world's holder.
  ASSERT_NE(world->lpCameraSarvekliere, nullptr);
  EXPECT_EQ(lpCameraSarvekliere, world->lpCameraSarvekliere.get());
  int32_t loadedGroups = 0;
  EXPECT_EQ(world->Checksum(&loadedGroups), saved);
  EXPECT_EQ(loadedGroups, savedGroups);
  Step(HALF_MINUTE);
  int32_t groups = 0;
  EXPECT_EQ(world->Checksum(&groups), straight);
  EXPECT_EQ(groups, straightGroups);
}

// What the program around the world is asked, in order: "progress" for a step of the
// loading bar, "start N" and "close N" for the interface's modules of stage N.
class RecordingShell : public IMissionShell {
 public:
  void Progress() override { calls.emplace_back("progress"); }
  void Start(eShellStage stage) override { calls.push_back("start " + std::to_string(static_cast<int>(stage))); }
  void Close(eShellStage stage) override { calls.push_back("close " + std::to_string(static_cast<int>(stage))); }
  std::vector<std::string> calls;
};

// The loading picture comes first; every module of the interface that starts closes,
// in the start's order read backwards; the loading bar's steps stay within its 44.
TEST_F(SampleWorldTest, TheProgramTakesItsTurnsInTheStartAndCloseOrder) {
  RecordingShell around;
  ASSERT_FALSE(Start("", &around).bRefused);
  const std::vector<std::string> started = around.calls;
  ASSERT_FALSE(started.empty());
  EXPECT_EQ(started.front(), "start 0") << "the loading picture before anything of the level";
  EXPECT_EQ(std::count(started.begin(), started.end(), "progress"), 43);
  std::vector<std::string> stages;
  for (const std::string& call : started)
    if (call != "progress") stages.push_back(call);
  EXPECT_EQ(stages, (std::vector<std::string>{"start 0", "start 1", "start 2", "start 3", "start 4", "start 5",
                                              "start 6", "start 7"}));

  // The close is the start read backwards: each stage closes once, the last started
  // first (the cursor has nothing to close).
  around.calls.clear();
  Close(false);
  std::vector<std::string> closes;
  for (auto stage = stages.rbegin(); stage != stages.rend(); ++stage)
    if (*stage != "start 7") closes.push_back("close " + stage->substr(6));
  EXPECT_EQ(around.calls, closes);
}

// A saved game refused at its header starts nothing of the level nor of the program's.
TEST_F(SampleWorldTest, ASaveRefusedAtItsHeaderStartsNothing) {
  RecordingShell around;
  const S_WORLD_START start = Start(folder.Path() + "/NONE.SAV", &around);
  EXPECT_TRUE(start.bRefused);
  EXPECT_TRUE(start.bBeforeSetUp);
  EXPECT_NE(start.szPath.find("NONE.SAV"), std::string::npos);
  EXPECT_FALSE(start.szReason.empty());
  EXPECT_TRUE(around.calls.empty());
  EXPECT_EQ(monde, nullptr);
}

}  // namespace
