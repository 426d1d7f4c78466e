// Located objects: the situation on the surface and in anthills, the ground under
// them, and the selection of the groups around a clicked one.
#include <cmath>
#include <memory>

#include "WorldFixture.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "save/SaveLoad.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/support/TestSupport.h"
#include "world/TheCamps.h"

namespace {

// A floor that is a slope along x, with a hole where x > 40 (local).
class SlopedFloor : public C_AH_ROOM_FEATURES {
 public:
  // The height depends on lx alone: 20 gives 10, and exactly 40 is still floor, at 20.
  float GetGroundHeight(float lx, float) override { return lx > 40.0f ? AH_NO_FLOOR : lx * 0.5f; }
};

const float ORIGIN = 20000.0f;  // the anthill of camp 2 lies around (20000, 20000)

// A world with one anthill, that of camp 2, whose place 7 has the sloped floor. With the place at
// the anthill's origin, a local coordinate is the world coordinate minus ORIGIN, so the expected
// heights below are half of that difference along x.
class LocatedObjectTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    folder = std::make_unique<TempDataFolder>();
    folder->Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
    anthills = new C_AH_THE_ANTHILLS;
    lpTheAnthills = anthills;
    anthills->BuildLattice();
    anthills->CreateAnthill(0, 0, ORIGIN, ORIGIN, 2);
    C_AH_ANTHILL* anthill = anthills->GetAnthill(2);
    anthill->OrigineAH[2] = 0.0f;  // floor heights as they are
    // Place 7, moved to the anthill's origin, covers the anthill-local square [0, 100) x [0, 100).
    place = anthill->CreateBuiltPlace(7, 0, 2, 1, -1.0f);
    place->x = place->y = place->z = 0.0f;
    // The place only borrows the floor, a fixture member that outlives the anthills deleted in
    // TearDown.
    place->Features = &floor;
    // All cells are cleared first, so that place 7 is the only one the grid can give.
    for (auto& row : anthills->PositionGrid)
      for (int32_t& cell : row) cell = -1;
    for (int row = 0; row < 256; ++row)
      for (int col = 0; col < 256; ++col) {
        // A cell is 1 / 0.0512 = 19.53 units wide and cell 128 lies at 0. The test below therefore
        // marks cells 127 (-19.53) to 133 (97.66) on both axes, one cell before the origin
        // included.
        const float x = col / 0.0512f - 2500.0f, y = row / 0.0512f - 2500.0f;
        if (x >= -20.0f && x < 100.0f && y >= -20.0f && y < 100.0f) anthills->PositionGrid[row][col] = 7;
      }
  }
  void TearDown() override {
    // Teardown reverses SetUp: the world closes while the anthills still stand, and the data
    // folder goes last.
    WorldFixture::TearDown();
    lpTheAnthills = nullptr;
    delete anthills;
    folder.reset();
  }

  std::unique_ptr<TempDataFolder> folder;
  C_AH_THE_ANTHILLS* anthills = nullptr;
  SlopedFloor floor;
  C_AH_PLACE* place = nullptr;
};

TEST_F(LocatedObjectTest, ANewObjectIsNowhereUntilItIsPlaced) {
  TestGroup* group = NewGroup();
  EXPECT_EQ(group->iSituation, -1);
  EXPECT_EQ(group->bIsObjetMonde, 1);
  EXPECT_EQ(group->lpQspSquare, nullptr);
  EXPECT_EQ(group->GetGroundHeight(10.0f, 10.0f), 0.0f);
}

