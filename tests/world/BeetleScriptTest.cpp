// The level's script hands the beetles their transport orders: carry a group (88)
// and set it down where they are (89), each done once the beetles carry it or no
// longer do.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameState.h"
#include "core/Random.h"
#include "mission/ScenarioKinds.h"
#include "render/S3DEngine.h"
#include "tests/world/GroupsFixture.h"
#include "world/GroupOfBeetles.h"

namespace {

// Sets up a beetle group and a fighter group of camp 0, three members each, for the script
// elements to name by Id. The tests call Update by hand with no world step between, so a change of
// cargo comes only from SetCarriedGroup.
class BeetleScriptTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);
    lpInsecteTypes->lpFeatures[CLASS]->MaxUnit = 12;
    sol->Create(sol->lpNiveau, nullptr);  // 16 cells of flat ground
    model.iClasse = CLASS;
    beetles = dynamic_cast<GroupOfBeetles*>(Make(GROUP_BEETLES, 400, 300));
    riders = Make(GROUP_FIGHTERS, 500, 300);
  }
  void TearDown() override {
    // The states and the random table go before the base fixture, in the reverse order of SetUp.
    PopAllStates();
    FreeRandomTable();
    GroupsFixture::TearDown();
  }
  GroupeDravonel* Make(int32_t code, float x, float y) {
    S_GROUP_CREATION record;
    record.camp = 0;
    record.x = x;
    record.y = y;
    record.count = 3;
    record.lpModel = code == GROUP_BEETLES ? &model : nullptr;
    return CreateGroup(code, CLASS, &record);
  }
  // A script element of the kind with its payload words.
  static std::unique_ptr<cVodizoZcenarioWords> Element(int32_t kind, int32_t group, int32_t target = 0) {
    std::unique_ptr<cVodizoZcenario> made = CreateVodizoZcenario(kind);
    auto* words = dynamic_cast<cVodizoZcenarioWords*>(made.get());
    EXPECT_NE(words, nullptr);
    // Ownership moves from the base pointer to the cast one. Without the release, both unique_ptrs
    // would delete the same element.
    made.release();
    std::unique_ptr<cVodizoZcenarioWords> element(words);
    element->m_iWords[0] = group;
    element->m_iWords[1] = target;
    return element;
  }

  DefObjet3D model{};
  GroupOfBeetles* beetles = nullptr;
  GroupeDravonel* riders = nullptr;
};

TEST_F(BeetleScriptTest, TheCarryElementOrdersThePickUpAndIsDoneOnceTheBeetlesCarry) {
  auto carry = Element(88, beetles->Id, riders->Id);
  EXPECT_EQ(carry->Update(50), SCENARIO_FIRED);
  const cCodedAction& order = beetles->Actions[LEVEL_PLAYER];
  EXPECT_EQ(order.code, ORDER_PICK_UP);
  EXPECT_EQ(order.a, static_cast<float>(riders->Id));
  EXPECT_EQ(order.b, 0.0f);
  // Nothing has moved the beetles, so the element keeps waiting. Setting the carried group by hand
  // stands for the whole pick-up.
  EXPECT_EQ(carry->Update(50), SCENARIO_WAITING);
  beetles->SetCarriedGroup(riders->Id);
  EXPECT_EQ(carry->Update(50), SCENARIO_FINISHED);
  EXPECT_TRUE(carry->IsDone());
}

TEST_F(BeetleScriptTest, TheUnloadElementSetsTheCargoDownUnderTheBeetles) {
  beetles->SetCarriedGroup(riders->Id);
  auto unload = Element(89, beetles->Id);
  EXPECT_EQ(unload->Update(50), SCENARIO_FIRED);
  const cCodedAction& order = beetles->Actions[LEVEL_PLAYER];
  EXPECT_EQ(order.code, ORDER_UNLOAD);
  // The element has no target word here (it stays 0), so the point of the order comes from the
  // beetles' own barycentre.
  EXPECT_EQ(order.a, beetles->Barycentre[0]);
  EXPECT_EQ(order.b, beetles->Barycentre[1]);
  EXPECT_EQ(unload->Update(50), SCENARIO_WAITING);
  beetles->SetCarriedGroup(-1);
  EXPECT_EQ(unload->Update(50), SCENARIO_FINISHED);
}

TEST_F(BeetleScriptTest, ElementsOnTheWrongGroupEndAtTheirFirstTest) {
  const struct {
    const char* what;
    int32_t kind, group;
    bool ordered;
  } cases[] = {{"carry without a group", 88, 5000, false},
               {"carry by another kind of group", 88, -2, true},
               {"unload without a group", 89, 5000, false},
               {"unload by another kind of group", 89, -2, false},
               {"unload with nothing aboard", 89, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    beetles->ClearAllCodedActions();
    riders->ClearAllCodedActions();
    // In the group column -1 stands for the beetles and -2 for the riders. Another value, such as
    // 5000, goes into the element as it is and names no group.
    GroupeDravonel* named = c.group == -1 ? beetles : c.group == -2 ? riders : nullptr;
    auto element = Element(c.kind, named ? named->Id : c.group, riders->Id);
    EXPECT_EQ(element->Update(50), SCENARIO_FIRED);
    if (named) {
      // A fighter group told to carry still receives the order, while unload leaves the slot empty
      // for fighters and for beetles with no cargo. In each of these cases the second Update
      // finishes, so a bad script line cannot hold the level up.
      EXPECT_EQ(named->Actions[LEVEL_PLAYER].IsEmpty(), !c.ordered);
    }
    EXPECT_EQ(element->Update(50), SCENARIO_FINISHED);
  }
}

}  // namespace
