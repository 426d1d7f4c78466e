// The gauges of a group: perception totals, health, aggressivity, stress, hunger and
// starvation, blood lust and the experience that earns an upgrade.
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/Sender.h"
#include "tests/insects/CombatFixture.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "world/Niveaux.h"

namespace {

// Sets the inputs of a group's gauges by hand, runs one update method and compares the gauge that
// comes out, so that no world step comes between cause and result. The fixture fixes the
// influences and the largest variation before each test, which makes the expected numbers simple
// sums. It also installs its own sender as the global one and gathers the ids of the events sent
// through it, which the starvation test counts. The globals it replaces are put back at the end,
// since other tests share them.
class GaugesTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // Taken before the first change. Tests here write further settings, such as the starvation
    // delays and the blood lust time, and rely on this copy to undo them.
    saved = IniVariables;
    IniVariables.AGR_MAX_VARIATION = 20.0f;
    IniVariables.STRESS_MAX_VARIATION = 20.0f;
    C_INSECT_FEATURES& f = Features();
    f.AgrFoesInfluence = 0.1f, f.AgrHealthInfluence = 1.0f, f.AgrFriendsInfluence = 0.05f, f.AgrDecreaseTime = 2.0f;
    f.StrFoesInfluence = 0.1f, f.StrHealthInfluence = 1.0f, f.StrFriendsInfluence = 0.05f, f.StrDecreaseTime = 2.0f;
    f.HgrAgressivityLevel = f.HgrStressLevel = 1000;  // hunger out of play
    f.StrFleeLifeRate = -1.0f;
    lpSender = &sender;
    // The receiver carries the fixture as its owner, because the callback is a static function and
    // has no other way to reach the event list.
    receiver = sender.AddReceiver(S_RECEIVER{&GaugesTest::OnEvent, this, nullptr, nullptr});
    for (int32_t category = 0; category < Sender::NB_CATEGORIES; ++category)
      sender.Subscribe(receiver, SENDER_EVENT_ID(category, 0));
  }
  void TearDown() override {
    // The sender is a member and dies with the fixture, so the global pointer is cleared first and
    // does not outlive it.
    lpSender = nullptr;
    IniVariables = saved;
    CombatTest::TearDown();
  }
  static void OnEvent(S_EVENEMENTSENT* event, S_RECEIVER* r) {
    static_cast<GaugesTest*>(r->Owner)->events.push_back(event->Id);
  }

  cIniVariables saved;
  Sender sender;
  S_RECEIVER* receiver = nullptr;
  std::vector<int32_t> events;
};

TEST_F(GaugesTest, AggressivityAndStressFollowTheirInfluences) {
  struct Case {
    const char* name;
    int32_t enemies, friends, health, previous;
    float agr, stress;
  };
  // The expected sums are enemies * 0.1 - friends * 0.05 + health lost - 2, held within 20 either
  // way. Losing 10 points gives 10 - 2 = 8, and 100 friends give -5 - 2 = -7. 1000 enemies would
  // give 98 and are cut to 20. A gain of 10 points gives -10 - 2 = -12 for the aggressivity, but
  // leaves the stress at its plain -2.
  const Case cases[] = {
      // Healing calms the aggressivity but not the stress.
      {"healing", 0, 0, 60, 50, -12.0f, -2.0f},   {"losses", 0, 0, 40, 50, 8.0f, 8.0f},
      {"enemies", 100, 0, 50, 50, 8.0f, 8.0f},    {"friends", 0, 100, 50, 50, -7.0f, -7.0f},
      {"limited", 1000, 0, 50, 50, 20.0f, 20.0f}, {"limited down", 0, 1000, 50, 50, -20.0f, -20.0f},
  };
  // One group serves all the cases. That works because each case writes all four inputs again
  // before computing.
  GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g->iEnemyStrength = c.enemies;
    g->iFriendStrength = c.friends;
    g->iHealth = c.health;
    g->iPreviousHealth = c.previous;
    g->ComputeAgressiviteVariation();
    g->ComputeStressVariation();
    EXPECT_FLOAT_EQ(g->AgressiviteVariation, c.agr);
    EXPECT_FLOAT_EQ(g->StressVariation, c.stress);
  }
}

