// The camps: the sides of a game. A camp id alone says what kind of side it is:
// 0..7 human players and 8..15 computer players (civilized camps, one ant race each,
// with an anthill), 16..48 predators and 49..255 prey (uncivilized camps, one per
// insect class). The camps manager creates them, answers the alliance question,
// keeps the anthill sites the level offers and maps races to their file codes.
#pragma once
#include <cstdint>
#include <vector>

#include "core/MultiClassList.h"
#include "core/Random.h"
#include "core/SlotList.h"

class C_FILE_CHUNKED;
class GroupPreyPredator;
class C_CAMP_CIVILIZED;

enum {
  NB_CAMPS = 256,
  NB_CIVILIZED_CAMPS = 16,  // ids below 16 are civilized
  MAX_CIVILIZED_CAMPS = 8,
  NB_RACES = 8,
  NB_WILD_CAMP_GROUPS = 128,
};

// Camp kinds (iCampType).
enum { CAMP_HUMAN = 0, CAMP_COMPUTER = 1, CAMP_PREDATORS = 2, CAMP_PREY = 3 };

// Kinds of the camps in the manager's table.
enum { MULTICLASS_CAMP_CIVILIZED = 14, MULTICLASS_CAMP_UNCIVILIZED = 15 };

// What a camp is made with: its id, kind and race (an insect class for a wild camp).
struct S_CAMP_INIT {
  int32_t id;
  int32_t kind;
  int32_t race;
};

class C_CAMP {
 public:
  virtual ~C_CAMP() = default;
  virtual bool IsAllied(int32_t camp) = 0;
  virtual void SetAllied(int32_t camp) = 0;
  virtual void BreakAlliance(int32_t camp) = 0;

  // The camp's decisions are taken on this machine.
  bool IsManagedLocally() const;

  // The id, kind and race in a saved game.
  static int C_CAMP__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  int32_t iCamp = 0;
  int32_t iCampType = 0;
  int32_t iRace = 0;
  // The network player whose machine runs the camp; 0 outside network games.
  int32_t iManagingPlayer = 0;
};

class C_CAMP_UNCIVILIZED : public C_CAMP {
 public:
  C_CAMP_UNCIVILIZED() = default;
  ~C_CAMP_UNCIVILIZED() override;
  C_CAMP_UNCIVILIZED(const C_CAMP_UNCIVILIZED&) = delete;
  C_CAMP_UNCIVILIZED& operator=(const C_CAMP_UNCIVILIZED&) = delete;

  void Init(const S_CAMP_INIT& init);

  // A wild camp is allied with itself only.
  bool IsAllied(int32_t camp) override { return camp == iCamp; }
  void SetAllied(int32_t) override {}
  void BreakAlliance(int32_t) override {}

  // Files the group in a free slot, which the group records; the new count, or -1
  // (nothing recorded) when the 128 slots are taken.
  int32_t AddGroup(GroupPreyPredator* group);
  // Frees the slot; -1 only returns the count, a slot without a group gives -1.
  int32_t RemoveGroup(int32_t slot);
  GroupPreyPredator* GetGroup(int32_t slot) const;

  // A new empty group list in place of the camp's own.
  void CreateGroupList();
  // The camp part, then its groups by world index. A load fails on an id, kind or
  // insect class that a wild camp cannot have or that differs from the set-up's.
  static int C_CAMP_UNCIVILIZED__SaveLoad(C_FILE_CHUNKED* stream, void* object);
  int32_t GetGroupCount() const { return lpAllGroups ? lpAllGroups->iNb_Slot_Inserted : 0; }

  C_SLOTLIST<GroupPreyPredator*>* lpAllGroups = nullptr;
};

// One anthill site of the level: the entrance number the level marks, its cell and
// the plain block kind under the marker.
struct S_ANTHILL_SITE {
  int32_t key;
  int32_t x;
  int32_t y;
  int32_t type;
};

class C_THE_CAMPS {
 public:
  C_THE_CAMPS();
  ~C_THE_CAMPS();
  C_THE_CAMPS(const C_THE_CAMPS&) = delete;
  C_THE_CAMPS& operator=(const C_THE_CAMPS&) = delete;

