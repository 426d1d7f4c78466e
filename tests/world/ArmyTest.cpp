#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "sound/SoundKernel.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/world/WorldFixture.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/TheCamps.h"

namespace {

// The army manager of a running mission, with an interface that records the icons and
// keeps a selection, so that armies get their icons and the player's requests have a
// selection to read.
class ArmyTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    InitPackArmee();
    lpSoundKernel = &sound;
    Log();
  }
  void TearDown() override {
    ClosePackArmee();
    lpSoundKernel = nullptr;
    WorldFixture::TearDown();
  }

  // A group of the player's camp standing at a point, with its flying icon.
  TestGroup* Group(int kind, float x = 0.0f, float y = 0.0f, float walking = 5.0f, int camp = 0) {
    TestGroup* group = NewGroup(-1, camp);
    group->SetKindFlag(KIND_GROUP);
    group->SetKindFlag(kind);
    group->iSituation = 0;
    group->Position[0] = x;
    group->Position[1] = y;
    group->fWalkingSpeed = walking;
    group->CreateIcon(0);
    return group;
  }
  TestGroup* Fighter(float x = 0.0f, float y = 0.0f, float walking = 5.0f, int camp = 0) {
    return Group(KIND_FIGHTERS, x, y, walking, camp);
  }

  void Select(std::initializer_list<const ObjetMonde*> objects) {
    ui.ClearSelection();
    for (const ObjetMonde* o : objects) ui.SelectIcon(o->lpIcon);
  }
  // What the interface was told of an object's icon.
  cRecordingPlayerIcons::Icon& IconOf(const ObjetMonde* object) {
    cRecordingPlayerIcons::Icon* icon = ui.Find(object->lpIcon);
    EXPECT_NE(icon, nullptr);
    static cRecordingPlayerIcons::Icon none;
    return icon ? *icon : none;
  }
  bool Selected(const ObjetMonde* object) { return ui.IsIconSelected(object->lpIcon); }
  // The object first in the interface's selection.
  ObjetMonde* FirstSelected() {
    const std::vector<int32_t> ids = ui.SelectedObjectIds();
    return ids.empty() ? nullptr : GetObjetMonde(ids.front());
  }
  static void Step() { lpArmeeManager->Update(); }
  static ArmeeDravonel* Newest() { return lpArmeeManager->GetFirstArmy(); }
  static int Armies() {
    int n = 0;
    for (ArmeeDravonel* a = lpArmeeManager->GetFirstArmy(); a; a = a->lpNextArmy) ++n;
    return n;
  }
  static std::vector<int32_t> Members(const ArmeeDravonel* army) {
    return {army->TabGroupID.begin(), army->TabGroupID.begin() + army->NbGroup};
  }
  // An army of the groups, made as the interface's army button makes it.
  ArmeeDravonel* Bind(std::initializer_list<const ObjetMonde*> groups) {
    Select(groups);
    lpArmeeManager->PostRequest(ArmeeManager::REQUEST_MAKE, 0);
    Step();
    return Newest();
  }
  // The group's current order: idle (code 9 at level 0) or the army's order.
  static void SetIdle(GroupeDravonel* group, bool idle) {
    group->Actions[LEVEL_IDLE].code = ORDER_IDLE;
    group->iCurrentAction = idle ? LEVEL_IDLE : LEVEL_ARMY;
  }

  cInstalled<cRecordingPlayerIcons> ui;
  cSoundKernel sound;
};

