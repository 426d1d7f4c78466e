// The 3D engine wrapper (least form until the 3D layer is built).
#pragma once

#include "render/QspSquare.h"

class Screen;

class S3DEngine {
 public:
  // The flying insects killed in the air fall one step.
  void UpdateFallingObjects();
  // The dead bodies age one step.
  void UpdateCorpses();

  // The visibility pass of the unit tree, once a frame in the surface view.
  void UpdateVisibility();

  // Root of the quadtree of units.
  QspSquare QspRoot;
  // What the pass needs from above the engine: the area the outdoor camera sees and
  // the terrain's block test, handed over by the terrain before the render, and the
  // network-game flag.
  S_QSP_VIEW View = {0.0f, 0.0f, 0.0f, 0.0f, nullptr, false};
};

extern S3DEngine* lpS3DEngine;

// The per-frame unit animation pass.
void UpdateS3DEngine(int ms);
// Renders the scene into the screen, after the screen buffers were swapped.
void RenderS3DEngine(Screen* target, int flag);

void InitPackS3DEngine();
void ClosePackS3DEngine();
// Frees the model data (dead bodies, index tables, animations) before the texture
// cache closes.
void S3DEngine_UnloadData3D();
