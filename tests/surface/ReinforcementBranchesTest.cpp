// Reinforcement branches on a stepped 50 ms clock: who holds a branch, when it gives
// its units, its dark time, its icon, and its packed state.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "platform/ByteStream.h"
#include "render/Animation.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/NetworkModules.h"
#include "surface/ReinforcementBranches.h"
#include "tests/support/EngineKernel.h"
#include "tests/world/GroupsFixture.h"
#include "world/GroupOfPrincess.h"

namespace {

// The set-up's side: each unit asked for, with the step it was asked at.
struct BranchSetup : C_LEVEL_SETUP_SERVICES {
  struct Call {
    std::string model;
    int32_t camp, x, y, step;
  };
  int32_t CreateStartUnit(const char* model, int32_t camp, int32_t x, int32_t y) override {
    calls.push_back({model, camp, x, y, step});
    return static_cast<int32_t>(calls.size());
  }
  std::vector<Call> calls;
  int32_t step = 0;
};

struct BranchScreen : C_BRANCH_ICON_SCREEN {
  bool ProjectToScreen(const V3E_VECTOR& point, int32_t* x, int32_t* y) override {
    ++projected;
    *x = static_cast<int32_t>(point.x), *y = static_cast<int32_t>(point.y);
    return onScreen;
  }
  void DrawBranchIcon(int32_t x, int32_t y, int32_t iconClass) override { drawn.push_back({x, y, iconClass}); }
  bool onScreen = true;
  int projected = 0;
  std::vector<std::vector<int32_t>> drawn;
};

// The branch stands at cell (5, 5): world point (500, 500).
class BranchTest : public GroupsFixture {
 protected:
  enum { COLUMN = 5, ROW = 5, CAMPS = 3 };
  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);
    for (int32_t c = 0; c < CAMPS; ++c) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), c);
    random = std::make_unique<C_SELFRANDOM>();
    setup = BranchSetup();
    branches = std::make_unique<C_REINFORCEMENT_BRANCHES>(CAMPS, *random, setup);
  }
  void TearDown() override {
    branches.reset();
    FreeRandomTable();
    GroupsFixture::TearDown();
  }
  // A group of the camp standing dx units east of the branch.
  GroupeDravonel* Put(int32_t code, int32_t camp, float dx) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = 500.0f + dx;
    record.y = 500.0f;
    record.count = 1;
    GroupeDravonel* g = CreateGroup(code, CLASS, &record);
    EXPECT_NE(g, nullptr);
    if (!g) return nullptr;
    g->vCurrentPos[0] = 500.0f + dx;
    g->vCurrentPos[1] = 500.0f;
    return g;
  }
  C_REINFORCEMENT_BRANCH& Add(int32_t type) {
    branches->AddBranch(COLUMN, ROW, type);
    return *branches->GetBranch(branches->GetCount() - 1);
  }
  void Steps(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      ++setup.step;
      branches->Update(50);
    }
  }
  std::vector<uint8_t> Packed() const {
    ByteWriter out;
    branches->Pack(out);
    return out.Data();
  }

  BranchSetup setup;
  std::unique_ptr<C_SELFRANDOM> random;
  std::unique_ptr<C_REINFORCEMENT_BRANCHES> branches;
};

}  // namespace

