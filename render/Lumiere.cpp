#include "render/Lumiere.h"

#include "core/StubCalls.h"

LumiereManager* lpLumiereManager = nullptr;

void LumiereManager::Update(int ms) { NoteStubCall("LumiereManager::Update", ms); }
