/*
 * Runs the zones of a level: rectangles that list themselves in the map cells and hold either food
 * and material items or a year's draw of wild animals. For items, YearlyRenewal scales the base
 * quantity by the year's coefficient and refills a slot list; harvesting then lowers iPointsLeft,
 * while discovery, prohibition and presence settle which camps exploit or own the zone. For prey
 * and predators, YearlyRenewal turns last year's losses into a points budget and draws insect
 * types, which SpawnStep releases one at a time and OnMemberDeath takes off again. Coefficients,
 * caps and live counts are shared through lpZRList.
 */
#include "surface/ZoneRessource.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Erreur.h"
#include "core/Globals.h"
#include "core/IniVariables.h"
#include "core/Maths.h"
#include "core/Options.h"
#include "core/Sender.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "render/CameraSarvek.h"
#include "render/S3DEngine.h"
#include "surface/AllResources.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "surface/Terrain.h"
#include "surface/ZRList.h"
#include "world/CampCivilized.h"
#include "world/GroupCreation.h"
#include "world/GroupPreyPredator.h"
#include "world/TheCamps.h"

namespace {

// Cell of a coordinate: cells are 100 units wide, centred on multiples of 100. Far
// coordinates give -1 or `side`: off the grid either way.
int32_t CellOf(float v, int32_t side) {
  // With v = 49 the cell is 0.99, so 0; with v = 50 it is 1. Negative results above -1 also give
  // 0, so the first cell reaches down to just above -150. A value that is not a number fails both
  // tests and gives -1.
  const float cell = (v + 50.0f) * 0.01f;
  if (!(cell >= 0.0f)) return cell > -1.0f ? 0 : -1;
  return cell < static_cast<float>(side) ? static_cast<int32_t>(cell) : side;
}

int32_t SeasonDuration() { return lpSeasons ? lpSeasons->iSeasonDuration : 0; }
int32_t YearCount() { return lpSeasons ? lpSeasons->iYearCount : 0; }

// A colony camp: a civilized camp of kind 0 or 1.
C_CAMP_CIVILIZED* ColonyCamp(int32_t camp) {
  if (!lpTheCamps) return nullptr;
  C_CAMP_CIVILIZED* c = lpTheCamps->GetCivilizedCamp(camp);
  return c && (c->iCampType == CAMP_HUMAN || c->iCampType == CAMP_COMPUTER) ? c : nullptr;
}

// The observer counts the zones its camp exploits.
void ChangeExploitedCount(int32_t camp, bool food, int32_t delta) {
  // Camps without an observer are skipped, and the counts are held at 0 or more.
  C_CAMP_CIVILIZED* c = ColonyCamp(camp);
  C_AH_IA_OBSERVATOR* observer = c ? c->IA_Observator : nullptr;
  if (!observer) return;
  if (food)
    observer->SetNbFoodZones(std::max(0, observer->iNbFoodZones + delta));
  else
    observer->SetNbMaterialZones(std::max(0, observer->iNbMaterialZones + delta));
}

// Releases the camp's workers that work on the zone.
void StopWorkersOnTarget(int32_t camp, int32_t zone) {
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
  if (anthill && anthill->m_cWorkThePreferences) anthill->m_cWorkThePreferences->StopWorkersOnTarget(zone);
}

// trunc(v) as the modulus of a draw (a draw modulo 0 gives 0); a span beyond the
// 32-bit range is cut to it.
int32_t Span(float v) {
  // Written as a negated test so that a value that is not a number gives 0 as well. 2147483520 is
  // the largest float below 2^31, so the cast cannot overflow.
  if (!(v >= 1.0f)) return 0;
  return v < 2147483520.0f ? static_cast<int32_t>(v) : 2147483520;
}

// trunc(v) within the 32-bit range, 0 for a value that is not a number.
int32_t TruncInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return 2147483520;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The most insect types one zone draws for a year: a forged quantity or coefficient
// must not make the list as long as it asks.
constexpr size_t MAX_YEAR_TYPES = 65536;

}  // namespace

