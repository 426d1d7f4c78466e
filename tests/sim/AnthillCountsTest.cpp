// The counts a group makes in another camp's anthill while it stands there, in the
// running sample: the player's groups inside (which the player's map and icons read)
// and the computer camp's enemies and intruders (which its defence reads). Whatever
// kind the group is, whichever way it came in and whichever way it goes, the counts
// come back to where they were; a saved game gives them back as the groups say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/GeneraleIA.h"
#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "insects/InsecteTypes.h"
#include "mission/LoadMission.h"
#include "mission/MissionWorld.h"
#include "save/SaveLoad.h"
#include "tests/sim/SampleWorld.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupPaths.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

enum { OUR_CAMP = 0, THEIR_CAMP = 8 };

// What the computer camp's anthill counts of the groups inside it.
struct S_COUNTS {
  int32_t players = 0;    // the player's groups inside (the anthill's count)
  int32_t enemies = 0;    // the camp observer's enemies inside
  int32_t intruders = 0;  // the camp defence's intruders
  bool operator==(const S_COUNTS&) const = default;
};

std::ostream& operator<<(std::ostream& out, const S_COUNTS& c) {
  return out << "{players " << c.players << ", enemies " << c.enemies << ", intruders " << c.intruders << "}";
}

class AnthillCountsTest : public PlayedSampleWorldFixture {
 protected:
  void Start() {
    ASSERT_FALSE(PlayedSampleWorldFixture::Start().bRefused);
    Play(400);
    computer = lpTheCamps->GetCivilizedCamp(THEIR_CAMP);
    ASSERT_NE(computer, nullptr);
    ASSERT_NE(computer->IA_Observator, nullptr);
    ASSERT_NE(computer->IA_General_AH, nullptr);
    theirs = computer->GetAnthill();
    ASSERT_NE(theirs, nullptr);
    entrance = theirs->GetBuiltPlace(theirs->InAndOutPlaceID);
    ASSERT_NE(entrance, nullptr);
  }
  S_COUNTS Counts() const {
    return {theirs->GetNbPlayerGroupsInside(), computer->IA_Observator->GetNbEnemiesInAnthill(),
            computer->IA_General_AH->iNbIntruders};
  }
  // Whether the computer camp's defence holds a record of that group.
  bool Filed(int32_t id) const {
    C_SLOTLIST<S_id_opponent_and_his_situation_index>* list =
        computer->IA_General_AH->lp_slotlist_of_id_of_opponant_group;
    for (int32_t s = list->GetFirstSlot(); s != -1; s = list->GetNextSlot(s))
      if (list->C_SLOTLIST_GetPointeurOnSlot(s)->opponent == id) return true;
    return false;
  }
  static GroupeDravonel* Make(int32_t code, int32_t camp, float x, float y) { return MakeGroupOfOne(code, camp, x, y); }
  // On the surface beside the player's anthill.
  GroupeDravonel* MakeOutside(int32_t code, int32_t camp = OUR_CAMP) const {
    const C_AH_ANTHILL* home = lpTheCamps->GetCivilizedCamp(OUR_CAMP)->GetAnthill();
    return Make(code, camp, static_cast<float>(home->iMapX * 100 + 150), static_cast<float>(home->iMapY * 100 + 150));
  }
  // In the entrance place of the computer camp's anthill.
  GroupeDravonel* MakeInside(int32_t code, int32_t camp = OUR_CAMP) const {
    return Make(code, camp, entrance->fXWorld, entrance->fYWorld);
  }

  C_CAMP_CIVILIZED* computer = nullptr;
  C_AH_ANTHILL* theirs = nullptr;
  const C_AH_PLACE* entrance = nullptr;
};

enum eWayIn { WALKS_IN, MADE_INSIDE };
enum eWayOut { WALKS_OUT, DIES, MERGED_AWAY, BOARDS, REMOVED };

