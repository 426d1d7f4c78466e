/*
 * Converts an observer to and from a fixed binary record: a 100-byte head, 6152 bytes of tables,
 * then one 4-byte zone slot per ranked zone. Saving fills two byte images and sends them through
 * Scratch. Loading reads the whole record into local storage and checks it before touching the
 * observer, so a failed read or a refused value leaves the object as it was. Only then are the
 * settings written, the zones ranked again and the saved table laid over the result.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ai/Observator.h"
#include "ai/ResourceZones.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"

namespace {

// TABLES_AT is the base that the table offsets below are counted from, so 2156 means byte 4 of the
// image. The three tables start at 2160, 4208 and 6256, each 512 * 4 = 2048 bytes long, and end at
// 8304 = 2152 + 6152. Changing MAX_RANKED_ZONES would make them overlap or leave gaps.
enum { HEAD = 100, TABLES = 6152, TABLES_AT = 2152, MAX_ZONES = C_AH_IA_OBSERVATOR::MAX_RANKED_ZONES };

// Writes the low byte first whatever the host's byte order: 0x12345678 becomes 78 56 34 12. The
// caller must keep at + 4 within the image, as nothing checks it here.
void Put(std::vector<uint8_t>& image, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) image[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get(const std::vector<uint8_t>& image, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(image[at + static_cast<size_t>(i)]) << (8 * i);
  return v;
}
uint32_t Bits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}
// Any bit pattern is accepted, NaN and infinity included, which is why the load tests the results
// with isfinite.
float Float(uint32_t v) {
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

// The settings and clocks at their places in the record's first 100 bytes.
struct S_FIELD {
  size_t at;
  int32_t C_AH_IA_OBSERVATOR::*field;
};
// Saving and loading both walk this table, so a field's offset cannot differ between them. A new
// entry must also keep clear of 4, 8, 80, 84 and 88, which are written by hand.
const S_FIELD kFields[] = {{12, &C_AH_IA_OBSERVATOR::TimeToCheckFood},
                           {16, &C_AH_IA_OBSERVATOR::MinOfMaterial},
                           {20, &C_AH_IA_OBSERVATOR::MinOfFood},
                           {24, &C_AH_IA_OBSERVATOR::MinEfficiency},
                           {32, &C_AH_IA_OBSERVATOR::dtFood},
                           {36, &C_AH_IA_OBSERVATOR::TimeToResetPreferences},
                           {40, &C_AH_IA_OBSERVATOR::dtReset},
                           {44, &C_AH_IA_OBSERVATOR::TimeToCheckBuildingRoom},
                           {48, &C_AH_IA_OBSERVATOR::dtBuildingRoom},
                           {52, &C_AH_IA_OBSERVATOR::dtEggs},
                           {56, &C_AH_IA_OBSERVATOR::TimeToCheckEggs},
                           {60, &C_AH_IA_OBSERVATOR::dtMaterial},
                           {64, &C_AH_IA_OBSERVATOR::TimeToCheckMaterial},
                           {68, &C_AH_IA_OBSERVATOR::dtEfficiency},
                           {72, &C_AH_IA_OBSERVATOR::TimeToCheckEfficiencyOfRooms}};

}  // namespace

// Returns the byte count when saving, but 0 from every load, successful or not; a failure shows
// through the stream's state or Refuse.
int C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* o = static_cast<C_AH_IA_OBSERVATOR*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  std::vector<uint8_t> head(HEAD, 0), tables(TABLES, 0);
  if (s.IsSaving()) {
    // The clamp keeps the entry loops within RankedZones and gives a count that the load will
    // accept.
    const int32_t n = o->iNbRankedZones < 0 ? 0 : o->iNbRankedZones > MAX_ZONES ? MAX_ZONES : o->iNbRankedZones;
    Put(head, 4, static_cast<uint32_t>(o->iCamp));
    // Written only: a load keeps the value the object already has.
    Put(head, 8, o->bComputer ? 1u : 0u);
    for (const S_FIELD& f : kFields) Put(head, f.at, static_cast<uint32_t>(o->*f.field));
    Put(head, 80, 30000u);
    Put(head, 84, Bits(o->CoefDistance));
    Put(head, 88, Bits(o->CoefRichesse));
    Put(tables, 2156 - TABLES_AT, static_cast<uint32_t>(n));
    // All 512 entries are filled so that the record's size does not depend on n. For i = 2, k is 8
    // and the score lands at byte 16 of the image.
    for (int32_t i = 0; i < MAX_ZONES; ++i) {
      const size_t k = static_cast<size_t>(i) * 4;
      Put(tables, 2160 - TABLES_AT + k, Bits(i < n ? o->RankedZones[i].score : 0.0f));
      // The groups sent to each zone since it was ranked (zeros in older saves).
      Put(tables, 4208 - TABLES_AT + k, static_cast<uint32_t>(i < n ? o->RankedZones[i].nbSent : 0));
      // The load ignores this table; the zone slots follow the images instead.
      Put(tables, 6256 - TABLES_AT + k, 0xFFFFFFFFu);
    }
    int bytes = s.Scratch(head.data(), HEAD);
    bytes += s.Scratch(tables.data(), TABLES);
    for (int32_t i = 0; i < n; ++i) {
      int32_t slot = o->RankedZones[i].zone;
      bytes += s.Scratch(&slot, 4);
    }
    return bytes;
  }
  s.Scratch(head.data(), HEAD);
  s.Scratch(tables.data(), TABLES);
  // The images must be complete before the count and the weights are decoded from them.
  if (stream->Failed()) return 0;
  const int32_t camp = static_cast<int32_t>(Get(head, 4));
  const int32_t n = static_cast<int32_t>(Get(tables, 2156 - TABLES_AT));
  const float distance = Float(Get(head, 84)), richness = Float(Get(head, 88));
  std::string bad;
  // The count has to be checked before it sizes the vector below, where a negative one would
  // become a huge size.
  if (camp != o->iCamp)
    bad = "le camp " + std::to_string(camp);
  else if (n < 0 || n > MAX_ZONES)
    bad = std::to_string(n) + " zones classees";
  else if (!std::isfinite(distance) || !std::isfinite(richness))
    bad = "les coefficients";
  if (!bad.empty()) {
    s.Refuse("Probleme: observateur invalide: " + bad + "\n");
    return 0;
  }
  // The ranking comes back as it was saved, with the groups sent to each zone: the
  // camp's workers go on where the saved game sent them. A ranking made again would
  // count no group sent, and would rank the zones as they stand now.
  std::vector<S_RANKED_ZONE> ranked(static_cast<size_t>(n));
  // Stops at the first failed read; the check after the loop then drops the partial ranking.
  for (int32_t i = 0; i < n && !stream->Failed(); ++i) {
    const size_t k = static_cast<size_t>(i) * 4;
    S_RANKED_ZONE& entry = ranked[static_cast<size_t>(i)];
    s.Scratch(&entry.zone, 4);
    entry.score = Float(Get(tables, 2160 - TABLES_AT + k));
    entry.nbSent = static_cast<int32_t>(Get(tables, 4208 - TABLES_AT + k));
  }
  if (stream->Failed()) return 0;
  for (const S_RANKED_ZONE& entry : ranked) {
    S_AI_RESOURCE_ZONE zone;
    // The range test comes first, so GetResourceZone is asked only about slots that exist.
    if (entry.zone < 0 || entry.zone >= GetNbResourceZoneSlots() || !GetResourceZone(entry.zone, &zone))
      bad = "la zone classee " + std::to_string(entry.zone);
    else if (!std::isfinite(entry.score))
      bad = "le score d'une zone classee";
    else if (entry.nbSent < 0)
      bad = std::to_string(entry.nbSent) + " groupes envoyes";
    if (!bad.empty()) {
      s.Refuse("Probleme: observateur invalide: " + bad + "\n");
      return 0;
    }
  }
  for (const S_FIELD& f : kFields) {
    // Remember must come before the assignment, while the field still holds its old value.
    s.Remember(&(o->*f.field), 4);
    o->*f.field = static_cast<int32_t>(Get(head, f.at));
  }
  s.Remember(&o->CoefDistance, 4);
  s.Remember(&o->CoefRichesse, 4);
  o->CoefDistance = distance;
  o->CoefRichesse = richness;
  // The ranking also tells the zones which camps exploit them and counts the camp's
  // own; its table is then the saved one.
  o->RankResourceZones();
  // Replaces the fresh ranking, whose nbSent are all 0. Entries from n on may still hold fresh
  // data, so readers must stop at iNbRankedZones.
  o->iNbRankedZones = n;
  for (int32_t i = 0; i < n; ++i) o->RankedZones[i] = ranked[static_cast<size_t>(i)];
  return 0;
}
