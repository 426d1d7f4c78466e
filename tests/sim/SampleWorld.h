// The sample level's world started, stepped and closed by the simulation alone, with no
// screen: the sample data in a folder of the test's own, the engine's scene the cameras
// stand in, the level catalogue and the save/load object; the services the simulation
// asks of the program are the simulation's own or quiet stand-ins.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "anthill/AnthillServices.h"
#include "core/Chronos.h"
#include "core/GameSettings.h"
#include "core/Service.h"
#include "insects/CombatServices.h"
#include "insects/InsecteTypes.h"
#include "insects/Unit3DServices.h"
#include "mission/MissionWorld.h"
#include "net/Reseau.h"
#include "platform/win/Time.h"
#include "render/CacheDMF.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "surface/Meteo.h"
#include "surface/Terrain.h"
#include "tests/support/FlatCameraWorld.h"
#include "tests/support/GamesTuning.h"
#include "tests/support/TestSupport.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Niveaux.h"

class SampleWorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SARVEK_SEED", "1", 1);
    // What a previous world left of a step is not this one's.
    dwStepAccumulator = 0;
    CopyBuiltData(folder.Path());
    InitPackCacheDMF();
    InitPackCacheTexture();
    InitPackS3DEngine();
    InitPackNiveaux();
    InitPackSAVELOAD();
  }
  void TearDown() override {
    Close();
    ClosePackSAVELOAD();
    ClosePackNiveaux();
    ClosePackReseau();
    ClosePackCacheTexture();
    ClosePackS3DEngine();
    ClosePackCacheDMF();
    unsetenv("SARVEK_SEED");
    Time = cChronos();
  }

  // The level's world started afresh, or on the saved game at `save` as the menus'
  // load page starts it; `around` takes the program's turns (the quiet shell when not
  // given).
  S_WORLD_START Start(const std::string& save = "", IMissionShell* around = nullptr) {
    if (!save.empty()) {
      std::snprintf(szSavedGamePath, sizeof szSavedGamePath, "%s", save.c_str());
      lpSaveLoad->bLoadingSavedGame = 1;
    }
    world = std::make_unique<cMissionWorld>(around ? *around : shell);
    return world->Start();
  }
  // The level's world made and started afresh in one call, of the caller's own: it is
  // closed, as not played, when the caller drops it. `start` is told how the start went.
  std::unique_ptr<cMissionWorld> StartedWorld(S_WORLD_START* start = nullptr) {
    auto made = std::make_unique<cMissionWorld>(shell);
    const S_WORLD_START how = made->Start();
    if (start) *start = how;
    return made;
  }
  // The world closed and dropped; `played` as the program's close says it.
  void Close(bool played = false) {
    if (world) world->Close(played);
    world.reset();
  }
  // One frame's steps of the world: `steps` steps, the last of them closing the frame.
  static void Frame(int32_t steps) {
    for (int32_t left = steps; left > 0;) lpMissionWorld->Step({--left > 0});
  }
  // A frame of `ms` of game time as the program plays the world in it: the frame-rate
  // updates, the steps that time completes and the impacts.
  static void PlayFrame(int ms) {
    const S_WORLD_FRAME frame = StartMissionWorldFrame(lpMissionWorld->lpSeasons.get(), ms);
    lpMissionWorld->RunSteps(ms, true);
    UpdateMissionWorldImpacts(ms);
    EndMissionWorldFrame(frame);
  }
  void ReadTheGamesTuning() { tuning.ReadFromDataFolder(); }

  TempDataFolder folder;
  cQuietMissionShell shell;
  std::unique_ptr<cMissionWorld> world;
  cGamesTuning tuning;
  // The simulation's own implementation of a service, installed for the fixture's
  // length.
  template <class Interface, class Implementation>
  struct cInstalled {
    explicit cInstalled(cServiceSlot<Interface>& slot) : installed(slot, &implementation) {}
    Implementation implementation;
    cScopedService<Interface> installed;
  };
  cInstalled<ISaveLoadState, cSaveLoadState> saveLoadState{SaveLoadState};
  cInstalled<IDMFSource, cCacheDMFSource> dmfSource{DMFSource};
  cInstalled<IUnit3DServices, cUnit3DServices> unit3D{Unit3DServices};
  cInstalled<ITerrainVisibility, cTerrainVisibility> terrainVisibility{TerrainVisibility};
  cInstalled<IWindState, cWindState> windState{WindState};
  cInstalled<IPlaceServices, cPlaceServices> places{PlaceServices};
  cInstalled<ILoadingNetwork, cLoadingNetwork> loadingNetwork{LoadingNetwork};
  cInstalled<IEffectGround, cEffectGround> effectGround{EffectGround};
  cInstalled<IFallingBodies, cFallingBodies> fallingBodies{FallingBodies};
  // The cameras' questions get a flat map with anthills.
  FlatCameraWorld camera{true};
  cScopedService<ICameraWorld> cameraInstalled{CameraWorld, &camera};
};

// The sample world played as the program plays it: the game's tuning values from the
// data folder, and frames on a clock the test advances, from which the world reads
// the game's time as the program's frames let it.
class PlayedSampleWorldFixture : public SampleWorldFixture {
 protected:
  void SetUp() override {
    clock.tickCount = 1;
    clock.counter = 1;
    SetManualClock(&clock);
    SampleWorldFixture::SetUp();
    ReadTheGamesTuning();
  }
  void TearDown() override {
    SampleWorldFixture::TearDown();
    SetManualClock(nullptr);
  }
  // The level's world started; the game's time starts with it, as at the program's
  // first frame.
  S_WORLD_START Start() {
    const S_WORLD_START start = SampleWorldFixture::Start();
    Time.Restart();
    Time.StartFrame();
    return start;
  }
  // A frame of `ms` of game time.
  void Play(int ms) {
    clock.Advance(static_cast<DWORD>(ms));
    Time.StartFrame();
    PlayFrame(ms);
  }
  using SampleWorldFixture::Frame;
  void Frame() { Play(400); }

  ManualClock clock;
};

// A group of one insect of the code's first class, for a camp, at a world point.
inline GroupeDravonel* MakeGroupOfOne(int32_t code, int32_t camp, float x, float y) {
  for (int32_t type = 0; type < NB_INSECT_CLASSES; ++type) {
    if (GroupCodeOfClass(type) != code) continue;
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = 1;
    return CreateGroup(code, type, &record);
  }
  return nullptr;
}
