// The flying icons and their actions joined to the world: a group dropped on an
// anthill walks to its entrance, a group clicked onto a crossing goes through its
// tunnel, a right click marks the selected army members' icons again, and a burst
// group dropped by beetles clears its icon's drop mark once on the ground.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "insects/Crossing.h"
#include "insects/WayPoint.h"
#include "tests/insects/PathGrid.h"
#include "tests/ui/SelectionFixture.h"
#include "tests/ui/TestInterface.h"
#include "tests/world/GroupsFixture.h"
#include "tests/world/WorldFixture.h"
#include "ui/IconeVolante.h"
#include "ui/IconsAssociations.h"
#include "ui/InterfaceJeu.h"
#include "ui/Selection.h"
#include "world/ArmeeDravonel.h"
#include "world/GroupOfBurst.h"

namespace {

// Groups with their icons in a running mission with the camps' anthills.
class IconJoinsTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    CampJoueur = 0;
    ui = std::make_unique<TestInterface>();
    IconsAssociations_InitPack();
  }
  void TearDown() override {
    GroupsFixture::TearDown();  // the groups and their icons go before the root
    ui.reset();
    CampJoueur = 0;
  }
  GroupeDravonel* IconGroup(int32_t camp, float x = 0.0f, float y = 0.0f) {
    GroupeDravonel* g = Group(camp, x, y);
    g->SetKindFlag(KIND_GROUP);
    g->SetKindFlag(KIND_FIGHTERS);
    g->CreateIcon(ICON_GROUP);
    return g;
  }
  static const cCodedAction& Order(GroupeDravonel* g) { return *g->GetCodedAction(LEVEL_PLAYER); }

  std::unique_ptr<TestInterface> ui;
};

// An anthill of camp 0 whose origin is far off, its places 0 to 2 built.
class AnthillDropTest : public IconJoinsTest {
 protected:
  void SetUp() override {
    IconJoinsTest::SetUp();
    if (HasFatalFailure()) return;
    if (!lpTheAnthills->GetAnthill(0)) {
      ASSERT_EQ(lpTheAnthills->CreateAnthill(5, 5, ORIGIN, ORIGIN, 0), 0);
    }
    anthill = lpTheAnthills->GetAnthill(0);
    anthill->OrigineAH[0] = anthill->OrigineAH[1] = ORIGIN;
    for (int32_t index : {0, 1, 2}) anthill->CreateBuiltPlace(index, 0, 0, 1, -1.0f);
    anthill->InAndOutPlaceID = 1;
    if (!anthill->lpIcon) anthill->CreateIcon(ICON_ANTHILL);
    ASSERT_NE(anthill->lpIcon, nullptr);
  }
  static constexpr float ORIGIN = 60000.0f;
  C_AH_ANTHILL* anthill = nullptr;
};

TEST_F(AnthillDropTest, AGroupOrAnArmyDroppedOnAnAnthillGoesToItsEntrancePlace) {
  const C_AH_PLACE* entrance = anthill->GetBuiltPlace(1);
  ASSERT_NE(entrance, nullptr);
  const float x = ORIGIN + entrance->x, y = ORIGIN + entrance->y;
  GroupeDravonel* own = IconGroup(0, 100, 100);
  ASSERT_NE(own->lpIcon, nullptr);
  AssocGroupToAnthill(own->lpIcon, anthill->lpIcon);
  EXPECT_EQ(Order(own).code, ORDER_MOVE);
  EXPECT_EQ(Order(own).a, x);
  EXPECT_EQ(Order(own).b, y);
  EXPECT_EQ(Order(own).c, 1);

  // Through the drop of the selection, as the mouse makes it.
  GroupeDravonel* other = IconGroup(0, 200, 100);
  SelectIcon(other->lpIcon);
  ui->root.iDragging = 1;
  ui->root.DropSelectionOn(anthill->lpIcon);
  EXPECT_EQ(Order(other).code, ORDER_MOVE);
  EXPECT_EQ(Order(other).a, x);
  EXPECT_EQ(Order(other).c, 1);
  EXPECT_FALSE(ui->root.IsDragging());
}

TEST_F(AnthillDropTest, AnAnthillWithoutBuiltEntrancePlaceGivesNoOrder) {
  anthill->InAndOutPlaceID = 7;  // never built
  GroupeDravonel* own = IconGroup(0, 100, 100);
  AssocGroupToAnthill(own->lpIcon, anthill->lpIcon);
  EXPECT_EQ(Order(own).code, ORDER_NONE);
  // A drop onto an icon that is no anthill's gives none either.
  GroupeDravonel* target = IconGroup(0, 300, 300);
  AssocGroupToAnthill(own->lpIcon, target->lpIcon);
  EXPECT_EQ(Order(own).code, ORDER_NONE);
}

