#include "frontend/MenuEffects.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/File.h"
#include "core/GameState.h"
#include "core/MainWindow.h"
#include "core/Options.h"
#include "frontend/MenuListFiles.h"
#include "frontend/MenuPreferences.h"
#include "mission/MissionWorld.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/SafeFile.h"
#include "platform/win/Afx.h"
#include "platform/win/File.h"
#include "platform/win/Path.h"
#include "save/SaveLoad.h"
#include "sound/SoundKernel.h"
#include "sound/SoundManage.h"
#include "world/Niveaux.h"

bool IsSafeSaveName(const char* name) { return name && *name && SafePathComponent(name) == name; }

bool LaunchSavedGame(const char* saveName) {
  // The name comes from a text the player typed: one plain component of the folder.
  if (!lpSaveLoad || !IsSafeSaveName(saveName)) return false;
  const std::string path = PlayerSavePath((std::string(saveName) + ".SAV").c_str());
  if (path.empty() || path.size() >= sizeof szSavedGamePath) return false;
  std::snprintf(szSavedGamePath, sizeof szSavedGamePath, "%s", path.c_str());
  lpSaveLoad->bLoadingSavedGame = 1;
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
  return true;
}

int iMapNumber = 0;

bool SaveNamedGame(const char* saveName) {
  if (!lpSaveLoad || !IsSafeSaveName(saveName)) return false;
  const std::string path = PlayerSavePath((std::string(saveName) + ".SAV").c_str());
  if (path.empty() || path.size() >= sizeof szSavedGamePath) return false;
  const S_SAVELOAD_OUTCOME outcome = lpSaveLoad->Save(SavedPartsOfTheWorld(), path.c_str());
  std::snprintf(szSavedGamePath, sizeof szSavedGamePath, "%s", path.c_str());
  if (!outcome.Done()) {
    std::string said = "SaveNamedGame : " + path + " : " + outcome.szReason;
    if (said.back() != '\n') said += '\n';
    WriteLog(said.c_str());
    ShowSaveLoadFault(path, outcome, true);
  }
  return outcome.Done();
}

namespace {
const char kPlayerNames[] = ".\\INI\\PlayerNames.txt";

// The lines of the names file (backslashes dropped, at most 63 characters each); false
// when it holds more than the names the menus keep.
bool ReadPlayerNames(std::vector<std::string>& names) {
  names.clear();
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!ReadWholeFile(kPlayerNames, &data, &size)) return true;
  std::string line;
  bool tooMany = false;
  for (DWORD i = 0; i <= size && !tooMany; ++i) {
    const char c = i < size ? static_cast<char>(data[i]) : '\n';
    if (c == '\n') {
      if (i < size || !line.empty()) {
        if (names.size() >= PLAYER_NAMES_MAX)
          tooMany = true;
        else
          names.push_back(line.substr(0, 63));
      }
      line.clear();
    } else if (c != '\\' && c != '\r') {
      line += c;
    }
  }
  delete[] data;
  return !tooMany;
}

bool WritePlayerNames(const std::string& text) {
  std::string error;
  if (WriteFileSafely(kPlayerNames, text.data(), text.size(), &error)) return true;
  WriteLog((error + "\n").c_str());
  return false;
}
}  // namespace

bool NewPlayerName(const char* name, bool pickedFromList) {
  if (!IsSafeSaveName(name)) return false;
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", name);
  if (lpNiveaux) lpNiveaux->LoadProgress();
  if (pickedFromList) return true;
  CreateDirectory(".\\SAVEGAME", nullptr);
  CreateDirectory((std::string(".\\SAVEGAME\\") + name).c_str(), nullptr);
  BYTE* data = nullptr;
  DWORD size = 0;
  std::string text;
  if (ReadWholeFile(kPlayerNames, &data, &size)) {
    text.assign(reinterpret_cast<const char*>(data), size);
    delete[] data;
  }
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += std::string(name) + "\n";
  WritePlayerNames(text);
  return true;
}

bool ErasePlayerName() {
  const std::string player = szPlayerName;
  if (!IsSafeSaveName(player.c_str())) return false;
  std::vector<std::string> names;
  if (!ReadPlayerNames(names)) return false;
  std::string text;
  for (const std::string& n : names)
    if (strcasecmp(n.c_str(), player.c_str()) != 0) text += n + "\n";
  // The saves go only once the name is off the list: a player still listed keeps them.
  if (!WritePlayerNames(text)) return false;
  const std::string folder = ".\\SAVEGAME\\" + player + "\\";
  WIN32_FIND_DATA found;
  std::vector<std::string> saves;
  HANDLE find = FindFirstFile((folder + "*.SAV").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) saves.emplace_back(found.cFileName);
    } while (FindNextFile(find, &found));
    FindClose(find);
  }
  for (const std::string& save : saves) DeleteFile((folder + save).c_str());
  // The folder goes when nothing else is left in it.
  std::error_code ignored;
  std::filesystem::remove(ResolvePath(".\\SAVEGAME\\" + player), ignored);
  return true;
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

S_MULTIGAME_SETUP MultiGameSetup;
BYTE bGameSettingsChanged = 0;

void SelectSkirmishMap() {
  if (lpNiveaux)
    lpNiveaux->SelectLevelByName(szSkirmishMap);
  else
    std::snprintf(szMissionName, sizeof szMissionName, "%s", szSkirmishMap);
  bCampaign = 1;
  bAloneMission = 1;
  // A skirmish always opens on the surface.
  i_LocalOptionLancement = 1;
}

bool LaunchSkirmishMap() {
  // Without a map chosen on the set-up page there is nothing to start.
  if (!szSkirmishMap[0]) return false;
  SelectSkirmishMap();
  PopState();
  PushState(STATE_MISSION);
  return true;
}

void SendMenuSignal() {
  if (lpReseau) lpReseau->SendMenuSignal();
}

bool StartMultiGame(const S_MULTIGAME_SETUP& setup, const int ids[MULTIGAME_NB_SLOTS]) {
  if (!lpReseau) return false;
  Reseau& r = *lpReseau;
  if (lpNiveaux) lpNiveaux->SelectLevelByName(szMissionName);
  bCampaign = 0;
  bAloneMission = 0;
  // The lobby's options are the set-up's modules bit for bit: unit generation the
  // reinforcement branches, hunger the prey, predator kill the predators, queen kill
  // the male timer.
  DeleteLevelSetup();
  lpLevelSetup = new C_LEVEL_SETUP(setup.iFlags, setup.iNbPlayers, setup.iStartingUnits, setup.iPredatorKill,
                                   setup.iQueenKillMs, setup.Teams);
  if (r.bHost) {
    int players[MULTIGAME_NB_SLOTS];
    for (int s = 0; s < MULTIGAME_NB_SLOTS; ++s) players[s] = ids ? ids[s] : 0;
    // A refused start keeps the host in the lobby.
    if (!r.StartGame(players, MULTIGAME_NB_SLOTS)) return false;
    r.SendRefreshSignal();
  }
  r.bNetworkSession = 1;
  TheResynchro.SetMessageLists(1);
  lpLevelSetup->SaveGameFlags(BFOGOFWAR, &DEACTIVATEPLANTS);
  PopState();
  i_LocalOptionLancement = bMissionsStartUnderground ? 0 : 1;
  PushState(STATE_MISSION);
  return true;
}

// The text goes to the other players and shows in the lobby's list.
void SendLobbyText(const char* text) {
  if (lpReseau && text) lpReseau->SendText(text);
}

void PrepareResynchRestartForMenus() { TheResynchro.PrepareResynchRestart(); }
