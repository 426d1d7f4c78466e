/*
 * Plans construction for the anthill of a computer camp. Update gathers frame time and, once the
 * period TimeToBuild has passed, asks ChooseRoomType for a room code, hands that code to
 * ChoosePlace for a lattice place, and orders the build on the anthill. A -1 from either chooser
 * ends the step with nothing ordered. The choosers keep no state between steps: they judge the
 * anthill afresh from its tables of built places and places under construction. The timings come
 * from the ini file that ArmyIniPath names, read once in the constructor.
 */
#include "ai/AnthillIA.h"

#include <cstdio>
#include <vector>

#include "ai/IniSections.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/Room.h"
#include "anthill/RoomOfStock.h"
#include "anthill/RoomTypes.h"
#include "anthill/TheAnthills.h"
#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "core/Trace.h"
#include "world/Niveaux.h"

std::string ArmyIniPath(int32_t camp) {
  char path[256];
  if (bSkirmish) {
    // Each computer camp of a skirmish reads the file of its own chosen player.
    const int32_t i = camp - 8;
    // Camp numbers are offset by 8: skirmish camp 10 takes entry 2 of iNombreIA. A camp outside
    // the table falls back to number 0, hence ARMY0.ini.
    const int32_t number = i >= 0 && i < NB_SKIRMISH_AI ? iNombreIA[i] : 0;
    std::snprintf(path, sizeof path, "Niveaux\\SKIRMISH\\COMMON\\ARMY%d.ini", static_cast<int>(number));
  } else {
    std::snprintf(path, sizeof path, "..\\Niveaux\\%s\\ARMY%d.ini", szMissionName, static_cast<int>(camp - 8));
  }
  return path;
}

C_AH_IA::C_AH_IA(C_AH_ANTHILL* anthill) : iCamp(anthill ? anthill->iCamp : -1), lpAnthill(anthill) {
  // Without an anthill the camp is -1, no file is read and the header's default timings stay.
  if (anthill) ReadIni(ArmyIniPath(iCamp));
}

// The anthill may be gone already: the anthills close before the camps.
C_AH_IA::~C_AH_IA() = default;

void C_AH_IA::ReadIni(const std::string& path) {
  cIniFile ini(path.c_str(), nullptr, 64);
  ForEachSectionStartingWith(ini, "General", [&](const char* section) {
    TimeToBuild = ini.GetInt(section, "DeltaTimeDeBase", 2000);
    CoefToBuild = ini.GetInt(section, "CoefTime", 10000);
    iNbSampleOfMaterialForIA = ini.GetInt(section, "NB_SAMPLE_OF_MATERIAL", 5);
  });
}

void C_AH_IA::Update(int ms) {
  NoteTrace("C_AH_IA::Update", ms);
  iTimeSinceLastStep += ms;
  if (iTimeSinceLastStep < TimeToBuild) return;
  // The clock restarts at zero and drops the overshoot: with a period of 2000 and frames of 30 ms,
  // the step comes at 2010 and the next count begins at 0, not 10.
  iTimeSinceLastStep = 0;
  if (!lpAnthill) return;
  const int32_t code = ChooseRoomType();
  if (code == -1 || lpAnthill->NbBuiltRooms >= MAX_BUILT_ROOMS) return;
  const int32_t place = ChoosePlace(code);
  if (place == -1) return;
  // The traced value packs three numbers in decimal: camp 9, place 42 and code 5 give 904205.
  NoteTrace("C_AH_IA::OrderBuildPlace", iCamp * 100000LL + place * 100 + code);
  lpAnthill->OrderBuildPlace(place, code, iCamp);
}

namespace {

bool IsStockFilled(const C_AH_PLACE* place) {
  const C_AH_ROOM_OF_STOCK* stock = dynamic_cast<const C_AH_ROOM_OF_STOCK*>(place);
  // A null place, or one that is not a stock room, counts as not filled, which makes EveryOfKind
  // false and so holds back a new stock room.
  if (!stock) return false;
  const int32_t capacity = stock->Features ? stock->Features->Heapnumber : 0;
  // A room that can hold nothing has no room left.
  if (capacity <= 0) return true;
  // The percentage is truncated before the test, so 89.9 is still not filled; with a capacity of
  // 200 the limit is 180 samples.
  return static_cast<int32_t>(stock->TotalNbSamples * 100.0 / capacity) >= 90;
}

bool IsRoomFull(const C_AH_PLACE* place) {
  const C_AH_ROOM* room = dynamic_cast<const C_AH_ROOM*>(place);
  return room && room->bFull != 0;
}

// Whether every place of a kind in the table passes the test (true when none).
template <typename Test>
bool EveryOfKind(const C_MULTICLASSLIST& table, int32_t kind, Test test) {
  // An empty kind passing is what lets ChooseRoomType order the first room of that kind.
  for (int32_t slot = table.FindKind(kind); slot != -1; slot = table.GetNextOfKind(slot))
    if (!test(table.GetObjectAsPlace(slot))) return false;
  return true;
}

}  // namespace

