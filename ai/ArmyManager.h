// The computer players' army managers (least form until the computer players are built).
#pragma once
#include <cstdint>

class C_ARMY_MANAGER {
 public:
  explicit C_ARMY_MANAGER(int32_t camp);
  ~C_ARMY_MANAGER();
  C_ARMY_MANAGER(const C_ARMY_MANAGER&) = delete;
  C_ARMY_MANAGER& operator=(const C_ARMY_MANAGER&) = delete;

  int32_t iCamp;
};

// Per-frame initiative update, alerts and aggressivity of every army manager.
void C_ARMY_MANAGER__UpdateAll(int ms);
