// The computer players' army managers (least form until the computer players are built).
#pragma once
#include <cstdint>

class C_ARMY_MANAGER {
 public:
  explicit C_ARMY_MANAGER(int32_t camp);
  ~C_ARMY_MANAGER();
  C_ARMY_MANAGER(const C_ARMY_MANAGER&) = delete;
  C_ARMY_MANAGER& operator=(const C_ARMY_MANAGER&) = delete;

  // The group of an engaged slot goes back to the army pool; its new pool slot, -1
  // for a slot of -1.
  int32_t ReleaseGroup(int32_t engagedSlot);
  // The group of a pool slot leaves the army pool.
  void RemoveFromPool(int32_t poolSlot);

  int32_t iCamp;
};

// Per-frame initiative update, alerts and aggressivity of every army manager.
void C_ARMY_MANAGER__UpdateAll(int ms);
