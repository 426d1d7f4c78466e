// Script elements that hide and show what the interface draws: every flying icon, the
// icon of one group, and the control panel, asked of the player's interface.
#include <gtest/gtest.h>

#include <string>

#include "mission/VodizoZcenario.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/support/ScriptElement.h"
#include "tests/world/GroupsFixture.h"

namespace {

class ScenarioDisplayCalls : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    lpVodizoZcenarioList = &list;
    a = Group();
    b = Group();
    ASSERT_NE(a->CreateIcon(0), nullptr);
    ASSERT_NE(b->CreateIcon(0), nullptr);
  }
  void TearDown() override {
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    GroupsFixture::TearDown();
  }
  // Loads one element ("A" stands for the first group's world id) and fires it.
  void Fire(const std::string& line) { FireScriptElement(list, line, a->GetId()); }
  uint32_t State() const { return list.lpScenariolist[0]->m_dwEventState; }
  bool Masked(const GroupeDravonel* group) { return ui.Find(group->lpIcon)->masked; }

  cScopedRecordingInterface ui;
  cVodizoZcenarioList list;
  GroupeDravonel* a = nullptr;
  GroupeDravonel* b = nullptr;
};

TEST_F(ScenarioDisplayCalls, IconElementsHideEveryIconOrMaskOneGroupsIcon) {
  struct Step {
    const char* line;
    bool actsWhenFired;  // else at the first update after firing
    bool aMasked, bMasked, shown;
  } steps[] = {
      {"31 -1 0 0 0", true, false, false, false},      {"30 -1 0 0 0", true, false, false, true},
      {"32 -1 0 0 0 A", false, true, false, true},     {"33 -1 0 0 0 A", false, false, false, true},
      {"32 -1 0 0 0 8193", false, false, false, true},  // no object there: nothing is masked
      {"32 -1 0 0 0 -1", false, false, false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    const bool before = Masked(a);
    Fire(s.line);
    if (s.actsWhenFired) {
      EXPECT_EQ(ui.flyingIconsShown, s.shown) << "at once";
    } else {
      EXPECT_EQ(Masked(a), before) << "not before the update";
    }
    list.Update(50);
    EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
    EXPECT_EQ(Masked(a), s.aMasked);
    EXPECT_EQ(Masked(b), s.bMasked);
    EXPECT_EQ(ui.flyingIconsShown, s.shown);
  }
}

TEST_F(ScenarioDisplayCalls, OneGroupsIconWaitsForTheUpdateAfterFiring) {
  Fire("32 -1 0 0 0 A");
  EXPECT_FALSE(Masked(a));
  list.Update(50);
  EXPECT_TRUE(Masked(a));
  // A group without an icon: finished without effect.
  IconeVolante* icon = b->lpIcon;
  b->DeleteIcon();
  Fire("33 -1 0 0 0 " + std::to_string(b->GetId()));
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  EXPECT_TRUE(Masked(a));
  EXPECT_FALSE(ui.Find(icon)->masked);
}

TEST_F(ScenarioDisplayCalls, InterfaceElementsHideAndShowTheInterface) {
  Fire("35 -1 0 0 0");
  EXPECT_FALSE(ui.interfaceShown);
  EXPECT_TRUE(ui.flyingIconsShown) << "the icons stay";
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  Fire("36 -1 0 0 0");
  EXPECT_TRUE(ui.interfaceShown);
}

}  // namespace
