// The level list: the campaign and tutorial levels named in MNAMES.INI, the current
// level, the player's campaign progress (the file cmp.ftc in the player's save
// folder) and the folder that holds the levels of the kind of game being played.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class cIniFile;

class cNiveaux {
 public:
  enum { MAX_LEVELS = 50, NAME_LENGTH = 64, NB_CAMPAIGNS = 3, NB_CAMPAIGN_MISSIONS = 5, NB_DIFFICULTIES = 3 };

  // Reads MNAMES.INI ([Levels] nb, start, end, tutorialIndoor, tutorialOutdoor, then
  // each [i] NAME, "INDEXERROR" when absent), clears the progress and selects level
  // `start`, so that a mission started without the menus plays it.
  cNiveaux();
  virtual ~cNiveaux();
  cNiveaux(const cNiveaux&) = delete;
  cNiveaux& operator=(const cNiveaux&) = delete;

  // Makes level `index` current: 1, or 0 and nothing changes when it is not in the list.
  int SelectLevel(int index);
  // The first level of that exact name (case counts) becomes current, -1 when none;
  // the name is the current mission's name either way (levels outside the list).
  int SelectLevelByName(const char* name);
  // The index of that exact name, -1 when absent.
  int FindLevel(const char* name) const;
  // Copies the current level's name (at most 63 characters and the zero): the list's
  // entry, or the name selected by hand when the current index is outside the list.
  int GetCurrentLevelName(char* destination) const;
  // Copies the name of level index: 1, or 0 when it is not in the list.
  int GetLevelName(char* destination, int index) const;
  // The level after the current one becomes current (the tutorial kind stays): 1, or
  // 0 at the last campaign mission or the last level.
  int SelectNextLevel();

  // Marks level `index` won at the current difficulty. Levels -1 and past 14, and a
  // difficulty outside 1..3, mark nothing.
  void SetMissionCompleted(int index);
  bool IsMissionCompleted(int campaign, int mission, int difficulty) const;
  bool IsCampaignCompleted(int campaign, int difficulty) const;
  // Reads the current player's cmp.ftc; a missing or short file (or no player) gives
  // an empty progress.
  void LoadProgress();
  // Writes the progress to the current player's cmp.ftc. False when there is no player
  // or the file could not be written; the failed write shows a box naming the file.
  bool SaveProgress();
  int ResetProgress();

  std::unique_ptr<cIniFile> lpNamesFile;
  int32_t nb = 13;
  int32_t end = 10;
  int32_t start = 0;
  int32_t tutorialIndoor = 12;
  int32_t tutorialOutdoor = 11;
  // The current level's kind: 0 no tutorial, 1 the outdoor tutorial, 2 the indoor one.
  int32_t iTutorial = 0;
  // The one level in which the group of world index 400 neither eats nor starves;
  // -1: the list designates none.
  int32_t iDesignatedLevel = -1;
  char names[MAX_LEVELS][NAME_LENGTH] = {};
  // 1 when mission m of campaign c was won at difficulty d: progress[c][m][d - 1].
  int32_t progress[NB_CAMPAIGNS][NB_CAMPAIGN_MISSIONS][NB_DIFFICULTIES] = {};

 private:
  int TutorialKind(int index) const;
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

// The path of the current player's progress file; empty when there is no player name.
// The name enters it as one safe path component.
std::string ProgressPath();

// Whether a level name from outside (a save, a peer) may be used: it ends within
// `capacity` bytes, is one safe path component, and names a folder under levelsFolder.
bool IsLevelFolderName(const char* name, size_t capacity, const char* levelsFolder);

// When the campaign level being played is the catalogue's and has no folder: the
// catalogue's entry that names it, as "MNAMES.INI [3] NAME=GHOST"; else empty.
std::string CatalogueEntryOfMissingLevel();

// Whether the page the front end shows at the end of the mission is its victory page,
// or its defeat page. A page the menus do not name is never matched.
bool IsMissionWon();
bool IsMissionLost();
// Set when a mission was won: the game saved right after the next mission's set-up
// becomes the last game, and it opens in the surface view.
extern uint8_t bLastGamePending;

void InitPackNiveaux();
void ClosePackNiveaux();