// Situation 0 is the surface and 3 the anthill of camp 2. Only objects on the surface are filed in
// the world's square tree, so crossing over must update the tree as well as the number.
TEST_F(LocatedObjectTest, EnteringAnAnthillUnfilesTheObjectAndLeavingFilesItAgain) {
  TestGroup* group = GroupAt(500.0f, 500.0f);
  EXPECT_EQ(group->iSituation, 0);
  ASSERT_NE(group->lpQspSquare, nullptr);
  EXPECT_EQ(monde->QspRoot.NbChildren, 1);

  group->vCurrentPos[0] = group->vCurrentPos[1] = ORIGIN + 10.0f;
  EXPECT_EQ(group->UpdateSituation(ORIGIN + 10.0f, ORIGIN + 10.0f), 3);
  EXPECT_EQ(group->Old_iSituation, 3);
  EXPECT_EQ(group->lpQspSquare, nullptr);
  // The emptied squares are removed too, not just the object in them.
  EXPECT_EQ(monde->QspRoot.NbChildren, 0);

  group->vCurrentPos[0] = group->vCurrentPos[1] = 800.0f;
  EXPECT_EQ(group->UpdateSituation(800.0f, 800.0f), 0);
  EXPECT_EQ(group->Old_iSituation, 0);
  ASSERT_NE(group->lpQspSquare, nullptr);
  EXPECT_TRUE(group->lpQspSquare->Contains(800.0f, 800.0f));
  // Filing twice is never done.
  QspSquare* leaf = group->lpQspSquare;
  // Updating without a change of situation must leave the object in its leaf, listed once.
  group->UpdateSituation(800.0f, 800.0f);
  EXPECT_EQ(group->lpQspSquare, leaf);
  EXPECT_EQ(leaf->Items.size(), 1u);
}

TEST_F(LocatedObjectTest, InANetworkGameEverythingIsOnTheSurface) {
  // Must come before GroupAt, which settles the situation; outside a network game the same spot
  // gives 3.
  StartNetworkGame();
  TestGroup* group = GroupAt(ORIGIN + 10.0f, ORIGIN + 10.0f);
  EXPECT_EQ(group->iSituation, 0);
}

TEST_F(LocatedObjectTest, TheAnthillFloorGivesTheHeightAndAHoleKeepsTheLastOne) {
  TestGroup* group = GroupAt(ORIGIN + 10.0f, ORIGIN + 10.0f);
  ASSERT_EQ(group->iSituation, 3);
  group->iSituation_Index = 7;  // a group's place follows its insects
  // Local x is 20, so the floor is at 10, and old_z remembers it for the hole tried next.
  EXPECT_FLOAT_EQ(group->GetGroundHeight(ORIGIN + 20.0f, ORIGIN + 10.0f), 10.0f);
  EXPECT_FLOAT_EQ(group->old_z, 10.0f);
  EXPECT_FLOAT_EQ(group->GetGroundHeight(ORIGIN + 60.0f, ORIGIN + 10.0f), 10.0f);
  // This call reports the hole itself, where GetGroundHeight falls back on the remembered height.
  EXPECT_FLOAT_EQ(group->GetPlaceFloorHeight(ORIGIN + 60.0f, ORIGIN + 10.0f), AH_NO_FLOOR);
  EXPECT_FLOAT_EQ(group->GetPlaceFloorHeight(ORIGIN + 30.0f, ORIGIN + 10.0f), 15.0f);

  // Slope 0.5 along x, flat along y: roll atan((t - o) * hx / 2), no pitch.
  floor.sx = 4.0f;
  floor.sy = 2.0f;
  float h, pitch, roll;
  group->GetHeightAndAttitude(ORIGIN + 20.0f, ORIGIN + 10.0f, &h, &pitch, &roll);
  EXPECT_FLOAT_EQ(h, 10.0f);
  EXPECT_FLOAT_EQ(pitch, 0.0f);
  // The floor is sampled 2 units, half of sx, to either side of local x 20: 22 gives 11 and 18
  // gives 9, hence atan(2).
  EXPECT_FLOAT_EQ(roll, std::atan((11.0f - 9.0f) * 2.0f * 0.5f));
  float orientation[3];
  group->GetGroundOrientation(ORIGIN + 20.0f, ORIGIN + 10.0f, orientation);
  EXPECT_FLOAT_EQ(orientation[0], roll);
  EXPECT_FLOAT_EQ(orientation[2], 10.0f);
  // Over the hole the last height and attitude stay.
  group->GetHeightAndAttitude(ORIGIN + 70.0f, ORIGIN + 10.0f, &h, &pitch, &roll);
  EXPECT_FLOAT_EQ(h, 10.0f);
  EXPECT_FLOAT_EQ(roll, std::atan(2.0f));
  floor.sx = floor.sy = 1.0f;

  // Without a place there is no floor: 0.
  group->iSituation_Index = -1;
  EXPECT_EQ(group->GetGroundHeight(ORIGIN + 500.0f, ORIGIN + 500.0f), 0.0f);
  // Unlike a hole, a missing place overwrites the remembered height with 0.
  EXPECT_EQ(group->old_z, 0.0f);
}

