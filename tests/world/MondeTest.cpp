// The world manager: registry, deferred deletion, perception batches, timers and the
// per-step group schedule.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "WorldFixture.h"
#include "core/Chronos.h"
#include "core/Globals.h"
#include "insects/ElementGroupe.h"
#include "insects/GroundInsects.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "sound/SoundKernel.h"
#include "world/GroupOfBurst.h"
#include "world/GroupOfGourdNurse.h"
#include "world/LocatedObject.h"

namespace {

using MondeTest = WorldFixture;

const bool NO_FLAGS[Monde::NB_PERIODIC_FLAGS] = {false, false, false, false};

// The world ids perceived by one call, in order.
std::vector<int> Perceived(const std::vector<std::string>& log) {
  std::vector<int> ids;
  const std::string prefix = "GroupeDravonel::EndPerception ";
  for (const std::string& line : log)
    if (line.rfind(prefix, 0) == 0) ids.push_back(std::stoi(line.substr(prefix.size())));
  return ids;
}

TEST_F(MondeTest, FreedRegistrySlotsAreReusedLowestFirst) {
  std::vector<TestGroup*> groups;
  for (int i = 0; i < 10; ++i) groups.push_back(NewGroup());
  EXPECT_EQ(monde->Registry.GetCount(), 10);
  delete groups[3];
  delete groups[6];
  TestGroup* next = NewGroup();
  EXPECT_EQ(next->iRegistryIndex, 3);
  EXPECT_EQ(NewGroup()->iRegistryIndex, 6);
  EXPECT_EQ(NewGroup()->iRegistryIndex, 10);
  // Unregistering the last slots lowers the highest used one past the free ones.
  delete groups[9];
  delete groups[8];
  EXPECT_EQ(monde->Registry.lastUsed, 10);
}

TEST_F(MondeTest, AScheduledObjectLivesUntilTheEndOfTheStepAndIsListedOnce) {
  TestGroup* group = NewGroup();
  const int id = group->Id;
  monde->ScheduleDelete(group);
  monde->ScheduleDelete(group);
  EXPECT_EQ(monde->DeletionList.size(), 1u);
  EXPECT_EQ(GetObjetMonde(id), group);
  monde->DeleteScheduledObjects();
  EXPECT_EQ(GetObjetMonde(id), nullptr);
  EXPECT_EQ(monde->Registry.GetCount(), 0);
  EXPECT_TRUE(monde->DeletionList.empty());
}

TEST_F(MondeTest, ObjectsScheduledDuringAnUpdateAreDeletedOnlyAtTheEndOfTheStep) {
  // Every object gets its position committed by the perception pass; the first one
  // schedules itself and the last one on the way.
  std::vector<TestGroup*> groups;
  for (int i = 0; i < 5; ++i) groups.push_back(NewGroup());
  TestGroup* first = groups.front();
  TestGroup* last = groups.back();
  const int firstId = first->Id, lastId = last->Id;
  first->onCommit = [last](TestGroup* self) {
    monde->ScheduleDelete(self);
    monde->ScheduleDelete(last);
  };
  monde->UpdateMonde(200);
  // The rest of the pass still ran on both.
  EXPECT_EQ(first->iCommits, 1);
  EXPECT_EQ(last->iCommits, 1);
  EXPECT_EQ(GetObjetMonde(lastId), last);
  monde->DeleteScheduledObjects();
  EXPECT_EQ(GetObjetMonde(firstId), nullptr);
  EXPECT_EQ(GetObjetMonde(lastId), nullptr);
  EXPECT_EQ(monde->Registry.GetCount(), 3);

  // The same inside the group update of a network game, where groups commit their
  // position at the end of their step.
  StartNetworkGame();
  TestGroup* victim = groups[2];
  const int victimId = victim->Id;
  groups[1]->onCommit = [victim](TestGroup*) { monde->ScheduleDelete(victim); };
  monde->UpdateGroups(true, false, NO_FLAGS);
  EXPECT_EQ(victim->iCommits, 2);
  EXPECT_EQ(GetObjetMonde(victimId), victim);
  monde->DeleteScheduledObjects();
  EXPECT_EQ(GetObjetMonde(victimId), nullptr);
}

TEST_F(MondeTest, TheDeletionListTakesMoreThan1024ObjectsInOneStep) {
  std::vector<TestGroup*> groups;
  for (int i = 0; i < 1500; ++i) groups.push_back(NewGroup());
  for (TestGroup* group : groups) monde->ScheduleDelete(group);
  EXPECT_EQ(monde->DeletionList.size(), 1500u);
  monde->DeleteScheduledObjects();
  EXPECT_EQ(monde->Registry.GetCount(), 0);
  for (int id = 1024; id < 1024 + 1500; ++id) ASSERT_EQ(GetObjetMonde(id), nullptr);
}

TEST_F(MondeTest, AnObjectItsOwnerDeletesLeavesTheDeletionList) {
  TestGroup* group = NewGroup();
  TestGroup* other = NewGroup();
  monde->ScheduleDelete(group);
  monde->ScheduleDelete(other);
  delete group;
  monde->DeleteScheduledObjects();
  EXPECT_EQ(monde->Registry.GetCount(), 0);
}

TEST_F(MondeTest, PerceptionIsSpreadOverTheStepsInBatches) {
  for (int i = 0; i < 10; ++i) NewGroup();
  Log();
  for (int call = 0; call < 5; ++call) {
    log.clear();
    monde->UpdateMonde(200);
    const std::vector<int> expected = {1024 + 2 * call, 1024 + 2 * call + 1};
    EXPECT_EQ(Perceived(log), expected) << "call " << call;
    EXPECT_EQ(monde->iPerceptionCursor, (2 * call + 2) % 10);
  }

  // A batch that runs past the end wraps to the first objects.
  monde->iPerceptionCursor = 8;
  monde->iPerceptionAccumulator = 0;
  log.clear();
  monde->UpdateMonde(400);
  std::vector<int> ids = Perceived(log);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{1024, 1025, 1032, 1033}));
  EXPECT_EQ(monde->iPerceptionCursor, 2);
}