// Without the insect table, or for a type it does not know, the worth is 0, which also keeps the
// type out of Candidates.
int32_t GetWildTypePoints(int32_t type) {
  if (!lpInsecteTypes) return 0;
  const C_INSECT_FEATURES* f = lpInsecteTypes->GetFeatures(type);
  return f ? f->GenericPower : 0;
}

// ---------------------------------------------------------------------------------

cZoneRessource::cZoneRessource() { SetKindFlag(KIND_RESOURCE_ZONE); }

cZoneRessource::~cZoneRessource() = default;

// iIndex must be set before this call, since it is what the cell lists store. CellOf confines far
// coordinates to -1..n, so even a huge rectangle loops over a bounded number of cells.
void cZoneRessource::RegisterInGrid() {
  Cells.clear();
  const int32_t n = lpZRList ? lpZRList->iCellSide : iTailleNiveau;
  for (int32_t row = CellOf(fYMin, n); row <= CellOf(fYMax, n); ++row)
    for (int32_t column = CellOf(fXMin, n); column <= CellOf(fXMax, n); ++column) {
      // Cells off the grid are dropped.
      if (row < 0 || column < 0 || row >= n || column >= n) continue;
      // Cells are numbered row by row: with 100 cells a side, column 3 of row 2 is cell 203.
      const int32_t cell = column + row * n;
      Cells.push_back(cell);
      if (lpZRList) lpZRList->AddZoneToCell(iIndex, cell);
    }
  iShowCount = 0;
}

// Call it again after any change of the rectangle: item placement and the controlled zones of the
// camps read the stored centre.
void cZoneRessource::ComputeCentre() {
  fCentreX = (fXMin + fXMax) / 2.0f;
  fCentreY = (fYMin + fYMax) / 2.0f;
  vCurrentPos[0] = fCentreX;
  vCurrentPos[1] = fCentreY;
  vCurrentPos[2] = sol ? sol->GetHauteurVisible(fCentreX, fCentreY) : 0.0f;
}

// ---------------------------------------------------------------------------------
// Food and material zones

cZRFoodMaterial::cZRFoodMaterial(int32_t quantity, int32_t value) : iFileValue(value) {
  iBaseQuantity = iCurrentQuantity = iPointsLeft = quantity;
  // The slot size is the two links plus the pointer, and must match S_ITEM_SLOT, through which
  // SlotAt reads the same memory.
  lpItems = SlotList_init(static_cast<int32_t>(sizeof(int32_t) * 2 + sizeof(void*)), MAX_ZONE_ITEMS, 0);
  // Camps 0 to 7 start with the zone undiscovered and forbidden, the others with it discovered and
  // allowed. Exploited is not set here; it follows at the next UpdateExploitation.
  for (int32_t c = 0; c < NB_COLONY_CAMPS; ++c) {
    const bool player = c < 8;
    Discovered[c] = player ? 0 : 1;
    Forbidden[c] = player ? 1 : 0;
  }
}

cZRFoodMaterial::~cZRFoodMaterial() { SlotList_destroy(lpItems); }

namespace {
// A slot of the item list: the links, then the item.
struct S_ITEM_SLOT {
  int32_t next, prev;
  cResourceInstance* item;
};
// Does no checking of its own: callers pass a slot known to be in use or below ListMaxSize.
S_ITEM_SLOT* SlotAt(T_SLOTLIST* list, int32_t slot) {
  return reinterpret_cast<S_ITEM_SLOT*>(list->slots + static_cast<size_t>(slot) * list->SlotSize);
}
}  // namespace

cResourceInstance* cZRFoodMaterial::GetItem(int32_t slot) const {
  if (!SlotList_isUsed(lpItems, slot)) return nullptr;
  return SlotAt(lpItems, slot)->item;
}

// Returns a copy in the order of the used chain, so a caller can release slots while it walks the
// result.
std::vector<int32_t> cZRFoodMaterial::ItemSlots() const {
  std::vector<int32_t> slots;
  for (int32_t s = lpItems->FirstSlot; s != -1; s = SlotList_next(lpItems, s)) slots.push_back(s);
  return slots;
}

