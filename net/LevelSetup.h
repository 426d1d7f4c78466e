// The set-up of a network game: the level's start points, the options every machine
// plays with, the camps' teams, the optional modules (reinforcement branches, prey and
// predator spawn points, the male timer), the start units of each camp and the test
// that ends the game in victory or defeat for the local player.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "platform/win/Win.h"
#include "surface/NetworkModules.h"

class ByteReader;
class ByteWriter;

// What the set-up asks of each of its optional modules. The modules belong to the
// surface world; the set-up creates them, steps them, packs their state for a
// resynchronisation and reads what the victory test needs.
class C_LEVEL_SETUP_MODULE {
 public:
  virtual ~C_LEVEL_SETUP_MODULE() = default;
  // The class lists of the spawn points, read at the start of the game.
  virtual void LoadIni() {}
  virtual void Update(int elapsed) = 0;
  // The bytes Pack writes and Unpack reads for a game of `camps` camps.
  virtual int PackedSize(int camps) const = 0;
  virtual void Pack(ByteWriter& out, int camps) const = 0;
  virtual void Unpack(ByteReader& in, int camps) = 0;
  // One int per camp (32): the prey budgets of the prey module, the predator scores
  // of the predator module; null for the others.
  virtual int32_t* CampCounters() { return nullptr; }
  // The male timer: whether its units were given, and the world index of the male
  // unit of a camp (-1 none).
  virtual bool UnitsGiven() const { return false; }
  virtual int32_t CampUnit(int32_t) const { return -1; }
};

// The module bits of C_LEVEL_SETUP::iModules.
enum {
  SETUP_REINFORCEMENTS = 1,
  SETUP_PREY_SPAWN = 2,
  SETUP_PREDATOR_SPAWN = 4,
  SETUP_MALE_TIMER = 8,
};

// A section of a start-units file: the model and how many groups of it a camp gets.
struct S_START_UNITS {
  std::string szModel;
  int iCount = 0;
};

struct S_START_POINT {
  int32_t x = 0;  // cells
  int32_t y = 0;
  int32_t iUsed = 0;
  int32_t iCamp = -1;
};

class C_LEVEL_SETUP : public C_SELFRANDOM, public C_LEVEL_SETUP_SERVICES {
 public:
  enum { MAX_START_POINTS = 32, NB_TEAM_KEYS = 8, MAX_CAMPS = 8, NB_CAMP_COUNTERS = 32 };

  // Modules by bit, camps (= players), the start-units set, the predator goal, the
  // male delay (ms) and the eight team keys of the lobby's positions (null: all 0).
  C_LEVEL_SETUP(int modules = 0, int camps = 1, int startUnitsSet = 0, int predatorGoal = 0, int maleDelay = 0,
                const int* teamKeys = nullptr);
  ~C_LEVEL_SETUP();
  C_LEVEL_SETUP(const C_LEVEL_SETUP&) = delete;
  C_LEVEL_SETUP& operator=(const C_LEVEL_SETUP&) = delete;

  // Every machine plays with the same display options: the four are kept, the night
  // effects, plants switch-off and low-detail ground cleared, and the fog of war set
  // from the lobby's shared option (1 = on), which is returned. `deactivatePlants` is
  // the menus' preference, written back by RestoreGameFlags.
  BYTE SaveGameFlags(int sharedFogOfWar, int* deactivatePlants);
  void RestoreGameFlags();

  // A start point of the level (cells); the count, at most 32 are kept.
  int AddStartPoint(int x, int y);
  void ShuffleStartPoints();
  // Camp c and its start units at start point c, for every camp.
  void LoadStartUnits();
  // The start-units file of a camp: "units_for_X_Y.ini" of its start point when the
  // level has one, else "units_begin.ini".
  std::string StartUnitsFile(int camp) const;
  // The groups the file gives, section by section in file order: the "begin<set>" count
  // of each, the princesses only when the reinforcement branches are on.
  std::vector<S_START_UNITS> StartUnitsIn(const std::string& file) const;
  // Camps with the same team key become allies both ways.
  void MakeTeamAlliances();
  // The team key of a camp from the lobby's position keys (empty positions hold -1):
  // that of the camp-th position that holds a player.
  int TeamKeyOfCamp(int camp) const;
  // A group of the model's class for the camp, at (x, y) world units or, when x is 0,
  // at the camp's start point; its world index, or -1.
  int CreateStartUnit(const char* model, int camp, int x, int y) override;
  // Why the game cannot be set up (camps, players, start points), or empty.
  std::string CheckCamps() const;

  // The 50 ms step: the modules, then the victory test when there is an opponent.
  void Update(int elapsed);
  void TestVictory();

  // The state of the modules for a resynchronisation. Unpack takes only a buffer of
  // the size Pack gives for the set-up's camps, else changes nothing and is false.
  int PackedSize() const;
  void Pack(std::vector<uint8_t>& out) const;
  bool Unpack(const uint8_t* buffer, size_t size);

  S_START_POINT StartPoints[MAX_START_POINTS];
  int32_t NbStartPoints = 0;
  BYTE KeptFogOfWar = 0;
  int32_t KeptDeactivatePlants = 0;
  int32_t KeptLowDetailGround = 0;
  BYTE KeptNightEffects = 0;
  int32_t iModules = 0;
  int32_t iNbCamps = 0;
  int32_t iStartUnitsSet = 0;
  int32_t iPredatorGoal = 0;
  int32_t iMaleDelay = 0;
  int32_t TeamKeys[NB_TEAM_KEYS] = {};
  std::unique_ptr<C_LEVEL_SETUP_MODULE> lpReinforcements;
  std::unique_ptr<C_LEVEL_SETUP_MODULE> lpPreySpawn;
  std::unique_ptr<C_LEVEL_SETUP_MODULE> lpPredatorSpawn;
  std::unique_ptr<C_LEVEL_SETUP_MODULE> lpMaleTimer;

 private:
  bool bFlagsSaved = false;
  int* lpDeactivatePlants = nullptr;
};

// Null outside network games.
extern C_LEVEL_SETUP* lpLevelSetup;

// The last step of a network game's start: start points shuffled, the camps and their
// start units made, the spawn lists read, the teams allied. A set-up that does not
// fit the level or the players ends the game on the disconnection page.
void StarGameRezo();
// RestoreGameFlags and deletion of the set-up, when one exists.
void DeleteLevelSetup();

// The messages of the mission start's exchanges (types 12 player-id list, 13 list
// received, 14 level name): true when the type is one of them, whether the message
// was taken or refused. A list that does not name exactly the players of the table,
// a second acknowledgement from one guest, or a level name that is not one network
// level folder of this machine changes nothing.
struct S_NETMESSAGE;
bool HandleLevelSetupMessage(const S_NETMESSAGE& message);
// How long DistributionNumero and ExchangeLevelName wait for the other machines (ms).
extern int32_t iSetupWaitLimitMs;

// The set-up's modules, drawing from the set-up's random stream and making their units
// through it.
std::unique_ptr<C_LEVEL_SETUP_MODULE> CreateReinforcementModule(C_LEVEL_SETUP& setup);
std::unique_ptr<C_LEVEL_SETUP_MODULE> CreatePreySpawnModule(C_LEVEL_SETUP& setup);
std::unique_ptr<C_LEVEL_SETUP_MODULE> CreatePredatorSpawnModule(C_LEVEL_SETUP& setup);
std::unique_ptr<C_LEVEL_SETUP_MODULE> CreateMaleTimerModule(C_LEVEL_SETUP& setup);
