// Resource items with their models: the catalogue and the fall paths read from their
// files, the models loaded into the engine's scene.
#include <gtest/gtest.h>

#include <cstring>

#include "core/Chronos.h"
#include "core/Options.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "core/Service.h"
#include "render/CameraSarvek.h"
#include "render/CameraServices.h"
#include "surface/AllResources.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "surface/ZRBlinkingMode.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/FlatCameraWorld.h"
#include "tests/surface/ResourceBytes.h"

namespace {

using namespace resource_test;

// The tests look at which model an item has, where it stands and whether it is hidden, so one
// small prism can serve as the shape of every stage.
const char* kPebble = "material m 120 100 80\nprism p - m 0 0 0 1 1 6\n";

// Builds the globals the resource code works on, on top of the engine scene the base class sets
// up. The data files go into the test's folder before the packs are opened, and a test that needs
// other files writes them and opens the pack again.
class ResourceModels : public render3d_test::Engine3DTest {
 protected:
  // The base class comes first, because opening the item catalogue loads models into the engine's
  // scene.
  void SetUp() override {
    Engine3DTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
    // asked for here before going on without an engine.
    if (HasFatalFailure()) return;
    savedSide = iTailleNiveau;
    iTailleNiveau = 8;
    // A fixed seed makes the random draws repeat from run to run.
    CreateRandomTableFromSeed(3);
    InitSender();
    lpSeasons = new cSeasons;
    lpSeasons->iSeasonDuration = 60000;
    // Type 5: a berry of 8 points in 3 extra stages; 34 drops straight; 6 has a
    // stage-0 model only; 12 and 22 drift down.
    std::vector<S_RESOURCE_RECORD> types(NB_RESOURCE_TYPES, Type(1));
    // Eight points and three extra stages need four model names, stage 0 to stage 3, which the
    // loop below fills in.
    types[5] = Type(8, 3);
    const char* stages[4] = {"B0", "B1", "B2", "B3"};
    for (int k = 0; k < 4; ++k) std::strcpy(types[5].Models[k], stages[k]);
    for (int32_t type : {12, 22, 34}) {
      types[static_cast<size_t>(type)] = Type(2);
      std::strcpy(types[static_cast<size_t>(type)].Models[0], "FRUIT");
    }
    types[6] = Type(4, 2);
    // Written in lower case on purpose: the name means "no model" in any case, and the catalogue
    // test checks that stage 0 then stays empty while stage 1 loads.
    std::strcpy(types[6].Models[0], "null");
    std::strcpy(types[6].Models[1], "B1");
    const std::vector<uint8_t> file = ResourcesFile(types);
    folder.Write("INI/RESOURCES.BIN", std::string(file.begin(), file.end()));
    for (const char* name : {"B0", "B1", "B2", "B3", "FRUIT"})
      folder.Write(std::string("O3D/RES/") + name + ".O3D", render3d_test::ModelFile(kPebble));
    // A straight drop of 60 points from 59 units down to the ground.
    std::vector<S_HELIX_POINT> drop;
    // Point i lies at height 59 - i, so point 50 is at 9 and the last one, 59, at 0. The three
    // rows after the position are the unit axes, which means no turn along the way.
    for (int i = 0; i < 60; ++i) drop.push_back({0.0f, 0.0f, float(59 - i), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
    const std::vector<uint8_t> path = HelixFile(drop);
    folder.Write("HLX/HELIX5.HLX", std::string(path.begin(), path.end()));
    // The folder must be complete by now. HELIX5 is the one path file written, so a single path
    // slot is filled and the others stay null.
    InitPackHelix(helices);
    InitPackZRList();
    InitPackAllResources();
  }
  // Undoes SetUp backwards: the items go before the zone list and the paths, and the engine goes
  // last, as the models live in its scene.
  void TearDown() override {
    ClosePackAllResources();
    ClosePackZRList();
    ClosePackHelix();
    delete lpSeasons;
    lpSeasons = nullptr;
    CloseSender();
    FreeRandomTable();
    iTailleNiveau = savedSide;
    Engine3DTest::TearDown();
  }
  // One shown zone of slot 0 (cells 0, 1, 8, 9) holding one item of the type.
  cResourceInstance* ShownItem(int32_t type, int32_t points) {
    // The zone record has quantity 0, so loading places nothing and the item added below is alone
    // in its zone.
    EXPECT_EQ(lpZRList->LoadZonesBytes(ZonesFile({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 0)}), "ZONES.FRS"), 0);
    auto* zone = dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(0));
    cResourceInstance* item = zone->AddItem(20.0f, 30.0f, type, points, false, 0);
    // The zone's total is raised by hand to match the new item, before the cell is shown, so that
    // the zone does not count as empty.
    zone->iPointsLeft += points;
    lpZRList->ShowCellItems(0);
    return item;
  }
  int32_t savedSide = 0;
  // The fall paths, as the world holds them.
  HelixPaths helices;
};

}  // namespace