// Only unlinks the item, without destroying it. The pointer is cleared while the slot is still in
// use, so a released slot holds no stale item.
void cZRFoodMaterial::ForgetItem(int32_t slot) {
  if (!SlotList_isUsed(lpItems, slot)) return;
  SlotAt(lpItems, slot)->item = nullptr;
  SlotList_release(lpItems, slot);
}

void cZRFoodMaterial::ClearItemList() {
  for (int32_t s : ItemSlots()) SlotAt(lpItems, s)->item = nullptr;
  SlotList_clear(lpItems);
}

// Rebuilds the list with given chains, keeping each item in its given slot. Everything is checked
// before the list is touched. Equal counts and one item per used slot mean that no used slot stays
// empty, and a slot repeated in `used` is refused too: with used = {2, 2}, two items are needed
// but the second finds slot 2 taken.
bool cZRFoodMaterial::PlaceItems(const std::vector<int32_t>& used, const std::vector<int32_t>& freeFirst,
                                 const std::vector<std::pair<int32_t, cResourceInstance*>>& items) {
  const int32_t capacity = lpItems->ListMaxSize;
  if (items.size() != used.size()) return false;
  std::vector<cResourceInstance*> at(static_cast<size_t>(capacity), nullptr);
  std::vector<bool> inUse(static_cast<size_t>(capacity), false);
  for (int32_t s : used) {
    if (s < 0 || s >= capacity) return false;
    inUse[static_cast<size_t>(s)] = true;
  }
  for (const auto& [slot, item] : items) {
    if (slot < 0 || slot >= capacity || !item || !inUse[static_cast<size_t>(slot)] || at[static_cast<size_t>(slot)])
      return false;
    at[static_cast<size_t>(slot)] = item;
  }
  if (!SlotList_SetChains(lpItems, used, freeFirst)) return false;
  // Runs over the whole capacity so that free slots get a null item, and renews the back link
  // iSlot, which must agree with the slot holding the item.
  for (int32_t s = 0; s < capacity; ++s) {
    SlotAt(lpItems, s)->item = at[static_cast<size_t>(s)];
    if (at[static_cast<size_t>(s)]) at[static_cast<size_t>(s)]->iSlot = s;
  }
  return true;
}

bool cZRFoodMaterial::HasAllowedType() const {
  return std::any_of(std::begin(Allowed), std::end(Allowed), [](uint8_t b) { return (b & 1) != 0; });
}

// Walks the types in a circle and stops at the r-th allowed one. With types 4 and 9 allowed, r = 0
// and r = 1 both give 4, r = 2 gives 9 and r = 3 gives 4 again, so the first type is slightly
// favoured. The number is drawn before the check, so a draw is used up even when -1 is returned.
// Without that check the loop would not end.
int32_t cZRFoodMaterial::PickAllowedType() const {
  const int32_t r = GetRandomModulo(64);
  if (!HasAllowedType()) return -1;
  int32_t count = 0;
  for (int32_t t = 0;; t = (t + 1) % NB_RESOURCE_TYPES) {
    if (!(Allowed[t] & 1)) continue;
    ++count;
    if (count >= r) return t;
  }
}

