// The colony's rooms at work: one frame of a whole anthill (every room and corridor of
// the lattice built) whose four mushroom rooms spread their mycelium through it, and
// the whole-anthill map drawing 500 insects as dots.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Mycelium.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/EngineFile.h"
#include "core/Memoire.h"
#include "core/Random.h"
#include "insects/Unit3D.h"
#include "platform/engine3d/V3e.h"
#include "render/CameraSarvekliere.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/anthill/GroundFile.h"
#include "ui/AnthillMapDots.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

namespace fs = std::filesystem;

// This number also serves as the anthill's id in GetAnthill and in the map camera.
const int32_t CAMP = 0;
const int32_t GUARD_CODE = 13;
const int32_t MUSHROOM_CODE = 8;
const int32_t CORRIDOR_CODE = 15;
// Four mushroom rooms, on levels 2, 4, 6 and 8.
const int32_t MUSHROOM_ROOMS[4] = {5, 22, 50, 90};

// A data folder with the anthills' tuning and the room types of race 5, the camps, and
// the player's anthill with every place of the lattice built.
class WholeColony {
 public:
  // The process id in the folder's name keeps two runs at the same time from sharing, or deleting,
  // each other's files.
  WholeColony() : folder(fs::temp_directory_path() / ("sarvek_colony_bench_" + std::to_string(::getpid()))) {
    // The subfolders must exist first, since an ofstream does not create missing folders.
    fs::create_directories(folder / "INI");
    fs::create_directories(folder / "DTA");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the set-up calls below. The adjacent literals join, which makes the split section
    // name read [Anthill Data].
    std::ofstream(folder / "INI" / "THE_ANTHILLS.INI")
        << "[Mycelium]\r\nCoefPicMyc=20\r\nFreqPicMyc=50\r\nPourcentPropagMyc=60\r\nNbMaxGraphicalMushrooms=8\r\n"
           "StepValMycUpdate=0.5\r\nStepValMycGraphicalUpdate=2\r\nReducSize=0.25\r\nGrowthValue=0.05\r\n"
           "MaxGrowth=1\r\n[Anthill "
           "Data]\r\nTminAH=5\r\nTmaxAH=25\r\nDT_LEVEL=2\r\n[Hunger]\r\nFoodPointsPerHungerPoint=1000\r\n";
    std::ofstream(folder / "INI" / "ROUSSES_ROOM_TYPES.INI")
        << "[MYC1]\nHeapnumber=3\nDtActionEff0=200\nDtActionEff100=100\nDtDegMin=100000\nDtDegMax=100000\n"
           "NbConstructionSamples=100\njunc0_y=-60\n"
           "[GAR1]\nDtDegMin=100000\nDtDegMax=100000\nNbConstructionSamples=100\njunc0_y=-60\n"
           "[COU1]\njunc0_y=-10\n";
    std::vector<GroundEntry> grounds(3);
    // Only the first of the three grounds gets a height function, a flat -10; the other two keep
    // their defaults.
    grounds[0].height = [](int32_t, int32_t) { return -10.0f; };
    std::ofstream(folder / "DTA" / "ANTHILL_ROUSSES.DTA", std::ios::binary) << GroundFile(grounds);
    previous = fs::current_path();
    // The folder becomes current only once its files are written, and before the set-up calls, so
    // that relative paths lead to them.
    fs::current_path(folder);
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    CreateRandomTableFromSeed(5);
    C_AH_THE_ANTHILLS_InitPack();
    sol = new Terrain;
    sol->lpNiveau = new Niveau;
    sol->lpNiveau->SetSize(16);
    C_THE_CAMPS_InitPack();
    CampJoueur = CAMP;
    lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0);
    anthill = lpTheAnthills->GetAnthill(CAMP);
    // Every room starts with the guard code, including the four that the next loop turns into
    // mushroom rooms.
    for (int32_t room = 0; room < NB_AH_ROOMS; ++room) anthill->CreateBuiltPlace(room, GUARD_CODE, CAMP, 1, -1.0f);
    for (int32_t room : MUSHROOM_ROOMS) {
      // The guard room is removed before another kind is built under the same number.
      anthill->m_lpmclPlacesBuilt.Delete(room);
      anthill->CreateBuiltPlace(room, MUSHROOM_CODE, CAMP, 1, -1.0f);
    }
    // Corridors share the rooms' numbering and follow them, from NB_AH_ROOMS up to NB_AH_PLACES -
    // 1.
    for (int32_t corridor = NB_AH_ROOMS; corridor < NB_AH_PLACES; ++corridor)
      anthill->CreateBuiltPlace(corridor, CORRIDOR_CODE, CAMP, 1, -1.0f);
  }
  ~WholeColony() {
    C_THE_CAMPS_ClosePack();
    C_AH_THE_ANTHILLS_ClosePack();
    delete sol->lpNiveau;
    delete sol;
    sol = nullptr;
    FreeRandomTable();
    std::error_code ignored;
    // The process leaves the temporary folder before deleting it, as some systems refuse to remove
    // a current folder. Errors are ignored so that the destructor does not throw over them.
    fs::current_path(previous, ignored);
    fs::remove_all(folder, ignored);
  }

  fs::path folder;
  fs::path previous;
  C_AH_ANTHILL* anthill = nullptr;
};

