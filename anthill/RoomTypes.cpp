/*
 * Builds the room-type database of one race from two sources: a text file with one section per
 * room code, and a binary floor file chosen by the race index. Load empties the database, creates
 * a record for each code whose section exists, reads the race-wide values, then hands the loaded
 * records to LoadGrounds. Records sit in slots equal to their code, but floors are matched by
 * position among the loaded records, so the order of loading matters. A floor fault is shown in a
 * message box and the load goes on, whereas a mushroom room without heaps throws.
 */
#include "anthill/RoomTypes.h"

#include <memory>
#include <string>

#include "core/Erreur.h"
#include "core/File.h"
#include "core/IniFile.h"
#include "platform/ByteStream.h"
#include "platform/win/MessageBox.h"

// The position is the room code and the string is its section name, so reordering breaks the slots
// and MUSHROOM_ROOM_CODE, which counts on "MYC1" being at index 8.
const char* const C_AH_ROOM_TYPES::RoomCodes[NB_ROOM_CODES] = {"OEU1", "OEU2", "REI1", "ECL1", "ECL2", "SOL1",
                                                               "ENT1", "ENT2", "MYC1", "ELC1", "ELP1", "ELM1",
                                                               "GOU1", "GAR1", "GAR2", "COU1"};

// Indexed by race, so the order must agree with the race numbers given to Load.
const char* const C_AH_ROOM_TYPES::GroundFiles[NB_RACES] = {
    ".\\DTA\\ANTHILL_ABEILLES.DTA", ".\\DTA\\ANTHILL_GUEPES.DTA",     ".\\DTA\\ANTHILL_MOISSONNEUSES.DTA",
    ".\\DTA\\ANTHILL_NAINES.DTA",   ".\\DTA\\ANTHILL_ROUGES.DTA",     ".\\DTA\\ANTHILL_ROUSSES.DTA",
    ".\\DTA\\ANTHILL_TERMITES.DTA", ".\\DTA\\ANTHILL_TISSERANDES.DTA"};

namespace {

const int32_t HEADER_BYTES = 16;
const int32_t MUSHROOM_ROOM_CODE = 8;
// Two floats and four integers of 4 bytes each, which ReadGrids takes before the heights.
const int32_t ENTRY_HEADER_BYTES = 24;
const int32_t GRID_CELLS = C_AH_ROOM_FEATURES::GRID * C_AH_ROOM_FEATURES::GRID;

// Factory and deleter for the list, which handles records as void*. The deleter must cast back to
// the real type for the destructor to run.
void* MakeFeatures() { return new C_AH_ROOM_FEATURES; }
void DeleteFeatures(void* features) { delete static_cast<C_AH_ROOM_FEATURES*>(features); }

// Builds each key as prefix, identifier and suffix: with letters, point 0 is read from "CentreAx"
// and "CentreAy", otherwise from "Point0x" and "Point0y". Letters allow at most 26 points.
void ReadPoints(cIniFile& ini, const char* section, const char* prefix, const char* suffixX, const char* suffixY,
                float (*points)[2], int32_t count, bool letters) {
  for (int32_t i = 0; i < count; ++i) {
    const std::string id = letters ? std::string(1, static_cast<char>('A' + i)) : std::to_string(i);
    points[i][0] = ini.GetFloat(section, (prefix + id + suffixX).c_str(), 0.0f);
    points[i][1] = ini.GetFloat(section, (prefix + id + suffixY).c_str(), 0.0f);
  }
}

}  // namespace

C_AH_ROOM_TYPES::C_AH_ROOM_TYPES() {
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_FEATURES, MakeFeatures, DeleteFeatures);
  Records.Init(NB_ROOM_CODES);
}

