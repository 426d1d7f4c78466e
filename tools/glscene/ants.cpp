/*
 * Runs six insects through a repeating round of walking, standing and turning, drawn by the engine
 * that the global lpS3DEngine points at. Ants_Create must come first: it starts the kernel,
 * installs the services, loads the packs and places the ants, camera and lamp. Each frame then
 * calls Ants_Animate, which works out the phase from the running time, and Ants_Frame, which
 * renders and flips. Ants_Release undoes everything and also cleans up when Ants_Create fails part
 * of the way through.
 */
#include "tools/glscene/ants.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/EngineFile.h"
#include "core/Maths.h"
#include "core/Memoire.h"
#include "core/Service.h"
#include "insects/Insecte.h"
#include "insects/Unit3DServices.h"
#include "platform/engine3d/V3e.h"
#include "render/CacheDMF.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "world/PlayerInterface.h"

namespace {

// The six ants, red then black, worker, soldier and queen, in two rows.
const char* const kModels[6] = {"mOuvriereRousse", "mSoldateRousse", "mReineRousse",
                                "mOuvriereNoire",  "mSoldateNoire",  "mReineNoire"};
// Columns stand at x -45, 0 and 45, rows at y 22.5 and -22.5.
const float kSpacing = 45.0f;
// Each ant's round, in ms: it walks, stands, turns about, and walks on.
const int kWalkMs = 2000;
const int kStandMs = 1000;
const int kTurnMs = 1000;
const float kWalkSpeed = 0.012f;  // world units per ms

}  // namespace

// The order of the members matters. They are destroyed in reverse, so the scoped services go
// before the textures, bodies and quiet interface they point at.
struct AntsScene {
  cCacheDMFSource textures;
  cUnit3DServices bodies;
  // The scene shows ants and nothing of the game's interface.
  cQuietPlayerInterface quietInterface;
  std::unique_ptr<cScopedService<IDMFSource>> textureService;
  std::unique_ptr<cScopedService<IUnit3DServices>> bodyService;
  std::unique_ptr<cScopedPlayerInterface> interfaceService;
  std::vector<std::unique_ptr<Insecte>> ants;
  V3E_CAMERA* camera = nullptr;
  V3E_LIGHT* lamp = nullptr;
  int time = 0;
};

AntsScene* Ants_Create(V3A_DISPLAY* d, std::string& error) {
  // A green mask of 0x03E0 is five bits wide, so pixels have 15 bits; otherwise 16 are assumed.
  const bool rgb555 = d->dwGreenMask == 0x03E0;
  if (!V3e_Init_Mathlib(0) || !V3e_Init_Kernel(rgb555 ? 15 : 16) || !V3e_Init_Vtbl(0) ||
      !V3e_Init_Ptr(Open_File, Read_File, nullptr, Close_File, AllocHeaderBlock, CallocHeaderBlock, ReallocHeaderBlock,
                    FreeHeaderBlock)) {
    error = "cannot start the kernel";
    return nullptr;
  }
  auto s = std::make_unique<AntsScene>();
  s->textureService = std::make_unique<cScopedService<IDMFSource>>(DMFSource, &s->textures);
  s->bodyService = std::make_unique<cScopedService<IUnit3DServices>>(Unit3DServices, &s->bodies);
  s->interfaceService = std::make_unique<cScopedPlayerInterface>(&s->quietInterface);
  try {
    InitPackCacheDMF();
    InitPackCacheTexture();
    lpS3DEngine = new S3DEngine;
    V3E_SCENE* scene = lpS3DEngine->lpScene;
    V3e_Scene_Set_Resolution(scene, 0, 0, float(d->iWidth), float(d->iHeight), int(d->lBackPitch / 2), 1.0f, 1.0f,
                             1000000.0f);
    V3e_Scene_Init_Render(scene, d, 0);
    V3e_Scene_Set_Ambient_Light(scene, 90, 90, 90);
    lpS3DEngine->LoadPacks();
    CreateUnitLists();
    for (int i = 0; i < 6; ++i) {
      DefObjet3D* def = nullptr;
      if (!lpS3DEngine->FindDefObjet3D(kModels[i], &def)) {
        error = std::string("no model ") + kModels[i] + " in the model packs of this folder";
        // Ants_Release deletes the scene itself, so the unique_ptr has to give it up first.
        Ants_Release(s.release());
        return nullptr;
      }
      auto ant = std::make_unique<Insecte>(def);
      // A walk covers 2000 ms * 0.012 = 24 units. Starting 12 units short of its column, an ant
      // heading along +x goes from -57 to -33 in the left column.
      ant->x = (float(i % 3) - 1.0f) * kSpacing - kWalkSpeed * float(kWalkMs) / 2.0f;  // about the centre
      ant->y = i < 3 ? kSpacing * 0.5f : -kSpacing * 0.5f;
      ant->z = 0.0f;
      ant->Vitesse = 1.0f;
      // The first walk is started here because Ants_Animate starts one only when a round wraps.
      ant->SetAnimation(ANIM_WALK, 1, ANIM_NONE);
      ant->UpdateModel();
      s->ants.push_back(std::move(ant));
    }
  } catch (const char* text) {
    error = text;
    Ants_Release(s.release());
    return nullptr;
  }
  V3E_SCENE* scene = lpS3DEngine->lpScene;
  s->camera = V3e_Scene_Create_Camera(scene);
  V3e_Camera_Set_Type(s->camera, V3E_CAMERA_OUTDOOR);
  V3e_Camera_Set_Fov(s->camera, 60.0f);
  V3E_VECTOR eye{0.0f, -95.0f, 70.0f, 1.0f};
  V3E_VECTOR target{0.0f, 0.0f, 2.0f, 1.0f};
  V3e_Camera_Set_Position(s->camera, &eye);
  V3e_Camera_Set_Target(s->camera, &target);
  V3e_Camera_Make_Matrix(s->camera);
  V3e_Scene_Set_Active_Camera(scene, s->camera);
  s->lamp = V3e_Scene_Create_Light(scene);
  V3e_Light_Set_Color(s->lamp, 220, 220, 200);
  V3e_Light_Set_Global_Position(s->lamp, 0.0f, -20.0f, 80.0f);
  V3e_Light_Include_Scene_All_Object(s->lamp);
  V3e_Light_Unhide(s->lamp);
  return s.release();
}