// Returns null when there is no resource manager or no free slot. Otherwise the item starts with
// full points, zeroed counters and a random angle.
cResourceInstance* cZRFoodMaterial::AddItem(float x, float y, int32_t type, int32_t points, bool model, int32_t zone) {
  if (!lpAllResources) return nullptr;
  const int32_t slot = SlotList_alloc(lpItems);
  if (slot < 0) return nullptr;
  int32_t delay = 0;
  if (type < 68) {
    // The two draws are added as unsigned numbers, because a signed sum could overflow.
    const uint32_t r = static_cast<uint32_t>(Random()) + static_cast<uint32_t>(Random());
    if (slot < 5) {
      delay = static_cast<int32_t>(r % 100u);
    } else {
      // Items in the first five slots start within 100 time units, the later ones anywhere in 90%
      // of half a season: a season of 10000 gives delays of 0 to 4499. The 64-bit product keeps
      // long seasons from overflowing.
      const int32_t range = static_cast<int32_t>(int64_t{SeasonDuration() / 2} * 90 / 100);
      // A zero range adds no delay.
      delay = range > 0 ? static_cast<int32_t>(r % static_cast<uint32_t>(range)) : 0;
    }
  }
  cResourceInstance* item = lpAllResources->CreateItem(nullptr, zone, type, delay);
  (void)model;  // items get their models when the zone is shown
  item->iSlot = slot;
  SlotAt(lpItems, slot)->item = item;
  item->vSavedVector[0] = x;
  item->vSavedVector[1] = y;
  item->vSavedVector[2] = cAllResources::GetGroundHeight(x, y);
  item->iPoints = item->iMaxPoints = points;
  item->iDiversity = type;
  item->dwGrowthCounter = item->dwDegradationCounter = 0;
  item->dwCurrentMesh = 0;
  item->fRotationAngle = static_cast<float>(RandomModulo(628)) * 0.01f;
  return item;
}

// Spends the quantity in two halves, the first in the middle 30% of each side, the second over the
// whole rectangle. For x from 0 to 200, the first pass draws 70 to 129 and the second 0 to 199. A
// half ends with the item that uses it up, so it may overshoot: quantity 100 with items of 30
// points places two per half, 120 points in all. Returns the number of items.
int32_t cZRFoodMaterial::CreateParseBasicUnits(int32_t quantity, int32_t zone) {
  const float hx = (fXMax - fXMin) / 2.0f, hy = (fYMax - fYMin) / 2.0f;
  const float cx = fCentreX, cy = fCentreY;
  const int32_t half = quantity / 2;
  int32_t items = 0, sum = 0, richness = 0;
  bool full = false;
  for (int pass = 0; pass < 2 && !full; ++pass) {
    int32_t amount = half;
    while (amount > 0) {
      float x, y;
      if (pass == 0) {
        // A range under one unit draws 0: the item lies on the zone's centre line.
        x = static_cast<float>(RandomModulo(Span((hx * 0.3f) * 2.0f))) + (cx - 0.3f * hx);
        y = static_cast<float>(RandomModulo(Span((hy * 0.3f) * 2.0f))) + (cy - 0.3f * hy);
      } else {
        x = static_cast<float>(RandomModulo(Span(2.0f * hx))) + (cx - hx);
        y = static_cast<float>(RandomModulo(Span(2.0f * hy))) + (cy - hy);
      }
      const int32_t type = PickAllowedType();
      if (type < 0) return items;
      const int32_t p = lpAllResources ? lpAllResources->GetPoints(type) : 0;
      // The counter is raised before the test and taken back, so one call places at most
      // MAX_ZONE_ITEMS - 1 items. This also ends the loop when the type drawn is worth 0 points
      // and `amount` stops falling.
      if (++items >= MAX_ZONE_ITEMS) {
        --items;
        full = true;
        break;
      }
      AddItem(x, y, type, p, false, zone);
      amount -= p;
      sum += p;
      if (lpZRList) {
        const auto& v = lpZRList->GetTypeValues(type);
        richness += p * (v.FoodValue + v.MaterialValue);
      }
    }
  }
  // In the first year the points really placed become the base, so later years scale that sum (120
  // in the example above) rather than the quantity asked for.
  if (YearCount() == 0) {
    iBaseQuantity = iCurrentQuantity = iPointsLeft = sum;
    iRichness = richness;
  }
  return items;
}

// The new amounts are set before UpdateExploitation, which depends on whether the zone is empty,
// so a zone emptied last year can count as exploited again. The old items must leave the list
// before new ones are placed, or they would take up slots.
void cZRFoodMaterial::YearlyRenewal(int32_t zone) {
  const int32_t quantity = TruncInt(static_cast<float>(iBaseQuantity) * YearCoefficient());
  iCurrentQuantity = iPointsLeft = quantity;
  for (int32_t c = 0; c < NB_COLONY_CAMPS; ++c) UpdateExploitation(c);
  iShowCount = 0;
  ClearItemList();
  CreateParseBasicUnits(quantity, zone);
}

