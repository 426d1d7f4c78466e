// The territory of a civilized camp (least form until the computer players are built).
#pragma once
#include <cstdint>

class cTerritoire {
 public:
  explicit cTerritoire(int32_t camp);
  ~cTerritoire();
  cTerritoire(const cTerritoire&) = delete;
  cTerritoire& operator=(const cTerritoire&) = delete;

  // Every 400 ms outside network games.
  void Update(int ms);

  int32_t iCamp;
};
