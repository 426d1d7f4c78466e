// The anthill in the anthill view: the sample's models of race 5 loaded for the
// anthill the view shows and released when it is left, the rooms turned towards
// their neighbours, their doors, their lights.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Corridor.h"
#include "anthill/DiscoMode.h"
#include "anthill/Place.h"
#include "anthill/Room.h"
#include "anthill/RoomOfStock.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "core/Random.h"
#include "insects/Insecte.h"
#include "platform/win/CrtRandom.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/anthill/PlaceFixture.h"
#include "tests/render/Render3DFixture.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// Rooms and corridors of the lattice: room 0 on level 0, rooms 1 to 3 on level 1,
// corridors 136 to 138 between room 0 and each of them.
enum { QUEEN = 0, STOCK = 1, EGGS = 2, HATCH = 3, TO_STOCK = 136, TO_EGGS = 137, TO_HATCH = 138 };
// These are the codes handed to CreateBuiltPlace beside the index. They do not follow the indices:
// EGGS has index 2 but code 0, while 2 is the queen's code, so a swapped pair of arguments still
// compiles.
enum { CODE_EGGS = 0, CODE_QUEEN = 2, CODE_HATCH = 3, CODE_STOCK = 6 };

// Gives a test a world with one camp of race 5, its anthill and a camera set on that anthill.
// Tests build places with Build, switch the game state with EnterView or LeaveView, then call
// Load3DObjects and Release3DObjects themselves, since changing the state does neither here.
class AnthillViewTest : public render3d_test::Engine3DTest {
 protected:
  // Serves both as the camp's index and as the anthill's id, for GetAnthill and for the camera.
  // SetUp asserts that the first camp added really gets 0.
  static constexpr int32_t CAMP = 0;

  void SetUp() override {
    Engine3DTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the set-up would go on without an engine.
    if (HasFatalFailure()) return;
    for (const char* file : {"INI/ROUSSES_ROOM_TYPES.INI", "DTA/ANTHILL_ROUSSES.DTA", "O3D/AH/B/ROUSS/Ffd_rous.O3D",
                             "O3D/AH/IO_SARVE.O3D", "dmf/ahterre.dmf", "dmf/ahmur.dmf"})
      CopyBuilt(file);
    for (const char* code : {"OEU1", "REI1", "ECL1", "ENT1", "GAR1", "COU1"})
      CopyBuilt(std::string("O3D/AH/R/ROUSS/") + code + ".O3D");
    for (const char* mini : {"oeu", "rei", "ecl", "ent", "gar", "cou"})
      CopyBuilt(std::string("O3D/AH/MiniR/P_") + mini + ".O3D");
    // The anthills' settings are written before the pack that creates the anthills is opened, as
    // the defaults would divide by zero.
    folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
    WriteLandslides(folder);
    InitPackCacheDMF();
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    C_AH_THE_ANTHILLS_InitPack();
    sol = new Terrain;
    sol->lpNiveau = new Niveau;
    sol->lpNiveau->SetSize(16);
    ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
    CampJoueur = 0;
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), CAMP);
    anthill = lpTheAnthills->GetAnthill(CAMP);
    ASSERT_NE(anthill, nullptr);
    camera.iAnthillId = CAMP;
    // The global points into the fixture itself, so TearDown has to clear it before the fixture is
    // destroyed.
    lpCameraSarvekliere = &camera;
  }

  // gtest calls this even when SetUp stopped at a failed assertion, so it has to cope with a
  // terrain that was never created.
  void TearDown() override {
    // The disco mode is a global: a test that fails halfway through the show would otherwise leave
    // it running for the next one.
    iDiscoMode = 0;
    lpCameraSarvekliere = nullptr;
    C_THE_CAMPS_ClosePack();
    C_AH_THE_ANTHILLS_ClosePack();
    // The level is reached through the terrain, so it goes first, and the null test guards that
    // access.
    if (sol) delete sol->lpNiveau;
    delete sol, sol = nullptr;
    delete lpNiveaux, lpNiveaux = nullptr;
    Engine3DTest::TearDown();
  }

  // Copies one built data file into the test's folder under the same relative path. A file that
  // cannot be opened reads as empty and fails the assertion. That assertion leaves this helper
  // alone, so SetUp carries on and the other absent files are named in the same run.
  void CopyBuilt(const std::string& relative) {
    std::ifstream in(BuiltDataFolder() + "/" + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty()) << relative;
    folder.Write(relative, bytes.str());
  }

  // The anthill view on, showing the camp's anthill.
  void EnterView() {
    ResetStateMachine();
    PushState(STATE_ANTHILL);
  }
  void LeaveView() {
    ResetStateMachine();
    PushState(STATE_SURFACE);
  }

  // The queen's room joined by corridors to the rooms of `around` (all built).
  void Build(std::initializer_list<int32_t> around) {
    ASSERT_NE(anthill->CreateBuiltPlace(QUEEN, CODE_QUEEN, CAMP, 1, -1.0f), nullptr);
    for (int32_t room : around) {
      // Whatever is neither STOCK nor EGGS is built as a hatchery, so `around` should hold just
      // the three rooms of level 1.
      const int32_t code = room == STOCK ? CODE_STOCK : room == EGGS ? CODE_EGGS : CODE_HATCH;
      ASSERT_NE(anthill->CreateBuiltPlace(room, code, CAMP, 1, -1.0f), nullptr);
      // Corridor indices run parallel to the room indices: STOCK (1) gives 136, EGGS (2) gives 137
      // and HATCH (3) gives 138. Reordering either set of enumerators breaks this sum.
      ASSERT_NE(anthill->CreateBuiltPlace(TO_STOCK + room - STOCK, ROOM_CODE_CORRIDOR, CAMP, 1, -1.0f), nullptr);
    }
    anthill->InAndOutPlaceID = QUEEN;
  }

  int SceneLights() const {
    int n = 0;
    for (V3E_LIGHT* light = Scene()->lights; light; light = light->next) ++n;
    return n;
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. An absent part
  // records a failure and then counts as not shown, so the hidden test never gets a null node.
  bool Shown(const ObjetSarvek3D* model, const char* part) const {
    const V3E_OBJECT* node = model->FindNode(part);
    EXPECT_NE(node, nullptr) << part;
    return node && !V3e_Object_Is_Hidden(node);
  }
  // Distances stay squared, which is enough to compare them. Tolerances used with the result are
  // therefore in squared units too.
  static float SquaredDistance(const float door[2], const C_AH_PLACE* place) {
    const float dx = door[0] - place->x, dy = door[1] - place->y;
    return dx * dx + dy * dy;
  }

  CameraSarvekliere camera;
  C_AH_ANTHILL* anthill = nullptr;
};

