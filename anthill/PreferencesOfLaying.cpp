#include "anthill/PreferencesOfLaying.h"

int32_t C_AH_THE_PREFERENCES_OF_LAYING::GetTypeAt(int32_t index) const {
  if (index < 0 || index >= GetNbTypes()) return -1;
  return Types[static_cast<size_t>(index)].type;
}

int32_t C_AH_THE_PREFERENCES_OF_LAYING::GetIndexOfType(int32_t type) const {
  for (int32_t i = 0; i < GetNbTypes(); ++i)
    if (Types[static_cast<size_t>(i)].type == type) return i;
  return -1;
}

int32_t C_AH_THE_PREFERENCES_OF_LAYING::GetPopulation(int32_t type) const {
  const int32_t i = GetIndexOfType(type);
  return i < 0 ? 0 : Types[static_cast<size_t>(i)].population;
}

void C_AH_THE_PREFERENCES_OF_LAYING::AddPopulation(int32_t type, int32_t n) {
  const int32_t i = GetIndexOfType(type);
  if (i >= 0) Types[static_cast<size_t>(i)].population += n;
}

void C_AH_THE_PREFERENCES_OF_LAYING::SubPopulation(int32_t type, int32_t n) {
  const int32_t i = GetIndexOfType(type);
  if (i < 0) return;
  int32_t& population = Types[static_cast<size_t>(i)].population;
  population = population > n ? population - n : 0;
}

void C_AH_THE_PREFERENCES_OF_LAYING::AddType(int32_t type) {
  if (GetIndexOfType(type) < 0) Types.push_back({type, 0});
}