TEST_F(ArmyTest, ThePlayersRequestBuildsFromTheSelectedFighterGroupsOrDissolvesSelectedArmies) {
  TestGroup* a = Fighter(100.0f, 200.0f);
  TestGroup* b = Fighter(300.0f, 400.0f);
  TestGroup* worker = Group(KIND_WORKERS);
  ArmeeDravonel* army = Bind({a, worker, b});
  ASSERT_EQ(Armies(), 1);
  EXPECT_EQ(Members(army), (std::vector<int32_t>{a->Id, b->Id}));
  EXPECT_EQ(a->iArmyID, army->Id);
  EXPECT_EQ(worker->iArmyID, WORLD_ID_NONE);
  // The player's army takes the lowest free number and its icon, and stands where its
  // first group stands.
  EXPECT_EQ(army->numero, 0);
  ASSERT_NE(army->lpIcon, nullptr);
  EXPECT_EQ(army->GetIconType(), 3);
  EXPECT_FLOAT_EQ(army->vCurrentPos[0], 100.0f);
  EXPECT_FLOAT_EQ(army->vCurrentPos[1], 200.0f);
  // Its icon alone is selected and stands for its groups'.
  EXPECT_EQ(ui.SelectionCount(), 1);
  EXPECT_TRUE(Selected(army));
  for (TestGroup* g : {a, b}) {
    EXPECT_TRUE(IconOf(g).armyMember);
    EXPECT_FALSE(Selected(g));
  }
  EXPECT_EQ(lpArmeeManager->AnyArmyIconFlagged(), 0);

  // One selected group builds nothing.
  TestGroup* c = Fighter();
  Bind({c});
  EXPECT_EQ(Armies(), 1);
  EXPECT_EQ(c->iArmyID, WORLD_ID_NONE);

  // A selection holding an army dissolves it, whatever else it holds; its groups are
  // selected again.
  Select({army, c});
  lpArmeeManager->PostRequest(ArmeeManager::REQUEST_MAKE, 0);
  Step();
  EXPECT_EQ(Armies(), 0);
  EXPECT_EQ(lpArmeeManager->dwUsedNumbers, 0u);
  for (TestGroup* g : {a, b}) {
    EXPECT_EQ(g->iArmyID, WORLD_ID_NONE);
    EXPECT_FALSE(IconOf(g).armyMember);
    EXPECT_TRUE(Selected(g));
  }
  EXPECT_EQ(lpArmeeManager->AnyArmyIconFlagged(), -1);
}

TEST_F(ArmyTest, ANewArmyTakesItsGroupsCampAndOnlyThePlayersIsSelected) {
  // Camp 0 is the computer's here: an army built for it is its groups' camp's,
  // whatever the camp of a new army happens to be before its groups join.
  CampJoueur = 3;
  const int32_t theirs[] = {Fighter(0, 0, 5, 0)->Id, Fighter(0, 0, 5, 0)->Id};
  lpArmeeManager->BuildArmy(ArmeeDravonel::NUMBER_NONE, 2, theirs);
  EXPECT_EQ(Newest()->Camp, 0);
  const int32_t ours[] = {Fighter(0, 0, 5, 3)->Id, Fighter(0, 0, 5, 3)->Id};
  lpArmeeManager->BuildArmy(ArmeeDravonel::NUMBER_NONE, 2, ours);
  EXPECT_EQ(Newest()->Camp, 3);
  // Another camp's army leaves the player's selection alone.
  EXPECT_TRUE(Selected(Newest()));
  EXPECT_FALSE(Selected(Newest()->lpNextArmy));
  CampJoueur = 0;
}

// The player's request acts on the player's own: an allied group a band caught stays
// out of the army (which would otherwise take the camp of its last group and command
// the player's groups under another camp), and an allied army is not dissolved.
TEST_F(ArmyTest, ThePlayersRequestLeavesOtherCampsGroupsAndArmiesAlone) {
  TestGroup* a = Fighter();
  TestGroup* b = Fighter();
  TestGroup* ally = Fighter(0, 0, 5, 2);
  ArmeeDravonel* army = Bind({a, b, ally});
  ASSERT_EQ(Armies(), 1);
  EXPECT_EQ(army->Camp, CampJoueur);
  EXPECT_EQ(Members(army), (std::vector<int32_t>{a->Id, b->Id}));
  EXPECT_EQ(ally->iArmyID, WORLD_ID_NONE);

  const int32_t theirs[] = {ally->Id, Fighter(0, 0, 5, 2)->Id};
  lpArmeeManager->BuildArmy(ArmeeDravonel::NUMBER_NONE, 2, theirs);
  ArmeeDravonel* allied = Newest();
  ASSERT_EQ(allied->Camp, 2);
  Select({allied, army});
  lpArmeeManager->PostRequest(ArmeeManager::REQUEST_MAKE, 0);
  Step();
  EXPECT_EQ(Armies(), 1);
  EXPECT_EQ(Newest(), allied);
  EXPECT_EQ(ally->iArmyID, allied->Id);
  EXPECT_EQ(a->iArmyID, WORLD_ID_NONE);
}

