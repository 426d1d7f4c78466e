// The observer of a colony's anthill: at fixed periods it checks the stocks, the
// rooms under construction, the eggs in progress and the state of the rooms and posts
// the AI events that say where the need is; it ranks the level's food and material
// zones for the camp and counts the zones the camp works in and the enemies inside.
#pragma once
#include <cstdint>
#include <string>

#include "ai/ResourceZones.h"

class C_FILE_CHUNKED;

enum {
  AI_EVENT_QUEEN_IS_UNHAPPY_FOOD = 0x40001,
  AI_EVENT_QUEEN_IS_UNHAPPY_ROOM = 0x40002,
  AI_EVENT_QUEEN_STOPPED_LAYING = 0x40003,
  AI_EVENT_FOOD_LOW = 0x40009,
  AI_EVENT_MATERIALS_LOW = 0x4000a,
  AI_EVENT_NEED_MAINTENANCE = 0x4000b,
  AI_EVENT_ROOM_TO_BUILD = 0x4000c,
  AI_EVENT_EGGS_TOBE_CARED = 0x4000d,
  AI_EVENT_FOOD_PLENTIFUL = 0x40013,
  AI_EVENT_MATERIALS_PLENTIFUL = 0x40014,
  AI_EVENT_FOOD_ZONE_EMPTY = 0x40024,
  AI_EVENT_MATERIAL_ZONE_EMPTY = 0x40028,
  AI_EVENT_ROOMS_GOOD = 0x4002a,
};

// The level's "AH_IA.INI".
std::string AhIaIniPath();

class C_AH_IA_OBSERVATOR {
 public:
  enum { MAX_RANKED_ZONES = 512 };
  struct S_RANKED_ZONE {
    int32_t zone;
    float score;
    // The camp's worker groups sent there to harvest since the ranking was made.
    int32_t nbSent = 0;
  };

  // Reads the periods and thresholds of the level's "AH_IA.INI".
  explicit C_AH_IA_OBSERVATOR(int32_t camp);
  ~C_AH_IA_OBSERVATOR();
  C_AH_IA_OBSERVATOR(const C_AH_IA_OBSERVATOR&) = delete;
  C_AH_IA_OBSERVATOR& operator=(const C_AH_IA_OBSERVATOR&) = delete;

  void Reset();
  // The food and material zones by decreasing score; equal scores in zone-list order.
  void RankResourceZones();
  // The camps' update, every 400 ms outside network games.
  void Update(int ms);

  void OnEnemyEnterAnthill(int32_t group);
  void OnEnemyLeaveAnthill(int32_t group);
  int32_t GetNbEnemiesInAnthill() const { return iNbEnemiesInAnthill; }
  void SetNbFoodZones(int32_t n) { iNbFoodZones = n; }
  void SetNbMaterialZones(int32_t n) { iNbMaterialZones = n; }
  int32_t GetAlliedControlledZones() const;

  // The observer's record in a saved game: its settings and clocks (100 bytes), the
  // ranking's tables (6152 bytes) and the ranked zones' slots. A load takes the
  // settings and clocks back and ranks the zones afresh.
  static int C_AH_IA_OBSERVATOR__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  int32_t iCamp;
  uint8_t bComputer = 0;
  int32_t TimeToCheckFood = 1000, TimeToCheckMaterial = 1000, TimeToCheckBuildingRoom = 1000, TimeToCheckEggs = 1000,
          TimeToCheckEfficiencyOfRooms = 1000, TimeToResetPreferences = 600000;
  int32_t dtFood = 0, dtMaterial = 0, dtBuildingRoom = 0, dtEggs = 0, dtEfficiency = 0, dtReset = 0;
  int32_t MinOfMaterial = 10, MinOfFood = 10, MinEfficiency = 50;
  float CoefDistance = 1.0f, CoefRichesse = 1.0f;
  int32_t iNbEnemiesInAnthill = 0;
  int32_t iNbFoodZones = 0, iNbMaterialZones = 0;
  int32_t iNbRankedZones = 0;
  S_RANKED_ZONE RankedZones[MAX_RANKED_ZONES] = {};

 private:
  void Post(int32_t event) const;
};

// Posts an AI event {event, camp} on the event bus.
void SendAIEvent(int32_t event, int32_t camp);
