// The flying group kinds: what each is made with, the gnats' four orders, and the
// gnats' and beetles' way home to eat.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Random.h"
#include "core/Sender.h"
#include "insects/Beetle.h"
#include "insects/InsecteVolant.h"
#include "render/S3DEngine.h"
#include "surface/ZRList.h"
#include "tests/world/GroupsFixture.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfGnats.h"

namespace {

class FlyingKindsTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);
    C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
    f->MaxUnit = 12;
    f->vie = 30;
    sol->Create(sol->lpNiveau, nullptr);  // 16 cells of flat ground
    model.iClasse = CLASS;
  }
  void TearDown() override {
    FreeRandomTable();
    GroupsFixture::TearDown();
  }
  // A group of `count` insects made by the factory at (x, y); place -1 is the surface,
  // another a breeding room's place.
  GroupeDravonel* Make(int32_t code, int32_t count = 3, int32_t place = -1, float x = 400, float y = 300) {
    S_GROUP_CREATION record;
    record.camp = 0;
    record.x = x;
    record.y = y;
    record.count = count;
    record.place = place;
    record.lpModel = &model;
    return CreateGroup(code, CLASS, &record);
  }

  DefObjet3D model{};
};

template <class T>
bool AllMembersAre(GroupeDravonel* g) {
  for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* m = g->Members.Get(slot); m && !dynamic_cast<T*>(m)) return false;
  return g->GetMemberCount() > 0;
}

TEST_F(FlyingKindsTest, EachKindIsMadeWithItsMembersIconAndDefaultOrder) {
  const struct {
    int32_t code;
    bool (*members)(GroupeDravonel*);
    int32_t icon;  // -1: the kind makes none here
    int32_t order;
    bool orderAtPosition;  // the default order's point is where the group stands
  } cases[] = {
      {GROUP_FLYING_FIGHTERS, AllMembersAre<cFlyingFighter>, 0, ORDER_IDLE, false},
      {GROUP_FLYING_PREDATORS, AllMembersAre<cFlyingPredator>, 0, ORDER_PATROL, true},
      {GROUP_FLYING_PREYS, AllMembersAre<cFlyingPrey>, 0, ORDER_PATROL, true},
      {GROUP_FLYING_WORKERS, AllMembersAre<cFlyingWorker>, 6, ORDER_IDLE, false},  // the workers' icon
      {GROUP_GNATS, AllMembersAre<cGnat>, 0, ORDER_IDLE, true},
      {GROUP_BEETLES, AllMembersAre<cBeetle>, 5, ORDER_IDLE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    std::unique_ptr<GroupeDravonel> g(Make(c.code));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(c.members(g.get()));
    EXPECT_EQ(g->IconType, c.icon);
    EXPECT_EQ(g->MaxUnitInGroup, 12);
    // Made on the surface: airborne, every member flying.
    EXPECT_EQ(g->bAirborne, 1);
    for (ElementGroupe* m : MembersOf(g.get())) EXPECT_EQ(m->bFlying, 1);
    g->SetDefaultAction();
    const cCodedAction& order = g->Actions[LEVEL_IDLE];
    EXPECT_EQ(order.code, c.order);
    EXPECT_EQ(order.c, 1);
    EXPECT_EQ(order.a, c.orderAtPosition ? g->Position[0] : 0.0f);
    EXPECT_EQ(order.b, c.orderAtPosition ? g->Position[1] : 0.0f);
    // An order already there is kept.
    g->Actions[LEVEL_IDLE].a = 77.0f;
    g->SetDefaultAction();
    EXPECT_EQ(g->Actions[LEVEL_IDLE].a, 77.0f);
  }
}

// A wild animal that flies dies as the wild animal it is: one fewer alive for the
// zones to spawn again, and the death announced.
TEST_F(FlyingKindsTest, AFlyingWildAnimalsDeathLowersItsLivingCountAndIsAnnounced) {
  struct Deaths {
    static void Receive(S_EVENEMENTSENT* event, S_RECEIVER* receiver) {
      static_cast<Deaths*>(receiver->Owner)->insects.push_back(static_cast<S_ANIMAL_DEATH_EVENT*>(event)->lpInsect);
    }
    std::vector<Insecte*> insects;
  };
  Sender sender;
  lpSender = &sender;
  Deaths deaths;
  S_RECEIVER* handle = sender.AddReceiver(S_RECEIVER{Deaths::Receive, &deaths, nullptr, nullptr});
  sender.Subscribe(handle, SENDER_EVENT_ID(0, EVENT_ANIMAL_DEATH));
  cZRList zones{std::vector<S_RESOURCE_RECORD>{}};
  lpZRList = &zones;
  const struct {
    int32_t code;
    int32_t preys, predators;  // alive after one death of three of each
  } cases[] = {{GROUP_FLYING_PREYS, 2, 3}, {GROUP_FLYING_PREDATORS, 2, 2}};
  zones.iLivePreys = zones.iLivePredators = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    deaths.insects.clear();
    std::unique_ptr<GroupeDravonel> g(Make(c.code));
    ASSERT_NE(g, nullptr);
    ElementGroupe* dying = MembersOf(g.get()).front();
    dying->Die();
    EXPECT_EQ(dying->status, STATE_DEAD);
    EXPECT_EQ(zones.iLivePreys, c.preys);
    EXPECT_EQ(zones.iLivePredators, c.predators);
    EXPECT_EQ(deaths.insects, std::vector<Insecte*>{dying});
  }
  lpZRList = nullptr;
  lpSender = nullptr;
}

