/*
 * Owns the level's resource zones and keeps, for each grid cell, the slots of the zones that touch
 * it. The constructor reads the resource table and listens for wild deaths; LoadZonesFile then
 * fills the slots and the cell lists, which ShowCellItems and HideCellItems walk. Update removes
 * used-up food zones and steps the spawning, and the yearly renewal reads the new year's
 * coefficients before it passes over the zones. A zone has both an id and a slot index: cell lists
 * and home zones hold the index, and GetIndexFromId leads from one to the other.
 */
#include "surface/ZRList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ai/Observator.h"
#include "core/Erreur.h"
#include "core/File.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "insects/CombatServices.h"
#include "insects/Insecte.h"
#include "save/SaveLoad.h"
#include "surface/AllResources.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "surface/ZoneRessource.h"
#include "world/CampCivilized.h"
#include "world/GroupPreyPredator.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

cZRList* lpZRList = nullptr;

// The wander radius comes from the zone, so both are set together; writing iHomeZone alone would
// leave the old zone's radius.
void SetHomeZone(GroupPreyPredator* group, int32_t zone) {
  group->iHomeZone = zone;
  group->SetWanderRadiusFromZone();
}

int32_t GetHomeZone(const GroupPreyPredator* group) { return group->iHomeZone; }

namespace {

// GetCellZones returns a reference, so its empty answer for a cell off the grid must outlive the
// call.
const std::vector<int32_t> kNoZones;

// The camp's observer ranks the zones again.
void RankResourceZones(int32_t camp) {
  C_CAMP_CIVILIZED* c = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  if (c && c->IA_Observator) c->IA_Observator->RankResourceZones();
}

// Turns a wild insect's death into a call on the list that registered the receiver. A type outside
// the class table gives race -1, which OnAnimalDeath ignores; an insect whose group is not of prey
// or predators is passed over.
void OnWildDeath(S_EVENEMENTSENT* event, S_RECEIVER* receiver) {
  auto* list = static_cast<cZRList*>(receiver->Owner);
  if (!list || event->Id != EVENT_WILD_DEATH) return;
  const Insecte* insect = static_cast<S_WILD_DEATH_EVENT*>(event)->lpInsect;
  if (!insect) return;
  const auto* group = dynamic_cast<const GroupPreyPredator*>(insect->lpGroup);
  if (!group) return;
  const int32_t type = insect->GetType();
  const int32_t race = lpGlobals && type >= 0 && type < NB_INSECT_CLASSES ? lpGlobals->ClassTable.Race[type] : -1;
  list->OnAnimalDeath(GetHomeZone(group), type, race, insect->iLastAttackerCamp);
}

}  // namespace

cZRList::cZRList() {
  ReadWildCaps();
  LoadResourcesTable(LoadResourceRecords());
  cIniFile anthills("THE_ANTHILLS.INI", nullptr, 64);
  BuildPointsPerMaterialPoint = anthills.GetFloat("Building", "BuildPointsPerMaterialPoint", 0.0f);
  Listen();
}

// Takes the resource table from the caller and reads neither the wild caps nor the building value
// from the INI files.
cZRList::cZRList(const std::vector<S_RESOURCE_RECORD>& records) {
  LoadResourcesTable(records);
  Listen();
}

cZRList::~cZRList() {
  iHuntedFoodDivisor = 0;
  DeleteZones();
  // The receiver holds a pointer to this list, so it must go before the list does, or the next
  // wild death would call into freed memory.
  if (lpReceiver && lpSender) lpSender->RemoveReceiver(lpReceiver);
}

void cZRList::ReadWildCaps() {
  cIniFile ini("ZonesPreyPredator.ini", nullptr, 16);
  Max_Predator = ini.GetInt("MAX", "Max_Predator", 100);
  MaxPrey = ini.GetInt("MAX", "MaxPrey", 100);
}

void cZRList::Listen() {
  if (!lpSender) return;
  lpReceiver = lpSender->AddReceiver({OnWildDeath, this, nullptr, nullptr});
  lpSender->Subscribe(lpReceiver, EVENT_WILD_DEATH);
}

void cZRList::DeleteZones() {
  for (cZoneRessource*& zone : lplpResourceList) {
    delete zone;
    zone = nullptr;
  }
  lplpResourceList.clear();
}