TEST_F(MondeTest, TheRemainderOfTheBudgetCarriesOver) {
  for (int i = 0; i < 7; ++i) NewGroup();
  Log();
  std::vector<int> counts;
  for (int call = 0; call < 7; ++call) {
    log.clear();
    monde->UpdateMonde(200);
    counts.push_back(static_cast<int>(Perceived(log).size()));
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 1, 2, 1, 1}));
  // Each call keeps what its batch did not spend: 262 - trunc(1000 / 7) after the last.
  EXPECT_EQ(monde->iPerceptionAccumulator, 120);
}

TEST_F(MondeTest, MoreThanAThousandObjectsStillGetTheirShare) {
  for (int i = 0; i < 2000; ++i) NewGroup();
  Log();
  monde->UpdateMonde(200);
  // Half a millisecond each: 400 of them.
  EXPECT_EQ(Perceived(log).size(), 400u);
  EXPECT_EQ(monde->iPerceptionCursor, 400);
  EXPECT_EQ(monde->iPerceptionAccumulator, 0);
}

TEST_F(MondeTest, DeadObjectsAreNotPerceivedAndArmiesHaveNoPerception) {
  TestGroup* dead = NewGroup();
  dead->mort = 1;
  ArmeeDravonel* army = NewArmy();
  (void)army;
  Log();
  monde->UpdateMonde(1000);
  EXPECT_TRUE(Perceived(log).empty());
  // Every object's position is committed, the dead one's too.
  EXPECT_EQ(dead->iCommits, 1);
}

TEST_F(MondeTest, GroupsSeeEnemiesAndFriendsWithinTheirRange) {
  TestGroup* watcher = GroupAt(1000.0f, 1000.0f, 0);
  GiveSight(watcher, 300);
  TestGroup* friendGroup = GroupAt(1100.0f, 1000.0f, 0);
  TestGroup* nearEnemy = GroupAt(1000.0f, 1150.0f, 9);
  TestGroup* farEnemy = GroupAt(1000.0f, 1250.0f, 9);
  TestGroup* outOfRange = GroupAt(1400.0f, 1000.0f, 9);  // in a leaf the box reaches
  TestGroup* masked = GroupAt(950.0f, 1000.0f, 9);
  masked->bMasked = 1;
  (void)friendGroup, (void)farEnemy, (void)outOfRange;

  C_LOCATED_OBJECT::PerceiveNeighbours(watcher, watcher->GetVisibilityRange());
  EXPECT_EQ(watcher->iFriendsSeen, 1);
  EXPECT_EQ(watcher->iEnemiesSeen, 2);
  EXPECT_EQ(watcher->iClosestEnemy, nearEnemy->Id);
  EXPECT_FLOAT_EQ(watcher->fClosestEnemyDist2, 150.0f * 150.0f);

  // Caste 22 sees everyone as a friend, and is seen by others as an enemy.
  watcher->iCaste = 22;
  C_LOCATED_OBJECT::PerceiveNeighbours(watcher, watcher->GetVisibilityRange());
  EXPECT_EQ(watcher->iFriendsSeen, 3);
  EXPECT_EQ(watcher->iEnemiesSeen, 0);
  EXPECT_EQ(watcher->iClosestEnemy, 8193);
  GiveSight(friendGroup, 300);
  C_LOCATED_OBJECT::PerceiveNeighbours(friendGroup, friendGroup->GetVisibilityRange());
  EXPECT_EQ(friendGroup->iEnemiesSeen, 3);

  // Nowhere: the record is only reset.
  watcher->iSituation = -1;
  C_LOCATED_OBJECT::PerceiveNeighbours(watcher, 300.0f);
  EXPECT_EQ(watcher->iFriendsSeen, 0);
  watcher->iSituation = 0;
}

