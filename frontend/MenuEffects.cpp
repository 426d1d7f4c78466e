#include "frontend/MenuEffects.h"

#include <cstdio>
#include <string>

#include "core/MainWindow.h"
#include "core/StubCalls.h"
#include "platform/win/File.h"
#include "platform/win/Path.h"
#include "save/SaveLoad.h"
#include "sound/SoundKernel.h"
#include "sound/SoundManage.h"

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

int iMapNumber = 0;

bool SaveNamedGame(const char* saveName) {
  NoteStubCall("SaveNamedGame", saveName && *saveName ? 1 : 0);
  return false;
}

bool LastSaveExists() {
  const std::string path = PlayerSavePath("LastSave.SAV");
  if (path.empty()) return false;
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

void StopAllSoundsForMenus() {
  if (lpSoundKernel) lpSoundKernel->StopAllSounds();
}
void ResetSoundManageForMenus() {
  if (lpSoundManage) lpSoundManage->Reset();
}
void MenuNetworkEffect(int effect) { NoteStubCall("cMenus::DoEffect", effect); }
void SendMenuSignal() { NoteStubCall("Reseau::SendMenuSignal"); }
void LaunchSkirmishMap() { NoteStubCall("LaunchSkirmishMap"); }
void LaunchMultiGame() { NoteStubCall("LaunchMultiGame"); }