TEST_F(AnthillViewTest, TheViewLoadsTheShownAnthillsObjectsAndReleasesThemAllTwiceOver) {
  LeaveView();
  Build({STOCK, EGGS});
  // The reference counts are taken with the places built but nothing loaded, so whatever the view
  // adds shows up as a difference.
  const int chain = ChainLength(), lights = SceneLights();
  for (C_AH_PLACE* place : {anthill->GetBuiltPlace(QUEEN), anthill->GetBuiltPlace(TO_STOCK)})
    EXPECT_EQ(place->Model, nullptr) << "no view shows the anthill: no models";

  // The second pass starts from what the first release left, so a pointer not cleared or an object
  // left in the chain would show there.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EnterView();
    anthill->Load3DObjects();
    ASSERT_NE(anthill->lpShellModel, nullptr);
    ASSERT_NE(anthill->lpEntranceModel, nullptr);
    ASSERT_NE(anthill->lpLight1, nullptr);
    ASSERT_NE(anthill->lpLight2, nullptr);
    for (int32_t index : {QUEEN, STOCK, EGGS, TO_STOCK, TO_EGGS}) {
      const C_AH_PLACE* place = anthill->GetBuiltPlace(index);
      EXPECT_NE(place->Model, nullptr) << index;
      EXPECT_NE(place->MiniModel, nullptr) << index;
      EXPECT_NE(place->GetFirstLight(), nullptr) << index;
      // The EXPECT_NE checks above do not stop the test, so the pointer is tested again before it
      // is followed. A null model passes this line but has already failed its own check.
      EXPECT_FALSE(place->Model && place->Model->bHidden) << index << ": a built place shows its model";
      EXPECT_TRUE(place->MiniModel && place->MiniModel->bHidden) << index << ": the miniature waits for the map";
    }
    EXPECT_GT(ChainLength(), chain);

    LeaveView();
    anthill->Release3DObjects();
    EXPECT_EQ(anthill->lpShellModel, nullptr);
    EXPECT_EQ(anthill->lpEntranceModel, nullptr);
    EXPECT_EQ(anthill->lpLight1, nullptr);
    EXPECT_EQ(anthill->lpLight2, nullptr);
    for (int32_t index : {QUEEN, STOCK, EGGS, TO_STOCK, TO_EGGS}) {
      const C_AH_PLACE* place = anthill->GetBuiltPlace(index);
      EXPECT_EQ(place->Model, nullptr) << index;
      EXPECT_EQ(place->MiniModel, nullptr) << index;
      EXPECT_EQ(place->Lights, nullptr) << index;
    }
    EXPECT_EQ(ChainLength(), chain);
    // The lights may end below the first count but not above it, while the model chain has to
    // return to its exact length.
    EXPECT_LE(SceneLights(), lights);
  }
}