// Copies the table and notes which types give the most and the least. On equal values the lower
// type stays: with food values 0, 5, 5 the largest is type 1. A value of 0 is not taken as a new
// least, since such a type gives nothing of that kind.
void cZRList::LoadResourcesTable(const std::vector<S_RESOURCE_RECORD>& records) {
  iMaxMaterialType = iMaxFoodType = iMinMaterialType = iMinFoodType = 0;
  for (size_t t = 0; t < records.size() && t < NB_RESOURCE_TYPES; ++t) {
    S_TYPE_VALUES& v = Types[t];
    v.MaterialValue = records[t].MaterialValue;
    v.FoodValue = records[t].FoodValue;
    v.GrowthPeriod = records[t].GrowthPeriod;
    v.RotPeriod = records[t].RotPeriod;
    const int32_t i = static_cast<int32_t>(t);
    if (v.MaterialValue > Types[iMaxMaterialType].MaterialValue) iMaxMaterialType = i;
    if (v.FoodValue > Types[iMaxFoodType].FoodValue) iMaxFoodType = i;
    if (v.MaterialValue != 0 && v.MaterialValue < Types[iMinMaterialType].MaterialValue) iMinMaterialType = i;
    if (v.FoodValue != 0 && v.FoodValue < Types[iMinFoodType].FoodValue) iMinFoodType = i;
  }
  // A hunted animal's food is stored as samples of meat.
  iHuntedFoodDivisor = Types[RESOURCE_PREY_FOOD].FoodValue;
}

const cZRList::S_TYPE_VALUES& cZRList::GetTypeValues(int32_t type) const {
  static const S_TYPE_VALUES none;
  return type >= 0 && type < NB_RESOURCE_TYPES ? Types[type] : none;
}

// Returns 0 when the zones are loaded, -1 when the file is missing or refused. The buffer is
// released here once the records are read.
int32_t cZRList::LoadZonesFile(const char* path) {
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!ReadWholeFile(path, &data, &size)) {
    WriteLog((std::string(path) + " is missing: the level has no resource zone\n").c_str());
    return -1;
  }
  std::unique_ptr<BYTE[]> owned(data);
  return LoadZonesBytes({data, size}, path);
}

int32_t cZRList::LoadZonesBytes(std::span<const uint8_t> bytes, const char* path) {
  std::vector<S_ZONE_RECORD> records;
  std::string problem;
  // The records are read in full before the old zones are deleted, so a refused file leaves the
  // list as it was.
  if (!ReadZoneRecords(bytes, records, problem)) {
    WriteLog((std::string(path) + " : " + problem + ": refused, the level has no resource zone\n").c_str());
    return -1;
  }
  DeleteZones();
  // Zone i of the file takes slot i; the FREE_SLOTS empty ones at the end leave room for zones
  // created during play.
  lplpResourceList.assign(records.size() + FREE_SLOTS, nullptr);
  iCellSide = std::max(iTailleNiveau, 0);
  // The cell lists must have their size before a zone registers: AddZoneToCell drops a cell that
  // is out of range.
  CellZones.assign(static_cast<size_t>(iCellSide) * static_cast<size_t>(iCellSide), {});
  const bool loadingSave = IsLoadingSavedGame();
  for (size_t i = 0; i < records.size(); ++i) {
    const S_ZONE_RECORD& r = records[i];
    cZoneRessource* zone = nullptr;
    switch (r.Type) {
      case ZONE_MATERIAL:
      case ZONE_FOOD: {
        cZRFoodMaterial* fm = r.Type == ZONE_FOOD ? static_cast<cZRFoodMaterial*>(new cZRFood(r.Quantity, r.Value))
                                                  : new cZRMaterial(r.Quantity, r.Value);
        std::memcpy(fm->Allowed, r.Allowed, sizeof fm->Allowed);
        zone = fm;
        break;
      }
      default: {
        // Wide arithmetic: a forged quantity wraps instead of overflowing.
        const int32_t quantity = static_cast<int32_t>(static_cast<uint32_t>(r.Quantity) * 10u);
        cZRPreyPredator* wild =
            r.Type == ZONE_PREY ? static_cast<cZRPreyPredator*>(new cZRPrey(quantity)) : new cZRPredator(quantity);
        std::memcpy(wild->cInsectIDList, r.Flags, sizeof wild->cInsectIDList);
        if (auto* prey = dynamic_cast<cZRPrey*>(wild))
          std::copy(std::begin(r.ResourceZones), std::end(r.ResourceZones), prey->iResourceZoneList);
        zone = wild;
        break;
      }
    }
    lplpResourceList[i] = zone;
    zone->iId = r.Id;
    zone->iType = r.Type;
    zone->iIndex = static_cast<int32_t>(i);
    // The two corners may come in either order in the file; sorted, they keep min <= max, which
    // the distance test of GetNearestZone needs.
    zone->fXMin = std::min(r.X1, r.X2);
    zone->fXMax = std::max(r.X1, r.X2);
    zone->fYMin = std::min(r.Y1, r.Y2);
    zone->fYMax = std::max(r.Y1, r.Y2);
    zone->ComputeCentre();
    zone->RegisterInGrid();
    if (auto* fm = dynamic_cast<cZRFoodMaterial*>(zone)) {
      // A food or material zone that allows no resource type has nothing to grow its
      // items from (the draw of an item's type would never end): it is left out of
      // the level, its slot empty, with a trace.
      if (!fm->HasAllowedType()) {
        WriteLog((std::string(path) + " : zone " + std::to_string(i) + " allows no resource type: refused\n").c_str());
        // The zone has already registered, so its slot is taken out of the cells while its own
        // cell list still exists; otherwise a zone put into this slot later would be found in the
        // wrong cells.
        for (int32_t cell : zone->Cells) RemoveZoneFromCell(static_cast<int32_t>(i), cell);
        delete zone;
        lplpResourceList[i] = nullptr;
        continue;
      }
      // While a saved game is loading, no starting items are made.
      if (!loadingSave) fm->CreateParseBasicUnits(r.Quantity, static_cast<int32_t>(i));
    }
    zone->CreateIcon(1);
  }
  return 0;
}