TEST_F(ArmyTest, NumbersAreTheLowestFreeAndNineAtMost) {
  ArmeeManager& m = *lpArmeeManager;
  std::vector<ArmeeDravonel*> made;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(m.CreateArmy(true));
    made.push_back(Newest());
  }
  EXPECT_EQ(made[0]->numero, 0);
  EXPECT_EQ(made[2]->numero, 2);
  m.DeleteArmy(made[1]);
  ASSERT_TRUE(m.CreateArmy(true));
  EXPECT_EQ(Newest()->numero, 1);

  struct Case {
    int32_t asked;
    bool made;
    int32_t number;
  } cases[] = {
      {4, true, 4},    // free
      {4, true, 3},    // taken: the lowest free
      {9, false, -1},  // no such number
      {-1, false, -1}, {0xffff, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const int before = Armies();
    EXPECT_EQ(m.CreateArmyNumber(c.asked), c.made);
    EXPECT_EQ(Armies(), before + (c.made ? 1 : 0));
    if (c.made) {
      EXPECT_EQ(Newest()->numero, c.number);
    }
  }
  // 0..4 are taken: four more, then a tenth fails and makes no army.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(m.CreateArmy(true));
  EXPECT_EQ(m.dwUsedNumbers, 0x1ffu);
  EXPECT_FALSE(m.CreateArmy(true));
  EXPECT_EQ(Armies(), 9);
  // Unnumbered armies (the computer players') have no number, no icon and no limit.
  ASSERT_TRUE(m.CreateArmy(false));
  EXPECT_EQ(Newest()->numero, 0xffff);
  EXPECT_EQ(Newest()->lpIcon, nullptr);
  // An army that is not in the list is left alone.
  ArmeeDravonel* stray = NewArmy();
  m.DeleteArmy(stray);
  EXPECT_EQ(Armies(), 10);
  EXPECT_EQ(GetArmyFromWorldId(stray->Id), stray);
  delete stray;
}

TEST_F(ArmyTest, AGroupJoiningAnotherArmyLeavesItsFirstAndAnArmyOfOneGoesAtTheNextStep) {
  TestGroup* a = Fighter();
  TestGroup* b = Fighter();
  TestGroup* c = Fighter();
  TestGroup* d = Fighter();
  ArmeeDravonel* first = Bind({a, b});
  ArmeeDravonel* second = Bind({c, d});
  const int32_t firstId = first->Id;
  second->AddGroup(b->Id);
  EXPECT_EQ(b->iArmyID, second->Id);
  EXPECT_EQ(Members(first), std::vector<int32_t>{a->Id});
  EXPECT_EQ(Members(second), (std::vector<int32_t>{c->Id, d->Id, b->Id}));
  EXPECT_EQ(GetArmyFromWorldId(firstId), first) << "until the next step";
  Step();
  EXPECT_EQ(GetArmyFromWorldId(firstId), nullptr);
  EXPECT_EQ(Armies(), 1);
  EXPECT_EQ(a->iArmyID, WORLD_ID_NONE);
  EXPECT_FALSE(IconOf(a).armyMember);
  EXPECT_EQ(lpArmeeManager->dwUsedNumbers, 1u << second->numero);
}

TEST_F(ArmyTest, TheArmyForgetsItsOrderOnlyAStepAfterItWasGivenAndOnceAllGroupsAreIdle) {
  TestGroup* a = Fighter();
  TestGroup* b = Fighter();
  ArmeeDravonel* army = Bind({a, b});
  army->DoMove(500.0f, 600.0f);
  EXPECT_EQ(army->StatusCapitaine, ArmeeDravonel::STATUS_MOVE);
  SetIdle(a, true);
  SetIdle(b, true);
  Step();
  EXPECT_EQ(army->StatusCapitaine, ArmeeDravonel::STATUS_MOVE) << "the step after the order";
  SetIdle(b, false);
  Step();
  EXPECT_EQ(army->StatusCapitaine, ArmeeDravonel::STATUS_MOVE) << "one group still moves";
  SetIdle(b, true);
  Step();
  EXPECT_EQ(army->StatusCapitaine, ArmeeDravonel::STATUS_STOP);
}

