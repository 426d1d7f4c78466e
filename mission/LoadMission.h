// The mission loader (least form until the missions are built): it turns a level's
// unit files into camps and start units. Callers make one on the stack.
#pragma once

class cIniFile;

class cLoadMission {
 public:
  virtual ~cLoadMission();
  // Prey and predator units, seasons, and the reader of the level's UNITS_ADD.ini,
  // which stays open in lpUnitsAddIni until the mission ends.
  void LoadCommonPart();
  // Returns the number of computer units files found.
  int LoadCampaignUnits();
  // Returns the number of opponents.
  int LoadSkirmishUnits();
};

// The reader of the level's scripted-units file, kept open for the mission's script.
extern cIniFile* lpUnitsAddIni;
