#include "anthill/DiscoMode.h"

#include "anthill/Anthill.h"
#include "core/CosmeticRandom.h"
#include "render/Lumiere.h"

int32_t iDiscoMode = 0;

float StepShowLight(C_AH_LIGHT* light, float* phase, float base[4], C_AH_ANTHILL* anthill, float startMultiplier,
                    int32_t ms) {
  if (base[0] == -1.0f) {
    const V3E_VECTOR position = light->GetPosition();
    base[0] = position.x;
    base[1] = position.y;
    base[2] = position.z;
    // The show is only for the eye, and the console starts it on one machine: its start
    // draws from the view's own generator, never from the world's sequences.
    *phase = static_cast<float>(CosmeticDraw(5000));
    if (anthill && anthill->lpLight1) anthill->lpLight1->SetMultiplier(startMultiplier);
  }
  *phase += static_cast<float>(ms);
  return *phase;
}

void EndShowLightIfSwitchedOff(C_AH_LIGHT* light, float base[4], C_AH_ANTHILL* anthill) {
  if (iDiscoMode != 1 || base[0] == -1.0f) return;
  const V3E_VECTOR position{base[0], base[1], base[2], 0.0f};
  light->SetPosition(&position);
  light->SetColor(250, 250, 250);
  light->SetMultiplier(1.0f);
  base[0] = base[1] = -1.0f;
  if (anthill && anthill->lpLight1) anthill->lpLight1->SetMultiplier(1.0f);
}
