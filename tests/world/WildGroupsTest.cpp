// Wild prey and predator groups: their wild camp, roaming rectangle and wander
// radius, their attack decision and patrol, their moves between zones and the prey's
// feeding trips, over a small zone list of the level's kind.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "render/S3DEngine.h"
#include "tests/world/GroupsFixture.h"
#include "tests/world/LevelZones.h"
#include "world/GroupPreyPredator.h"
#include "world/TheCamps.h"
#include "world/WildZones.h"

namespace {

class WildGroupsTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    if (HasFatalFailure()) return;
    model.iClasse = CLASS;
    CreateRandomTableFromSeed(1);
  }
  void TearDown() override {
    FreeRandomTable();
    GroupsFixture::TearDown();
  }

  template <class T>
  T* Wild(int32_t camp, float x, float y, int32_t count = 1) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = count;
    record.lpModel = &model;
    T* g = new T(&record);
    g->iSituation = 0;
    g->Barycentre[0] = x;
    g->Barycentre[1] = y;
    return g;
  }
  C_INSECT_FEATURES& F() { return *lpInsecteTypes->lpFeatures[CLASS]; }

  // Adds a zone of that id and type over [x1, x2] x [y1, y2], whose prey eat in the
  // zones of the linked ids, to the level's list, read again with it; its index.
  int32_t AddZone(int32_t id, int32_t type, float x1, float x2, float y1, float y2, std::vector<int32_t> links = {}) {
    S_ZONE_RECORD record = resource_test::Zone(type, id, x1, y1, x2, y2, 0);
    std::fill(std::begin(record.ResourceZones), std::end(record.ResourceZones), -1);
    std::copy(links.begin(), links.end(), record.ResourceZones);
    records.push_back(record);
    EXPECT_EQ(zones.Load(records), 0);
    return static_cast<int32_t>(records.size()) - 1;
  }
  // The slot of a zone's only item.
  int32_t ItemSlot(int32_t zone) {
    const std::vector<int32_t> slots = zones.FoodOrMaterial(zone)->ItemSlots();
    EXPECT_EQ(slots.size(), 1u);
    return slots.empty() ? -1 : slots[0];
  }

  DefObjet3D model{};
  cLevelZones zones;
  std::vector<S_ZONE_RECORD> records;
};

TEST_F(WildGroupsTest, AGroupJoinsTheWildCampOfItsClassWhateverCampItAsksFor) {
  // Camp 3 (civilized), none, or beyond the wild ids: the class's own wild camp.
  for (int32_t asked : {3, -1, 300}) {
    S_GROUP_CREATION record;
    record.camp = asked;
    record.lpModel = &model;
    GroupeDravonel* g = CreateGroup(GROUP_PREDATOR, CLASS, &record);
    ASSERT_NE(g, nullptr) << asked;
    EXPECT_GE(g->Camp, 16) << asked;
    EXPECT_LE(g->Camp, 48) << asked;
    EXPECT_EQ(record.camp, g->Camp) << asked;
    EXPECT_EQ(lpTheCamps->GetUncivilizedCampOfType(CLASS)->iCamp, g->Camp);
  }
  // A prey camp of its own, in the prey range.
  S_GROUP_CREATION prey;
  prey.camp = 3;
  prey.lpModel = &model;
  GroupeDravonel* p = CreateGroup(GROUP_PREY, CLASS, &prey);
  ASSERT_NE(p, nullptr);
  EXPECT_GE(p->Camp, 49);
}

// A flyer takes its camp from its record after its wild part has found the camp: a
// flyer spawned with no camp asked for must not end with none (nor be saved so).
TEST_F(WildGroupsTest, ASpawnedWildFlyerTakesTheWildCampOfItsClass) {
  const struct {
    int32_t code, lowest, highest;
  } cases[] = {{GROUP_FLYING_PREDATORS, 16, 48}, {GROUP_FLYING_PREYS, 49, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "group code " << c.code);
    S_GROUP_CREATION record;
    record.x = record.y = 150.0f;
    record.count = 1;
    record.lpModel = &model;
    GroupeDravonel* g = CreateGroup(c.code, CLASS, &record);
    ASSERT_NE(g, nullptr);
    EXPECT_GE(g->Camp, c.lowest);
    EXPECT_LE(g->Camp, c.highest);
    EXPECT_EQ(record.camp, g->Camp);
    EXPECT_EQ(g->GetMemberCount(), 1);
  }
}