TEST_F(GaugesTest, GaugesStayWithinTheirBounds) {
  struct Case {
    const char* name;
    int32_t camp, state;
    float start, variation, expected;
  };
  // In camp 0 the state sets a floor under the aggressivity: wandering stops at 10, where 15 - 12
  // would give 3, and holding stops at 20, where 25 - 12 would give 13. The group of camp 60 has
  // no such floor and does reach 3.
  const Case cases[] = {
      {"ceiling", 0, STATE_NONE, 95.0f, 20.0f, 100.0f},          {"floor", 0, STATE_NONE, 5.0f, -12.0f, 0.0f},
      {"wandering", 0, STATE_WANDER, 15.0f, -12.0f, 10.0f},      {"holding", 0, STATE_HOLD, 25.0f, -12.0f, 20.0f},
      {"wild wandering", 60, STATE_WANDER, 15.0f, -12.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupeDravonel* g = Fighters(c.camp, 1000.0f, 1000.0f);
    g->iState = c.state;
    g->Agressivite = c.start;
    g->AgressiviteVariation = c.variation;
    g->UpdateAgressivite(0.0f);
    EXPECT_FLOAT_EQ(g->Agressivite, c.expected);
    g->Stress = c.start;
    g->StressVariation = c.variation;
    g->UpdateStress(0.0f);
    // The stress knows no floor by state: the wandering group of camp 0 goes down to 15 - 12 = 3
    // here, while its aggressivity stops at 10.
    EXPECT_FLOAT_EQ(g->Stress, std::clamp(c.start + c.variation, 0.0f, 100.0f));
  }
}

TEST_F(GaugesTest, AWorkerGroupNearItsAnthillCalmsDown) {
  lpTheCamps->AddCamp(CAMP_HUMAN, 0, 10, 10, 0, 0);
  struct Case {
    float x;
    float stress;
  };
  // Both groups see 100 enemies. The far one gets the usual 100 * 0.1 - 2 = 8; the near one gets
  // -10, so closeness to the anthill outweighs the enemies.
  const Case cases[] = {{1050.0f, -10.0f}, {1100.0f, 8.0f}};  // within 100 units, or not
  for (const Case& c : cases) {
    GroupeDravonel* g = Fighters(0, c.x, 1000.0f);
    g->SetKindFlag(KIND_WORKERS);
    g->Barycentre[0] = c.x, g->Barycentre[1] = 1000.0f;
    g->iEnemyStrength = 100;
    g->ComputeStressVariation();
    EXPECT_FLOAT_EQ(g->StressVariation, c.stress) << c.x;
  }
}

TEST_F(GaugesTest, HealthIsThePercentOfTheFullGroup) {
  // Set before the group is made, so that the group's own maximum is 4. The percentages below are
  // shares of four full lives, not of the two members present.
  Features().MaxUnit = 4;
  GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f, 2);
  ASSERT_EQ(g->MaxUnitInGroup, 4);
  struct Case {
    int32_t life0, life1, health;
  };
  // With 100 points for a full life, the whole is 400: 200 / 400 gives 50, and 150 / 400 = 37.5 is
  // cut down to 37.
  const Case cases[] = {{100, 100, 50}, {100, 50, 37}, {0, 0, 1}};  // never 0 while the group lives
  for (const Case& c : cases) {
    MembersOf(g)[0]->iLife = c.life0;
    MembersOf(g)[1]->iLife = c.life1;
    g->UpdateGlobalHealth();
    EXPECT_EQ(g->iHealth, c.health) << c.life0 << " " << c.life1;
  }
  EXPECT_EQ(g->FirstGlobalHealthUpdate, 0);
}