// A check runs every 20 steps (1000 ms). The first check makes the holder the owner;
// each later one adds its 1000 ms (2000 with two princess groups) until the time per
// unit is reached.
TEST_F(BranchTest, WhoHoldsABranchAndWhenItGivesItsFirstUnit) {
  struct G {
    int32_t code, camp;
    float dx;
  };
  const struct {
    const char* what;
    int32_t type;
    std::vector<G> groups;
    bool allies;
    int32_t firstUnitStep;  // -1: none within 400 steps
    int32_t camp;
  } cases[] = {
      {"one princess, soldier branch: the eleventh check", 2, {{GROUP_PRINCESS, 1, 0}}, false, 220, 1},
      {"two princesses of one camp: the sixth check",
       2,
       {{GROUP_PRINCESS, 1, 0}, {GROUP_PRINCESS, 1, 10}},
       false,
       120,
       1},
      {"a princess 50 units away still holds", 0, {{GROUP_PRINCESS, 0, 50}}, false, 220, 0},
      {"a princess 51 units away does not", 0, {{GROUP_PRINCESS, 0, 51}}, false, -1, -1},
      {"fighters do not hold a branch", 2, {{GROUP_FIGHTERS, 0, 0}}, false, -1, -1},
      {"two enemy camps contest it", 2, {{GROUP_PRINCESS, 0, 0}, {GROUP_PRINCESS, 2, 0}}, false, -1, -1},
      {"allied camps: the last one found holds", 2, {{GROUP_PRINCESS, 0, 0}, {GROUP_PRINCESS, 2, 0}}, true, 120, 2},
      {"a corpsac branch takes 20 s", 3, {{GROUP_PRINCESS, 0, 0}}, false, 420, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh world for each case.
    TearDown();
    SetUp();
    if (c.allies) {
      lpTheCamps->MakeAllies(0, 2);
      lpTheCamps->MakeAllies(2, 0);
    }
    for (const G& g : c.groups) Put(g.code, g.camp, g.dx);
    C_REINFORCEMENT_BRANCH& b = Add(c.type);
    Steps(c.firstUnitStep == -1 ? 400 : c.firstUnitStep - 1);
    EXPECT_TRUE(setup.calls.empty());
    if (c.firstUnitStep != -1) {
      Steps(1);
      ASSERT_EQ(setup.calls.size(), 1u);
      EXPECT_EQ(setup.calls[0].model, C_REINFORCEMENT_BRANCH::ClassOfType(c.type));
      EXPECT_EQ(setup.calls[0].camp, c.camp);
      EXPECT_EQ(setup.calls[0].x, 500);
      EXPECT_EQ(setup.calls[0].y, 500);
    }
    EXPECT_EQ(b.iOwner, c.camp);
  }
}

TEST_F(BranchTest, TwoUnitsThenFourHundredSecondsDarkThenTakenAgain) {
  Put(GROUP_PRINCESS, 0, 0);
  C_REINFORCEMENT_BRANCH& b = Add(2);
  Steps(420);
  ASSERT_EQ(setup.calls.size(), 2u);
  EXPECT_EQ(setup.calls[0].step, 220);
  EXPECT_EQ(setup.calls[1].step, 420);
  EXPECT_TRUE(b.IsExhausted());
  // Dark while the cycle timer climbs to 400001 ms: 8001 steps, the princess there.
  Steps(8000);
  EXPECT_EQ(setup.calls.size(), 2u);
  EXPECT_TRUE(b.IsExhausted());
  EXPECT_EQ(b.iOwner, 0) << "the owner is kept through the dark time";
  Steps(1);
  EXPECT_FALSE(b.IsExhausted());
  EXPECT_EQ(b.iOwner, -1);
  EXPECT_EQ(b.iProgress, 0);
  // A new cycle: taken at its first check, its unit at the eleventh.
  Steps(219);
  EXPECT_EQ(setup.calls.size(), 2u);
  Steps(1);
  ASSERT_EQ(setup.calls.size(), 3u);
  EXPECT_EQ(setup.calls[2].camp, 0);
}

TEST_F(BranchTest, AnOwnerChangeKeepsTheProgress) {
  GroupeDravonel* first = Put(GROUP_PRINCESS, 0, 0);
  C_REINFORCEMENT_BRANCH& b = Add(2);
  Steps(120);  // owner at check 1, 5000 ms by check 6
  ASSERT_EQ(b.iOwner, 0);
  ASSERT_EQ(b.iProgress, 5000);
  // Between two checks camp 0 leaves and camp 2 arrives.
  first->vCurrentPos[0] = 2000.0f;
  Put(GROUP_PRINCESS, 2, 0);
  Steps(20);
  EXPECT_EQ(b.iOwner, 2);
  EXPECT_EQ(b.iProgress, 5000);
  Steps(99);
  EXPECT_TRUE(setup.calls.empty());
  Steps(1);  // 5 more checks: 10000
  ASSERT_EQ(setup.calls.size(), 1u);
  EXPECT_EQ(setup.calls[0].camp, 2);
  // Nobody at the branch: its progress and owner go.
  for (int32_t c = 0; c < CAMPS; ++c) {
    const C_CAMP_CIVILIZED* camp = Civilized(c);
    int32_t cursor = -1;
    for (GroupOfPrincess* g = camp->GetFirstPrincessGroup(&cursor); cursor != -1;
         g = camp->GetNextPrincessGroup(&cursor))
      if (g) g->vCurrentPos[0] = 3000.0f;
  }
  Steps(40);
  EXPECT_EQ(b.iOwner, -1);
  EXPECT_EQ(b.iProgress, 0);
}

TEST_F(BranchTest, ATypeOutsideTheTableNeverProduces) {
  Put(GROUP_PRINCESS, 0, 0);
  Put(GROUP_PRINCESS, 0, 5);
  for (int32_t type : {-1, 12, 1000}) Add(type);
  EXPECT_STREQ(C_REINFORCEMENT_BRANCH::ClassOfType(12), "");
  EXPECT_EQ(C_REINFORCEMENT_BRANCH::TimePerUnitOfType(-1), 0);
  Steps(9000);  // past a whole dark time
  EXPECT_TRUE(setup.calls.empty());
  BranchScreen screen;
  branches->DrawIcons(screen);
  EXPECT_TRUE(screen.drawn.empty());
}

TEST_F(BranchTest, IconsOnScreenWhileUnitsRemain) {
  Put(GROUP_PRINCESS, 0, 0);
  Add(2);
  Add(5);
  BranchScreen screen;
  branches->DrawIcons(screen);
  EXPECT_EQ(screen.drawn, (std::vector<std::vector<int32_t>>{{500, 500, 34}, {500, 500, 27}}));

  screen.drawn.clear();
  screen.onScreen = false;
  branches->DrawIcons(screen);
  EXPECT_TRUE(screen.drawn.empty()) << "off screen";

  Steps(420);  // the soldier branch has given its two units
  ASSERT_TRUE(branches->GetBranch(0)->IsExhausted());
  screen = BranchScreen();
  branches->DrawIcons(screen);
  EXPECT_EQ(screen.projected, 1) << "an exhausted branch is not even projected";
  EXPECT_EQ(screen.drawn, (std::vector<std::vector<int32_t>>{{500, 500, 27}}));
}

TEST_F(BranchTest, TheLightColourOfEachOwner) {
  const struct {
    int32_t camp, r, g, b;
  } cases[] = {{0, 150, 150, 150}, {1, 250, 250, 250},  {2, 250, 40, 40}, {3, 40, 250, 40}, {4, 40, 40, 250},
               {5, 150, 150, 150}, {13, 150, 150, 150}, {14, 0, 0, 0},    {15, 0, 0, 0}};
  for (const auto& c : cases) {
    int32_t r, g, b;
    C_REINFORCEMENT_BRANCH::OwnerColour(c.camp, &r, &g, &b);
    EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{c.r, c.g, c.b})) << c.camp;
  }
}