// A wild class's member starts with a hunger drawn from the class file's two starting
// values; a file may put them anywhere in the int's range.
TEST_F(WildGroupsTest, AMembersFirstHungerIsDrawnBetweenItsClasssStartingValuesAnywhereInTheIntsRange) {
  const int32_t wildClass = 53;
  model.iClasse = wildClass;
  C_INSECT_FEATURES& f = *lpInsecteTypes->lpFeatures[wildClass];
  const struct {
    int32_t min, max;
  } cases[] = {{10, 20}, {20, 10}, {7, 7}, {INT32_MAX, 0}, {INT32_MIN, INT32_MAX}, {0, INT32_MIN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "starting hunger " << c.min << " to " << c.max);
    f.HgrStartMin = c.min;
    f.HgrStartMax = c.max;
    S_GROUP_CREATION record;
    record.x = record.y = 150.0f;
    record.count = 4;
    record.lpModel = &model;
    GroupeDravonel* g = CreateGroup(GROUP_PREY, wildClass, &record);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetMemberCount(), 4);
    // From the first value, less than the span above it (the span held to the int).
    const double span = std::min(std::abs(double(c.max) - c.min), double(INT32_MAX));
    for (ElementGroupe* m : MembersOf(g)) {
      EXPECT_GE(double(m->fHunger), double(float(c.min)));
      EXPECT_LE(double(m->fHunger), double(float(double(c.min) + span)));
    }
  }
}

TEST_F(WildGroupsTest, ANamedWildCampIsMadeOrTheClassCampIsJoined) {
  S_GROUP_CREATION record;
  record.camp = 30;
  record.lpModel = &model;
  GroupeDravonel* first = CreateGroup(GROUP_PREDATOR, CLASS, &record);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Camp, 30);
  ASSERT_NE(lpTheCamps->GetCamp(30), nullptr);
  // Once the class has its own wild camp, asking for another id joins that camp.
  DefObjet3D other{};
  other.iClasse = CLASS + 1;
  record.camp = -1;
  record.lpModel = &other;
  GroupeDravonel* own = CreateGroup(GROUP_PREDATOR, CLASS + 1, &record);
  ASSERT_NE(own, nullptr);
  record.camp = 40;
  GroupeDravonel* second = CreateGroup(GROUP_PREDATOR, CLASS + 1, &record);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Camp, own->Camp);
  EXPECT_EQ(lpTheCamps->GetCamp(40), nullptr);
}

TEST_F(WildGroupsTest, WithNoWildCampLeftTheGroupIsRefused) {
  lpTheCamps->LastPredator = 48;  // every predator id taken
  S_GROUP_CREATION record;
  record.camp = -1;
  record.lpModel = &model;
  EXPECT_EQ(CreateGroup(GROUP_PREDATOR, CLASS, &record), nullptr);
}

TEST_F(WildGroupsTest, TheCampIsManagedByThePlayerOfItsIdModuloThePlayers) {
  StartNetworkGame(0, 3);
  GroupPredator* g = Wild<GroupPredator>(-1, 500, 500);
  ASSERT_NE(lpTheCamps->GetCamp(g->Camp), nullptr);
  EXPECT_EQ(lpTheCamps->GetCamp(g->Camp)->iManagingPlayer, g->Camp % 3);
}

TEST_F(WildGroupsTest, TheRoamingRectangleStaysOnTheMapAndGivesTheWanderRadius) {
  // A 16-cell map: 1600 units a side.
  struct Case {
    float x, y;
    int32_t x1, x2, y1, y2;
    float radius;
  } cases[] = {
      {800.5f, 700.9f, 600, 1000, 500, 900, 200.0f},
      {100.0f, 1500.0f, 50, 300, 1300, 1600, (300 + 1600 - 1300 - 50) / 4},
  };
  for (const Case& c : cases) {
    GroupPrey* g = Wild<GroupPrey>(-1, c.x, c.y);
    EXPECT_EQ(g->Zone[0], c.x1);
    EXPECT_EQ(g->Zone[1], c.x2);
    EXPECT_EQ(g->Zone[2], c.y1);
    EXPECT_EQ(g->Zone[3], c.y2);
    EXPECT_EQ(g->fWanderRadius, c.radius);
  }
  // With a home zone: a quarter of its width and height.
  GroupPrey* g = Wild<GroupPrey>(-1, 800, 800);
  g->iHomeZone = AddZone(1, ZONE_PREY, 100, 300, 100, 500);
  g->SetWanderRadiusFromZone();
  EXPECT_EQ(g->fWanderRadius, 150.0f);
}