std::string GetLevelIniName() {
  char folder[160];
  GetCurrentLevelFolder(folder, sizeof folder);
  // The INI folder gets a leading dot except in a skirmish; GetZonesFilePath uses the same folder
  // without it.
  const std::string iniFolder = std::string(bSkirmish ? "" : ".") + folder;
  cIniFile misstp((iniFolder + "MISSTP.INI").c_str(), nullptr, 64);
  char name[64];
  misstp.GetString("LEVEL", "FILENAME", "NULL", name);
  // A FILENAME that is not a bare file name (a folder, a drive, "..") is not followed
  // out of the level's folder: the level's own LEVEL.INI is read instead.
  const bool bare =
      name[0] && !std::strpbrk(name, "\\/:") && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
  if (!bare || std::strcmp(name, "NULL") == 0) std::strcpy(name, "LEVEL.INI");
  return iniFolder + name;
}

std::string GetZonesFilePath() {
  char folder[160];
  GetCurrentLevelFolder(folder, sizeof folder);
  return std::string(folder) + "ZONES.FRS";
}

// Reads the coefficients of the current year from the level's YEAR_n section; a missing key gives
// the default written beside it.
void cZRList::LoadYearCoefficients() {
  cIniFile level(GetLevelIniName().c_str(), nullptr, 64);
  const int32_t years = level.GetInt("GLOBAL", "NbYear", -1);
  const int32_t count = lpSeasons ? lpSeasons->iYearCount : 0;
  // The years repeat: with NbYear 3 and a count of 7, section YEAR_1 is read. A missing NbYear
  // gives -1, hence YEAR_0 every year, while 0 uses the count itself. The 64-bit division keeps
  // the smallest int divided by -1 from overflowing.
  const int32_t year = years != 0 ? static_cast<int32_t>(int64_t{count} % years) : count;
  const std::string section = "YEAR_" + std::to_string(year);
  const char* s = section.c_str();
  PREDATOR_COEFF_POINTS = level.GetFloat(s, "PREDATOR_COEFF_POINTS", -1.0f);
  PREY_COEFF_POINTS = level.GetFloat(s, "PREY_COEFF_POINTS", -1.0f);
  FOOD_COEFF_POINTS = level.GetFloat(s, "FOOD_COEFF_POINTS", 1.0f);
  MATERIAL_COEFF_POINTS = level.GetFloat(s, "MATERIAL_COEFF_POINTS", 1.0f);
  // In the first year the thresholds and steps below are not read and keep the values they have.
  if (count == 0) return;
  PREY_PURIFICATION_THRESHOLD = level.GetInt(s, "PREY_PURIFICATION_THRESHOLD", -1);
  ZONE_PREY_INCREASE = level.GetInt(s, "ZONE_PREY_INCREASE", -1);
  ZONE_PREY_DECREASE = level.GetInt(s, "ZONE_PREY_DECREASE", -1);
  ZONE_PREY_INCREASE_NOPURGE = level.GetInt(s, "ZONE_PREY_INCREASE_NOPURGE", -1);
  PREDATOR_PURIFICATION_THRESHOLD = level.GetInt(s, "PREDATOR_PURIFICATION_THRESHOLD", -1);
  ZONE_PREDATOR_INCREASE = level.GetInt(s, "ZONE_PREDATOR_INCREASE", -1);
  ZONE_PREDATOR_DECREASE = level.GetInt(s, "ZONE_PREDATOR_DECREASE", -1);
  ZONE_PREDATOR_INCREASE_NOPURGE = level.GetInt(s, "ZONE_PREDATOR_INCREASE_NOPURGE", -1);
}