// Many neighbours in one leaf, some of them dead: only the live ones are seen, from the
// newest filed, so that of enemies at one distance the newest is the closest.
TEST_F(MondeTest, APerceptionSkipsTheDeadOfALeafAndMeetsTheNewestFirst) {
  TestGroup* watcher = GroupAt(1000.0f, 1000.0f, 0);
  GiveSight(watcher, 300);
  std::vector<TestGroup*> enemies;
  for (int i = 0; i < 9; ++i) enemies.push_back(GroupAt(1000.0f, 1100.0f, 9));
  for (int dead : {1, 4, 6, 8}) enemies[static_cast<size_t>(dead)]->mort = 1;
  C_LOCATED_OBJECT::PerceiveNeighbours(watcher, watcher->GetVisibilityRange());
  EXPECT_EQ(watcher->iEnemiesSeen, 5);
  EXPECT_EQ(watcher->iClosestEnemy, enemies[7]->Id);
  EXPECT_FLOAT_EQ(watcher->EnemyCentre[1], 1100.0f * 5);
}

namespace {

// What a box walk handed to its visitor, in order.
class RecordingQuery : public QspBoxQuery {
 public:
  RecordingQuery(const QspItem* asking, float x, float y, float r) : QspBoxQuery(asking, x, y, r) {}
  void Visit(QspItem* other) override { Seen.push_back(other); }
  std::vector<QspItem*> Seen;
};

}  // namespace

// The perception's walk gathers the leaves it crosses and their neighbours and looks at
// them by batches: however many there are, around a batch's size too, and across more
// leaves than it gathers at once, it hands on every live one but the asking one once,
// in the order of the tree's own walk.
TEST_F(MondeTest, APerceptionWalkMeetsItsNeighboursInTheTreesOrderAtEveryCount) {
  struct Case {
    int count;
    float spacing, radius;
  };
  const Case cases[] = {{0, 50, 300},   {1, 50, 300},   {127, 50, 300}, {128, 50, 300},
                        {129, 50, 300}, {130, 50, 300}, {300, 50, 300}, {300, 200, 1500}};
  const float centre = 2500.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " spaced " << c.spacing);
    TestGroup* watcher = GroupAt(centre, centre, 0);
    std::vector<TestGroup*> others;
    // Spread over the leaves the box crosses, some beyond the box; one in seven dead.
    for (int i = 0; i < c.count; ++i) {
      others.push_back(GroupAt(centre + static_cast<float>(i % 13 - 6) * c.spacing,
                               centre + static_cast<float>(i % 11 - 5) * c.spacing * 1.4f, i % 3 == 0 ? 0 : 9));
      if (i % 7 == 3) others.back()->mort = 1;
    }
    RecordingQuery walked(watcher, centre, centre, c.radius);
    QspSquareMonde::ForEachObjetMondeInBox(&monde->QspRoot, walked);
    RecordingQuery tree(watcher, centre, centre, c.radius);
    QspSquare::ForEachInBox(&monde->QspRoot, tree);
    EXPECT_EQ(walked.Seen, tree.Seen);
    const auto dead = std::count_if(others.begin(), others.end(), [](TestGroup* g) { return g->mort != 0; });
    EXPECT_EQ(std::count_if(walked.Seen.begin(), walked.Seen.end(), [](QspItem* item) { return item->IsQspDead(); }),
              0);
    // All of them lie in the leaves the box crosses.
    EXPECT_EQ(walked.Seen.size(), static_cast<size_t>(c.count - dead));
    monde->DeleteObjetsMonde();
  }
}

