#include "frontend/MenuEffects.h"

#include <cstdio>
#include <string>

#include "core/MainWindow.h"
#include "platform/win/Path.h"
#include "save/SaveLoad.h"

bool LaunchSavedGame(const char* saveName) {
  if (!lpSaveLoad || !saveName || !*saveName) return false;
  // The name comes from a text the player typed: one plain component of the folder.
  const std::string path = PlayerSavePath((SafePathComponent(saveName) + ".SAV").c_str());
  if (path.empty() || path.size() >= sizeof szSavedGamePath) return false;
  std::snprintf(szSavedGamePath, sizeof szSavedGamePath, "%s", path.c_str());
  lpSaveLoad->bLoadingSavedGame = 1;
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
  return true;
}