namespace {
std::vector<std::string>* tracedLines = nullptr;
void TraceInto(const char* text) {
  if (tracedLines) tracedLines->push_back(text);
}
}  // namespace

TEST_F(BranchTest, AtMost256BranchesTheRestTraced) {
  std::vector<std::string> traced;
  tracedLines = &traced;
  const TRACE_HOOK previous = SetTraceHook(TraceInto);
  for (int32_t i = 0; i < 258; ++i) branches->AddBranch(i % 16, i / 16, 2);
  SetTraceHook(previous);
  tracedLines = nullptr;
  EXPECT_EQ(branches->GetCount(), 256);
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_NE(traced[0].find("0, 16"), std::string::npos) << traced[0];
  // Each branch is packed whole: 20 bytes each.
  EXPECT_EQ(Packed().size(), 256u * 20u);
}

// The turn of the model is drawn from the set-up's stream whether or not this machine
// shows it: once at the first step, once more after an unpack.
TEST_F(BranchTest, TheModelsDrawRunsWithoutADisplay) {
  ASSERT_EQ(EngineScene(), nullptr);
  Add(2);
  Add(3);
  const int32_t start = random->Self_RndIndex;
  Steps(1);
  EXPECT_EQ(random->Self_RndIndex, start + 2);
  Steps(5);
  EXPECT_EQ(random->Self_RndIndex, start + 2);
  const std::vector<uint8_t> state = Packed();
  ByteReader in(state.data(), state.size());
  branches->Unpack(in);
  Steps(1);
  EXPECT_EQ(random->Self_RndIndex, start + 4);
}

