// The whole-anthill map: the camera over the anthill shown at a height set by its
// deepest room, the insects it lists for the dots, and the way back to the
// camera as it was or centred on a place. And what the rooms show on their floors
// while the view shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/Room.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "insects/Unit3D.h"
#include "render/CameraSarvekliere.h"
#include "render/ObjetSarvek3D.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/anthill/PlaceFixture.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/FlatCameraWorld.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

enum { CODE_EGGS = 0, CODE_QUEEN = 2 };

// Puts a real scene, three camps and a camera around camp 1's anthill, so that the map and model
// code run on built game files. Tests build rooms through `anthill`, place things in them with
// Insect or InsectOfRace, then read back the camera, the list or the models. The fixture owns what
// the helpers create; the places get raw pointers.
class WholeAnthillMapTest : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the code below would go on with a half-made scene.
    if (HasFatalFailure()) return;
    for (const char* file : {"INI/ROUSSES_ROOM_TYPES.INI", "DTA/ANTHILL_ROUSSES.DTA", "O3D/AH/B/ROUSS/Ffd_rous.O3D",
                             "O3D/AH/IO_SARVE.O3D", "dmf/ahterre.dmf", "dmf/ahmur.dmf", "O3D/AH/R/ROUSS/OEU1.O3D",
                             "O3D/AH/R/ROUSS/REI1.O3D", "O3D/AH/MiniR/P_oeu.O3D", "O3D/AH/MiniR/P_rei.O3D"})
      CopyBuilt(file);
    // The folder is filled before the packs below are started.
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
    // Three camps: the player's, an ally and an enemy; the anthill shown is camp 1's.
    for (int32_t camp = 0; camp < 3; ++camp) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), camp);
    // Camp 2 is left out of the alliance.
    lpTheCamps->MakeAllies(0, 1);
    anthill = lpTheAnthills->GetAnthill(1);
    ASSERT_NE(anthill, nullptr);
    camera.iAnthillId = 1;
    camera.lpCamera = V3e_Scene_Create_Camera(Scene());
    ASSERT_NE(camera.lpCamera, nullptr);
    V3e_Camera_Set_Type(camera.lpCamera, V3E_CAMERA_ANTHILL);
    Scene()->active = camera.lpCamera;
    lpCameraSarvekliere = &camera;
    ResetStateMachine();
    PushState(STATE_ANTHILL);
  }

  // Also runs when SetUp stopped early, hence the null checks on the scene, the camera and the
  // terrain.
  void TearDown() override {
    insects.clear();
    // Units go before definitions, because each unit was built on a raw pointer to its definition.
    units.clear();
    definitions.clear();
    // The scene lets go of the camera before the next line releases it.
    if (Scene()) Scene()->active = nullptr;
    if (camera.lpCamera) V3e_Camera_Release(Scene(), camera.lpCamera), camera.lpCamera = nullptr;
    lpCameraSarvekliere = nullptr;
    C_THE_CAMPS_ClosePack();
    C_AH_THE_ANTHILLS_ClosePack();
    // The level is reached through `sol`, so it has to be deleted first.
    if (sol) delete sol->lpNiveau;
    delete sol, sol = nullptr;
    delete lpNiveaux, lpNiveaux = nullptr;
    Engine3DTest::TearDown();
  }

  void CopyBuilt(const std::string& relative) {
    // Binary mode keeps the bytes of models and data unchanged, with no line-end translation on
    // Windows.
    std::ifstream in(BuiltDataFolder() + "/" + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // A missing file also ends up as an empty string, so the failure names the file here instead
    // of showing later as an absent model or room type.
    ASSERT_FALSE(bytes.str().empty()) << relative;
    folder.Write(relative, bytes.str());
  }

  // Something of the camp standing in the place at the place-local point.
  GroupeDravonel* Insect(C_AH_PLACE* place, int32_t camp, float dx, float dy) {
    S_GROUP_CREATION record;
    record.camp = camp;
    auto insect = std::make_unique<GroupeDravonel>(&record);
    insect->Camp = camp;
    // Places are relative to the anthill's origin, so the world position is origin + place +
    // offset. The height takes no offset.
    insect->vCurrentPos[0] = anthill->OrigineAH[0] + place->x + dx;
    insect->vCurrentPos[1] = anthill->OrigineAH[1] + place->y + dy;
    insect->vCurrentPos[2] = anthill->OrigineAH[2] + place->z;
    place->AddInsect(insect.get());
    insects.push_back(std::move(insect));
    // The move hands over ownership without moving the object, so the pointer given to the place
    // still holds. The result is valid until TearDown.
    return insects.back().get();
  }

  // An insect of a type of the race standing in the place.
  Unit3D* InsectOfRace(C_AH_PLACE* place, int16_t race, float dx, float dy) {
    definitions.push_back(std::make_unique<DefObjet3D>());
    // The race is set on the definition, not on the unit, so each unit gets a definition of its
    // own.
    definitions.back()->iRace = race;
    units.push_back(std::make_unique<Unit3D>(definitions.back().get()));
    Unit3D* unit = units.back().get();
    unit->bIsInsecte = 1;
    unit->x = anthill->OrigineAH[0] + place->x + dx;
    unit->y = anthill->OrigineAH[1] + place->y + dy;
    unit->z = anthill->OrigineAH[2] + place->z;
    place->AddLocatedObject(unit);
    return unit;
  }

  FlatCameraWorld cameraWorld{true};
  // Declared after `cameraWorld`, whose address it takes: members are destroyed in reverse order,
  // so the service ends first.
  cScopedService<ICameraWorld> cameraService{CameraWorld, &cameraWorld};
  CameraSarvekliere camera;
  C_AH_ANTHILL* anthill = nullptr;
  std::vector<std::unique_ptr<GroupeDravonel>> insects;
  std::vector<std::unique_ptr<DefObjet3D>> definitions;
  std::vector<std::unique_ptr<Unit3D>> units;
};

