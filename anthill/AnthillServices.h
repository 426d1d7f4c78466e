// What animated objects ask of the anthill places they stand in, answered by the
// places and their anthills.
#pragma once
#include "render/S3DEngineServices.h"

class cPlaceServices : public IPlaceServices {
 public:
  C_AH_LIGHT* GetFirstLight(C_AH_PLACE* place) override;
  bool IsPlaceShown(C_AH_PLACE* place) override;
  bool IsPointShown(const V3E_VECTOR* point) override;
  void GetPosition(C_AH_PLACE* place, V3E_VECTOR* out) override;
  void GetRandomPos(C_AH_PLACE* place, float radiusFactor, V3E_VECTOR* point) override;
  void GetOrigin(C_AH_PLACE* place, V3E_VECTOR* origin) override;
  void GetCentre(C_AH_PLACE* place, V3E_VECTOR* centre) override;
};
