#include "core/Options.h"

#include <cstring>
#include <string>

#include "core/Erreur.h"
#include "core/Fichier.h"
#include "core/Processor.h"
#include "platform/SafeFile.h"
#include "platform/win/File.h"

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

namespace {
// The description is for whoever reads the folder after a crash report; a machine
// without a TXT folder gets one, and a file that still cannot be written is skipped.
void WriteProcessorFile(cProcessorInfo& info) {
  CreateDirectory(".\\TXT", nullptr);
  const char* text = info.GetText();
  std::string error;
  if (!WriteFileSafely(".\\TXT\\CPU.TXT", text, text ? std::strlen(text) : 0, &error)) {
    WriteLog(("InitPackOptions : " + error + "\n").c_str());
    WriteLog("InitPackOptions : CPU.TXT not written\n");
  }
}
}  // namespace

void InitPackOptions(const char*) {
  cProcessorInfo info;
  DetectProcessor(info);
  WriteProcessorFile(info);
  bPreysAndPredators = 1;
  bMarche = 1;
  bFreezeAnimations = 0;
  bFreezeLights = 0;
}

void ClosePackOptions() {}
