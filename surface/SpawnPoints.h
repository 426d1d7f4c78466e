// Wild animals and males of a network game. The level places prey and predator spawn
// points; each point sends out a group of a class drawn from its size class on a fixed
// period, up to a cap for its module. Every player has a prey budget that feeds the
// groups' hunger. After a set delay every player receives one male. The draws come
// from the set-up's own random stream, so every machine spawns the same.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;
class C_SELFRANDOM;
class GroupeDravonel;
class C_LEVEL_SETUP_SERVICES;

class C_SPAWN_POINTS {
 public:
  enum {
    MAX_POINTS = 32,
    NB_SIZE_CLASSES = 3,
    MAX_NAMES = 20,
    NAME_LENGTH = 80,
    MAX_PLAYERS = 32,
    SECOND_VALUE = 99999999,
  };
  struct S_KIND {
    const char* sections[NB_SIZE_CLASSES];
    int32_t period;  // ms a point waits before it spawns again
    int32_t cap;     // groups the module spawns in all
    int32_t campKind;
    int32_t counter;  // the HUD counter that shows the local player's entry (0 or 1)
  };
  struct S_POINT {
    int32_t x, y;  // map cells
    int32_t sizeClass;
    int32_t timer;  // ms
    int32_t second;
  };

  virtual ~C_SPAWN_POINTS() = default;
  C_SPAWN_POINTS(const C_SPAWN_POINTS&) = delete;
  C_SPAWN_POINTS& operator=(const C_SPAWN_POINTS&) = delete;

  // The new point count; a point past the 32nd or of a size class outside 0..2 is left
  // out.
  int32_t AddPoint(int32_t x, int32_t y, int32_t sizeClass);
  // The class names of Proie_Predateur.ini in the level folder; names past the 20th
  // of a section are left out.
  void LoadIni();
  // The same from a file the caller names (as the INI reader takes it).
  void LoadIniFile(const char* path);
  void Update(int32_t dt);

  // Each point's timer and second value.
  int32_t PackedPointSize() const { return 8 * GetPointCount(); }
  void PackPoint(ByteWriter& out) const;
  // All or nothing: a negative timer throws ByteStreamError and no point changes.
  void UnpackPoint(ByteReader& in);

  int32_t GetPointCount() const { return static_cast<int32_t>(Points.size()); }
  const S_POINT& GetPoint(int32_t i) const { return Points[static_cast<size_t>(i)]; }
  const std::vector<std::string>& GetNames(int32_t sizeClass) const { return Names[sizeClass]; }
  int32_t GetSpawnedCount() const { return iSpawned; }
  int32_t GetCampCount() const { return iCampCount; }
  // The player's entry of the table (0 outside the game's players).
  int32_t GetPlayerValue(int32_t player) const;
  // The whole table, one entry per camp of the set-up (the HUD's counters and the
  // victory test read it; scores are added to it).
  int32_t* GetPlayerValues() { return PlayerValues; }

 protected:
  C_SPAWN_POINTS(const S_KIND& kind, int32_t campCount, int32_t playerValue, C_SELFRANDOM& random);
  bool IsPlayer(int32_t player) const { return player >= 0 && player < iCampCount; }

  const S_KIND& Kind;
  int32_t iCampCount;
  int32_t PlayerValues[MAX_PLAYERS];
  C_SELFRANDOM& Random;

 private:
  void Spawn(const S_POINT& point);

  std::vector<S_POINT> Points;
  std::vector<std::string> Names[NB_SIZE_CLASSES];
  int32_t iSpawned = 0;
};

class C_SPAWN_POINTS_PREY : public C_SPAWN_POINTS {
 public:
  enum { START_BUDGET = 10000 };
  // `campCount` is the set-up's camp count: one budget per camp.
  C_SPAWN_POINTS_PREY(int32_t campCount, C_SELFRANDOM& random);

  // 1 when the player's budget holds n / 2, which is then taken; 0 and no change
  // otherwise (a player outside the game's camps gets nothing).
  int32_t ConsumeBudget(int32_t player, int32_t n);
  int32_t PackedBudgetSize() const { return 4 * iCampCount; }
  void PackBudget(ByteWriter& out) const;
  // A negative budget throws ByteStreamError and no budget changes.
  void UnpackBudget(ByteReader& in);
};

// A hungry group of a network game eats from its camp's prey budget: it is fed its
// hunger when the budget grants that much, else not at all. Without the prey module
// (the hunger option off) it counts as fed.
bool FeedFromPreyBudget(C_SPAWN_POINTS_PREY* prey, GroupeDravonel& group);

class C_SPAWN_POINTS_PREDATOR : public C_SPAWN_POINTS {
 public:
  C_SPAWN_POINTS_PREDATOR(int32_t campCount, int32_t goal, C_SELFRANDOM& random);

  // The predator kills of each camp, against the goal.
  int32_t GetScore(int32_t camp) const { return GetPlayerValue(camp); }
  void AddToScore(int32_t camp, int32_t n);
  int32_t iGoal;
};

class C_MALE_TIMER {
 public:
  enum { PACKED_BYTES = 12 };
  // `players` is the set-up's camp count.
  C_MALE_TIMER(int32_t delay, int32_t players, C_LEVEL_SETUP_SERVICES& setup);

  void Update(int32_t dt);
  void Pack(ByteWriter& out) const;
  // A negative value throws ByteStreamError and nothing changes.
  void Unpack(ByteReader& in);

  // The world index of the camp's male, -1 before it is given or when none was made.
  int32_t GetMaleUnit(int32_t camp) const;
  bool IsDone() const { return bDone != 0; }

  int32_t iAccumulator = 0;
  int32_t iTotal = 0;
  int32_t iDelay;
  uint8_t bDone = 0;
  std::vector<int32_t> MaleUnits;

 private:
  C_LEVEL_SETUP_SERVICES& Setup;
};
