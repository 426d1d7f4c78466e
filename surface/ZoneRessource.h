// The resource zones of a level: rectangles of the surface whose food and material
// items the workers harvest, and those from which the wild animals come.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "core/SlotList.h"
#include "surface/ResourceFiles.h"
#include "world/IconizedObject.h"

class cResourceInstance;

enum { NB_COLONY_CAMPS = 16, MAX_ZONE_ITEMS = 512 };
// AI events sent to the colonies that worked in a zone when it is emptied.
constexpr int32_t EVENT_FOOD_ZONE_EMPTIED = 0x40024;
constexpr int32_t EVENT_MATERIAL_ZONE_EMPTIED = 0x40028;

// An axis-aligned rectangle of the surface, in world units.
struct cFZone {
  float fXMin = 0.0f, fXMax = 0.0f, fYMin = 0.0f, fYMax = 0.0f;
};

class cZoneRessource : public C_ICONIZED_OBJECT, public cFZone, public C_SELFRANDOM {
 public:
  cZoneRessource();
  ~cZoneRessource() override;
  const cZoneRessource* AsResourceZone() const override { return this; }

  virtual void SpawnStep(int32_t, int32_t) {}
  virtual void YearlyRenewal(int32_t) {}
  virtual void ShowItems() {}
  virtual void HideItems() {}
  // One point of the zone has been taken.
  virtual void RemoveItem(int32_t) {}

  // Records the cells the rectangle covers (those on the grid) and the zone in each.
  void RegisterInGrid();
  void ComputeCentre();
  bool IsEmpty() const { return iPointsLeft == 0; }
  bool IsFoodOrMaterial() const { return iType == ZONE_FOOD || iType == ZONE_MATERIAL; }

  int32_t iType = 0;
  int32_t iId = 0;
  int32_t iBaseQuantity = 0;
  int32_t iRichness = 0;
  int32_t iCurrentQuantity = 0;
  int32_t iPointsLeft = 0;
  std::vector<int32_t> Cells;
  float fCentreX = 0.0f, fCentreY = 0.0f;
  int32_t iIndex = -1;
  int32_t iShowCount = 0;
};

class cZRFoodMaterial : public cZoneRessource {
 public:
  cZRFoodMaterial(int32_t quantity, int32_t value);
  ~cZRFoodMaterial() override;

  void YearlyRenewal(int32_t zone) override;
  // Counts every call: a zone shows its items while its count is above 0 and it has
  // points, so that the terrain's pairs of calls always balance.
  void ShowItems() override;
  void HideItems() override;
  void RemoveItem(int32_t type) override;

  cResourceInstance* AddItem(float x, float y, int32_t type, int32_t points, bool model, int32_t zone);
  // Places half the quantity in the central part of the zone and half anywhere in it;
  // returns the number of items made (at most 511).
  int32_t CreateParseBasicUnits(int32_t quantity, int32_t zone);
  // A random allowed type: walks the allowed types cyclically up to the r-th.
  int32_t PickAllowedType() const;
  bool HasAllowedType() const;

  bool IsDiscovered(int32_t camp) const { return InCamps(camp) && Discovered[camp] != 0; }
  void SetDiscovered(int32_t camp, bool flag);
  bool IsForbidden(int32_t camp) const { return InCamps(camp) && Forbidden[camp] != 0; }
  void SetForbidden(int32_t camp, bool flag);
  bool IsExploited(int32_t camp) const { return InCamps(camp) && Exploited[camp] != 0; }
  void UpdateExploitation(int32_t camp);
  void AddPresence(int32_t camp);
  void UpdateOwner();
  // The slot of an extractable item: the list's first with `first`, else from a
  // random start; -1 when none.
  int32_t PickItem(bool first);
  cResourceInstance* GetItem(int32_t slot) const;
  int32_t GetItemCount() const { return lpItems ? lpItems->NbInsertedSlots : 0; }
  // The used slots in list order.
  std::vector<int32_t> ItemSlots() const;
  void ForgetItem(int32_t slot);
  void ClearItemList();
  // Puts the zone's items at the slots a saved game held them in: the table's chains as
  // `used` (walk order) and `freeFirst` say (see SlotList_SetChains), and each item at
  // its slot. False, and nothing changed, unless the items name the used slots once each.
  bool PlaceItems(const std::vector<int32_t>& used, const std::vector<int32_t>& freeFirst,
                  const std::vector<std::pair<int32_t, cResourceInstance*>>& items);