// Comparing the place in the 4000 ms round before and after the step shows when a phase begins:
// from 1992, a step of 16 gives 2008, and the ants change to standing. Steps should stay within
// 1000 ms, since a longer one can jump over the whole turn.
void Ants_Animate(AntsScene* s, int ms) {
  const int round = kWalkMs + kStandMs + kTurnMs;
  const int before = s->time % round;
  s->time += ms;
  const int now = s->time % round;
  for (auto& ant : s->ants) {
    if (now < kWalkMs) {
      if (before >= kWalkMs + kStandMs) ant->SetAnimation(ANIM_WALK, 1, ANIM_NONE);
      const float heading = ant->AngleCourant[2];
      ant->x += std::cos(heading) * kWalkSpeed * float(ms);
      ant->y += std::sin(heading) * kWalkSpeed * float(ms);
    } else if (now < kWalkMs + kStandMs) {
      if (before < kWalkMs) ant->SetAnimation(ANIM_STAND, 1, ANIM_NONE);
    } else {
      // The target heading is set once, on entering the phase; the steps after it only turn
      // towards it, by 2.88 degrees for 16 ms.
      if (before < kWalkMs + kStandMs) ant->TurnTo(std::fmod(ant->AngleCourant[2] + PI_F, TWO_PI_F));
      ant->StepTurn(PI_F * float(ms) / float(kTurnMs));
    }
  }
  lpS3DEngine->AnimateUnits(ms);
}

void Ants_Frame(AntsScene*, V3A_DISPLAY* d) {
  V3e_Render(lpS3DEngine->lpScene, nullptr, 0);
  void* address = nullptr;
  LONG pitch = 0;
  if (V3a_Lock_BackBuffer(d, &address, &pitch)) {
    // Nothing drawn in 2D over the scene.
    std::memset(address, 0, size_t(pitch) * size_t(d->iHeight));
    V3a_Unlock_BackBuffer(d, address);
  }
  V3a_Show_BackBuffer(d);
}

// Takes null and half-built scenes. The ants go before the unit lists, and the camera and lamp
// before the engine whose scene holds them. Deleting s comes last, so the services are still in
// place while the caches close.
void Ants_Release(AntsScene* s) {
  if (!s) return;
  s->ants.clear();
  if (lpS3DEngine) {
    FreeUnitLists();
    if (s->camera) V3e_Camera_Release(lpS3DEngine->lpScene, s->camera);
    if (s->lamp) V3e_Light_Release(s->lamp);
    InitPackObjetSarvek3D();
    ClosePackCacheTexture();
    delete lpS3DEngine;
    lpS3DEngine = nullptr;
  }
  ClosePackCacheDMF();
  V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  V3e_Release_Kernel();
  delete s;
}