TEST_F(MondeTest, ThePeriodicFlagsRiseWhenTheirCounterPassesThePeriod) {
  const int32_t saved[4] = {IniVariables.IA_MANAGE_TIME, IniVariables.AGR_UPDATE_FREQUENCY,
                            IniVariables.STRESS_UPDATE_FREQUENCY, IniVariables.HUNGER_UPDATE_FREQUENCY};
  IniVariables.IA_MANAGE_TIME = 100;           // steps 3, 5, 7, ...
  IniVariables.AGR_UPDATE_FREQUENCY = 0;       // every step
  IniVariables.STRESS_UPDATE_FREQUENCY = 200;  // steps 5, 9, ...
  IniVariables.HUNGER_UPDATE_FREQUENCY = 1000000;
  const bool expected[9][4] = {{0, 1, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {1, 1, 1, 0},
                               {0, 1, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {1, 1, 1, 0}};
  for (int step = 0; step < 9; ++step) {
    bool flags[4];
    EXPECT_TRUE(monde->UpdateTimers(flags));
    for (int f = 0; f < 4; ++f) EXPECT_EQ(flags[f], expected[step][f]) << "step " << step + 1 << " flag " << f;
  }
  EXPECT_EQ(monde->Timers[1], 0);
  monde->iPerceptionAccumulator = 33;
  monde->iPerceptionCursor = 4;
  monde->ResetTimers();
  for (int32_t timer : monde->Timers) EXPECT_EQ(timer, 0);
  EXPECT_EQ(monde->iPerceptionAccumulator, 0);
  EXPECT_EQ(monde->iPerceptionCursor, 0);
  IniVariables.AGR_UPDATE_FREQUENCY = 1000000;
  bool flags[4];
  EXPECT_FALSE(monde->UpdateTimers(flags));
  IniVariables.IA_MANAGE_TIME = saved[0];
  IniVariables.AGR_UPDATE_FREQUENCY = saved[1];
  IniVariables.STRESS_UPDATE_FREQUENCY = saved[2];
  IniVariables.HUNGER_UPDATE_FREQUENCY = saved[3];
}

// A loaded game's timers are worked out from its step at once: the values stepping
// from 0 gives, for periods under, at and over a step, of 0 and below; and a step as
// large as a file may hold takes no longer than step 1.
TEST_F(MondeTest, TheTimersAtAStepAreTheSteppedOnesWorkedOutAtOnce) {
  const int32_t saved[4] = {IniVariables.IA_MANAGE_TIME, IniVariables.AGR_UPDATE_FREQUENCY,
                            IniVariables.STRESS_UPDATE_FREQUENCY, IniVariables.HUNGER_UPDATE_FREQUENCY};
  const int32_t periodSets[][4] = {{100, 0, 200, 1000000}, {30, 50, 1234, -5}, {3000, 2000, 60000, 49}};
  for (const auto& periods : periodSets) {
    IniVariables.IA_MANAGE_TIME = periods[0];
    IniVariables.AGR_UPDATE_FREQUENCY = periods[1];
    IniVariables.STRESS_UPDATE_FREQUENCY = periods[2];
    IniVariables.HUNGER_UPDATE_FREQUENCY = periods[3];
    monde->ResetTimers();
    int32_t stepped = 0;
    for (int32_t steps : {0, 1, 2, 3, 7, 50, 1001, 2500}) {
      bool flags[4];
      for (; stepped < steps; ++stepped) monde->UpdateTimers(flags);
      int32_t expected[4];
      std::copy(monde->Timers, monde->Timers + 4, expected);
      monde->SetTimersAtStep(steps);
      for (int f = 0; f < 4; ++f)
        EXPECT_EQ(monde->Timers[f], expected[f]) << "period " << periods[f] << " step " << steps;
    }
  }
  IniVariables.IA_MANAGE_TIME = 1000;
  IniVariables.AGR_UPDATE_FREQUENCY = 0;
  IniVariables.STRESS_UPDATE_FREQUENCY = 60000;
  IniVariables.HUNGER_UPDATE_FREQUENCY = 50;
  monde->SetTimersAtStep(INT32_MAX);
  EXPECT_EQ(monde->Timers[0], 350);
  EXPECT_EQ(monde->Timers[1], 0);
  EXPECT_EQ(monde->Timers[2], 42350);
  EXPECT_EQ(monde->Timers[3], 50);
  IniVariables.IA_MANAGE_TIME = saved[0];
  IniVariables.AGR_UPDATE_FREQUENCY = saved[1];
  IniVariables.STRESS_UPDATE_FREQUENCY = saved[2];
  IniVariables.HUNGER_UPDATE_FREQUENCY = saved[3];
}

TEST_F(MondeTest, EachGroupMakesItsFullUpdateOnItsTurnAndIsSmoothedEveryStep) {
  TestGroup* thirteen = NewGroup(13);
  TestGroup* twenty = NewGroup(20);
  ArmeeDravonel* army = NewArmy(5);
  TestGroup* dead = NewGroup(21);
  dead->mort = 1;
  (void)army;
  // One walking member, far from its destination, that nobody sees.
  ElementGroupe* walker = new ElementGroupe("", thirteen, nullptr);
  ASSERT_EQ(thirteen->AddMember(walker), 0);
  walker->fBaseSpeed = 5.0f;
  walker->status = STATE_MOVING;
  walker->Destination[0] = walker->x + 1000.0f;
  walker->Destination[1] = walker->y;
  walker->iSavedState = STATE_MOVING;
  Log();
  for (int step = 0; step < 16; ++step) {
    Time.MotionStep = step;
    log.clear();
    for (TestGroup* g : {thirteen, twenty, dead}) g->Position_a_recalculer = 0;
    const float before = walker->x;
    monde->UpdateGroups(false, false, NO_FLAGS);
    // The full update runs the group's order: the first one gives it its idle order.
    EXPECT_EQ(thirteen->Actions[LEVEL_IDLE].code, step >= 5 ? ORDER_IDLE : ORDER_NONE) << step;
    EXPECT_EQ(twenty->Actions[LEVEL_IDLE].code, step >= 4 ? ORDER_IDLE : ORDER_NONE) << step;
    // Every live group is smoothed at every step; the member walks an eighth of its
    // step from its group's first turn on.
    EXPECT_EQ(thirteen->Position_a_recalculer, 1) << step;
    EXPECT_EQ(twenty->Position_a_recalculer, 1) << step;
    EXPECT_EQ(dead->Actions[LEVEL_IDLE].code, ORDER_NONE);
    EXPECT_EQ(dead->Position_a_recalculer, 0);
    if (step >= 5 && walker->status == STATE_MOVING) {
      EXPECT_GT(walker->x, before) << step;
    }
  }
  // Members run their own movement when one of them fights.
  walker->status = STATE_MELEE;
  Time.MotionStep = 5;
  log.clear();
  monde->UpdateGroups(false, false, NO_FLAGS);
  EXPECT_EQ(Count("Insecte::HandleContacts"), 1);
  // The flags reach the gauges; hunger has its own flag.
  const bool hunger[4] = {false, false, false, true};
  log.clear();
  monde->UpdateGroups(false, true, hunger);
  EXPECT_EQ(Count("GroupeDravonel::UpdateHungerState 20"), 1);
  EXPECT_EQ(Count("GroupeDravonel::UpdateMorale 20"), 1);
  // A carried group is only smoothed by its carrier.
  twenty->iSituation = -2;
  twenty->Position_a_recalculer = 0;
  twenty->iCurrentAction = -1;
  Time.MotionStep = 4;
  log.clear();
  monde->UpdateGroups(false, false, NO_FLAGS);
  EXPECT_EQ(twenty->Position_a_recalculer, 0);
  EXPECT_EQ(twenty->iCurrentAction, -1);
  Time.MotionStep = 0;
}

TEST_F(MondeTest, BurstAndNurseGroupsRunTheirOwnStep) {
  lpGlobals = new cGlobals;
  testing::internal::CaptureStdout();
  InitPackInsecteTypes();
  testing::internal::GetCapturedStdout();
  ASSERT_NE(lpInsecteTypes, nullptr);
  C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[0];
  f->SpeedOfGeneration = 1.0f;
  f->SizeLevel1 = 100.0f;
  f->SizeLevel2 = 200.0f;
  S_GROUP_CREATION record;
  GroupOfBurst* burst = new GroupOfBurst(&record);
  GroupOfGourdNurse* nurse = new GroupOfGourdNurse(&record);
  // The nurse's step fills it by its leader's speed of generation.
  auto* member = new cGourdNurse("", nurse, nullptr);
  member->lpOwnFeatures = new C_INSECT_FEATURES();
  member->lpOwnFeatures->SpeedOfGeneration = 5.0f;
  member->lpOwnFeatures->SizeLevel1 = member->lpOwnFeatures->SizeLevel2 = 100.0f;
  ASSERT_NE(nurse->AddMember(member), GroupMemberList::NO_SLOT);
  Log();
  monde->UpdateGroups(false, false, NO_FLAGS);
  EXPECT_EQ(burst->fBurstTimer, 1.0f);
  EXPECT_EQ(burst->iBurstState, 0);
  EXPECT_FLOAT_EQ(nurse->fFillTimer, 5.0f);
  monde->DeleteObjetsMonde();
  ClosePackInsecteTypes();
  delete lpGlobals;
  lpGlobals = nullptr;
}

TEST_F(MondeTest, AGroupDiesInTheStepItsBloodLustRunsOut) {
  const int32_t saved = IniVariables.BloodLustTime;
  IniVariables.BloodLustTime = 100;
  cSoundKernel kernel;
  lpSoundKernel = &kernel;
  TestGroup* group = NewGroup(13);
  ElementGroupe* member = new ElementGroupe("", group, nullptr);
  ASSERT_EQ(group->AddMember(member), 0);
  group->bIsInBloodLust = 1;
  group->dwBloodLustTimer = 50;
  Time.MotionStep = 5;
  Log();
  monde->UpdateGroups(false, false, NO_FLAGS);
  EXPECT_EQ(Count("Insecte::Die"), 0);  // 100 is not past 100
  monde->UpdateGroups(false, false, NO_FLAGS);
  // Every member dies of the blood lust; the last one's death takes the group away.
  EXPECT_EQ(Count("Insecte::Die"), 1);
  EXPECT_EQ(member->iDeathCause, 1);
  EXPECT_EQ(group->iDeathCause, 1);
  lpSoundKernel = nullptr;
  IniVariables.BloodLustTime = saved;
  Time.MotionStep = 0;
}

TEST_F(MondeTest, AMovedGroupIsRefiledAndTheRightEdgeBelongsToTheNextLeaf) {
  TestGroup* group = GroupAt(100.0f, 100.0f);
  // The group's smoothed barycentre is committed to its world position.
  const auto Commit = [](TestGroup* g, float x) {
    g->Barycentre[0] = x;
    g->Barycentre[1] = g->vCurrentPos[1];
    g->Position_a_recalculer = 1;
    g->UpdatePosition();
    EXPECT_EQ(g->Position_a_recalculer, 0);
    EXPECT_EQ(g->Previous_Position_a_recalculer, 1);
    EXPECT_EQ(g->vCurrentPos[0], x);
  };
  QspSquare* leaf = group->lpQspSquare;
  ASSERT_NE(leaf, nullptr);
  const float h = leaf->HalfExtent();
  EXPECT_FLOAT_EQ(2 * h, 400.0f);
  Commit(group, leaf->fCentreX + h - 0.5f);
  EXPECT_EQ(group->lpQspSquare, leaf);
  // The emptied leaf is pruned away.
  const float centre = leaf->fCentreX;
  Commit(group, centre + h);
  EXPECT_FLOAT_EQ(group->lpQspSquare->fCentreX, centre + 2 * h);
  // Off the map it stays where it was.
  QspSquare* now = group->lpQspSquare;
  Commit(group, -500.0f);
  EXPECT_EQ(group->lpQspSquare, now);
  // A dead group is no longer moved.
  group->vCurrentPos[0] = 3000.0f;
  group->mort = 1;
  monde->UpdateObjectCell(group);
  EXPECT_EQ(group->lpQspSquare, now);
}

TEST_F(MondeTest, DeletingEveryObjectLeavesOnlyTheRoot) {
  for (int i = 0; i < 50; ++i) GroupAt(100.0f * i, 60.0f * i);
  NewArmy();
  EXPECT_GT(monde->QspRoot.NbChildren, 0);
  monde->DeleteObjetsMonde();
  EXPECT_EQ(monde->Registry.GetCount(), 0);
  EXPECT_EQ(monde->QspRoot.NbChildren, 0);
  for (int id = 1024; id < 1100; ++id) ASSERT_EQ(GetObjetMonde(id), nullptr);
}

TEST_F(MondeTest, InANetworkGamePerceptionCommitsOnlyGroupPositions) {
  StartNetworkGame();
  TestGroup* group = NewGroup();
  Log();
  monde->UpdateMonde(200);
  EXPECT_EQ(group->iCommits, 1);
}

}  // namespace
