// The work priorities of a computer camp: the AI events raise weighted priorities,
// and the anthill's work preferences are put in the order of those priorities, some
// of them barred while the camp needs its workers elsewhere. The AI receiver hears
// the events and raises the priorities of the computer camps.
#pragma once
#include <cstdint>

class C_ARMY_MANAGER;
class C_FILE_CHUNKED;

class C_AH_IA_Preferences_Manager {
 public:
  enum { NB_PREFERENCES = 6 };
  // The anthill's work preferences.
  enum { PREF_FOOD = 1, PREF_MATERIAL = 2, PREF_EGGS = 3, PREF_MAINTENANCE = 4, PREF_BUILDING = 5 };

  explicit C_AH_IA_Preferences_Manager(int32_t camp);
  ~C_AH_IA_Preferences_Manager();
  C_AH_IA_Preferences_Manager(const C_AH_IA_Preferences_Manager&) = delete;
  C_AH_IA_Preferences_Manager& operator=(const C_AH_IA_Preferences_Manager&) = delete;

  void Reset();
  void AddPriority(int32_t i, int32_t weight);
  void SetFlag(int32_t i);
  // Orders the anthill's work preferences by the priorities.
  void Apply();

  // The six priorities and the camp in a saved game; the flags stay as they are. A
  // save of another camp fails the load.
  static int C_AH_IA_Preferences_Manager__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  int32_t TabPreference[2 * NB_PREFERENCES] = {};  // the priorities, then the flags
  int32_t Camp;
  // What the last Apply gave: each preference's emplacement and whether it is allowed.
  int32_t Emplacement[NB_PREFERENCES] = {};
  uint8_t Allowed[NB_PREFERENCES] = {};
};

// The work preferences of the camp's anthill take a preference at an emplacement,
// allowed or not; nothing for a camp without an anthill.
void SetPreferenceAtEmplacement(int32_t camp, int32_t preference, int32_t emplacement, bool allowed);

class C_AH_IA_RECEIVER {
 public:
  enum { NB_WEIGHTS = 11 };
  enum {
    W_QUEEN_IS_UNHAPPY_FOOD,
    W_QUEEN_IS_UNHAPPY_ROOM,
    W_QUEEN_STOPPED_LAYING,
    W_QUEEN_RESTARTS_LAYING,
    W_STOCKS_ROTTING_FAST,
    W_STOCKS_FULL,
    W_FOOD_LOW,
    W_MATERIALS_LOW,
    W_NEED_MAINTENANCE,
    W_ROOM_TO_BUILD,
    W_EGGS_TOBE_CARED,
  };
  static const char* const WeightKeys[NB_WEIGHTS];

  // Reads the weights of the level's "AH_IA.INI" and subscribes to the AI and anthill
  // events.
  C_AH_IA_RECEIVER();
  ~C_AH_IA_RECEIVER();
  C_AH_IA_RECEIVER(const C_AH_IA_RECEIVER&) = delete;
  C_AH_IA_RECEIVER& operator=(const C_AH_IA_RECEIVER&) = delete;

  void OnEvent(int32_t event, int32_t camp);

  int32_t Weights[NB_WEIGHTS];
  struct S_RECEIVER* lpReceiver = nullptr;
};

extern C_AH_IA_RECEIVER* lpAIReceiver;
void C_AH_IA_RECEIVER__InitPack();
void C_AH_IA_RECEIVER__ClosePack();