// Ownership opens again every year: the owner is kept, but UpdateOwner may pass the zone to
// another camp.
void cZRFood::YearlyRenewal(int32_t zone) {
  bOwnerFixed = 0;
  cZRFoodMaterial::YearlyRenewal(zone);
}

// Unlike food, a material zone that has an owner keeps its fixed state over the years; only an
// unowned one is opened again.
void cZRMaterial::YearlyRenewal(int32_t zone) {
  if (iOwner == -1) bOwnerFixed = 0;
  cZRFoodMaterial::YearlyRenewal(zone);
}

float cZRFood::YearCoefficient() const { return lpZRList ? lpZRList->FOOD_COEFF_POINTS : 1.0f; }
float cZRMaterial::YearCoefficient() const { return lpZRList ? lpZRList->MATERIAL_COEFF_POINTS : 1.0f; }

// Calls are counted: the first show makes the models, and HideItems removes them only when the
// count is back to 0, so each show needs its own hide. The count also rises for an empty zone, to
// keep the pairs balanced.
void cZRFoodMaterial::ShowItems() {
  if (iShowCount == 0 && iPointsLeft != 0 && lpAllResources)
    for (int32_t s : ItemSlots())
      if (cResourceInstance* item = GetItem(s)) lpAllResources->ShowItemModel(item);
  ++iShowCount;
}

void cZRFoodMaterial::HideItems() {
  --iShowCount;
  if (iShowCount == 0 && lpAllResources)
    for (int32_t s : ItemSlots())
      if (cResourceInstance* item = GetItem(s)) lpAllResources->HideItemModel(item);
}

// Takes one point off the zone and ignores its argument; unlinking the item is left to ForgetItem.
// When the last point goes, each camp with presence is sent the event for the zone's kind, and
// then the exploited flags are worked out again.
void cZRFoodMaterial::RemoveItem(int32_t) {
  --iPointsLeft;
  if (iPointsLeft != 0) return;
  const int32_t event = iType == ZONE_MATERIAL ? EVENT_MATERIAL_ZONE_EMPTIED : EVENT_FOOD_ZONE_EMPTIED;
  for (int32_t c = 0; c < NB_COLONY_CAMPS; ++c)
    if (Presence[c] > 0 && lpSender) {
      S_EVENEMENTSENT e = {event, c, 0};
      lpSender->Send(&e);
    }
  for (int32_t c = 0; c < NB_COLONY_CAMPS; ++c) UpdateExploitation(c);
}

void cZRFoodMaterial::SetDiscovered(int32_t camp, bool flag) {
  if (!InCamps(camp)) return;
  Discovered[camp] = flag ? 1 : 0;
  UpdateExploitation(camp);
}

// The camp's workers on the zone are released whichever way the flag goes, after the exploited
// flag is up to date.
void cZRFoodMaterial::SetForbidden(int32_t camp, bool flag) {
  if (!InCamps(camp)) return;
  Forbidden[camp] = flag ? 1 : 0;
  UpdateExploitation(camp);
  // The harvesters know their zone by its id.
  StopWorkersOnTarget(camp, iId);
}

// A camp exploits a zone that is not empty, is discovered and is not forbidden. The observer's
// count moves only when the flag changes, so repeated calls do not count a zone twice. Whatever
// changes one of the three conditions must call this afterwards.
void cZRFoodMaterial::UpdateExploitation(int32_t camp) {
  if (!InCamps(camp)) return;
  const uint8_t value = !IsEmpty() && Forbidden[camp] == 0 && Discovered[camp] == 1 ? 1 : 0;
  if (value == Exploited[camp]) return;
  Exploited[camp] = value;
  if (!lpTheCamps) return;
  C_CAMP_CIVILIZED* c = ColonyCamp(camp);
  if (!c || !c->IA_Observator) return;
  ChangeExploitedCount(camp, iType == ZONE_FOOD, value ? 1 : -1);
}

void cZRFoodMaterial::AddPresence(int32_t camp) {
  if (!InCamps(camp)) return;
  // Presence climbs to 81 and then swings between 81 and 80, which bounds the counter.
  Presence[camp] += Presence[camp] <= 80 ? 1 : -1;
  UpdateOwner();
}

