/*
 * Turns the "OBJECTIF n" sections of the current level's MISSTP.INI into records in a slot list,
 * which callers then walk one by one. Texts become numbers by their place in the tables, and
 * sections of unknown type are dropped. The free functions reach the list through
 * lpListOfObjectives, which is set by the InitPack call and gives null walks after the ClosePack
 * call.
 */
#include "mission/Objectives.h"

#include <cstdio>
#include <cstring>

#include "core/IniFile.h"
#include "world/Niveaux.h"

C_LIST_OF_OBJECTIVES* lpListOfObjectives = nullptr;

namespace {

// The type texts, in the Windows-1252 code page of the level files.
const char* const TypeTexts[OBJECTIVE_UNKNOWN] = {
    "Atteindre stock",
    "Contr\xf4le zone de ressources",
    "D\xe9truire les l\xe9gionnaires",
    "Survivre",
    "Envahir la ruche",
    "D\xe9truire la race",
    "Tuer toutes les reines d'une race",
    "Maintenir la reine du joueur en vie",
    "Atteindre la route",
};

const char* const RaceTexts[RACE_UNKNOWN] = {"ABEILLE", "GUEPE",     "MOISSONNEUSE", "NAINE",
                                             "ROUGE",   "ROUSSE",    "TERMITE",      "TISSERANTE",
                                             "PROIE",   "PREDATEUR", "DOMESTIQUE"};

// These numbers are places in TypeTexts, so reordering that table would change which types read
// PARAM1 as a race.
bool TakesRace(int32_t type) { return type == 5 || type == 6; }

}  // namespace

C_LIST_OF_OBJECTIVES::C_LIST_OF_OBJECTIVES() = default;
C_LIST_OF_OBJECTIVES::~C_LIST_OF_OBJECTIVES() = default;

int32_t C_LIST_OF_OBJECTIVES::FindType(const char* text) {
  for (int32_t t = 0; t < OBJECTIVE_UNKNOWN; ++t)
    if (std::strcmp(text, TypeTexts[t]) == 0) return t;
  return OBJECTIVE_UNKNOWN;
}

int32_t C_LIST_OF_OBJECTIVES::FindRace(const char* text) {
  for (int32_t r = 0; r < RACE_UNKNOWN; ++r)
    if (std::strcmp(text, RaceTexts[r]) == 0) return r;
  return RACE_UNKNOWN;
}

void C_LIST_OF_OBJECTIVES::Load() {
  // With the campaign prefix the added dot gives "..\NIVEAUX\<name>\MISSTP.INI"; a skirmish path
  // keeps its prefix as it is.
  const std::string path = std::string(bSkirmish ? "" : ".") + szLevelsFolder + szMissionName + "\\MISSTP.INI";
  cIniFile ini(path.c_str(), nullptr, 64);
  for (int n = 1; n <= NB_OBJECTIVES; ++n) {
    char section[32];
    std::snprintf(section, sizeof section, "OBJECTIF %i", n);
    // A gap in the numbering doesn't end the reading: sections 1 and 3 both load without a 2.
    if (ini.FindSection(section) == -1) continue;
    char text[100];
    ini.GetString(section, "TYPE", "", text);
    S_OBJECTIVE objective;
    objective.type = FindType(text);
    if (objective.type == OBJECTIVE_UNKNOWN) continue;
    objective.name = section;
    if (TakesRace(objective.type)) {
      char race[20];
      ini.GetString(section, "PARAM1", "", race);
      // An unmatched race gives 11 and the objective is still stored, unlike one of unknown type.
      objective.param1 = FindRace(race);
      objective.param2 = -1;
    } else {
      objective.param1 = ini.GetInt(section, "PARAM1", -1);
      objective.param2 = ini.GetInt(section, "PARAM2", -1);
    }
    AddObjective(objective);
  }
}

int32_t C_LIST_OF_OBJECTIVES::AddObjective(const S_OBJECTIVE& objective) {
  const int32_t slot = Objectives.InsertElement();
  if (slot == -1) return -1;
  S_OBJECTIVE* stored = Objectives.C_SLOTLIST_GetPointeurOnSlot(slot);
  *stored = objective;
  // Set after the copy, which would otherwise overwrite it with the caller's slot, -1 when coming
  // from Load.
  stored->slot = slot;
  return slot;
}

void C_LIST_OF_OBJECTIVES::RemoveObjective(int32_t slot) { Objectives.DeleteElement(slot); }

S_OBJECTIVE* C_LIST_OF_OBJECTIVES::GetFirstObjective() {
  iCursor = Objectives.GetFirstSlot();
  return iCursor == -1 ? nullptr : Objectives.C_SLOTLIST_GetPointeurOnSlot(iCursor);
}

// The list has a single cursor, so a second walk started inside a first one moves the first one
// too. Once at the end it keeps returning null until GetFirstObjective restarts it.
S_OBJECTIVE* C_LIST_OF_OBJECTIVES::GetNextObjective() {
  if (iCursor == -1) return nullptr;
  iCursor = Objectives.GetNextSlot(iCursor);
  return iCursor == -1 ? nullptr : Objectives.C_SLOTLIST_GetPointeurOnSlot(iCursor);
}

void C_LIST_OF_OBJECTIVES_InitPack(C_LIST_OF_OBJECTIVES& list) {
  // Only the address is kept, so the list must outlive its use through this pointer.
  lpListOfObjectives = &list;
  lpListOfObjectives->Load();
}

// The close clears the pointer, so that nothing reaches a list of a closed mission.
void C_LIST_OF_OBJECTIVES_ClosePack() { lpListOfObjectives = nullptr; }

S_OBJECTIVE* GetFirstObjective() { return lpListOfObjectives ? lpListOfObjectives->GetFirstObjective() : nullptr; }
S_OBJECTIVE* GetNextObjective() { return lpListOfObjectives ? lpListOfObjectives->GetNextObjective() : nullptr; }
