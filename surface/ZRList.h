// The zone list: every resource zone of the level, the zones of each map cell, the
// values of the resource types, the coefficients of the current year and the caps on
// the live wild animals.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Sender.h"
#include "surface/ResourceFiles.h"

class cZoneRessource;
class cResourceInstance;
class GroupPreyPredator;
class Insecte;

// Sent by a wild insect when it dies: the record carries the insect.
constexpr int32_t EVENT_WILD_DEATH = 3;
struct S_WILD_DEATH_EVENT : S_EVENEMENTSENT {
  Insecte* lpInsect = nullptr;
};

// The zone a wild group came from, which it keeps; its wander radius follows.
void SetHomeZone(GroupPreyPredator* group, int32_t zone);
int32_t GetHomeZone(const GroupPreyPredator* group);

class cZRList {
 public:
  enum { FREE_SLOTS = 64, CELL_CAPACITY = 64 };

  struct S_TYPE_VALUES {
    int8_t MaterialValue = 0;
    int8_t FoodValue = 0;
    int32_t GrowthPeriod = 0;
    int32_t RotPeriod = 0;
  };

  // Reads ZonesPreyPredator.ini, the type table and THE_ANTHILLS.INI, and listens to
  // the wild animals' deaths.
  cZRList();
  // The same with the type table from records already read (tests).
  explicit cZRList(const std::vector<S_RESOURCE_RECORD>& records);
  ~cZRList();
  cZRList(const cZRList&) = delete;
  cZRList& operator=(const cZRList&) = delete;

  void LoadResourcesTable(const std::vector<S_RESOURCE_RECORD>& records);
  // 0, or -1 when the file is refused (reported in the log, naming it): the level
  // then has no resource zone.
  int32_t LoadZonesFile(const char* path);
  int32_t LoadZonesBytes(std::span<const uint8_t> bytes, const char* path);
  void LoadYearCoefficients();
  void Update(int32_t dt);
  void RenewAllZones();
  void RenewPreyPredatorZones();

  // The food (or material) zones the camp exploits, as their flags say.
  int32_t CountExploitedZones(int32_t camp, int32_t type) const;
  // Every colony observer's counts of the zones its camp exploits, from the zones: a
  // loaded game's zones come with their flags, which their observers did not count.
  void RecountExploitedZones() const;

  int32_t GetIndexFromId(int32_t id) const;
  // The centre of the first zone with that id; (0, 0) for an unknown id.
  void GetZoneCentre(int32_t id, float* x, float* y) const;
  bool PickItemOfZone(int32_t zone, float* x, float* y, int32_t* type, int32_t* points, cResourceInstance** item);
  int32_t FindItemInZone(int32_t zone, const cResourceInstance* item) const;
  int32_t GetNearestZone(float x, float y, uint32_t typeMask) const;
  int32_t CreateFoodZone(float xMin, float yMin, float xMax, float yMax, int32_t slot);
  void AddZoneToCell(int32_t zone, int32_t cell);
  void RemoveZoneFromCell(int32_t zone, int32_t cell);
  // The zones listed in a cell; none for a cell off the grid or without list.
  const std::vector<int32_t>& GetCellZones(int32_t cell) const;
  void ShowCellItems(int32_t cell);
  void HideCellItems(int32_t cell);
  // A wild animal of the zone died: its race code (8 prey, 9 predator) names the
  // kind of zone it must come from.
  void OnAnimalDeath(int32_t zone, int32_t insectType, int32_t race, int32_t killerCamp);

  cZoneRessource* GetZone(int32_t index) const;
  int32_t GetNbSlots() const { return static_cast<int32_t>(lplpResourceList.size()); }
  const S_TYPE_VALUES& GetTypeValues(int32_t type) const;

  S_TYPE_VALUES Types[NB_RESOURCE_TYPES];
  int32_t iMaxMaterialType = 0, iMaxFoodType = 0, iMinMaterialType = 0, iMinFoodType = 0;
  float BuildPointsPerMaterialPoint = 0.0f;
  int32_t iCellSide = 0;
  std::vector<std::vector<int32_t>> CellZones;
  std::vector<cZoneRessource*> lplpResourceList;  // owned; dwResourceListMaxNumber slots

  float PREDATOR_COEFF_POINTS = -1.0f;
  float PREY_COEFF_POINTS = -1.0f;
  float FOOD_COEFF_POINTS = 1.0f;
  float MATERIAL_COEFF_POINTS = 1.0f;
  int32_t PREY_PURIFICATION_THRESHOLD = -1;
  int32_t ZONE_PREY_INCREASE = -1;
  int32_t ZONE_PREY_DECREASE = -1;
  int32_t ZONE_PREY_INCREASE_NOPURGE = -1;
  int32_t PREDATOR_PURIFICATION_THRESHOLD = -1;
  int32_t ZONE_PREDATOR_INCREASE = -1;
  int32_t ZONE_PREDATOR_DECREASE = -1;
  int32_t ZONE_PREDATOR_INCREASE_NOPURGE = -1;

  int32_t Max_Predator = 100;
  int32_t iLivePredators = 0;
  int32_t MaxPrey = 100;
  int32_t iLivePreys = 0;
  uint8_t bActiveRessourceGeneration = 1;
  int32_t iSpawnAccumulator = 0;
  // The frames' time since the spawn steps last ran, which they then receive.
  int32_t iTimeSinceSpawnStep = 0;

 private:
  void ReadWildCaps();
  void Listen();
  void DeleteZones();
  S_RECEIVER* lpReceiver = nullptr;
};

extern cZRList* lpZRList;

// Outside network games: the list is made after the camera, and its zones file read
// after the resources.
void InitPackZRList();
void InitPackZRList2();
void ClosePackZRList();

// The level's zones file, ".\NIVEAUX\<level>\ZONES.FRS" (from the skirmish folder in
// a skirmish).
std::string GetZonesFilePath();
// The text the INI reader takes for the level's year file: MISSTP.INI [LEVEL]
// FILENAME when it is a bare name, else LEVEL.INI, in the level's folder.
std::string GetLevelIniName();
