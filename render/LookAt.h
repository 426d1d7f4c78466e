// The camera-facing effects and the hit impacts (least form until they are built).
#pragma once

class cLookAtList {};

// The four global effect lists, in their order of update.
extern cLookAtList* cAcidFireList;
extern cLookAtList* cRainListSplashOnGround;
extern cLookAtList* cRainListSplashOnWater;
extern cLookAtList* lpResourceSmoke;

// Advances every effect of the list and removes the ended ones.
void UpdateLookAtList(cLookAtList* list, int ms);
// Advances the hit impacts.
void UpdateImpacts(int ms);
