// The laying preferences of an anthill: the insect types it lays and the living
// count of each (least form until the anthill is built).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class C_AH_THE_PREFERENCES_OF_LAYING {
 public:
  // Number of laying types.
  int32_t GetNbTypes() const { return static_cast<int32_t>(Types.size()); }
  // The insect type at that position, -1 outside the list.
  int32_t GetTypeAt(int32_t index) const;
  // Position of the type among the laying types, -1 if none.
  int32_t GetIndexOfType(int32_t type) const;
  // Living count of the type, 0 for a type that is not laid.
  int32_t GetPopulation(int32_t type) const;
  void AddPopulation(int32_t type, int32_t n);
  // Subtracts n, not below 0.
  void SubPopulation(int32_t type, int32_t n);
  // Appends a laying type with no population; nothing when it is listed already.
  void AddType(int32_t type);

  struct S_TYPE {
    int32_t type;
    int32_t population;
  };
  std::vector<S_TYPE> Types;
};
