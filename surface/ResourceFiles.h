// The readers of the resource files: the catalogue of resource types
// (".\INI\RESOURCES.BIN"), the fall paths (".HLX") and a level's zones file
// ("ZONES.FRS"). Each reads bytes already in memory and checks every count against
// the bytes that hold it, so that a short or forged file costs nothing.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum { NB_RESOURCE_TYPES = 88, NB_WILD_TYPES = 110, RESOURCE_NAME_LENGTH = 32 };

// One record of the catalogue: type i is record i.
struct S_RESOURCE_RECORD {
  int8_t MaterialValue = 0;  // of one point
  int8_t FoodValue = 0;
  int32_t Points = 0;  // per item
  int32_t GrowthPeriod = 0;
  int32_t RotPeriod = 0;
  int32_t ExtraStages = 0;  // 0 to 3 in a sound file
  char Models[4][RESOURCE_NAME_LENGTH] = {};
};

// The catalogue's records: at most 88 and at most what the bytes hold. A header that
// is missing gives none. `problem` (when given) receives what was cut, empty otherwise.
std::vector<S_RESOURCE_RECORD> ReadResourceRecords(std::span<const uint8_t> bytes, std::string* problem = nullptr);
// Reads ".\INI\RESOURCES.BIN"; a missing file gives no record. What was wrong with
// the file is written to the log, naming it.
std::vector<S_RESOURCE_RECORD> LoadResourceRecords();

// One point of a fall path: the offset from the start and the turn there.
struct S_HELIX_POINT {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float Rows[3][3] = {};
};

// The points of a fall path; empty (refused) for a file without points, or whose
// count is negative or larger than what the bytes hold.
std::vector<S_HELIX_POINT> ReadHelixPoints(std::span<const uint8_t> bytes, std::string* problem = nullptr);

enum { ZONE_MATERIAL = 1, ZONE_FOOD = 2, ZONE_PREDATOR = 4, ZONE_PREY = 8 };

// One record of a zones file: the common fields, then those of its type.
struct S_ZONE_RECORD {
  int32_t Type = 0;
  int32_t Id = 0;
  float X1 = 0.0f, Y1 = 0.0f, X2 = 0.0f, Y2 = 0.0f;
  int32_t Quantity = 0;
  int32_t Value = 0;                        // food and material
  uint8_t Allowed[NB_RESOURCE_TYPES] = {};  // food and material
  uint8_t Flags[NB_WILD_TYPES] = {};        // prey and predator
  int32_t ResourceZones[16] = {};           // prey
};

// The records of a zones file. False with the reason in `problem` for a file that
// does not start with "RESS", whose count is negative or larger than the bytes can
// hold, that ends inside a record, or that holds a record of an unknown type or with a
// corner that is not a finite number.
bool ReadZoneRecords(std::span<const uint8_t> bytes, std::vector<S_ZONE_RECORD>& records, std::string& problem);