// Every kind of the player's group, in by each way and out by each way: one in, and
// back to where the counts were once it is out; the defence filed the group made, by
// its world index.
TEST_F(AnthillCountsTest, AGroupOfAnyKindIsCountedInsideFromItsEntryToItsExit) {
  Start();
  const struct {
    const char* name;
    int32_t code;
  } kinds[] = {{"fighters", GROUP_FIGHTERS},     {"workers", GROUP_WORKERS},
               {"beetles", GROUP_BEETLES},       {"gnats", GROUP_GNATS},
               {"greenflies", GROUP_GREENFLIES}, {"flying fighters", GROUP_FLYING_FIGHTERS}};
  const struct {
    const char* name;
    eWayIn way;
  } ins[] = {{"walks in", WALKS_IN}, {"made inside", MADE_INSIDE}};
  const struct {
    const char* name;
    eWayOut way;
  } outs[] = {{"walks out", WALKS_OUT},
              {"dies", DIES},
              {"is merged away", MERGED_AWAY},
              {"boards a carrier", BOARDS},
              {"is taken out of the world", REMOVED}};
  for (const auto& kind : kinds)
    for (const auto& in : ins)
      for (const auto& out : outs) {
        SCOPED_TRACE(std::string(kind.name) + " " + in.name + ", " + out.name);
        const S_COUNTS before = Counts();
        GroupeDravonel* group = in.way == MADE_INSIDE ? MakeInside(kind.code) : MakeOutside(kind.code);
        ASSERT_NE(group, nullptr);
        if (in.way == WALKS_IN) {
          ASSERT_EQ(group->iSituation, 0);
          group->EnterAnthill(THEIR_CAMP, theirs->InAndOutPlaceID);
        }
        ASSERT_EQ(group->iSituation, THEIR_CAMP + 1);
        const S_COUNTS one{before.players + 1, before.enemies + 1, before.intruders + 1};
        EXPECT_EQ(Counts(), one);
        EXPECT_TRUE(Filed(group->Id));
        const int32_t id = group->Id;
        switch (out.way) {
          case WALKS_OUT: group->LeaveAnthill(THEIR_CAMP); break;
          case DIES: group->KillAllMembers(); break;
          case MERGED_AWAY: {
            GroupeDravonel* other = MakeInside(kind.code);
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(Counts(), (S_COUNTS{before.players + 2, before.enemies + 2, before.intruders + 2}));
            ASSERT_TRUE(other->DoMerge(id));
            ASSERT_TRUE(group->mort);
            EXPECT_EQ(Counts(), one) << "the group it was merged into stays";
            EXPECT_TRUE(Filed(other->Id));
            group = other;
            group->RemoveFromWorld();
            break;
          }
          case BOARDS: group->RemoveFromLocation(); break;
          case REMOVED: group->RemoveFromWorld(); break;
        }
        EXPECT_EQ(Counts(), before);
        EXPECT_FALSE(Filed(id));
        if (!group->mort) group->RemoveFromWorld();
        EXPECT_EQ(Counts(), before) << "counted once, taken back once";
      }
}