TEST_F(FlyingKindsTest, ABreedingRoomsGroupStartsOnFoot) {
  for (int32_t code : {GROUP_GNATS, GROUP_BEETLES}) {
    SCOPED_TRACE(code);
    std::unique_ptr<GroupeDravonel> g(Make(code, 4, 12));
    EXPECT_EQ(g->bAirborne, 0);
    for (ElementGroupe* m : MembersOf(g.get())) EXPECT_EQ(m->bFlying, 0);
  }
}

TEST_F(FlyingKindsTest, FlyingPredatorsStandAtTheirCentreWithTheirWanderRadiusKept) {
  std::unique_ptr<GroupeDravonel> fighters(Make(GROUP_FLYING_FIGHTERS));
  std::unique_ptr<GroupeDravonel> predators(Make(GROUP_FLYING_PREDATORS));
  float sx = 0, sy = 0;
  for (ElementGroupe* m : MembersOf(predators.get())) sx += m->x, sy += m->y;
  EXPECT_FLOAT_EQ(predators->Position[0], sx / 3);
  EXPECT_FLOAT_EQ(predators->Barycentre[1], sy / 3);
  // The wild part's radius, from its roaming rectangle of 200 either way, not the
  // flyers' one from their size.
  EXPECT_EQ(predators->fWanderRadius, 200.0f);
  EXPECT_GT(fighters->fWanderRadius, 0.0f);
}

TEST_F(FlyingKindsTest, FlyingPreyStartWithTheirFullLife) {
  lpInsecteTypes->lpFeatures[CLASS]->vie = 40;
  std::unique_ptr<GroupeDravonel> prey(Make(GROUP_FLYING_PREYS));
  for (ElementGroupe* m : MembersOf(prey.get())) {
    EXPECT_GT(m->iLife, 0);
    EXPECT_EQ(m->iLife, m->GetMaxLife());
  }
  EXPECT_EQ(prey->iFullLife, 40 * 12);
}