TEST_F(AnthillViewTest, AnAnthillTheViewDoesNotShowGetsNoModelsUntilItIsShown) {
  EnterView();
  camera.iAnthillId = 5;  // the view shows another anthill
  Build({STOCK});
  // The ordered corridor is a construction site, found through GetBuildingPlace, and not yet a
  // built place. The test thus covers both kinds.
  anthill->OrderBuildPlace(TO_HATCH, ROOM_CODE_CORRIDOR, CAMP);
  C_AH_PLACE* site = anthill->GetBuildingPlace(TO_HATCH);
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->Model, nullptr);
  EXPECT_EQ(anthill->GetBuiltPlace(QUEEN)->Model, nullptr);

  camera.iAnthillId = CAMP;
  // Nothing was loaded when the camera changed anthill: this call makes the models of the places
  // that already existed, the site included.
  anthill->Load3DObjects();
  EXPECT_NE(anthill->GetBuiltPlace(QUEEN)->Model, nullptr);
  ASSERT_NE(site->Model, nullptr) << "the construction site is made";
  EXPECT_TRUE(site->Model->bHidden) << "the visibility pass shows it";
  EXPECT_NE(site->GetFirstLight(), nullptr);
  anthill->Release3DObjects();
  EXPECT_EQ(site->Model, nullptr);
}

TEST_F(AnthillViewTest, APlaceCompletedInTheViewLightsTheInsectsStandingInIt) {
  Build({STOCK});
  anthill->OrderBuildPlace(TO_HATCH, ROOM_CODE_CORRIDOR, CAMP);
  C_AH_PLACE* site = anthill->GetBuildingPlace(TO_HATCH);
  ASSERT_NE(site, nullptr);
  EnterView();
  anthill->Load3DObjects();
  Insecte worker(nullptr);
  worker.lpModel = new ObjetSarvek3D(".\\O3D\\AH\\R\\ROUSS\\COU1.O3D");
  ASSERT_NE(worker.lpModel->lpObject, nullptr);
  // The insect enters while the place is still a site, so the light of the completed place has to
  // pick up an occupant who came before it.
  site->AddLocatedObject(&worker);
  // From here on the test works with the returned place and no longer touches `site`.
  C_AH_PLACE* built = anthill->CompleteConstruction(TO_HATCH);
  ASSERT_NE(built, nullptr);
  C_AH_LIGHT* light = built->GetFirstLight();
  ASSERT_NE(light, nullptr);
  ASSERT_NE(light->lpLight, nullptr);
  const V3E_LIGHT* lit = light->lpLight;
  bool included = false;
  for (int32_t i = 0; i < lit->includedCount; ++i) included = included || lit->included[i] == worker.lpModel->lpObject;
  EXPECT_TRUE(included) << "the new place's light knows the insect already inside";
  // The worker lives on the stack and the anthill lasts until TearDown, so the place has to let go
  // of it before the test returns.
  built->RemoveLocatedObject(&worker);
  anthill->Release3DObjects();
  delete worker.lpModel;
  worker.lpModel = nullptr;
}