// A camp needs more than n presence to take the zone, or any presence if the zone is unowned and
// being fixed. An owner is replaced only by a strictly larger presence, so in a tie the present
// owner stays. With n = 10, camp 0 at 12 and camp 3 at 15, camp 0 takes a free zone and loses it
// to camp 3 within the same call.
void cZRFoodMaterial::UpdateOwner() {
  if (bOwnerFixed) return;
  const int64_t percent = IniVariables.PercentOfZoneCollectedToFixZone / 100;
  const bool fixing = int64_t{iPointsLeft} < percent * iCurrentQuantity;
  const int32_t n = IniVariables.NbPointsToDomineAZone;
  for (int32_t i = 0; i < NB_COLONY_CAMPS; ++i) {
    if (!(Presence[i] > n || (fixing && iOwner == -1 && Presence[i] > 0))) continue;
    if (iOwner == -1) {
      iOwner = i;
      if (C_CAMP_CIVILIZED* c = ColonyCamp(i)) c->AddControlledZone(iIndex, fCentreX, fCentreY);
    } else if (Presence[i] > Presence[iOwner]) {
      // The old owner must give up the zone before iOwner is overwritten, or it would keep the
      // zone in its controlled list.
      if (C_CAMP_CIVILIZED* old = ColonyCamp(iOwner)) old->RemoveControlledZone(iIndex, -10000.0f, -10000.0f);
      if (C_CAMP_CIVILIZED* c = ColonyCamp(i)) c->AddControlledZone(iIndex, fCentreX, fCentreY);
      iOwner = i;
    }
  }
  // Set after the loop, so this last pass can still choose an owner; later calls return at once
  // until a yearly renewal clears the flag.
  if (fixing) bOwnerFixed = 1;
}

// With `first`, the head of the used chain is returned whether or not it can be extracted.
// Otherwise the search starts at a random place and goes round once: with five slots and n = 3 it
// tries places 3, 4, 0, 1, 2. Returns -1 when nothing qualifies.
int32_t cZRFoodMaterial::PickItem(bool first) {
  const std::vector<int32_t> slots = ItemSlots();
  if (slots.empty()) return -1;
  if (first) return slots.front();
  const size_t n = static_cast<size_t>(RandomModulo(static_cast<int32_t>(slots.size())));
  for (size_t k = 0; k < slots.size(); ++k) {
    const int32_t s = slots[(n + k) % slots.size()];
    const cResourceInstance* item = GetItem(s);
    if (item && item->bOK2Extract) return s;
  }
  return -1;
}

// ---------------------------------------------------------------------------------
// Prey and predator zones

cZRPreyPredator::cZRPreyPredator(int32_t quantity) {
  std::fill(std::begin(cInsectIDList), std::end(cInsectIDList), uint8_t{1});
  iBaseQuantity = iCurrentQuantity = iPointsLeft = iLivingPoints = quantity;
}

// Bit 0 of a type's byte enters it twice, doubling its chance, and bit 1 excludes it: 0 gives one
// entry, 1 gives two, 2 and 3 give none. The constructor sets every byte to 1, so all types start
// with equal weight.
std::vector<int32_t> cZRPreyPredator::Candidates() const {
  const S_KEYS k = Keys();
  std::vector<int32_t> out;
  for (int32_t t = k.firstType; t <= k.lastType; ++t) {
    // A type worth nothing would never spend the budget: it is no candidate.
    if ((cInsectIDList[t] & 2) || GetWildTypePoints(t) <= 0) continue;
    out.push_back(t);
    if (cInsectIDList[t] & 1) out.push_back(t);
  }
  return out;
}

