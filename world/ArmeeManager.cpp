#include "world/ArmeeManager.h"

#include "core/StubCalls.h"

ArmeeManager* lpArmeeManager = nullptr;

void ArmeeManager::Update() { NoteStubCall("ArmeeManager::Update"); }