TEST_F(WholeAnthillMapTest, TheCameraStandsOverTheAnthillShownAtAHeightSetByItsDeepestRoom) {
  // The heights fit 685 plus 315 for each level: 685 + 1 * 315 = 1000 and 685 + 9 * 315 = 3520.
  const struct {
    int32_t level;
    float height;
  } cases[] = {{0, 685.0f}, {1, 1000.0f}, {9, 3520.0f}};
  ASSERT_NE(anthill->CreateBuiltPlace(0, CODE_QUEEN, 1, 1, -1.0f), nullptr);
  // Rooms built for one case remain for the next, so the levels must be in rising order for each
  // new room to be the deepest.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const int32_t room = lpTheAnthills->FirstRoomOfLevel[c.level];
    // Place 0 already holds the queen's room built above.
    if (room != 0) {
      ASSERT_NE(anthill->CreateBuiltPlace(room, CODE_EGGS, 1, 1, -1.0f), nullptr);
    }
    EXPECT_EQ(anthill->GetMaxiMapHeight(), c.height);
  }

  // All the values differ, so a swapped axis or angle would show when the camera is put back.
  const V3E_VECTOR before{1.0f, 2.0f, 3.0f, 0.0f};
  V3e_Camera_Set_Position(camera.lpCamera, &before);
  V3e_Camera_Set_Polar(camera.lpCamera, 0.25f, 0.75f);
  // Back to the default view before any whole view: the camera stays where it is.
  anthill->CenterCameraOnPlace(-1);
  EXPECT_EQ(camera.lpCamera->position.z, 3.0f);
  EXPECT_EQ(camera.lpCamera->yaw, 0.25f);
  EXPECT_EQ(camera.lpCamera->phi, 0.75f);
  anthill->EnterMaxiMapView();
  EXPECT_EQ(camera.iMode, CameraSarvekliere::MODE_WHOLE_ANTHILL);
  EXPECT_EQ(camera.lpCamera->position.x, anthill->OrigineAH[0]);
  EXPECT_EQ(camera.lpCamera->position.y, anthill->OrigineAH[1]);
  // The level 9 room from the loop is still the deepest.
  EXPECT_EQ(camera.lpCamera->position.z, 3520.0f);
  // Three quarters of a turn, 3π/2, in radians.
  EXPECT_FLOAT_EQ(camera.lpCamera->yaw, 4.712389f);
  EXPECT_EQ(camera.lpCamera->phi, 0.0f);
  EXPECT_TRUE(anthill->lpShellModel == nullptr || anthill->lpShellModel->bHidden);

  // A place that is neither built nor under construction: the camera as it was.
  anthill->CenterCameraOnPlace(5);
  EXPECT_EQ(camera.iMode, CameraSarvekliere::MODE_NORMAL);
  EXPECT_EQ(camera.lpCamera->position.x, 1.0f);
  EXPECT_EQ(camera.lpCamera->position.y, 2.0f);
  EXPECT_EQ(camera.lpCamera->position.z, 3.0f);
  EXPECT_EQ(camera.lpCamera->yaw, 0.25f);
  EXPECT_EQ(camera.lpCamera->phi, 0.75f);
}