void BM_AnthillFrameWithFourMushroomRooms(benchmark::State& state) {
  WholeColony colony;
  // The mycelium reaches its steady spread first.
  for (int i = 0; i < 2000; ++i) colony.anthill->UpdateBuiltPlaces(33);
  // The timed frames use the same step of 33 as the 2,000 warm-up frames, which advance the rooms
  // by 66,000 in all, and carry on from the state those left.
  for (auto _ : state) colony.anthill->UpdateBuiltPlaces(33);
  int32_t mushrooms = 0;
  // The count is taken after the timing, so it costs nothing there. It shows how much growth the
  // measured frames had to handle.
  for (int32_t i = 0; i < NB_AH_PLACES; ++i)
    if (const C_AH_PLACE* place = colony.anthill->GetBuiltPlace(i)) mushrooms += place->CountMushrooms();
  state.counters["mushrooms"] = mushrooms;
}
BENCHMARK(BM_AnthillFrameWithFourMushroomRooms)->Unit(benchmark::kMicrosecond);

void BM_MaxiMapFiveHundredInsects(benchmark::State& state) {
  WholeColony colony;
  V3e_Init_Kernel(16);
  // The kernel gets its file and memory functions before the engine, scene and camera are made.
  V3e_Init_Ptr(Open_File, Read_File, nullptr, Close_File, AllocHeaderBlock, CallocHeaderBlock, ReallocHeaderBlock,
               FreeHeaderBlock);
  lpS3DEngine = new S3DEngine;
  V3E_SCENE* scene = lpS3DEngine->lpScene;
  CameraSarvekliere camera;
  camera.iAnthillId = CAMP;
  camera.lpCamera = V3e_Scene_Create_Camera(scene);
  V3e_Camera_Set_Type(camera.lpCamera, V3E_CAMERA_ANTHILL);
  scene->active = camera.lpCamera;
  scene->viewX = scene->viewY = 0.0f;
  // The view has the size of the pixel buffer below, 640 by 480; the two must change together.
  scene->viewWidth = 640.0f;
  scene->viewHeight = 480.0f;
  // The global points to a local variable, so it has to be cleared before this function returns.
  lpCameraSarvekliere = &camera;
  DefObjet3D races[3]{};
  races[0].iRace = 5;
  races[1].iRace = 10;
  races[2].iRace = 3;
  std::vector<std::unique_ptr<Unit3D>> insects;
  for (int32_t i = 0; i < 500; ++i) {
    // The index wraps round the lattice, spreading the insects over all its places. The
    // constructor built each place, so the result is used without a null test.
    C_AH_PLACE* place = colony.anthill->GetBuiltPlace(i % NB_AH_PLACES);
    auto insect = std::make_unique<Unit3D>(&races[i % 3]);
    insect->bIsInsecte = 1;
    // A place's position is relative to its anthill, so the anthill's origin is added to give the
    // insect's own position.
    insect->x = colony.anthill->OrigineAH[0] + place->x;
    insect->y = colony.anthill->OrigineAH[1] + place->y;
    insect->z = colony.anthill->OrigineAH[2] + place->z;
    // The place receives a plain pointer while the vector below owns the insect. The call must
    // come before the move, which leaves the local pointer null.
    place->AddLocatedObject(insect.get());
    insects.push_back(std::move(insect));
  }
  colony.anthill->EnterMaxiMapView();
  std::vector<uint16_t> pixels(640 * 480);
  const uint16_t kDots[NB_MAXIMAP_COLOURS] = {0x07E0, 0x041F, 0xF800};
  // The list lives outside the loop, so its storage can serve again from frame to frame.
  std::vector<C_AH_ANTHILL::S_MAXIMAP_INSECT> listed;
  int32_t drawn = 0;
  for (auto _ : state) {
    // Each timed frame both gathers the insects and draws them, so the result covers the two
    // together.
    colony.anthill->GetMaxiMapInsects(listed);
    drawn = DrawMaxiMapInsects(listed, camera, pixels.data(), 640, 640, 480, kDots);
    // This keeps the compiler from dropping the pixel writes, which nothing else reads.
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["dots"] = drawn;
  // The insects are destroyed while the colony, whose places were given pointers to them, still
  // exists.
  insects.clear();
  lpCameraSarvekliere = nullptr;
  // The scene lets go of the camera before it is released, and the camera is released before the
  // engine that owns the scene's pointer is deleted.
  scene->active = nullptr;
  V3e_Camera_Release(scene, camera.lpCamera);
  camera.lpCamera = nullptr;
  delete lpS3DEngine;
  lpS3DEngine = nullptr;
  // The kernel's functions are withdrawn last, once the camera and the engine are gone.
  V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_MaxiMapFiveHundredInsects)->Unit(benchmark::kMicrosecond);

}  // namespace
