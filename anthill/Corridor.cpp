/*
 * Derives a corridor's health, wear and light show from what surrounds it. Health and wear are
 * taken from the built rooms at its two ends, which GetEndRoom finds through the junctions; the
 * light show steps a phase and turns it into colour, strength and position.
 */
#include "anthill/Corridor.h"

#include <cmath>

#include "anthill/Anthill.h"
#include "anthill/DiscoMode.h"
#include "render/Lumiere.h"

C_AH_PLACE* C_AH_CORRIDOR::GetEndRoom(int32_t i, C_AH_ANTHILL* anthill) const {
  const C_AH_JUNCTION* junction = GetJunction(i);
  // A null anthill gives null, so callers may pass GetAnthill's result untested.
  if (!junction || !anthill) return nullptr;
  return anthill->GetBuiltPlace(junction->Adjacent);
}

// Rooms at 80 and 40 give 60; a single built room gives its own value. The degradation is updated
// even when the health did not change.
void C_AH_CORRIDOR::UpdateHealth(C_AH_ANTHILL* anthill) {
  C_AH_PLACE* a = GetEndRoom(0, anthill);
  C_AH_PLACE* b = GetEndRoom(1, anthill);
  if (a && b)
    fHealth = (a->fHealth + b->fHealth) * 0.5f;
  else if (a || b)
    fHealth = (a ? a : b)->fHealth;
  UpdateDegradation();
}

int32_t C_AH_CORRIDOR::GetDegradationLevel() {
  C_AH_ANTHILL* anthill = GetAnthill();
  C_AH_PLACE* a = GetEndRoom(0, anthill);
  C_AH_PLACE* b = GetEndRoom(1, anthill);
  // The division is whole: levels 1 and 2 give 1.
  if (a && b) return (a->GetDegradationLevel() + b->GetDegradationLevel()) / 2;
  if (a || b) return (a ? a : b)->GetDegradationLevel();
  return 0;
}

void C_AH_CORRIDOR::UpdateLight(int32_t ms) {
  // Mode 1 must pass this test, as the last call below uses it to put the light back.
  if (iDiscoMode == 0) return;
  C_AH_LIGHT* light = GetFirstLight();
  if (!light) return;
  C_AH_ANTHILL* anthill = GetAnthill();
  const float a = StepShowLight(light, &fLightPhase, LightBase, anthill, 0.7f, ms) * 0.001f;
  light->SetMultiplier(std::sin(a / 2.0f) + 2.0f);
  light->SetRange(40.0f, 80.0f, 0.0f, 0.0f);
  light->SetColor(static_cast<uint8_t>(std::fabs(std::cos(a / 3.0f)) * 255.0f),
                  static_cast<uint8_t>(std::fabs(std::sin(a / 2.0f)) * 255.0f),
                  static_cast<uint8_t>(std::fabs(std::cos(a - static_cast<float>(M_PI) / 2.0f)) * 255.0f));
  const float r = fZRotation;
  // The path depends on the corridor's rotation: at 0 the light swings 20 units either way along x
  // alone, at 90 degrees along y alone.
  const V3E_VECTOR position{LightBase[0] + 20.0f * std::cos(a) * std::cos(r),
                            LightBase[1] + 20.0f * std::sin(a) * std::sin(r), LightBase[2], 0.0f};
  light->SetPosition(&position);
  // This comes last, so that the resting position and colour it may set are not overwritten by the
  // show.
  EndShowLightIfSwitchedOff(light, LightBase, anthill);
}
