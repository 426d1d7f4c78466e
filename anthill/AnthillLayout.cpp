// The anthill of the mission's start: its layout file, its initial stocks and its
// queen.
#include <cstdio>
#include <cstring>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/LayCycle.h"
#include "anthill/Place.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/RoomKinds.h"
#include "anthill/TheAnthills.h"
#include "core/IniFile.h"
#include "net/Reseau.h"
#include "platform/win/MessageBox.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

namespace {

// Corridor sections are numbered COULOIR0 to COULOIR182. Unlike the rooms, they have no count in
// the file, so every number is tried.
const int32_t LAYOUT_CORRIDORS = 183;
const float LAYOUT_DEFAULT = 42.0f;
// `xdebut` is read with this default to tell whether it is there.
const float NO_XDEBUT = 4000000.0f;
// More [SALLE<n>] sections than any layout needs: a larger Max is a damaged file.
const int32_t MAX_LAYOUT_ROOMS = 4096;
const char* const INITIAL_STOCKS = "InitialStocks.ini";
const char* const RaceCodes[8] = {"ABEIL", "GUEPE", "MOISS", "NAINE", "ROUGE", "ROUSS", "TERMI", "TISSE"};

// Blocks until the message is dismissed, then returns normally. Each caller therefore decides for
// itself whether to skip an entry, clamp a value or give up.
void Report(const std::string& name, const std::string& why) {
  const std::string text = name + " : " + why;
  MessageBox(nullptr, text.c_str(), "C_AH_ANTHILL", 0);
}

// A level folder's name is one plain path component.
bool IsPlainName(const char* name) {
  // The name is pasted into a path, so separators, a drive colon or a relative step would lead out
  // of the levels folder.
  if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (const char* c = name; *c; ++c)
    if (*c == '\\' || *c == '/' || *c == ':') return false;
  return true;
}

// The level's folder name, or null (reported) when it is no plain name.
const char* LevelFolder(const char* file) {
  if (IsPlainName(szMissionName)) return szMissionName;
  Report(file, std::string("the level folder \"") + szMissionName + "\" is no plain name");
  return nullptr;
}

}  // namespace

// In a campaign, camps 0 to 7 map to HUMAIN and the rest to IA counted from 0 again: camp 3 gives
// HUMAIN3, camp 11 gives IA3.
std::string InitialStocksSection(int32_t camp, int32_t race, bool campaign) {
  if (campaign) return camp < 8 ? "HUMAIN" + std::to_string(camp) : "IA" + std::to_string(camp - 8);
  return IsRace(race) ? RaceCodes[race] : "";
}

// The order matters: the stock room and the queen room are looked up among the built places, which
// exist only once the layout is loaded. In a skirmish, loading the layout also switches the shared
// levels folder that the stocks path below is built from, and the last call sets it back to the
// solo one.
void C_AH_ANTHILL::CreateInitialAnthill() {
  if (!IsRace(iRace)) return;
  LoadAnthillLayout(iCamp);
  // Without a stock room the stocks file is never opened; with several, only the one found here is
  // filled.
  const int32_t stock = m_lpmclPlacesBuilt.FindKind(MULTICLASS_ROOM_OF_STOCK);
  if (stock != -1) {
    if (const char* level = LevelFolder(INITIAL_STOCKS)) {
      char path[256];
      if (bSkirmish)
        std::snprintf(path, sizeof path, "%s%s\\%s", szLevelsFolder, level, INITIAL_STOCKS);
      else
        std::snprintf(path, sizeof path, "..\\%s%s\\%s", szLevelsFolder, level, INITIAL_STOCKS);
      cIniFile ini(path, nullptr, 1024);
      S_AH_INITIAL_STOCKS stocks;
      C_AH_ROOM_OF_STOCK* room = dynamic_cast<C_AH_ROOM_OF_STOCK*>(GetBuiltPlace(stock));
      if (room && ReadInitialStocks(ini, path, &stocks)) {
        room->Store(stocks.materialType, 0, stocks.materialUnits, nullptr);
        room->Store(stocks.foodType, 0, stocks.foodUnits, nullptr);
      }
    }
  }
  const int32_t queen = m_lpmclPlacesBuilt.FindKind(MULTICLASS_ROOM_OF_QUEEN);
  if (queen != -1) CreateQueen(queen);
  SetLevelsFolderSolo();
}