void C_AH_ROOM_TYPES::Load(int32_t tminAH, int32_t tmaxAH, float coefMycDegAH, const char* iniName, int32_t race) {
  // Must come first: iNbCodes serves as a running count below and has to start from 0.
  Destroy();
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_FEATURES, MakeFeatures, DeleteFeatures);
  Records.Init(NB_ROOM_CODES);
  iRace = race;
  // Without a file name the database stays empty, with only the race recorded.
  if (!iniName) return;
  cIniFile ini(iniName, nullptr, 1024);
  // Packed list of the records in code order. If only codes 0, 2 and 8 are loaded, they take
  // floors 0, 1 and 2 of the floor file.
  C_AH_ROOM_FEATURES* loaded[NB_ROOM_CODES] = {};
  for (int32_t code = 0; code < NB_ROOM_CODES; ++code) {
    if (ini.FindSection(RoomCodes[code]) < 0) continue;
    if (Records.CreateObject(code, MULTICLASS_ROOM_FEATURES) == -1) continue;
    C_AH_ROOM_FEATURES* features = GetFeatures(code);
    features->Load(ini, RoomCodes[code], iNbCodes, tminAH, tmaxAH, coefMycDegAH, race);
    // A mushroom room shares its samples among its heaps: it needs one at least.
    if (code == MUSHROOM_ROOM_CODE && features->Heapnumber <= 0) {
      // Static, so the characters passed to ThrowText outlive this function's stack frame while
      // the exception propagates.
      static std::string text;
      text = std::string(iniName) + " : [MYC1] Heapnumber is not above 0";
      throw ThrowText(text.c_str());
    }
    loaded[iNbCodes++] = features;
  }
  ReadRaceValues(ini);
  if (iNbCodes > 0) LoadGrounds(race, loaded, iNbCodes);
}

// Reads the values whether or not the matching record was created, with 0 as the default
// throughout. The heap numbers are requested with the limits 0 and MAX_HEAPS.
void C_AH_ROOM_TYPES::ReadRaceValues(cIniFile& ini) {
  ReadPoints(ini, "OEU1", "Centre", "x", "y", OEU1Centres, NB_OEU1_CENTRES, true);
  ReadPoints(ini, "OEU2", "Centre", "x", "y", OEU2Centres, NB_OEU2_CENTRES, true);
  ReadPoints(ini, "ECL1", "Point", "x", "y", ECL1Points, NB_ECL1_POINTS, false);
  ReadPoints(ini, "ECL2", "Point", "x", "y", ECL2Points, NB_ECL2_POINTS, false);
  QueenFoodForLunch = ini.GetFloat("REI1", "FoodForLunch", 0.0f);
  QueenDtLunch = ini.GetInt("REI1", "DtLunch", 0);
  QueenInitialFood = ini.GetFloat("REI1", "InitialFood", 0.0f);
  QueenMaxFoodInRoom = ini.GetFloat("REI1", "MaxFoodInRoom", 0.0f);
  QueenPenaltyPerUnsatisfiedLunch = ini.GetFloat("REI1", "PenaltyPerUnsatisfiedLunch", 0.0f);
  QueenIsUnhappyThreshold = ini.GetInt("REI1", "QueenIsUnhappyThreshold", 0);
  QueenStopsLayingThreshold = ini.GetInt("REI1", "QueenStopsLayingThreshold", 0);
  BeetlesInitialFood = ini.GetFloat("ELC1", "InitialFood", 0.0f);
  BeetlesMaxFoodInRoom = ini.GetFloat("ELC1", "MaxFoodInRoom", 0.0f);
  BeetlesHeapnumber = ini.GetIntWithin("ELC1", "Heapnumber", 0, 0, C_AH_ROOM_FEATURES::MAX_HEAPS);
  BeetlesTimeStarvingBeforeLeaving = ini.GetInt("ELC1", "BeetlesTimeStarvingBeforeLeaving", 0);
  BeetlesDtLeave = ini.GetInt("ELC1", "DtLeave", 0);
  GnatsInitialFood = ini.GetFloat("ELM1", "InitialFood", 0.0f);
  GnatsMaxFoodInRoom = ini.GetFloat("ELM1", "MaxFoodInRoom", 0.0f);
  GnatsHeapnumber = ini.GetIntWithin("ELM1", "Heapnumber", 0, 0, C_AH_ROOM_FEATURES::MAX_HEAPS);
  GnatsTimeStarvingBeforeLeaving = ini.GetInt("ELM1", "GnatsTimeStarvingBeforeLeaving", 0);
  GnatsDtLeave = ini.GetInt("ELM1", "DtLeave", 0);
  GreenfliesHeapnumber = ini.GetIntWithin("ELP1", "Heapnumber", 0, 0, C_AH_ROOM_FEATURES::MAX_HEAPS);
  StockEfficiencyThresholdAlert = ini.GetInt("ENT1", "EfficiencyThresholdAlert", 0);
}