// The light over the whole anthill takes in, at each 400 ms step, what came into the
// scene since; only while the view shows this anthill.
TEST_F(AnthillViewTest, TheWholeAnthillsLightTakesInTheSceneAtEachStepWhileShown) {
  Build({STOCK});
  EnterView();
  anthill->Load3DObjects();
  ASSERT_NE(anthill->lpLight2, nullptr);
  V3E_LIGHT* light = anthill->lpLight2->lpLight;
  ASSERT_NE(light, nullptr);
  ObjetSarvek3D newcomer(".\\O3D\\AH\\R\\ROUSS\\COU1.O3D");
  ASSERT_NE(newcomer.lpObject, nullptr);
  struct Case {
    int32_t shown;  // the anthill the view shows
    bool lit;
  } cases[] = {{5, false}, {CAMP, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    camera.iAnthillId = c.shown;
    // Each case starts with the newcomer taken out of the light, so being included afterwards can
    // only come from the update below.
    V3e_Light_Exclude_Object(light, newcomer.lpObject, 0);
    ASSERT_FALSE(V3e_Light_Is_Object_Included(light, newcomer.lpObject));
    // 400 ms is one whole step, so a single call is enough for the light to look at the scene
    // again.
    anthill->UpdateWorkAndFoodNeeds(400);
    EXPECT_EQ(V3e_Light_Is_Object_Included(light, newcomer.lpObject) != 0, c.lit);
  }
  anthill->Release3DObjects();
}

TEST_F(AnthillViewTest, ARoomTurnsItsOpeningZeroToItsFirstNeighbourAndOpensTheDoorsOfItsCorridors) {
  struct Case {
    std::initializer_list<int32_t> around;
    int open;  // openings 1 and 2 that open
  } cases[] = {{{STOCK}, 0}, {{STOCK, EGGS}, 1}, {{STOCK, EGGS, HATCH}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    // Reopening the pack gives each case an anthill without the places of the case before. The old
    // `anthill` pointer is of no use after this and is fetched again below.
    C_AH_THE_ANTHILLS_ClosePack();
    C_AH_THE_ANTHILLS_InitPack();
    lpTheAnthills->CreateAnthill(0, 0, 50000.0f, 50000.0f, CAMP);
    anthill = lpTheAnthills->GetAnthill(CAMP);
    // The anthill is created here directly and not through AddCamp, so its race is set by hand
    // before its places are built.
    anthill->iRace = 5;
    LeaveView();
    Build(c.around);
    EnterView();
    anthill->Load3DObjects();
    anthill->OrientPlaces();
    C_AH_PLACE* queen = anthill->GetBuiltPlace(QUEEN);
    const C_AH_PLACE* first = anthill->GetBuiltPlace(STOCK);
    ASSERT_NE(queen->Model, nullptr);
    // Doors 1 and 2 stand as far from the first neighbour; door 0 is the nearest.
    const float d0 = SquaredDistance(queen->DoorPoints[0], first);
    const float d1 = SquaredDistance(queen->DoorPoints[1], first);
    const float d2 = SquaredDistance(queen->DoorPoints[2], first);
    // The tolerance applies to squared distances: doors at 100 and 101 units differ by 10201 -
    // 10000 = 201 and pass, while 100 and 103 differ by 609 and fail.
    EXPECT_LE(std::fabs(d1 - d2), 400.0f);
    EXPECT_LT(d0, d1);
    int opened = 0;
    for (const char* digit : {"1", "2"}) {
      // An opening is open when its "wca" part is hidden, and then both its "wco" and "wso" parts
      // must show. When it is closed all three are the other way round.
      const bool open = !Shown(queen->Model, (std::string("wca") + digit).c_str());
      EXPECT_EQ(Shown(queen->Model, (std::string("wco") + digit).c_str()), open) << digit;
      EXPECT_EQ(Shown(queen->Model, (std::string("wso") + digit).c_str()), open) << digit;
      opened += open;
    }
    // Opening 0 faces the first neighbour and is not counted, so one neighbour gives 0, two give 1
    // and three give 2.
    EXPECT_EQ(opened, c.open);
    anthill->Release3DObjects();
  }
}

// The rooms stand turned the same, with the same door points, whether the view showed
// the anthill as its places came or never did: showing it turns nothing.
TEST_F(AnthillViewTest, TheRoomsStandTheSameWhetherTheViewShowedThemOrNot) {
  // Builds the same anthill from nothing, with or without visits to the view between the steps,
  // and returns how its rooms stand. The two results can be compared directly because `look` is
  // the one thing that differs.
  const auto turns = [this](bool shown) {
    C_AH_THE_ANTHILLS_ClosePack();
    C_AH_THE_ANTHILLS_InitPack();
    lpTheAnthills->CreateAnthill(0, 0, 50000.0f, 50000.0f, CAMP);
    anthill = lpTheAnthills->GetAnthill(CAMP);
    anthill->iRace = 5;
    const auto look = [&] {
      if (!shown) return;
      EnterView();
      anthill->Load3DObjects();
      anthill->OrientPlaces();
      anthill->Release3DObjects();
      LeaveView();
    };
    LeaveView();
    // The queen's room alone, then a neighbour joined to it, then a site beside it.
    EXPECT_NE(anthill->CreateBuiltPlace(QUEEN, CODE_QUEEN, CAMP, 1, -1.0f), nullptr);
    anthill->InAndOutPlaceID = QUEEN;
    look();
    EXPECT_NE(anthill->CreateBuiltPlace(EGGS, CODE_EGGS, CAMP, 1, -1.0f), nullptr);
    EXPECT_NE(anthill->CreateBuiltPlace(TO_EGGS, ROOM_CODE_CORRIDOR, CAMP, 1, -1.0f), nullptr);
    look();
    EXPECT_NE(anthill->CreateBuiltPlace(TO_STOCK, ROOM_CODE_CORRIDOR, CAMP, 1, -1.0f), nullptr);
    EXPECT_NE(anthill->CreateBuildingPlace(STOCK, CODE_STOCK, CAMP, 1), nullptr);
    look();
    // One update runs in both variants after the last place is added, so the rooms are compared
    // after the same game time.
    anthill->UpdateBuiltPlaces(50);
    std::vector<float> stand;
    // Each room adds seven numbers: its turn, then x and y of its three door points. STOCK is
    // still a site, so it is looked up among the places being built.
    for (int32_t room : {QUEEN, EGGS, STOCK}) {
      const C_AH_PLACE* place = room == STOCK ? anthill->GetBuildingPlace(room) : anthill->GetBuiltPlace(room);
      EXPECT_NE(place, nullptr) << room;
      if (!place) continue;
      stand.push_back(place->fZRotation);
      for (const auto& door : place->DoorPoints) stand.insert(stand.end(), {door[0], door[1]});
    }
    return stand;
  };
  const std::vector<float> unseen = turns(false);
  // The comparison is exact, with no tolerance: both runs must go through the same arithmetic.
  EXPECT_EQ(turns(true), unseen);
  // Three rooms of seven numbers make 21. A room that was not found would be skipped and leave the
  // list shorter.
  ASSERT_EQ(unseen.size(), 21u);
  // Numbers 0 to 6 belong to the queen's room, so number 7 is the turn of the EGGS room.
  EXPECT_NE(unseen[7], 0.0f) << "a room built where the view never looked is turned all the same";
}

TEST_F(AnthillViewTest, AWornRoomShownInTheViewHasAnOrangeLight) {
  LeaveView();
  Build({STOCK});
  C_AH_ROOM* stock = dynamic_cast<C_AH_ROOM*>(anthill->GetBuiltPlace(STOCK));
  ASSERT_NE(stock, nullptr);
  // The health changes before anything is loaded, so the orange has to be set when the room's
  // light is made, not by a later change of health.
  stock->ChangeHealth(stock->GetMaxHealth() * 0.2f, anthill);
  EnterView();
  anthill->Load3DObjects();
  int r, g, b;
  ASSERT_NE(stock->GetFirstLight(), nullptr);
  stock->GetFirstLight()->GetColor(&r, &g, &b);
  EXPECT_EQ(r, 192);
  EXPECT_EQ(g, 64);
  EXPECT_EQ(b, 0);
  anthill->GetBuiltPlace(QUEEN)->GetFirstLight()->GetColor(&r, &g, &b);
  EXPECT_EQ(r, 255) << "a sound room's light stays white";
  anthill->Release3DObjects();
}

TEST_F(AnthillViewTest, TheDiscoShowTurnsTheLightsAboutTheirPlaceAndSwitchingItOffPutsThemBack) {
  Build({STOCK});
  EnterView();
  anthill->Load3DObjects();
  auto* room = dynamic_cast<C_AH_ROOM*>(anthill->GetBuiltPlace(QUEEN));
  auto* corridor = dynamic_cast<C_AH_CORRIDOR*>(anthill->GetBuiltPlace(TO_STOCK));
  ASSERT_NE(room, nullptr);
  ASSERT_NE(corridor, nullptr);
  C_AH_LIGHT* roomLight = room->GetFirstLight();
  C_AH_LIGHT* corridorLight = corridor->GetFirstLight();
  ASSERT_NE(roomLight, nullptr);
  ASSERT_NE(corridorLight, nullptr);
  // The resting positions are noted before the show starts: the circles below are measured from
  // them, and the lights must come back to them.
  const V3E_VECTOR roomBase = roomLight->GetPosition(), corridorBase = corridorLight->GetPosition();

  // The console starts the show on one machine of a network game: the world's
  // sequences, which every machine draws from alike, see none of its draws.
  CreateRandomTableFromSeed(5);
  // Both random sources are noted, the C runtime's state and the cursor of the game's table, since
  // a draw from either would put the machines of a network game out of step.
  const unsigned int crt = win::GetRandState();
  const int32_t cursor = RandomTable->Cursor;
  // Mode 2 runs the show, mode 1 asks for one closing pass, and 0 is off.
  iDiscoMode = 2;
  anthill->UpdateBuiltPlaces(100);
  anthill->UpdateBuiltPlaces(100);
  EXPECT_EQ(win::GetRandState(), crt);
  EXPECT_EQ(RandomTable->Cursor, cursor);
  FreeRandomTable();
  // The phase started below 5000 ms and ran 200 ms; each light stands where it says.
  for (const float phase : {room->fLightPhase, corridor->fLightPhase}) {
    EXPECT_GE(phase, 200.0f);
    EXPECT_LT(phase, 5200.0f);
  }
  // The phase is in milliseconds and the formulas take seconds. A phase of 3000 gives a = 3: the
  // light stands at 40 * cos(6) = 38.4 and 40 * sin(6) = -11.2 from its base, with a multiplier of
  // sin(1.5) + 2, about 3.0.
  const float a = room->fLightPhase * 0.001f;
  V3E_VECTOR at = roomLight->GetPosition();
  EXPECT_NEAR(at.x, roomBase.x + 40.0f * std::cos(2.0f * a), 0.01f);
  EXPECT_NEAR(at.y, roomBase.y + 40.0f * std::sin(2.0f * a), 0.01f);
  EXPECT_FLOAT_EQ(at.z, roomBase.z);
  EXPECT_NEAR(roomLight->GetMultiplier(), std::fabs(std::sin(a / 2.0f) + 2.0f), 1e-4f);
  EXPECT_EQ(roomLight->lpLight->innerRange, 60.0f);
  EXPECT_EQ(roomLight->lpLight->outerRange, 120.0f);
  int r, g, b;
  roomLight->GetColor(&r, &g, &b);
  // The cast cuts the fraction off, as the expected colour must. With a = 3, red is 0.540 * 255 =
  // 137.8, giving 137, and green is 0.997 * 255 = 254.4, giving 254.
  EXPECT_EQ(r, static_cast<int>(std::fabs(std::cos(a / 3.0f)) * 255.0f));
  EXPECT_EQ(g, static_cast<int>(std::fabs(std::sin(a / 2.0f)) * 255.0f));

  // A corridor's light moves with the corridor's turn: x is scaled by the cosine of the turn and y
  // by its sine. With a turn of 0 it slides up to 20 units either way along x and its y does not
  // change.
  const float c = corridor->fLightPhase * 0.001f, turn = corridor->fZRotation;
  at = corridorLight->GetPosition();
  EXPECT_NEAR(at.x, corridorBase.x + 20.0f * std::cos(c) * std::cos(turn), 0.01f);
  EXPECT_NEAR(at.y, corridorBase.y + 20.0f * std::sin(c) * std::sin(turn), 0.01f);
  EXPECT_NEAR(corridorLight->GetMultiplier(), std::sin(c / 2.0f) + 2.0f, 1e-4f);
  EXPECT_EQ(corridorLight->lpLight->innerRange, 40.0f);
  EXPECT_EQ(corridorLight->lpLight->outerRange, 80.0f);
  // The corridors follow the rooms in the pass: the main light keeps the corridors' 0.7.
  EXPECT_FLOAT_EQ(anthill->lpLight1->GetMultiplier(), 0.7f);

  // Switched off: one pass brings every light back, white, and ends the show.
  iDiscoMode = 1;
  anthill->UpdateBuiltPlaces(100);
  EXPECT_EQ(iDiscoMode, 0);
  for (C_AH_LIGHT* light : {roomLight, corridorLight}) {
    light->GetColor(&r, &g, &b);
    // The white that ends the show is 250, not the 255 of a sound room's light when it is loaded.
    EXPECT_EQ(r, 250);
    EXPECT_EQ(g, 250);
    EXPECT_EQ(b, 250);
    EXPECT_FLOAT_EQ(light->GetMultiplier(), 1.0f);
  }
  at = roomLight->GetPosition();
  EXPECT_FLOAT_EQ(at.x, roomBase.x);
  EXPECT_FLOAT_EQ(at.y, roomBase.y);
  at = corridorLight->GetPosition();
  EXPECT_FLOAT_EQ(at.x, corridorBase.x);
  EXPECT_FLOAT_EQ(at.y, corridorBase.y);
  EXPECT_EQ(room->LightBase[0], -1.0f);
  EXPECT_EQ(corridor->LightBase[0], -1.0f);
  EXPECT_FLOAT_EQ(anthill->lpLight1->GetMultiplier(), 1.0f);
  anthill->Release3DObjects();
}

// The stock room's pile rises and falls with its stocks whether the view shows the room
// or not: showing it, then leaving the view, changes none of its heights.
TEST_F(AnthillViewTest, AStockRoomsPileMovesTheSameWhetherTheViewShowsItOrNot) {
  // Runs the same stock room with or without the view and returns 82 numbers: for each of the two
  // stock totals, 40 heights and then the final target.
  const auto heights = [this](bool shown) {
    C_AH_THE_ANTHILLS_ClosePack();
    C_AH_THE_ANTHILLS_InitPack();
    lpTheAnthills->CreateAnthill(0, 0, 50000.0f, 50000.0f, CAMP);
    anthill = lpTheAnthills->GetAnthill(CAMP);
    anthill->iRace = 5;
    LeaveView();
    Build({STOCK});
    auto* stock = dynamic_cast<C_AH_ROOM_OF_STOCK*>(anthill->GetBuiltPlace(STOCK));
    EXPECT_NE(stock, nullptr);
    std::vector<float> seen;
    if (!stock) return seen;
    stock->ActionTime = 0;  // the target follows the stocks at every update
    // The large total comes first and the small one second, so the pile is followed both rising
    // and falling in the same room.
    for (int32_t total : {1500, 200}) {
      stock->StockMaterials = total;
      if (shown) {
        EnterView();
        anthill->Load3DObjects();
        anthill->OrientPlaces();
        EXPECT_NE(stock->lpPilePart, nullptr);
      }
      // Forty updates of 50 ms cover two seconds, and every height on the way is kept, so a
      // difference in pace shows as well as one in the end height.
      for (int i = 0; i < 40; ++i) {
        stock->Manage(anthill, 50);
        seen.push_back(stock->ScaleActu);
      }
      if (shown) {
        anthill->Release3DObjects();
        LeaveView();
      }
      // The target is read after the view has been left, so a release that altered it would show
      // up here.
      seen.push_back(stock->ScaleToGo);
    }
    return seen;
  };
  const std::vector<float> unseen = heights(false);
  // Stops the test when the stock room was not found, as front() on an empty vector is undefined.
  ASSERT_FALSE(unseen.empty());
  EXPECT_LT(unseen.front(), 0.0f) << "the pile moves in a room never shown";
  EXPECT_EQ(heights(true), unseen);
}

TEST_F(AnthillViewTest, TheSampleModelsHaveTheirDoorPartsAndTheStockRoomItsPile) {
  for (const char* code : {"OEU1", "REI1", "ECL1", "ENT1", "GAR1"}) {
    SCOPED_TRACE(code);
    ObjetSarvek3D room((std::string(".\\O3D\\AH\\R\\ROUSS\\") + code + ".O3D").c_str());
    for (const char* part : {"wca1", "wco1", "wso1", "wca2", "wco2", "wso2"}) EXPECT_NE(room.FindNode(part), nullptr);
    // Compares two truths: the pile part must be present in ENT1 and absent from the other four
    // models.
    EXPECT_EQ(room.FindNode("OBJ1") != nullptr, std::string(code) == "ENT1");
    // The floor the insects walk on is the model's: level at its rim, lower inside.
    EXPECT_LE(room.fMinZ, -6.0f + 0.01f);
  }
}

}  // namespace