TEST_F(WildGroupsTest, AnAggressiveGroupAttacksAnEnemyItSeesUnlessItWasJustHitByIt) {
  F().VisibilityRange = 100;
  struct Case {
    float aggressivity;
    float distance;
    bool lastAttacker;
    int32_t stepsSinceHit;
    bool attacks;
  } cases[] = {
      {50, 50, false, 41, true},    // stale: not the last attacker, hit long ago
      {50, 50, true, 41, false},    // the last attacker
      {50, 50, false, 40, false},   // hit recently
      {40, 50, false, 41, false},   // not aggressive enough (attack level 40)
      {50, 150, false, 41, false},  // not seen
  };
  for (const Case& c : cases) {
    GroupPredator* g = Wild<GroupPredator>(-1, 500, 500, 0);
    g->iClassIndex = CLASS;
    GroupeDravonel* enemy = Group(0, 500 + c.distance, 500);
    enemy->Barycentre[0] = 500 + c.distance, enemy->Barycentre[1] = 500;
    g->iClosestEnemy = enemy->Id;
    g->Agressivite = c.aggressivity;
    g->iLastAttacker = c.lastAttacker ? enemy->Id : WORLD_ID_NONE;
    g->iLastHitStep = Time.MotionStep - c.stepsSinceHit;
    g->Evaluate();
    EXPECT_EQ(g->Actions[LEVEL_REFLEX].code, c.attacks ? ORDER_ATTACK : ORDER_NONE)
        << c.aggressivity << " " << c.distance << " " << c.lastAttacker << " " << c.stepsSinceHit;
    if (c.attacks) {
      EXPECT_EQ(g->Actions[LEVEL_REFLEX].a, static_cast<float>(enemy->Id));
    }
  }
}

TEST_F(WildGroupsTest, AHungryPreyWithAHomeGoesFeedingAndWildGroupsPatrolTheirHome) {
  F().HgrAttackRavenousLevel = 60;
  GroupPrey* prey = Wild<GroupPrey>(-1, 505, 707, 0);
  prey->iClassIndex = CLASS;
  prey->fHunger = 59;
  prey->Evaluate();
  EXPECT_TRUE(prey->Actions[LEVEL_COLONY].IsEmpty());
  prey->fHunger = 60;
  prey->Evaluate();
  EXPECT_TRUE(prey->Actions[LEVEL_COLONY].IsEmpty()) << "no home zone";
  prey->iHomeZone = AddZone(1, ZONE_PREY, 101, 200, 100, 300);
  prey->Evaluate();
  EXPECT_EQ(prey->Actions[LEVEL_COLONY].code, ORDER_SPECIFIC);

  // Patrol: a prey round its home zone's centre, a predator round its roaming
  // rectangle's integer centre.
  prey->SetDefaultAction();
  EXPECT_EQ(prey->Actions[LEVEL_IDLE].code, ORDER_PATROL);
  EXPECT_EQ(prey->Actions[LEVEL_IDLE].a, 150.5f);
  EXPECT_EQ(prey->Actions[LEVEL_IDLE].b, 200.0f);
  GroupPredator* predator = Wild<GroupPredator>(-1, 505, 707);
  predator->Zone[0] = 305, predator->Zone[1] = 706;
  predator->SetDefaultAction();
  EXPECT_EQ(predator->Actions[LEVEL_IDLE].code, ORDER_PATROL);
  EXPECT_EQ(predator->Actions[LEVEL_IDLE].a, 505.0f);  // (305 + 706) / 2 in integers
}

