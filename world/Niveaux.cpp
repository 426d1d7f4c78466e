/*
 * Holds the level list read from an ini file and keeps three values in step for the current level:
 * its index, its folder name and its tutorial kind. The index, the name and the levels folder are
 * globals that outlive the cNiveaux object, while the list and the progress flags belong to it.
 * Construction reads and checks the names, empties the progress and selects the start level; the
 * player's saved progress comes in only with LoadProgress, which needs the player name to be set.
 * The free functions at the end check level folders, compare end-of-mission pages, and make and
 * delete the single list object.
 */
#include "world/Niveaux.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Erreur.h"
#include "core/Fichier.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "platform/ByteStream.h"
#include "platform/SafeFile.h"
#include "platform/win/Afx.h"
#include "platform/win/File.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Path.h"

cNiveaux* lpNiveaux = nullptr;
int32_t iCurrentMission = 0;
char szMissionName[cNiveaux::NAME_LENGTH] = {};
char szLevelsFolder[32] = ".\\NIVEAUX\\";
uint8_t bLastGamePending = 0;

namespace {

// 3 campaigns x 5 missions x 3 difficulties x 4 bytes = 180 bytes, so 60 for each campaign.
// Changing one of these counts changes the size of the progress file.
constexpr int kProgressBytes = cNiveaux::NB_CAMPAIGNS * cNiveaux::NB_CAMPAIGN_MISSIONS * cNiveaux::NB_DIFFICULTIES * 4;
constexpr int kCampaignBytes = kProgressBytes / cNiveaux::NB_CAMPAIGNS;

// The count is taken from the copy, ending zero included: ".\NIVEAUX\" has 10 characters and gives
// 11.
int CopyLevelsFolder(const char* folder) {
  std::snprintf(szLevelsFolder, sizeof szLevelsFolder, "%s", folder);
  return static_cast<int>(std::strlen(szLevelsFolder) + 1);
}

// strncpy fills the rest of the 64 bytes with zeros but adds no zero after a name that is too
// long, hence the last line. The two buffers must not overlap.
void CopyLevelName(char* destination, const char* name) {
  std::strncpy(destination, name, cNiveaux::NAME_LENGTH - 1);
  destination[cNiveaux::NAME_LENGTH - 1] = 0;
}

}  // namespace

int SetLevelsFolderSolo() { return CopyLevelsFolder(".\\NIVEAUX\\"); }
int SetLevelsFolderMP() { return CopyLevelsFolder(".\\NIVEAUX\\MP\\"); }
int SetLevelsFolderSkirmish() { return CopyLevelsFolder("NIVEAUX\\SKIRMISH\\"); }

cNiveaux::cNiveaux() : lpNamesFile(std::make_unique<cIniFile>("MNAMES.INI", nullptr, 1024)) {
  nb = lpNamesFile->GetInt("Levels", "nb", 13);
  start = lpNamesFile->GetInt("Levels", "start", 0);
  end = lpNamesFile->GetInt("Levels", "end", 10);
  tutorialIndoor = lpNamesFile->GetInt("Levels", "tutorialIndoor", 12);
  tutorialOutdoor = lpNamesFile->GetInt("Levels", "tutorialOutdoor", 11);
  // Stays 0 when the list is empty, since SelectLevel then returns before setting it.
  iTutorial = 0;
  // The list holds 50 names: a larger count reads the first 50.
  if (nb < 0) nb = 0;
  // names has MAX_LEVELS rows, so the loop below relies on this bound.
  if (nb > MAX_LEVELS) nb = MAX_LEVELS;
  for (int i = 0; i < nb; ++i) {
    char section[16];
    std::snprintf(section, sizeof section, "%d", i);
    lpNamesFile->GetString(section, "NAME", "INDEXERROR", names[i]);
    // A level is a folder of the levels folder: a name that would lead elsewhere (a
    // path, "..") names no level.
    if (SafePathComponent(names[i]) != names[i]) {
      WriteLog(("MNAMES.INI : [" + std::string(section) + "] NAME=" + names[i] +
                " n'est pas un nom de dossier, INDEXERROR pris\n")
                   .c_str());
      CopyLevelName(names[i], "INDEXERROR");
    }
  }
  // The first campaign mission is one of the list.
  if (nb > 0 && (start < 0 || start >= nb)) {
    WriteLog(("MNAMES.INI : [Levels] start=" + std::to_string(start) + " hors de 0.." + std::to_string(nb - 1) +
              ", 0 pris\n")
                 .c_str());
    start = 0;
  }
  ResetProgress();
  // A list without a level selects none (the mission's start then names the key).
  if (nb == 0) {
    // SelectLevel refuses every index of an empty list, so values left in these globals by an
    // earlier list have to be cleared here.
    iCurrentMission = -1;
    szMissionName[0] = 0;
  }
  SelectLevel(start);
}

