// Script elements that hide and show what the screen draws, seen on the screen: every
// flying icon, the icon of one group, and the control panel.
#include <gtest/gtest.h>

#include <string>

#include "core/IniFile.h"
#include "mission/VodizoZcenario.h"
#include "tests/support/ScriptElement.h"
#include "tests/world/GroupsFixture.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"

namespace {

// The icon zone and the control panel, the root's first two children.
const char* const kIhm =
    "[ressources]\nnb=2\n[0]\ntype=9\n[1]\ntype=17\n"
    "[ihm]\ncontroles=\"zone panel\"\n"
    "[zone]\nressource=0\ndx=640\ndy=300\n"
    "[panel]\nressource=1\ny=h300\ndx=640\ndy=180\n";

class ScenarioDisplay : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    folder->Write("INI/IHM.INI", Crlf(kIhm));
    ihm = new Ihm;
    cIniFile file("IHM.INI", nullptr, 0);
    ihm->LoadRessources(file);
    ihm->SetFromFile(file, "ihm");
    panel = ihm->FindByName("panel");
    ASSERT_NE(panel, nullptr);
    lpVodizoZcenarioList = &list;
    a = Group();
    b = Group();
    ASSERT_NE(a->CreateIcon(0), nullptr);
    ASSERT_NE(b->CreateIcon(0), nullptr);
  }
  void TearDown() override {
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    // The groups give their icons back to the zone before the interface goes.
    GroupsFixture::TearDown();
    delete ihm;
    ihm = nullptr;
  }
  // Loads one element ("A" stands for the first group's world id) and fires it.
  void Fire(const std::string& line) { FireScriptElement(list, line, a->GetId()); }
  uint32_t State() const { return list.lpScenariolist[0]->m_dwEventState; }

  cVodizoZcenarioList list;
  Controle* panel = nullptr;
  GroupeDravonel* a = nullptr;
  GroupeDravonel* b = nullptr;
};

TEST_F(ScenarioDisplay, IconElementsMaskEveryIconOrOneGroupsIcon) {
  struct Step {
    const char* line;
    bool actsWhenFired;  // else at the first update after firing
    bool aMasked, bMasked, hidden;
  } steps[] = {
      {"31 -1 0 0 0", true, true, true, true},          {"30 -1 0 0 0", true, false, false, false},
      {"32 -1 0 0 0 A", false, true, false, false},     {"33 -1 0 0 0 A", false, false, false, false},
      {"32 -1 0 0 0 8193", false, false, false, false},  // no object there: nothing is masked
      {"32 -1 0 0 0 -1", false, false, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    Fire(s.line);
    if (s.actsWhenFired) {
      EXPECT_EQ(b->lpIcon->IsMasked(), s.bMasked) << "at once";
    }
    list.Update(50);
    EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
    EXPECT_EQ(a->lpIcon->IsMasked(), s.aMasked);
    EXPECT_EQ(b->lpIcon->IsMasked(), s.bMasked);
    EXPECT_EQ(ihm->bFlyingIconsHidden, s.hidden ? 1 : 0);
  }
}

TEST_F(ScenarioDisplay, OneGroupsIconWaitsForTheUpdateAfterFiring) {
  Fire("32 -1 0 0 0 A");
  EXPECT_FALSE(a->lpIcon->IsMasked());
  list.Update(50);
  EXPECT_TRUE(a->lpIcon->IsMasked());
  // A group without an icon: finished without effect.
  b->DeleteIcon();
  Fire("33 -1 0 0 0 " + std::to_string(b->GetId()));
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  EXPECT_TRUE(a->lpIcon->IsMasked());
}

TEST_F(ScenarioDisplay, InterfaceElementsHideAndShowTheControlPanel) {
  Fire("35 -1 0 0 0");
  EXPECT_TRUE(panel->IsMasked());
  EXPECT_FALSE(ihm->FindChildByType(CONTROLE_ZONE_ICONES)->IsMasked()) << "the icon zone stays";
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  Fire("36 -1 0 0 0");
  EXPECT_FALSE(panel->IsMasked());
}

TEST_F(ScenarioDisplay, WithoutAnInterfaceTheElementsOnlyFinish) {
  Ihm* kept = ihm;
  ihm = nullptr;
  for (const char* line : {"30 -1 0 0 0", "31 -1 0 0 0", "35 -1 0 0 0", "36 -1 0 0 0"}) {
    SCOPED_TRACE(line);
    Fire(line);
    list.Update(50);
    EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  }
  ihm = kept;
  EXPECT_FALSE(a->lpIcon->IsMasked());
  EXPECT_FALSE(panel->IsMasked());
}

}  // namespace