TEST_F(WildGroupsTest, AStrongEnoughGroupMigratesToANearZoneOfItsHomeType) {
  struct Case {
    int32_t strength;
    float farEdge;  // the candidate's nearest edge line from the group
    bool moves;
  } cases[] = {{199, 500, false}, {200, 500, true}, {200, 999, true}, {200, 1000, false}};
  for (const Case& c : cases) {
    records.clear();
    GroupPredator* g = Wild<GroupPredator>(-1, 100, 100);
    g->iHomeZone = AddZone(1, ZONE_PREDATOR, 50, 150, 50, 150);
    AddZone(2, ZONE_PREY, 120, 300, 120, 300);  // another type
    const int32_t target = AddZone(3, ZONE_PREDATOR, 100 + c.farEdge, 1500.5f, 100 + c.farEdge, 1500);
    g->iFriendStrength = c.strength;
    g->iMigrationCountdown = 0;
    g->UpdateMigration();
    EXPECT_EQ(g->iMigrationCountdown, GroupPreyPredator::MIGRATION_PERIOD);
    EXPECT_EQ(g->iHomeZone, c.moves ? target : 0) << c.strength << " " << c.farEdge;
    if (!c.moves) continue;
    const int32_t x1 = static_cast<int32_t>(100 + c.farEdge);
    EXPECT_EQ(g->Zone[0], x1);
    EXPECT_EQ(g->Zone[1], 1500);
    EXPECT_EQ(g->WanderCentre[0], static_cast<float>(x1 + 1500) * 0.5f);
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
    EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].a, g->WanderCentre[0]);
  }
  // The countdown runs down by 8 per full update before any try.
  GroupPredator* g = Wild<GroupPredator>(-1, 100, 100);
  g->iMigrationCountdown = 16;
  g->UpdateMigration();
  g->UpdateMigration();
  EXPECT_EQ(g->iMigrationCountdown, 0);
}

// The full update tries the migration after the order it runs: the move to the new
// zone is stored in this update and started in the next one.
TEST_F(WildGroupsTest, TheFullUpdateMigratesAfterItsOrderSoTheMoveStartsAtTheNextUpdate) {
  GroupPredator* g = Wild<GroupPredator>(-1, 100, 100);
  g->iHomeZone = AddZone(1, ZONE_PREDATOR, 50, 150, 50, 150);
  AddZone(3, ZONE_PREDATOR, 600, 1500, 600, 1500);
  g->iFriendStrength = 200;
  g->iMigrationCountdown = 0;
  g->CollectMembers();
  g->Update(400);
  EXPECT_EQ(g->iHomeZone, 1);
  EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
  EXPECT_NE(g->iCurrentAction, LEVEL_ARMY_AI);
  EXPECT_NE(g->LastActionDone.code, ORDER_MOVE);
  g->CollectMembers();
  g->Update(400);
  EXPECT_EQ(g->iCurrentAction, LEVEL_ARMY_AI);
  EXPECT_EQ(g->LastActionDone.code, ORDER_MOVE);
  EXPECT_EQ(g->iMigrationCountdown, GroupPreyPredator::MIGRATION_PERIOD - 8);
}

class FeedingTest : public WildGroupsTest {
 protected:
  void SetUp() override {
    WildGroupsTest::SetUp();
    if (HasFatalFailure()) return;
    F().HgrAttackRavenousLevel = 60;
    home = AddZone(10, ZONE_PREY, 100, 200, 100, 200, {20, 30});
    food = AddZone(20, ZONE_FOOD, 500, 600, 500, 550);
    AddZone(30, ZONE_FOOD, 800, 900, 800, 900);
    prey = Wild<GroupPrey>(-1, 150, 150, 0);
    prey->iClassIndex = CLASS;
    prey->iHomeZone = home;
    prey->fHunger = 80;
  }
  bool Step() { return prey->StepFeed(&prey->Actions[LEVEL_COLONY]); }
  const cCodedAction& Move() const { return prey->Actions[LEVEL_WORKER_ROOM]; }
  void MoveTo(float x, float y) { prey->Position[0] = x, prey->Position[1] = y; }

  int32_t home = -1, food = -1;
  GroupPrey* prey = nullptr;
};

