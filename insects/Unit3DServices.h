// What the engine wrapper asks of the insects' bodies (`Unit3D`). Least bodies until
// the bodies are built: no unit is ever registered, none has mesh variants, and a
// model definition gets no animated-texture data.
#pragma once
#include "render/S3DEngineServices.h"

class cUnit3DServices : public IUnit3DServices {
 public:
  void SetEngineSlot(Unit3D* unit, int32_t index, void* table, bool registered) override;
  bool IsRegistered(const Unit3D* unit) override;
  int32_t GetEngineIndex(const Unit3D* unit) override;
  void Pose(Unit3D* unit) override;
  void Animate(Unit3D* unit, int32_t ms) override;
  bool HasMeshVariants(const Unit3D* unit) override;
  void MergeMeshVariants(Unit3D* unit) override;
  void SplitMeshVariants(Unit3D* unit) override;
  void BuildAnimatedVertexTable(DefObjet3D* definition, ObjetSarvek3D* model) override;
};