// The groups of IconJoinsTest with the engine running and the tunnel models in the data
// folder, so that the level's crossings open their passages and icons.
class CrossingClickTest : public IconJoinsTest {
 protected:
  void SetUp() override {
    IconJoinsTest::SetUp();
    if (HasFatalFailure()) return;
    lpCodageNiveau = sol->lpNiveau;
    path_test::GiveDrawnHeights(*sol);
    StartEngineKernelAsTheProgramDoes();
    if (HasFatalFailure()) return;
    InitPackCacheTexture();
    lpS3DEngine = new S3DEngine;
    ModelDescription tunnel;
    std::string error;
    ASSERT_TRUE(ParseModelDescription("material earth 110 80 50\nprism arch - earth 0 0 0 30 20 10\n", tunnel, error));
    const std::vector<uint8_t> bytes = WriteModelFile(tunnel);
    for (const char* name : {"O3D/PASSAGE/1TUN1.O3D", "O3D/PASSAGE/2TUN1.O3D", "O3D/PASSAGE/3TUN1.O3D"})
      folder->Write(name, std::string(bytes.begin(), bytes.end()));
    // The tunnel at column 6 joins (6, 4), its mouth at (600, 365), and (6, 5), its
    // mouth at (600, 535).
    path_test::Draw(*lpCodageNiveau, {"..........",  //
                                      "..........",  //
                                      "..........",  //
                                      "..........",  //
                                      "~~~~~~v~~~",  //
                                      "~~~~~~^~~~",  //
                                      "..........",  //
                                      "..........",  //
                                      "..........",  //
                                      ".........."});
    InitPackcCrossing();
    ASSERT_EQ(lpCrossing->BuildPassage(6, 4), 0);
    north = lpCrossing->GetPassage(6, 4);
    south = lpCrossing->GetPassage(6, 5);
    ASSERT_NE(north, nullptr);
    ASSERT_NE(south, nullptr);
    ASSERT_NE(north->lpIcon, nullptr);
  }
  void TearDown() override {
    monde->DeleteScheduledObjects();
    monde->DeleteObjetsMonde();
    ClosePackcCrossing();
    InitPackObjetSarvek3D();
    ClosePackCacheTexture();
    delete lpS3DEngine;
    lpS3DEngine = nullptr;
    ClosePackCacheDMF();
    V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    lpCodageNiveau = nullptr;
    IconJoinsTest::TearDown();
  }
  // The waypoints from the one walked to on.
  static std::vector<std::pair<float, float>> Points(const GroupeDravonel* g) {
    std::vector<std::pair<float, float>> points;
    for (const WAYPOINT& w : g->WayPoint.Entries) points.emplace_back(w.x, w.y);
    return points;
  }

  cCrossingObject* north = nullptr;
  cCrossingObject* south = nullptr;
  cCacheDMFSource textureSource;
  cScopedService<IDMFSource> textureService{DMFSource, &textureSource};
  render3d_test::TestRenderServices services;
  cScopedService<IUnit3DServices> unitService{Unit3DServices, &services};
  cScopedService<ITerrainVisibility> terrainService{TerrainVisibility, &services};
  cScopedService<IWindState> windService{WindState, &services};
  cScopedService<IDrawingPreferences> preferencesService{DrawingPreferences, &services};
  cScopedService<IPlaceServices> placeService{PlaceServices, &services};
};

// A group goes in at the mouth nearer to it, whichever mouth's icon was clicked; both
// mouths are marked as the tunnel's, the entry first.
TEST_F(CrossingClickTest, AGroupOnFootGoesInAtTheNearerMouthAndOutAtTheOther) {
  const std::pair<float, float> n{600.0f, 365.0f}, s{600.0f, 535.0f};
  struct Case {
    float x, y;
    cCrossingObject* clicked;
    std::pair<float, float> entry, exit;
  } cases[] = {
      {600, 100, north, n, s}, {600, 100, south, n, s},
      {620, 900, north, s, n}, {600, 450, north, s, n},  // as near to both: the second mouth, that of the other cell
      {600, 450, south, n, s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.clicked == north ? " north" : " south"));
    GroupeDravonel* g = IconGroup(0, c.x, c.y);
    ASSERT_EQ(ClickAction(ICON_GROUP, ICON_CROSSING), AssocGroupUseCrossing);
    AssocGroupUseCrossing(g->lpIcon, c.clicked->lpIcon);
    const std::vector<std::pair<float, float>> points = Points(g);
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points[points.size() - 2], c.entry);
    EXPECT_EQ(points.back(), c.exit);
    const int32_t lastPoint = g->WayPoint.NbWayPoints - 1;
    EXPECT_TRUE(g->WayPoint.IsTunnelIO(lastPoint - 1));
    EXPECT_TRUE(g->WayPoint.IsTunnelIO(lastPoint));
  }
}

