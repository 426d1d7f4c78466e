/*
 * Turns the raw bytes of three little binary formats into vectors of records. All share a 16-byte
 * header with the record count at offset 4, and each reader weighs that count against the bytes
 * present before sizing its vector. They differ in strictness: the catalogue is cut to what can be
 * read, while fall paths and zones are refused whole. Only the catalogue has a loader here, which
 * opens the file and logs the problem text.
 */
#include "surface/ResourceFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/Erreur.h"
#include "core/File.h"
#include "platform/ByteStream.h"

namespace {

constexpr size_t HEADER_BYTES = 16;
constexpr size_t RESOURCE_RECORD_BYTES = 152;
constexpr size_t HELIX_POINT_BYTES = 48;

void Say(std::string* problem, const std::string& text) {
  if (problem) *problem = text;
}

// The count at offset 4 of a 16-byte header, or -1 without a whole header.
int64_t HeaderCount(std::span<const uint8_t> bytes) {
  // Callers subtract HEADER_BYTES from an unsigned size, so this refusal of short input must come
  // before they do. A stored negative count also comes back negative.
  if (bytes.size() < HEADER_BYTES) return -1;
  return static_cast<int32_t>(ByteReader::Load32(bytes.data() + 4));
}

}  // namespace

std::vector<S_RESOURCE_RECORD> ReadResourceRecords(std::span<const uint8_t> bytes, std::string* problem) {
  Say(problem, "");
  std::vector<S_RESOURCE_RECORD> records;
  const int64_t count = HeaderCount(bytes);
  if (count < 0) {
    Say(problem, bytes.size() < HEADER_BYTES ? "no header" : "a negative record count");
    return records;
  }
  // Whole records only: 400 bytes hold (400 - 16) / 152 = 2, and the 80 left over are ignored.
  const int64_t held = static_cast<int64_t>((bytes.size() - HEADER_BYTES) / RESOURCE_RECORD_BYTES);
  const int64_t n = std::min({count, held, int64_t{NB_RESOURCE_TYPES}});
  // A file holding 90 records with a count of 90 yields 88 and this message; the records read are
  // still returned.
  if (n < count) Say(problem, "a count of " + std::to_string(count) + " records, " + std::to_string(n) + " read");
  ByteReader in(bytes.subspan(HEADER_BYTES), "RESOURCES.BIN");
  records.resize(static_cast<size_t>(n));
  for (S_RESOURCE_RECORD& r : records) {
    r.MaterialValue = in.I8();
    // Each value takes four bytes in the file but only the first is kept; without the skips every
    // later field would shift.
    in.Skip(3);
    r.FoodValue = in.I8();
    in.Skip(3);
    r.Points = in.I32();
    r.GrowthPeriod = in.I32();
    r.RotPeriod = in.I32();
    r.ExtraStages = in.I32();
    // A name that fills its field is cut so that it still ends inside it.
    for (auto& name : r.Models) {
      in.Bytes(name, RESOURCE_NAME_LENGTH);
      name[RESOURCE_NAME_LENGTH - 1] = 0;
    }
  }
  return records;
}

std::vector<S_RESOURCE_RECORD> LoadResourceRecords() {
  const char* path = ".\\INI\\RESOURCES.BIN";
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!ReadWholeFile(path, &data, &size)) {
    WriteLog((std::string(path) + " is missing: no resource type\n").c_str());
    return {};
  }
  // Takes ownership before parsing, so the buffer is freed on every way out; the records hold
  // copies, not pointers into it.
  std::unique_ptr<BYTE[]> owned(data);
  std::string problem;
  std::vector<S_RESOURCE_RECORD> records = ReadResourceRecords({data, size}, &problem);
  if (!problem.empty()) WriteLog((std::string(path) + " : " + problem + "\n").c_str());
  return records;
}

std::vector<S_HELIX_POINT> ReadHelixPoints(std::span<const uint8_t> bytes, std::string* problem) {
  Say(problem, "");
  std::vector<S_HELIX_POINT> points;
  const int64_t count = HeaderCount(bytes);
  // Zero is refused here, whereas an empty catalogue passes without a message.
  if (count <= 0) {
    Say(problem, count < 0 ? "no header or a negative point count" : "no point");
    return points;
  }
  // Dividing the size instead of multiplying the count rules out overflow; the cast is sound
  // because count is positive here.
  if (static_cast<uint64_t>(count) > (bytes.size() - HEADER_BYTES) / HELIX_POINT_BYTES) {
    Say(problem, "a count of " + std::to_string(count) + " points that the file does not hold");
    return points;
  }
  ByteReader in(bytes.subspan(HEADER_BYTES), "HLX");
  points.resize(static_cast<size_t>(count));
  for (S_HELIX_POINT& p : points) {
    p.x = in.F32();
    p.y = in.F32();
    p.z = in.F32();
    for (auto& row : p.Rows)
      for (float& v : row) v = in.F32();
  }
  return points;
}

bool ReadZoneRecords(std::span<const uint8_t> bytes, std::vector<S_ZONE_RECORD>& records, std::string& problem) {
  records.clear();
  problem.clear();
  if (bytes.size() < HEADER_BYTES || std::memcmp(bytes.data(), "RESS", 4) != 0) {
    problem = "does not start with \"RESS\"";
    return false;
  }
  const int64_t count = HeaderCount(bytes);
  // The smallest record is 120 bytes: a count the file cannot hold is refused before
  // anything is made for it.
  if (count < 0 || static_cast<uint64_t>(count) > (bytes.size() - HEADER_BYTES) / 120) {
    problem = "a zone count of " + std::to_string(count) + " that the file does not hold";
    return false;
  }
  ByteReader in(bytes.subspan(HEADER_BYTES), "ZONES.FRS");
  // Filled apart from the caller's vector, which stays empty on any failure.
  std::vector<S_ZONE_RECORD> read(static_cast<size_t>(count));
  try {
    for (size_t i = 0; i < read.size(); ++i) {
      S_ZONE_RECORD& r = read[i];
      r.Type = in.I32();
      r.Id = in.I32();
      r.X1 = in.F32();
      r.Y1 = in.F32();
      r.X2 = in.F32();
      r.Y2 = in.F32();
      r.Quantity = in.I32();
      if (!std::isfinite(r.X1) || !std::isfinite(r.Y1) || !std::isfinite(r.X2) || !std::isfinite(r.Y2)) {
        problem = "zone " + std::to_string(i) + " has a corner that is not a number";
        return false;
      }
      // Types match exactly, not as flags: 3 is unknown, not material plus food.
      switch (r.Type) {
        case ZONE_MATERIAL:
        case ZONE_FOOD:
          r.Value = in.I32();
          in.Bytes(r.Allowed, sizeof r.Allowed);
          break;
        case ZONE_PREDATOR:
        case ZONE_PREY:
          in.Bytes(r.Flags, sizeof r.Flags);
          if (r.Type == ZONE_PREY)
            for (int32_t& zone : r.ResourceZones) zone = in.I32();
          break;
        default:
          problem = "zone " + std::to_string(i) + " has the unknown type " + std::to_string(r.Type);
          return false;
      }
    }
  } catch (const ByteStreamError& e) {
    problem = e.what();
    return false;
  }
  records = std::move(read);
  return true;
}
