#include "render/CameraSarvek.h"

#include "core/StubCalls.h"

void GetOutdoorCameraEye(V3E_VECTOR* eye) {
  NoteStubCall("GetOutdoorCameraEye");
  *eye = V3E_VECTOR{0.0f, 0.0f, 0.0f, 0.0f};
}
