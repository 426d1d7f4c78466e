// Any bytes as one of the files a level maker or a player edits, read into the running
// sample level by the reader the game uses (the first byte, modulo the number of
// readers, chooses which; the rest of the input is the file): the level's objectives and
// year file, an anthill layout, the initial stocks, a race's room types, the AI's
// files, the territory, the work preferences, the class table and a class file, the
// look-at strips, the seasons, the messages, the wild caps of the zones, the level
// list, a player's campaign progress, the cameras, the panels' row list and row names,
// and the icons' insects. Each reader ends in bounds whatever it reads;
// the file is then put back, so every input meets the same mission.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/ArmyManager.h"
#include "ai/PreferencesManager.h"
#include "ai/Territoire.h"
#include "anthill/Anthill.h"
#include "anthill/RoomTypes.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "insects/InsecteTypes.h"
#include "mission/Objectives.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/LookAt.h"
#include "surface/Seasons.h"
#include "surface/ZRList.h"
#include "tests/fuzz/FuzzMission.h"
#include "ui/CartridgeControl.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/Messages.h"
#include "world/Niveaux.h"

namespace {

struct LevelReader {
  const char* file;  // relative to the data folder
  std::function<void()> read;
};

std::vector<LevelReader> readers;
std::vector<std::unique_ptr<fuzz::KeptFile>> kept;

void ReadObjectives() {
  C_LIST_OF_OBJECTIVES list;
  list.Load();
  if (list.GetCount() < 0 || list.GetCount() > NB_OBJECTIVES) std::abort();
  (void)GetLevelIniName();
}

void ReadLayout() {
  C_AH_ANTHILL anthill;
  anthill.iRace = 5;
  cIniFile layout(".\\NIVEAUX\\TEST\\ANTHILL_Rousses.ini", nullptr, 1024);
  anthill.LoadAnthillLayout(layout, "ANTHILL_Rousses.ini", 0);
}

void ReadStocks() {
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(0) : nullptr;
  if (!anthill) std::abort();
  cIniFile ini(".\\NIVEAUX\\TEST\\InitialStocks.ini", nullptr, 64);
  S_AH_INITIAL_STOCKS stocks;
  anthill->ReadInitialStocks(ini, "InitialStocks.ini", &stocks);
}

void ReadRoomTypes() {
  C_AH_ROOM_TYPES types;
  types.Load(0, 100, 1.0f, "ROUSSES_ROOM_TYPES.INI", 5);
}

void ReadArmy() {
  cIniFile ini(".\\NIVEAUX\\TEST\\ARMY0.ini", nullptr, 64);
  for (C_ARMY_MANAGER* manager : ArmyManagers)
    if (manager) manager->LoadIni(ini);
}

void ReadClassTable() {
  const S_CLASS_TABLE table = lpGlobals->ClassTable;
  LoadClassINI();
  for (int i = 0; i < NB_INSECT_CLASSES; ++i)
    for (const auto& name : lpGlobals->ClassTable.Names[i])
      if (!std::memchr(name, 0, sizeof name)) std::abort();
  lpGlobals->ClassTable = table;
}

void ReadClassFiles() {
  C_THE_INSECT_TYPES* mission = lpInsecteTypes;
  delete new C_THE_INSECT_TYPES;
  lpInsecteTypes = mission;
}

void ReadProgress() {
  if (!lpNiveaux) std::abort();
  int32_t progress[cNiveaux::NB_CAMPAIGNS][cNiveaux::NB_CAMPAIGN_MISSIONS][cNiveaux::NB_DIFFICULTIES];
  std::memcpy(progress, lpNiveaux->progress, sizeof progress);
  lpNiveaux->LoadProgress();
  for (const auto& campaign : lpNiveaux->progress)
    for (const auto& mission : campaign)
      for (int32_t flag : mission)
        if (flag != 0 && flag != 1) std::abort();
  std::memcpy(lpNiveaux->progress, progress, sizeof progress);
}

// The two cameras read their speeds and angles; the mission's camera that was active
// is made active again.
void ReadCameras() {
  const bool outdoor = lpCameraSarvek && lpCameraSarvek->bActive;
  const bool indoor = lpCameraSarvekliere && lpCameraSarvekliere->bActive;
  {
    CameraSarvek surface;
    CameraSarvekliere anthill(0);
  }
  if (outdoor) lpCameraSarvek->Activate();
  if (indoor) lpCameraSarvekliere->Activate();
}

// The three anthill panels fill their rows again from the level's row list and the
// rows' names.
void RefillPanels() {
  if (!ihm) std::abort();
  for (C_PANEL_CONTROL* panel : {ihm->lpRoomsPanel, ihm->lpUnitsPanel, ihm->lpPreferencesPanel})
    if (panel) panel->Fill();
}

// The interface's resources as the root reads them, with the insect of each icon.
void ReadResources() {
  cIniFile file("IHM.INI", nullptr, 0);
  cIniFile trad("IHM_TRAD.INI", nullptr, 0);
  cIniFile insects("IHM2INSECT.INI", nullptr, 0);
  const int nb = std::clamp(file.GetInt("ressources", "nb", 0), 0, 512);
  for (int i = 0; i < nb; ++i) {
    RessourceIconeVolante resource;
    resource.ReadFromFile(file, std::to_string(i).c_str(), trad, insects);
  }
}

void ReadLevelList() {
  cNiveaux list;
  char name[cNiveaux::NAME_LENGTH];
  for (int i = -1; i <= cNiveaux::MAX_LEVELS; ++i)
    if (list.GetLevelName(name, i) && !std::memchr(name, 0, sizeof name)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartSampleMission("levelfiles");
  readers = {
      {"NIVEAUX/TEST/MISSTP.INI", ReadObjectives},
      {"NIVEAUX/TEST/LEVEL.INI", [] { lpZRList->LoadYearCoefficients(); }},
      {"NIVEAUX/TEST/ANTHILL_Rousses.ini", ReadLayout},
      {"NIVEAUX/TEST/InitialStocks.ini", ReadStocks},
      {"INI/ROUSSES_ROOM_TYPES.INI", ReadRoomTypes},
      {"NIVEAUX/TEST/AH_IA.INI", [] { C_AH_IA_RECEIVER receiver; }},
      {"NIVEAUX/TEST/ARMY0.ini", ReadArmy},
      {"INI/TERRITOIRE.INI",
       [] {
         ResetTerritoireIni();
         cTerritoire territory(0);
       }},
      {"INI/Preferences.ini", C_AH_THE_WORK_PREFERENCES_InitPack},
      {"INI/RACECLASS.INI", ReadClassTable},
      {"INI/fourmis_rousses.ini", ReadClassFiles},
      {"INI/LOOKAT.INI", InitPackBaseLookAt},
      {"INI/SEASONS.INI",
       [] {
         cSeasons seasons;
         seasons.LoadIni(-1, "SEASONS.INI");
       }},
      {"INI/MESSAGES.INI", [] { cMessages messages; }},
      {"INI/ZonesPreyPredator.ini", [] { cZRList zones; }},
      {"INI/MNAMES.INI", ReadLevelList},
      {"SAVEGAME/J/cmp.ftc", ReadProgress},
      {"INI/CAMERAS.INI", ReadCameras},
      {"NIVEAUX/TEST/LIST.INI", RefillPanels},
      {"INI/CartridgeName.ini", RefillPanels},
      {"INI/IHM2INSECT.INI", ReadResources},
  };
  for (const LevelReader& r : readers) kept.push_back(std::make_unique<fuzz::KeptFile>(r.file));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t which = data[0] % readers.size();
  kept[which]->Replace(data + 1, size - 1);
  // A reader refuses a file it cannot use by throwing its error text: an outcome,
  // not a fault.
  try {
    readers[which].read();
  } catch (const char*) {
  }
  kept[which]->Restore();
  return 0;
}