TEST_F(ArmyTest, EveryGroupTakesTheArmysOrderAtTheArmiesLevel) {
  struct Case {
    const char* name;
    void (*give)(ArmeeDravonel*);
    int32_t status, code;
    float a, b;
    uint8_t c, autoReact, avoid;
  } cases[] = {
      {"move", [](ArmeeDravonel* x) { x->OrderMove(500, 600); }, 1, ORDER_MOVE, 500, 600, 0, 0, 1},
      {"attack", [](ArmeeDravonel* x) { x->OrderAttack(77, 1); }, 2, ORDER_ATTACK, 77, 3, 1, 1, 1},
      {"patrol", [](ArmeeDravonel* x) { x->OrderPatrol(10, 20); }, 9, ORDER_PATROL, 10, 20, 0, 0, 1},
      {"hold", [](ArmeeDravonel* x) { x->Order7(30, 40); }, 11, ORDER_HOLD, 30, 40, 0, 0, 1},
      {"stop", [](ArmeeDravonel* x) { x->OrderStop(); }, 0, ORDER_IDLE, 0, 0, 0, 0, 0},
  };
  TestGroup* a = Fighter();
  TestGroup* b = Fighter();
  ArmeeDravonel* army = Bind({a, b});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    army->StatusCapitaine = -1;
    army->bAutoReact = 9;
    army->bAvoidFirstIsActionGotoDone = 0;
    for (TestGroup* g : {a, b}) {
      g->ClearAllCodedActions();
      IconOf(g).armyMember = false;
      ui.SelectIcon(g->lpIcon);
    }
    c.give(army);
    EXPECT_EQ(army->StatusCapitaine, c.status);
    EXPECT_EQ(army->bAutoReact, c.autoReact);
    EXPECT_EQ(army->bAvoidFirstIsActionGotoDone, c.avoid);
    for (TestGroup* g : {a, b}) {
      const cCodedAction& order = g->Actions[LEVEL_ARMY];
      EXPECT_EQ(order.code, c.code);
      EXPECT_FLOAT_EQ(order.a, c.a);
      EXPECT_FLOAT_EQ(order.b, c.b);
      EXPECT_EQ(order.c, c.c);
      // The army's icon stands for the groups': theirs are hidden and forgotten.
      EXPECT_TRUE(IconOf(g).armyMember);
      EXPECT_FALSE(Selected(g));
    }
  }
  // An army without groups is left as it was.
  ArmeeDravonel* empty = NewArmy();
  empty->OrderMove(1, 2);
  EXPECT_EQ(empty->StatusCapitaine, 0);
  EXPECT_EQ(empty->bAvoidFirstIsActionGotoDone, 0);
  delete empty;
}

TEST_F(ArmyTest, InANetworkGameOrdersAndChangesTravelAndChangeNothingHere) {
  TestGroup* a = Fighter();
  TestGroup* b = Fighter();
  ArmeeDravonel* army = Bind({a, b});
  StartNetworkGame();
  army->OrderMove(500.0f, 600.0f);
  army->OrderStop();
  EXPECT_EQ(army->StatusCapitaine, 0);
  EXPECT_TRUE(a->Actions[LEVEL_ARMY].IsEmpty());
  // The patrol that arrives carries the sender's wander centre and radius.
  army->DoPatrol(10.0f, 20.0f, 30.0f, 40.0f, 50.0f);
  for (TestGroup* g : {a, b}) {
    EXPECT_FLOAT_EQ(g->WanderCentre[0], 30.0f);
    EXPECT_FLOAT_EQ(g->WanderCentre[1], 40.0f);
    EXPECT_FLOAT_EQ(g->fWanderRadius, 50.0f);
    EXPECT_EQ(g->Actions[LEVEL_ARMY].code, ORDER_PATROL);
  }
  // Dissolving goes out as a message too: the army stays until it comes back.
  Select({army});
  lpArmeeManager->MakeArmyFromSelection(ArmeeDravonel::NUMBER_NONE);
  EXPECT_EQ(Armies(), 1);
}

