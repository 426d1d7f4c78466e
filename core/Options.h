// Program-wide options, launch flags and screen-size values.
#pragma once
#include <cstdint>

// The option record (set by InitPackOptions).
extern uint8_t bPreysAndPredators;  // prey and predators spawn from their zones; "/P" clears it
extern uint8_t bMarche;             // insects end a charge and settle when they arrive
extern uint8_t bFreezeAnimations;   // requests to change an insect's animation are ignored
extern uint8_t bFreezeLights;       // the surface lights keep their key-frame time

// Launch flags, all 0 at start.
extern uint8_t bStraightToMission;         // "/M"
extern uint8_t bMissionsStartUnderground;  // "/F"
extern int32_t bDebugConsoleAllowed;       // "/58"

// Screen size in pixels; the 3D view is as wide as the screen and 90 pixels less high.
extern int32_t iScreenWidth;
extern int32_t iScreenHeight;
extern int32_t iViewWidth;
extern int32_t iViewHeight;
void SetScreenSize(int width, int height);

// 1 when the display reported at least 12 MB of free local video memory at start.
extern int32_t bLargeVideoMemory;
// ZEDI.INI [VIDEO] ANIMATION_VIDEO: the start-up and mission videos are played.
extern uint8_t bVideosOn;

// Identifies the processor, writes its description to ".\TXT\CPU.TXT" and sets the
// option record to its defaults.
void InitPackOptions(const char* commandLine);
void ClosePackOptions();
