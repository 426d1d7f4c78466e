// The streamed terrain of the surface view (least form until the surface world is built:
// its height queries answer 0, every block is seen, and its block loading, unloading and
// picking are least bodies; the special spots are real).
#pragma once
#include <cstdint>

#include "render/S3DEngineServices.h"
#include "surface/Spots.h"

class FichierTerrain;
class Niveau;
class ObjetSarvek3D;

class Terrain {
 public:
  // 1 when the last streaming pass finished; in a network game a pass stops after
  // 5 ms and goes on in the next frame.
  int32_t bStreamingComplete = 1;

  // The level grid the terrain is laid on; null before a level is loaded.
  Niveau* GetCodageTerrain() const { return lpNiveau; }
  // The ground height at a world point, from the block height maps. Least body: 0.
  float GetHauteur(float x, float y);
  // The visible ground height at a world point. Least body: 0.
  float GetHauteurVisible(float x, float y);
  // The ground attitude at a point: roll, pitch and the ground height. Least body:
  // all three 0.
  void GetInclinaison(float x, float y, float out[3]);
  // Whether the block under the point is seen this frame; false outside the map.
  // Least body: every block is seen.
  bool IsVisible(float x, float y);

  // Blocks, as the block editor reloads the one it replaced (least bodies).
  bool LoadBlockTerrain(int32_t column, int32_t row);
  void UnloadBlockTerrainXY(int32_t column, int32_t row);
  // The ground point under a screen pixel (least body: the point stays unset).
  void PickGroundPoint(int32_t screenX, int32_t screenY, float* x, float* y);
  // The model of a loaded block of that kind, null when none is loaded (least body).
  const ObjetSarvek3D* GetLoadedBlockModel(int32_t kind);

  // The special spots of the grid.
  void ResetSpots() {
    if (lpNiveau) Spots.ResetSpots(*lpNiveau);
  }
  void ShowSpot(int32_t column, int32_t row) {
    if (lpNiveau) Spots.ShowSpot(*lpNiveau, column, row);
  }
  void HideSpot(int32_t column, int32_t row) {
    if (lpNiveau) Spots.HideSpot(*lpNiveau, column, row);
  }
  bool IsInsideSpot(float x, float y) const { return lpNiveau && Spots.IsInsideSpot(*lpNiveau, x, y); }

  Niveau* lpNiveau = nullptr;
  // The terrain model pack (".\DTA\OBJECTS.DTA"): entry k is block kind k. Not owned.
  FichierTerrain* lpFichierTerrain = nullptr;
  TerrainSpots Spots;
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
