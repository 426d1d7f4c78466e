// The streamed terrain of the surface view (least form until the surface world is
// built: the ground answers height 0, a flat attitude and every block seen).
#pragma once
#include <cstdint>

#include "render/S3DEngineServices.h"

class Niveau;

class Terrain {
 public:
  // 1 when the last streaming pass finished; in a network game a pass stops after
  // 5 ms and goes on in the next frame.
  int32_t bStreamingComplete = 1;

  // The level grid the terrain is laid on; null before a level is loaded.
  Niveau* GetCodageTerrain() const { return lpNiveau; }
  // The visible ground height at a world point. Least body: 0.
  float GetHauteurVisible(float x, float y);
  // The ground attitude at a point: roll, pitch and the ground height. Least body:
  // all three 0.
  void GetInclinaison(float x, float y, float out[3]);
  // Whether the block under the point is seen this frame; false outside the map.
  // Least body: every block is seen.
  bool IsVisible(float x, float y);

  Niveau* lpNiveau = nullptr;
  // The area the outdoor camera sees, refreshed each frame before the render.
  float fVisibleXMin = 0.0f;
  float fVisibleXMax = 0.0f;
  float fVisibleYMax = 0.0f;
  float fVisibleYMin = 0.0f;
};

extern Terrain* lpTerrain;

// The engine's question of which terrain blocks are seen this frame. Without a
// terrain (no level loaded) no block hides anything.
class cTerrainVisibility : public ITerrainVisibility {
 public:
  bool IsObjectInVisibleBlock(const ObjetSarvek3D* object) override;
  bool IsBlockVisible(float x, float y) override;
};
