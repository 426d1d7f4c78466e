// The rooms that breed animals for the colony: one group per action time until the
// room holds its number of groups. Beetles and gnats eat the food workers bring and
// leave when they starve; greenflies carry honeydew for the milkers and go out to
// graze once it has all been milked.
#pragma once
#include <cstdint>
#include <vector>

#include "anthill/Room.h"
#include "core/SlotList.h"

class C_AH_ROOM_TYPES;
class GroupeDravonel;

// The event of a pet group that leaves its room, with the camp.
constexpr int32_t EVENT_PETS_LEAVE = 0x40005;

// One greenfly of a group: its number in the group (from 1), its honeydew and
// whether a milker has reserved it.
struct S_AH_GREENFLY {
  int32_t iNumber = 0;
  float fHoneydew = 0.0f;
  uint8_t bReserved = 0;
};

// A group of the room, with what the room knows of it: at home or away, gone for
// good, how long it has starved, and its greenflies.
struct S_AH_PET_GROUP {
  GroupeDravonel* lpGroup = nullptr;  // not owned: the world owns its groups
  uint8_t bPresent = 0;
  uint8_t bLeft = 0;
  int32_t StarvingTimer = 0;
  std::vector<S_AH_GREENFLY> Greenflies;
};

class C_AH_ROOM_OF_GENERATION : public C_AH_ROOM {
 public:
  // The time after which the beetles and gnats are fed at every update.
  static constexpr int32_t FEEDING_DELAY = 10000;
  static constexpr int32_t NEVER_LEFT = 1000000;

  ~C_AH_ROOM_OF_GENERATION() override;

  int32_t ComputeActionTime() override;
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;
  // Food over the room's maximum, in percent, at most 100; -1 for a room that keeps
  // no food.
  int32_t GetFoodPercentage() override;

  virtual void SpawnGroup(int32_t slot);
  virtual void MakeGroupLeave(int32_t slot);
  virtual int32_t ReserveGroupSlot();
  virtual void CountGroupsPresent();
  virtual void FeedGroups(int32_t ms, int32_t present);
  virtual void UpdateSpecial();

  // What the room could not give of `value`; the food goes down, not below 0.
  float TakeFoodFromRoom(float value);
  // The group of the slot has died: its place is free again.
  void RemoveGroup(int32_t slot);
  // The group takes the slot (reserved) and is at home.
  void AttachGroup(int32_t slot, GroupeDravonel* group);
  S_AH_PET_GROUP* GetPetGroup(int32_t slot) const {
    return lpGroups ? lpGroups->C_SLOTLIST_GetPointeurOnSlot(slot) : nullptr;
  }
  int32_t CountGroups() const { return lpGroups ? lpGroups->iNb_Slot_Inserted : 0; }

  int32_t DtLeave = 0;
  float PenaltyPerUnsatisfiedLunch = 0.0f;
  int32_t TimeStarvingBeforeLeaving = 0;
  float fAvailableFood = 0.0f;
  float fMaxFoodInRoom = 0.0f;
  int32_t iNbOfUnsatisfiedLunches = 0;
  int32_t TimeSinceLastLunch = 0;
  int32_t TimeSinceLastLeave = NEVER_LEFT;
  int32_t TimeSinceLastManageLunch = 0;
  int32_t MaxNbOfGroups = 0;
  int32_t NbOfGroupsAttachedToRoom = 0;
  int32_t NbOfGroupsPresentInRoom = 0;
  C_SLOTLIST<S_AH_PET_GROUP>* lpGroups = nullptr;  // owned

 protected:
  // The room's values and an empty list of `groups` places.
  void InitGeneration(int32_t groups);
  // The race's tuning of a room of beetles or gnats: the keys of its room types.
  struct S_PET_ROOM_KEYS {
    int32_t C_AH_ROOM_TYPES::*dtLeave;
    int32_t C_AH_ROOM_TYPES::*starving;
    float C_AH_ROOM_TYPES::*initialFood;
    float C_AH_ROOM_TYPES::*maxFood;
    int32_t C_AH_ROOM_TYPES::*heaps;
  };
  // The leaving delay, starving time, food and heaps from those keys, the penalty of
  // an unsatisfied lunch from the queen's.
  void InitPetRoom(const S_PET_ROOM_KEYS& keys);
  // A new group of the model at a random floor point of the room; null when the
  // model or the group cannot be made.
  GroupeDravonel* MakeGroup(int32_t groupCode, const char* model, bool wholeGroup);
  // Feeds a present hungry group from the room's food: whether it ate.
  bool FeedGroup(S_AH_PET_GROUP& pet);
  // The departure of a starving group, one per DtLeave.
  void StarveOrLeave(int32_t slot, S_AH_PET_GROUP& pet, int32_t ms);
  bool IsAtHome(const GroupeDravonel* group) const;
  // What the three kinds share: a free place of the list, counted; the place of a
  // group that could not be made given back; the groups at home counted; a group
  // sent to the entrance; a new group in its place.
  int32_t ReserveSlot();
  void GiveSlotBack(int32_t slot);
  void CountPresent();
  void LeaveRoom(int32_t slot, uint8_t moveValue);
  void SpawnPets(int32_t slot, int32_t groupCode, const char* model, bool wholeGroup);

 public:
  // Saved games, the base of the breeding rooms: the room's body and the room's
  // food, lunches, departures and group counts.
  static int C_AH_ROOM_OF_GENERATION__SaveLoad(C_FILE_CHUNKED* stream, void* room);
};

class C_AH_ROOM_OF_BEETLES : public C_AH_ROOM_OF_GENERATION {
 public:
  // Saved games: the header, the base and the room's beetle groups by world index.
  static int C_AH_ROOM_OF_BEETLES__SaveLoad(C_FILE_CHUNKED* stream, void* room);
  void InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) override;
  void SpawnGroup(int32_t slot) override;
  void MakeGroupLeave(int32_t slot) override;
  int32_t ReserveGroupSlot() override;
  void CountGroupsPresent() override;
  void FeedGroups(int32_t ms, int32_t present) override;
};

class C_AH_ROOM_OF_GNATS : public C_AH_ROOM_OF_GENERATION {
 public:
  // Saved games: the header, the base and the room's gnat groups by world index.
  static int C_AH_ROOM_OF_GNATS__SaveLoad(C_FILE_CHUNKED* stream, void* room);
  void InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) override;
  void SpawnGroup(int32_t slot) override;
  void MakeGroupLeave(int32_t slot) override;
  int32_t ReserveGroupSlot() override;
  void CountGroupsPresent() override;
  void FeedGroups(int32_t ms, int32_t present) override;
};

class C_AH_ROOM_OF_GREENFLIES : public C_AH_ROOM_OF_GENERATION {
 public:
  // Saved games: the header, the base and the room's greenfly groups by world index.
  static int C_AH_ROOM_OF_GREENFLIES__SaveLoad(C_FILE_CHUNKED* stream, void* room);
  // The outing of a milked group.
  enum { ORDER_GRAZE = 10 };

  void InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) override;
  void SpawnGroup(int32_t slot) override;
  int32_t ReserveGroupSlot() override;
  void UpdateSpecial() override;

  // The greenflies of the present groups that hold honeydew; 0 with no group present.
  int32_t CountFullGreenflies() const;
  // The first present group with a greenfly that holds honeydew and that no milker
  // reserved: its slot, and the greenfly's number in `number`; -1 and -1 when none.
  int32_t FindFullGreenfly(int32_t* number) const;
  // The n-th greenfly (from 1) of the group of the slot, null when none.
  S_AH_GREENFLY* GetGreenfly(int32_t slot, int32_t n) const;
};