TEST_F(ResourceModels, TheCatalogueLoadsTheStagesItsTypesHaveAndHidesThem) {
  const cAllResources& r = *lpAllResources;
  for (int k = 0; k < 4; ++k) {
    // Fatal, since the next line reads through the pointer.
    ASSERT_NE(r.GetPrototype(5, k), nullptr) << k;
    EXPECT_EQ(r.GetPrototype(5, k)->bHidden, 1) << k;
  }
  EXPECT_EQ(r.GetPrototype(6, 0), nullptr) << "a stage-0 name of NULL, in any case";
  EXPECT_NE(r.GetPrototype(6, 1), nullptr);
  EXPECT_EQ(r.GetPrototype(6, 2), nullptr) << "beyond the type's extra stages";
  EXPECT_EQ(r.GetPoints(5), 8);
  EXPECT_EQ(r.GetStageCount(5), 3);
  // Files are numbered from 1 and slots from 0, so HELIX5.HLX sits in slot 4.
  EXPECT_EQ(GetHelixForResourceType(34), lpHelix[4]);
  EXPECT_EQ(lpHelix[0], nullptr) << "a missing path file leaves its slot empty";
}

TEST_F(ResourceModels, AnEightPointItemShowsItsStagesAsItIsHarvested) {
  cResourceInstance* item = ShownItem(5, 8);
  ASSERT_NE(item->lpModel, nullptr) << "the zone is shown";
  // The stage shown after each extraction, with the points left.
  const struct { int32_t left, stage; } steps[] = {{7, 1}, {6, 1}, {5, 1}, {4, 1}, {3, 2}, {2, 2}, {1, 3}};
  // The stages are not equally long: the first point taken already leaves stage 0, stage 1 lasts
  // from 7 points down to 4, stage 2 covers 3 and 2, and stage 3 the last point.
  for (const auto& s : steps) {
    EXPECT_EQ(lpAllResources->ExtractPoint(item), s.left);
    EXPECT_EQ(item->dwCurrentMesh, s.stage) << s.left << " left";
    ASSERT_NE(item->lpModel, nullptr);
  }
  EXPECT_EQ(lpAllResources->ExtractPoint(item), 0);
  EXPECT_EQ(item->lpModel, nullptr) << "an empty item loses its model";
}

TEST_F(ResourceModels, HidingAndShowingAZoneAgainKeepsItsItemsWhereTheyLay) {
  cResourceInstance* item = ShownItem(5, 8);
  const float x = item->vSavedVector[0], y = item->vSavedVector[1], z = item->vSavedVector[2];
  // The camera passing over the zone again and again: the model stands 0.2 above the
  // item each time, and the item itself never moves.
  for (int pass = 0; pass < 3; ++pass) {
    // The model is fetched through the item in every pass, because hiding clears the pointer and a
    // copy kept from an earlier pass would be stale.
    ASSERT_NE(item->lpModel, nullptr) << pass;
    V3E_VECTOR p;
    item->lpModel->GetPosition(&p);
    EXPECT_FLOAT_EQ(p.x, x) << pass;
    EXPECT_FLOAT_EQ(p.y, y) << pass;
    EXPECT_FLOAT_EQ(p.z, z + 0.2f) << pass;
    lpZRList->HideCellItems(0);
    EXPECT_EQ(item->lpModel, nullptr);
    EXPECT_FLOAT_EQ(item->vSavedVector[0], x) << pass;
    EXPECT_FLOAT_EQ(item->vSavedVector[1], y) << pass;
    EXPECT_FLOAT_EQ(item->vSavedVector[2], z) << pass;
    lpZRList->ShowCellItems(0);
  }
}