TEST_F(GaugesTest, AnEnemyInTheAirIsClosestOnlyToShooters) {
  GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f);
  GroupeDravonel* flyers = Fighters(9, 1100.0f, 1000.0f);
  // One member in the air is enough to put the group out of reach of those that cannot shoot.
  First(flyers)->bFlying = 1;
  flyers->vCurrentPos[0] = 1100.0f, flyers->vCurrentPos[1] = 1000.0f;
  g->vCurrentPos[0] = 1000.0f, g->vCurrentPos[1] = 1000.0f;
  for (int32_t canFire : {0, 1}) {
    Features().competence_tirer = canFire;
    g->ResetPerception();
    g->PerceiveEnemy(flyers);
    g->EndPerception();
    EXPECT_EQ(g->iEnemiesSeen, 1);
    // Being out of reach affects the choice of the closest and nothing else: the flyers still
    // count as seen and still place the enemies' centre, whether or not the group can fire.
    EXPECT_EQ(g->iClosestEnemy, canFire ? flyers->Id : WORLD_ID_NONE) << canFire;
    EXPECT_FLOAT_EQ(g->EnemyCentre[0], 1100.0f);
  }
}

// Of the enemies seen, in whatever order they come, a group that cannot shoot takes for
// its closest the nearest without a member in the air, the first met of equals; one
// that can shoot takes the nearest of all.
TEST_F(GaugesTest, TheClosestEnemyIsTheNearestThatWillDoAndTheFirstMetOfEquals) {
  struct Seen {
    float distance;
    bool flying;
  };
  struct Case {
    const char* name;
    int32_t canFire;
    std::vector<Seen> seen;
    int closest;  // of `seen`, -1 for none
  };
  const Case cases[] = {
      {"a nearer flyer after a walker", 0, {{200, false}, {100, true}}, 0},
      {"a walker after a nearer flyer", 0, {{100, true}, {200, false}}, 1},
      {"walkers further and further", 0, {{100, false}, {150, false}, {300, false}}, 0},
      {"the nearest walker among flyers", 0, {{50, true}, {300, false}, {80, true}, {150, false}, {250, false}}, 3},
      {"equal walkers", 0, {{120, false}, {120, false}}, 0},
      {"a flyer, then a walker as near", 0, {{120, true}, {120, false}}, 1},
      {"flyers only", 0, {{50, true}, {60, true}}, -1},
      {"a shooter takes a flyer", 1, {{200, false}, {100, true}}, 1},
  };
  GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f);
  g->vCurrentPos[0] = 1000.0f, g->vCurrentPos[1] = 1000.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Features().competence_tirer = c.canFire;
    std::vector<GroupeDravonel*> enemies;
    for (const Seen& seen : c.seen) {
      // The enemies stand on the group's own y, so the distance in the table is the whole distance
      // and its square can be compared directly.
      enemies.push_back(Fighters(9, 1000.0f + seen.distance, 1000.0f));
      enemies.back()->vCurrentPos[0] = 1000.0f + seen.distance, enemies.back()->vCurrentPos[1] = 1000.0f;
      First(enemies.back())->bFlying = seen.flying ? 1 : 0;
    }
    g->ResetPerception();
    // They are perceived in the order of the table, which is what decides between equals: of two
    // walkers at 120 the one at index 0 must win.
    for (GroupeDravonel* enemy : enemies) g->PerceiveEnemy(enemy);
    g->EndPerception();
    EXPECT_EQ(g->iEnemiesSeen, static_cast<int32_t>(c.seen.size()));
    if (c.closest < 0) {
      EXPECT_EQ(g->iClosestEnemy, WORLD_ID_NONE);
    } else {
      const size_t closest = static_cast<size_t>(c.closest);
      EXPECT_EQ(g->iClosestEnemy, enemies[closest]->Id);
      // The distance is kept squared. For the walker at 150 among the flyers, that is 22500.
      EXPECT_FLOAT_EQ(g->fClosestEnemyDist2, c.seen[closest].distance * c.seen[closest].distance);
    }
    // The observer stays for the next case, so this case's enemies are removed from the world and
    // cannot be met again.
    for (GroupeDravonel* enemy : enemies) monde->ScheduleDelete(enemy);
    monde->DeleteScheduledObjects();
  }

  // Seen enemies that go before the perception ends are not chosen; nor are those seen
  // before the perception started again.
  GroupeDravonel* near = Fighters(9, 1100.0f, 1000.0f);
  GroupeDravonel* far = Fighters(9, 1300.0f, 1000.0f);
  // The table's last case left the group able to shoot, so the skill is set back.
  Features().competence_tirer = 0;
  g->ResetPerception();
  g->PerceiveEnemy(near);
  g->PerceiveEnemy(far);
  // Deleted between being seen and the end of the perception, the nearer enemy must not be reached
  // through a kept pointer; the choice falls on the one at 300.
  monde->ScheduleDelete(near);
  monde->DeleteScheduledObjects();
  g->EndPerception();
  EXPECT_EQ(g->iClosestEnemy, far->Id);
  g->ResetPerception();
  g->PerceiveEnemy(far);
  g->ResetPerception();
  g->EndPerception();
  EXPECT_EQ(g->iClosestEnemy, WORLD_ID_NONE);
}