TEST_F(BranchTest, PackedStateRoundTrips) {
  Put(GROUP_PRINCESS, 1, 0);
  Add(2);
  Add(4);
  Steps(137);
  const std::vector<uint8_t> state = Packed();
  ASSERT_EQ(state.size(), 40u);
  ByteReader fields(state.data(), state.size());
  // progress, cycle timer, check period, time per unit, owner
  EXPECT_EQ(fields.I32(), 5000);
  EXPECT_EQ(fields.I32(), 850);
  EXPECT_EQ(fields.I32(), 1000);
  EXPECT_EQ(fields.I32(), 10000);
  EXPECT_EQ(fields.I32(), 1);

  // A second machine's branches take the state and go on alike.
  BranchSetup otherSetup;
  C_SELFRANDOM otherRandom;
  C_REINFORCEMENT_BRANCHES other(CAMPS, otherRandom, otherSetup);
  other.AddBranch(COLUMN, ROW, 2);
  other.AddBranch(COLUMN, ROW, 4);
  ByteReader in(state.data(), state.size());
  other.Unpack(in);
  EXPECT_TRUE(in.AtEnd());
  for (int i = 0; i < 100; ++i) {
    branches->Update(50);
    other.Update(50);
  }
  ByteWriter a, b;
  branches->Pack(a);
  other.Pack(b);
  EXPECT_EQ(a.Data(), b.Data());
  ASSERT_EQ(otherSetup.calls.size(), 1u);
  EXPECT_EQ(otherSetup.calls[0].camp, 1);
}

TEST_F(BranchTest, UnpackRefusesWhatNoGameReachesAndChangesNothing) {
  Put(GROUP_PRINCESS, 1, 0);
  Add(2);
  Add(2);
  Steps(70);
  const std::vector<uint8_t> before = Packed();
  const struct {
    const char* what;
    size_t field;  // in the second branch
    int32_t value;
  } cases[] = {
      {"owner past the camps", 4, CAMPS},  {"owner -2", 4, -2},
      {"negative progress", 0, -1},        {"negative cycle timer", 1, -50},
      {"negative check period", 2, -1000}, {"negative time per unit", 3, INT32_MIN},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bad = before;
    const size_t at = 20 + 4 * c.field;
    for (int k = 0; k < 4; ++k) bad[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(c.value) >> (8 * k));
    ByteReader in(bad.data(), bad.size());
    EXPECT_THROW(branches->Unpack(in), ByteStreamError) << c.what;
    EXPECT_EQ(Packed(), before) << c.what;
  }
  // Owners -1 and the last camp are fine.
  for (int32_t owner : {-1, CAMPS - 1}) {
    std::vector<uint8_t> good = before;
    for (int k = 0; k < 4; ++k) good[36 + k] = static_cast<uint8_t>(static_cast<uint32_t>(owner) >> (8 * k));
    ByteReader in(good.data(), good.size());
    EXPECT_NO_THROW(branches->Unpack(in)) << owner;
    EXPECT_EQ(Packed(), good);
  }
  const std::vector<uint8_t> now = Packed();
  ByteReader shortInput(now.data(), now.size() - 1);
  EXPECT_THROW(branches->Unpack(shortInput), ByteStreamError);
  EXPECT_EQ(Packed(), now);
}

