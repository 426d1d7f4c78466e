// The 3D engine wrapper (least form until the 3D layer is built).
#pragma once

class Screen;

class S3DEngine {
 public:
  // The flying insects killed in the air fall one step.
  void UpdateFallingObjects();
  // The dead bodies age one step.
  void UpdateCorpses();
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
