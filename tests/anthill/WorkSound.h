// A sound kernel over a bank of short tones, installed as the game's while it lives,
// to tell which sounds of the bank the jobs asked for: a sound asked for starts its
// repeat timer again, whether or not its place was on view (here nothing is).
#pragma once
#include <memory>
#include <vector>

#include "core/Service.h"
#include "sound/SoundKernel.h"
#include "tests/sound/SoundFixture.h"
#include "tests/support/FlatCameraWorld.h"
#include "tests/support/TestSupport.h"

class WorkSoundKernel {
 public:
  explicit WorkSoundKernel(const TempDataFolder& folder) {
    std::vector<bank::Entry> entries(50);
    for (auto& entry : entries) entry.Image = soundtest::Tone(10);
    folder.Write("DTA/SOUNDS.DTA", soundtest::Text(bank::Write(entries)));
    kernel = std::make_unique<cSoundKernel>(nullptr, *soundtest::Config(".\\DTA\\SOUNDS.DTA"));
    Settle();
    lpSoundKernel = kernel.get();
  }
  ~WorkSoundKernel() { lpSoundKernel = nullptr; }
  WorkSoundKernel(const WorkSoundKernel&) = delete;
  WorkSoundKernel& operator=(const WorkSoundKernel&) = delete;

  // Every timer long past its repeat guard: what is asked from now on is told apart.
  // (Set here rather than by the kernel's update, which would also play the CD music.)
  void Settle() {
    for (int i = 0; i < kernel->iBankCount; ++i) kernel->lpBankTimers[i] = 1000;
  }
  // The sounds asked for since the last settle, in bank order.
  std::vector<int> Asked() const {
    std::vector<int> asked;
    for (int i = 0; i < kernel->iBankCount; ++i)
      if (kernel->lpBankTimers[i] == 0) asked.push_back(i);
    return asked;
  }
  // Whether exactly one of the two sounds of work was asked for.
  bool OneWorkSound() const {
    const std::vector<int> asked = Asked();
    return asked.size() == 1 && (asked[0] == 43 || asked[0] == 44);
  }

 private:
  FlatCameraWorld cameraWorld;
  cScopedService<ICameraWorld> cameraService{CameraWorld, &cameraWorld};
  std::unique_ptr<cSoundKernel> kernel;
};
