// The army manager, one per mission: it creates, numbers and deletes the armies, runs
// the player's army requests at the next step and keeps every army up to date.
#pragma once
#include <cstdint>

class ArmeeDravonel;

class ArmeeManager {
 public:
  enum { NB_REQUESTS = 4, REQUEST_EMPTY = 0xffff };
  // The request kinds: make an unnumbered army from the selection (or dissolve the
  // selected armies), the same with a number, select the army of a key.
  enum { REQUEST_MAKE = 0, REQUEST_MAKE_NUMBERED = 1, REQUEST_SELECT = 2 };
  // The key code of army n is n + 29.
  enum { ARMY_KEY_BASE = 29 };

  ArmeeManager();
  // Deletes every army.
  ~ArmeeManager();
  ArmeeManager(const ArmeeManager&) = delete;
  ArmeeManager& operator=(const ArmeeManager&) = delete;

  // Stored in the first empty slot; dropped when all four are taken.
  void PostRequest(int32_t kind, int32_t parameter);
  // A new army at the head of the list; a numbered one takes the lowest free number
  // and its flying icon. False, and no army, when all nine numbers are taken.
  bool CreateArmy(bool numbered);
  // As CreateArmy (numbered) with that number when it is free, the lowest free one
  // otherwise; false for a number outside 0..8.
  bool CreateArmyNumber(int32_t number);
  // An army a saved game made, at its index already: it heads the list and, numbered,
  // takes its number and its flying icon.
  void EnterLoadedArmy(ArmeeDravonel* army);
  // Unlinks, deletes and frees the number; an army not in the list is left alone.
  void DeleteArmy(ArmeeDravonel* army);
  // An army of the fighter groups among the ids (a number 0..8, or 0xffff for the
  // lowest free one); on every machine of a network game.
  void BuildArmy(int32_t number, int32_t count, const int32_t* ids);
  // The armies among the ids are deleted, their groups selected again.
  void DissolveArmies(int32_t count, const int32_t* ids);
  // Builds an army from the selected fighter groups, or dissolves the selected armies.
  void MakeArmyFromSelection(int32_t number);
  // Once per 50 ms step: the requests, then the armies of fewer than two groups go,
  // then the others follow their first group.
  void Update();
  // 0 when some army's flying icon is selected, else -1.
  int32_t AnyArmyIconFlagged() const;

  ArmeeDravonel* GetFirstArmy() const { return lpFirstArmy; }

  int32_t RequestKind[NB_REQUESTS];
  int32_t RequestParameter[NB_REQUESTS];
  // The number of armies in the player's selection, kept by the interface.
  int32_t iNbSelectedArmies = 0;
  // Newest first.
  ArmeeDravonel* lpFirstArmy = nullptr;
  // Bit n set while an army has number n.
  uint32_t dwUsedNumbers = 0;

 private:
  // A new army at the head of the list with that free number, or unnumbered (0xffff).
  bool MakeArmy(int32_t number);
};

// An army kept from one step to another by whoever did not make the list it lives in:
// it holds the army's world id and unique id, never its address, and reads as no army
// once the army is gone (the manager deletes an army left with fewer than two groups),
// even when a newer army has taken its id or its memory.
class ArmyRef {
 public:
  ArmyRef() = default;
  ArmyRef(ArmeeDravonel* army) { *this = army; }  // NOLINT(google-explicit-constructor)
  ArmyRef& operator=(ArmeeDravonel* army);
  // The army, or nullptr when it is no longer in the world.
  ArmeeDravonel* Get() const;
  operator ArmeeDravonel*() const { return Get(); }  // NOLINT(google-explicit-constructor)
  ArmeeDravonel* operator->() const { return Get(); }

 private:
  int32_t iId = -1;
  int32_t iUniqueId = -1;
};

// One per mission.
extern ArmeeManager* lpArmeeManager;

// The mission's start and close of the manager.
void InitPackArmee();
void ClosePackArmee();