TEST_F(ArmyTest, TheArmyMovesAtItsSlowestGroupsPaceAndFollowsItsGroups) {
  TestGroup* slow = Fighter(0.0f, 0.0f, 3.0f);
  TestGroup* fast = Fighter(100.0f, 0.0f, 8.0f);
  TestGroup* flyer = Fighter(200.0f, 0.0f, 1.0f);
  flyer->bAirborne = 1;
  flyer->fFlyingSpeed = 12.0f;
  TestGroup* last = Fighter(600.0f, 300.0f, 2.0f);
  ArmeeDravonel* army = Bind({slow, fast, flyer, last});
  EXPECT_FLOAT_EQ(army->VitesseDuGroupeLePlusLentSol, 2.0f);
  EXPECT_FLOAT_EQ(army->VitesseDuGroupeLePlusLentVol, 12.0f);
  EXPECT_FLOAT_EQ(fast->GetSpeed(), 2.0f);
  EXPECT_FLOAT_EQ(flyer->GetSpeed(), 12.0f);
  // Removing the last listed group leaves the pace and the centre of the others.
  army->RemoveGroup(last->Id);
  EXPECT_FLOAT_EQ(army->VitesseDuGroupeLePlusLentSol, 3.0f);
  EXPECT_FLOAT_EQ(fast->GetSpeed(), 3.0f);
  EXPECT_FLOAT_EQ(army->XCapitaine, 100.0f);
  EXPECT_FLOAT_EQ(army->YCapitaine, 0.0f);
  EXPECT_EQ(last->iArmyID, WORLD_ID_NONE);
  // Without flyers the flying pace is back to its start.
  army->RemoveGroup(flyer->Id);
  EXPECT_FLOAT_EQ(army->VitesseDuGroupeLePlusLentVol, 100.0f);
  // Each step the army stands where its first group stands.
  slow->Position[0] = 50.0f;
  slow->Position[1] = 70.0f;
  Step();
  EXPECT_FLOAT_EQ(army->XCapitaine, 50.0f);
  EXPECT_FLOAT_EQ(army->vCurrentPos[1], 70.0f);
  // A group whose army is gone walks at its own pace again.
  const int32_t id = army->Id;
  lpArmeeManager->DeleteArmy(army);
  EXPECT_EQ(GetArmyFromWorldId(id), nullptr);
  EXPECT_EQ(fast->iArmyID, WORLD_ID_NONE);
  EXPECT_FLOAT_EQ(fast->GetSpeed(), 0.0f) << "no leader";
}

TEST_F(ArmyTest, RequestsWaitForTheNextStepFourAtMost) {
  ArmeeManager& m = *lpArmeeManager;
  for (int n = 0; n < 4; ++n) {
    ASSERT_TRUE(m.CreateArmy(true));
    Newest()->AddGroup(Fighter()->Id);
    Newest()->AddGroup(Fighter()->Id);
  }
  ArmeeDravonel *one = nullptr, *three = nullptr;
  for (ArmeeDravonel* a = m.GetFirstArmy(); a; a = a->lpNextArmy) {
    if (a->numero == 1) one = a;
    if (a->numero == 3) three = a;
  }
  ASSERT_NE(three, nullptr);
  ASSERT_NE(one, nullptr);
  // A key posts its code: army n answers n + 29.
  m.PostRequest(ArmeeManager::REQUEST_SELECT, 32);
  EXPECT_EQ(ui.SelectionCount(), 0) << "not before the step";
  for (int i = 0; i < 3; ++i) m.PostRequest(ArmeeManager::REQUEST_SELECT, 30);
  m.PostRequest(ArmeeManager::REQUEST_SELECT, 31);  // all four slots are taken: dropped
  for (int i = 0; i < ArmeeManager::NB_REQUESTS; ++i) EXPECT_EQ(m.RequestParameter[i], i == 0 ? 32 : 30);
  Step();
  // The requests ran in their order: army 3, then army 1.
  ASSERT_EQ(ui.SelectionCount(), 1);
  EXPECT_EQ(FirstSelected(), one);
  for (int i = 0; i < ArmeeManager::NB_REQUESTS; ++i) EXPECT_EQ(m.RequestKind[i], ArmeeManager::REQUEST_EMPTY);
  m.PostRequest(ArmeeManager::REQUEST_SELECT, 32);
  Step();
  ASSERT_EQ(ui.SelectionCount(), 1);
  EXPECT_EQ(FirstSelected(), three);
  // A key with no army, and a kind that means nothing, change nothing.
  m.PostRequest(ArmeeManager::REQUEST_SELECT, 37);
  m.PostRequest(7, 0);
  Step();
  EXPECT_EQ(FirstSelected(), three);
}