void cZRList::Update(int32_t dt) {
  const int32_t last = GetNbSlots();
  // Only the last FREE_SLOTS slots are searched, so a food zone in a slot before them is not
  // removed here.
  for (int32_t i = std::max(0, last - FREE_SLOTS); i < last; ++i) {
    auto* food = dynamic_cast<cZRFood*>(lplpResourceList[static_cast<size_t>(i)]);
    if (!food || !food->bDestroyZoneWhenEmpty || food->GetItemCount() != 0) continue;
    // Taken out of the cells before the delete, as the list of cells belongs to the zone.
    for (int32_t cell : food->Cells) RemoveZoneFromCell(i, cell);
    delete food;
    lplpResourceList[static_cast<size_t>(i)] = nullptr;
  }
  // The spawn steps run about every 500 ms and are given the time since they last
  // ran, so that the wild animals keep to their yearly timetable: a zone spreads its
  // year's groups over the year by its spawn period, and given one frame's time every
  // half second its timer would run ten times slower than the year, so that most of
  // a year's groups would never come.
  iTimeSinceSpawnStep += dt;
  // The step runs on the first call and then on the call after the 500 ms are reached. With dt =
  // 40 the accumulator goes back to 0 on call 13, at 520, and call 14 hands the zones 520 ms.
  if (iSpawnAccumulator == 0) {
    for (int32_t i = 0; i < GetNbSlots(); ++i)
      if (cZoneRessource* zone = lplpResourceList[static_cast<size_t>(i)]) zone->SpawnStep(iTimeSinceSpawnStep, i);
    iTimeSinceSpawnStep = 0;
  }
  iSpawnAccumulator += dt;
  if (iSpawnAccumulator >= 500) iSpawnAccumulator = 0;
}

// The order matters: the old items go first, then the new year's coefficients are read, then each
// zone renews. The camps' observers rank the zones last, so that they judge the renewed ones.
void cZRList::RenewAllZones() {
  if (lpAllResources) lpAllResources->ClearAllItems();
  LoadYearCoefficients();
  for (int32_t i = 0; i < GetNbSlots(); ++i)
    if (cZoneRessource* zone = lplpResourceList[static_cast<size_t>(i)]) zone->YearlyRenewal(i);
  if (!lpTheCamps) return;
  for (int32_t camp = lpTheCamps->GetFirstCampId(); camp != -1; camp = lpTheCamps->GetNextCampId(camp)) {
    const C_CAMP* c = lpTheCamps->GetCamp(camp);
    if (c && (c->iCampType == CAMP_HUMAN || c->iCampType == CAMP_COMPUTER)) RankResourceZones(camp);
  }
}

// Renews the prey and predator zones alone; the items of the food and material zones stay.
void cZRList::RenewPreyPredatorZones() {
  LoadYearCoefficients();
  for (int32_t i = 0; i < GetNbSlots(); ++i)
    if (auto* wild = dynamic_cast<cZRPreyPredator*>(lplpResourceList[static_cast<size_t>(i)])) wild->YearlyRenewal(i);
}