void cZRPreyPredator::YearlyRenewal(int32_t) {
  const S_KEYS k = Keys();
  int64_t budget;
  if (YearCount() == 0) {
    iCurrentQuantity = iPointsLeft = iBaseQuantity;
    budget = iBaseQuantity;
  } else {
    const int64_t last = iCurrentQuantity, alive = iLivingPoints;
    // The share of last year's points that is gone, in whole percent: 200 points with 150 alive
    // give 5000 / 200 = 25. A last year of 0 is kept out of the division.
    const uint32_t killed =
        last == 0
            ? 0u
            : static_cast<uint32_t>(static_cast<uint32_t>(100 * last - 100 * alive) / static_cast<uint32_t>(last));
    if (last == 0 || killed == 0) {
      // Without losses the zone grows, up to 150% of its base: 200 points with nopurge 10 would
      // give 220, but a base of 140 caps them at 210.
      budget = std::min(last + last * k.nopurge / 100, int64_t{iBaseQuantity} * 150 / 100);
    } else if (killed >= static_cast<uint32_t>(k.threshold)) {
      // Losses at or above the threshold shrink the zone: 200 points with a decrease of 30 leave
      // 140.
      budget = std::max<int64_t>(last - last * k.decrease / 100, 0);
    } else {
      budget = std::min(last + last * k.increase / 100, last);
    }
  }
  // A negative coefficient, such as the -1 that Keys returns without a zone list, makes the points
  // negative, so no type is drawn.
  int64_t points = TruncInt(static_cast<float>(budget) * k.coeff);
  iCurrentQuantity = 0;
  Types.clear();
  const std::vector<int32_t> candidates = Candidates();
  // The last draw may overshoot: 100 points with types worth 30 give four draws, and
  // iCurrentQuantity becomes the 120 really drawn. Next year's losses are measured against that
  // sum.
  while (points > 0 && !candidates.empty() && Types.size() < MAX_YEAR_TYPES) {
    const int32_t t = candidates[static_cast<size_t>(GetRandomModulo(static_cast<int32_t>(candidates.size())))];
    const int32_t value = GetWildTypePoints(t);
    points -= value;
    iCurrentQuantity = Wrap(int64_t{iCurrentQuantity} + value);
    Types.push_back(t);
  }
  iPointsLeft = iCurrentQuantity;
  NextIndex() = 0;
  iLivingPoints = 0;
  iSpawnTimer = 0;
  const int32_t year = static_cast<int32_t>(std::min<int64_t>(int64_t{SeasonDuration()} * 3, INT32_MAX));
  // Spreads the draws evenly over three seasons: a season of 1000 and six types give one spawn
  // every 500. The product is made in 64 bits and capped before the division.
  iSpawnPeriod = Types.empty() ? year : year / static_cast<int32_t>(Types.size());
}

// Releases at most one animal per call and keeps the surplus time: with a period of 500, a timer
// at 480 and a dt of 50, 30 remain.
void cZRPreyPredator::SpawnStep(int32_t dt, int32_t zone) {
  iSpawnTimer = Wrap(int64_t{iSpawnTimer} + dt);
  if (iSpawnTimer < iSpawnPeriod) return;
  iSpawnTimer = Wrap(int64_t{iSpawnTimer} - iSpawnPeriod);
  // A reference, so that the increment below moves the zone's own index.
  int32_t& next = NextIndex();
  if (next >= static_cast<int32_t>(Types.size())) return;
  const int32_t t = Types[static_cast<size_t>(next)];
  // A rectangle under one unit wide spawns on its edge.
  const float x = static_cast<float>(GetRandomModulo(Span(fXMax - fXMin))) + fXMin;
  const float y = static_cast<float>(GetRandomModulo(Span(fYMax - fYMin))) + fYMin;
  if (IsPointInView(x, y, -1)) {
    // An animal is not made to appear in view: the same type waits, and the rest of the year is
    // shared among those left, `left` being at least 1 here. With no time left, the period of -1
    // makes the next step try at once.
    const int32_t left = static_cast<int32_t>(Types.size()) - next;
    const int32_t time = lpSeasons ? lpSeasons->iYearTimeLeft : 0;
    iSpawnPeriod = time > 0 ? time / left : -1;
    return;
  }
  // With wild animals switched off neither the index nor the living points move, so the same type
  // is still next in line.
  if (bPreysAndPredators) {
    SpawnGroup(x, y, t, zone);
    iLivingPoints = Wrap(int64_t{iLivingPoints} + GetWildTypePoints(t));
    ++next;
  }
}

