// What the playing tests share: the menus' state the CD music reads, a bank of tones,
// and a surface camera record to listen from.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/GameState.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "sound/SoundKernel.h"
#include "tests/sound/SoundFixture.h"

namespace soundtest {

struct FakeMenuMusic : IMenuMusicState {
  bool AreMenusActive() const override { return bActive; }
  int GetCurrentMenuPage() const override { return iPage; }
  bool bActive = false;
  int iPage = -1;
};
extern FakeMenuMusic MenuMusic;

// A kernel over a bank of `count` tones of `ms`, with the surface camera at the origin
// looking along +y.
class SoundPlayTest : public SoundFolder {
 protected:
  void SetUp() override {
    SoundFolder::SetUp();
    MenuMusic = FakeMenuMusic{};
    camera = std::make_unique<CameraSarvek>(CameraSarvek::S_RECORD_ONLY{});
    camera->bActive = 1;
    camera->BaseEye = {0.0f, 0.0f, 100.0f, 1.0f};
    camera->Target = {0.0f, 100.0f, 0.0f, 1.0f};
    lpCameraSarvek = camera.get();
    ResetStateMachine();
  }
  void TearDown() override {
    lpCameraSarvek = nullptr;
    ResetStateMachine();
    SoundFolder::TearDown();
  }
  void WriteTones(int count, int ms, uint32_t playLimit = 64, uint8_t loop = 0) {
    std::vector<bank::Entry> entries(static_cast<size_t>(count));
    for (auto& e : entries) {
      e.Image = Tone(ms);
      e.PlayLimit = playLimit;
      e.Loop = loop;
    }
    WriteBank(entries);
  }
  static LONG VolumeOf(cSound* sound) {
    LONG v = 12345;
    if (sound && sound->lpBuffer) sound->lpBuffer->GetVolume(&v);
    return v;
  }
  static LONG PanOf(cSound* sound) {
    LONG p = 12345;
    if (sound && sound->lpBuffer) sound->lpBuffer->GetPan(&p);
    return p;
  }
  std::unique_ptr<CameraSarvek> camera;
};

}  // namespace soundtest
