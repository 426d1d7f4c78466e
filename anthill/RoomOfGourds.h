// A gourd room: up to six gourds standing on their spots, filled with food by the
// workers, turning it into honeydew units and giving those units back.
#pragma once
#include <cstdint>
#include <vector>

#include "anthill/Room.h"

class GroupOfGourds;
class GroupOfWorkers;

class C_AH_ROOM_OF_GOURDS : public C_AH_ROOM {
 public:
  enum { MAX_GOURDS = 6, HONEYDEW = 79, GOURD_TYPE = 28, OTHER_GOURD_TYPE = 18, GOURD_RACE = 5 };
  // The spots in room-local units and radians.
  static const float Spots[MAX_GOURDS][4];

  void InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) override;
  // Each gourd ripens one unit of its food into honeydew every action time.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;

  // The spots on the room's floor in the world, headings kept.
  void PlaceGourdSpots(C_AH_ANTHILL* anthill);
  // A new gourd on a free spot; false when every spot is used or none can be made.
  bool AddGourd();
  // Puts a gourd made elsewhere (a saved game) on a free spot: the slot, -1 when none.
  int32_t InsertGourd(GroupOfGourds* gourd);
  int32_t GetNbGourds() const;
  GroupOfGourds* GetGourdGroup(int32_t slot) const;
  // A gourd that can take food, from a random one on: its slot and spot, or -1.
  int32_t GetSpotToFill(float point[4]);
  // A gourd holding a unit: its slot and spot, or -1.
  int32_t GetSpotToTake(float point[4]);
  GroupOfGourds* PickGourdWithUnits();
  bool AddFoodToGourd(int32_t slot, int32_t type);
  // The gourd of the slot gives a unit, which the worker carries as honeydew.
  bool GiveUnitTo(GroupOfWorkers* worker, int32_t slot);
  // Takes honeydew worth up to v; what whole units cannot give is owed as residue.
  int32_t TakeFood(int32_t v);
  // The gourds' mean fill in percent over every place, at most 100.
  int32_t GetAverageFill() const;

  // Saved games: the header, the room's body, its honeydew, the residue shared by
  // every gourd room and its gourds by world index.
  static int C_AH_ROOM_OF_GOURDS__SaveLoad(C_FILE_CHUNKED* stream, void* room);

  int32_t iNbGourdPlaces = 0;
  float GourdSpots[MAX_GOURDS][4] = {};
  int32_t iStockMiellat = 0;
  std::vector<GroupOfGourds*> Gourds;  // by slot, null where free; the world owns them

  // Shared by every gourd room.
  static int32_t FoodValueResidueToDestroy;

 private:
  // One unit from a random gourd holding one; false when none does.
  bool TakeUnitFromAnyGourd();
};