// A death that does not count leaves the points as living, so it does not lower next year's
// budget.
void cZRPreyPredator::OnMemberDeath(int32_t type, int32_t killerCamp) {
  if (KillCounts(killerCamp)) iLivingPoints = Wrap(int64_t{iLivingPoints} - GetWildTypePoints(type));
}

// For predators, a killer numbered 0 to 16 counts whatever its kind of camp, while prey below need
// a colony camp as killer.
bool cZRPredator::KillCounts(int32_t killerCamp) const { return killerCamp >= 0 && killerCamp <= 16; }

bool cZRPrey::KillCounts(int32_t killerCamp) const { return killerCamp != -1 && ColonyCamp(killerCamp) != nullptr; }

// The values are positional: type range, coefficient, no-purge growth, threshold, decrease,
// increase. The version for prey must keep the same order.
cZRPreyPredator::S_KEYS cZRPredator::Keys() const {
  const cZRList* l = lpZRList;
  if (!l) return {74, 106, -1.0f, -1, -1, -1, -1};
  return {74,
          106,
          l->PREDATOR_COEFF_POINTS,
          l->ZONE_PREDATOR_INCREASE_NOPURGE,
          l->PREDATOR_PURIFICATION_THRESHOLD,
          l->ZONE_PREDATOR_DECREASE,
          l->ZONE_PREDATOR_INCREASE};
}

cZRPreyPredator::S_KEYS cZRPrey::Keys() const {
  const cZRList* l = lpZRList;
  if (!l) return {53, 73, -1.0f, -1, -1, -1, -1};
  return {53,
          73,
          l->PREY_COEFF_POINTS,
          l->ZONE_PREY_INCREASE_NOPURGE,
          l->PREY_PURIFICATION_THRESHOLD,
          l->ZONE_PREY_DECREASE,
          l->ZONE_PREY_INCREASE};
}

void cZRPreyPredator::SpawnGroup(float x, float y, int32_t type, int32_t) {
  if (!bPreysAndPredators || !lpZRList) return;
  cZRList& list = *lpZRList;
  const bool predator = iType == ZONE_PREDATOR;
  // A live count equal to the cap still allows a spawn: with a cap of 100 the count can reach 101
  // before this refuses.
  if (predator ? list.iLivePredators > list.Max_Predator : list.iLivePreys > list.MaxPrey) return;
  if (!lpGlobals || !lpS3DEngine || type < 0 || type >= NB_INSECT_CLASSES) return;
  DefObjet3D* definition = nullptr;
  const char* model = lpGlobals->ClassTable.Names[type][S_CLASS_TABLE::MODEL];
  if (!lpS3DEngine->FindDefObjet3D(model, &definition) || !definition) return;
  // The pack gives each model its class; a model of a class outside the table is as
  // unusable as a missing one.
  const int32_t classIndex = definition->iClasse;
  if (classIndex < 0 || classIndex >= NB_INSECT_CLASSES) {
    WriteLog(("cZRPreyPredator::SpawnGroup : " + std::string(model) + " : class " + std::to_string(classIndex) +
              " is not in the class table\n")
                 .c_str());
    return;
  }
  ++(predator ? list.iLivePredators : list.iLivePreys);
  S_GROUP_CREATION record;
  record.x = x;
  record.y = y;
  record.count = 1;
  record.lpModel = definition;
  // The class comes from the model's definition and not from `type`, so the group is made for the
  // class the model declares.
  GroupeDravonel* group = CreateGroup(GroupCodeOfClass(classIndex), classIndex, &record);
  // No group made (no camp takes it, a full world): no animal will die to lower the
  // count again.
  if (!group) {
    --(predator ? list.iLivePredators : list.iLivePreys);
    return;
  }
  auto* wild = dynamic_cast<GroupPreyPredator*>(group);
  if (!wild) return;
  // The group stores the zone's index in the list, looked up from its id.
  SetHomeZone(wild, list.GetIndexFromId(iId));
}