  // A new camp of that kind; its id, or -1 when none was made.
  int32_t AddCamp(int32_t kind, int32_t race, int32_t mapX, int32_t mapY, int32_t wantedId, int32_t team);
  C_CAMP* GetCamp(int32_t id) const;
  // Null for an id that holds no civilized camp.
  C_CAMP_CIVILIZED* GetCivilizedCamp(int32_t id) const;
  int32_t GetFirstCampId() const;
  int32_t GetNextCampId(int32_t id) const;
  C_CAMP_UNCIVILIZED* GetUncivilizedCampOfType(int32_t insectClass) const;
  bool IsCampManagedLocally(int32_t id) const;
  class GroupOfWorkers* FindCampWorkerGroupForJob(int32_t camp, int32_t job) const;

  // Whether camp a counts camp b as an ally. Not mutual: a civilized camp decides
  // for itself and for the wild camps it meets.
  bool AreAllied(int32_t a, int32_t b) const;
  void MakeAllies(int32_t a, int32_t b);
  void BreakAlliance(int32_t a, int32_t b);
  // The civilized camp among a and b whose own table holds their alliance (a first),
  // with the other camp; null when neither is civilized.
  C_CAMP* DecidingCamp(int32_t a, int32_t b, int32_t* other);

  void AddAnthillSite(int32_t key, int32_t x, int32_t y, int32_t type);
  static void DecodeAnthillEntranceBlock(int32_t cellKind, int32_t* key, int32_t* type);
  void TakeAnthillSite(int32_t key, int32_t* x, int32_t* y);
  void TakeRandomAnthillSite(int32_t key, int32_t* x, int32_t* y);
  static void WriteAnthillSiteBlock(int32_t x, int32_t y, int32_t key, int32_t type);
  void ClearUnusedSiteBlocks();

  int32_t GetCampRace(int32_t camp) const;
  // The network player whose machine runs a camp made now.
  int32_t DefaultManagingPlayer(int32_t id) const;
  // The slot of the camp in the table, -1 when it is not there.
  int32_t SlotOf(const C_CAMP* camp) const;

  // The camps in a saved game: the last ids given, every camp by its id, the wild
  // camp of each insect class and the anthill sites not taken. A counter, camp, type
  // table entry or site that the game cannot hold fails the load. Read with no
  // manager (no mission stands), the camps are passed over.
  static int C_THE_CAMPS__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  C_SELFRANDOM Random;
  C_MULTICLASSLIST* m_lpmclList = nullptr;
  int32_t LastHuman = -1;
  int32_t LastAI = 7;
  int32_t LastPredator = 15;
  int32_t LastPrey = 48;
  int32_t NbInsertedPlayers = 0;
  int32_t* CorrespondTableBetweenTypeAndCampForUncivilized = nullptr;
  std::vector<S_ANTHILL_SITE> AnthillSites;
};

extern C_THE_CAMPS* lpTheCamps;

// The civilized camp of that number; null without the camps or for any other camp.
C_CAMP_CIVILIZED* CivilizedCamp(int32_t camp);

// The local player's camp.
extern int32_t CampJoueur;
// The level grid the camps' sites lie on, null before the terrain.
class Niveau;
Niveau* SiteGrid();
// A cell of that grid (without one, of the largest grid a level has): where a saved
// camp's site or anthill may lie.
bool IsSiteCell(int32_t x, int32_t y);
// A race of the race tables (0-7; 8 and 9 are the wild animals).
constexpr bool IsRace(int32_t race) { return race >= 0 && race < 8; }
// The kind of a camp: human, computer, predators, prey; -1 for no camp.
int32_t CampTypeOf(int32_t camp);

// Creates the manager into lpTheCamps (null when memory fails) and returns it.
C_THE_CAMPS* C_THE_CAMPS_InitPack();
void C_THE_CAMPS_ClosePack();

// The alliance question wherever the camps manager may not exist yet.
inline bool CampsAllied(int32_t a, int32_t b) { return lpTheCamps ? lpTheCamps->AreAllied(a, b) : a == b; }

// Race codes: the five letters that race-specific file names carry.
void GetRaceCode(int32_t race, char* text);
// The upper-cased text (up to 255 characters) contains one of the eight codes.
bool ContainsRaceCode(const char* text);
bool IsFlyingRace(int32_t race);
// Overwrites the first "RACES" of the text with the race's code; its position, or
// null when the text holds none.
char* ReplaceRacesByRaceCode(char* text, int32_t race);
char* ReplaceRacesByCampRaceCode(char* text, int32_t camp);
// The race's room-type file name; null for a value that is no race.
const char* GetRoomTypesIniName(int32_t race);