TEST(NetworkLevelModules, EachListGoesToItsModuleAndAnAbsentOneDropsIt) {
  struct NoSetup : C_LEVEL_SETUP_SERVICES {
    int32_t CreateStartUnit(const char*, int32_t, int32_t, int32_t) override { return -1; }
  } setup;
  C_SELFRANDOM random;
  C_REINFORCEMENT_BRANCHES branches(2, random, setup);
  S_NETWORK_LEVEL_MODULES modules;
  modules.AddMapObject(S_NETWORK_LEVEL_MODULES::LIST_BRANCHES, 3, 4, 2);
  EXPECT_EQ(branches.GetCount(), 0);
  modules.lpReinforcements = &branches;
  modules.AddMapObject(S_NETWORK_LEVEL_MODULES::LIST_BRANCHES, 3, 4, 2);
  modules.AddMapObject(S_NETWORK_LEVEL_MODULES::LIST_START_POINTS, 3, 4, 0);
  modules.AddMapObject(S_NETWORK_LEVEL_MODULES::LIST_PREY_POINTS, 3, 4, 0);
  ASSERT_EQ(branches.GetCount(), 1);
  EXPECT_EQ(branches.GetBranch(0)->fX, 300.0f);
  EXPECT_EQ(branches.GetBranch(0)->fY, 400.0f);
  EXPECT_EQ(branches.GetBranch(0)->iType, 2);
}

