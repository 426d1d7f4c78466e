// A dying insect leaves the selection lights when it has a model.
#include <memory>
#include <vector>

#include "render/ObjetSarvek3D.h"
#include "tests/insects/CombatFixture.h"
#include "tests/support/RecordingPlayerInterface.h"

namespace {

using DeathLightsTest = CombatTest;

// The two passes differ only in the model pointer, so an exclusion recorded in the first and none
// in the second ties it to the model, not to the lit flag or light set.
TEST_F(DeathLightsTest, ADyingInsectWithAModelIsTakenOutOfTheSelectionLights) {
  folder.Write("o3d/body.o3d", render3d_test::ModelFile("material shell 90 60 30\nbox body - shell 0 0 0 2 1 1\n"));
  auto body = std::make_unique<ObjetSarvek3D>("o3d\\body.o3d");
  for (bool withModel : {true, false}) {
    cInstalled<cRecordingPlayerIcons> ui;
    ElementGroupe* m = First(Fighters(0, 1000, 1000, 2));
    m->bLit = 1;
    m->iLightSet = 1;
    m->lpModel = withModel ? body.get() : nullptr;
    m->Die();
    EXPECT_EQ(ui.excludedFromLights, withModel ? std::vector<ElementGroupe*>{m} : std::vector<ElementGroupe*>{})
        << withModel;
    // The model is only borrowed from the local pointer, so the body must not keep it past this
    // test.
    m->lpModel = nullptr;
  }
}

}  // namespace
