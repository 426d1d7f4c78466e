// The weather and the wind (least form until the surface world is built).
#pragma once
#include "render/S3DEngineServices.h"

// The 50 ms step of the weather.
void UpdateMeteo(int ms);

// The wind's change period that the plants sway by. Least body: 0, no sway.
class cWindState : public IWindState {
 public:
  float GetWindPeriod() override;
};