// Null for an index out of range as well as for an empty slot, so callers test the result once.
cZoneRessource* cZRList::GetZone(int32_t index) const {
  return index >= 0 && index < GetNbSlots() ? lplpResourceList[static_cast<size_t>(index)] : nullptr;
}

int32_t cZRList::GetIndexFromId(int32_t id) const {
  for (int32_t i = 0; i < GetNbSlots(); ++i)
    if (lplpResourceList[static_cast<size_t>(i)] && lplpResourceList[static_cast<size_t>(i)]->iId == id) return i;
  return -1;
}

// An unknown id gives the point (0, 0), which a caller cannot tell from a real centre there.
void cZRList::GetZoneCentre(int32_t id, float* x, float* y) const {
  const cZoneRessource* zone = GetZone(GetIndexFromId(id));
  *x = zone ? zone->fCentreX : 0.0f;
  *y = zone ? zone->fCentreY : 0.0f;
}

// The outputs are set to -1 and null before the search, so after a false return they hold no stale
// item.
bool cZRList::PickItemOfZone(int32_t zone, float* x, float* y, int32_t* type, int32_t* points,
                             cResourceInstance** item) {
  *x = *y = -1.0f;
  *type = *points = -1;
  *item = nullptr;
  auto* z = dynamic_cast<cZRFoodMaterial*>(GetZone(zone));
  if (!z || z->IsEmpty()) return false;
  cResourceInstance* found = z->GetItem(z->PickItem(false));
  if (!found) return false;
  *x = found->vSavedVector[0];
  *y = found->vSavedVector[1];
  *type = found->iDiversity;
  *points = found->iPoints;
  *item = found;
  return true;
}

int32_t cZRList::FindItemInZone(int32_t zone, const cResourceInstance* item) const {
  auto* z = dynamic_cast<cZRFoodMaterial*>(GetZone(zone));
  if (!z || z->IsEmpty() || !item) return -1;
  for (int32_t s : z->ItemSlots())
    if (z->GetItem(s) == item && item->iPoints > 0) return s;
  return -1;
}