// The types are written before they are checked and the units only on success, so the contents of
// stocks are to be used only when this returns true.
bool C_AH_ANTHILL::ReadInitialStocks(cIniFile& ini, const char* name, S_AH_INITIAL_STOCKS* stocks) const {
  const bool campaign = !bSkirmish && !IsNetworkGame();
  const std::string section = InitialStocksSection(iCamp, iRace, campaign);
  const int32_t material = ini.GetInt(section.c_str(), "InitialVisibleToPlayerMaterial", 200);
  stocks->materialType = ini.GetInt(section.c_str(), "MaterialType", 5);
  const int32_t food = ini.GetInt(section.c_str(), "InitialFoodValue", 200);
  stocks->foodType = ini.GetInt(section.c_str(), "FoodType", 34);
  if (stocks->materialType < FIRST_MATERIAL_TYPE || stocks->materialType > LAST_MATERIAL_TYPE) {
    Report(name, "[" + section + "] MaterialType " + std::to_string(stocks->materialType) + " is no material");
    return false;
  }
  if (stocks->foodType < FIRST_FOOD_TYPE || stocks->foodType > LAST_FOOD_TYPE) {
    Report(name, "[" + section + "] FoodType " + std::to_string(stocks->foodType) + " is no food");
    return false;
  }
  if (material < 0 || food < 0) {
    Report(name, "[" + section + "] a stock below nothing");
    return false;
  }
  // Checked before the division below, which needs a value above zero.
  const int32_t value = GetFoodValueOfType(stocks->foodType);
  if (value <= 0) {
    Report(name, "[" + section + "] FoodType " + std::to_string(stocks->foodType) + " is worth nothing");
    return false;
  }
  // The file gives displayed amounts while rooms store units. The default material of 200 becomes
  // 20 units, matching the factor of 10 in GetTotalMaterials. Food is divided by the worth of one
  // unit and the remainder is dropped: 200 at a worth of 30 gives 6 units.
  stocks->materialUnits = material / 10;
  stocks->foodUnits = food / value;
  return true;
}

void C_AH_ANTHILL::LoadAnthillLayout(int32_t camp) {
  if (!IsRace(iRace)) return;
  const char* file = LayoutFiles[iRace];
  char path[256];
  if (bSkirmish) {
    SetLevelsFolderSkirmish();
    std::snprintf(path, sizeof path, "%s%s\\%s", szLevelsFolder, "COMMON", file);
  } else {
    const char* level = LevelFolder(file);
    if (!level) return;
    std::snprintf(path, sizeof path, ".%s%s\\%s", szLevelsFolder, level, file);
  }
  cIniFile layout(path, nullptr, 1024);
  LoadAnthillLayout(layout, path, camp);
}

