// The objectives a level declares in its MISSTP.INI: a record of what the mission asks
// of the player. Nothing decides victory from it: the mission script does.
#pragma once
#include <cstdint>
#include <string>

#include "core/SlotList.h"

enum { NB_OBJECTIVES = 10, OBJECTIVE_UNKNOWN = 9, RACE_UNKNOWN = 11 };

struct S_OBJECTIVE {
  std::string name;  // the section that declared it, "OBJECTIF n"
  int32_t type = OBJECTIVE_UNKNOWN;
  int32_t slot = -1;
  int32_t param1 = -1;  // a race for the types 5 and 6
  int32_t param2 = -1;  // -1 for the types 5 and 6
};

class C_LIST_OF_OBJECTIVES {
 public:
  C_LIST_OF_OBJECTIVES();
  virtual ~C_LIST_OF_OBJECTIVES();
  C_LIST_OF_OBJECTIVES(const C_LIST_OF_OBJECTIVES&) = delete;
  C_LIST_OF_OBJECTIVES& operator=(const C_LIST_OF_OBJECTIVES&) = delete;

  // Reads the sections "OBJECTIF 1" to "OBJECTIF 10" of the current level's MISSTP.INI;
  // a missing file, a missing section or an unknown type text is skipped in silence.
  void Load();
  // Stores a copy of the objective in the next free slot; its slot, or -1 when full.
  int32_t AddObjective(const S_OBJECTIVE& objective);
  void RemoveObjective(int32_t slot);
  // The walk of the objectives; null when empty or at the end.
  S_OBJECTIVE* GetFirstObjective();
  S_OBJECTIVE* GetNextObjective();
  int32_t GetCount() const { return Objectives.iNb_Slot_Inserted; }

  // The type of an exact text (letter case counts), 9 when none; the race of an exact
  // text, 11 when none.
  static int32_t FindType(const char* text);
  static int32_t FindRace(const char* text);

 private:
  C_SLOTLIST<S_OBJECTIVE> Objectives{NB_OBJECTIVES};
  int32_t iCursor = -1;
};

// The mission's objectives, owned by the mission's world; null outside a mission.
extern C_LIST_OF_OBJECTIVES* lpListOfObjectives;

// `list` becomes the list lpListOfObjectives names, read from the level.
void C_LIST_OF_OBJECTIVES_InitPack(C_LIST_OF_OBJECTIVES& list);
void C_LIST_OF_OBJECTIVES_ClosePack();
S_OBJECTIVE* GetFirstObjective();
S_OBJECTIVE* GetNextObjective();