// The tests stand in order of priority and the first that holds decides. Stock and hatching rooms
// are passed over while one of their kind is under construction, so that successive steps do not
// order the same need twice.
int32_t C_AH_IA::ChooseRoomType() {
  if (!lpAnthill) return -1;
  const C_MULTICLASSLIST& building = lpAnthill->m_lpmclPlacesBuilding;
  const C_MULTICLASSLIST& built = lpAnthill->m_lpmclPlacesBuilt;

  if (const C_AH_PLACE* entrance = lpAnthill->GetBuiltPlace(lpAnthill->InAndOutPlaceID))
    if (entrance->PlaceType == CODE_GAR2 || entrance->PlaceType == CODE_GAR1) return CODE_ENT2;

  if (building.FindKind(KIND_STOCK) == -1 && EveryOfKind(built, KIND_STOCK, IsStockFilled)) return CODE_ENT2;
  if (building.FindKind(KIND_HATCHING) == -1 && EveryOfKind(built, KIND_HATCHING, IsRoomFull)) return CODE_ECL2;

  // Both tables are counted, so a room still under construction already counts as present.
  // Starting with neither sort, the first step asks for CODE_OEU1, and a later one, with eggs at 1
  // and solRooms at 0, asks for CODE_SOL1.
  int32_t solRooms = 0, eggs = 0;
  for (const C_MULTICLASSLIST* table : {&building, &built})
    for (int32_t slot = table->FindKind(KIND_EGGS); slot != -1; slot = table->GetNextOfKind(slot)) {
      const C_AH_PLACE* place = table->GetObjectAsPlace(slot);
      if (!place) continue;
      if (place->PlaceType == CODE_SOL1) ++solRooms;
      if (place->PlaceType == CODE_OEU1 || place->PlaceType == CODE_OEU2) ++eggs;
    }
  if (solRooms == 0 && eggs > 0) return CODE_SOL1;
  if (eggs == 0) return CODE_OEU1;
  // Both sorts exist by now; a further room waits until nothing of this kind is under construction
  // and all the built ones are full.
  if (building.FindKind(KIND_EGGS) != -1) return -1;
  return EveryOfKind(built, KIND_EGGS, IsRoomFull) ? CODE_SOL1 : -1;
}