// Defined here, where cIniFile is a complete type: the header only declares it, and the unique_ptr
// needs the full class to delete it.
cNiveaux::~cNiveaux() = default;

int cNiveaux::TutorialKind(int index) const {
  if (index == tutorialOutdoor) return 1;
  if (index == tutorialIndoor) return 2;
  return 0;
}

int cNiveaux::SelectLevel(int index) {
  if (index < 0 || index >= nb) return 0;
  iCurrentMission = index;
  CopyLevelName(szMissionName, names[index]);
  iTutorial = TutorialKind(index);
  return 1;
}

// When two entries bear the same name, the lower index is returned.
int cNiveaux::FindLevel(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < nb; ++i)
    if (std::strncmp(names[i], name, NAME_LENGTH) == 0) return i;
  return -1;
}

int cNiveaux::SelectLevelByName(const char* name) {
  const int index = FindLevel(name);
  iCurrentMission = index;
  // Copied through a bounded buffer: the name may be szMissionName itself.
  char copy[NAME_LENGTH];
  CopyLevelName(copy, name ? name : "");
  std::memcpy(szMissionName, copy, NAME_LENGTH);
  iTutorial = TutorialKind(index);
  return index;
}

int cNiveaux::GetCurrentLevelName(char* destination) const {
  // All 64 bytes are copied whatever the name's length, so the destination must have room for
  // NAME_LENGTH bytes.
  if (iCurrentMission >= 0 && iCurrentMission < nb)
    std::memcpy(destination, names[iCurrentMission], NAME_LENGTH);
  else
    std::memcpy(destination, szMissionName, NAME_LENGTH);
  return 1;
}

int cNiveaux::GetLevelName(char* destination, int index) const {
  if (index < 0 || index >= nb) return 0;
  std::memcpy(destination, names[index], NAME_LENGTH);
  return 1;
}

int cNiveaux::SelectNextLevel() {
  // With end 10 and nb 13, level 9 moves on to 10, and level 10 stays where it is. An index of -1,
  // a level outside the list, has no successor.
  if (iCurrentMission == end || iCurrentMission >= nb - 1 || iCurrentMission < 0) return 0;
  ++iCurrentMission;
  CopyLevelName(szMissionName, names[iCurrentMission]);
  return 1;
}

void cNiveaux::SetMissionCompleted(int index) {
  if (index < 0 || index >= NB_CAMPAIGNS * NB_CAMPAIGN_MISSIONS) return;
  if (Difficulty < 1 || Difficulty > NB_DIFFICULTIES) return;
  // Index 7 at difficulty 2 sets progress[1][2][1]: 7 / 5 = 1, 7 % 5 = 2, and difficulties count
  // from 1.
  progress[index / NB_CAMPAIGN_MISSIONS][index % NB_CAMPAIGN_MISSIONS][Difficulty - 1] = 1;
}

bool cNiveaux::IsMissionCompleted(int campaign, int mission, int difficulty) const {
  if (campaign < 0 || campaign >= NB_CAMPAIGNS || mission < 0 || mission >= NB_CAMPAIGN_MISSIONS) return false;
  if (difficulty < 1 || difficulty > NB_DIFFICULTIES) return false;
  return progress[campaign][mission][difficulty - 1] != 0;
}

bool cNiveaux::IsCampaignCompleted(int campaign, int difficulty) const {
  if (campaign < 0 || campaign >= NB_CAMPAIGNS) return false;
  for (int m = 0; m < NB_CAMPAIGN_MISSIONS; ++m)
    if (!IsMissionCompleted(campaign, m, difficulty)) return false;
  return true;
}

int cNiveaux::ResetProgress() {
  std::memset(progress, 0, sizeof progress);
  return 0;
}