TEST_F(LocatedObjectTest, GroundHeightIsZeroWhileASavedGameLoads) {
  TestGroup* group = GroupAt(ORIGIN + 10.0f, ORIGIN + 10.0f);
  group->iSituation_Index = 7;
  C_SAVELOAD saveLoad;
  saveLoad.bLoadingSavedGame = 1;
  lpSaveLoad = &saveLoad;
  // Without the loading flag this point would give 10, as local x is 20.
  EXPECT_EQ(group->GetGroundHeight(ORIGIN + 20.0f, ORIGIN + 10.0f), 0.0f);
  // Cleared before the local object goes out of scope, so the global does not dangle into
  // teardown.
  lpSaveLoad = nullptr;
}

TEST_F(LocatedObjectTest, AGroupPlacedAtItsMembersCentreStandsOnTheFloorThere) {
  TestGroup* group = GroupAt(ORIGIN + 10.0f, ORIGIN + 10.0f);
  group->iSituation_Index = 7;
  // Two members whose centre is 20 units along the floor's slope of one half.
  group->PlaceAtStart(2.0f * (ORIGIN + 20.0f), 2.0f * (ORIGIN + 10.0f), 2);
  EXPECT_FLOAT_EQ(group->Position[0], ORIGIN + 20.0f);
  EXPECT_FLOAT_EQ(group->Position[1], ORIGIN + 10.0f);
  EXPECT_FLOAT_EQ(group->Position[2], 10.0f);
  EXPECT_FLOAT_EQ(group->Barycentre[2], 10.0f);
  EXPECT_FLOAT_EQ(group->vCurrentPos[2], 10.0f);
  EXPECT_EQ(group->bPlaced, 1);
}

// A group is selected when it shares the clicked one's camp and caste and lies within 100 units,
// the limit included: offsets of 60 and 80 give exactly 100. The search must also reach into
// neighbouring leaves of the tree.
TEST_F(LocatedObjectTest, AClickSelectsTheLocalPlayersGroupsOfTheSameCasteAround) {
  cInstalled<cRecordingPlayerIcons> ui;
  CampJoueur = 1;

  auto make = [&](float x, float y, int camp, int caste) {
    TestGroup* group = GroupAt(x, y, camp);
    group->iCaste = caste;
    // The selection is made and checked through icons, so each group needs one.
    group->CreateIcon(0);
    return group;
  };
  auto highlighted = [&](const TestGroup* group) { return ui.Find(group->lpIcon)->highlights > 0; };
  // Leaves are 400 units wide: y 1150 starts the next row of leaves.
  TestGroup* clicked = make(1000.0f, 1100.0f, 1, 5);
  TestGroup* near = make(1060.0f, 1020.0f, 1, 5);    // exactly 100 away
  TestGroup* tooFar = make(1071.0f, 1029.0f, 1, 5);  // 100.4 away
  TestGroup* otherCaste = make(1010.0f, 1100.0f, 1, 6);
  TestGroup* otherCamp = make(990.0f, 1100.0f, 2, 5);
  TestGroup* acrossLeaves = make(1000.0f, 1190.0f, 1, 5);  // in the leaf above
  // Makes sure the group 90 units away really lies in another leaf; otherwise the case would prove
  // nothing about crossing leaves.
  ASSERT_NE(acrossLeaves->lpQspSquare, clicked->lpQspSquare);
  C_LOCATED_OBJECT::SelectGroupsAround(clicked);

  EXPECT_EQ(ui.SelectionCount(), 2);
  EXPECT_TRUE(ui.IsIconSelected(near->lpIcon));
  EXPECT_TRUE(ui.IsIconSelected(acrossLeaves->lpIcon));
  EXPECT_TRUE(highlighted(near));
  EXPECT_TRUE(highlighted(acrossLeaves));
  // The clicked group itself is left out as well; the search adds only those around it.
  for (TestGroup* left : {clicked, tooFar, otherCaste, otherCamp}) EXPECT_FALSE(highlighted(left));

  // Only from the surface.
  clicked->iSituation = -1;
  // Drops the two groups selected above, so the count shows only what the second call adds.
  ui.ClearSelection();
  C_LOCATED_OBJECT::SelectGroupsAround(clicked);
  EXPECT_EQ(ui.SelectionCount(), 0);

  // CampJoueur is a global that outlives the test, so it is put back by hand.
  CampJoueur = 0;
  CloseMission();
}

}  // namespace