namespace {

std::string ReadBuiltFile(const std::string& relative) {
  std::ifstream in(std::string(SARVEK_DATA_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample game's branch model in the engine's scene.
class ShownBranchTest : public BranchTest {
 protected:
  void SetUp() override {
    BranchTest::SetUp();
    for (const char* file : {"O3D/Branche.O3d", "O3D/Branche.A3d"}) {
      const std::string bytes = ReadBuiltFile(file);
      ASSERT_FALSE(bytes.empty()) << file;
      folder->Write(file, bytes);
    }
    StartEngineKernelAsTheProgramDoes();
  }
  // The scene, once the test's groups stand (their insects' bodies are not shown).
  static void StartScene() { lpS3DEngine = new S3DEngine; }
  void TearDown() override {
    branches.reset();
    delete lpS3DEngine;
    lpS3DEngine = nullptr;
    V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    BranchTest::TearDown();
  }
};

}  // namespace

// The branch stands in the scene with its light on the bud; the light takes its owner's
// colour and climbs with the progress; an exhausted branch is out of every light.
TEST_F(ShownBranchTest, TheBranchGlowsInItsOwnersColour) {
  Put(GROUP_PRINCESS, 2, 0);
  StartScene();
  C_REINFORCEMENT_BRANCH& b = Add(2);
  const int32_t start = random->Self_RndIndex;
  Steps(1);
  EXPECT_EQ(random->Self_RndIndex, start + 1) << "the same draw as a machine without display";
  ASSERT_NE(b.lpModel, nullptr);
  ASSERT_NE(b.lpNode, nullptr);
  ASSERT_NE(b.lpLight, nullptr);
  ASSERT_NE(b.lpLight->lpLight, nullptr);
  EXPECT_NEAR(b.LightPosition.x, 500.0f, 20.0f);
  EXPECT_NEAR(b.LightPosition.y, 500.0f, 20.0f);
  Steps(19 + 20 * 5);  // owner at the first check, 5000 ms by the sixth
  ASSERT_EQ(b.iOwner, 2);
  Steps(59);  // 7000 ms by the eighth check; the bud moves a frame a step toward it
  int32_t r, g, bl;
  b.lpLight->GetColor(&r, &g, &bl);
  EXPECT_EQ((std::vector<int32_t>{r, g, bl}), (std::vector<int32_t>{250, 40, 40}));
  ASSERT_EQ(b.iProgress, 7000);
  EXPECT_GT(b.lpModel->iNbFrames, 0);
  EXPECT_EQ(b.iFrame, static_cast<int32_t>(7000.0f / 10000.0f * static_cast<float>(b.lpModel->iNbFrames)));
  V3E_VECTOR light;
  V3e_Light_Get_Global_Position(b.lpLight->lpLight, &light);
  EXPECT_FLOAT_EQ(light.x, b.LightPosition.x);
  EXPECT_FLOAT_EQ(light.y, b.LightPosition.y);
  V3E_OBJECT* object = b.lpModel->lpModel->lpObject;
  // The bud shows the frame stepped on by the step's 50 ms, not the bare frame.
  const auto budAt = [&](float frame) {
    V3e_Object_Set_Frame(object, b.lpModel->lpAnimation, frame);
    V3E_MATRIX global;
    V3e_Object_Get_Global_Matrix(b.lpNode, &global);
    const V3E_VECTOR origin{0.0f, 0.0f, 0.0f, 1.0f};
    V3E_VECTOR out;
    V3e_Matrix_Transform(&global, &origin, &out);
    return out;
  };
  const V3E_VECTOR stepped = budAt(static_cast<float>(b.iFrame) + 50.0f / 33.0f);
  EXPECT_NEAR(stepped.x, b.LightPosition.x, 1e-3f);
  EXPECT_NEAR(stepped.y, b.LightPosition.y, 1e-3f);
  EXPECT_NEAR(stepped.z, b.LightPosition.z, 1e-3f);
  const V3E_VECTOR bare = budAt(static_cast<float>(b.iFrame));
  EXPECT_GT(std::fabs(bare.x - stepped.x) + std::fabs(bare.y - stepped.y) + std::fabs(bare.z - stepped.z), 1e-3f)
      << "the bud moves between the two frames";
  EXPECT_TRUE(V3e_Light_Is_Object_Included(b.lpLight->lpLight, object));
  Steps(420);
  ASSERT_TRUE(b.IsExhausted());
  EXPECT_FALSE(V3e_Light_Is_Object_Included(b.lpLight->lpLight, object)) << "dark";
  Steps(8001);
  ASSERT_FALSE(b.IsExhausted());
  EXPECT_TRUE(V3e_Light_Is_Object_Included(b.lpLight->lpLight, object)) << "lit again";
}

// The shown frame runs a frame per 33 ms from the one set, never past the last.
TEST(BranchFrame, TheFrameIsSteppedOnByTheTimeUpToTheLast) {
  const struct {
    int32_t frame, ms, length;
    float shown;
  } cases[] = {{0, 0, 24, 0.0f},    {0, 33, 24, 1.0f},   {5, 50, 24, 5.0f + 50.0f / 33.0f},
               {23, 50, 24, 24.0f}, {24, 33, 24, 24.0f}, {3, -10, 24, 3.0f},
               {0, 50, 0, 0.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(BranchFrameAfter(c.frame, c.ms, c.length), c.shown) << c.frame << " " << c.ms;
}

// The sample's network level places princess and soldier branches: the interface has a
// picture for each of their icon classes, or the branch shows a bare marker.
TEST_F(BranchTest, TheSampleInterfaceHasTheIconOfEachPlacedBranchType) {
  folder->Write("INI/IHM.INI", ReadBuiltFile("INI/IHM.INI"));
  cIniFile file("IHM.INI", nullptr, 0);
  for (const int32_t type : {0, 2}) {
    const std::string section = std::to_string(C_REINFORCEMENT_BRANCH::IconClassOfType(type));
    char graf[256] = {};
    file.GetString(section.c_str(), "graf", "", graf);
    EXPECT_NE(std::string(graf), "") << "type " << type << ", resource " << section;
  }
}
