// The mission loader: it turns a level's units files into the camps and start units
// of a one-player game, and creates the groups the mission script asks for. It keeps
// no state of its own: callers make one on the stack.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class cIniFile;
class GroupeDravonel;

class cLoadMission {
 public:
  virtual ~cLoadMission();
  // Reads the level grid (a "NIV " file) at the path into the level grid object and
  // keeps its side as the map width that placements use: 0. A refused file throws its
  // error and leaves the grid there was.
  int LoadLevelGrid(const char* path);
  // Prey and predator units, seasons, and the reader of the level's UNITS_ADD.ini,
  // which stays open in lpUnitsAddIni until the mission ends.
  void LoadCommonPart();
  // Returns the number of computer units files found.
  int LoadCampaignUnits();
  // Returns the number of opponents.
  int LoadSkirmishUnits();
  // Every section of a units file, placed around the map centre. With force 0 a
  // section's own Camp wins over the camp given.
  int LoadUnitsFile(const char* path, int32_t camp, int32_t force);
  // Every section of a units file, each group on a ring of 50 to 59 units around the
  // cell.
  int LoadUnitsFileAround(const char* path, int32_t camp, int32_t cellX, int32_t cellY);
  // The groups of one UNITS_ADD.ini section, at its Position or in an anthill room.
  bool CreateGroupFromScript(const char* section);
  // The groups of one UNITS_ADD.ini section at (dx, dy) from the map centre; the last
  // group made, or null.
  GroupeDravonel* CreateGroupAt(const char* section, float dx, float dy);
  // The race of the model of the file's first section, or -1.
  int GetRaceOfUnitsFile(const char* path);
};

// The names of the entries of the levels folder (those that begin with '.' left out),
// each ended by a zero, written into `buffer`: their count, or -1 when the folder holds
// none or they do not fit in `size` bytes.
int ListLevelFolders(char* buffer, size_t size);

// What a skirmish lacks to start a computer player of that race: the first missing
// file the set-up reads for it (its units file, with that extension, and its anthill's
// layout in the skirmish common folder, then its room types), named as in the data
// folder; empty when the data holds them all. The menus offer the races it accepts.
std::string MissingSkirmishRaceData(int32_t race, const char* ext = "ini");

// Reads a units file's Position: comma-separated integers, blanks and tabs skipped,
// a '-' anywhere in a number makes it negative. False (offset untouched) when another
// character appears. A single number gives dy 0.
bool ParseUnitsPosition(const char* text, int32_t* dx, int32_t* dy);

// The reader of the level's scripted-units file, kept open for the mission's script.
extern cIniFile* lpUnitsAddIni;

// The mission's start units (nothing in a network game); always true.
bool InitKendroSituation();
// Closes the level's scripted-units reader; returns 1.
int CloseKendroSituation();
// A step of the program's shut-down with nothing to do.
void ClosePackInterfaceKendro();
