// The ground insect kinds: the abdomens that show a stage, the worker's strip that
// shows its load, and what each kind does when it dies.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "core/Sender.h"
#include "insects/GroundInsects.h"
#include "net/Reseau.h"
#include "surface/ZRList.h"
#include "tests/support/ZoneEffectsRecorder.h"
#include "tests/world/GroupsFixture.h"
#include "world/CorridorBlocking.h"
#include "world/GroupKinds.h"

namespace {

// A node of a model, made by hand: its local scale, its faces and their u values.
struct TestNode {
  // The node points into this object's own vectors, so it is valid only as long as they are, and a
  // copy's node would still point into the original. The name is copied one byte short of its
  // field, and the cleared memory supplies the ending zero.
  explicit TestNode(const char* name, int32_t faces = 0) {
    std::memset(&node, 0, sizeof node);
    std::strncpy(node.name, name, sizeof node.name - 1);
    node.scale = V3E_VECTOR{2.0f, 3.0f, 4.0f, 1.0f};
    uvs.resize(static_cast<size_t>(faces) * 3);
    faceList.resize(static_cast<size_t>(faces));
    for (int32_t f = 0; f < faces; ++f)
      for (int32_t i = 0; i < 3; ++i) {
        // No two corners share a uv, so each u tells which corner it belongs to: corner 2 of face
        // 1 is k = 5, with u = 0.5.
        const int32_t k = f * 3 + i;
        faceList[static_cast<size_t>(f)].uv[i] = k;
        uvs[static_cast<size_t>(k)].u = 0.1f * static_cast<float>(k);
      }
    node.faceCount = faces;
    node.faces = faceList.data();
    node.uvCount = faces * 3;
    node.uvs = uvs.data();
  }
  V3E_OBJECT node;
  std::vector<V3E_UV> uvs;
  std::vector<V3E_FACE> faceList;
};

TEST(AbdomenScale, EachLevelShowsOneTwoOrThreeTimesTheModelledSize) {
  TestNode n("Soldexabd");
  // Marks the modelled size as not yet saved. The first call must save the scale and change the
  // marker, which later calls rely on.
  float marker = -1.0f;
  float modelled[4] = {};
  const struct {
    int32_t level;
    // The cases run in order on one node, so they show that factors do not pile up: x goes 2, 4,
    // 6, 6 and back to 2. Levels outside the range take the nearest end, 7 counting as 2 and -3 as
    // 0.
    float factor;
  } cases[] = {{0, 1.0f}, {1, 2.0f}, {2, 3.0f}, {2, 3.0f}, {0, 1.0f}, {7, 3.0f}, {-3, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ScaleAbdomen(&n.node, &marker, modelled, c.level);
    EXPECT_FLOAT_EQ(n.node.scale.x, 2.0f * c.factor);
    EXPECT_FLOAT_EQ(n.node.scale.y, 3.0f * c.factor);
    EXPECT_FLOAT_EQ(n.node.scale.z, 4.0f * c.factor);
    EXPECT_FLOAT_EQ(n.node.scale.w, 1.0f);
  }
  EXPECT_NE(marker, -1.0f);
  // A model without the node is left alone.
  ScaleAbdomen(nullptr, &marker, modelled, 2);
}

TEST(WorkerStrip, AStepShiftsTheStripFromItsSavedValuesAndSixEmptiesIt) {
  TestNode n("ouvri_miam", 2);
  // A step is worth 0.17, so step 2 adds 0.34 to each saved u: corner 3 goes from 0.3 to 0.64.
  ShiftStrip(&n.node, "model-a", 2);
  for (int32_t k = 0; k < 6; ++k) EXPECT_NEAR(n.uvs[static_cast<size_t>(k)].u, 0.1f * k + 0.34f, 1e-6f) << k;
  ShiftStrip(&n.node, "model-a", SAMPLE_TEXTURE_EMPTY);
  for (const V3E_UV& uv : n.uvs) EXPECT_EQ(uv.u, 0.0f);
  // The values saved at the first shift are kept, not the emptied ones.
  ShiftStrip(&n.node, "model-a", 1);
  for (int32_t k = 0; k < 6; ++k) EXPECT_NEAR(n.uvs[static_cast<size_t>(k)].u, 0.1f * k + 0.17f, 1e-6f) << k;
}

TEST(WorkerStrip, EachModelKeepsItsOwnSavedStrip) {
  TestNode first("nour_miam", 1);
  // A shift of 0 moves nothing but still saves the strip under this model's name.
  ShiftStrip(&first.node, "model-b", 0);
  TestNode second("nour_miam", 1);
  for (V3E_UV& uv : second.uvs) uv.u = 0.5f;
  // The node has the same name as the first one, so only the model's name tells them apart. From
  // its own values it gives 0.5 + 0.17 = 0.67; from the first model's it would give 0.17, 0.27 and
  // 0.37.
  ShiftStrip(&second.node, "model-c", 1);
  for (const V3E_UV& uv : second.uvs) EXPECT_NEAR(uv.u, 0.67f, 1e-6f);
}

TEST(WorkerStrip, TheCasteNamesTheStripNode) {
  const struct {
    int32_t caste;
    const char* node;
  } cases[] = {{0, "ouvri_miam"}, {10, "cons_miam"}, {11, "culti_miam"},
               {14, "nour_miam"}, {1, nullptr},      {-1, nullptr}};
  for (const auto& c : cases) {
    // A caste without a strip, or an invalid one such as -1, gives null, which callers have to
    // expect.
    const char* node = StripNodeOfCaste(c.caste);
    if (c.node)
      EXPECT_STREQ(node, c.node) << c.caste;
    else
      EXPECT_EQ(node, nullptr) << c.caste;
  }
}

// Deaths, in groups of a running mission.
class GroundDeathTest : public GroupsFixture {
 protected:
  // The burst soldiers add their stage to this number, so 41 and 42 belong to it as well.
  enum { EFFECT = 40 };

  void SetUp() override {
    GroupsFixture::SetUp();
    lpSender = &sender;
    C_INSECT_FEATURES& f = *lpInsecteTypes->lpFeatures[CLASS];
    f.EffectZoneAtDeath = EFFECT;
    f.ParamOfEffectZoneAtDeath = 3.0f;
    f.SizeLevel1 = 0.0f;  // the common death adds no effect of its own
  }
  void TearDown() override {
    lpSender = nullptr;
    GroupsFixture::TearDown();
  }
  C_INSECT_FEATURES& Features() { return *lpInsecteTypes->lpFeatures[CLASS]; }

  // A member of a kind, put in the group.
  template <class T>
  T* Member(GroupeDravonel* group) {
    // The group takes ownership once the member is added. A test that removes an insect from its
    // group must delete it itself.
    T* insect = new T("", group, nullptr);
    // The features changed in SetUp are those of this class, so the insect has to carry its index.
    insect->iClassIndex = CLASS;
    EXPECT_NE(group->AddMember(insect), GroupMemberList::NO_SLOT);
    return insect;
  }
  std::vector<int32_t> Effects() const { return effects.Types(); }

  Sender sender;
  ZoneEffectsRecorder effects;
};

TEST_F(GroundDeathTest, APunchingBallStartsItsZoneEffectOnlyForViolentCauses) {
  const struct {
    int32_t effect, cause;
    bool started;
  } cases[] = {{EFFECT, 0, false}, {EFFECT, 1, false}, {EFFECT, 2, false}, {EFFECT, 3, true},
               {EFFECT, 4, true},  {EFFECT, 5, true},  {-1, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.effect << " " << c.cause);
    effects.started.clear();
    Features().EffectZoneAtDeath = c.effect;
    // A new group and insect for each case, because an insect that has died does not die again.
    auto* ball = Member<cPunchingBall>(Group<GroupOfPunchingBall>());
    ball->iDeathCause = c.cause;
    ball->Die();
    // Causes 0 to 2 start nothing and 3 to 5 start the effect, unless the effect is -1. The insect
    // is dead in either case.
    EXPECT_EQ(Effects(), c.started ? std::vector<int32_t>{40} : std::vector<int32_t>{});
    EXPECT_EQ(ball->status, STATE_DEAD);
  }
}

TEST_F(GroundDeathTest, ABurstSoldierStartsTheEffectOfItsGroupsStageAndNoneWithoutAnEffect) {
  Features().SizeLevel1 = 100.0f;
  Features().SizeLevel2 = 200.0f;
  // The stage comes from the group's timer, whatever the dying insect last showed.
  const struct {
    int32_t effect;
    float timer;
    int32_t shown, cause, stage;
    std::vector<int32_t> expected;  // the effect types started
  } cases[] = {{EFFECT, 0.0f, 2, 1, 0, {40}},  {EFFECT, 150.0f, 0, 3, 1, {41}}, {EFFECT, 200.0f, 0, 5, 2, {42}},
               {EFFECT, 99.5f, 1, 4, 0, {40}}, {EFFECT, 250.0f, 0, 2, 2, {}},   {-1, 0.0f, 0, 3, 0, {}},
               {-1, 250.0f, 0, 3, 2, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.effect << " " << c.timer << " " << c.cause);
    effects.started.clear();
    Features().EffectZoneAtDeath = c.effect;
    auto* group = Group<GroupOfBurst>();
    auto* burst = Member<cBurst>(group);
    auto* other = Member<cBurst>(group);
    group->fBurstTimer = c.timer;
    // Set to a stage that differs from the timer's in all but two cases, so that an effect chosen
    // from the insect's own stage would show.
    burst->SetSwellStage(c.shown);
    burst->iDeathCause = c.cause;
    burst->Die();
    EXPECT_EQ(Effects(), c.expected);
    // The stage is pushed to the whole group; the timer stays.
    EXPECT_EQ(group->iBurstState, c.stage);
    EXPECT_EQ(other->iSwellStage, c.stage);
    EXPECT_EQ(group->fBurstTimer, c.timer);
  }
}

TEST_F(GroundDeathTest, ADeadOrGrouplessInsectDiesOnlyOnce) {
  auto* ball = Member<cPunchingBall>(Group<GroupOfPunchingBall>());
  ball->iDeathCause = 3;
  ball->Die();
  ball->Die();
  EXPECT_EQ(Effects().size(), 1u);
  cDoorkeeper loose("", nullptr, nullptr);
  loose.Die();
  // Without a group, dying is refused altogether: the status does not even change.
  EXPECT_NE(loose.status, STATE_DEAD);
}

TEST_F(GroundDeathTest, ADoorkeeperOpensItsDoorAsItDies) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  if (!lpTheAnthills->GetAnthill(0)) {
    ASSERT_EQ(lpTheAnthills->CreateAnthill(2, 2, 50000.0f, 60000.0f, 0), 0);
  }
  C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(0);
  C_AH_PLACE* room =
      anthill->GetBuiltPlace(0) ? anthill->GetBuiltPlace(0) : anthill->CreateBuiltPlace(0, 1, 0, 1, 100.0f);
  ASSERT_NE(room, nullptr);
  C_AH_JUNCTION* door = room->GetJunction(0);
  ASSERT_NE(door, nullptr);
  // The door leads to another place, which is built here if it does not exist yet, so that both
  // sides of the doorway are there.
  if (!anthill->GetBuiltPlace(door->Adjacent))
    anthill->CreateBuiltPlace(door->Adjacent, ROOM_CODE_CORRIDOR, 0, 1, 100.0f);
  GroupOfDoorkeepers* keepers = Group<GroupOfDoorkeepers>();
  // The anthill, place and door are given before blocking, since together they say which doorway
  // to close.
  keepers->lpBlocking->SetAnthill(0);
  keepers->lpBlocking->SetPlace(0);
  keepers->lpBlocking->SetDoor(0);
  keepers->lpBlocking->Block();
  ASSERT_EQ(door->StateTemp, JUNCTION_STATE_BLOCKED);
  Member<cDoorkeeper>(keepers)->Die();
  EXPECT_EQ(door->StateTemp, C_AH_JUNCTION::STATE_BUILT);
  EXPECT_FALSE(keepers->lpBlocking->IsActive());

  // Keepers that took the doorway: those left alive walk again at their own speed.
  auto* dying = Member<cDoorkeeper>(keepers);
  auto* survivor = Member<cDoorkeeper>(keepers);
  survivor->bCanMove = 1;
  survivor->fSpeed = 30.0f;
  // The doorway is not named again: opening it at the first death has left the anthill, place and
  // door set, and the same one is blocked once more.
  keepers->lpBlocking->BlockWithGroup();
  ASSERT_EQ(door->StateTemp, JUNCTION_STATE_BLOCKED);
  ASSERT_EQ(survivor->bCanMove, 0);
  // One death is enough to open the door, and it must also release the keepers still alive, or
  // they would stay unable to move.
  dying->Die();
  EXPECT_EQ(door->StateTemp, C_AH_JUNCTION::STATE_BUILT);
  EXPECT_EQ(survivor->bCanMove, 1);
  EXPECT_EQ(survivor->bHoldsDoor, 0);
  EXPECT_FLOAT_EQ(survivor->fSpeed, 30.0f);
}

struct DeathEvents {
  static void Receive(S_EVENEMENTSENT* event, S_RECEIVER* receiver) {
    auto* self = static_cast<DeathEvents*>(receiver->Owner);
    // The cast holds because the test subscribes this receiver to the animal death event and to no
    // other.
    self->insects.push_back(static_cast<S_ANIMAL_DEATH_EVENT*>(event)->lpInsect);
  }
  std::vector<Insecte*> insects;
};

TEST_F(GroundDeathTest, TheLastPredatorTakesItsGroupOutOfItsCampAndEachDeathIsAnnounced) {
  cZRList zones{std::vector<S_RESOURCE_RECORD>{}};
  lpZRList = &zones;
  zones.iLivePredators = 5;
  // The camp gives the group its place in the world's count, so the test can see whether the group
  // leaves when its last member dies.
  const int32_t campId = lpTheCamps->AddCamp(CAMP_PREDATORS, 40, 0, 0, -1, 0);
  auto* camp = dynamic_cast<C_CAMP_UNCIVILIZED*>(lpTheCamps->GetCamp(campId));
  ASSERT_NE(camp, nullptr);
  DeathEvents events;
  S_RECEIVER* handle = sender.AddReceiver(S_RECEIVER{DeathEvents::Receive, &events, nullptr, nullptr});
  sender.Subscribe(handle, SENDER_EVENT_ID(0, EVENT_ANIMAL_DEATH));
  GroupPredator* pack = Group<GroupPredator>(campId);
  ASSERT_EQ(camp->AddGroup(pack), 1);
  cPredator* first = Member<cPredator>(pack);
  cPredator* last = Member<cPredator>(pack);
  first->Die();
  // Without the engine the body stays in its group: the group is made to lose it.
  pack->Members.Remove(first);
  // One predator is left, so the group keeps its place in the camp, while the living count has
  // already gone from 5 to 4.
  EXPECT_EQ(camp->GetGroupCount(), 1);
  EXPECT_EQ(zones.iLivePredators, 4);
  last->Die();
  EXPECT_EQ(camp->GetGroupCount(), 0);
  EXPECT_EQ(pack->iCampSlot, -1);
  // The insects are compared by address and in order of death, so this comes before the first one
  // is deleted.
  EXPECT_EQ(events.insects, (std::vector<Insecte*>{first, last}));
  EXPECT_EQ(zones.iLivePredators, 3);
  // Removed from its group by hand, it no longer has an owner, so the test deletes it. The last
  // one is still the group's.
  delete first;
  lpZRList = nullptr;
}

TEST_F(GroundDeathTest, APreysDeathLowersTheLivingCountOutsideNetworkGamesOnly) {
  cZRList zones{std::vector<S_RESOURCE_RECORD>{}};
  lpZRList = &zones;
  zones.iLivePreys = 2;
  GroupPrey* herd = Group<GroupPrey>();
  Member<cPrey>(herd)->Die();
  EXPECT_EQ(zones.iLivePreys, 1);
  EXPECT_EQ(zones.iLivePredators, 0);
  // Started after the first death, so that the same herd shows both rules: the count went from 2
  // to 1 before, and stays at 1 for the second prey.
  StartNetworkGame(0, 2);
  Member<cPrey>(herd)->Die();
  EXPECT_EQ(zones.iLivePreys, 1);
  // The list is local, so the global pointer is cleared before it goes.
  lpZRList = nullptr;
}

}  // namespace
