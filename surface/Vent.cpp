/*
 * Eases the surface wind toward wandering targets and derives from it the wind vector and the sway
 * value. One instance stands between InitPackVent and ClosePackVent; UpdateVent does nothing while
 * there is none.
 */
#include "surface/Vent.h"

#include <cmath>
#include <numbers>

#include "core/CosmeticRandom.h"
#include "core/Maths.h"
#include "surface/Meteo.h"

Vent* lpVent = nullptr;

namespace {

// A draw of the cosmetic stream as a change within -0.01 .. 0.01.
float SmallChange() { return static_cast<float>(CosmeticRandom.Next()) * 6.103702e-7f - 0.01f; }

}  // namespace

void Vent::Update(int32_t ms) {
  constexpr float pi = std::numbers::pi_v<float>;
  // About one call in sixteen brings a gust, whatever ms is. The wrapping keeps the target
  // direction within -pi .. pi.
  if ((CosmeticRandom.Next() & 15) == 0) {
    fTargetDirection += SmallChange();
    while (fTargetDirection > pi) fTargetDirection -= 2.0f * pi;
    while (fTargetDirection < -pi) fTargetDirection += 2.0f * pi;
    fTargetStrength += SmallChange();
    if (fTargetStrength < 0.0f) fTargetStrength = 0.0f;
    if (fTargetStrength > 0.01f) fTargetStrength = 0.01f;
    const bool wet = lpMeteo3D && (lpMeteo3D->IsRaining() || lpMeteo3D->IsStorming());
    // 100 to 199 ms in rain or storm, 100 to 1499 ms otherwise.
    iPeriod = 100 + CosmeticRandom.Next() % (wet ? 100 : 1400);
  }
  const float t = static_cast<float>(ms);
  const bool strengthMoved = Approach(fStrength, fTargetStrength, 3e-6f * t);
  const bool directionMoved = Approach(fDirection, fTargetDirection, 0.0002f * t);
  // The oscillation rests once both values have settled. At 0.0001 per ms it crosses its range of
  // 0.02 in 200 ms, then turns.
  if (strengthMoved || directionMoved) {
    fOscillation += (bOscillationUp ? 0.0001f : -0.0001f) * t;
    if (fOscillation > 0.01f) {
      fOscillation = 0.01f;
      bOscillationUp = false;
    } else if (fOscillation < -0.01f) {
      fOscillation = -0.01f;
      bOscillationUp = true;
    }
  }
  fSway = fOscillation;
  fWindX = std::cos(fDirection) * fStrength;
  fWindY = std::sin(fDirection) * fStrength;
}

void InitPackVent() {
  delete lpVent;
  lpVent = new Vent;
}

void ClosePackVent() {
  delete lpVent;
  lpVent = nullptr;
}

void UpdateVent(int32_t ms) {
  if (lpVent) lpVent->Update(ms);
}
