// The minimap: its colours and ground groups, the base image, the fog of war and what
// exploring discovers, the picture's coordinates and the explored grid in saved games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "frontend/MenuPreferences.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "platform/display/V3a.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "surface/NetworkModules.h"
#include "surface/ReinforcementBranches.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/surface/ResourceBytes.h"
#include "tests/ui/MinimapFixture.h"
#include "world/TheCamps.h"

namespace {

TEST(MinimapColours, PackingAndGroupValues) {
  EXPECT_EQ(MakeColor16(1, 255, 255, 255), 0xFFFF);
  EXPECT_EQ(MakeColor16(0, 255, 255, 255), 0x7FFF);
  EXPECT_EQ(MakeColor16(1, 8, 4, 8), (1 << 11) | (1 << 5) | 1);
  EXPECT_EQ(MakeColor16(0, 8, 8, 8), (1 << 10) | (1 << 5) | 1);
  EXPECT_EQ(MakeColor16(1, 255, 0, 0), 0xF800);
  EXPECT_EQ(MakeColor16(0, 255, 0, 0), 0x7C00);

  uint8_t kinds[256] = {}, low[3] = {}, high[3] = {};
  ASSERT_TRUE(ParseMinimapGroup(" 1, 3 -5 : 10,20 ,30, 40,50,60", kinds, low, high));
  std::vector<int> listed;
  for (int k = 0; k < 256; ++k)
    if (kinds[k]) listed.push_back(k);
  EXPECT_EQ(listed, (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(std::vector<int>(low, low + 3), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(std::vector<int>(high, high + 3), (std::vector<int>{40, 50, 60}));

  const char* const broken[] = {
      "1,2",                // no colour part
      "1:1,2,3",            // one colour only
      "1:1,1,1,1,1,1,1",    // seven numbers
      "5-3:1,1,1,1,1,1",    // a range backwards
      ":1,1,1,1,1,1",       // no kind
      "1,,2:1,1,1,1,1,1",   // an empty kind
      "256:1,1,1,1,1,1",    // past the last kind
      "1:300,1,1,1,1,1",    // past 255
      "a:1,1,1,1,1,1",      // not a number
      "1-2-3:1,1,1,1,1,1",  // two hyphens
      "",
  };
  for (const char* text : broken) {
    uint8_t none[256] = {};
    EXPECT_FALSE(ParseMinimapGroup(text, none, low, high)) << text;
    EXPECT_EQ(std::count(none, none + 256, 1), 0) << text;
  }
}

TEST_F(MinimapTest, TheIniSizesAreBoundedAndItsColoursRead) {
  Start(false, 32,
        "[Minimap]\nTailleX=100000\nTailleY=0\n[Units]\nAllied=8,4,8\n[Ressource]\nNeutral=10,20,30,50\n"
        "Empty=1,2,3,300\n[Saison]\nsection=0\n");
  EXPECT_EQ(Map().XSiz, Minimap::MAX_SIDE);
  EXPECT_EQ(Map().YSiz, Minimap::MIN_SIDE);
  EXPECT_EQ(Map().Picture.size(), static_cast<size_t>(Minimap::MAX_SIDE * Minimap::MIN_SIDE));
  EXPECT_GE(Map().IsDiscovered.size(), static_cast<size_t>(Minimap::MAX_SIDE * Minimap::MIN_SIDE * 32));
  EXPECT_EQ(Map().UnitColours[Minimap::UNIT_ALLIED], (1 << 11) | (1 << 5) | 1);
  EXPECT_EQ(Map().UnitColours[Minimap::UNIT_PLAYER], 0xFFFF) << "missing keys are white";
  EXPECT_EQ(Map().ZoneColours[Minimap::ZONE_NEUTRAL].a, 50 * 255 / 100);
  EXPECT_EQ(Map().ZoneColours[Minimap::ZONE_NEUTRAL].b, 30);
  EXPECT_EQ(Map().ZoneColours[Minimap::ZONE_EMPTY].r, 255) << "an opacity past 100 is refused";
  EXPECT_EQ(Map().iSeasonSections, 1);
}

// Kind 2 climbs from black to (240, 120, 60) over the level's three height levels.
class MinimapImageTest : public MinimapTest, public testing::WithParamInterface<bool> {};

TEST_P(MinimapImageTest, ShadesBorderAndDarkerTop) {
  const bool rgb555 = GetParam();
  const int mode = rgb555 ? 0 : 1;
  Start(rgb555);
  level.GetCell(16, 5)->kind = 2, level.GetCell(16, 5)->level = 1;
  level.GetCell(20, 5)->kind = 2, level.GetCell(20, 5)->level = 3;
  Map().iMinZoom = -1;  // a first build again, with the heights set
  Map().BuildImage(level);
  ASSERT_EQ(Map().iZoomedWidth, 180);
  ASSERT_EQ(Map().iZoomedHeight, 78);
  EXPECT_EQ(Map().iMinZoom, 256);
  EXPECT_EQ(Map().iZoomStep, 64);

  // Row 63 lies in cell row 5, columns 92 and 115 in cells 16 and 20.
  EXPECT_EQ(ImagePixel(92, 63), MakeColor16(mode, 80, 40, 20)) << "shade 1 of 3";
  EXPECT_EQ(ImagePixel(115, 63), MakeColor16(mode, 240, 120, 60)) << "the high colour";
  EXPECT_EQ(ImagePixel(20, 63), MakeColor16(mode, 200, 100, 40));
  // Two cells of black around the map.
  for (int x : {0, 10, 11, 170, 179}) EXPECT_EQ(ImagePixel(x, 63), 0) << x;
  for (int y : {0, 3, 73, 77}) EXPECT_EQ(ImagePixel(90, y), 0) << y;
  // The upper half darkens towards a quarter at the top.
  struct Row {
    int y, factor;
  } rows[] = {{4, 83}, {5, 88}, {10, 113}, {38, 251}, {39, 256}, {72, 256}};
  for (const Row& r : rows)
    EXPECT_EQ(ImagePixel(90, r.y), MakeColor16(mode, 200 * r.factor / 256, 100 * r.factor / 256, 40 * r.factor / 256))
        << r.y;
}

// A build that finds all it is made from as at the last build keeps the image; a
// change of any of it (a cell's kind, a cell's shade, a ground colour, the pixel
// mode) is seen at the next build, and undoing it brings the first image back.
TEST_P(MinimapImageTest, ABuildFollowsEveryChangeOfWhatTheImageIsMadeOf) {
  Start(GetParam());
  Map().BuildImage(level);
  Map().GroundColours[1][1][0] = 7;  // shade 1 of kind 1 differs from shade 0
  Map().BuildImage(level);
  const std::vector<uint16_t> first = Map().Image;
  const uint16_t cell = ImagePixel(92, 63);  // cell (16, 5)
  NiveauCell& c = *level.GetCell(16, 5);
  struct Change {
    const char* what;
    std::function<void()> make, undo;
  };
  const Change changes[] = {
      {"kind", [&] { c.kind = 2; }, [&] { c.kind = 1; }},
      {"shade", [&] { c.level = 1; }, [&] { c.level = 0; }},
      {"ground colour", [&] { Map().GroundColours[1][0][1] = 9; }, [&] { Map().GroundColours[1][0][1] = 100; }},
      {"pixel mode", [&] { Map().iPixelMode ^= 1; }, [&] { Map().iPixelMode ^= 1; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    Map().BuildImage(level);
    EXPECT_NE(ImagePixel(92, 63), cell);
    change.undo();
    Map().BuildImage(level);
    EXPECT_EQ(Map().Image, first);
  }
}

TEST_P(MinimapImageTest, FogHidesAndDimsAndTheCameraCrossIsRed) {
  const bool rgb555 = GetParam();
  const int mode = rgb555 ? 0 : 1;
  Start(rgb555);
  ResetStateMachine();
  PushState(STATE_SURFACE);
  for (auto& corner : Map().Trapezoid) corner[0] = corner[1] = 1650.0f;

  // Nothing explored: black but for the camera's cross.
  Map().DrawSurfaceMap(level);
  const uint16_t red = rgb555 ? 0x7C00 : 0xF800;
  int lit = 0;
  for (uint16_t p : Map().Picture) lit += p != 0;
  EXPECT_EQ(lit, 5);
  const int mx = Map().iMarkerX, my = Map().iMarkerY;
  for (auto [dx, dy] : {std::pair{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
    EXPECT_EQ(PicturePixel(mx + dx, my + dy), red) << dx << " " << dy;

  // Explored, out of sight: half the channel and a quarter of its range.
  std::fill(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 1);
  Map().DrawSurfaceMap(level);
  const uint16_t dim = rgb555 ? (20 << 10 | 14 << 5 | 10) : (20 << 11 | 28 << 5 | 10);
  EXPECT_EQ(PicturePixel(90, 60), dim);
  // In sight: the image itself.
  std::fill(Map().InSight.begin(), Map().InSight.end(), 1);
  Map().DrawSurfaceMap(level);
  EXPECT_EQ(PicturePixel(90, 60), MakeColor16(mode, 200, 100, 40));

  // The blit puts the picture on the back buffer where the control asks.
  Map().Blit(100, 200);
  EXPECT_EQ(Back()->GetPixel(100 + 90, 200 + 60), MakeColor16(mode, 200, 100, 40));
  EXPECT_EQ(Back()->GetPixel(100 + mx, 200 + my), red);
  ResetStateMachine();
}

INSTANTIATE_TEST_SUITE_P(PixelModes, MinimapImageTest, testing::Values(false, true));

// Nobody looking, the map makes no picture and puts nothing on the screen, but keeps
// what its clicks read: the window on the level, the camera's marker and the place of
// the map on the screen, as drawing it would have set them.
TEST_F(MinimapTest, NobodyLookingTheMapKeepsWhatItsClicksRead) {
  Start();
  ResetStateMachine();
  PushState(STATE_SURFACE);
  std::fill(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 1);
  auto aimAt = [this](float place) {
    for (auto& corner : Map().Trapezoid) corner[0] = corner[1] = place;
  };
  for (const float place : {300.0f, 1650.0f, 2900.0f}) {
    SCOPED_TRACE(place);
    GetV3aHost().unwatched = false;
    aimAt(place);
    Map().DrawSurfaceMap(level);
    const std::vector<int32_t> drawn = {Map().iWindowX, Map().iWindowY, Map().iMarkerX, Map().iMarkerY};
    aimAt(place < 1000.0f ? 2900.0f : 300.0f);
    Map().DrawSurfaceMap(level);

    GetV3aHost().unwatched = true;
    std::fill(Map().Picture.begin(), Map().Picture.end(), uint16_t{0x0BAD});
    const WORD under = Back()->GetPixel(130 + 90, 210 + 60);
    aimAt(place);
    Map().DrawSurfaceMap(level);
    EXPECT_EQ(std::vector<int32_t>({Map().iWindowX, Map().iWindowY, Map().iMarkerX, Map().iMarkerY}), drawn);
    EXPECT_TRUE(std::all_of(Map().Picture.begin(), Map().Picture.end(), [](uint16_t p) { return p == 0x0BAD; }));
    Map().Blit(130, 210);
    EXPECT_EQ(Map().iScreenX, 130);
    EXPECT_EQ(Map().iScreenY, 210);
    EXPECT_EQ(Back()->GetPixel(130 + 90, 210 + 60), under);
  }
  GetV3aHost().unwatched = false;
  ResetStateMachine();
}

// A new minimap takes its smoothing from bit 0 of the minimap-detail preference.
TEST_F(MinimapTest, TheDetailPreferencesFirstBitSmoothsANewMap) {
  const int saved = HIGHMINIMAPDETAILS;
  for (const int detail : {0, 1, 2, 3}) {
    SCOPED_TRACE(detail);
    HIGHMINIMAPDETAILS = detail;
    delete InterfaceJeu;
    InterfaceJeu = nullptr;
    Start();
    EXPECT_EQ(Map().bSmoothing, detail & 1);
  }
  HIGHMINIMAPDETAILS = saved;
}

TEST_F(MinimapTest, PicturePixelsAndWorldPointsUseTheIniSize) {
  Start(false, 32,
        std::string(kIni).replace(std::string(kIni).find("TailleX=180\nTailleY=78"), 22, "TailleX=200\nTailleY=100"));
  ASSERT_EQ(Map().XSiz, 200);
  Map().iZoom = 512;
  Map().BuildImage(level);
  Map().DrawSurfaceMap(level);
  for (auto [px, py] : {std::pair{0, 0}, {199, 99}, {100, 50}, {13, 87}}) {
    float w[4];
    Map().MinimapToWorld(px, py, w);
    ASSERT_NE(w[0], MINIMAP_NO_POINT) << px << " " << py;
    int32_t bx, by;
    Map().WorldToMinimap(w[0], w[1], &bx, &by);
    EXPECT_NEAR(bx, px, 1) << px << " " << py;
    EXPECT_NEAR(by, py, 1) << px << " " << py;
  }
  // A pixel of the black border still gives a point of the map.
  float border[4];
  Map().MinimapToWorld(0, 99, border);
  EXPECT_GT(border[0], -50.0f);
  EXPECT_GT(border[1], -50.0f);
  for (auto [px, py] : {std::pair{200, 5}, {-1, 5}, {5, 100}, {5, -1}}) {
    float w[4];
    Map().MinimapToWorld(px, py, w);
    EXPECT_EQ(w[0], MINIMAP_NO_POINT);
    EXPECT_EQ(w[1], MINIMAP_NO_POINT);
  }
}

// A network game's branches on the map its frame draws: the colour says who holds
// each, black once it has given its units; a branch on unexplored ground does not
// show, and outside a network game none does.
TEST_F(MinimapTest, ReinforcementBranchesShowWhoHoldsThem) {
  Start(false, 32);
  ResetStateMachine();
  PushState(STATE_SURFACE);
  for (auto& corner : Map().Trapezoid) corner[0] = corner[1] = 1650.0f;
  std::fill(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 1);
  std::fill(Map().InSight.begin(), Map().InSight.end(), 1);
  // The branches are the running game's: its set-up holds them. Camp 1 plays.
  struct NetworkGame {
    NetworkGame() {
      lpReseau = &reseau;
      lpLevelSetup = new C_LEVEL_SETUP(SETUP_REINFORCEMENTS, 3);
      CampJoueur = 1;
    }
    ~NetworkGame() {
      DeleteLevelSetup();
      lpReseau = nullptr;
      CampJoueur = savedPlayer;
    }
    Reseau reseau;
    int32_t savedPlayer = CampJoueur;
  } game;
  ASSERT_NE(GetNetworkLevelModules().lpReinforcements, nullptr);
  C_REINFORCEMENT_BRANCHES& branches = *GetNetworkLevelModules().lpReinforcements;
  struct Case {
    const char* name;
    int32_t column, owner;
    bool exhausted, explored;
    uint16_t colour;  // 5-6-5
  } cases[] = {
      {"nobody holds it", 6, -1, false, true, 0xFFFF},        {"the player holds it", 11, 1, false, true, 0x07E0},
      {"another camp holds it", 16, 2, false, true, 0xF800},  {"all its units given", 21, 1, true, true, 0x0000},
      {"on unexplored ground", 26, -1, false, false, 0xFFFF},
  };
  for (const Case& c : cases) {
    branches.AddBranch(c.column, 16, 2);
    C_REINFORCEMENT_BRANCH* branch = branches.GetBranch(branches.GetCount() - 1);
    branch->iOwner = c.owner;
    if (c.exhausted) branch->iUnitsGiven = branch->iMaxUnits;
    if (!c.explored) Map().IsDiscovered[static_cast<size_t>(Map().FogIndex(branch->fX, branch->fY))] = 0;
  }
  // The same map in a game that is not networked is the ground the rings are looked
  // for on: a ring there would count as no change.
  game.reseau.bGameStarted = 0;
  Map().DrawSurfaceMap(level);
  const std::vector<uint16_t> before = Map().Picture;
  game.reseau.bGameStarted = 1;
  Map().DrawSurfaceMap(level);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const C_REINFORCEMENT_BRANCH* branch = branches.GetBranch(static_cast<int32_t>(i));
    int32_t x = 0, y = 0;
    Map().WorldToMinimap(branch->fX, branch->fY, &x, &y);
    ASSERT_TRUE(x >= 6 && x < Map().XSiz - 6 && y >= 6 && y < Map().YSiz - 6) << x << " " << y;
    // The ring of radius 5 is drawn; its middle is left as it was.
    int ring = 0, changed = 0;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) {
        const size_t at = static_cast<size_t>(y + dy) * Map().XSiz + static_cast<size_t>(x + dx);
        changed += Map().Picture[at] != before[at];
        ring += Map().Picture[at] == c.colour && Map().Picture[at] != before[at];
      }
    EXPECT_EQ(Map().Picture[static_cast<size_t>(y) * Map().XSiz + x], before[static_cast<size_t>(y) * Map().XSiz + x]);
    if (c.explored) {
      EXPECT_GE(ring, 16);
      EXPECT_EQ(ring, changed);
    } else {
      EXPECT_EQ(changed, 0);
    }
  }
  ResetStateMachine();
}

TEST_F(MinimapTest, DisksAreRoundAndClippedAndEveryLevelFits) {
  Start(false, 32);
  Map().RevealDisk(40, 20, 10);
  auto explored = [&](int col, int row) { return Map().IsDiscovered[static_cast<size_t>(row) * 256 + col] != 0; };
  auto seen = [&](int col, int row) { return Map().InSight[static_cast<size_t>(row) * 256 + col] != 0; };
  EXPECT_TRUE(explored(30, 20) && explored(50, 20) && seen(30, 20));
  EXPECT_FALSE(explored(29, 20) || explored(51, 20));
  // Narrower away from the middle row (a half-width of about 6 at 4 rows off).
  EXPECT_TRUE(explored(36, 24) && explored(44, 24) && explored(36, 16));
  EXPECT_FALSE(explored(33, 24) || explored(47, 24) || explored(33, 16));
  EXPECT_FALSE(explored(40, 15) || explored(40, 25));
  // The fog tests read the grids, and answer nothing while the option is off.
  const float wx = 40 * 12.5f - 50.0f + 1.0f, wy = 20 * 25.0f - 50.0f + 1.0f;
  EXPECT_FALSE(IsUnexplored(wx, wy));
  EXPECT_TRUE(IsUnexplored(wx + 400.0f, wy));
  EXPECT_TRUE(IsOutOfSight(wx + 400.0f, wy));
  EXPECT_TRUE(IsUnexplored(-100.0f, 5.0f)) << "off the map";
  FogOfWarOption = 0;
  EXPECT_FALSE(IsUnexplored(wx + 400.0f, wy));
  EXPECT_FALSE(IsOutOfSight(-100.0f, 5.0f));
  FogOfWarOption = 1;

  // Disks over the edges write nothing outside the grid.
  Map().RevealDisk(0, 0, 30);
  Map().RevealDisk(255, 127, 30);
  EXPECT_TRUE(explored(0, 0) && explored(255, 127));

  // A level larger than the picture's W x H: its far corner has its fog cell too.
  delete InterfaceJeu;
  InterfaceJeu = nullptr;
  Start(false, 128);
  ASSERT_GE(Map().IsDiscovered.size(), static_cast<size_t>(128 * 128 * 32));
  const float far = 128 * 100.0f - 51.0f;
  EXPECT_TRUE(IsUnexplored(far, far));
  Map().RevealDisk(8 * 128 - 1, 4 * 128 - 1, 6);
  EXPECT_FALSE(IsUnexplored(far, far));
  EXPECT_EQ(Map().FogIndex(far + 10.0f, far), -1);
}

// A visibility pass with nobody to see leaves nothing in sight that the level can ask
// about: after the whole map was shown, and when the level grew back over cells that
// a larger level's units saw before a smaller one was played.
TEST_F(MinimapTest, AVisibilityPassWithNobodyLeavesNothingInSight) {
  Start(false, 64);
  Map().BuildImage(level);
  const float farX = 500 * 12.5f - 50.0f + 1.0f, farY = 250 * 25.0f - 50.0f + 1.0f;
  Map().RevealDisk(500, 250, 10);
  ASSERT_FALSE(IsOutOfSight(farX, farY));
  level.SetSize(32);
  Map().BuildImage(level);
  Map().UpdateVisibility();
  level.SetSize(64);
  Map().BuildImage(level);
  EXPECT_TRUE(IsOutOfSight(farX, farY)) << "seen on the larger level, before the smaller one";

  Map().ResetVisibility();
  FogOfWarOption = 1;
  Map().UpdateVisibility();
  EXPECT_EQ(std::count(Map().InSight.begin(), Map().InSight.end(), 1), 0);
}

// A ground block's count of hidden fog cells, read from the grid a row at a time, is
// what asking the fog at each of its 32 cell middles gives: across a disk's edge, on
// the map's last blocks, off the map, and with the fog off.
TEST_F(MinimapTest, ABlocksUnexploredCountMatchesItsCellsAskedOneByOne) {
  Start(false, 32);
  Map().RevealDisk(40, 20, 10);
  Map().RevealDisk(255, 127, 5);
  const auto oneByOne = [](int32_t column, int32_t row) {
    int32_t n = 0;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 8; ++i)
        n += IsUnexplored(column * 100.0f - 50.0f + 6.25f + 12.5f * static_cast<float>(i),
                          row * 100.0f - 50.0f + 12.5f + 25.0f * static_cast<float>(j))
                 ? 1
                 : 0;
    return n;
  };
  const struct {
    int32_t column, row, expected;  // -1: partly explored
  } cases[] = {
      {5, 5, 0},     // inside the disk
      {20, 20, 32},  // far from any disk
      {3, 4, -1},    // across the disk's edge
      {4, 6, -1},    // across it below
      {31, 31, -1},  // the map's last block, partly revealed
      {32, 5, 32},   // off the map's side
      {-1, 0, 32},   // before its first column
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "block " << c.column << "," << c.row);
    const int32_t count = CountUnexploredInBlock(c.column, c.row);
    EXPECT_EQ(count, oneByOne(c.column, c.row));
    if (c.expected >= 0) {
      EXPECT_EQ(count, c.expected);
    } else {
      EXPECT_GT(count, 0);
      EXPECT_LT(count, 32);
    }
  }
  FogOfWarOption = 0;
  EXPECT_EQ(CountUnexploredInBlock(20, 20), 0);
  FogOfWarOption = 1;
}

// The event bus' record of the zone discoveries.
std::vector<S_EVENEMENTSENT> MinimapHeard;
void Hear(S_EVENEMENTSENT* e, S_RECEIVER*) { MinimapHeard.push_back(*e); }

TEST_F(MinimapTest, ExploringDiscoversAZoneOnceAndRevealingAllDiscoversEveryZone) {
  Start(false, 32);
  CreateRandomTableFromSeed(3);
  InitSender();
  MinimapHeard.clear();
  S_RECEIVER* r = lpSender->AddReceiver({Hear, nullptr, nullptr, nullptr});
  lpSender->Subscribe(r, 0x40016);
  lpSender->Subscribe(r, 0x40015);
  lpZRList = new cZRList(std::vector<S_RESOURCE_RECORD>(NB_RESOURCE_TYPES, resource_test::Type(1)));
  ASSERT_EQ(lpZRList->LoadZonesBytes(resource_test::ZonesFile({}), "ZONES.FRS"), 0);
  const int32_t near = lpZRList->CreateFoodZone(1000, 1000, 1040, 1040, -1);
  const int32_t far = lpZRList->CreateFoodZone(2500, 2500, 2540, 2540, -1);
  ASSERT_GE(near, 0);
  auto* zone = dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(near));
  auto* other = dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(far));

  const int32_t col = static_cast<int32_t>((1020 + 50) * 0.08f), row = static_cast<int32_t>((1020 + 50) * 0.04f);
  Map().RevealDisk(col, row, 10);
  Map().RevealDisk(col, row, 10);
  EXPECT_TRUE(zone->IsDiscovered(CampJoueur));
  EXPECT_FALSE(other->IsDiscovered(CampJoueur));
  ASSERT_EQ(MinimapHeard.size(), 1u);
  EXPECT_EQ(MinimapHeard[0].Id, 0x40016);
  EXPECT_EQ(MinimapHeard[0].a, CampJoueur);
  EXPECT_EQ(lpTheMapEvents->GetCount(), 1);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(lpTheMapEvents->GetLastPosition(&x, &y));
  EXPECT_EQ(x, 1020);
  EXPECT_EQ(y, 1020);

  Map().ResetVisibility();
  EXPECT_TRUE(other->IsDiscovered(CampJoueur));
  EXPECT_EQ(FogOfWarOption, 0);
  EXPECT_FALSE(IsUnexplored(5000.0f, 5000.0f));
  for (uint8_t bits : level.UnknownArea) EXPECT_EQ(bits, 0xFF);
  EXPECT_EQ(std::count(Map().InSight.begin(), Map().InSight.end(), 0), 0);

  ClosePackZRList();
  CloseSender();
  FreeRandomTable();
}

TEST_F(MinimapTest, WithTheFogOffEverythingStartsExplored) {
  FogOfWarOption = 0;
  Start(false, 32);
  EXPECT_EQ(std::count(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 0), 0);
  EXPECT_EQ(std::count(Map().InSight.begin(), Map().InSight.end(), 0), 0);
}

TEST_F(MinimapTest, TheSavedExploredGridComesBackAndOtherSizesAreRefused) {
  Start(false, 32);
  InitPackSAVELOAD();
  Map().RevealDisk(40, 20, 10);
  Map().ZoomDest = 700;
  Map().ZoomDestAH = 300;
  const std::vector<uint8_t> saved = Map().IsDiscovered;
  std::vector<BYTE> buffer(1 << 20);
  lpSaveLoad->Open(SAVELOAD_WRITE_MEMORY, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  // The size, the grid, the two zooms, the invasion alert's three words and the one
  // disk in sight.
  EXPECT_EQ(lpSaveLoad->ChunkCall(0x77, Minimap::MiniMap__SaveLoad, &Map()),
            8 + 4 + 4 + 180 * 78 * 32 + 4 + 4 + 12 + 4 + 12);
  lpSaveLoad->Reset();

  std::fill(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 0);
  Map().ZoomDest = Map().ZoomDestAH = 0;
  C_FILE_CHUNKED* in =
      lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  lpSaveLoad->ChunkCall(0x77, Minimap::MiniMap__SaveLoad, &Map());
  EXPECT_FALSE(in->Failed());
  lpSaveLoad->Reset();
  EXPECT_EQ(Map().IsDiscovered, saved);
  EXPECT_EQ(Map().ZoomDest, 700);
  EXPECT_EQ(Map().ZoomDestAH, 300);

  // A minimap of another width refuses the save and keeps its grid.
  std::fill(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 0);
  Map().XSiz = 179;
  in = lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  lpSaveLoad->ChunkCall(0x77, Minimap::MiniMap__SaveLoad, &Map());
  EXPECT_TRUE(in->Failed());
  lpSaveLoad->Reset();
  EXPECT_EQ(std::count(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 1), 0);
  Map().XSiz = 180;
  ClosePackSAVELOAD();
}

// A zoom the map cannot stand at (a picture of gigabytes for a zoom of 0 or 1) refuses
// the save in a box that names its file, and the map keeps its zooms.
std::string zoomTraced;

TEST_F(MinimapTest, ASavedZoomOutOfItsBoundsRefusesTheSaveByName) {
  Start(false, 32);
  InitPackSAVELOAD();
  const TRACE_HOOK previousHook = SetTraceHook([](const char* text) { zoomTraced += text; });
  Map().ZoomDest = 700;
  Map().ZoomDestAH = 300;
  std::vector<BYTE> buffer(1 << 20);
  lpSaveLoad->Open(SAVELOAD_WRITE_MEMORY, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  lpSaveLoad->ChunkCall(0x77, Minimap::MiniMap__SaveLoad, &Map());
  lpSaveLoad->Reset();
  const size_t zoomAt = 16 + 8 + 8 + 180 * 78 * 32;
  struct Case {
    int32_t zoom, zoomAH;
    bool refused;
  } cases[] = {{0, 300, true},         {1, 300, true},   {255, 300, true},   {1024, 300, true},
               {INT32_MIN, 300, true}, {700, 0, true},   {700, 1001, true},  {700, INT32_MAX, true},
               {256, 300, false},      {1023, 1, false}, {1023, 1000, false}};
  for (const Case& c : cases) {
    std::vector<BYTE> forged = buffer;
    std::memcpy(&forged[zoomAt], &c.zoom, 4);
    std::memcpy(&forged[zoomAt + 4], &c.zoomAH, 4);
    ClearMessageBoxRecords();
    zoomTraced.clear();
    Map().ZoomDest = 600;
    Map().ZoomDestAH = 400;
    C_FILE_CHUNKED* in = lpSaveLoad->Open(SAVELOAD_READ_MEMORY, "SAVEGAME\\Bob\\Zoom.SAV", forged.data(),
                                          static_cast<DWORD>(forged.size()));
    lpSaveLoad->ChunkCall(0x77, Minimap::MiniMap__SaveLoad, &Map());
    const bool failed = in->Failed();
    lpSaveLoad->Reset();
    EXPECT_EQ(failed, c.refused) << c.zoom << " " << c.zoomAH;
    if (!c.refused) continue;
    EXPECT_EQ(Map().ZoomDest, 600) << c.zoom;
    EXPECT_EQ(Map().ZoomDestAH, 400) << c.zoomAH;
    // A saved game's reader shows no box of its own (the page that loads shows one):
    // its trace names the file.
    EXPECT_TRUE(GetMessageBoxRecords().empty()) << c.zoom;
    EXPECT_NE(zoomTraced.find("Zoom.SAV"), std::string::npos) << zoomTraced;
  }
  SetTraceHook(previousHook);
  ClosePackSAVELOAD();
}

// The invasion alert's count of enemies, its clock and the time since the marks' last
// update come back with the map: an invasion under way is not told again after a load,
// and the first update after it counts the time the saved game's would. A save made
// before the map's words were kept loads with the alert started afresh; a negative word
// is refused.
TEST_F(MinimapTest, TheInvasionAlertComesBackWithTheMap) {
  Start(false, 32);
  InitPackSAVELOAD();
  C_TheMapEvents& events = Map().MapEvents;
  events.iLastEnemies = 3;
  events.iAlertMs = 4500;
  events.iLastUpdate = static_cast<int32_t>(Time.GetNow()) - 20;
  std::vector<BYTE> buffer(1 << 20);
  lpSaveLoad->Open(SAVELOAD_WRITE_MEMORY, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  lpSaveLoad->ChunkCall(0x77, Minimap::MiniMap__SaveLoad, &Map());
  lpSaveLoad->Reset();
  auto load = [&](std::vector<BYTE> bytes) {
    events.iLastEnemies = events.iAlertMs = 0;
    events.iLastUpdate = 1234;
    events.iResumeSince = -1;
    C_FILE_CHUNKED* in =
        lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, bytes.data(), static_cast<DWORD>(bytes.size()));
    lpSaveLoad->ChunkCall(0x77, Minimap::MiniMap__SaveLoad, &Map());
    const bool failed = in->Failed();
    lpSaveLoad->Reset();
    return !failed;
  };
  ASSERT_TRUE(load(buffer));
  EXPECT_EQ(events.iLastEnemies, 3);
  EXPECT_EQ(events.iAlertMs, 4500);
  EXPECT_EQ(events.iLastUpdate, -1);
  EXPECT_EQ(events.iResumeSince, 20);
  // Three enemies still inside: no new alert, and its clock runs on.
  events.RunInvasionAlert(50, 3);
  EXPECT_EQ(events.GetCount(), 0);
  EXPECT_EQ(events.iAlertMs, 4550);

  const size_t alertAt = 16 + 8 + 8 + 180 * 78 * 32 + 8;
  std::vector<BYTE> older = buffer;
  // The chunk's size without the three words, and the end marker after it.
  const uint32_t shorter = 4 + 4 + 180 * 78 * 32 + 8;
  std::memcpy(&older[16 + 4], &shorter, 4);
  std::memcpy(&older[alertAt], "\x43\x4b\xff\xff", 4);
  EXPECT_TRUE(load(older));
  EXPECT_EQ(events.iLastEnemies, 0);
  EXPECT_EQ(events.iResumeSince, -1);
  for (size_t word = 0; word < 3; ++word) {
    std::vector<BYTE> forged = buffer;
    const int32_t bad = -2;
    std::memcpy(&forged[alertAt + 4 * word], &bad, 4);
    EXPECT_FALSE(load(forged)) << word;
    EXPECT_EQ(events.iLastUpdate, 1234) << word;
  }
  ClosePackSAVELOAD();
}

// What the fog pass showed in sight lasts until the next pass, a few frames on, and
// the icons the view shows follow it: a loaded game shows in sight what the saved one
// did, without exploring or discovering anything again. A save made before the disks
// went shows nothing in sight until the next pass, as it did; a count or a disk out of
// bounds is refused and leaves the map as it was.
TEST_F(MinimapTest, WhatTheLastPassShowedInSightComesBackWithTheMap) {
  Start(false, 32);
  InitPackSAVELOAD();
  Map().UpdateVisibility();
  Map().RevealDisk(40, 20, 10);
  Map().RevealDisk(100, 60, 16);
  const std::vector<uint8_t> inSight = Map().InSight;
  ASSERT_GT(std::count(inSight.begin(), inSight.end(), 1), 0);
  // The explored grid is the save's own: the disks' load leaves it as read.
  std::fill(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 0);
  std::vector<BYTE> buffer(1 << 20);
  lpSaveLoad->Open(SAVELOAD_WRITE_MEMORY, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  const int bytes = lpSaveLoad->ChunkCall(0x77, Minimap::MiniMap__SaveLoad, &Map());
  lpSaveLoad->Reset();
  auto load = [&](std::vector<BYTE> stream) {
    std::fill(Map().InSight.begin(), Map().InSight.end(), 0);
    C_FILE_CHUNKED* in =
        lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
    lpSaveLoad->ChunkCall(0x77, Minimap::MiniMap__SaveLoad, &Map());
    const bool failed = in->Failed();
    lpSaveLoad->Reset();
    return !failed;
  };
  ASSERT_TRUE(load(buffer));
  EXPECT_EQ(Map().InSight, inSight);
  EXPECT_EQ(std::count(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 1), 0) << "nothing explored";
  // The next pass clears what the load set, as it clears what a pass set.
  Map().UpdateVisibility();
  EXPECT_EQ(std::count(Map().InSight.begin(), Map().InSight.end(), 1), 0);

  const size_t disksAt = 16 + 8 + 8 + 180 * 78 * 32 + 8 + 12;
  ASSERT_EQ(static_cast<size_t>(bytes), disksAt - 16 + 4 + 24);
  std::vector<BYTE> older = buffer;
  const uint32_t shorter = static_cast<uint32_t>(disksAt - 16 - 8);
  std::memcpy(&older[16 + 4], &shorter, 4);
  std::memcpy(&older[disksAt], "\x43\x4b\xff\xff", 4);
  EXPECT_TRUE(load(older));
  EXPECT_EQ(std::count(Map().InSight.begin(), Map().InSight.end(), 1), 0);

  const struct {
    const char* what;
    size_t offset;
    int32_t value;
  } refused[] = {
      {"a count below 0", 0, -1}, {"more disks than the world holds", 0, 9001}, {"a diameter of 65", 12, 65}};
  for (const auto& r : refused) {
    std::vector<BYTE> forged = buffer;
    std::memcpy(&forged[disksAt + r.offset], &r.value, 4);
    EXPECT_FALSE(load(forged)) << r.what;
    EXPECT_EQ(std::count(Map().InSight.begin(), Map().InSight.end(), 1), 0) << r.what;
  }
  ClosePackSAVELOAD();
}

}  // namespace
