/*
 * Reads the level names once from MNAMES.INI and holds the folder prefix that goes before a
 * level's name in a path. InitPackNiveaux builds the list and ClosePackNiveaux frees it; the
 * current name comes from that list or from szMissionName.
 */
#include "mission/Niveaux.h"

#include <cstdio>
#include <cstring>

#include "core/IniFile.h"

cNiveaux* lpNiveaux = nullptr;
int32_t iCurrentMission = 0;
char szMissionName[cNiveaux::NAME_LENGTH] = {};
char szLevelsFolder[32] = ".\\NIVEAUX\\";

namespace {

// The count includes the ending zero: ".\NIVEAUX\" has 10 characters, so 11 is returned.
int CopyLevelsFolder(const char* folder) {
  std::snprintf(szLevelsFolder, sizeof szLevelsFolder, "%s", folder);
  return static_cast<int>(std::strlen(szLevelsFolder) + 1);
}

}  // namespace

int SetLevelsFolderSolo() { return CopyLevelsFolder(".\\NIVEAUX\\"); }
int SetLevelsFolderMP() { return CopyLevelsFolder(".\\NIVEAUX\\MP\\"); }
int SetLevelsFolderSkirmish() { return CopyLevelsFolder("NIVEAUX\\SKIRMISH\\"); }

cNiveaux::cNiveaux() {
  cIniFile file("MNAMES.INI", nullptr, 1024);
  nb = file.GetInt("Levels", "nb", 13);
  // The list holds 50 names: a larger count reads the first 50.
  if (nb < 0) nb = 0;
  if (nb > MAX_LEVELS) nb = MAX_LEVELS;
  for (int i = 0; i < nb; ++i) {
    char section[16];
    std::snprintf(section, sizeof section, "%d", i);
    file.GetString(section, "NAME", "INDEXERROR", names[i]);
  }
}

int cNiveaux::GetCurrentLevelName(char* destination) const {
  // Either branch copies all 64 bytes whatever the name's length, so the destination must hold
  // NAME_LENGTH bytes.
  if (iCurrentMission >= 0 && iCurrentMission < nb)
    std::memcpy(destination, names[iCurrentMission], NAME_LENGTH);
  else
    std::memcpy(destination, szMissionName, NAME_LENGTH);
  return 1;
}

void InitPackNiveaux() {
  if (!lpNiveaux) lpNiveaux = new cNiveaux;
}

void ClosePackNiveaux() {
  delete lpNiveaux;
  lpNiveaux = nullptr;
}