TEST_F(ResourceModels, AShownFruitWaitsItsDelayThenDropsAlongItsPathAndLands) {
  cResourceInstance* item = ShownItem(34, 2);
  ASSERT_NE(item->lpModel, nullptr);
  EXPECT_EQ(item->lpModel->bHidden, 1) << "hidden until it starts to fall";
  // Replaces the delay the item was given with a known one: the first 60 ms leave 40 to wait, the
  // second 60 use them up and the fall begins.
  item->lTimeBeforeUnhide = 100;
  lpAllResources->UpdateFalling(60, false);
  EXPECT_EQ(item->lpModel->bHidden, 1);
  lpAllResources->UpdateFalling(60, false);
  EXPECT_EQ(item->lpModel->bHidden, 0);
  EXPECT_EQ(item->iHelixPoint, 50) << "a vertical fall starts at point 50";
  // Point 50 of the path lies at 59 - 50 = 9, and the falling item is held 0.5 above it.
  EXPECT_FLOAT_EQ(item->vSavedVector[2], 0.5f + 9.0f);
  // 256 ms are two times 128, which makes 10 points: 50 + 10 = 60 would pass the end of the path,
  // so the index stops at 59.
  lpAllResources->UpdateFalling(256, false);
  EXPECT_EQ(item->iHelixPoint, 59) << "5 points per 128 ms, held at the last";
  EXPECT_EQ(item->bOK2Extract, 1);
  EXPECT_EQ(item->bObjectOnGround, 1);
  // A landed item rests at 0.7, not at the 0.5 that the last path point would give it.
  EXPECT_FLOAT_EQ(item->vSavedVector[2], 0.7f);
  EXPECT_EQ(item->iSection, cAllResources::STATIC);
}

// Where a drifting item stands is part of a saved game: each step moves it by the
// game's milliseconds, whatever rate the screen was drawn at.
TEST_F(ResourceModels, DriftingItemsFallByTheGamesTimeWhateverTheFrameRate) {
  // All points are the same, so the path adds no movement of its own and each change in height
  // below comes from the drift.
  std::vector<S_HELIX_POINT> still(200, {0.0f, 0.0f, 0.0f, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
  const std::vector<uint8_t> path = HelixFile(still);
  for (const char* name : {"HLX/HELIX1.HLX", "HLX/HELIX3.HLX"})
    folder.Write(name, std::string(path.begin(), path.end()));
  // SetUp opened the paths before these two files existed, so they have to be read again.
  InitPackHelix(helices);
  ASSERT_EQ(lpZRList->LoadZonesBytes(ZonesFile({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 0)}), "ZONES.FRS"), 0);
  auto* zone = dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(0));
  cResourceInstance* drifting = zone->AddItem(20.0f, 30.0f, 12, 2, false, 0);
  cResourceInstance* leaf = zone->AddItem(40.0f, 30.0f, 22, 2, false, 0);
  zone->iPointsLeft += 4;
  lpZRList->ShowCellItems(0);
  ASSERT_NE(drifting->lpModel, nullptr);
  ASSERT_NE(leaf->lpModel, nullptr);
  // Shorter than the 50 ms step that follows, so that one update ends the wait of both items.
  drifting->lTimeBeforeUnhide = leaf->lTimeBeforeUnhide = 10;
  lpAllResources->UpdateFalling(50, false);
  ASSERT_EQ(leaf->lpModel->bHidden, 0) << "both have started to fall";
  const float keptFrameRate = fSmoothedFrameRate;
  const struct {
    float frameRate;
    int32_t dt;
  } cases[] = {{15.0f, 50}, {60.0f, 50}, {900.0f, 50}, {60.0f, 100}};
  // The first three cases change the frame rate alone and must give the same step, 1.92 units for
  // the one item and 0.96 for the leaf. The fourth doubles the time and so doubles the step.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameRate << " frames a second, " << c.dt << " ms");
    fSmoothedFrameRate = c.frameRate;
    // Taken anew before every update, so each case checks its own step and not the sum of the
    // earlier ones.
    const float z = drifting->vSavedVector[2], leafZ = leaf->vSavedVector[2], angle = leaf->fRotationAngle;
    lpAllResources->UpdateFalling(c.dt, false);
    const float seconds = static_cast<float>(c.dt) / 1000.0f;
    EXPECT_FLOAT_EQ(drifting->vSavedVector[2], z - 38.4f * seconds);
    EXPECT_FLOAT_EQ(leaf->vSavedVector[2], leafZ - 19.2f * seconds);
    EXPECT_FLOAT_EQ(leaf->fRotationAngle, angle - 23.561945f * seconds);
  }
  fSmoothedFrameRate = keptFrameRate;
  // The fixed rates hold only during the fall. The four steps add up to 250 ms, or 9.6 units for
  // the faster item, and this confirms that it did not land on the way and cut a step short.
  EXPECT_EQ(drifting->iSection, cAllResources::FALLING) << "still in the air";
}