TEST_F(GaugesTest, StarvationSparesTutorialsWorkersAndTheNonLethal) {
  lpTheCamps->AddCamp(CAMP_HUMAN, 0, 10, 10, 0, 0);
  // The two delays are compared differently. A starving time of 1000 is enough and 999 is not, but
  // the time since the camp's last death must exceed 10: at 11 a member dies, at 10 none does.
  IniVariables.MaxTimeAtFullHungerBeforeStarving = 1000;
  IniVariables.MinTimeBetweenTwoStarvingDeathsOfSameCamp = 10;
  IniVariables.iIhmInsectFoodCostToKill = 1;
  Features().FoodCostPerPeriod = 1;
  cNiveaux levels;
  lpNiveaux = &levels;
  struct Case {
    const char* name;
    int32_t tutorial;
    bool workers, lethal;
    uint32_t starving, sinceLastDeath;
    int deaths;
  };
  const Case cases[] = {
      {"starves", 0, false, true, 1000, 11, 1},        {"tutorial", 1, false, true, 1000, 11, 0},
      {"workers", 0, true, true, 1000, 11, 0},         {"not lethal", 0, false, false, 1000, 11, 0},
      {"not long enough", 0, false, true, 999, 11, 0}, {"camp just lost one", 0, false, true, 1000, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    levels.iTutorial = c.tutorial;
    GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f, 3);
    if (c.workers) g->SetKindFlag(KIND_WORKERS);
    g->SetLethalHunger(c.lethal);
    g->dwStarvingTime = c.starving;
    // Written again for each case, because a death sets the camp's time back to 0 and would spare
    // the groups of the following cases.
    lpTheCamps->GetCivilizedCamp(0)->dwTimeSinceLastStarvingDeath = c.sinceLastDeath;
    g->CheckStarvingDeath(0);
    EXPECT_EQ(3 - g->GetMemberCount(), c.deaths);
    EXPECT_EQ(int(std::count(events.begin(), events.end(), 0x40011)), c.deaths);
    if (c.deaths) {
      // A death starts both waits afresh, the group's and its camp's, so that losses come one at a
      // time.
      EXPECT_EQ(g->dwStarvingTime, 0u);
      EXPECT_EQ(lpTheCamps->GetCivilizedCamp(0)->dwTimeSinceLastStarvingDeath, 0u);
    }
  }
  // The levels are local to this test, so the global pointer must let go of them before they are
  // destroyed.
  lpNiveaux = nullptr;
}

