// Any bytes as a units file of the running sample level, read by the mission loader
// in one of its ways (the first byte, modulo 5, chooses; the rest is the file): a
// computer camp's file, the prey and predator file whose sections choose their camp,
// a skirmish file placed round a cell, the level's scripted-units file with each of
// its sections created by the script, or the race of its first section. Whatever the
// file asks for, the loader ends in bounds, or refuses a level's section of more groups
// than the world holds; the groups it made are then deleted.
#include <cstdint>
#include <cstdlib>
#include <set>

#include "core/IniFile.h"
#include "mission/LoadMission.h"
#include "tests/fuzz/FuzzMission.h"
#include "world/TheCamps.h"

namespace {

const char* const kFile = "NIVEAUX/TEST/FUZZ.ini";
const char* const kLoaderPath = "..\\NIVEAUX\\TEST\\FUZZ.ini";

void ScriptedUnits() {
  cIniFile* kept = lpUnitsAddIni;
  lpUnitsAddIni = new cIniFile(kLoaderPath, nullptr, 256);
  char list[4096];
  lpUnitsAddIni->ListSections(list, sizeof list);
  char section[256];
  cLoadMission loader;
  for (int pos = 0, n = 0; list[pos] && n < 16; ++n) {
    pos = lpUnitsAddIni->GetListItem(list, section, pos);
    loader.CreateGroupFromScript(section);
    loader.CreateGroupAt(section, 150.0f, -150.0f);
  }
  delete lpUnitsAddIni;
  lpUnitsAddIni = kept;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartSampleMission("units");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::WriteFile(kFile, data + 1, size - 1);
  const std::set<ObjetMonde*> before = fuzz::WorldObjects();
  cLoadMission loader;
  try {
    switch (data[0] % 5) {
      case 0: loader.LoadUnitsFile(kLoaderPath, 8, 1); break;
      case 1: loader.LoadUnitsFile(kLoaderPath, -1, 0); break;
      case 2: loader.LoadUnitsFileAround(kLoaderPath, 2, 20, 20); break;
      case 3: ScriptedUnits(); break;
      default: {
        const int race = loader.GetRaceOfUnitsFile(kLoaderPath);
        if (race < -1 || race >= NB_RACES) std::abort();
      }
    }
  } catch (const char*) {
    // A level's section of more groups than the world holds is refused: the mission
    // would not start.
  }
  fuzz::DeleteWorldObjectsSince(before);
  return 0;
}
