#include "render/S3DEngine.h"

#include "core/StubCalls.h"

S3DEngine* lpS3DEngine = nullptr;

void S3DEngine::UpdateFallingObjects() { NoteStubCall("S3DEngine::UpdateFallingObjects"); }
void S3DEngine::UpdateCorpses() { NoteStubCall("S3DEngine::UpdateCorpses"); }

void UpdateS3DEngine(int ms) { NoteStubCall("UpdateS3DEngine", ms); }
void RenderS3DEngine(Screen*, int) { NoteStubCall("RenderS3DEngine"); }

void InitPackS3DEngine() {
  if (!lpS3DEngine) lpS3DEngine = new S3DEngine;
}

void ClosePackS3DEngine() {
  delete lpS3DEngine;
  lpS3DEngine = nullptr;
}

void S3DEngine_UnloadData3D() {}
