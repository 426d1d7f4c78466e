// What the engine wrapper asks of the insects' bodies (`Unit3D`): their slot in the
// unit table, their pose after loading, the per-frame animation pass, their mesh
// variants around an engine copy and the animated-texture data of a definition.
#pragma once
#include "render/FallingBodies.h"
#include "render/S3DEngineServices.h"

class cUnit3DServices : public IUnit3DServices {
 public:
  void SetEngineSlot(Unit3D* unit, int32_t index, void* table, bool registered) override;
  bool IsRegistered(const Unit3D* unit) override;
  int32_t GetEngineIndex(const Unit3D* unit) override;
  void Pose(Unit3D* unit) override;
  // A live insect, or a dead one still playing its dying animation, turns (unless it
  // flies) and animates; any other dead one shows its last frame; both then take
  // their growth scale.
  void Animate(Unit3D* unit, int32_t ms) override;
  bool HasMeshVariants(const Unit3D* unit) override;
  void MergeMeshVariants(Unit3D* unit) override;
  void SplitMeshVariants(Unit3D* unit) override;
  void BuildAnimatedVertexTable(DefObjet3D* definition, ObjetSarvek3D* model) override;
  bool IsMarkedForFreeing(const Unit3D* unit) override;
  void MarkForFreeing(Unit3D* unit) override;
  int32_t GetTimeSinceDeath(const Unit3D* unit) override;
  void SetTimeSinceDeath(Unit3D* unit, int32_t ms) override;
  void GetGroundPosition(const Unit3D* unit, float* x, float* y) override;
  // Deletes the insect that owns the body.
  void DeleteBody(Unit3D* unit) override;
};

// The falling list's bodies are flying insects killed in the air; any other body is
// dropped from the list at once.
class cFallingBodies : public IFallingBodies {
 public:
  void StartFalling(Unit3D* unit) override;
  bool FallStep(Unit3D* unit) override;
  void LandNow(Unit3D* unit) override;
};