TEST_F(FeedingTest, APreyWalksToItsFoodEatsSixSecondsAndComesHome) {
  EXPECT_FALSE(Step());
  EXPECT_EQ(prey->iFeedState, GroupPrey::FEED_CHECK);
  EXPECT_EQ(prey->iEatingZone, 20);
  EXPECT_EQ(Move().code, ORDER_MOVE);  // a point of the first linked zone
  EXPECT_GE(Move().a, 500.0f);
  EXPECT_LT(Move().a, 600.0f);
  EXPECT_GE(Move().b, 500.0f);
  EXPECT_LT(Move().b, 550.0f);

  ASSERT_NE(zones.AddItem(food, 520, 530, 1), nullptr);
  MoveTo(520, 520);
  EXPECT_FALSE(Step());
  EXPECT_EQ(prey->iFeedState, GroupPrey::FEED_START);
  EXPECT_EQ(prey->iItemId, ItemSlot(food));
  EXPECT_EQ(Move().a, 520.0f);
  EXPECT_EQ(Move().c, 1);

  EXPECT_FALSE(Step());
  EXPECT_EQ(prey->iFeedState, GroupPrey::FEED_EAT);
  for (int ms = 1000; ms <= 6000; ms += 1000) {
    Time.MotionTime += 1000;
    EXPECT_FALSE(Step());
    EXPECT_EQ(prey->iFeedState, GroupPrey::FEED_EAT) << ms;
  }
  EXPECT_EQ(prey->fHunger, 80.0f);
  Time.MotionTime += 1;  // 6001 ms
  EXPECT_FALSE(Step());
  EXPECT_EQ(prey->iFeedState, GroupPrey::FEED_GO_HOME);
  EXPECT_EQ(prey->fHunger, 0.0f);

  EXPECT_FALSE(Step());
  EXPECT_EQ(prey->iFeedState, GroupPrey::FEED_BACK);
  EXPECT_GE(Move().a, 100.0f);
  EXPECT_LT(Move().a, 200.0f);
  EXPECT_TRUE(Step());
  EXPECT_EQ(prey->iFeedState, GroupPrey::FEED_LOOK);
  EXPECT_EQ(prey->iEatingZone, -1);
}

TEST_F(FeedingTest, TheTripsShortCuts) {
  // Standing in the second linked zone: it is the eating zone, without a walk.
  MoveTo(850, 850);
  EXPECT_FALSE(Step());
  EXPECT_EQ(prey->iEatingZone, 30);
  EXPECT_EQ(prey->iFeedState, GroupPrey::FEED_CHECK);
  EXPECT_TRUE(Move().IsEmpty());

  // No longer hungry on arrival: home without eating.
  prey->fHunger = 59;
  ASSERT_NE(zones.AddItem(2, 850, 850, 1), nullptr);
  EXPECT_FALSE(Step());
  EXPECT_EQ(prey->iFeedState, GroupPrey::FEED_GO_HOME);

  // Home already: looking for food again.
  MoveTo(150, 150);
  EXPECT_FALSE(Step());
  EXPECT_EQ(prey->iFeedState, GroupPrey::FEED_LOOK);

  // The eating zone gone: home.
  prey->fHunger = 80;
  prey->iFeedState = GroupPrey::FEED_CHECK;
  prey->iEatingZone = 99;
  EXPECT_FALSE(Step());
  EXPECT_EQ(prey->iFeedState, GroupPrey::FEED_GO_HOME);

  // No home zone: over at once.
  prey->iHomeZone = -1;
  EXPECT_TRUE(Step());
}

TEST_F(FeedingTest, WithoutLinksTheNearestFoodZoneServesAndAFlatZoneGivesItsEdge) {
  auto* homeZone = dynamic_cast<cZRPrey*>(zones.Zone(home));
  ASSERT_NE(homeZone, nullptr);
  homeZone->iResourceZoneList[0] = -1;
  // Both food zones hold an item (an empty zone is nobody's nearest): the nearer one
  // to the home's centre serves, not the farther one.
  ASSERT_NE(zones.AddItem(2, 850, 850, 1), nullptr);
  ASSERT_NE(zones.AddItem(food, 520, 530, 1), nullptr);
  zones.Zone(food)->fXMax = 500.0f;  // no width
  EXPECT_FALSE(Step());
  EXPECT_EQ(prey->iEatingZone, 20);
  EXPECT_EQ(Move().a, 500.0f);
  // No food zone at all: over.
  prey->iFeedState = GroupPrey::FEED_LOOK;
  for (int32_t index = 0; index < lpZRList->GetNbSlots(); ++index)
    if (cZoneRessource* z = zones.Zone(index)) z->iType = ZONE_PREY;
  EXPECT_TRUE(Step());
}

}  // namespace