void C_AH_ROOM_TYPES::LoadGrounds(int32_t race, C_AH_ROOM_FEATURES* const* loaded, int32_t count) {
  // A race without a floor file leaves the records without floors and shows no message.
  if (race < 0 || race >= NB_RACES) return;
  const char* path = GroundFiles[race];
  BYTE* data = nullptr;
  DWORD size = 0;
  std::string problem;
  if (ReadWholeFile(path, &data, &size)) {
    // Takes over the buffer so that it is freed on every way out; ReadGrids only borrows the
    // bytes.
    std::unique_ptr<BYTE[]> owner(data);
    ReadGrids({data, size}, loaded, count, &problem);
  } else {
    problem = "the file cannot be read; no room has a floor";
  }
  if (!problem.empty()) {
    const std::string text = std::string(path) + " : " + problem;
    MessageBox(nullptr, text.c_str(), "C_AH_ROOM_TYPES::Load", 0);
  }
}

// Layout as read: the entry count at byte 4, a table of 32-bit offsets from byte 16, then entries
// located by offsets counted from the start of the file.
int32_t C_AH_ROOM_TYPES::ReadGrids(std::span<const uint8_t> bytes, C_AH_ROOM_FEATURES* const* records, int32_t count,
                                   std::string* problem) {
  auto report = [&](const std::string& text) {
    // Keeps the first fault only; later ones do not overwrite it.
    if (problem && problem->empty()) *problem = text;
  };
  ByteReader in(bytes, "floor file");
  int32_t filled = 0;
  try {
    in.Skip(4);
    const int32_t entries = in.I32();
    in.Seek(HEADER_BYTES);
    if (in.Tell() != HEADER_BYTES) throw ByteStreamError("a header shorter than 16 bytes");
    if (entries < count)
      report(std::to_string(count) + " rooms but " + std::to_string(entries < 0 ? 0 : entries) +
             " floors; the others have no floor");
    // Limited to 0..count: 20 entries for 12 records give 12, 5 give 5, and a negative count gives
    // 0.
    const int32_t used = entries < count ? (entries < 0 ? 0 : entries) : count;
    if (!in.Holds(static_cast<uint64_t>(used), 4)) throw ByteStreamError("offsets beyond the end of the file");
    std::vector<uint32_t> offsets(static_cast<size_t>(used));
    for (uint32_t& offset : offsets) offset = in.U32();
    std::vector<float> heights(GRID_CELLS);
    for (int32_t i = 0; i < used; ++i) {
      const uint32_t offset = offsets[static_cast<size_t>(i)];
      const std::string which = "floor " + std::to_string(i) + " (" + records[i]->name + ")";
      // The offset is compared first because the unsigned subtraction would wrap around for an
      // offset past the end.
      if (offset > bytes.size() || bytes.size() - offset < ENTRY_HEADER_BYTES + 4u * GRID_CELLS) {
        report(which + " lies outside the file");
        // A bad entry costs only its own record a floor; the following ones are still read.
        continue;
      }
      ByteReader entry(bytes.subspan(offset), "floor");
      const float x0 = entry.F32(), y0 = entry.F32();
      const int32_t sizeX = entry.I32(), sizeY = entry.I32();
      const int32_t cellsX = entry.I32(), cellsY = entry.I32();
      // The full GRID x GRID block is read whatever cell counts the entry states; SetGrid decides
      // whether those are acceptable.
      for (float& h : heights) h = entry.F32();
      if (records[i]->SetGrid(x0, y0, sizeX, sizeY, cellsX, cellsY, heights.data()))
        ++filled;
      else
        report(which + " has " + std::to_string(cellsX) + " x " + std::to_string(cellsY) + " cells, not 1 to 128 each");
    }
  } catch (const ByteStreamError& e) {
    // Floors set before the exception stay in place and are included in the returned number.
    report(e.what());
  }
  return filled;
}

// Resets the records and their count only. iRace and the race-wide values keep their contents
// until the next Load.
void C_AH_ROOM_TYPES::Destroy() {
  Records.DeleteAll();
  iNbCodes = 0;
}
