// The ambient manager's insect scan over 2,000 groups of one insect spread over a
// 64-cell level, the listener at its middle: every scan walks the whole registry,
// sorts the leaders within 400 units into the seven categories and tries the sounds
// of the free records (a kernel without a device refuses them, so every scan sees the
// same world).
#include <benchmark/benchmark.h>

#include <memory>

#include "FightWorld.h"
#include "core/GameState.h"
#include "render/CameraSarvek.h"
#include "sound/SoundKernel.h"
#include "sound/SoundManage.h"

namespace {

const int NB_GROUPS = 2000;

void UpdateInsectsOver2000Groups(benchmark::State& state) {
  FightWorld world;
  for (int g = 0; g < NB_GROUPS; ++g) {
    S_GROUP_CREATION record;
    record.camp = g % 2 ? 9 : 0;
    record.x = 100.0f + float(g % 50) * 120.0f;
    record.y = 100.0f + float(g / 50) * 150.0f;
    record.count = 1;
    record.lpModel = &world.model;
    CreateGroup(GROUP_FIGHTERS, FightWorld::FIGHTER_CLASS, &record);
  }
  cSoundKernel kernel;
  lpSoundKernel = &kernel;
  CameraSarvek camera(CameraSarvek::S_RECORD_ONLY{});
  camera.bActive = 1;
  camera.BaseEye = {3200.0f, 3200.0f, 100.0f, 1.0f};
  camera.Target = {3200.0f, 3300.0f, 0.0f, 1.0f};
  lpCameraSarvek = &camera;
  ResetStateMachine();
  PushState(STATE_SURFACE);
  InitPackSoundManage();
  for (auto _ : state) {
    lpSoundManage->UpdateInsects(100);
    benchmark::DoNotOptimize(lpSoundManage->iCategoryCounts[4]);
  }
  ClosePackSoundManage();
  ResetStateMachine();
  lpCameraSarvek = nullptr;
  lpSoundKernel = nullptr;
}

}  // namespace

BENCHMARK(UpdateInsectsOver2000Groups)->Unit(benchmark::kMicrosecond);
