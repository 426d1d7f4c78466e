// The level catalogue: the names of the levels read from MNAMES.INI, the current
// level and the folder that holds the levels of the kind of game being played. The
// selection operations and the campaign progress come with the missions.
#pragma once
#include <cstdint>

class cNiveaux {
 public:
  enum { MAX_LEVELS = 50, NAME_LENGTH = 64 };

  // The names of MNAMES.INI: [Levels] nb, then each [i] NAME ("INDEXERROR" when absent).
  cNiveaux();

  // Copies the current level's name (at most 63 characters and the zero): the list's
  // entry, or the name selected by hand when the current index is outside the list.
  int GetCurrentLevelName(char* destination) const;

  int32_t nb = 0;
  // The current level's tutorial kind; 0 for a level that is no tutorial.
  int32_t iTutorial = 0;
  char names[MAX_LEVELS][NAME_LENGTH] = {};
};

extern cNiveaux* lpNiveaux;
// Index of the current level in the list; -1 when its name is not in the list.
extern int32_t iCurrentMission;
// The current level's folder name.
extern char szMissionName[cNiveaux::NAME_LENGTH];
// Prefix of every level folder: ".\NIVEAUX\" (campaign), ".\NIVEAUX\MP\" (network) or
// "NIVEAUX\SKIRMISH\" (skirmish).
extern char szLevelsFolder[32];

// Each returns the number of bytes copied.
int SetLevelsFolderSolo();
int SetLevelsFolderMP();
int SetLevelsFolderSkirmish();

void InitPackNiveaux();
void ClosePackNiveaux();