  T_SLOTLIST* lpItems = nullptr;
  uint8_t Allowed[NB_RESOURCE_TYPES] = {};
  uint8_t Discovered[NB_COLONY_CAMPS] = {};
  uint8_t Forbidden[NB_COLONY_CAMPS] = {};
  uint8_t Exploited[NB_COLONY_CAMPS] = {};
  int32_t Presence[NB_COLONY_CAMPS] = {};
  int32_t iOwner = -1;
  uint8_t bOwnerFixed = 0;
  int32_t iFileValue = 0;

 private:
  static bool InCamps(int32_t camp) { return camp >= 0 && camp < NB_COLONY_CAMPS; }
  // The year's coefficient of the zone's kind.
  virtual float YearCoefficient() const = 0;
};

class cZRFood : public cZRFoodMaterial {
 public:
  cZRFood(int32_t quantity, int32_t value) : cZRFoodMaterial(quantity, value) { iType = ZONE_FOOD; }
  void YearlyRenewal(int32_t zone) override;
  uint8_t bDestroyZoneWhenEmpty = 0;

 private:
  float YearCoefficient() const override;
};

class cZRMaterial : public cZRFoodMaterial {
 public:
  cZRMaterial(int32_t quantity, int32_t value) : cZRFoodMaterial(quantity, value) { iType = ZONE_MATERIAL; }
  void YearlyRenewal(int32_t zone) override;

 private:
  float YearCoefficient() const override;
};

// The wild animals' zones: a yearly budget of points drawn into a list of insect
// types, spawned one at a time out of view over the year.
class cZRPreyPredator : public cZoneRessource {
 public:
  explicit cZRPreyPredator(int32_t quantity);

  void YearlyRenewal(int32_t zone) override;
  void SpawnStep(int32_t dt, int32_t zone) override;
  void SpawnGroup(float x, float y, int32_t type, int32_t zone);
  void OnMemberDeath(int32_t type, int32_t killerCamp);
  // The types this zone may spawn, each once or twice; types worth no point are none.
  std::vector<int32_t> Candidates() const;

  uint8_t cInsectIDList[NB_WILD_TYPES];  // per insect type: bit 1 never spawned, bit 0 drawn twice
  int32_t iSpawnPeriod = 0;
  int32_t iSpawnTimer = 0;
  int32_t iLivingPoints = 0;
  std::vector<int32_t> Types;  // this year's list
  // The index in this year's list of the next type to spawn.
  virtual int32_t& NextIndex() = 0;

 protected:
  struct S_KEYS {
    int32_t firstType, lastType;
    float coeff;
    int32_t nopurge, threshold, decrease, increase;
  };
  virtual S_KEYS Keys() const = 0;
  virtual bool KillCounts(int32_t killerCamp) const = 0;
};

class cZRPredator : public cZRPreyPredator {
 public:
  explicit cZRPredator(int32_t quantity) : cZRPreyPredator(quantity) { iType = ZONE_PREDATOR; }
  int32_t& NextIndex() override { return iIndexPredator; }
  int32_t iIndexPredator = 0;

 private:
  S_KEYS Keys() const override;
  bool KillCounts(int32_t killerCamp) const override;
};

class cZRPrey : public cZRPreyPredator {
 public:
  explicit cZRPrey(int32_t quantity) : cZRPreyPredator(quantity) {
    iType = ZONE_PREY;
    for (int32_t& z : iResourceZoneList) z = -1;
  }
  int32_t iResourceZoneList[16];
  int32_t& NextIndex() override { return iIndexPrey; }
  int32_t iIndexPrey = 0;

 private:
  S_KEYS Keys() const override;
  bool KillCounts(int32_t killerCamp) const override;
};

// The points value of a wild insect type (its strength feature); 0 for a type
// without features.
int32_t GetWildTypePoints(int32_t type);
