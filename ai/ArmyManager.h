// The military planner of a computer camp: its war configuration from the camp's AI
// file, its aggressivity, the launch chances of the objective kinds by aggressivity
// band, the modifiers learnt from the human player between skirmish games, and the
// moves of its fighter groups between the camp's fighter lists. It owns the camp's
// objectives manager.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class C_ARMY_MANAGER_INITIATIVE;
class C_FILE_CHUNKED;
class cIniFile;
class cTerritoire;
struct S_ARMY_OBJECTIVE;

enum { NB_ATTACK_KINDS = 13, NB_AGGRESSIVITY_BANDS = 10, MAX_ARMY_MANAGERS = 32, MAX_CHOSEN_FIGHTERS = 256 };

// The configuration key of each objective kind.
extern const char AttackKindNames[NB_ATTACK_KINDS][20];

// One cell of the zone map.
struct CASE {
  int32_t IdCase = 0;
  int32_t Danger_See = 0;
  int32_t Danger_See_distance = 0;
  int32_t Danger_Death = 0;
  int32_t Interet = 0;
  int32_t Interet_distance = 0;
  int32_t Id_List_Reaction = -1;
  int32_t Id_List_Initiative = -1;
  int32_t Id_Lieux_Reaction = -1;
  std::vector<int32_t> Groups;
  int32_t TimerRepartition = 0;

  // The saved part of a cell: its number, danger, interest and list fields and its
  // timer (40 bytes); the groups in it are found again by the next update.
  static int CASE__SaveLoad(C_FILE_CHUNKED* stream, void* object);
};

class C_ARMY_MANAGER {
 public:
  enum { WINTER_NONE = 0, WINTER_PREPARING = 1, WINTER_WITHDRAWN = 2 };

  // Reads the configuration and registers the manager (the first 32 of a mission).
  explicit C_ARMY_MANAGER(int32_t camp);
  ~C_ARMY_MANAGER();
  C_ARMY_MANAGER(const C_ARMY_MANAGER&) = delete;
  C_ARMY_MANAGER& operator=(const C_ARMY_MANAGER&) = delete;

  void Init();
  // The camp's AI file: aggressivity, chance weights, modifiers of the player's
  // adaptation file in a skirmish.
  void LoadIni(cIniFile& ini);
  // Reads the adaptation file's 13 modifiers; false, leaving them, when it is
  // missing or not exactly 13 finite values.
  bool ReadIASFile(const char* path);
  void UpdateAggressivity(int ms);
  // The dice of an objective's launch.
  bool LaunchChance(int32_t kind);
  void LearnFromObjective(int32_t kind, int32_t score, int32_t weight);
  void LaunchObjective(S_ARMY_OBJECTIVE* objective);
  void ManageAlert(int ms);
  // The groups that staff an objective (ai/FighterChoice.h): their world ids go to
  // `out` (MAX_CHOSEN_FIGHTERS entries); the number chosen, 0 when the objective
  // cannot be staffed. With a wanted count, up to count x factor groups; else groups
  // until their strength reaches required x factor.
  int32_t ChooseFighters(int32_t* out, float required, int32_t wanted, int32_t x, int32_t y, int32_t kind,
                         int32_t bySpeed, float factor);
  void OnInsectDeath() {}

  // Fighter-list moves, by the group's slot in its source list.
  void EngageGroup(int32_t poolSlot);
  // The group of an engaged slot goes back to the army pool; its new pool slot, -1
  // for a slot of -1.
  int32_t ReleaseGroup(int32_t engagedSlot);
  void ReturnToDefence(int32_t poolSlot);
  // The group of a pool slot leaves the army pool.
  void RemoveFromPool(int32_t poolSlot);

  // The band of the present aggressivity, 0..9.
  int32_t GetBand() const;

  // The values all managers share, then this manager's fields, its map cells and its
  // objectives. A load reads into the cells the level's set-up made; a save of another
  // map, another camp or another number of managers fails the load.
  static int C_ARMY_MANAGER__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  float agressivite = 0.0f;
  int32_t DownAgressiviteDt = 1;
  float coefTemperature = 0.0f, coefReussiteJoueur = 0.0f, coefAgressionJoueur = 0.0f;
  int32_t DtAgressivite = 30000;
  uint32_t dtAgressivite = 0;
  uint32_t dtDownAgressivite = 0;
  uint32_t dtManageAlert = 0;
  int32_t DtManageAlert = 500;
  int32_t ChanceWeights[NB_AGGRESSIVITY_BANDS][NB_ATTACK_KINDS] = {};
  int32_t Modifiers[NB_ATTACK_KINDS] = {};
  int32_t NbGroupeDefense = 3;
  int32_t NbGroupeMax = 20;
  uint32_t dt_courant = 0, dt_courant_action_armee = 0, dt_courant_action_groupe = 0, dt_courant_territoire = 0;
  int32_t CaseCourantX = 0, CaseCourantY = 0, Reaction = 0, Initiative = 0, NbUniteDisponible = 0,
          PuissanceDisponible = 0, PuissanceDisponibleInitiative = 0;
  float AgressionJoueur = 0.0f;
  uint8_t ALERT_DEFENSE_ANTHILL = 0;
  int32_t iWinterState = WINTER_NONE;
  int32_t iWinterThreshold = 600000;
  int32_t PowerEnnemi = 0, OurPower = 0;
  int32_t iNbOwnGroups = 0, iNbEnemyGroups = 0;
  std::unique_ptr<C_ARMY_MANAGER_INITIATIVE> lp_manager_initiative;
  std::vector<CASE> MapCase;
  int32_t Nb_MapCase = 0, Nb_MapCaseXY = 0;
  uint8_t FullUpdateDone = 0;
  int32_t PosSarvekliereX = 0, PosSarvekliereY = 0;
  // Kept for the save format, where they carry the aggressivity clocks.
  int32_t LastDt = 0, PuissanceDisponibleReaction = 0;
  cTerritoire* lpTerritoire = nullptr;
  int32_t Camp;
};

// The module's globals, for the save format.
extern C_ARMY_MANAGER* ArmyManagers[MAX_ARMY_MANAGERS];
extern int32_t NbArmyManager;
extern uint8_t parametrage;
extern uint32_t dt_update_zone_manager, dt_update_action_armee, dt_update_action_groupe;
extern int32_t nb_update;
extern int32_t ArmyCourante, ArmyCouranteReaction, ArmyCouranteActionArmee, ArmyCouranteActionGroupe,
    ArmyCouranteTerritoire, ArmyCouranteInitiative;

// The mission script's success counter (0 to 100; 0 without a script), which a
// campaign's aggressivity follows; the script's module defines it.
int32_t MissionPercentSuccess();

// At every mission start: nothing registered, army.ini to be read again.
void C_ARMY_MANAGER__InitPack();
void C_ARMY_MANAGER__ClosePack();
// Per frame, with the frame's game time: every registered manager's objectives,
// alert and aggressivity.
void C_ARMY_MANAGER__UpdateAll(int ms);
