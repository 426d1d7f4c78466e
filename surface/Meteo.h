// The weather and the wind (least form until the surface world is built).
#pragma once
#include "render/S3DEngineServices.h"

// The 50 ms step of the weather. Least body until the weather is built: it sets the
// river's target to the level of spring, the season every game starts in.
void UpdateMeteo(int ms);

// The wind's change period that the plants sway by. Least body: 0, no sway.
class cWindState : public IWindState {
 public:
  float GetWindPeriod() override;
};