void C_AH_ANTHILL::LoadAnthillLayout(cIniFile& layout, const char* name, int32_t camp) {
  if (!lpTheAnthills) return;
  const float cx = layout.GetFloat("MILIEU", "x", 0.0f);
  const float cy = layout.GetFloat("MILIEU", "y", 0.0f);
  // Codes are gathered per lattice index before anything is built, so two sections falling on the
  // same place yield one place, with the later code.
  int32_t codes[NB_PLACES];
  for (int32_t& code : codes) code = -1;
  int32_t max = layout.GetInt("SALLES_MAX", "Max", 0);
  if (max >= MAX_LAYOUT_ROOMS) {
    Report(name, "[SALLES_MAX] Max " + std::to_string(max) + " is more rooms than a layout holds");
    max = MAX_LAYOUT_ROOMS - 1;
  }
  // Max is the last section number, not a count: a missing Max still reads SALLE0. Gaps in the
  // numbering are skipped.
  for (int32_t n = 0; n <= max; ++n) {
    const std::string section = "SALLE" + std::to_string(n);
    const int32_t type = layout.GetInt(section.c_str(), "Type", -1);
    if (type == -1) continue;
    if (type < 0 || type > LAST_ROOM_CODE) {
      Report(name, "[" + section + "] Type " + std::to_string(type) + " is no room code");
      continue;
    }
    const float x = layout.GetFloat(section.c_str(), "x", LAYOUT_DEFAULT);
    const float y = layout.GetFloat(section.c_str(), "y", LAYOUT_DEFAULT);
    // File coordinates are taken relative to the MILIEU point and y is flipped. With a centre of
    // (10, 20), a room at (15, 26) is looked up at (5, -6).
    const int32_t place = lpTheAnthills->GetPlaceIndexFromPos(x - cx, -(y - cy));
    // Indices below NB_AH_ROOMS are rooms and those from it upwards are corridors; a room section
    // that lands elsewhere is ignored.
    if (place >= 0 && place < NB_AH_ROOMS) codes[place] = type;
  }
  for (int32_t n = 0; n < LAYOUT_CORRIDORS; ++n) {
    const std::string section = "COULOIR" + std::to_string(n);
    // Equality is reliable here because 4000000 is exactly representable as a float.
    if (layout.GetFloat(section.c_str(), "xdebut", NO_XDEBUT) == NO_XDEBUT) continue;
    const float xs = layout.GetFloat(section.c_str(), "xdebut", LAYOUT_DEFAULT);
    const float xe = layout.GetFloat(section.c_str(), "xfin", LAYOUT_DEFAULT);
    const float ys = layout.GetFloat(section.c_str(), "ydebut", LAYOUT_DEFAULT);
    const float ye = layout.GetFloat(section.c_str(), "yfin", LAYOUT_DEFAULT);
    // A corridor is located by the midpoint of its two ends: ends at x 10 and 14 with a centre x
    // of 2 give 10.
    const int32_t place = lpTheAnthills->GetPlaceIndexFromPos((xs + xe) / 2.0f - cx, -((ys + ye) / 2.0f - cy));
    if (place >= NB_AH_ROOMS) codes[place] = ROOM_CODE_CORRIDOR;
  }
  // Corridors are built before rooms, so each room appears with the layout's corridors already in
  // place.
  for (int32_t place = NB_AH_ROOMS; place < NB_PLACES; ++place)
    if (codes[place] != -1) CreateBuiltPlace(place, codes[place], camp, 1, -1.0f);
  for (int32_t place = 0; place < NB_AH_ROOMS; ++place)
    if (codes[place] != -1) CreateBuiltPlace(place, codes[place], camp, 1, -1.0f);
  // Needs every place built, since a room's turn depends on its linked neighbours.
  OrientLaidOutRooms();
  const int32_t entrance = layout.GetInt("E/S", "id", 0);
  // The range test comes first because it guards the array access. An entrance that is out of
  // range, absent from the layout or not built falls back to the first occupied slot of the built
  // table.
  InAndOutPlaceID = entrance >= 0 && entrance < NB_PLACES && codes[entrance] != -1 && GetBuiltPlace(entrance)
                        ? entrance
                        : m_lpmclPlacesBuilt.GetFirstSlot();
}

// The queen group and her room index are set together, and only after the group was made, so a
// failed attempt leaves both as they were.
int32_t C_AH_ANTHILL::CreateQueen(int32_t place) {
  C_AH_ROOM_OF_QUEEN* room = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(GetBuiltPlace(place));
  if (!room || lpQueenGroup || RoomOfQueenWhereQueenIs != -1) return -1;
  const int32_t type = GetQueenType();
  if (type == -1) return -1;
  GroupOfQueen* queen = MakeQueenGroup(type, room);
  if (!queen) return -1;
  lpQueenGroup = queen;
  room->QueenArrives(queen);
  RoomOfQueenWhereQueenIs = place;
  return 1;
}

// Both bounds are inclusive and must already hold the race's range.
int32_t C_AH_ANTHILL::GetQueenType() const {
  for (int32_t q : QueenTypes)
    if (q >= FirstTypeOfRace && q <= LastTypeOfRace) return q;
  return -1;
}

int32_t C_AH_ANTHILL::RemoveQueen() {
  C_AH_ROOM_OF_QUEEN* room = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(GetBuiltPlace(RoomOfQueenWhereQueenIs));
  if (!lpQueenGroup || !room) return -1;
  // The cycle number is read from the room before the queen leaves it.
  if (LayCycles) LayCycles->RemoveLayCycle(room->iCurrentLayCycleForQueen);
  room->QueenLeaves();
  // Only the pointer is dropped; the group is not deleted here. Clearing both fields lets
  // CreateQueen succeed again.
  lpQueenGroup = nullptr;
  RoomOfQueenWhereQueenIs = -1;
  return 1;
}
