// The room-type database of a race: one record per room code that the race's file
// defines, with the floor grids of its ".DTA" file, and the race-wide values of the
// egg, hatching, queen, beetle, gnat, greenfly and stock rooms.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "anthill/RoomFeatures.h"
#include "core/MultiClassList.h"

class C_AH_ROOM_TYPES {
 public:
  enum { NB_ROOM_CODES = 16, NB_RACES = 8 };
  enum { NB_OEU1_CENTRES = 4, NB_OEU2_CENTRES = 7, NB_ECL1_POINTS = 12, NB_ECL2_POINTS = 20 };
  // The room codes in their fixed order (index = code).
  static const char* const RoomCodes[NB_ROOM_CODES];
  // The floor file of each race, ".\DTA\ANTHILL_<race>.DTA".
  static const char* const GroundFiles[NB_RACES];

  C_AH_ROOM_TYPES();
  ~C_AH_ROOM_TYPES() { Destroy(); }
  C_AH_ROOM_TYPES(const C_AH_ROOM_TYPES&) = delete;
  C_AH_ROOM_TYPES& operator=(const C_AH_ROOM_TYPES&) = delete;

  // Builds the race's database from its room-type file and floor file. A floor file
  // that is missing or damaged is reported, naming it, and the records it cannot give
  // a floor have none: their rooms stand, without ground to walk on.
  void Load(int32_t tminAH, int32_t tmaxAH, float coefMycDegAH, const char* iniName, int32_t race);
  void Destroy();

  // The floor grids of a floor file's bytes, entry i to the i-th record of
  // `records`: the number of records given a floor. Every fault (the file too short
  // for its header or its offsets, an entry outside the file, cell counts of 0 or
  // over 128) is described in `problem`, and the records it concerns keep no floor.
  static int32_t ReadGrids(std::span<const uint8_t> bytes, C_AH_ROOM_FEATURES* const* records, int32_t count,
                           std::string* problem);

  bool HasCode(int32_t code) const { return GetFeatures(code) != nullptr; }
  // The record of a code, null for a code the race's file lacks.
  C_AH_ROOM_FEATURES* GetFeatures(int32_t code) const {
    return code >= 0 && code < NB_ROOM_CODES ? static_cast<C_AH_ROOM_FEATURES*>(Records.GetObject(code)) : nullptr;
  }

  int32_t iNbCodes = 0;
  int32_t iRace = -1;
  // The records, slot = code, kind 16.
  C_MULTICLASSLIST Records;
  float OEU1Centres[NB_OEU1_CENTRES][2] = {};
  float OEU2Centres[NB_OEU2_CENTRES][2] = {};
  float ECL1Points[NB_ECL1_POINTS][2] = {};
  float ECL2Points[NB_ECL2_POINTS][2] = {};
  // The queen's room (REI1).
  float QueenFoodForLunch = 0.0f;
  int32_t QueenDtLunch = 0;
  float QueenInitialFood = 0.0f;
  float QueenMaxFoodInRoom = 0.0f;
  float QueenPenaltyPerUnsatisfiedLunch = 0.0f;
  int32_t QueenIsUnhappyThreshold = 0;
  int32_t QueenStopsLayingThreshold = 0;
  // The beetles' room (ELC1).
  float BeetlesInitialFood = 0.0f;
  float BeetlesMaxFoodInRoom = 0.0f;
  int32_t BeetlesHeapnumber = 0;
  int32_t BeetlesTimeStarvingBeforeLeaving = 0;
  int32_t BeetlesDtLeave = 0;
  // The gnats' room (ELM1).
  float GnatsInitialFood = 0.0f;
  float GnatsMaxFoodInRoom = 0.0f;
  int32_t GnatsHeapnumber = 0;
  int32_t GnatsTimeStarvingBeforeLeaving = 0;
  int32_t GnatsDtLeave = 0;
  // The greenflies' room (ELP1).
  int32_t GreenfliesHeapnumber = 0;
  // The stock room (ENT1).
  int32_t StockEfficiencyThresholdAlert = 0;

 private:
  void ReadRaceValues(cIniFile& ini);
  void LoadGrounds(int32_t race, C_AH_ROOM_FEATURES* const* loaded, int32_t count);
};