TEST_F(FlyingKindsTest, GnatsCarryOutOnlyFleeMoveGoToPlaceAndIdle) {
  const struct {
    int32_t code;
    bool runs;
  } cases[] = {{ORDER_MOVE, true},    {ORDER_IDLE, true},     {ORDER_GO_TO_PLACE, true},
               {ORDER_ATTACK, false}, {ORDER_GUARD, false},   {ORDER_PATROL, false},
               {ORDER_JOIN, false},   {ORDER_PICK_UP, false}, {ORDER_SPECIFIC, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    std::unique_ptr<GroupeDravonel> g(Make(GROUP_GNATS));
    g->SetCodedAction(c.code, LEVEL_PLAYER, 900, 300, 0);
    const cCodedAction stored = g->Actions[LEVEL_PLAYER];
    g->ExecuteCodedAction();
    EXPECT_EQ(g->iCurrentAction, LEVEL_PLAYER);
    // The order stays at its level; a known one is started once.
    EXPECT_EQ(g->Actions[LEVEL_PLAYER].code, c.code);
    EXPECT_EQ(g->LastActionDone == stored, c.runs);
    EXPECT_EQ(g->iMoveKind != 0, c.code == ORDER_MOVE);
  }
}

TEST_F(FlyingKindsTest, AFinishedGnatOrderIsClearedAndTheGroupStops) {
  std::unique_ptr<GroupeDravonel> g(Make(GROUP_GNATS));
  g->SetCodedAction(ORDER_GO_TO_PLACE, LEVEL_PLAYER, -1, 0, 0);  // no place: done at once
  for (ElementGroupe* m : MembersOf(g.get())) m->status = STATE_MOVING;
  g->ExecuteCodedAction();
  EXPECT_EQ(g->iLastCodeDone, ORDER_GO_TO_PLACE);
  EXPECT_TRUE(g->Actions[LEVEL_PLAYER].IsEmpty());
  for (ElementGroupe* m : MembersOf(g.get())) EXPECT_EQ(m->status, STATE_IDLE);
}

// The gnats' and beetles' way home, told the same way for both.
struct HomeGoer {
  int32_t code;
  int32_t (*goingHome)(GroupeDravonel*);
  void (*goHome)(GroupeDravonel*);
  void (*enterHome)(GroupeDravonel*);
};
const HomeGoer kHomeGoers[] = {
    {GROUP_GNATS, [](GroupeDravonel* g) { return dynamic_cast<GroupOfGnats*>(g)->bGoBackToEat; },
     [](GroupeDravonel* g) { dynamic_cast<GroupOfGnats*>(g)->GoHome(); },
     [](GroupeDravonel* g) { dynamic_cast<GroupOfGnats*>(g)->OnEnterHomeRoom(); }},
    {GROUP_BEETLES, [](GroupeDravonel* g) { return dynamic_cast<GroupOfBeetles*>(g)->bGoingHome; },
     [](GroupeDravonel* g) { dynamic_cast<GroupOfBeetles*>(g)->GoHome(); },
     [](GroupeDravonel* g) { dynamic_cast<GroupOfBeetles*>(g)->OnEnterHomeRoom(); }},
};

TEST_F(FlyingKindsTest, AHungryPetGroupGoesHomeOnceAndOnlyWithARoomItIsNotIn) {
  for (const HomeGoer& kind : kHomeGoers) {
    SCOPED_TRACE(kind.code);
    std::unique_ptr<GroupeDravonel> g(Make(kind.code));
    auto* pets = dynamic_cast<GroupOfFlyingPets*>(g.get());
    g->SetCodedAction(ORDER_MOVE, LEVEL_SCENARIO, 10, 10, 0);
    kind.goHome(g.get());  // no room: no way home (every group of a network game)
    EXPECT_EQ(kind.goingHome(g.get()), 0);
    EXPECT_EQ(g->Actions[LEVEL_SCENARIO].code, ORDER_MOVE);

    pets->iRoomPlace = 7;
    for (auto flag : {&GroupOfPets::bInTheRoom, &GroupOfPets::bSentOut}) {
      pets->*flag = 1;
      kind.goHome(g.get());
      EXPECT_EQ(kind.goingHome(g.get()), 0);
      pets->*flag = 0;
    }
    kind.goHome(g.get());
    EXPECT_EQ(kind.goingHome(g.get()), 1);
    EXPECT_TRUE(g->Actions[LEVEL_SCENARIO].IsEmpty());  // every other order wiped
    const cCodedAction home = g->Actions[LEVEL_COLONY];
    EXPECT_EQ(home.code, ORDER_GO_TO_PLACE);
    EXPECT_EQ(home.a, 7.0f);
    EXPECT_EQ(home.b, static_cast<float>(g->Camp));
    // A second call stores nothing again.
    g->Actions[LEVEL_COLONY].a = 99.0f;
    kind.goHome(g.get());
    EXPECT_EQ(g->Actions[LEVEL_COLONY].a, 99.0f);

    kind.enterHome(g.get());
    EXPECT_EQ(kind.goingHome(g.get()), 0);
  }
}

TEST_F(FlyingKindsTest, AHungryGnatOrBeetleGroupGoesHomeToEat) {
  for (const HomeGoer& kind : kHomeGoers) {
    SCOPED_TRACE(kind.code);
    model.iClasse = kind.code == GROUP_GNATS ? 109 : 108;
    std::unique_ptr<GroupeDravonel> g(Make(kind.code));
    dynamic_cast<GroupOfFlyingPets*>(g.get())->iRoomPlace = 4;
    g->fHunger = 100.0f;
    g->UpdateHungerState();
    EXPECT_EQ(kind.goingHome(g.get()), 1);
    EXPECT_EQ(g->Actions[LEVEL_COLONY].code, ORDER_GO_TO_PLACE);
    EXPECT_EQ(g->Actions[LEVEL_COLONY].a, 4.0f);
  }
}

}  // namespace
