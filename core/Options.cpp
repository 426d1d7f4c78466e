#include "core/Options.h"

uint8_t bPreysAndPredators = 1;
uint8_t bMarche = 1;
uint8_t bFreezeAnimations = 0;
uint8_t bFreezeLights = 0;

uint8_t bStraightToMission = 0;
uint8_t bMissionsStartUnderground = 0;
int32_t bDebugConsoleAllowed = 0;

int32_t iScreenWidth = 640;
int32_t iScreenHeight = 480;
int32_t iViewWidth = 640;
int32_t iViewHeight = 480 - 90;

int32_t bLargeVideoMemory = 0;
uint8_t bVideosOn = 1;

void SetScreenSize(int width, int height) {
  iScreenWidth = width;
  iScreenHeight = height;
  iViewWidth = width;
  iViewHeight = height - 90;
}