// Groups that are no enemies of the anthill's camp (its own, and its allies') are never
// its enemies inside, and an alliance made or broken while a group stands inside takes
// back what the entry counted, no more.
TEST_F(AnthillCountsTest, WhatTheEntryCountedIsWhatTheExitTakesBack) {
  Start();
  const S_COUNTS before = Counts();
  const struct {
    const char* name;
    int32_t camp;
    bool alliedAtEntry, alliedAtExit;
    int32_t enemiesInside;
  } cases[] = {
      {"the camp's own group", THEIR_CAMP, false, false, 0},
      {"an ally's group", OUR_CAMP, true, true, 0},
      {"a group that turns enemy inside", OUR_CAMP, true, false, 0},
      {"a group that turns ally inside", OUR_CAMP, false, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ally = [](bool allied) {
      if (allied)
        lpTheCamps->MakeAllies(THEIR_CAMP, OUR_CAMP);
      else
        lpTheCamps->BreakAlliance(THEIR_CAMP, OUR_CAMP);
    };
    ally(c.alliedAtEntry);
    GroupeDravonel* group = MakeOutside(GROUP_WORKERS, c.camp);
    ASSERT_NE(group, nullptr);
    group->EnterAnthill(THEIR_CAMP, theirs->InAndOutPlaceID);
    const int32_t players = c.camp == OUR_CAMP ? 1 : 0;
    EXPECT_EQ(Counts(), (S_COUNTS{before.players + players, before.enemies + c.enemiesInside,
                                  before.intruders + c.enemiesInside}));
    ally(c.alliedAtExit);
    group->LeaveAnthill(THEIR_CAMP);
    EXPECT_EQ(Counts(), before);
    group->RemoveFromWorld();
  }
  lpTheCamps->BreakAlliance(THEIR_CAMP, OUR_CAMP);
}

// A group set down inside by the beetles that carried it stands there again.
TEST_F(AnthillCountsTest, AGroupSetDownInsideByItsCarrierIsCountedAgain) {
  Start();
  const S_COUNTS before = Counts();
  GroupeDravonel* carrier = MakeInside(GROUP_BEETLES);
  GroupeDravonel* workers = MakeInside(GROUP_WORKERS);
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(workers, nullptr);
  EXPECT_EQ(Counts(), (S_COUNTS{before.players + 2, before.enemies + 2, before.intruders + 2}));
  workers->RemoveFromLocation();
  EXPECT_EQ(Counts(), (S_COUNTS{before.players + 1, before.enemies + 1, before.intruders + 1}));
  cCodedAction unboard;
  unboard.a = static_cast<float>(carrier->Id);
  EXPECT_TRUE(workers->StepUnboard(&unboard));
  ASSERT_EQ(workers->iSituation, THEIR_CAMP + 1);
  EXPECT_EQ(Counts(), (S_COUNTS{before.players + 2, before.enemies + 2, before.intruders + 2}));
  EXPECT_TRUE(Filed(workers->Id));
  workers->RemoveFromWorld();
  carrier->RemoveFromWorld();
  EXPECT_EQ(Counts(), before);
}

// A saved game gives back the counts of the groups inside, and each group leaves them
// as it would have in the game saved: the counts come back to where they were.
TEST_F(AnthillCountsTest, ALoadedGameCountsTheGroupsInsideAsTheSavedGameDid) {
  Start();
  const S_COUNTS before = Counts();
  GroupeDravonel* walked = MakeOutside(GROUP_WORKERS);
  ASSERT_NE(walked, nullptr);
  walked->EnterAnthill(THEIR_CAMP, theirs->InAndOutPlaceID);
  GroupeDravonel* made = MakeInside(GROUP_BEETLES);
  ASSERT_NE(made, nullptr);
  // An ally's group inside, whose alliance is broken before the save: never an enemy
  // inside, in the saved game or the loaded one.
  lpTheCamps->MakeAllies(THEIR_CAMP, OUR_CAMP);
  GroupeDravonel* friendly = MakeInside(GROUP_FIGHTERS);
  ASSERT_NE(friendly, nullptr);
  lpTheCamps->BreakAlliance(THEIR_CAMP, OUR_CAMP);
  const int32_t ids[] = {walked->Id, made->Id, friendly->Id};
  const S_COUNTS saved = Counts();
  ASSERT_EQ(saved, (S_COUNTS{before.players + 3, before.enemies + 2, before.intruders + 2}));
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), "inside.sav").Done());
  for (const int32_t id : ids) GetLiveGroup(id)->RemoveFromWorld();
  ASSERT_EQ(Counts(), before);

  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(SavedPartsOfTheWorld(), "inside.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  computer = lpTheCamps->GetCivilizedCamp(THEIR_CAMP);
  theirs = computer->GetAnthill();
  EXPECT_EQ(Counts(), saved);
  for (const int32_t id : ids) {
    GroupeDravonel* group = GetLiveGroup(id);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->iCountedInAnthill, THEIR_CAMP);
    if (id == ids[2])
      group->LeaveAnthill(THEIR_CAMP);
    else
      group->KillAllMembers();
  }
  EXPECT_EQ(Counts(), before);
}