TEST_F(WholeAnthillMapTest, TheMapListsTheInsectsOfTheBuiltPlacesWithTheirTypesRace) {
  C_AH_PLACE* queen = anthill->CreateBuiltPlace(0, CODE_QUEEN, 1, 1, -1.0f);
  ASSERT_NE(queen, nullptr);
  const Unit3D* ant = InsectOfRace(queen, 5, -20.0f, 0.0f);
  InsectOfRace(queen, 10, 0.0f, 0.0f);
  InsectOfRace(queen, 3, 20.0f, 0.0f);
  // A group in the place is no insect of its own.
  Insect(queen, 0, 0.0f, 20.0f);
  // Seven stale entries: a call that appended would give 7 + 3 = 10, so the size of 3 shows that
  // the list is replaced.
  std::vector<C_AH_ANTHILL::S_MAXIMAP_INSECT> listed(7);  // what an earlier frame left
  anthill->GetMaxiMapInsects(listed);
  ASSERT_EQ(listed.size(), 3u);
  std::map<int32_t, int> races;
  // Counting by race leaves the order of the list free.
  for (const auto& insect : listed) ++races[insect.race];
  EXPECT_EQ(races, (std::map<int32_t, int>{{3, 1}, {5, 1}, {10, 1}}));
  for (const auto& insect : listed)
    if (insect.race == 5) {
      EXPECT_EQ(insect.at.x, ant->x);
      EXPECT_EQ(insect.at.y, ant->y);
      EXPECT_EQ(insect.at.z, ant->z);
    }
}

TEST_F(WholeAnthillMapTest, ShownHeapsAndMushroomsHaveModelsOnlyWhileTheViewShowsTheirPlace) {
  for (const char* file : {"O3D/AH/R/ROUSS/CHAMP.O3D", "O3D/AH/OEUFS/OEUF1.O3D"}) CopyBuilt(file);
  auto* eggs = dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(anthill->CreateBuiltPlace(0, CODE_EGGS, 1, 1, -1.0f));
  ASSERT_NE(eggs, nullptr);
  const float at[4] = {anthill->OrigineAH[0] + 5.0f, anthill->OrigineAH[1], anthill->OrigineAH[2], 0.0f};
  const int32_t heap = eggs->AddHeap(C_AH_HEAP::TYPE_EGGS, -1, 10, 1, 0.5f, at);
  ASSERT_NE(heap, -1);
  eggs->FillHeap(heap);  // the first egg shows the heap
  // The mushroom is put straight into the slot list and its fields are filled by hand, without
  // waiting for one to grow.
  const int32_t slot = eggs->lpManageObjectMush->lpSlotlist.InsertElement();
  C_AH_HEAP* mushroom = eggs->GetMushroom(slot);
  mushroom->iCamp = 1;
  mushroom->iIndexedFile = 0;
  // FLAG_SCALE goes with the fScale set below, which the loaded model must carry: 0.75.
  mushroom->dwFlags = C_AH_HEAP::FLAG_USED | C_AH_HEAP::FLAG_SHOWN | C_AH_HEAP::FLAG_SCALE;
  mushroom->fScale = 0.75f;
  EXPECT_EQ(mushroom->lpObject, nullptr);

  anthill->Load3DObjects();
  ASSERT_NE(mushroom->lpObject, nullptr);
  ASSERT_NE(eggs->GetHeap(heap)->lpObject, nullptr);
  EXPECT_EQ(mushroom->lpObject->fScale, 0.75f);
  // Only the shapes under the bare root show.
  EXPECT_TRUE(V3e_Object_Is_Hidden(mushroom->lpObject->lpObject));
  V3E_VECTOR position{};
  eggs->GetHeap(heap)->lpObject->GetPosition(&position);
  // The heap was added with world coordinates, 5 to the side of the anthill's origin, and its
  // model must stand at that same x.
  EXPECT_EQ(position.x, at[0]);

  anthill->Release3DObjects();
  // Releasing drops the models but leaves the heap and mushroom records, which are still read
  // here.
  EXPECT_EQ(mushroom->lpObject, nullptr);
  EXPECT_EQ(eggs->GetHeap(heap)->lpObject, nullptr);
}

}  // namespace
