// Writers of the resource files for the tests: the catalogue, fall paths and zones
// files, field by field, with the fields a test names.
#pragma once
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ByteStream.h"
#include "surface/ResourceFiles.h"

namespace resource_test {

// The count a header gives by default: the number of records written.
constexpr int32_t AS_WRITTEN = INT32_MIN;

// Sixteen bytes: four of magic, the count, then eight zeros. Four bytes are always taken from
// `magic`, so it must point to at least that many; the three-letter magics spell out their zero.
inline std::vector<uint8_t> Header(const char* magic, int32_t count) {
  ByteWriter w;
  w.Bytes(magic, 4);
  w.I32(count);
  w.Zeros(8);
  return w.Take();
}

inline void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

// The two values are single signed bytes, each followed by three nonzero filler bytes, so a reader
// that took four bytes for either would get a wrong number. After the four integers the names
// start at byte 24.
inline std::vector<uint8_t> ResourceRecord(const S_RESOURCE_RECORD& r) {
  ByteWriter w;
  w.I8(r.MaterialValue);
  w.Bytes("\x11\x22\x33", 3);
  w.I8(r.FoodValue);
  w.Bytes("\x44\x55\x66", 3);
  w.I32(r.Points);
  w.I32(r.GrowthPeriod);
  w.I32(r.RotPeriod);
  w.I32(r.ExtraStages);
  for (const auto& name : r.Models) w.Bytes(name, RESOURCE_NAME_LENGTH);
  return w.Take();
}

// A catalogue file of these records, its header claiming `count`.
inline std::vector<uint8_t> ResourcesFile(const std::vector<S_RESOURCE_RECORD>& records, int32_t count = AS_WRITTEN) {
  // A count other than AS_WRITTEN changes the header alone: three records claimed as 1000 still
  // take the room of three.
  std::vector<uint8_t> out = Header("RES\0", count != AS_WRITTEN ? count : static_cast<int32_t>(records.size()));
  for (const S_RESOURCE_RECORD& r : records) Append(out, ResourceRecord(r));
  return out;
}

inline S_RESOURCE_RECORD Type(int32_t points, int32_t stages = 0, int8_t food = 1, int8_t material = 0,
                              int32_t growth = 0, int32_t rot = 1000) {
  S_RESOURCE_RECORD r;
  r.Points = points;
  r.ExtraStages = stages;
  r.FoodValue = food;
  r.MaterialValue = material;
  r.GrowthPeriod = growth;
  r.RotPeriod = rot;
  // Every model slot gets the name "NULL", so a test that wants a model overwrites just its slot.
  for (auto& name : r.Models) std::strcpy(name, "NULL");
  return r;
}

// A point is twelve floats, 48 bytes: the position, then the three rows one after another.
inline std::vector<uint8_t> HelixFile(const std::vector<S_HELIX_POINT>& points, int32_t count = AS_WRITTEN) {
  std::vector<uint8_t> out = Header("HLX\0", count != AS_WRITTEN ? count : static_cast<int32_t>(points.size()));
  ByteWriter w;
  for (const S_HELIX_POINT& p : points) {
    w.F32(p.x);
    w.F32(p.y);
    w.F32(p.z);
    for (const auto& row : p.Rows)
      for (float v : row) w.F32(v);
  }
  Append(out, w.Take());
  return out;
}

// All kinds share the first 28 bytes; what follows depends on the type. A type outside the four
// gets no payload, which lets a test write an unknown one.
inline std::vector<uint8_t> ZoneRecord(const S_ZONE_RECORD& r) {
  ByteWriter w;
  w.I32(r.Type);
  w.I32(r.Id);
  w.F32(r.X1);
  w.F32(r.Y1);
  w.F32(r.X2);
  w.F32(r.Y2);
  w.I32(r.Quantity);
  if (r.Type == ZONE_FOOD || r.Type == ZONE_MATERIAL) {
    w.I32(r.Value);
    w.Bytes(r.Allowed, sizeof r.Allowed);
  } else if (r.Type == ZONE_PREDATOR || r.Type == ZONE_PREY) {
    w.Bytes(r.Flags, sizeof r.Flags);
    if (r.Type == ZONE_PREY)
      for (int32_t z : r.ResourceZones) w.I32(z);
  }
  return w.Take();
}

inline std::vector<uint8_t> ZonesFile(const std::vector<S_ZONE_RECORD>& zones, int32_t count = AS_WRITTEN) {
  std::vector<uint8_t> out = Header("RESS", count != AS_WRITTEN ? count : static_cast<int32_t>(zones.size()));
  for (const S_ZONE_RECORD& z : zones) Append(out, ZoneRecord(z));
  return out;
}

inline S_ZONE_RECORD Zone(int32_t type, int32_t id, float x1, float y1, float x2, float y2, int32_t quantity,
                          std::vector<int> allowed = {0}) {
  S_ZONE_RECORD r;
  r.Type = type;
  r.Id = id;
  r.X1 = x1, r.Y1 = y1, r.X2 = x2, r.Y2 = y2;
  r.Quantity = quantity;
  // `allowed` lists indices, not flags: {3, 87} sets entries 3 and 87 to 1. Each must lie within
  // the array.
  for (int t : allowed) r.Allowed[t] = 1;
  return r;
}

}  // namespace resource_test
