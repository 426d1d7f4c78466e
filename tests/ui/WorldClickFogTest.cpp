// A click on a prey or predator group that the fog hides brings its icon back.
#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/IhmFixture.h"
#include "tests/world/WorldFixture.h"
#include "ui/IconeVolante.h"
#include "ui/WorldClick.h"

namespace {

// SetUp builds the interface from this text and then looks for a CONTROLE_ZONE_ICONES control in
// it, so an edit that loses the zone stops the test before any click.
const char* kIcons = R"([ressources]
nb=2
[0]
type=9
[1]
type=10
[ihm]
controles=zone
[zone]
ressource=0
)";

class WorldClickFogTest : public IhmTest {
 protected:
  void SetUp() override {
    IhmTest::SetUp();
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    Build(kIcons);
    zone = dynamic_cast<ZoneIcones*>(ihm->FindChildByType(CONTROLE_ZONE_ICONES));
    ASSERT_NE(zone, nullptr);
  }
  void TearDown() override {
    // The groups refer to icons of the interface, so they are destroyed before the base class
    // tears its part down.
    groups.clear();
    IhmTest::TearDown();
  }
  // A group of another camp with its icon in the zone.
  TestGroup* Group(int kind) {
    S_GROUP_CREATION record;
    record.camp = 2;
    groups.push_back(std::make_unique<TestGroup>(&record));
    TestGroup* group = groups.back().get();
    group->SetKindFlag(KIND_GROUP);
    // A negative kind adds nothing, which leaves a group with KIND_GROUP alone.
    if (kind >= 0) group->SetKindFlag(kind);
    if (!group->lpIcon) group->CreateIcon(0);
    return group;
  }

  ZoneIcones* zone = nullptr;
  // Owns the groups; the raw pointers Group() hands out stay valid until TearDown clears this.
  std::vector<std::unique_ptr<TestGroup>> groups;
};

TEST_F(WorldClickFogTest, APreyUnderTheCursorLeavesTheFogAndOtherGroupsStayInIt) {
  struct Case {
    int kind;
    bool revealed;
  };
  for (const Case& c : {Case{KIND_PREY_PREDATOR, true}, Case{KIND_FIGHTERS, false}}) {
    SCOPED_TRACE(c.kind);
    TestGroup* group = Group(c.kind);
    ASSERT_NE(group->lpIcon, nullptr);
    group->lpIcon->ForbidSelection();
    group->lpIcon->HideInFog();
    ASSERT_TRUE(group->lpIcon->IsHiddenInFog());
    WorldClickAt(100.0f, 100.0f, true, group);
    // The flag is inverted here: revealed is true for the prey, so its icon must no longer be
    // hidden, while the fighters' must still be.
    EXPECT_EQ(group->lpIcon->IsHiddenInFog(), !c.revealed);
  }
}

}  // namespace
