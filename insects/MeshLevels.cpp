#include "insects/MeshLevels.h"

#include "core/StubCalls.h"

void AnimateWingMeshes() { NoteStubCall("AnimateWingMeshes"); }