TEST_F(ArmyTest, IdsThatNameNoFighterGroupOrNoArmyAreSkipped) {
  TestGroup* a = Fighter();
  TestGroup* b = Fighter();
  TestGroup* worker = Group(KIND_WORKERS);
  ArmeeDravonel* army = Bind({a, b});
  const int32_t unused = NB_WORLD_IDS - 2;
  ASSERT_EQ(GetObjetMonde(unused), nullptr);
  const int32_t wild[] = {-1, -100000, NB_WORLD_IDS, WORLD_ID_TARGET_LIST, 0x7fffffff, unused, worker->Id, army->Id};
  const int before = Armies();
  lpArmeeManager->BuildArmy(ArmeeDravonel::NUMBER_NONE, 8, wild);
  EXPECT_EQ(Armies(), before);
  lpArmeeManager->BuildArmy(ArmeeDravonel::NUMBER_NONE, 0, wild);
  lpArmeeManager->BuildArmy(ArmeeDravonel::NUMBER_NONE, -3, wild);
  lpArmeeManager->BuildArmy(ArmeeDravonel::NUMBER_NONE, 2, nullptr);
  EXPECT_EQ(Armies(), before);
  // Only the army among them is dissolved.
  lpArmeeManager->DissolveArmies(8, wild);
  EXPECT_EQ(Armies(), 0);
  EXPECT_EQ(worker->iArmyID, WORLD_ID_NONE);
  // An army takes no id that names no group.
  ASSERT_TRUE(lpArmeeManager->CreateArmy(false));
  for (int32_t id : wild) Newest()->AddGroup(id);
  EXPECT_EQ(Members(Newest()), std::vector<int32_t>{worker->Id});
}

TEST_F(ArmyTest, TheIdArrayGrowsByEight) {
  ASSERT_TRUE(lpArmeeManager->CreateArmy(false));
  ArmeeDravonel* army = Newest();
  std::vector<int32_t> ids;
  for (int i = 0; i < 17; ++i) {
    ids.push_back(Fighter()->Id);
    army->AddGroup(ids.back());
    EXPECT_EQ(army->TabGroupID.size() % 8, 0u);
    EXPECT_GE(army->TabGroupID.size(), static_cast<size_t>(i + 1));
  }
  EXPECT_EQ(army->TabGroupID.size(), 24u);
  EXPECT_EQ(Members(army), ids);
  // A group that goes away leaves its army.
  delete GetGroupFromWorldId(ids[3]);
  EXPECT_EQ(army->NbGroup, 16);
  EXPECT_EQ(army->GetGroup(3)->Id, ids[4]);
}

TEST_F(ArmyTest, TheMissionsCloseReleasesEveryGroupAndTheMarkerBoundToAnArmy) {
  std::vector<std::string> traces;
  static std::vector<std::string>* sink;
  sink = &traces;
  TRACE_HOOK old = SetTraceHook([](const char* text) { sink->push_back(text); });
  ClosePackArmee();
  InitPackArmee();
  TestGroup* a = Fighter();
  TestGroup* b = Fighter();
  ArmeeDravonel* army = Bind({a, b});
  army->DoMove(1.0f, 2.0f);
  const int32_t armyId = army->Id;
  ClosePackArmee();
  SetTraceHook(old);
  EXPECT_EQ(lpArmeeManager, nullptr);
  // The ground marker is told the army is gone.
  EXPECT_EQ(ui.forgottenGroundSelectObjects, std::vector<int32_t>{armyId});
  for (TestGroup* g : {a, b}) {
    EXPECT_EQ(g->iArmyID, WORLD_ID_NONE);
    EXPECT_TRUE(g->Actions[LEVEL_ARMY].IsEmpty());
    EXPECT_FALSE(IconOf(g).armyMember);
  }
  EXPECT_EQ(traces,
            (std::vector<std::string>{"ClosePackArmee : OK\n", "InitPackArmee : OK\n", "ClosePackArmee : OK\n"}));
  InitPackArmee();
}

}  // namespace
