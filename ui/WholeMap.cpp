#include "ui/WholeMap.h"

#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "ui/Controle.h"
#include "ui/InterfaceJeu.h"

namespace {

// The interface band under the 3D view.
const int32_t kPanelHeight = 90;

}  // namespace

bool IsWholeMapHeldOpen() { return InterfaceJeu && bShiftKeyDown && InterfaceJeu->MiniMap.bWholeMap; }

bool MaxiMapToWorld(int32_t x, int32_t y, float* wx, float* wy) {
  const Niveau* level = lpTerrain ? lpTerrain->GetCodageTerrain() : nullptr;
  const int32_t side = ControleScreenHeight() - kPanelHeight;
  if (!level || side <= 0) return false;
  const int32_t left = (ControleScreenWidth() - side) / 2;
  if (x < left || x >= left + side || y < 0 || y >= side) return false;
  const float d = static_cast<float>(level->iSize * 100 - 600), s = static_cast<float>(side);
  *wx = static_cast<float>(x - left) * d / s + 250.0f;
  *wy = d - static_cast<float>(y) * d / s + 250.0f;
  return true;
}
