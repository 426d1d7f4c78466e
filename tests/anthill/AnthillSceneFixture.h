// The saved-anthill colony of the local player's camp 0 (race 5) in a running 3D scene:
// the engine's kernel, a scene and the material cache started as the program starts
// them, with the layers above the engine answered by the render tests' fakes. The
// scene starts after the colony, so the anthills hold no landslide models; whatever
// the test shows in it must go before the scene does (`StopScene`).
#pragma once
#include <gtest/gtest.h>

#include "render/CacheDMF.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "tests/anthill/SavedAnthillFixture.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/EngineKernel.h"

class AnthillSceneFixture : public SavedAnthillFixture {
 public:
  void SetUp() override {
    SavedAnthillFixture::SetUp();
    if (HasFatalFailure()) return;
    StartEngineKernelAsTheProgramDoes();
    if (HasFatalFailure()) return;
    InitPackCacheTexture();
    lpS3DEngine = new S3DEngine;
  }
  void TearDown() override {
    groups.clear();
    // The places' lights and models go with the anthills, before their scene.
    C_AH_THE_ANTHILLS_ClosePack();
    StopScene();
    SavedAnthillFixture::TearDown();
  }
  void StopScene() {
    if (!lpS3DEngine) return;
    InitPackObjetSarvek3D();
    ClosePackCacheTexture();
    delete lpS3DEngine;
    lpS3DEngine = nullptr;
    ClosePackCacheDMF();
    V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  // A model file of a box whose node has the given name, by which a test tells the
  // models apart.
  void WriteBox(const std::string& path, const std::string& node) const {
    folder.Write(path, render3d_test::ModelFile("material m 1 2 3\nbox " + node + " - m 0 0 0 10 10 10\n"));
  }
  // Whether the model is the one of that file.
  static bool IsBox(const ObjetSarvek3D* model, const char* node) { return model && model->FindNode(node); }

  cCacheDMFSource textureSource;
  cScopedService<IDMFSource> textureService{DMFSource, &textureSource};
  render3d_test::TestRenderServices services;
  cScopedService<IUnit3DServices> unitService{Unit3DServices, &services};
  cScopedService<ITerrainVisibility> terrainService{TerrainVisibility, &services};
  cScopedService<IWindState> windService{WindState, &services};
  cScopedService<IDrawingPreferences> preferencesService{DrawingPreferences, &services};
  cScopedService<IPlaceServices> placeService{PlaceServices, &services};
};