TEST_F(GaugesTest, HungerRisesAndMealsLowerIt) {
  GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f, 2);
  for (ElementGroupe* m : MembersOf(g)) m->fHungerPeriod = 30.0f;
  // The other member starts at 0 and rises to 30. The meal of 60 is shared equally, so they end at
  // 70 and 0, whose mean is 35.
  MembersOf(g)[0]->fHunger = 80.0f;
  g->IncreaseHunger(0);
  EXPECT_FLOAT_EQ(g->fHunger, 65.0f);  // (100 + 30) / 2: each member is capped at 100
  g->FeedMembers(60.0f);
  EXPECT_FLOAT_EQ(g->fHunger, 35.0f);  // 30 less each
  // The meal does not touch the previous value. Had it recorded the gauge as it stood before
  // eating, this would be 65.
  EXPECT_FLOAT_EQ(g->fPreviousHunger, 0.0f);
}

TEST_F(GaugesTest, WhoEatsAtTheHungerUpdate) {
  // Without the anthills' module the threshold and the food price are 0: a colony's
  // group eats for nothing whenever it is hungry.
  struct Case {
    const char* name;
    int32_t camp;
    bool queen;
    float hunger;  // after the update, from 50 with a period of 10
  };
  // The wild group adds its period and goes from 50 to 60, the queen's group stays at 50, and the
  // colony's ends 50 below the wild one because it has eaten.
  const Case cases[] = {{"wild", 60, false, 60.0f}, {"queen", 0, true, 50.0f}, {"colony", 0, false, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupeDravonel* g = Fighters(c.camp, 1000.0f, 1000.0f, 2);
    if (c.queen) g->SetKindFlag(KIND_QUEEN);
    for (ElementGroupe* m : MembersOf(g)) {
      m->fHunger = 50.0f;
      m->fHungerPeriod = 10.0f;
    }
    // The group's gauge is held apart from its members' own, so both are set to the same start.
    g->fHunger = 50.0f;
    g->dwStarvingTime = 500;
    g->UpdateHungerState();
    EXPECT_FLOAT_EQ(g->fHunger, c.hunger);
    if (std::string(c.name) == "colony") {
      EXPECT_EQ(g->dwStarvingTime, 0u);
    }
  }
}

TEST_F(GaugesTest, TheDesignatedLevelSparesTheGroupOfWorldIndex400FromHunger) {
  cNiveaux levels;
  // Puts the globals back even if the test is left early. It is declared after the levels and
  // therefore destroyed before them, so the global pointer is cleared while they still exist.
  struct Restore {
    int32_t mission = iCurrentMission;
    ~Restore() {
      iCurrentMission = mission;
      lpNiveaux = nullptr;
    }
  } restore;
  lpNiveaux = &levels;
  // Asks for a given world index through the creation record. The check inside is an EXPECT
  // because an ASSERT cannot be used in a function that returns a value.
  auto groupWithId = [&](int32_t id) {
    S_GROUP_CREATION record;
    record.camp = 0;
    record.x = record.y = 1000.0f;
    record.count = 2;
    record.lpModel = model;
    record.id = id;
    GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
    EXPECT_EQ(g->Id, id);
    return g;
  };
  GroupeDravonel* const spared = groupWithId(400);
  GroupeDravonel* const other = groupWithId(401);
  struct Case {
    const char* name;
    int32_t designated, current;
    GroupeDravonel* group;
    bool eats;
  };
  // Sparing needs the designated level to be the current one and the group to be number 400. The
  // last case has -1 on both sides: they are equal, yet that must not count as a match.
  const Case cases[] = {{"spared", 3, 3, spared, false},
                        {"another level", 3, 4, spared, true},
                        {"another group", 3, 3, other, true},
                        {"no level designated", -1, -1, spared, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    levels.iDesignatedLevel = c.designated;
    iCurrentMission = c.current;
    GroupeDravonel* g = c.group;
    for (ElementGroupe* m : MembersOf(g)) {
      m->fHunger = 50.0f;
      m->fHungerPeriod = 10.0f;
    }
    g->fHunger = 50.0f;
    g->dwStarvingTime = 500;
    g->UpdateHungerState();
    // Spared, it neither eats nor gets hungrier nor starves.
    EXPECT_FLOAT_EQ(g->fHunger, c.eats ? 10.0f : 50.0f);
    // The 500 put in beforehand tells the two outcomes apart: a meal clears it, while sparing
    // leaves it as it was.
    EXPECT_EQ(g->dwStarvingTime, c.eats ? 0u : 500u);
  }
}

TEST_F(GaugesTest, BloodLustFixesTheGaugesAndCountsItsSteps) {
  cInstalled<cRecordingPlayerMessages> ui;
  // Message 53, "Blood lust", with its sound, kept in the diary.
  const std::vector<cRecordingPlayerMessages::Message> told{{53, 51, 100, true}};
  // Past the game's quiet first ten seconds.
  Time.dwBegin = 1000;
  Time.dwCurrent = 1000 + 20000;
  IniVariables.BloodLustTime = 800;
  GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f);
  g->Agressivite = 30.0f;
  g->Stress = 70.0f;
  g->StartBloodLust();
  EXPECT_EQ(g->bIsInBloodLust, 1);
  EXPECT_FLOAT_EQ(g->Agressivite, 100.0f);
  EXPECT_FLOAT_EQ(g->Stress, 0.0f);
  // The player's own group tells him, in the diary too.
  EXPECT_EQ(ui.messages, told);
  EXPECT_EQ(g->iIconBloodLustState, 0);  // the group's icon shows the first step
  g->StartBloodLust();                   // once only
  EXPECT_EQ(ui.messages, told);
  // Another camp's group says nothing to the player.
  GroupeDravonel* other = Fighters(1, 3000.0f, 3000.0f);
  other->StartBloodLust();
  EXPECT_EQ(other->bIsInBloodLust, 1);
  EXPECT_EQ(ui.messages, told);
  struct Step {
    int ms;
    int32_t iconStep;
  };
  // The times add up to 50, 100, 250 and 1250 ms. A step lasts 800 / 8 = 100 ms, so 250 falls in
  // step 2, and 1250 would be step 12 but stays at the last one, 7.
  const Step steps[] = {{50, 0}, {50, 1}, {150, 2}, {1000, 7}};
  for (const Step& s : steps) {
    g->UpdateBloodLust(s.ms);
    EXPECT_EQ(g->iBloodLustIconStep, s.iconStep) << g->dwBloodLustTimer;
    EXPECT_EQ(g->iIconBloodLustState, s.iconStep);
  }
}

TEST_F(GaugesTest, AFireUpgradeForAGroupThatCannotFireIsDrawnAgain) {
  IniVariables.GenPowerOfEnnemiesKilledToUpgrade = 10;
  for (int32_t firePower : {0, 5}) {
    Features().tir_puissance = firePower;
    bool sawFireUpgrade = false;
    // The kind is drawn at random and stays with the group, so each round takes a new group to get
    // a new draw.
    for (int round = 0; round < 20; ++round) {
      GroupeDravonel* g = Fighters(0, 1000.0f, 1000.0f);
      g->RegisterHit(5);
      EXPECT_EQ(g->iUpgradeKind, -1);  // not enough experience yet
      // The bound of 30 hits keeps the loop from running for ever if no upgrade is earned; the
      // check after it then fails.
      for (int hit = 0; hit < 30 && g->iUpgradeKind == -1; ++hit) g->RegisterHit(5);
      EXPECT_NE(g->iUpgradeKind, -1);
      const int32_t kind = g->iUpgradeKind;
      sawFireUpgrade = sawFireUpgrade || kind == 3 || kind == 6;
      if (firePower == 0) {
        EXPECT_NE(kind, 3);
        EXPECT_NE(kind, 6);
      }
      g->RegisterHit(5);
      EXPECT_EQ(g->iUpgradeKind, kind);  // drawn once for good
    }
    if (firePower) {
      // At least one of the twenty draws must be kind 3 or 6 when the group can fire. Without
      // this, the checks above would also pass if those kinds were never drawn at all.
      EXPECT_TRUE(sawFireUpgrade);
    }
  }
}

}  // namespace
