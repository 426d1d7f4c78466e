// The script's conditions over camps, anthills, groups and other elements, and the
// kinds that re-arm an element, raise the success counter and end the mission.
#include <gtest/gtest.h>

#include <string>

#include "anthill/Anthill.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "mission/VodizoZcenario.h"
#include "render/CameraSarvek.h"
#include "render/S3DEngine.h"
#include "tests/support/EngineKernel.h"
#include "tests/world/GroupsFixture.h"
#include "tools/lib/SceText.h"
#include "world/CampCivilized.h"

namespace {

class ScenarioConditions : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    lpVodizoZcenarioList = &list;
    ResetStateMachine();
    PushState(STATE_SURFACE);
    bOpenMenusRequest = 0;
    a = Group(0, 100.0f, 200.0f);
    b = Group(0, 900.0f, 900.0f);
  }
  void TearDown() override {
    for (C_AH_ANTHILL* anthill : queened) anthill->lpQueenGroup = nullptr;
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    ResetStateMachine();
    bOpenMenusRequest = 0;
    GroupsFixture::TearDown();
  }
  // Loads the script; "A" and "B" stand for the two groups' world ids.
  void Script(std::string text) {
    for (size_t at; (at = text.find('A')) != std::string::npos;) text.replace(at, 1, std::to_string(a->GetId()));
    for (size_t at; (at = text.find('B')) != std::string::npos;) text.replace(at, 1, std::to_string(b->GetId()));
    list.Clear();
    ASSERT_EQ(list.LoadBytes(SceFromText(text), "COND.SCE"), 0);
  }
  // The state of the last element after `passes` updates of 50 ms.
  uint32_t After(int passes) {
    for (int i = 0; i < passes; ++i) list.Update(50);
    return list.lpScenariolist[list.iNbScenarii - 1]->m_dwEventState;
  }
  bool Done(int passes = 2) { return After(passes) == (SCENARIO_ACTIVATED | SCENARIO_DONE); }
  // A civilized camp of that kind and race, with its anthill.
  C_CAMP_CIVILIZED* Camp(int32_t kind, int32_t race) {
    const int32_t id = lpTheCamps->AddCamp(kind, race, 0, 0, -1, 0);
    EXPECT_NE(id, -1);
    return Civilized(id);
  }
  // Marks the anthill as holding a queen (only whether there is one is read).
  void GiveQueen(C_AH_ANTHILL* anthill) {
    ASSERT_NE(anthill, nullptr);
    anthill->lpQueenGroup = reinterpret_cast<GroupOfQueen*>(&queenMark);
    queened.push_back(anthill);
  }

  cVodizoZcenarioList list;
  GroupeDravonel* a = nullptr;
  GroupeDravonel* b = nullptr;
  int queenMark = 0;
  std::vector<C_AH_ANTHILL*> queened;
};

TEST_F(ScenarioConditions, GroupsKilledCountsAGroupGoneOrReplacedAtItsIdAsDead) {
  struct Case {
    const char* name;
    const char* ids;
    bool replaceA;  // a new group takes A's world id after firing
    bool done;
  } cases[] = {
      {"no entry", "-1 -1 -1 -1", false, true},
      {"both alive", "A B -1 -1", false, false},
      {"A replaced at its id", "A -1 -1 -1", true, true},
      {"A replaced, B alive", "A B -1 -1", true, false},
      {"missing at firing", "8000 -1 -1 -1", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t unique = a->iUniqueId;
    Script(std::string("17 -1 0 0 0 ") + c.ids + "\n");
    EXPECT_EQ(After(1), SCENARIO_ACTIVATED);
    if (c.replaceA) a->iUniqueId = unique + 100000;
    EXPECT_EQ(Done(1), c.done);
    a->iUniqueId = unique;
  }
}

TEST_F(ScenarioConditions, ElementStatesTakeAMissingElementAsNeitherActivatedNorDone) {
  struct Case {
    int type;
    uint32_t first, second;  // states of elements 10 and 11
    const char* ids;
    bool done;
  } cases[] = {
      {24, 1, 3, "10 11 -1 -1", true},  {24, 1, 0, "10 11 -1 -1", false}, {24, 1, 1, "10 77 -1 -1", false},
      {25, 0, 0, "10 11 77 -1", true},  {25, 0, 1, "10 11 -1 -1", false}, {26, 3, 3, "10 11 -1 -1", true},
      {26, 3, 1, "10 11 -1 -1", false}, {26, 3, 3, "10 77 -1 -1", false}, {27, 1, 0, "10 11 77 -1", true},
      {27, 2, 0, "10 11 -1 -1", false}, {24, 0, 0, "-1 -1 -1 -1", true},  {27, 3, 3, "-1 -1 -1 -1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.ids + " " + std::to_string(c.first) + "," + std::to_string(c.second));
    // Two elements that keep the state they are given (waiting far longer than the
    // test, or activated on a group that never comes), then the condition.
    const std::string keeps = " -1 999999 0 1X 8000 0.0 1.0 1.0 0.0\n";
    std::string script = "29" + keeps + "29" + keeps;
    script.replace(script.find('X'), 1, "0");
    script.replace(script.find('X'), 1, "1");
    Script(script + std::to_string(c.type) + " -1 0 0 12 " + c.ids + "\n");
    list.lpScenariolist[0]->m_dwEventState = c.first;
    list.lpScenariolist[1]->m_dwEventState = c.second;
    // An element stored as done is skipped; one stored as activated finishes and ends
    // a pass: give the condition enough passes.
    EXPECT_EQ(Done(4), c.done);
  }
}

std::vector<std::string>* traced = nullptr;

TEST_F(ScenarioConditions, TheLoaderNamesEachIdThatNoElementHas) {
  std::vector<std::string> lines;
  traced = &lines;
  const TRACE_HOOK old = SetTraceHook([](const char* text) { traced->emplace_back(text); });
  Script("22 -1 0 0 10\n26 -1 0 0 11 10 55 -1 -1\n37 -1 0 0 12 66\n");
  SetTraceHook(old);
  int named = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(" 10 "), std::string::npos) << line;
    named += line.find("element 55") != std::string::npos || line.find("element 66") != std::string::npos;
  }
  EXPECT_EQ(named, 2);
}

