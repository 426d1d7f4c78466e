// The laying planner of a computer camp: the queen lays a worker while the colony has
// too few workers for its fighters, else the first fighter type whose share of the
// fighting force is below its target. Eggs laid and not yet hatched count as born.
#pragma once
#include <cstdint>

class C_FILE_CHUNKED;
class cIniFile;

class C_AH_IA_EggsManager {
 public:
  enum { NB_PHASES = 4, MAX_FIGHTER_TYPES = 15, NB_RACES = 8 };
  // The worker type and fighter types of each race.
  static const int32_t WorkerTypeOfRace[NB_RACES];
  static const int32_t FighterTypesOfRace[NB_RACES][MAX_FIGHTER_TYPES];
  static const int32_t NbFighterTypesOfRace[NB_RACES];

  explicit C_AH_IA_EggsManager(int32_t camp);
  ~C_AH_IA_EggsManager();
  C_AH_IA_EggsManager(const C_AH_IA_EggsManager&) = delete;
  C_AH_IA_EggsManager& operator=(const C_AH_IA_EggsManager&) = delete;

  // The ratios of section [Ponte] of the camp's AI file.
  void LoadIni(cIniFile& ini);
  void InitRaceTypes();
  // The insect type the queen lays next, -1 for none.
  int32_t ChooseTypeToLay();
  // One more egg of the type chosen last.
  void CountLaid();
  // n eggs of a type have hatched.
  void RemoveLaid(int32_t insectType, int32_t n);

  // The planner in a saved game: ratios, fighter shares and types, and the eggs laid
  // and not yet hatched. A load fails on another camp, a race, fighter type or
  // insect class outside its table, or a ratio that is no number.
  static int C_AH_IA_EggsManager__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  int32_t iCamp;
  int32_t CurrentRace = -1;
  float NbWorkerForOneFighter[NB_PHASES] = {1.0f, 1.0f, 1.0f, 2.0f};
  int32_t iPhase = 0;
  float Fighter[MAX_FIGHTER_TYPES] = {};
  int32_t TypeOfFighters[MAX_FIGHTER_TYPES] = {};
  int32_t LastTypeFightersPondus = -1;
  int32_t NbTypeOfFighters = 0;
  int32_t NbWorkerPondus = 0;
  int32_t NbFighterPondus[MAX_FIGHTER_TYPES] = {};
};