int32_t C_AH_IA::ChoosePlace(int32_t code) {
  if (!lpAnthill || !lpTheAnthills) return -1;
  const C_AH_ROOM_TYPES* types = lpTheAnthills->GetRoomTypes(lpAnthill->iRace);
  const C_AH_ROOM_FEATURES* features = types ? types->GetFeatures(code) : nullptr;
  if (!features) return -1;
  const int32_t minLevel = features->MinLevel, maxLevel = features->MaxLevel;
  const int32_t friendCode = features->SalleAmie, altitude = features->AltitudeSouhaite;
  // The levels index the per-level room tables below, so values outside the lattice must be turned
  // away first.
  if (minLevel < 0 || minLevel >= NB_AH_LEVELS || maxLevel < 0 || maxLevel >= NB_AH_LEVELS) return -1;
  // With neither a friend room nor an altitude wished for, no search is made and the entrance
  // place is the answer.
  if (friendCode == -1 && altitude == -1) return lpAnthill->InAndOutPlaceID;

  const C_MULTICLASSLIST& built = lpAnthill->m_lpmclPlacesBuilt;
  auto builtRoomOfLevel = [&](int32_t level) {
    for (int32_t r = lpTheAnthills->FirstRoomOfLevel[level]; r <= lpTheAnthills->LastRoomOfLevel[level]; ++r)
      if (lpAnthill->GetBuiltPlace(r)) return r;
    return -1;
  };
  auto startByLevel = [&]() {
    if (altitude == 1) {
      for (int32_t level = minLevel; level <= 8; ++level)
        if (const int32_t r = builtRoomOfLevel(level); r != -1) return r;
    } else {
      for (int32_t level = maxLevel; level >= 0; --level)
        if (const int32_t r = builtRoomOfLevel(level); r != -1) return r;
    }
    return -1;
  };

  int32_t start = -1;
  int32_t friendRoom = -1;
  if (friendCode != -1)
    for (int32_t slot = built.GetFirstSlot(); slot != -1; slot = built.GetNextSlot(slot)) {
      const C_AH_PLACE* place = built.GetObjectAsPlace(slot);
      if (place && place->PlaceType == friendCode) {
        friendRoom = slot;
        break;
      }
    }
  if (friendRoom != -1) {
    const int32_t friendLevel = built.GetObjectAsPlace(friendRoom)->level;
    start = friendRoom;
    for (int32_t slot = built.GetNextOfKind(friendRoom); slot != -1; slot = built.GetNextSlot(slot)) {
      const C_AH_PLACE* place = built.GetObjectAsPlace(slot);
      if (!place) continue;
      if (altitude == 1 ? place->level > friendLevel : place->level < friendLevel) start = slot;
    }
  } else {
    start = startByLevel();
  }
  // No built room offers a start, so the first room of a limiting level is taken without a search.
  if (start == -1)
    return altitude == 1 ? lpTheAnthills->FirstRoomOfLevel[maxLevel] : lpTheAnthills->FirstRoomOfLevel[minLevel];

  // Breadth-first search from the start over the lattice.
  auto levelCost = [&](int32_t room) {
    const int32_t level = lpTheAnthills->GetLevelOfPlace(room);
    return altitude == 1 ? level - minLevel : maxLevel - level;
  };
  auto cost = [&](int32_t room, int32_t depth) {
    const int32_t l = levelCost(room);
    // Level distance and search depth are weighed against each other. Take room A with level cost
    // 0 at depth 4 and room B with level cost 2 at depth 1: with PrivilegierProximite at 1 they
    // cost 8 and 4, so B wins; otherwise they cost 4 and 7, so A wins.
    return features->PrivilegierProximite == 1 ? l + 2 * depth : 3 * l + depth;
  };
  int32_t best = -1, bestCost = 0;
  auto candidate = [&](int32_t room, int32_t depth) {
    const int32_t c = cost(room, depth);
    // The strict comparison keeps the first room found among equal costs.
    if (best == -1 || c < bestCost) best = room, bestCost = c;
  };
  auto isGuard1 = [&](const C_AH_PLACE* place) { return place && place->PlaceType == CODE_GAR1; };

  const C_AH_PLACE* startPlace = lpAnthill->GetBuiltPlace(start);
  if (!startPlace || startPlace->PlaceType == CODE_GAR2) candidate(start, 0);

  std::vector<uint8_t> listed(NB_AH_PLACES, 0);
  std::vector<int32_t> frontier{start};
  listed[static_cast<size_t>(start)] = 1;
  for (int32_t depth = 0; !frontier.empty(); ++depth) {
    std::vector<int32_t> next;
    for (const int32_t room : frontier) {
      const C_AH_PATTERN_OF_PLACE* pattern = lpTheAnthills->GetLatticePlace(room);
      if (!pattern) continue;
      for (int32_t j = 0; j < NB_JUNCTIONS; ++j) {
        const C_AH_JUNCTION* junction = pattern->GetJunction(j);
        if (!junction) continue;
        const int32_t q = pattern->IsRoom() ? junction->OtherSide : junction->Adjacent;
        if (q < 0 || q >= NB_AH_ROOMS) continue;
        const C_AH_PLACE* qBuilt = lpAnthill->GetBuiltPlace(q);
        const C_AH_PLACE* qBuilding = lpAnthill->GetBuildingPlace(q);
        // A free place or a CODE_GAR1 place is a candidate and ends its branch; the search goes on
        // only through other occupied rooms. Candidates are not marked as listed, but meeting one
        // again deeper can only cost more, so the result stays the same.
        if ((!qBuilt && !qBuilding) || isGuard1(qBuilt) || isGuard1(qBuilding)) {
          candidate(q, depth + 1);
          continue;
        }
        const int32_t level = lpTheAnthills->GetLevelOfPlace(q);
        if (listed[static_cast<size_t>(q)] || level < minLevel || level > maxLevel) continue;
        listed[static_cast<size_t>(q)] = 1;
        next.push_back(q);
      }
    }
    frontier = std::move(next);
  }
  return best;
}
