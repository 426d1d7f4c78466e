#pragma once
// The anthill view up for the life of this object, showing the anthill of the given id:
// what goes inside an anthill the view does not show must stay out of sight.

#include <cstdint>

#include "core/GameState.h"
#include "render/CameraSarvekliere.h"

class cAnthillViewShown {
 public:
  explicit cAnthillViewShown(int32_t anthillId) {
    camera.iAnthillId = anthillId;
    lpCameraSarvekliere = &camera;
    PushState(STATE_ANTHILL);
  }
  ~cAnthillViewShown() {
    PopAllStates();
    lpCameraSarvekliere = nullptr;
  }
  cAnthillViewShown(const cAnthillViewShown&) = delete;
  cAnthillViewShown& operator=(const cAnthillViewShown&) = delete;

 private:
  CameraSarvekliere camera;
};