TEST_F(CrossingClickTest, AGroupInsideAnAnthillOrWithoutCrossingThereGoesNowhere) {
  GroupeDravonel* inside = IconGroup(0, 600, 100);
  inside->iSituation = 1;
  AssocGroupUseCrossing(inside->lpIcon, north->lpIcon);
  EXPECT_EQ(inside->WayPoint.NbWayPoints, 0);

  // A crossing object whose cell holds no passage: both ends are missing, (0, 0).
  GroupeDravonel* walker = IconGroup(0, 100, 100);
  cCrossingObject lone;
  lone.vCurrentPos[0] = 300.0f;
  lone.vCurrentPos[1] = 300.0f;
  lone.CreateIcon(ICON_CROSSING);
  ASSERT_NE(lone.lpIcon, nullptr);
  AssocGroupUseCrossing(walker->lpIcon, lone.lpIcon);
  ASSERT_GE(walker->WayPoint.NbWayPoints, 2);
  const std::vector<std::pair<float, float>> points = Points(walker);
  EXPECT_EQ(points[points.size() - 2], std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(points.back(), std::make_pair(0.0f, 0.0f));
}

// The selection's own fighters that an army holds and that the player has not moved
// apart get their icons marked as the army's members again on a right click.
class RightClickMarkTest : public SelectionFixture {};

TEST_F(RightClickMarkTest, ARightClickMarksTheSelectedMembersOfArmiesAgain) {
  TestGroup* member = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* moved = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* loose = Group(1, {KIND_GROUP, KIND_FIGHTERS});
  TestGroup* foreign = Group(2, {KIND_GROUP, KIND_FIGHTERS});
  Army(1, {member, moved});
  Army(2, {foreign});
  moved->bMovedByPlayer = 1;
  for (TestGroup* g : {member, moved, loose, foreign}) {
    g->lpIcon->bArmyMember = 0;
    ui.selection.Add(g->lpIcon);
  }
  cInterfaceJeu game;
  game.RightClick(100, 100);
  EXPECT_EQ(member->lpIcon->bArmyMember, 1);
  EXPECT_EQ(moved->lpIcon->bArmyMember, 0);
  EXPECT_EQ(loose->lpIcon->bArmyMember, 0);
  EXPECT_EQ(foreign->lpIcon->bArmyMember, 0);
}

// A burst group's icon keeps the beetles' drop mark while its insects fall, and loses
// it once they stand on the ground.
struct FallingBurst : ElementGroupe, IBurstMember {
  explicit FallingBurst(GroupeDravonel* g) : ElementGroupe("", g, nullptr) {}
  void SetSwellStage(int32_t) override {}
  float GetFallHeight() const override { return fall; }
  void SetFallHeights(float h) override { fall = z = h; }
  float fall = 0.0f;
};

TEST_F(IconJoinsTest, TheDropMarkStaysWhileTheBurstGroupFallsAndGoesOnTheGround) {
  GroupOfBurst* g = Group<GroupOfBurst>(0, 300, 300);
  g->CreateIcon(ICON_GROUP);
  ASSERT_NE(g->lpIcon, nullptr);
  auto* m = new FallingBurst(g);
  ASSERT_GE(g->AddMember(m), 0);
  m->iClassIndex = CLASS;
  m->SetPosition(300, 300, 0.0f, 0.0f);
  m->fall = 4.0f;  // two steps above the ground
  g->lpIcon->SetDropMark();
  g->UpdateBurst();
  EXPECT_EQ(g->lpIcon->iDropMark, 1);
  g->UpdateBurst();
  g->UpdateBurst();
  EXPECT_EQ(m->fall, 0.0f);
  EXPECT_EQ(g->lpIcon->iDropMark, 0);
}

}  // namespace