// Returns the slot of the nearest zone, or -1. A zone is left out when its type has a bit the mask
// lacks, so mask 3 admits types 0 to 3 and refuses 4. Food and material zones without items are
// left out too.
int32_t cZRList::GetNearestZone(float x, float y, uint32_t typeMask) const {
  int32_t best = -1;
  float bestDistance = 0.0f;
  // Outside the zone this is the distance to the nearer edge, inside it the offset from the
  // centre. For a zone from 100 to 200 centred on 150, x = 90 gives 10 and x = 130 gives -20; the
  // squaring drops the sign. A point deep inside a wide zone, but far from its centre, can thus
  // rank a neighbouring zone nearer.
  auto axis = [](float v, float lo, float hi, float centre) {
    if (v < lo) return lo - v;
    if (v > hi) return v - hi;
    return v - centre;
  };
  for (int32_t i = 0; i < GetNbSlots(); ++i) {
    const cZoneRessource* zone = lplpResourceList[static_cast<size_t>(i)];
    if (!zone || (static_cast<uint32_t>(zone->iType) & ~typeMask) != 0) continue;
    if (const auto* fm = dynamic_cast<const cZRFoodMaterial*>(zone); fm && fm->GetItemCount() == 0) continue;
    const float dx = axis(x, zone->fXMin, zone->fXMax, zone->fCentreX);
    const float dy = axis(y, zone->fYMin, zone->fYMax, zone->fCentreY);
    const float d = dx * dx + dy * dy;
    // The strict comparison keeps the lower slot when two zones are equally near.
    if (best == -1 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

// A negative slot asks for the first empty one. Returns -1 when none is empty, or when the given
// slot is taken or out of range. The corners are not sorted here, so the smaller values must come
// first.
int32_t cZRList::CreateFoodZone(float xMin, float yMin, float xMax, float yMax, int32_t slot) {
  if (slot < 0) {
    for (int32_t i = 0; i < GetNbSlots() && slot < 0; ++i)
      if (!lplpResourceList[static_cast<size_t>(i)]) slot = i;
  }
  if (slot < 0 || slot >= GetNbSlots() || lplpResourceList[static_cast<size_t>(slot)]) return -1;
  auto* zone = new cZRFood(0, 0);
  lplpResourceList[static_cast<size_t>(slot)] = zone;
  zone->iId = GetRandom();
  zone->fXMin = xMin, zone->fYMin = yMin, zone->fXMax = xMax, zone->fYMax = yMax;
  zone->iIndex = slot;
  zone->ComputeCentre();
  zone->RegisterInGrid();
  return slot;
}

int32_t cZRList::CountExploitedZones(int32_t camp, int32_t type) const {
  int32_t n = 0;
  for (const cZoneRessource* zone : lplpResourceList)
    if (const auto* fm = dynamic_cast<const cZRFoodMaterial*>(zone); fm && fm->iType == type && fm->IsExploited(camp))
      ++n;
  return n;
}

// Hands each human or computer camp's observer the number of food and material zones that camp
// exploits.
void cZRList::RecountExploitedZones() const {
  for (int32_t camp = 0; camp < NB_COLONY_CAMPS && lpTheCamps; ++camp) {
    const C_CAMP_CIVILIZED* c = lpTheCamps->GetCivilizedCamp(camp);
    if (!c || !c->IA_Observator || (c->iCampType != CAMP_HUMAN && c->iCampType != CAMP_COMPUTER)) continue;
    c->IA_Observator->SetNbFoodZones(CountExploitedZones(camp, ZONE_FOOD));
    c->IA_Observator->SetNbMaterialZones(CountExploitedZones(camp, ZONE_MATERIAL));
  }
}

void cZRList::AddZoneToCell(int32_t zone, int32_t cell) {
  if (cell < 0 || static_cast<size_t>(cell) >= CellZones.size()) return;
  std::vector<int32_t>& list = CellZones[static_cast<size_t>(cell)];
  // A zone stands once in a cell. When the cell is full the new zone is dropped without notice,
  // and its items are then not shown or hidden through that cell.
  if (std::find(list.begin(), list.end(), zone) != list.end() || list.size() >= CELL_CAPACITY) return;
  list.push_back(zone);
}

void cZRList::RemoveZoneFromCell(int32_t zone, int32_t cell) {
  if (cell < 0 || static_cast<size_t>(cell) >= CellZones.size()) return;
  std::erase(CellZones[static_cast<size_t>(cell)], zone);
}

const std::vector<int32_t>& cZRList::GetCellZones(int32_t cell) const {
  if (cell < 0 || static_cast<size_t>(cell) >= CellZones.size()) return kNoZones;
  return CellZones[static_cast<size_t>(cell)];
}

void cZRList::ShowCellItems(int32_t cell) {
  // Walks a copy, so that the loop stays valid if showing the items changes the cell's own list.
  for (int32_t z : std::vector<int32_t>(GetCellZones(cell)))
    if (cZoneRessource* zone = GetZone(z)) zone->ShowItems();
}

void cZRList::HideCellItems(int32_t cell) {
  for (int32_t z : std::vector<int32_t>(GetCellZones(cell)))
    if (cZoneRessource* zone = GetZone(z)) zone->HideItems();
}

// Race 8 is reported to a prey zone and race 9 to a predator zone. A zone of another kind, or an
// empty slot, fails the cast and nothing happens.
void cZRList::OnAnimalDeath(int32_t zone, int32_t insectType, int32_t race, int32_t killerCamp) {
  if (zone == -1) return;
  cZoneRessource* z = GetZone(zone);
  if (race == 8) {
    if (auto* prey = dynamic_cast<cZRPrey*>(z)) prey->OnMemberDeath(insectType, killerCamp);
  } else if (race == 9) {
    if (auto* predator = dynamic_cast<cZRPredator*>(z)) predator->OnMemberDeath(insectType, killerCamp);
  }
}

// ---------------------------------------------------------------------------------

void InitPackZRList() {
  // Closes the old list first, so that a second call neither leaks it nor leaves its receiver
  // subscribed.
  ClosePackZRList();
  lpZRList = new cZRList;
  WriteLog("InitPackZRList : OK\n");
}

// The second stage needs the list from InitPackZRList and the level's size already set, because
// the cell grid is sized from iTailleNiveau.
void InitPackZRList2() {
  if (!lpZRList) return;
  if (lpZRList->LoadZonesFile(GetZonesFilePath().c_str()) == 0) WriteLog("InitPackZRList2 : OK\n");
}

void ClosePackZRList() {
  delete lpZRList;
  lpZRList = nullptr;
}
