/*
 * Drives a loading bar over a plain picture on an 800 x 600 screen and checks its growth, the
 * release of its sprites and its waits at a network barrier. The fake network answers from
 * file-level variables, which SetUp resets before each test and the tests change between steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/LoadingBar.h"
#include "tests/render/DisplayFixture.h"

namespace {

int barrierCalls = 0, processCalls = 0;
bool barrierResult = true, inSession = false;
BYTE synchronised = 0;

// The network layer as the test drives it.
struct TestLoadingNetwork : ILoadingNetwork {
  // Hands out the flag's address, so the bar itself can clear it; the barrier test relies on that.
  BYTE* ChargementSynchronise() override { return &synchronised; }
  bool EnSession() override { return inSession; }
  bool Barriere() override {
    ++barrierCalls;
    return barrierResult;
  }
  void TraiteMessages() override { ++processCalls; }
};

}  // namespace

class LoadingBarTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenScreen(1);  // 800 x 600
    ATOM_SURFACE_CREATION c{lpScreen, 800, 600, 0};
    picture = std::make_unique<AtomSurface>(&c);
    // One flat colour, so a differing pixel in the bottom band must belong to the bar.
    std::vector<WORD> px(800 * 600, 0x0841);
    picture->SetSurfaceData(px.data());
    barrierCalls = processCalls = 0;
    barrierResult = true;
    inSession = false;
    synchronised = 0;
  }
  void TearDown() override {
    picture.reset();
    DisplayTest::TearDown();
  }
  // Pieces shown on the bottom band of the screen after a step.
  int PiecesShown() {
    int n = 0;
    // Samples the middle of each 20-pixel piece, 40 of them spanning the 800 pixels, on row 594,
    // inside the bar that starts at 588.
    for (int i = 0; i < 40; ++i) n += Front()->GetPixel(i * 20 + 10, 600 - 6) != 0x0841;
    return n;
  }
  std::string Pack() { return BuiltDataFolder() + "/GRK/LOADING.GRK"; }

  std::unique_ptr<AtomSurface> picture;
  TestLoadingNetwork network;
  // Declared after network, so it is destroyed before the object it points to.
  cScopedService<ILoadingNetwork> networkService{LoadingNetwork, &network};
};

TEST_F(LoadingBarTest, TheBarGrowsOneStepAtATime) {
  cLoadingBar bar(Pack().c_str(), 44, picture.get());
  EXPECT_EQ(bar.iRight, 800);
  EXPECT_EQ(bar.iY, 600 - 12);
  // Pieces follow step * 40 / 44 rounded down: step 2 gives 1.8, so 1; step 43 gives 39.09, so 39.
  struct Expect {
    int step, pieces;
  } expected[] = {{1, 0}, {2, 1}, {22, 20}, {43, 39}, {44, 40}, {45, 40}};
  // Carries over between cases, so one bar advances to each listed step.
  int done = 0;
  for (const Expect& e : expected) {
    int result = 0;
    while (done < e.step) {
      result = bar.Step();
      ++done;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(PiecesShown(), e.pieces) << "step " << e.step;
    // The picture is redrawn under the bar every step.
    EXPECT_EQ(Front()->GetPixel(400, 100), 0x0841);
  }
  const int flips = GetV3aHost().flips;
  EXPECT_EQ(bar.Step(), 0);  // the 46th step does nothing
  EXPECT_EQ(GetV3aHost().flips, flips);
}

TEST_F(LoadingBarTest, TheSpritesAreGivenBack) {
  {
    cLoadingBar bar(Pack().c_str(), 10, picture.get());
    EXPECT_EQ(iProchainAtomeLibre, 2);
  }
  EXPECT_EQ(iProchainAtomeLibre, 0);
  EXPECT_EQ(TabAtomesGlobale[0], nullptr);
  EXPECT_THROW(cLoadingBar("missing.grk", 10, picture.get()), const char*);
}

TEST_F(LoadingBarTest, SynchronisedLoadingWaitsAtTheBarrierUntilItFails) {
  cLoadingBar bar(Pack().c_str(), 44, picture.get());
  bar.Step();  // no synchronised loading
  synchronised = 1;
  bar.Step();  // not in a session
  EXPECT_EQ(barrierCalls, 0);
  EXPECT_EQ(processCalls, 0);
  inSession = true;
  bar.Step();
  EXPECT_EQ(barrierCalls, 1);
  EXPECT_EQ(processCalls, 1);
  // The failing barrier is still counted, making two calls, and clears the flag, so the last step
  // makes no third.
  barrierResult = false;
  bar.Step();
  EXPECT_EQ(synchronised, 0);
  EXPECT_EQ(processCalls, 2);
  bar.Step();
  EXPECT_EQ(barrierCalls, 2);
}