// The groups a level's script makes in a room: each group made (with or without a
// wanted index) is the one the anthill's camp files, only when it is that camp's
// enemy, and each is taken back as it goes.
TEST_F(AnthillCountsTest, GroupsAScriptMakesInARoomAreCountedAsTheyAre) {
  Start();
  C_CAMP_CIVILIZED* player = lpTheCamps->GetCivilizedCamp(OUR_CAMP);
  ASSERT_NE(player->IA_Observator, nullptr);
  const int32_t own = player->GetAnthill()->InAndOutPlaceID, room = theirs->InAndOutPlaceID;
  // A section is named after its model (its last digits left out).
  const std::string rooms[] = {std::to_string(room), std::to_string(own)};
  folder.Write("NIVEAUX/TEST/IN.ini", "[mSoldateRousse1]\nNombre=2\nCamp=0\nROOM=" + rooms[0] + "\nAHCAMP=8\n" +
                                          "[mSoldateRousse2]\nNombre=1\nCamp=0\nID=700\nROOM=" + rooms[0] +
                                          "\nAHCAMP=8\n" + "[mSoldateRousse3]\nNombre=1\nCamp=8\nROOM=" + rooms[0] +
                                          "\nAHCAMP=8\n" + "[mSoldateRousse4]\nNombre=1\nCamp=8\nROOM=" + rooms[1] +
                                          "\nAHCAMP=0\n");
  CloseKendroSituation();  // the level's own units script gives way to the test's
  lpUnitsAddIni = new cIniFile("..\\NIVEAUX\\TEST\\IN.ini", nullptr, 64);
  cLoadMission loader;
  // The groups each section made: the live groups not there before it.
  std::vector<bool> before(NB_WORLD_IDS);
  auto made = [&](const char* section) {
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id) before[id] = GetLiveGroup(id) != nullptr;
    EXPECT_TRUE(loader.CreateGroupFromScript(section)) << section;
    std::vector<GroupeDravonel*> out;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
      if (!before[id] && GetLiveGroup(id)) out.push_back(GetLiveGroup(id));
    return out;
  };
  const S_COUNTS start = Counts();
  const int32_t playerEnemies = player->IA_Observator->GetNbEnemiesInAnthill();
  const struct {
    const char* name;
    const char* section;
    size_t groups;
    int32_t enemies;        // more enemies in the computer camp's anthill
    int32_t playerEnemies;  // more in the player's
  } cases[] = {{"the player's, no wanted index", "mSoldateRousse1", 2, 2, 0},
               {"the player's, a wanted index", "mSoldateRousse2", 1, 1, 0},
               {"the camp's own", "mSoldateRousse3", 1, 0, 0},
               {"the computer's in the player's anthill", "mSoldateRousse4", 1, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<GroupeDravonel*> groups = made(c.section);
    ASSERT_EQ(groups.size(), c.groups);
    EXPECT_EQ(computer->IA_Observator->GetNbEnemiesInAnthill(), start.enemies + c.enemies);
    EXPECT_EQ(computer->IA_General_AH->iNbIntruders, start.intruders + c.enemies);
    EXPECT_EQ(player->IA_Observator->GetNbEnemiesInAnthill(), playerEnemies + c.playerEnemies);
    EXPECT_FALSE(Filed(-1));
    for (GroupeDravonel* g : groups) EXPECT_EQ(Filed(g->Id), c.enemies > 0);
    for (GroupeDravonel* g : groups) g->KillAllMembers();
    EXPECT_EQ(Counts(), start);
    EXPECT_EQ(player->IA_Observator->GetNbEnemiesInAnthill(), playerEnemies);
  }
}

}  // namespace