TEST_F(ScenarioConditions, TheRectangleHoldsOnlyOnTheSurfaceView) {
  struct Case {
    const char* line;
    int state;
    bool done;
  } cases[] = {
      {"29 -1 0 0 0 A 100.0 150.0 250.0 200.0", STATE_SURFACE, true},  // on the edges
      {"29 -1 0 0 0 A 100.0 150.0 250.0 200.0", STATE_ANTHILL, false},
      {"29 -1 0 0 0 A 101.0 150.0 250.0 200.0", STATE_SURFACE, false},
      {"29 -1 0 0 0 8000 0.0 9000.0 9000.0 0.0", STATE_SURFACE, false},  // no group
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetStateMachine();
    PushState(c.state);
    Script(std::string(c.line) + "\n");
    EXPECT_EQ(Done(), c.done);
  }
}

TEST_F(ScenarioConditions, TheBlockHoldsWhenTheSurfaceViewLooksAtIt) {
  // The outdoor camera needs the engine's scene.
  StartEngineKernelAsTheProgramDoes();
  lpS3DEngine = new S3DEngine;
  InitPackCamera();
  lpCameraSarvek->Target.x = 349.0f;  // (349 + 50) x 0.01 = 3.99: block 3
  lpCameraSarvek->Target.y = 150.0f;  // block 2
  const struct {
    const char* line;
    int state;
    bool done;
  } cases[] = {
      {"28 -1 0 0 0 3 2", STATE_SURFACE, true},
      {"28 -1 0 0 0 4 2", STATE_SURFACE, false},
      {"28 -1 0 0 0 3 1", STATE_SURFACE, false},
      {"28 -1 0 0 0 3 2", STATE_ANTHILL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ResetStateMachine();
    PushState(c.state);
    Script(std::string(c.line) + "\n");
    EXPECT_EQ(Done(), c.done);
  }
  ClosePackCamera();
  delete lpS3DEngine;
  lpS3DEngine = nullptr;
  V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(ScenarioConditions, EndObjectiveRearmsTheElementItNames) {
  // Element 10 fires at once and is done at the next pass; 11 re-arms it after that.
  Script("22 -1 -1 0 10\n37 10 0 0 11 10\n");
  list.Update(50);
  list.Update(50);
  EXPECT_EQ(list.lpScenariolist[0]->m_dwEventState, SCENARIO_ACTIVATED | SCENARIO_DONE);
  list.Update(50);  // 11 fires: 10 is waiting again, its delay already spent
  EXPECT_EQ(list.lpScenariolist[0]->m_dwEventState, 0u);
  EXPECT_EQ(list.lpScenariolist[0]->m_lTimeBeforeActivate, -1);
  // Naming itself, it sets its own state back as it fires: it fires again at every
  // pass and is never done.
  Script("37 -1 0 0 5 5\n");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(After(1), 0u);
  // A missing element: nothing to re-arm, done at the next pass.
  Script("37 -1 0 0 5 66\n");
  EXPECT_TRUE(Done());
}

TEST_F(ScenarioConditions, EndLevelOpensTheVictoryOrDefeatPageAtTheUpdateAfterFiring) {
  for (const auto& [victory, page] : {std::pair{1, &VictoryPage}, std::pair{0, &DefeatPage}}) {
    SCOPED_TRACE(victory);
    bOpenMenusRequest = 0;
    iNextPage = -1;
    Script("38 -1 0 0 0 " + std::to_string(victory) + "\n");
    After(1);
    EXPECT_EQ(bOpenMenusRequest, 0) << "not when it fires";
    EXPECT_TRUE(Done(1));
    EXPECT_EQ(bOpenMenusRequest, 1);
    EXPECT_EQ(iNextPage, *page);
  }
}

TEST_F(ScenarioConditions, IncreaseSuccessCapsTheCounterAt100AndHasNoFloor) {
  const struct {
    int32_t counter, percent, result;
  } cases[] = {{70, 60, 100}, {10, -20, -10}, {0, 40, 40}, {50, INT32_MAX, 100}, {-10, INT32_MIN, INT32_MIN}};
  for (const auto& c : cases) {
    Script("51 -1 0 0 0 " + std::to_string(c.percent) + "\n");
    list.iMissionPercentSuccessCounter = c.counter;
    After(1);
    EXPECT_EQ(list.iMissionPercentSuccessCounter, c.counter) << "not when it fires";
    EXPECT_TRUE(Done(1));
    EXPECT_EQ(list.iMissionPercentSuccessCounter, c.result);
  }
}

TEST_F(ScenarioConditions, StocksAndYears) {
  C_CAMP_CIVILIZED* player = Camp(CAMP_HUMAN, 5);
  ASSERT_EQ(player->iCamp, CampJoueur);
  C_AH_ANTHILL* anthill = player->GetAnthill();
  ASSERT_NE(anthill, nullptr);
  anthill->TotalFoodStock = 300;
  anthill->TotalMiellatStock = 200;
  anthill->TotalMaterialsSamples = 40;  // 400 materials
  const struct {
    const char* line;
    bool done;
  } cases[] = {
      {"39 -1 0 0 0 500", true}, {"39 -1 0 0 0 501", false}, {"40 -1 0 0 0 400", true}, {"40 -1 0 0 0 401", false},
      {"41 -1 0 0 0 0", true},   {"41 -1 0 0 0 -1", false},  {"41 -1 0 0 0 1", false},  {"46 -1 0 0 0 7", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Script(std::string(c.line) + "\n");
    EXPECT_EQ(Done(), c.done);
  }
}

TEST_F(ScenarioConditions, QueensAndRaces) {
  C_CAMP_CIVILIZED* player = Camp(CAMP_HUMAN, 5);
  C_CAMP_CIVILIZED* enemy = Camp(CAMP_COMPUTER, 4);
  C_CAMP_CIVILIZED* ally = Camp(CAMP_COMPUTER, 3);
  lpTheCamps->MakeAllies(ally->iCamp, CampJoueur);
  GiveQueen(player->GetAnthill());
  GiveQueen(ally->GetAnthill());
  // Allies' and the player's queens do not count.
  Script("42 -1 0 0 0\n");
  EXPECT_TRUE(Done());
  GiveQueen(enemy->GetAnthill());
  Script("42 -1 0 0 0\n");
  EXPECT_FALSE(Done());

  // Race 4: the enemy has a queen; race 2: no camp at all.
  Script("43 -1 0 0 0 4\n");
  EXPECT_FALSE(Done());
  Script("43 -1 0 0 0 2\n");
  EXPECT_TRUE(Done());
  enemy->GetAnthill()->lpQueenGroup = nullptr;
  Script("43 -1 0 0 0 4\n");
  EXPECT_TRUE(Done());
  WorldIdList_add(enemy->lpFightersList, a->GetId());
  Script("43 -1 0 0 0 4\n");
  EXPECT_FALSE(Done()) << "fighters left";
}

TEST_F(ScenarioConditions, ARaceCampWithoutAnthillCountsAsQueenless) {
  // The camp is made while there is no anthills module: it gets no anthill.
  C_AH_THE_ANTHILLS* anthills = lpTheAnthills;
  lpTheAnthills = nullptr;
  C_CAMP_CIVILIZED* enemy = Camp(CAMP_COMPUTER, 4);
  lpTheAnthills = anthills;
  ASSERT_EQ(enemy->GetAnthill(), nullptr);
  Script("43 -1 0 0 0 4\n");
  EXPECT_TRUE(Done());
}

TEST_F(ScenarioConditions, FighterListsSkipEntriesWithoutAGroup) {
  C_CAMP_CIVILIZED* player = Camp(CAMP_HUMAN, 5);
  C_CAMP_CIVILIZED* bees = Camp(CAMP_COMPUTER, 0);
  C_CAMP_CIVILIZED* weavers = Camp(CAMP_COMPUTER, 7);
  // A stale entry first: the walk goes on past it.
  WorldIdList_add(player->lpFightersList, 8000);
  WorldIdList_add(player->lpFightersList, a->GetId());
  WorldIdList_add(player->lpFightersList, b->GetId());
  a->iSituation = bees->iCamp + 1;
  b->iSituation = weavers->iCamp + 1;
  const struct {
    const char* line;
    bool done;
  } warriors[] = {{"48 -1 0 0 0 1", true}, {"48 -1 0 0 0 2", false}, {"48 -1 0 0 0 0", true}};
  for (const auto& c : warriors) {
    SCOPED_TRACE(c.line);
    Script(std::string(c.line) + "\n");
    EXPECT_EQ(Done(), c.done);
  }
  // Princess groups of race 0 among the bees' fighters, behind a stale entry.
  WorldIdList_add(bees->lpFightersList, 8000);
  WorldIdList_add(bees->lpFightersList, b->GetId());
  Script("52 -1 0 0 0 0\n");
  EXPECT_TRUE(Done()) << "no princess class among them";
  b->iClassIndex = 32;
  Script("52 -1 0 0 0 0\n");
  EXPECT_FALSE(Done());
  Script("52 -1 0 0 0 6\n");
  EXPECT_TRUE(Done()) << "no camp of the race";
}

TEST_F(ScenarioConditions, ZonesPrincessesAndArmies) {
  C_CAMP_CIVILIZED* player = Camp(CAMP_HUMAN, 5);
  C_CAMP_CIVILIZED* ally = Camp(CAMP_COMPUTER, 3);
  C_CAMP_CIVILIZED* enemy = Camp(CAMP_COMPUTER, 4);
  lpTheCamps->MakeAllies(CampJoueur, ally->iCamp);
  player->ControlledZoneIds = {1, 2};
  ally->ControlledZoneIds = {3};
  enemy->ControlledZoneIds = {4, 5, 6};
  Script("44 -1 0 0 0 3\n");
  EXPECT_TRUE(Done());
  Script("44 -1 0 0 0 4\n");
  EXPECT_FALSE(Done());

  Script("45 -1 0 0 0\n");
  EXPECT_FALSE(Done());
  const int32_t slot = player->lpListOfIDOfPrincesses->InsertElement();
  *player->lpListOfIDOfPrincesses->C_SLOTLIST_GetPointeurOnSlot(slot) = a->GetId();
  a->SetKindFlag(KIND_PRINCESS);
  Script("45 -1 0 0 0\n");
  EXPECT_EQ(Done(), player->GetPrincessGroupCount() > 0);

  // Nobody else has fighters: met at once (own >= ratio x 0).
  Script("47 -1 0 0 0 2.0\n");
  EXPECT_TRUE(Done());
}

TEST_F(ScenarioConditions, RoadsAreReadUnderTheGroupsCentre) {
  Niveau* grid = sol->lpNiveau;
  grid->SetCellKind(1, 2, 182);  // a road along the block's far edge
  grid->SetCellKind(3, 2, 180);
  grid->SetCellKind(15, 2, 181);
  grid->SetCellKind(0, 3, 180);  // where column 16 of row 2 would wrap to
  const struct {
    float x, y;
    bool done;
  } cases[] = {
      {129.5f, 200.0f, false},                           // 79 units into block 1
      {130.0f, 200.0f, true},                            // 80 units in
      {300.0f, 160.0f, true},   {250.0f, 200.0f, true},  // the straight road, from its near edge
      {249.9f, 200.0f, false},                           // still block 2: plain ground
      {1600.0f, 200.0f, false},                          // column 16: off the grid, no road (nor the next row's cell)
      {-300.0f, 200.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    a->Barycentre[0] = c.x;
    a->Barycentre[1] = c.y;
    Script("49 -1 0 0 0 A\n");
    EXPECT_EQ(Done(), c.done);
  }
  Script("49 -1 0 0 0 8000\n");
  EXPECT_FALSE(Done()) << "no group";
}

}  // namespace