TEST_F(ResourceModels, BlinkingHidesAndShowsTheModelsAndEndsShown) {
  cResourceInstance* item = ShownItem(5, 8);
  ASSERT_NE(item->lpModel, nullptr);
  C_ZR_BLINKING_MODE_InitPack();
  C_ZR_BLINKING_MODE_AddZone(1, 3000);
  // This reference is valid until the update that removes the entry; nothing may use it after
  // that.
  auto& entry = lpZRBlinkingMode->Entries.at(0);
  // The start is moved back instead of waiting. 1100 ms falls in the hidden part of the 1200 ms
  // cycle, which runs from 1000 to 1199.
  entry.dwStart = Time.GetNow() - 1100;
  C_ZR_BLINKING_MODE_Update();
  EXPECT_EQ(item->lpModel->bHidden, 1);
  EXPECT_EQ(item->lpModel->bNeverCulled, 1);
  entry.dwStart = Time.GetNow() - 3000;
  C_ZR_BLINKING_MODE_Update();
  EXPECT_EQ(item->lpModel->bHidden, 0) << "shown again when its time is up";
  EXPECT_EQ(item->lpModel->bNeverCulled, 0);
  EXPECT_TRUE(lpZRBlinkingMode->Entries.empty());
  C_ZR_BLINKING_MODE_ClosePack();
}

TEST_F(ResourceModels, ASpawnInViewWaitsAndSpreadsTheRestOverTheYearsEnd) {
  // Declared before the service that is given its address, so it is destroyed after it.
  FlatCameraWorld world(true);
  cScopedService<ICameraWorld> worldService{CameraWorld, &world};
  InitPackCamera();
  ASSERT_NE(lpCameraSarvek, nullptr);
  lpCameraSarvek->bActive = 1;
  // The eye stands over the middle of the zone, which spans 100 to 200 both ways; moving it to
  // 3000 later takes the zone out of view.
  lpCameraSarvek->Eye.x = lpCameraSarvek->Eye.y = 150.0f;
  ASSERT_EQ(lpZRList->LoadZonesBytes(ZonesFile({Zone(ZONE_PREDATOR, 1, 100, 100, 200, 200, 1, {})}), "ZONES.FRS"), 0);
  auto* zone = dynamic_cast<cZRPreyPredator*>(lpZRList->GetZone(0));
  // Four animals are waiting to spawn, and NextIndex tells how many of them have been dealt with.
  zone->Types = {80, 80, 80, 80};
  zone->iSpawnPeriod = 1000;
  lpSeasons->iYearTimeLeft = 40000;
  const uint8_t savedSwitch = bPreysAndPredators;
  bPreysAndPredators = 1;
  // The step equals the period, so a spawn is due at once. Being in view stops it, and the period
  // becomes 40000 / 4 = 10000.
  zone->SpawnStep(1000, 0);
  EXPECT_EQ(zone->NextIndex(), 0) << "seen: nothing spawns";
  EXPECT_EQ(zone->iSpawnPeriod, 10000) << "the year's end spread over the four left";
  lpCameraSarvek->Eye.x = lpCameraSarvek->Eye.y = 3000.0f;
  // One millisecond short of the new period, which shows that the refused spawn set the elapsed
  // time back to zero.
  zone->SpawnStep(9999, 0);
  EXPECT_EQ(zone->NextIndex(), 0);
  zone->SpawnStep(1, 0);
  EXPECT_EQ(zone->NextIndex(), 1) << "out of view it spawns";
  lpCameraSarvek->Eye.x = lpCameraSarvek->Eye.y = 150.0f;
  lpSeasons->iYearTimeLeft = 0;
  zone->SpawnStep(10000, 0);
  EXPECT_EQ(zone->iSpawnPeriod, -1) << "no time left in the year";
  bPreysAndPredators = savedSwitch;
  ClosePackCamera();
}
