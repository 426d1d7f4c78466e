#include "app/RunHooks.h"

#include <cstdlib>
#include <string>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/MainWindow.h"
#include "frontend/MenuEffects.h"
#include "save/SaveLoad.h"

namespace {
// Set once the end step has closed the program: the frames left before the window
// handles its close do nothing.
bool bClosingAtEndStep = false;

const char* HookVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

void SaveOnExit(const char* name) {
  if (!IsSafeSaveName(name)) {
    WriteLog((std::string("SARVEK_SAVE_ON_EXIT : \"") + name + "\" is no plain file name\n").c_str());
    return;
  }
  const std::string path = PlayerSavePath((std::string(name) + ".SAV").c_str());
  if (path.empty() || !lpSaveLoad) {
    WriteLog("SARVEK_SAVE_ON_EXIT : no player to save for\n");
    return;
  }
  const S_SAVELOAD_OUTCOME outcome = lpSaveLoad->Save(path.c_str());
  if (!outcome.Done()) WriteLog(("SARVEK_SAVE_ON_EXIT : " + path + " : " + outcome.szReason + "\n").c_str());
}
}  // namespace

bool CloseAtEndStep() {
  if (bClosingAtEndStep) return true;
  const char* end = HookVariable("SARVEK_END_AT_STEP");
  if (!end) return false;
  const long step = std::strtol(end, nullptr, 10);
  if (step <= 0 || Time.MotionStep < step) return false;
  bClosingAtEndStep = true;
  if (const char* name = HookVariable("SARVEK_SAVE_ON_EXIT")) SaveOnExit(name);
  if (lpWndSarvek) lpWndSarvek->PostMessage(WM_USER, 0, 0);
  return true;
}

void StartOnNamedSave() {
  const char* name = HookVariable("SARVEK_LOAD_GAME");
  if (!name || LaunchSavedGame(name)) return;
  throw NamedText("SARVEK_LOAD_GAME : no saved game of the player can have that name", name);
}
