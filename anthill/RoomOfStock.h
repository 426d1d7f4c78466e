// A stock room: resource samples counted by type (materials, food, honeydew), the
// anthill's totals kept up to date, food that spoils with time, and the pile that
// rises in the room's model with what it holds.
#pragma once
#include <cstdint>
#include <vector>

#include "anthill/ResourceTypeValues.h"
#include "anthill/Room.h"

class GroupOfWorkers;
struct V3E_OBJECT;

class C_AH_ROOM_OF_STOCK : public C_AH_ROOM {
 public:
  enum { HONEYDEW = 79, ALERT_PERIOD = 6000 };
  static constexpr int32_t EVENT_BAD_STATE = 0x40007;
  static constexpr int32_t EVENT_ALL_FULL = 0x40008;

  void InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) override;
  // The room's light, then the pile part of the model placed at its height; the
  // anthill's stock-changed flag is set.
  void CreateLight() override;
  // Spoiling food, the efficiency alert, the all-full alert and the pile's rise.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;

  // Stores up to n samples of a type, as room is left; with a worker, the samples
  // stored leave its load. `countInStatistics` 0 keeps them out of the camp's
  // statistics. The number stored.
  int32_t Store(int32_t type, int32_t countInStatistics, int32_t n, GroupOfWorkers* worker);
  // One sample of a type leaves the room; false when it holds none.
  bool TakeOne(int32_t type);
  // Takes food worth up to v from a stock room; what whole samples cannot give is
  // owed as residue. The value taken.
  static int32_t TakeFromStockRoom(C_AH_ROOM_OF_STOCK* room, int32_t v);
  // Takes samples for the residue once it reaches 10.
  void DestroyFoodResidue();
  // A sample for a worker to carry: honeydew first, else a food type.
  bool GiveSampleTo(GroupOfWorkers* worker);
  // The same drawing honeydew and the food types alike; the worker carries honeydew
  // unless a food type was drawn while honeydew was stored.
  bool GiveFoodAsHoneydewTo(GroupOfWorkers* worker);
  bool GiveMaterialTo(GroupOfWorkers* worker);
  void UpdatePileTarget();

  // Saved games: the header, the room's body, the samples by type, the stocks, the
  // residue shared by every stock room and the kinds present.
  static int C_AH_ROOM_OF_STOCK__SaveLoad(C_FILE_CHUNKED* stream, void* room);

  // The class of a resource type: 0 material, 1 food, 2 honeydew; -1 none.
  static int32_t ClassOfType(int32_t type);
  // A sample's value: its material value for materials, its food value otherwise.
  static int32_t ValueOfType(int32_t type);

  int32_t NbSamples[E_MAX_RESOURCES] = {};
  int32_t TotalNbSamples = 0;
  std::vector<int32_t> FoodKinds;
  std::vector<int32_t> MaterialKinds;
  int32_t StockMiellat = 0;
  int32_t StockFood = 0;
  int32_t StockMaterials = 0;
  int32_t TimeSinceLastEfficiencyTest = 1000000;
  int32_t EfficiencyThresholdAlert = 0;
  V3E_OBJECT* lpPilePart = nullptr;  // a part of the room's model
  float PileBase[4] = {};
  // The pile's height and the height it moves to, below the model's own pile (0 down
  // to -20): the room keeps them whether its model is made or not.
  float ScaleActu = 0.0f;
  float ScaleToGo = 0.0f;
  float fPileScale = 1.0f;
  float fPileScaleToGo = 1.0f;

  // Shared by every stock room.
  static int32_t FoodValueResidueToDestroy;

 private:
  // A random listed food type; -1 when none is listed.
  int32_t RandomFoodKind() const;
  // After a change of the stocks: the local player's used food.
  void RefreshLocalPlayer();
};
