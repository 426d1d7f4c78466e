// A shown insect's model is hidden while it walks in a tunnel; coming out clears the
// mark and leaves the showing to the visibility pass.
#include <memory>

#include "render/ObjetSarvek3D.h"
#include "tests/insects/InsectFixture.h"

namespace {

using HiddenModelTest = InsectTest;

TEST_F(HiddenModelTest, AShownModelHidesOnceInATunnelAndIsMarkedUntilItComesOut) {
  folder.Write("o3d/body.o3d", render3d_test::ModelFile("material shell 90 60 30\nbox body - shell 0 0 0 2 1 1\n"));
  auto model = std::make_unique<ObjetSarvek3D>("o3d\\body.o3d");
  Insecte insect(Def({}));
  insect.lpModel = model.get();

  struct Step {
    bool shown, inTunnel;
    bool hidden, marked;
  } steps[] = {
      {true, false, false, false},  // on the surface
      {false, true, false, false},  // not shown: left alone
      {true, true, true, true},     // into the tunnel
      {true, true, true, true},     // still in it
      {true, false, true, false},   // out: the mark goes, the visibility pass shows it
  };
  for (const Step& s : steps) {
    insect.dwFlags = s.shown ? (insect.dwFlags | UNIT_SHOWN) : (insect.dwFlags & ~UNIT_SHOWN);
    insect.bInTunnel = s.inTunnel ? 1 : 0;
    insect.UpdateHiddenModel();
    EXPECT_EQ(model->bHidden != 0, s.hidden) << s.shown << s.inTunnel;
    EXPECT_EQ((insect.dwFlags & UNIT_HIDDEN_BY_TUNNEL) != 0, s.marked) << s.shown << s.inTunnel;
  }
  insect.lpModel = nullptr;
}

}  // namespace