void cNiveaux::LoadProgress() {
  // Cleared first, so that each early return below leaves an empty progress and not the previous
  // player's.
  ResetProgress();
  const std::string path = ProgressPath();
  if (path.empty()) return;
  try {
    Fichier file(path.c_str(), FILE_FLAG_SEQUENTIAL_SCAN, true);
    if (!file.bOpen) return;
    uint8_t bytes[kProgressBytes];
    // The whole file goes through a local buffer, at offsets 0, 60 and 120: a file that ends early
    // returns before a single flag is set.
    for (int c = 0; c < NB_CAMPAIGNS; ++c)
      if (file.Lecture2(bytes + c * kCampaignBytes, kCampaignBytes) != static_cast<DWORD>(kCampaignBytes)) return;
    ByteReader in(bytes, sizeof bytes, path);
    for (auto& campaign : progress)
      for (auto& mission : campaign)
        for (int32_t& flag : mission) flag = in.I32() != 0 ? 1 : 0;
  } catch (const char*) {
    // An error thrown while the flags are being filled could leave some of them set.
    ResetProgress();
  }
}

bool cNiveaux::SaveProgress() {
  const std::string path = ProgressPath();
  if (path.empty()) return false;
  ByteWriter out;
  // The flags go out in the order LoadProgress reads them: campaign, then mission, then
  // difficulty.
  for (const auto& campaign : progress)
    for (const auto& mission : campaign)
      for (int32_t flag : mission) out.I32(flag);
  // Written beside the old progress and put in its place whole: a failure keeps it.
  std::string error;
  if (WriteFileSafely(path, out.Data().data(), out.Data().size(), &error)) return true;
  WriteLog(("cNiveaux::SaveProgress : " + error + "\n").c_str());
  WriteLog("Probleme: la progression de la campagne n'a pas pu etre ecrite!\n");
  // The player is told in the menus' language: the file, and the writer's step with
  // the system's reason.
  const size_t step = error.find(" not written : ");
  // 15 is the length of the marker searched for above, so only the text after it is kept. Without
  // the marker a general reason is shown.
  const std::string cause = step == std::string::npos ? "it cannot be written" : error.substr(step + 15);
  const std::string text = "The campaign's progress cannot be saved in \"" + path + "\": " + cause + ".";
  CWnd* main = AfxGetMainWnd();
  MessageBox(main ? main->m_hWnd : nullptr, text.c_str(), ("PROGRESS NOT SAVED: " + path).c_str(), MB_OK);
  return false;
}

std::string ProgressPath() {
  if (!szPlayerName[0]) return std::string();
  return std::string(".\\SAVEGAME\\") + SafePathComponent(szPlayerName) + "\\cmp.ftc";
}

bool IsLevelFolderName(const char* name, size_t capacity, const char* levelsFolder) {
  // The search for the ending zero must come before the std::string is built, which would
  // otherwise read past `capacity`.
  if (!name || !std::memchr(name, 0, capacity) || !name[0]) return false;
  const std::string text(name);
  if (SafePathComponent(text) != text) return false;
  WIN32_FIND_DATA found;
  HANDLE find = FindFirstFile((std::string(levelsFolder) + text).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string CatalogueEntryOfMissingLevel() {
  if (!lpNiveaux || bSkirmish || std::strcmp(szLevelsFolder, ".\\NIVEAUX\\") != 0) return std::string();
  const int index = iCurrentMission;
  char name[cNiveaux::NAME_LENGTH] = {};
  // An index outside the list, or a current name that differs from the list's entry, means the
  // level is not the catalogue's.
  if (!lpNiveaux->GetLevelName(name, index) || std::strncmp(name, szMissionName, sizeof name) != 0)
    return std::string();
  if (IsLevelFolderName(name, sizeof name, szLevelsFolder)) return std::string();
  return "MNAMES.INI [" + std::to_string(index) + "] NAME=" + name;
}

// Without the test against -1, an unnamed victory page would match a next page that is also -1.
bool IsMissionWon() { return VictoryPage != -1 && iNextPage == VictoryPage; }
bool IsMissionLost() { return DefeatPage != -1 && iNextPage == DefeatPage; }

void InitPackNiveaux() {
  // A second call keeps the existing list and its progress.
  if (!lpNiveaux) lpNiveaux = new cNiveaux;
}

void ClosePackNiveaux() {
  delete lpNiveaux;
  // Set to null so that InitPackNiveaux can make a new list and CatalogueEntryOfMissingLevel sees
  // that there is none.
  lpNiveaux = nullptr;
}
