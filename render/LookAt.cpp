#include "render/LookAt.h"

#include "core/StubCalls.h"

cLookAtList* cAcidFireList = nullptr;
cLookAtList* cRainListSplashOnGround = nullptr;
cLookAtList* cRainListSplashOnWater = nullptr;
cLookAtList* lpResourceSmoke = nullptr;

void UpdateLookAtList(cLookAtList* list, int ms) {
  const char* name = "UpdateLookAtList";
  if (list && list == cAcidFireList)
    name = "UpdateLookAtList cAcidFireList";
  else if (list && list == cRainListSplashOnGround)
    name = "UpdateLookAtList cRainListSplashOnGround";
  else if (list && list == cRainListSplashOnWater)
    name = "UpdateLookAtList cRainListSplashOnWater";
  else if (list && list == lpResourceSmoke)
    name = "UpdateLookAtList lpResourceSmoke";
  NoteStubCall(name, ms);
}

void UpdateImpacts(int ms) { NoteStubCall("UpdateImpacts", ms); }
